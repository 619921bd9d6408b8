#include "markup/QuestionConverter.h"

#include <QString>
#include <algorithm>

#include "foundation/text/Fields.h"
#include "foundation/text/Utf8.h"
#include "foundation/text/WideBlocks.h"
#include "markup/ExpansionHooks.h"
#include "markup/FindBraceMark.h"
#include "markup/InternalMarkers.h"
#include "markup/ResolvePath.h"

namespace pm {
namespace {

using namespace marker::wide;

// The working texts of the conversion steps, kept from line to line on each
// thread, so that converting the lines of a test asks the heap for room only
// while the lines grow. A step works in its buffers where they stand (taken
// out and put back, each would be moved twice a line), empties them first,
// and hands the line's old room back by swapping it with the line.
struct StepBuffers {
  std::u32string out, group, pending, replacement, previousGroup;
  std::u32string choices;
  std::u32string done;
};
StepBuffers& Buffers() {
  thread_local StepBuffers buffers;
  return buffers;
}
// A buffer past this many characters (a hostile line) gives its room back.
constexpr std::size_t kKeptBufferRoom = 1 << 16;
void Emptied(std::u32string& buffer) {
  if (buffer.capacity() > kKeptBufferRoom)
    std::u32string().swap(buffer);
  else
    buffer.clear();
}

bool Contains(std::u32string_view s, std::u32string_view what) {
  return FindBraceMark(s, what) != std::u32string_view::npos;
}

// FindBraceMark for a mark that most often stands right at `from` (where a
// walk saw it, nothing before it having been taken out since): compared
// there before any search.
std::size_t FindBraceMarkAtOrAfter(std::u32string_view s, std::u32string_view mark, std::size_t from) {
  if (from <= s.size() && s.substr(from, mark.size()) == mark) return from;
  return FindBraceMark(s, mark, from);
}

// Every occurrence, left to right, each search going on after the last one
// replaced. A replacement no longer than what it replaces is written over
// the line in place (what is written never reaches where the search goes
// on); a longer one builds the result apart, so that a line of many
// occurrences is not moved once per occurrence.
// No occurrence stands before `start`, and there are at most `most` of them:
// the searches begin there and end after that many. Returns how many it
// replaced.
std::size_t ReplaceAll(std::u32string& s, std::u32string_view from, std::u32string_view to,
                       std::size_t start = 0, std::size_t most = std::u32string::npos) {
  std::size_t p = FindBraceMarkAtOrAfter(s, from, start);
  if (p == std::u32string::npos) return 0;
  std::size_t replaced = 0;
  auto next = [&](std::size_t after) {
    ++replaced;
    return --most == 0 ? std::u32string::npos : FindBraceMark(s, from, after);
  };
  if (to.size() <= from.size()) {
    std::size_t written = p;  // the line before it is final
    std::size_t kept = p;     // the first character not yet moved
    for (; p != std::u32string::npos; p = next(p + from.size())) {
      std::char_traits<char32_t>::move(s.data() + written, s.data() + kept, p - kept);
      written += p - kept;
      std::char_traits<char32_t>::copy(s.data() + written, to.data(), to.size());
      written += to.size();
      kept = p + from.size();
    }
    std::char_traits<char32_t>::move(s.data() + written, s.data() + kept, s.size() - kept);
    s.resize(written + (s.size() - kept));
    return replaced;
  }
  std::u32string out;
  out.reserve(s.size());
  std::size_t kept = 0;
  for (; p != std::u32string::npos; p = next(p + from.size())) {
    out.append(s, kept, p - kept);
    out.append(to);
    kept = p + from.size();
  }
  out.append(s, kept);
  s = std::move(out);
  return replaced;
}

void ReplaceChar(std::u32string& s, char32_t from, char32_t to) {
  std::replace(s.begin(), s.end(), from, to);
}

// The transient braces and comma of the conversion as the written "{", "}"
// and ",", in one pass.
void RestoreTransientMarks(std::u32string& s) {
  static_assert(kTempClose == kTempOpen + 1 && kTempComma == kTempOpen + 2);
  static constexpr char32_t kWritten[] = {U'{', U'}', U','};
  for (char32_t& c : s) {
    const char32_t k = c - kTempOpen;
    if (k < 3) c = kWritten[k];
  }
}

// Removes every run open ... close (both included); an open without its close
// stays with the rest of the line.
void RemoveRuns(std::u32string& s, char32_t open, char32_t close) {
  std::size_t a = s.find(open);
  if (a == std::u32string::npos) return;
  std::u32string out;
  out.reserve(s.size());
  std::size_t kept = 0;
  for (; a != std::u32string::npos; a = s.find(open, kept)) {
    const std::size_t b = s.find(close, a + 1);
    if (b == std::u32string::npos) break;
    out.append(s, kept, a - kept);
    kept = b + 1;
  }
  out.append(s, kept);
  s = std::move(out);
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

// The text between the outer brackets of a choice group, rewritten onto the
// end of out: commas at brace depth 0 outside double quotes become choice
// separators, the double quotes at depth 0 are removed and a comma they
// enclose stays a comma. The option marks "{順不同", "{ヒント" and "{並べ替え" (already markers) count as
// braces, so the commas of their arguments stay.
void AppendRewrittenChoices(std::u32string_view mid, std::u32string& out) {
  // Walked from the end of the text to its start, each character written
  // before the last one written: the text is never longer rewritten (a
  // quote goes, a comma becomes one separator), so it is written into room
  // made beforehand, from the room's end, and then moved to its start.
  const std::size_t start = out.size();
  out.resize(start + mid.size());
  char32_t* const roomEnd = out.data() + out.size();
  char32_t* w = roomEnd;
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
    *--w = depth == 0 && c == U',' && !quoted ? kChoiceOpen : c;
  }
  const std::size_t written = static_cast<std::size_t>(roomEnd - w);
  std::char_traits<char32_t>::move(out.data() + start, w, written);
  out.resize(start + written);
}

constexpr std::u32string_view kKeptMarks[] = {
    U"{RND",      U"{CAL",         U"{PIC",   U"{SND",   U"{RET}",  U"{順不同", U"{ヒント",
    U"{並べ替え", U"{タイピング}", U"{必答}", U"{解説}", U"{暗記}", U"{誕生日", U"{文字列",
    U"{年齢",     U"{B}",          U"{/B}",   U"{WEB}",  U"{/WEB}"};

bool BeginsWithKeptMark(std::u32string_view group) {
  // Every kept mark is a "{" and one of these characters, then its name.
  if (group.size() < 2) return false;
  switch (group[1]) {
    case U'R':
    case U'C':
    case U'P':
    case U'S':
    case U'順':
    case U'ヒ':
    case U'並':
    case U'タ':
    case U'必':
    case U'解':
    case U'暗':
    case U'誕':
    case U'文':
    case U'年':
    case U'B':
    case U'/':
    case U'W':
      break;
    default:
      return false;
  }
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
  readings_.reserve(lines.size());
  for (const std::string& line : lines) {
    const std::vector<std::string> f = SplitCommaText(line);
    if (f.size() < 2) continue;
    readings_.emplace(Fold(Utf8ToCodePoints(f[1])),
                      Utf8ToCodePoints(f[0]));  // the first line of a word holds
  }
}

bool FuriganaTable::Find(std::u32string_view word, std::u32string& reading) const {
  if (readings_.empty()) return false;
  const auto found = readings_.find(Fold(word));
  if (found == readings_.end()) return false;
  reading = found->second;
  return true;
}

bool HasListedExtension(std::string_view name, std::string_view extensions) {
  if (name.find('.') == std::string_view::npos) return false;  // no extension at all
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

namespace {
// Hands each field of the text at top level (a separator inside quotes,
// brackets or braces does not count) to take(index, field), up to the
// field numbered `last`; fields beyond it are not looked for.
template <class Take>
void WalkTopLevelFields(std::u32string_view text, char32_t sep, int last, Take&& take) {
  int field = 0;
  int depth = 0;
  bool quoted = false;
  std::size_t start = 0;
  // A character above all of those looked for (kana and kanji above all)
  // is passed over with one comparison.
  const char32_t highest = std::max(U'}', sep);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c > highest) continue;
    if (c == U'"')
      quoted = !quoted;
    else if (!quoted && (c == U'(' || c == U'{' || c == kTempOpen))
      ++depth;
    else if (!quoted && (c == U')' || c == U'}' || c == kTempClose))
      --depth;
    else if (!quoted && depth <= 0 && c == sep) {
      take(field, text.substr(start, i - start));
      if (++field > last) return;
      start = i + 1;
    }
  }
  take(field, text.substr(start));
}
}  // namespace

std::u32string TopLevelField(std::u32string_view text, char32_t sep, int n) {
  std::u32string found;
  WalkTopLevelFields(text, sep, n, [&](int index, std::u32string_view field) {
    if (index == n) found = field;
  });
  return found;
}

namespace {

// What the walk of the answer options saw of the line, for the steps after
// it to pass over what the line cannot hold (LineSurvey bits).
enum LineSurvey : unsigned {
  // A kRequiredStart (made from "{必答}", or in the line as given).
  kSurveyRequiredStart = 1u << 0,
  // A "[" after a "[" with no "]" between them: a choice group may be there.
  kSurveyNestedBrackets = 1u << 1,
  // A transient brace or comma (only in a line given with them).
  kSurveyTransientMarks = 1u << 2,
  // A CR.
  kSurveyCr = 1u << 3,
  // A "{" (other than those of the marks replaced here).
  kSurveyBrace = 1u << 4,
  // A "." (a picture or sound file's name may be there).
  kSurveyDot = 1u << 5,
};

// ParseAnswerOptions of `line`, which holds the characters of `source`
// already (the source may be the line itself), with what the walk saw.
// readsAhead: kSourceReadAhead characters after the source's end may be
// read (a source that is another text, see ConvertQuestionLineChars).
unsigned ParseAnswerOptionsSurveyed(std::u32string& line, const char32_t* source, bool readsAhead);
// ConvertPicturesAndReadings; mayHoldTransientMarks false: the line is known
// to hold no transient brace or comma, mayHoldBraces false: no "{",
// mayHoldDots false: no ".". False when the line held no "{" (and so holds
// none now, unless it held transient marks).
bool PicturesAndReadings(std::u32string& line, const ConversionContext& context, bool mayHoldTransientMarks,
                         bool mayHoldBraces, bool mayHoldDots);

}  // namespace

void ParseAnswerOptions(std::u32string& line) { ParseAnswerOptionsSurveyed(line, line.data(), false); }

namespace {

unsigned ParseAnswerOptionsSurveyed(std::u32string& line, const char32_t* source, bool readsAhead) {
  using namespace std::string_view_literals;
  // The marks replaced here, in the order they are replaced.
  enum : unsigned { kRequired, kTypingMark, kAnyOrder, kHint, kReorder, kBold, kBoldEnd, kWeb, kWebEnd };
  static constexpr std::u32string_view kMarks[] = {U"{必答}"sv,  U"{タイピング}"sv, U"{順不同"sv,
                                                   U"{ヒント"sv, U"{並べ替え"sv,    U"{B}"sv,
                                                   U"{/B}"sv,    U"{WEB}"sv,        U"{/WEB}"sv};
  // The marks the line holds, one bit each, seen at its "{" in the walk that
  // marks the alternatives. Replacing a mark leaves a marker where its "{"
  // stood, so it never makes another mark: a mark not held now is not
  // held when its turn comes.
  unsigned held = 0;
  // How many times the walk saw each mark, and where it saw it first.
  std::size_t seen[std::size(kMarks)] = {};
  std::size_t firstAt[std::size(kMarks)];  // set when seen first
  // The walk reads the source, which stays as it is while the walk writes
  // the line (a mark holds no ";", the one character the walk changes).
  const std::u32string_view sourceText(source, line.size());
  auto see = [&](std::size_t at, unsigned k) {
    if (sourceText.substr(at, kMarks[k].size()) != kMarks[k]) return;
    if (seen[k]++ == 0) firstAt[k] = at;
    held |= 1u << k;
  };
  int depth = 0;
  // The characters below "@" seen (bit c for character c: the control
  // characters, the "." and the ";"), and whether the last bracket was a "["
  // and one followed it.
  std::uint64_t low = 0;
  bool lastBracketOpens = false, nested = false;
  // The "{" seen, and how many of them the replacements took out (one for
  // each mark replaced).
  std::size_t braces = 0, bracesReplaced = 0;
  // The walk changes characters, never the size: it acts on the characters
  // it looks for alone.
  const std::size_t size = line.size();
  char32_t* const text = line.data();
  auto act = [&](std::size_t i) {
    const char32_t c = text[i];
    if (c < 0x40) {
      low |= std::uint64_t{1} << c;
      if (c == U';' && depth > 0) text[i] = kAltSeparator;
    } else if (c == U'[') {
      ++depth;
      nested = nested || lastBracketOpens;
      lastBracketOpens = true;
    } else if (c == U']') {
      --depth;
      lastBracketOpens = false;
    } else if (c == U'{') {
      ++braces;
      if (i + 1 != size) {
        switch (text[i + 1]) {  // the second characters of the marks
          case U'必':
            see(i, kRequired);
            break;
          case U'タ':
            see(i, kTypingMark);
            break;
          case U'順':
            see(i, kAnyOrder);
            break;
          case U'ヒ':
            see(i, kHint);
            break;
          case U'並':
            see(i, kReorder);
            break;
          case U'B':
            see(i, kBold);
            break;
          case U'/':
            see(i, kBoldEnd);
            see(i, kWebEnd);
            break;
          case U'W':
            see(i, kWeb);
            break;
          default:
            break;
        }
      }
    }
  };
  // The characters looked for: the control characters, ".", ";", "[", "]"
  // and "{", read from the source (the walk changes a character only where
  // it has been).
  auto lookedFor = [](char32_t c) {
    return c < 0x20 || c == U'.' || c == U';' || c == U'[' || c == U']' || c == U'{';
  };
  auto blockMask = [](const char32_t* block) {
#if defined(__SSE2__)
    const __m128i b = SixteenAsBytes(block);
    auto is = [&b](char c) { return _mm_cmpeq_epi8(b, _mm_set1_epi8(c)); };
    const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(b, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F));
    const __m128i brackets = _mm_or_si128(is('['), is(']'));
    const __m128i any =
        _mm_or_si128(_mm_or_si128(control, brackets), _mm_or_si128(_mm_or_si128(is('.'), is(';')), is('{')));
    return static_cast<unsigned>(_mm_movemask_epi8(any));
#else
    return (void)block, 0u;
#endif
  };
  ForEachLookedFor(source, size, readsAhead, blockMask, lookedFor, act);
  unsigned survey = 0;
  if ((held & (1u << kRequired)) != 0 || (low >> kRequiredStart & 1u) != 0) survey |= kSurveyRequiredStart;
  if (nested) survey |= kSurveyNestedBrackets;
  if ((low >> kTempOpen & 1u) != 0 || (low >> kTempClose & 1u) != 0 || (low >> kTempComma & 1u) != 0)
    survey |= kSurveyTransientMarks;
  if ((low >> U'\r' & 1u) != 0) survey |= kSurveyCr;
  if ((low >> U'.' & 1u) != 0) survey |= kSurveyDot;
  if (held == 0) {  // no mark at all
    if (braces != 0) survey |= kSurveyBrace;
    return survey;
  }
  // The replacements only take characters out of the line, and a mark is
  // never made, though one may lose its "}" to an option mark before it: a
  // mark stands no earlier than where the walk saw it first, less what has
  // been taken out, and no more often than the walk saw it.
  const std::size_t sizeSeen = line.size();
  auto startOf = [&](unsigned k) {
    const std::size_t taken = sizeSeen - line.size();
    return firstAt[k] > taken ? firstAt[k] - taken : 0;
  };
  auto replaceAll = [&](unsigned k, std::u32string_view to) {
    if (held >> k & 1u) bracesReplaced += ReplaceAll(line, kMarks[k], to, startOf(k), seen[k]);
  };
  const char32_t requiredStart[] = {kRequiredStart}, typing[] = {kTyping};
  replaceAll(kRequired, std::u32string_view(requiredStart, 1));
  replaceAll(kTypingMark, std::u32string_view(typing, 1));
  struct Option {
    unsigned k;
    std::u32string_view mark;
    char32_t open, close;
  };
  static constexpr Option options[] = {{kAnyOrder, kMarks[kAnyOrder], kAnyOrderOpen, kAnyOrderClose},
                                       {kHint, kMarks[kHint], kHintOpen, kHintClose},
                                       {kReorder, kMarks[kReorder], kReorderOpen, kReorderClose}};
  // Each mark takes the first "}" after it that no mark before it took: the
  // search for a "}" never goes back. A mark becomes one character, written
  // over the line in place (behind where the searches go on).
  for (const Option& o : options) {
    if ((held >> o.k & 1u) == 0) continue;
    std::size_t p = FindBraceMarkAtOrAfter(line, o.mark, startOf(o.k));
    if (p == std::u32string::npos) continue;
    std::size_t written = p;
    std::size_t kept = p;
    std::size_t closeFrom = 0;
    std::size_t left = seen[o.k];  // the occurrences there may be from p on
    for (; p != std::u32string::npos;
         p = --left == 0 ? std::u32string::npos : FindBraceMark(line, o.mark, p + o.mark.size())) {
      const std::size_t close = line.find(U'}', std::max(closeFrom, p + o.mark.size()));
      if (close == std::u32string::npos) break;  // left as written
      line[close] = o.close;
      closeFrom = close + 1;
      std::char_traits<char32_t>::move(line.data() + written, line.data() + kept, p - kept);
      written += p - kept;
      line[written++] = o.open;
      kept = p + o.mark.size();
      ++bracesReplaced;
    }
    std::char_traits<char32_t>::move(line.data() + written, line.data() + kept, line.size() - kept);
    line.resize(written + (line.size() - kept));
  }
  const char32_t boldOpen[] = {kRangeOpen, U'2'}, boldClose[] = {kRangeClose, U'2'};
  const char32_t webOpen[] = {kRangeOpen, U'3'}, webClose[] = {kRangeClose, U'3'};
  replaceAll(kBold, std::u32string_view(boldOpen, 2));
  replaceAll(kBoldEnd, std::u32string_view(boldClose, 2));
  replaceAll(kWeb, std::u32string_view(webOpen, 2));
  replaceAll(kWebEnd, std::u32string_view(webClose, 2));
  if (braces > bracesReplaced) survey |= kSurveyBrace;
  return survey;
}

}  // namespace

