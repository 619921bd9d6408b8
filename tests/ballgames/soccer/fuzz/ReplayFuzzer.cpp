// libFuzzer target: the soccer replay reader on arbitrary bytes, and the
// match loading what it read into its ring and goal list. Any crash, hang or
// sanitizer report is a fault; results are not checked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ballgames/soccer/SoccerMatch.h"
#include "ballgames/soccer/SoccerReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const int last = size > 0 ? static_cast<int>(data[0] % 4) - 1 : -1;
  const pm::soccer::ReplayRead r = pm::soccer::ReadReplayFile(bytes, last);
  for (const pm::soccer::ReplayScene& s : r.scenes) {
    (void)pm::soccer::SceneClockText(s);
    (void)pm::soccer::SceneEntryText(s);
  }
  // What the window does with a loaded file: every scene into the goal
  // list, one scene into the ring, its first frame applied.
  pm::soccer::SoccerMatch match([](int) { return 0; });
  match.GoalSceneStream = bytes;
  match.LoadGoalReplay(-1);
  if (!match.GoalList.empty() && match.LoadGoalReplay(static_cast<int>(match.GoalList.size()) - 1)) {
    match.ApplyReplayFrame(true);
    match.ApplyReplayFrame(true);
  }
  (void)pm::soccer::BuildReplayDisplayName(bytes, last + 1);
  (void)pm::soccer::ParseReplayIndex(bytes);
  return 0;
}
