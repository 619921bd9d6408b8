/*
 * Shows the ranked results of one game record file in a window whose combos choose the game,
 * setting, view, sort column, school year and class. Changing a combo marks the cached text as
 * stale. The refresh button reads the file when its age differs from the cached one, has
 * BuildGameRows rank the lines and copies the page into the grid, which paints itself and reports
 * clicks and wheel turns through callbacks. Paging and the own-row click reuse the cached text.
 * The selection lives in GridTag, WinnerTag, the table state and the grid's highlight, which have
 * to change together.
 */
#include "rewards/leaguetable/LeagueStandingsWindow.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdio>

#include "foundation/controls/SmallControls.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "foundation/text/QtText.h"
#include "rewards/TextLines.h"

namespace pm {

namespace {

const char* const kNoData = "データがありません。";

// Signals are blocked while the list is rebuilt, so the change handlers do not run on a
// half-filled box; a caller that needs their effect calls them itself. The first item becomes
// current, or index -1 when the list is empty.
void SetItems(QComboBox* box, const std::vector<std::string>& items) {
  const QSignalBlocker block(box);
  box->clear();
  for (const std::string& i : items) box->addItem(Q(i));
  box->setCurrentIndex(items.empty() ? -1 : 0);
}

// Modification time in milliseconds since the epoch, or -1 for a missing file. It is compared for
// equality with the stored age, so a file replaced by an older one is also read again.
std::int64_t AgeOf(const std::string& path) {
  const QFileInfo info(Q(path));
  return info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
}

}  // namespace

GameGrid::GameGrid(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("sg1"));
  setFocusPolicy(Qt::StrongFocus);
}

// Counts the scrolled columns from leftCol on that start inside the widget, so one cut off at the
// right edge counts too. The two fixed columns take up width but are not counted. The result
// serves as the page step of scrH.
int GameGrid::VisibleColumns() const {
  int x = 0, n = 0;
  for (int c = 0; c < 2 && c < static_cast<int>(colWidths.size()); ++c)
    x += colWidths[static_cast<std::size_t>(c)];
  for (int c = leftCol; c < static_cast<int>(colWidths.size()) && x < width(); ++c, ++n)
    x += colWidths[static_cast<std::size_t>(c)];
  return n;
}

// Same count for the data rows below the title row, which uses up height without being counted.
int GameGrid::VisibleRows() const {
  int y = rowHeights.empty() ? 0 : rowHeights[0], n = 0;
  for (int r = topRow; r < static_cast<int>(rowHeights.size()) && y < height(); ++r, ++n)
    y += rowHeights[static_cast<std::size_t>(r)];
  return n;
}

// Widget rectangle of a cell under the current scroll position. The fixed columns and the title
// row keep their place, and the others are stacked from leftCol and topRow. With widths 60, 60,
// 130, 130, 130 and leftCol 3, column 4 starts at 60 + 60 + 130 = 250.
QRect GameGrid::CellRect(int row, int col) const {
  auto w = [this](int c) {
    // Columns without a stored width count as 130 wide, and rows without a stored height, below,
    // as 20 high.
    return c < static_cast<int>(colWidths.size()) ? colWidths[static_cast<std::size_t>(c)] : 130;
  };
  auto h = [this](int r) {
    return r < static_cast<int>(rowHeights.size()) ? rowHeights[static_cast<std::size_t>(r)] : 20;
  };
  int x = 0;
  if (col < 2) {
    for (int c = 0; c < col; ++c) x += w(c);
  } else {
    // A column scrolled out to the left gets a null rectangle, as does a row above topRow further
    // down. Painting skips it and the hit test finds no point in it, so hidden cells cannot cover
    // the fixed ones.
    if (col < leftCol) return {};
    x = w(0) + w(1);
    for (int c = leftCol; c < col; ++c) x += w(c);
  }
  int y = 0;
  if (row > 0) {
    if (row < topRow) return {};
    y = h(0);
    for (int r = topRow; r < row; ++r) y += h(r);
  }
  return QRect(x, y, w(col), h(row));
}

// Tries the cells in turn through CellRect, so hit test and painting share one geometry. It runs
// over colWidths rather than the row's own cells, so an empty row can be hit as well.
std::pair<int, int> GameGrid::CellAt(QPoint p) const {
  for (std::size_t r = 0; r < cells.size(); ++r)
    for (std::size_t c = 0; c < colWidths.size(); ++c)
      if (CellRect(static_cast<int>(r), static_cast<int>(c)).contains(p))
        return {static_cast<int>(r), static_cast<int>(c)};
  return {-1, -1};
}

void GameGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), gridColour.darker(104));
  const QColor fixed = palette().color(QPalette::Button);
  for (std::size_t r = 0; r < cells.size(); ++r) {
    // The loop follows colWidths, not the length of the row, so a cleared row is still drawn as
    // empty framed cells.
    for (std::size_t c = 0; c < colWidths.size(); ++c) {
      const QRect cell = CellRect(static_cast<int>(r), static_cast<int>(c));
      if (cell.isNull() || cell.top() > height() || cell.left() > width()) continue;
      const bool isFixed = r == 0 || c < 2;
      // The highlight covers the whole current row, including its fixed cells, and takes
      // precedence over the mark colour, which would be hard to read on it. The title row is
      // neither highlighted nor marked.
      const bool lit = highlight && r > 0 && static_cast<int>(r) == currentRow;
      QColor fill = lit ? palette().color(QPalette::Highlight) : isFixed ? fixed : gridColour;
      QColor ink = lit ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::WindowText);
      if (!lit && r > 0 &&
          std::find(markedColumns.begin(), markedColumns.end(), static_cast<int>(c)) != markedColumns.end())
        ink = markColour;
      p.fillRect(cell, fill);
      p.setPen(QColor(0xB0, 0xB0, 0xB0));
      p.drawRect(cell.adjusted(0, 0, -1, -1));
      const QString text = c < cells[r].size() ? cells[r][c] : QString();
      if (text.isEmpty()) continue;
      p.setPen(ink);
      const QRect inner = cell.adjusted(3, 4, -4, 0);
      // Titles and columns 0 to 10 are centred; the statistics, which start at column 11, are
      // aligned to the right.
      const bool centred = r == 0 || c <= 10;
      p.drawText(inner, (centred ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignTop, text);
    }
  }
}

void GameGrid::mousePressEvent(QMouseEvent* e) {
  setFocus();
  const auto [row, col] = CellAt(e->position().toPoint());
  // A press outside the cells gives row -1 and is not passed on.
  if (row >= 0 && mouseDown) mouseDown(row, col);
}

void GameGrid::wheelEvent(QWheelEvent* e) {
  if (wheel) wheel(e->angleDelta().y());
  // Accepting the event keeps Qt from offering it to the parent widget as well.
  e->accept();  // the wheel is the window's
}

