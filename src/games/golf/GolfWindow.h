#pragma once
// "ゴルフ対決": golf's window on the quick-game frame. The model GolfMatch
// plays the match; the window ticks it every 100 ms, turns the mouse and the
// aiming keys into the player's aim and paints the green, the hills, the
// cup, the aim line, the ball, the two sides and the cheering characters.
#include <QImage>
#include <array>
#include <memory>
#include <vector>

#include "games/golf/GolfMatch.h"
#include "games/quickframe/QuickGameWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace pm::games {

class GolfWindow : public QuickGameWindow {
  Q_OBJECT
 public:
  explicit GolfWindow(GameHubWindow& hub, QWidget* parent = nullptr);
  ~GolfWindow() override;

  GolfMatch& Model() { return *model_; }

  QLabel* holesCaption = nullptr;
  QComboBox* cobHoleNum = nullptr;
  QCheckBox* cbAuto = nullptr;

 protected:
  void StartGame() override;
  QuickTick TickGame() override;
  void DrawScene() override;
  bool InOpening() const override { return model_->Opening; }
  int ResultCode() override { return model_->ResultCode(); }
  std::string ResultDigits() override { return model_->GolfResultDigits(0); }
  bool Won() const override { return model_->Won(); }
  void OptionAccepted(int index) override { model_->ChooseOption(index); }
  void AutoChanged(bool on) override { model_->SetAuto(on); }
  bool GameKey(QKeyEvent* event) override;
  void SceneMouseDown(QMouseEvent* event) override;
  void SceneMouseMove(QMouseEvent* event) override;
  void SceneMouseUp(QMouseEvent* event) override;

 private:
  std::unique_ptr<GolfMatch> model_;
  std::array<QImage, 2> sheets_;
  QImage green_, goal_, putter_, quiet_, flag_;
  std::array<QImage, 2> mounts_;
  std::array<QImage, 2> ball_;
  std::vector<QImage> imlA_, imlB_, imlMyChara_, imlFire_, imlEffect_;
};

// Makes golf the hub's game 4.
void RegisterGolf();

}  // namespace pm::games
