// The BGM folder chooser over four generated WAVE files: the playing mark,
// next and previous in random order, the hidden file pane and the password
// of the drive list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include "bgm/BgmFolderDialog.h"
#include "foundation/platform/Messages.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

// A test gets its own temporary folder of WAVE files, a player, a play order and an open dialog,
// joined through the host's pointers and callbacks. The dialog is declared last and so destroyed
// first, while the player and the order it points to still exist.
class Chooser : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(dir.path()).mkpath("BGM");
    for (const char* n : {"1.wav", "2.wav", "3.wav", "4.wav"})
      test::WriteBytes((dir.path() + "/BGM/" + n).toStdString(), test::MakeWave(2000));
    player = CreateMediaPlayer();
    SelectDirHost h;
    h.player = player.get();
    h.order = &order;
    h.soundExtensions = "wav";
    h.teacherEditMode = [this] { return teacher; };
    // Plays the password question: 1 is the right password and also turns teacher mode on, 0 is
    // Cancel and 2 a wrong password. The counter shows whether the dialog asked at all.
    h.askEditPassword = [this] {
      ++asked;
      if (answer == 1) teacher = true;
      return answer;
    };
    // Reversing instead of shuffling makes the random order predictable: rows 0, 1, 2, 3 become 3,
    // 2, 1, 0.
    order.shuffle = [](std::vector<int>& l) { std::reverse(l.begin(), l.end()); };
    window = std::make_unique<BgmFolderDialog>(h);
    window->StandardFolder = Folder();
    window->cbShowFiles->setChecked(true);
    window->show();  // FormShow
  }
  std::string Folder() const { return (dir.path() + "/BGM").toStdString(); }
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (int i = 0; i < window->fileList->count(); ++i)
      out.push_back(window->fileList->item(i)->text().toStdString());
    return out;
  }
  int Marks() const {
    int n = 0;
    // rfind from position 0 can match only at the very start, so a star further on in a file name
    // does not count as a mark.
    for (const auto& e : Entries()) n += e.rfind("★ ", 0) == 0;
    return n;
  }
  void PlayRow(int row) {
    // The double-click handler is called directly and gets no row, so the row has to be made
    // current first.
    window->fileList->setCurrentRow(row);
    window->fileListDblClick();
  }

  QTemporaryDir dir;
  MediaPlayerTestHook players;
  MessageTestHook boxes;
  std::unique_ptr<MediaPlayer> player;
  BgmPlayOrder order;
  bool teacher = false;
  int answer = 0, asked = 0;
  std::unique_ptr<BgmFolderDialog> window;
};

TEST_F(Chooser, OneMarkAndNoneAfterClosing) {
  ASSERT_EQ(window->fileList->count(), 4);
  EXPECT_EQ(window->folderList->RootDirectory(),
            QDir::cleanPath(QString::fromStdString(Folder())).toStdString());
  PlayRow(3);
  EXPECT_EQ(Entries()[3], "★ 4.wav");
  EXPECT_EQ(window->lbPlayFN->text(), QStringLiteral("<再生中> 4.wav"));
  PlayRow(1);
  EXPECT_EQ(Marks(), 1);
  EXPECT_EQ(Entries()[1], "★ 2.wav");
  EXPECT_TRUE(window->PlaybackChanged);
  window->btCancelClick();
  EXPECT_EQ(Marks(), 0);
  EXPECT_EQ(window->PlayingIndex, -1);
}

TEST_F(Chooser, OkGivesTheFolderAndTheFile) {
  PlayRow(2);
  window->btOKClick();
  EXPECT_EQ(window->ModalResult(), 1);
  EXPECT_EQ(QDir::cleanPath(QString::fromStdString(window->ChosenFolder)),
            QDir::cleanPath(QString::fromStdString(Folder())));
  EXPECT_EQ(QFileInfo(QString::fromStdString(window->CurrentFile)).fileName(), QStringLiteral("3.wav"));
}

TEST_F(Chooser, RandomNextWalksTheOrderAndWraps) {
  window->cbRandomPlay->setChecked(true);  // order reversed: 3, 2, 1, 0
  ASSERT_EQ(order.BgmOrder, (std::vector<int>{3, 2, 1, 0}));
  PlayRow(3);  // position 0 of the order
  EXPECT_EQ(window->Tag(), 0);
  std::vector<int> played;
  // From position 0 the clicks reach positions 1, 2 and 3, which hold rows 2, 1 and 0; the fourth
  // wraps to position 0, row 3.
  for (int i = 0; i < 4; ++i) {
    window->bbBGMClick();
    played.push_back(window->PlayingIndex);
  }
  EXPECT_EQ(played, (std::vector<int>{2, 1, 0, 3}));
  window->bbBGMRightClick();  // back one: position 3 of the order
  EXPECT_EQ(window->PlayingIndex, 0);
  EXPECT_EQ(Marks(), 1);
}

TEST_F(Chooser, HiddenFilePaneNextDoesNothing) {
  PlayRow(0);
  window->cbShowFiles->setChecked(false);
  window->bbBGMClick();
  EXPECT_EQ(window->PlayingIndex, 0);
}

TEST_F(Chooser, EndOfAFilePlaysTheNextEntry) {
  PlayRow(1);
  // Jumping to the end replaces playing the file out. The dialog moves on while events are
  // processed, so a few rounds are run before the check.
  player->SetPosition(player->Length());
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(window->PlayingIndex, 2);
  EXPECT_EQ(Marks(), 1);
}

// The right password has to come last: it switches teacher mode on for the rest of the test, and
// from then on no question is asked.
TEST_F(Chooser, DrivePasswordWhenTheDriveIsNotFree) {
  window->DriveChangeFree = false;
  window->FormShow();
  answer = 0;  // Cancel: no box
  EXPECT_FALSE(window->ConfirmTeacherPassword());
  EXPECT_TRUE(boxes.records().empty());
  answer = 2;  // wrong
  EXPECT_FALSE(window->ConfirmTeacherPassword());
  EXPECT_TRUE(boxes.saw("先生用編集パスワードが正しくありません。"));
  answer = 1;
  EXPECT_TRUE(window->ConfirmTeacherPassword());
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(window->ConfirmTeacherPassword());  // teacher edit mode now: no question
  EXPECT_EQ(asked, 3);
}

TEST_F(Chooser, StopAndAVanishedFile) {
  PlayRow(0);
  window->bbStopClick();
  EXPECT_FALSE(player->IsOpen());
  EXPECT_EQ(Marks(), 0);
  EXPECT_TRUE(window->lbPlayFN->text().isEmpty());
  // The file goes after the list was filled, so its row is still there and the double-click meets
  // a missing file.
  QFile::remove(QString::fromStdString(Folder() + "/2.wav"));
  PlayRow(1);
  EXPECT_TRUE(boxes.saw("ファイルが見つかりません。"));
  EXPECT_FALSE(player->IsOpen());
}

}  // namespace
}  // namespace pm
