#pragma once
// "バージョン情報": the program's picture, version, the note on newer
// versions, the contest state line and the site link. Made once at start-up
// and shown modally by a right click on "終 了" (or <Shift>+<F1>).
#include <functional>

#include "about/AboutTexts.h"
#include "foundation/controls/KeyPreviewDialog.h"

class QLabel;
class QPushButton;

namespace pm {

class ColumnLabel;

class AboutBox : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit AboutBox(QWidget* owner = nullptr);

  // Fills the labels as the close button's right click does.
  void Fill(const AboutTexts& texts);

  QLabel* programPicture = nullptr;
  QLabel* lbVersion = nullptr;
  QLabel* lbNewVer = nullptr;
  ColumnLabel* lbWeb = nullptr;
  QLabel* lbAboutMes = nullptr;
  QLabel* lbSystem = nullptr;
  QPushButton* btOK = nullptr;

  // Opens the site (the main window's OpenWebPage with the built-in browser
  // where allowed and the title "ぺるもらランド").
  std::function<void()> openSite;
  std::function<void()> ShowHelp;

  void lbWebClick();

  // The program's picture, drawn.
  static QImage ProgramPicture(int size);

 protected:
  bool FormKey(QKeyEvent* event, QObject* target) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace pm
