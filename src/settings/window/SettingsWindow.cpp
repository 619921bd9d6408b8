/*
 * Runs the settings dialog: it builds the controls, carries setting values between a settings file
 * and the controls as a map from control name to text, and ends with result 1 or 2. The
 * constructor builds the window and loads the current file; ShowSettingsWindow then resets what
 * belongs to a single showing and runs the dialog. Focus changes reach eventFilter, which calls
 * LeaveInput and EnterInput. These maintain currentInput_, the input that the pickers, the spin
 * button, the wheel and the phrase menu act on. Cancelling reloads the file that was current at
 * showing, so edits are undone from disk and not from a copy.
 */
#include "settings/window/SettingsWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QWheelEvent>
#include <filesystem>

#include "foundation/controls/SmallControls.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/NumberEdits.h"
#include "foundation/text/QtText.h"
#include "players/ClassNames.h"
#include "players/GradeNamesDialog.h"
#include "settings/SettingsColors.h"
#include "settings/window/SamplePictures.h"
#include "settings/window/SettingsConfirm.h"
#include "settings/window/SettingsFileChoiceDialog.h"
#include "settings/window/SettingsWindowText.h"

namespace pm {
namespace {

const QColor kCurrentInputBack(0xE7, 0xE7, 0xE7);

// Changes two roles in a copy of the widget's own palette, so its other colours stay as they are.
void Paint(QWidget* w, const QColor& back, const QColor& text) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, back);
  p.setColor(QPalette::Text, text);
  w->setPalette(p);
}

// The edits whose caret goes to the end after a load.
const char* const kCaretAtEnd[] = {"ed1_9",  "edHomePage", "edMail", "ed4_11", "edMapFile", "ed5_7",
                                   "ed5_8",  "ed5_9",      "ed5_14", "ed2_20", "ed2_22",    "ed2_24",
                                   "ed1_30", "ed1_31",     "ed1_32", "ed4"};

// The main-character line inputs (the phrase-mark button serves them).
bool IsCharacterLine(const std::string& name) {
  // Names are compared whole. ed4_11 shares the prefix but is not a character line, so a prefix
  // test would not do.
  static const char* const lines[] = {"ed4_1", "ed4_2", "ed4_3", "ed4_4",  "ed4_5", "ed4_6",
                                      "ed4_7", "ed4_8", "ed4_9", "ed4_10", "ed4_13"};
  for (const char* l : lines)
    if (name == l) return true;
  return false;
}

}  // namespace

// `group` is a set of conditions that must all hold: bit 1 always does, bit 2 needs the teacher's
// edit mode, bit 4 needs the contest box unticked. Group 6 in teacher mode with the box ticked:
// allowed is 3, 6 & ~3 leaves 4, so the item is inactive. Group 0 would come out active;
// ColorItemLabels skips it beforehand.
bool IsItemGroupActive(int group, bool teacherEditMode, bool zenkokuChecked) {
  int allowed = 1;
  if (teacherEditMode) allowed |= 2;
  if (!zenkokuChecked) allowed |= 4;
  return (group & ~allowed) == 0;
}

// The order matters: the controls must exist before values are loaded into them, and the help
// lines come last because some quote captions of finished controls. The host is moved into host_,
// so the body reads the member and not the parameter.
SettingsWindow::SettingsWindow(SettingsWindowHost host, QWidget* parent)
    : QDialog(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("TFormEditorIni"));
  setWindowTitle(QStringLiteral("環境設定"));
  QFont f(QStringLiteral("ＭＳ ゴシック"));
  f.setPixelSize(12);
  setFont(f);
  BuildWindow();
  // Creation: centred over the main window, fixed size.
  setFixedSize(745, 672);
  if (host_.mainGeometry) {
    const QRect m = host_.mainGeometry();
    const int bar = host_.mainStatusBarHeight ? host_.mainStatusBarHeight() : 0;
    // Centred over the main window without its status bar, which needs the fixed size set above.
    // With a main window at 0,0 of 1024 x 768 and a bar of 20, x is (1024 - 745) / 2 = 139 and y
    // is (768 - 20 - 672) / 2 = 38.
    move(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - bar - height()) / 2);
  }
  if (host_.currentSettingsFile) LoadSettingsForm(host_.currentSettingsFile());
  PageControl1->setCurrentWidget(TabSheet2);
  SetSettingsHelpLines(*this);
}

// SelectIni creates ownSelectIni_ without a Qt parent, so nothing else would delete it. selectIni_
// is not deleted here.
SettingsWindow::~SettingsWindow() { delete ownSelectIni_; }

