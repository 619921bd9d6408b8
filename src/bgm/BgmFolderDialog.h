#pragma once
// "BGMフォルダの変更": the modal window in which the user chooses the folder
// (and, with the file pane shown, the file) that the main window plays as
// background music. While it is open, files are played and stopped on the
// main window's BGM player, the position moved and the master volume set.
// The main window writes StandardFolder, StandardCaption, DriveChangeFree
// and CurrentFile before showing it and reads ChosenFolder, CurrentFile,
// cbRandomPlay and PlaybackChanged afterwards.
#include <QDialog>
#include <functional>
#include <string>

#include "foundation/controls/FolderLists.h"
#include "foundation/sound/MediaPlayer.h"
#include "foundation/sound/PicturesAndSounds.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QSplitter;
class QWidget;

namespace pm {

struct SelectDirHost {
  MediaPlayer* player = nullptr;  // the main window's mpBGM
  BgmPlayOrder* order = nullptr;  // its BgmOrder
  std::function<bool()> teacherEditMode;
  // AskEditPassword for the teacher password: 0 cancelled, 1 valid, 2 wrong.
  std::function<int()> askEditPassword;
  // The main window's volume box takes the position and applies it.
  std::function<void(int)> setMainVolume;
  std::function<std::string()> mainBgmPath;
  std::function<void()> mainNotify;  // the main window's BGM end handler
  std::function<void()> showHelp;
  std::function<void(QKeyEvent*)> mainKeyUp;
  std::string soundExtensions = "mp3,wav";
  std::string volumeHint, volumeLabelHint;  // the main window's hints
};

class BgmFolderDialog : public QDialog {
  Q_OBJECT
 public:
  explicit BgmFolderDialog(SelectDirHost host, QWidget* parent = nullptr);
  ~BgmFolderDialog() override;

  // In.
  std::string StandardFolder;
  std::string StandardCaption = "BGM標準フォルダ";
  bool DriveChangeFree = true;
  // In: the file playing or next to play; out: the file chosen at OK.
  std::string CurrentFile;
  // Out.
  std::string ChosenFolder;
  bool PlaybackChanged = false;

  bool FirstShow = true;
  int PlayingIndex = -1;
  int MarkedIndex = -1;
  bool FileListRefresh = false;
  bool PositionMoved = false;
  bool GoBack = false;

  DriveComboBox* driveCombo = nullptr;
  DirectoryListBox* folderList = nullptr;
  QLabel* lbDir = nullptr;
  QSplitter* folderFileSplitter = nullptr;
  QWidget* filePanel = nullptr;
  QLabel* filesCaption = nullptr;
  FileListBox* fileList = nullptr;
  QPushButton* bbStop = nullptr;
  QPushButton* bbBGM = nullptr;
  QLabel* lbPlayFN = nullptr;
  QPushButton* btUpdate = nullptr;
  QCheckBox* cbShowFiles = nullptr;
  QCheckBox* cbRandomPlay = nullptr;
  QSlider* positionSlider = nullptr;
  QLabel* positionCaption = nullptr;
  QSpinBox* udVolume = nullptr;
  QLabel* lbVol = nullptr;
  QLabel* lbVolume = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

  // The handlers (buttons and keys call these; tests may too).
  void FormShow();
  void btOKClick();
  void btCancelClick();
  void FormClose();
  bool ConfirmTeacherPassword();
  void cbShowFilesClick();
  void cbRandomPlayClick();
  void folderListChange();
  void fileListChange();
  void MarkPlayingBgmFile(const std::string& file, bool select);
  void fileListDblClick();
  void bbBGMClick();
  void bbBGMRightClick();
  void bbStopClick();
  void btUpdateClick();
  void udVolumeClick();
  void positionSliderMouseUp(int x);
  void positionSliderChange();
  // The end of a file while the window shows: the next entry plays.
  void PlayerEnded();
  int ModalResult() const { return modalResult_; }
  // The entry's position in the play order (the file list's Tag).
  int Tag() const { return tag_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  bool FormKey(QKeyEvent* event);
  // The steps of each showing.
  void SetUpDriveBox();
  void ShowFolderOfCurrentFile();
  void ListFilesWithCurrentChosen();
  void FollowPlayerEnd();
  void Unmark(int index);
  void SetBar();
  int OrderPositionOf(int index) const;
  std::string EntryPath(int index) const;
  void EnsureOrder();

  SelectDirHost host_;
  int modalResult_ = 0;
  int tag_ = 0;
  std::function<void(MediaPlayer&, MediaNotifyValue)> mainOnNotify_;
};

// "★ " removed from a list entry.
std::string StripBgmPlayMark(const std::string& entry);

}  // namespace pm
