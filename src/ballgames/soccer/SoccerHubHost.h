#pragma once
// The soccer host's hub side on the game hub's state: the manual-play flag,
// the option index, the mode bits of the result code, the contest flag and
// the result hand-back. The window derives from it for sounds and drawing;
// headless drivers use it as it is.
#include <functional>
#include <string>

#include "ballgames/soccer/SoccerHost.h"
#include "games/GameHubState.h"

namespace pm::soccer {

class SoccerHubHost : public SoccerHost {
 public:
  explicit SoccerHubHost(games::GameHubState& hub) : hub_(hub) {}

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
};

}  // namespace pm::soccer
