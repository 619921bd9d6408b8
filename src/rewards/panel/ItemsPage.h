#pragma once
// The items page of the rest-time panel (tab `tsFruit`): the ranking memo
// `memoFruit` (the main screen's), the views "現在" / "積算", the kind label
// and picture, the chance "確率" with numerator and denominator, the item
// cells on `imFruitBack` with the points label, and the page buttons.
#include <QImage>
#include <QRect>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "rewards/ItemRanking.h"

class QLabel;
class QPainter;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class QWidget;

namespace pm {

struct ItemsPageHost {
  std::function<RestTimeState&()> state;
  std::function<ItemRankingState&()> ranking;
  std::function<const ItemTables&()> tables;
  std::function<int()> pageSize;                      // "ニュース表示数"
  std::function<std::vector<QImage>()> itemPictures;  // imlFruit
  std::function<std::string()> fontName;
  // The world trip's frame of the picture (the children, the talk and the
  // flash news), after a click on a cell or on the big item picture.
  std::function<void()> showTripNews;
};

class ItemsPage {
 public:
  ItemsPage(QWidget* page, QPlainTextEdit* memoFruit, ItemsPageHost host);

  void ShowItemRanking(int kind, int step);
  void DrawItemCell(int kind);
  void UpdateItemPointsLabel();
  void memoFruitClick();
  void lbFruRateClick();
  void imFruitBackMouseDown(QPoint at);
  void imFruitMouseDown();
  void rbFruitClick();
  void rbFruitTotalClick();
  void spbtnFruUpClick();
  void spbtnFruDownClick();
  // The features that join later plug their hooks in here.
  ItemsPageHost& Host() { return host_; }

  // The page's background (BasePicture) and a still frame of the cells,
  // drawn again.
  void RedrawCells();
  // The cells of one frame of the picture for a map tick: the items' two
  // pictures in turn or, at the god level, "神レベル", the points, and the
  // blinking frame round the chosen kind (`advance`: its counter goes on,
  // and ends after six frames).
  void PaintCells(QPainter& p, int mapTick, bool advance);
  // The background with the cells of a map tick's frame painted over it
  // (as PaintCells paints them, without the blinking frame), kept while the
  // pictures, captions and font it is drawn from stay the same.
  const QImage& CellsPicture(int mapTick);
  // The blinking frame of PaintCells alone.
  void PaintHighlight(QPainter& p, bool advance);
  // The kind the ranking shows (16, the points, when none).
  int ShownKind() const;
  // Where the frame shows the counts: each kind's caption under its picture
  // and the points strip. The children's talk keeps clear of them.
  std::vector<QRect> CountRects() const;

  QWidget* tsFruit;
  QPlainTextEdit* memoFruit;
  QRadioButton* rbFruit;
  QRadioButton* rbFruitTotal;
  QLabel* lbFruit;
  QLabel* imFruit;
  QLabel* lbFruRate;
  QLabel* lbSi;
  QLabel* lbSlash;
  QLabel* lbBo;
  QLabel* imFruitBack;
  QToolButton* spbtnFruUp;
  QToolButton* spbtnFruDown;

  // The cells: rectangles in imFruitBack per kind 0-16, captions per kind.
  std::array<QRect, 17> CellRects;
  std::array<std::string, 17> CellCaptions;
  std::array<QImage, 17> CellPictures;   // `Picture` (16: the points label)
  std::array<QImage, 17> CellPictures2;  // `Picture2`, the item's second frame
  QImage BasePicture;
  int ItemHighlight = 0;  // frames of the blinking frame round the chosen kind, 0 none
  ItemRankingPage LastPage;

 private:
  void PaintCellContents(QPainter& p, int mapTick);
  // What a kept CellsPicture was drawn from.
  struct CellsKey {
    std::vector<qint64> pictures;
    std::array<std::string, 17> captions;
    std::array<QRect, 17> rects;
    std::string font;
    int width = 0;
    int variant = 0;
    bool operator==(const CellsKey&) const = default;
  };
  CellsKey CellsKeyOf(int mapTick);
  ItemsPageHost host_;
  std::array<CellsKey, 2> cellsKeys_;
  std::array<QImage, 2> cellsPictures_;  // the two pictures of the items in turn
};

// The caret line of a plain text edit and the selection of line n with its
// line break (`SelectMemoLine`).
void SelectMemoLine(QPlainTextEdit& memo, int line);

}  // namespace pm
