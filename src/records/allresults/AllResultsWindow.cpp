/*
 * Shows a modal dialog in which a player is picked from a filtered list and that player's report
 * over all tests appears beside it. The owner calls Prepare to set the filters and select the
 * current player, then ShowModal; showing the window applies MayFilter and builds the first
 * report. A changed filter refills the list and looks for the remembered entry again, while a
 * click, a key move in the list or a new record count leads to ShowSelectedPlayersReport.
 * Everything about the surrounding program comes through host_, with fallbacks where a callback is
 * not set. Keys and wheel turns of the child widgets pass through eventFilter first.
 */
#include "records/allresults/AllResultsWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "foundation/text/Cp932.h"
#include "foundation/text/QtText.h"
#include "players/ClassNames.h"
#include "players/User.h"
#include "players/UserRegistry.h"
#include "records/allresults/AllResults.h"
#include "testrun/RecordFile.h"

namespace pm {

namespace {

// Anything that is no number becomes -1, a value no filter box index in use can equal, so such a
// line shows up only while that filter stands at 0.
int FieldNumber(const std::string& line, int n) {
  bool ok = false;
  const int v = Q(GetUserField(line, n)).trimmed().toInt(&ok);
  return ok ? v : -1;
}

// The player name of an entry: the text after its last blank, at most 20
// Shift-JIS bytes.
std::string EntryName(const std::string& entry) {
  // This undoes EntryOfUserLine, which joins label and name with a blank; an entry without a blank
  // is taken whole. Twenty bytes are ten full-width characters.
  const auto blank = entry.rfind(' ');
  return CutToSjisBytes(blank == std::string::npos ? entry : entry.substr(blank + 1), 20);
}

void Hint(QWidget* w, const char* text) {
  w->setToolTip(QString::fromUtf8(text));
  w->setStatusTip(QString::fromUtf8(text));
}

}  // namespace

// One function shared by all windows of this class. While it is set, ShowModal calls it in place
// of the dialog's own event loop and returns its result.
std::function<int(AllResultsWindow&)>& AllResultsWindow::ShowHook() {
  static std::function<int(AllResultsWindow&)> hook;
  return hook;
}

AllResultsWindow::AllResultsWindow(AllResultsHost host, QWidget* parent)
    : QDialog(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("TFormObserve"));
  setWindowTitle(QStringLiteral("実施したすべてのテストの成績"));
  setModal(true);
  QFont f(QStringLiteral("ＭＳ ゴシック"));
  f.setPixelSize(16);
  setFont(f);
  // The controls must exist before the boxes are filled below. Setting their indexes here starts
  // no report, because the handlers listen to activated, which only a user's choice raises.
  BuildControls();
  resize(915, 589);
  // Creation: the boxes' items, the count at "1件", nothing built yet.
  for (const char* y : YearNames) yearCombo->addItem(QString::fromUtf8(y));
  for (const char* r : ReadingRowNames) readingRowCombo->addItem(QString::fromUtf8(r));
  for (int i = 0; i < kAllResultsCountChoices; ++i) reportCountCombo->addItem(Q(AllResultsCountCaption(i)));
  yearCombo->setCurrentIndex(0);
  readingRowCombo->setCurrentIndex(0);
  reportCountCombo->setCurrentIndex(0);
  FillClassBox(0);
  LastReportName.clear();
  LastReportCount = 0;
  SetHints();
  nameTitle->clear();
}

