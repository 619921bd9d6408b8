#pragma once
// The question texts of the open test, one after another in one room of
// text, each found by where it ends. Loading writes the texts in order and
// reads them back as views; a test loaded over the one before writes over
// its room, so that the texts of a load lie together however the heap was
// used before (a room per text was scattered over the holes other work had
// left, and every load wrote into those scattered pieces again).
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

class QuestionTable {
 public:
  QuestionTable() = default;
  QuestionTable(std::initializer_list<std::string_view> texts);
  explicit QuestionTable(const std::vector<std::string>& texts);

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  // Question n at index n-1; a view into the table, good until it changes.
  std::string_view operator[](std::size_t index) const {
    const std::size_t start = index == 0 ? 0 : ends_[index - 1];
    return {text_.data() + start, ends_[index] - start};
  }
  // operator[] that throws std::out_of_range past the end.
  std::string_view at(std::size_t index) const;
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size() - 1]; }

  // Walks the texts in order (a range-for over the table).
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    const_iterator() = default;
    const_iterator(const QuestionTable* table, std::size_t index) : table_(table), index_(index) {}
    std::string_view operator*() const { return (*table_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const QuestionTable* table_ = nullptr;
    std::size_t index_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // No questions. The room of the texts is kept for the next ones, unless
  // it is far beyond what an ordinary test needs (a hostile test's).
  void clear();
  // Adds a question with the text.
  void push_back(std::string_view text);
  // Adding a question written in place: Room gives at least `bytes` bytes
  // after the texts so far (a pointer good until the table changes), and
  // Close adds the question that was written there up to `end`.
  char* Room(std::size_t bytes) {
    const std::size_t used = Used().size();
    if (text_.size() - used < bytes) Grow(used + bytes);
    return text_.data() + used;
  }
  void Close(const char* end) { ends_.push_back(static_cast<std::size_t>(end - text_.data())); }

  bool operator==(const QuestionTable& other) const { return ends_ == other.ends_ && Used() == other.Used(); }

 private:
  // Room for at least `bytes` bytes in all, the texts kept.
  void Grow(std::size_t bytes);
  std::string_view Used() const { return {text_.data(), ends_.empty() ? 0 : ends_.back()}; }

  // The texts one after another, followed by room not yet used (the string's
  // size is its room, so that writing a text never clears bytes first).
  std::string text_;
  std::vector<std::size_t> ends_;
};

}  // namespace pm
