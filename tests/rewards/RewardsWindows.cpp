// The rewards' windows driven with keys and clicks on the offscreen
// platform: the news page, the title animation, the rest-time panel, the
// roulette window and the league table window, each in its own file.
#include <QApplication>

#include "rewards/RewardsWindowTests.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int failed = 0;
  failed += RunNewsPageTests(argc, argv);
  failed += RunTitleAnimationTests(argc, argv);
  failed += RunRestTimePanelTests(argc, argv);
  failed += RunRouletteWindowTests(argc, argv);
  failed += RunGameDataWindowTests(argc, argv);
  return failed;
}
