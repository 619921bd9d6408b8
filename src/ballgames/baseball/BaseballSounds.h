#pragma once
// The baseball game's sounds on the games' sound layer: what a window's
// BaseballHost::PlaySound hands on.
#include <string_view>

#include "games/GameSounds.h"

namespace pm::baseball {

// "KANSEI" is a cheer, the rest are effects. "CHANGE" starts only when no
// sound plays, so the game asks again until it has started; the others cut
// the sound that plays. True when the sound counts as started (always
// without a device).
bool PlayBaseballSound(pm::games::GameSounds& sounds, std::string_view name);

}  // namespace pm::baseball
