// The mark commands on the editor's test page: the assist shown only as the
// options say, enclosures, the special calculation and the calculation
// paste with its refusal on a read-only page.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include "editor/EditorWindow.h"
#include "editor/ReferencePageWindow.h"
#include "editor/assist/FunctionMarkAssistDialog.h"
#include "editor/assist/SpecialCalculationAssistDialog.h"
#include "editor/marks/FuriganaFile.h"
#include "editor/marks/FuriganaFileCheckWindow.h"
#include "editor/marks/FuriganaInputDialog.h"
#include "editor/marks/MarkCommands.h"
#include "editor/marks/PhraseLists.h"
#include "editor/marks/SetPhraseSettingsWindow.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/testtext/TestTextEdit.h"

using namespace pm;

class MarkCommandsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<EditorWindow> editor_;
  std::unique_ptr<FunctionMarkAssistDialog> func_;
  std::unique_ptr<SpecialCalculationAssistDialog> special_;
  std::unique_ptr<MarkCommands> marks_;
  bool shift_ = false;
  int assistShown_ = 0;

  TestTextEdit* Edit() { return editor_->TestRichEdit(); }

  void SetOption(const char* item) { editor_->Action(QString::fromUtf8(item))->setChecked(true); }

  // Answers the next modal assist: the boxes typed, then OK (or Cancel).
  void AnswerAssist(QDialog* dialog, QStringList boxes, bool ok = true) {
    // Answered once the modal assist is up.
    QTimer::singleShot(0, dialog, [this, dialog, boxes, ok] {
      if (!dialog->isVisible()) {
        AnswerAssist(dialog, boxes, ok);
        return;
      }
      ++assistShown_;
      const QList<QLineEdit*> edits = {dialog->findChild<QLineEdit*>(QStringLiteral("ed1")),
                                       dialog->findChild<QLineEdit*>(QStringLiteral("ed2")),
                                       dialog->findChild<QLineEdit*>(QStringLiteral("ed3"))};
      for (int i = 0; i < boxes.size() && i < 3; ++i) edits[i]->setText(boxes[i]);
      dialog->findChild<QPushButton*>(ok ? QStringLiteral("btOK") : QStringLiteral("btCancel"))->click();
    });
  }

  // Runs `act` once the modal window is up.
  void WhenShown(QWidget* window, std::function<void()> act) {
    QTimer::singleShot(0, window, [this, window, act] {
      if (!window->isVisible()) return WhenShown(window, act);
      act();
      // A failed check inside leaves no modal window behind.
      if (QTest::currentTestFailed())
        if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
    });
  }

  // Answers the furigana assist: the boxes seen are kept, the given ones
  // typed (a null string leaves a box), then OK or Cancel.
  void AnswerFurigana(QStringList boxes, bool ok = true) {
    FuriganaInputDialog& w = marks_->FuriganaAssist();
    WhenShown(&w, [&w, boxes, ok, this] {
      seenBoxes_ = {w.edWord->text(), w.edReading->text(), w.edLowerReading->text()};
      QLineEdit* edits[] = {w.edWord, w.edReading, w.edLowerReading};
      for (int i = 0; i < boxes.size() && i < 3; ++i)
        if (!boxes[i].isNull()) edits[i]->setText(boxes[i]);
      (ok ? w.btOK : w.btCancel)->click();
    });
  }
  QStringList seenBoxes_;

  std::string FuriganaFileText() { return ReadRawFile(editor_->FuriganaFile); }

 private slots:
  void initTestCase() { DataStore().MarkerCheckOff = true; }

  void init() {
    editor_ = std::make_unique<EditorWindow>(EditorHost());
    editor_->show();
    QApplication::setActiveWindow(editor_.get());
    func_ = std::make_unique<FunctionMarkAssistDialog>(FuncTableSources());
    special_ = std::make_unique<SpecialCalculationAssistDialog>();
    marks_ = std::make_unique<MarkCommands>(*editor_, *func_, *special_);
    shift_ = false;
    marks_->shiftHeld = [this] { return shift_; };
    assistShown_ = 0;
    editor_->SetTestText(QStringLiteral("1+2="), 1);
    Edit()->SetSel(4);
    for (const char* item :
         {"tbpAssistAlways", "tbpAssistParaOnly", "tbpCaretIn", "tbpKigouHankaku", "tbpKigouBunkatu"})
      editor_->Action(QString::fromUtf8(item))->setChecked(false);
    SetOption("tbpAssistNoUse");
  }

  void cleanup() {
    marks_.reset();
    editor_->leaveHandler = [] { return true; };
    editor_.reset();
  }

  void argumentsOnlyOpensTheAssistForKindsWithArguments() {
    SetOption("tbpAssistParaOnly");
    QVERIFY(marks_->Run(QStringLiteral("pmRET")));
    QVERIFY(marks_->Run(QStringLiteral("pmKaitou")));
    QCOMPARE(assistShown_, 0);
    QCOMPARE(Edit()->Text(), QStringLiteral("1+2={RET}[]"));
    AnswerAssist(func_.get(), {QStringLiteral("1"), QStringLiteral("9")});
    marks_->Run(QStringLiteral("pmRND"));
    QCOMPARE(assistShown_, 1);
    QCOMPARE(Edit()->Text(), QStringLiteral("1+2={RET}[]{RND,1,9}"));
    AnswerAssist(func_.get(), {QStringLiteral("abc"), QStringLiteral("2")});
    marks_->Run(QStringLiteral("tbpMojiretu"));
    QCOMPARE(assistShown_, 2);
    QVERIFY(Edit()->Text().endsWith(QStringLiteral("{文字列,abc,2}")));
    // A cancelled assist puts nothing in and leaves no undo step.
    const QString before = Edit()->Text();
    AnswerAssist(func_.get(), {}, false);
    marks_->Run(QStringLiteral("tbpGenzai"));
    QCOMPARE(Edit()->Text(), before);
  }

  void withoutTheAssistTheDefaultTextGoesIn() {
    QVERIFY(marks_->Run(QStringLiteral("pmRND")));
    QCOMPARE(Edit()->Text(), QStringLiteral("1+2={RND,}"));
    QCOMPARE(Edit()->SelStart(), 10);
    QVERIFY(!marks_->Run(QStringLiteral("mmOpen")));
  }

  void enclosuresOnThePage() {
    editor_->SetTestText(QStringLiteral("x cat dog y"), 1);
    SetOption("tbpKigouBunkatu");
    Edit()->SetSel(2, 7);
    marks_->Run(QStringLiteral("pmKaitou"));
    QCOMPARE(Edit()->Text(), QStringLiteral("x [cat] [dog] y"));
    Edit()->SetSel(2, 11);
    marks_->Run(QStringLiteral("pmKaitou"));
    QCOMPARE(Edit()->Text(), QStringLiteral("x cat dog y"));
    QCOMPARE(Edit()->SelText(), QStringLiteral("cat dog"));
    // The "{B}" variant chosen from its menu becomes the main button's.
    Edit()->SetSel(2, 3);
    marks_->Run(QStringLiteral("tbpKakomiBig"));
    QCOMPARE(Edit()->Text(), QStringLiteral("x {B}cat{/B} dog y"));
    Edit()->SetSel(2, 10);
    shift_ = true;
    marks_->Run(QStringLiteral("pmKakomi"));
    QCOMPARE(Edit()->Text(), QStringLiteral("x {B}{B}cat{/B}{/B} dog y"));
    // The caret between the marks with caret-in and nothing selected.
    shift_ = false;
    SetOption("tbpCaretIn");
    Edit()->SetSel(0);
    marks_->Run(QStringLiteral("pmSitatuki"));
    QCOMPARE(Edit()->Text().left(3), QStringLiteral("_{}"));
    QCOMPARE(Edit()->SelStart(), 2);
  }

  void specialCalculationByShiftOrRightClick() {
    SetOption("tbpAssistAlways");
    SetOption("tbpCaretIn");
    special_->rb[0]->setChecked(false);
    AnswerAssist(special_.get(), {QStringLiteral("13/3"), QStringLiteral("2")});
    shift_ = true;
    marks_->Run(QStringLiteral("pmCAL"));
    QCOMPARE(Edit()->Text(), QStringLiteral("1+2={FRA(13/3,2)}"));
    // Without the assist the last call goes in, the caret between its
    // parentheses.
    editor_->Action(QStringLiteral("tbpAssistAlways"))->setChecked(false);
    SetOption("tbpAssistNoUse");
    shift_ = false;
    marks_->RightClickCal = true;
    marks_->Run(QStringLiteral("pmCAL"));
    QCOMPARE(Edit()->Text(), QStringLiteral("1+2={FRA(13/3,2)}FRA()"));
    QCOMPARE(Edit()->SelStart(), Edit()->TextLength() - 1);
    QVERIFY(!marks_->RightClickCal);
    marks_->Run(QStringLiteral("pmCAL"));
    QVERIFY(Edit()->Text().endsWith(QStringLiteral("FRA({CAL})")));
  }

  void listWindowDragAndButtons();
  void picturesAndSounds();
  void reAssistRewritesTheMarkAtTheClick();
  void deletionAtTheCaret();
  void menusFromTheListFiles();
  void highlightCheck();
  void furiganaAssistPutsItsMark();
  void furiganaRegistrationOfASelection();
  void furiganaOptionsRegisterFromTheAssist();
  void furiganaAssistWindow();
  void furiganaRegistrationWindow();
  void editKanaTakesTheComposedReading();
  void altKeysActOnTheActivePage();
  void aTestWithAFuriganaFileTakesThePlayersOptions();

  void calculationPaste() {
    MessageTestHook hook;
    QApplication::clipboard()->clear();
    marks_->Run(QStringLiteral("pmCalcPaste"));
    QVERIFY(hook.saw("数式をコピーした後に実行して下さい。"));
    QApplication::clipboard()->setText(QStringLiteral("1+2"));
    editor_->SetTestText(QString(), 1);
    marks_->Run(QStringLiteral("pmCalcPaste"));
    QCOMPARE(Edit()->Text(), QStringLiteral("1+2=3"));
    // It can be undone like every change.
    QVERIFY(Edit()->CanUndo());
    QApplication::clipboard()->setText(QStringLiteral("2*3=={CAL}"));
    marks_->Run(QStringLiteral("pmCalcPaste"));
    QCOMPARE(Edit()->Text(), QStringLiteral("1+2=32*3=6"));
    // A read-only page is never changed by it.
    Edit()->setReadOnly(true);
    hook.clear();
    marks_->Run(QStringLiteral("pmCalcPaste"));
    QVERIFY(hook.saw("このテストは編集することができません。"));
    QCOMPARE(Edit()->Text(), QStringLiteral("1+2=32*3=6"));
    marks_->Run(QStringLiteral("pmRET"));
    QCOMPARE(Edit()->Text(), QStringLiteral("1+2=32*3=6"));
  }
};

