#include "markup/QuestionConverter.h"

#include <QString>
#include <algorithm>

#include "foundation/text/Fields.h"
#include "foundation/text/Utf8.h"
#include "markup/ExpansionHooks.h"
#include "markup/InternalMarkers.h"
#include "markup/ResolvePath.h"

namespace pm {
namespace {

using namespace marker::wide;

bool Contains(std::u32string_view s, std::u32string_view what) {
  return s.find(what) != std::u32string_view::npos;
}

void ReplaceAll(std::u32string& s, std::u32string_view from, std::u32string_view to) {
  for (std::size_t p = s.find(from); p != std::u32string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
}

void ReplaceChar(std::u32string& s, char32_t from, char32_t to) {
  std::replace(s.begin(), s.end(), from, to);
}

// Removes every run open ... close (both included); an open without its close
// stays with the rest of the line.
void RemoveRuns(std::u32string& s, char32_t open, char32_t close) {
  for (std::size_t a = s.find(open); a != std::u32string::npos; a = s.find(open, a)) {
    const std::size_t b = s.find(close, a + 1);
    if (b == std::u32string::npos) return;
    s.erase(a, b - a + 1);
  }
}

std::u32string StripQuotes(std::u32string s) {
  if (!s.empty() && s.front() == U'"') s.erase(0, 1);
  if (!s.empty() && s.back() == U'"') s.pop_back();
  return s;
}

bool IsInteger(std::u32string_view s) {
  std::size_t i = (!s.empty() && (s[0] == U'-' || s[0] == U'+')) ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < U'0' || s[i] > U'9') return false;
  return true;
}

std::u32string TrimSpaces(std::u32string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && s[a] <= U' ') ++a;
  while (b > a && s[b - 1] <= U' ') --b;
  return std::u32string(s.substr(a, b - a));
}

std::u32string Fold(std::u32string_view s) {
  return QString::fromStdU32String(std::u32string(s)).toLower().toStdU32String();
}

bool IsBraceOpen(char32_t c) {
  return c == U'{' || c == kTempOpen || c == kAnyOrderOpen || c == kHintOpen || c == kReorderOpen;
}
bool IsBraceClose(char32_t c) {
  return c == U'}' || c == kTempClose || c == kAnyOrderClose || c == kHintClose || c == kReorderClose;
}

// The text between the outer brackets of a choice group, rewritten: commas at
// brace depth 0 outside double quotes become choice separators, the double
// quotes at depth 0 are removed and a comma they enclose stays a comma. The
// option marks "{順不同", "{ヒント" and "{並べ替え" (already markers) count as
// braces, so the commas of their arguments stay.
std::u32string RewriteChoices(std::u32string_view mid) {
  std::u32string out;
  out.reserve(mid.size());
  int depth = 0;
  bool quoted = false;
  for (std::size_t k = mid.size(); k-- > 0;) {
    const char32_t c = mid[k];
    if (IsBraceClose(c))
      ++depth;
    else if (IsBraceOpen(c))
      --depth;
    if (depth == 0 && c == U'"') {
      quoted = !quoted;
      continue;
    }
    if (depth == 0 && c == U',' && !quoted) {
      out.push_back(kChoiceOpen);
      continue;
    }
    out.push_back(c);
  }
  std::reverse(out.begin(), out.end());
  return out;
}

constexpr std::u32string_view kKeptMarks[] = {
    U"{RND",      U"{CAL",         U"{PIC",   U"{SND",   U"{RET}",  U"{順不同", U"{ヒント",
    U"{並べ替え", U"{タイピング}", U"{必答}", U"{解説}", U"{暗記}", U"{誕生日", U"{文字列",
    U"{年齢",     U"{B}",          U"{/B}",   U"{WEB}",  U"{/WEB}"};

bool BeginsWithKeptMark(std::u32string_view group) {
  for (auto m : kKeptMarks)
    if (group.substr(0, m.size()) == m) return true;
  return false;
}

// The written form of a word whose inner groups carry transient markers.
std::u32string WrittenWord(std::u32string w) {
  ReplaceChar(w, kTempOpen, U'{');
  ReplaceChar(w, kTempClose, U'}');
  ReplaceChar(w, kPictureOpen, U'{');
  ReplaceChar(w, kPictureClose, U'}');
  ReplaceChar(w, kTempComma, U',');
  return w;
}

}  // namespace

