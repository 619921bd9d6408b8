#pragma once
// "テストの感想": a registered player rates the current test with one to five
// stars and a comment, sends both to the web service (where they show on the
// test's introduction page) and may open that page. Six of the mascot
// children cheer above the form with random star texts while it is open.
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <functional>
#include <string>

#include "exchange/WebServiceExchange.h"
#include "foundation/progress/ProgressWindow.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QFrame;
class QTimer;

namespace pm {

class NationalContest;

class FeedbackWindow : public QDialog {
  Q_OBJECT
 public:
  explicit FeedbackWindow(NationalContest& contest, QWidget* parent = nullptr);
  ~FeedbackWindow() override;

  // The main window's preparation before showing: fonts, colours, the test's
  // file name, no rating, an empty comment and the first animation frame.
  void Prepare(const QString& fontName, const QString& testFileName);

  void bbSendRatingClick();
  void btShowWebInfoClick();
  void cheerTimerTick();
  void starsLabelClick(int tag);

  // The rating chosen: 5 … 1, 0 for "今はつけない".
  int Stars() const;
  bool Sending() const { return exchange_.Running(); }
  WebServiceExchange& Exchange() { return exchange_; }
  ProgressWindow* ProgressBox() const { return progress_.data(); }
  // The last animation frame.
  const QImage& Frame() const { return frame_; }

  QLabel *commentCaption = nullptr, *ratingCaption = nullptr, *titleCaption = nullptr,
         *reflectionNote = nullptr, *partialSendNote = nullptr;
  QLabel* lbTestName = nullptr;
  QPlainTextEdit* commentMemo = nullptr;
  QFrame* ratingPanel = nullptr;
  QLabel *fiveStarsLabel = nullptr, *fourStarsLabel = nullptr, *threeStarsLabel = nullptr,
         *twoStarsLabel = nullptr, *oneStarLabel = nullptr;
  QRadioButton *fiveStarsRadio = nullptr, *fourStarsRadio = nullptr, *threeStarsRadio = nullptr,
               *twoStarsRadio = nullptr, *oneStarRadio = nullptr, *noRatingRadio = nullptr;
  QPushButton* bbSendRating = nullptr;
  QPushButton* bbShowWebInfo = nullptr;
  QPushButton* btClose = nullptr;
  QLabel* bannerImage = nullptr;
  QTimer* cheerTimer = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Ended();
  void CloseProgressWindow();

  NationalContest& contest_;
  WebServiceExchange exchange_;
  QPointer<ProgressWindow> progress_;
  QImage background_;
  QImage frame_;
};

// The background of the animation, drawn by the program: a sky with a
// meadow, and a stage laid on it at (18, 16).
QImage FeedbackBackground();

}  // namespace pm
