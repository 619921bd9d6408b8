// A settings file cut short at any byte: the scrambled form unscrambles every
// first part of a file to the first part of its text, so only the text itself
// can tell that it is whole.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>

#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

// The settings text a new program folder starts with, as the build stores it
// (CP932, lines ending CR LF), once the server's first start has filled in
// the installation data.
IniText InstalledSettings() {
  const std::string source = test::ReadBytes(PELMORA_INITIAL_SETTINGS);
  std::string crlf;
  for (char c : source) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  IniText ini = IniText::FromBytes(Utf8ToCp932(crlf));
  ini.WriteString(section::kInfo, "コード", "261214102030ABCDEFGH");
  ini.WriteString(section::kInfo, "ＰＣ", "SCHOOLPC");
  ini.WriteString(section::kInfo, "ＭＡＣ", "0011223344AA");
  return ini;
}

// Every cut of the stored file, one read through the start's own check each:
// a cut that is not at a line end, or that loses a key every settings file
// holds, is a damaged file; what is left starts with the whole teacher's
// password (only the installation data after the last such key can be lost
// at a line end, and those the server fills in again and a client refuses
// without).
TEST(SettingsFileCut, NoCutOfAnInstalledSettingsFileStartsWithoutItsKeysOrItsPassword) {
  DataStore().MarkerCheckOff = true;
  const IniText installed = InstalledSettings();
  const std::string plain = installed.ToBytes();
  const std::string stored = EncodeSettingsBytes(installed);
  ASSERT_EQ(stored.size(), plain.size() + kCryptBlockLength);
  ASSERT_EQ(ini::ReadString(installed, section::kEditMode, "先生用編集パスワード"), "7305");

  // Where the last line holding a key of every settings file ends.
  std::size_t lastKeyEnd = 0;
  for (std::size_t start = 0; start < plain.size();) {
    const std::size_t end = plain.find('\n', start) + 1;
    const std::string line = Cp932ToUtf8(plain.substr(start, end - start));
    for (const auto& [section, keys] : EveryWrittenSettingsKey())
      for (const std::string& key : keys)
        if (line.rfind(key + "=", 0) == 0) lastKeyEnd = end;
    start = end;
  }
  ASSERT_GT(lastKeyEnd, plain.find(Utf8ToCp932("まちがい音を再生する=")));

  QTemporaryDir dir;
  const std::string path = dir.filePath("ぺるもら環境設定.now").toStdString();
  int started = 0;
  for (std::size_t cut = 0; cut <= stored.size(); ++cut) {
    SCOPED_TRACE("cut at byte " + std::to_string(cut) + " of " + std::to_string(stored.size()));
    // A new file each time: truncating one makes the file system write it
    // out at its close.
    std::remove(path.c_str());
    test::WriteBytes(path, stored.substr(0, cut));
    const std::size_t textLength = cut < kCryptBlockLength ? 0 : cut - kCryptBlockLength;
    const bool atLineEnd = textLength > 0 && plain[textLength - 1] == '\n';
    IniText read;
    const SettingsFileProblem problem = ReadSettingsFileChecked(path, read);
    if (!atLineEnd || textLength < lastKeyEnd) {
      EXPECT_EQ(problem, SettingsFileProblem::Damaged);
      continue;
    }
    ASSERT_EQ(problem, SettingsFileProblem::None);
    ++started;
    EXPECT_EQ(ini::ReadString(read, section::kEditMode, "先生用編集パスワード"), "7305");
    EXPECT_EQ(read.ToBytes(), plain.substr(0, textLength));
  }
  // The whole file, and its cuts at the line ends of the last two sections
  // ("外部ツール" and the installation data).
  EXPECT_EQ(started, 7);
  DataStore().MarkerCheckOff = false;
}

// The issue's own cuts of the installed file: just after the teacher's
// password key, one byte into its value, and inside a later line.
TEST(SettingsFileCut, ACutInsideALineIsDamaged) {
  DataStore().MarkerCheckOff = true;
  const IniText installed = InstalledSettings();
  const std::string plain = installed.ToBytes();
  const std::string stored = EncodeSettingsBytes(installed);
  const std::size_t value =
      plain.find(Utf8ToCp932("先生用編集パスワード=")) + Utf8ToCp932("先生用編集パスワード=").size();
  QTemporaryDir dir;
  const std::string path = dir.filePath("ぺるもら環境設定.now").toStdString();
  for (const std::size_t textLength : {value, value + 1, value + 4, value + 5, plain.size() - 1}) {
    SCOPED_TRACE("text cut after " + std::to_string(textLength) + " bytes");
    test::WriteBytes(path, stored.substr(0, kCryptBlockLength + textLength));
    IniText read;
    EXPECT_EQ(ReadSettingsFileChecked(path, read), SettingsFileProblem::Damaged);
  }
  DataStore().MarkerCheckOff = false;
}

}  // namespace
}  // namespace pm
