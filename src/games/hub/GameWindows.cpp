/*
 * Keeps one table of play routines for the whole program and answers lookups by kind with a
 * pointer or null.
 */
#include "games/hub/GameWindows.h"

#include <map>

namespace pm::games {
namespace {
std::map<int, GamePlayRoutine>& Registry() {
  // Built on first use, so a registration during static initialisation finds it ready.
  static std::map<int, GamePlayRoutine> registry;
  return registry;
}

}  // namespace

void RegisterGameWindow(int kind, GamePlayRoutine routine) { Registry()[kind] = std::move(routine); }
void UnregisterGameWindow(int kind) { Registry().erase(kind); }

// The pointer leads into the table and is dead once the kind is unregistered.
const GamePlayRoutine* FindGameWindow(int kind) {
  auto it = Registry().find(kind);
  return it == Registry().end() ? nullptr : &it->second;
}

const PlayRoutineInfo* FindPlayRoutine(int kind) {
  const GameKindInfo* info = FindGameKind(kind);
  return info && !info->play.captionSuffix.empty() ? &info->play : nullptr;
}

}  // namespace pm::games
