// The working state on the main window: the player switch with the player
// window's results, the edit button's passwords, the progress message and
// the volume box over a fake mixer.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "app/MainWindow.h"
#include "app/WorkStateLink.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/datastore/FileWaitWindow.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "players/PlayerWindow.h"
#include "settings/SettingsFile.h"
#include "support/MainWindowEnvironment.h"
#include "workstate/PasswordDialog.h"

namespace pm {
namespace {

// Stands in for the editor: file is the path it claims to have open, which decides whether a test
// is loaded again, and opens counts the calls without showing anything.
class RecordingEditor : public EditorServices {
 public:
  std::string file;
  int opens = 0;
  std::string EditedFilePath() override { return file; }
  void OpenEditor(bool) override { ++opens; }
};

// A temporary program folder with its settings file, edit passwords "sensei" and "seito" included.
// dir removes it all when the Folder goes, so the main window must be gone before.
class Folder {
 public:
  // extraSettings follows the last section, so lines without a header of their own become edit
  // mode settings.
  explicit Folder(const std::string& extraSettings = {}) {
    QDir root(dir.path());
    for (const char* f : {"テスト/10 算数", "画像と音声", "設定/環境設定"}) root.mkpath(f);
    DataStore().DataMarkerPath = SettingsFile();
    // The marker path names the settings file itself, which does not exist yet; the check is off
    // until it is written and on again for the tests.
    DataStore().MarkerCheckOff = true;
    const std::string text =
        "[その他]\r\n広告表示=0\r\n[ぺるもら情報]\r\nコード=251201123000ABCDEFGH\r\n"
        "バージョン=200\r\n[編集モード]\r\n先生用編集パスワード=sensei\r\n"
        "生徒用編集パスワード=seito\r\n" +
        extraSettings;
    WriteSettingsFile(SettingsFile(), test::WholeSettings(text));
    DataStore().MarkerCheckOff = false;
  }
  std::string Path() const { return dir.path().toStdString(); }
  std::string SettingsFile() const { return Path() + "/設定/環境設定/ぺるもら環境設定.now"; }
  std::string FirstStateFile() const { return Path() + "/設定/ぺるもら操作保存.txt"; }
  QTemporaryDir dir;
};

User Player(const std::string& name, const std::string& code) {
  User u;
  u.Name = name;
  u.PlayerCode = code;
  u.Year = 3;
  return u;
}

// The order of the fields matters: form is declared last and so destroyed first, before the
// editor, the message hook and the folder it uses.
class WorkStateWindow : public ::testing::Test {
 protected:
  void SetUp() override { Start(true); }
  // The main window on the folder, on a PC whose mixer stands at 40 or on
  // one without a mixer.
  void Start(bool withMixer) {
    // The old window goes first. It owns the devices that fake points to, so fake is cleared with
    // it; the folder stays, and the state files with it.
    form.reset();
    fake = nullptr;
    MainWindowMixerDevices() = [this, withMixer]() -> std::unique_ptr<MixerDevices> {
      if (!withMixer) return MixerWithoutDevices();
      // 65535 * 40 / 100 is 26214 in whole numbers, a little under 40 percent, which must still be
      // shown as 40.
      auto devices = FakeMixerDevices::Speakers(65535 * 40 / 100, 65535 * 40 / 100);
      // The raw pointer is taken before the ownership moves out; it is valid only as long as the
      // window keeps the devices.
      fake = devices.get();
      return devices;
    };
    StartOptions o;
    o.programFolder = folder.Path();
    o.server = true;
    o.neighbours.editor = editor;
    form = std::make_unique<MainWindow>(o);
  }
  void TearDown() override {
    // The hooks below are shared by the whole program and one captures this fixture, so they are
    // cleared here, after the window that may call them.
    form.reset();
    MainWindowMixerDevices() = nullptr;
    PlayerWindowTestHook() = nullptr;
    PasswordDialog::TestHook() = nullptr;
  }
  // The player window answers with `result` and `chosen`.
  void Choose(PlayerWindowResult result, const User& chosen) {
    // Captures copies, since the hook stays installed after Choose returns. A cancelled window
    // leaves the user as it was but still sets the filter.
    PlayerWindowTestHook() = [=](User& c, std::array<int, 3>& filter) {
      if (result != PlayerWindowResult::Cancelled) c = chosen;
      filter = {2, 1, 3};
      return result;
    };
    btPlayerClick(*form);
  }
  std::string FirstStateText() {
    return QFile::exists(QString::fromStdString(folder.FirstStateFile()))
               ? ReadCryptFile(folder.FirstStateFile())
               : std::string();
  }

