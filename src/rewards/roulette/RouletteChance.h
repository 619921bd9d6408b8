#pragma once
// The roulette chance of a finished run (`RunRouletteChance`): the quality
// gate, the window shown once per chance with its titles and sounds, the
// extra chances, the pupil's no-more-roulette choice and the straight news.
// The spins and extra chances are the title animation's, so its frames
// award the items once the chance is over.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "rewards/roulette/RouletteSpin.h"
#include "rewards/roulette/RouletteWindow.h"

namespace pm {

struct SettingsValues;
class TitleAnimation;

struct RouletteChanceHost {
  TitleAnimation* animation = nullptr;
  std::function<const SettingsValues&()> settings;
  std::function<RouletteRunFacts()> runFacts;
  std::function<void(int kind, const std::string& text)> addNews;
  std::function<void(int kind, const std::string& text)> addNewsTalk;
  std::function<void()> hideRecordsPanel;
  RandomBelow random;
  QWidget* mainWindow = nullptr;
  RouletteWindowHost window;
  // Shows the window modally (exec); tests script the window here.
  std::function<void(RouletteWindow&)> showModal;
};

class RouletteChance {
 public:
  explicit RouletteChance(RouletteChanceHost host);
  ~RouletteChance();

  void RunRouletteChance();
  // "RURETCHANCE" the first time after a test-mode run starts,
  // "ZENKOKUENTRY" afterwards.
  void PlayChanceSound();
  // The window, made at its first use.
  RouletteWindow& Window();
  bool WindowShown() const { return window_ && window_->isVisible(); }
  RouletteSpin& Spin() { return *spin_; }

  // The pupil's "以後，ルーレットチャンスをしない" (until the next player
  // change, which takes it from the setting again).
  bool NoMoreRoulette = false;
  int ChanceSounds = 0;

 private:
  RouletteChanceHost host_;
  std::unique_ptr<RouletteSpin> spin_;
  std::unique_ptr<RouletteWindow> window_;
};

}  // namespace pm
