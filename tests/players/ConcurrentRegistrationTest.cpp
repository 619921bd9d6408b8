// Two processes registering players into one user file at the same time.
#include <gtest/gtest.h>

#include <QProcess>
#include <set>

#include "players/PlayersTestSupport.h"
#include "players/UserRegistry.h"

using namespace pm;

TEST(ConcurrentRegistration, TwoProcessesKeepAllTheirPlayers) {
  test::TempProgramFolder folder;
  const QString tool = QStringLiteral(PELMORA_BINARY_DIR "/tools/pelmora-dev/pelmora-dev");
  QProcess first, second;
  for (auto [process, name] : {std::pair{&first, "あ"}, std::pair{&second, "い"}}) {
    // start() returns without waiting for the process to end, so both tools run at once, each
    // adding 100 players under its own name.
    process->start(tool, {"user", "add", "--data", QString::fromStdString(folder.path()),
                          QString::fromUtf8(name), "1", "1", "1", "pw", "--repeat", "100"});
  }
  ASSERT_TRUE(first.waitForFinished(120000));
  ASSERT_TRUE(second.waitForFinished(120000));
  EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

  UserRegistry registry(folder.settings());
  std::vector<std::string> lines = registry.AllLines();
  // 2 x 100 additions must give 200 lines; if one process overwrote the other's addition, there
  // would be fewer.
  EXPECT_EQ(lines.size(), 200u);
  std::set<std::string> codes;
  // The set drops duplicates, so 200 entries mean that no two players share the value in field 5.
  for (const auto& line : lines) codes.insert(GetUserField(line, 5));
  EXPECT_EQ(codes.size(), 200u);
}
