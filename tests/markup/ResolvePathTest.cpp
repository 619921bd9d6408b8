/*
 * Builds a small folder tree in a temporary directory and checks how ResolvePath turns
 * Windows-style names into paths of files in it, whatever their case and kind of slash.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "markup/ResolvePath.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

TEST(ResolvePath, MapsWindowsNamesOntoTheProgramFolder) {
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString();
  QDir(dir.path()).mkpath("テスト素材/画像/Animals");
  test::WriteBytes(root + "/テスト素材/画像/Animals/Cat.JPG", "x");
  test::WriteBytes(root + "/テスト素材/画像/dog.jpg", "x");
  const std::string pictures = root + "/テスト素材/画像";
  struct Case {
    const char* name;
    std::string expected;
  };
  // Only a name that is found takes the spelling on disk: "animals\cat.jpg" becomes
  // "Animals/Cat.JPG", while the missing "animals/none.jpg" keeps its small "a".
  const Case cases[] = {
      {"dog.jpg", pictures + "/dog.jpg"},
      {"DOG.JPG", pictures + "/dog.jpg"},
      {"Animals\\Cat.JPG", pictures + "/Animals/Cat.JPG"},
      {"animals\\cat.jpg", pictures + "/Animals/Cat.JPG"},
      {"animals/none.jpg", pictures + "/animals/none.jpg"},  // not found: as composed
      {"C:\\pictures\\x.jpg", "C:/pictures/x.jpg"},          // a drive letter: unchanged
      {"/abs/x.jpg", "/abs/x.jpg"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolvePath(pictures, c.name), c.expected) << c.name;
  // A backslash at the end of the folder must not lead to a doubled or mixed separator.
  EXPECT_EQ(ResolvePath(pictures + "\\", "dog.jpg"), pictures + "/dog.jpg");
  EXPECT_TRUE(ResolvedFileExists(ResolvePath(pictures, "animals\\CAT.jpg")));
  EXPECT_FALSE(ResolvedFileExists(ResolvePath(pictures, "Animals")));  // a folder is no file
}

}  // namespace
}  // namespace pm
