#pragma once
// The game sounds on the program's media layer: the effect channel plays
// the file of the name in "画像と音声" when there is one, else the built-in
// WAVE. Without a sound device nothing is heard and nothing is waited for.
#include "games/GameSounds.h"

namespace pm::games {

class MediaGameSoundOutput final : public GameSoundOutput {
 public:
  SoundStart Play(const std::string& name, SoundWay way) override;
  bool AnyPlaying() override;
  static MediaGameSoundOutput& Instance();
};

}  // namespace pm::games
