/*
 * Plays the roulette chance of a finished run on the title animation's board. The quality gate
 * decides whether there are spins at all; then the board's bonuses are reset and the window is
 * shown in a loop, which blocks until each showing is closed. One spin object and one window, made
 * at first use, serve every showing. Rank-up wins are reported by the window's callback as a spin
 * ends, while straights are found at the end by comparing lane counts.
 */
#include "rewards/roulette/RouletteChance.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>

#include "foundation/platform/Messages.h"
#include "foundation/sound/EffectSound.h"
#include "rewards/title/TitleAnimation.h"
#include "settings/SettingsValues.h"

namespace pm {

namespace {

// One of the three settings is enough.
bool RestTimeSwitchOn(const SettingsValues& s) { return s.RouletteChance || s.TreasureHunt || s.BonusGames; }

}  // namespace

RouletteChance::RouletteChance(RouletteChanceHost host) : host_(std::move(host)) {
  // The spin keeps a reference to the animation's board, so the animation must be set and must
  // outlive this object.
  spin_ = std::make_unique<RouletteSpin>(host_.animation->Board, host_.random);
  TitleAnimation* animation = host_.animation;
  spin_->paint = [animation](int previous, int marker) { animation->PaintRouletteSlots(previous, marker); };
}

RouletteChance::~RouletteChance() = default;

RouletteWindow& RouletteChance::Window() {
  if (!window_) {
    // A copy is completed and moved into the window, so host_.window keeps its own values.
    // Settings are read at each bonusAmount call, so a later change counts.
    RouletteWindowHost w = host_.window;
    if (!w.random) w.random = host_.random;
    if (!w.bonusAmount && host_.settings)
      w.bonusAmount = [this] { return host_.settings().RouletteBonusPoints; };
    window_ = std::make_unique<RouletteWindow>(host_.mainWindow, std::move(w));
    // The window gets a plain pointer. spin_ is declared before window_, so the window is
    // destroyed first.
    window_->SetSpin(spin_.get());
    // Only rank-ups are handled here; a straight is reported by RunRouletteChance after the last
    // showing.
    window_->spinEnded = [this](const RouletteTick& t) {
      if (!t.rankupWon) return;
      if (host_.addNews) host_.addNews(2, "ルーレットチャンスで，ランクアップチャレンジに成功");
      if (host_.addNewsTalk) host_.addNewsTalk(2, "ルーレットでランクアップだ");
      if (t.finalItem)
        ShowMessage(MsgKind::Information,
                    "当選したアイテムは最終アイテムなので，これ以上ランクアップできません。\r\n\r\n"
                    "代わりに，最終アイテムの個数を一つ増やします。　v（＾ ＾）v　すごー！",
                    MsgButtons::Ok, Beep::Information);
    };
  }
  return *window_;
}

void RouletteChance::PlayChanceSound() {
  PlayEffectResource(ChanceSounds == 0 ? "RURETCHANCE" : "ZENKOKUENTRY", SndAsync);
  ++ChanceSounds;
}

void RouletteChance::RunRouletteChance() {
  TitleAnimation& a = *host_.animation;
  ItemBoard& board = a.Board;
  a.RoulettePending = false;
  // The quality gate of a plain run.
  const RouletteRunFacts facts = host_.runFacts ? host_.runFacts() : RouletteRunFacts{};
  // The gate keeps the count or makes it 0. For a run with targetYearLower and no recordOrBest, 3
  // first-try answers and 3 mistakes give 50 %, below the required 60, so there is no spin.
  a.SpinCounter = RouletteQualityGate(a.SpinCounter, facts, host_.random);
  // No spin: the chance is over.
  if (a.SpinCounter <= 0) {
    a.SpinCounter = 0;
    a.ExtraChances = 0;
    a.UpdateTitleAnimation();
    return;
  }
  // The bonuses of this chance.
  if (host_.hideRecordsPanel) host_.hideRecordsPanel();
  board.BonusFinalItems = 0;
  board.RankupWon = board.StraightWon = false;
  // A draw of 0 to 2 gives a multiplier of 2 to 4; without a random source it is 2. Board and
  // window must get the same value.
  const int multiplier = (host_.random ? host_.random(3) : 0) + 2;
  board.StraightMultiplier = multiplier;
  board.RouletteBonus = host_.settings ? host_.settings().RouletteBonusPoints : 2000;
  CountLaneRuns(board);
  // The count to compare with at the end, taken before a spin can change a slot. It reads
  // LaneRuns, so CountLaneRuns must come first; a lane counts from a run of 5.
  const int before = CountStraightLanes(board);
  // Only the kinds drawn in this run can be chosen.
  RouletteWindow& w = Window();
  w.cbNoRoulette->setChecked(NoMoreRoulette);
  w.ChanceTag = 0;
  w.StraightMultiplier = multiplier;
  // The towers as they stand before the first spin.
  if (host_.settings && RestTimeSwitchOn(host_.settings())) {
    QApplication::processEvents();
    a.DrawQuestionItems();
  }
  w.EnableDrawnKinds(board);
  // One showing per chance, while extra chances remain.
  for (;;) {
    // Prepare resets the marker and the stop state but not Spins, so the count is handed over
    // separately.
    spin_->Spins = a.SpinCounter;
    spin_->Prepare();
    w.PrepareSpin();
    switch (a.SpinCounter) {
      case 2:
        w.lbTitle->setText(QStringLiteral("ルーレットチャンス　２回！！"));
        break;
      case 3:
        w.lbTitle->setText(QStringLiteral("ルーレットチャンス　３回！！！"));
        break;
      default:
        // Extra chances have one spin and land here: ChanceTag 0 is the first showing, then odd
        // and even tags alternate between two titles.
        w.lbTitle->setText(w.ChanceTag == 0       ? QStringLiteral("ルーレットチャンス！")
                           : w.ChanceTag % 2 == 1 ? QStringLiteral("ルーレットチャンス　もう１回！")
                                                  : QStringLiteral("ルーレットチャンス　まだまだ！"));
    }
    // This direct call leaves ChanceSounds unchanged, unlike PlayChanceSound.
    if (a.ExtraChances > 0)
      PlayEffectResource("RURETCHANCE", SndAsync);
    else
      PlayChanceSound();
    if (host_.showModal)
      host_.showModal(w);
    else
      w.exec();
    // The close ends the spins; before "スタート" it forfeits the extra chances.
    a.SpinCounter = 0;
    // Must come before the next check, or a forfeited chance would open the window again.
    if (w.ForfeitExtra) a.ExtraChances = 0;
    if (!w.cbNoRoulette->isChecked() && a.ExtraChances > 0) {
      ++w.ChanceTag;
      a.SpinCounter = 1;
    }
    // Read before the count is lowered, or the last extra chance would be lost. With 2 extra
    // chances the window is shown three times: the count goes 2, 1, 0 and the third close ends the
    // loop. A checked box leaves SpinCounter at 0 and ends it at once.
    const bool more = a.ExtraChances >= 1;
    a.ExtraChances = std::max(0, a.ExtraChances - 1);
    if (!more || a.SpinCounter <= 0) break;
  }
  a.SpinCounter = 0;
  // The choice holds until the next player change.
  NoMoreRoulette = w.cbNoRoulette->isChecked() || (host_.settings && !host_.settings().RouletteChance);
  // A straight challenge that made a new straight.
  CountLaneRuns(board);
  // Several new straights still give one news entry.
  if (CountStraightLanes(board) > before) {
    if (host_.addNews) host_.addNews(2, "ルーレットチャンスで，ストレートチャレンジに成功");
    if (host_.addNewsTalk) host_.addNewsTalk(2, "ルーレットでストレートだ");
    board.StraightWon = true;
  }
}

}  // namespace pm
