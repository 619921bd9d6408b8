/*
 * Switches the records panel between the test records and the rest-time panel, and refreshes the
 * rest-time page in front. A click on the button refreshes the shared data first and then flips
 * the visible face; showing the rest-time panel ends in the same page-change routine that a tab
 * change runs. That routine sets the buttons, the timer's interval and the page's content
 * together. Both entry points read the item ranking's shown kind, so the refresh must come before
 * the page is filled.
 */
#include "rewards/panel/RestTimePanel.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "rewards/ItemRanking.h"
#include "rewards/panel/ItemsPage.h"
#include "rewards/panel/NewsPage.h"

namespace pm {

RestTimePanel::RestTimePanel(RestTimePanelControls controls, RestTimePanelHost host)
    : c_(controls), host_(std::move(host)), tmMap_(std::make_unique<QTimer>()) {
  // The base interval is kept apart from the timer's own interval, which changes with the page;
  // pcFruitChange reads it back for pages without a pace of their own.
  tmMap_->setProperty("tag", 1000);
  tmMap_->setInterval(1000);
  // The connection is made only when mapTick is set at construction; the lambda reads host_ at
  // each tick.
  if (host_.mapTick) QObject::connect(tmMap_.get(), &QTimer::timeout, [this] { host_.mapTick(); });
  const char* captions[] = {" アイテム談話室 ", "１.ボーナスゲーム ", "２.世界一周★宝探し ",
                            "３.みんなの成績 ", " ニュース "};
  QWidget* pages[] = {c_.tsFruit, c_.tsLg, c_.tsMap, c_.tsWinner, c_.tsNews};
  // Captions and pages pair up by position, so both arrays must keep the same order. A page that
  // is not in pcFruit gives index -1 and is skipped.
  for (int i = 0; i < 5; ++i) {
    const int index = c_.pcFruit->indexOf(pages[i]);
    if (index >= 0) c_.pcFruit->setTabText(index, QString::fromUtf8(captions[i]));
  }
  c_.pnRestTime->setStatusTip(QString::fromUtf8(kRestTimePanelHint));
  c_.bbRestTime->setStatusTip(QStringLiteral(
      "［休み時間］ … 休み時間モードと勉強時間モードを切り替えます。　【ｷｰﾎﾞｰﾄﾞ】<Shift>+<F7>"));
  // The tab can also change while the panel is hidden; without the check pcFruitChange would start
  // the timer behind the test records.
  QObject::connect(c_.pcFruit, &QTabWidget::currentChanged, c_.pcFruit, [this](int) {
    if (RestTimeShown()) pcFruitChange();
  });
}

RestTimePanel::~RestTimePanel() = default;

// isHidden looks at the panel's own flag, so the answer does not depend on whether a parent window
// is showing.
bool RestTimePanel::RestTimeShown() const { return !c_.pnRestTime->isHidden(); }

void RestTimePanel::bbRestTimeClick(bool withSender) {
  if (host_.dataPathAlive && !host_.dataPathAlive()) return;
  if (host_.endExcavationChance) host_.endExcavationChance();
  RestTimeState& s = host_.state();
  // The current player's trip: loaded when it is not (after every player
  // change), read again when an award marked it.
  if (host_.reloadTrip) host_.reloadTrip(s.tripReloadPending);
  s.tripReloadPending = false;
  // The item ranking follows a changed item file.
  ItemRankingState& r = host_.ranking();
  const std::int64_t age = FileAge(s.ItemFile());
  if (age < 0) {
    r.shownKind = 16;
  } else if (age != r.age[0]) {
    // pcFruitChange takes a negative kind as no choice and falls back to kind 16. An unchanged
    // file age leaves the ranking as it is.
    r.shownKind = -1;
    if (host_.items) host_.items->ShowItemRanking(16, 0);
  }
  if (host_.showStandings) host_.showStandings();
  if (!withSender) return;

  // Taken before the visibility changes; everything below follows this one value.
  const bool show = !RestTimeShown();
  c_.pnRestTime->setVisible(show);
  c_.pnRestTime->raise();
  for (QWidget* w : {c_.pnTestRecords, c_.rePersonalRecords, c_.btShowAllTests, c_.lbPersonalRecordsNote,
                     c_.bbTestFeedback})
    if (w) w->setVisible(!show);
  // Without pcTest, page 0 is assumed, so the graph selector is the one that comes back with the
  // test records.
  const int testPage = c_.pcTest ? c_.pcTest->currentIndex() : 0;
  if (c_.pnSelectGraph) c_.pnSelectGraph->setVisible(!show && testPage == 0);
  if (c_.pnSelectRanking) c_.pnSelectRanking->setVisible(!show && testPage == 1);
  if (show) {
    if (host_.setCaption) host_.setCaption("休み時間モード");
    // Flipping the visibility does not change the current tab, so no currentChanged signal would
    // fill the page.
    pcFruitChange();
    c_.bbRestTime->setText(QStringLiteral("勉強時間"));
    if (c_.pnPersonalRecords) {
      // Saved before it is overwritten, so that the switch back can restore it.
      recordsHint_ = c_.pnPersonalRecords->statusTip().toStdString();
      c_.pnPersonalRecords->setStatusTip(c_.pnRestTime->statusTip());
    }
    tmMap_->start();
    if (host_.guideStep) host_.guideStep(8192, 3);
  } else {
    if (host_.restoreCaption) host_.restoreCaption();
    if (host_.updateContestButton) host_.updateContestButton();
    c_.bbRestTime->setText(QStringLiteral("休み時間"));
    if (c_.bbTalk) c_.bbTalk->setVisible(false);
    if (c_.bbContestRanking) c_.bbContestRanking->setVisible(true);
    if (c_.pnPersonalRecords) c_.pnPersonalRecords->setStatusTip(QString::fromStdString(recordsHint_));
    tmMap_->stop();
    if (host_.guideStep) host_.guideStep(0x3800, 2);
  }
}

void RestTimePanel::pcFruitChange() {
  if (host_.endExcavationChance) host_.endExcavationChance();
  // Started before the page is known: the tsLg branch stops it again, the others only change the
  // interval.
  tmMap_->start();
  // Both buttons go to their usual state first, so that nothing remains from the page left behind;
  // the branches below change only what differs.
  if (c_.bbTalk) c_.bbTalk->setVisible(false);
  if (c_.bbContestRanking) c_.bbContestRanking->setVisible(true);
  QWidget* page = c_.pcFruit->currentWidget();
  const int base = tmMap_->property("tag").toInt();
  if (page == c_.tsFruit) {
    tmMap_->setInterval(100);
    const int kind = host_.ranking().shownKind;
    if (host_.items) host_.items->ShowItemRanking(kind < 0 ? 16 : kind, 0);
    if (host_.itemsPageShown) host_.itemsPageShown();
  } else if (page == c_.tsLg) {
    tmMap_->setInterval(base);
    tmMap_->stop();
    if (host_.items) host_.items->UpdateItemPointsLabel();
    if (host_.showLeagueTable) host_.showLeagueTable();
  } else if (page == c_.tsMap) {
    if (c_.bbTalk) c_.bbTalk->setVisible(true);
    tmMap_->setInterval(100);
  } else if (page == c_.tsWinner) {
    if (c_.bbContestRanking) c_.bbContestRanking->setVisible(false);
    tmMap_->setInterval(500);
    if (host_.showWinners) host_.showWinners();
  } else if (page == c_.tsNews) {
    if (c_.bbContestRanking) c_.bbContestRanking->setVisible(false);
    tmMap_->setInterval(500);
    if (host_.news) host_.news->ShowNews();
  } else {
    tmMap_->setInterval(base);
  }
  if (host_.guideStep) host_.guideStep(6144, page == c_.tsLg ? 4 : 3);
}

}  // namespace pm
