#pragma once
// The practice-end window "練習完了" / "まちがい終了": a banner of three centred
// lines and a row of mascot pictures, shown modally when a practice run is
// completed (the pictures switch between two frames every 600 ms, two
// trophies at the best level) or when a test-mode run ends on a wrong answer
// (fuchsia, the mascots with tear drops, still).
#include <QDialog>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;

namespace pm {

// What the run decided for the window (ShowPracticeEnd).
struct PracticeEndView {
  bool completed = true;  // false: the wrong-answer end
  std::string caption;
  std::string heading;
  std::string line2;
  std::string line3;
  int level = 1;  // 1..6 for a completed practice
};

// The level of a completed practice from its first-try hits and attempted
// positions: 100 % → 6, 95-99 → 5, 85-94 → 4, 75-84 → 3, 60-74 → 2, else 1
// (1 when nothing was attempted).
int PracticeLevel(int right, int attempted);
// The texts of a completed practice ("正解率 " + the clock text, "%d問正解/%d問")
// and of the wrong-answer end.
PracticeEndView CompletedPracticeView(const std::string& clockText, int right, int attempted);
PracticeEndView WrongAnswerEndView();

// (No Q_OBJECT: no signals or slots of its own.)
class PracticeEndWindow : public QDialog {
 public:
  explicit PracticeEndWindow(QWidget* parent = nullptr);

  // Fills the window for one showing: the font name, the background of the
  // banner, the texts and the two frames from the mascot pictures
  // (`mascots`: 70 x 70 pictures, at least 12; missing ones stay empty).
  // `draw` gives the random 0 or 1 of the wrong-answer pictures.
  void Prepare(const PracticeEndView& view, const std::string& fontName, const QColor& background,
               const std::vector<QImage>& mascots, const std::function<int(int)>& draw);
  // Paints once and shows the window modally (or hands it to ShowHook).
  void ShowPrepared();

  // One tick of the animation (also the first painting).
  void frameTimerTick();
  void btCloseClick();

  // Instead of the modal showing, for tests: the window is prepared and
  // painted, the hook may look at it and close it.
  static std::function<void(PracticeEndWindow&)>& ShowHook();
  // The shared key-up handler of the main window.
  std::function<void(int key, Qt::KeyboardModifiers)> formKeyUp;

  QImage Banner;
  QImage Frames[2];
  std::string Heading, Line2, Line3;
  int Level = 1;     // the window's Tag
  int FrameTag = 0;  // the timer's Tag
  QTimer* frameTimer = nullptr;
  QLabel* bannerImage = nullptr;
  QPushButton* btClose = nullptr;
  QImage imTrophy;
  QImage imTears;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QFont bannerFont_;
  QColor brush_ = Qt::white;
};

// The trophy (35 x 58) and the tear drop (20 x 30), drawn by the program.
QImage DrawTrophyPicture();
QImage DrawTearDropPicture();

}  // namespace pm
