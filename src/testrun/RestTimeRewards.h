#pragma once
// What a run asks of the rest-time rewards when it ends and when the records
// page is shown. The rewards' own rules (items, news, roulette, banner)
// belong to the rewards; the main window holds one RestTimeRewards and the
// run calls only these. RestTimeRewardsStandIn keeps the run working (and
// testable) until the rewards exist: it records what it was asked.
#include <cstdint>
#include <string>
#include <vector>

#include "testrun/RunState.h"

class QImage;

namespace pm {

class RestTimeRewards {
 public:
  virtual ~RestTimeRewards() = default;

  // Forgets the item slots of the answered questions and sets ItemHitCount of
  // the run to 0; with blank also clears the two title pictures.
  virtual void ClearQuestionItems(bool blank, TestRunState& run) = 0;
  // One frame of the title animation.
  virtual void UpdateTitleAnimation() = 0;
  // The new-record or personal-best banner (by the mascot reaction 6 or 5)
  // with the rank text and the player name.
  virtual void ShowNewRecordBanner(const std::string& rankText) = 0;
  // One news line and one mascot line for an event (kind 1: a test).
  virtual void AddNews(int kind, const std::string& text) = 0;
  virtual void AddNewsTalk(int kind, const std::string& text) = 0;
  // Spins of the roulette chance: 0 with 85 %; otherwise 1 (75 %), 2 (20 %)
  // or 3 (5 %).
  virtual int DrawRouletteCount() = 0;
  // The roulette switch-off and the roulette percentage of the settings.
  virtual bool RouletteSwitchedOff() const = 0;
  virtual int RoulettePercent() const = 0;
  // Draws a framed title on the picture; returns the y below the frame.
  // Colours are 0xRRGGBB.
  virtual int DrawFramedTitle(QImage& picture, int size, const std::string& text, std::uint32_t background,
                              std::uint32_t box, std::uint32_t textColour, int top) = 0;
  // Length of a text without its function marks.
  virtual int PlainTextLength(const std::string& text) const = 0;
  // One page of the whole ranking on the records page.
  virtual void ShowWholeRankingPage(int step) = 0;
  virtual void RestoreTitleImages() = 0;
  // Moves the focus on while the records page is shown (`bbUpEnter`).
  virtual void MoveFocusFromRecordsPage() = 0;

  // The roulette chance a finished run earned: the kind (0 none, 1 to 3)
  // and the spin count, read by the title animation. The start screen sets
  // both to 0 and clears the rewards' pending flag.
  virtual void SetRouletteChance(int kind, int spins) = 0;
  virtual void ClearRoulettePending() = 0;
  // Set by the rewards when the roulette chance is to start after the key
  // that ended the run.
  virtual bool RoulettePending() const = 0;
  // The contest-after-banner flag: the banner's end sends the run to the
  // contest through the title animation.
  virtual void SetContestAfterBanner(bool on) = 0;
  virtual bool ContestAfterBanner() const = 0;
};

class RestTimeRewardsStandIn : public RestTimeRewards {
 public:
  // Draws for DrawRouletteCount; without one the count is always 0.
  explicit RestTimeRewardsStandIn(RandomBelow random = {}) : random_(std::move(random)) {}

  void ClearQuestionItems(bool blank, TestRunState& run) override;
  void UpdateTitleAnimation() override { ++animationFrames; }
  void ShowNewRecordBanner(const std::string& rankText) override { banners.push_back(rankText); }
  void AddNews(int kind, const std::string& text) override { news.push_back({kind, text}); }
  void AddNewsTalk(int kind, const std::string& text) override { newsTalk.push_back({kind, text}); }
  int DrawRouletteCount() override;
  bool RouletteSwitchedOff() const override { return rouletteOff; }
  int RoulettePercent() const override { return roulettePercent; }
  int DrawFramedTitle(QImage& picture, int size, const std::string& text, std::uint32_t background,
                      std::uint32_t box, std::uint32_t textColour, int top) override;
  int PlainTextLength(const std::string& text) const override;
  void ShowWholeRankingPage(int step) override { rankingPages.push_back(step); }
  void RestoreTitleImages() override { ++titleRestores; }
  void MoveFocusFromRecordsPage() override { ++focusMoves; }
  void SetRouletteChance(int kind, int spins) override {
    rouletteKind = kind;
    rouletteSpins = spins;
  }
  void ClearRoulettePending() override { roulettePending = false; }
  bool RoulettePending() const override { return roulettePending; }
  void SetContestAfterBanner(bool on) override { contestAfterBanner = on; }
  bool ContestAfterBanner() const override { return contestAfterBanner; }

  struct NewsLine {
    int kind;
    std::string text;
  };
  // What the run asked, for tests and for the command-line driver.
  int itemClears = 0;
  int blankedClears = 0;
  int animationFrames = 0;
  int titleRestores = 0;
  int focusMoves = 0;
  std::vector<std::string> banners;
  std::vector<NewsLine> news;
  std::vector<NewsLine> newsTalk;
  std::vector<int> rankingPages;
  bool rouletteOff = false;
  int roulettePercent = 100;
  // The main window's font name for the framed titles.
  std::string fontName = "ＭＳ Ｐゴシック";
  int rouletteKind = 0;
  int rouletteSpins = 0;
  bool roulettePending = false;
  bool contestAfterBanner = false;

 private:
  RandomBelow random_;
};

}  // namespace pm