void SettingsWindow::BuildWindow() {
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setGeometry(4, 4, 737, 624);
  PageControl1->setFocusPolicy(Qt::StrongFocus);
  // Has to come before the event filters and connections below, which work on the controls of the
  // pages.
  BuildPages();
  auto button = [&](const char* name, const QString& caption, int x, int w) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(x, 636, w, 28);
    return b;
  };
  bbSelectIni = button("bbSelectIni", QStringLiteral("環境設定ファイル"), 8, 130);
  bbLoadNowIni = button("bbLoadNowIni", QStringLiteral("標準の設定に戻す"), 144, 130);
  btSansyou = button("btSansyou", QStringLiteral("参照"), 300, 70);
  // The picker and spin buttons start disabled; EnableInputButtons turns them on to suit the input
  // that is entered.
  btSansyou->setEnabled(false);
  spbSansyou = new SpinButton(this);
  spbSansyou->setObjectName(QStringLiteral("spbSansyou"));
  spbSansyou->setGeometry(374, 636, 20, 28);
  spbSansyou->setEnabled(false);
  SetSpinButtonGlyphs(*spbSansyou, false);
  btOK = button("btOK", QStringLiteral("OK"), 560, 84);
  btCancel = button("btCancel", QStringLiteral("ｷｬﾝｾﾙ"), 652, 84);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  const char* marks[] = {"{日付}", "{曜日}", "{時刻}", "{プレイヤー名}", "{年齢}", "{正解率}"};
  for (int i = 0; i < 6; ++i) {
    QAction* a = PopupMenu1->addAction(QString::fromUtf8(marks[i]));
    // The names pm0 to pm5 follow the order of `marks`. sb4Click and the help lines find the items
    // by these names, so reordering the marks would attach both to the wrong item.
    a->setObjectName(QStringLiteral("pm%1").arg(i));
    connect(a, &QAction::triggered, this, [this, a] {
      // Replaces the selection of the focused edit box (any but ed4).
      auto* edit = qobject_cast<QLineEdit*>(currentInput_);
      if (!edit || edit->objectName() == QStringLiteral("ed4")) return;
      edit->insert(a->text());
    });
  }
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  auto* memo2 = findChild<QTextEdit*>(QStringLiteral("memo3_2"));
  PopupMenu2->addAction(QStringLiteral("切り取り(&T)"), memo2, &QTextEdit::cut);
  PopupMenu2->addAction(QStringLiteral("コピー(&C)"), memo2, &QTextEdit::copy);
  PopupMenu2->addAction(QStringLiteral("貼り付け(&P)"), memo2, &QTextEdit::paste);
  // Qt emits this signal only for a widget whose context menu policy is CustomContextMenu, so the
  // menu depends on memo2 being set up that way.
  connect(memo2, &QTextEdit::customContextMenuRequested, this,
          [this, memo2](const QPoint& pos) { PopupMenu2->popup(memo2->mapToGlobal(pos)); });

  // The inputs' events pass through eventFilter first, where focus, keys, wheel and double-clicks
  // are handled. Qt keeps one entry per filter object, so a widget that is given the filter twice
  // still sends each event once.
  for (QWidget* w : inputs_) w->installEventFilter(this);
  PageControl1->installEventFilter(this);
  edSelGame->installEventFilter(this);

  connect(btOK, &QPushButton::clicked, this, &SettingsWindow::btOKClick);
  connect(btCancel, &QPushButton::clicked, this, &SettingsWindow::btCancelClick);
  connect(btGakunen, &QPushButton::clicked, this, &SettingsWindow::btGakunenClick);
  connect(sb4, &QPushButton::clicked, this, &SettingsWindow::sb4Click);
  mousikomi_ = new ContestEntryRequest(
      {this, contestEntryButton, contestTakingPartBox, contestItemNumberLabel,
       findChild<QLabel*>(QStringLiteral("lbMail")), findChild<QLineEdit*>(QStringLiteral("edMail")),
       findChild<QLineEdit*>(QStringLiteral("edZenCode"))},
      this);
  connect(contestEntryButton, &QPushButton::clicked, this, [this] {
    // The values are asked for at each click and not once at creation, so a request uses the
    // host's present state.
    mousikomi_->btMousikomiClick(host_.mousikomiValues ? host_.mousikomiValues() : MousikomiValues{});
  });
  connect(bbSelectIni, &QPushButton::clicked, this, &SettingsWindow::bbSelectIniClick);
  connect(bbLoadNowIni, &QPushButton::clicked, this, &SettingsWindow::bbLoadNowIniClick);
  connect(spbSansyou, &SpinButton::Up, this, [this] { SpinCurrent(+1); });
  connect(spbSansyou, &SpinButton::Down, this, [this] { SpinCurrent(-1); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
  // `clicked` is used because setChecked does not emit it: loading a settings file does not bring
  // up the contest message, while a user's click, or click() from SetControlValue, can.
  connect(contestTakingPartBox, &QCheckBox::clicked, this, [this] { ContestBoxClicked(); });
  connect(clbSelGame, &QListWidget::itemChanged, this, [this] { UpdateGameSummary(); });
  connect(btSansyou, &QPushButton::clicked, this, &SettingsWindow::btSansyouClick);
  auto named = [this](const char* name) { return findChild<QPushButton*>(QString::fromUtf8(name)); };
  connect(named("bt6_Add"), &QPushButton::clicked, this, &SettingsWindow::bt6_AddClick);
  connect(named("bt6_Edit"), &QPushButton::clicked, this, &SettingsWindow::bt6_EditClick);
  connect(named("bt6_Del"), &QPushButton::clicked, this, &SettingsWindow::bt6_DelClick);
  connect(named("bb6_Up"), &QPushButton::clicked, this, &SettingsWindow::bb6_UpClick);
  connect(named("bb6_Down"), &QPushButton::clicked, this, &SettingsWindow::bb6_DownClick);
  connect(lbox6_5, &QListWidget::itemDoubleClicked, this, [this] { bt6_EditClick(); });
  // A list receives its mouse events on the viewport, so dragging entries needs the filter there
  // and not on the list itself.
  lbox6_5->viewport()->installEventFilter(this);
  for (QWidget* w : inputs_) {
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (!edit) continue;
    // textChanged also fires for setText, so loaded numbers are validated as well as typed ones.
    if (KindOf(edit) == InputKind::Number)
      connect(edit, &QLineEdit::textChanged, this, [edit] { ValidateNumberEdit(edit); });
  }
  for (const char* name : {"cb1_18", "cb2_15", "cb2_16", "rb1_1", "rb1_2", "rb1_3"}) {
    auto* b = findChild<QAbstractButton*>(QString::fromUtf8(name));
    // These buttons alter the sample picture, so it is redrawn when one toggles. Switching a radio
    // button also toggles the one that goes off; the test against currentInput_ lets only the one
    // being used redraw.
    connect(b, &QAbstractButton::toggled, this, [this, b] {
      if (currentInput_ == b) ShowSampleArea(b);
    });
  }
}

QWidget* SettingsWindow::Control(const std::string& name) const {
  // The window is not its own child, so findChild would miss it. Any other name is searched
  // through all levels and gives null when there is none, which callers have to expect.
  if (name == objectName().toStdString()) return const_cast<SettingsWindow*>(this);
  return findChild<QWidget*>(Q(name));
}

InputKind SettingsWindow::KindOf(const QWidget* input) const {
  // Null and unlisted inputs count as Text, so callers may pass currentInput_ without a test even
  // when no input is current.
  if (!input) return InputKind::Text;
  auto it = kinds_.find(U(input->objectName()));
  return it == kinds_.end() ? InputKind::Text : it->second;
}

// Gives the state of a control as the text used in PageValues; SetRaw is the counterpart. A
// missing or unsupported control gives an empty string. Checkable buttons give "1" or "0", while
// plain buttons and labels give their caption.
std::string SettingsWindow::ControlValue(const std::string& name) const {
  QWidget* w = Control(name);
  if (!w) return {};
  if (auto* b = qobject_cast<QAbstractButton*>(w))
    return b->isCheckable() ? (b->isChecked() ? "1" : "0") : U(b->text());
  if (auto* c = qobject_cast<QComboBox*>(w)) return std::to_string(c->currentIndex());
  // Has to be tested before the general list case below, since this widget is a QListWidget too
  // and would otherwise give its entry texts.
  if (w == clbSelGame) {
    // One bit per game by list position: with entries 0 and 2 ticked the value is 1 + 4 = 5. The
    // positions have to stay below the number of bits in an unsigned.
    unsigned bits = 0;
    for (int i = 0; i < clbSelGame->count(); ++i)
      if (clbSelGame->item(i)->checkState() == Qt::Checked) bits |= 1u << i;
    return std::to_string(bits);
  }
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    std::string out;
    for (int i = 0; i < l->count(); ++i) out += (i ? "\n" : "") + U(l->item(i)->text());
    return out;
  }
  if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return U(m->toPlainText());
  if (auto* m = qobject_cast<QTextEdit*>(w)) return U(m->toPlainText());
  if (auto* e = qobject_cast<QLineEdit*>(w)) return U(e->text());
  if (auto* l = qobject_cast<QLabel*>(w)) return U(l->text());
  if (auto* t = qobject_cast<QTabWidget*>(w)) return U(t->currentWidget()->objectName());
  return {};
}

