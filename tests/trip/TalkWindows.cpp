// The talk settings window 世界一周　おしゃべり設定 driven with keys and
// clicks: filled from the chatter, the range checks in their order, the
// up-downs, F4 and Esc, the chatter file dialog, the values the chatter
// takes at OK, and the values kept with the player's operation state.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "foundation/controls/FileDialogs.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "rewards/RestPoints.h"
#include "settings/SettingsValues.h"
#include "trip/Chatter.h"
#include "trip/ChatterSettingsWindow.h"
#include "trip/hunt/TalkValues.h"
#include "trip/hunt/TreasureHunt.h"
#include "workstate/OperationState.h"

using namespace pm;

// QTest::qExec runs each private slot as a test and calls init before each of them; init itself is
// no test. The class carries Q_OBJECT inside a .cpp file, so the generated moc file has to be
// included at the end.
class TalkWindows : public QObject {
  Q_OBJECT

 private:
  // One folder serves all the tests of a run, so files written by one test are still there for the
  // next.
  QTemporaryDir dir_;
  ChatterPlaces places_;
  ChatterBalloons chatter_;
  bool teacher_ = false;
  // Counts the calls of checkOpenTestExists.
  int checks_ = 0;

  // Makes a shown window filled from chatter_. The host callbacks read the members when they are
  // called, so a test can change teacher_ after the window exists.
  std::unique_ptr<ChatterSettingsWindow> MakeForm() {
    ChatterSettingsWindow::Host h;
    h.places = [this] { return places_; };
    h.teacherEditMode = [this] { return teacher_; };
    h.checkOpenTestExists = [this] { ++checks_; };
    auto form = std::make_unique<ChatterSettingsWindow>(h);
    FillTalkSettings(*form, chatter_);
    form->show();
    return form;
  }