void MarkCommandsTest::listWindowDragAndButtons() {
  SetPhraseSettingsWindow w;
  w.Prepare(PhraseListKind::FixedPhrases, {"a\x08\x08\x08"
                                           "A",
                                           "b\x08\x08\x08"
                                           "B",
                                           "c\x08\x08\x08"
                                           "C"});
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QWidget* vp = w.lboxEntries->viewport();
  const QPoint first = w.lboxEntries->visualItemRect(w.lboxEntries->item(0)).center();
  const QPoint second = w.lboxEntries->visualItemRect(w.lboxEntries->item(1)).center();
  QTest::mousePress(vp, Qt::LeftButton, {}, first);
  QMouseEvent move(QEvent::MouseMove, second, vp->mapToGlobal(second), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(vp, &move);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, second);
  QCOMPARE(w.Entries(), (std::vector<std::string>{"b\x08\x08\x08"
                                                  "B",
                                                  "a\x08\x08\x08"
                                                  "A",
                                                  "c\x08\x08\x08"
                                                  "C"}));
  QCOMPARE(w.lboxEntries->currentRow(), 1);
  // A separator goes before the selected entry; the separator cannot be edited.
  MessageTestHook hook;
  w.btSeparatorClick();
  QCOMPARE(w.Entries()[1], std::string("(区切り)"));
  QCOMPARE(w.lboxEntries->currentRow(), 1);
  w.btEditClick();
  QVERIFY(hook.saw("「区切り」は編集できません。"));
  w.bbDownClick();
  QCOMPARE(w.Entries()[2], std::string("(区切り)"));
  w.lboxEntries->clearSelection();
  w.lboxEntries->setCurrentRow(-1);
  w.btDeleteClick();
  QVERIFY(hook.saw("項目を選択して下さい。"));
}

