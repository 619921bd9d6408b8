#pragma once
// A random source for tests: gives the scripted draws in order (each taken
// modulo the range), then 0.
#include <vector>

#include "markup/calc/CalcRandom.h"

namespace pm {

class ScriptedRandom : public CalcRandom {
 public:
  explicit ScriptedRandom(std::vector<std::uint32_t> draws = {}) : draws_(std::move(draws)) {}
  std::uint32_t Below(std::uint32_t n) override {
    ++count;
    if (next_ >= draws_.size()) return 0;
    return draws_[next_++] % n;
  }
  int count = 0;

 private:
  std::vector<std::uint32_t> draws_;
  std::size_t next_ = 0;
};

// Every draw is one more than the last (mod the range).
class CountingRandom : public CalcRandom {
 public:
  std::uint32_t Below(std::uint32_t n) override { return (next_++) % n; }

 private:
  std::uint32_t next_ = 1;
};

}  // namespace pm
