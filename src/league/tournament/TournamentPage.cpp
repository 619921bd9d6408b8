/*
 * Builds the widgets of the tournament half of the page and turns clicks and timer ticks into
 * calls on the tournament rules and the picture routines. Control runs from the start button,
 * which fills state_ and draws an empty bracket, through one duel per round to the result
 * animation. bitmap_ collects the bracket and its paths off screen, while shown_ is what the label
 * displays; the two may differ until the last animation step.
 */
#include "league/tournament/TournamentPage.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/platform/Messages.h"
#include "foundation/services/NumberEdits.h"

namespace pm {

namespace {

template <class W>
W* Make(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* widget = new W(parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(x, y, w, h);
  return widget;
}

constexpr const char* kStartStyle =
    "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFF0F0, stop:1 #FF9A8A);"
    " border: 2px solid #C03020; border-radius: 8px; font-weight: bold; color: %1; }"
    "QPushButton:pressed { background: #FF8070; } QPushButton:disabled { color: #A08080; }";
constexpr const char* kGameStyle =
    "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFF6C8, stop:1 #FFC94A);"
    " border: 2px solid #D08A00; border-radius: 8px; font-weight: bold; color: #603000; }"
    "QPushButton:pressed { background: #FFB000; }";

}  // namespace

TournamentPage::TournamentPage(QWidget* page, QLineEdit* edit, TournamentHost host)
    : QObject(page), tsLg(page), entryPointsEdit(edit), host_(std::move(host)) {
  setObjectName(QStringLiteral("tournamentPage"));
  imTm = Make<QLabel>(page, "imTm", 2, 4, 290, 151);
  imTm->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #C8A040; }"));
  imTm->setStatusTip(
      QStringLiteral("ミニトーナメント … 自動プレイヤー７人と，３回のゲーム対決で優勝を目指します。"));
  prizeLabel = Make<QLabel>(page, "lbTmMes1", 2, 157, 290, 34);
  prizeLabel->setWordWrap(true);
  prizeLabel->setStyleSheet(QStringLiteral("color:#B00000; font-weight:bold;"));
  QFont small = prizeLabel->font();
  small.setPointSize(9);
  prizeLabel->setFont(small);
  // Placeholder until a start sets real prizes. It comes after setFont because SetPrizeText
  // measures with the label's font.
  SetPrizeText(QStringLiteral("今回ボーナス　1位=?????pt，2位=?????pt，3位=?????pt"));
  entryPointsCaption = Make<QLabel>(page, "lbTmMes2", 2, 197, 96, 22);
  entryPointsCaption->setText(QStringLiteral("出場ポイント"));
  if (entryPointsEdit) {
    entryPointsEdit->setParent(page);
    entryPointsEdit->setGeometry(100, 195, 114, 26);
    entryPointsEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    entryPointsEdit->installEventFilter(this);
    connect(entryPointsEdit, &QLineEdit::textEdited, this, [this] { ValidateNumberEdit(entryPointsEdit); });
  }
  entryPointsSpin = Make<QWidget>(page, "spbTmSankaPoint", 216, 195, 20, 26);
  auto* spin = new QVBoxLayout(entryPointsSpin);
  spin->setContentsMargins(0, 0, 0, 0);
  spin->setSpacing(0);
  entryPointsUp = new QToolButton(entryPointsSpin);
  entryPointsUp->setObjectName(QStringLiteral("spbTmSankaPointUp"));
  entryPointsUp->setArrowType(Qt::UpArrow);
  entryPointsDown = new QToolButton(entryPointsSpin);
  entryPointsDown->setObjectName(QStringLiteral("spbTmSankaPointDown"));
  entryPointsDown->setArrowType(Qt::DownArrow);
  // Two buttons of 13 pixels fill the 26 of the spin widget. They take no focus, so the edit keeps
  // its focus and the caret that picks the digit to change; holding one down repeats the click.
  for (QToolButton* b : {entryPointsUp, entryPointsDown}) {
    b->setFixedSize(20, 13);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    spin->addWidget(b);
  }
  const QString entryHint = QStringLiteral(
      "トーナメント戦を始めるときの出場ポイントを決めます。　【ｷｰﾎﾞｰﾄﾞ】<Alt>，<↑><↓> ※<矢印ｷｰ>や増減ﾎﾞﾀﾝで操作するときは，キャレット位置の左の数字が変化します。");
  entryPointsSpin->setStatusTip(entryHint);
  if (entryPointsEdit) entryPointsEdit->setStatusTip(entryHint);
  connect(entryPointsUp, &QToolButton::clicked, this, [this] { RaiseEntryPoints(); });
  connect(entryPointsDown, &QToolButton::clicked, this, [this] { LowerEntryPoints(); });
  entryButton = Make<QPushButton>(page, "bbTmSanka", 2, 230, 140, 32);
  entryButton->setText(QStringLiteral("開始する"));
  entryButton->setStyleSheet(QString::fromLatin1(kStartStyle).arg(QStringLiteral("#601000")));
  entryButton->setStatusTip(QStringLiteral(
      "トーナメント戦を始めます。１位になると出場ポイントの2～3倍のボーナスを獲得できます。　【ｷｰﾎﾞｰﾄﾞ】<Alt>"));
  bbTmGame = Make<QPushButton>(page, "bbTmGame", 150, 230, 142, 32);
  bbTmGame->setText(QStringLiteral("ゲーム対決"));
  bbTmGame->setStyleSheet(QString::fromLatin1(kGameStyle));
  bbTmGame->setStatusTip(QStringLiteral(
      "トーナメント戦のゲーム対決を行います。 ※トーナメント戦は，全国大会の対象試合にはなりません。　【ｷｰﾎﾞｰﾄﾞ】<Alt>"));
  connect(entryButton, &QPushButton::clicked, this, [this] { EnterTournament(); });
  connect(bbTmGame, &QPushButton::clicked, this, [this] { bbTmGameClick(); });
  tmTm = new QTimer(this);
  tmTm->setObjectName(QStringLiteral("tmTm"));
  tmTm->setInterval(1000);
  connect(tmTm, &QTimer::timeout, this, [this] { tmTmTimer(); });
  // The pixels are still undefined here. ShowRulesWhenIdle gives shown_ an image of its own, and
  // DrawEmptyBracket fills bitmap_ before it is first displayed.
  bitmap_ = QImage(kBracketWidth, kBracketHeight, QImage::Format_RGB32);
  shown_ = bitmap_;
  ShowRulesWhenIdle();
}

bool TournamentPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == entryPointsEdit && event->type() == QEvent::FocusIn) RememberEditText(entryPointsEdit);
  return QObject::eventFilter(watched, event);
}