FuriganaTable::FuriganaTable(const std::vector<std::string>& lines) {
  entries_.reserve(lines.size());
  for (const std::string& line : lines) {
    const std::vector<std::string> f = SplitCommaText(line);
    if (f.size() < 2) continue;
    entries_.push_back({Fold(Utf8ToCodePoints(f[1])), Utf8ToCodePoints(f[0])});
  }
}

bool FuriganaTable::Find(std::u32string_view word, std::u32string& reading) const {
  const std::u32string folded = Fold(word);
  for (const Entry& e : entries_) {
    if (e.foldedWord == folded) {
      reading = e.reading;
      return true;
    }
  }
  return false;
}

bool HasListedExtension(std::string_view name, std::string_view extensions) {
  std::string n(name);
  if (!n.empty() && n.front() == '"') n.erase(0, 1);
  if (!n.empty() && n.back() == '"') n.pop_back();
  const QString file = QString::fromStdString(n);
  const qsizetype dot = file.lastIndexOf('.');
  if (dot < 0) return false;
  const QString ext = file.mid(dot);
  for (const std::string& item : SplitFields(',', extensions)) {
    const QString listed = "." + QString::fromStdString(TrimBlanks(item));
    if (listed.size() > 1 && ext.compare(listed, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool IsPictureFile(std::string_view name, std::string_view pictureExtensions) {
  return HasListedExtension(name, pictureExtensions);
}

bool IsSoundFile(std::string_view name, std::string_view soundExtensions) {
  return HasListedExtension(name, soundExtensions);
}

std::u32string TopLevelField(std::u32string_view text, char32_t sep, int n) {
  int field = 0;
  int depth = 0;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'"')
      quoted = !quoted;
    else if (!quoted && (c == U'(' || c == U'{' || c == kTempOpen))
      ++depth;
    else if (!quoted && (c == U')' || c == U'}' || c == kTempClose))
      --depth;
    else if (!quoted && depth <= 0 && c == sep) {
      if (field == n) return std::u32string(text.substr(start, i - start));
      ++field;
      start = i + 1;
    }
  }
  return field == n ? std::u32string(text.substr(start)) : std::u32string();
}

void ParseAnswerOptions(std::u32string& line) {
  int depth = 0;
  for (char32_t& c : line) {
    if (c == U'[')
      ++depth;
    else if (c == U']')
      --depth;
    else if (c == U';' && depth > 0)
      c = kAltSeparator;
  }
  ReplaceAll(line, U"{必答}", std::u32string(1, kRequiredStart));
  ReplaceAll(line, U"{タイピング}", std::u32string(1, kTyping));
  struct Option {
    std::u32string_view mark;
    char32_t open, close;
  };
  const Option options[] = {{U"{順不同", kAnyOrderOpen, kAnyOrderClose},
                            {U"{ヒント", kHintOpen, kHintClose},
                            {U"{並べ替え", kReorderOpen, kReorderClose}};
  for (const Option& o : options) {
    for (std::size_t p = line.find(o.mark); p != std::u32string::npos; p = line.find(o.mark, p)) {
      const std::size_t close = line.find(U'}', p + o.mark.size());
      if (close == std::u32string::npos) break;  // left as written
      line[close] = o.close;
      line.replace(p, o.mark.size(), 1, o.open);
    }
  }
  ReplaceAll(line, U"{B}", std::u32string{kRangeOpen, U'2'});
  ReplaceAll(line, U"{/B}", std::u32string{kRangeClose, U'2'});
  ReplaceAll(line, U"{WEB}", std::u32string{kRangeOpen, U'3'});
  ReplaceAll(line, U"{/WEB}", std::u32string{kRangeClose, U'3'});
}

void MarkRequiredGroups(std::u32string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != kRequiredStart) continue;
    bool open = false;
    for (std::size_t j = i + 1; j < line.size(); ++j) {
      if (line[j] == U'[') {
        line[j] = kRequiredOpen;
        open = true;
      } else if (line[j] == U']') {
        if (!open) break;
        line[j] = kRequiredClose;
        open = false;
      }
    }
  }
}

