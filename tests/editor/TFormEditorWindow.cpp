// The editor window driven with keys and clicks: the page order, the
// status line, paste rules, bookmarks from Alt keys and leaving an empty
// page. The editor stands alone on its host's defaults.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <fstream>

#include "editor/TFormEditor.h"
#include "editor/TFormRefPage.h"
#include "foundation/platform/Messages.h"

using namespace pm;

namespace {

std::string WriteFile(const QTemporaryDir& dir, const char* name, const std::string& bytes) {
  const std::string path = dir.filePath(QString::fromUtf8(name)).toStdString();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// The texts are taken whole, so the blanks around a name and the star of a changed page count in
// comparisons.
QStringList Tabs(TFormEditor& e) {
  QStringList tabs;
  for (int i = 0; i < e.pcEdit()->count(); ++i) tabs << e.pcEdit()->tabText(i);
  return tabs;
}

// Runs an action as a user would from a menu. QVERIFY returns only from this helper, so after a
// failed lookup the calling test still goes on.
void Trigger(TFormEditor& e, const char* name) {
  QAction* a = e.Action(QString::fromUtf8(name));
  QVERIFY(a);
  // Sending aboutToShow first lets the handlers tied to opening a menu run, so the enabled state
  // read below is current.
  for (QObject* o : a->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(o)) emit menu->aboutToShow();
  if (a->isEnabled()) a->trigger();
}

}  // namespace

// Qt Test calls the private slots one by one, with init before and cleanup after each. The editor
// is therefore new for every test, but the temporary folder is shared by all of them.
class TFormEditorTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    EditorHost host;
    host.paths.ProgramFolder = dir_.path().toStdString();
    host.paths.MaterialsFolder = dir_.path().toStdString() + "/テスト素材";
    editor_ = std::make_unique<TFormEditor>(host);
    editor_->show();
    // Key events and focus depend on an active window, so this comes before setFocus.
    QApplication::setActiveWindow(editor_.get());
    editor_->MyRichEdit2()->setFocus();
  }
  void cleanup() {
    editor_->leaveHandler = [] { return true; };
    editor_.reset();
  }

  // Pages are numbered in the order they are opened, not by position. The third is opened with -1
  // active and lands at the end; the fourth is opened from the test page and lands at index 1. The
  // same file may be open several times.
  void newPagesGoRightAfterTheActiveTab() {
    TFormEditor& e = *editor_;
    const std::string a = WriteFile(dir_, "a.txt", "A\r\n");
    e.OpenRefPage(a);
    e.pcEdit()->setCurrentIndex(0);
    e.OpenRefPage(a);
    QCOMPARE(Tabs(e).join('|'), QStringLiteral(" 編集中のテスト | ちょい置き-2 | ちょい置き-1 "));
    e.pcEdit()->setCurrentIndex(2);
    e.OpenRefPage(a);
    e.pcEdit()->setCurrentIndex(0);
    e.OpenRefPage(a);
    QCOMPARE(Tabs(e).join('|'),
             QStringLiteral(" 編集中のテスト | ちょい置き-4 | ちょい置き-2 | ちょい置き-1 | ちょい置き-3 "));
    QCOMPARE(e.pcEdit()->currentIndex(), 1);
    // Moves that do nothing.
    Trigger(e, "miToLeft");
    // Index 1 is as far left as a reference page goes, since the test page keeps index 0.
    QCOMPARE(e.pcEdit()->currentIndex(), 1);
    e.pcEdit()->setCurrentIndex(4);
    Trigger(e, "miToRight");
    QCOMPARE(e.pcEdit()->currentIndex(), 4);
    // Closing the last tab: the last remaining reference tab becomes active.
    Trigger(e, "pmClose");
    QCOMPARE(Tabs(e).size(), 4);
    QCOMPARE(e.pcEdit()->currentIndex(), 3);
    // A closed page's number never comes again.
    e.OpenRefPage(a);
    // Four pages were opened before, so the next is 5, although 3 is free again.
    QVERIFY(Tabs(e).contains(QStringLiteral(" ちょい置き-5 ")));
    QVERIFY(!Tabs(e).contains(QStringLiteral(" ちょい置き-3 ")));
  }

  void changedPageShowsStarAndAsksBeforeClosing() {
    TFormEditor& e = *editor_;
    e.OpenRefPage(WriteFile(dir_, "b.txt", "B\r\n"));
    QTest::keyClicks(e.ActiveRichEdit(), "x");
    // The star takes the place of the closing blank.
    QCOMPARE(e.pcEdit()->tabText(1), QStringLiteral(" ちょい置き-1*"));
    MessageTestHook hook;
    // The answer must be set before the action, because the question is asked while the action
    // runs. Cancel keeps the page; No closes it without saving.
    hook.answer(MsgResult::Cancel);
    Trigger(e, "pmClose");
    QCOMPARE(e.pcEdit()->count(), 2);
    QVERIFY(hook.saw("テキストが変更されています。保存しますか。"));
    hook.answer(MsgResult::No);
    Trigger(e, "pmClose");
    QCOMPARE(e.pcEdit()->count(), 1);
    QCOMPARE(e.pcEdit()->currentIndex(), 0);
  }

  void floatingPageDocksOnlyOverTheTabRow() {
    TFormEditor& e = *editor_;
    e.OpenRefPage(WriteFile(dir_, "c.txt", "C\r\n"));
    TFormRefPage* page = e.RefPage(1);
    // Floating takes the page out of the tab widget but does not destroy it, so the same pointer
    // can be docked again below.
    e.FloatPage(page, QPoint(100, 100));
    QCOMPARE(e.pcEdit()->count(), 1);
    QVERIFY(e.FloatingPageActive);
    QVERIFY(!e.DockPage(page, QPoint(200, 300)));
    // A return value of true means the page was docked. The refused drop before it left the page
    // floating, so it could be tried again.
    QVERIFY(e.DockPage(page, e.pcEdit()->tabBar()->geometry().center()));
    QCOMPARE(e.pcEdit()->count(), 2);
  }

  // Each question takes five lines, so the picture line of question 4 is 3 * 5 + 3 = 18. The caret
  // stands after one full-width character, which counts as two columns, hence column 3. The marked
  // question counts from 0, so question 4 is 3.
  void statusLineOfAFiveLineTest() {
    TFormEditor& e = *editor_;
    QString text;
    for (int q = 1; q <= 4; ++q) text += QStringLiteral("問%1\r\n答%1\r\n画像%1\r\n音%1\r\n予%1\r\n").arg(q);
    e.SetTestText(text, 0);
    // The third counted line of question 4 is line 18.
    e.MyRichEdit2()->SetSel(static_cast<int>(text.indexOf(QStringLiteral("画像4"))) + 1);
    e.UpdateStatusBar();
    QCOMPARE(e.PageStatus(e.TestPage()), QStringLiteral("変更なし：　18行 3列　問題（4）:画像"));
    QCOMPARE(e.TestPage()->MarkedGutterQuestion, 3);
    // Hidden status bar: the red number stays.
    Trigger(e, "mmStatusBar");
    // The caret is now in question 1, yet the mark must stay at 3 because the hidden bar stops the
    // update.
    e.MyRichEdit2()->SetSel(0);
    e.UpdateStatusBar();
    QCOMPARE(e.TestPage()->MarkedGutterQuestion, 3);
  }

  void pasteRules() {
    TFormEditor& e = *editor_;
    e.SetTestText({}, 2);
    // The clipboard takes ownership of the data, so each paste needs a new object and none is
    // deleted here.
    auto* data = new QMimeData;
    data->setText(QStringLiteral("A\tB"));
    QApplication::clipboard()->setMimeData(data);
    Trigger(e, "pmPaste");
    // A tab in pasted text becomes a blank, whereas a tab inside a pasted file is kept, as the
    // next paste shows.
    QCOMPARE(e.MyRichEdit2()->Text(), QStringLiteral("A B"));
    const std::string tabs = WriteFile(dir_, "TABS.TXT", "X\tY");
    data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(tabs))});
    QApplication::clipboard()->setMimeData(data);
    Trigger(e, "pmPaste");
    QVERIFY(e.MyRichEdit2()->Text().contains(QStringLiteral("X\tY")));
    MessageTestHook hook;
    data = new QMimeData;
    // Two entries are refused even when both name the same file, and the text must stay as it was.
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(tabs)),
                   QUrl::fromLocalFile(QString::fromStdString(tabs))});
    QApplication::clipboard()->setMimeData(data);
    const QString before = e.MyRichEdit2()->Text();
    Trigger(e, "pmPaste");
    QCOMPARE(e.MyRichEdit2()->Text(), before);
    QVERIFY(hook.saw("一度に貼り付けられるデータは１つだけです。"));
  }

  void bookmarksFromAltKeys() {
    TFormEditor& e = *editor_;
    e.SetTestText(QStringLiteral("一\r\n二\r\n三\r\n四"), 2);
    TMyRichEdit* edit = e.MyRichEdit2();
    edit->setFocus();
    // No bookmark is set yet, so the caret stays and slot 0 remains empty.
    QTest::keyClick(edit, Qt::Key_1, Qt::AltModifier);
    QCOMPARE(edit->SelStart(), 0);
    QVERIFY(!edit->Siori()[0].IsSet());
    edit->SetSel(3);  // line 2
    QTest::keyClick(edit, Qt::Key_2, Qt::AltModifier | Qt::ShiftModifier);
    edit->SetSel(9);  // line 4
    QTest::keyClick(edit, Qt::Key_3, Qt::AltModifier | Qt::ShiftModifier);
    edit->SetSel(1);
    QTest::keyClick(edit, Qt::Key_2, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_3, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_0, Qt::AltModifier);
    QCOMPARE(edit->SelStart(), 1);
    QVERIFY(!edit->Siori()[0].IsSet());
    // Alt+C is handled and its release swallowed: no "c" typed; Tab types nothing.
    const QString before = edit->Text();
    QTest::keyClick(edit, Qt::Key_C, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(edit->Text(), before);
  }

  void leavingAnEmptyPageMakesAClassZeroLine() {
    TFormEditor& e = *editor_;
    // Starting at -1 shows that the 15 checked below really came through the callback.
    int stored = -1;
    e.Host().setHighlightBits = [&](int bits) { stored = bits; };
    e.SetTestText({}, 2);
    QVERIFY(e.LeaveEditor());
    // More than 40 characters means that items follow the key.
    QVERIFY(e.PropertyLine.size() > 40);
    QCOMPARE(e.PropertyLine.substr(0, 3), std::string("200"));
    QCOMPARE(stored, 15);
  }

  // The bracket is at index 2, after two full-width characters of two columns each, so the message
  // says column 5. Ok stops the leaving and puts the caret on the bracket; Ignore lets it go on
  // and records the question, counted from 0.
  void bracketFaultAskedThenIgnored() {
    TFormEditor& e = *editor_;
    e.SetTestText(QStringLiteral("問題[こたえ\r\n"), 2);
    MessageTestHook hook;
    hook.answer(MsgResult::Ok);
    QVERIFY(!e.LeaveEditor());
    QVERIFY(hook.saw("カッコが閉じていません。 (1行5列)"));
    QCOMPARE(e.MyRichEdit2()->SelStart(), 2);
    hook.answer(MsgResult::Ignore);
    QVERIFY(e.LeaveEditor());
    QCOMPARE(e.LastErrorQuestions, std::vector<int>{0});
  }

 private:
  // Members are destroyed in reverse order, so the folder outlives the editor that uses it.
  QTemporaryDir dir_;
  std::unique_ptr<TFormEditor> editor_;
};

// This supplies main with a QApplication. The moc include after it is needed because the Q_OBJECT
// class is defined in a source file.
QTEST_MAIN(TFormEditorTest)
#include "TFormEditorWindow.moc"
