#include "foundation/services/TestTextFindings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/text/Fields.h"
#include "foundation/text/Utf8.h"
#include "foundation/text/WideBlocks.h"

// The visitor of a walk is called for every mark-up character: made part of
// the walk rather than a call of its own.
#if defined(__GNUC__)
#define PELMORA_WALK_INLINE __attribute__((always_inline))
#else
#define PELMORA_WALK_INLINE
#endif

namespace pm {
namespace {

// A character that a bracket finder or the mark scanner acts on (besides line
// ends): the brackets, the double quote and the comma. Every other character
// leaves their states as they are, so the walks pass it over.
constexpr bool IsMarkupChar(char32_t c) {
  switch (c) {
    case U'[':
    case U']':
    case U'{':
    case U'}':
    case U'(':
    case U')':
    case U'"':
    case U',':
      return true;
    default:
      return false;
  }
}

// A stack with room for N items in place: a walk over a line whose brackets
// or marks nest a few deep asks nothing of the heap.
template <typename T, std::size_t N>
class SmallStack {
 public:
  SmallStack() = default;
  SmallStack(const SmallStack&) = delete;
  SmallStack& operator=(const SmallStack&) = delete;
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& back() { return data()[size_ - 1]; }
  void pop_back() { --size_; }
  void clear() { size_ = 0; }
  void push_back(const T& item) {
    if (size_ == capacity_) Grow();
    data()[size_++] = item;
  }

 private:
  T* data() { return data_; }
  // Twice the room, holding the items pushed (the room beyond them is not
  // filled: a hostile line's stack grows to tens of thousands of items).
  void Grow() {
    std::unique_ptr<T[]> room = std::make_unique_for_overwrite<T[]>(2 * capacity_);
    std::copy(data_, data_ + size_, room.get());
    more_ = std::move(room);
    capacity_ *= 2;
    data_ = more_.get();
  }
  // The items in place, set as they are pushed (not made beforehand: a
  // walk makes its stacks once a line).
  union Storage {
    Storage() {}
    T items[N];
  } storage_;
  std::unique_ptr<T[]> more_;
  T* data_ = storage_.items;
  std::size_t size_ = 0;
  std::size_t capacity_ = N;
};

// Whether the walks outside comments act on each character below 128: the
// mark-up characters, the line ends and the "/" of a line comment.
constexpr std::array<bool, 128> kWalkChars = [] {
  std::array<bool, 128> acted{};
  for (char32_t c = 0; c < 128; ++c) acted[c] = IsMarkupChar(c) || c == U'\r' || c == U'\n' || c == U'/';
  return acted;
}();

// The positions of the characters a walk acts on (those of kWalkChars),
// one after another. Sixteen characters are looked at together: the walks
// pass most characters over, and a test has long runs of text between its
// marks.
class WalkCharFinder {
 public:
  static constexpr std::size_t kBlock = 16;

  explicit WalkCharFinder(std::u32string_view t) : t_(t) { Load(0); }

  // The next position the walk acts on (the text's size after the last).
  std::size_t Next() {
    while (mask_ == 0) {
      base_ += kBlock;
      if (base_ >= t_.size()) return t_.size();
      Load(base_);
    }
    const std::size_t i = base_ + static_cast<std::size_t>(__builtin_ctz(mask_));
    mask_ &= mask_ - 1;
    return i;
  }

  // Go on at position from (after a comment passed over).
  void SkipTo(std::size_t from) {
    if (from >= t_.size()) {
      base_ = t_.size();
      mask_ = 0;
      return;
    }
    base_ = from;
    Load(from);
  }

 private:
  // The characters the walk acts on among the block at from, one bit each.
  void Load(std::size_t from) {
    const std::size_t left = t_.size() - from;
#if defined(__SSE2__)
    if (left >= kBlock) {
      const __m128i b = SixteenAsBytes(t_.data() + from);
      auto is = [&b](char c) { return _mm_cmpeq_epi8(b, _mm_set1_epi8(c)); };
      // "[" and "{", "]" and "}" differ in one bit, as do "(" and ")".
      const __m128i folded = _mm_or_si128(b, _mm_set1_epi8(0x20));
      const __m128i pairs = _mm_and_si128(b, _mm_set1_epi8(static_cast<char>(0xFE)));
      __m128i any = _mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('{')),
                                 _mm_cmpeq_epi8(folded, _mm_set1_epi8('}')));
      any = _mm_or_si128(any, _mm_cmpeq_epi8(pairs, _mm_set1_epi8('(')));
      any = _mm_or_si128(any, _mm_or_si128(is('"'), is(',')));
      any = _mm_or_si128(any, _mm_or_si128(is('\r'), is('\n')));
      any = _mm_or_si128(any, is('/'));
      mask_ = static_cast<unsigned>(_mm_movemask_epi8(any));
      return;
    }
#endif
    mask_ = 0;
    const std::size_t n = std::min(left, kBlock);
    for (std::size_t k = 0; k < n; ++k) {
      const char32_t c = t_[from + k];
      if (c < 128 && kWalkChars[c]) mask_ |= 1u << k;
    }
  }

