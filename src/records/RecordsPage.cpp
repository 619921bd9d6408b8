/*
 * Turns a test's ranked record lines into three linked views, namely a table of one player's runs,
 * a graph of those runs and a paged ranking, and keeps them on the same run. Free functions do the
 * text matching and prepare the graph; the class moves their results into the widgets. A run is
 * known by one number, which is its table line, its index in the graph's Dots and the graph's Tag,
 * while ranking rows are matched to it by text. Clicks, arrow keys and scrolling meet in
 * ShowTableRun and MarkGraphRun. As each view can move the others, syncing_, KeyboardScrolling and
 * the select and syncOnly arguments stop changes from circling.
 */
#include "records/RecordsPage.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "foundation/text/QtText.h"
#include "neighbours/Neighbours.h"
#include "players/ClassNames.h"
#include "records/GraphScroll.h"
#include "records/RecordsPageHost.h"
#include "testrun/RecordFile.h"
#include "testrun/RestTimeRewards.h"

namespace pm {

namespace {

// Entries stay comma-separated while GetField still has to split them. The full-width space put in
// here must match the one WholeRankingRows writes, because table lines and ranking rows are later
// compared as text.
std::string ReplaceCommas(std::string s) {
  std::string out;
  for (char c : s) {
    if (c == ',')
      out += "　";
    else
      out += c;
  }
  return out;
}

// The record line of a ranked line (after "%5s,").
std::string RecordPart(const std::string& ranked) {
  const std::size_t comma = ranked.find(',');
  return comma == std::string::npos ? std::string() : ranked.substr(comma + 1);
}

// The padding stays in the result, so rank 3 is "    3" with four blanks. A line without a comma
// comes back whole.
std::string RankPart(const std::string& ranked) { return ranked.substr(0, ranked.find(',')); }

// An s shorter than the prefix does not match; an empty prefix matches any s.
bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

const QColor kPlayerBlue(0, 0, 0xFF);  // 0xFF0000 in blue-green-red order

}  // namespace

// The result stays empty when the player has no run; callers recognise that by the empty title.
PlayerRecordTable BuildPlayerRecordTable(const std::vector<std::string>& rankedLines,
                                         const std::string& player) {
  PlayerRecordTable t;
  std::vector<std::string> mine;
  for (const std::string& ranked : rankedLines) {
    // A line whose name is the player's holds the player's name: the other
    // lines are passed over without reading their fields.
    if (!player.empty() && ranked.find(player) == std::string::npos) continue;
    const RecordLine r = ParseRecordLine(RecordPart(ranked));
    // The text search above can also hit another field or part of a longer name, so the parsed
    // name decides.
    if (r.name != player) continue;
    // Date and time of day come first so that a plain text sort gives the order of the runs,
    // provided their text has a fixed width. A run becomes "date,time of day,    3,time", so field
    // 2 is the rank and field 3 the time.
    mine.push_back(r.date + "," + r.timeOfDay + "," + RankPart(ranked) + "," + r.time);
  }
  if (mine.empty()) return t;
  // The first entry is the player's best (the ranked lines are sorted).
  std::string title = GetField(',', mine.front(), 2) + "位," + GetField(',', mine.front(), 3) + "," +
                      GetField(',', mine.front(), 0);
  // From here on the first entry is the oldest run, no longer the best, which is why the title was
  // taken before the sort.
  std::stable_sort(mine.begin(), mine.end());
  for (const std::string& m : mine) {
    const std::string time = GetField(',', m, 3);
    const std::string entry = GetField(',', m, 2) + "位," + time + "," + GetField(',', m, 0);
    // Finds the best run again after the sort. Runs equal in rank, time and date match too, but
    // they set the same title and time.
    if (entry == title) {
      t.title = ReplaceCommas(entry);
      t.bestTime = time;
    }
    // entries and lines grow together, so index i means the same run in the graph's data and in
    // the table.
    t.entries.push_back(entry);
    t.lines.push_back(ReplaceCommas(entry));
  }
  return t;
}

std::vector<RankingRow> WholeRankingRows(const std::vector<std::string>& rankedLines, int page, int perPage,
                                         const std::string& player) {
  std::vector<RankingRow> rows;
  const int n = static_cast<int>(rankedLines.size());
  // Page 2 with 20 rows a page starts at index 40 and ends before index 60, or at the end of the
  // list.
  const int first = std::max(0, page) * std::max(1, perPage);
  for (int j = 0; j < n && j < first + perPage; ++j) {
    const std::string& ranked = rankedLines[static_cast<std::size_t>(j)];
    const RecordLine r = ParseRecordLine(RecordPart(ranked));
    if (j < first) continue;
    RankingRow row;
    row.text = RankPart(ranked) + "位　" + r.time + "　" + r.date + "　" + r.label + " " + r.name;
    if (r.name == player) {
      // The player's rows before it that share its rank text.
      int before = 0;
      // Counts over the whole list and not just this page, so the number stays right when equal
      // ranks run across a page break. Of two player rows with the same rank text, the first gets
      // 0 and the second 1.
      for (int i = 0; i < j; ++i) {
        const std::string& other = rankedLines[static_cast<std::size_t>(i)];
        if (RankPart(other) == RankPart(ranked) && ParseRecordLine(RecordPart(other)).name == player)
          ++before;
      }
      row.occurrence = before;
    }
    rows.push_back(row);
  }
  return rows;
}

int StepRankingPage(int page, int step, int lineCount, int perPage) {
  int next = std::max(0, page + step);
  // With 45 lines and 20 a page, 45 / 20 is 2: a step from page 2 to 3 is taken back to 2. One
  // page is all that is taken back, which suits the single steps the page makes.
  if (perPage > 0 && lineCount / perPage < next) next = std::max(0, next - 1);
  return next;
}

int RankingIndexOfTableLine(const std::vector<std::string>& tableLines, int a,
                            const std::vector<std::string>& rankedLines, const std::string& player) {
  if (a < 0 || a >= static_cast<int>(tableLines.size())) return -1;
  // The cut leaves rank, time and date, the same text that is rebuilt below as the key of a ranked
  // line.
  const std::string t = CutToSjisBytes(tableLines[static_cast<std::size_t>(a)], 26);
  // k becomes the zero-based place of line a among equal table lines. Line a always counts itself,
  // so a line without a twin gives 0 and the second of two twins gives 1.
  int k = -1;
  for (int i = 0; i <= a; ++i)
    if (StartsWith(tableLines[static_cast<std::size_t>(i)], t)) ++k;
  int seen = 0;
  for (int j = 0; j < static_cast<int>(rankedLines.size()); ++j) {
    const std::string& ranked = rankedLines[static_cast<std::size_t>(j)];
    const RecordLine r = ParseRecordLine(RecordPart(ranked));
    const std::string key = RankPart(ranked) + "位　" + r.time + "　" + r.date;
    if (key != t || r.name != player) continue;
    // The first k matches are passed over. For the second of two equal runs, k is 1 and the second
    // matching ranked line is returned.
    if (seen++ == k) return j;
  }
  return -1;
}

int TableLineOfRankingRow(const std::vector<std::string>& tableLines, const std::string& rowText,
                          int occurrence) {
  // Rows of other players carry -1 and have no line in the table.
  if (occurrence < 0) return -1;
  // The date is left out here, so runs that share rank and time are told apart by occurrence
  // alone.
  const std::string t = CutToSjisBytes(rowText, 16);
  int seen = 0;
  for (int i = 0; i < static_cast<int>(tableLines.size()); ++i) {
    if (!StartsWith(tableLines[static_cast<std::size_t>(i)], t)) continue;
    if (seen++ == occurrence) return i;
  }
  return -1;
}

void ConfigureMainRecordGraph(GraphScroll& graph) {
  // This size is for a graph standing alone; a caller that places the graph in a layout must set
  // its geometry after this call.
  graph.resize(618, 381);
  GraphProperties& p = graph.Properties;
  p.ValueType = GraphValueKind::vtTime;
  p.TrimFactor = 3.5;
  p.MyGoodCount = 5;
  p.CompareStart = p.CompareEnd = 1;
  p.TitleFontNameS = "ＭＳ Ｐゴシック";
  p.TitleFontSize = 15;
  p.TitleMyBestColor = QColor(0xEE, 0xFF, 0xEE);
  p.BackColor = QColor(0xFE, 0xFD, 0xE2);  // 0xE2FDFE
  p.IncX = 20;
}

// rankedLines and table are replaced even when the result is false, so the caller can still show
// the ranking of a test the player has not taken. recordLines must run from the best to the worst
// record, because the first and last lines are used as the field's best and worst.
bool FillRecordGraph(GraphScroll& graph, const std::vector<std::string>& recordLines,
                     const std::string& player, std::vector<std::string>& rankedLines,
                     PlayerRecordTable& table) {
  // The marked run belongs to the old dots, so both go before anything new is built.
  graph.Tag = -1;
  graph.ClearDots();
  RankedListFilter filter;
  filter.goodCount = graph.Properties.MyGoodCount;
  const std::string good = BuildRankedRecordList(recordLines, player, filter, rankedLines);
  table = BuildPlayerRecordTable(rankedLines, player);
  // Besides the player without runs, this stops an empty list, on which front() and back() below
  // would be undefined.
  if (table.title.empty() || recordLines.empty()) return false;
  // The whole field's times in tenths, its mean rounded to tenths.
  std::vector<double> values;
  for (const std::string& line : recordLines) values.push_back(TimeToTenths(RecordLineTime(line)));
  double mean = 0, deviation = 0;
  MeanAndDeviation(values, mean, deviation);
  double top = values.front(), bottom = RoundHalfEven(values.back());
  TrimOutliers(values, mean, deviation, top, bottom, graph.Properties.TrimFactor);
  GraphProperties& p = graph.Properties;
  // The graph gets the runs in table order; that is what lets a dot's index serve as a table line
  // number.
  p.SL = table.entries;
  p.FieldBestS = RecordLineTime(recordLines.front());
  p.FieldWorstS = RecordLineTime(recordLines.back());
  p.FieldAverageS = TenthsToTime(RoundHalfEven(mean));
  p.MyBestS = table.bestTime;
  p.MyGoodS = good;
  // trimmed() takes off the blanks that pad the rank at the front of the caption.
  p.TitleMyBestS = Q(table.title).trimmed().toStdString();
  graph.MakeGraph();
  return true;
}

// ---------------------------------------------------------------------------

namespace {

// Hands mouse presses on the graph to the page. The filter returns false, so the graph still
// receives the event itself.
class GraphClicks : public QObject {
 public:
  GraphClicks(RecordsPage& page) : QObject(&page), page_(page) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
      page_.GraphClicked(p.x(), p.y());
    }
    return false;
  }

