// The practice-end window in both kinds: "PracticeEndWindow" a completed
// practice at the best level (trophies, the mascots of the first frame),
// "PracticeEndWindow.wrong" the wrong-answer end with its tear drops.
#include <QColor>

#include "Command.h"
#include "app/ScreenPictures.h"
#include "app/ScreenSettings.h"
#include "testrun/PracticeEndWindow.h"

namespace {

std::vector<QImage> Mascots() {
  return pm::MakeCharacterFrames(QImage(), pm::BuiltinPicture("MAIN_CHARA"), [](int) { return 0; });
}

QWidget* MakePracticeEnd(bool completed) {
  auto* form = new pm::PracticeEndWindow();
  const pm::PracticeEndView view =
      completed ? pm::CompletedPracticeView("100%", 10, 10) : pm::WrongAnswerEndView();
  form->Prepare(view, "ＭＳ Ｐゴシック", completed ? QColor(0xFF, 0xFF, 0xE0) : QColor(Qt::magenta),
                Mascots(), [](int n) { return n > 1 ? 1 : 0; });
  form->frameTimerTick();
  form->setWindowTitle(QString::fromStdString(view.caption));
  return form;
}

}  // namespace

PELMORA_DEV_WINDOW("TFormRensyuuEnd", [](const std::string&) -> QWidget* { return MakePracticeEnd(true); });
PELMORA_DEV_WINDOW("TFormRensyuuEnd.wrong",
                   [](const std::string&) -> QWidget* { return MakePracticeEnd(false); });

// "MainWindow.start": the main window of the program folder --data with its
// first test at the test-mode start screen, player "たろう" (小１).
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>

#include "app/MainWindow.h"
#include "foundation/platform/Messages.h"
#include "markup/TestLoader.h"

PELMORA_DEV_WINDOW("TForm1.start", [](const std::string& dataDir) -> QWidget* {
  const std::string folder = dataDir.empty() ? QDir::currentPath().toStdString() : dataDir;
  pmdev::UseProgramFolderMarker(folder);
  pm::StartOptions options;
  options.programFolder = folder;
  options.server = true;
  auto* form = new pm::MainWindow(options);
  pm::MainScreen& s = *form->Screen();
  s.btPlayer->setText(QStringLiteral("たろう"));
  form->State().CurrentUser.Name = "たろう";
  form->State().CurrentUser.Year = 1;
  form->State().CurrentUser.ClassNumber = 1;
  QDirIterator it(QString::fromStdString(folder + "/テスト"), {QStringLiteral("*.txt")}, QDir::Files,
                  QDirIterator::Subdirectories);
  QStringList tests;
  while (it.hasNext()) tests << it.next();
  tests.sort();
  if (!tests.isEmpty()) {
    pm::MessageTestHook boxes;
    pm::LoadedTest& test = form->Test();
    test.testPath = tests.front().toStdString();
    if (pm::LoadTest(test, pm::TestLoadSettings{})) {
      s.edTitle->setText(QString::fromStdString(test.title));
      for (int n : test.offeredCounts) s.askCountCombo->addItem(QString::number(n));
      s.askCountCombo->setCurrentIndex(test.questionCountIndex);
    }
  }
  form->show();
  form->Course().ShowTestModeStart(false);
  form->Course().LoadRecordRanking();
  return form;
});
