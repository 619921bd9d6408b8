// The league half of the bonus-games page: the texts, the rules picture.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "league/LeaguePage.h"
#include "league/LeagueSeason.h"

namespace pm {
namespace {

TEST(LeaguePage, TextsAndRulesPicture) {
  QWidget page;
  page.resize(644, 400);
  auto* memo = new QPlainTextEdit(&page);
  TLeaguePage league(&page, memo);
  SettingsValues v;
  v.LeagueSeasonEnd = "2024/05/16";
  league.ShowTexts(MakeLeagueTexts(v));
  league.DrawRules("", 10);
  EXPECT_EQ(league.lbLgMes1->text(), QStringLiteral("シーズン終了　2024/05/16(木)まで"));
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
