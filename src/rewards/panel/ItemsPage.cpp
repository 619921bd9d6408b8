/*
 * Runs a page that pairs a text ranking with a clickable picture of seventeen cells. The clicks
 * that change the ranking end in ShowItemRanking, which has RankItems build a page of rows, writes
 * the memo and labels, redraws the cell pictures and captions, and finishes through
 * UpdateItemPointsLabel and RedrawCells, which puts the result on the screen. The painting methods
 * work only from what those steps left in the cell arrays and BasePicture, so the arrays have to
 * be filled first. Ranking and item state live with the host: `state`, `ranking` and `tables` are
 * called unchecked and must be set, while the other callbacks may be empty.
 */
#include "rewards/panel/ItemsPage.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>

namespace pm {

namespace {

// True when no pixel of the picture lets anything through.
bool OpaquePicture(const QImage& picture) {
  // A format without an alpha channel needs no pixel scan. A null picture ends here too and counts
  // as opaque.
  if (!picture.hasAlphaChannel()) return true;
  // One known 32-bit layout lets the scan below read each pixel as a QRgb, whatever format the
  // picture came in.
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(line[x]) != 255) return false;
  }
  return true;
}

// Passes a left press to the callback, with the position in the watched widget's own coordinates,
// and swallows it by returning true. Other events go on as usual. The parent given owns the
// filter, so it goes away with the widget it serves.
class MouseFilter : public QObject {
 public:
  MouseFilter(QObject* parent, std::function<void(QPoint)> press)
      : QObject(parent), press_(std::move(press)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      press_(static_cast<QMouseEvent*>(event)->position().toPoint());
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(QPoint)> press_;
};

// The memo's click: after the press has moved the caret.
class ReleaseFilter : public QObject {
 public:
  ReleaseFilter(QObject* parent, std::function<void()> release)
      : QObject(parent), release_(std::move(release)) {}
  // The release is reported but not swallowed: the memo still gets it afterwards and can end its
  // own mouse handling.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      release_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> release_;
};

// The parent owns the label, so the page keeps plain pointers and deletes nothing itself.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect where) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromUtf8(name));
  l->setGeometry(where);
  return l;
}

// The picture spans the page below the top row; the ranking stands on its
// left, the cells on its right, and the children walk across all of it.
const QSize kBackSize(646, 344);
constexpr int kMemoWidth = 236;
// 8 + 236 + 8 = 252, which leaves 646 - 252 = 394 pixels for the cells.
constexpr int kFreeLeft = 8 + kMemoWidth + 8;  // the picture's part beside the ranking

// Kinds 0 to 8 give "1番" to "9番", kind 9 the final one, and kinds 10 to 15 the straights of 5 to
// 10, as 10 - 5 = 5 and 15 - 5 = 10.
QString KindName(int k) {
  return k <= 8   ? QStringLiteral("%1番").arg(k + 1)
         : k == 9 ? QStringLiteral("最終")
                  : QStringLiteral("ｽﾄﾚｰﾄ%1").arg(k - 5);
}

// Text whose top-left corner is at (x, y), as the toolkit writes it.
void TextAt(QPainter& p, int x, int y, const QString& text) {
  // drawText takes the baseline, so the ascent is added to turn a top edge into one.
  p.drawText(x, y + p.fontMetrics().ascent(), text);
}

// The item's name beside its picture on one line where a smaller font lets
// it ("休み時間ポイント" is wider than the label at the page's font); a name
// too long even then wraps at the label's second line.
void SetItemName(QLabel& label, const QString& name) {
  // Starting from the parent's font and not the label's own matters: an earlier long name may have
  // shrunk the label's font, and a short name after it must get the full size back.
  QFont font = label.parentWidget() ? label.parentWidget()->font() : label.font();
  const int smallest = 8;
  // Shrinks a point at a time and stops at 8 even if the name is still too wide. A font sized in
  // pixels reports a point size of -1 and is left as it is.
  while (font.pointSize() > smallest && QFontMetrics(font).horizontalAdvance(name) > label.width())
    font.setPointSize(font.pointSize() - 1);
  label.setFont(font);
  label.setText(name);
}

}  // namespace