namespace {
// Sets a control from its text form without entering it. setChecked emits `toggled` but not
// `clicked`, so the contest message stays away. Labels have no branch and remain unchanged.
void SetRaw(QWidget* w, QListWidget* gameList, const std::string& value) {
  const QString v = Q(value);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setChecked(value == "1");
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    c->setCurrentIndex(v.toInt());
  } else if (w == gameList) {
    // Text that is not a number gives 0 and so unticks every entry.
    const unsigned bits = v.toUInt();
    for (int i = 0; i < gameList->count(); ++i)
      gameList->item(i)->setCheckState(bits & (1u << i) ? Qt::Checked : Qt::Unchecked);
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    l->clear();
    // Splitting an empty string would give one empty entry, so an empty value has to leave the
    // list empty.
    if (!v.isEmpty()) l->addItems(v.split(QLatin1Char('\n')));
  } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
    m->setPlainText(v);
  } else if (auto* m = qobject_cast<QTextEdit*>(w)) {
    m->setPlainText(v);
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(v);
  }
}
}  // namespace

// The baseline radios and cbP are added by name after the table's controls, so that loading and
// saving see them as well.
PageValues SettingsWindow::Values() const {
  PageValues values;
  for (const auto& e : SettingsFormTable()) values[e.control] = ControlValue(e.control);
  for (const char* rb : kBaselineRadios) values[rb] = ControlValue(rb);
  values["cbP"] = ControlValue("cbP");
  return values;
}

// Works in two passes: first all values, then the colours. A text colour input is painted on the
// colour of its background input, so painting during the first pass could use a value from before
// the load. Names without a control are skipped.
void SettingsWindow::ApplyValues(const PageValues& values) {
  for (const auto& [name, value] : values)
    if (QWidget* w = Control(name)) SetRaw(w, clbSelGame, value);
  for (const char* name : kCaretAtEnd)
    if (auto* e = qobject_cast<QLineEdit*>(Control(name)))
      e->setCursorPosition(static_cast<int>(e->text().size()));
  // Colour edits show their colours.
  for (const auto& e : SettingsFormTable()) {
    switch (e.kind) {
      case FormControlKind::BackColour:
      case FormControlKind::TextColour:
      case FormControlKind::AnswerBoxColour:
      case FormControlKind::BannerColour:
        // The texts are as loaded (banner colours as stored); only the look follows.
        if (Control(e.control) != currentInput_) PaintPlain(Control(e.control), false);
        break;
      default:
        break;
    }
  }
  // itemChanged fires only when a tick really changes. The explicit call also covers a load that
  // leaves the ticks as they were but overwrites the summary text.
  UpdateGameSummary();
}