// Builds the widgets first, then fills them, then connects the signals. The fill calls change
// handlers that touch cobGameKind and gameGrid, so these must exist by then. The widgets are
// children of the window and are deleted by Qt with it.
LeagueStandingsWindow::LeagueStandingsWindow(QWidget* mainWindow, GameDataHost host)
    : QDialog(mainWindow), host_(std::move(host)) {
  setObjectName(QStringLiteral("FormGameData"));
  setWindowTitle(QStringLiteral("リーグ戦　順位表"));
  resize(940, 600);
  auto label = [this](const char* text, int x, int y) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setGeometry(x, y, 108, 18);  // clear of the next caption
    return l;
  };
  label("種目", 8, 6);
  label("試合の設定", 128, 6);
  label("試合の操作", 268, 6);
  label("表示する順位", 560, 6);
  label("学年", 8, 54);
  label("組", 118, 54);
  cobGameKind = new AzComboBox(this);
  cobGameKind->setObjectName(QStringLiteral("cobGameKind"));
  cobGameKind->setGeometry(8, 24, 112, 26);
  cobGameE = new AzComboBox(this);
  cobGameE->setObjectName(QStringLiteral("cobGameE"));
  cobGameE->setGeometry(128, 24, 132, 26);
  cobGameD = new AzComboBox(this);
  cobGameD->setObjectName(QStringLiteral("cobGameD"));
  cobGameD->setGeometry(268, 24, 284, 26);
  cobGameC = new AzComboBox(this);
  cobGameC->setObjectName(QStringLiteral("cobGameC"));
  cobGameC->setGeometry(560, 24, 240, 26);
  cobGameA = new KeyComboBox(this);
  cobGameA->setObjectName(QStringLiteral("cobGameA"));
  cobGameA->setGeometry(8, 72, 102, 26);
  cobGameB = new KeyComboBox(this);
  cobGameB->setObjectName(QStringLiteral("cobGameB"));
  cobGameB->setGeometry(118, 72, 142, 26);
  bbRefresh = new QPushButton(QStringLiteral("更 新"), this);
  bbRefresh->setObjectName(QStringLiteral("bbHyouji"));
  bbRefresh->setGeometry(268, 66, 110, 34);
  bbContestRankingLg = new QPushButton(QStringLiteral("全国大会"), this);
  bbContestRankingLg->setObjectName(QStringLiteral("bbZenkokuJuniLg"));
  bbContestRankingLg->setGeometry(386, 66, 110, 34);
  btDelete = new QPushButton(QStringLiteral("データ消去"), this);
  btDelete->setObjectName(QStringLiteral("btDelete"));
  btDelete->setGeometry(700, 66, 110, 34);
  btClose = new QPushButton(QStringLiteral("閉じる"), this);
  btClose->setObjectName(QStringLiteral("btClose"));
  btClose->setGeometry(818, 66, 110, 34);
  lbWinner = new QLabel(this);
  lbWinner->setObjectName(QStringLiteral("lbWinner"));
  lbWinner->setGeometry(8, 106, 860, 22);
  lbWinner->setCursor(Qt::PointingHandCursor);
  lbWinner->installEventFilter(this);
  spbtnPage = new SpinButton(this);
  spbtnPage->setObjectName(QStringLiteral("spbtnPage"));
  spbtnPage->setGeometry(900, 102, 28, 30);
  SetSpinButtonGlyphs(*spbtnPage, true);
  gameGrid = new GameGrid(this);
  gameGrid->setGeometry(8, 134, 904, 430);
  scrV = new QScrollBar(Qt::Vertical, this);
  scrV->setObjectName(QStringLiteral("scrV"));
  scrV->setGeometry(912, 134, 18, 430);
  scrH = new QScrollBar(Qt::Horizontal, this);
  scrH->setObjectName(QStringLiteral("scrH"));
  scrH->setGeometry(8, 564, 904, 18);

  // FormCreate: the combos' items, the grid, the hints.
  SetItems(cobGameA, host_.gradeItems ? host_.gradeItems() : std::vector<std::string>{"全学年"});
  // The game combo is still empty here, so its index is -1; the handlers clamp it to 0 before
  // using it as an array index.
  cobGameAChange();
  std::vector<std::string> views(GameTableViews().begin(), GameTableViews().end());
  SetItems(cobGameD, views);
  std::vector<std::string> kinds;
  for (const GameTableKind& k : GameTableKinds()) kinds.push_back(k.name);
  SetItems(cobGameKind, kinds);
  cobGameKindChange(false);
  // One title row plus 100 lines, the page length used when the host gives none. FormShow fits the
  // row count to the host's value.
  gameGrid->cells.assign(101, std::vector<QString>());
  gameGrid->colWidths.assign(10, 130);
  gameGrid->colWidths[0] = gameGrid->colWidths[1] = 60;
  gameGrid->rowHeights.assign(101, 22);
  if (host_.gridColour) gameGrid->gridColour = host_.gridColour();
  lbWinner->clear();
  bbContestRankingLg->setToolTip(QStringLiteral(
      "全国大会の順位表を表示します。全国大会に参加していないときは赤色になります。このときは，全国大会の成績は，このフォームの順位表に反映されません。"));
  btDelete->setToolTip(QStringLiteral(
      "表示されているデータを消去します。 ※全国大会に参加中は，消去しても，全国大会の成績が，このフォームの順位表に反映されます。"));
  btClose->setToolTip(QStringLiteral("このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, <Esc>"));
  if (mainWindow) {
    const QRect m = mainWindow->frameGeometry();
    move(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - height()) / 2);
  }

  // The activated signal comes from the user's choice and not from setCurrentIndex. FormShow can
  // therefore preset a game and call the handler itself with false, without opening the settings
  // list.
  connect(cobGameKind, QOverload<int>::of(&QComboBox::activated), this, [this] { cobGameKindChange(true); });
  connect(cobGameA, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { cobGameAChange(); });
  connect(cobGameB, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { cobGameEChange(); });
  for (QComboBox* b : {cobGameC, cobGameD, cobGameE})
    connect(b, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { cobGameEChange(); });
  connect(bbRefresh, &QPushButton::clicked, this, [this] { bbRefreshClick(); });
  connect(btDelete, &QPushButton::clicked, this, [this] { btDeleteClick(); });
  connect(btClose, &QPushButton::clicked, this, [this] { reject(); });
  connect(bbContestRankingLg, &QPushButton::clicked, this, [this] { bbContestRankingLgClick(); });
  connect(spbtnPage, &SpinButton::Up, this, [this] { spbtnPageUpClick(); });
  connect(spbtnPage, &SpinButton::Down, this, [this] { spbtnPageDownClick(); });
  // The scroll value is the number of the first scrolled column. SetTitles sets the minimum to 2,
  // which keeps the fixed rank and name columns out of the scrolled range.
  connect(scrH, &QScrollBar::valueChanged, this, [this](int v) {
    if (v > 0) gameGrid->leftCol = v;
    gameGrid->update();
  });
  connect(scrV, &QScrollBar::valueChanged, this, [this](int v) {
    // Row 0 holds the titles and stays in place, so the first scrolled row is at least 1.
    gameGrid->topRow = std::max(1, v);
    gameGrid->update();
  });
  gameGrid->mouseDown = [this](int row, int) { gameGridMouseDown(row); };
  // The wheel moves one row per event, whatever the size of the turn. It goes through scrV instead
  // of setting topRow directly, which keeps the bar and the grid in step.
  gameGrid->wheel = [this](int delta) {
    if (delta > 0 && gameGrid->topRow >= 2) scrV->setValue(gameGrid->topRow - 1);
    if (delta < 0 && gameGrid->topRow < static_cast<int>(gameGrid->cells.size()) - 1)
      scrV->setValue(gameGrid->topRow + 1);
  };
}

