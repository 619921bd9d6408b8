#pragma once
// One numbered marker of the operation guide: a small framed window with its
// caption ("n/total" or "最後") over a number badge pointing at a control.
// The main window keeps fifteen (Tag 1-15); the guide makes each a child of
// the window whose control it points at. A click on the badge shows the
// step's text.
#include <QWidget>
#include <functional>
#include <string>

class QLabel;

namespace pm {

class GuideMarker : public QWidget {
  Q_OBJECT
 public:
  GuideMarker(int tag, QWidget* parent);

  int Tag() const { return tag_; }
  QString Caption() const { return caption_; }
  const std::string& StepText() const { return text_; }
  // The badge (clickable) and the hidden picture the text box shows as its
  // icon.
  QLabel* badgeImage = nullptr;
  QLabel* iconImage = nullptr;

  // Sets the marker up: caption "最後" when number equals total, else
  // "number/total"; picture kind + 4 × (number − 1); the mark "…" at the
  // kind's corner when there is a text.
  void ShowGuideMark(int number, int total, int kind, const std::string& text);
  // The text box of the marker: "操作案内 - " + caption, with the marker's
  // picture as its icon.
  void ShowGuideText();

  static constexpr int kWidth = 58;
  static constexpr int kTitleHeight = 17;
  static constexpr int kHeight = kTitleHeight + 44 + 4;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int tag_;
  QString caption_;
  std::string text_;
};

}  // namespace pm
