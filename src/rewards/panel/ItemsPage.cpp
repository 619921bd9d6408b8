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
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      release_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> release_;
};

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect where) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromUtf8(name));
  l->setGeometry(where);
  return l;
}

const QSize kBackSize(316, 330);

}  // namespace

void SelectMemoLine(QPlainTextEdit& memo, int line) {
  const QTextBlock block = memo.document()->findBlockByNumber(line);
  if (!block.isValid()) return;
  QTextCursor c(memo.document());
  c.setPosition(block.position());
  c.setPosition(std::min(block.position() + block.length(), memo.document()->characterCount() - 1),
                QTextCursor::KeepAnchor);
  memo.setTextCursor(c);
  memo.ensureCursorVisible();
}

TItemsPage::TItemsPage(QWidget* page, QPlainTextEdit* memo, ItemsPageHost host)
    : tsFruit(page), memoFruit(memo), host_(std::move(host)) {
  memoFruit->setParent(tsFruit);
  memoFruit->setGeometry(8, 36, 300, 330);
  memoFruit->setReadOnly(true);
  memoFruit->setLineWrapMode(QPlainTextEdit::NoWrap);
  memoFruit->setStatusTip(QStringLiteral(
      "［アイテム一覧］ … 選んだアイテムを持っている人の一覧です。クリックすると名前を選びます。"));
  memoFruit->viewport()->installEventFilter(new ReleaseFilter(memoFruit, [this] { memoFruitClick(); }));
  rbFruit = new QRadioButton(QStringLiteral("現在"), tsFruit);
  rbFruit->setObjectName(QStringLiteral("rbFruit"));
  rbFruit->setGeometry(8, 6, 64, 24);
  rbFruit->setChecked(true);
  rbFruit->setStatusTip(QStringLiteral("［現在］ … 今持っているアイテムの数で並べます。"));
  rbFruitSeki = new QRadioButton(QStringLiteral("積算"), tsFruit);
  rbFruitSeki->setObjectName(QStringLiteral("rbFruitSeki"));
  rbFruitSeki->setGeometry(74, 6, 64, 24);
  rbFruitSeki->setStatusTip(QStringLiteral("［積算］ … これまでに獲得したアイテムの数で並べます。"));
  QObject::connect(rbFruit, &QRadioButton::clicked, tsFruit, [this] { rbFruitClick(); });
  QObject::connect(rbFruitSeki, &QRadioButton::clicked, tsFruit, [this] { rbFruitSekiClick(); });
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
  lbFruit = MakeLabel(tsFruit, "lbFruit", {}, QRect(176, 2, 104, 32));
  lbFruit->setWordWrap(true);
  imFruitBack = MakeLabel(tsFruit, "imFruitBack", {}, QRect(QPoint(318, 36), kBackSize));
  imFruitBack->setStatusTip(QStringLiteral(
      "［アイテム］ … 現在持っているアイテムです。クリックすると，左の一覧表を変更できます。"));
  imFruitBack->installEventFilter(
      new MouseFilter(imFruitBack, [this](QPoint p) { imFruitBackMouseDown(p); }));
  imFruit->installEventFilter(new MouseFilter(imFruit, [this](QPoint) { imFruitMouseDown(); }));
  lbFruit->installEventFilter(new MouseFilter(lbFruit, [this](QPoint) { imFruitMouseDown(); }));
  lbFruRate = MakeLabel(tsFruit, "lbFruRate", QStringLiteral("確率"), QRect(330, 8, 40, 22));
  lbSi = MakeLabel(tsFruit, "lbSi", QStringLiteral("- - -"), QRect(372, 8, 60, 22));
  lbSi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label2 = MakeLabel(tsFruit, "Label2", QStringLiteral("／"), QRect(434, 8, 16, 22));
  lbBo = MakeLabel(tsFruit, "lbBo", QStringLiteral("- - -"), QRect(452, 8, 70, 22));
  const QString rateHint =
      QStringLiteral("［確率］ … アイテムが出る確率です。クリックすると，一覧表で自分の位置を表示します。");
  for (QLabel* l : {lbFruRate, lbSi, Label2, lbBo}) {
    l->setStatusTip(rateHint);
    l->installEventFilter(new MouseFilter(l, [this](QPoint) { lbFruRateClick(); }));
  }
  // The cells: the points cell across the top, then four rows of four.
  CellRects[16] = QRect(8, 9, kBackSize.width() - 16, 30);
  for (int k = 0; k < 16; ++k) CellRects[k] = QRect(14 + (k % 4) * 76, 80 + (k / 4) * 62, 30, 30);
  for (int k = 0; k < 17; ++k) CellPictures[k] = QImage(30, 30, QImage::Format_ARGB32_Premultiplied);
}

