// The main window's creation on a program folder: data folders, the server
// test's consequences, the settings refusals and the installation data.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDirIterator>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <set>
#include <vector>

#include "about/AboutBox.h"
#include "app/EditorLink.h"
#include "app/MainFormLayout.h"
#include "app/MainScreen.h"
#include "app/MainWindow.h"
#include "app/StartupLogic.h"
#include "app/StartupWindows.h"
#include "editor/EditorWindow.h"
#include "editor/assist/FunctionMarkAssistDialog.h"
#include "editor/assist/SpecialCalculationAssistDialog.h"
#include "editor/funcdelete/FunctionMarkDeletionDialog.h"
#include "foundation/controls/ValueGauge.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/MTRandom.h"
#include "foundation/services/ConnectedPCList.h"
#include "foundation/text/Cp932.h"
#include "materials/MaterialManagerWindow.h"
#include "neighbours/Neighbours.h"
#include "parcels/download/DownloadWindow.h"
#include "parcels/upload/UploadWindow.h"
#include "settings/SettingsFile.h"
#include "support/MainWindowEnvironment.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

class CountingExchange : public ExchangeServices {
 public:
  int checks = 0;
  std::pair<int, int> RegisterContestPlayer(const User&, int) override {
    ++checks;
    return {0, 0};
  }
};

// A program folder as installed: the settings file, "テスト" and "画像と音声".
class ProgramFolder {
 public:
  explicit ProgramFolder(const std::string& settingsText, bool withSettings = true) {
    QDir root(dir.path());
    root.mkpath("テスト");
    root.mkpath("画像と音声");
    root.mkpath("設定/環境設定");
    if (withSettings) {
      DataStore().DataMarkerPath = SettingsFile();
      DataStore().MarkerCheckOff = true;
      WriteSettingsFile(SettingsFile(), test::WholeSettings(settingsText));
      DataStore().MarkerCheckOff = false;
    }
  }
  std::string Path() const { return dir.path().toStdString(); }
  std::string SettingsFile() const { return Path() + "/設定/環境設定/ぺるもら環境設定.now"; }
  std::set<std::string> Folders() const {
    std::set<std::string> out;
    QDirIterator it(dir.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) out.insert(QDir(dir.path()).relativeFilePath(it.next()).toStdString());
    return out;
  }
  QTemporaryDir dir;
};

StartOptions Options(const ProgramFolder& folder, bool server) {
  StartOptions o;
  o.programFolder = folder.Path();
  o.server = server;
  o.environment = test::FixedTestEnvironment();
  // No web service: the advertisement list of every settings load is not fetched.
  o.fetchSiteFile = [](const std::string&, const std::string&) { return false; };
  return o;
}

const char* const kInstalled =
    "[その他]\r\n広告表示=1\r\n[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=251201123000ABCDEFGH\r\nバージョン=200\r\n";

