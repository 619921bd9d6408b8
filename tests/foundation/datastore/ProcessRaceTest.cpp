// Several processes over one file, as several PCs over the shared program
// folder: every update is kept, and a file held for update can be read but
// not updated by the others.
#include <gtest/gtest.h>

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

// The processes append in tight loops, far denser than PCs finishing tests;
// they wait longer than the program's few seconds so that a loaded test
// machine cannot turn a slow turn into a failure. Lost lines are what counts.
TEST_F(ProcessRaceTest, TwentyProcessesAppendingFiftyLinesEachKeepAllThousand) {
  const std::string path = Path("リーグ戦.txt");
  constexpr int kProcesses = 20, kLines = 50;
  std::vector<std::unique_ptr<QProcess>> procs;
  for (int p = 0; p < kProcesses; ++p) {
    auto proc = std::make_unique<QProcess>();
    proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc->start(kHelper, {QStringLiteral("append"), QString::fromStdString(path), QStringLiteral("P%1").arg(p),
                          QString::number(kLines), QStringLiteral("60000")});
    procs.push_back(std::move(proc));
  }
  for (auto& proc : procs) {
    ASSERT_TRUE(proc->waitForFinished(120000));
    EXPECT_EQ(proc->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc->exitCode(), 0);
  }

  const std::string text = ReadCryptFile(path);
  std::multiset<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.insert(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "the text ends with a whole line";
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(kProcesses * kLines));
  for (int p = 0; p < kProcesses; ++p)
    for (int i = 0; i < kLines; ++i)
      EXPECT_EQ(lines.count("P" + std::to_string(p) + "-" + std::to_string(i)), 1u) << p << "-" << i;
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