 private:
  RecordsPage& page_;
};

// The arrow keys of the table and the whole ranking.
class TextKeys : public QObject {
 public:
  // One filter serves both texts and tells them apart by the watched object; the page owns it as
  // its parent.
  TextKeys(RecordsPage& page, QObject* table, QObject* ranking)
      : QObject(&page), page_(page), table_(table), ranking_(ranking) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != table_ && watched != ranking_) return false;
    if (event->type() == QEvent::KeyPress) {
      auto* e = static_cast<QKeyEvent*>(event);
      // True keeps the arrow from the text widget, since TextKeyDown has already placed the caret.
      return page_.TextKeyDown(watched == ranking_, e->key(), e->modifiers());
    }
    if (event->type() == QEvent::KeyRelease) {
      auto* e = static_cast<QKeyEvent*>(event);
      // A held key can send a release with each repeat. Those are ignored, so the closing update
      // runs once, when the key is really let go.
      if (!e->isAutoRepeat()) page_.TextKeyUp(watched == ranking_, e->key());
    }
    return false;
  }

 private:
  RecordsPage& page_;
  QObject* table_;
  QObject* ranking_;
};

// `bbUpEnter`: while the records page covers the question controls, the
// focus moves on past them (backwards while <Shift> is held).
class CoveredFocus : public QObject {
 public:
  CoveredFocus(QObject* parent, QWidget* panel) : QObject(parent), panel_(panel) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The covered controls are not hidden, merely overlaid, so they can still receive focus while
    // the panel is up.
    if (event->type() != QEvent::FocusIn || panel_->isHidden()) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    const bool back = QApplication::keyboardModifiers() & Qt::ShiftModifier;
    // Queued so that the focus moves after the current FocusIn has been fully handled. With panel_
    // as the context, the call is dropped if the panel is destroyed first.
    QMetaObject::invokeMethod(
        panel_,
        [w, back] {
          // The focus chain is a ring, so the search is limited to 200 steps in case nothing in it
          // takes the Tab key. If it lands on another covered control, that control's own FocusIn
          // moves the focus on again.
          QWidget* next = back ? w->previousInFocusChain() : w->nextInFocusChain();
          for (int i = 0; next && i < 200 && (!next->isVisible() || !(next->focusPolicy() & Qt::TabFocus));
               ++i)
            next = back ? next->previousInFocusChain() : next->nextInFocusChain();
          if (next) next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        },
        Qt::QueuedConnection);
    return false;
  }

 private:
  QWidget* panel_;
};

}  // namespace

