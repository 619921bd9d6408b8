// pelmora-dev game and the game windows' shots, run as a user runs them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "games/GameKinds.h"

namespace {
struct Output {
  int code = -1;
  std::string out;
};

// Runs the built tool once with the input on its standard input, and returns its exit code and
// standard output. Standard error is not part of the result.
Output Dev(const QStringList& args, const QByteArray& input = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Lets the commands that draw windows run without a display.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(QString(PELMORA_BINARY_DIR) + "/tools/pelmora-dev/pelmora-dev", args);
  p.write(input);
  // Gives a command that reads to the end of its input that end; otherwise it would go on waiting
  // for more lines.
  p.closeWriteChannel();
  p.waitForFinished(120000);
  return {p.exitCode(), p.readAllStandardOutput().toStdString()};
}
}  // namespace

TEST(GameCommands, CodeTextBookRandom) {
  EXPECT_EQ(Dev({"game", "code"}, "3\tlost\t0\t3\n1\twon\t1\t0\n3\twon\t0\t3\n").out,
            "code=0x1B03 hex=013 tag=GAME03_31\ncode=0x2001 hex=100 tag=GAME01_00\n"
            "code=0x2B03 hex=113 tag=GAME03_31\n");
  // forceext puts the missing dot before a listed extension and leaves a.png alone though png is
  // not listed. Items count from 0, so item 1 is jpg, and a list of blanks holds no items.
  EXPECT_EQ(Dev({"game", "text"},
                "forceext\tteamjpg\tbmp,jpg\nforceext\ta.png\tbmp,jpg\ncsvitem\t,\tbmp,jpg\t1\n"
                "csvcount\t,\t  \ncsvcount\t,\tbmp,jpg\n")
                .out,
            "team.jpg\na.png\njpg\n0\n2\n");
  // Win, loss, win decides the match at the third line, so the fourth gives no output. The second
  // field of the digits is 1, for a score of 2-1.
  const Output book = Dev({"game", "book", "--games", "3"}, "2001\t1\n1003\t2\n2006\t3\n2005\t4\n");
  EXPECT_EQ(
      book.out,
      "outcome=2\twins=1\tlosses=0\theadline=勝ちました～\tsubline=1 勝 0 敗\tresult=0x0000\trecorded=-\tdigits=-\tautoclose=start\n"
      "outcome=2\twins=1\tlosses=1\theadline=負けました...\tsubline=1 勝 1 敗\tresult=0x0000\trecorded=-\tdigits=-\tautoclose=start\n"
      "outcome=0\twins=2\tlosses=1\theadline=勝ちました～\tsubline=2 勝 1 敗で勝負あり！\tresult=0x2009\trecorded=0x2009\tdigits=00000000000000010000000000000000000000000000000000000000\tautoclose=stop\n");
  // Ninety draws in blocks of 30, then ten in blocks of 10, with the count running on. Even blocks
  // are S and odd ones M: 60 / 30 is block 2, and 95 / 10 is block 9.
  const Output random = Dev({"game", "random", "--seed", "5", "--n", "10", "--plan", "30:90,10:10"});
  QStringList lines = QString::fromStdString(random.out).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 100);
  EXPECT_TRUE(lines[29].startsWith("29 S "));
  EXPECT_TRUE(lines[30].startsWith("30 M "));
  EXPECT_TRUE(lines[60].startsWith("60 S "));
  EXPECT_TRUE(lines[95].startsWith("95 M "));
  // In blocks of one draw the parity of the count picks the source: 2^32 - 1 is odd and gives M,
  // 2^32 is even and gives S.
  const Output crossing =
      Dev({"game", "random", "--seed", "5", "--n", "10", "--plan", "1:3", "--start", "4294967295"});
  // The count goes past 2^32 without wrapping.
  lines = QString::fromStdString(crossing.out).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith("4294967295 M "));
  EXPECT_TRUE(lines[1].startsWith("4294967296 S "));
  EXPECT_TRUE(lines[2].startsWith("4294967297 M "));
}

