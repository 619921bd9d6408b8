// The settings window itself, on the offscreen platform: grey-out, the
// contest box, Cancel, the phrase marks, colour previews, number inputs, the
// game list and the sample pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include "exchange/ExchangeTestSupport.h"
#include "foundation/controls/SmallControls.h"
#include "foundation/platform/Messages.h"
#include "settings/window/SettingsFileChoiceDialog.h"
#include "settings/window/SettingsWindow.h"
#include "settings/window/SettingsWindowTestSupport.h"

using namespace pm;
using namespace pm::test;

namespace {

// What the main program keeps for the window: the settings file in use and the teacher switch. The
// callbacks of HostFor work on it by reference.
struct Main {
  std::string current;
  bool teacher = true;
};

// The callbacks hold a reference to `main`, so `main` has to outlive each window built on the
// host; the tests declare it before the window. The call also sets main.current to the standard
// file but leaves main.teacher as the caller set it.
SettingsWindowHost HostFor(const SettingsProgramFolder& folder, Main& main) {
  SettingsWindowHost h;
  h.programFolder = folder.path();
  h.standardSettingsFile = folder.standard();
  h.settingsFolder = folder.path() + "/設定";
  // The folders of pictures and of rest time carry a closing slash, the other folders none.
  h.picturesSoundsFolder = folder.path() + "/画像と音声/";
  h.testsFolder = folder.path() + "/テスト";
  h.mapFilesFolder = folder.path() + "/画像と音声/マップファイル";
  h.restTimeFolder = folder.path() + "/休み時間/";
  main.current = folder.standard();
  h.currentSettingsFile = [&main] { return main.current; };
  h.setCurrentSettingsFile = [&main](const std::string& f) { main.current = f; };
  h.teacherEditMode = [&main] { return main.teacher; };
  h.serverFlag = [] { return true; };
  // A fixed day, so that no result depends on when the tests run.
  h.today = [] { return QDate(2026, 12, 14); };
  return h;
}

// Null when the control is not a line edit. The callers use the result unchecked, so pass only
// names of line edits.
QLineEdit* Edit(SettingsWindow& f, const char* name) { return qobject_cast<QLineEdit*>(f.Control(name)); }

}  // namespace