// Sets a value as a user would: enter, change, leave, so that the handlers, the look and the
// buttons follow. ApplyValues, in contrast, sets the controls directly. currentInput_ still points
// at the control afterwards.
void SettingsWindow::SetControlValue(const std::string& name, const std::string& value) {
  QWidget* w = Control(name);
  if (!w) return;
  EnterInput(w);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    // As typed: the change handlers run.
    e->selectAll();
    // The whole text is selected, so insert replaces it all. If typing leaves a different text,
    // setText puts the value in directly, except for number inputs, where the result of
    // ValidateNumberEdit stands.
    e->insert(Q(value));
    if (e->text() != Q(value) && KindOf(e) != InputKind::Number) e->setText(Q(value));
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    // Clicks only when the state differs, since a click on a checkable button would flip it. A
    // plain button is never checked, so "1" presses it and any other value does nothing.
    if (b->isChecked() != (value == "1")) b->click();
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    c->setCurrentIndex(Q(value).toInt());
  } else if (w == clbSelGame) {
    SetRaw(w, clbSelGame, value);
  } else {
    SetRaw(w, clbSelGame, value);
  }
  LeaveInput(w);
}

SettingsFormContext SettingsWindow::FormContext() const {
  SettingsFormContext c;
  c.today = host_.today ? host_.today() : QDate::currentDate();
  c.windowTextColour = host_.windowTextColour;
  c.windowColour = host_.windowColour;
  // The contest state as it was when the window was shown, not what the box says now.
  c.zenkokuAtShow = zenkokuAtShow_;
  return c;
}

bool SettingsWindow::LoadSettingsForm(const std::string& path) {
  // Starts from the present values, so whatever the loader does not set stays as it is on screen.
  // If loading fails, the controls are not touched. The pm:: is needed because the member function
  // hides the free function of the same name.
  PageValues values = Values();
  if (!pm::LoadSettingsForm(values, path, FormContext())) return false;
  ApplyValues(values);
  return true;
}

bool SettingsWindow::SaveSettingsForm(const std::string& path) {
  PageValues values = Values();
  const SaveFormOutcome outcome = SaveSettingsFormValues(values, path, FormContext());
  // The save takes the map by name and may change these four entries, so they are copied back to
  // the controls. This happens before the outcome is examined, so also when nothing was written.
  for (const char* name : {"cbP", "edP_1", "edP_2", "cbLimitP"})
    SetRaw(Control(name), clbSelGame, values[name]);
  // The message quotes the text of the offending control. False is returned both here and for any
  // other outcome than Written.
  if (outcome.result == SaveFormResult::InvalidNumber) {
    ShowFatal(IntegerConversionMessage(ControlValue(outcome.invalidControl)));
    return false;
  }
  return outcome.result == SaveFormResult::Written;
}

// --- showing and closing ----------------------------------------------------

void SettingsWindow::PrepareShowing() {
  ColorItemLabels();
  // ConfirmClose returns to this file, even if another one is chosen while the window is open.
  fileAtShow_ = host_.currentSettingsFile ? host_.currentSettingsFile() : std::string();
  im1->setPixmap(QPixmap::fromImage(DrawSamplePicture(SamplePicture::Haikei)));
  im2->setPixmap(QPixmap::fromImage(DrawSamplePicture(SamplePicture::HaikeiB)));
  // These boxes ask for actions that run on OK. They are unticked at each showing so that an
  // earlier request is not repeated.
  for (const char* name : {"cbP", "cbDeleteFru", "cbDeleteLg", "cbDeleteTre", "cbDeleteTmKako",
                           "cbDeleteLgKako", "cbDeleteTreKako"})
    SetRaw(Control(name), clbSelGame, "0");
  zenkokuAtShow_ = contestTakingPartBox->isChecked();
  codeAtShow_ = ControlValue("edZenCode");
  mailAtShow_ = ControlValue("edMail");
  mousikomi_->ResetForShowing();
  pnSelGame->hide();
  pnSelGameTag = 0;
  UpdateClassListStatus();
  for (const char* name : {"edJuni", "cbJuni", "ed6_10", "lbJuni"}) Control(name)->setEnabled(true);
  // SelectIni() creates the dialog when there is none, so the pointers are tested first. A dialog
  // that does not exist has no mark to clear.
  if (selectIni_ || ownSelectIni_) SelectIni()->ClearChangeToNow();
  UpdateSettingsCaption(false);
  okRunning_ = false;
  resultSet_ = false;
  // Cleared before the page control takes the focus, so the FocusIn handler finds no earlier input
  // to repaint.
  currentInput_ = nullptr;
  PageControl1->setFocus();
}

int SettingsWindow::ShowSettingsWindow() {
  PrepareShowing();
  // The window can be shown again, and closeEvent accepts at once when the result is 1. A result
  // left from the last showing would therefore let the window close without ConfirmClose.
  setResult(0);
  const int r = exec();
  // Any result other than 1 counts as cancelled, so callers see just 1 or 2.
  return r == 1 ? 1 : 2;
}

// Both texts follow from whether the list file exists at this moment, so this has to run again
// after the list editor closes. btGakunenClick reuses the button's caption in the editor's title.
void SettingsWindow::UpdateClassListStatus() {
  const bool exists =
      QFileInfo::exists(Q(host_.settingsFolder + "/" + std::string("ぺるもら") + "組名リスト.txt"));
  lbGakunen->setText(exists ? QStringLiteral("作成済み") : QStringLiteral("未作成"));
  btGakunen->setText(exists ? QStringLiteral("編集する") : QStringLiteral("新規作成"));
}

