/*
 * Lays out the league's controls at fixed positions on a page it is given and lets the rules
 * picture and the standings share one area. The constructor builds the widgets and takes in the
 * existing standings body; ShowTexts and DrawRules then supply content that the constructor leaves
 * empty. Clicks reach ShowRules through the event filter: the title bar brings the rules up, and
 * the picture itself gives way to the table. The widgets belong to the page through Qt's parent
 * links, so nothing here deletes them.
 */
#include "league/LeaguePage.h"

#include <QEvent>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "league/LeagueDuel.h"
#include "league/LeagueSeason.h"
#include "league/standings/WinnersPage.h"

namespace pm {

namespace {

// The parent owns the new widget. The coordinates are relative to that parent, and the object name
// is what findChild and style sheet selectors can match.
template <class W>
W* Make(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* widget = new W(parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(x, y, w, h);
  return widget;
}

// The soft colours of the page: a pale sky for the rules, a warm paper for
// the table.
constexpr std::uint32_t kRulesBackground = 0xF0F8FF;
// Kept to plain ASCII, because it is turned into a QString with fromLatin1.
constexpr const char* kButtonStyle =
    "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFF6C8, stop:1 #FFC94A);"
    " border: 2px solid #D08A00; border-radius: 8px; font-weight: bold; color: #603000; }"
    "QPushButton:pressed { background: #FFB000; }";

}  // namespace

LeaguePage::LeaguePage(QWidget* page, QPlainTextEdit* body) : QObject(page), tsLg(page), memoLg(body) {
  setObjectName(QStringLiteral("leaguePage"));
  // The league takes the right of the page, the tournament its left; the
  // rules picture and the table are wide and tall enough for the rules' lines.
  const int left = 298;
  const int width = 560;
  // Added to the height of the rules and the table and to the top of what lies below them, so both
  // sides must change together. The table ends at 50 + 222 + 24 = 296 and its caption starts at
  // 274 + 24 = 298.
  const int lower = 24;  // how much taller the rules and the table are
  imLg = Make<QLabel>(page, "imLg", left, 4, width, 20);
  imLg->setText(QStringLiteral("★ リーグ戦 ★"));
  imLg->setAlignment(Qt::AlignCenter);
  imLg->setStyleSheet(
      QStringLiteral("background:#2E6FD8; color:white; font-weight:bold; border-radius:4px;"));
  memoLgT = Make<QPlainTextEdit>(page, "memoLgT", left, 26, width, 24);
  memoLgT->setReadOnly(true);
  memoLgT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memoLgT->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memoLgT->setStatusTip(QStringLiteral("リーグ戦の順位表です。"));
  // The parent is set before the geometry, as the position counts from the parent. It also comes
  // before imLgTitle is made: later siblings stack on top, which is what lets the rules cover the
  // table.
  memoLg->setParent(page);
  memoLg->setGeometry(left, 50, width, 222 + lower);
  memoLg->setReadOnly(true);
  memoLg->setStatusTip(QStringLiteral("リーグ戦の順位表です。"));
  // Header and body are separate editors, so their columns line up only while both use the same
  // font and neither wraps its lines.
  for (QPlainTextEdit* m : {memoLgT, memoLg}) {
    m->setFont(StandingsFont(9));
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setStyleSheet(QStringLiteral("background:#FFFDF2;"));
  }
  // The rules lie over the table until it is asked for (a click on either).
  imLgTitle = Make<QLabel>(page, "imLgTitle", left, 26, width, 246 + lower);
  imLgTitle->setStatusTip(QStringLiteral("リーグ戦のルールです。クリックすると順位表を表示します。"));
  // A QLabel has no click signal, so presses on the picture and on the title bar are caught by
  // eventFilter.
  imLgTitle->installEventFilter(this);
  imLg->installEventFilter(this);
  seasonEndLabel = Make<QLabel>(page, "lbLgMes1", left, 298 + lower, width, 18);
  // The caption of the table: a click shows the player's own row.
  lbLg = Make<QLabel>(page, "lbLg", left, 274 + lower, width - 26, 18);
  lbLg->setText(QStringLiteral("リーグ戦　順位表"));
  lbLg->setAlignment(Qt::AlignCenter);
  lbLg->setCursor(Qt::PointingHandCursor);
  lbLg->setStyleSheet(QStringLiteral("color:#2E6FD8; font-weight:bold; text-decoration:underline;"));
  lbLg->setStatusTip(QStringLiteral("クリックすると，自分の成績を反転表示します。　【ｷｰﾎﾞｰﾄﾞ】<+>"));
  spbtnLg = Make<QWidget>(page, "spbtnLg", left + width - 24, 272 + lower, 24, 24);
  auto* spin = new QVBoxLayout(spbtnLg);
  spin->setContentsMargins(0, 0, 0, 0);
  spin->setSpacing(0);
  spbtnLgUp = new QToolButton(spbtnLg);
  spbtnLgUp->setObjectName(QStringLiteral("spbtnLgUp"));
  spbtnLgUp->setArrowType(Qt::UpArrow);
  spbtnLgDown = new QToolButton(spbtnLg);
  spbtnLgDown->setObjectName(QStringLiteral("spbtnLgDown"));
  spbtnLgDown->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {spbtnLgUp, spbtnLgDown}) {
    // Two buttons of height 12 without margins or spacing fill the 24 by 24 holder.
    b->setFixedSize(24, 12);
    b->setAutoRepeat(true);
    spin->addWidget(b);
  }
  spbtnLg->setStatusTip(QStringLiteral("順位表のページを切り替えます。"));
  bonusLabel = Make<QLabel>(page, "lbLgMes2", left, 316 + lower, width, 16);
  specialPrizeLabel = Make<QLabel>(page, "lbLgMes3", left, 332 + lower, width, 16);
  for (QLabel* l : {seasonEndLabel, bonusLabel, specialPrizeLabel}) {
    QFont f = l->font();
    f.setPointSize(10);
    l->setFont(f);
  }
  seasonEndLabel->setStyleSheet(QStringLiteral("color:#B00000; font-weight:bold;"));
  bonusLabel->setStyleSheet(QStringLiteral("color:#006000;"));
  specialPrizeLabel->setStyleSheet(QStringLiteral("color:#006000;"));
  bbLgGame = Make<QPushButton>(page, "bbLgGame", left, 350 + lower, 220, 28);
  bbLgGame->setText(QStringLiteral("ゲーム対決"));
  bbLgGame->setStyleSheet(QString::fromLatin1(kButtonStyle));
  bbLgGame->setStatusTip(QStringLiteral(
      "リーグ戦のゲーム対決を行います。選手画像の作成やサッカーリプレイ鑑賞などもできます。(※ゲームをしなかったときは，ポイントは消費されません。)　【ｷｰﾎﾞｰﾄﾞ】<Ctrl>"));
  bbLgGameData = Make<QPushButton>(page, "bbLgGameData", left + 226, 350 + lower, width - 226, 28);
  bbLgGameData->setText(QStringLiteral("順位表"));
  bbLgGameData->setStatusTip(QStringLiteral("リーグ戦のゲームごとの成績を表示します。"));
}

// Any mouse button counts. A press on the title bar passes true and shows the rules, one on the
// picture passes false and hides them; returning true stops the label from handling the press as
// well.
bool LeaguePage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && (watched == imLgTitle || watched == imLg)) {
    ShowRules(watched == imLg);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

// Hiding the picture is enough to reveal the table, which stays in place underneath.
void LeaguePage::ShowRules(bool shown) { imLgTitle->setVisible(shown); }

void LeaguePage::ShowTexts(const LeagueTexts& t) {
  seasonEndLabel->setText(QString::fromStdString(t.seasonEnd));
  bonusLabel->setText(QString::fromStdString(t.bonus));
  specialPrizeLabel->setText(QString::fromStdString(t.specialPrize));
}

// The image takes the label's size so that the pixmap fits without scaling. Call it again when the
// font or the minimum games change, since the label keeps a finished picture.
void LeaguePage::DrawRules(const std::string& fontName, int minimumGames) {
  QImage picture(imLgTitle->width(), imLgTitle->height(), QImage::Format_RGB32);
  DrawLeagueRules(picture, fontName, kRulesBackground, minimumGames);
  imLgTitle->setPixmap(QPixmap::fromImage(picture));
}

}  // namespace pm