// The window becomes the QObject parent and so deletes the page. The base is initialised before
// host_, so host is still filled when Window() is called and is moved from afterwards.
RecordsPage::RecordsPage(std::unique_ptr<RecordsPageHost> host)
    : QObject(&host->Window()), host_(std::move(host)) {
  const RecordsPageControls& s = host_->Controls();
  graph_ = new GraphScroll(s.graphPlace);
  graph_->setObjectName(QStringLiteral("MyGraphScrollGraph"));
  graph_->setGeometry(s.graphPlace->rect());
  // Sets its own size on the graph, which is why the geometry is set once more below.
  ConfigureMainRecordGraph(*graph_);
  // Table and ranking lines are never broken.
  s.runTable->setLineWrapMode(QTextEdit::NoWrap);
  s.wholeRankingText->setLineWrapMode(QTextEdit::NoWrap);
  // The graph fills its place on the page.
  graph_->setGeometry(s.graphPlace->rect());
  graph_->installEventFilter(new GraphClicks(*this));
  auto* covered = new CoveredFocus(this, s.recordsPanel);
  for (QWidget* w : s.covered) w->installEventFilter(covered);
  for (int i = 0; i < kYearCount; ++i) s.yearFilterCombo->addItem(QString::fromUtf8(YearNames[i]));
  s.classFilterCombo->addItem(QString::fromUtf8(ClassDefaults[0]));
  // The box serves as a pair of up and down buttons. The range must reach to both sides of 0, or
  // one of the two directions would send no signal.
  s.rankingPageSpin->setRange(-1000000, 1000000);

  connect(s.personalRecordsButton, &QPushButton::clicked, this, [this] { OpenOrClosePage(); });
  connect(s.recordsCloseButton, &QPushButton::clicked, this, [this] { ClosePage(); });
  // clicked is sent for the user's action but not for setChecked, so code that sets the radio
  // button has to call SetGraphView itself.
  connect(s.wholeGraphRadio, &QRadioButton::clicked, this, [this] { SetGraphView(0); });
  connect(s.scrolledGraphRadio, &QRadioButton::clicked, this, [this] { SetGraphView(1); });
  connect(s.graphScrollBar, &QScrollBar::valueChanged, this, [this] { GraphScrolled(); });
  connect(s.runTable, &QTextEdit::cursorPositionChanged, this, [this] {
    // Selections made by the page itself must not be taken for the user's, or the views would keep
    // answering each other.
    if (syncing_) return;
    // reKojinKirokuSelectionChange: moved by an arrow key.
    if (arrowHeld_) KeyboardScrolling = 1;
    ShowTableRun();
  });
  auto* keys = new TextKeys(*this, s.runTable, s.wholeRankingText);
  s.runTable->installEventFilter(keys);
  s.wholeRankingText->installEventFilter(keys);
  connect(s.wholeRankingText, &QTextEdit::cursorPositionChanged, this, [this] {
    if (!syncing_) ShowRankingRun();
  });
  // activated is sent for the user's choice alone, so refilling a combo box in code does not
  // filter the ranking again.
  connect(s.yearFilterCombo, &QComboBox::activated, this, [this] { YearFilterChanged(); });
  connect(s.classFilterCombo, &QComboBox::activated, this, [this] { ClassFilterChanged(); });
  connect(s.includeOwnNameCheck, &QCheckBox::clicked, this, [this] { ClassFilterChanged(); });
  connect(s.rankingPageSpin, &QSpinBox::valueChanged, this, [this](int v) {
    const RecordsPageControls& sc = host_->Controls();
    // Putting the value back to 0 would otherwise call this handler again and turn another page.
    // After the reset the next click again arrives as 1 or -1.
    const QSignalBlocker block(sc.rankingPageSpin);
    sc.rankingPageSpin->setValue(0);
    // Up shows the earlier page, down the later one.
    ShowWholeRankingPage(v > 0 ? -1 : 1, true);
  });
}

