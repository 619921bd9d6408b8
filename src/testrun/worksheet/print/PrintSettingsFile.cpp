/*
 * Turns one player's print settings into a comma-text line and back, and finds or replaces that
 * line in the shared file. An item's position is its only label, so PrintSettingsLine and
 * PrintSettingsFromItems must agree on the order. Reading is lenient: a damaged item costs only
 * its own value, never the whole line. Where a name occurs twice, loading and saving both use its
 * first line.
 */
#include "testrun/worksheet/print/PrintSettingsFile.h"

#include <QFileInfo>
#include <algorithm>
#include <charconv>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Fields.h"
#include "markup/TestFile.h"

namespace pm {
namespace {

// The whole trimmed item must be a number, or the fallback is used; a number outside the limits is
// moved to the nearer one. For the font size, "200" gives 100 and "3" gives 5, while "12pt", a
// blank item or one too long for a long long gives 12.
int NumberItem(const std::vector<std::string>& items, std::size_t i, int fallback, int low, int high) {
  if (i >= items.size()) return fallback;
  const std::string text = TrimBlanks(items[i]);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return fallback;
  return static_cast<int>(std::clamp<long long>(value, low, high));
}

// Any non-zero number is on, so "-1" counts as well as "1"; text that is no number gives the
// fallback.
bool FlagItem(const std::vector<std::string>& items, std::size_t i, bool fallback) {
  if (i >= items.size()) return fallback;
  const std::string text = TrimBlanks(items[i]);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return fallback;
  return value != 0;
}

std::string NameOf(const std::string& line) {
  const std::vector<std::string> items = SplitCommaText(line);
  return items.empty() ? std::string{} : items.front();
}

}  // namespace

std::string PrintSettingsFilePath(const std::string& settingsPrefix) {
  return settingsPrefix + "プリント印刷設定.txt";
}

// New items belong at the end: one put in between would shift the meaning of the lines already
// stored.
std::string PrintSettingsLine(const std::string& name, const PrintSettings& s) {
  auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
  return MakeCommaText({name, std::to_string(s.testCopies), std::to_string(s.answerCopies), flag(s.underline),
                        flag(s.explanations), std::to_string(s.fontSize), std::to_string(s.lineSpacing),
                        std::to_string(s.gap), flag(s.deleteReturns), flag(s.resizeByLimits),
                        std::to_string(s.maxWidth), std::to_string(s.maxHeight), std::to_string(s.percent),
                        flag(s.numbering), s.printer});
}

// Item 0 is the name. A line of only 13 items still loads, with numbering on and no printer named.
PrintSettings PrintSettingsFromItems(const std::vector<std::string>& items) {
  PrintSettings s;
  s.testCopies = NumberItem(items, 1, 0, 0, 999);
  s.answerCopies = NumberItem(items, 2, 0, 0, 999);
  s.underline = FlagItem(items, 3, true);
  s.explanations = FlagItem(items, 4, false);
  s.fontSize = NumberItem(items, 5, 12, 5, 100);
  s.lineSpacing = NumberItem(items, 6, 100, 0, 500);
  s.gap = NumberItem(items, 7, 0, 0, 10);
  s.deleteReturns = FlagItem(items, 8, false);
  s.resizeByLimits = FlagItem(items, 9, true);
  s.maxWidth = NumberItem(items, 10, 400, 0, 9999);
  s.maxHeight = NumberItem(items, 11, 300, 0, 9999);
  s.percent = NumberItem(items, 12, 70, 10, 300);
  s.numbering = FlagItem(items, 13, true);
  s.printer = items.size() > 14 ? items[14] : std::string{};
  return s;
}

PrintSettings LoadPrintSettings(const std::string& path, const std::string& name, bool mayPrint) {
  if (!mayPrint || !QFileInfo::exists(QString::fromStdString(path))) return {};
  for (const std::string& line : SplitTextLines(ReadCryptFile(path))) {
    const std::vector<std::string> items = SplitCommaText(line);
    if (!items.empty() && items.front() == name) return PrintSettingsFromItems(items);
  }
  return {};
}

bool SavePrintSettings(const std::string& path, const std::string& name, const PrintSettings& settings,
                       bool mayPrint) {
  if (!mayPrint) return false;
  const std::string newLine = PrintSettingsLine(name, settings);
  // The text is split and searched inside the callback, so the replacement works on the contents
  // handed over there and other players' lines are written back.
  return UpdateLockedCrypt(path, [&](std::string& text) {
    std::vector<std::string> lines = SplitTextLines(text);
    auto it =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return NameOf(l) == name; });
    if (it != lines.end())
      *it = newLine;
    else
      lines.push_back(newLine);
    text.clear();
    for (const std::string& l : lines) text += l + "\r\n";
    return true;
  });
}

}  // namespace pm
