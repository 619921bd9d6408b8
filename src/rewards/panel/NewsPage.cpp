/*
 * Shows a news file as text under an animated-style title, with six check boxes that choose the
 * kinds of news. ShowNews reads the file again only when its age value differs from the one
 * remembered in the host's state, then hands over to imNewsTitleClick, which moves between the
 * player's line and the top. The check boxes alone change nothing on the screen; btShowNewsClick
 * forces the new reading that applies them. The title's two frames are drawn once, either in the
 * constructor or later, when the host or the page's first showing asks for them.
 */
#include "rewards/panel/NewsPage.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

#include "foundation/datastore/DataFileStore.h"
#include "rewards/News.h"
#include "rewards/RestPoints.h"
#include "rewards/RichEditJump.h"
#include "testrun/RunPictures.h"

namespace pm {

namespace {

// The page's first showing draws the title held back for after the
// window's first paint.
class NewsTitleOnShow : public QObject {
 public:
  NewsTitleOnShow(QObject* parent, std::function<void()> shown) : QObject(parent), shown_(std::move(shown)) {}
  // Works once: it takes itself off before the callback, so a further Show cannot run it again. It
  // uses deleteLater because it is still inside its own method. Returning false lets the page
  // handle the event as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      watched->removeEventFilter(this);
      shown_();
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> shown_;
};

// A click on the title picture runs the title click.
class ClickFilter : public QObject {
 public:
  ClickFilter(QObject* parent, std::function<void()> click) : QObject(parent), click_(std::move(click)) {}
  // A left press is swallowed after the callback; other events take their normal way.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      click_();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> click_;
};

// The news box follows the page's width (the page is as wide as the
// records panel the main window's size gives it).
class NewsWidthFilter : public QObject {
 public:
  NewsWidthFilter(QObject* parent, QWidget* edit) : QObject(parent), edit_(edit) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      // The 16 pixels are the margins of 8 on both sides. A page too narrow to leave any width
      // keeps the box as it was, and the height never changes here.
      const int width = static_cast<QWidget*>(watched)->width() - 16;
      if (width > 0) edit_->resize(width, edit_->height());
    }
    return false;
  }

 private:
  QWidget* edit_;
};

const char* const kTitleHint =
    "［ニュース］ … クリックするたびに，ニュースの先頭と，あなたの最新のニュースへ交互に移動します。　【ﾏｳｽ】クリック　【ｷｰﾎﾞｰﾄﾞ】<BackSpace>";
// The order must match kNewsBoxCaptions and kNewsBoxKinds, since the constructor reads all three
// with the same index.
const std::array<const char*, 6> kBoxHints = {
    "［テスト］ … テストの新記録や自己ベストのニュースを表示します。",
    "［ルーレット］ … ルーレットチャンスに成功したニュースを表示します。",
    "［アイテム］ … めずらしいアイテムやストレートを獲得したニュースを表示します。",
    "［宝探し］ … 世界一周★宝探しで宝を見つけたニュースを表示します。",
    "［トーナメント戦］ … トーナメント戦で優勝したニュースを表示します。",
    "［リーグ戦］ … リーグ戦の最終順位のニュースを表示します。"};

// One mascot drawn in code: a round face with ears, for a title without the
// main window's character pictures.
QImage DrawnMascot(int index) {
  QImage m(70, 70, QImage::Format_ARGB32_Premultiplied);
  // A new image has undefined pixels, so it is cleared before the face is drawn.
  m.fill(Qt::transparent);
  QPainter p(&m);
  p.setRenderHint(QPainter::Antialiasing);
  static const QColor kBody[] = {QColor(0xFF, 0xB0, 0x40), QColor(0x70, 0xC8, 0xFF), QColor(0xFF, 0x90, 0xC0),
                                 QColor(0x90, 0xE0, 0x70)};
  // The index must not be negative, as the remainder would be negative too. DrawNewsTitleFrame
  // passes 0 at the lowest.
  const QColor body = kBody[index % 4];
  p.setPen(QPen(body.darker(160), 2));
  p.setBrush(body);
  p.drawEllipse(QPointF(20, 16), 9, 9);
  p.drawEllipse(QPointF(50, 16), 9, 9);
  p.drawEllipse(QRectF(10, 14, 50, 46));
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(20, 34, 30, 22));
  p.setBrush(QColor(0x30, 0x20, 0x20));
  // Odd indexes have nearly closed eyes, 7 - 4 = 3 pixels high, and even ones have them open at 7.
  const int blink = index % 2;
  p.drawEllipse(QRectF(24, 28, 6, 7 - 4 * blink));
  p.drawEllipse(QRectF(40, 28, 6, 7 - 4 * blink));
  p.setBrush(QColor(0xE0, 0x40, 0x40));
  p.drawEllipse(QRectF(31, 40, 8, 6));
  return m;
}

