#pragma once
// A soccer match on scripted draws for the tests: the draws of a queue first,
// then a constant.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ballgames/soccer/SoccerMatch.h"

namespace soccertest {

using namespace pm::soccer;

struct ScriptedDraws {
  std::deque<int> queue;
  int constant = 0;
  int count = 0;
  std::vector<int> asked;  // the n of every draw, in order
  int operator()(int n) {
    ++count;
    asked.push_back(n);
    int v = constant;
    if (!queue.empty()) {
      v = queue.front();
      queue.pop_front();
    }
    return n <= 0 ? 0 : std::min(v, n - 1);
  }
};

// A host that records the sounds started and the reported result.
struct RecordingHost : SoccerHost {
  std::vector<std::string> sounds;
  bool playing = false;
  bool whistleFails = false;
  std::string digits;
  int code = -1;
  int reports = 0;
  bool PlaySound(std::string_view name) override {
    sounds.emplace_back(name);
    return !(whistleFails && name == "WHISTLE");
  }
  bool SoundPlaying() override { return playing; }
  void ReportResult(const std::string& d, int c) override {
    digits = d;
    code = c;
    ++reports;
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& s : sounds) n += s == name ? 1 : 0;
    return n;
  }
};

struct Fixture {
  ScriptedDraws draws;
  RecordingHost host;
  std::unique_ptr<SoccerMatch> match;
  explicit Fixture(int constant = 0, PenaltyKickResolver* penalty = nullptr) {
    draws.constant = constant;
    match = std::make_unique<SoccerMatch>([this](int n) { return draws(n); }, &host, penalty);
  }
  SoccerMatch& m() { return *match; }
  // A match in play after the kick-off set-up: the opening is over and the
  // kick-off wait has passed.
  SoccerMatch& InPlay(int scoringTeam = 1) {
    SoccerMatch& s = *match;
    s.ScoringTeam = scoringTeam;
    s.SetUpKickoff();
    s.Opening = 0;
    s.StartTick = 20;
    s.Tick = 100;
    s.KickoffPending = 0;
    return s;
  }
};

}  // namespace soccertest