void SettingsWindow::UpdateSettingsCaption(bool unconfirmed) {
  std::string caption = "環境設定";
  if (unconfirmed) caption += "（未確定）";
  const std::string current = host_.currentSettingsFile ? host_.currentSettingsFile() : std::string();
  // Names that differ in case alone count as the same file. For other files the caption shows the
  // name without its folder, for example 環境設定 ～ "a.ini".
  const bool standard = Q(current).compare(Q(host_.standardSettingsFile), Qt::CaseInsensitive) == 0;
  // Tests the pointers first, so that asking for the caption does not create the choice dialog.
  const bool changeToNow = (selectIni_ || ownSelectIni_) && SelectIni()->ChangeToNow();
  if (standard || changeToNow)
    caption += " ～ 標準";
  else
    caption += " ～ \"" + U(QFileInfo(Q(current)).fileName()) + "\"";
  setWindowTitle(Q(caption));
}

// The common gate of the Cancel button, Escape and the title bar. It returns false, with a
// message, while the contest entry request gives a reason not to close; otherwise it discards the
// edits and returns true.
bool SettingsWindow::ConfirmClose() {
  if (const std::string refusal = mousikomi_->CancelRefusal(); !refusal.empty()) {
    ShowMessage(MsgKind::Information, refusal);
    return false;
  }
  // Reloading puts the controls back as the file has them. The host's current file is restored
  // before the caption is updated, because the caption is built from it.
  LoadSettingsForm(fileAtShow_);
  if (host_.setCurrentSettingsFile) host_.setCurrentSettingsFile(fileAtShow_);
  UpdateSettingsCaption(false);
  return true;
}

void SettingsWindow::btCancelClick() {
  if (!ConfirmClose()) return;
  // Set before done(), so that a close event arriving in its course is accepted at once and does
  // not go through ConfirmClose a second time.
  resultSet_ = true;
  done(2);
}

// QDialog calls this for its own ways of cancelling. Routing it through the button handler keeps
// them from bypassing ConfirmClose.
void SettingsWindow::reject() { btCancelClick(); }

void SettingsWindow::closeEvent(QCloseEvent* event) {
  // The result is already decided, so closing needs no further question.
  if (result() == 1 || resultSet_) {
    event->accept();
    return;
  }
  if (!ConfirmClose()) {
    event->ignore();
    return;
  }
  resultSet_ = true;
  // QDialog's own closeEvent is not called, so the result of a close from the title bar has to be
  // set here.
  setResult(2);
  event->accept();
}

// --- keys and wheel ------------------------------------------------------------

void SettingsWindow::keyPressEvent(QKeyEvent* event) {
  // Reached directly, and from eventFilter when an input has the focus. Both routes therefore
  // treat Escape, F1 and F4 alike.
  switch (event->key()) {
    case Qt::Key_Escape:
      btCancelClick();
      return;
    case Qt::Key_F1:
      if (host_.showHelp) host_.showHelp(U(PageControl1->currentWidget()->objectName()));
      return;
    case Qt::Key_F4:
      btOKClick();
      return;
    default:
      break;
  }
  if (resultSet_ && !event->text().isEmpty()) return;  // swallowed once the result is set
  QDialog::keyPressEvent(event);
}

void SettingsWindow::keyReleaseEvent(QKeyEvent* event) {
  if (host_.mainKeyUp) host_.mainKeyUp(event);
  QDialog::keyReleaseEvent(event);
}

void SettingsWindow::wheelEvent(QWheelEvent* event) {
  // Turning the wheel outside the number input still changes it, as long as it is the current one.
  if (KindOf(currentInput_) == InputKind::Number) {
    SpinCurrent(event->angleDelta().y() > 0 ? +1 : -1);
    event->accept();
    return;
  }
  QDialog::wheelEvent(event);
}