// The image list's disabled look: grey, lighter.
QImage DisabledLook(const QImage& source) {
  // In this format the colours are not multiplied by the alpha, so the grey can be set while the
  // transparency stays exact.
  QImage img = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const int a = qAlpha(row[x]);
      // Halves the contrast and lifts it into the light half: black becomes 128, and white 128 +
      // 127 = 255.
      const int g = 128 + qGray(row[x]) / 2;
      row[x] = qRgba(g, g, g, a);
    }
  }
  return img;
}

}  // namespace

// Paints one title picture in layers: sky, text, mascots, border. `frame` is 0 or 1 here, and the
// two differ only in the height of the text and in the place and choice of the mascots.
QImage DrawNewsTitleFrame(QSize size, int frame, const std::vector<QImage>& mascots,
                          const std::string& fontName) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  {
    // The background: a morning sky with a band of newsprint.
    QPainter p(&img);
    // This painter lives in its own block so that it is finished before DrawOutlinedText receives
    // the image; an image takes only one active painter at a time.
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x9F, 0xD8, 0xFF));
    sky.setColorAt(1, QColor(0xFF, 0xF4, 0xD0));
    p.fillRect(img.rect(), sky);
    p.setPen(QColor(255, 255, 255, 150));
    // The slanted lines start one height to the left of the picture, as otherwise the upper left
    // corner would stay empty.
    for (int x = -size.height(); x < size.width(); x += 18)
      p.drawLine(x, size.height(), x + size.height(), 0);
  }
  QFont font(QString::fromStdString(fontName.empty() ? std::string("Sans") : fontName));
  // A title 46 high gives 46 * 5 / 8 = 28 pixels; very low ones stay at 12.
  font.setPixelSize(std::max(12, size.height() * 5 / 8));
  font.setBold(true);
  const std::string title = "ニュース";
  const int titleWidth = QFontMetrics(font).horizontalAdvance(QString::fromStdString(title));
  const int left = (size.width() - titleWidth) / 2;
  // Frame 1 sits 3 pixels higher than frame 0, which makes the title hop when the two alternate.
  const int top = std::max(0, (size.height() - QFontMetrics(font).height()) / 2) + 2 - 3 * frame;
  DrawOutlinedText(img, font, left, top, title, QColor(0xD0, 0x20, 0x20), QColor(0xFF, 0xFF, 0x40));
  // Three mascots at each side, hopping with the frames.
  QPainter p(&img);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const int side = std::max(16, size.height() - 4);
  auto mascot = [&](int index) {
    // The host's pictures are used in rotation, however many there are. The index must not be
    // negative here either, since the cast would turn it into a huge number.
    QImage m =
        mascots.empty() ? DrawnMascot(index) : mascots[static_cast<std::size_t>(index) % mascots.size()];
    return DisabledLook(m);
  };
  for (int j = 0; j < 3; ++j) {
    // Neighbours stand at opposite heights: frame 0 gives 2, 4, 2 and frame 1 gives 4, 2, 4.
    const int y = 2 + ((frame + j) % 2) * 2;
    // With a side of 42, the left mascots start 66, 114 and 162 pixels before the title, 6 apart
    // from each other.
    const int leftX = left - (side + 6) * j - side - 24;
    const int rightX = left + titleWidth + (side + 6) * j + 24;
    // Frame 0 uses the numbers 4, 2, 0 on the left and 6, 8, 10 on the right. Frame 1 uses one
    // more in each place, so each place alternates between two neighbouring pictures.
    p.drawImage(QRect(leftX, y, side, side), mascot(frame - 2 * j + 4));
    p.drawImage(QRect(rightX, y, side, side), mascot(frame + 2 * j + 6));
  }
  p.setPen(QColor(0x80, 0x60, 0x40));
  // Drawn one pixel smaller, because the outline would otherwise fall outside the right and bottom
  // edges.
  p.drawRect(img.rect().adjusted(0, 0, -1, -1));
  return img;
}