LeagueStandingsWindow::~LeagueStandingsWindow() = default;

void LeagueStandingsWindow::DropDownSettings() {
  // Counts the request even when the window is hidden and no list can open.
  ++DropDowns;
  if (isVisible() && cobGameE->count() > 1) cobGameE->showPopup();
}

// Refills the settings and sort lists for the chosen game. The page numbers are kept per sort
// column, so their list is resized with the sort list and starts at page 0 again.
void LeagueStandingsWindow::cobGameKindChange(bool byUser) {
  const int kind = std::max(0, cobGameKind->currentIndex());
  const std::string settings = GameTableKinds()[static_cast<std::size_t>(kind)].settings;
  SetItems(cobGameE, settings.empty() ? std::vector<std::string>{} : SplitFields(',', settings));
  const std::vector<std::string> sorts = GameTableSortColumns(kind);
  SetItems(cobGameC, sorts);
  cobGameC->setMaxVisibleItems(static_cast<int>(sorts.size()));
  sortTag_ = 0;
  table_.gamePage.assign(sorts.size(), 0);
  if (byUser && cobGameE->count() > 1) DropDownSettings();
  // An age of 0 differs from that of an ordinary file, so the next refresh reads the text again.
  ages_[static_cast<std::size_t>(kind)] = 0;
  // Tells the next refresh to scroll back to the first statistics-side column and to set new page
  // steps, as the column count may differ.
  kindChanged_ = true;
}

// The class list depends on the school year. SetItems blocks the class combo's signal, so the
// stale mark is set by the direct call at the end.
void LeagueStandingsWindow::cobGameAChange() {
  const int grade = std::max(0, cobGameA->currentIndex());
  std::vector<std::string> classes =
      host_.classItems ? host_.classItems(grade) : std::vector<std::string>{"全体"};
  SetItems(cobGameB, classes);
  cobGameEChange();
}

// Shared by the setting, view, sort and class combos. It does not rank anything: the rows on
// screen stay until the next refresh.
void LeagueStandingsWindow::cobGameEChange() {
  ages_[static_cast<std::size_t>(std::max(0, cobGameKind->currentIndex()))] = 0;
  gameGrid->update();
}

// Turns the settings combo into the option number of the record file. Item 0 is only the heading,
// so item 3 gives option 2. A game without settings gives 0; a heading still selected gives -1
// after a notice, and callers must stop then.
int LeagueStandingsWindow::GetSelectedOption() {
  if (cobGameE->count() == 0) return 0;
  if (cobGameE->currentIndex() > 0) return cobGameE->currentIndex() - 1;
  ShowNotice("「試合の設定」を選択して下さい。");
  return -1;
}

