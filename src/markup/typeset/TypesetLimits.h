#pragma once
// What one text the typesetter lays out may hold. Tests are outside input
// (parcels, downloads, a pupil's own tests): a text beyond these bounds is
// refused with TypesetLimitError before its token list is built, and a group
// nested deeper than the bound is refused where the layout or the painting
// meets it. Callers show a refused text as the mark-up error they show for
// any question that cannot be displayed, so a hostile line costs the
// program no more than a real one, and no recursion of the layout goes
// deeper than the bound, whatever the file holds.
//
// The bounds stand far above any real question: a school question nests
// fractions, roots and scripts a few deep and runs to a few hundred
// characters, a reading passage to a few thousand. The layout of a text at
// the bounds costs well under a second (bench_hostile_show.cpp, the shapes
// "at_bound").
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pm {

// Groups inside one another (braces, brackets, fractions, roots, scripts,
// readings, answer frames).
inline constexpr int kMaxTypesetNesting = 32;
// Characters of one text (a question or its explanation part, as laid out).
inline constexpr std::size_t kMaxTypesetCharacters = 10000;
// Formula marks of one text ("@", "^", "_", "/"): each makes a group, and the
// token list is rebuilt around each one.
inline constexpr std::size_t kMaxTypesetFormulaMarks = 500;
// The height of one laid-out text in pixels of its bitmap (a 32-bit picture
// of the question view's width is then at most about 100 MB).
inline constexpr int kMaxTypesetHeight = 32000;

// The text shown (and printed) in place of a question that cannot be
// displayed.
inline constexpr const char* kMarkupErrorText = "<テスト本文の記述に誤りがあります。>";

class TypesetLimitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws TypesetLimitError when `text` (UTF-8, display or internal form)
// holds more characters or formula marks than the bounds allow, or brackets
// and braces nested deeper than kMaxTypesetNesting. One walk over the bytes.
void CheckTypesetBounds(std::string_view text);

// Held by each call of a recursive walk over the token list (one call a
// group): the walk is refused with TypesetLimitError beyond the text's own
// level and kMaxTypesetNesting groups inside it.
class TypesetNestingGuard {
 public:
  explicit TypesetNestingGuard(int& level) : level_(level) {
    if (level_ > kMaxTypesetNesting) throw TypesetLimitError("groups nested too deep");
    ++level_;
  }
  ~TypesetNestingGuard() { --level_; }
  TypesetNestingGuard(const TypesetNestingGuard&) = delete;
  TypesetNestingGuard& operator=(const TypesetNestingGuard&) = delete;

 private:
  int& level_;
};

}  // namespace pm