  std::u32string_view t_;
  std::size_t base_ = 0;  // the first position of the block in mask_
  unsigned mask_ = 0;     // the positions not handed out yet
};
static_assert([] {
  // The block test above knows these characters and no others, and the
  // walk takes those below a space for line ends.
  constexpr std::u32string_view acted = U"[]{}()\",\r\n/";
  for (char32_t c = 0; c < 128; ++c) {
    if (kWalkChars[c] != (acted.find(c) != std::u32string_view::npos)) return false;
    if (kWalkChars[c] && (c < U' ') != (c == U'\r' || c == U'\n')) return false;
  }
  return true;
}());

// Walks the text outside comments. For every mark-up character (IsMarkupChar)
// that is not part of a comment the visitor gets (position, character,
// false); for every line end outside a block comment it gets (position,
// character, true). Other characters change nothing a walk finds and are not
// handed over. The visitor returns false to stop the walk.
// onBlockComment gets the positions of the "{" and the "}" of every closed
// block comment, and for a "{*" without its "*}" (where the walk ends) the
// position of its "{" and npos.
template <typename Visitor, typename CommentVisitor>
void WalkOutsideComments(std::u32string_view t, Visitor&& visit, CommentVisitor&& onBlockComment) {
  bool inLineComment = false;
  const std::size_t size = t.size();
  // Most characters are passed over: straight on to the next one the walk
  // acts on.
  WalkCharFinder finder(t);
  for (std::size_t i = finder.Next(); i < size; i = finder.Next()) {
    const char32_t c = t[i];
    // Of the characters handed over only the line ends are below a space.
    if (c < U' ') {
      // An LF after a CR is part of its line end.
      if (c == U'\r' || i == 0 || t[i - 1] != U'\r') {
        inLineComment = false;
        if (!visit(i, c, true)) return;
      }
      continue;
    }
    if (inLineComment) continue;
    if (c == U'/') {
      if (i + 1 < size && t[i + 1] == U'/') inLineComment = true;
      continue;
    }
    if (c == U'{' && i + 1 < size && t[i + 1] == U'*') {
      // A block comment runs to its "*}" (not the "*" of its "{*"); without
      // one, to the end of the text.
      const std::size_t commentStart = i;
      const std::size_t close = t.find(U"*}", i + 2);
      if (close == std::u32string_view::npos) {
        onBlockComment(commentStart, std::u32string_view::npos);
        return;
      }
      onBlockComment(commentStart, close + 1);
      finder.SkipTo(close + 2);
      continue;
    }
    if (!visit(i, c, false)) return;
  }
}

template <typename Visitor>
void WalkOutsideComments(std::u32string_view t, Visitor&& visit) {
  WalkOutsideComments(t, std::forward<Visitor>(visit), [](std::size_t, std::size_t) {});
}

// The first bracket of one pair left open on its line (the outermost one), or
// a closing bracket without its opening one. Only the depth and the first
// bracket opened matter: a line end with a bracket open, or the text's end,
// reports that first one.
struct UnclosedFinder {
  UnclosedFinder(char32_t o, char32_t c) : open(o), close(c) {}
  char32_t open, close;
  int depth = 0;
  int first = -1;
  int line = 0;
  bool found = false;
  BracketFinding finding;

  void Found(int position) {
    found = true;
    finding.position = position;
    finding.line = line;
  }
  void Visit(int i, char32_t c, bool lineEnd) {
    if (lineEnd) {
      if (depth > 0)
        Found(first);
      else
        ++line;
    } else if (c == open) {
      if (depth++ == 0) first = i;
    } else if (c == close) {
      if (depth == 0)
        Found(i);
      else
        --depth;
    }
  }
  void End() {
    if (!found && depth > 0) Found(first);
  }
};

// A double quote opened inside braces and not closed before its line ends.
struct QuoteFinder {
  explicit QuoteFinder(char32_t q) : quote(q) {}
  char32_t quote;
  int depth = 0;
  bool open = false;
  int openPos = -1;
  int line = 0;
  bool found = false;
  BracketFinding finding;

  void Found() {
    found = true;
    finding.position = openPos;
    finding.line = line;
  }
  void Visit(int i, char32_t c, bool lineEnd) {
    if (lineEnd) {
      if (open) {
        Found();
        return;
      }
      openPos = -1;
      ++line;
    } else if (c == U'{') {
      ++depth;
    } else if (c == U'}') {
      --depth;
    } else if (c == quote && depth > 0) {
      open = !open;
      openPos = i;
    }
  }
  void End() {
    if (!found && open) Found();
  }
};

