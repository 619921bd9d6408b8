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

int FieldNumber(const std::string& line, int n) {
  bool ok = false;
  const int v = Q(GetUserField(line, n)).trimmed().toInt(&ok);
  return ok ? v : -1;
}

// The player name of an entry: the text after its last blank, at most 20
// Shift-JIS bytes.
std::string EntryName(const std::string& entry) {
  const auto blank = entry.rfind(' ');
  return CutToSjisBytes(blank == std::string::npos ? entry : entry.substr(blank + 1), 20);
}

void Hint(QWidget* w, const char* text) {
  w->setToolTip(QString::fromUtf8(text));
  w->setStatusTip(QString::fromUtf8(text));
}

}  // namespace

std::function<int(AllResultsWindow&)>& AllResultsWindow::ShowHook() {
  static std::function<int(AllResultsWindow&)> hook;
  return hook;
}

AllResultsWindow::AllResultsWindow(ObserveHost host, QWidget* parent)
    : QDialog(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("TFormObserve"));
  setWindowTitle(QStringLiteral("実施したすべてのテストの成績"));
  setModal(true);
  QFont f(QStringLiteral("ＭＳ ゴシック"));
  f.setPixelSize(16);
  setFont(f);
  BuildControls();
  resize(915, 589);
  // Creation: the boxes' items, the count at "1件", nothing built yet.
  for (const char* y : YearNames) cobSelectGakunen->addItem(QString::fromUtf8(y));
  for (const char* r : ReadingRowNames) cobSelectYomi->addItem(QString::fromUtf8(r));
  for (int i = 0; i < kAllResultsCountChoices; ++i) cobSelectAddMax->addItem(Q(AllResultsCountCaption(i)));
  cobSelectGakunen->setCurrentIndex(0);
  cobSelectYomi->setCurrentIndex(0);
  cobSelectAddMax->setCurrentIndex(0);
  FillClassBox(0);
  LastReportName.clear();
  LastReportCount = 0;
  SetHints();
  lbName->clear();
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
  cobSelectGakunen = make(new QComboBox, "cobSelectGakunen");
  cobSelectKumi = make(new QComboBox, "cobSelectKumi");
  cobSelectYomi = make(new QComboBox, "cobSelectYomi");
  filters->addWidget(new QLabel(QStringLiteral("学年")), 0, 0);
  filters->addWidget(cobSelectGakunen, 0, 1);
  filters->addWidget(new QLabel(QStringLiteral("組")), 1, 0);
  filters->addWidget(cobSelectKumi, 1, 1);
  filters->addWidget(new QLabel(QStringLiteral("読み")), 2, 0);
  filters->addWidget(cobSelectYomi, 2, 1);
  left->addLayout(filters);
  left->addWidget(new QLabel(QStringLiteral("プレイヤー一覧")));
  lboxPlayer2 = make(new QListWidget, "lboxPlayer2");
  lboxPlayer2->setUniformItemSizes(true);
  lboxPlayer2->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  lboxPlayer2->setStyleSheet(QStringLiteral("QListWidget::item { height: 20px; }"));
  left->addWidget(lboxPlayer2, 1);
  auto* leftBox = new QWidget;
  leftBox->setLayout(left);
  leftBox->setFixedWidth(260);
  outer->addWidget(leftBox);

  // Right: the player's name, the report, the count and the close button.
  auto* right = new QVBoxLayout;
  lbName = make(new QLabel, "lbName");
  QFont bold = lbName->font();
  bold.setBold(true);
  bold.setPixelSize(18);
  lbName->setFont(bold);
  lbName->setStyleSheet(QStringLiteral("QLabel { color: #1F3F7F; }"));
  right->addWidget(lbName);
  Memo1 = make(new QPlainTextEdit, "Memo1");
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #FFFFF6; }"));
  right->addWidget(Memo1, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("テストごとの表示件数")));
  cobSelectAddMax = make(new QComboBox, "cobSelectAddMax");
  bottom->addWidget(cobSelectAddMax);
  bottom->addStretch(1);
  btClose = make(new QPushButton(QStringLiteral("閉じる")), "btClose");
  btClose->setMinimumSize(110, 32);
  btClose->setAutoDefault(false);
  bottom->addWidget(btClose);
  right->addLayout(bottom);
  outer->addLayout(right, 1);

  connect(cobSelectGakunen, &QComboBox::activated, this, [this] { cobSelectGakunenChange(); });
  connect(cobSelectKumi, &QComboBox::activated, this, [this] { cobSelectKumiChange(cobSelectKumi); });
  connect(cobSelectYomi, &QComboBox::activated, this, [this] { cobSelectKumiChange(cobSelectYomi); });
  connect(cobSelectAddMax, &QComboBox::activated, this, [this] { lboxPlayer2Click(); });
  connect(lboxPlayer2, &QListWidget::itemClicked, this, [this] { lboxPlayer2Click(); });
  connect(lboxPlayer2, &QListWidget::currentRowChanged, this, [this] {
    if (lboxPlayer2->hasFocus()) lboxPlayer2Click();
  });
  connect(btClose, &QPushButton::clicked, this, [this] { done(2); });

  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  lboxPlayer2->viewport()->installEventFilter(this);
  Memo1->viewport()->installEventFilter(this);
}