// At least 1, because ShowTableRun divides by it.
int RecordsPage::PerPage() const { return std::max(1, host_->RankingRows()); }

namespace {

// The guide's tasks during which the records page is part of the lesson.
bool GuidedTask(int task) {
  return task == 8 || task == 9 || task == 10 || task == 14 || task == 15 || task == 17 || task == 19;
}

}  // namespace

// The same call opens and closes the page, depending on whether the panel is hidden. The data path
// is checked first; when that fails, the panel stays as it is.
void RecordsPage::OpenOrClosePage() {
  const RecordsPageControls& s = host_->Controls();
  // Whatever runs on the question area stops before the page covers it.
  host_->StopQuestionSound();
  if (!CheckDataPathAlive()) return;
  host_->EndModePause();
  ++ExcavationEnds;
  if (!s.recordsPanel->isHidden()) {
    ClosePage();
    return;
  }
  const std::string player = host_->PlayerCaption();
  // The player's name is read from a caption, which shows this prompt while nobody is chosen.
  if (Q(player) == QStringLiteral("プレイヤー選択")) {
    s.runTable->clear();
    ShowNotice("プレイヤーを選択して下さい。");
    host_->FocusPlayerButton();
    return;
  }
  const bool guided = GuidedTask(host_->GuideTask());
  host_->Services().guide->WelcomeGuideStep(guided ? 0xAC700 : 0x3800, guided ? 0 : 2);
  ShowPageHeading(player);
  // True just after a fresh drawing, so reopening an unchanged test keeps the view and scroll
  // position the user left.
  if (LoadRecords(player)) {
    // A new graph opens whole, scrolled to the latest run.
    s.wholeGraphRadio->setChecked(true);
    SetGraphView(0);
    // SetGraphView has to run first, as it sets the maximum used here. The changed value reaches
    // the graph through GraphScrolled.
    s.graphScrollBar->setValue(s.graphScrollBar->maximum());
  }
  // An empty ranking of a chosen test.
  if (!host_->OpenTestPath().empty() && s.wholeRankingText->toPlainText().isEmpty())
    s.wholeRankingText->setPlainText(QStringLiteral("記録なし"));
  ShowPanel();
}

void RecordsPage::ShowPageHeading(const std::string& player) {
  const RecordsPageControls& s = host_->Controls();
  s.recordsTitle->setText(Q(player) + QStringLiteral("さんの成績"));
  s.chatterButton->hide();
  s.contestRankingButton->show();
  host_->Services().exchange->UpdateContestButton();
}

