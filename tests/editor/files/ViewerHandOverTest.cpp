#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "editor/files/OutsideTools.h"
#include "editor/files/ViewerHandOver.h"
#include "foundation/platform/Messages.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

// Records what would have been started instead of starting it.
class RecordedLaunches {
 public:
  RecordedLaunches() : saved_(ToolLauncher()) {
    ToolLauncher().start = [this](const std::string& program, const std::vector<std::string>& args,
                                  bool wait) {
      programs.push_back(program);
      arguments.push_back(args);
      waited.push_back(wait);
      return true;
    };
    ToolLauncher().openUrl = [this](const std::string& url) {
      urls.push_back(url);
      return true;
    };
  }
  ~RecordedLaunches() { ToolLauncher() = saved_; }
  std::vector<std::string> programs, urls;
  std::vector<std::vector<std::string>> arguments;
  std::vector<bool> waited;

 private:
  OutsideToolLauncher saved_;
};

class FilesFixture : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }
  std::string Touch(const std::string& name) {
    const std::string path = Path(name);
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    test::WriteBytes(path, "x");
    return path;
  }
  QTemporaryDir dir_;
  MessageTestHook boxes_;
  RecordedLaunches launches_;
};

TEST(GetBarField, SplitsByTheFullWidthBar) {
  const std::string entry = "ペイント｜画像編集｜C:\\tools\\paint.exe";
  EXPECT_EQ(GetBarField("｜", entry, 0), "ペイント");
  EXPECT_EQ(GetBarField("｜", entry, 1), "画像編集");
  EXPECT_EQ(GetBarField("｜", entry, 2), "C:\\tools\\paint.exe");
  EXPECT_EQ(GetBarField("｜", entry, 3), "");
  EXPECT_EQ(GetBarField("｜", "a｜b｜c｜d", 2), "c");
  EXPECT_EQ(GetBarField("｜", "only", 0), "only");
  EXPECT_EQ(GetBarField("｜", "a｜b", 256), "");
}

TEST(ToolChoiceList, RefillsKeepTheChosenNameAndDefaultToTheFirst) {
  ToolChoiceList list;
  list.LoadToolList({"エディタ｜テキスト編集｜tools/ed", "ペイント｜画像編集｜/usr/bin/paint"}, "/opt/pm");
  ASSERT_EQ(list.ToolCount, 2);
  EXPECT_EQ(list.ToolPaths[0], "/opt/pm/tools/ed");
  EXPECT_EQ(list.ToolPaths[1], "/usr/bin/paint");
  // Nothing remembered: the first tool is selected and taken as the default.
  EXPECT_EQ(list.ItemIndex, 0);
  EXPECT_EQ(list.SelectedToolName, "エディタ");
  EXPECT_EQ(list.SelectedToolPath, "/opt/pm/tools/ed");

  list.ItemIndex = 1;
  ASSERT_TRUE(list.Accept());
  // The same list again: the tool chosen last is selected, its path empty
  // until the next OK.
  list.LoadToolList({"エディタ｜テキスト編集｜tools/ed", "ペイント｜画像編集｜/usr/bin/paint"}, "/opt/pm");
  EXPECT_EQ(list.ItemIndex, 1);
  EXPECT_EQ(list.SelectedToolName, "ペイント");
  EXPECT_EQ(list.SelectedToolPath, "");

  // The remembered tool is gone: the first one takes its place.
  list.LoadToolList({"エディタ｜テキスト編集｜tools/ed"}, "/opt/pm");
  EXPECT_EQ(list.ItemIndex, 0);
  EXPECT_EQ(list.SelectedToolName, "エディタ");
  EXPECT_EQ(list.SelectedToolPath, "/opt/pm/tools/ed");

  list.LoadToolList({}, "/opt/pm");
  EXPECT_EQ(list.ItemIndex, -1);
  EXPECT_FALSE(list.Accept());
}

TEST_F(FilesFixture, TheHandOverStartsOneToolWithTheFileAsItsOnlyArgument) {
  const std::string tool = Touch("bin/viewer");
  const std::string file = Touch("my pics;$(x)/a b.jpg");
  ToolChoiceList list;
  list.LoadToolList({"見る｜画像編集｜" + tool}, "");
  int asked = 0;
  const ToolLaunch launch = HandFileToTool(list, file, [&] {
    ++asked;
    return ChooserAnswer::Ok;
  });
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(launch.kind, ToolLaunch::Tool);
  ASSERT_EQ(launches_.arguments.size(), 1u);
  EXPECT_EQ(launches_.arguments[0], std::vector<std::string>{file});
  EXPECT_FALSE(launches_.waited[0]);
}

