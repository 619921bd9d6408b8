#pragma once
// Where each of many names first occurs in a text, found in one walk over
// the text's bytes however many names there are (a search for each name
// walks the text once a name). The names are fixed once; texts are searched
// one after another.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

class FirstOccurrenceFinder {
 public:
  static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

  // An empty name is never found.
  explicit FirstOccurrenceFinder(const std::vector<std::string>& names);

  // first[i]: the byte index where names[i] first occurs in `text` (the
  // same as text.find(names[i]) for a non-empty name), or kNotFound.
  void Find(std::string_view text, std::vector<std::size_t>& first) const;

 private:
  struct Node {
    std::vector<std::pair<unsigned char, std::int32_t>> next;  // sorted by byte
    std::int32_t fail = 0;
    std::int32_t outputLink = -1;  // the nearest fail ancestor ending a name
    std::int32_t firstName = -1;   // the names ending here: a chain through nameNext_
  };
  std::int32_t Child(std::int32_t node, unsigned char c) const;

  std::vector<Node> nodes_;
  std::int32_t rootNext_[256];
  std::vector<std::int32_t> nameNext_;
  std::vector<std::size_t> nameLength_;
};

}  // namespace pm
