// The hand-off with the picture tool: stand-in tools written as shell
// scripts, the question answered with keys and the close box.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "foundation/text/Cp932.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/HubTestSupport.h"
#include "games/hub/PictureTool.h"
#include "games/hub/TeamPictureChoiceDialog.h"

using namespace pm::games;
using pm::games::test::RecordingHost;
using pm::games::test::WhenReady;

namespace {
// A tool that writes `output` (octal escapes of printf allowed) on the
// given stream and ends.
QString Tool(const QTemporaryDir& dir, const std::string& name, const std::string& script) {
  const QString path = dir.filePath(QString::fromStdString(name));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(("#!/bin/sh\n" + script + "\n").c_str());
  f.close();
  // The owner's execute bit lets the script be started as a program, and closing the file first
  // puts its whole text on disk before anything runs it.
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}
}  // namespace

// Each row runs as a process of its own. The expected name is the last one on standard output that
// ends in a zero byte, cut to 255 characters and turned from CP932 into UTF-8. An empty string
// means that no name came.
TEST(PictureTool, NamesFromTheToolsOwnOutput) {
  QTemporaryDir dir;
  const std::string long300(300, 'a');
  struct Case {
    const char* what;
    std::string script;
    std::string expected;
  };
  // The doubled backslash leaves the octal escape for the shell's printf, so \000 becomes the zero
  // byte that ends a name. In the Shift-JIS row \203\126 gives the bytes 83 56, which is シ.
  const Case cases[] = {
      {"one name", "printf '/pics/teamjpg\\000'", "/pics/teamjpg"},
      {"two names: the last", "printf '/pics/a.bmp\\000'; printf '/pics/b.bmp\\000'", "/pics/b.bmp"},
      {"Shift-JIS name", "printf '/pics/\\203\\126\\203\\205\\201\\133\\203\\147\\000'", "/pics/シュート"},
      {"cut at 255", "printf '" + long300 + "\\000'", std::string(255, 'a')},
      {"written elsewhere", "printf '/pics/x.bmp\\000' >&2", ""},
      {"without its zero byte", "printf '/pics/x.bmp'", ""},
      {"no name", "exit 0", ""},
      {"a name after a slow start", "sleep 0.2; printf '/pics/late.bmp\\000'", "/pics/late.bmp"},
  };
  int n = 0;
  // The counter gives each script its own file, tool0, tool1 and so on, so no row overwrites
  // another's.
  for (const Case& c : cases)
    EXPECT_EQ(RunPictureTool(Tool(dir, "tool" + std::to_string(n++), c.script)), c.expected) << c.what;
  // A path that cannot be started yields the same empty name as a tool that prints nothing.
  EXPECT_EQ(RunPictureTool(dir.filePath("missing")), "");
  EXPECT_EQ(RunPictureTool(dir.path()), "") << "a folder is no tool";
}

// Bytes without their zero byte are held back until a later Feed completes them, so "/pics/" alone
// gives no name yet.
TEST(PictureTool, ReaderTakesBlocksAcrossReads) {
  ToolNameReader reader;
  reader.Feed(QByteArray("/pics/", 6));
  EXPECT_EQ(reader.LastName(), "");
  // The length is passed because the literal holds a zero byte: 7 letters, the zero and the 3
  // letters of "/pi" make 11.
  reader.Feed(QByteArray("one.bmp\0/pi", 11));
  EXPECT_EQ(reader.LastName(), "/pics/one.bmp");
  // 300 two-byte characters are cut at 255 characters, not bytes.
  const std::string kana = pm::Utf8ToCp932("あ");
  std::string many;
  for (int i = 0; i < 300; ++i) many += kana;
  reader.Feed(QByteArray::fromStdString(many) + QByteArray(1, '\0'));
  // LastName is UTF-8, where あ takes three bytes. Going through QString counts it as one
  // character.
  EXPECT_EQ(QString::fromStdString(reader.LastName()).size(), 255);
}

namespace {
struct ToolFixture {
  RecordingHost host;
  GameHubWindow hub{host};
  QTemporaryDir dir;
  // Runs the hand-off with the question answered by `answer`.
  void Run(const std::string& script, std::function<void(TeamPictureChoiceDialog&)> answer) {
    // Both paths get known values before every run, so a check can tell which side the answer
    // changed.
    hub.PictureToolPath = Tool(dir, "tool", script);
    hub.Hub.MyPicturePath = "/data/own.bmp";
    hub.Hub.OpponentPicturePath = "/data/opp.bmp";
    TeamPictureChoiceDialog& q = *hub.pictureChoice;
    // The answer has to be armed before the hand-off starts, because the question holds up
    // MakePictureWithTool until it is closed.
    WhenReady(
        &hub, [&q] { return q.isVisible(); }, [&] { answer(q); });
    hub.MakePictureWithTool();
  }
};
}  // namespace

TEST(PictureTool, TheQuestionSetsTheChosenSide) {
  {
    ToolFixture f;
    f.Run("printf '/pics/teamjpg\\000'",
          [](TeamPictureChoiceDialog& q) { QTest::mouseClick(q.btOK, Qt::LeftButton); });
    // The name "teamjpg" comes without its dot and is stored as team.jpg. A bare "team", as in the
    // next block, becomes team.bmp.
    EXPECT_EQ(f.hub.Hub.MyPicturePath, "/pics/team.jpg");
    EXPECT_EQ(f.hub.Hub.OpponentPicturePath, "/data/opp.bmp");
    EXPECT_EQ(f.hub.ownPictureEdit->text(), "team.jpg");
  }
  {
    // Esc accepts the chosen option: the opponent's picture.
    ToolFixture f;
    f.Run("printf '/pics/team\\000'", [](TeamPictureChoiceDialog& q) {
      q.opponentChoice->setChecked(true);
      QTest::keyClick(q.opponentChoice, Qt::Key_Escape);
    });
    EXPECT_EQ(f.hub.Hub.OpponentPicturePath, "/pics/team.bmp");
    EXPECT_EQ(f.hub.Hub.MyPicturePath, "/data/own.bmp");
    // The dialog keeps its choice for the next time.
    EXPECT_TRUE(f.hub.pictureChoice->opponentChoice->isChecked());
  }
  {
    // The close box cancels; "使わない" changes nothing either.
    ToolFixture f;
    f.Run("printf '/pics/x\\000'", [](TeamPictureChoiceDialog& q) { q.close(); });
    f.Run("printf '/pics/y\\000'", [](TeamPictureChoiceDialog& q) {
      q.neitherChoice->setChecked(true);
      QTest::keyClick(&q, Qt::Key_F4);
    });
    EXPECT_EQ(f.hub.Hub.MyPicturePath, "/data/own.bmp");
    EXPECT_EQ(f.hub.Hub.OpponentPicturePath, "/data/opp.bmp");
    // The received name is kept just as the tool wrote it, without an ending, even when neither
    // side takes the picture.
    EXPECT_EQ(f.hub.ReceivedFileName, "/pics/y");
  }
  {
    // No name: no question.
    ToolFixture f;
    bool asked = false;
    f.Run("exit 0", [&](TeamPictureChoiceDialog& q) {
      asked = true;
      // Closing the question here keeps a run that does ask from waiting for an answer for good.
      q.close();
    });
    EXPECT_FALSE(asked);
    EXPECT_EQ(f.hub.ReceivedFileName, "");
  }
}