void MarkChoiceGroups(std::u32string& line) {
  std::ptrdiff_t outer = -1, inner = -1;
  bool hasInner = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char32_t c = line[i];
    if (c == U'[') {
      if (outer >= 0) {
        inner = static_cast<std::ptrdiff_t>(i);
        hasInner = true;
      } else {
        outer = static_cast<std::ptrdiff_t>(i);
      }
    } else if (c == U']') {
      if (inner >= 0) {
        line[inner] = kCorrectOpen;
        line[i] = kCorrectClose;
        inner = -1;
      } else if (outer >= 0) {
        if (hasInner) {
          line[outer] = kChoiceOpen;
          line[i] = kChoiceClose;
          const std::size_t from = static_cast<std::size_t>(outer) + 1;
          const std::u32string mid = RewriteChoices(std::u32string_view(line).substr(from, i - from));
          line.replace(from, i - from, mid);
          i = from + mid.size();  // the closing marker
        }
        outer = -1;
        hasInner = false;
      }
    }
  }
}

void ConvertPicturesAndReadings(std::u32string& line, const ConversionContext& context) {
  // 1. Picture characters and sound groups, from the end of the line.
  {
    bool quoted = false;
    std::vector<std::size_t> closes;
    std::size_t boundary = line.size();
    for (std::size_t i = line.size(); i-- > 0;) {
      const char32_t c = line[i];
      if (c == U'"') {
        quoted = !quoted;
        continue;
      }
      if (quoted) continue;
      if (c == U'}') {
        closes.push_back(i);
        boundary = i;
      } else if (c == U',') {
        boundary = i;
      } else if (c == U'{' && !closes.empty()) {
        const std::size_t close = closes.back();
        closes.pop_back();
        const std::string first = CodePointsToUtf8(std::u32string_view(line).substr(i + 1, boundary - i - 1));
        boundary = i;
        if (IsPictureFile(first, context.pictureExtensions)) {
          const std::u32string innerText = line.substr(i + 1, close - i - 1);
          const std::u32string file = TopLevelField(innerText, U',', 0);
          std::u32string size = TrimSpaces(TopLevelField(innerText, U',', 1));
          std::u32string replacement;
          if (size.empty()) size = U"0";
          if (context.keepPictureMarks) {
            std::u32string written = innerText;
            for (char32_t& c : written)
              if (c == U',') c = kTempComma;
            replacement = std::u32string(1, kPictureOpen) + written + kPictureClose;
          } else if (!IsInteger(size)) {
            replacement = Utf8ToCodePoints(marker::kParamErrorText);
          } else {
            const std::string path =
                ResolvePath(context.materialFolder + "/画像", CodePointsToUtf8(StripQuotes(file)));
            if (ResolvedFileExists(path)) {
              replacement = std::u32string(1, kPictureOpen) + file + kTempComma + size + kPictureClose;
            } else {
              replacement = Utf8ToCodePoints(marker::kNoPictureText);
            }
          }
          const std::ptrdiff_t delta =
              static_cast<std::ptrdiff_t>(replacement.size()) - static_cast<std::ptrdiff_t>(close - i + 1);
          line.replace(i, close - i + 1, replacement);
          for (std::size_t& p : closes) p = static_cast<std::size_t>(p + delta);
        } else if (IsSoundFile(first, context.soundExtensions)) {
          line[i] = kTempOpen;
          line[close] = kTempClose;
        }
      }
    }
  }

  // 2. Reading groups, one group a pass, until a pass finds nothing new.
  std::u32string previousGroup;
  std::size_t previousPosition = 0;
  bool havePrevious = false;
  bool stalled = false;
  const std::size_t maxPasses = 4 * line.size() + 16;
  for (std::size_t pass = 0; pass < maxPasses; ++pass) {
    int depth = 0;
    std::ptrdiff_t cand = -1;
    bool processed = false;
    for (std::size_t i = 0; i < line.size() && !processed; ++i) {
      const char32_t c = line[i];
      if (c == U'{') {
        if (depth > 0) {
          line[i] = kTempOpen;
          ++depth;
        } else if (i > 0 && std::u32string_view(U"^_@/").find(line[i - 1]) != std::u32string_view::npos) {
          line[i] = kTempOpen;
          ++depth;
        } else {
          cand = static_cast<std::ptrdiff_t>(i);
          depth = 1;
        }
      } else if (c == U'}') {
        if (depth == 1 && cand >= 0) {
          const std::size_t a = static_cast<std::size_t>(cand);
          const std::u32string group = line.substr(a, i - a + 1);
          if (havePrevious && group == previousGroup && a == previousPosition) {
            stalled = true;  // the pass before found this very group: no progress
            break;
          }
          previousGroup = group;
          previousPosition = a;
          havePrevious = true;
          processed = true;
          const std::u32string innerText = line.substr(a + 1, i - a - 1);
          if (BeginsWithKeptMark(group)) {
            line[a] = kTempOpen;
            line[i] = kTempClose;
            break;
          }
          const std::u32string word = TopLevelField(innerText, U',', 0);
          std::u32string above = TopLevelField(innerText, U',', 1);
          std::u32string below = TopLevelField(innerText, U',', 2);
          if (Contains(word, std::u32string{kTempOpen, U'C', U'A', U'L'}) ||
              Contains(word, std::u32string{kTempOpen, U'R', U'N', U'D'})) {
            line[a] = kTempOpen;
            line[i] = kTempClose;
            break;
          }
          bool aboveExists = !above.empty();
          const bool belowExists = !below.empty();
          if (above == U"\"\"") above.clear();
          if (below == U"\"\"") below.clear();
          if (!aboveExists && context.furigana) {
            std::u32string reading;
            if (context.furigana->Find(WrittenWord(word), reading)) {
              if (reading.size() >= 2 && reading.front() == U'{' && reading.back() == U'}') {
                const std::string name = CodePointsToUtf8(
                    TopLevelField(std::u32string_view(reading).substr(1, reading.size() - 2), U',', 0));
                if (IsPictureFile(name, context.pictureExtensions) ||
                    IsSoundFile(name, context.soundExtensions)) {
                  reading.front() = kPictureOpen;
                  reading.back() = kPictureClose;
                }
              }
              above = reading;
              aboveExists = true;
            }
          }
          std::u32string replacement;
          if (aboveExists || belowExists) {
            if (context.furiganaMode == 3) {
              replacement = word;
            } else {
              if (context.furiganaMode == 1) below.clear();
              if (context.furiganaMode == 2) above.clear();
              replacement = std::u32string(1, kReadingOpen) + word + U',' + above;
              if (!below.empty()) replacement += U',' + below;
              replacement += kReadingClose;
            }
          } else {
            replacement = std::u32string(1, kTempOpen) + innerText + kTempClose;
          }
          line.replace(a, i - a + 1, replacement);
          break;
        }
        line[i] = kTempClose;
        if (depth > 0) --depth;
      }
    }
    if (!processed || stalled) break;
  }

  // 3. The transient braces and commas become written marks again.
  ReplaceChar(line, kTempOpen, U'{');
  ReplaceChar(line, kTempClose, U'}');
  ReplaceChar(line, kTempComma, U',');
}

