// The hand-over of files to outside tools:
//   viewtool --data DIR FILE: the viewers' "ﾂｰﾙ" with DIR's outside tools
//     (one: started; several: the chooser's default) → tool=PATH, or
//     associated=URL (not opened), or the message on standard error.
//   opentool --data DIR FILE [--teacher]: OpenWithViewerTool with outside
//     tools allowed, the built-in viewers not shown → tool=PATH after the
//     tool ended, builtin=CLASS or none; DeleteReferenceCopies runs last.
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <iostream>

#include "Command.h"
#include "editor/files/OutsideTools.h"
#include "editor/files/ViewerHandOver.h"
#include "settings/DataPaths.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"

namespace {

// Without --data the current directory stands in. The result is absolute either way, so the paths
// and tool entries built from it do not depend on how the option was typed.
std::string ProgramFolder(const pmdev::Args& args) {
  return QDir(QString::fromStdString(args.get("data", "."))).absolutePath().toStdString();
}

// Files are named to the tools by their full path.
std::string FullPath(const std::string& file) {
  // A relative FILE is resolved against the process's current directory, not against --data.
  return QFileInfo(QString::fromStdString(file)).absoluteFilePath().toStdString();
}

// The desktop is never asked: the URL is printed instead.
void PrintUrlsInstead() {
  // The replacement stays in the shared launcher, so it has to be installed before the hand-over
  // starts. Returning true reports the URL as opened, and the caller carries on as after a real
  // opening.
  pm::ToolLauncher().openUrl = [](const std::string& url) {
    std::cout << "associated=" << url << '\n';
    return true;
  };
}

int RunViewTool(pmdev::Args& args) {
  pmdev::UseDataOptionMarker(args);
  const std::string folder = ProgramFolder(args);
  const pm::DataPaths paths = pm::DataPaths::ForProgramFolder(folder);
  std::vector<std::string> tools;
  // Without a settings file the list stays empty and the hand-over still runs. From the tools
  // section just the values are taken; the keys are dropped.
  if (const auto ini = pm::ReadSettingsFile(paths.StandardSettingsFile))
    for (const auto& [key, value] : ini->KeyLines(pm::section::kTools)) tools.push_back(value);
  pm::ToolChoiceList list;
  list.LoadToolList(tools, folder);
  PrintUrlsInstead();
  // The callback stands for the chooser window and answers Ok at once, so with several tools the
  // preselected one is taken without waiting for a user.
  const pm::ToolLaunch launch =
      pm::HandFileToTool(list, FullPath(args.at(0)), [] { return pm::ChooserAnswer::Ok; });
  if (launch.kind == pm::ToolLaunch::Tool) {
    // A tool that could not be started gives exit code 1 and no tool= line. Other kinds of launch
    // end with 0; an associated URL has already been printed by the replaced openUrl.
    if (!launch.started) return 1;
    std::cout << "tool=" << launch.program << '\n';
  }
  return 0;
}

int RunOpenTool(pmdev::Args& args) {
  pmdev::UseDataOptionMarker(args);
  const std::string folder = ProgramFolder(args);
  const pm::DataPaths paths = pm::DataPaths::ForProgramFolder(folder);
  pm::SettingsValues settings;
  // If the file cannot be read, settings keeps its default-constructed values, and the extensions
  // and tools below come from those.
  if (const auto ini = pm::ReadSettingsFile(paths.StandardSettingsFile)) {
    pm::SettingsReadContext context;
    context.TestsFolder = paths.TestsFolder;
    context.PicturesSoundsFolder = paths.PicturesSoundsFolder;
    context.Today = QDate::currentDate();
    // Each font counts as installed, so the result does not depend on the fonts of the machine.
    context.IsFontInstalled = [](const std::string&) { return true; };
    context.FileExists = [](const std::string& path) {
      return QFileInfo::exists(QString::fromStdString(path));
    };
    settings = pm::ReadSettingsValues(*ini, context);
  }
  pm::ViewerToolContext context;
  context.materialsFolder = paths.MaterialsFolder;
  context.pictureExtensions = settings.ImageExtensions;
  context.soundExtensions = settings.SoundExtensions;
  context.teacherEditMode = args.has("teacher");
  context.textTool = settings.TextTool;
  context.pictureTool = settings.PictureTool;
  context.soundTool = settings.SoundTool;
  PrintUrlsInstead();
  std::string program;
  // This copy of the original start function must be taken before the replacement below. A wrapper
  // that called ToolLauncher().start instead would call itself without end.
  const auto start = pm::ToolLauncher().start;
  // The wrapper notes the program's path and then really starts it with unchanged arguments. It
  // refers to program and start, both locals, so it is valid only while this function runs.
  pm::ToolLauncher().start = [&](const std::string& p, const std::vector<std::string>& a, bool wait) {
    program = p;
    return start(p, a, wait);
  };
  const std::string file = FullPath(args.at(0));
  pm::ViewerUsed used = pm::ViewerUsed::None;
  pm::OpenWithViewerTool(context, file, file, true, "素材ファイルの参照 ～ ", &used);
  // The outcome is told by the printed line alone: the exit code is 0 for a tool, a built-in
  // viewer and none alike.
  switch (used) {
    case pm::ViewerUsed::Tool:
      std::cout << "tool=" << program << '\n';
      break;
    case pm::ViewerUsed::TextViewer:
      std::cout << "builtin=TFormRefText\n";
      break;
    case pm::ViewerUsed::PictureViewer:
      std::cout << "builtin=TFormRefPic\n";
      break;
    case pm::ViewerUsed::SoundPlayer:
      std::cout << "builtin=TFormRefSound\n";
      break;
    case pm::ViewerUsed::None:
      std::cout << "none\n";
      break;
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("viewtool", "viewtool --data DIR FILE",
                    "the viewers' outside-tool hand-over: tool=PATH (started with FILE as its one argument) "
                    "or associated=URL",
                    pmdev::AppKind::Core, {}, RunViewTool);
PELMORA_DEV_COMMAND("opentool", "opentool --data DIR FILE [--teacher]",
                    "OpenWithViewerTool with outside tools allowed: tool=PATH after the tool ended, "
                    "builtin=CLASS or none",
                    pmdev::AppKind::Core, {"teacher"}, RunOpenTool);