  // Clears the edit and types the text: ASCII key by key, Japanese as the
  // input method commits it.
  static void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    // With everything selected, one Backspace empties the edit.
    QTest::keyClick(edit, Qt::Key_Backspace);
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii) {
      QTest::keyClicks(edit, text);
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(text);
      // sendEvent delivers at once and does not take ownership, so the event can live on the stack
      // and the text is in place on return.
      QApplication::sendEvent(edit, &commit);
    }
  }

 private slots:
  // Gives each test the same starting point. Only folders are made; the standard talk files are
  // named but not written.
  void init() {
    const std::string tests = dir_.path().toStdString() + "/テスト";
    QDir().mkpath(QString::fromStdString(tests + "/99 ヘルプ/02 おしゃべり"));
    QDir().mkpath(QString::fromStdString(tests + "/おしゃべり"));
    places_.testsFolder = tests;
    places_.chatterFolder = tests + "/おしゃべり";
    places_.standardMain = tests + "/99 ヘルプ/02 おしゃべり/メインキャラ_01.txt";
    places_.standardRuma = tests + "/99 ヘルプ/02 おしゃべり/vu_01.txt";
    // A new object drops the values left by the previous test, and its host callbacks with them,
    // so they are set again below.
    chatter_ = ChatterBalloons();
    chatter_.host.places = [this] { return places_; };
    // This caption typed as a file name stands for the test now open, whose path openTest gives.
    chatter_.host.testChoiceCaption = [] { return std::string("テスト選択"); };
    chatter_.host.openTest = [tests] { return tests + "/open.txt"; };
    chatter_.Main.FileName = places_.standardMain;
    chatter_.Ruma.FileName = places_.standardRuma;
    teacher_ = false;
    checks_ = 0;
  }

  void fillShowsTheChatterValues() {
    chatter_.MainEditText = "kept.txt";
    // The chatter keeps the step as a negative number; the window shows it without the sign, as 7.
    chatter_.Main.Step = -7;
    auto form = MakeForm();
    QCOMPARE(form->windowTitle(), QStringLiteral("世界一周　おしゃべり設定"));
    QVERIFY(form->cbHyouji->isChecked());
    QCOMPARE(form->edFN->text(), QStringLiteral("kept.txt"));  // the edit keeps its text
    QCOMPARE(form->Load.ed->text(), QStringLiteral("20"));
    QCOMPARE(form->FS.ed->text(), QStringLiteral("12"));
    QCOMPARE(form->W.ed->text(), QStringLiteral("500"));
    QCOMPARE(form->D.ed->text(), QStringLiteral("7"));
    QVERIFY(form->cbAnsColor->isChecked());
    QCOMPARE(form->FSR.ed->text(), QStringLiteral("10"));
    QCOMPARE(form->WR.ed->text(), QStringLiteral("300"));
    QCOMPARE(form->T.ed->text(), QStringLiteral("3"));
    QCOMPARE(form->J.ed->text(), QStringLiteral("20"));
    QVERIFY(!form->cbAnsColorR->isChecked());
    QVERIFY(
        form->edFN->toolTip().contains(QStringLiteral("テスト/99 ヘルプ/02 おしゃべり/メインキャラ_01.txt")));
    QVERIFY(form->W.ed->toolTip().contains(QStringLiteral("（範囲：100～600）")));
    // A chatter without a file shows a blank edit.
    chatter_.Main.FileName.clear();
    FillTalkSettings(*form, chatter_);
    // The test leaves MainEditText at kept.txt, so the empty file name decides what is shown.
    QVERIFY(form->edFN->text().isEmpty());
  }

  void okChecksTheRangesInTheirOrder() {
    auto form = MakeForm();
    MessageTestHook messages;
    Retype(form->W.ed, QStringLiteral("700"));
    Retype(form->T.ed, QStringLiteral("0"));
    QTest::mouseClick(form->btOK, Qt::LeftButton);
    // Width 700 and display time 0 are both out of range, but the width comes first. The window
    // stays open with result 0 and the focus moves to the faulty edit.
    QVERIFY(messages.saw("100～600 の範囲を指定して下さい。"));
    QVERIFY(form->isVisible());
    QCOMPARE(form->result(), 0);
    QCOMPARE(form->focusWidget(), form->W.ed);
    // Text that is no number gets the range message too, and the font size
    // is checked before the width.
    messages.clear();
    Retype(form->FS.ed, QStringLiteral("abc"));
    QTest::keyClick(form->FS.ed, Qt::Key_F4);
    QVERIFY(messages.saw("1～30 の範囲を指定して下さい。"));
    // Font size and display time share the range 1-30 and so the same message; the focused edit
    // tells which of them was refused.
    QCOMPARE(form->focusWidget(), form->FS.ed);
    Retype(form->FS.ed, QStringLiteral("14"));
    Retype(form->W.ed, QStringLiteral("450"));
    // The next message has the same wording as the last one, so without clearing, the old record
    // would satisfy the check.
    messages.clear();
    QTest::keyClick(form->W.ed, Qt::Key_F4);
    QVERIFY(messages.saw("1～30 の範囲を指定して下さい。"));  // 表示時間 0
    QCOMPARE(form->focusWidget(), form->T.ed);
    Retype(form->T.ed, QStringLiteral("5"));
    messages.clear();
    QTest::mouseClick(form->btOK, Qt::LeftButton);
    QVERIFY(messages.records().empty());
    QCOMPARE(form->result(), ChatterSettingsWindow::kModalOk);
    // Keys after the result are swallowed.
    QTest::keyClicks(form->edFNR, QStringLiteral("x"));
    QVERIFY(form->edFNR->text().isEmpty());
  }

  void upDownsStepInsideTheirRange() {
    auto form = MakeForm();
    // The first button found steps up and the second one down.
    const auto buttons = form->W.ud->findChildren<QToolButton*>();
    QCOMPARE(buttons.size(), 2);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    QCOMPARE(form->W.ed->text(), QStringLiteral("501"));
    // After a step the caret stands behind the last digit.
    QCOMPARE(form->W.ed->cursorPosition(), 3);
    Retype(form->W.ed, QStringLiteral("600"));
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    // 600 is the upper end of the range, so another step up has no effect.
    QCOMPARE(form->W.ed->text(), QStringLiteral("600"));
    const auto frequency = form->J.ud->findChildren<QToolButton*>();
    Retype(form->J.ed, QStringLiteral("0"));
    QTest::mouseClick(frequency[1], Qt::LeftButton);
    // The frequency may be 0 and goes no lower.
    QCOMPARE(form->J.ed->text(), QStringLiteral("0"));
  }

  void escapeCancels() {
    auto form = MakeForm();
    QTest::keyClick(form->edFN, Qt::Key_Escape);
    QCOMPARE(form->result(), ChatterSettingsWindow::kModalCancel);
  }

  void theFileDialogStartsInTheChatterFolderAndGivesANameOfTheTestsFolder() {
    auto form = MakeForm();
    FileDialogTestHook dialogs;
    // The hook answers in place of the real dialog and records how it was opened.
    dialogs.answer(places_.chatterFolder + "/先生の話.txt");
    QTest::mouseClick(form->btOpen, Qt::LeftButton);
    // The edit gets the path relative to the tests folder, with a backslash between folder and
    // file.
    QCOMPARE(form->edFN->text(), QStringLiteral("おしゃべり\\先生の話.txt"));
    QCOMPARE(dialogs.records().size(), std::size_t{1});
    QCOMPARE(dialogs.records()[0].initialDir, places_.chatterFolder);
    QCOMPARE(dialogs.records()[0].title, std::string("おしゃべりファイルの参照"));
    dialogs.cancel();
    QTest::mouseClick(form->btOpenR, Qt::LeftButton);
    // A cancelled dialog leaves the edit as it was.
    QVERIFY(form->edFNR->text().isEmpty());
    QCOMPARE(checks_, 0);  // answered by the hook, the dialog never closed
    // The dialog's folder controls work only in teacher edit mode; its list
    // menu never.
    OpenFileDialog& d = *form->MyOpenDialog1;
    for (bool teacher : {false, true}) {
      teacher_ = teacher;
      // The handler is called directly because the hook never shows the dialog. It asks the host
      // for the edit mode on every show, so the same dialog follows the change of teacher_.
      d.OnShow(d);
      QCOMPARE(d.DirChangeBox, teacher);
      QCOMPARE(d.DirCreateBtn, teacher);
      QCOMPARE(d.DirUpBtn, teacher);
      QCOMPARE(d.DirEditPath, teacher);
      QCOMPARE(d.ListChangeFN, teacher);
      QVERIFY(!d.ListMenu);
    }
    d.OnClose(d);
    QCOMPARE(checks_, 1);  // CheckOpenTestExists when it closes
  }

  // Nothing reaches the chatter at OK itself: ApplyTalkSettings carries the values over after the
  // window has closed.
  void okGivesTheChatterItsValues() {
    auto form = MakeForm();
    Retype(form->edFN, QStringLiteral("  テスト選択 "));
    // Two steps up lead out of the tests folder.
    Retype(form->edFNR, QStringLiteral("..\\..\\outside.txt"));
    Retype(form->W.ed, QStringLiteral("400"));
    Retype(form->D.ed, QStringLiteral("30"));
    Retype(form->WR.ed, QStringLiteral("200"));
    Retype(form->J.ed, QStringLiteral("0"));
    form->cbHyouji->setChecked(false);
    form->cbMondai->setChecked(true);
    form->cbAnsColorR->setChecked(true);
    QTest::keyClick(form->edFN, Qt::Key_F4);
    QCOMPARE(form->result(), ChatterSettingsWindow::kModalOk);
    ApplyTalkSettings(*form, chatter_);
    // The spaces round the caption are gone, and the caption has been resolved to the file of the
    // open test.
    QCOMPARE(form->edFN->text(), QStringLiteral("テスト選択"));
    QCOMPARE(chatter_.Main.FileName, places_.testsFolder + "/open.txt");
    QCOMPARE(chatter_.Ruma.FileName, places_.standardRuma);  // outside the tests folder: refused
    QCOMPARE(chatter_.Main.Balloon.Width, 400);
    // The height follows from the width as its half: 400 gives 200 here, and 200 gives 100 for the
    // balloons of Ruma below.
    QCOMPARE(chatter_.Main.Balloon.Height, 200);
    // The 30 typed is stored with its sign turned, the reverse of what filling the window does.
    QCOMPARE(chatter_.Main.Step, -30);
    QVERIFY(!chatter_.Main.Show);
    QVERIFY(chatter_.Main.AnswerFrames);
    QCOMPARE(chatter_.Ruma.Frequency, 0);
    // Every balloon of Ruma gets the same size and flag, not just the first.
    for (const BalloonPicture& b : chatter_.Ruma.Balloons) {
      QCOMPARE(b.Width, 200);
      QCOMPARE(b.Height, 100);
      QVERIFY(b.Flag);
    }
    QCOMPARE(chatter_.Main.Balloon.Margin, 11);  // unchanged
  }

  void theWorldTripButtonOpensTheWindowAndOkReportsTheValues() {
    // The host hands out references to these two locals, so they are declared before the hunt and
    // outlive it.
    RestTimeState rest;
    rest.restTimeFolder = dir_.path().toStdString() + "/";
    SettingsValues settings;
    TripHost host;
    host.rest = [&]() -> RestTimeState& { return rest; };
    host.settings = [&]() -> const SettingsValues& { return settings; };
    // A fixed answer that stays below n: 1 where n allows it, otherwise 0.
    host.random = [](int n) { return n > 1 ? 1 : 0; };
    host.testsFolder = [this] { return places_.testsFolder; };
    int changed = 0;
    host.talkSettingsChanged = [&] { ++changed; };
    TreasureHunt hunt(host);
    QWidget parent;
    hunt.CreateMapPage(&parent);
    ChatterBalloons& chatter = hunt.MapPage()->Chatter();
    // Until a player's state names files, the standard ones of the settings.
    QCOMPARE(chatter.Main.FileName, places_.standardMain);
    QCOMPARE(chatter.Ruma.FileName, places_.standardRuma);
    // A reference to the shared hook that btTalkClick uses in place of the modal window, which
    // would wait for a user. What the hook returns counts as the window's result.
    std::function<int(ChatterSettingsWindow&)>& hook = TalkSettingsShowHook();
    hook = [](ChatterSettingsWindow& form) {
      form.show();
      Retype(form.D.ed, QStringLiteral("30"));
      QTest::keyClick(form.D.ed, Qt::Key_F4);
      return form.result();
    };
    hunt.btTalkClick();
    QCOMPARE(chatter.Main.Step, -30);
    QCOMPARE(changed, 1);
    // Anything but OK changes nothing.
    hook = [](ChatterSettingsWindow& form) {
      form.show();
      Retype(form.D.ed, QStringLiteral("5"));
      QTest::keyClick(form.D.ed, Qt::Key_Escape);
      return form.result();
    };
    hunt.btTalkClick();
    // The 5 typed before Esc is dropped: the step keeps the -30 of the first visit and no further
    // change is reported.
    QCOMPARE(chatter.Main.Step, -30);
    QCOMPARE(changed, 1);
    // The hook outlives this test, so it is emptied to give later callers the normal window back.
    hook = nullptr;
  }

  void theSettingsComeBackAfterAPlayerSwitch() {
    // Two players' operation states in the settings folder: the chatter's
    // values saved with one player come back when that player is loaded
    // again after the other.
    const std::string prefix = dir_.path().toStdString() + "/設定/ぺるもら";
    QDir().mkpath(dir_.path() + QStringLiteral("/設定"));
    DataStore().MarkerCheckOff = true;
    OperationStateContext ctx;
    ctx.settingsPrefix = prefix;
    ctx.testsFolder = places_.testsFolder;
    ctx.serverFlag = true;
    OperationStateHooks hooks;
    hooks.talkWindowExists = [] { return true; };
    // Turns a saved edit text into a path by the same rules the chatter uses, for the main figure
    // or the mascot.
    hooks.resolveTalkFile = [this](const std::string& text, bool mascot) {
      return ChatterFilePath(mascot ? ChatterEdit::Ruma : ChatterEdit::Main, text, chatter_.PathContext());
    };
    // The same values object serves both players, so each load has to overwrite what the other
    // player left in it.
    OperationStateValues v;
    StoreTalkValues(v, chatter_);
    // The first player is saved with the chatter's starting values: font size 12 and 3 seconds for
    // Ruma.
    QVERIFY(SaveOperationState(ctx, v, "たろう"));
    auto form = MakeForm();
    Retype(form->edFN, QStringLiteral("はなこ.txt"));
    Retype(form->FS.ed, QStringLiteral("20"));
    Retype(form->T.ed, QStringLiteral("9"));
    form->cbHyouji->setChecked(false);
    QTest::mouseClick(form->btOK, Qt::LeftButton);
    ApplyTalkSettings(*form, chatter_);
    // The path for saving is window, chatter, values, file; without this step the second player
    // would be saved with the first one's values.
    StoreTalkValues(v, chatter_);
    QVERIFY(SaveOperationState(ctx, v, "はなこ"));
    LoadOperationState(ctx, v, "たろう", hooks);
    LoadTalkValues(v, chatter_, false);
    // The chatter held 20 and 9 until now, so 12 and 3 can only come from the first player's file.
    QCOMPARE(chatter_.Main.Balloon.FontSize, 12);
    QCOMPARE(chatter_.Ruma.ShowSeconds, 3);
    QVERIFY(chatter_.Main.Show);
    QCOMPARE(chatter_.Main.FileName, places_.standardMain);
    LoadOperationState(ctx, v, "はなこ", hooks);
    LoadTalkValues(v, chatter_, false);
    QCOMPARE(chatter_.Main.Balloon.FontSize, 20);
    QCOMPARE(chatter_.Ruma.ShowSeconds, 9);
    QVERIFY(!chatter_.Main.Show);
    QCOMPARE(chatter_.MainEditText, std::string("はなこ.txt"));
    // A name without a folder is looked up in the tests folder itself, not in the chatter folder.
    QCOMPARE(chatter_.Main.FileName, places_.testsFolder + "/はなこ.txt");
    // Filled again, the window shows the player's own file.
    FillTalkSettings(*form, chatter_);
    QCOMPARE(form->edFN->text(), QStringLiteral("はなこ.txt"));
    // The data store is shared by the whole program, so the switch set above is put back.
    DataStore().MarkerCheckOff = false;
  }
};

// Runs all the tests of the class and returns the result of qExec, 0 when none failed. The tests
// create widgets, so a QApplication must exist before this call.
int RunTalkWindows(int argc, char** argv) {
  TalkWindows talk;
  return QTest::qExec(&talk, argc, argv);
}

#include "TalkWindows.moc"