void SelectMemoLine(QPlainTextEdit& memo, int line) {
  // A line number outside the text gives an invalid block, and the caret and selection then stay
  // untouched.
  const QTextBlock block = memo.document()->findBlockByNumber(line);
  if (!block.isValid()) return;
  QTextCursor c(memo.document());
  c.setPosition(block.position());
  c.setPosition(std::min(block.position() + block.length(), memo.document()->characterCount() - 1),
                QTextCursor::KeepAnchor);
  memo.setTextCursor(c);
  memo.ensureCursorVisible();
}

// Takes over a memo made elsewhere and builds the other widgets round it. No host callback runs
// here, so the cells have no content until ShowItemRanking is first called. The filters and
// connections hold a bare `this`: the object must stay at its address for as long as the widgets
// can send events.
ItemsPage::ItemsPage(QWidget* page, QPlainTextEdit* memo, ItemsPageHost host)
    : tsFruit(page), memoFruit(memo), host_(std::move(host)) {
  memoFruit->setParent(tsFruit);
  memoFruit->setGeometry(8, 36, kMemoWidth, 330);
  memoFruit->setReadOnly(true);
  memoFruit->setLineWrapMode(QPlainTextEdit::NoWrap);
  memoFruit->setStatusTip(QStringLiteral(
      "［アイテム一覧］ … 選んだアイテムを持っている人の一覧です。クリックすると名前を選びます。"));
  // Mouse events of a scrolling text widget arrive at its viewport, so the filter has to sit there
  // and not on the memo.
  memoFruit->viewport()->installEventFilter(new ReleaseFilter(memoFruit, [this] { memoFruitClick(); }));
  rbFruit = new QRadioButton(QStringLiteral("現在"), tsFruit);
  rbFruit->setObjectName(QStringLiteral("rbFruit"));
  rbFruit->setGeometry(8, 6, 64, 24);
  rbFruit->setChecked(true);
  rbFruit->setStatusTip(QStringLiteral("［現在］ … 今持っているアイテムの数で並べます。"));
  rbFruitTotal = new QRadioButton(QStringLiteral("積算"), tsFruit);
  rbFruitTotal->setObjectName(QStringLiteral("rbFruitSeki"));
  rbFruitTotal->setGeometry(74, 6, 64, 24);
  rbFruitTotal->setStatusTip(QStringLiteral("［積算］ … これまでに獲得したアイテムの数で並べます。"));
  // `clicked` fires for the user's clicks but not for setChecked, so checking a button from code
  // does not rank again.
  QObject::connect(rbFruit, &QRadioButton::clicked, tsFruit, [this] { rbFruitClick(); });
  QObject::connect(rbFruitTotal, &QRadioButton::clicked, tsFruit, [this] { rbFruitTotalClick(); });
  spbtnFruUp = new QToolButton(tsFruit);
  spbtnFruUp->setObjectName(QStringLiteral("spbtnFruUp"));
  spbtnFruUp->setArrowType(Qt::UpArrow);
  spbtnFruUp->setGeometry(284, 6, 24, 13);
  spbtnFruDown = new QToolButton(tsFruit);
  spbtnFruDown->setObjectName(QStringLiteral("spbtnFruDown"));
  spbtnFruDown->setArrowType(Qt::DownArrow);
  spbtnFruDown->setGeometry(284, 19, 24, 13);
  spbtnFruUp->setStatusTip(QStringLiteral("［ページ］ … 一覧の前のページ，次のページを表示します。"));
  spbtnFruDown->setStatusTip(spbtnFruUp->statusTip());
  QObject::connect(spbtnFruUp, &QToolButton::clicked, tsFruit, [this] { spbtnFruUpClick(); });
  QObject::connect(spbtnFruDown, &QToolButton::clicked, tsFruit, [this] { spbtnFruDownClick(); });
  imFruit = MakeLabel(tsFruit, "imFruit", {}, QRect(144, 4, 30, 30));
  lbFruit = MakeLabel(tsFruit, "lbFruit", {}, QRect(176, 0, 104, 36));  // two lines
  lbFruit->setWordWrap(true);
  imFruitBack = MakeLabel(tsFruit, "imFruitBack", {}, QRect(QPoint(0, 36), kBackSize));
  // The picture overlaps the memo's area, so it goes to the bottom of the stack. Otherwise it
  // would cover the ranking and take its clicks.
  imFruitBack->lower();
  imFruitBack->setStatusTip(QStringLiteral(
      "［アイテム］ … 現在持っているアイテムです。クリックすると，左の一覧表を変更できます。"));
  // The position arrives in the picture's coordinates, the same ones CellRects uses, so it needs
  // no conversion.
  imFruitBack->installEventFilter(
      new MouseFilter(imFruitBack, [this](QPoint p) { imFruitBackMouseDown(p); }));
  imFruit->installEventFilter(new MouseFilter(imFruit, [this](QPoint) { imFruitMouseDown(); }));
  lbFruit->installEventFilter(new MouseFilter(lbFruit, [this](QPoint) { imFruitMouseDown(); }));
  lbFruRate = MakeLabel(tsFruit, "lbFruRate", QStringLiteral("確率"), QRect(330, 8, 40, 22));
  lbSi = MakeLabel(tsFruit, "lbSi", QStringLiteral("- - -"), QRect(372, 8, 60, 22));
  lbSi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbSlash = MakeLabel(tsFruit, "Label2", QStringLiteral("／"), QRect(434, 8, 16, 22));
  lbBo = MakeLabel(tsFruit, "lbBo", QStringLiteral("- - -"), QRect(452, 8, 70, 22));
  const QString rateHint =
      QStringLiteral("［確率］ … アイテムが出る確率です。クリックすると，一覧表で自分の位置を表示します。");
  // The four labels act as a single button: a press on one of them toggles the jump to one's own
  // position.
  for (QLabel* l : {lbFruRate, lbSi, lbSlash, lbBo}) {
    l->setStatusTip(rateHint);
    l->installEventFilter(new MouseFilter(l, [this](QPoint) { lbFruRateClick(); }));
  }
  // The cells: the points cell across the top, then four rows of four.
  const int freeWidth = kBackSize.width() - kFreeLeft;
  // 252 + (394 - 300) / 2 = 299, so the points strip is centred in the part beside the ranking.
  CellRects[16] = QRect(kFreeLeft + (freeWidth - 300) / 2, 9, 300, 30);
  // Kind 6 is in column 2, row 1: x = 266 + 2 * 97 = 460, y = 58 + 70 = 128. The cells do not
  // overlap, so a click can hit one at most.
  for (int k = 0; k < 16; ++k) CellRects[k] = QRect(kFreeLeft + 14 + (k % 4) * 97, 58 + (k / 4) * 70, 64, 68);
  for (int k = 0; k < 16; ++k) {
    // These images have a size but undefined pixels until DrawItemCell fills them. The second
    // picture shares the first one's data until one of them is written to.
    CellPictures[k] = QImage(30, 30, QImage::Format_ARGB32_Premultiplied);
    CellPictures2[k] = CellPictures[k];
  }
  CellPictures[16] = QImage(CellRects[16].size(), QImage::Format_ARGB32_Premultiplied);
}

