#pragma once
// One tournament game played through the hub: the hub opens, the game's
// button is pressed, the game window is checked as it shows and left at
// once (a loss), and the hub's report is closed.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/HubTestSupport.h"

namespace pm::games::test {

struct HubPlay {
  bool seen = false;   // the game window showed
  int resultCode = 0;  // the hub's result code afterwards
};

template <class GameWindow>
HubPlay PlayOnceThroughTheHub(RecordingHost& host, int kind, const std::function<void(GameWindow&)>& check) {
  SeededGenerators generators{3};
  GameHubWindow hub{host, generators};
  GameHubRequest request;
  request.MatchLabel = "トーナメント戦";
  hub.Fill(request);
  HubPlay play;
  auto shownGame = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* g = qobject_cast<GameWindow*>(w); g && g->isVisible()) return g;
    return static_cast<GameWindow*>(nullptr);
  };
  WhenReady(
      &hub, [&] { return shownGame() != nullptr; },
      [&] {
        GameWindow* g = shownGame();
        play.seen = true;
        check(*g);
        GameResultWindow& win = hub.ResultWindow();
        WhenReady(
            &win, [&win] { return win.isVisible(); }, [&win] { win.close(); });
        g->close();
      });
  WhenReady(
      &hub, [&] { return hub.isVisible(); },
      [&] { QTest::mouseClick(hub.GameButton(kind), Qt::LeftButton); });
  hub.exec();
  UnregisterGameWindow(kind);
  play.resultCode = hub.Hub.ResultCode;
  return play;
}

}  // namespace pm::games::test
