// `pelmora --version` (-v) and `pelmora --help` (-h): their texts, which
// first arguments ask for them, and the program answering them with no
// display.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

#include "app/ProgramInfo.h"
#include "foundation/platform/ProgramVersion.h"

namespace pm {
namespace {

std::optional<std::string> Info(std::vector<const char*> args) {
  args.insert(args.begin(), "pelmora");
  return ProgramInfoText(static_cast<int>(args.size()), args.data());
}

TEST(ProgramInfo, VersionAndUsageAreAnsweredForTheirWordsOnly) {
  EXPECT_EQ(Info({"--version"}), "pelmora " + std::string(ProgramVersionText()) + "\n");
  EXPECT_EQ(Info({"-v"}), Info({"--version"}));
  const auto help = Info({"--help"});
  ASSERT_TRUE(help);
  EXPECT_EQ(Info({"-h"}), help);
  EXPECT_EQ(help->rfind("使い方: pelmora [-h | --help | -v | --version]\n", 0), 0u) << *help;
  EXPECT_NE(help->find(ProgramVersionText()), std::string::npos);
  // The usage names nothing the installation lacks: there is no help file.
  EXPECT_EQ(help->find(".chm"), std::string::npos) << *help;
  // Every other first argument keeps its meaning, as before; the words
  // count as the first argument only.
  for (const std::vector<const char*>& other : std::vector<std::vector<const char*>>{{},
                                                                                     {"/home/school/help"},
                                                                                     {"--versions"},
                                                                                     {"-V"},
                                                                                     {"--HELP"},
                                                                                     {"-hv"},
                                                                                     {""},
                                                                                     {"help", "--version"}})
    EXPECT_FALSE(Info(other)) << (other.empty() ? "(none)" : other[0]);
}

TEST(ProgramInfo, TheProgramAnswersWithoutADisplay) {
  const QString program = QStringLiteral(PELMORA_BINARY_DIR "/src/pelmora");
  if (!QFileInfo::exists(program)) GTEST_SKIP() << "program not built";
  QTemporaryDir runtime;
  // No display to reach: making the application would end the process with
  // the platform's failure instead.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("XDG_RUNTIME_DIR", runtime.path());
  for (const char* word : {"--version", "--help", "-v", "-h"}) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, {QString::fromLatin1(word)});
    ASSERT_TRUE(process.waitForFinished(60000)) << word;
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << word;
    EXPECT_EQ(process.exitCode(), 0) << word << " " << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), *Info({word})) << word;
  }
}

}  // namespace
}  // namespace pm