// Prepares the two pictures and the caption of one kind from 0 to 15, and ignores other numbers,
// since the points strip has its own method. Nothing appears on the screen until RedrawCells
// composes the cells.
void ItemsPage::DrawItemCell(int kind) {
  if (kind < 0 || kind > 15) return;
  const RestTimeState& s = host_.state();
  const FruitData& d = s.fruits[static_cast<std::size_t>(kind)];
  const std::size_t k = static_cast<std::size_t>(kind);
  QImage& img = CellPictures[k];
  img.fill(QColor(0xF8, 0xF4, 0xE0));
  // With a total of zero or less, kinds 0 to 9 get a dotted placeholder, with a red "！" if Holders
  // is above zero and a "？" if not. The straights keep just the plain fill.
  if (d.Total <= 0) {
    CellCaptions[k] = "0個";
    if (kind <= 9) {
      QPainter p(&img);
      p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1, Qt::DotLine));
      p.drawRect(1, 1, 28, 28);
      QFont f(QString::fromStdString(host_.fontName ? host_.fontName() : std::string()));
      f.setPixelSize(20);
      p.setFont(f);
      p.setPen(d.Holders > 0 ? QColor(0xD0, 0x30, 0x30) : QColor(0x60, 0x60, 0xA0));
      p.drawText(QRect(3, 4, 26, 24), Qt::AlignCenter,
                 d.Holders > 0 ? QStringLiteral("！") : QStringLiteral("？"));
    }
    // The same picture in both slots keeps an empty cell still while the others alternate.
    CellPictures2[k] = img;
    return;
  }
  CellCaptions[k] = std::to_string(d.Total) + "個";
  const std::vector<QImage> pics = host_.itemPictures ? host_.itemPictures() : std::vector<QImage>{};
  // Kinds 0 to 9 have their pictures in pairs: kind 4 uses entries 8 and 9, kind 9 uses 18 and 19.
  // Both entries must exist, or the drawn badge below is used.
  const std::size_t index = k * 2;
  if (kind <= 9 && index + 1 < pics.size()) {
    img = pics[index].scaled(30, 30).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    CellPictures2[k] = pics[index + 1].scaled(30, 30).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return;
  }
  // A straight: a little column of the run's length.
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x80, 0x50, 0x10), 1));
  // The factor 47 spreads the hues so that neighbouring kinds differ clearly: kind 10 gets 470 %
  // 360 = 110, kind 11 gets 157.
  p.setBrush(QColor::fromHsv((kind * 47) % 360, 170, 250));
  p.drawRoundedRect(QRectF(1.5, 1.5, 27, 27), 6, 6);
  QFont f(QString::fromStdString(host_.fontName ? host_.fontName() : std::string()));
  f.setPixelSize(15);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(0x60, 0x20, 0x00));
  // Kinds 0 to 9 also get here when the list lacks their pair, hence the two formulas: kind 3
  // shows 4, kind 12 shows 7.
  p.drawText(QRect(0, 0, 30, 30), Qt::AlignCenter, QString::number(kind <= 9 ? kind + 1 : kind - 5));
  // The painter ends before the copy, so that both slots can share the finished pixels.
  p.end();
  CellPictures2[k] = img;
}