void MarkRequiredGroups(std::u32string& line) {
  // A scan marks every "[" and "]" it passes until the "]" where it stops; a
  // start inside a part already scanned would find nothing left to mark.
  std::size_t scannedTo = 0;
  for (std::size_t i = FindChar32(line, kRequiredStart); i != std::u32string::npos;
       i = FindChar32(line, kRequiredStart, i + 1)) {
    if (i < scannedTo) continue;
    scannedTo = line.size();
    bool open = false;
    for (std::size_t j = i + 1; j < line.size(); ++j) {
      if (line[j] == U'[') {
        line[j] = kRequiredOpen;
        open = true;
      } else if (line[j] == U']') {
        if (!open) {
          scannedTo = j;
          break;
        }
        line[j] = kRequiredClose;
        open = false;
      }
    }
  }
}

namespace {

// Calls visit(i) for the position of every "[" and "]" of the line, left to
// right (see ForEachLookedFor).
template <typename Visit>
void ForEachSquareBracket(const std::u32string& line, Visit&& visit) {
  auto blockMask = [](const char32_t* block) {
#if defined(__SSE2__)
    const __m128i b = SixteenAsBytes(block);
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('[')), _mm_cmpeq_epi8(b, _mm_set1_epi8(']')))));
#else
    return (void)block, 0u;