void TournamentPage::ShowPicture() {
  imTm->setPixmap(QPixmap::fromImage(
      shown_.scaled(imTm->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TournamentPage::ShowRulesWhenIdle() {
  // Once a tournament has started, the bracket or the result must stay, so a later call does
  // nothing.
  if (state_.TournamentRound != 0) return;
  shown_ = QImage(kBracketWidth, kBracketHeight, QImage::Format_RGB32);
  DrawTournamentRules(shown_, host_.style ? host_.style() : BracketStyle{});
  ShowPicture();
}

// Beyond the look, this sets a state: bbTmGameClick reads the edit's enabled flag to tell whether
// an entry was made. The start button itself stays clickable during a tournament, and
// StartTournament then answers with its refusal.
void TournamentPage::SetEntryEnabled(bool enabled) {
  if (entryPointsEdit) entryPointsEdit->setEnabled(enabled);
  entryPointsSpin->setEnabled(enabled);
  entryPointsCaption->setEnabled(enabled);
  if (enabled) {
    entryButton->setText(QStringLiteral("開始する"));
    const QColor c = host_.textColour ? host_.textColour() : QColor(0x60, 0x10, 0x00);
    entryButton->setStyleSheet(QString::fromLatin1(kStartStyle).arg(c.name()));
  } else {
    entryButton->setText(QStringLiteral("対戦中"));
    entryButton->setStyleSheet(QString::fromLatin1(kStartStyle).arg(QStringLiteral("#FF0000")));
  }
}

void TournamentPage::RaiseEntryPoints() {
  if (entryPointsEdit) SpinEditDigit(entryPointsEdit, +1);
}

void TournamentPage::LowerEntryPoints() {
  if (entryPointsEdit) SpinEditDigit(entryPointsEdit, -1);
}

void TournamentPage::SetPrizeText(const QString& text) {
  // Broken after a place's points ("，"), never inside a place: the label's
  // own wrap would leave "=?????pt" alone on the next line.
  QFont bold = prizeLabel->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int width = prizeLabel->contentsRect().width();
  QString shown, line;
  for (const QString& piece : text.split(QStringLiteral("，"))) {
    const QString part = line.isEmpty() ? piece : QStringLiteral("，") + piece;
    // A piece that starts a line is never broken off, however wide. With three places of which two
    // fit side by side, the first line holds two and ends in "，", and the third stands alone
    // below.
    if (!line.isEmpty() && metrics.horizontalAdvance(line + part) > width) {
      shown += line + QStringLiteral("，\n");
      line = piece;
    } else {
      line += part;
    }
  }
  prizeLabel->setText(shown + line);
}

void TournamentPage::EnterTournament() {
  TournamentContext c = host_.context();
  bool ok = false;
  // A missing edit or unreadable text leaves ok false, and the entry goes in as 0; StartTournament
  // decides about it.
  const std::int64_t entry = entryPointsEdit ? entryPointsEdit->text().toLongLong(&ok) : 0;
  const TournamentStart start = StartTournament(state_, c, ok ? entry : 0);
  if (start.running) bbTmGame->setFocus();
  if (!start.started) return;
  SetPrizeText(QString::fromStdString(PrizeText(state_)));
  imTmTag = 0;
  // The animation of the previous tournament may still be ticking; its next step would draw over
  // the new bracket.
  tmTm->stop();
  if (host_.stopSound) host_.stopSound();
  const BracketStyle style = host_.style ? host_.style() : BracketStyle{};
  DrawEmptyBracket(bitmap_, state_, style);
  if (host_.playChangeSound) host_.playChangeSound();
  shown_ = bitmap_.copy();
  ShowPicture();
  SetEntryEnabled(false);
}

void TournamentPage::bbTmGameClick() {
  TournamentContext c = host_.context();
  if (!c.cfg.bonusGames) {
    ShowMessage(MsgKind::Warning, kNoBonusGames, MsgButtons::Ok, Beep::Information);
    return;
  }
  // An enabled edit means no entry is in play: it is disabled on a start and enabled again at the
  // end. Without an edit the round number decides.
  if (entryPointsEdit ? entryPointsEdit->isEnabled() : !state_.Running()) {
    ShowMessage(MsgKind::Information, kEnterFirst, MsgButtons::Ok, Beep::Information);
    return;
  }
  // Result 2, also used when the host has no playDuel, means no game took place: the round stays
  // open and no duel is counted.
  const int result = host_.playDuel ? host_.playDuel(state_.TournamentRound) : 2;
  if (result == 2) return;
  PlayTournamentRound(result);
  if (host_.setDuelsToday) host_.setDuelsToday(c.duelsToday + 1);
}

void TournamentPage::PlayTournamentRound(int resultCode) {
  TournamentContext c = host_.context();
  const BracketStyle style = host_.style ? host_.style() : BracketStyle{};
  // The member hides the free function of the same name, hence ::pm::. It books the result in
  // state_, from which the drawing below reads.
  const bool ended = ::pm::PlayTournamentRound(state_, c, resultCode);
  // A win before the final decides one round; a loss in round 1 brings 1, 2 and 3 in this order,
  // and drawing round 3 last removes the note that round 1 writes.
  for (int round : state_.decidedRounds)
    DrawBracketWinners(bitmap_, state_, round, 0, QColor(0xFF, 0, 0), 4, 7, style);
  if (!ended) {
    shown_ = bitmap_.copy();
    ShowPicture();
    return;
  }
  // From here bitmap_ holds the final paths but shown_ does not: after a loss in round 1 it is
  // still the empty bracket. The title and the places go onto that older picture, and the paths
  // appear with the last animation step.
  if (host_.refreshPanel) host_.refreshPanel();
  SetEntryEnabled(true);
  if (host_.playBestSound) host_.playBestSound();
  DrawResultTitle(shown_, style);
  ShowPicture();
  imTmTag = 0;
  tmTm->start();
}

// Ticks once a second with steps 0 to 4, so a full run takes five seconds. The step is raised
// after the drawing, because step 0 stands for first place.
void TournamentPage::tmTmTimer() {
  const BracketStyle style = host_.style ? host_.style() : BracketStyle{};
  TournamentContext c = host_.context();
  const bool over = TournamentAnimationStep(shown_, bitmap_, state_, imTmTag, style, c.draw);
  ++imTmTag;
  ShowPicture();
  if (over) tmTm->stop();
}

}  // namespace pm