void ApplyFormatChanges(std::u32string& line, std::uint8_t bits) {
  if (bits & kFormatTypingOff) std::erase(line, kTyping);
  if (bits & kFormatReorderOff) RemoveRuns(line, kReorderOpen, kReorderClose);
  if (bits & kFormatChoicesOff) {
    for (std::size_t a = line.find(kChoiceOpen); a != std::u32string::npos;) {
      const std::size_t b = line.find(kChoiceClose, a);
      if (b == std::u32string::npos) break;
      const std::u32string_view group = std::u32string_view(line).substr(a, b - a + 1);
      const std::size_t c1 = group.find(kCorrectOpen);
      const std::size_t c2 = c1 == std::u32string_view::npos ? c1 : group.find(kCorrectClose, c1);
      if (c1 != std::u32string_view::npos && c2 != std::u32string_view::npos) {
        const std::u32string replacement = U"[" + std::u32string(group.substr(c1 + 1, c2 - c1 - 1)) + U"]";
        line.replace(a, b - a + 1, replacement);
        a = line.find(kChoiceOpen, a + replacement.size());
      } else {
        a = line.find(kChoiceOpen, b + 1);
      }
    }
  }
  if (bits & kFormatHintsOff) RemoveRuns(line, kHintOpen, kHintClose);
  auto lineStarts = [&line] {
    std::vector<std::size_t> starts{0};
    for (std::size_t p = line.find(U"\r\n"); p != std::u32string::npos; p = line.find(U"\r\n", p + 2))
      if (p + 2 < line.size()) starts.push_back(p + 2);
    return starts;
  };
  if (bits & kFormatTypingOn) {
    std::erase(line, kTyping);
    const auto starts = lineStarts();
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) line.insert(*it, 1, kTyping);
  }
  if (bits & kFormatReorderOn) {
    RemoveRuns(line, kReorderOpen, kReorderClose);
    const std::u32string run = (bits & kFormatReorderLowerCase)
                                   ? std::u32string{kReorderOpen, U',', U'0', kReorderClose}
                                   : std::u32string{kReorderOpen, kReorderClose};
    const auto starts = lineStarts();
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
      std::size_t end = line.find(U"\r\n", *it);
      if (end == std::u32string::npos) end = line.size();
      const std::size_t bracket = line.find(U'[', *it);
      if (bracket != std::u32string::npos && bracket < end) line.insert(bracket + 1, run);
    }
  }
}