void AllResultsWindow::BuildControls() {
  auto make = [](auto* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
  };
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(10, 10, 10, 10);
  outer->setSpacing(10);

  // Left: the filters and the player list.
  auto* left = new QVBoxLayout;
  auto* filters = new QGridLayout;
  filters->setHorizontalSpacing(6);
  filters->setVerticalSpacing(4);
  yearCombo = make(new QComboBox, "cobSelectGakunen");
  classCombo = make(new QComboBox, "cobSelectKumi");
  readingRowCombo = make(new QComboBox, "cobSelectYomi");
  filters->addWidget(new QLabel(QStringLiteral("学年")), 0, 0);
  filters->addWidget(yearCombo, 0, 1);
  filters->addWidget(new QLabel(QStringLiteral("組")), 1, 0);
  filters->addWidget(classCombo, 1, 1);
  filters->addWidget(new QLabel(QStringLiteral("読み")), 2, 0);
  filters->addWidget(readingRowCombo, 2, 1);
  left->addLayout(filters);
  left->addWidget(new QLabel(QStringLiteral("プレイヤー一覧")));
  playerList = make(new QListWidget, "lboxPlayer2");
  playerList->setUniformItemSizes(true);
  playerList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  playerList->setStyleSheet(QStringLiteral("QListWidget::item { height: 20px; }"));
  left->addWidget(playerList, 1);
  auto* leftBox = new QWidget;
  leftBox->setLayout(left);
  leftBox->setFixedWidth(260);
  outer->addWidget(leftBox);

  // Right: the player's name, the report, the count and the close button.
  auto* right = new QVBoxLayout;
  nameTitle = make(new QLabel, "lbName");
  QFont bold = nameTitle->font();
  bold.setBold(true);
  bold.setPixelSize(18);
  nameTitle->setFont(bold);
  nameTitle->setStyleSheet(QStringLiteral("QLabel { color: #1F3F7F; }"));
  right->addWidget(nameTitle);
  reportText = make(new QPlainTextEdit, "Memo1");
  reportText->setReadOnly(true);
  reportText->setLineWrapMode(QPlainTextEdit::NoWrap);
  reportText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reportText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reportText->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #FFFFF6; }"));
  right->addWidget(reportText, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("テストごとの表示件数")));
  reportCountCombo = make(new QComboBox, "cobSelectAddMax");
  bottom->addWidget(reportCountCombo);
  bottom->addStretch(1);
  closeButton = make(new QPushButton(QStringLiteral("閉じる")), "btClose");
  closeButton->setMinimumSize(110, 32);
  closeButton->setAutoDefault(false);
  bottom->addWidget(closeButton);
  right->addLayout(bottom);
  outer->addLayout(right, 1);

  // The activated signal stays silent when code sets an index, so Prepare and FillClassBox can
  // move the boxes without refilling the list at each step.
  connect(yearCombo, &QComboBox::activated, this, [this] { YearChanged(); });
  connect(classCombo, &QComboBox::activated, this, [this] { FilterChanged(classCombo); });
  connect(readingRowCombo, &QComboBox::activated, this, [this] { FilterChanged(readingRowCombo); });
  connect(reportCountCombo, &QComboBox::activated, this, [this] { ShowSelectedPlayersReport(); });
  connect(playerList, &QListWidget::itemClicked, this, [this] { ShowSelectedPlayersReport(); });
  // This serves the arrow keys. Without the focus check, SelectRememberedEntry would start a
  // report each time it selects an entry from code. A mouse click may raise both list signals, but
  // the name and count check in ShowSelectedPlayersReport prevents a second build.
  connect(playerList, &QListWidget::currentRowChanged, this, [this] {
    if (playerList->hasFocus()) ShowSelectedPlayersReport();
  });
  connect(closeButton, &QPushButton::clicked, this, [this] { done(2); });

  // This has to come after the layouts are attached to the dialog: only then are the widgets its
  // children and found here. A widget added later would need its own filter.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // Wheel events arrive at the viewports, and eventFilter compares against exactly these two
  // objects. Installing the same filter again on an object does not make it run twice.
  playerList->viewport()->installEventFilter(this);
  reportText->viewport()->installEventFilter(this);
}

void AllResultsWindow::SetHints() {
  Hint(this, "【ｷｰﾎﾞｰﾄﾞ】テスト成績-プレイヤー一覧選択切替<Ctrl>，絞り込み項目選択切替<Alt>");
  Hint(
      reportText,
      "テスト成績一覧です。テスト名，出題形式，記録（\"記録タイム，実施日，実施時刻，順位\"）を表示します。【ｷｰﾎﾞｰﾄﾞ】テスト成績-プレイヤー一覧選択切替<Ctrl>");
  for (QWidget* w : {static_cast<QWidget*>(yearCombo), static_cast<QWidget*>(classCombo)})
    Hint(w, "プレイヤーの学年を絞り込みます。　【ｷｰﾎﾞｰﾄﾞ】絞り込み項目選択切替<Alt>，変更<矢印ｷｰ>");
  Hint(readingRowCombo,
       "プレイヤーの名前を絞り込みます。　【ｷｰﾎﾞｰﾄﾞ】絞り込み項目選択切替<Alt>，変更<矢印ｷｰ>");
  Hint(
      reportCountCombo,
      "テストごとに記録を何件ずつ表示するかを指定します。　【ｷｰﾎﾞｰﾄﾞ】絞り込み項目選択切替<Alt>，変更<矢印ｷｰ>");
  Hint(playerList,
       "テスト成績を表示するプレイヤーを選択します。【ｷｰﾎﾞｰﾄﾞ】テスト成績-プレイヤー一覧選択切替<Ctrl>");
  Hint(closeButton, "フォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, <Esc>");
}