void MarkCommandsTest::picturesAndSounds() {
  QTemporaryDir dir;
  const QString material = dir.filePath(QStringLiteral("テスト素材"));
  QDir().mkpath(material + QStringLiteral("/画像/sub"));
  QDir().mkpath(material + QStringLiteral("/音声"));
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::green);
  const QString cat = material + QStringLiteral("/画像/sub/cat.jpg");
  QVERIFY(image.save(cat, "JPG"));
  const QString sound = material + QStringLiteral("/音声/hello.wav");
  QFile f(sound);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("RIFF");
  f.close();
  marks_->material.materialsFolder = material.toStdString();
  MessageTestHook boxes;
  FileDialogTestHook dialogs;
  // A picture already in the picture folder: its mark at once, no question.
  editor_->SetTestText(QString(), 1);
  dialogs.answer(cat.toStdString());
  marks_->Run(QStringLiteral("pmPIC"));
  QCOMPARE(Edit()->Text(), QStringLiteral("{PIC,sub\\cat.jpg}"));
  QVERIFY(boxes.records().empty());
  // A picture character goes in as its bare name.
  dialogs.answer(cat.toStdString());
  marks_->Run(QStringLiteral("tbpMojiPic"));
  QCOMPARE(Edit()->Text(), QStringLiteral("{PIC,sub\\cat.jpg}{sub\\cat.jpg}"));
  // A five-line test takes nothing.
  editor_->SetTestText(QStringLiteral("q"), 0);
  dialogs.answer(cat.toStdString());
  marks_->Run(QStringLiteral("pmPIC"));
  QCOMPARE(Edit()->Text(), QStringLiteral("q"));
  // The background music is paused around the sound dialog and resumed on
  // every way out, a cancel too.
  editor_->SetTestText(QString(), 1);
  int paused = 0, resumed = 0;
  marks_->pauseBgm = [&paused] {
    ++paused;
    return true;
  };
  marks_->resumeBgm = [&resumed] { ++resumed; };
  dialogs.cancel();
  marks_->Run(QStringLiteral("pmSND"));
  QCOMPARE(paused, 1);
  QCOMPARE(resumed, 1);
  QCOMPARE(Edit()->Text(), QString());
  dialogs.answer(sound.toStdString());
  marks_->Run(QStringLiteral("pmSND"));
  QCOMPARE(Edit()->Text(), QStringLiteral("{SND,hello.wav}"));
  QCOMPARE(resumed, 2);
}