TEST(Startup, FreshFolderGetsExactlyTheMissingDataFolders) {
  MessageTestHook boxes;
  ProgramFolder folder(kInstalled);
  {
    MainWindow form(Options(folder, true));
    EXPECT_TRUE(form.State().FirstRun);
    EXPECT_TRUE(form.State().StartupFlag);
  }
  const std::set<std::string> expected = {"テスト",
                                          "画像と音声",
                                          "画像と音声/BGM",
                                          "設定",
                                          "設定/環境設定",
                                          "テスト成績",
                                          "テスト素材",
                                          "テスト素材/音声",
                                          "テスト素材/画像",
                                          "テスト素材/ふりがな",
                                          "作りかけテスト",
                                          "ちょい置き",
                                          "小包ファイル",
                                          "小包ファイル/ダウンロード",
                                          "休み時間",
                                          "画像と音声/WebCM",
                                          "休み時間/リーグ戦",
                                          "休み時間/全国大会",
                                          "休み時間/全国大会/テスト",
                                          "休み時間/全国大会/アイテム",
                                          "休み時間/全国大会/リーグ戦",
                                          "休み時間/全国大会/宝探し",
                                          "がらくた置き場",
                                          "テスト/80 生徒作成テスト"};
  EXPECT_EQ(folder.Folders(), expected);
  MainWindow again(Options(folder, true));
  EXPECT_FALSE(again.State().FirstRun);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(Startup, InstalledFoldersAreNeverMade) {
  MessageTestHook boxes;
  QTemporaryDir empty;
  StartOptions o;
  o.programFolder = empty.path().toStdString();
  o.server = true;
  MainWindow form(o);
  // No settings file: the start is refused (see below), and the folders of
  // an installation are not made for it.
  EXPECT_FALSE(form.State().StartupFlag);
  EXPECT_FALSE(form.State().SettingsRead);
  for (const char* fixed : {"設定", "テスト", "画像と音声", "画像と音声/BGM"})
    EXPECT_FALSE(QFileInfo::exists(empty.path() + "/" + fixed)) << fixed;
  EXPECT_TRUE(QFileInfo::exists(empty.path() + "/テスト成績"));
}

// The installed settings file (its text kept as UTF-8 with LF in the
// sources) stored cut `into` bytes after the teacher's password key.
void WriteInstalledFileCutInItsPassword(const std::string& path, std::size_t into) {
  const std::string installed = test::ReadBytes(std::string(PELMORA_FIXTURES) +
                                                "/../../resources/initial-settings/ぺるもら環境設定.txt");
  const std::string key = "先生用編集パスワード=";
  const std::size_t value = installed.find(key + "7305");
  ASSERT_NE(value, std::string::npos);
  std::string crlf;
  for (const char c : installed.substr(0, value + key.size() + into))
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  test::WriteBytes(path, EncodeCryptV1(Utf8ToCp932(crlf)));
}

// A settings file that is missing, cannot be read or holds no settings text
// stops the start with one error box naming the file, on the server and on a
// client; nothing is read (no built-in values, so no empty edit password) and
// the file is left exactly as it was, never written over with a new
// installation code.
TEST(Startup, AMissingUnreadableOrDamagedSettingsFileRefusesTheStart) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;  // puts the damage in the file's place
    const char* why;
  } cases[] = {
      {"missing", [](const std::string& path) { QFile::remove(QString::fromStdString(path)); },
       "が見つからない"},
      {"empty", [](const std::string& path) { test::WriteBytes(path, ""); }, "が壊れている"},
      {"garbage",
       [](const std::string& path) {
         std::string bytes;
         for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>((i * 7919 + 13) % 251));
         test::WriteBytes(path, bytes);
       },
       "が壊れている"},
      {"cut short within the scrambled block",
       [](const std::string& path) { test::WriteBytes(path, test::ReadBytes(path).substr(0, 100)); },
       "が壊れている"},
      {"never scrambled",
       [](const std::string& path) {
         test::WriteBytes(
             path,
             Utf8ToCp932(
                 "[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=251201123000ABCDEFGH\r\nバージョン=200\r\n"));
       },
       "が壊れている"},
      {"the installed file cut at the line end before the teacher's password",
       [](const std::string& path) {
         // The installed file's text (kept as UTF-8 in the sources).
         const std::string installed = test::ReadBytes(
             std::string(PELMORA_FIXTURES) + "/../../resources/initial-settings/ぺるもら環境設定.txt");
         const std::size_t key = installed.find("先生用編集パスワード=");
         ASSERT_NE(key, std::string::npos);
         ASSERT_EQ(installed[key - 1], '\n');
         test::WriteBytes(path, EncodeCryptV1(Utf8ToCp932(installed.substr(0, key))));
       },
       "が壊れている"},
      {"the installed file cut just after the teacher's password key",
       [](const std::string& path) { WriteInstalledFileCutInItsPassword(path, 0); }, "が壊れている"},
      {"the installed file cut one byte into the teacher's password",
       [](const std::string& path) { WriteInstalledFileCutInItsPassword(path, 1); }, "が壊れている"},
      {"a folder in its place",
       [](const std::string& path) {
         QFile::remove(QString::fromStdString(path));
         QDir().mkpath(QString::fromStdString(path));
       },
       "を読み込めない"},
      {"a link that leads to itself",
       [](const std::string& path) {
         QFile::remove(QString::fromStdString(path));
         ASSERT_EQ(::symlink(path.c_str(), path.c_str()), 0);
       },
       "を読み込めない"},
  };
  for (const auto& c : cases) {
    for (const bool server : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (server ? " on the server" : " on a client"));
      MessageTestHook boxes;
      ProgramFolder folder(kInstalled);
      c.make(folder.SettingsFile());
      const QString settingsFolder = QString::fromStdString(folder.Path() + "/設定/環境設定");
      const QStringList before =
          QDir(settingsFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
      const QFileInfo info(QString::fromStdString(folder.SettingsFile()));
      const std::string bytesBefore = info.isFile() ? test::ReadBytes(folder.SettingsFile()) : std::string();
      MainWindow form(Options(folder, server));
      EXPECT_FALSE(form.State().StartupFlag);
      EXPECT_FALSE(form.State().SettingsRead);
      ASSERT_EQ(boxes.records().size(), 1u);
      EXPECT_EQ(boxes.records()[0].kind, MsgKind::Error);
      EXPECT_EQ(boxes.records()[0].beep, Beep::Error);
      EXPECT_EQ(boxes.records()[0].text, std::string("環境設定ファイル") + c.why +
                                             "ため，ぺるもらを実行できません。\r\n\r\n\"" +
                                             folder.SettingsFile() + "\"");
      EXPECT_TRUE(form.State().Install.Code.empty());
      EXPECT_EQ(QDir(settingsFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
      if (info.isFile()) EXPECT_EQ(test::ReadBytes(folder.SettingsFile()), bytesBefore);
    }
  }
}

// A later load (after the settings window's OK) that finds the file damaged
// keeps the values the program holds and writes nothing.
TEST(Startup, AReloadThatFindsTheFileDamagedKeepsTheValues) {
  MessageTestHook boxes;
  ProgramFolder folder(
      "[その他]\r\n広告表示=0\r\n[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=251201123000ABCDEFGH\r\nバージョン=200\r\n");
  MainWindow form(Options(folder, true));
  ASSERT_TRUE(form.State().StartupFlag);
  ASSERT_FALSE(form.State().Settings.AdDisplay);
  boxes.clear();
  test::WriteBytes(folder.SettingsFile(), "");
  form.LoadSettings();
  EXPECT_FALSE(form.State().Settings.AdDisplay);
  EXPECT_EQ(form.State().Install.Code, "251201123000ABCDEFGH");
  EXPECT_EQ(test::ReadBytes(folder.SettingsFile()), "");
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(Startup, ServerFillsInstallKeysOnceAndWritesTheFile) {
  MessageTestHook boxes;
  ProgramFolder folder(
      "[その他]\r\n広告表示=0\r\n[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=\r\nバージョン=\r\n");
  StartOptions options = Options(folder, true);
  options.environment->randomCodeSuffix = {};
  options.environment->randomCodeSuffix = [] { return RandomIdString(8, true); };
  std::string afterFirst;
  {
    MainWindow form(options);
    ASSERT_TRUE(form.State().StartupFlag);
    const InstallInfo& info = form.State().Install;
    EXPECT_TRUE(QRegularExpression("^261214102030[0-9A-NP-Z]{8}$")
                    .match(QString::fromStdString(info.Code))
                    .hasMatch())
        << info.Code;
    EXPECT_EQ(info.DataVersion, 200);
    EXPECT_EQ(form.State().Settings.AdDisplay, false);
    afterFirst = test::ReadBytes(folder.SettingsFile());
    auto ini = ReadSettingsFile(folder.SettingsFile());
    ASSERT_TRUE(ini);
    // The install keys are filled in their section, the rest as it was.
    EXPECT_EQ(
        ini->KeyLines("ぺるもら情報"),
        (std::vector<std::pair<std::string, std::string>>{
            {"コード", info.Code}, {"バージョン", "200"}, {"ＰＣ", "TESTPC"}, {"ＭＡＣ", "0011223344AA"}}));
    EXPECT_EQ(ini::ReadString(*ini, "その他", "広告表示"), "0");
    EXPECT_EQ(form.windowTitle(), "ぺるもら - Server");
  }
  MainWindow second(options);
  EXPECT_EQ(test::ReadBytes(folder.SettingsFile()), afterFirst);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(Startup, RefusalsEndTheStartWithTheirBox) {
  struct Case {
    const char* name;
    const char* info;
    bool server;
    bool starts;
    const char* box;
  } cases[] = {
      {"newer data version on the server", "コード=251201123000ABCDEFGH\r\nバージョン=201\r\n", true, false,
       "ぺるもらのバージョンが古くなっているため，ぺるもらを実行できません。"},
      {"version 200 on the server", "コード=251201123000ABCDEFGH\r\nバージョン=200\r\n", true, true, nullptr},
      {"newer version on a client is not tested", "コード=251201123000ABCDEFGH\r\nバージョン=201\r\n", false,
       true, nullptr},
      {"empty code on a client", "コード=\r\nバージョン=200\r\n", false, false,
       "サーバー（ぺるもらフォルダがインストールされているコンピュータ）で\r\n"
       "ぺるもらが一度も実行されていないため，ぺるもらの初期情報を取得できません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageTestHook boxes;
    ProgramFolder folder(std::string("[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\n") + c.info);
    const std::string before = test::ReadBytes(folder.SettingsFile());
    MainWindow form(Options(folder, c.server));
    EXPECT_EQ(form.State().StartupFlag, c.starts);
    if (c.box) {
      ASSERT_EQ(boxes.records().size(), 1u);
      EXPECT_EQ(boxes.records()[0].kind, MsgKind::Error);
      EXPECT_EQ(boxes.records()[0].beep, Beep::Error);
      EXPECT_TRUE(boxes.saw(c.box));
      EXPECT_FALSE(form.State().SettingsRead);
      EXPECT_EQ(test::ReadBytes(folder.SettingsFile()), before);
    } else {
      EXPECT_TRUE(boxes.texts().empty());
    }
  }
}

// An account that may not write the program folder (outside the group that
// may) gets one error box that names the folder and what to do, and the start
// ends there: nothing is made, read or written, and no access box of a data
// file follows.
TEST(Startup, AnAccountThatMayNotWriteTheFolderIsRefusedWithOneBox) {
  MessageTestHook boxes;
  ProgramFolder folder(kInstalled);
  const std::set<std::string> foldersBefore = folder.Folders();
  const std::string settingsBefore = test::ReadBytes(folder.SettingsFile());
  StartOptions o = Options(folder, true);
  o.mayWriteDataFolders = [] { return false; };
  {
    MainWindow form(std::move(o));
    EXPECT_FALSE(form.State().StartupFlag);
    EXPECT_FALSE(form.State().SettingsRead);
  }
  ASSERT_EQ(boxes.records().size(), 1u) << ::testing::PrintToString(boxes.texts());
  EXPECT_EQ(boxes.records()[0].kind, MsgKind::Error);
  EXPECT_EQ(boxes.records()[0].beep, Beep::Error);
  EXPECT_TRUE(boxes.saw("ぺるもらフォルダに書き込めないため，ぺるもらを実行できません。"));
  EXPECT_TRUE(boxes.saw("\"" + folder.Path() + "\""));
  EXPECT_EQ(folder.Folders(), foldersBefore);
  EXPECT_EQ(test::ReadBytes(folder.SettingsFile()), settingsBefore);
}

// The refusal says what to do: where the folder's group may write it (the
// package's folder, group "pelmora"), to join that group and log in again;
// otherwise to have the folder opened to the account.
TEST(Startup, TheFolderRefusalNamesTheGroupThatMayWrite) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString();
  ASSERT_EQ(chmod(path.c_str(), 0755), 0);
  const std::string closed = ProgramFolderRefusalMessage(path);
  EXPECT_NE(closed.find("\"" + path + "\""), std::string::npos);
  EXPECT_NE(closed.find("このユーザーがこのフォルダに書き込めるようにしてもらってください。"),
            std::string::npos);
  // A group other than the system's own: the first of the process's groups
  // that has a name, or "users" when the test runs as root.
  gid_t group = getegid();
  if (group == 0) {
    const struct group* users = getgrnam("users");
    if (!users) GTEST_SKIP() << "no group to give the folder";
    group = users->gr_gid;
    ASSERT_EQ(chown(path.c_str(), static_cast<uid_t>(-1), group), 0);
  }
  const struct group* entry = getgrgid(group);
  if (!entry) GTEST_SKIP() << "the folder's group has no name";
  ASSERT_EQ(chmod(path.c_str(), 02775), 0);
  const std::string open = ProgramFolderRefusalMessage(path);
  EXPECT_NE(open.find(std::string("このユーザーをグループ「") + entry->gr_name +
                      "」に加えてもらってから，ログインし直してください。"),
            std::string::npos)
      << open;
}

// Only the folders that exist are asked about; one that may not be written
// refuses (an ordinary account: root may write any folder).
TEST(Startup, AFolderThatMayNotBeWrittenIsFound) {
  QTemporaryDir dir;
  const DataPaths paths = DataPaths::ForProgramFolder(dir.path().toStdString(), {});
  std::string refused;
  EXPECT_TRUE(MayWriteDataFolders(paths, &refused));
  if (geteuid() == 0) GTEST_SKIP() << "root may write every folder";
  QDir(dir.path()).mkpath("テスト成績");
  const std::string records = dir.path().toStdString() + "/テスト成績";
  ASSERT_EQ(chmod(records.c_str(), 0555), 0);
  EXPECT_FALSE(MayWriteDataFolders(paths, &refused));
  EXPECT_EQ(refused, records);
  chmod(records.c_str(), 0755);
}

TEST(Startup, ReloadOnClientDoesNotRefuse) {
  MessageTestHook boxes;
  ProgramFolder folder(
      "[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=\r\n[その他]\r\nホームページ=http://h.example/a/b.html\r\n");
  MainWindow form(Options(folder, false));
  ASSERT_FALSE(form.State().StartupFlag);
  boxes.clear();
  form.LoadSettings();
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_TRUE(form.State().StartupFlag);
  EXPECT_EQ(form.State().AboutWebCaption, "http://h.example/a");
  EXPECT_EQ(form.windowTitle(), "ぺるもら");
}

TEST(Startup, ServerDeletesConnectedPcListsClientKeepsThem) {
  MessageTestHook boxes;
  for (bool server : {true, false}) {
    ProgramFolder folder(kInstalled);
    const std::string prefix = folder.Path() + "/設定/ぺるもら";
    for (int kind : {2, 3, 4, 5}) test::WriteBytes(ConnectedPCListPath(prefix, kind), "x");
    MainWindow form(Options(folder, server));
    for (int kind : {2, 3, 4, 5})
      EXPECT_EQ(QFileInfo::exists(QString::fromStdString(ConnectedPCListPath(prefix, kind))), !server);
  }
}

TEST(Startup, StateAtCreationAndFirstShowing) {
  MessageTestHook boxes;
  ProgramFolder folder(kInstalled);
  auto exchange = std::make_shared<CountingExchange>();
  StartOptions options = Options(folder, true);
  options.neighbours.exchange = exchange;
  options.helpFolder = "/help";
  MainWindow form(options);
  const MainState& s = form.State();
  EXPECT_EQ(s.CurrentUser.Name, "プレイヤー選択");
  EXPECT_EQ(s.CurrentUser.PlayerCode, "00000000000000000000");
  EXPECT_EQ(s.PreviousUser, User());
  EXPECT_EQ(s.PlayerContestState, 2);
  EXPECT_EQ(s.KeptEditPassword.size(), 16u);
  EXPECT_EQ(s.Paths.HelpFilePath, "/help/ぺるもらヘルプ.chm");
  EXPECT_EQ(DataStore().DataMarkerPath, folder.SettingsFile());
  EXPECT_FALSE(s.LoadingAtStart);
  EXPECT_TRUE(s.FirstShowPending);
  form.show();
  EXPECT_FALSE(s.FirstShowPending);
  EXPECT_EQ(s.ContestState, 2);  // participation off: no request
  EXPECT_EQ(exchange->checks, 0);

  ProgramFolder contest(
      "[その他]\r\n全国大会参加=1\r\n[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=251201123000ABCDEFGH\r\n");
  StartOptions on = Options(contest, true);
  on.neighbours.exchange = exchange;
  MainWindow taking(on);
  taking.show();
  taking.hide();
  taking.show();
  EXPECT_EQ(exchange->checks, 1);
  EXPECT_EQ(taking.State().ContestState, 0);
}

}  // namespace
}  // namespace pm

namespace pm {
namespace {

// The first showing lays the window out again for the screen's work area (the
// status bar is visible only from then on): the lower controls must hang from
// the gauge where it is now, so that a later resize of the question area (a
// player or test chosen) does not run the gauge into the answer box.
TEST(MainWindow, FirstShowingHangsTheLowerControlsFromTheGauge) {
  MessageTestHook boxes;
  ProgramFolder folder(kInstalled);
  MainWindow form(Options(folder, true));
  form.show();
  MainScreen& s = *form.Screen();
  ResizeQuestionArea(s);
  const int g = s.progressGauge->y();
  EXPECT_EQ(s.bbUp->y(), g);
  EXPECT_EQ(s.cbPicLock->y(), g + 26);
  EXPECT_EQ(s.memoAns->y(), g + 45);
  EXPECT_EQ(s.checkModeButton->y(), g + 45);
  // The music slider stands clear of the music and volume row above it.
  EXPECT_EQ(s.mtbBGMPos->y(), g + 54);
  EXPECT_GE(s.mtbBGMPos->y(), s.udVolume->geometry().bottom() + 1);
  EXPECT_EQ(s.bbClose->y(), g + 107);
}

// The version window is not made by the start: the right click on "終 了"
// makes it at the first opening and finds it again at the next; it goes
// with the start's windows.
TEST(MainWindow, VersionWindowIsMadeAtItsFirstOpening) {
  MessageTestHook boxes;
  ProgramFolder folder(kInstalled);
  MainWindow form(Options(folder, true));
  std::unique_ptr<StartupWindowSet> windows = CreateStartupWindows(form);
  form.show();
  auto aboutBoxes = [] {
    std::vector<AboutBox*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<AboutBox*>(w)) found.push_back(box);
    return found;
  };
  EXPECT_TRUE(aboutBoxes().empty());
  // The window runs modally: closed from the loop once it is up.
  int shown = 0;
  auto openAndClose = [&] {
    QTimer::singleShot(0, [&shown] {
      if (auto* box = qobject_cast<AboutBox*>(QApplication::activeModalWidget())) {
        ++shown;
        box->reject();
      }
    });
    QTest::mouseClick(form.Screen()->bbClose, Qt::RightButton);
  };
  openAndClose();
  ASSERT_EQ(aboutBoxes().size(), 1u);
  QPointer<AboutBox> box = aboutBoxes().front();
  openAndClose();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(aboutBoxes().size(), 1u);
  EXPECT_TRUE(form.isVisible()) << "the right button does not close the program";
  windows.reset();
  EXPECT_TRUE(box.isNull());
}

// The editor is not made by the start, nor the windows that join it (its
// assists, the material manager its F9 opens, the parcel windows of the
// manager): the edit button makes them all at its first use, the editor's
// F9 then opens the manager made with it, and they go with the start's
// windows.
TEST(MainWindow, EditorAndTheWindowsJoiningItAreMadeAtItsFirstOpening) {
  MessageTestHook boxes;
  ProgramFolder folder(kInstalled);
  MainWindow form(Options(folder, true));
  std::unique_ptr<StartupWindowSet> windows = CreateStartupWindows(form);
  form.show();
  auto count = [](auto* kind) {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (dynamic_cast<decltype(kind)>(w)) ++n;
    return n;
  };
  auto joined = [&] {
    return std::vector<int>{count(static_cast<EditorWindow*>(nullptr)),
                            count(static_cast<MaterialManagerWindow*>(nullptr)),
                            count(static_cast<FunctionMarkDeletionDialog*>(nullptr)),
                            count(static_cast<FunctionMarkAssistDialog*>(nullptr)),
                            count(static_cast<SpecialCalculationAssistDialog*>(nullptr)),
                            count(static_cast<DownloadWindow*>(nullptr)),
                            count(static_cast<UploadWindow*>(nullptr))};
  };
  EXPECT_EQ(joined(), std::vector<int>(7, 0));
  EXPECT_EQ(FindEditorWindow(), nullptr);
  // The editor runs modally: closed from the loop once it is up.
  int shown = 0;
  auto closeWhenUp = [&shown](auto* kind) {
    QTimer::singleShot(0, [&shown, kind] {
      if (auto* w = dynamic_cast<decltype(kind)>(QApplication::activeModalWidget())) {
        ++shown;
        static_cast<QDialog*>(w)->reject();
      }
    });
  };
  closeWhenUp(static_cast<EditorWindow*>(nullptr));
  form.Services().editor->OpenEditor(true);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(joined(), std::vector<int>(7, 1));
  QPointer<EditorWindow> editor = FindEditorWindow();
  ASSERT_TRUE(editor);
  // Opened again: the same windows.
  closeWhenUp(static_cast<EditorWindow*>(nullptr));
  form.Services().editor->OpenEditor(true);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(joined(), std::vector<int>(7, 1));
  // The manager joined the editor's F9.
  closeWhenUp(static_cast<MaterialManagerWindow*>(nullptr));
  editor->commandSeam(QStringLiteral("mmFolderSeiri"));
  EXPECT_EQ(shown, 3);
  windows.reset();
  EXPECT_TRUE(editor.isNull());
}

TEST(MainWindow, HintButtonAndClickInput) {
  MessageTestHook boxes;
  ProgramFolder folder(kInstalled);
  MainWindow form(Options(folder, true));
  form.show();
  ASSERT_TRUE(form.HintBar()->isVisible());
  EXPECT_EQ(form.HintBar()->currentMessage().toStdString(), kHintButtonHint);
  form.bbHintClick();
  EXPECT_FALSE(form.HintBar()->isVisible());
  form.State().GuideTask = 2;
  form.bbHintClick();
  EXPECT_FALSE(form.HintBar()->isVisible());
  form.State().GuideTask = 0;
  form.bbHintClick();
  EXPECT_TRUE(form.HintBar()->isVisible());
  form.bbKBClick();
  EXPECT_EQ(boxes.texts(),
            (std::vector<std::string>{"操作案内中は，ヒントの変更はできません。", "現在，使用できません。"}));
}

}  // namespace
}  // namespace pm