void LeagueStandingsWindow::ClearRows(bool titlesToo) {
  // The cells of each row are emptied but the rows themselves stay, so the grid keeps its size and
  // its row heights.
  for (std::size_t r = titlesToo ? 0 : 1; r < gameGrid->cells.size(); ++r) gameGrid->cells[r].clear();
  if (titlesToo) gameGrid->highlight = false;
  gameGrid->update();
}

// Lays out the title row and resets the column widths to the titles. It has to run before
// BuildRows, which only widens columns; without the reset, widths from an earlier table would
// remain.
void LeagueStandingsWindow::SetTitles() {
  const int kind = std::max(0, cobGameKind->currentIndex());
  const std::vector<std::string> titles = SplitFields(',', GameTableTitles(kind));
  const QFontMetrics m(gameGrid->font());
  gameGrid->colWidths.assign(titles.size(), 130);
  if (gameGrid->cells.empty()) gameGrid->cells.resize(1);
  gameGrid->cells[0].assign(titles.size(), QString());
  bool twoLines = false;
  for (std::size_t c = 0; c < titles.size(); ++c) {
    QString t = Q(titles[c]);
    // A "#" becomes a line break, so "全#試合" is drawn as "全" above "試合". A title without one gets
    // an empty first line instead, which puts it level with the lower lines of its neighbours.
    if (t.contains(QLatin1Char('#')))
      t.replace(QLatin1Char('#'), QLatin1Char('\n'));
    else
      t.prepend(QLatin1Char('\n'));
    twoLines = twoLines || t.contains(QLatin1Char('\n'));
    gameGrid->cells[0][c] = t;
    int w = 0;
    for (const QString& part : t.split(QLatin1Char('\n')))
      w = std::max(w, m.horizontalAdvance(part.isEmpty() ? QStringLiteral(" ") : part));
    // The widest line of the title decides, plus 12 pixels for the inner margins and the frame.
    gameGrid->colWidths[c] = w + 12;
  }
  const int h = m.boundingRect(QStringLiteral("A")).height() + 8;
  if (!gameGrid->rowHeights.empty()) gameGrid->rowHeights[0] = twoLines ? 2 * m.height() + 8 : h;
  scrH->setMinimum(2);
  scrH->setMaximum(static_cast<int>(titles.size()) + 2);
  scrV->setMinimum(1);
  scrV->setMaximum(100);
  sortTag_ = cobGameC->currentIndex();
}

// Marks the columns that the chosen view and order rest on. Views 0, 1 and 2 mark columns 2, 3 and
// 4. The win rate marks 8, the wins 6 and 7, the best streak 9, and statistics follow from 11, so
// sort item 4 marks column 12.
void LeagueStandingsWindow::UpdateMarks() {
  gameGrid->markedColumns.clear();
  gameGrid->markedColumns.push_back(cobGameD->currentIndex() + 2);
  const int c = cobGameC->currentIndex();
  if (c == 0) gameGrid->markedColumns.push_back(8);
  if (c == 1) {
    gameGrid->markedColumns.push_back(6);
    gameGrid->markedColumns.push_back(7);
  }
  if (c == 2) gameGrid->markedColumns.push_back(9);
  if (c >= 3) gameGrid->markedColumns.push_back(c + 8);
}

