#pragma once
// The main window's sounds and the mouse on the question view: the question
// sound player `mpSnd` with the sound button `bbSnd`, the BGM player `mpBGM`
// with its end-of-file rule, the personal-best player `mpBestBM`, and the
// clicks on `questionView` (a frame's answer in practice mode, web-linked words,
// pictures and picture characters, the scrolling corners).
//
// MainWindow owns one and wires it to the screen; the pictures and sounds of a
// question are read from the question display (QuestionDisplay).
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/services/WebPages.h"
#include "foundation/sound/MediaPlayer.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "markup/typeset/QuestionTypesetter.h"

class QLabel;

namespace pm {

class MainScreen;

// What the picture viewer `PictureViewerWindow` is given.
struct PictureViewerRequest {
  std::string PictureFile;
  QRect FocusRect;            // the picture's rectangle on the question; (-1, -1, -1, -1) none
  QPoint FocusPoint{-1, -1};  // the click point, or (-1, -1)
  bool CaptionSize = true;
  bool PageButtons = false;
  bool CaptionFileName = false;
  bool MainModeCall = true;  // stays on top
  bool ToolAllowed = false;
  std::vector<std::string> ToolChooser;  // the outside tools of the settings window
};

// The question sound handed to the sound viewer `SoundPlayerWindow`.
struct SoundViewerRequest {
  std::string FileName;
  bool Repeat = false;    // its repeat box cbRep
  bool AutoPlay = false;  // starts when shown
  bool MainModeCall = true;
};

// What the BGM end handling reads and sets of the BGM folder chooser
// `BgmFolderDialog` while it is shown.
struct BgmChooserState {
  bool visible = false;
  std::string folder;                // the folder of its file list (fileList)
  std::vector<std::string> entries;  // the list's entries ("★ " marks the playing one)
  int itemIndex = -1;                // the selected entry
  int tag = 0;                       // position in the shuffled order
  int playingIndex = -1;
  bool random = false;                      // "ランダム再生"
  bool restoreRemembered = false;           // the remembered BGM is to come back
  int barMax = 0, barLine = 0, barPos = 0;  // its position bar (positionSlider)
};

// The windows that show a question's media beyond the main window. The
// defaults are stand-ins: the picture viewer shows the picture in a plain
// window, the sound viewer plays in the main window's player, and the
// chooser is never shown.
class MediaWindows {
 public:
  MediaWindows();
  virtual ~MediaWindows();
  virtual void ShowPictureViewer(const PictureViewerRequest& request);
  virtual bool PictureViewerVisible();
  virtual void ClosePictureViewer();
  // Returns false when the sound is to play in the main window instead.
  virtual bool ShowSoundViewer(const SoundViewerRequest& /*request*/) { return false; }
  virtual bool SoundViewerVisible() { return false; }
  virtual void CloseSoundViewer() {}
  // The outside-tool list of the settings window (lbox6_5).
  virtual std::vector<std::string> OutsideTools() { return {}; }
  virtual BgmChooserState* Chooser() { return nullptr; }
  // Marks the playing entry of the chooser's list (MarkPlayingBgmFile).
  virtual void MarkPlayingBgmFile(const std::string& /*file*/, bool /*select*/) {}

 private:
  std::unique_ptr<QLabel> viewer_;
};

// The entry of the chooser's list without the "★ " playing mark.
std::string StripPlayMark(const std::string& entry);
// The text in double quotes (inner quotes doubled) when it holds a comma.
std::string QuoteIfComma(const std::string& text);
// One leading and one trailing double quote removed, each when present.
std::string StripQuotes(const std::string& text);

// The three pictures of the sound button.
enum class SoundButtonPicture { Idle = 0, Playing = 1, Paused = 2 };

// The index of the answer frame at a point of the question bitmap, or -1.
// The records after `frameCount` are middle segments of frames that run
// over a line end (their RightStartX names the frame).
int FrameAtPoint(const std::vector<AnswerFrame>& frames, int frameCount, QPoint p);

struct QuestionMediaHost {
  // The expected answers of the shown question (the list the judge reads).
  std::function<std::vector<std::string>*()> answerList;
  // Opens a web page as the main window's browser setting says.
  std::function<void(const WebPageRequest&)> openWebPage;
  // Shows the current question again (after the picture lock changed).
  std::function<void()> showQuestionAgain;
  // Switches the check-practice automatic progress timer `autoProgressTimer`.
  std::function<void(bool)> setAutoProgress;
  // The BGM folder (BgmPath) and the sound extensions for PlayNextBgm.
  std::function<std::string()> bgmFolder;
  std::function<std::string()> soundExtensions;
  // Waits (n + 1) × 100 ms while messages run; tests move a clock instead.
  std::function<void(int)> waitTenths;
  std::shared_ptr<MediaWindows> windows;
};

class QuestionMedia : public QObject {
 public:
  QuestionMedia(MainScreen& screen, QuestionMediaHost host = {});
  ~QuestionMedia() override;

  std::unique_ptr<MediaPlayer> mpSnd;
  std::unique_ptr<MediaPlayer> mpBGM;
  std::unique_ptr<MediaPlayer> mpBestBM;

  // --- BGM state of the main window.
  std::string BgmFile;
  int BgmRunMode = 4;  // the play method in effect; 0 once a single play ended
  BgmPlayOrder BgmOrder;
  std::string RememberedBgmFile;
  std::int64_t RememberedBgmPosition = 0;
  MediaMode RememberedBgmMode = MediaMode::NotReady;
  // The path mpBestBM played from (a temporary copy is deleted at the end).
  std::string BestSoundPath;

  // --- The question sound.
  // The question display's media: 3 plays `path` at once in mpSnd, 1 hands it
  // to the sound viewer, 0 and 2 open the pictures in the viewer.
  void OpenMedia(int kind, const std::string& path);
  void bbSndClick();
  void bbSndMouseUp();
  void mpSndNotify();
  // Stops the question sound and closes the viewers (before another question).
  void StopQuestionSound();
  void PauseResumeBgm(MediaMode mode);
  void WaitTenths(int n);
  SoundButtonPicture SoundPicture() const { return soundPicture_; }
  // The real viewers in place of the stand-ins (app/MediaViewersLink).
  void SetWindows(std::shared_ptr<MediaWindows> windows) { host_.windows = std::move(windows); }

  // --- BGM.
  bool ShowBgmNotFound(bool quiet);
  void mpBGMNotify();
  void SaveBgmState();
  void RestoreBgmState();
  void mpBestBMNotify();
  // The personal-best sound ("テスト新記録.wav" or "テスト自己記録.wav"): the
  // BGM pauses meanwhile.
  void PlayBestSound(const std::string& fileName);

  // --- The question view.
  void Image1MouseDown(Qt::MouseButton button, QPoint point);
  void Image1MouseUp(Qt::MouseButton button, QPoint point);
  void AutoProgressRestartPressed();
  void ShowPictureViewer(const std::string& path, QRect rect, bool preview, bool captionSize, QPoint click);
  void cbPicLockClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetSoundPicture(SoundButtonPicture picture);
  bool AutoProgressRunning() const;
  void SetAutoProgress(bool on);
  void OpenBgmWithBar(const std::string& file, bool chooser);
  void ScrollRepeat(int step);
  MediaWindows& Windows();

  MainScreen& screen_;
  QuestionMediaHost host_;
  SoundButtonPicture soundPicture_ = SoundButtonPicture::Idle;
  QTimer scrollRepeat_;
  int scrollStep_ = 0;
};

}  // namespace pm