#endif
  };
  auto isBracket = [](char32_t c) { return c == U'[' || c == U']'; };
  ForEachLookedFor(line.data(), line.size(), false, blockMask, isBracket, visit);
}

}  // namespace

void MarkChoiceGroups(std::u32string& line) {
  // The line before `kept` is final in `out`; a choice group whose text
  // changes length is written there rather than moved within the line.
  std::u32string& out = Buffers().choices;
  Emptied(out);
  std::size_t kept = 0;
  std::ptrdiff_t outer = -1, inner = -1;
  bool hasInner = false;
  ForEachSquareBracket(line, [&](std::size_t i) {
    if (line[i] == U'[') {
      if (outer >= 0) {
        inner = static_cast<std::ptrdiff_t>(i);
        hasInner = true;
      } else {
        outer = static_cast<std::ptrdiff_t>(i);
      }
    } else if (inner >= 0) {
      line[inner] = kCorrectOpen;
      line[i] = kCorrectClose;
      inner = -1;
    } else if (outer >= 0) {
      if (hasInner) {
        const std::size_t from = static_cast<std::size_t>(outer) + 1;
        out.append(line, kept, from - 1 - kept);
        out.push_back(kChoiceOpen);
        AppendRewrittenChoices(std::u32string_view(line).substr(from, i - from), out);
        out.push_back(kChoiceClose);
        kept = i + 1;
      }
      outer = -1;
      hasInner = false;
    }
  });
  if (kept > 0) {
    out.append(line, kept);
    line.swap(out);
  }
}

