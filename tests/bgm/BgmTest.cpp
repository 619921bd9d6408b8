// The BGM controls: the run-mode table, the position bar's arithmetic, and on
// the main window over five generated WAVE files the next and previous file,
// method 0 and a player switch that brings the music back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include "app/MainWindow.h"
#include "app/WorkStateLink.h"
#include "bgm/BgmControls.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/sound/MediaPlayer.h"
#include "foundation/text/Cp932.h"
#include "settings/SettingsFile.h"
#include "support/MainWindowEnvironment.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

// Checks the BGM rules as plain functions first, then the controls on a real main window. Program
// lays out a temporary program folder with settings and the files 1.wav to 5.wav; BgmWindow starts
// a MainWindow on it through Make, which takes extra settings lines. StartFolder sets the path and
// ticks the box, Settle lets the queued events run, and Playing names the file that is sounding.
// The tests follow that order, since the music starts from the box and its effect is read after
// the events.
TEST(BgmRules, RunModeTable) {
  struct Case {
    int method;
    // The run modes for a path naming one file and for one naming a folder; they differ for
    // methods 3 and 4.
    int file, folder;
  } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 4, 4}, {3, 2, 3}, {4, 5, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(BgmRunModeFor(c.method, true), c.file) << c.method;
    EXPECT_EQ(BgmRunModeFor(c.method, false), c.folder) << c.method;
  }
  EXPECT_TRUE(BgmPathIsFile("曲/春.mp3"));
  EXPECT_FALSE(BgmPathIsFile("/home/x/BGM"));
  // A relative path is placed below "BGM" with its backslash turned into a slash; an absolute one,
  // as in the next line, is left as it is.
  EXPECT_EQ(BgmFileOfPath("曲\\春.mp3", "/p/画像と音声/"), "/p/画像と音声/BGM/曲/春.mp3");
  EXPECT_EQ(BgmFileOfPath("/abs/a.wav", "/p/画像と音声/"), "/abs/a.wav");
}

TEST(BgmRules, BarPositionIsTruncated) {
  // (61 - 10) × 999 / 200 = 254.745: the fraction is cut off.
  EXPECT_EQ(BarPositionAt(61, 20, 220, 999), 254);
  // (0 - 10) × 999 / 200 is about -50 and (500 - 10) × 999 / 200 about 2447, so both ends are held
  // to 0 and 999.
  EXPECT_EQ(BarPositionAt(0, 20, 220, 999), 0);      // left of the thumb's middle
  EXPECT_EQ(BarPositionAt(500, 20, 220, 999), 999);  // right of the bar
}

class Program {
 public:
  explicit Program(const std::string& extra = {}) {
    QDir root(dir.path());
    for (const char* f : {"テスト", "画像と音声/BGM/曲", "設定/環境設定"}) root.mkpath(f);
    for (int i = 1; i <= 5; ++i)
      test::WriteBytes(Bgm() + "/" + std::to_string(i) + ".wav", test::MakeWave(1000 * i));
    DataStore().DataMarkerPath = SettingsFile();
    DataStore().MarkerCheckOff = true;
    // `extra` lands inside [その他], so its keys belong to that section. It must end with a line
    // break, or the next heading would be joined to its last line.
    const std::string text =
        "[その他]\r\n広告表示=0\r\n音声ファイル拡張子=wav\r\n" + extra +
        "[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=251201123000ABCDEFGH\r\nバージョン=200\r\n";
    WriteSettingsFile(SettingsFile(), test::WholeSettings(text));
    DataStore().MarkerCheckOff = false;
  }
  std::string Path() const { return dir.path().toStdString(); }
  std::string Bgm() const { return Path() + "/画像と音声/BGM/曲"; }
  std::string SettingsFile() const { return Path() + "/設定/環境設定/ぺるもら環境設定.now"; }
  QTemporaryDir dir;
};

class BgmWindow : public ::testing::Test {
 protected:
  void Make(const std::string& extra = {}) {
    program = std::make_unique<Program>(extra);
    StartOptions o;
    o.programFolder = program->Path();
    o.server = true;
    form = std::make_unique<MainWindow>(o);
  }
  void TearDown() override {
    // The window goes first, while its folder still exists. The player hook is global and would
    // otherwise reach into later tests.
    form.reset();
    PlayerWindowTestHook() = nullptr;
  }
  std::string Playing() {
    MediaPlayer& p = *form->Media().mpBGM;
    // A closed or stopped player gives an empty string, so tests compare with "" for silence.
    return p.IsOpen() && p.Mode() == MediaMode::Playing
               ? QFileInfo(QString::fromStdString(p.FileName)).fileName().toStdString()
               : std::string();
  }
  void Settle() {
    // A click may queue work that queues more, so the events are run in several rounds.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  void StartFolder() {
    // The path comes first, because ticking the box starts the music at once.
    form->State().BgmPath = program->Bgm();
    form->Screen()->cbBGM->setChecked(true);  // cbBGMClick: PlayBgm
    Settle();
  }

