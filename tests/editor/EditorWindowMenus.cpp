// The editor's recent-file pop-ups, the menus filled with copies of its
// pop-ups, the material manager's reload and the outside tools, driven
// through the window's items.
#include <sys/inotify.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <functional>

#include "editor/EditorSearchDialogs.h"
#include "editor/EditorText.h"
#include "editor/EditorWindow.h"
#include "editor/ReferencePageWindow.h"
#include "editor/TestPropertiesDialog.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/testtext/TestTextEdit.h"
#include "markup/TestCode.h"
#include "markup/TestFile.h"

using namespace pm;

namespace {

QStringList Captions(QMenu* menu) {
  QStringList out;
  for (QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

QAction* Item(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}

}  // namespace

class EditorWindowMenusTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { DataStore().MarkerCheckOff = true; }
  void init() {
    root_ = dir_.path().toStdString();
    host_ = EditorHost();
    host_.paths.ProgramFolder = root_;
    host_.paths.SettingsPrefix = root_ + "/設定/ぺるもら";
    host_.paths.MaterialsFolder = root_ + "/テスト素材";
    host_.paths.TestsFolder = root_ + "/テスト";
    host_.paths.WorkInProgressFolder = root_ + "/作りかけテスト";
    host_.paths.ScratchFolder = root_ + "/ちょい置き";
    for (const char* f : {"/設定", "/テスト", "/作りかけテスト", "/ちょい置き", "/テスト素材/画像"})
      QDir().mkpath(QString::fromStdString(root_ + f));
    host_.teacherEditMode = [this] { return teacher_; };
    host_.settings = [] {
      SettingsValues s;
      s.HistoryCount = 3;
      return s;
    };
    teacher_ = true;
    // A box no test step expects is answered, never left waiting.
    anyBox_ = std::make_unique<MessageTestHook>();
    anyBox_->answerUnansweredWith(MsgResult::No);
  }
  void cleanup() {
    if (editor_) editor_->leaveHandler = [] { return true; };
    editor_.reset();
    anyBox_.reset();
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
  }

  void historyKeepsTheNewestTestsWithoutDuplicates() {
    EditorWindow& e = Make();
    for (const char* name : {"a", "b", "c", "d"})
      e.OpenTestIntoEditor(Test(std::string("テスト/") + name + ".txt"));
    QMenu* menu = e.Menu(QStringLiteral("tbpReOpen"));
    QCOMPARE(Captions(menu).join('|'), QStringLiteral("d.txt|c.txt|b.txt|-|履歴の消去"));
    QCOMPARE(menu->actions()[0]->statusTip(), QStringLiteral("テスト\\d.txt"));
    // Re-opening a listed test moves it to the top.
    Item(menu, QStringLiteral("b.txt"))->trigger();
    QCOMPARE(QString::fromStdString(e.EditedTestPath), QString::fromStdString(root_ + "/テスト/b.txt"));
    QCOMPARE(Captions(menu).join('|'), QStringLiteral("b.txt|d.txt|c.txt|-|履歴の消去"));
    // The file menu's copy: outside teacher edit mode without the clear item.
    teacher_ = false;
    emit e.Menu(QStringLiteral("mmFile"))->aboutToShow();
    QCOMPARE(Captions(e.Action(QStringLiteral("mmReOpen"))->menu()).join('|'),
             QStringLiteral("b.txt|d.txt|c.txt"));
    // Student edit mode adds nothing.
    e.OpenTestIntoEditor(Test("テスト/e.txt"));
    QCOMPARE(Captions(menu).size(), 5);
    // The main window writes what the menus hold; the clear item deletes it.
    const auto hints = e.HistoryMenuHints();
    QCOMPARE(hints[0].front(), std::string("テスト\\b.txt"));
    teacher_ = true;
    WriteRawFile(RecentListFile(host_.paths.SettingsPrefix, RecentKind::Tests), "x\r\n");
    MessageTestHook boxes;
    boxes.answer(MsgResult::Yes);
    menu->actions().last()->trigger();
    QVERIFY(boxes.saw("履歴をすべて消去します。いいですか。"));
    QVERIFY(menu->actions().isEmpty());
    QVERIFY(!QFileInfo::exists(
        QString::fromStdString(RecentListFile(host_.paths.SettingsPrefix, RecentKind::Tests))));
  }

  void historyItemsReadAtCreationAndTheirRules() {
    Test("作りかけテスト/w.txt");
    // A version-1 test is listed but refused.
    const std::string old = root_ + "/テスト/old.txt";
    WriteTestFile(old, "100" + MakeTestCode(3, true) + ",0,0,0,0,0,0,0,0,0,0:1,1,0000\r\n問[1]\r\n",
                  std::string(20, '0'));
    WriteRawFile(RecentListFile(host_.paths.SettingsPrefix, RecentKind::Tests),
                 "テスト\\old.txt\r\nテスト\\gone.txt\r\n");
    WriteRawFile(RecentListFile(host_.paths.SettingsPrefix, RecentKind::WorkInProgress),
                 "作りかけテスト\\w.txt\r\n");
    EditorWindow& e = Make();
    QMenu* tests = e.Menu(QStringLiteral("tbpReOpen"));
    QCOMPARE(Captions(tests).join('|'), QStringLiteral("old.txt|gone.txt|-|履歴の消去(&T)"));
    MessageTestHook boxes;
    tests->actions()[0]->trigger();
    QVERIFY(boxes.saw("以前のバージョンで作成したテストは，読み込むことができません。"));
    tests->actions()[1]->trigger();
    QVERIFY(boxes.saw("gone.txt\r\nファイルが見つかりません。"));
    QVERIFY(e.EditedTestPath.empty());
    // A work-in-progress entry opens with its target.
    e.Menu(QStringLiteral("tbpReTukuOpen"))->actions()[0]->trigger();
    QCOMPARE(e.SaveTarget, 0);
    QCOMPARE(e.History(RecentKind::WorkInProgress).front(), std::string("作りかけテスト\\w.txt"));
    // The reference pop-up: the blank page first.
    QMenu* refer = e.Menu(QStringLiteral("tbpReRefer"));
    QCOMPARE(Captions(refer).join('|'), QStringLiteral("白紙ページ(&W)"));
    refer->actions()[0]->trigger();
    QCOMPARE(e.pcEdit()->count(), 2);
    QVERIFY(QString::fromStdString(e.RefPage(1)->RefFileName)
                .startsWith(QString::fromStdString(root_ + "/ちょい置き/")));
  }

  void testPageSavedAsReferenceProposesTheReferenceFolder() {
    EditorWindow& e = Make();
    e.OpenTestIntoEditor(Test("テスト/r.txt"));
    QTest::keyClicks(e.TestRichEdit(), "x");
    FileDialogTestHook dialogs;
    dialogs.cancel();
    e.tbtReferSaveClick(nullptr);
    QCOMPARE(dialogs.records().size(), std::size_t(1));
    QCOMPARE(dialogs.records()[0].title, std::string(" 編集中のテスト をちょい置きとして保存する"));
    QCOMPARE(dialogs.records()[0].fileName, root_ + "/ちょい置き/r.txt");
  }

  // Only the tool button is disabled on the test page; the menu item (its
  // shortcut and the file menu's entry) saves the test page as a reference.
  void referenceSaveMenuItemWorksOnTheTestPage() {
    EditorWindow& e = Make();
    e.OpenTestIntoEditor(Test("テスト/s.txt"));
    QToolButton* tool = e.ToolButton(QStringLiteral("tbtReferSave"));
    QAction* item = e.Action(QStringLiteral("mmReferSave"));
    QVERIFY(!tool->isEnabled());
    QVERIFY(item->isEnabled());
    QTest::keyClicks(e.TestRichEdit(), "x");
    FileDialogTestHook dialogs;
    dialogs.cancel();
    QTest::keyClick(e.TestRichEdit(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(dialogs.records().size(), std::size_t(1));
    QCOMPARE(dialogs.records()[0].title, std::string(" 編集中のテスト をちょい置きとして保存する"));
    // A page change and back keeps the item.
    e.Menu(QStringLiteral("tbpReRefer"))->actions()[0]->trigger();
    QCOMPARE(e.pcEdit()->currentIndex(), 1);
    QVERIFY(tool->isEnabled());
    e.pcEdit()->setCurrentIndex(0);
    QVERIFY(!tool->isEnabled());
    QVERIFY(item->isEnabled());
    // The file menu's entry saves the test page.
    emit e.Menu(QStringLiteral("mmFile"))->aboutToShow();
    QVERIFY(item->isEnabled());
    const std::string saved = root_ + "/ちょい置き/saved.txt";
    dialogs.answer(saved);
    item->trigger();
    QCOMPARE(dialogs.records().size(), std::size_t(2));
    QVERIFY(QFileInfo::exists(QString::fromStdString(saved)));
    QCOMPARE(e.TestPageRefName, saved);
  }

  void markMenuCopiesFollowTheEditMode() {
    EditorWindow& e = Make();
    QMenu* func = e.Menu(QStringLiteral("mmFunc"));
    emit func->aboutToShow();
    const int count = func->actions().size();
    emit func->aboutToShow();
    QCOMPARE(func->actions().size(), count);
    QCOMPARE(count, e.Menu(QStringLiteral("tbpFunc"))->actions().size());
    QMenu* furiganaMenu = func->actions()[11]->menu();
    QMenu* enclosureMenu = func->actions()[14]->menu();
    QCOMPARE(furiganaMenu->actions().size(), e.Menu(QStringLiteral("tbpFuri"))->actions().size());
    teacher_ = false;
    emit func->aboutToShow();
    furiganaMenu = func->actions()[11]->menu();
    enclosureMenu = func->actions()[14]->menu();
    QCOMPARE(furiganaMenu->actions().size(), e.Menu(QStringLiteral("tbpFuri"))->actions().size() - 4);
    QCOMPARE(Captions(enclosureMenu).last(), e.Menu(QStringLiteral("tbpKakomi"))->actions()[3]->text());
    // A copied item runs the item itself.
    int ran = 0;
    e.commandSeam = [&](const QString& name) { ran += name == QStringLiteral("pmRND"); };
    func->actions()[6]->trigger();
    QCOMPARE(ran, 1);
  }

  void statusBarAndGutterSwitchNumbering() {
    EditorWindow& e = Make();
    e.RunCommand(QStringLiteral("mmNumbering"));
    QVERIFY(e.TestRichEdit()->Numbering());
    e.RunCommand(QStringLiteral("mmStatusBar"));
    QVERIFY(!e.TestRichEdit()->Numbering());
    e.RunCommand(QStringLiteral("mmStatusBar"));
    QVERIFY(e.TestRichEdit()->Numbering());
  }

  // Long tests open with the lines in view laid out and the rest left to
  // the idle window (a test of 200,000 questions took half a minute with
  // every line laid out at once): opening lays out a bounded number of
  // lines, whatever the count, and the status line, the gutter's labels,
  // the colours and a jump to the last question work on the whole text.
  void longTestsOpenWithOnlyTheLinesInViewLaidOut() {
    struct Shape {
      const char* line;
      int lines;
      int questions;
    };
    const Shape shapes[] = {
        {"首都は[東京|とうきょう]。", 40000, 40000},
        {"1+2=[{CAL}]", 40000, 40000},
        {"{RND,1,9}たす2は[{CAL}]//メモ", 40000, 40000},
    };
    EditorWindow& e = Make();
    e.RunCommand(QStringLiteral("mmNumbering"));
    TestTextEdit* edit = e.TestRichEdit();
    for (const Shape& shape : shapes) {
      const QString what = QStringLiteral("%1 x %2").arg(QString::fromUtf8(shape.line)).arg(shape.lines);
      std::string body;
      for (int i = 0; i < shape.lines; ++i) body += std::string(shape.line) + "\r\n";
      const std::string path = root_ + "/テスト/long.txt";
      WriteTestFile(path, "200" + MakeTestCode(3, true) + ",0,0,0,0,0,0,0,0,0,0:1,1,0000\r\n" + body,
                    std::string(20, '0'));
      e.OpenTestIntoEditor(path);
      QApplication::processEvents();
      int laidOut = 0;
      for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
        if (b.layout() && b.layout()->lineCount() > 0) ++laidOut;
      QVERIFY2(laidOut < 1500, qPrintable(what + QStringLiteral(": %1 lines laid out").arg(laidOut)));
      QCOMPARE(edit->Text().size(), QString::fromStdString(body).size());
      QCOMPARE(edit->QuestionCount, shape.questions);
      QVERIFY2(e.PageStatus(e.TestPage()).contains(QStringLiteral("1行 1列　問題（1）")),
               qPrintable(what + e.PageStatus(e.TestPage())));
      // The gutter labels the lines in view.
      QVERIFY(edit->QuestionTop(1) >= 0);
      QVERIFY(!e.TestPage()->Edit()->NumberingBmp.isNull());
      // The colours of the last line, never laid out, follow its marks.
      const int lastLine =
          static_cast<int>(QString::fromStdString(body).lastIndexOf(QStringLiteral("\r\n"), -3)) + 2;
      const int bracket = static_cast<int>(QString::fromStdString(body).indexOf(QLatin1Char('['), lastLine));
      QVERIFY(edit->IsBoldAt(bracket));
      QVERIFY(!edit->IsBoldAt(bracket - 1));
      // A jump to the last question lays out what it needs and shows it.
      QVERIFY(e.JumpToQuestion(e.TestPage(), -1, 0));
      QCOMPARE(edit->SelStart(), lastLine);
      QVERIFY(edit->QuestionTop(shape.questions) >= 0);
    }
  }

  // Keys typed into a large test: after every key the gutter's question
  // lines, the question count and the status line are those of a scan of
  // the whole text, while each key scans only a few lines.
  void typingInALargeTestScansOnlyTheLinesItChanges() {
    constexpr int kQuestions = 40000;
    std::string body;
    for (int i = 0; i < kQuestions; ++i)
      body += "首都は[東京|とうきょう]。" +
              QString::number(i).rightJustified(5, QLatin1Char('0')).toStdString() + "\r\n";
    const std::string path = root_ + "/テスト/large.txt";
    WriteTestFile(path, "200" + MakeTestCode(3, true) + ",0,0,0,0,0,0,0,0,0,0:1,1,0000\r\n" + body,
                  std::string(20, '0'));
    EditorWindow& e = Make();
    e.RunCommand(QStringLiteral("mmNumbering"));
    e.OpenTestIntoEditor(path);
    TestTextEdit* edit = e.TestRichEdit();
    edit->setFocus();
    // The pointer over the text (Enter over the tool bar presses a button).
    QCursor::setPos(edit->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::processEvents();
    QCOMPARE(edit->QuestionCount, kQuestions);
    const QString lineText = QStringLiteral("首都は[東京|とうきょう]。");
    struct Step {
      const char* what;
      std::function<void()> keys;
      int questions;       // the question count after it (-1: not told)
      const char* status;  // what the status line holds after it
      bool whole;          // the whole text may be scanned (an undo shows a snapshot)
    };
    auto at = [&](int pos) { return [edit, pos] { edit->SetSel(pos); }; };
    auto type = [&](const char* keys) {
      return [edit, keys] { QTest::keyClicks(edit, QString::fromUtf8(keys)); };
    };
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
      return [edit, k, m] { QTest::keyClick(edit, k, m); };
    };
    const int lineLength = static_cast<int>(lineText.size()) + 5 + 2;
    const int middle = 20000 * lineLength;  // the start of line 20001, question 20001
    const std::vector<Step> steps = {
        {"a letter in the middle",
         [&] {
           at(middle + 3)();
           type("x")();
         },
         kQuestions, "20001行 8列　問題（20001）", false},
        {"the line split", key(Qt::Key_Return), kQuestions + 1, "20002行 1列　問題（20002）", false},
        {"the lines joined again", key(Qt::Key_Backspace), kQuestions, "20001行 8列　問題（20001）", false},
        {"a comment opened on line 3",
         [&] {
           at(2 * lineLength)();
           type("{*")();
         },
         kQuestions, "3行 3列　問題（3）", false},
        {"closed on line 6: lines 3 to 6 are one",
         [&] {
           at(5 * lineLength + 2)();
           type("*}")();
         },
         kQuestions - 3, "6行 3列　問題（3）", false},
        {"the comment opened again", key(Qt::Key_Backspace), kQuestions, "6行 2列　問題（6）", false},
        {"the first line cut out",
         [&] {
           at(0)();
           type("//")();
         },
         kQuestions - 1, "1行 3列　空行", false},
        {"a question after the last line",
         [&] {
           at(edit->TextLength())();
           type("q[a]")();
         },
         kQuestions, "40001行 5列　問題（40000）", false},
        {"the last question emptied",
         [&] {
           for (int i = 0; i < 4; ++i) key(Qt::Key_Backspace)();
         },
         kQuestions - 1, "40001行 1列　空行", false},
        {"undone", key(Qt::Key_Z, Qt::ControlModifier), -1, "", true},
    };
    for (const Step& step : steps) {
      const long long scannedBefore = edit->QuestionLinesScanned();
      step.keys();
      QApplication::processEvents();
      // The text kept by the control is the document's.
      QString document = edit->document()->toRawText();
      document.replace(QChar(0x2029), QStringLiteral("\r\n")).replace(QChar(0x2003), QLatin1Char('\n'));
      QVERIFY2(edit->Text() == document, step.what);
      QuestionLines whole;
      whole.Rebuild(edit->Text());
      QVERIFY2(edit->QuestionLineMap().lines() == whole.lines(), step.what);
      QVERIFY2(
          step.questions < 0 || edit->QuestionCount == step.questions,
          qPrintable(
              QStringLiteral("%1: %2 questions").arg(QString::fromUtf8(step.what)).arg(edit->QuestionCount)));
      const QString status = e.PageStatus(e.TestPage());
      QVERIFY2(status.contains(QString::fromUtf8(step.status)),
               qPrintable(QString::fromUtf8(step.what) + QStringLiteral(": ") + status));
      QVERIFY2(status.startsWith(QStringLiteral("変更あり")), qPrintable(status));
      const long long scanned = edit->QuestionLinesScanned() - scannedBefore;
      if (!step.whole)
        QVERIFY2(scanned <= 40,
                 qPrintable(
                     QStringLiteral("%1: %2 lines scanned").arg(QString::fromUtf8(step.what)).arg(scanned)));
    }
    // Typed back to the text as it was read: no change is told.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    while (edit->CanUndo()) QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    QCOMPARE(edit->Text(), QString::fromStdString(body));
    QVERIFY(e.PageStatus(e.TestPage()).startsWith(QStringLiteral("変更なし")));
  }

  // Opening a test reads its file once: the rights are judged on the text
  // that is shown, not on a second reading of a file that may have changed.
  void openingATestReadsItsFileOnce() {
    EditorWindow& e = Make();
    const std::string path = Test("テスト/once.txt");
    const int watch = inotify_init1(IN_NONBLOCK);
    QVERIFY(watch >= 0);
    // Closes are watched too: two opens in a row not yet read would be told
    // as one.
    QVERIFY(inotify_add_watch(watch, path.c_str(), IN_OPEN | IN_CLOSE) >= 0);
    e.OpenTestIntoEditor(path);
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
      for (char* p = buffer; p < buffer + n;
           p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
        if (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) ++opens;
    close(watch);
    QCOMPARE(opens, 1);
    QCOMPARE(e.TestRichEdit()->Text(), QStringLiteral("問[答]\r\n"));
    QVERIFY(!e.TestRichEdit()->isReadOnly());
  }

  void materialManagerChangesReloadTheTest() {
    EditorWindow& e = Make();
    const std::string path = Test("テスト/m.txt");
    e.OpenTestIntoEditor(path);
    MessageTestHook boxes;
    e.commandSeam = [&](const QString& name) {
      if (name != QStringLiteral("mmFolderSeiri")) return;
      const TestFileRead read = LoadTestFile(path);
      WriteTestFile(path, read.text.substr(0, read.text.find("\r\n")) + "\r\n新[しん]\r\n", read.ownerCode);
      QFile f(QString::fromStdString(path));
      f.open(QIODevice::ReadWrite);
      f.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
    };
    e.RunCommand(QStringLiteral("mmFolderSeiri"));
    QVERIFY(boxes.saw("現在開いているテストが変更されたので，開き直します。"));
    QCOMPARE(e.TestRichEdit()->Text(), QStringLiteral("新[しん]\r\n"));
    // A deleted test leaves neither mode with it.
    int closed = 0;
    e.Host().closeTest = [&] { ++closed; };
    e.commandSeam = [&](const QString&) { QFile::remove(QString::fromStdString(path)); };
    e.RunCommand(QStringLiteral("mmFolderSeiri"));
    QVERIFY(e.EditedTestPath.empty());
    QVERIFY(e.TestRichEdit()->Text().isEmpty());
    QVERIFY(closed > 0);
  }

  void outsideToolGetsTheMaterialAsItsOneArgument() {
    const std::string out = root_ + "/args.txt";
    const std::string script = root_ + "/tool.sh";
    WriteRawFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + out + "\"\n");
    QFile(QString::fromStdString(script))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const std::string material = "a b;c$(x).jpg";
    const std::string trap = root_ + "/テスト素材/画像/x";
    EditorWindow& e = Make();
    e.outsideTools = [&] { return std::vector<std::string>{"録音｜音声編集｜" + script}; };
    e.materialNameAtCaret = [&](EditPage*) { return material; };
    e.BuildToolsMenu();
    QMenu* tools = e.Menu(QStringLiteral("tbpTools"));
    QCOMPARE(tools->actions().size(), 1);
    QCOMPARE(tools->actions()[0]->text(), QStringLiteral("録音｜音声編集 (&A)"));
    // Outside teacher edit mode the copied hint is the file name alone.
    teacher_ = false;
    emit e.Menu(QStringLiteral("mmTools"))->aboutToShow();
    QCOMPARE(e.Menu(QStringLiteral("mmTools"))->actions()[0]->statusTip(), QStringLiteral("tool.sh"));
    e.Menu(QStringLiteral("mmTools"))->actions()[0]->trigger();
    auto written = [&] {
      QFile f(QString::fromStdString(out));
      return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    QVERIFY(QTest::qWaitFor([&] { return written().count(QLatin1Char('\n')) >= 2; }, 10000));
    QCOMPARE(written(), QString::fromStdString("1\n" + root_ + "/テスト素材/画像/" + material + "\n"));
    QVERIFY(!QFileInfo::exists(QString::fromStdString(trap)));
    // A missing program is reported.
    MessageTestHook boxes;
    e.outsideTools = [&] { return std::vector<std::string>{"無い｜画像編集｜" + root_ + "/none"}; };
    e.BuildToolsMenu();
    tools->actions()[0]->trigger();
    QVERIFY(boxes.saw("外部ツールを実行できません。"));
  }

  void rightClickOnTheCalculationButtonClicksItWithTheFlag() {
    EditorWindow& e = Make();
    QToolButton* cal = e.ToolButton(QStringLiteral("tbtCAL"));
    bool flagged = false;
    int clicks = 0;
    e.commandSeam = [&](const QString& name) {
      if (name != QStringLiteral("pmCAL")) return;
      ++clicks;
      flagged = e.RightClickCal;
    };
    QTest::mouseClick(cal, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(clicks, 1);
    QVERIFY(flagged);
    QTest::mouseClick(cal, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicks, 2);
    QVERIFY(!flagged);
    // A right release outside the button is no click.
    QTest::mousePress(cal, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(cal, Qt::RightButton, {}, QPoint(cal->width() + 20, 5));
    QCOMPARE(clicks, 2);
    QVERIFY(!e.RightClickCal);
  }

  void propertyDialogShowsTheSettingsAndStartsFromDefaultsForAFaultyLine() {
    host_.settings = [] {
      SettingsValues s;
      s.FormulaFontSize = 40;
      s.TextFontSize = 26;
      s.QuestionCountA = 5;
      return s;
    };
    teacher_ = false;
    EditorWindow& e = Make();
    e.SetTestText(QStringLiteral("一[いち]\r\n"), 2);
    e.PropertyLine = "2" + std::string(39, 'X') + ",0,0";  // too few fields
    const std::string before = e.PropertyLine;
    MessageTestHook boxes;
    QString standardFontHint, questionCountHint, preview;
    bool rightsEnabled = true;
    std::string frames;
    int countItem = -1;
    e.execParaForm = [&](TestPropertiesDialog& d) {
      standardFontHint = d.Control(QStringLiteral("rb3_0"))->statusTip();
      questionCountHint = d.Control(QStringLiteral("cob6_0"))->statusTip();
      rightsEnabled = d.pnEditRights->isEnabled();
      frames = d.FieldText(6);
      countItem = d.cobQuestionCount->currentIndex();
      preview = d.PreviewLine();
      return static_cast<int>(QDialog::Rejected);
    };
    e.RunCommand(QStringLiteral("mmPara"));
    QVERIFY(standardFontHint.contains(QStringLiteral("数式問題=40，文章問題=26")));
    QVERIFY(questionCountHint.contains(QStringLiteral("Ａ=5")));
    QVERIFY(!rightsEnabled);
    QCOMPARE(frames, std::string("0"));
    QCOMPARE(countItem, 0);
    QVERIFY(preview.startsWith(QStringLiteral("200")));
    QVERIFY(boxes.saw("テストプロパティに誤りがあるので，初期化した設定を表示します。"));
    // Cancel changes nothing.
    QCOMPARE(e.PropertyLine, before);
  }

  void propertyDialogOfAFiveLineTestShowsTheQuestionCount() {
    EditorWindow& e = Make();
    e.SetTestText(QStringLiteral("問1\r\n答1\r\n\r\n\r\n\r\n問2\r\n答2\r\n\r\n\r\n\r\n"), 0);
    e.PropertyLine = "000" + MakeTestCode(3, true) + ",0,0,0,0,0,2,0,0,0,0";
    bool panel = false, frameBox = true;
    int count = -1;
    e.execParaForm = [&](TestPropertiesDialog& d) {
      d.show();
      panel = d.pnQuestionCount->isVisible();
      frameBox = d.Control(QStringLiteral("cob7"))->isVisible();
      count = d.udQuestionCount->value();
      // A changed count goes into field 6 and back into the line.
      d.SetControl(QStringLiteral("ud7A"), QStringLiteral("3"));
      d.btOKClick();
      return d.Decided() ? static_cast<int>(QDialog::Accepted) : static_cast<int>(QDialog::Rejected);
    };
    e.RunCommand(QStringLiteral("mmPara"));
    QVERIFY(panel);
    QVERIFY(!frameBox);
    QCOMPARE(count, 2);
    QCOMPARE(QString::fromStdString(e.PropertyLine).section(QLatin1Char(','), 6, 6), QStringLiteral("3"));
    QVERIFY(e.PropertyLine != e.SavedPropertyLine);
  }

  // A click in the test text puts the caret where it was clicked; the
  // editor's own pass of the release to the text must not come back to it.
  void clickInTheTextPlacesTheCaret() {
    EditorWindow& e = Make();
    e.OpenTestIntoEditor(Test("テスト/a.txt"));
    TestTextEdit* edit = e.TestPage()->Edit();
    edit->SetSel(0);
    // Below the last line: the caret goes to the end of the text.
    const QWidget* view = edit->viewport();
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(view->width() - 5, view->height() - 5));
    QVERIFY(edit->SelStart() > 0);
    QCOMPARE(edit->ClickCaretPos, edit->SelStart());
  }

  // Replace all through the replace dialog's button: the replaced text
  // takes the colour its marks call for, not that of what it replaced.
  void replaceAllColoursTheReplacementsByTheirMarks() {
    EditorWindow& e = Make();
    e.OpenTestIntoEditor(Test("テスト/a.txt"));  // 問[答]
    TestTextEdit* edit = e.TestPage()->Edit();
    QVERIFY(edit->ShowStrColor);
    FindDialog* dialog = e.FindDialogOf(e.ActivePage(), true);
    dialog->findText->setText(QStringLiteral("[答]"));
    dialog->replaceText->setText(QStringLiteral("答[え]"));
    QTest::mouseClick(dialog->replaceAll, Qt::LeftButton);
    QCOMPARE(edit->Text(), QStringLiteral("問答[え]\r\n"));
    QVERIFY(!edit->IsBoldAt(1));
    QCOMPARE(edit->ColorAt(1), edit->palette().color(QPalette::Text));
    QVERIFY(edit->IsBoldAt(2));
    QCOMPARE(edit->ColorAt(2), edit->StrColor.Color2);
  }

  // An opened test is coloured with the colours of the settings, unchanged,
  // and its history starts with it: the first change is undone back to the
  // opened text and its colours.
  void anOpenedTestStartsItsHistoryColoured() {
    host_.settings = [] {
      SettingsValues s;
      s.HistoryCount = 3;
      s.EditorAnswerColour = QColor(200, 0, 100);
      return s;
    };
    EditorWindow& e = Make();
    e.OpenTestIntoEditor(Test("テスト/u.txt"));  // 問[答]
    TestTextEdit* edit = e.TestPage()->Edit();
    QCOMPARE(edit->ColorAt(2), QColor(200, 0, 100));
    QVERIFY(edit->IsBoldAt(2));
    QCOMPARE(edit->Undo().UndoNewest(), 0);
    QCOMPARE(edit->Undo().Snapshot(0).text, QStringLiteral("問[答]\r\n"));
    QVERIFY(!edit->SavedCheck(1));
    QVERIFY(!edit->CanUndo());
    edit->setFocus();
    edit->SetSel(0);
    QTest::keyClicks(edit, QStringLiteral("ab"));
    QCOMPARE(edit->Text(), QStringLiteral("ab問[答]\r\n"));
    QVERIFY(edit->SavedCheck(1));
    QVERIFY(edit->CanUndo());
    edit->UndoStep();
    QCOMPARE(edit->Text(), QStringLiteral("問[答]\r\n"));
    QCOMPARE(edit->ColorAt(2), QColor(200, 0, 100));
    QVERIFY(!edit->SavedCheck(1));
    edit->RedoStep();
    QCOMPARE(edit->Text(), QStringLiteral("ab問[答]\r\n"));
  }

  // Tests of any nesting, line length or count of marks open whole in the
  // editor: the text as written, each mark coloured, a line too long to be
  // broken into display lines shown as one, and the gutter picture only as
  // high as the view.
  void hostileTestsOpenWhole() {
    auto repeated = [](const std::string& piece, int times) {
      std::string s;
      for (int i = 0; i < times; ++i) s += piece;
      return s;
    };
    enum Ink { Plain, Answer, Function, Misuse };
    const struct {
      const char* name;
      std::string body;
      std::vector<std::pair<int, Ink>> probes;  // positions in the text and their colours
      int displayLines;                         // with the empty last line; 0: not looked at
    } cases[] = {
        {"100,000 braces inside one another",
         repeated("{", 100000) + repeated("}", 100000),
         {{0, Function}, {99999, Function}, {199999, Function}},
         2},
        {"20,000 fractions inside one another",
         "[" + repeated("{1/", 20000) + "2" + repeated("}", 20000) + "]",
         {{0, Answer}, {1, Function}, {2, Answer}, {80002, Answer}},
         2},
        {"20,000 random numbers inside one another",
         repeated("{RND,", 20000) + "1,2" + repeated("}", 20000),
         {{0, Misuse}, {100002, Misuse}},
         2},
        {"100,000 roots", "[" + repeated("@", 100000) + "2]", {{0, Answer}, {50000, Answer}}, 2},
        {"20,000 powers and subscripts",
         repeated("2^{", 20000) + "1" + repeated("}", 20000) + "\r\n" + repeated("H_{", 20000) + "2" +
             repeated("}", 20000),
         {{0, Plain}, {2, Function}, {80003, Plain}},
         3},
        {"a long line",
         repeated("日本の首都は[{B}東京{/B}]です。", 12000),
         {{0, Plain}, {6, Answer}, {7, Function}, {10, Answer}},
         2},
        // Longer than any question: one misused stretch, whatever its marks.
        {"a line of 253,000 characters",
         repeated("1+1=[2]{B}x", 23000),
         {{0, Misuse}, {4, Misuse}, {252999, Misuse}},
         2},
        {"a date format of 100,000 letters",
         "{現在," + repeated("y", 100000) + "}[x]",
         {{0, Function}, {100004, Function}, {100005, Answer}},
         2},
        {"5,000 lines with a calculation",
         repeated("{RND,1,9}たす2は[{CAL}]\r\n", 5000),
         {{0, Function}, {13, Answer}, {15, Function}},
         0},
    };
    EditorWindow& e = Make();
    TestTextEdit* edit = e.TestPage()->Edit();
    for (const auto& c : cases) {
      const QString name = QString::fromUtf8(c.name);
      const std::string path = root_ + "/テスト/hostile.txt";
      QVERIFY(WriteTestFile(path,
                            "200" + MakeTestCode(3, true) + ",0,0,0,0,0,0,0,0,0,0:1,1,0000\r\n" + c.body,
                            std::string(20, '0')));
      e.OpenTestIntoEditor(path);
      // (The file is written with a line end after its last line.)
      const bool ended = c.body.size() >= 2 && c.body.compare(c.body.size() - 2, 2, "\r\n") == 0;
      QVERIFY2(edit->Text() == QString::fromStdString(ended ? c.body : c.body + "\r\n"),
               qPrintable(name + QStringLiteral(": ") + edit->Text().left(40) +
                          QStringLiteral(" (%1 characters)").arg(edit->Text().size())));
      const QColor inks[] = {edit->palette().color(QPalette::Text), edit->StrColor.Color2,
                             edit->StrColor.Color3, edit->StrColor.Color4};
      for (const auto& [pos, ink] : c.probes) {
        const QString at = name + QStringLiteral(" at %1").arg(pos);
        QVERIFY2(edit->ColorAt(pos) == inks[ink], qPrintable(at));
        QVERIFY2(edit->IsBoldAt(pos) == (ink == Answer || ink == Function), qPrintable(at));
      }
      if (c.displayLines > 0) QVERIFY2(edit->LineCount() == c.displayLines, qPrintable(name));
      if (edit->Numbering()) QCOMPARE(edit->NumberingBmp.height(), edit->viewport()->height());
    }
  }

  // A long valid test: every question counted in the gutter, whose picture
  // stays as high as the view wherever the text is scrolled.
  void aLongTestKeepsTheGutterToTheView() {
    EditorWindow& e = Make();
    std::string body;
    for (int i = 0; i < 20000; ++i) body += "首都は[東京|とうきょう]。" + std::to_string(i) + "\r\n";
    const std::string path = root_ + "/テスト/long.txt";
    QVERIFY(WriteTestFile(path, "200" + MakeTestCode(3, true) + ",0,0,0,0,0,0,0,0,0,0:1,1,0000\r\n" + body,
                          std::string(20, '0')));
    e.OpenTestIntoEditor(path);
    TestTextEdit* edit = e.TestPage()->Edit();
    edit->SetNumbering(true);
    e.TestPage()->RefreshGutter();
    QCOMPARE(edit->QuestionCount, 20000);
    QCOMPARE(edit->NumberingBmp.height(), edit->viewport()->height());
    edit->SetVScrollPos(edit->verticalScrollBar()->maximum());
    e.TestPage()->ShowGutterStrip();
    QCOMPARE(edit->NumberingTop, edit->verticalScrollBar()->maximum());
    QCOMPARE(edit->NumberingBmp.height(), edit->viewport()->height());
  }

  // A file whose one line is the longest the editor takes (300,000
  // characters; a longer one is refused): it opens whole, paints, and takes
  // the caret keys, typing, undo and copy. The line is shaped once and its
  // glyphs kept (a paint or a caret position does not shape it again); a
  // test of ordinary lines keeps none.
  void theLongestLineOpensAndTakesKeys() {
    EditorWindow& e = Make();
    TestTextEdit* edit = e.TestPage()->Edit();
    const std::string header = "200" + MakeTestCode(3, true) + ",0,0,0,0,0,0,0,0,0,0:1,1,0000\r\n";
    const int kana = static_cast<int>(kEditorLongestLine) - 4;
    std::string body;
    body.reserve(static_cast<std::size_t>(kana) * 3 + 10);
    for (int i = 0; i < kana; ++i) body += "あ";
    body += "=[あ]";
    const std::string path = root_ + "/テスト/one-line.txt";
    QVERIFY(WriteTestFile(path, header + body, std::string(20, '0')));
    e.OpenTestIntoEditor(path);
    const QString line = QString::fromStdString(body);
    QVERIFY(edit->Text() == line + QStringLiteral("\r\n"));
    const QTextBlock first = edit->document()->begin();
    QCOMPARE(first.length(), kana + 5);
    QVERIFY(first.layout()->cacheEnabled());
    QVERIFY(!first.next().layout()->cacheEnabled());
    QCOMPARE(edit->LineCount(), 2);
    QCOMPARE(edit->ColorAt(kana + 1), edit->StrColor.Color4);  // longer than a question: misused

    // Painted: the first characters show.
    const QImage shot = edit->viewport()->grab().toImage();
    bool inked = false;
    for (int x = 0; x < shot.width() && !inked; ++x)
      for (int y = 0; y < shot.height() && !inked; ++y) inked = qGray(shot.pixel(x, y)) < 128;
    QVERIFY(inked);

    edit->setFocus();
    edit->SetSel(0);
    QTest::keyClick(edit, Qt::Key_End);
    QCOMPARE(edit->SelStart(), kana + 4);
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(edit->SelText(), QStringLiteral("あ"));
    QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(edit->SelLength(), kana + 3);
    edit->SetSel(kana - 2, 6);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ああ=[あ]"));

    edit->SetSel(kana + 4);
    QTest::keyClicks(edit, QStringLiteral("x"));
    QVERIFY(edit->Text() == line + QStringLiteral("x\r\n"));
    QVERIFY(edit->document()->begin().layout()->cacheEnabled());
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(edit->Text() == line + QStringLiteral("\r\n"));
    QVERIFY(edit->document()->begin().layout()->cacheEnabled());
  }

 private:
  EditorWindow& Make() {
    editor_ = std::make_unique<EditorWindow>(host_);
    editor_->show();
    QApplication::setActiveWindow(editor_.get());
    return *editor_;
  }
  // A version-2 test of one question, written in the test form.
  std::string Test(const std::string& relative) {
    const std::string path = root_ + "/" + relative;
    WriteTestFile(path, "200" + MakeTestCode(3, true) + ",0,0,0,0,0,0,0,0,0,0:1,1,0000\r\n問[答]\r\n",
                  std::string(20, '0'));
    return path;
  }

  QTemporaryDir dir_;
  std::string root_;
  EditorHost host_;
  bool teacher_ = true;
  std::unique_ptr<MessageTestHook> anyBox_;
  std::unique_ptr<EditorWindow> editor_;
};

int RunEditorMenuTests(int argc, char** argv) {
  EditorWindowMenusTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "EditorWindowMenus.moc"
