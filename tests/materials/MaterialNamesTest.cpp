// The name rules of the material manager: numbering of same names, folder
// numbering, protected folders, written names and their correction, the
// shell layer's links and trash, and the flag byte of the operation state.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "foundation/platform/Messages.h"
#include "foundation/platform/ShellFileOperation.h"
#include "materials/MaterialFlagsStore.h"
#include "materials/MaterialNames.h"
#include "materials/MaterialsTestSupport.h"

namespace pm {
namespace {

using test::MaterialFolder;

// Checks how names are numbered, protected and rewritten when materials are copied, moved or
// renamed, and how the file operations and saved flags behave. Each test builds a small tree in a
// temporary folder, calls the function on absolute paths and compares the changed strings or the
// files left on disk. Numbering and text correction are driven by tables, and also once through
// the command line tool with lines of text as input. Tests that depend on the environment or on
// the shared data store set these before the first call that uses them.
struct NumberCase {
  const char* name;
  std::vector<std::string> existing;  // files of the target folder
  std::vector<std::string> targets;   // relative to the folder
  std::vector<std::string> expected;
  // Expected both as the return value and as the length of the list of renamed files.
  int renamed;
};

TEST(NumberSameNames, Table) {
  // A tail such as _005 is taken off before counting: a_005.jpg becomes a again, _001 is taken, so
  // the result is a_002.jpg. _000 is not such a tail and stays in the name. A number must be free
  // on disk and among the other targets too: two d.jpg become d_001.jpg and d_002.jpg, and
  // E_001.jpg in the list keeps e.jpg from becoming e_001.jpg.
  const NumberCase cases[] = {
      {"first free number", {"a.jpg", "a_001.jpg"}, {"a.jpg"}, {"a_002.jpg"}, 1},
      {"tail replaced, not extended", {"a.jpg", "a_001.jpg", "a_005.jpg"}, {"a_005.jpg"}, {"a_002.jpg"}, 1},
      {"zeros are no tail", {"a_000.jpg"}, {"a_000.jpg"}, {"a_000_001.jpg"}, 1},
      {"two sources to one name", {"d.jpg"}, {"d.jpg", "d.jpg"}, {"d_001.jpg", "d_002.jpg"}, 2},
      {"missing target unchanged", {"a.jpg"}, {"b.jpg"}, {"b.jpg"}, 0},
      {"no extension", {"readme"}, {"readme"}, {"readme_001"}, 1},
      {"case ignored in the list", {"e.jpg"}, {"e.jpg", "E_001.jpg"}, {"e_002.jpg", "E_001.jpg"}, 1},
  };
  for (const NumberCase& c : cases) {
    // A new folder for each row, because files left by an earlier row would take up numbers.
    MaterialFolder f;
    for (const std::string& e : c.existing) f.Touch("B/" + e);
    std::vector<std::string> targets, renamed;
    for (const std::string& t : c.targets) targets.push_back(f.file("B/" + t));
    // The targets are changed in place. No sources are given and the flag is off, so test codes
    // play no part here.
    EXPECT_EQ(NumberSameNames(nullptr, targets, false, &renamed), c.renamed) << c.name;
    for (std::size_t i = 0; i < targets.size(); ++i)
      EXPECT_EQ(targets[i], f.file("B/" + c.expected[i])) << c.name;
    EXPECT_EQ(static_cast<int>(renamed.size()), c.renamed) << c.name;
  }
}

TEST(NumberSameNames, SameTestCodeIsKeptOnlyWithTheFlag) {
  MaterialFolder f;
  const std::string code = "2ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABC";  // 40 characters
  f.Touch("A/t.txt", code + ",new:1,1,0000\r\nbody\r\n");
  f.Touch("B/t.txt", code + ",old:1,1,0000\r\nold body\r\n");
  f.Touch("A/u.txt", "2ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ,x:1\r\n");
  f.Touch("B/u.txt", code + ",old:1,1,0000\r\n");
  // Sources and targets belong together by index. The pair t.txt has the same code on both sides,
  // the pair u.txt has two different codes.
  std::vector<std::string> sources{f.file("A/t.txt"), f.file("A/u.txt")};
  std::vector<std::string> targets{f.file("B/t.txt"), f.file("B/u.txt")};
  // A copy, because the call rewrites the names and the second half of the test needs the original
  // targets.
  auto kept = targets;
  // With the flag, t.txt keeps its name since the test in the target folder has the same code;
  // only u.txt is numbered.
  EXPECT_EQ(NumberSameNames(&sources, kept, true, nullptr), 1);
  EXPECT_EQ(kept[0], f.file("B/t.txt"));
  EXPECT_EQ(kept[1], f.file("B/u_001.txt"));
  auto numbered = targets;
  // Without the flag an equal code makes no difference and both names are numbered.
  EXPECT_EQ(NumberSameNames(&sources, numbered, false, nullptr), 2);
  EXPECT_EQ(numbered[0], f.file("B/t_001.txt"));
}

TEST(NumberSameNames, ThroughPelmoraDev) {
  MaterialFolder f;
  f.Touch("B/a.jpg");
  f.Touch("B/a_001.jpg");
  // Each input line holds the target, a tab and the source, relative to the data folder. The tool
  // prints the final targets in the same order and then the number renamed.
  const auto out = test::RunPelmoraDev({"materials", "number", "--data", QString::fromStdString(f.path())},
                                       "B\\a.jpg\tA\\a.jpg\nB\\c.jpg\tA\\c.jpg\n");
  EXPECT_EQ(out, (std::vector<std::string>{"B\\a_002.jpg", "B\\c.jpg", "renamed=1"}));
}

TEST(NumberFolderName, FreeNames) {
  MaterialFolder f;
  QDir().mkpath(QString::fromStdString(f.file("B/x")));
  QDir().mkpath(QString::fromStdString(f.file("B/x_001")));
  std::string folder = f.file("B/x");
  // x and x_001 both exist, so x_002 is the first free name.
  EXPECT_TRUE(NumberFolderName(folder));
  EXPECT_EQ(folder, f.file("B/x_002"));
  folder = f.file("B/x_001");
  // With x gone, x_001 is not counted upwards: its tail is taken off and the plain name is used
  // because it is free.
  QDir().rmdir(QString::fromStdString(f.file("B/x")));
  EXPECT_TRUE(NumberFolderName(folder));  // the name without its tail is free
  EXPECT_EQ(folder, f.file("B/x"));
  folder = f.file("B/none");
  // A folder that does not exist needs no new name, which is reported as false.
  EXPECT_FALSE(NumberFolderName(folder));
}

TEST(ProtectedFolders, TheFoldersThemselvesOnly) {
  MaterialFolder f;
  const DataPaths paths = DataPaths::ForProgramFolder(f.path());
  // Protection does not pass down from a parent: テスト/91 特訓テスト is protected by its own entry, while
  // テスト/sub in the next list is not.
  for (const char* p :
       {"テスト素材", "テスト", "設定", "画像と音声", "テスト/91 特訓テスト", "テスト/ヘルプ/おしゃべり",
        "がらくた置き場", "小包ファイル", "テスト成績/ぺるもらリスニング", "設定/ぺるもらリスニング"})
    EXPECT_TRUE(IsProtectedFolder(paths, f.file(p))) << p;
  // A separator at the end must not hide a protected folder.
  EXPECT_TRUE(IsProtectedFolder(paths, f.file("テスト素材/")));
  for (const char* p : {"テスト素材/画像", "テスト/sub", "A", "がらくた置き場/x"})
    EXPECT_FALSE(IsProtectedFolder(paths, f.file(p))) << p;
}

struct CorrectCase {
  const char* name;
  const char* oldPath;
  const char* newPath;
  // Two characters, each 0 or 1, handed on as the last two arguments. The first allows the old
  // path to lie in the parcel folder; the second is 0 in all the rows here.
  const char* flags;
  const char* text;
  const char* expected;
};

TEST(CorrectMaterialText, Table) {
  // Put before every text, so each row also checks that the property line comes through unchanged.
  const std::string head = "2AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA,t,,,,,,,,,,\"a.fri\":1,1,0000\r\n";
  // A name must match as a whole: cat.jpg is not found in bigcat.jpg or in other\cat.jpg.
  // Arguments behind it stay, so {PIC,Cat.JPG,,2} becomes {PIC,dog.jpg,,2}. A new name with a
  // comma is put in quotes, as the comma would otherwise end the argument. For sounds the copy of
  // the name right behind the closing brace changes too, but a later s.mp3x does not.
  const CorrectCase cases[] = {
      {"rename", "テスト素材\\画像\\cat.jpg", "テスト素材\\画像\\dog.jpg", "00", "{PIC,cat.jpg}",
       "{PIC,dog.jpg}"},
      {"any case, more arguments", "テスト素材\\画像\\cat.jpg", "テスト素材\\画像\\dog.jpg", "00",
       "{PIC,Cat.JPG,,2}", "{PIC,dog.jpg,,2}"},
      {"moved into a sub-folder", "テスト素材\\画像\\cat.jpg", "テスト素材\\画像\\animals\\cat.jpg", "00",
       "x{PIC,cat.jpg}y", "x{PIC,animals\\cat.jpg}y"},
      {"other folder untouched", "テスト素材\\画像\\cat.jpg", "テスト素材\\画像\\dog.jpg", "00",
       "{PIC,other\\cat.jpg}", "{PIC,other\\cat.jpg}"},
      {"longer name untouched", "テスト素材\\画像\\cat.jpg", "テスト素材\\画像\\dog.jpg", "00",
       "{PIC,bigcat.jpg}", "{PIC,bigcat.jpg}"},
      {"quoted name replaced whole", "テスト素材\\画像\\a,b.jpg", "テスト素材\\画像\\c.jpg", "00",
       "{PIC,\"a,b.jpg\",,2}", "{PIC,c.jpg,,2}"},
      {"a new name with a comma is quoted", "テスト素材\\画像\\c.jpg", "テスト素材\\画像\\a,b.jpg", "00",
       "{PIC,c.jpg}", "{PIC,\"a,b.jpg\"}"},
      {"sounds, the placed form repeats the name", "テスト素材\\音声\\s.mp3", "テスト素材\\音声\\t.mp3", "00",
       "{SND,s.mp3}s.mp3 and s.mp3x", "{SND,t.mp3}t.mp3 and s.mp3x"},
      {"in the parcel folder", "小包ファイル\\テスト素材\\画像\\p.jpg", "テスト素材\\画像\\p_001.jpg", "10",
       "{PIC,p.jpg}", "{PIC,p_001.jpg}"},
      {"parcel flag not given: no match", "小包ファイル\\テスト素材\\画像\\p.jpg", "テスト素材\\画像\\q.jpg",
       "00", "{PIC,p.jpg}", "{PIC,p.jpg}"},
      // Letter case is ignored by case folding, under which the Kelvin sign
      // is a k and the long s an s.
      {"Kelvin sign as k", "テスト素材\\画像\\kat.jpg", "テスト素材\\画像\\dog.jpg", "00",
       "{PIC,\u212Aat.jpg}", "{PIC,dog.jpg}"},
      {"long s as s", "テスト素材\\画像\\sun.jpg", "テスト素材\\画像\\moon.jpg", "00", "{PIC,\u017Fun.jpg}",
       "{PIC,moon.jpg}"},
      {"name not in the text", "テスト素材\\画像\\cat.jpg", "テスト素材\\画像\\dog.jpg", "00", "{PIC,ca.jpg}",
       "{PIC,ca.jpg}"},
      {"name of other characters", "テスト素材\\画像\\ねこ.jpg", "テスト素材\\画像\\いぬ.jpg", "00",
       "{PIC,ねこ.JPG}", "{PIC,いぬ.jpg}"},
  };
  for (const CorrectCase& c : cases) {
    MaterialFolder f;
    const DataPaths paths = DataPaths::ForProgramFolder(f.path());
    std::string text = head + c.text;
    // The table gives relative paths with backslashes; they are turned into the platform's form
    // and placed below the test folder.
    const std::vector<MaterialRename> pairs{
        {f.file(FileSystemPath(c.oldPath)), f.file(FileSystemPath(c.newPath))}};
    CorrectMaterialText(text, pairs, paths, c.flags[0] == '1', c.flags[1] == '1');
    EXPECT_EQ(text, head + c.expected) << c.name;
  }
}

TEST(CorrectMaterialText, LineOneAndFurigana) {
  MaterialFolder f;
  const DataPaths paths = DataPaths::ForProgramFolder(f.path());
  // A name first met in line 1 leaves the body alone.
  std::string text = "2AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA,cat.jpg:1\r\n{PIC,cat.jpg}";
  const std::string before = text;
  CorrectMaterialText(text, {{f.file("テスト素材/画像/cat.jpg"), f.file("テスト素材/画像/dog.jpg")}}, paths,
                      false, false);
  EXPECT_EQ(text, before);
  // The furigana file: only the quoted last field of the property line.
  text = "2AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA,t,\"a.fri\":1,1,0000\r\n{PIC,a.fri}";
  EXPECT_TRUE(
      CorrectMaterialText(text, {{f.file("テスト素材/ふりがな/a.fri"), f.file("テスト素材/ふりがな/b.fri")}},
                          paths, false, false));
  EXPECT_EQ(text, "2AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA,t,\"b.fri\":1,1,0000\r\n{PIC,a.fri}");
}

TEST(CorrectMaterialText, ThroughPelmoraDev) {
  MaterialFolder f;
  // An input line has four fields separated by tabs: old path, new path, flags and text. The line
  // break inside the text is written as \x0D\x0A, since a real one would end the input line, and
  // it comes back in the same form.
  const auto out = test::RunPelmoraDev(
      {"materials", "correct-text", "--data", QString::fromStdString(f.path())},
      "テスト素材\\画像\\cat.jpg\tテスト素材\\画像\\dog.jpg\t00\t2A,x:1\\x0D\\x0A{PIC,cat.jpg}{PIC,bigcat.jpg}\n");
  EXPECT_EQ(out, (std::vector<std::string>{"2A,x:1\\x0D\\x0A{PIC,dog.jpg}{PIC,bigcat.jpg}"}));
}

TEST(ShellFileOperation, LinksStayLinksAndTheirTargetsAreUntouched) {
  MaterialFolder f;
  f.Touch("A/outside/keep.txt", "keep");
  f.Touch("A/pack/inner.txt");
  // The link stands inside the folder that is handled and points to a folder outside it.
  ASSERT_TRUE(QFile::link(QString::fromStdString(f.file("A/outside")),
                          QString::fromStdString(f.file("A/pack/link"))));
  MessageTestHook hook;
  EXPECT_EQ(
      ShellFileOperation(ShellFunction::Copy, {f.file("A/pack")}, {f.file("B/pack")}, FOF_NOCONFIRMATION), 0);
  // The copy must hold a link again, not a copy of the folder that the link points to.
  EXPECT_TRUE(QFileInfo(QString::fromStdString(f.file("B/pack/link"))).isSymLink());
  EXPECT_EQ(
      ShellFileOperation(ShellFunction::Move, {f.file("A/pack")}, {f.file("B/moved")}, FOF_NOCONFIRMATION),
      0);
  EXPECT_TRUE(QFileInfo(QString::fromStdString(f.file("B/moved/link"))).isSymLink());
  // Deletes two trees that each contain the link. If the delete went through it, keep.txt would be
  // gone at the last check.
  EXPECT_EQ(ShellFileOperation(ShellFunction::Delete, {f.file("B/moved"), f.file("B/pack")}, {},
                               FOF_NOCONFIRMATION),
            0);
  EXPECT_FALSE(f.Exists("B/moved"));
  EXPECT_EQ(test::ReadBytes(f.file("A/outside/keep.txt")), "keep");
}

TEST(ShellFileOperation, ReplaceQuestionAndTrash) {
  MaterialFolder f;
  // Moves the desktop trash into the test's own folder, which must happen before the delete below.
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(f.dataHome()));
  f.Touch("A/r.txt", "new");
  f.Touch("B/r.txt", "old");
  MessageTestHook hook;
  // No skips the file and still counts as success, so the result is 0 and the old content stays.
  // Cancel has a result of its own.
  hook.answer(MsgResult::No);
  EXPECT_EQ(
      ShellFileOperation(ShellFunction::Copy, {f.file("A/r.txt")}, {f.file("B/r.txt")}, FOF_MULTIDESTFILES),
      0);
  EXPECT_EQ(test::ReadBytes(f.file("B/r.txt")), "old");
  hook.answer(MsgResult::Cancel);
  EXPECT_EQ(
      ShellFileOperation(ShellFunction::Copy, {f.file("A/r.txt")}, {f.file("B/r.txt")}, FOF_MULTIDESTFILES),
      kShellCancelled);
  hook.answer(MsgResult::Yes);
  EXPECT_EQ(
      ShellFileOperation(ShellFunction::Copy, {f.file("A/r.txt")}, {f.file("B/r.txt")}, FOF_MULTIDESTFILES),
      0);
  EXPECT_EQ(test::ReadBytes(f.file("B/r.txt")), "new");
  // FOF_ALLOWUNDO turns the delete into a move to the trash, where the file must turn up with its
  // content.
  EXPECT_EQ(
      ShellFileOperation(ShellFunction::Delete, {f.file("B/r.txt")}, {}, FOF_ALLOWUNDO | FOF_NOCONFIRMATION),
      0);
  EXPECT_FALSE(f.Exists("B/r.txt"));
  EXPECT_EQ(test::ReadBytes(f.trashFile("r.txt")), "new");
  // Missing folders above a target are made; a folder cannot go into itself.
  EXPECT_EQ(ShellFileOperation(ShellFunction::Copy, {f.file("A/r.txt")}, {f.file("B/x/y/r.txt")},
                               FOF_MULTIDESTFILES),
            0);
  // The target lies inside the source, so the copy would keep meeting its own output.
  EXPECT_NE(ShellFileOperation(ShellFunction::Copy, {f.file("B")}, {f.file("B/x/B")}, FOF_NOCONFIRMATION), 0);
  qunsetenv("XDG_DATA_HOME");
}

// Without a usable desktop trash (its data folder cannot be made) a delete
// into the trash fails with its message: the entry stays where it was and
// nothing is left below the working folder.
TEST(ShellFileOperation, DeleteWithoutAUsableTrashFails) {
  MaterialFolder f;
  f.Touch("home/.keep");
  // A plain file stands where a folder is needed, so blocked/share cannot be made.
  f.Touch("blocked", "a file where the data folder would be");
  f.Touch("work/.keep");
  // Kept so that the environment can be put back before the results are checked.
  const QByteArray home = qgetenv("HOME"), data = qgetenv("XDG_DATA_HOME");
  const QString previous = QDir::currentPath();
  qputenv("HOME", QByteArray::fromStdString(f.file("home")));
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(f.file("blocked/share")));
  // The working folder holds nothing but .keep, so anything the failed delete drops there is seen.
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(f.file("work"))));
  f.Touch("がらくた置き場/old.txt", "old");
  f.Touch("がらくた置き場/box/inner.txt", "inner");
  MessageTestHook hook;
  const int file = ShellFileOperation(ShellFunction::Delete, {f.file("がらくた置き場/old.txt")}, {},
                                      FOF_ALLOWUNDO | FOF_NOCONFIRMATION);
  const int folder = ShellFileOperation(ShellFunction::Delete, {f.file("がらくた置き場/box")}, {},
                                        FOF_ALLOWUNDO | FOF_NOCONFIRMATION);
  // Hidden entries are listed too; without that flag neither .keep nor a leftover whose name
  // starts with a dot would appear.
  const QStringList left =
      QDir(QDir::currentPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  QDir::setCurrent(previous);
  qputenv("HOME", home);
  // A null value means that the variable was not set before. It is removed again, because an empty
  // value would not be the same state.
  if (data.isNull())
    qunsetenv("XDG_DATA_HOME");
  else
    qputenv("XDG_DATA_HOME", data);
  EXPECT_EQ(file, kShellFailed);
  EXPECT_EQ(folder, kShellFailed);
  EXPECT_EQ(test::ReadBytes(f.file("がらくた置き場/old.txt")), "old");
  EXPECT_EQ(test::ReadBytes(f.file("がらくた置き場/box/inner.txt")), "inner");
  EXPECT_EQ(left, QStringList{QStringLiteral(".keep")});
  // One message for each of the two failed deletes.
  ASSERT_EQ(hook.records().size(), 2u);
  // rfind with position 0 looks at the start of the string alone, so this tests how the message
  // begins.
  EXPECT_EQ(hook.records()[0].text.rfind("ごみ箱に移動できませんでした。", 0), 0u);
  // The path as the platform writes it.
  EXPECT_NE(hook.records()[0].text.find(f.file("がらくた置き場/old.txt")), std::string::npos)
      << hook.records()[0].text;
  EXPECT_EQ(hook.records()[0].text.find('\\'), std::string::npos);
}

TEST(MaterialFlagsStore, FieldEighteenRoundTrip) {
  MaterialFolder f;
  DataStore().DataMarkerPath = f.file("設定/環境設定/ぺるもら環境設定.now");
  const DataPaths paths = DataPaths::ForProgramFolder(f.path());
  // Nothing has been saved for this user yet, so 0x31 is the default.
  EXPECT_EQ(LoadMaterialManagerFlags(paths, "たろう"), 0x31);
  ASSERT_TRUE(SaveMaterialManagerFlags(paths, "たろう", 0xB1));
  // Saving for a second user must leave the first user's value as it was, which the next two
  // checks show.
  ASSERT_TRUE(SaveMaterialManagerFlags(paths, "はなこ", 0x05));
  EXPECT_EQ(LoadMaterialManagerFlags(paths, "たろう"), 0xB1);
  EXPECT_EQ(LoadMaterialManagerFlags(paths, "はなこ"), 0x05);
  // The file is read through its decoding function to see that the user's record starts with the
  // name and the mark ver2.
  const std::string text = ReadCryptFile(paths.SettingsPrefix + "操作保存.txt");
  EXPECT_NE(text.find("たろう,ver2,"), std::string::npos);
}

}  // namespace
}  // namespace pm