// Returns whether a graph was drawn in this call; false also covers an unchanged file whose graph
// is still in place.
bool RecordsPage::LoadRecords(const std::string& player) {
  const RecordsPageControls& s = host_->Controls();
  const bool testOpen = !host_->OpenTestPath().empty();
  const std::string path = testOpen ? host_->RecordFileName() : std::string();
  if (testOpen) host_->RecordCache().Load(path);
  const std::vector<std::string>& recordLines = host_->RecordCache().lines;
  // The cache may still hold lines when no test is open, so testOpen is asked as well as the list.
  if (!testOpen || recordLines.empty()) {
    s.runTable->setPlainText(testOpen ? QStringLiteral("記録はありません。")
                                      : QStringLiteral("テストが選択されていません。"));
    s.wholeRankingText->clear();
    RankedLines.clear();
    Table = {};
  }
  // The graph, the table and the ranking are built again only when the
  // record file changed since the last opening.
  bool drawn = false;
  // A negative age stands for no file, the same value cacheAge_ holds when nothing is cached.
  const std::int64_t age = testOpen ? RecordFileAge(path) : -1;
  const bool exists = age >= 0;
  const QColor tableColour = s.runTable->palette().color(QPalette::Base);
  // Path and age are compared together, since two tests' files could have the same age. MarkStale
  // sets the age to -1, which differs from that of any existing file and so forces this branch.
  if (exists && (age != cacheAge_ || path != cachePath_)) {
    ++Builds;
    graph_->Clear(tableColour, false);
    if (!host_->MainFontName().empty()) graph_->Properties.TitleFontNameS = host_->MainFontName();
    drawn = FillRecordGraph(*graph_, recordLines, player, RankedLines, Table);
    // Must come before the next call, because step 0 shows the page held in OwnRunPage.
    OwnRunPage = 0;
    ShowWholeRankingPage(0, false);
    if (drawn) {
      // Replacing the text moves the caret; without the block that would count as picking a run.
      const QSignalBlocker block(s.runTable);
      QStringList lines;
      for (const std::string& l : Table.lines) lines << Q(l);
      s.runTable->setPlainText(lines.join(QChar('\n')));
    } else {
      // No run of the player: the graph stays cleared.
      const QSignalBlocker block(s.runTable);
      s.runTable->setPlainText(QStringLiteral("記録はありません。"));
      graph_->Clear(tableColour, false);
    }
    cacheAge_ = age;
    cachePath_ = path;
  } else if (!exists && (cacheAge_ != -1 || cachePath_ != path)) {
    // No record file: the graph cleared and its picture of width 0.
    graph_->Clear(tableColour, true);
    cacheAge_ = -1;
    cachePath_ = path;
  }
  return drawn;
}

void RecordsPage::ShowPanel() {
  const RecordsPageControls& s = host_->Controls();
  s.recordsHint->setText(QStringLiteral("（表・グラフ・グラフ表題の記録をクリックすると連動表示します。）"));
  s.fruitPanel->hide();
  s.testRecordsPanel->show();
  s.runTable->show();
  s.allResultsButton->show();
  s.feedbackButton->show();
  s.recordsPanel->show();
  // The panel lies over the question controls, so it has to be on top of its siblings as well as
  // shown.
  s.recordsPanel->raise();
  s.restTimeButton->setText(QStringLiteral("休み時間"));
  s.restTimeButton->setFocus();
}

// The chance is ended before the data is saved, so the saved state includes its end.
void RecordsPage::ClosePage() {
  const RecordsPageControls& s = host_->Controls();
  // A running dig chance ends, the trip is saved, the title pictures come
  // back.
  host_->Services().treasure->EndExcavationChance();
  host_->Services().treasure->SaveTreasureData();
  host_->Services().runRewards->RestoreTitleImages();
  ++ExcavationEnds;
  host_->SetCaption();
  // The panel's parts are left as the next opening expects them.
  s.testRecordsPanel->show();
  s.runTable->show();
  s.allResultsButton->show();
  s.feedbackButton->show();
  s.fruitPanel->hide();
  s.chatterButton->hide();
  // Hiding the panel also stops CoveredFocus from skipping the question controls and makes the
  // next OpenOrClosePage open the page.
  s.recordsPanel->hide();
  // The current mode is applied again.
  host_->ReturnFromPage();
  const bool guided = GuidedTask(host_->GuideTask());
  host_->Services().guide->WelcomeGuideStep(guided ? 0xAC700 : 0x3800, 1);
}

// Mode 0 draws the graph at full scale with Zoom set, to be moved by the scroll bar. Mode 1
// squeezes it into the view, but just when the full picture is wider than the view.
void RecordsPage::SetGraphView(int mode) {
  const RecordsPageControls& s = host_->Controls();
  // Remembered before the early return, so the choice is kept even while there is no graph.
  GraphMode = mode;
  if (graph_->Properties.SL.empty() || graph_->FullPicture.isNull()) return;
  const int full = graph_->FullPicture.width();
  const int view = graph_->width();
  // With a picture 1000 wide and a view of 618, mode 1 clears Zoom; with a picture 500 wide both
  // modes leave it set.
  graph_->Properties.Zoom = !(mode == 1 && full > view);
  graph_->DrawGraph();
  // Changing the range can shift the bar's value, which would run GraphScrolled in the middle of
  // this setup.
  const QSignalBlocker block(s.graphScrollBar);
  s.graphScrollBar->setMinimum(0);
  s.graphScrollBar->setMaximum(std::max(0, full - view));
  s.graphScrollBar->setPageStep(std::max(view, full / 8));
  s.graphScrollBar->setSingleStep(graph_->Properties.IncX);
  s.graphScrollBar->setEnabled(graph_->Properties.Zoom && full > view);
  // DrawGraph has wiped the mark, so it is painted again for the new view.
  if (graph_->Tag >= 0) MarkGraphRun(!graph_->Properties.Zoom, graph_->Tag, true);
}

void RecordsPage::GraphScrolled() {
  const RecordsPageControls& s = host_->Controls();
  if (graph_->Properties.SL.empty()) return;
  graph_->Properties.Position =
      std::clamp(s.graphScrollBar->value(), s.graphScrollBar->minimum(), s.graphScrollBar->maximum());
  graph_->DrawGraph();
  // select is false here: scrolling repaints the mark but leaves the table and the ranking where
  // they are.
  if (graph_->Tag >= 0) MarkGraphRun(!graph_->Properties.Zoom, graph_->Tag, false);
}

