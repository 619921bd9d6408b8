#pragma once
// The roulette chance window "ルーレットチャンス": the pupil picks a challenge
// (rank-up or straight) and one of the item kinds drawn in this run, then
// starts and stops the marker that runs over the item towers of the title
// pictures. A wheel of the item kinds turns with the marker so the spin is
// seen in the window too.
#include <QDialog>
#include <QImage>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "rewards/roulette/RouletteSpin.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace pm {

// The wheel: ten segments in the kinds' colours with their pictures, a
// pointer at the top, turned by the spin.
class RouletteWheel : public QWidget {
 public:
  explicit RouletteWheel(QWidget* parent);
  std::vector<QImage> pictures;  // one per kind
  double angle = 0;              // degrees
  bool lit = false;              // the pointer glows at the end of a spin

 protected:
  void paintEvent(QPaintEvent*) override;
};

struct RouletteWindowHost {
  std::function<std::string()> fontName;
  std::function<std::vector<QImage>()> itemPictures;  // imlFruit: kind x 2 + phase
  RandomBelow random;
  std::function<int()> bonusAmount;  // the first number of "ルーレットボーナス条件"
  // The application's key tracking: Enter or Space down now.
  std::function<bool()> enterOrSpaceDown;
  // The main window's key-up handler and the help page.
  std::function<void(int key, Qt::KeyboardModifiers)> mainKeyUp;
  std::function<void()> showHelp;
};

inline constexpr const char* kNoRouletteHint =
    "以後，ルーレットチャンスが出現しないようにします。 ※元に戻すには，［プレイヤー選択］で一度退出して，もう一度［プレイヤー選択］して下さい。";

class RouletteWindow : public QDialog {
 public:
  RouletteWindow(QWidget* mainWindow, RouletteWindowHost host);
  ~RouletteWindow() override;

  // The spin this window drives (the chance's), and the timer `tmRoulette`
  // of the main window (owned here; tests step the spin without it).
  void SetSpin(RouletteSpin* spin) { spin_ = spin; }
  QTimer* tmRoulette() const { return tmRoulette_; }
  // One `tmRoulette` event: a tick of the spin with its sounds, labels and
  // buttons.
  void tmRouletteTimer();
  // `PrepareRouletteSpin`'s share of the window.
  void PrepareSpin();
  // Puts every item button off, then on for the kinds present in a slot in
  // use (the run's first showing).
  void EnableDrawnKinds(const ItemBoard& board);

  void FormShow();
  void btStartClick();
  void btStartMouseUp() { stillHeld_ = false; }
  void btCloseClick();
  void itemButtonClick();
  void challengeButtonClick();

  QLabel* lbTitle;
  QWidget* pnBtns;
  QToolButton* sbRankUpChallenge;
  QToolButton* sbStraightChallenge;
  std::array<QToolButton*, 10> sb{};
  QLabel* messageLine1;
  QLabel* messageLine2;
  QLabel* lbBonus;
  QPushButton* btStart;
  QPushButton* btClose;
  QCheckBox* cbNoRoulette;
  QLabel* lbNoRoulette;
  RouletteWheel* wheel;

  // The chances shown since the run (the window's Tag).
  int ChanceTag = 0;
  // The straight multiplier of this chance (for the bonus label).
  int StraightMultiplier = 2;
  // Set by the close: the extra chances are forfeited (closed before
  // "スタート").
  bool ForfeitExtra = false;
  // The final-item box and the rank-up's new button are reported here.
  std::function<void(const RouletteTick&)> spinEnded;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  void DrawItemButton(int kind, bool enabled);
  void RefreshChallengeLabels();
  QFont MainFont(int size) const;
  RouletteWindowHost host_;
  RouletteSpin* spin_ = nullptr;
  QTimer* tmRoulette_ = nullptr;
  bool stillHeld_ = false;
  std::array<QImage, 10> buttonPictures_;
};

}  // namespace pm