TEST(SettingsWindow, CreatedAsTheWindowIsLaidOut) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  Main main;
  SettingsWindow form(HostFor(folder, main));
  form.PrepareShowing();
  form.show();
  EXPECT_EQ(form.size(), QSize(745, 672));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("環境設定 ～ 標準"));
  EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet2);
  // The blanks around the captions belong to the tab texts and are compared too.
  const char* pages[] = {" メイン画面 ", " 問題表示 ",   " テスト判定 ", " メインキャラ ",
                         " 休み時間 ",   " 編集モード ", " その他 "};
  // Asserted before the loop, so that each index below has a tab.
  ASSERT_EQ(form.PageControl1->count(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(form.PageControl1->tabText(i), QString::fromUtf8(pages[i]));
  EXPECT_EQ(form.TabSheet3->objectName(), QStringLiteral("TabSheet3"));
  EXPECT_EQ(form.contestItemNumberLabel->text(), QStringLiteral("11."));
  EXPECT_EQ(form.contestTakingPartBox->text(), QStringLiteral("全国大会に参加する"));
  // Hidden items exist and are loaded, but never shown.
  EXPECT_TRUE(form.Control("cb5_1")->isHidden());
  // isHidden() is about the control itself. A control that merely lies on a page behind the
  // current one is not visible either, but would not pass here.
  EXPECT_TRUE(form.Control("ed2_6")->isHidden());
  EXPECT_EQ(form.ControlValue("ed6_4"), "jpg,bmp");
  // The tools of the file, in file order, are the list the editor reads.
  ASSERT_EQ(form.lbox6_5->count(), 3);
  // An entry is name, kind and program, split by full-width bars, the form that
  // OutsideToolInputDialog edits. The asserted count comes first because item(2) is null on a
  // shorter list.
  EXPECT_EQ(form.lbox6_5->item(2)->text(), QStringLiteral("絵｜画像編集｜/usr/bin/c"));
  // No input has been entered yet, so there is nothing to pick a value for.
  EXPECT_FALSE(form.btSansyou->isEnabled());
  // The edit passwords stay hidden while not being edited.
  EXPECT_EQ(Edit(form, "edSenseiPW")->echoMode(), QLineEdit::PasswordEchoOnEdit);
  EXPECT_EQ(Edit(form, "ed5_10")->echoMode(), QLineEdit::PasswordEchoOnEdit);
}

// The table comes down to three rules. The question count and the judging words are grey when the
// teacher switch is off or the contest is on; the picture and the data reset are grey when the
// teacher switch is off, whatever the contest says; the main font is not grey in any case. With
// teacher on and contest on, for example, just the count and the judging words turn grey.
TEST(SettingsWindow, GreyOutFollowsTeacherModeAndTheContestBox) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  struct Case {
    bool teacher, contest;
    // Whether each caption is expected to be grey, in the order of the labels listed below.
    bool count, picture, deletion, judge, mainFont;
  };
  // Labels: "５.テストモードの出題数：" (group 6), "２.メインキャラの画像ファイル" (3),
  // "９.データ消去：" (2), "１.判定しない文字" (6), "１.メインフォント名" (0).
  const Case cases[] = {
      {true, false, false, false, false, false, false},
      {true, true, true, false, false, true, false},
      {false, false, true, true, true, true, false},
      {false, true, true, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "teacher " << c.teacher << " contest " << c.contest);
    Main main;
    // The host reads this through a reference when it is asked, so it has to be set before the
    // window is prepared.
    main.teacher = c.teacher;
    // A new window for each case, so that no grey caption is left over from the case before.
    SettingsWindow form(HostFor(folder, main));
    // Set before PrepareShowing(), which has to take the box as it finds it. Where the box already
    // has this state, setChecked() sends no signal, so the grey captions cannot rest on the toggle
    // alone.
    form.contestTakingPartBox->setChecked(c.contest);
    form.PrepareShowing();
    EXPECT_EQ(form.IsCaptionGrey("５.テストモードの出題数："), c.count);
    EXPECT_EQ(form.IsCaptionGrey("２.メインキャラの画像ファイル"), c.picture);
    EXPECT_EQ(form.IsCaptionGrey("９.データ消去："), c.deletion);
    EXPECT_EQ(form.IsCaptionGrey("１.判定しない文字"), c.judge);
    EXPECT_EQ(form.IsCaptionGrey("１.メインフォント名"), c.mainFont);
  }
}

TEST(SettingsWindow, ContestBoxExplainsItselfAndGreysAtOnce) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  Main main;
  MessageTestHook hook;
  SettingsWindow form(HostFor(folder, main));
  form.PrepareShowing();
  form.show();
  form.SetPage(form.TabSheet6);
  // Ticked first, so that the contest box is the last condition missing and its tick alone
  // disables cbP below. Check boxes take "1" and "0" as their values.
  form.SetControlValue("cb6_7", "1");
  form.SetControlValue("cbZenkoku", "1");
  // Exactly one message after two ticks: cb6_7 says nothing of its own. The assert also guards
  // records()[0].
  ASSERT_EQ(hook.records().size(), 1u);
  EXPECT_EQ(
      hook.records()[0].text,
      "全国大会に参加すると，次の項目の設定は無視されます。\r\n\r\n「メイン画面」ページ … ［５.テストモードの出題数］\r\n「テスト判定」ページ … ［１.判定しない文字］ と ［２.省略語句や判定しない語句］\r\n「休み時間」ページ … ほとんどの項目\r\n\r\n"
      "※全国大会に参加しているときは，無視される項目名がうすい色で表示されます。\r\n"
      "※無視される項目を変更したときは，全国大会に参加しないときに有効になります。");
  // Grey at once, without another PrepareShowing().
  EXPECT_TRUE(form.IsCaptionGrey("５.テストモードの出題数："));
  // Contest and its league duels both on: a new season cannot be asked for.
  EXPECT_FALSE(form.Control("cbP")->isEnabled());
  // cb6_7 stays ticked, so cbP coming back shows that both boxes are needed to disable it.
  form.SetControlValue("cbZenkoku", "0");
  EXPECT_EQ(hook.records().size(), 1u);  // unchecking says nothing
  EXPECT_FALSE(form.IsCaptionGrey("５.テストモードの出題数："));
  EXPECT_TRUE(form.Control("cbP")->isEnabled());
}

