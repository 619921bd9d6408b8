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
};

class TItemsPage {
 public:
  TItemsPage(QWidget* page, QPlainTextEdit* memoFruit, ItemsPageHost host);

  void ShowItemRanking(int kind, int step);
  void DrawItemCell(int kind);
  void UpdateItemPointsLabel();
  void memoFruitClick();
  void lbFruRateClick();
  void imFruitBackMouseDown(QPoint at);
  void imFruitMouseDown();
  void rbFruitClick();
  void rbFruitSekiClick();
  void spbtnFruUpClick();
  void spbtnFruDownClick();
  // The whole picture of the cells, drawn again.
  void RedrawCells();

  QWidget* tsFruit;
  QPlainTextEdit* memoFruit;
  QRadioButton* rbFruit;
  QRadioButton* rbFruitSeki;
  QLabel* lbFruit;
  QLabel* imFruit;
  QLabel* lbFruRate;
  QLabel* lbSi;
  QLabel* Label2;
  QLabel* lbBo;
  QLabel* imFruitBack;
  QToolButton* spbtnFruUp;
  QToolButton* spbtnFruDown;

  // The cells: rectangles in imFruitBack per kind 0-16, captions per kind.
  std::array<QRect, 17> CellRects;
  std::array<std::string, 17> CellCaptions;
  std::array<QImage, 17> CellPictures;
  int Highlight = 0;
  ItemRankingPage LastPage;

 private:
  ItemsPageHost host_;
};

// The caret line of a plain text edit and the selection of line n with its
// line break (`SelectMemoLine`).
void SelectMemoLine(QPlainTextEdit& memo, int line);

}  // namespace pm