// Draws the strip from Count, where the other cells use Total. It ends in RedrawCells and thereby
// also shows whatever DrawItemCell prepared before it, which is why ShowItemRanking calls it last.
void ItemsPage::UpdateItemPointsLabel() {
  const RestTimeState& s = host_.state();
  CellCaptions[16] = "休み時間ポイント " + GroupedNumber(s.fruits[16].Count) + " pt";
  QImage& strip = CellPictures[16];
  // The corners outside the rounded frame are not painted over, so the old pixels must be cleared
  // first.
  strip.fill(Qt::transparent);
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xE0, 0xA0, 0x20), 2));
  p.setBrush(QColor(0xFF, 0xF0, 0xB0));
  p.drawRoundedRect(QRectF(1, 1, strip.width() - 2, strip.height() - 2), 8, 8);
  QFont f(QString::fromStdString(host_.fontName ? host_.fontName() : std::string()));
  f.setPixelSize(15);
  f.setBold(true);
  p.setFont(f);
  const QString text = QString::fromStdString(CellCaptions[16]);
  // The shift of 10 makes room for the picture on the left. A text 200 wide starts at 50 + 10 =
  // 60, and the picture takes 36 to 58, two pixels clear of it.
  const int x = (strip.width() - p.fontMetrics().horizontalAdvance(text)) / 2 + 10;
  p.setPen(QColor(0x80, 0x40, 0x00));
  TextAt(p, x, 6, text);
  const std::vector<QImage> pics = host_.itemPictures ? host_.itemPictures() : std::vector<QImage>{};
  if (pics.size() > 20) p.drawImage(QRect(x - 24, 4, 22, 22), pics[20]);
  p.end();
  RedrawCells();
}

// A negative shownKind means that no ranking has been chosen, and the points stand in for it.
int ItemsPage::ShownKind() const {
  const int kind = host_.ranking().shownKind;
  return kind < 0 ? 16 : kind;
}