void MarkCommandsTest::reAssistRewritesTheMarkAtTheClick() {
  SetOption("tbpAssistAlways");
  marks_->WatchPages();
  // A double click in {RND,1,10}: only that mark changes.
  editor_->SetTestText(QStringLiteral("1+{RND,1,10}=1"), 1);
  AnswerAssist(func_.get(), {QStringLiteral("2")});
  const QRect r = Edit()->cursorRect([&] {
    QTextCursor c(Edit()->document());
    c.setPosition(6);
    return c;
  }());
  QTest::mouseDClick(Edit()->viewport(), Qt::LeftButton, {}, r.center());
  QTRY_COMPARE(assistShown_, 1);
  QCOMPARE(Edit()->Text(), QStringLiteral("1+{RND,2,10}=1"));
  QCOMPARE(func_->AssistKind, 0);
  // A renamed picture is renamed across the page.
  editor_->SetTestText(QStringLiteral("{PIC,cat.jpg} cat.jpg\r\n[cat.jpg]"), 1);
  Edit()->ClickCaretPos = 7;
  AnswerAssist(func_.get(), {QStringLiteral("dog.jpg")});
  marks_->Run(QStringLiteral("tbpReAssist"));
  QCOMPARE(Edit()->Text(), QStringLiteral("{PIC,dog.jpg} dog.jpg\r\n[dog.jpg]"));
  // OK on alternatives keeps the first.
  editor_->SetTestText(QStringLiteral("x[cat;dog]"), 1);
  Edit()->ClickCaretPos = 4;
  AnswerAssist(func_.get(), {});
  marks_->Run(QStringLiteral("tbpReAssist"));
  QCOMPARE(Edit()->Text(), QStringLiteral("x[cat]"));
  // A subscript is selected from its "_" and leaves its text selected.
  editor_->SetTestText(QStringLiteral("H_{2}O"), 1);
  Edit()->ClickCaretPos = 4;
  AnswerAssist(func_.get(), {});
  marks_->Run(QStringLiteral("tbpReAssist"));
  QCOMPARE(Edit()->Text(), QStringLiteral("H2O"));
  QCOMPARE(Edit()->SelText(), QStringLiteral("2"));
  // The special calculation assist on a call.
  editor_->SetTestText(QStringLiteral("{CAL,LCM(4,6)}"), 1);
  Edit()->ClickCaretPos = 10;
  AnswerAssist(special_.get(), {QStringLiteral("4,6,8")});
  special_->cbAddBraces->setChecked(false);
  marks_->Run(QStringLiteral("tbpReAssist"));
  QCOMPARE(special_->SpecialCalcKind, 7);
  QCOMPARE(Edit()->Text(), QStringLiteral("{CAL,LCM(4,6,8)}"));
  // A cancelled assist changes nothing.
  AnswerAssist(special_.get(), {}, false);
  marks_->Run(QStringLiteral("tbpReAssist"));
  QCOMPARE(Edit()->Text(), QStringLiteral("{CAL,LCM(4,6,8)}"));
}

void MarkCommandsTest::deletionAtTheCaret() {
  marks_->WatchPages();
  editor_->commandSeam = [this](const QString& name) { marks_->Run(name); };
  editor_->SetTestText(QStringLiteral("{RND,1,3}{タイピング}"), 1);
  Edit()->setFocus();
  Edit()->SetSel(3);
  Edit()->ClickCaretPos = 3;
  // Arrow keys move the click position with the caret.
  for (int i = 0; i < 8; ++i) QTest::keyClick(Edit(), Qt::Key_Right);
  QCOMPARE(Edit()->ClickCaretPos, 11);
  QTest::keyClick(Edit(), Qt::Key_Delete, Qt::AltModifier);
  QCOMPARE(Edit()->Text(), QStringLiteral("{RND,1,3}"));
  QCOMPARE(Edit()->SelStart(), 9);
  // A selection: its marks go and the caret stays at its start.
  editor_->SetTestText(QStringLiteral("x{タイピング}y"), 1);
  Edit()->SetSel(0, 9);
  marks_->Run(QStringLiteral("pmDelFunc"));
  QCOMPARE(Edit()->Text(), QStringLiteral("xy"));
  QCOMPARE(Edit()->SelStart(), 0);
  QCOMPARE(Edit()->SelLength(), 0);
  // Nothing at the caret: nothing happens.
  editor_->SetTestText(QStringLiteral("plain"), 1);
  Edit()->ClickCaretPos = 2;
  marks_->Run(QStringLiteral("pmDelFunc"));
  QCOMPARE(Edit()->Text(), QStringLiteral("plain"));
  // A read-only page is never changed.
  MessageTestHook hook;
  editor_->SetTestText(QStringLiteral("{RET}"), 1);
  Edit()->setReadOnly(true);
  Edit()->ClickCaretPos = 2;
  marks_->Run(QStringLiteral("pmDelFunc"));
  QVERIFY(hook.saw("このテストは編集することができません。"));
  QCOMPARE(Edit()->Text(), QStringLiteral("{RET}"));
  Edit()->setReadOnly(false);
  // The whole text after the question.
  FunctionMarkEraseFlags flags = FactoryDeleteFlags();
  flags[dfWholeText] = true;
  marks_->deleteFlags = [flags] { return flags; };
  editor_->SetTestText(QStringLiteral("a{RET}b{タイピング}"), 1);
  Edit()->SetSel(0);
  hook.answer(MsgResult::Yes);
  marks_->Run(QStringLiteral("pmDelFunc"));
  QVERIFY(hook.saw("消去する範囲を本文全体として，機能文字を消去します。"));
  QVERIFY(!Edit()->Text().contains(QStringLiteral("{タイピング}")));
}

void MarkCommandsTest::menusFromTheListFiles() {
  QTemporaryDir dir;
  const std::string prefix = dir.filePath(QStringLiteral("ぺるもら")).toStdString();
  WritePhraseList(PhraseListFile(prefix, PhraseListKind::EnclosureMarks),
                  {"【\x07\x07\x07】", "《\x07\x07\x07》"});
  SetPhraseSettingsWindow list;
  marks_->settingsPrefix = prefix;
  marks_->listWindow = &list;
  marks_->LoadFixedPhrases(false);
  marks_->LoadEnclosureMarks(false);
  // A missing phrase list is written as an empty file; its menu keeps only
  // the settings item.
  QVERIFY(QFileInfo::exists(QString::fromStdString(PhraseListFile(prefix, PhraseListKind::FixedPhrases))));
  QCOMPARE(editor_->Menu(QStringLiteral("tbpTeikei"))->actions().size(), 1);
  QMenu* enclosureMenu = editor_->Menu(QStringLiteral("tbpKakomi"));
  QCOMPARE(enclosureMenu->actions().size(), 9);
  // A user mark around the selection, without the assist.
  SetOption("tbpAssistAlways");
  editor_->SetTestText(QStringLiteral("abc"), 1);
  Edit()->SetSel(0, 3);
  enclosureMenu->actions()[6]->trigger();
  QCOMPARE(Edit()->Text(), QStringLiteral("《abc》"));
  QCOMPARE(editor_->ToolButton(QStringLiteral("tbtKakomi"))->text(), QStringLiteral("囲"));
  QCOMPARE(assistShown_, 0);
  // An edit of the list keeps the checked position, whatever stands there.
  QTimer::singleShot(0, &list, [&list] {
    list.SetEntries({"「\x07\x07\x07」", "＜\x07\x07\x07＞", "［\x07\x07\x07］"});
    list.btOK->click();
  });
  marks_->Run(QStringLiteral("tbpKakomiSettei"));
  QCOMPARE(enclosureMenu->actions().size(), 10);
  QVERIFY(enclosureMenu->actions()[6]->isChecked());
  Edit()->SetSel(0);
  marks_->Run(QStringLiteral("pmKakomi"));
  QVERIFY(Edit()->Text().startsWith(QStringLiteral("＜＞")));
}

