// picfit --picture WxH --work WxH --base WxH --frame WxH --bars WxH [in|out|reset …]:
// the picture viewer's arithmetic → after showing and after each step
// "view=WxH delta=D window=WxH at=X,Y".
#include <iostream>

#include "Command.h"
#include "editor/viewers/PictureFit.h"

namespace {

// Runs the viewer's fit and zoom arithmetic without opening a window. The size options fill the
// metrics of one PictureFit, which then loads the picture size and fits it to the work area. The
// positional words are applied in order to that same object, so each printed line shows the
// combined effect of the steps so far.
QSize SizeOption(const pmdev::Args& args, const char* name, QSize fallback) {
  if (!args.has(name)) return fallback;
  const std::string text = args.get(name);
  // The text is cut at the first "x": "1024x768" gives 1024 and 768, while "800" is refused.
  const std::size_t x = text.find('x');
  if (x == std::string::npos) throw pmdev::UsageError(std::string("--") + name + " takes WxH");
  return {pmdev::IntArgument(text.substr(0, x), name), pmdev::IntArgument(text.substr(x + 1), name)};
}

void Print(const pm::PictureFit& fit) {
  const QSize window = fit.WindowSize();
  // The place depends on the window size, so the size is worked out first and passed in.
  const QPoint at = fit.WindowPosition(window);
  std::cout << "view=" << fit.ViewWidth << 'x' << fit.ViewHeight << " delta=" << fit.ZoomDelta
            << " window=" << window.width() << 'x' << window.height() << " at=" << at.x() << ',' << at.y()
            << '\n';
}

int RunPicFit(pmdev::Args& args) {
  pm::PictureFit fit;
  const QSize picture = SizeOption(args, "picture", QSize());
  // A default QSize is -1 by -1 and so invalid, which is how a missing --picture is noticed.
  if (!picture.isValid()) throw pmdev::UsageError("--picture WxH is needed");
  const QSize work = SizeOption(args, "work", QSize(1024, 768));
  const QSize base = SizeOption(args, "base", QSize(520, 440));
  const QSize frame = SizeOption(args, "frame", QSize(16, 54));
  const QSize bars = SizeOption(args, "bars", QSize(16, 16));
  // Filled by position, width before height in each pair, so the order must match the members of
  // Metrics.
  fit.Metrics = {work.width(),  work.height(),  base.width(), base.height(),
                 frame.width(), frame.height(), bars.width(), bars.height()};
  fit.Load(picture.width(), picture.height());
  fit.FitToWork();
  Print(fit);
  for (const std::string& step : args.positional()) {
    if (step == "in")
      fit.ZoomIn(false);
    else if (step == "out")
      fit.ZoomOut(false);
    else if (step == "reset")
      fit.Reset();
    else
      throw pmdev::UsageError("steps are in, out and reset");
    // Printed step by step, so lines for earlier steps are already out when a later word is
    // refused.
    Print(fit);
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND(
    "picfit", "picfit --picture WxH [--work WxH] [--base WxH] [--frame WxH] [--bars WxH] [in|out|reset ...]",
    "the picture viewer's fit and zoom steps: view size, zoom delta, window size and place",
    pmdev::AppKind::None, {}, RunPicFit);