void AllResultsWindow::SetHints() {
  Hint(this, "【ｷｰﾎﾞｰﾄﾞ】テスト成績-プレイヤー一覧選択切替<Ctrl>，絞り込み項目選択切替<Alt>");
  Hint(
      Memo1,
      "テスト成績一覧です。テスト名，出題形式，記録（\"記録タイム，実施日，実施時刻，順位\"）を表示します。【ｷｰﾎﾞｰﾄﾞ】テスト成績-プレイヤー一覧選択切替<Ctrl>");
  for (QWidget* w : {static_cast<QWidget*>(cobSelectGakunen), static_cast<QWidget*>(cobSelectKumi)})
    Hint(w, "プレイヤーの学年を絞り込みます。　【ｷｰﾎﾞｰﾄﾞ】絞り込み項目選択切替<Alt>，変更<矢印ｷｰ>");
  Hint(cobSelectYomi, "プレイヤーの名前を絞り込みます。　【ｷｰﾎﾞｰﾄﾞ】絞り込み項目選択切替<Alt>，変更<矢印ｷｰ>");
  Hint(
      cobSelectAddMax,
      "テストごとに記録を何件ずつ表示するかを指定します。　【ｷｰﾎﾞｰﾄﾞ】絞り込み項目選択切替<Alt>，変更<矢印ｷｰ>");
  Hint(lboxPlayer2,
       "テスト成績を表示するプレイヤーを選択します。【ｷｰﾎﾞｰﾄﾞ】テスト成績-プレイヤー一覧選択切替<Ctrl>");
  Hint(btClose, "フォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, <Esc>");
}

std::string AllResultsWindow::ClassLabel(int year, int cls) const {
  return host_.classLabel ? host_.classLabel(year, cls) : MakeClassLabel(year, cls);
}

void AllResultsWindow::FillClassBox(int year) {
  std::vector<std::string> items;
  if (host_.classItems) {
    items = host_.classItems(year);
  } else {
    items = ClassComboItems(LoadClassNames({}, false, {}), year, false);
  }
  cobSelectKumi->clear();
  for (const std::string& s : items) cobSelectKumi->addItem(Q(s));
  cobSelectKumi->setCurrentIndex(0);
}

std::string AllResultsWindow::EntryOfUserLine(const std::string& line) const {
  return ClassLabel(FieldNumber(line, 0), FieldNumber(line, 1)) + " " + GetUserField(line, 3);
}

void AllResultsWindow::Prepare(int year, int klass, int row, bool teacher, const std::string& caption) {
  LastReportName.clear();
  Memo1->clear();
  cobSelectGakunen->setCurrentIndex(std::clamp(year, 0, cobSelectGakunen->count() - 1));
  FillClassBox(cobSelectGakunen->currentIndex());
  cobSelectKumi->setCurrentIndex(std::clamp(klass, 0, std::max(0, cobSelectKumi->count() - 1)));
  cobSelectYomi->setCurrentIndex(std::clamp(row, 0, cobSelectYomi->count() - 1));
  cobSelectKumiChange(nullptr);
  MayFilter = teacher;
  if (!caption.empty()) setWindowTitle(Q(caption));
}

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
  FormShow();
  // The activation builds the report.
  lboxPlayer2Click();
}

void AllResultsWindow::FormShow() {
  for (QWidget* w : {static_cast<QWidget*>(cobSelectGakunen), static_cast<QWidget*>(cobSelectKumi),
                     static_cast<QWidget*>(cobSelectYomi), static_cast<QWidget*>(lboxPlayer2)})
    w->setEnabled(MayFilter);
  // A list the pupil may not use is drawn in grey text.
  QPalette p = lboxPlayer2->palette();
  p.setColor(QPalette::Text, MayFilter ? palette().color(QPalette::Active, QPalette::Text)
                                       : palette().color(QPalette::Disabled, QPalette::Text));
  lboxPlayer2->setPalette(p);
  ctrlCycle_ = 0;
  altCycle_ = 0;
}

void AllResultsWindow::cobSelectGakunenChange() {
  FillClassBox(cobSelectGakunen->currentIndex());
  cobSelectKumiChange(cobSelectGakunen);
}

