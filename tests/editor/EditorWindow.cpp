// The editor window driven with keys and clicks: the page order, the
// status line, paste rules, bookmarks from Alt keys and leaving an empty
// page. The editor stands alone on its host's defaults.
#include "editor/EditorWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <fstream>

#include "editor/EditTabBar.h"
#include "editor/EditorSearchDialogs.h"
#include "editor/EditorText.h"
#include "editor/NumberInputDialog.h"
#include "editor/ReferencePageWindow.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/testtext/TestTextEdit.h"
#include "markup/TestFile.h"

using namespace pm;

namespace {

// Binary mode keeps the CR LF bytes as given. The stream is a temporary that closes at the end of
// its statement, so the file is complete when the path is returned.
std::string WriteFile(const QTemporaryDir& dir, const char* name, const std::string& bytes) {
  const std::string path = dir.filePath(QString::fromUtf8(name)).toStdString();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// The captions in their present order, with the blanks and the star they carry.
QStringList Tabs(EditorWindow& e) {
  QStringList tabs;
  for (int i = 0; i < e.pcEdit()->count(); ++i) tabs << e.pcEdit()->tabText(i);
  return tabs;
}

// Announces every menu that holds the action first, so that handlers which set its state at
// opening have run, and then triggers it only if it is enabled, as a click would.
void Trigger(EditorWindow& e, const char* name) {
  QAction* a = e.Action(QString::fromUtf8(name));
  QVERIFY(a);
  for (QObject* o : a->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(o)) emit menu->aboutToShow();
  if (a->isEnabled()) a->trigger();
}

// Runs `act` once the number dialog is up; a failed check inside closes it.
void WhenNumberDialogShown(EditorWindow& e, std::function<void(NumberInputDialog&)> act) {
  // Must be called before the step that opens the dialog, since that step returns only once the
  // dialog is closed. The zero timer tries again on each pass of the event loop until the dialog
  // is visible; with the editor as its context it ends when the editor is destroyed.
  QTimer::singleShot(0, &e, [&e, act] {
    NumberInputDialog* d = e.InputNumberDialog();
    if (!d || !d->isVisible()) return WhenNumberDialogShown(e, act);
    act(*d);
    // Without this a failed check would leave the dialog open and the test waiting in it.
    if (QTest::currentTestFailed()) d->reject();
  });
}

}  // namespace

// Each test function gets a new editor from init, but the temporary folder is shared by all of
// them, so files written by one test are still there for the next.
class EditorWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { DataStore().MarkerCheckOff = true; }
  void init() {
    EditorHost host;
    host.paths.ProgramFolder = dir_.path().toStdString();
    host.paths.MaterialsFolder = dir_.path().toStdString() + "/テスト素材";
    host.paths.TestsFolder = dir_.path().toStdString() + "/テスト";
    host.paths.WorkInProgressFolder = dir_.path().toStdString() + "/作りかけテスト";
    host.paths.ScratchFolder = dir_.path().toStdString() + "/ちょい置き";
    // Only these three folders are created; the materials folder is just named.
    QDir().mkpath(QString::fromStdString(host.paths.ScratchFolder));
    QDir().mkpath(QString::fromStdString(host.paths.TestsFolder));
    QDir().mkpath(QString::fromStdString(host.paths.WorkInProgressFolder));
    editor_ = std::make_unique<EditorWindow>(host);
    editor_->show();
    // Key clicks and focus checks need an active window with the focus in the test text.
    QApplication::setActiveWindow(editor_.get());
    editor_->TestRichEdit()->setFocus();
  }
  void cleanup() {
    // Tests leave changed texts behind, so the leave handler is replaced by one that agrees at
    // once before the window is destroyed.
    editor_->leaveHandler = [] { return true; };
    editor_.reset();
  }

  // The editor's file dialogs are made at their first opening (each brings
  // a file-system model with a thread of its own), and once made the same
  // dialog opens again.
  void fileDialogsAreMadeAtTheirFirstOpening() {
    EditorWindow& e = *editor_;
    QVERIFY(e.findChildren<QFileDialog*>().isEmpty());
    FileDialogTestHook dialogs;
    // One cancel for each of the two openings below.
    dialogs.cancel();
    dialogs.cancel();
    Trigger(e, "mmOpen");
    const QList<QFileDialog*> made = e.findChildren<QFileDialog*>();
    QCOMPARE(made.size(), 1);
    Trigger(e, "mmOpen");
    // Compares the pointers, so a second dialog made in place of the first would fail too.
    QCOMPARE(e.findChildren<QFileDialog*>(), made);
    QCOMPARE(dialogs.records().size(), std::size_t{2});
    QCOMPARE(dialogs.records()[1].initialDir, dir_.path().toStdString() + "/テスト");
  }

  void newPagesGoRightAfterTheActiveTab() {
    EditorWindow& e = *editor_;
    const std::string a = WriteFile(dir_, "a.txt", "A\r\n");
    e.OpenRefPage(a);
    e.pcEdit()->setCurrentIndex(0);
    e.OpenRefPage(a);
    // The second page was opened from the test tab, so it stands at index 1 and pushes the first
    // one right.
    QCOMPARE(Tabs(e).join('|'), QStringLiteral(" 編集中のテスト | ちょい置き-2 | ちょい置き-1 "));
    e.pcEdit()->setCurrentIndex(2);
    e.OpenRefPage(a);
    e.pcEdit()->setCurrentIndex(0);
    e.OpenRefPage(a);
    // Page 3 was opened from page 1 at the end and went behind it; page 4 was opened from the test
    // tab and went to index 1.
    QCOMPARE(Tabs(e).join('|'),
             QStringLiteral(" 編集中のテスト | ちょい置き-4 | ちょい置き-2 | ちょい置き-1 | ちょい置き-3 "));
    QCOMPARE(e.pcEdit()->currentIndex(), 1);
    // Moves that do nothing.
    Trigger(e, "miToLeft");
    // Index 1 is as far left as a page can go, because the test page keeps index 0.
    QCOMPARE(e.pcEdit()->currentIndex(), 1);
    e.pcEdit()->setCurrentIndex(4);
    Trigger(e, "miToRight");
    QCOMPARE(e.pcEdit()->currentIndex(), 4);
    // Closing the last tab: the last remaining reference tab becomes active.
    Trigger(e, "pmClose");
    QCOMPARE(Tabs(e).size(), 4);
    // Index 4 of five tabs was closed; four remain, so the active one is index 3.
    QCOMPARE(e.pcEdit()->currentIndex(), 3);
    // A closed page's number never comes again.
    e.OpenRefPage(a);
    // The closed page was number 3 and number 4 is in use, so the new one gets 5.
    QVERIFY(Tabs(e).contains(QStringLiteral(" ちょい置き-5 ")));
    QVERIFY(!Tabs(e).contains(QStringLiteral(" ちょい置き-3 ")));
  }