std::string ConvertQuestionLine(const std::string& text, CalcMode mode, ConversionContext& context) {
  std::u32string line = Utf8ToCodePoints(text);
  ParseAnswerOptions(line);
  MarkRequiredGroups(line);
  MarkChoiceGroups(line);
  ConvertPicturesAndReadings(line, context);

  const bool hasCal = Contains(line, U"{CAL");
  const bool hasRnd = Contains(line, U"{RND");
  const bool expand =
      (mode == CalcMode::Load && hasCal && !hasRnd) || (mode == CalcMode::All && (hasCal || hasRnd));
  if (expand) {
    ExpansionContext fresh;
    ExpansionContext& expansion = context.expansion ? *context.expansion : fresh;
    std::string utf8 = CodePointsToUtf8(line);
    ExpandCalcBrackets(utf8, expansion);
    line = Utf8ToCodePoints(utf8);
    // The transient braces and commas never leave the conversion, whatever
    // the calculation made of an unbalanced line.
    ReplaceChar(line, kTempOpen, U'{');
    ReplaceChar(line, kTempClose, U'}');
    ReplaceChar(line, kTempComma, U',');
  }

  ApplyFormatChanges(line, context.formatChanges);
  if (const std::size_t crlf = line.find(U"\r\n"); crlf != std::u32string::npos) line.erase(crlf, 2);
  return CodePointsToUtf8(line);
}

}  // namespace pm
