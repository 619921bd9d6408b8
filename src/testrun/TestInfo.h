#pragma once
// What the test selection shows of a test when it is clicked: its rule
// line, the counts, the parcel history and the date of its last change.
#include <cstdint>
#include <string>

namespace pm {

struct TestSelectionInfo {
  bool readable = true;         // false: "[E01]", nothing else shown
  std::string testUpdate;       // `lbTestUpdate`: "yy/mm/dd" of the last write
  std::string rule;             // `edTestRule`
  bool ruleWarning = false;     // `edTestRule` light red (0xA0A0FF)
  std::string allCount;         // `Edit2`
  std::string answerableCount;  // `Edit3`
  std::string packInfo;         // `lbPackInfo`
  bool packInfoShown = false;   // the five-line format shows no history
};

// The names of the set parcel status bits in the order 4, 8, 2, 1, 0x10,
// "→" before all but the first, a blank after all but "小包を作成"; "なし"
// when no bit is set.
std::string ParcelHistoryText(std::uint32_t bits);

// The details of the test file (read through the data store).
TestSelectionInfo ReadTestSelectionInfo(const std::string& path);

}  // namespace pm