constexpr std::array<std::pair<char32_t, char32_t>, 3> kPairs = {{{U'[', U']'}, {U'{', U'}'}, {U'(', U')'}}};

// For each character below 128: k + 1 when it opens pair k, -(k + 1) when it
// closes it, 0 when it is no bracket.
constexpr std::array<signed char, 128> kBracketCodes = [] {
  std::array<signed char, 128> codes{};
  for (std::size_t k = 0; k < kPairs.size(); ++k) {
    codes[kPairs[k].first] = static_cast<signed char>(k + 1);
    codes[kPairs[k].second] = static_cast<signed char>(-static_cast<int>(k) - 1);
  }
  return codes;
}();

int BracketCode(char32_t c) { return c < 128 ? kBracketCodes[c] : 0; }

int PairOf(char32_t c, bool opening) {
  const int code = BracketCode(c);
  if (opening ? code <= 0 : code >= 0) return -1;
  return (opening ? code : -code) - 1;
}

// A closing bracket of another kind than the innermost open bracket. The
// open brackets are kept by their positions (their kind is in the text).
struct CrossedFinder {
  explicit CrossedFinder(std::u32string_view t) : text(t) {}
  std::u32string_view text;
  SmallStack<int, 32> open;
  int line = 0;
  bool found = false;
  BracketFinding finding;

  void Found(int position) {
    found = true;
    finding.position = position;
    finding.line = line;
  }
  void Visit(int i, char32_t c, bool lineEnd) {
    if (lineEnd) {
      ++line;
    } else if (PairOf(c, true) >= 0) {
      open.push_back(i);
    } else if (const int k = PairOf(c, false); k >= 0) {
      VisitClose(i, k);
    }
  }
  // A closing bracket of pair k.
  void VisitClose(int i, int k) {
    if (open.empty() || PairOf(text[static_cast<std::size_t>(open.back())], true) != k)
      Found(i);
    else
      open.pop_back();
  }
  void End() {
    if (!found && !open.empty()) Found(open.back());
  }
};

// The bracket check: every finder sees the same walk and stops at its own
// first fault; the walk may end when all have stopped. The faults rank by
// kind, not by place.
class BracketChecker {
 public:
  explicit BracketChecker(std::u32string_view text) : crossed_(text) {}

  // False once every finder has stopped.
  PELMORA_WALK_INLINE bool Visit(int i, char32_t c, bool lineEnd) {
    if (!lineEnd) {
      // A bracket concerns its own pair's finder and the crossed one, a brace
      // or a double quote the quote finder: the others pass it over.
      const int code = BracketCode(c);
      if (code == 0) {
        if (c == U'"' && !quote_.found) quote_.Visit(i, c, false);
        return true;
      }
      const bool opening = code > 0;
      const int k = (opening ? code : -code) - 1;
      UnclosedFinder& pair = pairs_[k];
      if (!pair.found) {
        if (opening) {
          if (pair.depth++ == 0) pair.first = i;
        } else if (pair.depth == 0) {
          pair.Found(i);
          --going_;
        } else {
          --pair.depth;
        }
      }
      if (k == 1 && !quote_.found) quote_.depth += opening ? 1 : -1;
      if (!crossed_.found) {
        if (opening) {
          crossed_.open.push_back(i);
        } else {
          crossed_.VisitClose(i, k);
          going_ -= crossed_.found;
        }
      }
      return going_ > 0;
    }
    going_ = 0;
    for (UnclosedFinder& f : pairs_) {
      if (f.found) continue;
      f.Visit(i, c, lineEnd);
      going_ += !f.found;
    }
    if (!quote_.found) {
      quote_.Visit(i, c, lineEnd);
      going_ += !quote_.found;
    }
    if (!crossed_.found) {
      crossed_.Visit(i, c, lineEnd);
      going_ += !crossed_.found;
    }
    return going_ > 0;
  }

  // After the walk: the first fault, as CheckMarkupBrackets gives it.
  bool Finish(BracketFinding& finding, std::vector<int>& lines) {
    for (UnclosedFinder& f : pairs_) f.End();
    quote_.End();
    crossed_.End();
    const BracketFindingKind kinds[] = {BracketFindingKind::AnswerBracket,
                                        BracketFindingKind::FunctionBracket, BracketFindingKind::CalcBracket};
    auto report = [&](const BracketFinding& f, BracketFindingKind kind) {
      finding = f;
      finding.kind = kind;
      lines.push_back(finding.line);
      return true;
    };
    for (std::size_t k = 0; k < kPairs.size(); ++k)
      if (pairs_[k].found) return report(pairs_[k].finding, kinds[k]);
    if (quote_.found) return report(quote_.finding, BracketFindingKind::Quote);
    if (crossed_.found) return report(crossed_.finding, BracketFindingKind::Crossed);
    finding = BracketFinding{};
    return false;
  }

