/*
 * Sums up a test file from its last write time and its first line; the lines behind that one are
 * read but not looked at. The date is filled first, then a chain of checks returns early, so
 * fields not reached keep their defaults. A valid line starting with 0 gives a fixed rule and one
 * count, while 1 to 9 lead on to the composed rule, both counts and the history.
 */
#include "testrun/TestInfo.h"

#include <QFileInfo>
#include <charconv>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Fields.h"
#include "markup/TestFile.h"
#include "testrun/FileTime.h"
#include "testrun/RecordFile.h"

namespace pm {
namespace {

// A field read as a number only when it is wholly one (an optional sign for
// decimal numbers); anything else counts 0.
long long WholeNumberOr0(const std::string& text, int base) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (base == 10 && first != last && *first == '+') ++first;
  long long value = 0;
  // Stops at the first character that is no digit, so "12a", a leading blank and a value too large
  // for the type all end as 0.
  const auto [end, error] = std::from_chars(first, last, value, base);
  if (first == last || error != std::errc() || end != last) return 0;
  return value;
}

}  // namespace

std::string ParcelHistoryText(std::uint32_t bits) {
  // The table's order, not the bit values, sets the order of the names. Bits without an entry are
  // ignored, so 0x20 alone gives "なし".
  static const struct {
    std::uint32_t bit;
    const char* name;
  } kNames[] = {{0x04, "小包を作成"},
                {0x08, "アップロード"},
                {0x02, "ダウンロード"},
                {0x01, "小包から取り込み"},
                {0x10, "取り込み後に編集"}};
  std::string out;
  for (const auto& n : kNames) {
    if (!(bits & n.bit)) continue;
    if (!out.empty()) out += "→";
    out += n.name;
    if (n.bit != 0x04) out += " ";
  }
  return out.empty() ? "なし" : out;
}

TestSelectionInfo ReadTestSelectionInfo(const std::string& path) {
  TestSelectionInfo info;
  std::string stamp;
  FormatFileTime(path, FileTimeKind::LastWrite, stamp, true);
  info.testUpdate = stamp.substr(0, stamp.find(' '));
  const QFileInfo file(QString::fromStdString(path));
  if (!file.isFile() || !file.isReadable()) {
    info.readable = false;
    return info;
  }
  // A file beyond the largest test is not read here: the load refuses it.
  if (file.size() > kLargestTestFileBytes) {
    info.rule = "※ファイルが大きすぎます（テストは16MBまで）。";
    info.ruleWarning = true;
    return info;
  }
  const std::vector<std::string> lines = SplitRecordLines(ReadCryptFile(path));
  if (lines.empty()) {
    info.rule = "※設問がありません。";
    info.ruleWarning = true;
    return info;
  }
  const std::string& line1 = lines.front();
  const std::string property = PropertyTextOf(line1);
  std::string details;
  if (line1[0] == '0' && CheckTestProperties(0, property, "", false, details) == kPropertyValid) {
    info.rule = "●全枠回答";
    info.allCount = GetDelimitedItem(",", line1, 6);
    return info;
  }
  const char v = line1[0];
  // A line starting with 0 that failed the check above also ends here, as does an empty first
  // line.
  if (v < '1' || v > '9' || CheckTestProperties(v - '0', property, "", false, details) != kPropertyValid) {
    info.rule = "※テストプロパティに誤りがあります。";
    info.ruleWarning = true;
    return info;
  }
  const std::string item4 = GetDelimitedItem(",", line1, 4);
  const std::string item5 = GetDelimitedItem(",", line1, 5);
  const std::string item6 = GetDelimitedItem(",", line1, 6);
  std::string rule;
  if (item4 != "0") rule += "●" + item4 + "専用 ";
  if (!item6.empty() && item6[0] == 'a')
    rule += "●数枠回答 ";
  else if (!item6.empty() && item6[0] == 'b')
    rule += "●１枠回答 ";
  else
    rule += "●全枠回答 ";
  // Only the hundreds count: 120 gives 1 (the test ends), 250 gives 2 (items cleared), 300 gives 3
  // (both). The odd case must be tested before the plain g >= 2.
  const long long g = WholeNumberOr0(item5, 10) / 100;
  if (g >= 2 && g % 2 == 1)
    rule += "●まちがったらテスト終了＆アイテムクリア";
  else if (g == 1)
    rule += "●まちがったらテスト終了";
  else if (g >= 2)
    rule += "●まちがったらアイテムクリア";
  info.rule = rule;
  const std::size_t colon = line1.find(':');
  // Without a second colon the length runs past the end and substr stops at the end of the line.
  const std::string counts = colon == std::string::npos
                                 ? std::string()
                                 : line1.substr(colon + 1, line1.find(':', colon + 1) - colon - 1);
  info.allCount = GetField(',', counts, 0);
  info.answerableCount = GetField(',', counts, 1);
  const std::string status = GetField(',', counts, 2);
  // Hexadecimal: "c" sets 8 and 4 and gives "小包を作成→アップロード ". A minus sign counts as no history,
  // since a negative number cast to unsigned would set high bits.
  const std::uint32_t bits =
      status.empty() || status[0] == '-' ? 0 : static_cast<std::uint32_t>(WholeNumberOr0(status, 16));
  info.packInfo = ParcelHistoryText(bits);
  info.packInfoShown = true;
  return info;
}

}  // namespace pm
