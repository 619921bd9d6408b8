#include "markup/QuestionTable.h"

#include <algorithm>
#include <stdexcept>

namespace pm {

namespace {

// Room for texts kept from one test to the next: many times what a test of
// thousands of questions takes.
constexpr std::size_t kKeptRoom = std::size_t{1} << 22;

}  // namespace

QuestionTable::QuestionTable(std::initializer_list<std::string_view> texts) {
  for (std::string_view text : texts) push_back(text);
}

QuestionTable::QuestionTable(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) push_back(text);
}

std::string_view QuestionTable::at(std::size_t index) const {
  if (index >= size()) throw std::out_of_range("QuestionTable::at");
  return (*this)[index];
}

void QuestionTable::clear() {
  ends_.clear();
  if (text_.size() > kKeptRoom) std::string().swap(text_);
}

void QuestionTable::push_back(std::string_view text) {
  char* room = Room(text.size());
  std::copy(text.begin(), text.end(), room);
  Close(room + text.size());
}

void QuestionTable::Grow(std::size_t bytes) { text_.resize(std::max(2 * text_.size(), bytes)); }

}  // namespace pm
