#pragma once
// The draws of a game. Every draw that shapes a game goes through the counted
// GameRandom of the hub; physics steps draw from the plain simple generator.
// Both generators are injected, so that one seed fixes a whole game: the
// program hands in the process-wide generators, tests and drivers seeded
// instances.
#include <cstdint>

#include "foundation/random/MTRandom.h"

namespace pm::games {

struct GameHubState;

// The simple generator as an object: the same 32-bit linear congruential
// sequence (seed x 134775813 + 1) and the same draws as pm::Random, without
// touching the process-wide state.
class SimpleGenerator {
 public:
  SimpleGenerator() = default;
  explicit SimpleGenerator(std::int32_t seed) : seed_(static_cast<std::uint32_t>(seed)) {}

  void SetRandSeed(std::int32_t seed) { seed_ = static_cast<std::uint32_t>(seed); }
  std::int32_t RandSeed() const { return static_cast<std::int32_t>(seed_); }
  // An integer 0 to n - 1 (the high 32 bits of seed x n); 0 for n <= 0.
  int Random(int n) {
    std::uint32_t s = Step();
    if (n <= 0) return 0;
    return static_cast<int>((static_cast<std::uint64_t>(s) * static_cast<std::uint32_t>(n)) >> 32);
  }
  // A real number in [0, 1).
  double RandomReal() { return static_cast<double>(Step()) / 4294967296.0; }

 private:
  std::uint32_t Step() {
    seed_ = seed_ * 134775813u + 1u;
    return seed_;
  }
  std::uint32_t seed_ = 0;
};

// The two generators a game draws from.
class DrawGenerators {
 public:
  virtual ~DrawGenerators() = default;
  // The simple generator's Random(n).
  virtual int SimpleRandom(int n) = 0;
  // The simple generator's real draw in [0, 1).
  virtual double SimpleReal() = 0;
  // MT19937's MTRandomInt(n).
  virtual int MTRandomInt(int n) = 0;
  // Reseeds both from the clock (the hub does it each time it is shown);
  // generators seeded for a reproducible game keep their sequence.
  virtual void Randomize() {}
};

// The process-wide generators (pm::Random, pm::MTRandomInt): what the
// program's windows use.
class ProcessGenerators final : public DrawGenerators {
 public:
  int SimpleRandom(int n) override;
  double SimpleReal() override;
  int MTRandomInt(int n) override;
  void Randomize() override;
  // The one instance.
  static ProcessGenerators& Instance();
};

// Generators of their own, seeded as SetRandSeed(S) and MTSeed(S) would seed
// the process-wide ones.
class SeededGenerators final : public DrawGenerators {
 public:
  explicit SeededGenerators(std::uint32_t seed = 0) { Seed(seed); }
  void Seed(std::uint32_t seed) {
    simple.SetRandSeed(static_cast<std::int32_t>(seed));
    mt.Seed(seed);
  }
  int SimpleRandom(int n) override { return simple.Random(n); }
  double SimpleReal() override { return simple.RandomReal(); }
  int MTRandomInt(int n) override { return mt.NextInt(n); }

  SimpleGenerator simple;
  MTGenerator mt;
};

// Which generator a counted draw comes from.
enum class DrawSource { Simple, MT };

// The block rule of GameRandom: block = drawCount div randomBlock (a block of
// 0 counts as one draw per block), even blocks from the simple generator,
// odd blocks from MT19937.
DrawSource SourceOfDraw(std::uint64_t drawCount, int randomBlock);

// One game's source of draws: the counted GameRandom of the hub (its
// DrawCount and RandomBlock live in the hub state) and the plain Random of
// the same simple generator.
class GameDraws {
 public:
  GameDraws(GameHubState& hub, DrawGenerators& generators) : hub_(&hub), generators_(&generators) {}

  // A draw 0 .. n - 1 that shapes the game; counted.
  int GameRandom(int n);
  // The draw of GameRandom without counting.
  int DrawRandom(int n);
  // The plain simple generator (draws inside a physics step; not counted).
  int Random(int n) { return generators_->SimpleRandom(n); }
  double RandomReal() { return generators_->SimpleReal(); }

  // Set by each game window when it is created, before its first draw.
  void SetRandomBlock(int block);

  GameHubState& Hub() { return *hub_; }
  DrawGenerators& Generators() { return *generators_; }

 private:
  GameHubState* hub_;
  DrawGenerators* generators_;
  // The block of draw counts last met and its source: the counts of one
  // block share it, so the division of SourceOfDraw is done once a block.
  // The hub's count and block may be set from outside at any time; a count
  // or block outside these is looked up again.
  std::uint64_t blockFrom_ = 1;
  std::uint64_t blockTo_ = 0;
  int blockSize_ = 0;
  DrawSource blockSource_ = DrawSource::Simple;
};

}  // namespace pm::games