TEST(SettingsWindow, CancelAfterLoadingAnotherFileRestoresEverything) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  // Unlike the standard file, this one is not completed with the missing keys; it holds just what
  // the fixture text holds.
  SettingsProgramFolder::WriteSettings(folder.iniFolder() + "/named.ini", FixtureText("named.txt"));
  Main main;
  MessageTestHook hook;
  SettingsWindow form(HostFor(folder, main));
  SettingsFileChoiceDialog chooser(folder.standard());
  form.SetSelectIni(&chooser);
  form.PrepareShowing();
  form.show();
  // Read from the window instead of being written here. The comparison at the end proves a restore
  // only as long as this value differs from the "7" of named.txt.
  const std::string countBefore = form.ControlValue("ed1_1");
  // The file is picked directly on the dialog and LoadChosenFile() called by hand, so no dialog
  // has to be run and answered.
  SettingsFileChoiceDialog* c = form.PrepareChooser();
  c->Select("named.ini");
  form.LoadChosenFile();
  EXPECT_EQ(form.ControlValue("ed1_1"), "7");
  // A loaded file is marked as not yet settled and its name is quoted; the standard file appears
  // as 標準 without quotes.
  EXPECT_EQ(form.windowTitle(), QStringLiteral("環境設定（未確定） ～ \"named.ini\""));
  // Loading switches the program's current file at once, before OK. Cancel therefore has to switch
  // it back through the same callback, as the last line of this test checks.
  EXPECT_EQ(main.current, folder.iniFolder() + "/named.ini");
  // Escape acts as Cancel.
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.ControlValue("ed1_1"), countBefore);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("環境設定 ～ 標準"));
  EXPECT_EQ(main.current, folder.standard());
}