// Builds a fresh BasePicture each time. Its new cache key no longer matches the kept keys, so
// CellsPicture also paints anew after this call.
void ItemsPage::RedrawCells() {
  // The background: a meadow with two paths and their crossings, on which
  // the world trip's children walk.
  QImage back(kBackSize, QImage::Format_ARGB32_Premultiplied);
  back.fill(QColor(0xFF, 0xFB, 0xEA));
  QPainter p(&back);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QColor path(0xF0, 0xDF, 0xB8);
  p.setBrush(path);
  // Starting 6 pixels outside and running 12 wider pushes the rounded ends off the picture, so the
  // paths seem to go on beyond it.
  for (int y : {141, 271}) p.drawRoundedRect(QRect(-6, y + 38, kBackSize.width() + 12, 12), 6, 6);
  for (int x : {106, 236, 371, 507}) {
    p.setBrush(path);
    // The crossing runs from 185 to 315, the middle lines of the two paths, which lie at 179 and
    // 309 and are 12 high.
    p.drawRect(QRect(x + 10, 141 + 44, 14, 271 - 141));
    p.setBrush(QColor(0xFF, 0xFF, 0xFF, 0xC0));
    // The stripes start at 191, where the upper path ends. The last one, at 299, ends at 304,
    // short of the lower path at 309.
    for (int y = 141 + 50; y < 271 + 36; y += 12) p.drawRect(QRect(x + 12, y, 10, 5));
  }
  QFont f(QString::fromStdString(host_.fontName ? host_.fontName() : std::string()));
  // The hint fits the part beside the ranking, whatever the main font.
  const QString hint =
      QStringLiteral("現在持っているアイテムです。クリックすると，左の一覧表を変更できます。");
  const int room = kBackSize.width() - kFreeLeft - 4;
  f.setPixelSize(12);
  p.setFont(f);
  // Tries 12 pixels first, then 11 down to 8. At 8 the hint is drawn even if it is still wider
  // than the room of 390.
  for (int size = 11; size >= 8 && p.fontMetrics().horizontalAdvance(hint) > room; --size) {
    f.setPixelSize(size);
    p.setFont(f);
  }
  p.setPen(Qt::black);
  p.drawText(QRect(kFreeLeft, 40, kBackSize.width() - kFreeLeft, 16), Qt::AlignHCenter, hint);
  // The names need a size of their own, since the loop above may have left any size from 8 to 12.
  f.setPixelSize(11);
  p.setFont(f);
  p.setPen(QColor(0x70, 0x70, 0x70));
  // Each kind's name beside its picture.
  for (int k = 0; k < 16; ++k)
    p.drawText(QRect(CellRects[k].left() + 49, CellRects[k].top() + (k <= 9 ? 21 : 18), 46, 13),
               Qt::AlignLeft, KindName(k));
  p.end();
  // Stored before any cell is painted: painting on `frame` detaches it, so BasePicture stays a
  // bare background that later frames can start from.
  BasePicture = back;
  // A still frame until the world trip's next one.
  QImage frame = back;
  QPainter cells(&frame);
  cells.setRenderHint(QPainter::Antialiasing);
  // With `advance` false, a redraw shows the highlight without using up one of its six frames.
  PaintCells(cells, 0, false);
  cells.end();
  imFruitBack->setPixmap(QPixmap::fromImage(frame));
}

// The contents come first so that the highlight lies over the pictures and captions.
void ItemsPage::PaintCells(QPainter& p, int mapTick, bool advance) {
  PaintCellContents(p, mapTick);
  PaintHighlight(p, advance);
}

// Collects what PaintCellContents reads, so that equal keys mean equal pictures. Images are
// compared by cache key and not by pixel: copies of an image share the key, and changing one gives
// it a new key.
ItemsPage::CellsKey ItemsPage::CellsKeyOf(int mapTick) {
  CellsKey key;
  const bool god = host_.ranking().limit;
  // Normal frames are variants 0 and 1, changing every 8 ticks; god level frames are 2 and 3,
  // changing every 3. Tick 8 gives 1 normally, and tick 3 gives 2 + 1 = 3 at the god level.
  key.variant = god ? 2 + (mapTick / 3) % 2 : (mapTick / 8) % 2;
  key.pictures.reserve(2 * 17 + 3);
  key.pictures.push_back(BasePicture.cacheKey());
  for (const QImage& i : CellPictures) key.pictures.push_back(i.cacheKey());
  for (const QImage& i : CellPictures2) key.pictures.push_back(i.cacheKey());
  // The god picture comes straight from the host's list and is not among the cell pictures, so it
  // needs an entry of its own. If it is missing, -1 is enough: the fallback, CellPictures[9], is
  // already in the key.
  if (god) {
    const std::vector<QImage> pics = host_.itemPictures ? host_.itemPictures() : std::vector<QImage>{};
    const std::size_t image = 18 + static_cast<std::size_t>((mapTick / 3) % 2);
    key.pictures.push_back(image < pics.size() ? pics[image].cacheKey() : -1);
  }
  key.captions = CellCaptions;
  key.rects = CellRects;
  key.font = host_.fontName ? host_.fontName() : std::string();
  key.width = imFruit->width();
  return key;
}