  // The hooks are declared before the window, so they are in place when Make builds it and are
  // destroyed after it.
  MediaPlayerTestHook players;
  MessageTestHook boxes;
  std::unique_ptr<Program> program;
  std::unique_ptr<MainWindow> form;
};

TEST_F(BgmWindow, RightClickPlaysThePreviousFile) {
  Make();
  StartFolder();
  ASSERT_EQ(Playing(), "1.wav");
  form->Screen()->bbBGM->click();
  Settle();
  form->Screen()->bbBGM->click();
  Settle();
  ASSERT_EQ(Playing(), "3.wav");
  form->WorkState().Bgm->bbBGMRightClick(true);
  Settle();
  EXPECT_EQ(Playing(), "2.wav");
  form->WorkState().Bgm->bbBGMRightClick(true);
  Settle();
  EXPECT_EQ(Playing(), "1.wav");
  form->WorkState().Bgm->bbBGMRightClick(true);  // from the first: the last
  Settle();
  EXPECT_EQ(Playing(), "5.wav");
}

TEST_F(BgmWindow, MethodZeroDisablesTheControls) {
  Make("BGM再生方法=0\r\n");
  EXPECT_FALSE(form->Screen()->cbBGM->isEnabled());
  EXPECT_FALSE(form->Screen()->bbBGM->isEnabled());
  // With a valid folder set, method 0 is what makes PlayBgm refuse.
  form->State().BgmPath = program->Bgm();
  EXPECT_FALSE(form->WorkState().Bgm->PlayBgm(false));
  EXPECT_EQ(Playing(), "");
}

TEST_F(BgmWindow, SingleFileAndNothingToPlay) {
  Make("BGM再生方法=3\r\n");
  form->State().BgmPath = "曲/2.wav";  // relative to "画像と音声/BGM"
  form->Screen()->cbBGM->setChecked(true);
  Settle();
  EXPECT_EQ(Playing(), "2.wav");
  // Method 3 with a single file gives run mode 2, as in the table above.
  EXPECT_EQ(form->Media().BgmRunMode, 2);
  form->Screen()->cbBGM->setChecked(false);
  EXPECT_EQ(Playing(), "");
  // An empty folder: the box is cleared and the user is told.
  QDir(program->dir.path()).mkpath("空");
  // Closed so that 2.wav is no longer open when the empty folder is tried.
  form->Media().mpBGM->Close();
  form->State().BgmPath = program->Path() + "/空";
  form->Screen()->cbBGM->setChecked(true);
  EXPECT_FALSE(form->Screen()->cbBGM->isChecked());
  EXPECT_TRUE(boxes.saw("BGMファイルが見つかりません。"));
}

TEST_F(BgmWindow, PositionBarClickSeeks) {
  Make();
  StartFolder();
  form->show();
  QSlider* bar = form->Screen()->mtbBGMPos;
  bar->resize(220, 20);
  form->WorkState().Bgm->mtbBGMPosMouseUp(61, 20, 220);
  // Computed from the bar's own maximum; the same number must reach the player, so bar and player
  // share one unit.
  const int expected = BarPositionAt(61, 20, 220, bar->maximum());
  EXPECT_EQ(bar->value(), expected);
  EXPECT_EQ(form->Media().mpBGM->Position(), expected);
}

TEST_F(BgmWindow, PlayerSwitchBringsTheMusicBack) {
  Make();
  auto choose = [this](const std::string& name) {
    // The name is captured by value because the hook is kept after this lambda has returned.
    PlayerWindowTestHook() = [name](User& c, std::array<int, 3>&) {
      c.Name = name;
      c.PlayerCode = "P000000000000000000" + name.substr(0, 1);
      return PlayerWindowResult::Chosen;
    };
    btPlayerClick(*form);
    Settle();
  };
  choose("A");
  StartFolder();
  // Set while A is the player, so that the later return to A can show the flag being restored
  // along with the path.
  form->Media().BgmOrder.BgmRandom = true;
  ASSERT_FALSE(Playing().empty());
  choose("B");  // B has no line: no music
  EXPECT_EQ(Playing(), "");
  EXPECT_FALSE(form->Screen()->cbBGM->isChecked());
  choose("A");
  EXPECT_TRUE(form->Screen()->cbBGM->isChecked());
  EXPECT_EQ(form->State().BgmPath, program->Bgm());
  EXPECT_TRUE(form->Media().BgmOrder.BgmRandom);
  // With random order on, the file that resumes is not fixed, so the test asks just that something
  // plays.
  EXPECT_FALSE(Playing().empty());
}

}  // namespace
}  // namespace pm