// Returning true ends an event here; a case that breaks lets the widget handle it as well. That is
// how the tool list keeps its normal selection on press and release while the dragging is followed
// here.
bool SettingsWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::KeyPress: {
      // The window sees the keys before its controls.
      auto* k = static_cast<QKeyEvent*>(event);
      if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_F1 || k->key() == Qt::Key_F4) {
        keyPressEvent(k);
        return true;
      }
      if (resultSet_ && !k->text().isEmpty()) return true;
      break;
    }
    case QEvent::KeyRelease:
      if (host_.mainKeyUp) host_.mainKeyUp(static_cast<QKeyEvent*>(event));
      break;
    case QEvent::Wheel:
      // Only the current number input spins. Returning true keeps the event from travelling on to
      // wheelEvent, which would spin a second time.
      if (KindOf(currentInput_) == InputKind::Number && w == currentInput_) {
        SpinCurrent(static_cast<QWheelEvent*>(event)->angleDelta().y() > 0 ? +1 : -1);
        return true;
      }
      break;
    case QEvent::MouseMove:
      if (w == lbox6_5->viewport() && draggedTool_ >= 0 &&
          (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
        // While dragging the entry under the pointer is selected, and the
        // list scrolls by one entry near its edges.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Over the empty area the row is -1 and the selection stays where it was.
        const int row = lbox6_5->indexAt(at).row();
        if (row >= 0) lbox6_5->setCurrentRow(row);
        // sizeHintForRow gives -1 for a missing row; the minimum of 1 keeps the edge zone
        // positive.
        const int rowHeight = std::max(1, lbox6_5->sizeHintForRow(0));
        const int top = lbox6_5->indexAt(QPoint(1, 1)).row();
        const int selected = lbox6_5->currentRow();
        // With a viewport 100 high and rows of 20, the zone begins below y = 80: there the entry
        // after the selected one is brought into view. Otherwise, when the selection is on the top
        // visible row or the next, the list goes back by one: with top 3 and selection 4, entry 2
        // moves to the top.
        if (at.y() > lbox6_5->viewport()->height() - rowHeight && selected > top + 1)
          lbox6_5->scrollToItem(lbox6_5->item(std::min(lbox6_5->count() - 1, selected + 1)));
        else if (selected <= top + 1 && top > 0)
          lbox6_5->scrollToItem(lbox6_5->item(top - 1), QAbstractItemView::PositionAtTop);
        return true;
      }
      break;
    case QEvent::MouseButtonRelease:
      if (w == lbox6_5->viewport() && draggedTool_ >= 0) {
        // Released over the empty area, the target is -1, which DropToolEntry takes as the end of
        // the list. Released on its own row, nothing moves, so a plain click leaves the order
        // alone.
        const int target = lbox6_5->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row();
        if (target != draggedTool_) DropToolEntry(draggedTool_, target);
      }
      break;
    case QEvent::FocusIn:
      // Focus on the page control means that no input is being edited, so the last one gets its
      // plain look back and the buttons that act on an input are disabled.
      if (w == PageControl1) {
        RestorePreviousLook();
        sb4->setEnabled(false);
        btSansyou->setEnabled(false);
        spbSansyou->setEnabled(false);
        SetSpinButtonGlyphs(*spbSansyou, false);
      } else if (w != currentInput_) {
        EnterInput(w);
      }
      break;
    case QEvent::FocusOut:
      if (w == currentInput_ || w == PageControl1) LeaveInput(w);
      break;
    case QEvent::MouseButtonDblClick:
      // A double-click on an edit box opens its picker as 参照 does.
      if (qobject_cast<QLineEdit*>(w) && w == currentInput_ && btSansyou->isEnabled()) {
        // Returning true stops the edit's own reaction to a double-click, the selection of a word.
        // The button's state tells whether the input has a picker.
        btSansyouClick();
        return true;
      }
      break;
    case QEvent::MouseButtonPress:
      if (w == lbox6_5->viewport()) {
        // The dragged tool entry: the one under the pointer, if any.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Another button, or a press on the empty area, gives -1, and the move and release cases
        // then do nothing.
        draggedTool_ =
            mouse->button() == Qt::LeftButton ? lbox6_5->indexAt(mouse->position().toPoint()).row() : -1;
        break;
      }
      if (w == edSelGame && pnSelGameTag == 1) {
        // A click on the edit closes the list it was just left for.
        pnSelGame->setVisible(!pnSelGame->isVisible());
        pnSelGameTag = 0;
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

// --- entering and leaving inputs ---------------------------------------------

void SettingsWindow::PaintPlain(QWidget* input, bool normalise) {
  // Gives an input the look it has while it is not being edited. With `normalise`, the text of a
  // colour input is also rewritten in the settings' form; ApplyValues passes false to keep texts
  // as loaded.
  if (!input) return;
  const auto* entry = FindFormControl(U(input->objectName()));
  if (!entry || KindOf(input) != InputKind::Colour) {
    Paint(input, host_.windowColour, host_.windowTextColour);
    return;
  }
  auto* edit = qobject_cast<QLineEdit*>(input);
  const SettingsFormContext context = FormContext();
  const std::string text = U(edit->text());
  // The looked-up entry is used without a null test, so the name has to be in the form table. That
  // also holds for the `background` of every text colour.
  auto colourOf = [&](const char* name) {
    const auto* e = FindFormControl(name);
    return SettingTextToColor(ControlValue(name), DefaultColourOf(*e, context));
  };
  switch (entry->kind) {
    case FormControlKind::BannerColour: {
      // Empty means "show the picture", so it stays empty.
      if (normalise && !text.empty())
        edit->setText(Q(ColorToSettingText(text, DefaultColourOf(*entry, context))));
      Paint(edit, colourOf("ed1_8"), SettingTextToColor(U(edit->text()), host_.windowTextColour));
      break;
    }
    case FormControlKind::AnswerBoxColour: {
      // An emptied input gets the text of its default colour here, unlike the banner colour above.
      if (normalise) edit->setText(Q(ColorToSettingText(text, DefaultColourOf(*entry, context))));
      Paint(edit, SettingTextToColor(U(edit->text()), DefaultColourOf(*entry, context)),
            host_.windowTextColour);
      break;
    }
    case FormControlKind::BackColour: {
      if (normalise) edit->setText(Q(ColorToSettingText(text, DefaultColourOf(*entry, context))));
      const QColor c = SettingTextToColor(U(edit->text()), DefaultColourOf(*entry, context));
      Paint(edit, c, InvertColor(c));
      // The text colours on this background follow it.
      for (const auto& e : SettingsFormTable()) {
        // Only the Base colour of these inputs changes; their own text colour stays. The input
        // being edited keeps its editing look. A string_view cannot be made from a null pointer,
        // so a table row without a background has to hold "".
        if (std::string_view(e.background) != entry->control) continue;
        QWidget* dependent = Control(e.control);
        if (dependent && dependent != currentInput_) {
          QPalette p = dependent->palette();
          p.setColor(QPalette::Base, c);
          dependent->setPalette(p);
        }
      }
      break;
    }
    case FormControlKind::TextColour: {
      if (normalise) edit->setText(Q(ColorToSettingText(text, DefaultColourOf(*entry, context))));
      // Shown as it will appear: the text in its own colour on the present colour of the
      // background input it belongs to.
      Paint(edit, colourOf(entry->background),
            SettingTextToColor(U(edit->text()), DefaultColourOf(*entry, context)));
      break;
    }
    default:
      Paint(input, host_.windowColour, host_.windowTextColour);
  }
}

void SettingsWindow::ShowColorPreview(QWidget* input) { PaintPlain(input); }

void SettingsWindow::RestorePreviousLook() {
  if (currentInput_) PaintPlain(currentInput_);
}

void SettingsWindow::EnableInputButtons(QWidget* input) {
  const InputKind kind = KindOf(input);
  const bool isEdit = qobject_cast<QLineEdit*>(input) != nullptr;
  const int k = static_cast<int>(kind);
  // Relies on the numeric order of InputKind: the twelve values 2 to 13 match the twelve kinds
  // btSansyouClick handles. A kind added or moved in the enum requires a look at this range.
  btSansyou->setEnabled(isEdit && k >= 2 && k <= 13);
  const bool number = isEdit && kind == InputKind::Number;
  spbSansyou->setEnabled(number);
  SetSpinButtonGlyphs(*spbSansyou, number);
  sb4->setEnabled(IsCharacterLine(U(input->objectName())));
}

void SettingsWindow::EnterInput(QWidget* input) {
  if (!input) return;
  // Normally FocusOut has repainted the previous input already. SetControlValue enters inputs
  // without a focus change, so it is done here too.
  if (currentInput_ && currentInput_ != input) PaintPlain(currentInput_);
  EnableInputButtons(input);
  const InputKind kind = KindOf(input);
  // Plain text inputs and controls that are no line edits keep their normal look while being
  // edited.
  if (qobject_cast<QLineEdit*>(input) && kind != InputKind::Text) {
    if (kind == InputKind::Number) RememberEditText(input);
    Paint(input, kCurrentInputBack, InvertColor(kCurrentInputBack));
  }
  // Set before the focus can move to the game list below. setFocus sends FocusOut to edSelGame at
  // once, and the filter passes that on to LeaveInput only for the current input.
  currentInput_ = input;
  ShowSampleArea(input);
  if (input == edSelGame) {
    // Toggles the panel, so entering the edit while the list is open closes it.
    pnSelGame->setVisible(!pnSelGame->isVisible());
    if (pnSelGame->isVisible()) {
      pnSelGame->raise();
      clbSelGame->setFocus();
    }
  }
}

void SettingsWindow::LeaveInput(QWidget* input) {
  // Repaints the input but leaves currentInput_ pointing at it. The picker button, the spin button
  // and the phrase menu depend on this, as using them can take the focus away first.
  if (input && input == currentInput_) PaintPlain(input);
  // Leaving any other input drops the selection in the tool list. Leaving the list itself keeps
  // it, since the focus may be going to the buttons that act on the selected entry.
  if (input != lbox6_5) lbox6_5->clearSelection();
  if (input == clbSelGame) {
    pnSelGame->hide();
    // Records that the game list was the input just left. The next mouse press on edSelGame reads
    // this, toggles the panel and clears the mark.
    pnSelGameTag = 1;
  } else {
    pnSelGameTag = 0;
  }
  // The focus has already moved when FocusOut arrives, so each button stays enabled only if the
  // focus went to that very button. If it went to another input, EnterInput enables them again as
  // needed.
  btSansyou->setEnabled(btSansyou->hasFocus());
  spbSansyou->setEnabled(spbSansyou->hasFocus());
  SetSpinButtonGlyphs(*spbSansyou, false);
}

void SettingsWindow::SpinCurrent(int direction) {
  auto* edit = qobject_cast<QLineEdit*>(currentInput_);
  if (!edit || KindOf(edit) != InputKind::Number) return;
  SpinEditDigit(edit, direction);
}

// --- grey-out, pages, samples ----------------------------------------------------

void SettingsWindow::ColorItemLabels() {
  // Greys the labels and check boxes of items that have no effect in the present mode. It sets the
  // text colour only, so the items can still be changed.
  const bool teacher = host_.teacherEditMode && host_.teacherEditMode();
  const bool zenkoku = contestTakingPartBox->isChecked();
  for (int i = 0; i < PageControl1->count(); ++i) {
    QWidget* page = PageControl1->widget(i);
    // Only direct children of a page are visited; a label nested in another container keeps its
    // colour.
    for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!qobject_cast<QLabel*>(w) && !qobject_cast<QCheckBox*>(w)) continue;
      if (w->isHidden()) continue;
      // A widget without the property gives 0 and is skipped, so items outside any group keep
      // their colour.
      const int group = w->property("itemGroup").toInt();
      if (group <= 0) continue;
      QPalette p = w->palette();
      // IsCaptionGrey recognises an inactive item by exactly this grey, so the two values have to
      // change together.
      p.setColor(QPalette::WindowText, IsItemGroupActive(group, teacher, zenkoku) ? host_.windowTextColour
                                                                                  : QColor(0x80, 0x80, 0x80));
      w->setPalette(p);
    }
  }
  // Disabled only when the contest box and cb6_7 are both ticked; either one alone leaves it
  // usable.
  Control("cbP")->setEnabled(!(zenkoku && ControlValue("cb6_7") == "1"));
  for (const char* name : {"lb4_2", "ed4", "ed4_11", "cbDispCM"})
    if (QWidget* w = Control(name)) w->setEnabled(true);
}