// Builds the widgets round a text box made elsewhere. The filters and connections hold a bare
// `this`, so the object must not move while the widgets can send events. The news itself is not
// read here; that waits for ShowNews.
NewsPage::NewsPage(QWidget* page, QTextEdit* edit, NewsPageHost host)
    : tsNews(page), reNews(edit), host_(std::move(host)) {
  const int width = 628;
  imNewsTitle = new QLabel(tsNews);
  imNewsTitle->setObjectName(QStringLiteral("imNewsTitle"));
  imNewsTitle->setGeometry(8, 4, width, 46);
  imNewsTitle->setCursor(Qt::PointingHandCursor);
  imNewsTitle->setStatusTip(QString::fromUtf8(kTitleHint));
  imNewsTitle->setToolTip(QString::fromUtf8(kTitleHint));
  clickFilter_ = new ClickFilter(imNewsTitle, [this] { imNewsTitleClick(); });
  imNewsTitle->installEventFilter(clickFilter_);

  for (int b = 0; b < 6; ++b) {
    auto* box = new QCheckBox(QString::fromUtf8(kNewsBoxCaptions[static_cast<std::size_t>(b)]), tsNews);
    box->setObjectName(QStringLiteral("cbNews%1").arg(b + 1));
    box->setProperty("tag", kNewsBoxKinds[static_cast<std::size_t>(b)]);
    // All kinds start out chosen. No signal is connected to the boxes, so a change waits for the
    // update button.
    box->setChecked(true);
    // Room for the longest caption ("トーナメント戦") beside each box.
    box->setGeometry(8 + b * 140, 54, 136, 22);
    box->setStatusTip(QString::fromUtf8(kBoxHints[static_cast<std::size_t>(b)]));
    cbNews[static_cast<std::size_t>(b)] = box;
  }

  reNews->setParent(tsNews);
  reNews->setGeometry(8, 80, std::max(width, tsNews->width() - 16), 250);
  reNews->setReadOnly(true);
  // A line longer than the box goes on below it: none is cut at the edge.
  reNews->setLineWrapMode(QTextEdit::WidgetWidth);
  reNews->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // The geometry above fits the page's width at this moment; the filter keeps it fitting when the
  // page is resized.
  tsNews->installEventFilter(new NewsWidthFilter(reNews, reNews));
  reNews->setStatusTip(QStringLiteral("［ニュース］ … みんなのニュースです。新しいものから順に表示します。"));

  // The tag matters only for the two selection buttons, where btNewsSelectAllClick reads it as on
  // (1) or off (0).
  auto button = [this](const char* name, const char* caption, int x, int w, int tag, const char* hint) {
    auto* b = new QPushButton(QString::fromUtf8(caption), tsNews);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(x, 336, w, 30);
    b->setProperty("tag", tag);
    b->setStatusTip(QString::fromUtf8(hint));
    return b;
  };
  btNewsSelectAll =
      button("btNewsSelectAll", "すべて選択", 8, 110, 1,
             "［すべて選択］ … 表示するニュースの種類を，すべて選びます。［更新］で表示されます。");
  btNewsClearAll = button("btNewsClearAll", "すべてクリア", 124, 110, 0,
                          "［すべてクリア］ … 表示するニュースの種類の選択を，すべて外します。");
  btShowNews = button("btNewsHyouji", "更新", 8 + width - 110, 110, 0,
                      "［更新］ … 選んだ種類のニュースを，最新の状態で表示します。");
  QObject::connect(btShowNews, &QPushButton::clicked, tsNews, [this] { btShowNewsClick(); });
  QObject::connect(btNewsSelectAll, &QPushButton::clicked, tsNews,
                   [this] { btNewsSelectAllClick(btNewsSelectAll); });
  QObject::connect(btNewsClearAll, &QPushButton::clicked, tsNews,
                   [this] { btNewsSelectAllClick(btNewsClearAll); });
  // Comes last because the frames take their size from the title label, whose geometry must be set
  // by then.
  MakeTitleFrames();
}

// Destroying the page releases heldBackTitle_. A drawing still waiting then finds nothing to lock
// and does not touch the page.
NewsPage::~NewsPage() = default;

