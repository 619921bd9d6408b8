/*
 * Builds the winners page with its treasure, tournament and league lists, and also runs the league
 * list of the bonus-games page. Clicks and keys reach the handlers through button signals and
 * eventFilter; they change modes or selections in state_, ask the standings routines for a
 * StandingsView and let Apply write it into the controls. The treasure list is drawn by host
 * callbacks instead, and its modes live in the "tag" properties of its widgets. Each header and
 * body form a MemoPair whose horizontal scrolling Synchronise keeps equal. The constructor must
 * have placed the controls and pairs before events can be served.
 */
#include "league/standings/WinnersPage.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include "rewards/panel/ItemsPage.h"

namespace pm {

namespace {

constexpr const char* kTitleHint =
    "みんなの成績 … ボーナスゲームと世界一周★宝探しの結果です。 ※ここをクリックすると，宝探しの歴代成績・現在成績の切り替え表示ができるようになります。　【ｷｰﾎﾞｰﾄﾞ】<Alt>";
constexpr const char* kOwnRowHint = "クリックすると，自分の成績を反転表示します。　【ｷｰﾎﾞｰﾄﾞ】<+>";

int Tag(const QObject* o) { return o->property("tag").toInt(); }
void SetTag(QObject* o, int tag) { o->setProperty("tag", tag); }

QToolButton* Arrow(QWidget* parent, const char* name, Qt::ArrowType type) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setArrowType(type);
  b->setFixedSize(22, 11);
  // With auto-repeat a held arrow goes on sending clicked, so the pages keep turning.
  b->setAutoRepeat(true);
  return b;
}

// The page spin button: up (the previous page) over down (the next page).
QWidget* SpinPair(QWidget* parent, const char* name, QToolButton*& up, QToolButton*& down, const char* upName,
                  const char* downName) {
  auto* w = new QWidget(parent);
  w->setObjectName(QString::fromLatin1(name));
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  up = Arrow(w, upName, Qt::UpArrow);
  down = Arrow(w, downName, Qt::DownArrow);
  v->addWidget(up);
  v->addWidget(down);
  w->setStatusTip(QStringLiteral("ページを切り替えます。"));
  return w;
}

QPlainTextEdit* ListMemo(QWidget* parent, const char* name) {
  auto* m = new QPlainTextEdit(parent);
  m->setObjectName(QString::fromLatin1(name));
  return m;
}

// A list memo: read only with a caret, no wrapping, the fixed-pitch font.
void StyleMemo(QPlainTextEdit* m, bool header) {
  m->setReadOnly(true);
  // setReadOnly sets interaction flags of its own, so these must come after it. Keyboard selection
  // gives the memo a caret, which the Enter key and the title lookup depend on.
  m->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  m->setFont(StandingsFont(9));
  m->setHorizontalScrollBarPolicy(header ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  if (header) {
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One line with the text margins and the frame.
    m->setFixedHeight(QFontMetrics(m->font()).height() +
                      2 * static_cast<int>(m->document()->documentMargin()) + 2 * m->frameWidth());
    m->setStyleSheet(QStringLiteral("QPlainTextEdit { background:#FFE9A8; color:#5A3000; }"));
  } else {
    m->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { background:#FFFDF2; color:#202020; selection-background-color:#2E6FD8;"
        " selection-color:white; }"));
  }
}

QLabel* Caption(QWidget* parent, const char* name, const char* colour) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setAlignment(Qt::AlignCenter);
  l->setStyleSheet(QStringLiteral("QLabel { background:%1; color:white; font-weight:bold; border-radius:4px;"
                                  " padding:1px; }")
                       .arg(QString::fromLatin1(colour)));
  l->setCursor(Qt::PointingHandCursor);
  return l;
}

QPushButton* ModeButton(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setStyleSheet(QStringLiteral(
      "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #D8E8FF);"
      " border: 1px solid #6C8EC8; border-radius: 5px; padding: 1px 6px; color:#103070; }"
      "QPushButton:pressed { background:#B8D0FF; }"));
  b->setFont(StandingsFont(9));
  // Tag 0 is the first mode of the tournament and league buttons; on the treasure button the tag
  // holds the sort key of the list.
  SetTag(b, 0);
  return b;
}

