#pragma once
// A token list that keeps a gap of free places where the last token went
// in. The passes that put tokens in behind their read position (the braces
// of fractions and scripts while the list is built, the line breaks of the
// horizontal typesetting pass) put each a little after or before the one
// before: one going in moves only the tokens between the gap and its place,
// not the whole rest of the list, so a long text with thousands of such
// tokens is handled in time that grows with its length, not with its length
// times its tokens put in. Indices are those of the list without the gap, as
// in a plain Tokens.
#include <algorithm>
#include <cstddef>
#include <utility>

#include "markup/calc/CalcToken.h"

namespace pm {

class GapTokenList {
 public:
  // Takes the tokens of `list` (left empty).
  void take(TokenList& list) {
    items_ = std::move(list);
    list.clear();
    gapStart_ = gapLength_ = 0;
  }

  // Closes the gap and hands the tokens back to `list`.
  void giveBack(TokenList& list) {
    const auto from = items_.begin() + static_cast<std::ptrdiff_t>(gapStart_);
    items_.erase(from, from + static_cast<std::ptrdiff_t>(gapLength_));
    list = std::move(items_);
    items_.clear();
    gapStart_ = gapLength_ = 0;
  }

  // The tokens of a list lent to a gap list for the length of a pass: taken
  // at its making and handed back whole at its end, whether the pass ends
  // or throws.
  class Lent {
   public:
    Lent(GapTokenList& gap, TokenList& list) : gap_(gap), list_(list) { gap_.take(list_); }
    ~Lent() { gap_.giveBack(list_); }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;

   private:
    GapTokenList& gap_;
    TokenList& list_;
  };

  int size() const { return static_cast<int>(items_.size() - gapLength_); }

  CalcToken& operator[](int i) { return items_[place(i)]; }
  const CalcToken& operator[](int i) const { return items_[place(i)]; }

  // Puts `token` in before index `at` (0 <= at <= size()).
  void insert(int at, CalcToken token) {
    const auto to = static_cast<std::size_t>(at);
    if (gapLength_ == 0) {
      // Room for a good number of further tokens at once.
      const std::size_t room = std::max<std::size_t>(32, items_.size() / 8);
      items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(to), room, CalcToken{});
      gapStart_ = to;
      gapLength_ = room;
    } else if (to < gapStart_) {
      std::move_backward(items_.begin() + static_cast<std::ptrdiff_t>(to),
                         items_.begin() + static_cast<std::ptrdiff_t>(gapStart_),
                         items_.begin() + static_cast<std::ptrdiff_t>(gapStart_ + gapLength_));
      gapStart_ = to;
    } else if (to > gapStart_) {
      std::move(items_.begin() + static_cast<std::ptrdiff_t>(gapStart_ + gapLength_),
                items_.begin() + static_cast<std::ptrdiff_t>(to + gapLength_),
                items_.begin() + static_cast<std::ptrdiff_t>(gapStart_));
      gapStart_ = to;
    }
    items_[gapStart_] = std::move(token);
    ++gapStart_;
    --gapLength_;
  }

 private:
  std::size_t place(int i) const {
    const auto k = static_cast<std::size_t>(i);
    return k < gapStart_ ? k : k + gapLength_;
  }

  TokenList items_;
  std::size_t gapStart_ = 0;   // the first free place
  std::size_t gapLength_ = 0;  // free places from gapStart_
};

}  // namespace pm
