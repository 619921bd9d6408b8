// The practice-end window in both kinds: "TFormRensyuuEnd" a completed
// practice at the best level (trophies, the mascots of the first frame),
// "TFormRensyuuEnd.wrong" the wrong-answer end with its tear drops.
#include <QColor>

#include "Command.h"
#include "app/ScreenPictures.h"
#include "app/ScreenSettings.h"
#include "testrun/TFormRensyuuEnd.h"

namespace {

std::vector<QImage> Mascots() {
  return pm::MakeCharacterFrames(QImage(), pm::BuiltinPicture("MAIN_CHARA"), [](int) { return 0; });
}

QWidget* MakePracticeEnd(bool completed) {
  auto* form = new pm::TFormRensyuuEnd();
  const pm::PracticeEndView view =
      completed ? pm::CompletedPracticeView("100%", 10, 10) : pm::WrongAnswerEndView();
  form->Prepare(view, "ＭＳ Ｐゴシック", completed ? QColor(0xFF, 0xFF, 0xE0) : QColor(Qt::magenta),
                Mascots(), [](int n) { return n > 1 ? 1 : 0; });
  form->tm1Timer();
  form->setWindowTitle(QString::fromStdString(view.caption));
  return form;
}

}  // namespace

PELMORA_DEV_WINDOW("TFormRensyuuEnd", [](const std::string&) -> QWidget* { return MakePracticeEnd(true); });
PELMORA_DEV_WINDOW("TFormRensyuuEnd.wrong",
                   [](const std::string&) -> QWidget* { return MakePracticeEnd(false); });
