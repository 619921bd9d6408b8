/*
 * Gives the screen tests a real main screen whose surroundings they control. The fixture owns the
 * settings, paths, test, run and mode, and hands the screen pointers to them, so a test changes a
 * member and the screen sees it. Actions that leave the screen end up as names in a list instead
 * of being carried out.
 */
#pragma once
// A main screen on an injected 1024 x 768 screen with a 30-pixel panel at
// the bottom, holding its own settings, paths, test and run state.
#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFormLayout.h"
#include "app/MainKeyMap.h"
#include "app/MainScreen.h"
#include "app/QuestionDisplay.h"
#include "foundation/controls/ValueGauge.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "markup/LoadedTest.h"
#include "markup/TestLoader.h"
#include "settings/DataPaths.h"
#include "settings/SettingsValues.h"
#include "testrun/RunState.h"

namespace pm::screentest {

// Records every action the screen hands on.
class RecordingActions : public MainScreenActions {
 public:
  std::vector<std::string> names;
  void Run(KeyAction action, Qt::KeyboardModifiers) override { names.push_back(KeyActionName(action)); }
  void OpenMedia(int kind, const std::string& path) override {
    // Kind and path are joined into the name, so one string checks all of it, for example
    // OpenMedia:0:cat.bmp.
    names.push_back("OpenMedia:" + std::to_string(kind) + ":" + path);
  }
  void PlayQuestionSound() override { names.push_back("PlayQuestionSound"); }
};

inline ScreenFacts StandardScreen() {
  ScreenFacts f;
  f.screenWidth = 1024;
  f.screenHeight = 768;
  f.taskbarHeight = 30;
  f.taskbarWidth = 1024;
  f.taskbarEdge = 3;
  return f;
}

struct ScreenFixture {
  SettingsValues settings;
  DataPaths paths;
  LoadedTest test;
  TestRunState run;
  ScreenModeState mode;
  std::vector<std::string> answers;
  std::shared_ptr<RecordingActions> actions = std::make_shared<RecordingActions>();
  int statusBar = 0;
  // Declared last and so destroyed first: the screen holds pointers to the members above and must
  // not outlive them. For the same reason a fixture must stay where it was built.
  std::unique_ptr<MainScreen> screen;

  explicit ScreenFixture(const std::string& programFolder = "/nonexistent-program-folder") {
    // This switch belongs to the shared data store, not to the fixture, and stays on after the
    // fixture is gone.
    DataStore().MarkerCheckOff = true;
    paths = DataPaths::ForProgramFolder(programFolder);
    MainScreenHost host;
    host.settings = &settings;
    host.paths = &paths;
    host.test = &test;
    host.run = &run;
    host.mode = &mode;
    host.statusBarHeight = [this] { return statusBar; };
    host.actions = actions;
    screen = std::make_unique<MainScreen>(host);
    // The metrics come first, because the layout places the controls by them.
    ReadTaskbarMetrics(*screen, StandardScreen());
    LayoutMainForm(*screen);
    // Replaces chance by a fixed 0, so each run shows the same thing.
    screen->Display().random = [](int) { return 0; };
  }

  // Loads a test file and makes a run of all its questions in content order.
  bool Load(const std::string& path) {
    MessageTestHook hook;  // the body-error notice
    // Set before loading, as the loader is given the file through the test itself.
    test.testPath = path;
    TestLoadSettings load;
    load.materialFolder = paths.MaterialsFolder;
    if (!LoadTest(test, load)) return false;
    MakeRun();
    return true;
  }

  void MakeRun() {
    RunListRules rules;
    rules.practiceMode = true;
    rules.contentOrder = true;
    rules.lastCountItem = true;
    const int last = static_cast<int>(test.questionTable.size()) - 1;
    run.BuildRunQuestionList(0, last, test.noAnswerFlags, rules, [](int) { return 0; });
    // The gauge counts questions, not indexes: six questions give a last index of 5 and a maximum
    // of 6. An empty table gives -1 and 0.
    screen->progressGauge->ValueMax = last + 1;
    screen->progressGauge->SetValueRangeMax(last + 1);
  }
};

inline std::string Fixture(const std::string& name) {
  return std::string(PELMORA_FIXTURES) + "/screen/" + name;
}

}  // namespace pm::screentest