// Returns a reference to a kept picture, which a later call for the same slot may replace. The
// highlight is left out because it changes from frame to frame; PaintHighlight has to be painted
// on top.
const QImage& ItemsPage::CellsPicture(int mapTick) {
  CellsKey key = CellsKeyOf(mapTick);
  // Variants 0 and 2 share slot 0, 1 and 3 share slot 1. The full variant is part of the key, so a
  // change of level is still noticed.
  const std::size_t slot = static_cast<std::size_t>(key.variant % 2);
  if (cellsPictures_[slot].isNull() || !(cellsKeys_[slot] == key)) {
    // An opaque background is kept without alpha: the frames painted over
    // it stay opaque, and the label takes such a frame as it is, without
    // looking for transparent pixels in it and converting it on each frame.
    QImage picture = BasePicture.convertToFormat(
        OpaquePicture(BasePicture) ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // Before the first RedrawCells there is no background, and converting a null picture gives
    // another null one. A white sheet takes its place so that the painter has something to draw
    // on.
    if (picture.isNull()) {
      picture = QImage(kBackSize, QImage::Format_RGB32);
      picture.fill(Qt::white);
    }
    // The painter as the frame's own: smoothed, a black pen.
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    PaintCellContents(p, mapTick);
    p.end();
    cellsPictures_[slot] = picture;
    cellsKeys_[slot] = std::move(key);
  }
  return cellsPictures_[slot];
}

// Serves both PaintCells and CellsPicture. Whatever is read here must also go into CellsKeyOf, or
// a kept picture would go on showing old content. CountRects repeats the font sizes and caption
// offsets and has to change with them.
void ItemsPage::PaintCellContents(QPainter& p, int mapTick) {
  const int w = imFruit->width();
  QFont f(QString::fromStdString(host_.fontName ? host_.fontName() : std::string()));
  p.setPen(Qt::black);
  // For a cell at 460 that is 64 wide, a picture 30 wide starts at 460 + 17 = 477.
  auto centred = [](const QRect& cell, int width) { return cell.left() + (cell.width() - width) / 2; };
  if (host_.ranking().limit) {
    // The god level: the final item's two pictures in turn on every cell.
    f.setPointSize(12);
    p.setFont(f);
    const std::vector<QImage> pics = host_.itemPictures ? host_.itemPictures() : std::vector<QImage>{};
    const std::size_t image = 18 + static_cast<std::size_t>((mapTick / 3) % 2);
    // Entries 18 and 19 are the pair of kind 9; a shorter list falls back to that kind's own cell
    // picture.
    const QImage god = image < pics.size() ? pics[image] : CellPictures[9];
    const QString text = QStringLiteral("神レベル");
    for (int k = 0; k < 16; ++k) {
      const QRect& c = CellRects[static_cast<std::size_t>(k)];
      p.drawImage(centred(c, w), c.top() + 12, god);
      TextAt(p, centred(c, p.fontMetrics().horizontalAdvance(text)), c.top() + 50, text);
    }
  } else {
    f.setPointSize(16);
    p.setFont(f);
    for (int k = 0; k < 16; ++k) {
      const std::size_t i = static_cast<std::size_t>(k);
      const QRect& c = CellRects[i];
      const QString caption = QString::fromStdString(CellCaptions[i]);
      const int captionX = centred(c, p.fontMetrics().horizontalAdvance(caption));
      if (k <= 9) {
        // Ticks 0 to 7 show the first picture, 8 to 15 the second, and so on in turn.
        p.drawImage(centred(c, w), c.top() + 12, (mapTick / 8) % 2 == 0 ? CellPictures[i] : CellPictures2[i]);
        TextAt(p, captionX, c.top() + 52, caption);
      } else {
        // A straight has no second look, so it stays on its first picture whatever the tick.
        p.drawImage(centred(c, w), c.top() + 9, CellPictures[i]);
        TextAt(p, captionX, c.top() + 46, caption);
      }
    }
  }
  p.drawImage(CellRects[16].topLeft(), CellPictures[16]);
}

// Returns seventeen rectangles in kind order, the strip last, measured from the current captions.
// For kind 6 with a caption 40 wide, left is 460 + 12 = 472 and top is 128 + 52 = 180.
std::vector<QRect> ItemsPage::CountRects() const {
  // As PaintCellContents places the captions.
  QFont f(QString::fromStdString(host_.fontName ? host_.fontName() : std::string()));
  f.setPointSize(host_.ranking().limit ? 12 : 16);
  const QFontMetrics m(f);
  std::vector<QRect> rects;
  for (int k = 0; k < 16; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    const QRect& c = CellRects[i];
    const QString caption =
        host_.ranking().limit ? QStringLiteral("神レベル") : QString::fromStdString(CellCaptions[i]);
    const int width = m.horizontalAdvance(caption);
    const int top = c.top() + (host_.ranking().limit ? 50 : k <= 9 ? 52 : 46);
    rects.emplace_back(c.left() + (c.width() - width) / 2, top, width, m.height());
  }
  rects.push_back(QRect(CellRects[16].topLeft(), CellPictures[16].size()));
  return rects;
}

void ItemsPage::PaintHighlight(QPainter& p, bool advance) {
  // The blinking frame round the chosen kind, for six frames after a click.
  const int kind = host_.ranking().shownKind;
  // With no highlight running or no valid kind chosen, nothing is painted and the counter stays
  // where it is.
  if (ItemHighlight <= 0 || kind < 0 || kind > 16) return;
  const QRect& c = CellRects[static_cast<std::size_t>(kind)];
  // Right and bottom are one past the cell's last pixel, unlike QRect::right() and bottom(); the
  // offsets below count on that.
  const int l = c.left(), t = c.top(), r = c.left() + c.width(), b = c.top() + c.height();
  auto frame = [&p](const QColor& colour, int width, int x1, int y1, int x2, int y2) {
    p.setPen(QPen(colour, width));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), 7.5, 7.5);
  };
  const QColor blue(0, 0, 255), pale(127, 127, 255);
  if (kind == 16) {
    // A blue band 8 wide carries two pale lines, 3 pixels to either side of its middle. The
    // strip's frame sits closer than the one round the other cells.
    frame(blue, 8, l - 4, t - 4, r + 5, b + 3);
    frame(pale, 2, l - 7, t - 7, r + 8, b + 6);
    frame(pale, 2, l - 1, t - 1, r + 2, b);
  } else {
    frame(blue, 8, l - 9, t - 8, r + 10, b + 9);
    frame(pale, 2, l - 12, t - 11, r + 13, b + 12);
    frame(pale, 2, l - 6, t - 5, r + 7, b + 6);
  }
  // A click sets the counter to 1. The sixth advancing frame raises it from 6 to 7, which resets
  // it to 0 and ends the highlight.
  if (advance && ++ItemHighlight > 6) ItemHighlight = 0;
}