// compressed says that the whole picture is squeezed into the view; select lets the table and the
// ranking follow the marked run.
void RecordsPage::MarkGraphRun(bool compressed, int run, bool select) {
  if (run < 0 || run >= static_cast<int>(graph_->Dots.size())) return;
  // The view picture without an earlier mark.
  graph_->DrawGraph();
  QPainter p(&graph_->ViewPicture);
  QFont font(Q(graph_->Properties.TitleFontNameS));
  font.setPixelSize(13);
  p.setFont(font);
  const QFontMetrics fm(font);
  const QRect dot = graph_->Dots[static_cast<std::size_t>(run)].rect;
  const int full = std::max(1, graph_->FullPicture.width());
  // Where the mark goes: over the run's point, or below the bottom line
  // when the point lies too low for the label.
  int x = compressed ? RoundHalfEven(double(graph_->width() - 10) * (dot.left() + 5) / full)
                     : dot.left() - graph_->Properties.Position + 2;
  // y is the top edge of the mark, one text height above the dot. drawText expects a baseline,
  // hence the ascent added in the calls below.
  int y = dot.top() - fm.height();
  if (y > graph_->BottomLineY) y = graph_->BottomLineY - fm.height();
  // A point above the top line is marked from below.
  const bool above = y < graph_->TopLineY;
  p.setPen(Qt::red);
  if (above)
    p.drawText(x, y + 2 * fm.height() + 3 + fm.ascent(), QStringLiteral("▲"));
  else
    p.drawText(x, y + fm.ascent(), QStringLiteral("▼"));
  // The run's number beside the mark, kept inside the graph.
  QFont labelFont = font;
  labelFont.setPixelSize(16);
  p.setFont(labelFont);
  const QFontMetrics lm(labelFont);
  // Runs count from 0 in the code and from 1 on the screen.
  const QString label = QStringLiteral("%1回目").arg(run + 1);
  int lx = x + fm.horizontalAdvance(QStringLiteral("▼"));
  // With width 618, x 580, a mark 13 wide and a label 50 wide, the label would end at 643, past
  // 613, so it moves left to 527.
  if (lx + lm.horizontalAdvance(label) > graph_->width() - 5) lx = x - lm.horizontalAdvance(label) - 3;
  const int ly = above ? y + 2 * fm.height() - 1 : y - 5;
  p.setPen(QApplication::palette().color(QPalette::WindowText));
  p.drawText(lx, ly + lm.ascent(), label);
  // The painter must be finished before the picture is used for the repaint.
  p.end();
  graph_->update();
  // The table follows, unless the table's arrow keys moved the graph.
  if (select && KeyboardScrolling == 0) {
    SelectTableLine(run);
    ShowTableRun(false, true);
  }
}

// The two captions are tested before the plot area, since a click on them picks from a list of
// runs and not by position.
void RecordsPage::GraphClicked(int x, int y) {
  GraphScroll& g = *graph_;
  if (g.Dots.empty()) return;
  // A title: each click visits the next of its runs.
  auto cycle = [&](const std::vector<int>& runs, int& index) {
    if (runs.empty()) return;
    // The index outlives the graph it was counted on. The remainder brings it into range when a
    // new graph has fewer runs: index 2 of two runs becomes 0.
    const int run = runs[static_cast<std::size_t>(index % static_cast<int>(runs.size()))];
    index = (index + 1) % static_cast<int>(runs.size());
    // Must precede ShowTableRun, which reads the run from the table's caret.
    SelectTableLine(run);
    g.Tag = run;
    ShowTableRun(false, false);
  };
  if (g.BestCaptionRect.contains(x, y)) {
    cycle(g.BestIndexes, bestCycle_);
    return;
  }
  if (g.GoodCaptionRect.contains(x, y)) {
    cycle(g.GoodIndexes, goodCycle_);
    return;
  }
  // Clicks up to 12 pixels outside the top and bottom lines still count.
  if (y < g.TopLineY - 12 || y > g.BottomLineY + 12) return;
  int found = -1;
  const int step = g.Properties.IncX;
  for (int i = 0; i < static_cast<int>(g.Dots.size()); ++i) {
    const QRect& r = g.Dots[static_cast<std::size_t>(i)].rect;
    if (g.Properties.Zoom) {
      // Turns the view's x into the picture's x. A dot from 100 to 104 is then hit from 93 to 106;
      // a click between dots picks nothing.
      const int px = x + g.Properties.Position;
      if (px >= r.left() - 7 && px < r.right() + 3) {
        found = i;
        break;
      }
    } else if (RoundHalfEven(double(x - 5) * g.FullPicture.width() / std::max(1, g.width() - 10)) <
               r.left() + step) {
      found = i;
      break;
    }
  }
  if (found < 0) return;
  g.Tag = found;
  // With select true the table and the ranking move to the clicked run too.
  MarkGraphRun(!g.Properties.Zoom, found, true);
}

