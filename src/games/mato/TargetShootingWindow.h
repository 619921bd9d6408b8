#pragma once
// "まと当て対決": the target kick's window on the quick-game frame. The model
// TargetKick plays; the window ticks it every 100 ms, turns a click or Enter
// into a kick and paints the lawn, the ring mark, the targets, the balls in
// their arcs, the kickers, the spectators and the scores.
#include <QImage>
#include <array>
#include <memory>
#include <vector>

#include "games/mato/TargetKick.h"
#include "games/quickframe/QuickGameWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace pm::games {

class TargetShootingWindow : public QuickGameWindow {
  Q_OBJECT
 public:
  explicit TargetShootingWindow(GameHubWindow& hub, QWidget* parent = nullptr);
  ~TargetShootingWindow() override;

  TargetKick& Model() { return *model_; }

  QLabel* pointsCaption = nullptr;
  QComboBox* cobWinPoint = nullptr;
  QCheckBox* cbAuto = nullptr;

 protected:
  void StartGame() override;
  QuickTick TickGame() override;
  void DrawScene() override;
  bool InOpening() const override { return model_->Opening(); }
  int ResultCode() override { return model_->ResultCode(); }
  std::string ResultDigits() override { return model_->TargetKickResultDigits(0); }
  bool Won() const override { return model_->Won(); }
  void OptionAccepted(int index) override { model_->ChooseOption(index); }
  void AutoChanged(bool on) override { model_->SetAuto(on); }
  bool GameKey(QKeyEvent* event) override;
  void SceneMouseDown(QMouseEvent* event) override;

 private:
  std::unique_ptr<TargetKick> model_;
  std::array<QImage, 2> sheets_;
  QImage ring_, goal_;
  std::array<QImage, 2> flowers_;
  std::array<QImage, 4> targets_;
  std::array<std::array<QImage, 2>, 2> balls_;
  std::vector<QImage> imlA_, imlB_, imlMyChara_, imlFire_, imlEffect_;
};

// Makes the target kick the hub's game 5.
void RegisterTargetKick();

}  // namespace pm::games