 private:
  UnclosedFinder pairs_[3] = {{kPairs[0].first, kPairs[0].second},
                              {kPairs[1].first, kPairs[1].second},
                              {kPairs[2].first, kPairs[2].second}};
  QuoteFinder quote_{U'"'};
  CrossedFinder crossed_;
  int going_ = 5;  // the finders that have not stopped yet
};

// --- misuse ------------------------------------------------------------------

constexpr std::array<std::u32string_view, 20> kFunctionMarkNames = {
    U"必答",   U"順不同",   U"ヒント",     U"RND", U"CAL", U"RET",    U"解説", U"暗記", U"PIC", U"SND",
    U"誕生日", U"並べ替え", U"タイピング", U"B",   U"/B",  U"文字列", U"現在", U"年齢", U"WEB", U"/WEB"};

// The names by their first character, found with one multiplication: the
// slot of a character is the top six bits of its product with kFirstHash,
// which gives each first character of a name a slot of its own (at most two
// names share a first character).
constexpr std::uint32_t kFirstHash = 0x27D4EB2F;
constexpr std::size_t FirstSlot(char32_t c) { return (static_cast<std::uint32_t>(c) * kFirstHash) >> 26; }
struct NamesOfFirst {
  char32_t first = 0;
  int ids[2] = {-1, -1};
};
consteval std::array<NamesOfFirst, 64> MakeNamesByFirst() {
  std::array<NamesOfFirst, 64> byFirst{};
  for (std::size_t k = 0; k < kFunctionMarkNames.size(); ++k) {
    const char32_t first = kFunctionMarkNames[k][0];
    NamesOfFirst& slot = byFirst[FirstSlot(first)];
    if (slot.ids[0] < 0) {
      slot.first = first;
      slot.ids[0] = static_cast<int>(k);
    } else if (slot.first != first || slot.ids[1] >= 0) {
      throw "two first characters share a slot, or three names a first character";
    } else {
      slot.ids[1] = static_cast<int>(k);
    }
  }
  return byFirst;
}
constexpr std::array<NamesOfFirst, 64> kNamesByFirst = MakeNamesByFirst();

// The index of a function mark's name in kFunctionMarkNames; -1 for a name
// that is none of them.
constexpr int RecognisedIndex(std::u32string_view name) {
  if (name.empty() || name.size() > 5) return -1;  // every name is one to five characters
  const NamesOfFirst& slot = kNamesByFirst[FirstSlot(name[0])];
  if (slot.first != name[0]) return -1;
  // Compared character by character: the names are a few characters long,
  // and the first is known to match.
  for (const int id : slot.ids) {
    if (id < 0) break;
    const std::u32string_view known = kFunctionMarkNames[static_cast<std::size_t>(id)];
    if (known.size() != name.size()) continue;
    std::size_t i = 1;
    while (i < known.size() && known[i] == name[i]) ++i;
    if (i == known.size()) return id;
  }
  return -1;
}
static_assert([] {
  for (std::size_t k = 0; k < kFunctionMarkNames.size(); ++k)
    if (RecognisedIndex(kFunctionMarkNames[k]) != static_cast<int>(k)) return false;
  return true;
}());

// A set of mark names, one bit each by its index in kFunctionMarkNames.
consteval std::uint32_t Names(std::initializer_list<std::u32string_view> names) {
  std::uint32_t bits = 0;
  for (std::u32string_view name : names) {
    std::size_t k = 0;
    while (kFunctionMarkNames[k] != name) ++k;  // a name not in the list stops the compiling
    bits |= std::uint32_t{1} << k;
  }
  return bits;
}

// What a mark closed by its "}" is: misused, a known mark (a mark of a
// known name or a picture file), or a mark of another name. name is the text
// after its "{" up to its first comma (or its "}"), commas the commas of its
// own level outside double quotes, depth the braces open with its own,
// inside whether an answer bracket is open; pictures and sounds count the
// picture and sound marks of the line so far (an explanation or memo mark
// starts the pictures again). Without the misuse rules no mark is misused.
enum class MarkJudgement { Misused, Known, Other };

// The rules of one known mark, from the sets of names each rule names.
struct KnownMarkRules {
  bool picture = false;         // counts a picture of the line
  bool sound = false;           // counts a sound of the line
  bool startsPictures = false;  // an explanation or a memo: the pictures count again
  // Misused outside an answer bracket in a one-line test, with commas and
  // without them.
  bool outsideOneLineWithCommas = false;
  bool outsideOneLine = false;
  bool inside = false;  // misused inside an answer bracket
  // May stand inside another brace, with commas and without them.
  bool deepWithCommas = false;
  bool deep = false;
  // The commas it may have, when it has any (none of the marks limits a
  // count it cannot reach).
  int mostCommas = 1 << 20;
  int fewestCommas = 0;
  bool needsCommas = false;  // misused without commas
};

