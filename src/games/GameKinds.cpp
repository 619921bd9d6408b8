/*
 * Looks games up in kGameKinds by kind number, enabled bit or shot class; a compile-time check
 * keeps the list in kind order, which the lookup by index relies on.
 */
#include "games/GameKinds.h"

namespace pm::games {
namespace {
// The list is by GameKind - 1.
constexpr bool ListedByKind() {
  for (std::size_t i = 0; i < kGameKinds.size(); ++i)
    if (kGameKinds[i].kind != static_cast<int>(i) + 1) return false;
  return true;
}
static_assert(ListedByKind());
}  // namespace

const GameKindInfo* FindGameKind(int kind) {
  // The range check comes first: kind 0 would otherwise turn into a huge index.
  if (kind < 1 || kind > static_cast<int>(kGameKinds.size())) return nullptr;
  return &kGameKinds[static_cast<std::size_t>(kind - 1)];
}

std::string_view GameKindName(int kind) {
  const GameKindInfo* info = FindGameKind(kind);
  return info ? info->name : std::string_view{};
}

bool IsQuickGame(int kind) {
  const GameKindInfo* info = FindGameKind(kind);
  return info && info->quick;
}

const std::vector<int>& QuickGameKinds() {
  static const std::vector<int> kinds = [] {
    std::vector<int> out;
    for (const GameKindInfo& info : kGameKinds)
      if (info.quick) out.push_back(info.kind);
    return out;
  }();
  return kinds;
}

int KindOfEnabledBit(int bit) {
  for (const GameKindInfo& info : kGameKinds)
    if (info.enabledBit == bit) return info.kind;
  return 0;
}

const GameKindInfo* FindGameKindByShot(std::string_view shotClass) {
  // Best of three has an empty shot, so an empty name would otherwise match its entry.
  if (shotClass.empty()) return nullptr;
  for (const GameKindInfo& info : kGameKinds)
    if (info.shot == shotClass) return &info;
  return nullptr;
}

}  // namespace pm::games