// The button of the page " その他 " asks the stand-in web service for a
// code; after it Cancel is refused until OK, and OK hands the contest data
// over even though the page looks unchanged.
TEST(SettingsWindow, ParticipationCodeRequestRefusesCancelUntilOk) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  Main main;
  MessageTestHook hook;
  StandIn standIn;
  SettingsWindowHost host = HostFor(folder, main);
  // The callback refers to standIn, which therefore is declared before the window and outlives it.
  // The port is asked for when the values are needed.
  host.mousikomiValues = [&standIn] {
    MousikomiValues v;
    v.service.homePage = "http://127.0.0.1:" + std::to_string(standIn.server.Port()) + "/";
    v.installCode = "PC2026A7Q3";
    return v;
  };
  // One line for each hand-over: "1" or "0" for taking part, then the code and the mail address,
  // split by commas.
  std::vector<std::string> handedOver;
  host.setContestData = [&handedOver](bool participation, const std::string& code, const std::string& mail) {
    handedOver.push_back((participation ? "1," : "0,") + code + "," + mail);
  };
  SettingsWindow form(host);
  // The switch and the address are set before PrepareShowing(), so they belong to the state the
  // window opens with and OK finds no later change to them.
  form.contestTakingPartBox->setChecked(true);
  Edit(form, "edMail")->setText(QStringLiteral("sensei@school.example"));
  form.PrepareShowing();
  form.show();
  // The code shown ("ABCD-EFGH-IJKL") is given up after a question.
  hook.answer(MsgResult::Yes);
  // The question comes up inside click(), so its answer has to be queued beforehand. click()
  // returns with the request still running, and the button stays disabled for that time.
  form.contestEntryButton->click();
  ASSERT_TRUE(form.Mousikomi()->Running());
  EXPECT_FALSE(form.contestEntryButton->isEnabled());
  // The second message, the enabled button and the tag are there only once the request has ended,
  // so nothing of them may be checked before this.
  form.Mousikomi()->Wait();
  ASSERT_EQ(
      hook.texts(),
      (std::vector<std::string>{
          "現在の参加コードは無効になります。いいですか。\r\n\r\n※ここで操作が確定します。キャンセルはできません。",
          "参加コードを，メールで送信しました。 (00)\r\n\r\n"
          "メールを確認して下さい。"}));
  EXPECT_TRUE(form.contestEntryButton->isEnabled());
  // 1 after a request that went through, the state in which Cancel is refused below. It is 0 again
  // after OK and the next PrepareShowing().
  EXPECT_EQ(form.Mousikomi()->Tag(), 1);

  // Emptied so that the count below is that of the two attempts to cancel, one by key and one by
  // button, each with its own message.
  hook.clear();
  QTest::keyClick(&form, Qt::Key_Escape);
  QTest::mouseClick(form.btCancel, Qt::LeftButton);
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(hook.records().size(), 2u);
  EXPECT_EQ(hook.records()[0].text,
            "［全国大会の参加コードを取得］が実行されたので，\r\n［OK］ボタンで閉じて下さい。");

  hook.clear();
  // Any question OK may ask gets a Yes, so the test does not hang on how many there are.
  hook.answerUnansweredWith(MsgResult::Yes);
  QTest::mouseClick(form.btOK, Qt::LeftButton);
  // The code goes over without its hyphens, ABCD-EFGH-IJKL as ABCDEFGHIJKL. Comparing the whole
  // list also shows that the hand-over happened exactly once.
  EXPECT_EQ(handedOver, std::vector<std::string>{"1,ABCDEFGHIJKL,sensei@school.example"});
  // Shown again: the button works and Cancel closes.
  form.PrepareShowing();
  EXPECT_EQ(form.Mousikomi()->Tag(), 0);
  EXPECT_TRUE(form.contestEntryButton->isEnabled());
}

// Without the participation switch nothing is sent.
TEST(SettingsWindow, ParticipationCodeRequestNeedsTheContestSwitch) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  Main main;
  MessageTestHook hook;
  StandIn standIn;
  SettingsWindowHost host = HostFor(folder, main);
  // The service can be reached, so it is the switch alone that holds the request back.
  host.mousikomiValues = [&standIn] {
    MousikomiValues v;
    v.service.homePage = "http://127.0.0.1:" + std::to_string(standIn.server.Port()) + "/";
    return v;
  };
  SettingsWindow form(host);
  form.contestTakingPartBox->setChecked(false);
  form.PrepareShowing();
  form.show();
  form.contestEntryButton->click();
  EXPECT_FALSE(form.Mousikomi()->Running());
  // The hint is the only message: the question about giving up the present code is not asked.
  EXPECT_EQ(hook.texts(), std::vector<std::string>{"「11.全国大会に参加する」\r\nを選択して下さい。"});
}

