/*
 * Holds the upload's rules for texts and categories, free of any window. ParseUploadCategories
 * flattens the category list into shared vectors and records index ranges into them; MidItemsOf
 * and SubItemsOf cut the items for a combo box out of those ranges. The other functions check a
 * replacement reference or build and tidy texts for the request and the messages.
 */
#include "parcels/upload/UploadTexts.h"

#include <QString>
#include <QStringList>
#include <algorithm>

#include "exchange/WebServiceProtocol.h"
#include "foundation/text/QtText.h"

namespace pm {
namespace {

// Empty parts are kept: "a,,b" gives three items, and an empty text gives one empty item rather
// than none.
std::vector<std::string> Items(const QString& text) {
  std::vector<std::string> items;
  for (const QString& item : text.split(u',')) items.push_back(item.trimmed().toStdString());
  return items;
}

bool PositiveNumber(const QString& text) {
  // Nine digits at most keep toInt within range. The digit test below also refuses signs and
  // blanks, and "000" fails because it is not above 0.
  if (text.isEmpty() || text.size() > 9) return false;
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return text.toInt() > 0;
}

// Both ends of the range are inclusive, so the default range 0 to -1 gives an empty list.
std::vector<std::string> Slice(const std::vector<std::string>& list, UploadCategories::Range r) {
  std::vector<std::string> out;
  for (int i = std::max(0, r.first); i <= r.last && i < static_cast<int>(list.size()); ++i)
    out.push_back(list[static_cast<std::size_t>(i)]);
  return out;
}

}  // namespace

UploadCategories ParseUploadCategories(const std::string& text) {
  QString list = Q(text);
  list.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = list.split(u'\n');
  while (!lines.isEmpty() && lines.back().trimmed().isEmpty()) lines.removeLast();
  if (lines.isEmpty()) lines = QStringList{QString::fromUtf8(kBuiltInUploadCategories)};
  UploadCategories c;
  const std::string none = kNoCategory;
  for (int i = 0; i < lines.size(); ++i) {
    const QStringList parts = lines[i].split(u';');
    const std::string main = parts.value(0).trimmed().toStdString();
    if (main == "全国大会" || lines[i].trimmed().isEmpty()) continue;
    bool addNone = false;
    // The first line of a main category opens its middle range and the following lines extend it
    // through MainMidRange.back(). Lines of one main category therefore have to stand directly one
    // after another.
    if (std::find(c.Main.begin(), c.Main.end(), main) == c.Main.end()) {
      c.Main.push_back(main);
      c.MainMidRange.push_back({static_cast<int>(c.Mid.size()), -1});
      addNone = lines.size() == 1 || i > 0;
    }
    // The ranges start at the present sizes, before this line adds its items. The built-in single
    // line ends up with the middle range 0 to 0 and the sub range 0 to 12, the placeholder
    // included.
    UploadCategories::Range mid{static_cast<int>(c.Mid.size()), -1};
    UploadCategories::Range sub{static_cast<int>(c.Sub.size()), -1};
    if (addNone) c.Mid.push_back(none);
    // The placeholder is left out here because it is added separately, so it cannot appear twice.
    for (const std::string& item : Items(parts.value(1)))
      if (item != none) c.Mid.push_back(item);
    c.Sub.push_back(none);
    for (const std::string& item : Items(parts.value(2)))
      if (item != none) c.Sub.push_back(item);
    c.MainMidRange.back().last = static_cast<int>(c.Mid.size()) - 1;
    mid.last = static_cast<int>(c.Mid.size()) - 1;
    sub.last = static_cast<int>(c.Sub.size()) - 1;
    c.LineMidRange.push_back(mid);
    c.LineSubRange.push_back(sub);
  }
  return c;
}

std::vector<std::string> UploadCategories::MidItemsOf(int mainIndex) const {
  if (mainIndex < 0 || mainIndex >= static_cast<int>(Main.size())) return {};
  if (mainIndex == 0) return {kNoCategory};
  return Slice(Mid, MainMidRange[static_cast<std::size_t>(mainIndex)]);
}

std::vector<std::string> UploadCategories::SubItemsOf(int mainIndex, int midIndex) const {
  if (mainIndex < 0 || mainIndex >= static_cast<int>(Main.size()) || midIndex < 0 || LineSubRange.empty())
    return {};
  if (midIndex == 0) return Slice(Sub, LineSubRange.front());
  // Turns the position in the combo box into a position in Mid: with a main range starting at 4,
  // middle item 2 is entry 6, and a line whose middle range is 5 to 8 supplies the sub items.
  const int m = MainMidRange[static_cast<std::size_t>(mainIndex)].first + midIndex;
  std::vector<std::string> out;
  for (std::size_t line = 0; line < LineMidRange.size(); ++line)
    if (LineMidRange[line].first <= m && m <= LineMidRange[line].last)
      for (const std::string& s : Slice(Sub, LineSubRange[line])) out.push_back(s);
  return out;
}

bool IsValidReplacementRef(const std::string& code, const std::string& number) {
  const QString c = Q(code).trimmed();
  // The 16 characters include the two hyphens, so "12345-12345-1234" has the right form.
  if (c.size() != 16) return false;
  const QStringList parts = c.split(u'-');
  if (parts.size() != 3) return false;
  for (const QString& p : parts)
    if (!PositiveNumber(p)) return false;
  return PositiveNumber(Q(number).trimmed());
}

// Index 10 gives "a" and 35 gives "z"; anything higher stays at "z".
char CategoryIndexChar(int index) {
  if (index < 0) return '0';
  if (index <= 9) return static_cast<char>('0' + index);
  return static_cast<char>('a' + std::min(index - 10, 25));
}

// The parts are joined by TABs in a fixed order, with the escaped description last.
std::string UploadTestInfo(const std::string& rawLine, const std::string& mainText,
                           const std::string& midText, const std::string& subText,
                           const std::string& replaceCode, int replaceNumber,
                           const std::string& description) {
  return Q(rawLine).trimmed().toStdString() + "\t" + mainText + "\t" + midText + "\t" + subText + "\t" +
         replaceCode + "\t" + std::to_string(replaceNumber) + "\t" + EscapeWebText(description);
}

// "a\r\n\r\nb" becomes "a\r\nb\r\n". A line without characters counts as empty too, and a text
// made only of such lines gives an empty result.
std::string RemoveEmptyDescriptionLines(const std::string& text) {
  QString t = Q(text);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  std::string out;
  for (const QString& line : t.split(u'\n')) {
    const bool empty = std::all_of(line.begin(), line.end(), [](QChar c) {
      return c == u' ' || c == QChar(0x3000) || c.category() == QChar::Other_Control;
    });
    if (!empty) out += line.toStdString() + "\r\n";
  }
  return out;
}

std::string MissingCategoryMessage(int entryNumber, int level) {
  static const char* kLevels[] = {"「大分類」", "「中分類」", "「小分類」"};
  return std::to_string(entryNumber) + "番目のテストの" + kLevels[std::clamp(level, 0, 2)] +
         "が指定されていません。\r\n\r\n適当な分類項目がない場合は，分類名を自由に決めて入力することもできます。";
}

}  // namespace pm
