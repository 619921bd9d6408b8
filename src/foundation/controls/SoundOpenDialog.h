#pragma once
// The sound open dialog: a restricted open dialog (FileDialogs.h) in which a
// teacher hears a sound file before choosing it. Three layers, each a class:
//   OpenExtChangeDialog  the name's extension follows the chosen file type
//   EnhancedOpenDialog        a strip below the dialog's own part, 80 or 20
//                         dialog units high
//   OpenSoundDialog      play/stop, repeat, a position bar and the time
// Without a sound device the player times the sound silently, so the dialog
// stays usable.
#include <QTimer>
#include <memory>
#include <string>

#include "foundation/controls/FileDialogs.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace pm {

class MediaPlayer;
class TrackBar;

// The extension of filter entry n (1-based) of a "desc|pattern|..." text:
// the text after the (2n − 1)-th "|", cut at the next "|" and the first ";",
// from its first "." on; empty when it has no "." or there is no such entry.
std::string FilterEntryExtension(const std::string& filter, int n);

class OpenExtChangeDialog : public FileDialog {
 public:
  explicit OpenExtChangeDialog(QWidget* parent = nullptr);
  const char* ClassName() const override { return "TOpenExtChangeDialog"; }
  bool AutoExtChange = true;
  bool Execute();
  // The file type changed to entry `index` (1-based).
  void TypeChanged(int index);
};

class EnhancedOpenDialog : public OpenExtChangeDialog {
 public:
  explicit EnhancedOpenDialog(QWidget* parent = nullptr);
  const char* ClassName() const override { return "TEnhOpenDialog"; }
  // false: the tall strip (80 dialog units), true: the short one (20).
  bool ShortTemplate = false;
  // The strip's panel while the dialog is shown, else null.
  QWidget* Panel() const { return panel_; }
  // Pixels of a dialog unit of the templates' 8-point font.
  static int DialogUnitsToPixelsX(int units) { return units * 3 / 2; }
  static int DialogUnitsToPixelsY(int units) { return units * 13 / 8; }

 protected:
  void AfterShow() override;
  void BeforeClose() override;

 private:
  QWidget* panel_ = nullptr;
};

class OpenSoundDialog : public EnhancedOpenDialog {
 public:
  explicit OpenSoundDialog(QWidget* parent = nullptr);
  ~OpenSoundDialog() override;
  const char* ClassName() const override { return "TOpenSoundDialog"; }
  bool RepeatOK = false;

  // A name without an extension gets a "." before its last three
  // characters, which are lower-cased ("soundwav" → "sound.wav").
  static std::string NormalizeSoundName(const std::string& name);

  // The selection changed: FileName is read, normalised and, when it is an
  // existing file without wildcards, loaded into the player.
  void SelectionChanged();
  // The play/stop button.
  void PlayStopClick();
  // The file loaded, or empty.
  const std::string& LoadedFile() const { return loaded_; }
  MediaPlayer* Player() const { return player_.get(); }
  QPushButton* PlayButton() const { return button_; }
  QCheckBox* RepeatBox() const { return repeat_; }
  TrackBar* PositionBar() const { return bar_; }
  QLabel* TimeLabel() const { return time_; }
  // The two 60 ms timers; their ticks.
  void PositionTick();
  void TimeTick();
  // The bar released at x (pixels in the bar): seek there and play.
  void BarReleasedAt(int x);

 protected:
  void AfterShow() override;
  void BeforeClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlayerNotify();
  std::unique_ptr<MediaPlayer> player_;
  QTimer positionTimer_, timeTimer_;
  TrackBar* bar_ = nullptr;
  QCheckBox* repeat_ = nullptr;
  QPushButton* button_ = nullptr;
  QLabel* time_ = nullptr;
  bool thumbHeld_ = false;
  std::string loaded_;
};

}  // namespace pm
