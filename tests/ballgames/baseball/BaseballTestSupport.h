#pragma once
// A baseball game on a scripted draw source and a hub of its own, for the
// tests.
#include <string>
#include <vector>

#include "ballgames/baseball/BaseballGame.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"

namespace pm::baseball::test {

class RecordingHost final : public BaseballHost {
 public:
  bool PlaySound(std::string_view name) override {
    sounds.emplace_back(name);
    if (busyRequests > 0) {
      --busyRequests;
      return false;
    }
    return true;
  }
  void RecordPlayStart(int channel, const std::string& tag) override {
    starts.push_back(std::to_string(channel) + tag);
  }
  void ReportGameResult(int code) override { codes.push_back(code); }
  int Count(std::string_view name) const {
    int n = 0;
    for (const auto& s : sounds) n += s == name;
    return n;
  }

  std::vector<std::string> sounds;
  std::vector<std::string> starts;
  std::vector<int> codes;
  int busyRequests = 0;
};

struct ScriptedGame {
  ScriptedGame() : game(draws, hub, host) {}
  pm::games::GameHubState hub;
  ScriptedDraws draws;
  RecordingHost host;
  BaseballGame game;
};

// A game of a seeded hub, as the program plays it.
struct SeededGame {
  explicit SeededGame(std::uint32_t seed)
      : generators(seed), gameDraws(hub, generators), draws(gameDraws), game(draws, hub, host) {}
  pm::games::GameHubState hub;
  pm::games::SeededGenerators generators;
  pm::games::GameDraws gameDraws;
  HubDraws draws;
  RecordingHost host;
  BaseballGame game;
};

}  // namespace pm::baseball::test
