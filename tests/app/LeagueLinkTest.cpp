// The league on the main window: the season texts after the settings load,
// the league button's refusal, the winners board's title.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/LeagueLink.h"
#include "app/MainWindow.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "league/LeagueSeason.h"
#include "settings/SettingsFile.h"
#include "support/MainWindowEnvironment.h"

namespace pm {
namespace {

TEST(LeagueLink, TextsButtonAndWinnersTitle) {
  QTemporaryDir dir;
  QDir root(dir.path());
  // mkpath creates the missing parents too, so 設定 needs no entry of its own. The folder has to
  // exist before the settings file is written into it.
  for (const char* sub : {"テスト", "画像と音声", "設定/環境設定"}) root.mkpath(QString::fromUtf8(sub));
  const std::string settings = dir.path().toStdString() + "/設定/環境設定/ぺるもら環境設定.now";
  DataStore().DataMarkerPath = settings;
  // The marker check is switched off just for writing the settings file and is back on before the
  // window is built.
  DataStore().MarkerCheckOff = true;
  WriteSettingsFile(
      settings,
      test::WholeSettings(
          "[その他]\r\n広告表示=0\r\n[アイテム]\r\nリーグ戦期限=2099/05/16\r\n"
          "[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=251201123000ABCDEFGH\r\nバージョン=200\r\n"));
  DataStore().MarkerCheckOff = false;
  // Hooked before the window exists, so a box shown during construction would be recorded as well;
  // the count of one after the click therefore also shows that the start was silent.
  MessageTestHook boxes;
  StartOptions o;
  o.programFolder = dir.path().toStdString();
  o.server = true;
  MainWindow form(o);
  // The settings hold just the date 2099/05/16. The weekday is worked out from it: that day is a
  // Saturday, hence 土.
  EXPECT_EQ(CurrentLeagueTexts(form).seasonEnd, "シーズン終了　2099/05/16(土)まで");
  auto* seasonEnd = form.findChild<QLabel*>(QStringLiteral("lbLgMes1"));
  ASSERT_NE(seasonEnd, nullptr);
  EXPECT_EQ(seasonEnd->text(), QStringLiteral("シーズン終了　2099/05/16(土)まで"));
  auto* title = form.findChild<QLabel*>(QStringLiteral("imWinnerTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->pixmap().isNull());
  auto* rules = form.findChild<QLabel*>(QStringLiteral("imLgTitle"));
  ASSERT_NE(rules, nullptr);
  EXPECT_FALSE(rules->pixmap().isNull());
  // No points: the league button refuses with the cost.
  form.findChild<QPushButton*>(QStringLiteral("bbLgGame"))->click();
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(boxes.texts()[0],
            "休み時間ポイントがたりません。\r\n\r\nリーグ戦を行うには，1000 pt以上が必要です。");
}

}  // namespace
}  // namespace pm