void MarkCommandsTest::highlightCheck() {
  QStringList progress;
  int closed = 0;
  editor_->Host().showProgress = [&progress](const std::string& text) {
    progress << QString::fromStdString(text);
  };
  editor_->Host().closeProgress = [&closed] { ++closed; };
  editor_->SetTestText(QStringLiteral("a{RET}b"), 1);
  Edit()->setFocus();
  editor_->RunCommand(QStringLiteral("mmCheck"));
  const QColor function = Edit()->StrColor.Color3;
  QCOMPARE(Edit()->ColorAt(2), function);
  // F11 switches the colouring off: the marks take the plain attributes.
  QTest::keyClick(Edit(), Qt::Key_F11);
  QVERIFY(!editor_->ToolButton(QStringLiteral("tbtCheck"))->isChecked());
  QVERIFY(editor_->Action(QStringLiteral("mmDontCheck"))->isChecked());
  QVERIFY(Edit()->ColorAt(2) != function);
  QVERIFY(!Edit()->IsBoldAt(2));
  QCOMPARE(Edit()->Text(), QStringLiteral("a{RET}b"));
  // And on again, under the progress message, closed afterwards.
  progress.clear();
  closed = 0;
  QTest::keyClick(Edit(), Qt::Key_F11);
  QVERIFY(editor_->Action(QStringLiteral("mmCheck"))->isChecked());
  QCOMPARE(Edit()->ColorAt(2), function);
  QVERIFY(progress.contains(QStringLiteral("機能文字を確認しています")));
  QCOMPARE(closed, static_cast<int>(progress.size()));
  // The arrow button's popup leaves the two items to the menu copies.
  editor_->PopupToolMenu(QStringLiteral("tbtCheckSet"));
  QMenu* popup = editor_->Menu(QStringLiteral("tbpCheck"));
  QTRY_VERIFY(popup->isVisible());
  QVERIFY(!editor_->Action(QStringLiteral("mmCheck"))->isVisible());
  popup->close();
  QTRY_VERIFY(editor_->Action(QStringLiteral("mmCheck"))->isVisible());
  // The furigana popup offers the file items only on a page that may change.
  Edit()->setReadOnly(true);
  editor_->PopupToolMenu(QStringLiteral("tbtFuriSet"));
  QVERIFY(!editor_->Action(QStringLiteral("pmFuriAdd"))->isEnabled());
  editor_->Menu(QStringLiteral("tbpFuri"))->close();
  Edit()->setReadOnly(false);
  editor_->PopupToolMenu(QStringLiteral("tbtFuriSet"));
  QVERIFY(editor_->Action(QStringLiteral("pmFuriAdd"))->isEnabled());
  editor_->Menu(QStringLiteral("tbpFuri"))->close();
}

void MarkCommandsTest::furiganaAssistPutsItsMark() {
  struct Case {
    QString before;
    int caret;
    QStringList boxes;
    QString after;
  };
  const QString n;  // a box left as it is
  const Case cases[] = {
      {QStringLiteral("ab"),
       1,
       {QStringLiteral("東京"), QStringLiteral("とうきょう"), QString("")},
       QStringLiteral("a{東京,とうきょう}b")},
      {QStringLiteral("ab"),
       1,
       {QStringLiteral("東京"), QString(""), QString("")},
       QStringLiteral("a{東京}b")},
      {QStringLiteral("ab"),
       1,
       {QStringLiteral("東京"), QString(""), QStringLiteral("TOKYO")},
       QStringLiteral("a{東京,,TOKYO}b")},
      // Empty braces at the caret are filled.
      {QStringLiteral("a{}b"),
       2,
       {QStringLiteral("東京"), QString(""), QString("")},
       QStringLiteral("a{東京}b")},
      // A part with a comma is quoted.
      {QString(),
       0,
       {QStringLiteral("A,B"), QStringLiteral("x"), QString("")},
       QStringLiteral("{\"A,B\",x}")},
      // The mark at the caret is rewritten.
      {QStringLiteral("x{東京,とうきよう}y"),
       4,
       {n, QStringLiteral("とうきょう"), n},
       QStringLiteral("x{東京,とうきょう}y")},
  };
  for (const Case& c : cases) {
    editor_->SetTestText(c.before, 1);
    Edit()->SetSel(c.caret);
    AnswerFurigana(c.boxes);
    marks_->Run(QStringLiteral("pmFuri"));
    QCOMPARE(Edit()->Text(), c.after);
  }
  QCOMPARE(seenBoxes_, (QStringList{QStringLiteral("東京"), QStringLiteral("とうきよう"), QString()}));
  // Cancel changes nothing and puts the caret back at the click.
  Edit()->ClickCaretPos = 1;
  AnswerFurigana({QStringLiteral("大阪")}, false);
  marks_->Run(QStringLiteral("pmFuri"));
  QCOMPARE(Edit()->Text(), QStringLiteral("x{東京,とうきょう}y"));
  QCOMPARE(Edit()->SelStart(), 1);
  // Esc cancels the assist the editor owns (the editor's keys stay out).
  FuriganaInputDialog& owned = marks_->FuriganaAssist();
  WhenShown(&owned, [&owned] {
    QTest::keyClick(owned.edWord, Qt::Key_Escape);
    const bool open = owned.isVisible();
    if (open) owned.reject();
    QVERIFY(!open);
  });
  marks_->Run(QStringLiteral("pmFuri"));
  QCOMPARE(Edit()->Text(), QStringLiteral("x{東京,とうきょう}y"));
  // An empty word is refused and the assist stays open.
  MessageTestHook hook;
  FuriganaInputDialog& w = marks_->FuriganaAssist();
  WhenShown(&w, [&w] {
    w.edWord->setText(QStringLiteral("  "));
    w.btOK->click();
    QVERIFY(w.isVisible());
    w.btCancel->click();
  });
  editor_->SetTestText(QStringLiteral("ab"), 1);
  marks_->Run(QStringLiteral("pmFuri"));
  QVERIFY(hook.saw("語句を入力して下さい。"));
  QCOMPARE(Edit()->Text(), QStringLiteral("ab"));
}

