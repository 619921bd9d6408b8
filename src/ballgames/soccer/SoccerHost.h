#pragma once
// What the soccer match needs of the window that shows it: sounds, the
// pauses of the loop, drawing, whether goal replays are shown (the match
// keeps the ring itself) and the hand-back of the result to the game hub. Every default does nothing and
// costs no time, so a match runs headless with the plain host.
#include <string>
#include <string_view>

namespace pm::soccer {

class SoccerHost {
 public:
  virtual ~SoccerHost() = default;

  // Starts a sound resource ("WHISTLE", "KICK", ...); false when it could not
  // be started while sounds are on. Without a sound device a sound counts as
  // started, so the match never waits for one.
  virtual bool PlaySound(std::string_view /*name*/) { return true; }
  // True while any sound is still playing (the final whistle's wait).
  virtual bool SoundPlaying() { return false; }
  // A blocking pause of the loop in milliseconds.
  virtual void Pause(int /*milliseconds*/) {}
  virtual void DrawScene() {}
  // True while one of the time or control lists is dropped down.
  virtual bool ListOpen() { return false; }
  virtual void SetPitchCursor(bool /*block*/) {}
  // The loop timer's interval (107 ms in play, 200 ms for a replay).
  virtual void SetInterval(int /*milliseconds*/) {}

  // The after-goal replay is switched on: its frames are shown, and the
  // pause before the next kick-off is longer.
  virtual bool ReplaysOn() { return false; }

  // The game hub: the mode bits of the result code, the manual-play flag,
  // the option index, the contest start tag and the end of the game.
  // Without a hub the plain host keeps the two values the mode bits are
  // made of.
  virtual int GameModeBits() { return (manualPlay_ ? 0 : 0x0800) + (optionIndex_ << 8); }
  virtual void ClearManualPlay() { manualPlay_ = false; }
  virtual void SetOptionIndex(int index) { optionIndex_ = index; }
  virtual bool ContestFlag() { return false; }
  virtual void RecordPlayStart(const std::string& /*tag*/) {}
  virtual void ReportResult(const std::string& /*digits*/, int /*code*/) {}

 private:
  bool manualPlay_ = true;
  int optionIndex_ = 0;
};

// The outcome of one penalty kick inside the match: whether it went in, the
// shot's row (-1 the kicker's left, 0, +1), its height (not used by the
// match) and the goalkeeper's dive (-1, 0, +1).
struct PenaltyOutcome {
  bool goal = false;
  int row = 0;
  int height = 0;
  int dive = 0;
};

// Decides a penalty kick of the match. The window shows the penalty-kick
// game in its one-kick mode; headless a plain draw stands in.
class PenaltyKickResolver {
 public:
  virtual ~PenaltyKickResolver() = default;
  virtual PenaltyOutcome Resolve(int kickingTeam) = 0;
};

}  // namespace pm::soccer