std::string AllResultsWindow::ClassLabel(int year, int cls) const {
  return host_.classLabel ? host_.classLabel(year, cls) : MakeClassLabel(year, cls);
}

// The classes on offer depend on the school year, so the box is rebuilt and falls back to its
// first item; a wanted class has to be set after this call.
void AllResultsWindow::FillClassBox(int year) {
  std::vector<std::string> items;
  if (host_.classItems) {
    items = host_.classItems(year);
  } else {
    items = ClassComboItems(LoadClassNames({}, false, {}), year, false);
  }
  classCombo->clear();
  for (const std::string& s : items) classCombo->addItem(Q(s));
  classCombo->setCurrentIndex(0);
}

// RememberEntry builds the current player's entry in the same form. The two must stay alike,
// because SelectRememberedEntry looks for an exact match of the whole text.
std::string AllResultsWindow::EntryOfUserLine(const std::string& line) const {
  return ClassLabel(FieldNumber(line, 0), FieldNumber(line, 1)) + " " + GetUserField(line, 3);
}

void AllResultsWindow::Prepare(int year, int klass, int row, bool teacher, const std::string& caption) {
  // Forgetting the last report makes the next showing build it again even for the same player and
  // count, so runs added in the meantime appear.
  LastReportName.clear();
  reportText->clear();
  yearCombo->setCurrentIndex(std::clamp(year, 0, yearCombo->count() - 1));
  FillClassBox(yearCombo->currentIndex());
  // The class follows the refill, which has just reset it to 0. The inner max keeps the upper
  // bound from becoming -1 with an empty box, which std::clamp does not allow.
  classCombo->setCurrentIndex(std::clamp(klass, 0, std::max(0, classCombo->count() - 1)));
  readingRowCombo->setCurrentIndex(std::clamp(row, 0, readingRowCombo->count() - 1));
  // With no sender the host's current player becomes the entry to find, whatever was selected at
  // the last showing.
  FilterChanged(nullptr);
  // This only stores the permission; FormShow puts it into effect when the window is shown.
  MayFilter = teacher;
  if (!caption.empty()) setWindowTitle(Q(caption));
}

// Returns 1 only when the dialog ended with 1; any other end, including the 0 of a rejected
// dialog, becomes 2. With a hook set, its value is passed on unchanged.
int AllResultsWindow::ShowModal() {
  if (ShowHook()) {
    show();
    const int r = ShowHook()(*this);
    hide();
    return r;
  }
  return exec() == 1 ? 1 : 2;
}

void AllResultsWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  // FormShow must run before the report: ShowSelectedPlayersReport checks whether the list is
  // enabled to decide if the report text takes the focus.
  FormShow();
  // The activation builds the report.
  ShowSelectedPlayersReport();
}

// Applies MayFilter to the three filters and the list, and is called again by <F3> while the
// window is open. The record count box is left out, so a pupil can still change how many runs are
// listed.
void AllResultsWindow::FormShow() {
  for (QWidget* w : {static_cast<QWidget*>(yearCombo), static_cast<QWidget*>(classCombo),
                     static_cast<QWidget*>(readingRowCombo), static_cast<QWidget*>(playerList)})
    w->setEnabled(MayFilter);
  // A list the pupil may not use is drawn in grey text.
  QPalette p = playerList->palette();
  p.setColor(QPalette::Text, MayFilter ? palette().color(QPalette::Active, QPalette::Text)
                                       : palette().color(QPalette::Disabled, QPalette::Text));
  playerList->setPalette(p);
  // Both key cycles start over: the next <Ctrl> goes to the list and the next <Alt> to the year
  // box.
  ctrlCycle_ = 0;
  altCycle_ = 0;
}

void AllResultsWindow::YearChanged() {
  // The class box is refilled before filtering, because FillPlayerList reads its index and would
  // otherwise apply the old year's class to the new year.
  FillClassBox(yearCombo->currentIndex());
  FilterChanged(yearCombo);
}