TEST(SettingsWindow, PhraseMarkItemsCarryTheirHelpLines) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  Main main;
  SettingsWindow form(HostFor(folder, main));
  const std::pair<const char*, const char*> cases[] = {
      {"pm0", "{日付} … 現在の日付に置換されます。"},
      {"pm1", "{曜日} … 現在の曜日に置換されます。"},
      {"pm2", "{時刻} … 現在の時刻に置換されます。"},
      {"pm3",
       "{プレイヤー名} … 起動時は誕生日のプレイヤーの名前に，テストをしているときはプレイヤーの名前に置換されます。"},
      {"pm4",
       "{年齢} … 起動時は誕生日のプレイヤーの年齢に，テストをしているときはプレイヤーの年齢に置換されます。"},
      {"pm5",
       "{正解率} … テストの正解率に置換されます。 ※テストモード以外では無効です（何も表示されません）。"},
  };
  // QMenu shows no tool tips unless told to, so without this the lines would be set but not seen.
  EXPECT_TRUE(form.PopupMenu1->toolTipsVisible());
  for (const auto& [name, line] : cases) {
    // The items are found by object name; the assert stops the test before a missing one is used.
    auto* item = form.PopupMenu1->findChild<QAction*>(QString::fromUtf8(name));
    ASSERT_NE(item, nullptr) << name;
    EXPECT_EQ(item->toolTip().toStdString(), line) << name;
    EXPECT_EQ(item->statusTip().toStdString(), line) << name;
  }
}

TEST(SettingsWindow, PhraseMarksFollowTheLineBeingEdited) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  Main main;
  SettingsWindow form(HostFor(folder, main));
  form.PrepareShowing();
  form.show();
  // Whether the marks for the age (pm4) and for the rate of correct answers (pm5) can be chosen
  // for a line. The rate is offered for ed4_3 and ed4_10 only, ed4_1 has neither mark.
  struct Case {
    const char* input;
    bool age, rate;
  };
  for (const Case& c :
       {Case{"ed4_1", false, false}, Case{"ed4_2", true, false}, Case{"ed4_3", true, true},
        Case{"ed4_6", true, false}, Case{"ed4_13", true, false}, Case{"ed4_10", true, true}}) {
    SCOPED_TRACE(c.input);
    // Entering is called directly, so the test does not depend on the platform giving the focus.
    form.EnterInput(form.Control(c.input));
    EXPECT_TRUE(form.sb4->isEnabled());
    // Returns with the menu open, so its items can be looked at; the test has to close it before
    // the next line is entered.
    form.sb4Click();
    EXPECT_EQ(form.PopupMenu1->findChild<QAction*>(QStringLiteral("pm4"))->isEnabled(), c.age);
    EXPECT_EQ(form.PopupMenu1->findChild<QAction*>(QStringLiteral("pm5"))->isEnabled(), c.rate);
    form.PopupMenu1->hide();
  }
  // A mark replaces the selection of the line.
  auto* ed = Edit(form, "ed4_3");
  ed->setText(QStringLiteral("よくできたね"));
  // Selects よく, the first two characters, which the mark then replaces, leaving できたね. Entering the
  // input must keep this selection.
  ed->setSelection(0, 2);
  form.EnterInput(ed);
  // trigger() does nothing on a disabled action, so this also needs pm3 to be enabled for the
  // line.
  form.PopupMenu1->findChild<QAction*>(QStringLiteral("pm3"))->trigger();
  EXPECT_EQ(ed->text(), QStringLiteral("{プレイヤー名}できたね"));
  // Other inputs have no phrase marks.
  form.EnterInput(form.Control("ed4_16"));
  EXPECT_FALSE(form.sb4->isEnabled());
}

