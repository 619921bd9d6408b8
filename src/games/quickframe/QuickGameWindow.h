#pragma once
// The window frame the foot race, the hurdle race and the target kick share:
// a fixed-size modal window that swallows the mouse wheel and paints its
// scene off screen once per tick; the opening during which the game's option
// list may change (outside it the list returns to its accepted index with a
// warning); the pause with "  ※Pause※" in the kept caption; the key table
// (Esc, Space and the arrows on the open list, F1, F2, Shift+F2, Shift+F5
// and Shift+F6 to the hub, F3 where the game has "自動進行"); the report of
// the result at the end, and a loss when the window closes before it unless
// the game was already won.
#include <QDialog>
#include <QImage>
#include <QString>
#include <string>

#include "games/GameSounds.h"

class QCheckBox;
class QComboBox;
class QTimer;

namespace pm::games {

class GameHubWindow;

// The modal results of a game window (those of PenaltyKickWindow): the player won or
// lost.
inline constexpr int kQuickModalYes = 6;
inline constexpr int kQuickModalNo = 7;

// What one tick of a game asks of its window.
struct QuickTick {
  bool ended = false;
  // Milliseconds the timer holds before the next tick; a headless run does
  // not wait.
  int holdMs = 0;
  // A new timer interval (the celebration's), 0 to keep it.
  int intervalMs = 0;
};

class QuickGameWindow : public QDialog {
  Q_OBJECT
 public:
  // client: the window's client size; scene: the paint box at (0, 0).
  QuickGameWindow(GameHubWindow& hub, QSize client, QSize scene, int intervalMs, QWidget* parent);
  ~QuickGameWindow() override;

  const QImage& Scene() const { return scene_; }
  // One tick of tickTimer.
  void Tick();
  // Runs n ticks at once without the holds and without ending (shots).
  void RunTicks(int n);
  // Paints the scene again from the game's present state.
  void Repaint() {
    DrawScene();
    ShowScene();
  }
  // The caption kept at showing (the pause puts it back).
  const QString& KeptCaption() const { return keptCaption_; }
  bool Paused() const { return paused_; }
  // The option list is dropped down.
  bool OptionListOpen() const;

  QWidget* scenePanel = nullptr;
  QTimer* tickTimer = nullptr;

 protected:
  // The game's part of the frame.
  // Showing, after the caption is kept: sprites, sounds, the model's start.
  virtual void StartGame() = 0;
  // One tick of the model.
  virtual QuickTick TickGame() = 0;
  virtual void DrawScene() = 0;
  virtual bool InOpening() const = 0;
  // The result as it stands (at the end, or when the window closes early).
  virtual int ResultCode() = 0;
  virtual std::string ResultDigits() = 0;
  virtual bool Won() const = 0;
  // An option index accepted during the opening.
  virtual void OptionAccepted(int index) = 0;
  // "自動進行" turned on or off.
  virtual void AutoChanged(bool) {}
  // The game's own keys (after the frame's); true when taken.
  virtual bool GameKey(QKeyEvent*) { return false; }
  virtual void SceneMouseDown(QMouseEvent*) {}
  virtual void SceneMouseMove(QMouseEvent*) {}
  virtual void SceneMouseUp(QMouseEvent*) {}

  // Set up by the game in its constructor.
  void SetOptionList(QComboBox* list, std::string lockedMessage);
  void SetAutoBox(QCheckBox* box);
  // The contest label goes behind the caption after the opening.
  void AppendContestCaption();
  // The window's place: above the task bar, centred on the screen.
  void PlaceWindow();
  // Shows the scene (after DrawScene).
  void ShowScene();

  GameHubWindow& hub_;
  GameSounds sounds_;
  QImage scene_;
  QComboBox* optionList_ = nullptr;
  QCheckBox* autoBox_ = nullptr;
  bool openSettingsAtStart_ = false;

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  // The hub's "開始時設定表示": the option list drops down at showing.
  void SetOpenSettingsAtStart(bool on) { openSettingsAtStart_ = on; }

 private:
  void OptionClicked(int index);
  void MoveOpenList(int step);
  void TogglePause();
  void EndGame();
  void Hold(int ms);

  QString keptCaption_;
  std::string lockedMessage_;
  bool started_ = false;
  bool paused_ = false;
  bool reported_ = false;
  bool holding_ = false;
};

}  // namespace pm::games