namespace {

// Picture characters and sound groups, from the end of the line to its start.
// The part of the line already passed is kept reversed in `done`, so that a
// group replaced is cut from its end and nothing before it moves.
void ConvertPictureGroups(std::u32string& line, const ConversionContext& context) {
  // The line from the character scanned last to its end, reversed.
  std::u32string& done = Buffers().done;
  Emptied(done);
  done.reserve(line.size());
  bool quoted = false;
  std::vector<std::size_t> closes;                // the "}" still open, as indexes into done
  std::ptrdiff_t boundary = -1;                   // the last "}" or "," (index into done); -1: the line end
  auto textUpTo = [&done](std::ptrdiff_t from) {  // the characters after done[from], in line order
    std::u32string t(done.begin() + (from + 1), done.end());
    std::reverse(t.begin(), t.end());
    return t;
  };
  for (std::size_t i = line.size(); i-- > 0;) {
    const char32_t c = line[i];
    if (c == U'"') {
      quoted = !quoted;
      done.push_back(c);
      continue;
    }
    if (quoted) {
      done.push_back(c);
      continue;
    }
    if (c == U'}') {
      done.push_back(c);
      closes.push_back(done.size() - 1);
      boundary = static_cast<std::ptrdiff_t>(done.size()) - 1;
    } else if (c == U',') {
      done.push_back(c);
      boundary = static_cast<std::ptrdiff_t>(done.size()) - 1;
    } else if (c == U'{' && !closes.empty()) {
      const std::size_t close = closes.back();
      closes.pop_back();
      // A name without a "." has no extension: the group is no picture and
      // no sound, and its name need not be written out to be asked.
      const bool dotted = std::find(done.begin() + (boundary + 1), done.end(), U'.') != done.end();
      const std::string first = dotted ? CodePointsToUtf8(textUpTo(boundary)) : std::string();
      if (dotted && IsPictureFile(first, context.pictureExtensions)) {
        const std::u32string innerText = textUpTo(static_cast<std::ptrdiff_t>(close));
        const std::u32string file = TopLevelField(innerText, U',', 0);
        std::u32string size = TrimSpaces(TopLevelField(innerText, U',', 1));
        std::u32string replacement;
        if (size.empty()) size = U"0";
        if (context.keepPictureMarks) {
          std::u32string written = innerText;
          for (char32_t& ch : written)
            if (ch == U',') ch = kTempComma;
          replacement = std::u32string(1, kPictureOpen) + written + kPictureClose;
        } else if (!IsInteger(size)) {
          replacement = Utf8ToCodePoints(marker::kParamErrorText);
        } else {
          const std::string path =
              ResolvePath(context.materialFolder + "/画像", CodePointsToUtf8(StripQuotes(file)));
          // A picture that cannot be read shows the same mark as a missing one.
          if (ResolvedPictureReadable(path)) {
            replacement = std::u32string(1, kPictureOpen) + file + kTempComma + size + kPictureClose;
          } else {
            replacement = Utf8ToCodePoints(marker::kNoPictureText);
          }
        }
        done.resize(close);
        done.append(replacement.rbegin(), replacement.rend());
      } else if (dotted && IsSoundFile(first, context.soundExtensions)) {
        done[close] = kTempClose;
        done.push_back(kTempOpen);
      } else {
        done.push_back(c);
      }
      boundary = static_cast<std::ptrdiff_t>(done.size()) - 1;
    } else {
      done.push_back(c);
    }
  }
  line.assign(done.rbegin(), done.rend());
}

// The first three fields of the text as TopLevelField gives them, in one
// walk; a field the text has not is empty.
void FirstTopLevelFields(std::u32string_view text, char32_t sep, std::u32string_view (&fields)[3]) {
  WalkTopLevelFields(text, sep, 2, [&](int index, std::u32string_view field) { fields[index] = field; });
}

// A reading group (the text of a candidate group from its "{" to its "}", the
// inner braces already transient) as the line takes it: true with the
// replacement in `replacement` (emptied first), or false when the group
// keeps its braces (as transient ones). A replacement holds a "{" or "}"
// only when it holds a reading from the furigana file (fromFile): the group
// itself has no other braces than its own.
bool ReadingReplacement(std::u32string_view group, const ConversionContext& context,
                        std::u32string& replacement, bool& fromFile) {
  fromFile = false;
  if (BeginsWithKeptMark(group)) return false;
  const std::u32string_view innerText = group.substr(1, group.size() - 2);
  std::u32string_view fields[3];
  FirstTopLevelFields(innerText, U',', fields);
  const std::u32string_view word = fields[0];
  static const std::u32string kTempCal{kTempOpen, U'C', U'A', U'L'};
  static const std::u32string kTempRnd{kTempOpen, U'R', U'N', U'D'};
  // Both marks begin with a transient brace: a word without one holds neither.
  if (word.find(kTempOpen) != std::u32string_view::npos &&
      (Contains(word, kTempCal) || Contains(word, kTempRnd)))
    return false;
  std::u32string_view above = fields[1];
  std::u32string_view below = fields[2];
  bool aboveExists = !above.empty();
  const bool belowExists = !below.empty();
  if (above == U"\"\"") above = {};
  if (below == U"\"\"") below = {};
  std::u32string reading;  // one from the furigana file
  if (!aboveExists && context.furigana && !context.furigana->empty()) {
    if (context.furigana->Find(WrittenWord(std::u32string(word)), reading)) {
      if (reading.size() >= 2 && reading.front() == U'{' && reading.back() == U'}') {
        const std::string name = CodePointsToUtf8(
            TopLevelField(std::u32string_view(reading).substr(1, reading.size() - 2), U',', 0));
        if (IsPictureFile(name, context.pictureExtensions) || IsSoundFile(name, context.soundExtensions)) {
          reading.front() = kPictureOpen;
          reading.back() = kPictureClose;
        }
      }
      above = reading;
      aboveExists = true;
      fromFile = true;
    }
  }
  replacement.clear();
  if (aboveExists || belowExists) {
    if (context.furiganaMode == 3) {
      replacement.append(word);
      fromFile = false;  // the word alone, from the group
    } else {
      if (context.furiganaMode == 1) below = {};
      if (context.furiganaMode == 2) above = {};
      replacement.push_back(kReadingOpen);
      replacement.append(word);
      replacement.push_back(U',');
      replacement.append(above);
      if (!below.empty()) {
        replacement.push_back(U',');
        replacement.append(below);
      }
      replacement.push_back(kReadingClose);
    }
  } else {
    // The group as written (the walk never looks back at what it has
    // written, so its braces need not be transient).
    replacement.push_back(U'{');
    replacement.append(innerText);
    replacement.push_back(U'}');
  }
  return true;
}

}  // namespace

