#pragma once
// The news page of the rest-time panel (tab `tsNews`): the title picture
// `imNewsTitle`, the six filter boxes `cbNews1`-`cbNews6`, the buttons
// "更新", "すべて選択" and "すべてクリア", and the rich edit `reNews` that the
// main screen made. The page lists the news file newest first for the
// checked kinds; the title click jumps between the top and the current
// player's newest line.
#include <QImage>
#include <QSize>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QObject;
class QPushButton;
class QTextEdit;
class QWidget;

namespace pm {

struct RestTimeState;

// What the page needs of the main window.
struct NewsPageHost {
  // The rewards' state with the current player (the news cache lives there).
  std::function<RestTimeState&()> state;
  // "メインフォント名" of the settings.
  std::function<std::string()> fontName;
  // The mascot frames of the title (the main window's `imlAnime`); none:
  // mascots drawn in code.
  std::function<std::vector<QImage>()> mascots;
  // Leaves work to its first use when the window paints first
  // (MainWindowHost::AtFirstUse); when set, the title is drawn through it
  // (with the mascots and font of the page's making), or when the page is
  // shown first.
  std::function<void(std::function<void()>)> later;
};

class NewsPage {
 public:
  // Places the page's controls on `page` around `reNews`.
  NewsPage(QWidget* page, QTextEdit* reNews, NewsPageHost host);
  ~NewsPage();

  // Fills the page from the news file when it changed, then runs the title
  // click.
  void ShowNews();
  void btShowNewsClick();
  // Shared by "すべて選択" (Tag 1: all checked) and "すべてクリア" (Tag 0).
  void btNewsSelectAllClick(QObject* sender);
  void imNewsTitleClick();

  // The checked state of the six boxes in the order cbNews1..cbNews6.
  std::array<bool, 6> Boxes() const;

  QWidget* tsNews;
  QTextEdit* reNews;
  QLabel* imNewsTitle;
  std::array<QCheckBox*, 6> cbNews{};
  QPushButton* btShowNews;
  QPushButton* btNewsSelectAll;
  QPushButton* btNewsClearAll;

  // The title's two frames (frame 0 is shown).
  std::array<QImage, 2> TitleFrames;

 private:
  void MakeTitleFrames();
  void DrawTitleFrames(const std::vector<QImage>& mascots, const std::string& font);
  NewsPageHost host_;
  // The title's drawing held back (empty once done); those who run it hold
  // it weakly, so that a page gone before them is not reached.
  std::shared_ptr<std::function<void()>> heldBackTitle_;
  QObject* clickFilter_ = nullptr;
};

// Draws the news title frame i (0 or 1) of the given size.
QImage DrawNewsTitleFrame(QSize size, int frame, const std::vector<QImage>& mascots,
                          const std::string& fontName);

}  // namespace pm
