#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "markup/FuncDeleteFlags.h"

namespace pm {
namespace {

std::string Bits(const FunctionMarkEraseFlags& flags) {
  std::string bits;
  for (bool f : flags) bits += f ? '1' : '0';
  return bits;
}

TEST(FuncDeleteFlags, SettingsTextsDecodeAndEncode) {
  EXPECT_EQ(FactoryDeleteSettings(), "-1,32965608,33291696,191,2");
  struct Case {
    const char* text;
    std::string bits;
  };
  const Case cases[] = {
      {"x,0,0,0,0", std::string(60, '0')},
      {"x,0,0,0", std::string(59, '0') + "1"},  // a missing scope reads as 2
      {"x,0,0,0,abc", std::string(59, '0') + "1"},
      {"x,abc,0,0,0", std::string(60, '0')},  // a mask that is no number reads as 0
      {"x,33554431,33554431,255,3", std::string(60, '1')},
      {"x,16777216,1,128,1", "1" + std::string(48, '0') + "1" + "1" + std::string(7, '0') + "10"},
  };
  for (const Case& c : cases) {
    FunctionMarkEraseFlags flags{};
    flags.fill(true);
    DecodeDeleteSettings(c.text, flags);
    EXPECT_EQ(Bits(flags), c.bits) << c.text;
  }
  FunctionMarkEraseFlags factory{};
  DecodeDeleteSettings(FactoryDeleteSettings(), factory);
  EXPECT_EQ(factory, FactoryDeleteFlags());
  EXPECT_EQ(EncodeDeleteSettings(factory), "32965608,33291696,191,2");
}

TEST(FuncDeleteFlags, TheFileIsWrittenOnlyWhenItWasMissingOrHasChanged) {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("ぺるもら機能文字削除設定.txt")).toStdString();
  auto read = [&] {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(none)");
  };

  // No file: the factory settings, written at the end.
  FuncDeleteSettingsFile file;
  FunctionMarkEraseFlags current = FactoryDeleteFlags();
  EXPECT_FALSE(file.Load(path, current));
  ASSERT_TRUE(file.SaveAtEnd(current));
  EXPECT_EQ(read(), "-1,32965608,33291696,191,2\r\n");

  // A list with a selection comes back; the current settings follow line 1.
  {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1,0,0,0,1\r\nA,1,2,3,0\r\nB,4,5,6,2\r\n");
  }
  FuncDeleteSettingsFile second;
  ASSERT_TRUE(second.Load(path, current));
  EXPECT_EQ(second.selected, 1);
  EXPECT_EQ(second.list, (std::vector<std::string>{"A,1,2,3,0", "B,4,5,6,2"}));
  EXPECT_EQ(EncodeDeleteSettings(current), "0,0,0,1");

  // Another PC saves meanwhile; this PC changed nothing and leaves it alone.
  {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("-1,1,1,1,1\r\n");
  }
  ASSERT_TRUE(second.SaveAtEnd(current));
  EXPECT_EQ(read(), "-1,1,1,1,1\r\n");
  // A change is written.
  second.list.push_back("C,0,0,0,0");
  ASSERT_TRUE(second.SaveAtEnd(current));
  EXPECT_EQ(read(), "1,0,0,0,1\r\nA,1,2,3,0\r\nB,4,5,6,2\r\nC,0,0,0,0\r\n");

  // A remembered index beyond the list selects nothing.
  {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("5,0,0,0,1\r\nA,1,2,3,0\r\n");
  }
  FuncDeleteSettingsFile third;
  ASSERT_TRUE(third.Load(path, current));
  EXPECT_EQ(third.selected, -1);
}

}  // namespace
}  // namespace pm