TEST_F(FilesFixture, TheHandOverAsksAmongSeveralTools) {
  const std::string file = Touch("a.jpg");
  ToolChoiceList list;
  list.LoadToolList({"one｜x｜" + Touch("one"), "two｜x｜" + Path("gone")}, "");
  // Cancel: nothing at all.
  EXPECT_EQ(HandFileToTool(list, file, [] { return ChooserAnswer::Cancel; }).kind, ToolLaunch::None);
  // Ignore: the associated program by the file's URL.
  const ToolLaunch associated = HandFileToTool(list, file, [] { return ChooserAnswer::Ignore; });
  EXPECT_EQ(associated.kind, ToolLaunch::Associated);
  ASSERT_EQ(launches_.urls.size(), 1u);
  EXPECT_EQ(launches_.urls[0].rfind("file://", 0), 0u);
  // OK on a tool whose program is gone: the message, nothing started.
  const ToolLaunch missing = HandFileToTool(list, file, [&] {
    list.ItemIndex = 1;
    list.Accept();
    return ChooserAnswer::Ok;
  });
  EXPECT_EQ(missing.kind, ToolLaunch::Tool);
  EXPECT_FALSE(missing.started);
  EXPECT_TRUE(launches_.programs.empty());
  EXPECT_TRUE(boxes_.saw("外部ツールを実行できません。"));
}

TEST_F(FilesFixture, ViewerToolsOnlyInTeacherEditModeAndTheBgmPausedAroundSounds) {
  ViewerToolContext context;
  context.materialsFolder = Path("テスト素材");
  std::vector<std::string> shown;
  context.showTextViewer = [&](const BuiltinViewerRequest& r) { shown.push_back("text:" + r.caption); };
  context.showPictureViewer = [&](const BuiltinViewerRequest& r) {
    shown.push_back(std::string("pic:") + (r.toolAllowed ? "tool" : "-"));
  };
  context.showSoundPlayer = [&](const BuiltinViewerRequest&) { shown.push_back("snd"); };
  int pauses = 0, resumes = 0;
  context.pauseBgm = [&] { return ++pauses, true; };
  context.resumeBgm = [&] { ++resumes; };
  context.textTool = Touch("bin/ed");
  context.soundTool = Touch("bin/play");

  const std::string text = Touch("テスト/a test.bak");
  ViewerUsed used;
  // A student: the built-in viewer.
  EXPECT_TRUE(OpenWithViewerTool(context, text, text, true, "cap", &used));
  EXPECT_EQ(used, ViewerUsed::TextViewer);
  // A teacher: the tool, waited for, with the file as its one argument.
  context.teacherEditMode = true;
  EXPECT_TRUE(OpenWithViewerTool(context, text, text, true, "cap", &used));
  EXPECT_EQ(used, ViewerUsed::Tool);
  ASSERT_EQ(launches_.arguments.size(), 1u);
  EXPECT_EQ(launches_.arguments[0], std::vector<std::string>{text});
  EXPECT_TRUE(launches_.waited[0]);
  // Tools not allowed by the caller: the built-in viewer again.
  EXPECT_TRUE(OpenWithViewerTool(context, text, text, false, "cap", &used));
  EXPECT_EQ(used, ViewerUsed::TextViewer);

  // A sound: the tool with the music paused around it.
  EXPECT_TRUE(OpenWithViewerTool(context, "", Touch("s.wav"), true, "", &used));
  EXPECT_EQ(used, ViewerUsed::Tool);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 1);
  // A picture tool that was set but is gone: its message, then the viewer
  // with its tool button (teacher edit mode).
  context.pictureTool = Path("bin/gone");
  EXPECT_TRUE(OpenWithViewerTool(context, "", Touch("p.jpg"), true, "", &used));
  EXPECT_EQ(used, ViewerUsed::PictureViewer);
  EXPECT_TRUE(boxes_.saw("画像ファイル表示用ツールを実行できません。"));
  // The built-in sound player pauses the music as well.
  context.teacherEditMode = false;
  EXPECT_TRUE(OpenWithViewerTool(context, "", Touch("s.mp3"), true, "", &used));
  EXPECT_EQ(used, ViewerUsed::SoundPlayer);
  EXPECT_EQ(pauses, 2);
  EXPECT_EQ(resumes, 2);
  // Anything else is not shown.
  EXPECT_FALSE(OpenWithViewerTool(context, "", Touch("x.doc"), true, "", &used));
  EXPECT_EQ(used, ViewerUsed::None);
  EXPECT_EQ(shown, (std::vector<std::string>{"text:cap", "text:cap", "pic:tool", "snd"}));
}

TEST_F(FilesFixture, ReferenceCopiesAreDeletedBelowTheMaterialFolderOnly) {
  const std::vector<std::string> gone = {"テスト素材/テストの参照 ～ a.txt",
                                         "テスト素材/画像/素材ファイルの参照 ～ b.jpg",
                                         "テスト素材/音声/sub/テストの参照 ～ c.wav"};
  const std::vector<std::string> kept = {"テスト素材/テストの参照 ～ d.fri", "テスト素材/画像/b.jpg",
                                         "テスト素材/参照 ～ e.txt", "テストの参照 ～ f.txt"};
  for (const auto& f : gone) Touch(f);
  for (const auto& f : kept) Touch(f);
  // Opening any file cleans up afterwards.
  ViewerToolContext context;
  context.materialsFolder = Path("テスト素材");
  OpenWithViewerTool(context, "", Path("nothing.xyz"), false, "");
  for (const auto& f : gone) EXPECT_FALSE(QFile::exists(QString::fromStdString(Path(f)))) << f;
  for (const auto& f : kept) EXPECT_TRUE(QFile::exists(QString::fromStdString(Path(f)))) << f;
}

}  // namespace
}  // namespace pm