bool SettingsWindow::IsCaptionGrey(const std::string& caption) const {
  // The first label or check box with exactly this caption decides, at any depth. A caption that
  // is not found counts as not grey.
  for (QWidget* w : PageControl1->findChildren<QWidget*>()) {
    QString text;
    if (auto* l = qobject_cast<QLabel*>(w))
      text = l->text();
    else if (auto* c = qobject_cast<QCheckBox*>(w))
      text = c->text();
    else
      continue;
    if (text == Q(caption)) return w->palette().color(QPalette::WindowText) == QColor(0x80, 0x80, 0x80);
  }
  return false;
}

void SettingsWindow::ContestBoxClicked() {
  // The message appears only when the box is ticked by someone using it: it has the focus or is
  // the current input. The labels are recoloured in any case, also on unticking.
  if (contestTakingPartBox->isChecked() &&
      (contestTakingPartBox->hasFocus() || currentInput_ == contestTakingPartBox)) {
    // Removes both the ASCII blank and the ideographic space (U+3000), either of which may pad a
    // tab caption.
    auto noBlanks = [](QString s) {
      s.remove(QLatin1Char(' '));
      s.remove(QChar(0x3000));
      return s.toStdString();
    };
    // Taken from the label on the page, without its colon, so the message follows a changed
    // caption. If several labels begin with "５.", the last one found is used; if none does, the
    // brackets stay empty.
    std::string item5;
    for (QLabel* l : TabSheet2->findChildren<QLabel*>())
      if (l->text().startsWith(QStringLiteral("５.")))
        item5 = U(QString(l->text()).remove(QStringLiteral("：")));
    ShowMessage(MsgKind::Information,
                "全国大会に参加すると，次の項目の設定は無視されます。\r\n\r\n「" +
                    noBlanks(PageControl1->tabText(PageControl1->indexOf(TabSheet2))) + "」ページ … ［" +
                    item5 + "］\r\n" + "「" + "テスト判定" + "」ページ … ［" + "１.判定しない文字" +
                    "］ と ［" + "２.省略語句や判定しない語句" + "］\r\n" + "「" + "休み時間" +
                    "」ページ … ほとんどの項目\r\n\r\n" +
                    "※全国大会に参加しているときは，無視される項目名がうすい色で表示されます。\r\n" +
                    "※無視される項目を変更したときは，全国大会に参加しないときに有効になります。");
  }
  ColorItemLabels();
}

