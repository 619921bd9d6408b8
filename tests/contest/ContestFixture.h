/*
 * Gives NationalContest what it needs to run without the main window: the constructor builds the
 * folders and fills in the settings, user and test, and Host() hands out callbacks that read these
 * fields live, so a test may change them between two calls. Requests go over HTTP to a local
 * service that logs them as files and takes prepared answers from files; Log() and Reply() work on
 * those. The queue helpers read what the contest code leaves in the program folder. RunUntil turns
 * the event loop while a test waits.
 */
#pragma once
// A program folder with a contest-ready main window state and the stand-in
// service on loopback, for the contest's tests.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "StandInServer.h"
#include "StandInService.h"
#include "contest/ContestClient.h"
#include "contest/ContestTexts.h"
#include "foundation/datastore/DataFileStore.h"

namespace pm::test {

// The member order matters: the service takes the path of its folder and the server takes the
// service, so each has to be declared after what it uses.
struct ContestFixture {
  QTemporaryDir programDir;
  QTemporaryDir serviceDir;
  pmws::StandInService service{serviceDir.path()};
  pmws::StandInServer server{service, pmws::StandInMode::Normal};
  SettingsValues settings;
  User user;
  std::uint8_t contestState = 0;
  // 0 lets records and buttons through; the tests use 1 and 2 for a player who is not registered.
  std::uint8_t playerFlag = 0;
  ContestTestInfo test;
  QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(19, 5));
  bool online = true;
  std::vector<std::string> calls;  // what the host was asked to do

  ContestFixture() {
    // Port 0 lets the system pick a free port. Listening has to come before HomePage is put
    // together below, because the address contains the port.
    server.Listen(0);
    QDir(programDir.path()).mkpath("設定/環境設定");
    QDir(programDir.path()).mkpath("休み時間/全国大会/テスト");
    QDir(programDir.path()).mkpath("休み時間/全国大会/アイテム");
    QDir(programDir.path()).mkpath("休み時間/全国大会/リーグ戦");
    QDir(programDir.path()).mkpath("休み時間/全国大会/宝探し");
    const QString marker = programDir.filePath("設定/環境設定/ぺるもら環境設定.now");
    QFile f(marker);
    f.open(QIODevice::WriteOnly);
    f.write("x");
    f.close();
    // This path is set on DataStore(), not in the fixture, so a second fixture in the same test
    // replaces the path of the first.
    DataStore().DataMarkerPath = marker.toStdString();
    settings.ContestParticipation = true;
    settings.ContestTests = settings.ContestItems = settings.ContestGames = settings.ContestTreasure = true;
    settings.HomePage = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    settings.MailAddress = "school@example.jp";
    settings.ParticipationCode = "ZEN123456";
    settings.WebService.connectTimeoutMs = 3000;
    settings.WebService.idleTimeoutMs = 3000;
    user.Name = "たろう";
    user.PlayerCode = "26121400000000ABCDEF";
    user.HomeCode = user.PlayerCode;
    user.PassWord = "pw1";
    user.Year = 4;
    user.ClassNumber = 2;
    user.ReadingRow = 3;
    user.Prefecture = 13;
    user.Birth = "2016/04/01";
    user.TeamCode = "T0001";
    user.TeamName = "ひまわり";
    user.SchCode = "S0001";
    user.SchName = "みなみ小";
    test.path = programDir.filePath("テスト/90 全国大会/九九.txt").toStdString();
    test.code = "1" + std::string(39, 'K');
    test.questionCount = 20;
  }

  // The callbacks capture this, so the fixture has to outlive the contest built from them. The
  // settings and the two flags spell out a reference as return type, since a lambda would
  // otherwise return a copy and changes to the flags would be lost.
  ContestHost Host() {
    ContestHost h;
    h.settings = [this]() -> const SettingsValues& { return settings; };
    h.installCode = [] { return std::string("INST0001"); };
    h.macAddress = [] { return std::string("0011AABBCCDD"); };
    h.currentUser = [this] { return user; };
    h.contestState = [this]() -> std::uint8_t& { return contestState; };
    h.playerFlag = [this]() -> std::uint8_t& { return playerFlag; };
    h.contestFolder = [this] { return programDir.filePath("休み時間/全国大会").toStdString(); };
    h.currentTest = [this] { return test; };
    h.now = [this] { return now; };
    h.online = [this] { return online; };
    h.playChanceSound = [this] { calls.push_back("chance"); };
    h.stopGameResultTimer = [this] { calls.push_back("stopResultTimer"); };
    h.stopDigTimer = [this] { calls.push_back("stopDigTimer"); };
    h.clearPendingTreasure = [this] { calls.push_back("clearTreasure"); };
    h.applyContestSettings = [this](const std::string& d) { calls.push_back("settings:" + d); };
    return h;
  }

  std::string QueuePath(const std::string& division) const {
    return programDir
        .filePath(QString::fromStdString("休み時間/全国大会/" + division + "/" + user.PlayerCode + ".txt"))
        .toStdString();
  }
  // The decoded lines of a player's file of a division.
  std::vector<std::string> QueueLines(const std::string& division) const {
    std::vector<std::string> lines;
    // A missing file counts as an empty queue, so a test can check that nothing was written.
    if (!QFile::exists(QString::fromStdString(QueuePath(division)))) return lines;
    lines = SplitQueueLines(ReadCryptFile(QueuePath(division)));
    return lines;
  }

  // The logged requests: path and fields in order.
  struct Logged {
    std::string path;
    std::vector<std::pair<std::string, std::string>> fields;
    std::string Field(const std::string& name) const {
      for (const auto& [n, v] : fields)
        if (n == name) return v;
      // Tells a field that was not sent from one sent empty.
      return "<missing>";
    }
  };
  std::vector<Logged> Log() const {
    std::vector<Logged> all;
    QDir dir(serviceDir.filePath("log"));
    // Sorted by name, so the first entry is the first request as long as the names sort in order
    // of arrival.
    for (const QString& name : dir.entryList({"*.txt"}, QDir::Files, QDir::Name)) {
      QFile f(dir.filePath(name));
      f.open(QIODevice::ReadOnly);
      Logged one;
      for (const QByteArray& raw : f.readAll().split('\n')) {
        const std::string line = raw.toStdString();
        if (line.starts_with("path: ")) one.path = line.substr(6);
        if (line.starts_with("field: ")) {
          const auto eq = line.find('=');
          // The prefix is 7 characters long and the split is at the first equals sign: "field:
          // a=b=c" gives the name "a" and the value "b=c".
          one.fields.emplace_back(line.substr(7, eq - 7), line.substr(eq + 1));
        }
      }
      all.push_back(std::move(one));
    }
    return all;
  }
  void Reply(const std::string& script, int n, const std::string& data) {
    QDir(serviceDir.path()).mkpath("replies");
    QFile f(serviceDir.filePath(QString::fromStdString("replies/" + script + "." + std::to_string(n))));
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray::fromStdString(data));
  }
};

// The condition is tested before the first round, so one already met returns at once. Reaching the
// cap gives false, and the test fails instead of hanging.
inline bool RunUntil(const std::function<bool()>& done, int capMs = 20000) {
  const QDeadlineTimer cap(capMs);
  while (!done()) {
    if (cap.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

}  // namespace pm::test
