#pragma once
// The splash: the first window on the screen, borderless, on top of the
// others and cut to the shape of its picture. The start splash shows while
// the main window is created and goes when the main window takes over; the
// closing splash shows the closing picture when the program ends.
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <vector>

class QPainter;

namespace pm {

class TestRunServices;

// The window region of every pixel of a 32-bit picture whose colour differs
// from the key: one rectangle per run of such pixels in a row. Empty for a
// picture of key pixels only.
QRegion BitmapToRegion(const QImage& picture, QRgb key);
// The runs themselves, row by row from the top (right and bottom exclusive).
std::vector<QRect> BitmapRuns(const QImage& picture, QRgb key);

class SplashScreen : public QWidget {
  Q_OBJECT
 public:
  enum class Kind { Start, Closing };
  // shuffle: the test runs' ShuffleDataList (the order of the six characters).
  explicit SplashScreen(Kind kind, TestRunServices* shuffle = nullptr);
  ~SplashScreen() override;

  // The picture with its characters, as the window shows it; the window's
  // shape is cut from it.
  QImage Picture() const;

  // True once <F4> on the splash was answered Yes: the program ends as soon
  // as its message loop starts.
  static bool QuitRequested();
  static void ResetQuitRequested();

  // Lets the splash go 200 ms from now (it is released with the next
  // pending events); also when it loses activation.
  void ReleaseSoon();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // Draws the characters not yet in the picture.
  void DrawCharacters(QPainter& p) const;
  // The window's shape: the pixels of the picture with its characters that
  // are not of the key colour.
  QRegion Shape() const;
  static const QImage& CharacterFrames();
  static QRect FrameRect(int frame);

  // The picture under the characters of `characters_`.
  QImage picture_;
  struct Character {
    QPoint at;
    int frame;  // of BuiltSplashCharacterFrames
  };
  std::vector<Character> characters_;
  bool releasing_ = false;
};

// The last splash made (none before the first), like the program's global
// splash reference. Not owned by any other object.
extern SplashScreen* SplashWindow;

}  // namespace pm