void TItemsPage::DrawItemCell(int kind) {
  if (kind < 0 || kind > 15) return;
  const RestTimeState& s = host_.state();
  const TFruitData& d = s.fruits[static_cast<std::size_t>(kind)];
  QImage& img = CellPictures[static_cast<std::size_t>(kind)];
  img.fill(QColor(0xF8, 0xF4, 0xE0));
  if (d.Total <= 0) {
    CellCaptions[kind] = "0個";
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
    return;
  }
  CellCaptions[kind] = std::to_string(d.Total) + "個";
  const std::vector<QImage> pics = host_.itemPictures ? host_.itemPictures() : std::vector<QImage>{};
  const std::size_t index = static_cast<std::size_t>(kind * 2);
  QPainter p(&img);
  if (index < pics.size()) {
    p.drawImage(QRect(0, 0, 30, 30), pics[index]);
  } else {
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromHsv((kind * 36) % 360, 190, 240));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(2, 2, 26, 26));
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 30, 30), Qt::AlignCenter,
               kind <= 9 ? QString::number(kind + 1) : QStringLiteral("S"));
  }
}

void TItemsPage::UpdateItemPointsLabel() {
  const RestTimeState& s = host_.state();
  CellCaptions[16] = "休み時間ポイント " + GroupedNumber(s.fruits[16].Count) + " pt";
  RedrawCells();
}

