// The end of the program: the question with the time used, the saves, the
// master volume given back and the closing splash.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/MainWindow.h"
#include "app/ShutdownLink.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/mixer/Mixer.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "settings/SettingsFile.h"
#include "support/MainWindowEnvironment.h"
#include "workstate/WorkState.h"

namespace pm {
namespace {

// Checks what closing the program does, through FormClose and once through the close button. The
// fixture builds a real MainWindow on a temporary program folder with a fake mixer, a scripted
// message box hook and replaced clock, pause and splash, so each test can read the outcome from
// recorded boxes, written files and counters. RunTimeSummary is checked alone first: 3725000 ms is
// 3725 s, shown as 1 hour 2 minutes 5 seconds, while parts that are zero are left out and hours
// run on past 24.
TEST(Shutdown, RunTimeSummary) {
  struct Case {
    std::uint32_t ms;
    const char* text;
  } cases[] = {
      {999, "【今回のぺるもっと】"},
      {3725000, "【今回のぺるもっと】 1 時間 2 分 5 秒"},
      {3600000, "【今回のぺるもっと】 1 時間"},
      {61000, "【今回のぺるもっと】 1 分 1 秒"},
      {90000000, "【今回のぺるもっと】 25 時間"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunTimeSummary(c.ms), c.text) << c.ms;
}

class ShutdownWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir root(dir.path());
    for (const char* sub : {"テスト", "画像と音声", "設定/環境設定"}) root.mkpath(QString::fromUtf8(sub));
    // The marker check is off for this one write and on again before the window is made.
    DataStore().DataMarkerPath = Settings();
    DataStore().MarkerCheckOff = true;
    WriteSettingsFile(
        Settings(),
        test::WholeSettings(
            "[その他]\r\n広告表示=0\r\n[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=251201123000ABCDEFGH\r\n"
            "バージョン=200\r\n"));
    DataStore().MarkerCheckOff = false;
    MainWindowMixerDevices() = [this] {
      auto devices = FakeMixerDevices::Speakers(65535 * 40 / 100, 65535 * 40 / 100);
      // Keeps a plain pointer before ownership moves out with the return, so fake is valid only as
      // long as the receiver keeps the devices.
      fake = devices.get();
      return std::unique_ptr<MixerDevices>(std::move(devices));
    };
    // Reads form and elapsed when called, so a test may still change elapsed after SetUp; it must
    // not run before form is assigned below.
    ShutdownTestSeams().tickCount = [this] { return form->State().StartTick + elapsed; };
    ShutdownTestSeams().pause = [this](int ms) { pauses.push_back(ms); };
    ShutdownTestSeams().showClosingSplash = [this] { ++splashes; };
    StartOptions o;
    o.programFolder = dir.path().toStdString();
    o.server = true;
    form = std::make_unique<MainWindow>(o);
    form->WorkState().recentFileMenus = [] {
      RecentFileMenus m;
      m.reopen = {"/t/a.txt", "clear", "more"};
      return m;
    };
  }
  void TearDown() override {
    // The window goes first, while the hooks it may call still stand; they capture this fixture
    // and must be cleared before it dies.
    form.reset();
    MainWindowMixerDevices() = nullptr;
    ShutdownTestSeams() = {};
  }
  std::string Settings() const { return dir.path().toStdString() + "/設定/環境設定/ぺるもら環境設定.now"; }
  std::string InSettings(const char* name) const {
    return dir.path().toStdString() + "/設定/ぺるもら" + name;
  }
  bool Exists(const std::string& path) const { return QFile::exists(QString::fromStdString(path)); }
  std::int64_t Volume() const { return fake->Values(0, 10).at(0); }

  QTemporaryDir dir;
  MessageTestHook boxes;
  FakeMixerDevices* fake = nullptr;
  std::uint32_t elapsed = 3725000;
  std::vector<int> pauses;
  int splashes = 0;
  std::unique_ptr<MainWindow> form;
};

TEST_F(ShutdownWindow, NoKeepsTheProgramRunningAndSavesNothing) {
  boxes.answer(MsgResult::No);
  form->Screen()->bbClose->click();
  ASSERT_EQ(boxes.records().size(), 1u);
  EXPECT_EQ(boxes.records()[0].text,
            "ぺるもらを終了します。いいですか。\r\n\r\n【今回のぺるもっと】 1 時間 2 分 5 秒");
  EXPECT_EQ(boxes.records()[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(boxes.records()[0].beep, Beep::None);
  EXPECT_FALSE(Exists(InSettings("操作保存.txt")));
  EXPECT_EQ(splashes, 0);
}

TEST_F(ShutdownWindow, UnderASecondTheHeadlineAlone) {
  // 400 ms holds no whole second, so no time follows the headline.
  elapsed = 400;
  boxes.answer(MsgResult::No);
  EXPECT_FALSE(FormClose(*form));
  EXPECT_EQ(boxes.records().at(0).text, "ぺるもらを終了します。いいですか。\r\n\r\n【今回のぺるもっと】");
}

TEST_F(ShutdownWindow, YesSavesGivesTheVolumeBackAndShowsTheSplash) {
  const std::int64_t atStart = Volume();
  // Moves the volume from 26214 to 6553, so that equality with atStart below can only come from
  // the close giving it back.
  fake->ChangeFromOutside(0, 10, {65535 / 10, 65535 / 10});
  // Counted after the outside change, so only writes made by the close enter the difference.
  const int writesBefore = fake->writes;
  EXPECT_TRUE(FormClose(*form));
  EXPECT_EQ(boxes.records().size(), 1u);
  EXPECT_TRUE(Exists(InSettings("操作保存.txt")));
  // Student edit mode: the recent-file lists stay as they were.
  EXPECT_FALSE(Exists(InSettings("ファイル履歴.txt")));
  EXPECT_EQ(Volume(), atStart);
  EXPECT_GE(fake->writes - writesBefore, 2);  // 0 first, then the volume of the start
  EXPECT_EQ(splashes, 1);
}

TEST_F(ShutdownWindow, TeacherEditModeWritesTheRecentFileLists) {
  form->State().TeacherEditMode = true;
  EXPECT_TRUE(FormClose(*form));
  EXPECT_TRUE(Exists(InSettings("ファイル履歴.txt")));
}

TEST_F(ShutdownWindow, AFailingSaveShowsItsBoxAndTheCloseGoesOn) {
  // A folder in the place of the state file: it cannot be written.
  QDir().mkpath(QString::fromStdString(InSettings("操作保存.txt")));
  EXPECT_TRUE(FormClose(*form));
  const std::vector<std::string> texts = boxes.texts();
  // The closing question comes first and the failed save adds its box after it, hence at least two
  // and the check on the last.
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts.back(), "次のデータを，保存できませんでした。\r\n\r\n\"操作保存.txt\"");
  EXPECT_EQ(boxes.records().back().beep, Beep::Error);
  EXPECT_EQ(pauses, std::vector<int>{100});
  EXPECT_EQ(splashes, 1);
}

}  // namespace
}  // namespace pm
