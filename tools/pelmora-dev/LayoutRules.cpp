// What the layout check looks at besides each window as its shot shows it,
// and what it lets pass.
#include "LayoutCheck.h"

namespace pmdev_layout {

// The states a full run shows besides each class as its shot shows it: the
// pages of a window that only an option of its shot brings up.
const std::vector<QStringList>& ExtraStates() {
  static const std::vector<QStringList> states = {
      {"TForm1.rest", "--rest", "items"},
      {"TForm1.rest", "--rest", "league"},
      {"TForm1.rest", "--rest", "map"},
      {"TForm1.rest", "--rest", "winners"},
  };
  return states;
}

// The states whose texts are set after the window is shown: a challenge
// chosen, a run ended, a guide step, boxes shown (the news page, TForm1.news,
// shows the news of the folder given with --data). A full run checks them
// besides the classes and the states above.
const std::vector<QStringList>& TextStates() {
  static const std::vector<QStringList> states = {
      {"TForm1.finished", "--finished", "plain"},
      {"TForm1.finished", "--finished", "best"},
      {"TFormRuretChance.straight"},
      {"TForm1", "--guide", "0"},
      {"TMessageBox"},
  };
  return states;
}

// Overlaps the windows have on purpose. Each entry: the window class (empty:
// any), the two siblings' names (in either order), and why.
const std::vector<OverlapException>& OverlapExceptions() {
  static const std::vector<OverlapException> list = {
      // The title animation strips start 10 px above the records panel's top
      // (the time strip's top); the panel covers the rest of them.
      {"TForm1", "pnKojinKiroku", "imAnime0", "title strip under the records panel"},
      {"TForm1", "pnKojinKiroku", "imAnime1", "title strip under the records panel"},
      // The item picture is drawn right of the list; its left margin lies
      // under the list.
      {"TForm1", "memoFruit", "imFruitBack", "item picture's margin under the list"},
  };
  return list;
}

// Shots that lay their window out for a screen of their own, larger than the
// one checked: the window may reach outside the screen.
bool OwnScreenSize(const QString& target) {
  // The banner and advertisement shots lay the main window out for a
  // 1440 x 900 screen, wide enough for the banners and frames beside it.
  if (target == QLatin1String("TForm1.banner") || target == QLatin1String("TForm1.ads")) return true;
  // The bare main screen is laid out for a 1024 x 768 screen of its shot's
  // own, and the editor's shot fixes it at 1024 x 740, both without regard to
  // the window frame.
  return target == QLatin1String("TMainScreen") || target == QLatin1String("TFormEditor");
}

// Controls placed or captioned so on purpose: the window class, the control
// and why.
const std::vector<ControlException>& ControlExceptions() {
  static const std::vector<ControlException> list = {
      // The recommendation radio buttons show only their number: the
      // clickable star labels beside them cover the captions' stars.
      {"TFormHyouka", "rb1", "stars covered by the star label"},
      {"TFormHyouka", "rb2", "stars covered by the star label"},
      {"TFormHyouka", "rb3", "stars covered by the star label"},
      {"TFormHyouka", "rb4", "stars covered by the star label"},
  };
  return list;
}

}  // namespace pmdev_layout
