#include "games/hub/GameWindows.h"

#include <array>
#include <map>

namespace pm::games {
namespace {
std::map<int, GamePlayRoutine>& Registry() {
  static std::map<int, GamePlayRoutine> registry;
  return registry;
}

constexpr std::array<PlayRoutineInfo, 8> kPlayRoutines{{
    {1, " ＰＫ対決", -1, false, false, false, false},
    {2, " かくれんぼ対決", -1, false, false, false, false},
    {3, " かけっこ対決", 1, false, false, true, true},
    {4, " ゴルフ対決", 1, true, true, true, true},
    {5, " まと当て対決", 0, true, true, true, true},
    {6, " ハードル対決", 2, true, true, true, true},
    {7, " 野球対決", 2, true, true, true, false},
    {8, " サッカー対決", 1, true, true, true, false},
}};
}  // namespace

void RegisterGameWindow(int kind, GamePlayRoutine routine) { Registry()[kind] = std::move(routine); }
void UnregisterGameWindow(int kind) { Registry().erase(kind); }

const GamePlayRoutine* FindGameWindow(int kind) {
  auto it = Registry().find(kind);
  return it == Registry().end() ? nullptr : &it->second;
}

const PlayRoutineInfo* FindPlayRoutine(int kind) {
  for (const PlayRoutineInfo& info : kPlayRoutines)
    if (info.kind == kind) return &info;
  return nullptr;
}

}  // namespace pm::games
