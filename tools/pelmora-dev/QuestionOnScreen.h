// A test's question shown on a main window of its own, without a display:
// the window laid out as at start-up, the test loaded from its program folder
// (materials, pictures and sounds found there), and one question shown by the
// window's question display, pictures and all.
#pragma once

#include <memory>
#include <string>

#include "app/MainScreen.h"
#include "foundation/platform/Messages.h"
#include "markup/LoadedTest.h"
#include "settings/DataPaths.h"
#include "settings/SettingsValues.h"
#include "testrun/RunState.h"

namespace pmdev {

struct QuestionOnScreen {
  pm::SettingsValues settings;
  pm::DataPaths paths;
  pm::LoadedTest test;
  pm::TestRunState run;
  pm::ScreenModeState mode;
  pm::MainScreenHost host;
  pm::MessageTestHook messages;
  std::unique_ptr<pm::MainScreen> screen;

  // Lays out the window and loads the test in mode "check", "practice" or
  // "test"; false (the boxes on standard error) when the test does not load.
  bool Load(const std::string& testPath, const std::string& programFolder, const std::string& modeName);
  // Shows question `number` (from 1); a usage error when there is none.
  bool Show(long long number, bool hide);
};

// The program folder a test lies in: the nearest folder above it that holds
// "テスト素材", or the test's own folder.
std::string ProgramFolderNear(const std::string& testPath);

}  // namespace pmdev