// Ranks the cached lines under the current combo choices and copies the resulting page into the
// grid. The step is 0 for the present page and -1 or +1 for paging. Host callbacks that are not
// set are replaced by defaults.
void LeagueStandingsWindow::BuildRows(int step) {
  GameTableQuery q;
  q.kind = std::max(0, cobGameKind->currentIndex());
  q.view = std::max(0, cobGameD->currentIndex());
  q.sort = std::max(0, cobGameC->currentIndex());
  q.grade = std::max(0, cobGameA->currentIndex());
  q.klass = std::max(0, cobGameB->currentIndex());
  q.linesPerPage = host_.linesPerPage ? host_.linesPerPage() : 100;
  q.rankLimit = host_.rankLimit ? host_.rankLimit() : 99999999;
  q.qualifyAdjust = host_.qualifyAdjust ? host_.qualifyAdjust() : 100;
  q.gridTag = GridTag == 1;
  q.currentRow = gameGrid->currentRow;
  q.columnStats = host_.columnStats;
  table_.lines = texts_[static_cast<std::size_t>(q.kind)];
  const GameTableResult r = BuildGameRows(table_, q, step);
  // Kept for the caller: the refresh takes its summary text, or the notice about missing records,
  // from these two counts.
  lastParticipants_ = r.participants;
  lastQualifying_ = r.qualifying;
  if (r.participants == 0) return;
  // Paging past an end changes nothing, so the grid is left as it is.
  if (!r.redraw) return;
  // Clearing first removes the rest of a longer page; a last page of 7 rows would otherwise leave
  // old rows below it.
  ClearRows(false);
  const int lpp = std::max(1, q.linesPerPage);
  // Row i of the result goes to grid row i + 1 below the titles, so a page of 100 lines needs 101
  // grid rows. The grid only grows here.
  if (static_cast<int>(gameGrid->cells.size()) < lpp + 1) {
    gameGrid->cells.resize(static_cast<std::size_t>(lpp + 1));
    gameGrid->rowHeights.resize(static_cast<std::size_t>(lpp + 1), 22);
  }
  gameGrid->highlight = table_.rowHighlight;
  const QFontMetrics m(gameGrid->font());
  for (std::size_t i = 0; i < r.rows.size(); ++i) {
    auto& cells = gameGrid->cells[i + 1];
    cells.clear();
    for (std::size_t c = 0; c < r.rows[i].size(); ++c) {
      cells.push_back(Q(r.rows[i][c]));
      if (c < gameGrid->colWidths.size()) {
        const int need = m.horizontalAdvance(cells.back()) + 12;
        // Columns grow to their longest text and do not shrink while paging, which keeps them from
        // jumping between pages.
        if (gameGrid->colWidths[c] < need) gameGrid->colWidths[c] = need;
      }
    }
    gameGrid->rowHeights[i + 1] = m.boundingRect(QStringLiteral("A")).height() + 8;
  }
  UpdateMarks();
  gameGrid->update();
  gameGrid->setFocus();
}

// The path from the combos to the screen: check the setting, lay out the titles, find the file,
// update the cache, rank, then write the summary. Without a chosen setting it opens the settings
// list and leaves the table unchanged.
void LeagueStandingsWindow::bbRefreshClick() {
  const int option = GetSelectedOption();
  if (option < 0) {
    DropDownSettings();
    return;
  }
  SetTitles();
  const int kind = std::max(0, cobGameKind->currentIndex());
  const std::string folder = host_.leagueFolder ? host_.leagueFolder() : std::string();
  const std::string path = folder + GameRecordFileName(kind, option);
  // Remembered before the file is checked, because deletion works on this path and not on the
  // combos.
  shownPath_ = path;
  if (!QFileInfo::exists(Q(path))) {
    ClearRows(false);
    ShowNotice(kNoData);
    return;
  }
  const std::int64_t age = host_.fileAge ? host_.fileAge(path) : AgeOf(path);
  if (age != ages_[static_cast<std::size_t>(kind)]) {
    QFile f(Q(path));
    // A file that cannot be read leaves the cached text as it was.
    if (f.open(QIODevice::ReadOnly)) {
      // Opening serves only to test that the file can be read; ReadRawFile then reads it by path.
      // The age is stored together with the text, so after a failed open the next refresh tries
      // again.
      f.close();
      texts_[static_cast<std::size_t>(kind)] = SplitRestTimeLines(ReadRawFile(path));
      ages_[static_cast<std::size_t>(kind)] = age;
    }
  }
  // A name already in the table state is kept; the host is asked only when it is empty.
  table_.playerName = table_.playerName.empty() && host_.playerName ? host_.playerName() : table_.playerName;
  BuildRows(0);
  // Done after BuildRows because the page steps depend on the final column widths and row heights.
  // leftCol is also set directly, since setValue sends no signal when the bar already stands at
  // its minimum.
  if (kindChanged_) {
    scrH->setValue(scrH->minimum());
    gameGrid->leftCol = scrH->minimum();
    scrH->setPageStep(std::max(1, gameGrid->VisibleColumns()));
    scrV->setPageStep(std::max(1, gameGrid->VisibleRows()));
    kindChanged_ = false;
  }
  // The view's name without its explanation: the text is cut before the first full-width bracket,
  // and kept whole when there is none.
  const std::string view =
      cobGameD->currentText().toStdString().substr(0, cobGameD->currentText().toStdString().find("（"));
  const std::string head =
      cobGameA->currentText().toStdString() + "・" + cobGameB->currentText().toStdString() + " / " +
      cobGameKind->currentText().toStdString() +
      (option >= 0 && cobGameE->count() > 0 ? cobGameE->currentText().toStdString() : "") + "・" + view;
  if (lastParticipants_ > 0) {
    char tail[96];
    std::snprintf(tail, sizeof tail, " (参加人数:%d, 規定試合数:%d)", lastParticipants_, lastQualifying_);
    lbWinner->setText(Q(head + " / " + cobGameC->currentText().toStdString() + tail));
  } else {
    // BuildRows returns early without participants and leaves the old rows in place, so they are
    // cleared here.
    ClearRows(false);
    lbWinner->setText(Q(head + " / ※記録なし"));
    ShowNotice(kNoData);
  }
}