void AllResultsWindow::FilterChanged(QObject* sender) {
  // The order matters: FillPlayerList deletes the list's items, so the selected text has to be
  // saved before it and searched for after it.
  RememberEntry(sender);
  FillPlayerList();
  SelectRememberedEntry();
}

void AllResultsWindow::RememberEntry(QObject* sender) {
  // A filter the teacher changed keeps the selected entry; otherwise the
  // current player's entry is the one to find again.
  if (sender == yearCombo || sender == classCombo || sender == readingRowCombo) {
    // With nothing selected the earlier entry stays remembered. A player hidden by a narrow filter
    // is therefore selected again once the filter is widened, unless another was picked in
    // between.
    if (QListWidgetItem* item = playerList->currentItem(); item && item->isSelected())
      RememberedEntry = item->text().toStdString();
  } else {
    RememberedEntry =
        ClassLabel(host_.playerYear ? host_.playerYear() : 0, host_.playerClass ? host_.playerClass() : 0) +
        " " + (host_.playerName ? host_.playerName() : std::string());
  }
}

void AllResultsWindow::FillPlayerList() {
  // The user file in record order, narrowed by school year, class and
  // reading row (0 in a box: every one).
  std::vector<std::string> lines = UserRegistry(host_.settingsFolder).AllLines();
  std::stable_sort(lines.begin(), lines.end(),
                   [](const std::string& a, const std::string& b) { return RecordLineLess(a, b); });
  const int year = yearCombo->currentIndex(), cls = classCombo->currentIndex(),
            row = readingRowCombo->currentIndex();
  // Clearing and filling would otherwise report row changes for a half-built list. The block ends
  // with this method, so the selection made afterwards does send its signals.
  const QSignalBlocker block(playerList);
  playerList->clear();
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    // The box index is compared directly with the number in the user line: index 2 keeps the lines
    // whose year field is 2. The items of the boxes must therefore stay in number order behind the
    // first one.
    if (year > 0 && FieldNumber(line, 0) != year) continue;
    if (cls > 0 && FieldNumber(line, 1) != cls) continue;
    if (row > 0 && FieldNumber(line, 2) != row) continue;
    // Giving the list as parent both appends the item and hands over its ownership.
    auto* item = new QListWidgetItem(Q(EntryOfUserLine(line)), playerList);
    item->setSizeHint(QSize(item->sizeHint().width(), 20));
  }
}

void AllResultsWindow::SelectRememberedEntry() {
  // The old selection goes first, so when the remembered entry is filtered out no player is
  // selected and ShowSelectedPlayersReport does nothing. Of several equal entries the first is
  // taken.
  playerList->setCurrentRow(-1);
  const QList<QListWidgetItem*> found = playerList->findItems(Q(RememberedEntry), Qt::MatchExactly);
  if (!found.isEmpty()) {
    playerList->setCurrentItem(found.front());
    found.front()->setSelected(true);
  }
  // The list scrolls sideways as far as its widest entry.
  const QFontMetrics m(playerList->font());
  int widest = 0;
  for (int i = 0; i < playerList->count(); ++i)
    widest = std::max(widest, m.horizontalAdvance(playerList->item(i)->text()));
  playerList->setProperty("scrollWidth", widest + 20);
}

void AllResultsWindow::ShowSelectedPlayersReport() {
  QListWidgetItem* item = playerList->currentItem();
  // Without a selected player the name and report on screen stay as they are.
  if (!item || !item->isSelected()) return;
  const std::string entry = item->text().toStdString();
  const std::string name = EntryName(entry);
  const int count = reportCountCombo->currentIndex();
  if (name == LastReportName && count == LastReportCount) return;
  // The name first, painted at once: the report may take a while.
  nameTitle->setText(Q(entry + "さんの全成績"));
  // The build below runs in this same thread and holds up the event loop, so a normal update would
  // show the name only together with the finished report.
  nameTitle->repaint();
  reportText->clear();
  // The report of every test the player ran, up to the chosen count.
  AllResultsInput in;
  in.testsFolder = host_.testsFolder;
  in.recordsFolder = host_.recordsFolder;
  in.playerName = name;
  in.limit = AllResultsLimit(count);
  in.readTest = host_.readTest;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::vector<std::string> lines = BuildAllResultsReport(in);
  QApplication::restoreOverrideCursor();
  QString text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The line break goes between lines and not after the last one, so no empty line is added at
    // the end.
    if (i) text += QLatin1Char('\n');
    text += Q(lines[i]);
  }
  reportText->setPlainText(text);
  // Counts real builds; calls that returned early above are not included.
  ++ReportBuilds;
  // The same player and count are not built again.
  LastReportName = name;
  LastReportCount = count;
  // When the list is disabled, the focus goes to the report so that the keyboard can scroll it at
  // once.
  if (!playerList->isEnabled()) reportText->setFocus();
}

