// The program's font in every window whatever the desktop's platform theme
// sets. This executable runs with qt6ct as the platform theme and a qt6ct
// configuration whose font is DejaVu Sans at 12 points (CMakeLists.txt);
// qt6ct hands its font to the application once the event loop runs, and
// again whenever its configuration changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "app/MainWindow.h"
#include "app/StartupWindows.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "settings/SettingsFile.h"
#include "support/MainWindowEnvironment.h"

namespace pm {
namespace {

bool ThemeIsQt6ct() {
  return qEnvironmentVariable("QT_QPA_PLATFORMTHEME") == QLatin1String("qt6ct") &&
         QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           QStringLiteral("/platformthemes/libqt6ct.so"));
}

// The family and size of the program's window font.
void ExpectProgramFont(const QWidget* w, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_NE(w, nullptr);
  const QFont program = QApplication::font();
  EXPECT_EQ(program.pointSize(), 9);
  EXPECT_EQ(w->font().family(), program.family());
  EXPECT_EQ(w->font().pointSize(), 9);
  EXPECT_NE(w->font().family(), QStringLiteral("DejaVu Sans"));
}

TEST(ThemeFont, TheProgramsFontHoldsUnderQt6ct) {
  if (!ThemeIsQt6ct()) GTEST_SKIP() << "qt6ct is not installed";
  // The theme's settings are applied from the event loop.
  QTest::qWait(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::font().pointSize(), 9);
  EXPECT_EQ(QApplication::font("QMenu").pointSize(), 9);

  MessageTestHook boxes;
  QTemporaryDir dir;
  QDir root(dir.path());
  for (const char* f : {"テスト", "画像と音声", "設定/環境設定"}) root.mkpath(QString::fromUtf8(f));
  const std::string settings = dir.path().toStdString() + "/設定/環境設定/ぺるもら環境設定.now";
  DataStore().DataMarkerPath = settings;
  DataStore().MarkerCheckOff = true;
  WriteSettingsFile(
      settings,
      test::WholeSettings(
          "[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=251201123000ABCDEFGH\r\n"
          "バージョン=200\r\n"));
  DataStore().MarkerCheckOff = false;
  StartOptions o;
  o.programFolder = dir.path().toStdString();
  o.server = true;
  o.environment = test::FixedTestEnvironment();
  o.fetchSiteFile = [](const std::string&, const std::string&) { return false; };
  MainWindow form(std::move(o));
  ASSERT_TRUE(form.State().StartupFlag);
  std::unique_ptr<StartupWindowSet> windows = CreateStartupWindows(form);
  form.show();
  QCoreApplication::processEvents();

  // The test selection window.
  ExpectProgramFont(StartupWindow(7), "test selection window");
  // The editor's menus.
  QWidget* editor = StartupWindow(4);
  ASSERT_NE(editor, nullptr);
  const QList<QMenu*> menus = editor->findChildren<QMenu*>();
  ASSERT_FALSE(menus.isEmpty());
  for (QMenu* menu : menus) ExpectProgramFont(menu, qPrintable(menu->title()));
  // The file dialog, its list's column titles included.
  OpenFileDialog dialog;
  dialog.setDirectory(dir.path());
  ExpectProgramFont(&dialog, "file dialog");
  for (const QHeaderView* header : dialog.findChildren<QHeaderView*>())
    ExpectProgramFont(header, "column titles");
  for (const QTreeView* list : dialog.findChildren<QTreeView*>()) ExpectProgramFont(list, "file list");
}

// A desktop that changes its font while the program runs (KDE, GNOME and
// qt6ct hand it to the application) changes nothing the program shows.
TEST(ThemeFont, AFontTheDesktopSetsLaterIsReplaced) {
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 12), "QMenu");
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::font().pointSize(), 9);
  QMenu menu;
  ExpectProgramFont(&menu, "a menu made afterwards");
}

}  // namespace
}  // namespace pm
