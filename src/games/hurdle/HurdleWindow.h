#pragma once
// "ハードル対決": the hurdle race's window on the quick-game frame. The model
// HurdleRace runs the race; the window ticks it every 50 ms, turns a click
// or Enter into a jump and paints the scrolling track, the hurdles with
// their state bars, the runners and the cheering characters.
#include <QImage>
#include <array>
#include <memory>
#include <vector>

#include "games/hurdle/HurdleRace.h"
#include "games/quickframe/QuickGameWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace pm::games {

class HurdleWindow : public QuickGameWindow {
  Q_OBJECT
 public:
  explicit HurdleWindow(GameHubWindow& hub, QWidget* parent = nullptr);
  ~HurdleWindow() override;

  HurdleRace& Model() { return *model_; }

  QLabel* hurdlesCaption = nullptr;
  QComboBox* cobHurMax = nullptr;
  QCheckBox* cbAuto = nullptr;

 protected:
  void StartGame() override;
  QuickTick TickGame() override;
  void DrawScene() override;
  bool InOpening() const override { return model_->Opening(); }
  int ResultCode() override { return model_->ResultCode(); }
  std::string ResultDigits() override { return model_->FinalDigits(); }
  bool Won() const override { return model_->Won(); }
  void OptionAccepted(int index) override { model_->ChooseOption(index); }
  void AutoChanged(bool on) override { model_->SetAuto(on); }
  bool GameKey(QKeyEvent* event) override;
  void SceneMouseDown(QMouseEvent* event) override;

 private:
  void DrawHurdles(QPainter& p);
  void DrawRunner(QPainter& p, int side);

  std::unique_ptr<HurdleRace> model_;
  std::array<QImage, 2> sheets_;
  QImage lanes_, start_, goalEnd_, goal_, photoWin_, photoLoss_;
  std::array<QImage, 2> standing_, knocked_, flowers_;
  std::vector<QImage> imlA_, imlB_, imlMyChara_, imlFire_, imlEffect_;
};

// Makes the hurdle race the hub's game 6.
void RegisterHurdleRace();

}  // namespace pm::games