  Folder folder;
  MessageTestHook boxes;
  FakeMixerDevices* fake = nullptr;
  std::shared_ptr<RecordingEditor> editor = std::make_shared<RecordingEditor>();
  std::unique_ptr<MainWindow> form;
};

TEST_F(WorkStateWindow, CreationReadsTheMasterVolume) {
  EXPECT_EQ(form->State().MasterVolumeAtStart, 40);
  EXPECT_EQ(form->Screen()->udVolume->value(), 40);
}

TEST_F(WorkStateWindow, VolumeZeroMutesAndAnyOtherUnmutes) {
  form->Screen()->udVolume->setValue(0);
  // Control 11 is the mute switch and 10 the volume, so 0 on the box both mutes and turns the
  // volume down.
  EXPECT_EQ(fake->Values(0, 11), std::vector<std::int64_t>{1});
  EXPECT_EQ(fake->Values(0, 10)[0], 0);
  form->Screen()->udVolume->setValue(30);
  EXPECT_EQ(fake->Values(0, 11), std::vector<std::int64_t>{0});
  EXPECT_EQ(form->WorkState().Mixer->GetMasterVolume(), 30);
  // A change by another program comes back into the box and the label.
  fake->ChangeFromOutside(0, 10, {65535, 65535});
  EXPECT_EQ(form->Screen()->udVolume->value(), 100);
  EXPECT_EQ(form->Screen()->lbVolume->text(), QStringLiteral("音量　100"));
}

TEST_F(WorkStateWindow, SwitchSavesTheOldStateBeforeLoadingTheNew) {
  // はなこ left the volume at 70 earlier.
  Choose(PlayerWindowResult::Chosen, Player("はなこ", "P0000000000000000002"));
  // The switch to たろう below must store this 70 under はなこ, the player who is leaving. Saving after
  // the load would write the new player's values there.
  form->Screen()->udVolume->setValue(70);
  Choose(PlayerWindowResult::Chosen, Player("たろう", "P0000000000000000001"));
  EXPECT_NE(FirstStateText().find("はなこ,ver2,70"), std::string::npos);
  EXPECT_EQ(form->Screen()->btPlayer->text(), QStringLiteral("たろう"));
  form->Screen()->udVolume->setValue(20);
  Choose(PlayerWindowResult::Chosen, Player("はなこ", "P0000000000000000002"));
  // The box stood at 20 for たろう, so 70 can only come from はなこ's line.
  EXPECT_EQ(form->Screen()->udVolume->value(), 70);
  EXPECT_EQ(form->State().PreviousUser.Name, "たろう");
  EXPECT_EQ(form->WorkState().PlayerFilter, (std::array<int, 3>{2, 1, 3}));
  EXPECT_EQ(form->WorkState().SchoolYearName, "小３");
  EXPECT_NE(FirstStateText().find("たろう,ver2,20"), std::string::npos);
}

// On a PC without a mixer the volume box shows a position nobody chose: it
// is not stored as the player's volume, so that the player's next start on
// a PC with a mixer leaves the master volume where it is. A volume stored
// on a PC with a mixer stays through a session on one without.
TEST_F(WorkStateWindow, APcWithoutAMixerStoresNoVolume) {
  Start(false);
  Choose(PlayerWindowResult::Chosen, Player("たろう", "P0000000000000000001"));
  Choose(PlayerWindowResult::Chosen, Player("はなこ", "P0000000000000000002"));
  EXPECT_NE(FirstStateText().find("たろう,ver2,,"), std::string::npos) << FirstStateText();

  Start(true);
  Choose(PlayerWindowResult::Chosen, Player("たろう", "P0000000000000000001"));
  // The empty volume field leaves the mixer alone, so it stays at the 40 it started with.
  EXPECT_EQ(form->WorkState().Mixer->GetMasterVolume(), 40);
  EXPECT_EQ(form->Screen()->udVolume->value(), 40);
  form->Screen()->udVolume->setValue(70);
  Choose(PlayerWindowResult::Chosen, Player("はなこ", "P0000000000000000002"));

  Start(false);
  Choose(PlayerWindowResult::Chosen, Player("たろう", "P0000000000000000001"));
  // The box shows the stored 70 although there is no mixer to set, and the next switch writes it
  // back rather than an empty field.
  EXPECT_EQ(form->Screen()->udVolume->value(), 70);
  Choose(PlayerWindowResult::Chosen, Player("はなこ", "P0000000000000000002"));
  EXPECT_NE(FirstStateText().find("たろう,ver2,70,"), std::string::npos) << FirstStateText();
}

TEST_F(WorkStateWindow, CancelKeepsThePlayer) {
  Choose(PlayerWindowResult::Chosen, Player("はなこ", "P0000000000000000002"));
  Choose(PlayerWindowResult::Cancelled, Player("たろう", "P0000000000000000001"));
  EXPECT_EQ(form->State().CurrentUser.Name, "はなこ");
  EXPECT_EQ(form->Screen()->btPlayer->text(), QStringLiteral("はなこ"));
}

TEST_F(WorkStateWindow, LeavingSetsTheBlankPlayer) {
  Choose(PlayerWindowResult::Chosen, Player("はなこ", "P0000000000000000002"));
  // Set to another value first, so that the 2 below must come from leaving.
  form->State().PlayerContestState = 0;
  User blank = Player(kBlankPlayerName, "00000000000000000000");
  Choose(PlayerWindowResult::Left, blank);
  EXPECT_EQ(form->Screen()->btPlayer->text(), QString::fromUtf8(kBlankPlayerName));
  EXPECT_EQ(form->State().PlayerContestState, 2);
  // Player() gives the blank user year 3 as well; the name is empty all the same.
  EXPECT_EQ(form->WorkState().SchoolYearName, "");
}

TEST_F(WorkStateWindow, SameNameKeepsTheStateInMemory) {
  Choose(PlayerWindowResult::Chosen, Player("はなこ", "P0000000000000000002"));
  // Choosing the same name must neither save this 55 nor load over it.
  form->Screen()->udVolume->setValue(55);
  const std::string before = FirstStateText();
  Choose(PlayerWindowResult::Chosen, Player("はなこ", "P0000000000000000002"));
  EXPECT_EQ(form->Screen()->udVolume->value(), 55);
  EXPECT_EQ(FirstStateText(), before);  // nothing saved or loaded
}

TEST_F(WorkStateWindow, JustRegisteredStartsTheGuideAndRightsGo) {
  // Rights of the player before: teacher mode, the ticked box and the kept text must be gone after
  // the switch, and the button glyph with them.
  form->State().TeacherEditMode = true;
  form->Screen()->cbPassword->setChecked(true);
  form->State().KeptEditPassword = "sensei";
  Choose(PlayerWindowResult::ChosenJustRegistered, Player("新人", "P0000000000000000003"));
  EXPECT_EQ(form->State().GuideTask, 1);
  EXPECT_FALSE(form->State().TeacherEditMode);
  EXPECT_FALSE(form->Screen()->cbPassword->isChecked());
  EXPECT_EQ(form->State().KeptEditPassword, form->WorkState().EditModes->ForgottenPassword());
  EXPECT_EQ(form->WorkState().EditorButtonGlyph, 0);
}

TEST_F(WorkStateWindow, EditButtonPasswords) {
  int windows = 0;
  std::string answer;
  // The reply comes from answer, which each click below reads anew through the reference; the keep
  // flag is not touched, so the window leaves the box as it is.
  PasswordDialog::TestHook() = [&](const std::string& caption, const std::string&, std::string& typed,
                                   bool&) {
    ++windows;
    EXPECT_EQ(caption, "編集パスワード入力");
    typed = answer;
    return true;
  };
  form->Screen()->cbPassword->setChecked(true);
  answer = "nope";
  btEditorClick(*form);
  EXPECT_TRUE(boxes.saw("編集パスワードが正しくありません。"));
  EXPECT_FALSE(form->Screen()->cbPassword->isChecked());
  EXPECT_EQ(editor->opens, 0);

  // The wrong password unticked the box, so "sensei" is not kept and the next click asks again:
  // three clicks, three windows.
  answer = "sensei";
  btEditorClick(*form);
  EXPECT_TRUE(form->State().TeacherEditMode);
  EXPECT_EQ(form->WorkState().EditorButtonGlyph, 1);
  EXPECT_EQ(editor->opens, 1);

  answer = "seito";
  btEditorClick(*form);
  EXPECT_FALSE(form->State().TeacherEditMode);
  EXPECT_EQ(form->WorkState().EditorButtonGlyph, 0);
  EXPECT_EQ(windows, 3);
}

TEST_F(WorkStateWindow, SameTestTwiceAtF11LoadsOnce) {
  const std::string test = folder.Path() + "/テスト/10 算数/a.txt";
  form->State().OpenTestPath = test;
  int loads = 0;
  bool progressShown = false;
  // Replaces the loading, so the file need not exist. It must set editor->file, or the second
  // click would find another test in the editor and load again.
  form->WorkState().loadTestIntoEditor = [&](const std::string& path) {
    ++loads;
    editor->file = path;
    // The progress window lives only during the load, so it is looked at from inside the callback;
    // after the click it is gone.
    FileWaitWindow* mes = form->WorkState().Progress.Window();
    progressShown = mes && mes->lbMes->text() == QStringLiteral("テストを読み込んでいます．．．");
  };
  PasswordDialog::TestHook() = [](const std::string&, const std::string&, std::string& typed, bool&) {
    typed = "sensei";
    return true;
  };
  btEditorClick(*form);
  btEditorClick(*form);
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(progressShown);
  EXPECT_EQ(form->WorkState().Progress.Window(), nullptr);
  // Another player: the editor takes the test again.
  form->State().CurrentUser.PlayerCode = "P0000000000000000009";
  btEditorClick(*form);
  EXPECT_EQ(loads, 2);
}

TEST_F(WorkStateWindow, ProgressMessageOneAtATimeInsideItsParent) {
  form->resize(800, 600);
  form->show();
  QWidget* parent = form->Screen()->questionViewPanel;
  ShowProgressMessage(*form, parent, "一つ目", 3);
  ShowProgressMessage(*form, parent, "二つ目", 4);
  // No event loop runs here, so a closed window waiting for its deletion would still be a child of
  // the panel; this call delivers such deletions now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  int visible = 0;
  for (FileWaitWindow* m : parent->findChildren<FileWaitWindow*>())
    if (m->isVisible()) ++visible;
  EXPECT_EQ(visible, 1);
  FileWaitWindow* mes = form->WorkState().Progress.Window();
  ASSERT_NE(mes, nullptr);
  EXPECT_EQ(mes->parentWidget(), parent);
  EXPECT_EQ(mes->lbMes->text(), QStringLiteral("二つ目．．．"));
  EXPECT_EQ(mes->lbBar->text(), QString());  // cleared when shown; the timer grows it
  EXPECT_EQ(mes->property("Tag").toInt(), 4);
  UpdateProgressMessage(*form, "5/10");
  EXPECT_EQ(mes->lbNum->text(), QStringLiteral("5/10"));
  CloseProgressMessage(*form);
  EXPECT_EQ(form->WorkState().Progress.Window(), nullptr);
  UpdateProgressMessage(*form, "x");  // nothing open: nothing happens
  CloseProgressMessage(*form);
}

TEST_F(WorkStateWindow, OperationStateOffAtTheSwitch) {
  // "操作を再現する" off.
  form->State().Settings.ReplayOperation = false;
  Choose(PlayerWindowResult::Chosen, Player("はなこ", "P0000000000000000002"));
  // Nothing is stored for はなこ, so this tick would carry over to たろう unless the load cleared it.
  form->Screen()->cbNumLock->setChecked(true);
  Choose(PlayerWindowResult::Chosen, Player("たろう", "P0000000000000000001"));
  EXPECT_EQ(FirstStateText(), "");
  EXPECT_FALSE(form->Screen()->cbNumLock->isChecked());  // the value of a missing line
}

TEST_F(WorkStateWindow, DeletingAPlayer) {
  PlayerWindow window(folder.Path(), form->PlayerHost());
  User hanako = Player("はなこ", "P0000000000000000002");
  User taro = Player("たろう", "P0000000000000000001");
  ASSERT_GE(window.Registry().WriteUser({}, hanako, UserFieldMask::Add), 0);
  ASSERT_GE(window.Registry().WriteUser({}, taro, UserFieldMask::Add), 0);
  Choose(PlayerWindowResult::Chosen, hanako);
  window.RebuildPlayerList(false);
  auto select = [&](const std::string& name) {
    // Compares the end of the text, so anything the list puts in front of the name does not
    // matter. A name that is not listed gives false and stops the test at its assert.
    for (int i = 0; i < window.playerList->count(); ++i)
      if (window.playerList->item(i)->text().endsWith(QString::fromStdString(name))) {
        window.playerList->setCurrentRow(i);
        return true;
      }
    return false;
  };
  ASSERT_TRUE(select("はなこ"));
  // Without teacher mode the click is refused for that reason first, although this is also the
  // main window's player.
  btPlayerDeleteClick(*form, window);
  EXPECT_TRUE(boxes.saw("先生用編集モードで実行して下さい。"));
  form->State().TeacherEditMode = true;
  btPlayerDeleteClick(*form, window);  // the main window's player: refused even for a teacher
  EXPECT_TRUE(boxes.saw("メインモードで現在選択されている"));
  EXPECT_EQ(window.playerList->count(), 2);
  ASSERT_TRUE(select("たろう"));
  boxes.answer(MsgResult::Yes);
  btPlayerDeleteClick(*form, window);
  EXPECT_EQ(window.playerList->count(), 1);
  User gone;
  // Searched by the code alone; a negative result means that no such user is registered.
  gone.PlayerCode = taro.PlayerCode;
  EXPECT_LT(window.Registry().FindUser(gone), 0);
}

// A switch of player from the rest-time page closes the records panel and
// gives the window its normal caption back.
TEST_F(WorkStateWindow, SwitchingFromTheRestTimePageBringsTheNormalCaptionBack) {
  Choose(PlayerWindowResult::Chosen, Player("はなこ", "P0000000000000000002"));
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  const QString normal = form->windowTitle();
  QTest::mouseClick(form->Screen()->personalRecordsButton, Qt::LeftButton);
  // The asserts make sure that the panel is open and the caption changed; otherwise the checks at
  // the end would hold without the switch doing anything.
  ASSERT_FALSE(form->Screen()->recordsPanel->isHidden());
  QTest::mouseClick(form->Screen()->restTimeButton, Qt::LeftButton);
  ASSERT_EQ(form->windowTitle(), QStringLiteral("休み時間モード"));
  Choose(PlayerWindowResult::Chosen, Player("たろう", "P0000000000000000001"));
  EXPECT_TRUE(form->Screen()->recordsPanel->isHidden());
  EXPECT_EQ(form->windowTitle(), normal);
}

}  // namespace
}  // namespace pm
