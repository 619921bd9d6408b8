/*
 * Passes the match's sound requests to the game sounds and its result to the hub state.
 */
#include "ballgames/soccer/SoccerHubHost.h"

namespace pm::soccer {

bool SoccerHubHost::PlaySound(std::string_view name) {
  if (!sounds_) return true;
  std::string sound(name);
  // The cheer goes through Cheer instead of Effect, and false tells the caller it did not start.
  if (sound == "KANSEI") return sounds_->Cheer(sound, games::SoundWay::IfFree).started;
  bool ifFree = sound == "OPENING" || sound == "WHISTLE" || sound == "WHISTLE3";
  return sounds_->Effect(sound, ifFree ? games::SoundWay::IfFree : games::SoundWay::Cut).started;
}

int SoccerHubHost::GameModeBits() { return games::GameModeBits(hub_); }

void SoccerHubHost::ReportResult(const std::string& digits, int code) {
  hub_.ResultDigits = digits;
  hub_.ResultCode = code;
}

}  // namespace pm::soccer
