/*
 * Hands a named game sound to the shared sound layer as a cheer or an effect and reports whether
 * it started.
 */
#include "ballgames/baseball/BaseballSounds.h"

#include <string>

namespace pm::baseball {

bool PlayBaseballSound(pm::games::GameSounds& sounds, std::string_view name) {
  const std::string text(name);
  if (name == "KANSEI") return sounds.Cheer(text).started;
  const auto way = name == "CHANGE" ? pm::games::SoundWay::IfFree : pm::games::SoundWay::Cut;
  return sounds.Effect(text, way).started;
}

}  // namespace pm::baseball
