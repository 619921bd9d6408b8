// The main screen for `shot`: on a program folder (--data DIR) its settings
// file is applied and the first test found under "テスト" is loaded and its
// first question shown in practice mode, answers behind frames.
#include <QApplication>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <iostream>
#include <memory>

#include "Command.h"
#include "app/MainFormLayout.h"
#include "app/MainScreen.h"
#include "app/QuestionDisplay.h"
#include "app/ScreenSettings.h"
#include "foundation/controls/ValueGauge.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "markup/LoadedTest.h"
#include "markup/TestLoader.h"
#include "settings/DataPaths.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"
#include "testrun/RunState.h"

namespace {

// What the screen holds on to while `shot` grabs it.
struct ShotState {
  pm::SettingsValues settings;
  pm::DataPaths paths;
  pm::LoadedTest test;
  pm::TestRunState run;
  pm::ScreenModeState mode;
  std::vector<std::string> answers;
};

// The host's pointers lead into the ShotState. It lives on the heap, so those addresses stay good
// when its unique_ptr moves into state_, and it is freed together with the screen.
class ShotScreen : public pm::MainScreen {
 public:
  ShotScreen(std::unique_ptr<ShotState> state, pm::MainScreenHost host)
      : pm::MainScreen(std::move(host)), state_(std::move(state)) {}

 private:
  std::unique_ptr<ShotState> state_;
};

// QDirIterator promises no order, so the full paths are collected and sorted before the first is
// taken. The sort compares characters, not numbers: a folder "10 x" comes before "9 y" because '1'
// is less than '9'. With no .txt file below the folder the result is an empty string.
std::string FirstTest(const std::string& folder) {
  QStringList found;
  QDirIterator it(QString::fromStdString(folder), {QStringLiteral("*.txt")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) found << it.next();
  found.sort();
  return found.isEmpty() ? std::string() : found.first().toStdString();
}

QWidget* MakeScreen(const std::string& dataDir) {
  pm::DataStore().MarkerCheckOff = true;
  // No box may wait for an answer on the offscreen platform: their texts go
  // to standard error.
  pm::MessageTestHook messages;
  auto state = std::make_unique<ShotState>();
  ShotState& s = *state;
  if (!dataDir.empty()) {
    s.paths = pm::DataPaths::ForProgramFolder(dataDir);
    // If the file can't be read, s.settings keeps its default values and these are applied to the
    // screen below.
    if (auto ini = pm::ReadSettingsFile(s.paths.StandardSettingsFile)) {
      pm::SettingsReadContext context;
      context.TestsFolder = s.paths.TestsFolder;
      context.PicturesSoundsFolder = s.paths.PicturesSoundsFolder;
      context.Today = QDate::currentDate();
      // Each font is reported as installed, so this answer doesn't depend on the fonts of the
      // machine.
      context.IsFontInstalled = [](const std::string&) { return true; };
      context.FileExists = [](const std::string& path) {
        return QFileInfo::exists(QString::fromStdString(path));
      };
      s.settings = pm::ReadSettingsValues(*ini, context);
    }
  }
  pm::MainScreenHost host;
  host.settings = &s.settings;
  host.paths = &s.paths;
  host.test = &s.test;
  host.run = &s.run;
  host.mode = &s.mode;
  host.statusBarHeight = [] { return 0; };
  // The next line empties state, but the object itself stays where it is, so raw and s still reach
  // it.
  ShotState* raw = state.get();
  auto* screen = new ShotScreen(std::move(state), host);
  pm::ScreenFacts facts;
  // Fixed sizes keep the facts given here independent of the real desktop.
  facts.screenWidth = 1024;
  facts.screenHeight = 768;
  facts.taskbarHeight = 30;
  pm::ReadTaskbarMetrics(*screen, facts);
  pm::ApplySettingsToScreen(*screen);

  const std::string testPath = dataDir.empty() ? std::string() : FirstTest(raw->paths.TestsFolder);
  if (!testPath.empty()) {
    pm::TestLoadSettings load;
    load.materialFolder = raw->paths.MaterialsFolder;
    raw->test.testPath = testPath;
    // LoadTest fills raw->test in place, so testPath must be set first. If it fails, the screen is
    // returned with the settings applied but no question.
    if (pm::LoadTest(raw->test, load)) {
      screen->btPlayer->setText(QStringLiteral("たろう"));
      screen->edTitle->setText(QString::fromStdString(raw->test.title));
      screen->questionCountEdit->setText(QString::number(raw->test.questionCount));
      raw->mode.practiceMode = true;
      pm::RunListRules rules;
      rules.practiceMode = true;
      rules.contentOrder = true;
      rules.lastCountItem = true;
      // Index of the last table entry: 12 entries give last = 11 and a gauge maximum of 12.
      const int last = static_cast<int>(raw->test.questionTable.size()) - 1;
      // The draw function returns 0 at each call, so nothing drawn through it varies between
      // shots.
      raw->run.BuildRunQuestionList(0, last, raw->test.noAnswerFlags, rules, [](int) { return 0; });
      screen->progressGauge->ValueMax = last + 1;
      screen->progressGauge->SetValueRangeMax(last + 1);
      // Must be set before ShowQuestion, so that its draws are fixed too.
      screen->Display().random = [](int) { return 0; };
      screen->Display().ShowQuestion(raw->answers, 0, true, true);
    }
  }
  // The hook is local to this function, so its texts have to be written out before the return.
  for (const std::string& text : messages.texts()) std::cerr << text << "\n";
  return screen;
}

}  // namespace

PELMORA_DEV_WINDOW("TMainScreen", [](const std::string& dataDir) -> QWidget* { return MakeScreen(dataDir); });