consteval std::array<KnownMarkRules, kFunctionMarkNames.size()> MakeKnownMarkRules() {
  std::array<KnownMarkRules, kFunctionMarkNames.size()> rules{};
  for (std::size_t id = 0; id < rules.size(); ++id) {
    auto In = [id](std::uint32_t names) { return ((names >> id) & 1) != 0; };
    KnownMarkRules& r = rules[id];
    r.picture = In(Names({U"PIC"}));
    r.sound = In(Names({U"SND"}));
    r.startsPictures = In(Names({U"解説", U"暗記"}));
    r.outsideOneLineWithCommas = In(Names({U"必答", U"順不同", U"ヒント", U"並べ替え"}));
    r.outsideOneLine = In(Names({U"必答", U"順不同", U"ヒント", U"並べ替え", U"B", U"/B"}));
    r.inside = In(Names({U"RET", U"解説", U"暗記", U"PIC", U"SND", U"タイピング"}));
    r.deepWithCommas = In(Names({U"RND", U"CAL", U"現在"}));
    r.deep = In(Names({U"RND", U"CAL", U"B", U"/B", U"現在", U"WEB", U"/WEB"}));
    if (In(Names({U"必答", U"RET", U"解説", U"暗記", U"タイピング"}))) r.mostCommas = 0;
    if (In(Names({U"順不同", U"ヒント", U"現在"}))) r.mostCommas = 1;
    if (In(Names({U"CAL", U"並べ替え", U"文字列", U"年齢"}))) r.mostCommas = 2;
    if (In(Names({U"RND", U"PIC", U"SND", U"誕生日"}))) r.mostCommas = 3;
    if (In(Names({U"RND"}))) r.fewestCommas = 2;
    r.needsCommas = In(Names({U"RND", U"PIC", U"SND", U"文字列", U"年齢"}));
  }
  return rules;
}
constexpr std::array<KnownMarkRules, kFunctionMarkNames.size()> kKnownMarkRules = MakeKnownMarkRules();

// JudgeMark of a mark whose name is the known one of index id.
inline MarkJudgement JudgeKnownMark(int id, int commas, int depth, bool inside, int& pictures, int& sounds,
                                    int version, bool misuseRules) {
  const KnownMarkRules& r = kKnownMarkRules[static_cast<std::size_t>(id)];
  if (r.picture) ++pictures;
  if (r.sound) ++sounds;
  if (r.startsPictures) pictures = 0;
  if (!misuseRules) return MarkJudgement::Known;  // every known mark is a function mark
  const bool outsideOneLine = version >= 1 && version <= 9 && !inside;
  const bool misused = commas > 0 ? (r.picture && pictures > 1) || (r.sound && sounds > 1) ||
                                        (r.outsideOneLineWithCommas && outsideOneLine) ||
                                        (r.inside && inside) || (!r.deepWithCommas && depth >= 2) ||
                                        commas > r.mostCommas || commas < r.fewestCommas
                                  : (r.outsideOneLine && outsideOneLine) || (r.inside && inside) ||
                                        (!r.deep && depth >= 2) || r.needsCommas;
  return misused ? MarkJudgement::Misused : MarkJudgement::Known;
}

// JudgeMark of a mark whose name is no known one.
inline MarkJudgement JudgeOtherMark(std::u32string_view name, int commas, int depth, bool misuseRules) {
  // A picture-file mark ends in ".bmp" or ".jpg" (either case) before its
  // first comma.
  auto endsWith = [name](std::u32string_view extension) {  // `extension` in lower case
    if (name.size() < extension.size()) return false;
    const std::u32string_view tail = name.substr(name.size() - extension.size());
    for (std::size_t k = 0; k < tail.size(); ++k) {
      const char32_t ch = tail[k];
      if (((ch >= U'A' && ch <= U'Z') ? ch - U'A' + U'a' : ch) != extension[k]) return false;
    }
    return true;
  };
  const bool pictureMark = endsWith(U".bmp") || endsWith(U".jpg");
  if (pictureMark)
    return misuseRules && (depth >= 3 || commas > 1) ? MarkJudgement::Misused : MarkJudgement::Known;
  if (commas > 0 && misuseRules && (depth >= 2 || commas > 2)) return MarkJudgement::Misused;
  return MarkJudgement::Other;
}

inline MarkJudgement JudgeMark(std::u32string_view name, int commas, int depth, bool inside, int& pictures,
                               int& sounds, int version, bool misuseRules) {
  if (const int id = RecognisedIndex(name); id >= 0)
    return JudgeKnownMark(id, commas, depth, inside, pictures, sounds, version, misuseRules);
  return JudgeOtherMark(name, commas, depth, misuseRules);
}

