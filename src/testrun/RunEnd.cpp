/*
 * Turns a finished run into a record line, has it written, and lets the resulting standing choose
 * between two endings. A new record or personal best asks for a sound and shows the banner with
 * its news; other written results advance the title animation and may go to the contest at once.
 * Both endings settle the roulette chance with the rewards. The caller still has to act on the
 * returned flags for the BGM and the pending key.
 */
#include "testrun/RunEnd.h"

#include "testrun/RestTimeRewards.h"
#include "testrun/RunSounds.h"

namespace pm {

// The draw is cut into bands: for a new record with target players, 0 to 3 give kind 3, 4 to 7
// give kind 2, and 8 or 9 give kind 1, so a draw of 5 returns 2.
int RouletteKindFor(RunStanding standing, bool testHasTarget, int d) {
  switch (standing) {
    case RunStanding::NewRecord:
      if (!testHasTarget) return d < 2 ? 3 : d < 5 ? 2 : 1;
      return d < 4 ? 3 : d < 8 ? 2 : 1;
    case RunStanding::PersonalBest:
      if (!testHasTarget) return d < 2 ? 3 : d < 5 ? 2 : 1;
      return d < 2 ? 3 : d < 8 ? 2 : 1;
    default:
      return d == 0 ? 3 : d == 1 ? 2 : 1;
  }
}

RunEndResult FinishTestRun(const RunEndInput& in, const RunEndServices& services) {
  RunEndResult out;
  // The rewards must be set even for a run whose record ends up not being written.
  RestTimeRewards& rewards = *services.rewards;
  // Without a generator every draw is 0, which picks kind 3 and passes the gate at any percentage
  // above 0.
  auto draw = [&](int n) { return services.random ? services.random(n) : 0; };

  out.recordCounts = MakeRecordCounts(in.firstTryCount, in.itemHitCount, in.askCount);
  RunRecordValues values;
  values.clockText = in.clockText;
  values.firstTryCount = in.firstTryCount;
  values.itemHitCount = in.itemHitCount;
  values.askCount = in.askCount;
  values.date = in.today;
  values.timeOfDay = in.timeOfDay;
  values.year = in.year;
  values.klass = in.klass;
  values.classLabel = in.classLabel;
  values.playerName = in.playerName;
  out.recordLine = MakeRecordLine(values);

  out.added = services.addRecord
                  ? services.addRecord(in, out.recordLine)
                  : AddRunRecord(in.recordPath, out.recordLine, in.today, in.playerName, in.trims);
  const RunStanding standing = out.added.standing;
  // The record texts are still returned, but finishKeyPending stays false.
  if (standing == RunStanding::NotWritten) return out;  // no sound, no reward

  const bool hasTarget = in.testTarget != "0";
  const std::string order = in.contentOrder ? "(内容順)" : "";
  auto rouletteGate = [&](int kind) {
    // Draws run from 0 to 99, so 100 % lets every kind through and 0 % none. The chance is handed
    // over even when it is 0, which replaces what an earlier run left in the rewards.
    if (rewards.RouletteSwitchedOff() || draw(100) >= rewards.RoulettePercent()) kind = 0;
    out.rouletteKind = kind;
    out.rouletteSpins = kind == 0 ? 0 : rewards.DrawRouletteCount();
    rewards.SetRouletteChance(out.rouletteKind, out.rouletteSpins);
  };

  if (standing == RunStanding::NewRecord || standing == RunStanding::PersonalBest) {
    const bool record = standing == RunStanding::NewRecord;
    out.soundFile = record ? kNewRecordSoundFile : kPersonalBestSoundFile;
    PlayRunSound(out.soundFile, kBestSoundResource, RunSoundWay::BestPlayer);
    out.mascotReaction = record ? kMascotNewRecord : kMascotPersonalBest;
    rouletteGate(RouletteKindFor(standing, hasTarget, draw(10)));
    // A contest test's record goes to the contest when the banner has ended.
    rewards.SetContestAfterBanner(in.contestTest);
    rewards.ShowNewRecordBanner(std::to_string(record ? 1 : out.added.rank));
    rewards.AddNews(1, "「" + in.title + "」" + order + (record ? "で，新記録を達成" : "で，自己記録を更新"));
    rewards.AddNewsTalk(1, record ? "テストで新記録達成～！" : "テストで自己ベストだ～");
  } else {
    out.mascotReaction = kMascotFinished;
    rouletteGate(RouletteKindFor(standing, hasTarget, draw(10)));
    rewards.UpdateTitleAnimation();
    out.resumeBgm = true;
    // Sends only when the clock text equals the best time; the banner branch leaves its hand-over
    // to the contest flag instead.
    if (in.clockText == out.added.bestTime && in.contestTest && services.sendContest)
      services.sendContest(2, in.clockText + out.recordCounts);
  }
  out.finishKeyPending = true;
  return out;
}

}  // namespace pm
