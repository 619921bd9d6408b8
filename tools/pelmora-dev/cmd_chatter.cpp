// chatter path --data DIR --edit main|vu --text TEXT [--caption CAPTION]
//   [--open TESTPATH] [--teacher]: the chatter file a file edit of the talk
//   settings names with the settings of DIR (the standard files, the tests
//   folder); nothing is printed when no file results.
// chatter read FILE [--data DIR] [--max N] [--first K]: the lines a chatter
//   file gives (`count=`, then one `line=` per converted line), from line K
//   (default 0; -1 a random line), at most N (default 20).
#include <iostream>

#include "Command.h"
#include "app/LoadSettings.h"
#include "app/MainState.h"
#include "app/TestChoice.h"
#include "foundation/platform/Messages.h"
#include "settings/DataPaths.h"
#include "trip/Chatter.h"

namespace {

using namespace pm;

MainState LoadState(const pmdev::Args& args) {
  MainState state;
  state.Paths = DataPaths::ForProgramFolder(args.get("data", "."));
  state.LoadingAtStart = true;
  MessageTestHook quiet;
  quiet.answerQuestionsOnly(true);
  // Without a settings file the loader keeps the defaults.
  ReadSettingsInto(state, state.Paths.StandardSettingsFile, LoadSettingsEnvironment::System());
  return state;
}

int RunChatter(pmdev::Args& args) {
  const std::string verb = args.at(0);
  const MainState state = LoadState(args);
  const std::string tests = state.Paths.TestsFolder;
  if (verb == "path") {
    const std::string edit = args.get("edit", "main");
    if (edit != "main" && edit != "vu") throw pmdev::UsageError("chatter path: --edit main|vu");
    ChatterPathContext c;
    c.places = ChatterPlacesOf(state.Settings, tests);
    c.testChoiceCaption = args.get("caption", "テスト選択");
    c.openTest = args.get("open");
    c.teacherEditMode = args.has("teacher");
    const std::string path =
        ChatterFilePath(edit == "vu" ? ChatterEdit::Ruma : ChatterEdit::Main, args.get("text"), c);
    if (!path.empty()) std::cout << path << "\n";
    return 0;
  }
  if (verb == "read") {
    ChatterBalloons chatter;
    chatter.host.loadSettings = [&state] { return LoadSettingsOf(state); };
    chatter.host.textFontSize = [&state] { return state.Settings.TextFontSize; };
    std::vector<std::string> lines;
    MessageTestHook quiet;
    const int count = chatter.ChatterFile(args.at(1), lines, static_cast<int>(args.getInt("first", 0)),
                                          static_cast<int>(args.getInt("max", 20)));
    std::cout << "count=" << count << "\n";
    for (const std::string& line : lines) std::cout << "line=" << line << "\n";
    for (const std::string& t : quiet.texts()) std::cerr << t << "\n";
    return 0;
  }
  throw pmdev::UsageError("chatter path|read");
}

}  // namespace

PELMORA_DEV_COMMAND(
    "chatter",
    "chatter path --data DIR --edit main|vu --text TEXT [--caption CAPTION] [--open TESTPATH] "
    "[--teacher] | chatter read FILE [--data DIR] [--max N] [--first K]",
    "the world trip's chatter files: the file a talk settings edit names, the lines it gives",
    pmdev::AppKind::Gui, {"teacher"}, RunChatter);