  void changedPageShowsStarAndAsksBeforeClosing() {
    EditorWindow& e = *editor_;
    e.OpenRefPage(WriteFile(dir_, "b.txt", "B\r\n"));
    QTest::keyClicks(e.ActiveRichEdit(), "x");
    QCOMPARE(e.pcEdit()->tabText(1), QStringLiteral(" ちょい置き-1*"));
    MessageTestHook hook;
    // Cancel keeps the page and its text; No, further down, closes it without saving.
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
    EditorWindow& e = *editor_;
    e.OpenRefPage(WriteFile(dir_, "c.txt", "C\r\n"));
    ReferencePageWindow* page = e.RefPage(1);
    // Floating takes the page out of the tab widget, leaving only the test tab, while the pointer
    // to it stays in use.
    e.FloatPage(page, QPoint(100, 100));
    QCOMPARE(e.pcEdit()->count(), 1);
    QVERIFY(e.FloatingPageActive);
    // A point below the tab row is refused and the page goes on floating.
    QVERIFY(!e.DockPage(page, QPoint(200, 300)));
    // Ctrl+P while the floating page was activated last does nothing.
    e.TestRichEdit()->setFocus();
    QTest::keyClick(e.TestRichEdit(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(!e.Menu(QStringLiteral("pmEdit"))->isVisible());
    // The middle of the tab row is accepted, and the same key then opens the menu.
    QVERIFY(e.DockPage(page, e.pcEdit()->tabBar()->geometry().center()));
    QCOMPARE(e.pcEdit()->count(), 2);
    e.TestRichEdit()->setFocus();
    QTest::keyClick(e.TestRichEdit(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(e.Menu(QStringLiteral("pmEdit"))->isVisible());
    e.Menu(QStringLiteral("pmEdit"))->hide();
  }

  void statusLineOfAFiveLineTest() {
    EditorWindow& e = *editor_;
    QString text;
    for (int q = 1; q <= 4; ++q) text += QStringLiteral("問%1\r\n答%1\r\n画像%1\r\n音%1\r\n予%1\r\n").arg(q);
    e.SetTestText(text, 0);
    // The third counted line of question 4 is line 18.
    e.TestRichEdit()->SetSel(static_cast<int>(text.indexOf(QStringLiteral("画像4"))) + 1);
    e.UpdateStatusBar();
    // The caret stands after one character, yet the column is 3: columns start at 1 and a
    // full-width character takes two.
    QCOMPARE(e.PageStatus(e.TestPage()), QStringLiteral("変更なし：　18行 3列　問題（4）:画像"));
    // The gutter mark counts questions from zero, so 3 means question 4.
    QCOMPARE(e.TestPage()->MarkedGutterQuestion, 3);
    // Hidden status bar: the red number stays.
    Trigger(e, "mmStatusBar");
    e.TestRichEdit()->SetSel(0);
    e.UpdateStatusBar();
    // The caret is now in the first question, but with the status bar hidden the mark is not
    // moved.
    QCOMPARE(e.TestPage()->MarkedGutterQuestion, 3);
  }

  void pasteRules() {
    EditorWindow& e = *editor_;
    e.SetTestText({}, 2);
    // The clipboard takes ownership of the data, so each paste needs a new object and none is
    // deleted here.
    auto* data = new QMimeData;
    data->setText(QStringLiteral("A\tB"));
    QApplication::clipboard()->setMimeData(data);
    Trigger(e, "pmPaste");
    // A tab in pasted text becomes a blank, whereas the contents of a pasted file below keep
    // theirs.
    QCOMPARE(e.TestRichEdit()->Text(), QStringLiteral("A B"));
    const std::string tabs = WriteFile(dir_, "TABS.TXT", "X\tY");
    data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(tabs))});
    QApplication::clipboard()->setMimeData(data);
    Trigger(e, "pmPaste");
    QVERIFY(e.TestRichEdit()->Text().contains(QStringLiteral("X\tY")));
    MessageTestHook hook;
    data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(tabs)),
                   QUrl::fromLocalFile(QString::fromStdString(tabs))});
    QApplication::clipboard()->setMimeData(data);
    const QString before = e.TestRichEdit()->Text();
    Trigger(e, "pmPaste");
    // Two files at once are refused with a message and the text stays as it was.
    QCOMPARE(e.TestRichEdit()->Text(), before);
    QVERIFY(hook.saw("一度に貼り付けられるデータは１つだけです。"));
  }

  // Text from any program pasted with Ctrl+V, whatever its line ends, is
  // lines as typed Enter keys would make them (CR LF), never one line with
  // stand-ins for the breaks.
  void multiLinePasteBecomesSeparateLines_data() {
    // Each row holds the same three lines, and only the line ends differ, so one expected text
    // serves them all.
    QTest::addColumn<QString>("pasted");
    QTest::newRow("LF") << QStringLiteral("1+1=[2]\n2+2=[4]\n3+3=[6]\n");
    QTest::newRow("CR LF") << QStringLiteral("1+1=[2]\r\n2+2=[4]\r\n3+3=[6]\r\n");
    QTest::newRow("CR") << QStringLiteral("1+1=[2]\r2+2=[4]\r3+3=[6]\r");
    QTest::newRow("mixed") << QStringLiteral("1+1=[2]\r\n2+2=[4]\n3+3=[6]\r");
  }
  void multiLinePasteBecomesSeparateLines() {
    QFETCH(QString, pasted);
    EditorWindow& e = *editor_;
    e.SetTestText(QStringLiteral("前\r\n"), 2);
    TestTextEdit* edit = e.TestRichEdit();
    edit->setFocus();
    // The caret goes behind the last line break, so the pasted lines start on a line of their own.
    edit->SetSel(static_cast<int>(edit->Text().size()));
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->Text(), QStringLiteral("前\r\n1+1=[2]\r\n2+2=[4]\r\n3+3=[6]\r\n"));
    // The line there before, the three pasted ones and the empty line after the last break.
    QCOMPARE(edit->LineCount(), 5);
    // The caret stands on the empty line after the pasted ones.
    e.UpdateStatusBar();
    QVERIFY2(e.PageStatus(e.TestPage()).contains(QStringLiteral("5行 1列")),
             qPrintable(e.PageStatus(e.TestPage())));
  }

  // A test beyond the editor's bounds is refused at once with a box that
  // says why, the text shown before kept; one just within them opens.
  void testsBeyondTheBoundsAreRefused_data() {
    // Each row gives a file body and part of the message expected; an empty message means that the
    // test must open.
    QTest::addColumn<QByteArray>("body");  // CP932
    QTest::addColumn<QString>("box");
    const QByteArray line("1+1=[2]\r\n");
    // The line is 9 bytes long. With a limit of 1000000 the division gives 111111 lines or 999999
    // bytes, and the two extra digits make 1000001, one too many.
    QTest::newRow("a text of a million characters and one")
        << QByteArray(line).repeated(static_cast<qsizetype>(kEditorLargestText / 9)) + "12"
        << QStringLiteral("テストが大きすぎるので，編集モードで開くことができません。");
    QTest::newRow("one line more than the most")
        << QByteArray("1\r\n").repeated(static_cast<qsizetype>(kEditorMostLines) + 1)
        << QStringLiteral("テストが大きすぎるので，編集モードで開くことができません。");
    // One character over the limit here; the last row has exactly the limit and opens.
    QTest::newRow("a line one character too long")
        << QByteArray(static_cast<qsizetype>(kEditorLongestLine) + 1, 'a') + "\r\n"
        << QStringLiteral("1行が長すぎるので，編集モードで開くことができません。");
    // The length 11 is 9 bytes for the first line and 2 for "2+". The zero byte is added as an
    // array of its own, because a plain literal would be cut off at it.
    QTest::newRow("a NUL byte") << QByteArray("1+1=[2]\r\n2+", 11) + QByteArray(1, '\0') + "2=[4]\r\n"
                                << QStringLiteral("NUL文字");
    QTest::newRow("the longest line") << QByteArray(static_cast<qsizetype>(kEditorLongestLine), 'a') + "\r\n"
                                      << QString();
  }
  void testsBeyondTheBoundsAreRefused() {
    QFETCH(QByteArray, body);
    QFETCH(QString, box);
    EditorWindow& e = *editor_;
    // A text to lose: after a refusal it must still be there unchanged.
    e.SetTestText(QStringLiteral("前のテスト\r\n"), 2);
    // The test in its stored (scrambled) form, which holds any byte.
    const std::string path = dir_.filePath(QStringLiteral("big.txt")).toStdString();
    // A test file begins with a property line, which is written before the body and does not
    // become part of the editor's text.
    QVERIFY(WriteTestFile(
        path,
        "20026CE910005JL42FA5J3177DYRB4A6B1Y3DC7K,0,0,0,0,0,0,1,0,0,0:1,1,0000\r\n" + body.toStdString(),
        {}));
    MessageTestHook hook;
    const bool opened = e.LoadTestIntoEditor(path);
    if (box.isEmpty()) {
      QVERIFY(opened);
      // The body of this row is plain ASCII, so characters and bytes are equal in number.
      QCOMPARE(e.TestRichEdit()->Text().size(), body.size());
      return;
    }
    QVERIFY(!opened);
    QVERIFY2(hook.saw(box.toStdString()), qPrintable(box));
    QCOMPARE(e.TestRichEdit()->Text(), QStringLiteral("前のテスト\r\n"));
    // A reference file (plain text) is refused alike.
    hook.clear();
    QVERIFY(!e.OpenRefPage(WriteFile(dir_, "ref.txt", body.toStdString())));
    QVERIFY2(hook.saw(box.toStdString()), qPrintable(box));
    // The refused reference file leaves no tab behind.
    QCOMPARE(e.pcEdit()->count(), 1);
  }

  // Leaving a text whose answer brackets and readings are nested tens of
  // thousands deep: the checks walk it without recursion and find the fault
  // in the right question.
  void leavingADeeplyNestedTextFindsItsFault() {
    EditorWindow& e = *editor_;
    const int depth = 50000;
    QString text = QStringLiteral("1+1=[2]\r\n");
    // Fifty thousand opening brackets, one character and as many closing brackets, all in the
    // second question.
    text += QString(depth, QLatin1Char('[')) + QStringLiteral("あ") + QString(depth, QLatin1Char(']'));
    // The third question nests half as many readings: each opening brace is closed by its own
    // ",かん}" after the character.
    text += QStringLiteral("\r\n") + QString(depth / 2, QLatin1Char('{')) + QStringLiteral("漢") +
            QStringLiteral(",かん}").repeated(depth / 2) + QStringLiteral("\r\n2+2=[4]\r\n");
    e.SetTestText(text, 2);
    MessageTestHook hook;
    // One answer for each of the two faulty questions; Ignore lets the check go on to the next.
    hook.answer(MsgResult::Ignore);
    hook.answer(MsgResult::Ignore);
    e.LeaveEditor();
    QVERIFY(hook.saw("誤使用"));
    // Counted from zero: the second and third questions are at fault, the first and last are not.
    QCOMPARE(e.LastErrorQuestions, (std::vector<int>{1, 2}));
  }

  void bookmarksFromAltKeys() {
    EditorWindow& e = *editor_;
    e.SetTestText(QStringLiteral("一\r\n二\r\n三\r\n四"), 2);
    TestTextEdit* edit = e.TestRichEdit();
    edit->setFocus();
    // No bookmark 1 is set yet, so the caret does not move and slot 0, the place to return to,
    // stays unset.
    QTest::keyClick(edit, Qt::Key_1, Qt::AltModifier);
    QCOMPARE(edit->SelStart(), 0);
    QVERIFY(!edit->Bookmarks()[0].IsSet());
    edit->SetSel(3);  // line 2
    QTest::keyClick(edit, Qt::Key_2, Qt::AltModifier | Qt::ShiftModifier);
    edit->SetSel(9);  // line 4
    QTest::keyClick(edit, Qt::Key_3, Qt::AltModifier | Qt::ShiftModifier);
    // The place the jumps start from.
    edit->SetSel(1);
    QTest::keyClick(edit, Qt::Key_2, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_3, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_0, Qt::AltModifier);
    // Alt+0 goes back to 1, where the caret stood before the first of the two jumps, not to 3,
    // where the second began. It also clears the place kept in slot 0.
    QCOMPARE(edit->SelStart(), 1);
    QVERIFY(!edit->Bookmarks()[0].IsSet());
    // Alt+C is handled and its release swallowed: no "c" typed; Tab types nothing.
    const QString before = edit->Text();
    QTest::keyClick(edit, Qt::Key_C, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(edit->Text(), before);
  }

  void leavingAnEmptyPageMakesAClassZeroLine() {
    EditorWindow& e = *editor_;
    // Starts at a value the editor would not store, so the 15 below shows that leaving handed the
    // highlight bits to the host.
    int stored = -1;
    e.Host().setHighlightBits = [&](int bits) { stored = bits; };
    e.SetTestText({}, 2);
    QVERIFY(e.LeaveEditor());
    // An empty page still gets a whole property line.
    QVERIFY(e.PropertyLine.size() > 40);
    QCOMPARE(e.PropertyLine.substr(0, 3), std::string("200"));
    QCOMPARE(stored, 15);
  }

  void bracketFaultAskedThenIgnored() {
    EditorWindow& e = *editor_;
    e.SetTestText(QStringLiteral("問題[こたえ\r\n"), 2);
    MessageTestHook hook;
    // OK goes back to the fault, so leaving returns false; Ignore below lets the same text
    // through.
    hook.answer(MsgResult::Ok);
    QVERIFY(!e.LeaveEditor());
    QVERIFY(hook.saw("カッコが閉じていません。 (1行5列)"));
    // The caret index is 2 but the message says column 5, because the two full-width characters
    // before the bracket take four columns.
    QCOMPARE(e.TestRichEdit()->SelStart(), 2);
    hook.answer(MsgResult::Ignore);
    QVERIFY(e.LeaveEditor());
    // The ignored fault is still noted, under question 0, the first.
    QCOMPARE(e.LastErrorQuestions, std::vector<int>{0});
  }

  void savingTestsWithBackupsAndFolderRules() {
    EditorWindow& e = *editor_;
    const std::string tests = dir_.path().toStdString() + "/テスト";
    MessageTestHook boxes;
    FileDialogTestHook dialogs;
    // A blank page does nothing; comments only cannot be saved.
    Trigger(e, "mmSave");
    QVERIFY(boxes.records().empty());
    e.SetTestText(QStringLiteral("// ただのコメント\r\n"), 2);
    Trigger(e, "mmSave");
    QVERIFY(boxes.saw("本文がないので，保存できません。"));
    // A typed path leaving the folder is refused and nothing is written;
    // then a good name.
    e.SetTestText(QStringLiteral("一問目[1]\r\n"), 2);
    e.TestRichEdit()->SetSel(e.TestRichEdit()->TextLength());
    // Typing marks the text as changed, and the save then has something to write.
    QTest::keyClicks(e.TestRichEdit(), "w");
    // The three answers are used in turn by one save command: after each refused path the dialog
    // opens again. The first leads out of the tests folder through "..", and the second has a
    // folder beginning with "00".
    dialogs.answer(tests + "/../外.txt");
    dialogs.answer(tests + "/00 だめ/a.txt");
    dialogs.answer(tests + "/a.txt");
    boxes.clear();
    Trigger(e, "mmSave");
    QVERIFY(boxes.saw("「テスト」フォルダ以外に保存することはできません。"));
    QVERIFY(boxes.saw("名前が \"00\" で始まるフォルダやファイルを指定することはできません。"));
    // The refused path would have ended up directly in the temporary folder.
    QVERIFY(!QFileInfo::exists(dir_.filePath(QStringLiteral("外.txt"))));
    // Only the accepted path becomes the path of the edited test.
    QCOMPARE(e.EditedTestPath, tests + "/a.txt");
    TestFileRead first = LoadTestFile(tests + "/a.txt");
    QVERIFY(first.ok);
    QCOMPARE(first.creatorClass, 0);
    QVERIFY(first.text.find("一問目[1]") != std::string::npos);
    // An unchanged overwrite asks nothing and writes nothing.
    boxes.clear();
    // Nothing was typed since the last save, so not even a backup is made.
    Trigger(e, "mmSave");
    QVERIFY(boxes.records().empty());
    QVERIFY(!QFileInfo::exists(QString::fromStdString(tests + "/a.bak")));
    // Two overwrites: the backup keeps the first version.
    QTest::keyClicks(e.TestRichEdit(), "x");
    Trigger(e, "mmSave");
    // The second change goes to the front of the text, and finding it in a.txt below shows that
    // the second overwrite was written.
    e.TestRichEdit()->SetSel(0);
    QTest::keyClicks(e.TestRichEdit(), "y");
    Trigger(e, "mmSave");
    const TestFileRead backup = LoadTestFile(tests + "/a.bak");
    QVERIFY(backup.text.find("x一問目") == std::string::npos);
    QVERIFY(backup.text.find("一問目[1]") != std::string::npos);
    QVERIFY(LoadTestFile(tests + "/a.txt").text.find("y") != std::string::npos);
  }

  void movingAWorkInProgressTestToTheTests() {
    EditorWindow& e = *editor_;
    const std::string tests = dir_.path().toStdString() + "/テスト";
    const std::string wip = dir_.path().toStdString() + "/作りかけテスト";
    MessageTestHook boxes;
    FileDialogTestHook dialogs;
    e.SetTestText(QStringLiteral("問[こたえ]\r\n"), 2);
    QTest::keyClicks(e.TestRichEdit(), "w");
    // The first save puts the test among the unfinished ones; the later dialog answer names the
    // same file in the tests folder.
    dialogs.answer(wip + "/x.txt");
    Trigger(e, "mmTukuSave");
    // Makes the next save a real overwrite, since an unchanged text would write no backup.
    QTest::keyClicks(e.TestRichEdit(), "z");
    Trigger(e, "mmSave");  // makes x.bak beside it
    QVERIFY(QFileInfo::exists(QString::fromStdString(wip + "/x.bak")));
    dialogs.answer(tests + "/x.txt");
    // The answers are taken in the order the questions come, so the two must stay in this order.
    boxes.answer(MsgResult::Yes);  // save under a new name
    boxes.answer(MsgResult::Yes);  // the move
    Trigger(e, "mmSaveAs");
    QVERIFY(boxes.saw("作りかけフォルダにあるテストを，同じ名前でテストフォルダに保存するときは"));
    QVERIFY(!QFileInfo::exists(QString::fromStdString(wip + "/x.txt")));
    QVERIFY(QFileInfo::exists(QString::fromStdString(tests + "/x.txt")));
    // The backup goes along with the test.
    QVERIFY(QFileInfo::exists(QString::fromStdString(tests + "/x.bak")));
  }

  void findMatchesWidthFormsAndMovesOn() {
    EditorWindow& e = *editor_;
    e.SetTestText(QStringLiteral("ＡＢＣと abc と ABC\r\n二問目 ABC\r\n"), 2);
    EditPage* page = e.TestPage();
    MessageTestHook boxes;
    e.SetSearchText(page, QStringLiteral("ABC"));
    e.TestRichEdit()->SetSel(0);
    QVERIFY(e.FindInDirection(page, true));
    // A search forward from the caret also finds a match that starts right at it, and half-width
    // letters match full-width ones.
    QCOMPARE(e.TestRichEdit()->SelStart(), 0);
    QCOMPARE(e.TestRichEdit()->SelText(), QStringLiteral("ＡＢＣ"));
    QVERIFY(e.FindInDirection(page, true));  // match case: "abc" passed over
    // The next match is the half-width word: three letters, と, a blank, abc, a blank, と and
    // another blank come before it, so it starts at 11.
    QCOMPARE(e.TestRichEdit()->SelStart(), 11);
    // F6 right after a jump looks for the search text, not the selected line.
    e.cobJumpNum()->setCurrentText(QStringLiteral("2"));
    e.JumpByNumber(page);
    QVERIFY(page->JumpedByNumber);
    e.TestRichEdit()->setFocus();
    QTest::keyClick(e.TestRichEdit(), Qt::Key_F6);
    QCOMPARE(e.TestRichEdit()->SelText(), QStringLiteral("ABC"));
  }

  void jumpBoxMessagesAndList() {
    EditorWindow& e = *editor_;
    QString text;
    for (int i = 1; i <= 30; ++i) text += QStringLiteral("問%1\r\n").arg(i);
    e.SetTestText(text, 2);
    MessageTestHook boxes;
    // Zero has a message of its own; a word that is no number and a number past the 30 questions
    // share the other.
    for (const char* bad : {"0", "a", "31"}) {
      e.cobJumpNum()->setCurrentText(QString::fromUtf8(bad));
      e.JumpByNumber(e.TestPage());
    }
    QCOMPARE(boxes.texts(),
             (std::vector<std::string>{"\"0\" は不適当な値です。", "移動できません。", "移動できません。"}));
    for (int i = 1; i <= 22; ++i) {
      e.cobJumpNum()->setCurrentText(QString::number(i));
      e.JumpByNumber(e.TestPage());
    }
    // Of 22 jumps the list keeps the latest 20, newest first, so 1 and 2 have dropped out.
    QCOMPARE(e.cobJumpNum()->count(), 20);
    QCOMPARE(e.cobJumpNum()->itemText(0), QStringLiteral("22"));
    e.cobJumpNum()->setCurrentText(QStringLiteral("10"));
    e.JumpByNumber(e.TestPage());
    // A number already in the list moves to the top instead of being added again, so the count
    // stays at 20.
    QCOMPARE(e.cobJumpNum()->itemText(0), QStringLiteral("10"));
    QCOMPARE(e.cobJumpNum()->count(), 20);
    // The jump selects the question's line without its line break.
    QCOMPARE(e.TestRichEdit()->SelText(), QStringLiteral("問10"));
  }

  void numberDialogAndTheJumpBoxDoubleClick() {
    EditorWindow& e = *editor_;
    QString text;
    for (int i = 1; i <= 12; ++i) text += QStringLiteral("問%1\r\n").arg(i);
    e.SetTestText(text, 2);
    e.TestRichEdit()->setFocus();
    // Ctrl+J: the number typed, Enter in the box: the jump.
    WhenNumberDialogShown(e, [](NumberInputDialog& d) {
      // With no number in the jump box the dialog starts at 1. Its upper bound is fixed at 9999,
      // though the test has only 12 questions.
      QCOMPARE(d.edNumber->value(), 1);
      QCOMPARE(d.edNumber->maximum(), 9999);
      // Selected first, so that the typed digit replaces the old number and is not added to it.
      d.edNumber->selectAll();
      QTest::keyClicks(d.edNumber, "7");
      QTest::keyClick(d.edNumber, Qt::Key_Return);
    });
    // Returns only after the dialog has closed, so the jump can be checked on the next line.
    QTest::keyClick(e.TestRichEdit(), Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(e.TestRichEdit()->SelText(), QStringLiteral("問7"));
    QCOMPARE(e.cobJumpNum()->currentText(), QStringLiteral("7"));
    // A double click on the jump box only copies the number; Esc cancels.
    WhenNumberDialogShown(e, [](NumberInputDialog& d) {
      // The dialog now starts from the number in the jump box, left there by the first jump.
      QCOMPARE(d.edNumber->value(), 7);
      d.edNumber->setValue(3);
      // F4 accepts the number here, as the 3 in the jump box shows.
      QTest::keyClick(d.edNumber, Qt::Key_F4);
    });
    QTest::mouseDClick(e.cobJumpNum()->lineEdit(), Qt::LeftButton);
    QCOMPARE(e.cobJumpNum()->currentText(), QStringLiteral("3"));
    // The text still has question 7 selected, so no jump took place.
    QCOMPARE(e.TestRichEdit()->SelText(), QStringLiteral("問7"));
    WhenNumberDialogShown(e, [](NumberInputDialog& d) { QTest::keyClick(d.edNumber, Qt::Key_Escape); });
    QTest::mouseDClick(e.cobJumpNum()->lineEdit(), Qt::LeftButton);
    QCOMPARE(e.cobJumpNum()->currentText(), QStringLiteral("3"));
  }

  void replaceAllCountsEveryOccurrence() {
    EditorWindow& e = *editor_;
    // Counts past what one byte can hold: in eight bits they would come out as 0, 44 and 0.
    for (int count : {256, 300, 512}) {
      e.SetTestText(QString(QStringLiteral("ab")).repeated(count), 2);
      EditPage* page = e.TestPage();
      MessageTestHook boxes;
      e.SetSearchText(page, QStringLiteral("ab"));
      e.FindDialogOf(page, true)->replaceText->setText(QStringLiteral("x"));
      e.FindDialogOf(page, true)->replaceAll->click();
      // One message only, with the full count, for the whole replacement.
      QCOMPARE(boxes.texts(), std::vector<std::string>{std::to_string(count) + " 個置換しました。"});
      QCOMPARE(e.TestRichEdit()->Text(), QString(QStringLiteral("x")).repeated(count));
    }
  }

  void webSearchEncodesTheWords() {
    EditorWindow& e = *editor_;
    std::string opened;
    // Keeps the address instead of opening it, so the test can compare it.
    e.Host().openWebPage = [&](const std::string& url, const std::string&) { opened = url; };
    e.Host().settings = [] {
      SettingsValues s;
      s.WebLinkedWords = "https://search.example/?q=";
      return s;
    };
    e.SetTestText(QStringLiteral("A&B{RET}\r\n"), 2);
    // Eight characters: "A&B" and the five of the mark "{RET}".
    e.TestRichEdit()->SetSel(0, 8);
    Trigger(e, "mmWebKensaku");
    // The mark is dropped and the ampersand is encoded, as a bare one would end the search words
    // and begin another parameter.
    QCOMPARE(opened, std::string("https://search.example/?q=A%26B"));
  }

  void enterOverTheToolBarPressesTheButtonAndKeepsTheText() {
    EditorWindow& e = *editor_;
    e.SetTestText(QStringLiteral("一\r\n二\r\n"), 2);
    // A line break typed into the text would replace this selection, so the unchanged text below
    // shows that Enter went to the button.
    e.TestRichEdit()->SetSel(0, 1);
    QToolButton* check = e.ToolButton(QStringLiteral("tbtCheck"));
    const bool before = check->isChecked();
    QCursor::setPos(check->mapToGlobal(check->rect().center()));
    // Some platforms ignore setPos; the pointer is then not over the tool bar and the test has
    // nothing to check.
    if (!e.findChild<QWidget*>(QStringLiteral("pnToolBar"))
             ->rect()
             .contains(e.findChild<QWidget*>(QStringLiteral("pnToolBar"))->mapFromGlobal(QCursor::pos())))
      QSKIP("the platform does not move the pointer");
    e.TestRichEdit()->setFocus();
    QTest::keyClick(e.TestRichEdit(), Qt::Key_Return);
    QCOMPARE(e.TestRichEdit()->Text(), QStringLiteral("一\r\n二\r\n"));
    // The button under the pointer was pressed exactly once.
    QCOMPARE(check->isChecked(), !before);
  }

  void aNewPlayerGetsHisOwnOptionsAtTheNextShowing() {
    EditorWindow& e = *editor_;
    std::string player = "P1";
    int bits = 15;
    // Both callbacks read local variables, so changing these later changes what the editor is told
    // at its next showing.
    e.Host().currentPlayerCode = [&] { return player; };
    e.Host().highlightBits = [&] { return bits; };
    // The window was already shown in init, before these callbacks were set, so it has to be shown
    // again to ask them.
    e.hide();
    e.show();
    QVERIFY(e.Action(QStringLiteral("tbpCheckFusei"))->isChecked());
    // The main window's player change marks the set-up as done (0).
    e.SetupMark = 0;
    player = "P2";
    bits = 1;
    e.hide();
    e.show();
    // Of the bits in 15 only the lowest is left: it keeps the highlight on, while the option
    // checked here hangs on another.
    QVERIFY(!e.Action(QStringLiteral("tbpCheckFusei"))->isChecked());
    QVERIFY(e.HighlightOn());
  }

  void releasingTeacherEditMode() {
    EditorWindow& e = *editor_;
    bool teacher = false;
    e.Host().teacherEditMode = [&] { return teacher; };
    e.Host().leaveTeacherEditMode = [&] { teacher = false; };
    MessageTestHook boxes;
    // Outside teacher mode the command only says so and changes nothing.
    e.ReleaseTeacherEditMode(true);
    QVERIFY(boxes.saw("現在，先生用編集モードではありません。"));
    teacher = true;
    e.EnableTeacherCommands(true);
    // No leaves the mode on.
    boxes.answer(MsgResult::No);
    e.ReleaseTeacherEditMode(true);
    QVERIFY(teacher);
    // A teacher's new text with its property line becomes read-only.
    e.PropertyLine = "200" + std::string(22, '0') + "A" + std::string(14, '0') + ",0,0,0,0,0,0,0,0,0,0";
    boxes.answer(MsgResult::Yes);
    e.ReleaseTeacherEditMode(true);
    QVERIFY(!teacher);
    QVERIFY(boxes.saw("先生用編集モードを解除しました。"));
    // Once the mode is released the teacher's text can be read but not changed, and its button is
    // switched off with it.
    QVERIFY(e.TestRichEdit()->isReadOnly());
    QVERIFY(!e.ToolButton(QStringLiteral("tbtINI"))->isEnabled());
  }

  void tabWalksTheToolBarInOrder() {
    EditorWindow& e = *editor_;
    e.SetTestText(QStringLiteral("一\r\n"), 2);
    const QStringList& order = e.ToolWalkOrder();
    // The length, the ends and the one place in the middle are checked here; the next test
    // compares the whole list.
    QCOMPARE(order.size(), 43);
    QCOMPARE(order.first(), QStringLiteral("tbtNew"));
    QCOMPARE(order[14], QStringLiteral("cobJumpNum"));
    QCOMPARE(order.last(), QStringLiteral("pcEdit"));
    e.TestRichEdit()->setFocus();
    // The first three stops are tool buttons, which leave the focus in the text, so it need not be
    // given back between the Tabs.
    for (int i = 0; i < 3; ++i) {
      QTest::keyClick(e.TestRichEdit(), Qt::Key_Tab);
      QWidget* control = e.ToolButton(order[i]);
      const QPoint at = control->mapFromGlobal(QCursor::pos());
      if (!control->rect().contains(at)) QSKIP("the platform does not move the pointer");
      // The pointer stops 8 pixels in from the lower right corner.
      QCOMPARE(at, QPoint(control->width() - 8, control->height() - 8));
    }
    // Tab moved the pointer and typed nothing.
    QCOMPARE(e.TestRichEdit()->Text(), QStringLiteral("一\r\n"));
  }

  void tabWalkVisitsEveryControlAndComesBackToNew() {
    EditorWindow& e = *editor_;
    QList<QPoint> pointer;
    // Pointer moves are caught through the host, so this test does not depend on whether the
    // platform moves the real pointer.
    e.Host().setCursorPos = [&pointer](QPoint at) { pointer << at; };
    e.SetTestText(QStringLiteral("一\r\n"), 2);
    const QStringList expected = {
        "tbtNew",         "tbtOpen",      "tbtReOpen",   "tbtSave",      "tbtSaveAs",    "tbtINI",
        "tbtFolderSeiri", "tbtTools",     "tbtRefer",    "tbtReRefer",   "tbtReferSave", "tbtFind",
        "tbtFindPrev",    "tbtFindNext",  "cobJumpNum",  "tbtJumpNum",   "tbtReplace",   "tbtPara",
        "tbtCheck",       "tbtCheckSet",  "tbtTeikei",   "tbtTeikeiSet", "tbtCAL",       "tbtRND",
        "tbtPIC",         "tbtSND",       "tbtFuri",     "tbtFuriSet",   "tbtSpeMoji",   "tbtSpeMojiSet",
        "tbtKakomi",      "tbtKakomiSet", "tbtUetuki",   "tbtSitatuki",  "tbtRET",       "tbtKaitou",
        "tbtBekkai",      "tbtHittou",    "tbtJunfudou", "tbtJisuu",     "tbtNarabe",    "tbtTyping",
        "pcEdit"};
    QCOMPARE(e.ToolWalkOrder(), expected);
    // Tab by Tab the pointer goes 8 pixels inside each control's corner;
    // the jump box and the tab row take the focus; then tbtNew again.
    for (const QString& name : expected) {
      // Emptied before each Tab, so that the first entry belongs to this step.
      pointer.clear();
      QTest::keyClick(e.TestRichEdit(), Qt::Key_Tab);
      // The jump box and the tab row are not tool buttons and have to be fetched separately.
      QWidget* control = name == QStringLiteral("cobJumpNum") ? static_cast<QWidget*>(e.cobJumpNum())
                         : name == QStringLiteral("pcEdit")   ? static_cast<QWidget*>(e.TabBar())
                                                              : e.ToolButton(name);
      QVERIFY2(!pointer.isEmpty(), qPrintable(name));
      QCOMPARE(pointer.first(), control->mapToGlobal(QPoint(control->width() - 8, control->height() - 8)));
      // The focus may sit in a child, such as the line edit inside the jump box, so an ancestor
      // counts as well.
      if (name == QStringLiteral("cobJumpNum") || name == QStringLiteral("pcEdit"))
        QCOMPARE(QApplication::focusWidget() == control || control->isAncestorOf(QApplication::focusWidget()),
                 true);
      // Only the test page walks: give the focus back for the next Tab.
      if (name != QStringLiteral("pcEdit")) e.TestRichEdit()->setFocus();
    }
    // After the last stop the focus is in the tab row. Given back to the text, the next Tab starts
    // again at the first button.
    e.TestRichEdit()->setFocus();
    pointer.clear();
    QTest::keyClick(e.TestRichEdit(), Qt::Key_Tab);
    QWidget* first = e.ToolButton(QStringLiteral("tbtNew"));
    // An empty list yields a default point here, so a missing move fails the comparison instead of
    // reading past the end.
    QCOMPARE(pointer.value(0), first->mapToGlobal(QPoint(first->width() - 8, first->height() - 8)));
    QCOMPARE(e.TestRichEdit()->Text(), QStringLiteral("一\r\n"));
  }

  void formKeysOfBothKindsOfPage() {
    EditorWindow& e = *editor_;
    QString text;
    for (int i = 1; i <= 5; ++i) text += QStringLiteral("問%1\r\n").arg(i);
    e.SetTestText(text, 2);
    TestTextEdit* test = e.TestRichEdit();
    test->setFocus();
    // Each question is four characters long with its CR LF, so 8 is the start of the third, away
    // from both ends.
    test->SetSel(8);
    // Shift+F5 and Shift+F6: the first and the last question.
    QTest::keyClick(test, Qt::Key_F5, Qt::ShiftModifier);
    QCOMPARE(test->CaretLine(), 0);
    QTest::keyClick(test, Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(test->CaretLine(), 4);
    // F7 and F8 through the menu shortcuts.
    QTest::keyClick(test, Qt::Key_F7);
    QCOMPARE(test->CaretLine(), 0);
    // F11 switches the highlight and its menu items.
    const bool on = e.HighlightOn();
    QTest::keyClick(test, Qt::Key_F11);
    QCOMPARE(e.HighlightOn(), !on);
    QCOMPARE(e.Action(QStringLiteral("mmCheck"))->isChecked(), !on);
    // Ctrl+T pops the outside tools up and types nothing.
    QTest::keyClick(test, Qt::Key_T, Qt::ControlModifier);
    // The menu may open only after further events have run, so the check waits for it.
    QTRY_VERIFY(e.Menu(QStringLiteral("tbpTools"))->isVisible());
    e.Menu(QStringLiteral("tbpTools"))->close();
    QCOMPARE(test->Text(), text);
    // Ctrl+Left and Ctrl+Right walk the pages from the test page, wrapping
    // (a reference page leaves them alone); Esc gives the focus back to the
    // active page's text.
    e.OpenRefPage(WriteFile(dir_, "f.txt", "F\r\n"));
    TestTextEdit* ref = e.ActiveRichEdit();
    // Back to the test page, with the page change handled by hand before the keys are sent.
    e.pcEdit()->setCurrentIndex(0);
    e.pcEditChange();
    test->setFocus();
    QTest::keyClick(test, Qt::Key_Left, Qt::ControlModifier);
    // With two tabs, a step left from index 0 wraps round to index 1, the reference page.
    QCOMPARE(e.ActiveRichEdit(), ref);
    ref->setFocus();
    QTest::keyClick(ref, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(e.ActiveRichEdit(), ref);
    e.cobJumpNum()->setFocus();
    // Sent to whichever widget has the focus, since the jump box may pass it on to its line edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), ref);
    // F11 in a reference page is taken without a change.
    QTest::keyClick(ref, Qt::Key_F11);
    // Still the state left by the one switch made on the test page.
    QCOMPARE(e.HighlightOn(), !on);
    QCOMPARE(ref->Text(), QStringLiteral("F\r\n"));
  }

  void referencePageKeys() {
    EditorWindow& e = *editor_;
    e.OpenRefPage(WriteFile(dir_, "d.txt", "D\r\n"));
    TestTextEdit* page = e.ActiveRichEdit();
    page->setFocus();
    // The Ctrl keys a reference page consumes do nothing.
    for (Qt::Key key : {Qt::Key_H, Qt::Key_O, Qt::Key_Q, Qt::Key_T})
      QTest::keyClick(page, key, Qt::ControlModifier);
    QCOMPARE(page->Text(), QStringLiteral("D\r\n"));
    QCOMPARE(e.pcEdit()->count(), 2);
    // F4 closes the page, not edit mode.
    QTest::keyClick(page, Qt::Key_F4);
    QCOMPARE(e.pcEdit()->count(), 1);
    QVERIFY(e.isVisible());
  }

  void closingAChangedPageWithYesSavesItFirst() {
    EditorWindow& e = *editor_;
    e.OpenRefPage(WriteFile(dir_, "e.txt", "E\r\n"));
    // Typed at the start of the text, which gives the "kE" read back at the end.
    QTest::keyClicks(e.ActiveRichEdit(), "k");
    MessageTestHook boxes;
    FileDialogTestHook dialogs;
    const std::string scratch = dir_.path().toStdString() + "/ちょい置き";
    // Cancelled dialog: the page stays.
    boxes.answer(MsgResult::Yes);
    // Yes asks for a file name; cancelling that dialog cancels the closing as well.
    dialogs.cancel();
    Trigger(e, "pmClose");
    QCOMPARE(e.pcEdit()->count(), 2);
    // The test folder is refused, then a reference file is written.
    boxes.answer(MsgResult::Yes);
    // One Yes covers both dialogs: the refused path brings the dialog up again without the save
    // question being repeated.
    dialogs.answer(dir_.path().toStdString() + "/テスト/e.txt");
    dialogs.answer(scratch + "/e2.txt");
    Trigger(e, "pmClose");
    QVERIFY(boxes.saw("ちょい置きを，「テスト」や「作りかけテスト」フォルダに"));
    QCOMPARE(e.pcEdit()->count(), 1);
    // Read back as raw bytes: a reference page is written as plain text, without a property line
    // and with its CR LF kept.
    QCOMPARE(QString::fromStdString(ReadRawFile(scratch + "/e2.txt")), QStringLiteral("kE\r\n"));
  }

 private:
  // Declared before the editor, so the folder outlives the window that uses it.
  QTemporaryDir dir_;
  std::unique_ptr<EditorWindow> editor_;
};

// The menu tests of EditorWindowMenus.cpp run in the same executable.
int RunEditorMenuTests(int argc, char** argv);

int main(int argc, char** argv) {
  // Has to exist before the first widget is made and stay until both test runs are done.
  QApplication app(argc, argv);
  EditorWindowTest test;
  const int pages = QTest::qExec(&test, argc, argv);
  // The menu tests run even if the page tests failed, and the exit code is zero only when both
  // runs return zero.
  return pages | RunEditorMenuTests(argc, argv);
}
#include "EditorWindow.moc"