struct Level {
  bool paren = false;
  int bracePos = -1;  // the "{" of a brace level
  int start = 0;      // the character after the opening "{" or "("
  bool inQuotes = false;
  int commas = 0;
  int firstComma = -1;
  int lastComma = -1;  // the last comma after the first
};

// One walk over the marks gives both the misuse findings and the colouring.
class MarkupScanner {
 public:
  MarkupScanner(std::u32string_view t, int version, MarkupColorSwitches switches)
      : t_(t), version_(version), switches_(switches) {}

  // One walk over the text judges the marks and the answer brackets; the
  // misuse of the brackets follows that of the marks, as if each had a walk
  // of its own.
  MarkupColorRanges run() {
    return run([](int, char32_t, bool) { return false; });
  }

  // The same walk handing every character it visits to also(position,
  // character, line end) as well, until also returns false.
  template <typename Also>
  MarkupColorRanges run(Also&& also) {
    MisuseFindings bracketMisuse;
    FunctionMarkState marks;
    AnswerBracketState answers;
    bool alsoGoing = true;
    // Room for the ranges of a usual test at once (a mark every dozen
    // characters, an answer every few dozen), not grown step by step.
    if (switches_.functions) out_.functions.reserve(t_.size() / 12);
    if (switches_.answers) out_.answers.reserve(t_.size() / 48);
    WalkOutsideComments(
        t_,
        [&](std::size_t pos, char32_t c, bool lineEnd) PELMORA_WALK_INLINE {
          VisitFunctionMarks(marks, static_cast<int>(pos), c, lineEnd);
          // Only line ends and answer brackets concern the answer brackets.
          if (lineEnd || c == U'[' || c == U']')
            VisitAnswerBrackets(answers, bracketMisuse, static_cast<int>(pos), c, lineEnd);
          if (alsoGoing) alsoGoing = also(static_cast<int>(pos), c, lineEnd);
          return !stopAtMisuse_ || (out_.misuse.ranges.empty() && bracketMisuse.ranges.empty());
        },
        [&](std::size_t open, std::size_t close) {
          blockComment_ = true;
          // A closed block comment is coloured like a mark that nobody knows:
          // its braces.
          if (close == std::u32string_view::npos) return;
          Function(static_cast<int>(open), static_cast<int>(open) + 1);
          Function(static_cast<int>(close), static_cast<int>(close) + 1);
        });
    if (out_.misuse.ranges.empty()) {
      // Misused brackets alone (a hostile line may hold tens of thousands):
      // handed over, not copied.
      out_.misuse = std::move(bracketMisuse);
    } else {
      out_.misuse.ranges.insert(out_.misuse.ranges.end(), bracketMisuse.ranges.begin(),
                                bracketMisuse.ranges.end());
      out_.misuse.lines.insert(out_.misuse.lines.end(), bracketMisuse.lines.begin(),
                               bracketMisuse.lines.end());
    }
    return std::move(out_);
  }

  // Whether the last walk met a block comment "{*", closed or not.
  bool MetBlockComment() const { return blockComment_; }

  // The walk ends at the first misuse it finds (for a caller that only
  // asks whether there is one).
  void StopAtFirstMisuse() { stopAtMisuse_ = true; }

 private:
  static void Misuse(MisuseFindings& misuse, int from, int to, int line) {
    misuse.ranges.emplace_back(from, to);
    misuse.lines.push_back(line);
  }
  void Misuse(int from, int to, int line) { Misuse(out_.misuse, from, to, line); }
  void Function(int from, int to) {
    if (switches_.functions) out_.functions.emplace_back(from, to);
  }

  struct FunctionMarkState {
    FunctionMarkState() { levels.push_back(Level{}); }
    SmallStack<Level, 8> levels;  // levels[0]: the text outside any mark
    int braceDepth = 0, answerDepth = 0, pictures = 0, sounds = 0, line = 0;
  };

  PELMORA_WALK_INLINE void VisitFunctionMarks(FunctionMarkState& m, int i, char32_t c, bool lineEnd) {
    SmallStack<Level, 8>& levels = m.levels;
    Level& top = levels.back();
    if (lineEnd) {
      // Every line is judged on its own: marks left open are dropped.
      levels.clear();
      levels.push_back(Level{});
      m.braceDepth = m.answerDepth = m.pictures = m.sounds = 0;
      ++m.line;
      return;
    }
    switch (c) {
      case U'[':
        ++m.answerDepth;
        break;
      case U']':
        --m.answerDepth;
        break;
      case U'(':
        levels.push_back(Level{true, -1, i + 1});
        break;
      case U')':
        // A ")" ends the level it stands in; an enclosing mark is then not
        // judged. A stray ")" outside any level is passed over.
        if (levels.size() > 1) {
          if (!top.paren) --m.braceDepth;
          levels.pop_back();
        }
        break;
      case U'"':
        top.inQuotes = !top.inQuotes;
        break;
      case U'{':
        ++m.braceDepth;
        levels.push_back(Level{false, i, i + 1});
        break;
      case U',':
        if (!top.inQuotes) {
          ++top.commas;
          if (top.firstComma < 0)
            top.firstComma = i;
          else
            top.lastComma = i;
        }
        break;
      case U'}':
        if (m.braceDepth > 0) {
          while (levels.size() > 1 && levels.back().paren) levels.pop_back();
          if (levels.size() > 1) {
            Evaluate(levels.back(), i, m.braceDepth, m.answerDepth >= 1, m.pictures, m.sounds, m.line);
            levels.pop_back();
          }
          --m.braceDepth;
        }
        break;
      default:
        break;
    }
  }

