#pragma once
// "ＰＫ対決": the penalty kick's window. The model PenaltyKick runs the game;
// the window ticks it every 100 ms, holds the timer where the game waits,
// turns keys and clicks into choices and paints the scene the model keeps.
#include <QDialog>
#include <QImage>
#include <array>
#include <memory>
#include <vector>

#include "games/GameSounds.h"
#include "games/penalty/PenaltyKick.h"

class QCheckBox;
class QTimer;

namespace pm::games {

class GameHubWindow;

// Modal results of a game window, as the caller reads them.
inline constexpr int kModalYes = 6;
inline constexpr int kModalNo = 7;

class PenaltyKickWindow : public QDialog {
  Q_OBJECT
 public:
  // options.oneKick: the soccer's single penalty (caption "ＰＫ", the kicking
  // side and the two players set by the caller).
  PenaltyKickWindow(GameHubWindow& hub, PKOptions options, QWidget* parent = nullptr);
  ~PenaltyKickWindow() override;

  PenaltyKick& Model() { return *model_; }
  const QImage& Scene() const { return scene_; }
  // Runs n ticks at once, without the holds (shots, tests).
  void RunTicks(int n);
  // One tick of tickTimer.
  void Tick();

  QWidget* scenePanel = nullptr;
  QCheckBox* showChoiceBox = nullptr;
  QTimer* tickTimer = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PreparePKSprites();
  void DrawPKScene();
  void EndGame();
  void Hold(int ms);

  GameHubWindow& hub_;
  GameSounds sounds_;
  std::unique_ptr<PenaltyKick> model_;
  QImage scene_, background_, clouds_, goal_;
  std::array<QImage, 2> ball_;
  std::vector<QImage> imlA_, imlB_, imlEffect_, imlFire_, imlMyChara_;
  std::array<QImage, 2> sheets_;
  QString shownCaption_;
  bool started_ = false;
  bool paused_ = false;
  bool ended_ = false;
  bool contestCaption_ = false;
  // One pending key and one pending click are dropped after each set-up.
  bool dropKey_ = false, dropClick_ = false;
};

// Makes the penalty kick the hub's game 1.
void RegisterPenaltyKick();

// The single penalty of a soccer match: the window with the caption "ＰＫ",
// `side` kicking (0 the player's team; that side's goal is Yes), the players
// `ownPicture` and `oppPicture` of the sheets, its left edge at `left`.
struct OneKickResult {
  bool yes = false;  // the kicking side scored
  int KickDir = 0;   // where the ball went (after a deflection)
  int AimedDir = 0;  // where it was aimed
  int KeeperDir = 0;
};
OneKickResult PlayOneKick(GameHubWindow& hub, int side, int ownPicture, int oppPicture, int left,
                          QWidget* owner = nullptr);

}  // namespace pm::games