int RecordsPage::TableCaretLine() const {
  const QTextEdit* table = host_->Controls().runTable;
  const int line = table->textCursor().blockNumber();
  // The table can have a line without a dot, such as the notice that there are no records. With no
  // dots the result is -1.
  return std::min(line, static_cast<int>(graph_->Dots.size()) - 1);
}

// Callers must not hold syncing_ around this call, since it ends by clearing the flag.
void RecordsPage::SelectTableLine(int line) {
  QTextEdit* table = host_->Controls().runTable;
  const QTextBlock block = table->document()->findBlockByNumber(line);
  if (!block.isValid()) return;
  syncing_ = true;
  QTextCursor c(block);
  // The selection starts at the line's beginning and the caret ends on the same line, so
  // TableCaretLine reads back this line.
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  table->setTextCursor(c);
  syncing_ = false;
}

void RecordsPage::SelectRankingLine(int line) {
  QTextEdit* ranking = host_->Controls().wholeRankingText;
  const QTextBlock block = ranking->document()->findBlockByNumber(line);
  if (!block.isValid()) return;
  syncing_ = true;
  QTextCursor c(block);
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  ranking->setTextCursor(c);
  ranking->ensureCursorVisible();
  syncing_ = false;
}

// Takes the run from the table's caret and brings the graph and the ranking to it. With syncOnly
// the graph is left alone; fromRanking says that the ranking already shows the right page.
void RecordsPage::ShowTableRun(bool fromRanking, bool syncOnly) {
  if (graph_->Dots.empty()) return;
  const int a = TableCaretLine();
  if (a < 0) return;
  // The graph shows the run.
  if (!syncOnly) {
    const RecordsPageControls& s = host_->Controls();
    const QRect r = graph_->Dots[static_cast<std::size_t>(a)].rect;
    // The view moves just as far as needed: a right edge at 900 in a view 618 wide gives 282. The
    // first and last runs go to the ends of the bar instead.
    int position = graph_->Properties.Position;
    if (a == 0)
      position = s.graphScrollBar->minimum();
    else if (a == static_cast<int>(graph_->Dots.size()) - 1)
      position = s.graphScrollBar->maximum();
    else if (r.left() < position)
      position = r.left();
    else if (r.right() > position + graph_->width())
      position = r.right() - graph_->width();
    {
      // GraphScrolled would draw the graph a second time, so the position is copied by hand below,
      // after the bar has limited it to its range.
      const QSignalBlocker block(s.graphScrollBar);
      s.graphScrollBar->setValue(position);
    }
    graph_->Properties.Position = s.graphScrollBar->value();
    graph_->Tag = a;
    MarkGraphRun(!graph_->Properties.Zoom, a, false);
  }
  // The whole ranking shows the run's row.
  const int index = RankingIndexOfTableLine(Table.lines, a, RankedLines, host_->PlayerCaption());
  // The run may be missing from the filtered ranking; the ranking then stays as it is.
  if (index < 0) return;
  OwnRunPage = index / PerPage();
  OwnRunLine = index % PerPage();
  // select is false so that the page change does not call back into this method.
  if (!fromRanking && WholeRankingPage != OwnRunPage) ShowWholeRankingPage(0, false);
  SelectRankingLine(OwnRunLine);
}