TEST(GameCommands, RotateAndSheets) {
  QTemporaryDir dir;
  QImage in(70, 40, QImage::Format_RGB32);
  in.fill(Qt::red);
  ASSERT_TRUE(in.save(dir.filePath("in.png")));
  // A quarter turn swaps the sides, 70x40 to 40x70.
  EXPECT_EQ(Dev({"game", "rotate", dir.filePath("in.png"), "90", dir.filePath("out.png")}).out,
            "size=40x70\n");
  EXPECT_EQ(QImage(dir.filePath("out.png")).size(), QSize(40, 70));
  // A readable picture that is too narrow for a sheet: it falls back to the built-in one with nine
  // players, as the corrupt file does, while the picture 280 wide counts as two players.
  QImage narrow(100, 70, QImage::Format_RGB32);
  narrow.fill(Qt::blue);
  ASSERT_TRUE(narrow.save(dir.filePath("narrow.bmp"), "BMP"));
  // Begins with the two letters of a bitmap but has no valid header after them, so the name and
  // the first bytes alone must not be enough to accept it.
  QFile corrupt(dir.filePath("corrupt.bmp"));
  ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
  corrupt.write("BM broken");
  corrupt.close();
  QImage good(280, 70, QImage::Format_RGB32);
  good.fill(Qt::blue);
  ASSERT_TRUE(good.save(dir.filePath("good.jpg"), "JPG"));
  EXPECT_EQ(
      Dev({"game", "sheets", "--own", dir.filePath("corrupt.bmp"), "--opponent", dir.filePath("narrow.bmp")})
          .out,
      "own=builtin players=9\nopponent=builtin players=9\n");
  EXPECT_EQ(Dev({"game", "sheets", "--own", dir.filePath("good.jpg")}).out,
            "own=file players=2\nopponent=builtin players=9\n");
}

TEST(GameCommands, PenaltyKickRepeatsForASeed) {
  const Output a = Dev({"game", "pk", "--seed", "7", "--choices", "LCR"});
  const Output b = Dev({"game", "pk", "--seed", "7", "--choices", "LCR"});
  EXPECT_EQ(a.code, 0);
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out.find("code=0x"), std::string::npos);
  // The kicks go on to n=6 although only three choices are given.
  EXPECT_NE(a.out.find("kick n=6 "), std::string::npos);
  // Without any choice the game is not one played by hand.
  const std::string automatic = Dev({"game", "pk", "--seed", "7"}).out;
  EXPECT_TRUE(automatic.find("code=0x2801") != std::string::npos ||
              automatic.find("code=0x1801") != std::string::npos);
  const std::string one =
      Dev({"game", "pk", "--one-kick", "--side", "1", "--seed", "3", "--choices", "L"}).out;
  // rfind from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(one.rfind("goal=", 0), 0u) << one;
  EXPECT_NE(one.find("keeper=-1"), std::string::npos) << one;
}

// Seven kicks go in, but the sixth decides and the seventh gets no line. At 3-0 after three kicks
// each, the side behind has two left of five and cannot draw level; one kick earlier it still had
// three, hence decision 0.
TEST(GameCommands, PenaltyJudge) {
  // 3-0 after six kicks.
  EXPECT_EQ(Dev({"game", "pk-judge"}, "0 1 0\n0 0 0\n1 0 0\n1 1 0\n-1 0 0\n0 0 0\n0 1 0\n").out,
            "c=1 d=0 decision=0\nc=1 d=0 decision=0\nc=2 d=0 decision=0\nc=2 d=0 decision=0\n"
            "c=3 d=0 decision=0\nc=3 d=0 decision=2\n"
            "digits=00000003000000030000000300000000000000030000000300000000000000000000000000000000\n");
  // A slipped save: fields 1 and 5 for the kicker, not 2.
  EXPECT_EQ(Dev({"game", "pk-judge"}, "1 1 1\n").out,
            "c=1 d=0 decision=0\n"
            "digits=00000001000000000000000000000000000000010000000000000000000000000000000000000000\n");
}

