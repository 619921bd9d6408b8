/*
 * Checks what the program learns from the system and how it deals with shared files, the list of
 * connected PCs and web pages. Network facts are read from made-up adapter folders and routing
 * tables instead of the machine's own. Files go to temporary folders, message boxes are caught by
 * a hook, and browsers are replaced by callbacks or by a small script found through PATH. This
 * keeps the results independent of the computer the tests run on.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/ConnectedPCList.h"
#include "foundation/services/KeyboardInfo.h"
#include "foundation/services/SystemFacts.h"
#include "foundation/services/WebPages.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

// Lays out one adapter as Linux does under its network class folder: an address file ending in a
// newline, and a device entry only for real hardware.
void Adapter(const QString& root, const QString& name, const std::string& mac, bool physical) {
  QDir().mkpath(root + "/" + name);
  test::WriteBytes((root + "/" + name + "/address").toStdString(), mac + "\n");
  if (physical) QDir().mkpath(root + "/" + name + "/device");
}

TEST(SystemFacts, MacAddressPrefersPhysicalAdapterAndSkipsLoopback) {
  QTemporaryDir dir;
  EXPECT_EQ(GetMacAddressFrom(dir.path().toStdString(), false), "");
  Adapter(dir.path(), "lo", "00:00:00:00:00:00", false);
  // With no physical adapter present a virtual one is good enough, but its address gives way as
  // soon as eth0 appears below.
  Adapter(dir.path(), "docker0", "02:42:ac:11:00:02", false);
  EXPECT_EQ(GetMacAddressFrom(dir.path().toStdString(), false), "0242AC110002");
  Adapter(dir.path(), "eth0", "52:54:00:12:34:5a", true);
  EXPECT_EQ(GetMacAddressFrom(dir.path().toStdString(), false), "52540012345A");
  EXPECT_EQ(GetMacAddressFrom(dir.path().toStdString(), true), "52-54-00-12-34-5A");
}

TEST(SystemFacts, InternetStateFromRoutingTable) {
  const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
  // A default route has destination and mask zero, and flags 3 mean that it is up and uses a
  // gateway. The next table only has the route to the local network, which does not count as a
  // connection.
  EXPECT_TRUE(IsInternetConnectedFrom(header + "eth0\t00000000\t0100A8C0\t0003\t0\t0\t0\t00000000\n", ""));
  EXPECT_FALSE(IsInternetConnectedFrom(header + "eth0\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n", ""));
  EXPECT_FALSE(IsInternetConnectedFrom(header, ""));
  // The same default route in the form of the IPv6 table: a zero destination with prefix length
  // 00, then source, next hop, counters, flags and interface.
  const std::string v6 = std::string(32, '0') + " 00 " + std::string(32, '0') +
                         " 00 fe800000000000000000000000000001 "
                         "00000400 00000001 00000000 00000003 wlan0\n";
  EXPECT_TRUE(IsInternetConnectedFrom(header, v6));
}

TEST(SystemFacts, TempFilesArePrivateAndUnique) {
  const std::string dir = PrivateTempFolder();
  ASSERT_FALSE(dir.empty());
  struct stat st {};
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  // The mask leaves only the permission bits: the owner may do everything, others nothing.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const std::string a = TempFileName("/pf/設定/ぺるもら環境設定.now", "fallback");
  const std::string b = TempFileName("/pf/設定/ぺるもら環境設定.now", "fallback");
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind(dir + "/", 0), 0u);
  // The file exists as soon as its name is handed out, which reserves the name; the caller has to
  // remove it.
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(a)));
  EXPECT_TRUE(QString::fromStdString(a).endsWith(".now"));
  QFile::remove(QString::fromStdString(a));
  QFile::remove(QString::fromStdString(b));
  EXPECT_EQ(OneIfZero(0), 1);
  EXPECT_EQ(KeyboardState().KeyState(9), 0);
}

// A sound copied to the shared temporary folder while another copy of the
// program plays it: the player that opened it keeps the whole old bytes,
// the next open gets the whole new ones, and nothing else is left there.
TEST(SystemFacts, AWholeFileIsReplacedInOneStep) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("TempBest.wav").toStdString();
  // The second content is shorter, so a file overwritten in place would show a leftover tail of
  // the first.
  const std::string first(70000, 'a'), second(30000, 'b');
  ASSERT_TRUE(WriteWholeFile(path, first.data(), first.size()));
  QFile playing(QString::fromStdString(path));
  ASSERT_TRUE(playing.open(QIODevice::ReadOnly));
  ASSERT_TRUE(WriteWholeFile(path, second.data(), second.size()));
  // Read only after the replacement: the open file still refers to the old content, although the
  // path already leads to the new.
  EXPECT_EQ(playing.readAll().toStdString(), first);
  QFile next(QString::fromStdString(path));
  ASSERT_TRUE(next.open(QIODevice::ReadOnly));
  EXPECT_EQ(next.readAll().toStdString(), second);
  // Hidden files are listed too, so a leftover working file with a leading dot would be noticed.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"TempBest.wav"});
  EXPECT_FALSE(WriteWholeFile(dir.filePath("no-folder/x.wav").toStdString(), first.data(), first.size()));
}

TEST(ConnectedPCList, RefreshDropsOldAndMalformedLinesAndSurvivesWrap) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    // The tick count is unsigned here, but the lines hold it as a signed number: 0x80000010 is
    // written as -2147483632.
    std::uint32_t now;
    std::vector<std::string> expected;
  } cases[] = {
      {"empty list", {}, 1000, {"me,1000"}},
      {"refreshes the later of two own lines, drops the old earlier one",
       {"me,1", "other,700000", "me,5"},
       700001,
       {"other,700000", "me,700001"}},
      {"keeps a young own duplicate as another PC",
       {"me,650000", "me,5"},
       700001,
       {"me,650000", "me,700001"}},
      {"malformed lines go, later updates go on",
       {"broken", "", "x,abc", "y,12", "z,1,2"},
       20,
       {"y,12", "z,1", "me,20"}},
      {"tick wrap: -100 is 200 ms before 100", {"p,-100"}, 100u, {"p,-100", "me,100"}},
      {"wrap across 2^31", {"p,2147483600"}, 0x80000010u, {"p,2147483600", "me,-2147483632"}},
      {"a PC that started earlier (larger tick) is kept", {"p,900000"}, 1000, {"p,900000", "me,1000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RefreshConnectedPCLines(c.lines, "me", c.now), c.expected);
  }
}

TEST(ConnectedPCList, RegisterAndDeleteFiles) {
  MessageTestHook boxes;
  QTemporaryDir dir;
  const std::string prefix = dir.filePath("ぺるもら").toStdString();
  DataStore().DataMarkerPath = dir.filePath("marker").toStdString();
  test::WriteBytes(DataStore().DataMarkerPath, "");
  // The return value is the number of PCs in the list after registering, so it becomes 2 only when
  // "you" joins.
  EXPECT_EQ(RegisterConnectedPC(prefix, 7, "me", 5), 1);
  EXPECT_EQ(RegisterConnectedPC(prefix, 2, "me", 5), 1);
  EXPECT_EQ(RegisterConnectedPC(prefix, 2, "you", 9), 2);
  // The list is stored through the program's file encoding, so it is read back with the matching
  // function.
  EXPECT_EQ(ReadCryptFile(prefix + "接続PC_T.txt"), "me,5\r\nyou,9\r\n");
  DeleteConnectedPCList(prefix, 2);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(prefix + "接続PC_T.txt")));
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(WebPages, AddressFormsAndSchemes) {
  // The form tells how the parameters are joined: none for a plain page, after "?" for a script,
  // after "&" when the address already has a query. Upper case in the extension makes no
  // difference.
  EXPECT_EQ(MakeWebPageUrl("http://h/page.html"), WebPageForm::Plain);
  EXPECT_EQ(MakeWebPageUrl("http://h/a.PHP"), WebPageForm::AddQuery);
  EXPECT_EQ(MakeWebPageUrl("http://h/a.cgi?x=1"), WebPageForm::AppendQuery);
  // The id is percent-encoded, so an & or = in it cannot start another parameter, nor # cut the
  // address short.
  EXPECT_EQ(BuildWebPageUrl("http://h/a.php", 3, "A&B=C #").toString(QUrl::FullyEncoded),
            "http://h/a.php?h=3&id=A%26B%3DC%20%23");
  EXPECT_EQ(BuildWebPageUrl("https://h/x?q=1", 0, "").toString(QUrl::FullyEncoded),
            "https://h/x?q=1&h=0&id=");
  // An empty URL is the refusal: a local file or a script address must not reach a browser.
  EXPECT_TRUE(BuildWebPageUrl("file:///etc/passwd", 0, "").isEmpty());
  EXPECT_TRUE(BuildWebPageUrl("javascript:alert(1)", 0, "").isEmpty());
}

TEST(WebPages, OpenByBrowserSetting) {
  MessageTestHook boxes;
  std::vector<QUrl> opened;
  int builtIn = 0;
  WebPageEnvironment env;
  // The callbacks stand in for the network check and both browsers, so the test only counts what
  // would have opened.
  env.checkConnected = [] { return true; };
  env.openOutside = [&](const QUrl& u) {
    opened.push_back(u);
    return true;
  };
  env.openBuiltIn = [&](const WebPageRequest&) { ++builtIn; };
  WebPageRequest page{true, "http://h/top.php", "title", 1, "id"};

  env.browserMode = 2;
  OpenWebPage(page, env);
  EXPECT_EQ(builtIn, 1);
  // Mode 2 prefers the built-in browser, but a page that does not allow it goes outside instead.
  page.builtInAllowed = false;
  OpenWebPage(page, env);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].toString(), "http://h/top.php?h=1&id=id");

  env.browserMode = 1;
  // An address that is not a web page is refused on both ways, with the same message and nothing
  // opened. Mode 0 gives its own message although the address is still this one, so the setting is
  // looked at first.
  page.address = "smb://server/share";
  OpenWebPage(page, env);
  env.browserMode = 3;
  OpenWebPage(page, env);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(builtIn, 1);
  env.browserMode = 0;
  OpenWebPage(page, env);
  ASSERT_EQ(boxes.texts().size(), 3u);
  EXPECT_TRUE(boxes.texts()[0].starts_with("ウェブブラウザを起動できません。"));
  EXPECT_TRUE(boxes.texts()[1].starts_with("ウェブブラウザを起動できません。"));
  EXPECT_TRUE(boxes.texts()[2].starts_with("ウェブブラウザを表示しない設定になっています。"));

  env.checkConnected = [] { return false; };
  env.browserMode = 3;
  OpenWebPage(page, env);
  EXPECT_EQ(builtIn, 1);
}

// The desktop's browser is asked through xdg-open with the address as its
// one argument; a missing xdg-open, or one that reports that no browser took
// the page, gives the message, a working one none.
TEST(WebPages, TheDesktopBrowserOpensThroughXdgOpen) {
  QTemporaryDir bin;
  const QByteArray path = qgetenv("PATH");
  // PATH holds nothing but the empty folder, so a real xdg-open cannot be found. The script below
  // still runs, since it names its shell by full path and printf is built into it.
  qputenv("PATH", bin.path().toLocal8Bit());
  const QUrl url(QStringLiteral("https://example.org/room3/rank.php?h=1&id=a%26b"));
  const std::string argsFile = bin.path().toStdString() + "/args";
  auto fake = [&](int exitCode) {
    const std::string script = bin.path().toStdString() + "/xdg-open";
    // "$*" joins the arguments with blanks, so the later comparison would also notice an
    // additional argument.
    test::WriteBytes(
        script, "#!/bin/sh\nprintf '%s' \"$*\" >'" + argsFile + "'\nexit " + std::to_string(exitCode) + "\n");
    chmod(script.c_str(), 0755);
  };
  // Waits until the process objects owned by the application are gone, for a minute at most, since
  // the exit code and any message arrive through the event loop. Deferred deletions are then sent
  // explicitly, because processing events by hand can leave them pending.
  auto ended = [] {
    QDeadlineTimer deadline(60000);
    while (!QCoreApplication::instance()->findChildren<QProcess*>().isEmpty() && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  struct Case {
    int exitCode;  // -1: no xdg-open at all
    bool started;
    bool message;
  };
  // The case without xdg-open must come first, as the script stays in the folder once written.
  // There the call itself returns false and shows no message; a script that ends with 3 or 4
  // counts as started, and the message follows when it exits.
  for (const Case& c :
       {Case{-1, false, false}, Case{3, true, true}, Case{4, true, true}, Case{0, true, false}}) {
    SCOPED_TRACE(c.exitCode);
    MessageTestHook boxes;
    // Removes the record of the previous round, so that old arguments cannot pass for new ones.
    QFile::remove(QString::fromStdString(argsFile));
    if (c.exitCode >= 0) fake(c.exitCode);
    EXPECT_EQ(OpenInDesktopBrowser(url), c.started);
    ended();
    if (c.started) EXPECT_EQ(test::ReadBytes(argsFile), "https://example.org/room3/rank.php?h=1&id=a%26b");
    EXPECT_EQ(boxes.saw("ウェブブラウザを起動できません。"), c.message);
  }
  // The environment belongs to the whole process, so the old PATH is put back for the tests that
  // follow.
  qputenv("PATH", path);
}

}  // namespace
}  // namespace pm
