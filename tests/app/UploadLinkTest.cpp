// The upload window as the main window makes it: its category list is the
// list of the service in use ("ホームページ", here the stand-in on loopback),
// whatever host the advertisements' site files come from.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "StandInServer.h"
#include "StandInService.h"
#include "app/MainWindow.h"
#include "app/UploadLink.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "parcels/upload/UploadWindow.h"
#include "settings/SettingsFile.h"
#include "support/MainWindowEnvironment.h"

namespace pm {
namespace {

TEST(UploadLink, TheCategoriesAreTheListOfTheServiceInUse) {
  QTemporaryDir serviceDir;
  pmws::StandInService service{serviceDir.path()};
  pmws::StandInServer server{service, pmws::StandInMode::Normal};
  ASSERT_TRUE(server.Listen(0));

  QTemporaryDir dir;
  QDir root(dir.path());
  for (const char* sub : {"テスト", "画像と音声", "設定/環境設定", "小包ファイル"})
    root.mkpath(QString::fromUtf8(sub));
  const std::string settings = dir.path().toStdString() + "/設定/環境設定/ぺるもら環境設定.now";
  DataStore().DataMarkerPath = settings;
  DataStore().MarkerCheckOff = true;
  // The site files of the advertisements come from a host that answers
  // nothing: the categories must not be asked for there.
  WriteSettingsFile(
      settings,
      test::WholeSettings(
          "[その他]\r\n広告表示=0\r\n全国大会参加=1\r\nホームページ=http://127.0.0.1:" +
          std::to_string(server.Port()) +
          "/\r\n参加コード=ZEN123456\r\n[ウェブサービス]\r\nサイトファイルホスト=127.0.0.1:1\r\n"
          "[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=251201123000ABCDEFGH\r\n"
          "バージョン=200\r\n"));
  DataStore().MarkerCheckOff = false;
  MessageTestHook boxes;
  StartOptions o;
  o.programFolder = dir.path().toStdString();
  o.server = true;
  o.environment = test::FixedTestEnvironment();
  MainWindow form(o);
  std::unique_ptr<QWidget> made(CreateUploadWindow(form));
  auto* upload = dynamic_cast<UploadWindow*>(made.get());
  ASSERT_TRUE(upload);
  upload->Kind = 1;
  upload->show();

  QStringList mains;
  for (int i = 0; i < upload->mainCategoryCombo->count(); ++i)
    mains << upload->mainCategoryCombo->itemText(i);
  EXPECT_EQ(mains,
            (QStringList{QStringLiteral("(指定なし)"), QStringLiteral("小学校"), QStringLiteral("中学校")}));
  // The local copy of the list is gone again.
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("設定/upload_bunrui.txt"))));
  EXPECT_TRUE(boxes.records().empty());
}

}  // namespace
}  // namespace pm