void MarkCommandsTest::furiganaRegistrationOfASelection() {
  QTemporaryDir dir;
  MessageTestHook hook;
  // No file named: the command stops with its warning.
  editor_->SetTestText(QStringLiteral("東京，とうきょう"), 1);
  Edit()->SetSel(0, Edit()->TextLength());
  marks_->Run(QStringLiteral("pmFuriAdd"));
  QVERIFY(hook.saw("ふりがなファイルが指定されていません。"));
  editor_->FuriganaFile = dir.filePath(QStringLiteral("社会.fri")).toStdString();
  // The blank-reading option leaves the bare word.
  editor_->Action(QStringLiteral("pmFuriAddClear"))->setChecked(true);
  Edit()->SetSel(0, Edit()->TextLength());
  marks_->Run(QStringLiteral("pmFuriAdd"));
  QCOMPARE(Edit()->Text(), QStringLiteral("{東京}"));
  QCOMPARE(FuriganaFileText(), std::string("とうきょう,東京\r\n"));
  // Without it a full-width comma becomes "," and the lines stay sorted.
  editor_->Action(QStringLiteral("pmFuriAddClear"))->setChecked(false);
  editor_->SetTestText(QStringLiteral("x{大阪，おおさか}"), 1);
  Edit()->SetSel(1, Edit()->TextLength() - 1);
  marks_->Run(QStringLiteral("pmFuriAdd"));
  QCOMPARE(Edit()->Text(), QStringLiteral("x{大阪,おおさか}"));
  QCOMPARE(FuriganaFileText(), std::string("おおさか,大阪\r\nとうきょう,東京\r\n"));
  // The three refusals, none touching text or file.
  struct Refusal {
    QString text;
    bool select;
    const char* message;
  };
  const Refusal refusals[] = {
      {QStringLiteral("京都"), false, "の記述部分をまとめて範囲選択して下さい。"},
      {QStringLiteral("京都 きょうと"), true,
       "本文とふりがなの間にコンマ \",\"（半角または全角）が必要です。"},
      {QStringLiteral("京都,  "), true, "本文またはふりがなをスペースだけにすることはできません。"},
  };
  for (const Refusal& r : refusals) {
    hook.clear();
    editor_->SetTestText(r.text, 1);
    Edit()->SetSel(0, r.select ? Edit()->TextLength() : 0);
    marks_->Run(QStringLiteral("pmFuriAdd"));
    QVERIFY2(hook.saw(r.message), r.message);
    QCOMPARE(Edit()->Text(), r.text);
  }
  QCOMPARE(FuriganaFileText(), std::string("おおさか,大阪\r\nとうきょう,東京\r\n"));
  // "ふりがなファイルを表示": the viewer with the file, tools not offered.
  std::string shown, caption;
  editor_->showFileInViewer = [&](const std::string& file, bool tools, const std::string& title) {
    QVERIFY(!tools);
    shown = file;
    caption = title;
  };
  marks_->Run(QStringLiteral("pmFuriFileOpen"));
  QCOMPARE(shown, editor_->FuriganaFile);
  QCOMPARE(caption, std::string("ふりがなファイルの表示"));
  // Without the viewers a read-only window holds the text.
  editor_->showFileInViewer = nullptr;
  marks_->Run(QStringLiteral("pmFuriFileOpen"));
  auto* view = editor_->findChild<QPlainTextEdit*>(QStringLiteral("TextView"));
  QVERIFY(view && view->isReadOnly());
  QCOMPARE(view->toPlainText(), QStringLiteral("おおさか,大阪\nとうきょう,東京\n"));
  view->window()->close();
}

