#pragma once
// The radar window "神さまレーダー" of a dig chance: a stay-on-top window
// beside the map with the radar screen, the tries left, the radars held,
// the four extended measurements to choose from, and the dig music. It
// shows the radar share of DigChance and hands the player's choices to it.
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "trip/DigChance.h"

namespace pm {

class MediaPlayer;

// The radar screen for the window's state (the screen picture of imOmote).
QImage PaintRadarScreen(const RadarWindowState& state);

class RadarWindow : public QWidget {
 public:
  RadarWindow(DigChance& dig, QWidget* mainWindow = nullptr);
  ~RadarWindow() override;

  // The window's showing for a chance (or a sudden find): the boxes, the
  // counts, the rare draw and the music. `mainWindow` places it.
  void ShowForChance();
  // The verdict's screen (after the dig code set the state).
  void ShowRadarResult();
  // Redraws the screen and the labels from the state.
  void Refresh();
  // One event of Timer1 (the measuring animation and the analysis).
  void Timer1Timer();
  // A box toggled by a click or by the keys 1-4.
  void cbRadarClick(int kind);
  // Asks and closes; false when the player kept the chance.
  bool CloseRadar();
  // Closed by the map (the forced end of a chance): no question.
  void ForceClose();

  QLabel* imOmote;
  QLabel* lbChance;
  QLabel* lbMes;
  QPushButton* btClose;
  QWidget* pnRadar;
  std::array<QCheckBox*, 4> cbRadar{};
  std::array<QLabel*, 4> lbRadar{};
  QTimer* Timer1;

  // What the window needs outside the trip.
  std::function<MapStateKind()> mapState;
  std::function<void()> focusMain;  // <Alt>: back to digging
  std::function<void()> closed;     // after the window closed
  std::function<void()> measured;   // a measurement ended (the map redraws)
  std::function<bool()> pauseBgm;   // true when the main BGM was playing and is paused
  std::function<void()> resumeBgm;
  std::string MusicPath;
  std::string TempCopy;  // the built-in tune's copy of this showing

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void StartMusic();
  void StopMusic();

  DigChance& dig_;
  std::unique_ptr<MediaPlayer> mpHakBM_;
  bool bgmPaused_ = false;
  bool closing_ = false;
  bool syncing_ = false;
  int StartMusicNumber_ = 1;
};

// What a window's title bar needs to show `title` whole: the title in the
// desktop's title font (bold, at least kTitleBarPoints) and room for the
// frame's icon and its buttons as the common desktops draw them.
inline constexpr double kTitleBarPoints = 11;
inline constexpr int kTitleBarFrameRoom = 160;
int TitleBarWidthFor(const QString& title);

// The radar check "拡張測定できる回数": the measurements held with a
// demonstration of each in turn.
class RadarCheckWindow : public QDialog {
 public:
  explicit RadarCheckWindow(QWidget* parent = nullptr);

  void SetCounts(const std::array<std::string, 4>& names, const std::array<int, 4>& counts);
  // Showing: the first tick at once, then the timer.
  void Start();
  void Tick();

  QLabel* Image1;
  std::array<QLabel*, 4> lbName{};
  std::array<QLabel*, 4> lbNum{};
  QPushButton* btClose;
  QTimer* Timer1;
  int tick = 0;
  int cycle = 35;
  int highlighted = 0;
  bool startOnShow = true;  // a picture of a later frame turns it off

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
};

// One frame of the demonstration of kind k (0 none, 1-4) at tick t; also
// the exchange window's.
QImage DrawMeasurementDemo(int t, int k, const QColor& windowColour = QColor(240, 240, 240));

}  // namespace pm