  PELMORA_WALK_INLINE void Evaluate(const Level& level, int close, int depth, bool inside, int& pictures,
                                    int& sounds, int line) {
    const int nameEnd = level.firstComma >= 0 ? level.firstComma : close;
    const int from = level.bracePos;
    const int to = close + 1;
    switch (JudgeMark(t_.substr(level.start, nameEnd - level.start), level.commas, depth, inside, pictures,
                      sounds, version_, switches_.misuse)) {
      case MarkJudgement::Misused:
        Misuse(from, to, line);
        break;
      case MarkJudgement::Known:
        Function(from, to);
        break;
      case MarkJudgement::Other:
        // A mark of another name: its braces and the commas that cut its
        // arguments show, not the name or the arguments.
        Function(from, from + 1);
        if (level.firstComma >= 0) Function(level.firstComma, level.firstComma + 1);
        if (level.lastComma >= 0) Function(level.lastComma, level.lastComma + 1);
        Function(close, close + 1);
        break;
    }
  }

  // The misuse of answer brackets is judged on each line alone (three deep),
  // while the colour of an answer may run over several lines.
  struct AnswerBracketState {
    SmallStack<int, 32> open;        // on this line
    SmallStack<int, 32> colourOpen;  // over lines
    int line = 0;
  };

  PELMORA_WALK_INLINE void VisitAnswerBrackets(AnswerBracketState& a, MisuseFindings& misuse, int i,
                                               char32_t c, bool lineEnd) {
    if (lineEnd) {
      a.open.clear();
      ++a.line;
    } else if (c == U'[') {
      a.open.push_back(i);
      if (switches_.answers) a.colourOpen.push_back(i);
    } else if (c == U']') {
      bool misused = false;
      if (!a.open.empty()) {
        misused = switches_.misuse && a.open.size() >= 3;
        if (misused) Misuse(misuse, a.open.back(), i + 1, a.line);
        a.open.pop_back();
      }
      if (switches_.answers && !a.colourOpen.empty()) {
        if (!misused) out_.answers.emplace_back(a.colourOpen.back(), i + 1);
        a.colourOpen.pop_back();
      }
    }
  }

  std::u32string_view t_;
  int version_;
  MarkupColorSwitches switches_;
  MarkupColorRanges out_;
  bool blockComment_ = false;
  bool stopAtMisuse_ = false;
};

}  // namespace

bool CheckMarkupBrackets(std::u32string_view text, BracketFinding& finding, std::vector<int>& lines) {
  BracketChecker checker(text);
  WalkOutsideComments(text, [&](std::size_t pos, char32_t c, bool lineEnd) PELMORA_WALK_INLINE {
    return checker.Visit(static_cast<int>(pos), c, lineEnd);
  });
  return checker.Finish(finding, lines);
}

MisuseFindings ScanMarkupMisuse(std::u32string_view text, int testVersion) {
  // The colours are not wanted: the same walk without collecting them.
  return MarkupScanner(text, testVersion, MarkupColorSwitches{false, false, true}).run().misuse;
}

MisuseFindings CheckMarkupAndMisuse(std::u32string_view text, int testVersion, BracketFinding& finding,
                                    std::vector<int>& lines, bool& bracketFault) {
  BracketChecker checker(text);
  MisuseFindings misuse = MarkupScanner(text, testVersion, MarkupColorSwitches{false, false, true})
                              .run([&](int i, char32_t c, bool lineEnd)
                                       PELMORA_WALK_INLINE { return checker.Visit(i, c, lineEnd); })
                              .misuse;
  bracketFault = checker.Finish(finding, lines);
  return misuse;
}

