#pragma once
// The soccer host's hub side on the game hub's state: the manual-play flag,
// the option index, the mode bits of the result code, the contest flag and
// the result hand-back. The window derives from it for sounds and drawing;
// headless drivers use it as it is.
#include <functional>
#include <string>

#include "ballgames/soccer/SoccerHost.h"
#include "games/GameHubState.h"
#include "games/GameSounds.h"

namespace pm::soccer {

class SoccerHubHost : public SoccerHost {
 public:
  // Without game sounds every sound counts as started and none plays.
  explicit SoccerHubHost(games::GameHubState& hub, games::GameSounds* sounds = nullptr)
      : hub_(hub), sounds_(sounds) {}

  // The opening, the whistles and the cheer start only while no sound
  // plays (so a whistle is tried again and a cheer is not cut off); the
  // other sounds cut the one that plays.
  bool PlaySound(std::string_view name) override;
  bool SoundPlaying() override { return sounds_ && sounds_->AnyPlaying(); }

  int GameModeBits() override;
  void ClearManualPlay() override { hub_.ManualPlay = 0; }
  void SetOptionIndex(int index) override { hub_.OptionIndex = static_cast<std::uint8_t>(index); }
  bool ContestFlag() override { return hub_.ContestGame; }
  void RecordPlayStart(const std::string& tag) override {
    if (onPlayStart) onPlayStart(tag);
  }
  void ReportResult(const std::string& digits, int code) override;

  // Where the contest start tag goes (the contest records; a driver prints
  // it).
  std::function<void(const std::string&)> onPlayStart;

 protected:
  games::GameHubState& hub_;
  games::GameSounds* sounds_;
};

}  // namespace pm::soccer