TEST(SettingsWindow, ColourInputsAreNormalisedWhenLeft) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  Main main;
  SettingsWindow form(HostFor(folder, main));
  form.PrepareShowing();
  form.show();
  // SetControlValue() brings the normalising with it; no separate LeaveInput() is needed. A text
  // that is no colour turns white.
  form.SetControlValue("ed1_8", "not a colour");
  EXPECT_EQ(form.ControlValue("ed1_8"), "FFFFFF");
  EXPECT_EQ(Edit(form, "ed1_8")->palette().color(QPalette::Base), QColor(Qt::white));
  // Six hex digits in the order red, green, blue, turned into capitals: 00ff80 is red 0, green
  // 255, blue 128, as the checks of the palette show.
  form.SetControlValue("ed1_8", "00ff80");
  EXPECT_EQ(form.ControlValue("ed1_8"), "00FF80");
  // Text colours on that background show it too.
  EXPECT_EQ(Edit(form, "ed1_18")->palette().color(QPalette::Base), QColor(0x00, 0xFF, 0x80));
  // The input's own colour is its text colour, while its background comes from ed1_8.
  EXPECT_EQ(Edit(form, "ed1_18")->palette().color(QPalette::Text), QColor(0xFF, 0x80, 0x00));
  // An empty banner colour means a picture and stays empty when visited.
  form.EnterInput(form.Control("ed2_23"));
  // Left without typing. The empty value must not become FFFFFF here, as an unusable text does in
  // ed1_8.
  form.LeaveInput(form.Control("ed2_23"));
  EXPECT_EQ(form.ControlValue("ed2_23"), "");
  form.SetControlValue("ed2_23", "ff0000");
  EXPECT_EQ(form.ControlValue("ed2_23"), "FF0000");
  // While entered, an input with a picker shows the entered look.
  form.EnterInput(form.Control("ed1_6"));
  // The grey takes the place of the colour preview for as long as the input is entered.
  EXPECT_EQ(Edit(form, "ed1_6")->palette().color(QPalette::Base), QColor(0xE7, 0xE7, 0xE7));
  // Of the two helpers only one is enabled: the picking button here, the stepping buttons for a
  // number input.
  EXPECT_TRUE(form.btSansyou->isEnabled());
  EXPECT_FALSE(form.spbSansyou->isEnabled());
}

TEST(SettingsWindow, NumberInputsKeepNumbersAndStep) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  Main main;
  SettingsWindow form(HostFor(folder, main));
  form.PrepareShowing();
  form.show();
  auto* ed = Edit(form, "ed1_2");
  form.EnterInput(ed);
  EXPECT_TRUE(form.spbSansyou->isEnabled());
  EXPECT_FALSE(form.btSansyou->isEnabled());
  // Behind the last digit of "20", so that the x would make "20x", which is put back.
  ed->setCursorPosition(2);
  QTest::keyClicks(ed, QStringLiteral("x"));
  EXPECT_EQ(ed->text(), QStringLiteral("20"));  // not a number: the last accepted text
  // The caret now stands behind the tens digit, and a step there counts 10: 20 becomes 30.
  ed->setCursorPosition(1);
  form.SpinCurrent(+1);
  EXPECT_EQ(ed->text(), QStringLiteral("30"));
  // One notch of the wheel is 120 units, negative towards the user. It steps down by the same 10,
  // from 30 to 20, so the caret must still be where it was.
  QWheelEvent wheel(QPointF(5, 5), ed->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(ed, &wheel);
  EXPECT_EQ(ed->text(), QStringLiteral("20"));
  form.SetControlValue("ed1_2", "-5");
  EXPECT_EQ(ed->text(), QStringLiteral("0"));  // a negative number becomes 0
}

TEST(SettingsWindow, GameListSummaryAndPanel) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  Main main;
  SettingsWindow form(HostFor(folder, main));
  form.PrepareShowing();
  form.show();
  form.SetPage(form.TabSheet7);
  // The number of ticked games in the fixture. All nine give 全種目 and none gives なし instead of a
  // number.
  EXPECT_EQ(form.edSelGame->text(), QStringLiteral("2種目"));
  form.EnterInput(form.edSelGame);
  EXPECT_TRUE(form.pnSelGame->isVisible());
  // Each tick rewrites the summary at once, with the panel still open.
  for (int i = 0; i < 9; ++i) form.clbSelGame->item(i)->setCheckState(Qt::Checked);
  EXPECT_EQ(form.edSelGame->text(), QStringLiteral("全種目"));
  for (int i = 0; i < 9; ++i) form.clbSelGame->item(i)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(form.edSelGame->text(), QStringLiteral("なし"));
  form.clbSelGame->item(4)->setCheckState(Qt::Checked);
  EXPECT_EQ(form.edSelGame->text(), QStringLiteral("1種目"));
  // It is the list that is left, not the summary: the panel closes when the user goes away from
  // the list inside it.
  form.LeaveInput(form.clbSelGame);
  EXPECT_FALSE(form.pnSelGame->isVisible());
  EXPECT_EQ(form.pnSelGameTag, 1);
}