namespace pm {
namespace {

class RecordingEditor : public EditorServices {
 public:
  std::string path;
  int cleared = 0;
  std::string EditedFilePath() override { return path; }
  void ClearEditedTest() override { ++cleared; }
};

TEST(MainWindow, ActivationClosesTestsThatHaveGone) {
  MessageTestHook boxes;
  ProgramFolder folder(kInstalled);
  auto editor = std::make_shared<RecordingEditor>();
  StartOptions options = Options(folder, true);
  options.neighbours.editor = editor;
  MainWindow form(options);
  const std::string present = folder.Path() + "/テスト/a.txt";
  test::WriteBytes(present, "x");
  form.State().OpenTestPath = present;
  editor->path = present;
  form.AppActivate();
  EXPECT_TRUE(boxes.texts().empty());
  editor->path = folder.Path() + "/テスト/gone.txt";
  form.AppActivate();
  ASSERT_EQ(boxes.records().size(), 1u);
  EXPECT_TRUE(boxes.saw("現在開いているテストが見つかりません。"));
  EXPECT_EQ(boxes.records()[0].beep, Beep::Information);
  EXPECT_EQ(editor->cleared, 1);
  EXPECT_TRUE(form.State().OpenTestPath.empty());
  EXPECT_EQ(DataStore().ProductNameText, "ぺるもら");
}

}  // namespace
}  // namespace pm