// Brings the whole page up to date for one kind. `step` goes on to RankItems: the handlers here
// pass -1 or 1 for the page buttons and 0 otherwise. Selection flags and names must be set before
// the call, since the ranking state is handed over with them.
void ItemsPage::ShowItemRanking(int kind, int step) {
  RestTimeState& s = host_.state();
  ItemRankingState& r = host_.ranking();
  const ItemTables& t = host_.tables();
  LastPage =
      RankItems(r, s, t, host_.pageSize ? host_.pageSize() : 100, rbFruitTotal->isChecked(), kind, step);
  QString text;
  // Line breaks go only between rows, so a line number in the memo is also the row's index in
  // LastPage.
  for (std::size_t i = 0; i < LastPage.rows.size(); ++i) {
    if (i) text += QLatin1Char('\n');
    text += QString::fromStdString(LastPage.rows[i]);
  }
  memoFruit->setPlainText(text);
  QTextCursor c = memoFruit->textCursor();
  c.movePosition(QTextCursor::Start);
  memoFruit->setTextCursor(c);
  // A negative selectLine means that no row is to be marked, and the caret stays at the top.
  if (LastPage.selectLine >= 0) SelectMemoLine(*memoFruit, LastPage.selectLine);
  SetItemName(*lbFruit, QString::fromStdString(LastPage.label));
  const std::vector<QImage> pics = host_.itemPictures ? host_.itemPictures() : std::vector<QImage>{};
  const std::size_t picture = kind == 16 ? 20 : static_cast<std::size_t>(kind * 2);
  // An index past the end of the list clears the picture, so that the one of the previous kind
  // does not remain.
  imFruit->setPixmap(picture < pics.size() ? QPixmap::fromImage(pics[picture]) : QPixmap());
  lbSi->setText(QString::fromStdString(LastPage.si));
  lbBo->setText(QString::fromStdString(LastPage.bo));
  s.pointsLimitReached = r.limit;
  // The cells are prepared first, as UpdateItemPointsLabel composes and shows them all.
  for (int k = 0; k < 16; ++k) DrawItemCell(k);
  UpdateItemPointsLabel();
}

