#pragma once
// "選手画像の調節": moves the glove, the bat and the held ball of each team's
// figures until they sit in the hands. Page 0 is the own team, page 1 the
// opponent; nine pictures per page (the glove on frames 0-3, the bat, the
// ball on frames 0-3), two arrow controls, "最初に戻す" and "相手に合わせる".
// Only OK takes the offsets over.
#include <QDialog>
#include <QImage>
#include <array>
#include <vector>

#include "ballgames/baseball/BaseballField.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace pm::baseball {

// An arrow control of the dialog: a position from -100 to 100 stepped by
// its increment (the vertical one steps by -1, so that up moves up).
class ArrowControl : public QWidget {
  Q_OBJECT
 public:
  ArrowControl(Qt::Orientation orientation, int increment, QWidget* parent);
  int Position() const { return position_; }
  void SetPosition(int p) { position_ = std::clamp(p, -100, 100); }
  // One step: +1 the right or up arrow, -1 the left or down arrow.
  void Step(int direction);
  QToolButton* less = nullptr;  // left or down
  QToolButton* more = nullptr;  // right or up
  int Increment() const { return increment_; }

 signals:
  void Clicked();

 private:
  int position_ = 0;
  int increment_;
};

class PlayerPictureAdjustDialog : public QDialog {
  Q_OBJECT
 public:
  // frames[t]: the team's sprite list (2F right-facing then mirrored) and
  // F, the first mirrored frame; team 0 is the own team.
  PlayerPictureAdjustDialog(const std::array<PictureOffsets, 2>& offsets,
                            const std::array<std::vector<QImage>, 2>& frames,
                            const std::array<int, 2>& firstMirrored, QWidget* parent = nullptr);

  std::array<PictureOffsets, 2> Offsets() const { return offsets_; }
  int SelectedTeam() const { return team_; }
  int SelectedPicture() const { return picture_; }
  const QImage& Picture(int team, int k) const { return pictures_[team][k]; }

  void pc1Change();
  void rbClick(int team, int k);
  void imClick(int team, int k);
  void udClick(int team);
  void btInitClick(int team);
  void btSameClick(int team);

  QTabWidget* pageTabs = nullptr;
  std::array<std::array<QRadioButton*, 9>, 2> rb{};
  std::array<std::array<QLabel*, 9>, 2> im{};
  std::array<ArrowControl*, 2> udHorizontal{};
  std::array<ArrowControl*, 2> udVertical{};
  std::array<QPushButton*, 2> btInit{};
  std::array<QPushButton*, 2> btSame{};
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;
  QLabel* statusLine = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  PixelPoint& Item(int team, int k);
  void DrawPicture(int team, int k, bool selected);
  bool ArrowKey(int key);

  std::array<PictureOffsets, 2> offsets_, initial_;
  std::array<std::array<QImage, 4>, 2> frames_;
  std::array<QImage, 2> gloves_;
  QImage bat_, ball_;
  std::array<std::array<QImage, 9>, 2> pictures_;
  int team_ = 0, picture_ = 0;
};

}  // namespace pm::baseball
