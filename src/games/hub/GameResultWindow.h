#pragma once
// "ゲーム対決": the result window of every game. Both characters, cheering or
// downcast, the headline and the best-of-three score, the code of the result
// and, after baseball and soccer, a link into the game window that is still
// open behind it. Showing hands a decided result to the records.
#include <QDialog>
#include <QImage>
#include <string>
#include <vector>

#include "games/GameBooking.h"

class QPushButton;
class QTimer;

namespace pm::games {

class GameHubWindow;

class GameResultWindow : public QDialog {
  Q_OBJECT
 public:
  explicit GameResultWindow(GameHubWindow& hub, QWidget* parent = nullptr);

  // Filled for each report: by the game (which players of the sheets) and
  // by the booking.
  int MyPlayerIndex = 0;
  int OpponentPlayerIndex = 0;
  int ShownKind = 0;
  int Outcome = 0;
  std::string Headline;
  std::string Subline;
  std::string CodeText;
  void SetFields(const ResultWindowFields& fields);

  // The scene as last drawn.
  const QImage& Scene() const { return scene_; }
  const std::string& LinkText() const { return linkText_; }
  QRect LinkRect() const { return linkRect_; }
  bool LinkHot() const { return linkHot_; }
  long TickCount() const { return tickCount_; }
  // Where the headline's text was drawn (its top), for tests.
  int HeadlineY() const;

  // One tick of animationTimer: draws a scene and counts it.
  void AnimationTick();

  QWidget* scenePanel = nullptr;
  QPushButton* btClose = nullptr;
  QTimer* animationTimer = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PrepareSprites();
  void DrawScene();
  void LinkClicked();

  GameHubWindow& hub_;
  QImage scene_;
  std::vector<QImage> imlA_, imlB_, imlEffect_, imlFire_;
  QImage backgrounds_[3];
  std::string linkText_;
  QRect linkRect_;
  bool linkHot_ = false;
  QPoint codePos_;
  long tickCount_ = 0;
};

}  // namespace pm::games