void ConvertPicturesAndReadings(std::u32string& line, const ConversionContext& context) {
  PicturesAndReadings(line, context, true, true, true);
}

namespace {

bool PicturesAndReadings(std::u32string& line, const ConversionContext& context, bool mayHoldTransientMarks,
                         bool mayHoldBraces, bool mayHoldDots) {
  // A line without a "{" holds no group: only its transient marks (none in
  // a line as written) become written ones; the walk over the reading
  // groups would take each character once.
  if (!mayHoldBraces || FindChar32(line, U'{') == std::u32string::npos) {
    if (context.readingWalkSteps) *context.readingWalkSteps += line.size();
    if (mayHoldTransientMarks) RestoreTransientMarks(line);
    return false;
  }

  // Whether the line may hold transient marks when the walks are done:
  // those it was given with, and those the steps write. A group kept is
  // written with its braces as they stand: the walk never looks back at what
  // it has written.
  bool transient = mayHoldTransientMarks;

  // 1. Picture characters and sound groups, from the end of the line. A
  // group is one only when its name has an extension: a line without a "."
  // holds none.
  if (mayHoldDots && FindChar32(line, U'.') != std::u32string::npos) {
    ConvertPictureGroups(line, context);
    transient = true;
  }

  // 2. Reading groups, in one walk over the line. Taken one group at a time
  // from the start of the line, every group before the one taken has lost
  // its braces, so each search would go on where the last group was taken:
  // after a group that keeps its braces, at its replacement otherwise (a
  // reading from the furigana file may hold braces of its own). The walk
  // stops where such a search would find nothing new: the same group at the
  // same place as the one before, or after as many groups as searches were
  // allowed.
  const std::size_t maxGroups = 4 * line.size() + 16;
  // The working texts are the thread's buffers.
  StepBuffers& buffers = Buffers();
  std::u32string& out = buffers.out;          // the line before the walk's position, final for this step
  std::u32string& group = buffers.group;      // the candidate group from its "{", while one is open
  std::u32string& pending = buffers.pending;  // characters to walk before the rest of the line, reversed
  std::u32string& replacement = buffers.replacement;
  // The group taken last, and where it stood in out. Its text is kept only
  // when the walk left out as it was: out never shrinks, so once it has
  // grown no later group stands where that one stood.
  std::u32string& previousGroup = buffers.previousGroup;
  for (std::u32string* buffer : {&out, &group, &pending, &replacement, &previousGroup}) Emptied(*buffer);
  out.reserve(line.size());
  std::size_t next = 0;  // the rest of the line
  std::size_t previousPosition = 0;
  bool havePrevious = false;
  std::size_t groups = 0;
  int depth = 0;
  bool inGroup = false;
  std::size_t groupPosition = 0;
  std::size_t steps = 0;
  const bool noReadingsFromFile = !context.furigana || context.furigana->empty();
  auto opensFormula = [](char32_t c) { return c == U'^' || c == U'_' || c == U'@' || c == U'/'; };
  while (!pending.empty() || next < line.size()) {
    char32_t c;
    if (!pending.empty()) {
      c = pending.back();
      pending.pop_back();
      transient = true;  // a reading of the furigana file, walked again
    } else {
      // A run of the line without braces goes where the walk stands, whole.
      std::size_t end = next;
      while (end < line.size() && line[end] != U'{' && line[end] != U'}') ++end;
      if (end > next) {
        (inGroup ? group : out).append(line, next, end - next);
        steps += end - next;
        next = end;
        continue;
      }
      c = line[next++];
    }
    ++steps;
    std::u32string& here = inGroup ? group : out;
    if (c == U'{') {
      if (depth > 0) {
        here.push_back(kTempOpen);
        transient = true;
        ++depth;
      } else if (!out.empty() && opensFormula(out.back())) {
        out.push_back(kTempOpen);
        transient = true;
        ++depth;
      } else {
        groupPosition = out.size();
        if (noReadingsFromFile && pending.empty()) {
          // A group of the line whose text holds no brace and no comma has
          // no reading, and keeps its braces: taken whole from the line.
          std::size_t end = next;
          while (end < line.size() && line[end] != U'{' && line[end] != U'}' && line[end] != U',') ++end;
          if (end < line.size() && line[end] == U'}') {
            if (havePrevious && groupPosition == previousPosition &&
                std::u32string_view(line).substr(next - 1, end + 1 - (next - 1)) == previousGroup) {
              --next;  // no progress: the group stays as written
              break;
            }
            previousPosition = groupPosition;
            havePrevious = true;
            // The group as it stands, braces and all: one copy. Its braces
            // are final (the walk never looks back at what it has written).
            out.append(line, next - 1, end + 2 - next);
            steps += end + 1 - next;
            next = end + 1;
            if (++groups >= maxGroups) break;
            continue;
          }
        }
        inGroup = true;
        group.assign(1, c);
        depth = 1;
      }
      continue;
    }
    if (c != U'}') {
      here.push_back(c);
      continue;
    }
    if (depth == 1 && inGroup) {
      group.push_back(c);
      if (havePrevious && groupPosition == previousPosition && group == previousGroup) break;  // no progress
      previousPosition = groupPosition;
      havePrevious = true;
      inGroup = false;
      depth = 0;
      bool fromFile = false;
      if ((noReadingsFromFile && std::find(group.begin(), group.end(), U',') == group.end()) ||
          !ReadingReplacement(group, context, replacement, fromFile)) {
        // A group without a comma has no reading of its own, and none comes
        // from a file: kept mark or not, it keeps its braces, as a kept mark
        // does.
        out.append(group);
      } else if (!fromFile || replacement.find_first_of(U"{}") == std::u32string::npos) {
        out.append(replacement);
      } else {
        pending.append(replacement.rbegin(), replacement.rend());
      }
      if (out.size() == groupPosition) previousGroup.swap(group);
      group.clear();
      if (++groups >= maxGroups) break;
      continue;
    }
    here.push_back(kTempClose);
    transient = true;
    if (depth > 0) --depth;
  }
  if (context.readingWalkSteps) *context.readingWalkSteps += steps;
  if (inGroup) out.append(group);
  out.append(pending.rbegin(), pending.rend());
  out.append(line, next);
  line.swap(out);

  // 3. The transient braces and commas become written marks again.
  if (transient) RestoreTransientMarks(line);
  return true;
}

}  // namespace

