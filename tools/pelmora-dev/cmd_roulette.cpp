// roulette spin --slots LIST --challenge rankup|straight --kind K
//   --stop-after N --threshold D: one spin of the roulette over the slots in
//   use (LIST: their kinds, -1 for none) with the stop threshold draw D
//   (0-9) and N ticks before "ストップ"; prints marker=, slots= (the slots in
//   use after the spin), rankup=0|1, bonusfinal= and ticks= (the ticks after
//   the stop until the timer stops).
#include <iostream>

#include "Command.h"
#include "foundation/text/Fields.h"
#include "rewards/roulette/RouletteSpin.h"

namespace {

int RunRoulette(pmdev::Args& args) {
  if (args.at(0) != "spin") throw pmdev::UsageError("roulette: unknown action " + args.at(0));
  pm::ItemBoard board;
  const std::string list = args.get("slots");
  const int count = list.empty() ? 0 : pm::CountFields(',', list);
  if (count > pm::kItemSlotCount) throw pmdev::UsageError("roulette: at most 40 slots");
  for (int i = 0; i < count; ++i)
    board.ItemSlot[static_cast<std::size_t>(i)].Item =
        static_cast<int>(pmdev::IntArgument(pm::GetField(',', list, i), "slots"));
  board.SlotsInUse = count;
  const std::string c = args.get("challenge", "rankup");
  if (c != "rankup" && c != "straight") throw pmdev::UsageError("roulette: --challenge rankup|straight");
  const int threshold = static_cast<int>(args.getInt("threshold", 0));
  if (threshold < 0 || threshold > 9) throw pmdev::UsageError("roulette: --threshold 0-9");
  const pm::ScriptedSpin r = pm::RunScriptedSpin(
      board, c == "rankup" ? pm::RouletteChallenge::Rankup : pm::RouletteChallenge::Straight,
      static_cast<int>(args.getInt("kind", 0)), static_cast<int>(args.getInt("stop-after", 0)), threshold);
  std::cout << "marker=" << r.marker << "\n";
  std::cout << "slots=";
  for (int i = 0; i < count; ++i)
    std::cout << (i ? "," : "") << board.ItemSlot[static_cast<std::size_t>(i)].Item;
  std::cout << "\n";
  std::cout << "rankup=" << (r.rankup ? 1 : 0) << "\n";
  std::cout << "bonusfinal=" << r.bonusFinal << "\n";
  std::cout << "ticks=" << r.ticksAfterStop << "\n";
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND(
    "roulette",
    "roulette spin --slots LIST --challenge rankup|straight --kind K --stop-after N --threshold D",
    "runs one spin of the roulette chance over the item slots", pmdev::AppKind::Core, {}, RunRoulette);