void MarkCommandsTest::furiganaOptionsRegisterFromTheAssist() {
  QTemporaryDir dir;
  MessageTestHook hook;
  editor_->commandSeam = [this](const QString& name) { marks_->Run(name); };
  // Without a file the option cannot be switched on.
  QAction* autoAdd = editor_->Action(QStringLiteral("pmFuriAutoAdd"));
  autoAdd->trigger();
  QVERIFY(!autoAdd->isChecked());
  QVERIFY(hook.saw("ふりがなファイルが指定されていません。"));
  editor_->FuriganaFile = dir.filePath(QStringLiteral("社会.fri")).toStdString();
  autoAdd->trigger();
  QVERIFY(autoAdd->isChecked());
  QCOMPARE(editor_->optionHighBits_ & 0xC0, 0x40);
  // A new word is registered with its reading.
  editor_->SetTestText(QString(), 1);
  AnswerFurigana({QStringLiteral("京都"), QStringLiteral("きょうと"), QString("")});
  marks_->Run(QStringLiteral("pmFuri"));
  QCOMPARE(Edit()->Text(), QStringLiteral("{京都,きょうと}"));
  QCOMPARE(FuriganaFileText(), std::string("きょうと,京都\r\n"));
  // A registered word shows the registration window; a changed reading is
  // stored and, with the blank-reading option, left out of the mark.
  editor_->Action(QStringLiteral("pmFuriAddClear"))->trigger();
  QCOMPARE(editor_->optionHighBits_ & 0xC0, 0xC0);
  FuriganaFileCheckWindow& check = FuriganaFileCheckOf(*editor_);
  WhenShown(&check, [&check] {
    QCOMPARE(check.edReading->text(), QStringLiteral("きょうと"));
    check.cbNewReading->setChecked(true);
    check.edReading->insert(QStringLiteral("ー"));
    check.btOK->click();
  });
  editor_->SetTestText(QString(), 1);
  AnswerFurigana({QStringLiteral("京都"), QStringLiteral("きょうと"), QString("")});
  marks_->Run(QStringLiteral("pmFuri"));
  QCOMPARE(FuriganaFileText(), std::string("きょうとー,京都\r\n"));
  QCOMPARE(Edit()->Text(), QStringLiteral("{京都}"));
  // The re-assist on a word of the file runs the furigana command on it.
  editor_->SetTestText(QStringLiteral("x{京都}y"), 1);
  Edit()->ClickCaretPos = 3;
  WhenShown(&check, [&check] { check.btCancel->click(); });
  AnswerFurigana({QString(), QStringLiteral("みやこ"), QString()});
  marks_->Run(QStringLiteral("tbpReAssist"));
  QCOMPARE(seenBoxes_.value(0), QStringLiteral("京都"));
  QCOMPARE(Edit()->Text(), QStringLiteral("x{京都,みやこ}y"));
  // A word not in the file has no registration to show.
  QVERIFY(!ShowFuriganaRegistration(*editor_, "奈良"));
}

void MarkCommandsTest::furiganaAssistWindow() {
  MessageTestHook hook;
  FuriganaInputDialog w;
  w.edWord->setText(QStringLiteral("東京"));
  WhenShown(&w, [&w] {
    // No file named, no reading: a red ×.
    QCOMPARE(w.SymbolState, 10);
    QCOMPARE(w.bbLookUpSymbol->text(), QStringLiteral("×"));
    QCOMPARE(w.bbLookUpSymbol->palette().color(QPalette::ButtonText), QColor(Qt::red));
    QCOMPARE(w.focusWidget(), w.edReading);
    w.edReading->setText(QStringLiteral("とう"));
    // F7 stops the file's reading and gives the reading back.
    QTest::keyClick(w.edReading, Qt::Key_F7);
    QCOMPARE(w.edReading->text(), QStringLiteral("\"\""));
    QCOMPARE(w.bbStopFile->text(), QStringLiteral("←"));
    QCOMPARE(w.SymbolState, 9);
    QTest::keyClick(w.edReading, Qt::Key_F7);
    QCOMPARE(w.edReading->text(), QStringLiteral("とう"));
    QCOMPARE(w.bbStopFile->text(), QStringLiteral("\"\""));
    // Enter in a box confirms.
    QTest::keyClick(w.edReading, Qt::Key_Return);
  });
  QCOMPARE(w.Execute(), int(KeyPreviewDialog::kModalOk));
  // A right click on the form cancels; Esc too.
  WhenShown(&w, [&w] { QTest::mouseClick(&w, Qt::RightButton, {}, QPoint(2, 2)); });
  QCOMPARE(w.Execute(), int(KeyPreviewDialog::kModalCancel));
  WhenShown(&w, [&w] { QTest::keyClick(w.edWord, Qt::Key_Escape); });
  QCOMPARE(w.Execute(), int(KeyPreviewDialog::kModalCancel));
  QCOMPARE(w.height(), w.minimumHeight());
  QCOMPARE(w.minimumHeight(), w.maximumHeight());
}

void MarkCommandsTest::furiganaRegistrationWindow() {
  MessageTestHook hook;
  FuriganaFileCheckWindow& check = FuriganaFileCheckOf(*editor_);
  FuriganaLookup found;
  found.found = true;
  found.registered = "とうきょう";
  check.Fill("", "東京", found);
  WhenShown(&check, [&check] {
    QCOMPARE(check.edFileName->text(), QStringLiteral("※指定されていません。"));
    QVERIFY(check.edReading->isReadOnly());
    check.cbNewReading->setChecked(true);
    QVERIFY(!check.edReading->isReadOnly());
    check.edReading->clear();
    QTest::keyClick(check.edReading, Qt::Key_F4);
    QVERIFY(check.isVisible());
    check.edReading->insert(QStringLiteral("とーきょー"));
    // The options go back to the editor when the window closes.
    check.cbBlankRegisteredReading->setChecked(true);
    QTest::keyClick(check.edReading, Qt::Key_F4);
  });
  QCOMPARE(check.Execute(), int(KeyPreviewDialog::kModalOk));
  QVERIFY(hook.saw("ふりがなを入力して下さい。"));
  QCOMPARE(check.RegisteredReading, std::string("とーきょー"));
  QVERIFY(editor_->Action(QStringLiteral("pmFuriAddClear"))->isChecked());
  // Not registered: its notice; OK without the change is a cancel.
  check.Fill("/x/社会.fri", "奈良", FuriganaLookup());
  WhenShown(&check, [&check] {
    QCOMPARE(check.edFileName->text(), QStringLiteral("社会.fri"));
    QCOMPARE(check.edReading->text(), QStringLiteral("※登録されていません。"));
    check.btOK->click();
  });
  QCOMPARE(check.Execute(), int(KeyPreviewDialog::kModalCancel));
  // A read-only page offers no change.
  check.CanEdit = false;
  WhenShown(&check, [&check] {
    QVERIFY(!check.cbNewReading->isEnabled());
    check.btCancel->click();
  });
  check.Execute();
}