void AllResultsWindow::cobSelectKumiChange(QObject* sender) {
  // 1.
  if (sender == cobSelectGakunen || sender == cobSelectKumi || sender == cobSelectYomi) {
    if (QListWidgetItem* item = lboxPlayer2->currentItem(); item && item->isSelected())
      RememberedEntry = item->text().toStdString();
  } else {
    RememberedEntry =
        ClassLabel(host_.playerYear ? host_.playerYear() : 0, host_.playerClass ? host_.playerClass() : 0) +
        " " + (host_.playerName ? host_.playerName() : std::string());
  }
  // 2.
  std::vector<std::string> lines = UserRegistry(host_.settingsFolder).AllLines();
  std::stable_sort(lines.begin(), lines.end(),
                   [](const std::string& a, const std::string& b) { return RecordLineLess(a, b); });
  // 3-4.
  const int year = cobSelectGakunen->currentIndex(), cls = cobSelectKumi->currentIndex(),
            row = cobSelectYomi->currentIndex();
  const QSignalBlocker block(lboxPlayer2);
  lboxPlayer2->clear();
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    if (year > 0 && FieldNumber(line, 0) != year) continue;
    if (cls > 0 && FieldNumber(line, 1) != cls) continue;
    if (row > 0 && FieldNumber(line, 2) != row) continue;
    auto* item = new QListWidgetItem(Q(EntryOfUserLine(line)), lboxPlayer2);
    item->setSizeHint(QSize(item->sizeHint().width(), 20));
  }
  // 5.
  lboxPlayer2->setCurrentRow(-1);
  const QList<QListWidgetItem*> found = lboxPlayer2->findItems(Q(RememberedEntry), Qt::MatchExactly);
  if (!found.isEmpty()) {
    lboxPlayer2->setCurrentItem(found.front());
    found.front()->setSelected(true);
  }
  const QFontMetrics m(lboxPlayer2->font());
  int widest = 0;
  for (int i = 0; i < lboxPlayer2->count(); ++i)
    widest = std::max(widest, m.horizontalAdvance(lboxPlayer2->item(i)->text()));
  lboxPlayer2->setProperty("scrollWidth", widest + 20);
}

void AllResultsWindow::lboxPlayer2Click() {
  QListWidgetItem* item = lboxPlayer2->currentItem();
  if (!item || !item->isSelected()) return;
  const std::string entry = item->text().toStdString();
  const std::string name = EntryName(entry);
  const int count = cobSelectAddMax->currentIndex();
  if (name == LastReportName && count == LastReportCount) return;
  // 1.
  lbName->setText(Q(entry + "さんの全成績"));
  lbName->repaint();
  Memo1->clear();
  // 2-5.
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
    if (i) text += QLatin1Char('\n');
    text += Q(lines[i]);
  }
  Memo1->setPlainText(text);
  ++ReportBuilds;
  // 6.
  LastReportName = name;
  LastReportCount = count;
  if (!lboxPlayer2->isEnabled()) Memo1->setFocus();
}

void AllResultsWindow::FocusAndPoint(QWidget* w) {
  w->setFocus();
  // The pointer follows the focus.
  QCursor::setPos(w->mapToGlobal(w->rect().center()));
}

bool AllResultsWindow::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
  switch (key) {
    case Qt::Key_Control:
      if (lboxPlayer2->isEnabled()) {
        FocusAndPoint(ctrlCycle_ == 0 ? static_cast<QWidget*>(lboxPlayer2) : static_cast<QWidget*>(Memo1));
        ctrlCycle_ = 1 - ctrlCycle_;
      } else {
        FocusAndPoint(Memo1);
      }
      return true;
    case Qt::Key_Alt:
      if (lboxPlayer2->isEnabled()) {
        QWidget* order[] = {cobSelectGakunen, cobSelectKumi, cobSelectYomi, cobSelectAddMax};
        FocusAndPoint(order[altCycle_]);
        altCycle_ = (altCycle_ + 1) % 4;
      } else {
        FocusAndPoint(cobSelectAddMax);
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
      if (shift & Qt::ShiftModifier) return true;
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
      if (watched != QApplication::focusWidget()) return false;
      auto* e = static_cast<QKeyEvent*>(event);
      return FormKeyDown(e->key(), e->modifiers());
    }
    case QEvent::KeyRelease: {
      if (watched != QApplication::focusWidget()) return false;
      auto* e = static_cast<QKeyEvent*>(event);
      if (host_.mainKeyUp) host_.mainKeyUp(e->key(), e->modifiers());
      return false;
    }
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(event);
      const int delta = e->angleDelta().y();
      if (watched == lboxPlayer2->viewport()) {
        QScrollBar* bar = lboxPlayer2->verticalScrollBar();
        bar->setValue(std::max(0, bar->value() + (delta > 0 ? -2 : 2)));
        return true;
      }
      if (watched == Memo1->viewport()) {
        QScrollBar* bar = Memo1->verticalScrollBar();
        bar->setValue(bar->value() + (delta > 0 ? -3 : 3));
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

void AllResultsWindow::keyPressEvent(QKeyEvent* event) {
  if (FormKeyDown(event->key(), event->modifiers())) return;
  QDialog::keyPressEvent(event);
}

}  // namespace pm
