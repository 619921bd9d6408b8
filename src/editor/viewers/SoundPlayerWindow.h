#pragma once
// "音声": a small player window for one sound file: play, pause, stop, skip
// back and forward, the position bar with the time, repeat, a slim layout,
// the PC's master volume and the hand-over to an outside tool.
//
// The main mode shows its one player without modality and on top when a
// question's sound mark asks for the player (slim, beside the question
// picture); the editor makes a player for each sound file and shows it
// modally. While its sound plays the main window's background music pauses.
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "editor/viewers/ViewerHost.h"
#include "foundation/controls/KeyPreviewDialog.h"
#include "foundation/mixer/Mixer.h"
#include "foundation/sound/MediaPlayer.h"

class QCheckBox;
class QLabel;
class QToolButton;

namespace pm {

class OutsideToolChoiceDialog;
class TrackBar;

// The volume box: an up-down pair of arrows holding a position 0-100.
class UpDownBox : public QWidget {
  Q_OBJECT
 public:
  explicit UpDownBox(QWidget* parent = nullptr);
  int Position() const { return position_; }
  // Sets the position; byUser tells the holder to pass it on.
  void SetPosition(int position, bool byUser = false);

 signals:
  void Changed(int position, bool byUser);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int position_ = 50;
};

// "%0.2d:%0.2d/%0.2d:%0.2d": minutes and seconds of the position and of the
// length, from milliseconds, truncated.
QString SoundTimeText(std::int64_t positionMs, std::int64_t lengthMs);
// Where a release at x on the bar puts the sound.
std::int64_t BarPositionAt(int x, int thumbLength, std::int64_t maximum, int barWidth);

class SoundPlayerWindow : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit SoundPlayerWindow(ViewerHost host = {}, QWidget* owner = nullptr);
  ~SoundPlayerWindow() override;

  bool MainModeCall = false;
  bool CaptionFileName = false;
  bool ToolAllowed = false;
  bool AutoPlay = false;
  int RememberedLeft = -999, RememberedTop = -999;
  bool Dragging = false;
  bool MixerUpdating = false;
  bool StoppedByUser = false;
  OutsideToolChoiceDialog* ToolChooser = nullptr;

  std::unique_ptr<MediaPlayer> mediaPlayer;
  QWidget* pnUp = nullptr;
  QWidget* pnDown = nullptr;
  QCheckBox* cbRep = nullptr;
  QCheckBox* cbSlim = nullptr;
  QToolButton* bbTool = nullptr;
  QLabel* lbTime = nullptr;
  TrackBar* mtbPosition = nullptr;
  QLabel* lbVolumeCaption = nullptr;  // "音量"
  QLabel* lbVolume = nullptr;
  UpDownBox* udVolume = nullptr;
  QWidget* mpButtons = nullptr;
  QToolButton* btPlay = nullptr;
  QToolButton* btPause = nullptr;
  QToolButton* btStop = nullptr;
  QToolButton* btBack = nullptr;
  QToolButton* btStep = nullptr;
  QToolButton* bbClose = nullptr;
  QTimer positionTimer, timeTextTimer;

  // The player's file (mediaPlayer's FileName before showing).
  void SetFileName(const std::string& file) { mediaPlayer->FileName = file; }
  // The showing steps (again, for a visible main-mode player).
  void ShowAgain();
  void FormActivate();
  enum class Button { Play, Pause, Stop, Back, Step };
  void playerButtonClick(Button button);
  void playerNotify();
  void positionTimerTick();
  void timeTextTimerTick();
  void mtbPositionMouseDown();
  void mtbPositionMouseUp(int x);
  void cbSlimClick();
  void udVolumeClick(int position);
  void MixerControlChange();
  void bbToolClick();
  void CloseViewer();
  int ThumbLength() const { return thumbLength_; }

 protected:
  void FormShow() override;
  bool FormKey(QKeyEvent* event, QObject* target) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ArrangeLayout();
  void EndOfViewer();
  void WatchMixer(bool on);
  void Wait(int tenths);

  ViewerHost host_;
  int thumbLength_ = 30;
  bool watchingMixer_ = false;
  bool closing_ = false;
  std::function<void(AudioMixer&, MixerDevice*, MixerItem*, MixerControl*)> previousMixerHandler_;
};

}  // namespace pm
