#pragma once
// Where the baseball game draws its random numbers: the counted GameRandom
// of the hub (the game's FormGameRandom) and the plain Random of the simple
// generator, which the computer's course choice uses in places. The game
// takes the source injected, so that one seed, or a script in tests and
// pelmora-dev, fixes a whole game.
#include <deque>

#include "games/GameDraws.h"

namespace pm::baseball {

class BaseballDraws {
 public:
  virtual ~BaseballDraws() = default;
  // 0 .. n - 1 through the hub's counted GameRandom.
  virtual int FormGameRandom(int n) = 0;
  // 0 .. n - 1 from the plain simple generator (not counted).
  virtual int Random(int n) = 0;
  // The hub's block length of GameRandom; the game sets 100 at creation.
  virtual void SetRandomBlock(int /*block*/) {}
};

// The draws of the hub: GameDraws with its generators.
class HubDraws final : public BaseballDraws {
 public:
  explicit HubDraws(pm::games::GameDraws& draws) : draws_(&draws) {}
  int FormGameRandom(int n) override { return draws_->GameRandom(n); }
  int Random(int n) override { return draws_->Random(n); }
  void SetRandomBlock(int block) override { draws_->SetRandomBlock(block); }

 private:
  pm::games::GameDraws* draws_;
};

// Every draw of n gives min(K, n - 1) (K for GameRandom, P for Random).
class ConstantDraws final : public BaseballDraws {
 public:
  ConstantDraws(int gameConst, int plainConst) : game_(gameConst), plain_(plainConst) {}
  int FormGameRandom(int n) override { return Clamp(game_, n); }
  int Random(int n) override { return Clamp(plain_, n); }

 private:
  static int Clamp(int k, int n) { return n <= 0 ? 0 : (k < n - 1 ? (k < 0 ? 0 : k) : n - 1); }
  int game_;
  int plain_;
};

// A script of draws for tests: each GameRandom takes the next value of
// `game` (clamped below n), then `gameAfter` once the script is used up; the
// same for Random. `gameDraws` and `plainDraws` list the n of each draw.
class ScriptedDraws final : public BaseballDraws {
 public:
  int FormGameRandom(int n) override { return Next(game, gameAfter, n, gameDraws); }
  int Random(int n) override { return Next(plain, plainAfter, n, plainDraws); }

  std::deque<int> game;
  std::deque<int> plain;
  int gameAfter = 0;
  int plainAfter = 0;
  std::deque<int> gameDraws;
  std::deque<int> plainDraws;

 private:
  static int Next(std::deque<int>& script, int after, int n, std::deque<int>& log) {
    log.push_back(n);
    int v = after;
    if (!script.empty()) {
      v = script.front();
      script.pop_front();
    }
    if (n <= 0) return 0;
    return v < 0 ? 0 : (v >= n ? n - 1 : v);
  }
};

}  // namespace pm::baseball
