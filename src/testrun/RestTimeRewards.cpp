/*
 * Gives the run simple answers in place of the real rewards: it counts item clears, draws spins,
 * and passes title drawing and text measuring on to the shared picture routines.
 */
#include "testrun/RestTimeRewards.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include "testrun/RunPictures.h"

namespace pm {

void RestTimeRewardsStandIn::ClearQuestionItems(bool blank, TestRunState& run) {
  ++itemClears;
  if (blank) ++blankedClears;
  run.ItemHitCount = 0;
}

// The second draw happens only in the 15 of 100 cases that pass the first, so three spins come up
// in 0.75 % of calls.
int RestTimeRewardsStandIn::DrawRouletteCount() {
  if (!random_) return 0;
  if (random_(100) < 85) return 0;
  const int r = random_(100);
  if (r < 75) return 1;
  if (r < 95) return 2;
  return 3;
}

int RestTimeRewardsStandIn::DrawFramedTitle(QImage& picture, int size, const std::string& text,
                                            std::uint32_t background, std::uint32_t box,
                                            std::uint32_t textColour, int top) {
  return ::pm::DrawFramedTitle(picture, fontName, size, text, background, box, textColour, top);
}

int RestTimeRewardsStandIn::PlainTextLength(const std::string& text) const {
  // The leading :: is needed: without it the call would find this member and recurse without end.
  return ::pm::PlainTextLength(text);
}

}  // namespace pm