void MarkCommandsTest::editKanaTakesTheComposedReading() {
  FuriganaInputDialog w;
  auto compose = [&w](const QStringList& preedits, const QString& commit) {
    for (const QString& p : preedits) {
      QInputMethodEvent e(p, {});
      QApplication::sendEvent(w.edWord, &e);
    }
    QInputMethodEvent e;
    e.setCommitString(commit);
    QApplication::sendEvent(w.edWord, &e);
  };
  // The last kana-only composition before the commit is the reading.
  compose({QStringLiteral("とう"), QStringLiteral("とうきょう"), QStringLiteral("東京")},
          QStringLiteral("東京"));
  QCOMPARE(w.edWord->text(), QStringLiteral("東京"));
  QCOMPARE(w.edReading->text(), QStringLiteral("とうきょう"));
  // Katakana typed for hiragana readings, half-width for katakana ones.
  w.edReading->clear();
  compose({QStringLiteral("トウ")}, QStringLiteral("塔"));
  QCOMPARE(w.edReading->text(), QStringLiteral("とう"));
  w.Hiragana = false;
  w.edReading->clear();
  compose({QStringLiteral("ｵｵｻｶ")}, QStringLiteral("大阪"));
  QCOMPARE(w.edReading->text(), QStringLiteral("オオサカ"));
  // Nothing without a composition, nor with the box unchecked.
  w.edReading->clear();
  compose({}, QStringLiteral("abc"));
  w.cbTakeConversion->setChecked(false);
  compose({QStringLiteral("きょう")}, QStringLiteral("今日"));
  QCOMPARE(w.edReading->text(), QString());
}

void MarkCommandsTest::altKeysActOnTheActivePage() {
  editor_->commandSeam = [this](const QString& name) { marks_->Run(name); };
  editor_->SetTestText(QStringLiteral("test"), 1);
  // Alt+A in a reference page puts the answer bracket there, not in the
  // test; the released A is not typed.
  ReferencePageWindow* ref = editor_->OpenRefPage(std::string(), true);
  QVERIFY(ref);
  TestTextEdit* page = editor_->ActiveRichEdit();
  QVERIFY(page != Edit());
  page->setFocus();
  QTest::keyClick(page, Qt::Key_A, Qt::AltModifier);
  QCOMPARE(page->Text(), QStringLiteral("[]"));
  QCOMPARE(Edit()->Text(), QStringLiteral("test"));
  // Alt with Shift and a letter pops the variant menu of its button up.
  struct Popup {
    Qt::Key key;
    const char* menu;
  };
  for (const Popup& p : {Popup{Qt::Key_K, "tbpKakomi"}, Popup{Qt::Key_F, "tbpFuri"},
                         Popup{Qt::Key_M, "tbpSpeMoji"}, Popup{Qt::Key_T, "tbpTeikei"}}) {
    QMenu* menu = editor_->Menu(QString::fromUtf8(p.menu));
    QTest::keyClick(page, p.key, Qt::AltModifier | Qt::ShiftModifier);
    QTRY_VERIFY2(menu->isVisible(), p.menu);
    menu->close();
  }
  QCOMPARE(page->Text(), QStringLiteral("[]"));
}

void MarkCommandsTest::aTestWithAFuriganaFileTakesThePlayersOptions() {
  QTemporaryDir dir;
  MessageTestHook hook;
  editor_->commandSeam = [this](const QString& name) { marks_->Run(name); };
  editor_->Host().teacherEditMode = [] { return true; };
  editor_->Host().paths.FuriganaFolder = dir.path().toStdString();
  const std::string path = dir.filePath(QStringLiteral("t.txt")).toStdString();
  const std::string line1 =
      "200" + std::string(22, '0') + "A" + std::string(14, '0') + ",0,0,0,0,0,0,0,0,0,0,社会.fri";
  for (const int bits : {0x40, 0x80, 0xC0, 0}) {
    editor_->Host().editorOptionBits = [bits] { return 61 | bits; };
    QVERIFY(WriteRawFile(path, line1 + "\r\n問1 [答]\r\n"));
    QVERIFY(editor_->LoadTestIntoEditor(path));
    QCOMPARE(editor_->FuriganaFile, dir.path().toStdString() + "/社会.fri");
    QCOMPARE(editor_->Action(QStringLiteral("pmFuriAutoAdd"))->isChecked(), bool(bits & 0x40));
    QCOMPARE(editor_->Action(QStringLiteral("pmFuriAddClear"))->isChecked(), bool(bits & 0x80));
    QCOMPARE(editor_->optionHighBits_ & 0xC0, bits);
  }
}

QTEST_MAIN(MarkCommandsTest)
#include "MarkCommandsWindow.moc"