namespace {

// The walk of NoMarkupFaultOnAnyLine over a body whose lines are all sound
// (the usual one), which the full walks answer alike: in a sound line the
// brackets of all three pairs nest, so one stack holds them, and the open
// "{" and "(" among them are the levels whose commas and double quotes the
// mark rules count. True only when every line is sound; a fault, a block
// comment or brackets nested deeper than its room make it answer false, and
// the full walks decide.
bool SoundByQuickWalk(std::u32string_view t, int version) {
  struct Open {
    char32_t bracket;
    int outer;  // the level around it
    int start;  // the character after it
    int commas;
    int firstComma;
    bool inQuotes;
  };
  constexpr int kRoom = 16;
  Open open[kRoom + 1];  // open[0]: the line outside any bracket
  int top = 0;           // the brackets open
  int level = 0;         // the innermost open "{" or "(" (0: none)
  int braces = 0, answers = 0, pictures = 0, sounds = 0;
  bool quoteOpen = false;  // a double quote opened inside braces
  open[0] = Open{0, 0, 0, 0, -1, false};
  const std::size_t size = t.size();
  WalkCharFinder finder(t);
  for (std::size_t i = finder.Next(); i < size; i = finder.Next()) {
    const char32_t c = t[i];
    // One dispatch on the character handed over (every one is ASCII).
    switch (c) {
      case U'\n':
        if (i > 0 && t[i - 1] == U'\r') break;  // part of its CR LF
        [[fallthrough]];
      case U'\r':
        if (top != 0 || quoteOpen) return false;
        pictures = sounds = 0;
        open[0] = Open{0, 0, 0, 0, -1, false};
        break;
      case U'/':
        if (i + 1 < size && t[i + 1] == U'/') {
          // A line comment: on to its line end.
          i += 2;
          while (i < size && t[i] != U'\r' && t[i] != U'\n') ++i;
          finder.SkipTo(i);
        }
        break;
      case U'{':
        if (i + 1 < size && t[i + 1] == U'*') return false;  // a block comment
        ++braces;
        [[fallthrough]];
      case U'(':
      case U'[':
        if (top == kRoom) return false;
        open[++top] = Open{c, level, static_cast<int>(i) + 1, 0, -1, false};
        if (c != U'[') {
          level = top;
        } else if (++answers >= 3) {
          return false;  // an answer bracket three deep is misused
        }
        break;
      case U'}': {
        if (top == 0 || open[top].bracket != U'{') return false;
        const Open& mark = open[top];
        const int nameEnd = mark.firstComma >= 0 ? mark.firstComma : static_cast<int>(i);
        const std::u32string_view name =
            t.substr(static_cast<std::size_t>(mark.start), static_cast<std::size_t>(nameEnd - mark.start));
        if (JudgeMark(name, mark.commas, braces, answers >= 1, pictures, sounds, version, true) ==
            MarkJudgement::Misused)
          return false;
        --braces;
        level = mark.outer;
        --top;
        break;
      }
      case U')':
      case U']':
        if (top == 0 || open[top].bracket != (c == U')' ? U'(' : U'[')) return false;
        if (c == U']') --answers;
        level = open[top].outer;
        --top;
        break;
      case U'"':
        open[level].inQuotes = !open[level].inQuotes;
        if (braces > 0) quoteOpen = !quoteOpen;
        break;
      case U',':
        if (!open[level].inQuotes) {
          ++open[level].commas;
          if (open[level].firstComma < 0) open[level].firstComma = static_cast<int>(i);
        }
        break;
      default:
        break;
    }
  }
  return top == 0 && !quoteOpen;
}

}  // namespace

bool NoMarkupFaultByQuickWalk(std::u32string_view text, int testVersion) {
  return SoundByQuickWalk(text, testVersion);
}

bool NoMarkupFaultOnAnyLine(std::u32string_view text, int testVersion) {
  if (SoundByQuickWalk(text, testVersion)) return true;
  // Both walks judge every line on its own, and a line that ends with a
  // bracket, brace or quote open is a fault: with no fault at all, each line
  // starts from the state the text starts from, so the walk over the text
  // is the walks over its lines one after another. A block comment would
  // join lines (or, unclosed, end the walk), which the lines' own walks
  // never do.
  BracketChecker checker(text);
  MarkupScanner scanner(text, testVersion, MarkupColorSwitches{false, false, true});
  scanner.StopAtFirstMisuse();
  const MisuseFindings misuse = scanner
                                    .run([&](int i, char32_t c, bool lineEnd)
                                             PELMORA_WALK_INLINE { return checker.Visit(i, c, lineEnd); })
                                    .misuse;
  BracketFinding finding;
  std::vector<int> lines;
  return !scanner.MetBlockComment() && misuse.ranges.empty() && !checker.Finish(finding, lines);
}

MarkupColorRanges ScanMarkupColors(std::u32string_view text, int testVersion, MarkupColorSwitches switches) {
  return MarkupScanner(text, testVersion, switches).run();
}

bool FindMarkupMisuse(std::u32string_view text, int testVersion, std::vector<int>& lines,
                      std::vector<std::pair<int, int>>* ranges) {
  MisuseFindings f = ScanMarkupMisuse(text, testVersion);
  lines.insert(lines.end(), f.lines.begin(), f.lines.end());
  const bool any = !f.ranges.empty();
  if (ranges) *ranges = std::move(f.ranges);
  return any;
}

}  // namespace pm
