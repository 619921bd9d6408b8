#include "trip/MascotRemarks.h"

#include "foundation/datastore/DataFileStore.h"
#include "rewards/News.h"
#include "rewards/RestPoints.h"
#include "rewards/TextLines.h"

namespace pm {

std::vector<std::string> MakeMascotRemarks(const MascotRemarkFacts& f) {
  std::vector<std::string> list;
  auto add = [&list](const char* first, const char* second) {
    list.emplace_back(first);
    list.emplace_back(second);
  };
  if (f.radars <= 0)
    add("レーダーが", "ありませ～ん");
  else if (f.radars <= 3)
    add("レーダーが", "ピンチです～");
  else if (f.radars <= 9)
    add("レーダーの準備を", "しておこうかな");
  else
    add("レーダーの準備は", "バッチリで～す！");

  // A place whose story offered a dig (911-916).
  if (f.code >= 911 && f.code <= 916) {
    if (f.points < f.digPoints)
      add("宝物の発掘，", "できるかな？");
    else
      add("宝物の発掘が", "できますよー");
  } else if (f.points < f.travelPoints) {
    add("次の旅行地に", "行きたいなぁ");
  } else {
    add("次の旅行地に", "行けま～す");
  }

  // Rare items count only while the weights keep them rare.
  if (f.holders[8] > 0 && IsRareItem(f.itemWeights, 8)) add("9番アイテムを", "持ってる人がいるよ");
  if (f.holders[9] > 0 && IsRareItem(f.itemWeights, 9)) add("すごー！最終アイテム", "ゲットしてるしー！");

  static const char* const kStraights[6][2] = {
      {"ストレート5を", "ゲットした人がいるよ"},
      {"すごー！ストレート6を", "持ってる人がいる～"},
      {"驚きー！ストレート7", "ゲットしてるし～！"},
      {"でたー！ストレート8", "誰かゲットしてま～す！"},
      {"奇跡ー！ストレート9！", "ストレート9！ストレート9！"},
      {"ありえない～！ストレート10だ！", "ストレート10だ！ストレート10だ！！"},
  };
  for (int k = 0; k < 6; ++k)
    if (f.holders[static_cast<std::size_t>(10 + k)] > 0) add(kStraights[k][0], kStraights[k][1]);

  // The news talk file holds two lines per event, the newest last.
  if (f.newsTalkPath.empty() || FileAge(f.newsTalkPath) < 0) return list;
  const std::vector<std::string> talk = SplitRestTimeLines(ReadRawFile(f.newsTalkPath));
  if (talk.size() < 2) return list;
  // The last even index whose partner exists: an odd last line is dropped.
  for (std::size_t i = (talk.size() - 2) & ~std::size_t{1};; i -= 2) {
    if (list.size() > 41) break;
    list.push_back(talk[i]);
    list.push_back(talk[i + 1]);
    if (i == 0) break;
  }
  return list;
}

}  // namespace pm