void SettingsWindow::PageChanged() {
  QWidget* page = PageControl1->currentWidget();
  // Replaces the tool tip that the help lines gave the page control at creation; on other pages it
  // is emptied. The status tip is not touched.
  PageControl1->setToolTip(page == TabSheet2 || page == TabSheet3
                               ? QStringLiteral("入力枠をクリックすると，右上に見本画像が表示されます。")
                               : QString());
  if (host_.guideTask && host_.welcomeGuideStep && host_.guideTask() == 15)
    host_.welcomeGuideStep(page == TabSheet6 ? 5 : 4);
}

void SettingsWindow::SetPage(QWidget* page) { PageControl1->setCurrentWidget(page); }

void SettingsWindow::ShowSampleArea(QWidget* input) {
  // Both pictures are drawn plain first, which removes the frame of the previous input. An input
  // without a sample has a negative page, and the pictures then stay plain.
  im1->setPixmap(QPixmap::fromImage(DrawSamplePicture(SamplePicture::Haikei)));
  im2->setPixmap(QPixmap::fromImage(DrawSamplePicture(SamplePicture::HaikeiB)));
  if (!input) return;
  const SampleFrame frame = SampleFrameFor(U(input->objectName()), ControlValue("cb1_18") == "1",
                                           ControlValue("cb2_15") == "1", ControlValue("cb2_16") == "1");
  if (frame.page < 0) return;
  (frame.page == 0 ? im1 : im2)->setPixmap(QPixmap::fromImage(DrawSampleWithFrame(frame)));
}

QImage SettingsWindow::SamplePicture(int page) const { return (page == 0 ? im1 : im2)->pixmap().toImage(); }

void SettingsWindow::UpdateGameSummary() {
  // std::stoul throws on an empty text. ControlValue gives at least "0" for the game list, so this
  // holds as long as the list can be found under that name.
  edSelGame->setText(Q(GameListSummary(static_cast<unsigned>(std::stoul(ControlValue("clbSelGame"))))));
}

// --- buttons -------------------------------------------------------------------

void SettingsWindow::sb4Click() {
  // The menu is shared by all character lines, so the two items that depend on the line are set
  // each time before it opens. The age is offered on every line but ed4_1, the score rate on six
  // of them. On ed4_2, for example, pm4 is enabled and pm5 is not.
  const std::string name = currentInput_ ? U(currentInput_->objectName()) : std::string();
  const bool age = IsCharacterLine(name) && name != "ed4_1";
  const bool rate = name == "ed4_3" || name == "ed4_4" || name == "ed4_5" || name == "ed4_8" ||
                    name == "ed4_9" || name == "ed4_10";
  PopupMenu1->findChild<QAction*>(QStringLiteral("pm4"))->setEnabled(age);
  PopupMenu1->findChild<QAction*>(QStringLiteral("pm5"))->setEnabled(rate);
  const QPoint at(sb4->mapTo(this, QPoint(sb4->width() + 12, -10)));
  PopupMenu1->popup(mapToGlobal(at));
}

void SettingsWindow::btGakunenClick() {
  GradeNamesDialog editor(host_.settingsFolder, this);
  editor.setWindowTitle(QStringLiteral("組名リストを") + btGakunen->text());
  // The host reloads its list only after OK, but the status is refreshed either way, since it
  // depends on the file alone.
  if (editor.exec() == QDialog::Accepted && host_.reloadSchoolList) host_.reloadSchoolList();
  UpdateClassListStatus();
}

// Prefers selectIni_ when it is set and otherwise creates the window's own dialog on first use.
// That one has no Qt parent, so the destructor deletes it. Callers that only want to ask an
// existing dialog test both pointers first.
SettingsFileChoiceDialog* SettingsWindow::SelectIni() {
  if (selectIni_) return selectIni_;
  if (!ownSelectIni_) ownSelectIni_ = new SettingsFileChoiceDialog(host_.standardSettingsFile);
  return ownSelectIni_;
}

}  // namespace pm