// One list: caption, header, body, and the row of its buttons.
QWidget* ListPanel(QWidget* parent, const char* name, QLabel* caption, QPlainTextEdit* header,
                   QPlainTextEdit* body, QWidget* buttons) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(1, 1, 1, 1);
  v->setSpacing(1);
  caption->setParent(panel);
  header->setParent(panel);
  body->setParent(panel);
  buttons->setParent(panel);
  v->addWidget(caption);
  v->addWidget(header);
  v->addWidget(body, 1);
  v->addWidget(buttons);
  // setParent makes a widget invisible, so the four are shown again once they sit in the panel's
  // layout.
  for (QWidget* w :
       {static_cast<QWidget*>(caption), static_cast<QWidget*>(header), static_cast<QWidget*>(body), buttons})
    w->show();
  return panel;
}

QWidget* ButtonRow(QWidget* parent, std::initializer_list<QWidget*> widgets) {
  auto* row = new QWidget(parent);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(3);
  for (QWidget* w : widgets) {
    if (!w) {
      h->addStretch(1);
      continue;
    }
    w->setParent(row);
    h->addWidget(w);
  }
  return row;
}

}  // namespace

QFont StandingsFont(int pointSize) {
  // IPA Gothic draws every half-width character (half-width katakana too)
  // exactly half as wide as a full-width one.
  QFont f(QStringLiteral("IPAGothic"));
  f.setFamilies(
      {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"), QStringLiteral("Noto Sans Mono CJK JP")});
  f.setStyleHint(QFont::Monospace);
  f.setFixedPitch(true);
  f.setPointSize(pointSize);
  return f;
}

// Takes over the three body memos and the league controls the caller has made, and creates the
// rest itself. The page is the QObject parent, so this object is destroyed with it.
WinnersPage::WinnersPage(QWidget* page, QPlainTextEdit* treBody, QPlainTextEdit* tBody, QPlainTextEdit* lBody,
                         LeagueListControls lg, StandingsHost host)
    : QObject(page), tsWinner(page), league(lg), host_(std::move(host)) {
  setObjectName(QStringLiteral("winnersPage"));
  imWinnerTitle = new QLabel(page);
  imWinnerTitle->setObjectName(QStringLiteral("imWinnerTitle"));
  imWinnerTitle->setGeometry(0, 0, 644, 70);
  imWinnerTitle->setStatusTip(QString::fromUtf8(kTitleHint));
  imWinnerTitle->setCursor(Qt::PointingHandCursor);
  imWinnerTitle->installEventFilter(this);

  memoWinnerTre = treBody;
  memoWinnerT = tBody;
  memoWinnerL = lBody;
  memoWinnerTreT = ListMemo(page, "memoWinnerTreT");
  memoWinnerTT = ListMemo(page, "memoWinnerTT");
  memoWinnerLT = ListMemo(page, "memoWinnerLT");
  for (QPlainTextEdit* m : {memoWinnerTreT, memoWinnerTT, memoWinnerLT}) StyleMemo(m, true);
  // Tag 1 on a body means that a row is highlighted; the lists start without one.
  for (QPlainTextEdit* m : {memoWinnerTre, memoWinnerT, memoWinnerL}) {
    StyleMemo(m, false);
    SetTag(m, 0);
  }
  lbWinnerTre = Caption(page, "lbWinnerTre", "#2F8F3A");
  lbWinnerTre->setText(QStringLiteral("休み時間名人　宝探しの記録"));
  lbWinnerT = Caption(page, "lbWinnerT", "#C8501E");
  lbWinnerL = Caption(page, "lbWinnerL", "#2E6FD8");
  for (QLabel* l : {lbWinnerTre, lbWinnerT, lbWinnerL}) {
    SetTag(l, 0);
    l->setStatusTip(QString::fromUtf8(kOwnRowHint));
    l->installEventFilter(this);
  }
  btWinnerTre = ModeButton(page, "btWinnerTre");
  btWinnerTre->setText(QStringLiteral("→ 成功率  "));
  btWinnerT = ModeButton(page, "btWinnerT");
  btWinnerT->setText(QStringLiteral("→平均順位"));
  btWinnerL = ModeButton(page, "btWinnerL");
  btWinnerL->setText(QStringLiteral("→前回順位"));
  QWidget* spbtnTre = SpinPair(page, "spbtnTre", spbtnTreUp, spbtnTreDown, "spbtnTreUp", "spbtnTreDown");
  QWidget* spbtnT = SpinPair(page, "spbtnT", spbtnTUp, spbtnTDown, "spbtnTUp", "spbtnTDown");
  QWidget* spbtnL = SpinPair(page, "spbtnL", spbtnLUp, spbtnLDown, "spbtnLUp", "spbtnLDown");

  pnTre = new QWidget(page);
  pnTre->setObjectName(QStringLiteral("pnTre"));
  auto* treChoice = new QHBoxLayout(pnTre);
  treChoice->setContentsMargins(0, 0, 0, 0);
  rbTre = new QRadioButton(QStringLiteral("現在"), pnTre);
  rbTre->setObjectName(QStringLiteral("rbTre"));
  rbTre->setChecked(true);
  allTimeTreasuresRadio = new QRadioButton(QStringLiteral("歴代"), pnTre);
  allTimeTreasuresRadio->setObjectName(QStringLiteral("rbTreKako"));
  treChoice->addWidget(rbTre);
  treChoice->addWidget(allTimeTreasuresRadio);

  spWinner = new QSplitter(Qt::Horizontal, page);
  spWinner->setObjectName(QStringLiteral("spWinner"));
  spWinner->setGeometry(0, 72, 956, 306);  // the page's width
  spWinner->setChildrenCollapsible(false);
  spWinner->setHandleWidth(5);
  // Two nested splitters: the outer one divides the treasure list from the other two, the inner
  // one divides tournament from league. The addWidget calls below fix the order from left to
  // right.
  pnWinnerTre = ListPanel(spWinner, "pnWinnerTre", lbWinnerTre, memoWinnerTreT, memoWinnerTre,
                          ButtonRow(page, {btWinnerTre, pnTre, nullptr, spbtnTre}));
  tournamentLeagueSplitter = new QSplitter(Qt::Horizontal, spWinner);
  tournamentLeagueSplitter->setObjectName(QStringLiteral("spWinner2"));
  tournamentLeagueSplitter->setChildrenCollapsible(false);
  tournamentLeagueSplitter->setHandleWidth(5);
  pnWinnerT = ListPanel(tournamentLeagueSplitter, "pnWinnerT", lbWinnerT, memoWinnerTT, memoWinnerT,
                        ButtonRow(page, {btWinnerT, nullptr, spbtnT}));
  pnWinnerL = ListPanel(tournamentLeagueSplitter, "pnWinnerL", lbWinnerL, memoWinnerLT, memoWinnerL,
                        ButtonRow(page, {btWinnerL, nullptr, spbtnL}));
  spWinner->addWidget(pnWinnerTre);
  spWinner->addWidget(tournamentLeagueSplitter);
  tournamentLeagueSplitter->addWidget(pnWinnerT);
  tournamentLeagueSplitter->addWidget(pnWinnerL);
  for (QWidget* p : {pnWinnerTre, pnWinnerT, pnWinnerL}) p->setMinimumWidth(60);
  pnTre->setVisible(false);
  // The treasure list starts wide enough for its caption, the widest.
  spWinner->setSizes({380, 570});  // two fifths, as the narrow view
  tournamentLeagueSplitter->setSizes({285, 285});

  tmKeyDownH = new QTimer(this);
  tmKeyDownH->setObjectName(QStringLiteral("tmKeyDownH"));
  // The filter sees an arrow key before the memo has scrolled for it, so the partner cannot be
  // aligned at that moment. This timer runs while the key is held and catches up.
  tmKeyDownH->setInterval(1);
  connect(tmKeyDownH, &QTimer::timeout, this, [this] { tmKeyDownHTimer(); });

  pairTre = {memoWinnerTreT, memoWinnerTre, memoWinnerTre, memoWinnerTreT, false};
  pairT = {memoWinnerTT, memoWinnerT, memoWinnerT, memoWinnerTT, false};
  pairL = {memoWinnerLT, memoWinnerL, memoWinnerL, memoWinnerLT, false};
  // Keys and focus changes arrive at the memo itself but mouse and wheel events at its viewport,
  // so both need the filter.
  for (MemoPair* pair : {&pairTre, &pairT, &pairL}) {
    for (QPlainTextEdit* m : {pair->header, pair->body}) {
      m->installEventFilter(this);
      m->viewport()->installEventFilter(this);
    }
    QPlainTextEdit* body = pair->body;
    // The captured pair points to a member of this object, which is also the connection's context,
    // so the connection ends before the pointer goes stale.
    connect(body->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this, pair, body] { Synchronise(*pair, body); });
  }

  connect(btWinnerT, &QPushButton::clicked, this, [this] { btWinnerTClick(); });
  connect(btWinnerL, &QPushButton::clicked, this, [this] { btWinnerLClick(); });
  // The treasure callbacks may be left unset; they are tested before a call, and the controls then
  // do nothing.
  connect(btWinnerTre, &QPushButton::clicked, this, [this] {
    if (host_.treasureSortClick) host_.treasureSortClick();
  });
  connect(spbtnTUp, &QToolButton::clicked, this, [this] { RefreshTournamentWinners(-1); });
  connect(spbtnTDown, &QToolButton::clicked, this, [this] { RefreshTournamentWinners(1); });
  connect(spbtnLUp, &QToolButton::clicked, this, [this] { RefreshLeagueWinners(-1); });
  connect(spbtnLDown, &QToolButton::clicked, this, [this] { RefreshLeagueWinners(1); });
  connect(spbtnTreUp, &QToolButton::clicked, this, [this] {
    if (host_.showTreasureRanking) host_.showTreasureRanking(-1);
  });
  connect(spbtnTreDown, &QToolButton::clicked, this, [this] {
    if (host_.showTreasureRanking) host_.showTreasureRanking(1);
  });
  connect(rbTre, &QRadioButton::clicked, this, [this] { rbTreClick(); });
  connect(allTimeTreasuresRadio, &QRadioButton::clicked, this, [this] { ShowAllTimeTreasures(); });

  // The league list of the bonus-games page.
  if (league.memoLg) {
    SetTag(league.memoLg, 0);
    league.memoLg->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    league.memoLg->installEventFilter(this);
    league.memoLg->viewport()->installEventFilter(this);
  }
  if (league.lbLg) {
    SetTag(league.lbLg, 0);
    league.lbLg->installEventFilter(this);
  }
  if (league.spbtnLgUp)
    connect(league.spbtnLgUp, &QToolButton::clicked, this, [this] { ShowLeagueTable(-1); });
  if (league.spbtnLgDown)
    connect(league.spbtnLgDown, &QToolButton::clicked, this, [this] { ShowLeagueTable(1); });
}

// Trips in progress and past trips have separate slots, so switching between the two views does
// not overwrite the other's row.
StandingRow& WinnersPage::TreasureSelectedRow(bool pastTrips) {
  return state_.SelectedRow[pastTrips ? kListTreasurePast : kListTreasure];
}

StandingRow& WinnersPage::TreasureOwnRow(bool pastTrips) {
  return state_.OwnRow[pastTrips ? kListTreasurePast : kListTreasure];
}

void WinnersPage::Apply(const StandingsView& v) {
  if (!v.changed) return;
  QLabel* label = v.list == kListLeague ? league.lbLg : v.list == kListTournament ? lbWinnerT : lbWinnerL;
  QPlainTextEdit* header = v.list == kListLeague       ? league.memoLgT
                           : v.list == kListTournament ? memoWinnerTT
                                                       : memoWinnerLT;
  QPlainTextEdit* body = v.list == kListLeague       ? league.memoLg
                         : v.list == kListTournament ? memoWinnerT
                                                     : memoWinnerL;
  QPushButton* button = v.list == kListLeague ? nullptr : v.list == kListTournament ? btWinnerT : btWinnerL;
  if (label) label->setText(QString::fromStdString(v.caption));
  if (button) {
    button->setText(QString::fromStdString(v.buttonCaption));
    // The tag is copied from the state because ShowLeagueStandings may have changed the mode
    // itself, as kind 1 does when it sets the league tag to 1.
    SetTag(button, v.list == kListTournament ? state_.tournamentTag : state_.leagueTag);
  }
  if (!body) return;
  if (!v.hint.empty()) body->setStatusTip(QString::fromStdString(v.hint));
  if (header && v.headerShown) header->setPlainText(QString::fromStdString(v.header));
  // Rows are joined without a newline at the end, so that a block number in the memo equals the
  // row's line on the page. memoClick and RememberWinnerSelection count on this.
  QString text;
  for (std::size_t i = 0; i < v.rows.size(); ++i) {
    if (i > 0) text += QLatin1Char('\n');
    text += QString::fromStdString(v.rows[i]);
  }
  // New text sends the memo back to the left edge, so the horizontal position is saved and
  // restored. Selecting the row comes last, as setPlainText would drop it.
  const int scroll = body->horizontalScrollBar()->value();
  body->setPlainText(text);
  body->moveCursor(QTextCursor::Start);
  body->horizontalScrollBar()->setValue(scroll);
  if (v.selectLine >= 0) SelectMemoLine(*body, v.selectLine);
}

bool WinnersPage::ShowStandings(int kind, int step) {
  // Folder, player and settings are asked of the host at each redraw, not kept here. Both
  // callbacks are called without a test, so the host has to supply them.
  const StandingsView v = ShowLeagueStandings(state_, host_.source(), host_.settings(), kind, step);
  Apply(v);
  return v.result;
}

bool WinnersPage::ShowLeagueTable(int step) { return ShowStandings(0, step); }

void WinnersPage::RefreshTournamentWinners(int step) {
  if (state_.tournamentTag == 0) {
    ShowStandings(3, step);
    return;
  }
  Apply(ShowPastStandings(state_, host_.source(), host_.settings(), 3, step));
}

void WinnersPage::RefreshLeagueWinners(int step) {
  // Tag 0 is the history by win rate (kind 2) and tag 1 the last season (kind 1). Tags 2 and 3,
  // average and counts, are told apart in ShowPastStandings.
  if (state_.leagueTag == 0) {
    ShowStandings(2, step);
  } else if (state_.leagueTag == 1) {
    ShowStandings(1, step);
  } else {
    Apply(ShowPastStandings(state_, host_.source(), host_.settings(), 2, step));
  }
}

void WinnersPage::btWinnerTClick() {
  // Cycles 0, 1, 2 and back to 0. The redraw uses step 0, so the new view opens at its own
  // remembered page unless a selected row turns it.
  state_.tournamentTag = (state_.tournamentTag + 1) % 3;
  SetTag(btWinnerT, state_.tournamentTag);
  RefreshTournamentWinners(0);
}

void WinnersPage::btWinnerLClick() {
  state_.leagueTag = (state_.leagueTag + 1) % 4;
  SetTag(btWinnerL, state_.leagueTag);
  RefreshLeagueWinners(0);
}

void WinnersPage::RefreshAll() {
  ShowLeagueTable(0);
  RefreshTournamentWinners(0);
  RefreshLeagueWinners(0);
}

// Changes the modes but draws nothing: captions, button texts and rows stay as they are until the
// next refresh.
void WinnersPage::ResetModeButtons() {
  state_.tournamentTag = 0;
  state_.leagueTag = 0;
  SetTag(btWinnerT, 0);
  SetTag(btWinnerL, 0);
}

// A file that exists has an age of 0 or more here, so -2 matches none and the next redraw reads
// the text again.
void WinnersPage::ForgetCaches() { state_.age.fill(-2); }

// The treasure rows are part of the same state and are forgotten too, while the tags of the
// treasure widgets are not touched. Nothing is redrawn here.
void WinnersPage::ResetForPlayer() {
  state_.ResetForPlayer();
  for (QObject* o : {static_cast<QObject*>(lbWinnerT), static_cast<QObject*>(lbWinnerL),
                     static_cast<QObject*>(memoWinnerT), static_cast<QObject*>(memoWinnerL)})
    SetTag(o, 0);
  if (league.lbLg) SetTag(league.lbLg, 0);
  if (league.memoLg) SetTag(league.memoLg, 0);
}

void WinnersPage::OwnRowToggle(int list) {
  QLabel* label = list == kListLeague ? league.lbLg : list == kListTournament ? lbWinnerT : lbWinnerL;
  QPlainTextEdit* body = list == kListLeague       ? league.memoLg
                         : list == kListTournament ? memoWinnerT
                                                   : memoWinnerL;
  if (!label || !body) return;
  const auto i = static_cast<std::size_t>(list);
  auto redraw = [this, list] {
    if (list == kListLeague)
      ShowLeagueTable(0);
    else if (list == kListTournament)
      RefreshTournamentWinners(0);
    else
      RefreshLeagueWinners(0);
  };
  // Switching off: the tournament and league winners lists lose their highlight and are redrawn.
  // The league list of the other page keeps its rows and highlight setting. Each then goes back to
  // the top.
  if (state_.ownMode[i]) {
    state_.ownMode[i] = false;
    SetTag(label, 0);
    if (list != kListLeague) {
      state_.highlight[i] = false;
      SetTag(body, 0);
      redraw();
    }
    body->moveCursor(QTextCursor::Start);
    body->verticalScrollBar()->setValue(0);
    return;
  }
  // Both flags are set before the redraw: ownMode makes ShowPage turn to the player's row and
  // store it as the selected one, and highlight lets that row be selected in the memo.
  state_.ownMode[i] = true;
  state_.highlight[i] = true;
  SetTag(label, 1);
  SetTag(body, 1);
  redraw();
  const StandingRow& sel = state_.SelectedRow[i];
  if (list != kListLeague && sel.Line >= 0 && sel.Line < body->verticalScrollBar()->value())
    body->verticalScrollBar()->setValue(body->verticalScrollBar()->value() - 1);
}

void WinnersPage::lbLgClick() { OwnRowToggle(kListLeague); }
void WinnersPage::lbWinnerTClick() { OwnRowToggle(kListTournament); }
void WinnersPage::lbWinnerLClick() { OwnRowToggle(kListLeagueWins); }

void WinnersPage::lbWinnerTreClick() {
  if (Tag(lbWinnerTre) == 1) {
    SetTag(lbWinnerTre, 0);
    SetTag(memoWinnerTre, 0);
    if (host_.showTreasureRanking) host_.showTreasureRanking(0);
    memoWinnerTre->moveCursor(QTextCursor::Start);
    memoWinnerTre->verticalScrollBar()->setValue(0);
    return;
  }
  SetTag(lbWinnerTre, 1);
  SetTag(memoWinnerTre, 1);
  if (host_.showTreasureRanking) host_.showTreasureRanking(0);
  const StandingRow& sel = TreasureSelectedRow(allTimeTreasuresRadio->isChecked());
  if (sel.Line >= 0 && sel.Line < memoWinnerTre->verticalScrollBar()->value())
    memoWinnerTre->verticalScrollBar()->setValue(memoWinnerTre->verticalScrollBar()->value() - 1);
}

int WinnersPage::ListOf(QPlainTextEdit* body) const {
  if (body == league.memoLg) return kListLeague;
  if (body == memoWinnerT) return kListTournament;
  if (body == memoWinnerL) return kListLeagueWins;
  return allTimeTreasuresRadio->isChecked() ? kListTreasurePast : kListTreasure;
}

void WinnersPage::RememberWinnerSelection(int list) {
  QPlainTextEdit* body = list == kListLeague       ? league.memoLg
                         : list == kListTournament ? memoWinnerT
                                                   : memoWinnerL;
  StandingRow& sel = state_.SelectedRow[static_cast<std::size_t>(list)];
  // Cleared first, so that a line that cannot be read leaves no old name to be searched for.
  // Storing the name is enough: the next redraw finds page and line from it.
  sel.Name.clear();
  if (!body || sel.Line < 0) return;
  const QTextBlock block = body->document()->findBlockByNumber(sel.Line);
  if (block.isValid()) sel.Name = RowName(block.text().toStdString());
}

void WinnersPage::UpdateWinnerFocus() {
  const bool past = allTimeTreasuresRadio->isChecked();
  StandingRow& sel = TreasureSelectedRow(past);
  const QTextBlock block = memoWinnerTre->document()->findBlockByNumber(sel.Line);
  if (!block.isValid()) return;
  const StandingRow words = TreasureRowWords(block.text().toStdString(), Tag(btWinnerTre), past);
  // The words are copied one by one because `words` has default values in Page and Line, which
  // would wipe the position if the whole row were assigned.
  sel.Name = words.Name;
  sel.Key2 = words.Key2;
  sel.Key3 = words.Key3;
}

void WinnersPage::memoClick(QPlainTextEdit* memo) {
  const int list = ListOf(memo);
  const bool treasure = list >= kListTreasure;
  // The caret's line; with a selection the line where it starts.
  const int line = memo->document()->findBlock(memo->textCursor().selectionStart()).blockNumber();
  StandingRow& sel = state_.SelectedRow[static_cast<std::size_t>(list)];
  // The treasure list keeps its highlight in the memo's tag, the other lists in state_, where the
  // next redraw looks for it.
  const bool highlighted = treasure ? Tag(memo) == 1 : state_.highlight[static_cast<std::size_t>(list)];
  bool now = true;
  // A click on the row already highlighted takes the highlight away. sel.Line is kept, so a
  // further click on that row goes to the other branch and selects it again.
  if (line == sel.Line && highlighted) {
    QTextCursor c = memo->textCursor();
    c.clearSelection();
    memo->setTextCursor(c);
    now = false;
  } else {
    // The line must be stored first, as both routines below read the row's text through sel.Line.
    sel.Line = line;
    SelectMemoLine(*memo, line);
    if (treasure)
      UpdateWinnerFocus();
    else
      RememberWinnerSelection(list);
  }
  SetTag(memo, now ? 1 : 0);
  // The treasure list leaves here: highlight and ownMode have entries for lists 0-2, and its
  // numbers are 3 and 4.
  if (treasure) {
    SetTag(lbWinnerTre, 0);
    return;
  }
  state_.highlight[static_cast<std::size_t>(list)] = now;
  // A row picked by hand ends own-row mode; otherwise the next redraw would jump back to the
  // player's row.
  state_.ownMode[static_cast<std::size_t>(list)] = false;
  QLabel* label = list == kListLeague ? league.lbLg : list == kListTournament ? lbWinnerT : lbWinnerL;
  if (label) SetTag(label, 0);
}

void WinnersPage::memoWinnerTreTClick() {
  const QString text = memoWinnerTreT->toPlainText();
  const int caret = memoWinnerTreT->textCursor().position();
  // The caret counts UTF-16 units; the title is looked up by characters.
  const std::size_t chars = static_cast<std::size_t>(text.left(caret).toUcs4().size());
  const int key = TreasureSortKeyOfTitle(HeaderWordAtCaret(text.toStdString(), chars));
  if (key < 0) return;
  // The key goes into the tag before the redraw is asked for; UpdateWinnerFocus also reads it
  // there to know where the name stands in a row.
  SetTag(btWinnerTre, key);
  if (host_.showTreasureRanking) host_.showTreasureRanking(0);
}

void WinnersPage::imWinnerTitleClick() {
  treasureWide_ = !treasureWide_;
  // Narrow, the treasure list keeps two fifths of the page, wide enough for
  // its caption with the stars.
  const int width = treasureWide_ ? 945 : 620;
  pnTre->setVisible(treasureWide_);
  // The splitter shares the page out in the proportions of the treasure
  // list's width and the other two lists' 465 pixels each.
  const int total = spWinner->width() - spWinner->handleWidth();
  // At the width of 956 set in the constructor and a handle of 5, total is 951. Wide gives 951 *
  // 945 / 1875 = 479 pixels for the treasure list, narrow 951 * 620 / 1550 = 380; the other lists
  // share the rest.
  const int tre = total * width / (width + 930);
  spWinner->setSizes({tre, total - tre});
}

void WinnersPage::rbTreClick() {
  // With a row highlighted, its name is carried over from the past trips, so that the same name
  // can be looked for in the current ones.
  if (Tag(memoWinnerTre) == 1) TreasureSelectedRow(false).Name = TreasureSelectedRow(true).Name;
  if (host_.showTreasureRanking) host_.showTreasureRanking(0);
}

void WinnersPage::ShowAllTimeTreasures() {
  if (Tag(memoWinnerTre) == 1) TreasureSelectedRow(true).Name = TreasureSelectedRow(false).Name;
  if (host_.showTreasureRanking) host_.showTreasureRanking(0);
}

MemoPair* WinnersPage::PairOf(QObject* o) {
  for (MemoPair* p : {&pairTre, &pairT, &pairL}) {
    if (!p->header || !p->body) continue;
    if (o == p->header || o == p->body || o == p->header->viewport() || o == p->body->viewport()) return p;
  }
  return nullptr;
}

// When the source scrolls, the partner takes over its position. The second branch covers a body
// that moved while the header is the source: the header then follows it. The two branches can call
// each other through the body's valueChanged signal, but this ends by itself, since setValue with
// an unchanged value sends no signal.
void WinnersPage::Synchronise(MemoPair& pair, QPlainTextEdit* sender) {
  if (!pair.ScrollSource || !pair.ScrollPartner) return;
  if (sender == pair.ScrollSource) {
    pair.ScrollPartner->horizontalScrollBar()->setValue(pair.ScrollSource->horizontalScrollBar()->value());
  } else if (pair.body == pair.ScrollPartner) {
    pair.ScrollSource->horizontalScrollBar()->setValue(pair.body->horizontalScrollBar()->value());
  }
}

// The first pair with a held key is served and the rest skipped. The flag tells the timer which
// pair to align, as one timer serves them all.
void WinnersPage::tmKeyDownHTimer() {
  for (MemoPair* p : {&pairTre, &pairT, &pairL})
    if (p->ArrowKeyHeld) {
      Synchronise(*p, p->ScrollSource);
      return;
    }
}

bool WinnersPage::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Labels have no clicked signal, so a left press on the title or a caption is handled here.
  // Returning true keeps the event from the label.
  if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == imWinnerTitle) {
      imWinnerTitleClick();
      return true;
    }
    if (watched == league.lbLg) {
      lbLgClick();
      return true;
    }
    if (watched == lbWinnerT) {
      lbWinnerTClick();
      return true;
    }
    if (watched == lbWinnerL) {
      lbWinnerLClick();
      return true;
    }
    if (watched == lbWinnerTre) {
      lbWinnerTreClick();
      return true;
    }
  }
  // A body memo is a list: the press puts the caret on the clicked line and
  // the release selects it; the memo's own text selection by the mouse
  // (dragging, a word on a double click) is kept out.
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
      type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
    for (QPlainTextEdit* body : {league.memoLg, memoWinnerT, memoWinnerL, memoWinnerTre}) {
      if (!body || watched != body->viewport()) continue;
      const auto* m = static_cast<QMouseEvent*>(event);
      // Moves are swallowed while the left button is down, which prevents dragging a selection;
      // moves without it go through to the memo.
      if (type == QEvent::MouseMove) return (m->buttons() & Qt::LeftButton) != 0;
      if (m->button() != Qt::LeftButton) return false;
      if (type == QEvent::MouseButtonRelease) {
        memoClick(body);
      } else {
        // The press does not reach the memo, so focus and caret are set by hand. The caret goes to
        // the start of the line, where memoClick finds it on release.
        body->setFocus(Qt::MouseFocusReason);
        QTextCursor c = body->cursorForPosition(m->position().toPoint());
        c.movePosition(QTextCursor::StartOfBlock);
        body->setTextCursor(c);
      }
      return true;
    }
    // The header's click takes the caret where the release leaves it.
    if (type == QEvent::MouseButtonRelease && watched == memoWinnerTreT->viewport() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      // The filter runs before the memo has handled the release, so the lookup waits for the event
      // loop's next turn; returning false lets the release through.
      QTimer::singleShot(0, this, [this] { memoWinnerTreTClick(); });
      return false;
    }
  }
  // The league memo belongs to no pair, so its keys are handled before PairOf. Enter acts like a
  // click on the caret's line; other keys go to the memo.
  if (type == QEvent::KeyPress && league.memoLg && watched == league.memoLg) {
    const auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      memoClick(league.memoLg);
      return true;
    }
    return false;
  }
  MemoPair* pair = PairOf(watched);
  if (!pair) return QObject::eventFilter(watched, event);
  // Null when a viewport is watched, which confines the focus and key branches below to the memos
  // themselves.
  auto* memo = qobject_cast<QPlainTextEdit*>(watched);
  if (type == QEvent::FocusIn && memo) {
    // The memo with the focus leads the scrolling and the other of the pair follows.
    pair->ScrollSource = memo;
    pair->ScrollPartner = memo == pair->header ? pair->body : pair->header;
    return false;
  }
  if (type == QEvent::Wheel && watched == pair->header->viewport()) {
    Synchronise(*pair, pair->ScrollSource);
    return false;
  }
  if (type == QEvent::KeyPress && memo) {
    const auto* k = static_cast<QKeyEvent*>(event);
    const int key = k->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
      // The flag has to be set for the timer to find this pair. The call below aligns the position
      // from before this key; the timer takes care of the movement it causes.
      pair->ArrowKeyHeld = true;
      tmKeyDownH->start();
      Synchronise(*pair, pair->ScrollSource);
      return false;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (pair == &pairTre && memo == memoWinnerTreT) {
      if (enter) {
        memoWinnerTreTClick();
        return true;
      }
      return false;
    }
    // Enter in the tournament or league header also acts on the body, at the body's own caret
    // line.
    if (enter) {
      memoClick(pair->body);
      return true;
    }
    // Other character keys do nothing in a list.
    return !k->text().isEmpty() && k->text().at(0).isPrint();
  }
  if (type == QEvent::KeyRelease && memo) {
    const auto* k = static_cast<QKeyEvent*>(event);
    // A held key can send releases of its own as it repeats. Ignoring them keeps the timer running
    // until the key is really let go.
    if (k->isAutoRepeat()) return false;
    if (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right) Synchronise(*pair, pair->ScrollSource);
    // The flags of all three pairs are cleared, since the focus may have moved to another pair
    // while the key was down.
    for (MemoPair* p : {&pairTre, &pairT, &pairL}) p->ArrowKeyHeld = false;
    tmKeyDownH->stop();
    return false;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace pm
