#pragma once
// The random source of random-number marks, RAN( and the dynamic functions.
// Callers pass one in so that tests and tools can fix the draws.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pm {

class CalcRandom {
 public:
  virtual ~CalcRandom() = default;
  // A uniform draw in [0, n), n >= 1.
  virtual std::uint32_t Below(std::uint32_t n) = 0;
};

// Draws from a function (for example ExpansionContext::randomBelow).
class FunctionRandom : public CalcRandom {
 public:
  explicit FunctionRandom(std::function<std::uint32_t(std::uint32_t)> below) : below_(std::move(below)) {}
  std::uint32_t Below(std::uint32_t n) override;

 private:
  std::function<std::uint32_t(std::uint32_t)> below_;
};

// The program's MT19937 generator with its own seed.
class SeededRandom : public CalcRandom {
 public:
  explicit SeededRandom(std::uint32_t seed);
  ~SeededRandom() override;
  std::uint32_t Below(std::uint32_t n) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The program's shared generator.
CalcRandom& SharedCalcRandom();

// A uniform draw in [0, n] for any 64-bit n.
std::uint64_t UniformUpTo(CalcRandom& random, std::uint64_t n);

// Keeps the draws of one use so that a second use replays them: the value a
// "$a" reference sees and the value shown come from the same draws.
class ReplayRandom : public CalcRandom {
 public:
  explicit ReplayRandom(CalcRandom& source) : source_(source) {}
  // Starts recording (record) or replaying (!record) the draws of slot `slot`.
  void Begin(std::size_t slot, bool record);
  std::uint32_t Below(std::uint32_t n) override;
  // How many draws have been taken so far (recorded, replayed or new).
  std::size_t Draws() const { return draws_; }

 private:
  CalcRandom& source_;
  std::size_t draws_ = 0;
  std::vector<std::vector<std::uint32_t>> slots_;
  std::size_t slot_ = 0;
  std::size_t next_ = 0;
  bool record_ = true;
};

}  // namespace pm