TEST(SettingsWindow, SamplePicturesFrameWhatAnInputChanges) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  Main main;
  SettingsWindow form(HostFor(folder, main));
  form.PrepareShowing();
  form.show();
  // Taken before any input is entered, so it has no frame. The QImage is a copy of its own and
  // stays as it is when the sample is drawn again.
  const QImage base = form.SamplePicture(1);
  form.EnterInput(form.Control("ed1_17"));
  const QImage lineSpacing = form.SamplePicture(1);
  // Entered without leaving ed1_17, so its frame has to replace the earlier one. The three checks
  // below compare the pictures pixel by pixel in pairs.
  form.EnterInput(form.Control("ed1_15"));
  const QImage scripts = form.SamplePicture(1);
  EXPECT_NE(lineSpacing, base);
  EXPECT_NE(scripts, base);
  EXPECT_NE(scripts, lineSpacing);
  // The frames are drawn in fuchsia.
  int fuchsia = 0;
  for (int y = 0; y < lineSpacing.height(); ++y)
    for (int x = 0; x < lineSpacing.width(); ++x)
      fuchsia += lineSpacing.pixelColor(x, y) == QColor(255, 0, 255);
  // A real frame has far more pixels than a few stray ones. Only the exact colour counts, not
  // blended edges.
  EXPECT_GT(fuchsia, 100);
  // An input of another page puts both base pictures back.
  form.EnterInput(form.Control("ed4_16"));
  // Equal in every pixel, so no part of a frame is left behind.
  EXPECT_EQ(form.SamplePicture(1), base);
}

// The world trip is named 世界一周★宝探し wherever the window names it: the
// talk settings of the main screen, the rest-time features and their data
// reset, and the contest's divisions. No text or hint of any page holds a
// stand-in word.
TEST(SettingsWindow, TheWorldTripIsNamedByItsOwnNameOnEveryPage) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  Main main;
  SettingsWindow form(HostFor(folder, main));
  form.PrepareShowing();
  form.show();
  struct Case {
    const char* control;
    const char* text;
  };
  for (const Case c :
       {Case{"cb4_4", "世界一周★宝探し"}, Case{"cbDeleteTre", "世界一周★宝探し(現在のデータ)"},
        Case{"cbDeleteTreKako", "世界一周★宝探し(みんなの記録)"}, Case{"cb6_8", "世界一周★宝探し"}}) {
    // Null for anything but a check box, which the assert catches before the text is read.
    auto* box = qobject_cast<QCheckBox*>(form.Control(c.control));
    ASSERT_TRUE(box) << c.control;
    EXPECT_EQ(box->text(), QString::fromUtf8(c.text)) << c.control;
  }
  // The heading is looked for by its full text among all labels, not by a control name.
  bool talkHeading = false;
  for (const QLabel* label : form.findChildren<QLabel*>())
    talkHeading |= label->text() == QStringLiteral("７.世界一周★宝探し おしゃべり設定：");
  EXPECT_TRUE(talkHeading);
  // findChildren() goes down through all levels, so pages that were not opened are searched as
  // well.
  for (const QWidget* w : form.findChildren<QWidget*>()) {
    QStringList texts{w->toolTip(), w->statusTip(), w->windowTitle()};
    if (auto* label = qobject_cast<const QLabel*>(w)) texts << label->text();
    // QAbstractButton takes in the check boxes as well as the push buttons.
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) texts << button->text();
    for (const QString& t : texts)
      EXPECT_FALSE(t.contains(QStringLiteral("zavaruz")))
          << w->objectName().toStdString() << ": " << t.toStdString();
  }
}