// Deletes the file of the last refresh. The checks run from the setting over the file to teacher
// edit mode, and the question comes last, so it is asked only when deletion can be tried. A
// missing teacherEditMode callback counts as not being in that mode.
void LeagueStandingsWindow::btDeleteClick() {
  if (GetSelectedOption() < 0) return;
  if (shownPath_.empty() || !QFileInfo::exists(Q(shownPath_))) {
    ShowNotice(kNoData);
    return;
  }
  if (!(host_.teacherEditMode && host_.teacherEditMode())) {
    ShowNotice(
        "先生用編集モードではないため，［データ消去］はできません。\r\n\r\n"
        "※［F3］キーで，先生用編集モードにすることができます。");
    return;
  }
  if (!AskYesNo("現在表示している試合のデータを消去します。いいですか。")) return;
  if (QFile::remove(Q(shownPath_))) {
    ClearRows(true);
    // With the path emptied, a second press ends in the notice that there is no data.
    shownPath_.clear();
    ShowMessage(MsgKind::Information, "消去しました。", MsgButtons::Ok, Beep::Information);
  } else {
    ShowNotice("消去できませんでした。");
  }
}

// Switches the highlight of the player's own row on and off. It goes off only when own-row mode is
// on and the page shown is the one with that row; otherwise the row is selected again. Nothing
// happens while no own row is known.
void LeagueStandingsWindow::lbWinnerClick() {
  if (table_.own.row < 0) return;
  const int kindSort = std::max(0, cobGameC->currentIndex());
  const int shownPage = kindSort < static_cast<int>(table_.gamePage.size())
                            ? table_.gamePage[static_cast<std::size_t>(kindSort)]
                            : 0;
  if (WinnerTag == 1 && shownPage == table_.own.page) {
    WinnerTag = GridTag = 0;
    table_.rowHighlight = false;
    gameGrid->highlight = false;
  } else {
    table_.selected = {table_.own.page, table_.own.row, table_.playerName};
    // The tags and currentRow are set before BuildRows, which passes them on in the query and
    // takes the grid's highlight from rowHighlight. Rows of the state count from 0 and grid rows
    // from 1, so own row 4 is grid row 5.
    WinnerTag = GridTag = 1;
    table_.rowHighlight = true;
    gameGrid->currentRow = table_.own.row + 1;
    gameGrid->leftCol = std::max(2, scrH->value());
    BuildRows(0);
  }
  gameGrid->update();
}

// Selects the clicked row, or releases it when the same row of the same page is clicked again. The
// title row is ignored. Any click on a data row ends own-row mode.
void LeagueStandingsWindow::gameGridMouseDown(int row) {
  if (row < 1) return;
  const int kindSort = std::max(0, cobGameC->currentIndex());
  const int shownPage = kindSort < static_cast<int>(table_.gamePage.size())
                            ? table_.gamePage[static_cast<std::size_t>(kindSort)]
                            : 0;
  if (GridTag == 1 && shownPage == table_.selected.page && row == table_.selected.row + 1) {
    GridTag = 0;
    table_.rowHighlight = false;
    gameGrid->highlight = false;
  } else {
    const auto& cells = gameGrid->cells[static_cast<std::size_t>(row)];
    // The name in column 1 is stored with the position; a blank row has no such cell and gives an
    // empty name.
    table_.selected = {shownPage, row - 1, cells.size() > 1 ? cells[1].toStdString() : std::string()};
    GridTag = 1;
    table_.rowHighlight = true;
    gameGrid->highlight = true;
  }
  gameGrid->currentRow = row;
  WinnerTag = 0;
  gameGrid->update();
}