// Makes a click on a row a toggle. Another line is selected; the same line is deselected if the
// selection is on, and selected again if it is off. Each view, "現在" (0) and "積算" (1), remembers
// its own choice.
void ItemsPage::memoFruitClick() {
  ItemRankingState& r = host_.ranking();
  ItemRankingView& v = r.views[rbFruitTotal->isChecked() ? 1 : 0];
  const int line = memoFruit->textCursor().block().blockNumber();
  auto select = [&] {
    SelectMemoLine(*memoFruit, line);
    const std::string row = memoFruit->document()->findBlockByNumber(line).text().toStdString();
    // The name is what stands between the first and second blank: "3 abc 12" gives "abc". A row
    // without a blank gives an empty name.
    const std::size_t blank = row.find(' ');
    const std::string name = blank == std::string::npos ? std::string() : row.substr(blank + 1);
    v.selectedName = name.substr(0, name.find(' '));
    v.selectedIndex = line;
    v.selectedPage = LastPage.page;
    r.selectionFlag = true;
  };
  if (line != v.selectedIndex) {
    select();
  } else if (!r.selectionFlag) {
    select();
  } else {
    QTextCursor c = memoFruit->textCursor();
    c.clearSelection();
    // textCursor() returns a copy, so the cleared selection takes effect only when the cursor is
    // set back.
    memoFruit->setTextCursor(c);
    r.selectionFlag = false;
  }
  // Choosing by hand ends the mode that shows one's own position.
  r.myPosition = false;
}

// Toggles that mode. Both flags are set before the ranking is built, because RankItems receives
// them with the ranking state.
void ItemsPage::lbFruRateClick() {
  ItemRankingState& r = host_.ranking();
  r.myPosition = !r.myPosition;
  r.selectionFlag = r.myPosition;
  ShowItemRanking(r.shownKind < 0 ? 16 : r.shownKind, 0);
  // When the mode is switched off, the list goes back to its top.
  if (!r.myPosition) {
    QTextCursor c = memoFruit->textCursor();
    c.movePosition(QTextCursor::Start);
    memoFruit->setTextCursor(c);
    memoFruit->verticalScrollBar()->setValue(0);
  }
}

void ItemsPage::imFruitBackMouseDown(QPoint at) {
  for (int k = 0; k < 17; ++k) {
    if (!CellRects[k].contains(at)) continue;
    ShowItemRanking(k, 0);
    ItemHighlight = 1;
    // ShowItemRanking already redrew the cells, but before the counter was set; this second redraw
    // shows the highlight at once.
    RedrawCells();
    if (host_.showTripNews) host_.showTripNews();
    return;
  }
}

// Repeats the highlight and the trip news for the kind on show, without ranking again.
void ItemsPage::imFruitMouseDown() {
  if (host_.ranking().shownKind < 0) return;
  ItemHighlight = 1;
  RedrawCells();
  if (host_.showTripNews) host_.showTripNews();
}

void ItemsPage::rbFruitClick() {
  ItemRankingState& r = host_.ranking();
  // Carries the chosen name over from the view just left, so that the same name stays chosen. The
  // line and page are not copied, as they belong to the other order of rows.
  if (r.selectionFlag) r.views[0].selectedName = r.views[1].selectedName;
  ShowItemRanking(r.shownKind < 0 ? 16 : r.shownKind, 0);
}

void ItemsPage::rbFruitTotalClick() {
  ItemRankingState& r = host_.ranking();
  // The same handover in the opposite direction, from "現在" to "積算".
  if (r.selectionFlag) r.views[1].selectedName = r.views[0].selectedName;
  ShowItemRanking(r.shownKind < 0 ? 16 : r.shownKind, 0);
}

void ItemsPage::spbtnFruUpClick() {
  // Unlike the view buttons, paging does not fall back to the points: with no kind chosen it does
  // nothing. The page range is not checked here.
  if (host_.ranking().shownKind >= 0) ShowItemRanking(host_.ranking().shownKind, -1);
}

void ItemsPage::spbtnFruDownClick() {
  if (host_.ranking().shownKind >= 0) ShowItemRanking(host_.ranking().shownKind, 1);
}

}  // namespace pm