namespace {

bool IsArrow(int key) {
  return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

// syncing_ is not set here on purpose: the caret's signal is what makes the other views follow the
// arrow keys.
void CaretToLineStart(QTextEdit* edit, int line) {
  const QTextBlock block = edit->document()->findBlockByNumber(std::max(0, line));
  if (!block.isValid()) return;
  edit->setTextCursor(QTextCursor(block));
}

}  // namespace

bool RecordsPage::TextKeyDown(bool ranking, int key, Qt::KeyboardModifiers shift) {
  if (!IsArrow(key)) return false;
  const RecordsPageControls& s = host_->Controls();
  QTextEdit* edit = ranking ? s.wholeRankingText : s.runTable;
  // Set before the caret moves, because the table's caret handler reads it during the move.
  arrowHeld_ = !ranking;
  // Left is Up and Right is Down.
  const bool up = key == Qt::Key_Up || key == Qt::Key_Left;
  // The last line a Down may leave: the last run's line of the table, the
  // last line of the ranking.
  int last = edit->document()->blockCount() - 1;
  // Without dots this makes last -1, which the calls below raise to 0.
  if (!ranking) last = std::min(last, static_cast<int>(graph_->Dots.size()) - 1);
  while (ranking && last > 0 && edit->document()->findBlockByNumber(last).text().isEmpty()) --last;
  int line = edit->textCursor().blockNumber();
  // <Ctrl>: nine lines at once first.
  if (shift & Qt::ControlModifier) {
    line = up ? std::max(0, line - 9) : std::min(std::max(last, 0), line + 9);
    CaretToLineStart(edit, line);
  }
  // At either end the key is still swallowed, so the text widget does not act on it.
  if (up && line <= 0) {
    CaretToLineStart(edit, 0);
    return true;
  }
  if (!up && line >= last) {
    CaretToLineStart(edit, std::max(last, 0));
    return true;
  }
  // The caret moves one line (a read-only text would not move it itself).
  CaretToLineStart(edit, line + (up ? -1 : 1));
  return true;
}

void RecordsPage::TextKeyUp(bool ranking, int key) {
  if (!IsArrow(key)) return;
  arrowHeld_ = false;
  if (ranking) {
    ShowRankingRun();
  } else {
    // Cleared before the update, so that later marks on the graph may move the table again.
    KeyboardScrolling = 0;
    ShowTableRun();
  }
}

void RecordsPage::ShowRankingRun() {
  if (graph_->Dots.empty()) return;
  QTextEdit* ranking = host_->Controls().wholeRankingText;
  const QTextBlock block = ranking->textCursor().block();
  if (!block.isValid()) return;
  // The player's rows carry their occurrence in their colour.
  const QColor c = block.charFormat().foreground().color();
  // charFormat() describes the character before the cursor, so the probe steps over the row's
  // first character to read that one's colour.
  QTextCursor probe(block);
  probe.movePosition(QTextCursor::NextCharacter);
  const QColor colour = probe.charFormat().foreground().color();
  (void)c;
  // The player's rows have blue 0xFF and green 0, as painted by ShowWholeRankingPage; a row in
  // another colour has no run in the table.
  if (colour.blue() != 0xFF || colour.green() != 0) return;
  // Red holds the occurrence: a row painted (2, 0, 255) is the player's third with that rank text.
  const int occurrence = colour.red();
  const int line = TableLineOfRankingRow(Table.lines, block.text().toStdString(), occurrence);
  if (line < 0) return;
  // Moves the table's caret first, since ShowTableRun takes the run from there.
  SelectTableLine(line);
  graph_->Tag = line;
  ShowTableRun(true, false);
}

// Step 0 goes to the page of the player's own run, any other step counts from the page on show.
// select asks for that run's row to be selected again if it is on the page.
void RecordsPage::ShowWholeRankingPage(int step, bool select) {
  const RecordsPageControls& s = host_->Controls();
  const int per = PerPage();
  WholeRankingPage = step != 0
                         ? StepRankingPage(WholeRankingPage, step, static_cast<int>(RankedLines.size()), per)
                         : OwnRunPage;
  const std::string player = host_->PlayerCaption();
  const std::vector<RankingRow> rows = WholeRankingRows(RankedLines, WholeRankingPage, per, player);
  // Clearing and filling move the caret many times; none of that is a choice by the user.
  syncing_ = true;
  QTextEdit* ranking = s.wholeRankingText;
  ranking->clear();
  QTextCursor cursor(ranking->document());
  const QColor text = QApplication::palette().color(QPalette::WindowText);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Breaks go between rows and not after the last, so a row's block number equals its place on
    // the page, as SelectRankingLine needs.
    if (i > 0) cursor.insertBlock();
    QTextCharFormat f;
    // The occurrence travels in the red channel for ShowRankingRun to read back; a channel ends at
    // 255, hence the limit.
    f.setForeground(rows[i].occurrence >= 0 ? QColor(std::min(rows[i].occurrence, 255), 0, 0xFF) : text);
    cursor.insertText(Q(rows[i].text), f);
  }
  ranking->moveCursor(QTextCursor::Start);
  syncing_ = false;
  if (rows.empty())
    ranking->setPlainText(host_->OpenTestPath().empty() ? QString() : QStringLiteral("記録なし"));
  // syncOnly leaves the graph in place. If the run turns out to be on another page, ShowTableRun
  // turns to it with select false, so this goes one level deep.
  if (select && WholeRankingPage == OwnRunPage && !rows.empty()) ShowTableRun(false, true);
}

// Classes can be chosen once a year is chosen; without one just the first entry remains. Items are
// added in the order of ClassDefaults because ClassFilterChanged uses their position as the class
// number.
void RecordsPage::YearFilterChanged() {
  const RecordsPageControls& s = host_->Controls();
  const QSignalBlocker block(s.classFilterCombo);
  s.classFilterCombo->clear();
  s.classFilterCombo->addItem(QString::fromUtf8(ClassDefaults[0]));
  if (s.yearFilterCombo->currentIndex() > 0)
    for (std::size_t i = 1; i < ClassDefaults.size(); ++i)
      s.classFilterCombo->addItem(QString::fromUtf8(ClassDefaults[i]));
  s.classFilterCombo->setCurrentIndex(0);
  // Called directly, as setting the index in code does not send activated.
  ClassFilterChanged();
}

void RecordsPage::ClassFilterChanged() {
  const RecordsPageControls& s = host_->Controls();
  RankedListFilter filter;
  // currentIndex() is -1 when nothing is selected; that is treated like the first entry.
  filter.year = std::max(0, s.yearFilterCombo->currentIndex());
  filter.klass = std::max(0, s.classFilterCombo->currentIndex());
  filter.includeMyName = s.includeOwnNameCheck->isChecked();
  filter.goodCount = graph_->Properties.MyGoodCount;
  // Replaces the ranking's lines alone. The table and the graph keep the player's runs as
  // LoadRecords built them.
  BuildRankedRecordList(host_->RecordCache().lines, host_->PlayerCaption(), filter, RankedLines);
  // A provisional page: the call below shows page 0, then looks up the selected run in the new
  // list and turns to its page if it is there.
  OwnRunPage = 0;
  ShowWholeRankingPage(0, true);
}

}  // namespace pm