void AllResultsWindow::FocusAndPoint(QWidget* w) {
  w->setFocus();
  // The pointer follows the focus.
  QCursor::setPos(w->mapToGlobal(w->rect().center()));
}

// Returns true when the key is used up here. Both eventFilter and keyPressEvent call it, so a key
// that gets false may come by a second time on its way from the child to the dialog and must have
// had no effect.
bool AllResultsWindow::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
  switch (key) {
    case Qt::Key_Control:
      if (playerList->isEnabled()) {
        FocusAndPoint(ctrlCycle_ == 0 ? static_cast<QWidget*>(playerList)
                                      : static_cast<QWidget*>(reportText));
        // The value names the next target: 0 is the list, 1 the report. Repeated presses after
        // opening go list, report, list.
        ctrlCycle_ = 1 - ctrlCycle_;
      } else {
        FocusAndPoint(reportText);
      }
      return true;
    case Qt::Key_Alt:
      if (playerList->isEnabled()) {
        QWidget* order[] = {yearCombo, classCombo, readingRowCombo, reportCountCombo};
        FocusAndPoint(order[altCycle_]);
        // Wraps from 3 to 0, so after opening the presses reach year, class, reading row, record
        // count, then year again. With the filters locked, only the record count is left to visit.
        altCycle_ = (altCycle_ + 1) % 4;
      } else {
        FocusAndPoint(reportCountCombo);
      }
      return true;
    case Qt::Key_Escape:
    case Qt::Key_F4:
      done(2);
      return true;
    case Qt::Key_F1:
      if (host_.showHelp) host_.showHelp();
      return true;
    case Qt::Key_F3:
      // <Shift>+<F3> is swallowed without reaching the main window.
      if (shift & Qt::ShiftModifier) return true;
      // The main window handles the key first and the teacher mode is read afterwards, so a switch
      // made by that call takes effect here at once.
      if (host_.mainKeyDown) host_.mainKeyDown(key, shift);
      MayFilter = host_.teacherEditMode && host_.teacherEditMode();
      FormShow();
      return true;
    default:
      return false;
  }
}

bool AllResultsWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      // A key its widget does not accept travels on to the parents, which carry the same filter.
      // Acting only for the focus widget keeps one press from moving a cycle twice.
      if (watched != QApplication::focusWidget()) return false;
      auto* e = static_cast<QKeyEvent*>(event);
      return FormKeyDown(e->key(), e->modifiers());
    }
    case QEvent::KeyRelease: {
      if (watched != QApplication::focusWidget()) return false;
      auto* e = static_cast<QKeyEvent*>(event);
      if (host_.mainKeyUp) host_.mainKeyUp(e->key(), e->modifiers());
      // The release is passed on as well as reported, so the focused widget still completes its
      // own handling.
      return false;
    }
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(event);
      const int delta = e->angleDelta().y();
      if (watched == playerList->viewport()) {
        QScrollBar* bar = playerList->verticalScrollBar();
        // A turn moves the list two bar steps whatever the size of the delta, and the report below
        // three. Returning true keeps the widget's own scrolling from being added.
        bar->setValue(std::max(0, bar->value() + (delta > 0 ? -2 : 2)));
        return true;
      }
      if (watched == reportText->viewport()) {
        QScrollBar* bar = reportText->verticalScrollBar();
        bar->setValue(bar->value() + (delta > 0 ? -3 : 3));
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

// Takes the keys that reach the dialog itself. <Esc> is caught before QDialog sees it and ends
// with 2 instead of QDialog's own reject; unused keys such as <Enter> keep the standard handling.
void AllResultsWindow::keyPressEvent(QKeyEvent* event) {
  if (FormKeyDown(event->key(), event->modifiers())) return;
  QDialog::keyPressEvent(event);
}

}  // namespace pm