void LeagueStandingsWindow::spbtnPageUpClick() { BuildRows(-1); }
void LeagueStandingsWindow::spbtnPageDownClick() { BuildRows(1); }

std::string LeagueStandingsWindow::ContestPageAddress() const {
  char buf[96];
  // The game number counts from 1 in two hexadecimal digits and the setting from 0 without its
  // heading: game index 8 with settings item 2 gives GAME09 and e=1.
  std::snprintf(buf, sizeof buf, "/room3/ranking_g1.cgi?testcode=GAME%02X&e=%d",
                std::max(0, cobGameKind->currentIndex()) + 1, cobGameE->currentIndex() - 1);
  return (host_.contestSite ? host_.contestSite() : std::string("http://")) + buf;
}

void LeagueStandingsWindow::bbContestRankingLgClick() {
  if (host_.openContestPage) host_.openContestPage(ContestPageAddress());
}

// Brings the window up to date with the host at each showing: fonts, page length, caption, contest
// button and player name. An earlier selection is dropped from both tags.
void LeagueStandingsWindow::FormShow() {
  const std::string name = host_.fontName ? host_.fontName() : std::string();
  if (!name.empty())
    for (QWidget* w : std::initializer_list<QWidget*>{lbWinner, gameGrid, bbRefresh, bbContestRankingLg}) {
      QFont f = w->font();
      f.setFamily(Q(name));
      w->setFont(f);
    }
  lbWinner->setStyleSheet(QStringLiteral("QLabel { color: rgb(170, 0, 0); font-weight: bold; }"));
  bbRefresh->setStyleSheet(QStringLiteral("QPushButton { color: rgb(170, 0, 0); font-weight: bold; }"));
  const int lpp = host_.linesPerPage ? std::max(1, host_.linesPerPage()) : 100;
  gameGrid->cells.resize(static_cast<std::size_t>(lpp + 1));
  gameGrid->rowHeights.resize(static_cast<std::size_t>(lpp + 1), 22);
  GridTag = 0;
  setWindowTitle(host_.takingPartInContest && host_.takingPartInContest()
                     ? QStringLiteral("リーグ戦 順位表 ～ 全国大会参加中")
                     : QStringLiteral("リーグ戦 順位表"));
  if (host_.updateContestButton) host_.updateContestButton(bbContestRankingLg);
  WinnerTag = 0;
  table_.playerName = host_.playerName ? host_.playerName() : std::string();
  kindChanged_ = false;
  if (ShowAfterGame) {
    const int code = host_.lastResultCode ? host_.lastResultCode() : 0;
    // The result code is used only when one of its top four bits is set. The low byte is the game
    // number from 1 and bits 8 to 10 are the setting. Code 0x1203 gives game index 2 and settings
    // item 3, which GetSelectedOption turns back into option 2.
    if ((code & 0xF000) != 0) {
      const int kind = (code & 0xFF) - 1;
      if (kind >= 0 && kind < kGameKindCount) {
        cobGameKind->setCurrentIndex(kind);
        // Must come before the setting is chosen, because it refills that list and selects its
        // heading.
        cobGameKindChange(false);
        const int e = ((code >> 8) & 7) + 1;
        if (e < cobGameE->count()) cobGameE->setCurrentIndex(e);
        bbRefreshClick();
      }
    }
  }
  // Cleared whether or not the code named a game, so a later showing does not jump to it again.
  ShowAfterGame = false;
}

void LeagueStandingsWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

void LeagueStandingsWindow::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F4:
      // Both keys go through the button, so closing has a single path. Keys handled here do not
      // reach QDialog; the others do.
      btClose->click();
      return;
    case Qt::Key_F1:
      if (host_.showHelp) host_.showHelp();
      return;
    case Qt::Key_F3:
      if (host_.toggleTeacherEditMode) host_.toggleTeacherEditMode();
      return;
    default:
      QDialog::keyPressEvent(e);
  }
}

// A QLabel has no click signal, so the constructor installs this filter on the summary. Returning
// true ends the press here.
bool LeagueStandingsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lbWinner && event->type() == QEvent::MouseButtonPress) {
    lbWinnerClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Key releases go to the main window's handler with their modifiers, so its shortcuts on release
// also work while this window has the focus.
void LeagueStandingsWindow::keyReleaseEvent(QKeyEvent* e) {
  if (host_.mainKeyUp) host_.mainKeyUp(e->key(), e->modifiers());
}

}  // namespace pm