TEST(GameCommands, PictureToolHandOff) {
  QTemporaryDir dir;
  // Writes a shell script that plays the picture tool and returns its path. The file is closed
  // before its owner may execute it, so the whole script is on disk when the command starts it.
  // The scripts end each path with a zero byte.
  const auto tool = [&](const QString& name, const QByteArray& script) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + script + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return f.fileName();
  };
  // The path is shown as received, but the chosen side gets it with the missing dot put in; the
  // other side keeps its picture.
  EXPECT_EQ(Dev({"game", "tool", "--tool", tool("a", "printf '/p/teamjpg\\000'"), "--own", "/o.bmp",
                 "--choose", "opponent"})
                .out,
            "received=/p/teamjpg\nown=/o.bmp\nopponent=/p/team.jpg\n");
  // Of two paths the last one counts, and a name without an extension gets .bmp.
  EXPECT_EQ(Dev({"game", "tool", "--tool", tool("b", "printf '/p/a\\000/p/b\\000'"), "--choose", "own"}).out,
            "received=/p/b\nown=/p/b.bmp\nopponent=\n");
  // A path written to standard error is not taken, so choosing own leaves the picture as it was.
  EXPECT_EQ(Dev({"game", "tool", "--tool", tool("c", "printf '/p/x\\000' >&2"), "--own", "/o.bmp", "--choose",
                 "own"})
                .out,
            "received=\nown=/o.bmp\nopponent=\n");
  // A tool that cannot be started is no error for the command: it exits with 0 and has received
  // nothing.
  const Output missing = Dev({"game", "tool", "--tool", dir.filePath("none"), "--choose", "close"});
  EXPECT_EQ(missing.code, 0);
  EXPECT_EQ(missing.out, "received=\nown=\nopponent=\n");
  // Closing without choosing a side drops the received path.
  EXPECT_EQ(
      Dev({"game", "tool", "--tool", tool("d", "printf '/p/y\\000'"), "--own", "/o.bmp", "--choose", "close"})
          .out,
      "received=/p/y\nown=/o.bmp\nopponent=\n");
}

TEST(GameCommands, ShotsOfTheGameWindows) {
  QTemporaryDir dir;
  // Takes the window's name off the options, so that only the flags follow the output path. A shot
  // that wrote no file comes back as a null image.
  const auto shot = [&](const QString& name, QStringList options) {
    const QString out = dir.filePath(name + ".png");
    Dev(QStringList{"shot", options.takeFirst(), out} + options);
    return QImage(out);
  };
  // 255 sets bits 0 to 7 and 511 adds bit 8, which is kind 9, so the two hubs differ only in
  // whether best of three is enabled.
  const QImage hub255 = shot("hub255", {"TFormGame", "--enabled", "255"});
  const QImage hub511 = shot("hub511", {"TFormGame", "--enabled", "511"});
  // Without this, one failed shot would be enough to make the two pictures differ.
  ASSERT_FALSE(hub255.isNull());
  EXPECT_NE(hub255, hub511);
  const QImage won = shot("won", {"TFormGameWinMes", "--kind", "1", "--outcome", "0"});
  const QImage lost = shot("lost", {"TFormGameWinMes", "--kind", "1", "--outcome", "1"});
  const QImage goesOn = shot("on", {"TFormGameWinMes", "--kind", "1", "--outcome", "2"});
  const QImage baseball = shot("bb", {"TFormGameWinMes", "--kind", "7", "--outcome", "0"});
  EXPECT_EQ(won.size(), QSize(340, 240));
  EXPECT_NE(won, lost);
  EXPECT_NE(won, goesOn);
  // The link differs at the bottom right.
  EXPECT_NE(won.copy(200, 200, 140, 40), baseball.copy(200, 200, 140, 40));
  EXPECT_EQ(shot("q", {"TFormJusinFNSelect"}).size(), QSize(330, 178));
  // Seed and window are the same, so a difference can come only from the number of ticks.
  const QImage pk0 = shot("pk0", {"TFormPK", "--seed", "3", "--ticks", "10"});
  const QImage pk1 = shot("pk1", {"TFormPK", "--seed", "3", "--ticks", "120"});
  EXPECT_EQ(pk0.size(), QSize(470, 513));
  EXPECT_NE(pk0, pk1);
}

// The blank after the command matters: without it the help text for "game pk-judge" would also
// satisfy a search for "game pk". Kinds without a command are passed over.
TEST(GameCommands, EveryGameDescribedWithACommandHasIt) {
  const std::string help = Dev({"help"}).out;
  for (const pm::games::GameKindInfo& game : pm::games::kGameKinds)
    if (!game.command.empty())
      EXPECT_NE(help.find("game " + std::string(game.command) + " "), std::string::npos) << game.command;
}