void ApplyFormatChanges(std::u32string& line, std::uint8_t bits) {
  if (bits & kFormatTypingOff) std::erase(line, kTyping);
  if (bits & kFormatReorderOff) RemoveRuns(line, kReorderOpen, kReorderClose);
  if (bits & kFormatChoicesOff) {
    std::u32string out;
    std::size_t kept = 0;
    for (std::size_t a = line.find(kChoiceOpen); a != std::u32string::npos;) {
      const std::size_t b = line.find(kChoiceClose, a);
      if (b == std::u32string::npos) break;
      const std::u32string_view group = std::u32string_view(line).substr(a, b - a + 1);
      const std::size_t c1 = group.find(kCorrectOpen);
      const std::size_t c2 = c1 == std::u32string_view::npos ? c1 : group.find(kCorrectClose, c1);
      if (c1 != std::u32string_view::npos && c2 != std::u32string_view::npos) {
        out.append(line, kept, a - kept);
        out += U'[';
        out.append(group.substr(c1 + 1, c2 - c1 - 1));
        out += U']';
        kept = b + 1;
      }
      a = line.find(kChoiceOpen, b + 1);
    }
    if (kept > 0) {
      out.append(line, kept);
      line = std::move(out);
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
  return ConvertQuestionLine(Utf8ToCodePoints(text), mode, context);
}

std::string ConvertQuestionLine(std::u32string line, CalcMode mode, ConversionContext& context) {
  ConvertQuestionLineChars(line, mode, context);
  return CodePointsToUtf8(line);
}

namespace {

// ConvertQuestionLineChars of `source`: the line itself, or another text
// with readsAhead (see ParseAnswerOptionsSurveyed).
void ConvertChars(std::u32string& line, std::u32string_view source, bool readsAhead, CalcMode mode,
                  ConversionContext& context) {
  // The source copied in as it stands (emptied and appended to: the line's
  // room is kept, and no character is written before its copy).
  if (source.data() != line.data()) {
    line.clear();
    line.append(source);
  }
  const unsigned survey = ParseAnswerOptionsSurveyed(line, source.data(), readsAhead);
  // Without a kRequiredStart there is nothing to mark; without brackets
  // inside brackets there is no choice group (the required groups, when
  // marked, take brackets away, so then the choices are looked for).
  if (survey & kSurveyRequiredStart) MarkRequiredGroups(line);
  if (survey & (kSurveyRequiredStart | kSurveyNestedBrackets)) MarkChoiceGroups(line);
  const bool transient = (survey & kSurveyTransientMarks) != 0;
  // The marks replaced above took their "{" with them; the steps between
  // make none.
  const bool braces =
      PicturesAndReadings(line, context, transient, (survey & kSurveyBrace) != 0, (survey & kSurveyDot) != 0);
  // A line that had no "{" there and no transient mark to become one has
  // none now.
  const bool mayHoldMarks = braces || transient;

  const bool hasCal = mayHoldMarks && Contains(line, U"{CAL");
  // At load only a line with "{CAL" asks for "{RND".
  const bool hasRnd = mayHoldMarks && (mode == CalcMode::All || hasCal) && Contains(line, U"{RND");
  const bool expand =
      (mode == CalcMode::Load && hasCal && !hasRnd) || (mode == CalcMode::All && (hasCal || hasRnd));
  if (expand) {
    ExpansionContext fresh;
    ExpansionContext& expansion = context.expansion ? *context.expansion : fresh;
    ExpandCalcBrackets(line, expansion);
    // The transient braces and commas never leave the conversion, whatever
    // the calculation made of an unbalanced line.
    RestoreTransientMarks(line);
  }

  if (context.formatChanges != 0) ApplyFormatChanges(line, context.formatChanges);
  // A CR comes only from the line as given, a reading of the furigana file
  // or a calculation.
  const bool mayHoldCr = (survey & kSurveyCr) != 0 || expand ||
                         (braces && context.furigana != nullptr && !context.furigana->empty());
  if (mayHoldCr)
    if (const std::size_t crlf = line.find(U"\r\n"); crlf != std::u32string::npos) line.erase(crlf, 2);
}

}  // namespace

void ConvertQuestionLineChars(std::u32string& line, CalcMode mode, ConversionContext& context) {
  ConvertChars(line, line, false, mode, context);
}

void ConvertQuestionLineChars(std::u32string& line, std::u32string_view source, CalcMode mode,
                              ConversionContext& context) {
  ConvertChars(line, source, true, mode, context);
}

}  // namespace pm
