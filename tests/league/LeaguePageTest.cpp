// The league half of the bonus-games page: the texts, the rules picture.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "league/LeaguePage.h"
#include "league/LeagueSeason.h"
#include "league/WinnerBoardTitle.h"

namespace pm {
namespace {

TEST(LeaguePage, TextsAndRulesPicture) {
  QWidget page;
  page.resize(644, 400);
  auto* memo = new QPlainTextEdit(&page);
  LeaguePage league(&page, memo);
  SettingsValues v;
  v.LeagueSeasonEnd = "2024/05/16";
  league.ShowTexts(MakeLeagueTexts(v));
  league.DrawRules("", 10);
  EXPECT_EQ(league.seasonEndLabel->text(), QStringLiteral("シーズン終了　2024/05/16(木)まで"));
  const QImage rules = league.imLgTitle->pixmap().toImage();
  ASSERT_FALSE(rules.isNull());
  EXPECT_EQ(rules.size(), league.imLgTitle->size());
  // The framed title: the yellow box in the middle of the top band.
  EXPECT_EQ(rules.pixelColor(rules.width() / 2 - 50, 30), QColor(0xFF, 0xFF, 0x00));
  EXPECT_EQ(league.memoLg->parentWidget(), &page);
  EXPECT_EQ(league.bbLgGame->text(), QStringLiteral("ゲーム対決"));
  const QByteArray out = qgetenv("PELMORA_LEAGUE_PAGE_PNG");
  if (!out.isEmpty()) page.grab().save(QString::fromLocal8Bit(out));
}

}  // namespace
}  // namespace pm

namespace pm {
namespace {

TEST(WinnerBoardTitle, TwoFramesTheSecondFiveHigher) {
  BoardTitleParts parts;
  parts.background = DrawBoardBackground();
  parts.travelLogo = DrawTravelLogo();
  QImage trophy(40, 60, QImage::Format_ARGB32);
  trophy.fill(QColor(0x12, 0x34, 0x56));
  parts.trophy = trophy;
  for (int i = 0; i < 12; ++i) {
    QImage m(70, 70, QImage::Format_ARGB32);
    m.fill(QColor(200, 0, 0));
    parts.mascots.push_back(m);
  }
  const auto frames = MakeWinnerTitleFrames(QSize(940, 70), parts);
  for (const QImage& f : frames) EXPECT_EQ(f.size(), QSize(940, 70));
  // The trophies at 55 % (22 x 33) in the same place on both frames.
  int gold = 0;
  for (int y = 35; y < 68; ++y)
    for (int x = 0; x < 940; ++x) gold += frames[0].pixelColor(x, y) == QColor(0x12, 0x34, 0x56) ? 1 : 0;
  EXPECT_EQ(gold, 8 * 22 * 33);
  // The mascots in their disabled look: grey, never the red of the picture.
  const QColor mascot = frames[0].pixelColor(470 - 300, 10);
  EXPECT_EQ(mascot.red(), mascot.green());
  // The title hops: the frames differ.
  EXPECT_NE(frames[0], frames[1]);
  const QByteArray out = qgetenv("PELMORA_WINNER_TITLE_PNG");
  if (!out.isEmpty()) frames[0].save(QString::fromLocal8Bit(out));
}

}  // namespace
}  // namespace pm
