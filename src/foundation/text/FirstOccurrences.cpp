/*
 * Finds the first position of each of many names in one pass, using a trie with fail links (the
 * Aho-Corasick method). The constructor builds the trie, then links each node to the node for its
 * longest proper suffix that is also in the trie. Find walks the text through that fixed
 * structure, holding its position in local variables. Names are told apart by their index in the
 * constructor's list.
 */
#include "foundation/text/FirstOccurrences.h"

#include <algorithm>
#include <deque>

namespace pm {

std::int32_t FirstOccurrenceFinder::Child(std::int32_t node, unsigned char c) const {
  // After construction the root has an answer for every byte, itself when no name starts with it.
  // This is what ends the loops that follow fail links.
  if (node == 0) return rootNext_[c];
  const auto& next = nodes_[static_cast<std::size_t>(node)].next;
  for (const auto& [byte, child] : next) {
    if (byte == c) return child;
    if (byte > c) break;
  }
  return -1;
}

FirstOccurrenceFinder::FirstOccurrenceFinder(const std::vector<std::string>& names)
    : nameNext_(names.size(), -1), nameLength_(names.size(), 0) {
  // The trie of the names.
  nodes_.emplace_back();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    nameLength_[i] = name.size();
    if (name.empty()) continue;
    std::int32_t at = 0;
    for (const char ch : name) {
      const auto c = static_cast<unsigned char>(ch);
      auto& next = nodes_[static_cast<std::size_t>(at)].next;
      const auto it = std::lower_bound(next.begin(), next.end(), c,
                                       [](const auto& entry, unsigned char b) { return entry.first < b; });
      if (it != next.end() && it->first == c) {
        at = it->second;
      } else {
        const auto child = static_cast<std::int32_t>(nodes_.size());
        // The insert must come before emplace_back, which may move the nodes and leave `next`
        // dangling.
        next.insert(it, {c, child});
        nodes_.emplace_back();
        at = child;
      }
    }
    Node& end = nodes_[static_cast<std::size_t>(at)];
    // Equal names share an end node and are chained, newest first: for two copies of "ab",
    // firstName is 1 and nameNext_[1] is 0.
    nameNext_[i] = end.firstName;
    end.firstName = static_cast<std::int32_t>(i);
  }
  std::fill(std::begin(rootNext_), std::end(rootNext_), 0);
  for (const auto& [c, child] : nodes_[0].next) rootNext_[c] = child;
  // Fail and output links, breadth first.
  std::deque<std::int32_t> queue;
  for (const auto& [c, child] : nodes_[0].next) queue.push_back(child);
  // A fail link leads to a shallower node, so breadth-first order ensures that its own links are
  // ready when they are read here.
  while (!queue.empty()) {
    const std::int32_t node = queue.front();
    queue.pop_front();
    for (const auto& [c, child] : nodes_[static_cast<std::size_t>(node)].next) {
      std::int32_t f = nodes_[static_cast<std::size_t>(node)].fail;
      std::int32_t target = Child(f, c);
      while (target < 0) {
        f = nodes_[static_cast<std::size_t>(f)].fail;
        target = Child(f, c);
      }
      Node& n = nodes_[static_cast<std::size_t>(child)];
      n.fail = target == child ? 0 : target;
      const Node& failNode = nodes_[static_cast<std::size_t>(n.fail)];
      n.outputLink = failNode.firstName >= 0 ? n.fail : failNode.outputLink;
      queue.push_back(child);
    }
  }
}

void FirstOccurrenceFinder::Find(std::string_view text, std::vector<std::size_t>& first) const {
  first.assign(nameLength_.size(), kNotFound);
  std::int32_t state = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::int32_t next = Child(state, c);
    while (next < 0) {
      state = nodes_[static_cast<std::size_t>(state)].fail;
      next = Child(state, c);
    }
    state = next;
    // Every name ending here; the first time a name is met is its first
    // occurrence (its occurrences end in the order they start).
    for (std::int32_t node = nodes_[static_cast<std::size_t>(state)].firstName >= 0
                                 ? state
                                 : nodes_[static_cast<std::size_t>(state)].outputLink;
         node >= 0; node = nodes_[static_cast<std::size_t>(node)].outputLink) {
      for (std::int32_t name = nodes_[static_cast<std::size_t>(node)].firstName; name >= 0;
           name = nameNext_[static_cast<std::size_t>(name)]) {
        std::size_t& at = first[static_cast<std::size_t>(name)];
        // With "she" and "he" in "ushers", both end at i = 3: "she" gets 4 - 3 = 1, and "he",
        // reached through the output link, gets 4 - 2 = 2.
        if (at == kNotFound) at = i + 1 - nameLength_[static_cast<std::size_t>(name)];
      }
    }
  }
}

}  // namespace pm