// Draws at once when the host has no `later`. Otherwise the drawing is kept in heldBackTitle_,
// with the mascots and font fetched now, and two triggers compete to run it.
void NewsPage::MakeTitleFrames() {
  std::vector<QImage> mascots = host_.mascots ? host_.mascots() : std::vector<QImage>{};
  std::string font = host_.fontName ? host_.fontName() : std::string();
  if (!host_.later) {
    DrawTitleFrames(mascots, font);
    return;
  }
  heldBackTitle_ = std::make_shared<std::function<void()>>(
      [this, mascots = std::move(mascots), font = std::move(font)] { DrawTitleFrames(mascots, font); });
  // Drawn once: through `later`, or when the page is shown before that.
  auto draw = [held = std::weak_ptr<std::function<void()>>(heldBackTitle_)] {
    const std::shared_ptr<std::function<void()>> title = held.lock();
    if (!title || !*title) return;
    // Taken out and emptied before it runs, so the second trigger finds an empty function and
    // returns.
    const std::function<void()> once = std::move(*title);
    *title = nullptr;
    once();
  };
  host_.later(draw);
  tsNews->installEventFilter(new NewsTitleOnShow(tsNews, draw));
}

void NewsPage::DrawTitleFrames(const std::vector<QImage>& mascots, const std::string& font) {
  for (int i = 0; i < 2; ++i)
    TitleFrames[static_cast<std::size_t>(i)] = DrawNewsTitleFrame(imNewsTitle->size(), i, mascots, font);
  // Only frame 0 is put on the label here; the other one stays ready in TitleFrames.
  imNewsTitle->setPixmap(QPixmap::fromImage(TitleFrames[0]));
}

std::array<bool, 6> NewsPage::Boxes() const {
  std::array<bool, 6> on{};
  for (std::size_t b = 0; b < 6; ++b) on[b] = cbNews[b]->isChecked();
  return on;
}

void NewsPage::ShowNews() {
  RestTimeState& s = host_.state();
  const std::string path = s.restTimeFolder + kNewsFileName;
  const std::int64_t age = FileAge(path);
  // A negative age means there is no file to read. The remembered state stays as it is, too.
  if (age < 0) {
    // Nothing to show yet: the page keeps what it shows.
    tsNews->setFocus();
    return;
  }
  // A matching value skips the reading, so the text and its font stay. Changed check boxes are not
  // noticed here.
  if (age != s.newsAge) {
    reNews->clear();
    QFont font = reNews->font();
    if (host_.fontName) {
      const std::string name = host_.fontName();
      // An empty name would not be a usable family, so the box keeps the one it has.
      if (!name.empty()) font.setFamily(QString::fromStdString(name));
    }
    reNews->setFont(font);
    // NewsRows gets this by reference for the player's line. Left at -1, it tells imNewsTitleClick
    // that there is no line to jump to.
    int first = -1;
    const std::vector<std::string> rows = NewsRows(ReadRawFile(path), Boxes(), s.playerName, first);
    QString text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i) text += QLatin1Char('\n');
      text += QString::fromStdString(rows[i]);
    }
    reNews->setPlainText(text);
    s.newsPlayerLine = first;
    QTextCursor c = reNews->textCursor();
    c.movePosition(QTextCursor::Start);
    reNews->setTextCursor(c);
    reNews->verticalScrollBar()->setValue(0);
    s.newsAge = age;
  }
  // Every showing with a file counts as a title click, even if nothing was read again, so the
  // position and the tag change with it.
  imNewsTitleClick();
}

void NewsPage::btShowNewsClick() {
  RestTimeState& s = host_.state();
  // No age of zero or more equals -1, so ShowNews is bound to read the file and apply the boxes.
  s.newsAge = -1;
  // With the tag at 0, the click that ends ShowNews goes to the player's line if there is one.
  s.newsTitleTag = 0;
  ShowNews();
}

void NewsPage::btNewsSelectAllClick(QObject* sender) {
  auto* button = qobject_cast<QPushButton*>(sender);
  // A sender that is not a push button counts as off and clears all the boxes. The text does not
  // change until the update button is used.
  const bool on = button && button->property("tag").toInt() != 0;
  for (QCheckBox* box : cbNews) box->setChecked(on);
}

void NewsPage::imNewsTitleClick() {
  RestTimeState& s = host_.state();
  // Jumps to the player's line only on tag 0 with a known line. Otherwise it goes to the top, so
  // without such a line each click leads there.
  if (s.newsTitleTag == 0 && s.newsPlayerLine >= 0) {
    JumpToQuestion(*reNews, s.newsPlayerLine, 1);
  } else {
    QTextCursor c = reNews->textCursor();
    c.movePosition(QTextCursor::Start);
    reNews->setTextCursor(c);
    reNews->verticalScrollBar()->setValue(0);
  }
  // The tag flips even when there was no line to jump to: 0, 1, 0 and so on.
  s.newsTitleTag = (s.newsTitleTag + 1) % 2;
}

}  // namespace pm
