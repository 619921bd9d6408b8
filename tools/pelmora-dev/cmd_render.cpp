// render TESTFILE N OUT.png [--mode check|practice|test] [--hide] [--seed S]
//        [--width W] [--height H]
// Question N of a test shown by the main window's question display (answer
// frames or shown answers, hints, choices, word groups, the explanation in
// check mode, question pictures in place) on a question view of W × H, saved
// as PNG. Materials are found in the program folder the test lies in.
#include <QImage>
#include <QLabel>
#include <iostream>
#include <memory>
#include <random>

#include "Command.h"
#include "QuestionOnScreen.h"
#include "app/QuestionDisplay.h"

namespace {

int RunRender(pmdev::Args& args) {
  const std::string testPath = args.at(0);
  const long long number = pmdev::IntArgument(args.at(1), "N");
  const std::string out = args.at(2);
  const std::string mode = args.get("mode", "check");
  const bool hide = args.has("hide") || mode != "check";
  const int width = static_cast<int>(args.getInt("width", 800));
  const int height = static_cast<int>(args.getInt("height", 420));
  if (width < 100 || height < 50)
    throw pmdev::UsageError("--width must be at least 100 and --height at least 50");

  auto shown = std::make_unique<pmdev::QuestionOnScreen>();
  if (!shown->Load(testPath, pmdev::ProgramFolderNear(testPath), mode)) return 1;
  auto rng = std::make_shared<std::mt19937>(static_cast<std::uint32_t>(args.getInt("seed", 1)));
  shown->screen->Display().random = [rng](int n) {
    return n <= 1 ? 0 : static_cast<int>((*rng)() % static_cast<unsigned>(n));
  };
  // The view and its picture at the size asked for.
  shown->screen->questionView->resize(width, height);
  shown->screen->QuestionViewPicture() = QImage(width, height, QImage::Format_RGB32);
  shown->Show(number, hide);
  if (!shown->screen->QuestionViewPicture().save(QString::fromStdString(out), "PNG")) {
    std::cerr << "pelmora-dev render: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND(
    "render",
    "render TESTFILE N OUT.png [--mode check|practice|test] [--hide] [--seed S] [--width W] [--height H]",
    "question N of a test as the main window shows it, pictures in place, as PNG", pmdev::AppKind::Gui,
    {"hide"}, RunRender);
