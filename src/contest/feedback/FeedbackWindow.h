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

  void bbHyoukaClick();
  void btShowWebInfoClick();
  void Timer1Timer();
  void Label6Click(int tag);

  // The rating chosen: 5 … 1, 0 for "今はつけない".
  int Stars() const;
  bool Sending() const { return exchange_.Running(); }
  WebServiceExchange& Exchange() { return exchange_; }
  ProgressWindow* ProgressBox() const { return progress_.data(); }
  // The last animation frame.
  const QImage& Frame() const { return frame_; }

  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
  QLabel* lbTestName = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr;
  QRadioButton *rb5 = nullptr, *rb4 = nullptr, *rb3 = nullptr, *rb2 = nullptr, *rb1 = nullptr, *rb0 = nullptr;
  QPushButton* bbHyouka = nullptr;
  QPushButton* bbShowWebInfo = nullptr;
  QPushButton* btClose = nullptr;
  QLabel* Image1 = nullptr;
  QTimer* Timer1 = nullptr;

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
