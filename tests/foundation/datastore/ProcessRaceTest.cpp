// Several processes over one file, as several PCs over the shared program
// folder: every update is kept, and a file held for update can be read but
// not updated by the others.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QStringList>
#include <memory>
#include <set>
#include <vector>

#include "StoreFixture.h"
#include "foundation/datastore/Crypt.h"

using namespace pm;

namespace {
const QString kHelper = QStringLiteral(DATASTORE_HELPER);
}

class ProcessRaceTest : public pm::test::StoreTest {};

namespace {
// The lines of a scrambled file; false when its text does not end with a
// whole line.
bool WholeLines(const std::string& text, std::multiset<std::string>& lines) {
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.insert(text.substr(start, end - start));
  return start == text.size();
}
}  // namespace

// The processes append in tight loops, far denser than PCs finishing tests,
// and wait as the program does. Lost lines are what counts.
TEST_F(ProcessRaceTest, TwentyProcessesAppendingFiftyLinesEachKeepAllThousand) {
  const std::string path = Path("リーグ戦.txt");
  constexpr int kProcesses = 20, kLines = 50;
  std::vector<std::unique_ptr<QProcess>> procs;
  for (int p = 0; p < kProcesses; ++p) {
    auto proc = std::make_unique<QProcess>();
    proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc->start(kHelper, {QStringLiteral("append"), QString::fromStdString(path),
                          QStringLiteral("P%1").arg(p), QString::number(kLines)});
    procs.push_back(std::move(proc));
  }
  for (auto& proc : procs) {
    ASSERT_TRUE(proc->waitForFinished(120000));
    EXPECT_EQ(proc->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc->exitCode(), 0);
  }

  std::multiset<std::string> lines;
  EXPECT_TRUE(WholeLines(ReadCryptFile(path), lines)) << "the text ends with a whole line";
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(kProcesses * kLines));
  for (int p = 0; p < kProcesses; ++p)
    for (int i = 0; i < kLines; ++i)
      EXPECT_EQ(lines.count("P" + std::to_string(p) + "-" + std::to_string(i)), 1u) << p << "-" << i;
}

// Processes killed in the middle of their appends: the file always reads as
// whole lines, no line is there twice, and a killed process's lines are the
// first ones it appended.
TEST_F(ProcessRaceTest, KilledProcessesNeverLeaveATornFileOrALineTwice) {
  const std::string path = Path("ニュース.txt");
  constexpr int kProcesses = 12, kLines = 60;
  std::vector<std::unique_ptr<QProcess>> procs;
  for (int p = 0; p < kProcesses; ++p) {
    auto proc = std::make_unique<QProcess>();
    proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc->start(kHelper, {QStringLiteral("append"), QString::fromStdString(path),
                          QStringLiteral("K%1").arg(p), QString::number(kLines)});
    procs.push_back(std::move(proc));
  }
  // Every read meanwhile sees whole lines; once a quarter has arrived,
  // every third process is killed.
  for (;;) {
    std::multiset<std::string> seen;
    ASSERT_TRUE(WholeLines(ReadCryptFile(path), seen));
    if (seen.size() >= kProcesses * kLines / 4) break;
  }
  for (int p = 1; p < kProcesses; p += 3) ::kill(static_cast<pid_t>(procs[p]->processId()), SIGKILL);
  for (auto& proc : procs) ASSERT_TRUE(proc->waitForFinished(120000));

  std::multiset<std::string> lines;
  ASSERT_TRUE(WholeLines(ReadCryptFile(path), lines));
  for (int p = 0; p < kProcesses; ++p) {
    int count = 0;
    while (count < kLines && lines.count("K" + std::to_string(p) + "-" + std::to_string(count)) == 1) ++count;
    for (int i = count; i < kLines; ++i)
      EXPECT_EQ(lines.count("K" + std::to_string(p) + "-" + std::to_string(i)), 0u) << p << "-" << i;
    if (p % 3 != 1) EXPECT_EQ(count, kLines) << p;
  }
  for (const std::string& line : lines) EXPECT_EQ(lines.count(line), 1u) << line;
}

TEST_F(ProcessRaceTest, AFileHeldForUpdateByAnotherProcessCanBeReadButNotUpdated) {
  const std::string path = Path("ユーザー.txt");
  ASSERT_TRUE(WriteCryptFile(path, "一行\r\n"));

  QProcess holder;
  holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  holder.start(kHelper, {QStringLiteral("hold"), QString::fromStdString(path)});
  ASSERT_TRUE(holder.waitForStarted());
  while (!holder.canReadLine()) ASSERT_TRUE(holder.waitForReadyRead(30000));
  ASSERT_EQ(holder.readLine().trimmed(), "held");

  EXPECT_EQ(ReadCryptFile(path), "一行\r\n");
  EXPECT_TRUE(hook_.records().empty());
  EXPECT_FALSE(PushLockedFile(path));
  EXPECT_FALSE(WriteCryptFile(path, "上書き\r\n"));
  LockedStream stream;
  EXPECT_FALSE(OpenLockedFile(path, stream));
  EXPECT_FALSE(TestOpenExclusive(path));
  EXPECT_EQ(hook_.records().size(), 4u);
  EXPECT_EQ(LockedFileStackCount(), 0);

  holder.write("\n");
  holder.closeWriteChannel();
  ASSERT_TRUE(holder.waitForFinished(30000));
  EXPECT_EQ(holder.exitCode(), 0);

  hook_.clear();
  EXPECT_TRUE(UpdateLockedCrypt(path, [](std::string& t) {
    t += "二行\r\n";
    return true;
  }));
  EXPECT_EQ(ReadCryptFile(path), "一行\r\n二行\r\n");
  EXPECT_TRUE(hook_.records().empty());
}