void TItemsPage::RedrawCells() {
  QImage back(kBackSize, QImage::Format_ARGB32_Premultiplied);
  back.fill(QColor(0xFF, 0xFB, 0xEA));
  QPainter p(&back);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f(QString::fromStdString(host_.fontName ? host_.fontName() : std::string()));
  f.setPixelSize(15);
  f.setBold(true);
  p.setFont(f);
  // The points cell.
  p.setPen(QPen(QColor(0xE0, 0xA0, 0x20), 2));
  p.setBrush(QColor(0xFF, 0xF0, 0xB0));
  p.drawRoundedRect(CellRects[16], 8, 8);
  p.setPen(QColor(0x80, 0x40, 0x00));
  p.drawText(CellRects[16], Qt::AlignCenter, QString::fromStdString(CellCaptions[16]));
  f.setBold(false);
  f.setPixelSize(12);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(QRect(0, 42, kBackSize.width(), 30), Qt::AlignHCenter | Qt::TextWordWrap,
             QStringLiteral("現在持っているアイテムです。クリックすると，左の一覧表を変更できます。"));
  const int shown = host_.ranking().shownKind;
  for (int k = 0; k < 16; ++k) {
    const QRect r = CellRects[k];
    if (k == shown) {
      p.setPen(QPen(QColor(0xFF, 0x40, 0x40), 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(r.adjusted(-4, -4, 4, 4), 5, 5);
    }
    p.drawImage(r.topLeft(), CellPictures[k]);
    p.setPen(Qt::black);
    p.drawText(QRect(r.left() - 20, r.bottom() + 2, 70, 16), Qt::AlignHCenter,
               QString::fromStdString(CellCaptions[k]));
    const QString name = k <= 8   ? QStringLiteral("%1番").arg(k + 1)
                         : k == 9 ? QStringLiteral("最終")
                                  : QStringLiteral("ｽﾄﾚｰﾄ%1").arg(k - 5);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawText(QRect(r.right() + 2, r.top() + 8, 44, 16), Qt::AlignLeft, name);
  }
  p.end();
  imFruitBack->setPixmap(QPixmap::fromImage(back));
}

void TItemsPage::ShowItemRanking(int kind, int step) {
  RestTimeState& s = host_.state();
  ItemRankingState& r = host_.ranking();
  const ItemTables& t = host_.tables();
  LastPage =
      RankItems(r, s, t, host_.pageSize ? host_.pageSize() : 100, rbFruitSeki->isChecked(), kind, step);
  QString text;
  for (std::size_t i = 0; i < LastPage.rows.size(); ++i) {
    if (i) text += QLatin1Char('\n');
    text += QString::fromStdString(LastPage.rows[i]);
  }
  memoFruit->setPlainText(text);
  QTextCursor c = memoFruit->textCursor();
  c.movePosition(QTextCursor::Start);
  memoFruit->setTextCursor(c);
  if (LastPage.selectLine >= 0) SelectMemoLine(*memoFruit, LastPage.selectLine);
  lbFruit->setText(QString::fromStdString(LastPage.label));
  const std::vector<QImage> pics = host_.itemPictures ? host_.itemPictures() : std::vector<QImage>{};
  const std::size_t picture = kind == 16 ? 20 : static_cast<std::size_t>(kind * 2);
  imFruit->setPixmap(picture < pics.size() ? QPixmap::fromImage(pics[picture]) : QPixmap());
  lbSi->setText(QString::fromStdString(LastPage.si));
  lbBo->setText(QString::fromStdString(LastPage.bo));
  s.pointsLimitReached = r.limit;
  for (int k = 0; k < 16; ++k) DrawItemCell(k);
  UpdateItemPointsLabel();
}

void TItemsPage::memoFruitClick() {
  ItemRankingState& r = host_.ranking();
  ItemRankingView& v = r.views[rbFruitSeki->isChecked() ? 1 : 0];
  const int line = memoFruit->textCursor().block().blockNumber();
  auto select = [&] {
    SelectMemoLine(*memoFruit, line);
    const std::string row = memoFruit->document()->findBlockByNumber(line).text().toStdString();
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
    memoFruit->setTextCursor(c);
    r.selectionFlag = false;
  }
  r.myPosition = false;
}

void TItemsPage::lbFruRateClick() {
  ItemRankingState& r = host_.ranking();
  r.myPosition = !r.myPosition;
  r.selectionFlag = r.myPosition;
  ShowItemRanking(r.shownKind < 0 ? 16 : r.shownKind, 0);
  if (!r.myPosition) {
    QTextCursor c = memoFruit->textCursor();
    c.movePosition(QTextCursor::Start);
    memoFruit->setTextCursor(c);
    memoFruit->verticalScrollBar()->setValue(0);
  }
}

void TItemsPage::imFruitBackMouseDown(QPoint at) {
  for (int k = 0; k < 17; ++k) {
    if (!CellRects[k].contains(at)) continue;
    ShowItemRanking(k, 0);
    Highlight = 1;
    RedrawCells();
    // TODO(pelmora): ShowTripNews (the items picture's trip news) joins with the world trip.
    return;
  }
}

void TItemsPage::imFruitMouseDown() {
  if (host_.ranking().shownKind < 0) return;
  Highlight = 1;
  RedrawCells();
}

void TItemsPage::rbFruitClick() {
  ItemRankingState& r = host_.ranking();
  if (r.selectionFlag) r.views[0].selectedName = r.views[1].selectedName;
  ShowItemRanking(r.shownKind < 0 ? 16 : r.shownKind, 0);
}

void TItemsPage::rbFruitSekiClick() {
  ItemRankingState& r = host_.ranking();
  if (r.selectionFlag) r.views[1].selectedName = r.views[0].selectedName;
  ShowItemRanking(r.shownKind < 0 ? 16 : r.shownKind, 0);
}

void TItemsPage::spbtnFruUpClick() {
  if (host_.ranking().shownKind >= 0) ShowItemRanking(host_.ranking().shownKind, -1);
}

void TItemsPage::spbtnFruDownClick() {
  if (host_.ranking().shownKind >= 0) ShowItemRanking(host_.ranking().shownKind, 1);
}

}  // namespace pm
