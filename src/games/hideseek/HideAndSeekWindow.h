#pragma once
// "かくれんぼ対決": hide and seek's window on the quick-game frame (it has no
// option list and no automatic play). The model HideAndSeek plays; the
// window ticks it every 100 ms, turns clicks and keys into the player's
// choice of place and paints the scene: the field with its numbered covers,
// the characters with shadows and footprints, the birds, the warp mark, the
// talk balloons and the reveal.
#include <QImage>
#include <array>
#include <memory>
#include <vector>

#include "games/hideseek/HideAndSeek.h"
#include "games/quickframe/QuickGameWindow.h"

class QPainter;

namespace pm::games {

class HideAndSeekWindow : public QuickGameWindow {
  Q_OBJECT
 public:
  explicit HideAndSeekWindow(GameHubWindow& hub, QWidget* parent = nullptr);
  ~HideAndSeekWindow() override;

  HideAndSeek& Model() { return *model_; }
  // The seeker is painted (its sheet was found).
  bool SeekerShown() const { return !imlC_.empty(); }
  bool BirdsShown() const { return !bird_.isNull(); }

 protected:
  void StartGame() override;
  QuickTick TickGame() override;
  void DrawScene() override;
  bool InOpening() const override { return model_->Opening; }
  int ResultCode() override { return model_->ResultCode(); }
  std::string ResultDigits() override { return model_->HideAndSeekResultDigits(0); }
  bool Won() const override { return model_->Won(); }
  void OptionAccepted(int) override {}
  bool GameKey(QKeyEvent* event) override;
  void SceneMouseDown(QMouseEvent* event) override;

 private:
  void PrepareHideAndSeekSprites();
  void DrawCover(QPainter& p, int place, QRect rect, bool number);
  void DrawActor(QPainter& p, int i, bool sprite);
  void DrawActorSprite(QPainter& p, int i);
  void DrawHideAndSeekBalloon(QPainter& p, int actor, int x, int y, const QString& text);
  const std::vector<QImage>& ListOf(int actor) const;

  std::unique_ptr<HideAndSeek> model_;
  std::array<QImage, 2> sheets_;
  QImage seekerSheet_, bird_, flower1_, flower2_, warp_;
  std::vector<QImage> imlA_, imlB_, imlC_, imlLargeA_, imlLargeB_, imlSmallA_, imlSmallB_;
  std::vector<QImage> imlMyChara_, imlFire_, imlEffect_;
};

// Makes hide and seek the hub's game 2.
void RegisterHideAndSeek();

}  // namespace pm::games
