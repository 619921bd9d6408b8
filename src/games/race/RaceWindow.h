#pragma once
// "かけっこ対決": the foot race's window on the quick-game frame. The model
// FootRace runs the race; the window ticks it every 80 ms (120 ms once the
// winner is known), turns clicks on the signs and the keys 1 and 2 into
// picks and paints the scene the model keeps.
#include <QImage>
#include <memory>
#include <vector>

#include "games/quickframe/QuickGameWindow.h"
#include "games/race/FootRace.h"

class QComboBox;
class QLabel;

namespace pm::games {

class RaceWindow : public QuickGameWindow {
  Q_OBJECT
 public:
  explicit RaceWindow(GameHubWindow& hub, QWidget* parent = nullptr);
  ~RaceWindow() override;

  FootRace& Model() { return *model_; }

  QLabel* distanceCaption = nullptr;
  QComboBox* cobRun = nullptr;

 protected:
  void StartGame() override;
  QuickTick TickGame() override;
  void DrawScene() override;
  bool InOpening() const override { return model_->Opening(); }
  int ResultCode() override { return model_->ResultCode(); }
  std::string ResultDigits() override { return model_->RunResultDigits(0); }
  bool Won() const override { return model_->Won(); }
  void OptionAccepted(int index) override { model_->ChooseOption(index); }
  bool GameKey(QKeyEvent* event) override;
  void SceneMouseDown(QMouseEvent* event) override;

 private:
  void PrepareRunSprites();
  void DrawRunner(QPainter& p, int side);

  std::unique_ptr<FootRace> model_;
  QImage background_, goal_, photoWin_, photoLoss_;
  std::array<QImage, 2> signs_;
  std::array<QImage, 2> sheets_;
  std::vector<QImage> imlA_, imlB_, imlMyChara_, imlFire_, imlEffect_;
  bool signsPainted_ = false;
};

// Makes the foot race the hub's game 3.
void RegisterFootRace();

}  // namespace pm::games
