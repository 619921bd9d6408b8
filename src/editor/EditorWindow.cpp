/*
 * Runs the editor's window: it builds the menus, tool bar, page tabs and status line, and carries
 * input from them to the page it concerns. Tab 0 holds the test; the other tabs hold reference
 * pages, which can also be taken out to float as windows. activeRef_ (null for the test page) and
 * FloatingPageActive together say which page is in use, and pcEditChange sets both again from the
 * current tab. An event filter on the whole application sees keys and mouse first, so that page
 * activation, shortcuts and the status line keep step with the text controls.
 */
#include "editor/EditorWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include "editor/EditTabBar.h"
#include "editor/EditorGlyphs.h"
#include "editor/EditorText.h"
#include "editor/RefFiles.h"
#include "editor/ReferencePageWindow.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "markup/TestFile.h"

namespace pm {

namespace {

// The tool bar's controls in their order; Tab walks them, then the tab row.
// The name after each is the menu item whose command and hint it takes
// ("" for its own).
struct ToolSpec {
  const char* name;
  const char* item;
  const char* caption;  // a caption shown instead of (or beside) a picture
  bool drop;            // a narrow button that opens a menu of variants
};

// The order counts twice: BuildToolBar lays the controls out in it, and LastToolButton holds an
// index into the same order through ToolWalkOrder. Row break and gaps are found by button name, so
// they move along with an entry that is moved.
const ToolSpec kTools[] = {
    {"tbtNew", "mmNew", "", false},
    {"tbtOpen", "mmOpen", "", false},
    {"tbtReOpen", "mmReOpen", "", false},
    {"tbtSave", "mmSave", "", false},
    {"tbtSaveAs", "mmSaveAs", "", false},
    {"tbtINI", "mmIni", "", false},
    {"tbtFolderSeiri", "mmFolderSeiri", "", false},
    {"tbtTools", "mmTools", "", false},
    {"tbtRefer", "mmRefer", "", false},
    {"tbtReRefer", "mmReRefer", "", false},
    {"tbtReferSave", "mmReferSave", "", false},
    {"tbtFind", "mmFind", "", false},
    {"tbtFindPrev", "mmFindPrev", "", false},
    {"tbtFindNext", "mmFindNext", "", false},
    {"cobJumpNum", "", "", false},
    {"tbtJumpNum", "mmJumpNum", "", false},
    {"tbtReplace", "mmReplace", "", false},
    {"tbtPara", "mmPara", "", false},
    {"tbtCheck", "mmCheck", "", false},
    {"tbtCheckSet", "mmCheckSet", "", true},
    {"tbtTeikei", "pmTeikei", "定型\n- -", false},
    {"tbtTeikeiSet", "tbpTeikeiSettei", "", true},
    {"tbtCAL", "pmCAL", "", false},
    {"tbtRND", "pmRND", "", false},
    {"tbtPIC", "pmPIC", "", false},
    {"tbtSND", "pmSND", "", false},
    {"tbtFuri", "pmFuri", "", false},
    {"tbtFuriSet", "pmFuri", "", true},
    {"tbtSpeMoji", "pmSpeMoji", "特殊\n機能", false},
    {"tbtSpeMojiSet", "pmSpeMoji", "", true},
    {"tbtKakomi", "pmKakomi", "{ }", false},
    {"tbtKakomiSet", "tbpKakomiSettei", "", true},
    {"tbtUetuki", "pmUetuki", "", false},
    {"tbtSitatuki", "pmSitatuki", "", false},
    {"tbtRET", "pmRET", "", false},
    {"tbtKaitou", "pmKaitou", "", false},
    {"tbtBekkai", "pmBekkai", "", false},
    {"tbtHittou", "pmHittou", "", false},
    {"tbtJunfudou", "pmJunfudou", "", false},
    {"tbtJisuu", "pmJisuu", "", false},
    {"tbtNarabe", "pmNarabe", "", false},
    {"tbtTyping", "pmTyping", "", false},
};

// The popup a tool button opens instead of running a command.
const char* PopupOf(const QString& button) {
  // Built once, at the first call. A button that is not listed gives null, which makes
  // PopupToolMenu return false and lets the click go on to its command.
  static const QHash<QString, const char*> popups = {
      {QStringLiteral("tbtTools"), "tbpTools"},        {QStringLiteral("tbtCheckSet"), "tbpCheck"},
      {QStringLiteral("tbtTeikeiSet"), "tbpTeikei"},   {QStringLiteral("tbtFuriSet"), "tbpFuri"},
      {QStringLiteral("tbtSpeMojiSet"), "tbpSpeMoji"}, {QStringLiteral("tbtKakomiSet"), "tbpKakomi"},
  };
  return popups.value(button, nullptr);
}

}  // namespace

EditorWindow::EditorWindow(EditorHost host, QWidget* parent) : QDialog(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("TFormEditor"));
  FormCreate();
}

EditorWindow::~EditorWindow() {
  // The filter goes first, because eventFilter walks refPages_ and must not be called while the
  // pages are being deleted. Deleting them here also happens while this object's members still
  // exist; the base class would free its children only after that.
  qApp->removeEventFilter(this);
  for (ReferencePageWindow* page : refPages_) delete page;
  refPages_.clear();
}

void EditorWindow::FormCreate() {
  setWindowFlag(Qt::WindowMinimizeButtonHint, true);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // Size and place: the main window's.
  const QRect main = host_.mainWindowGeometry();
  setGeometry(main);
  setFixedSize(main.size());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName(QStringLiteral("MainMenu1"));
  layout->setMenuBar(menuBar_);
  BuildEditorMenus(this, menuBar_, false, menus_, [this](const QString& name) { RunCommand(name); });
  // BuildToolBar copies the status tip and tool tip of the actions as they are at that moment, so
  // menus and hints have to be in place before it runs.
  ApplyEditorHints(menus_, false);
  BuildToolBar();
  layout->addWidget(pnToolBar_);

  auto* control = new EditPageControl(*this, this);
  pcEdit_ = control;
  tabBar_ = control->Bar();
  testSheet_ = new QWidget;
  testSheet_->setObjectName(QStringLiteral("TabSheet1"));
  auto* sheetLayout = new QVBoxLayout(testSheet_);
  sheetLayout->setContentsMargins(0, 0, 0, 0);
  testPage_ = new EditPage(true, QStringLiteral("MyRichEdit2"), testSheet_);
  sheetLayout->addWidget(testPage_);
  pcEdit_->addTab(testSheet_, QStringLiteral(" 編集中のテスト "));
  pcEdit_->setStatusTip(QStringLiteral(
      "編集ページ … 「編集中のテスト」ページが，メインモードで表示されます。他のページはすべて「ちょい置き」です。　【ｷｰﾎﾞｰﾄﾞ】ページ変更<Ctrl>+<←>or<→>，ページ操作<Ctrl>+<P>，本文入力<Esc>"));
  testPage_->imNumbering()->setStatusTip(QStringLiteral(
      "ここに問題番号が表示されます。行の先頭から改行までが１問としてカウントされます。空白行や注釈行はカウントされません。 ※メニューバー［表示(V)］で表示しないようにすると，全体の動作が少し軽くなります。"));
  layout->addWidget(pcEdit_, 1);
  // Connected only once the first tab is in. Adding that tab makes it current and emits the
  // signal, and pcEditChange could then reach statusBar_ before it is created.
  connect(pcEdit_, &QTabWidget::currentChanged, this, [this] { pcEditChange(); });

  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("stb1"));
  // The hints in the system's status-bar font (proportional), as long as
  // they are: the editor's keyboard hint is the longest, at the narrow
  // width of that font's 9 points (11 pixels of its substitute).
  QFont hintFont(QStringLiteral("MS UI Gothic"));
  hintFont.setPixelSize(11);
  statusBar_->setFont(hintFont);
  statusBar_->setSizeGripEnabled(false);
  layout->addWidget(statusBar_);

  // The null reference page marks this as the test page, whose context menus are the window's own.
  WirePage(testPage_, nullptr);
  connect(Menu(QStringLiteral("tbpEdit")), &QMenu::aboutToShow, this,
          [this] { OnEditPopup(Menu(QStringLiteral("tbpEdit")), ActivePage()); });
  connect(Menu(QStringLiteral("mmEdit")), &QMenu::aboutToShow, this,
          [this] { OnEditPopup(Menu(QStringLiteral("mmEdit")), ActivePage()); });
  connect(Menu(QStringLiteral("Show1")), &QMenu::aboutToShow, this, [this] { OnViewPopup(); });
  connect(Menu(QStringLiteral("mmSearch")), &QMenu::aboutToShow, this, [this] {
    Action(QStringLiteral("mmWebKensaku"))->setEnabled(TestRichEdit()->SelLength() > 0);
    Action(QStringLiteral("mmRepHanZenSettei"))->setVisible(host_.teacherEditMode());
  });
  connect(Menu(QStringLiteral("pmEdit")), &QMenu::aboutToShow, this, [this] { OnPagePopup(); });
  connect(Menu(QStringLiteral("mmFile")), &QMenu::aboutToShow, this, [this] { mmFileClick(); });
  connect(Menu(QStringLiteral("mmFunc")), &QMenu::aboutToShow, this,
          [this] { FillFuncMenu(Menu(QStringLiteral("mmFunc"))); });
  // Copied at each opening, so the menu shows the entries that tbpTools holds at that moment.
  connect(Menu(QStringLiteral("mmTools")), &QMenu::aboutToShow, this,
          [this] { CopyMenuTree(Menu(QStringLiteral("mmTools")), Menu(QStringLiteral("tbpTools"))); });
  // The mark submenu of the edit popup holds copies made at each opening.
  if (QAction* func = Action(QStringLiteral("pmFunc"))) {
    auto* copy = new QMenu(func->text(), Menu(QStringLiteral("tbpEdit")));
    copy->setObjectName(QStringLiteral("pmFuncMenu"));
    func->setMenu(copy);
  }

  // The state at creation.
  TestRichEdit()->TestVersion = 2;
  FloatingPageActive = false;
  activeRef_ = nullptr;
  // Only the tool button: the menu item saves the test page as a reference
  // file too.
  if (QToolButton* b = ToolButton(QStringLiteral("tbtReferSave"))) b->setEnabled(false);
  const SettingsValues s = host_.settings();
  font_ = QFont(QString::fromStdString(s.EditorFontName.empty() ? "IPAGothic" : s.EditorFontName));
  font_.setPointSize(s.EditorFontSize > 0 ? s.EditorFontSize : 12);
  ApplyEditorFontAndColors();
  TestRichEdit()->SetUndoMax(s.UndoCount > 0 ? s.UndoCount : 15);
  TestRichEdit()->ResetUndo();
  // SavedCheck(0) takes the present text as the saved one; SavedCheck(1), used for the tab
  // captions and on closing, asks whether the text has changed since.
  TestRichEdit()->SavedCheck(0);
  UpdateEditorCaption({});
  LoadBrowserMenuIcon();
  LoadHistoryMenus();
  BuildToolsMenu();
  // Installed last, since eventFilter uses the test page and the tool buttons, which have to exist
  // by then.
  qApp->installEventFilter(this);
}

void EditorWindow::BuildToolBar() {
  pnToolBar_ = new QWidget(this);
  pnToolBar_->setObjectName(QStringLiteral("pnToolBar"));
  pnToolBar_->setAutoFillBackground(true);
  // Two rows: the file, search and view commands, then the marks.
  auto* rows = new QVBoxLayout(pnToolBar_);
  rows->setContentsMargins(2, 1, 2, 1);
  rows->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  rows->addLayout(row);
  // Takes row by reference, so after the switch to the second row the gaps go there.
  auto gap = [&] { row->addSpacing(8); };
  for (const ToolSpec& t : kTools) {
    const QString name = QString::fromUtf8(t.name);
    if (name == QStringLiteral("cobJumpNum")) {
      cobJumpNum_ = new QComboBox(pnToolBar_);
      cobJumpNum_->setObjectName(name);
      cobJumpNum_->setEditable(true);
      cobJumpNum_->setFixedWidth(58);
      // A number typed and confirmed with Enter is not added to the list.
      cobJumpNum_->setInsertPolicy(QComboBox::NoInsert);
      cobJumpNum_->setStatusTip(QStringLiteral(
          "問題番号 … 移動したい問題の番号を入力して<Enter>キーを押すと，その問題へ移動します。"));
      cobJumpNum_->setToolTip(QStringLiteral("問題番号"));
      // With the input method off, digits arrive as typed instead of waiting for a conversion to
      // be confirmed.
      cobJumpNum_->setAttribute(Qt::WA_InputMethodEnabled, false);
      connect(cobJumpNum_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        JumpByNumber(ActivePage());
        // The number stays selected, so the next one typed replaces it.
        cobJumpNum_->lineEdit()->selectAll();
      });
      // Opening its list marks the box for the tool-bar walk; a double
      // click asks for the number without jumping (the editor's
      // application-wide filter sees both).
      row->addWidget(cobJumpNum_);
      continue;
    }
    auto* b = new QToolButton(pnToolBar_);
    b->setObjectName(name);
    b->setAutoRaise(true);
    // A click does not take the keyboard focus, so the page's text control keeps it while the
    // command runs; the button can be reached by Tab only.
    b->setFocusPolicy(Qt::TabFocus);
    const QString caption = QString::fromUtf8(t.caption);
    if (t.drop) {
      b->setIcon(DropGlyph());
      b->setIconSize(QSize(10, 28));
      b->setFixedSize(14, 34);
    } else {
      const QIcon icon = ToolGlyph(name);
      if (!icon.isNull()) {
        b->setIcon(icon);
        b->setIconSize(QSize(28, 28));
      } else {
        b->setText(caption);
        QFont f = b->font();
        // A caption of two lines needs the smaller letters to fit the 34-pixel button.
        f.setPixelSize(caption.contains(QLatin1Char('\n')) ? 10 : 13);
        f.setBold(true);
        b->setFont(f);
      }
      b->setFixedSize(34, 34);
    }
    if (name == QStringLiteral("tbtCheck")) {
      // This button's checked state is the highlight switch itself: HighlightOn reads it. It
      // starts as on, and FormShow replaces that with the player's setting.
      b->setCheckable(true);
      b->setChecked(true);
    }
    if (QAction* a = Action(QString::fromUtf8(t.item))) {
      b->setStatusTip(a->statusTip());
      b->setToolTip(a->toolTip());
    }
    const QString item = QString::fromUtf8(t.item);
    // pressed comes before clicked, so LastToolButton is already right when the command runs: 0
    // for tbtNew, 1 for tbtOpen and so on.
    connect(b, &QToolButton::pressed, this, [this, name] {
      const QStringList& order = ToolWalkOrder();
      LastToolButton = static_cast<int>(order.indexOf(name));
    });
    // The popup is tried first, then the buttons with a handler of their own; what is left runs
    // the menu item named in kTools. tbtJumpNum runs under its own name and not as mmJumpNum, so
    // RunCommand can tell the two apart.
    connect(b, &QToolButton::clicked, this, [this, name, item, b] {
      if (PopupToolMenu(name)) return;
      if (name == QStringLiteral("tbtCheck")) return ToggleCheck();
      if (name == QStringLiteral("tbtReOpen")) return tbtReOpenClick();
      if (name == QStringLiteral("tbtReRefer")) return tbtReReferClick();
      if (name == QStringLiteral("tbtJumpNum")) return RunCommand(QStringLiteral("tbtJumpNum"));
      RunCommand(item);
    });
    if (name == QStringLiteral("tbtCAL")) b->installEventFilter(this);
    toolButtons_.insert(name, b);
    row->addWidget(b);
    if (name == QStringLiteral("tbtFolderSeiri") || name == QStringLiteral("tbtReferSave") ||
        name == QStringLiteral("tbtPara") || name == QStringLiteral("tbtCheckSet") ||
        name == QStringLiteral("tbtKakomiSet") || name == QStringLiteral("tbtFindNext") ||
        name == QStringLiteral("tbtReplace"))
      gap();
    // This entry ends the first row. The stretch pushes its buttons to the left, and from here row
    // points to the second one.
    if (name == QStringLiteral("tbtCheckSet")) {
      row->addStretch(1);
      row = new QHBoxLayout;
      row->setSpacing(2);
      rows->addLayout(row);
    }
  }
  row->addStretch(1);
}

// The arrow buttons: their popup under the button, with the items the
// moment allows.
bool EditorWindow::PopupToolMenu(const QString& button) {
  // Returns false when the button has no popup, which tells the click handler to carry on. True
  // means the menu was opened; popup() does not wait for a choice.
  const char* popup = PopupOf(button);
  QMenu* m = popup ? Menu(QString::fromUtf8(popup)) : nullptr;
  if (!m) return false;
  const bool editable = !ActiveRichEdit()->isReadOnly();
  if (button == QStringLiteral("tbtCheckSet")) {
    // The button beside switches the highlight; the two items only show in
    // the menu copies.
    Action(QStringLiteral("mmCheck"))->setVisible(false);
    Action(QStringLiteral("mmDontCheck"))->setVisible(false);
    // The items are put back when the menu hides, because popup() returns while it is still open.
    // The single-shot connection removes itself after that; an ordinary one would add another
    // handler at each opening.
    connect(
        m, &QMenu::aboutToHide, this,
        [this] {
          Action(QStringLiteral("mmCheck"))->setVisible(true);
          Action(QStringLiteral("mmDontCheck"))->setVisible(true);
        },
        Qt::SingleShotConnection);
  } else if (button == QStringLiteral("tbtFuriSet")) {
    // The furigana items are enabled only on the test page, and only while it can be edited.
    const bool on = editable && !activeRef_;
    for (const char* item : {"pmFuriAutoAdd", "pmFuriAddClear", "pmFuriAdd", "pmFuriFileOpen"})
      Action(QString::fromUtf8(item))->setEnabled(on);
  } else if (button == QStringLiteral("tbtKakomiSet")) {
    // The separator and the settings item only when the page may change.
    const QList<QAction*> items = m->actions();
    // Covers the last two entries: with six items, indexes 4 and 5. The lower limit of 0 keeps the
    // index valid for a menu with fewer than two.
    for (qsizetype i = std::max<qsizetype>(0, items.size() - 2); i < items.size(); ++i)
      items[i]->setVisible(editable);
  }
  QToolButton* b = ToolButton(button);
  m->popup(b ? b->mapToGlobal(QPoint(0, b->height())) : QCursor::pos());
  return true;
}

QToolButton* EditorWindow::ToolButton(const QString& name) const { return toolButtons_.value(name); }

const QStringList& EditorWindow::ToolWalkOrder() const {
  // Made once from kTools, with the tab row added as the last stop. Positions here are the values
  // LastToolButton takes, so the name of a control must be the same in both places.
  static const QStringList order = [] {
    QStringList o;
    for (const ToolSpec& t : kTools) o << QString::fromUtf8(t.name);
    o << QStringLiteral("pcEdit");
    return o;
  }();
  return order;
}

// --- pages ---------------------------------------------------------------------

void EditorWindow::WirePage(EditPage* page, ReferencePageWindow* ref) {
  // ref is null for the test page; a reference page brings its own edit and bookmark menus. The
  // handlers below hold page and ref as plain pointers, and their connections end when the sending
  // control is destroyed.
  TestTextEdit* edit = page->Edit();
  edit->installEventFilter(this);
  edit->viewport()->installEventFilter(this);
  page->pnNumbering()->installEventFilter(this);
  page->imNumbering()->installEventFilter(this);
  edit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(edit, &QWidget::customContextMenuRequested, this, [this, page, ref](const QPoint& at) {
    QMenu* menu = ref ? ref->tbpEdit : Menu(QStringLiteral("tbpEdit"));
    // The menu's items are brought up to date for this page before it opens, as a page can be
    // right-clicked without its menu having been shown before.
    OnEditPopup(menu, page);
    menu->popup(page->Edit()->viewport()->mapToGlobal(at));
  });
  page->imNumbering()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(page->imNumbering(), &QWidget::customContextMenuRequested, this,
          [this, page, ref](const QPoint& at) {
            QMenu* menu = ref ? ref->bookmarkMenu : Menu(QStringLiteral("pmSiori2"));
            OnEditPopup(ref ? ref->tbpEdit : Menu(QStringLiteral("tbpEdit")), page);
            menu->popup(page->imNumbering()->mapToGlobal(at));
          });
  connect(edit, &TestTextEdit::OnChange, this, [this, page] {
    // The bookmarks follow the edit first, so the tab and status refresh after it meets positions
    // that fit the new text.
    page->Edit()->UpdateBookmarksAfterChange();
    AfterTextChange(page);
  });
  connect(edit, &TestTextEdit::OnSelectionChange, this, [this, page] {
    // The selection guard: a selection of just the line break at the end
    // of a line (the caret not at the line start) is collapsed.
    TestTextEdit* e = page->Edit();
    // The break counts as two characters, CR and LF. On a line starting at 10 with the text "abc",
    // a selection from 13 to 15 is reduced to the caret at 13, whereas the break of an empty line
    // stays selectable. SetSel may raise this signal again, but the length is then 0 and the test
    // ends it.
    if (e->SelLength() == 2 && e->SelText() == QStringLiteral("\r\n") &&
        e->SelStart() > e->LineStartFrom(e->SelStart()))
      e->SetSel(e->SelStart());
  });
}

EditPage* EditorWindow::ActivePage() const { return activeRef_ ? activeRef_->Page() : testPage_; }

ReferencePageWindow* EditorWindow::RefPage(int number) const {
  // Closed pages carry Tag -1, so a search for a page number passes over them.
  for (ReferencePageWindow* p : refPages_)
    if (p->Tag == number) return p;
  return nullptr;
}

ReferencePageWindow* EditorWindow::RefOfTab(int index) const {
  // 0 is the test page and -1 means no current tab; neither has a reference page.
  if (index <= 0) return nullptr;
  QWidget* w = pcEdit_->widget(index);
  for (ReferencePageWindow* p : refPages_)
    if (p == w) return p;
  return nullptr;
}

void EditorWindow::SetActive(ReferencePageWindow* ref) {
  // Changes the active page and the buttons that depend on it, nothing more. Tab, caption, status
  // and focus are left to the caller, who must call this before UpdateEditorCaption and
  // UpdateStatusBar, since both read activeRef_.
  activeRef_ = ref;
  const bool test = ref == nullptr;
  for (const char* name : {"tbtSave", "tbtSaveAs", "tbtPara"})
    if (QToolButton* b = ToolButton(QString::fromUtf8(name))) b->setEnabled(test);
  if (QToolButton* b = ToolButton(QStringLiteral("tbtReferSave"))) b->setEnabled(!test);
}

// Runs from the tab control's signal and is also called directly where the index may not have
// changed, as no signal comes then. The current tab decides: a floating page that was active loses
// that role here, even though its window stays open.
void EditorWindow::pcEditChange() {
  ReferencePageWindow* ref = RefOfTab(pcEdit_->currentIndex());
  SetActive(ref);
  FloatingPageActive = false;
  RedrawTabs();
  if (ref) {
    UpdateEditorCaption(ref->RefFileName);
    ref->RichEdit()->setFocus();
  } else {
    UpdateEditorCaption(EditedTestPath);
    TestRichEdit()->setFocus();
  }
  UpdateStatusBar();
}

void EditorWindow::ActivateRefPage(ReferencePageWindow* page) {
  // While a floating page is active, a docked one does not take over; a floating page always does.
  if (!FloatingPageActive || page->Floating()) {
    SetActive(page);
    if (page->Floating()) FloatingPageActive = true;
  }
  RedrawTabs();
  UpdateEditorCaption(page->RefFileName);
  page->Page()->RefreshGutter();
}

void EditorWindow::RedrawTabs() {
  // The star comes from comparing each text with its saved copy. Floating pages have no tab and
  // are not touched here.
  for (int i = 0; i < pcEdit_->count(); ++i) {
    if (i == 0) {
      pcEdit_->setTabText(0, TabCaption(QStringLiteral(" 編集中のテスト "), TestRichEdit()->SavedCheck(1)));
    } else if (ReferencePageWindow* p = RefOfTab(i)) {
      pcEdit_->setTabText(i, TabCaption(p->Caption(), p->RichEdit()->SavedCheck(1)));
    }
  }
  tabBar_->update();
}

ReferencePageWindow* EditorWindow::OpenRefPage(const std::string& path, bool blank) {
  // Both refusals, the missing file and the text beyond the bounds, come before RefPageCounter is
  // raised, so a refused file uses up no page number. The caller gets null after the message box.
  if (!blank && !QFileInfo::exists(QString::fromStdString(path))) {
    PlayBeep(Beep::Information);
    ShowMessage(MsgKind::Information,
                QFileInfo(QString::fromStdString(path)).fileName().toStdString() +
                    "\r\nファイルが見つかりません。\r\n指定したファイル名が正しいかどうか確認して下さい。");
    return nullptr;
  }
  // A test file shows its body without line 1 (the property line).
  bool isTest = false;
  const std::string text = blank ? std::string() : ReferenceText(path, isTest);
  if (const EditorTextFault fault = CheckEditorTextBounds(text); fault != EditorTextFault::None) {
    PlayBeep(Beep::Information);
    ShowMessage(
        MsgKind::Warning,
        EditorTextFaultMessage(QFileInfo(QString::fromStdString(path)).fileName().toStdString(), fault));
    return nullptr;
  }
  // Read before addTab, because the new page's place depends on the tab that was current until
  // now.
  const int before = pcEdit_->currentIndex();
  ++RefPageCounter;
  auto* page = new ReferencePageWindow(*this, RefPageCounter);
  refPages_.push_back(page);
  page->RefFileName = path;
  page->RefIsTestFile = isTest;
  page->RichEdit()->SetText(QString::fromStdString(text));
  page->ApplyEditorSettings();
  // Docked as the last tab, then moved right after the tab that was active.
  const int index = pcEdit_->addTab(page, page->Caption());
  const int target = NewPageIndex(before);
  // With four tabs and tab 1 active, the new page is added at index 4 and its target is 2, so it
  // is moved there.
  if (index != target) tabBar_->moveTab(index, target);
  page->FirstShow();
  pcEdit_->setCurrentIndex(target);
  // Called directly as well, in case the target was already the current index and no signal was
  // sent.
  pcEditChange();
  return page;
}

void EditorWindow::MovePageLeft() {
  const int i = pcEdit_->currentIndex();
  // The test page and a floating page give -1, as does a tab that cannot go further; the tabs then
  // stay as they are and only the page state is refreshed.
  const int to = activeRef_ && !activeRef_->Floating() ? MoveLeftIndex(i, pcEdit_->count()) : -1;
  if (to >= 0) {
    tabBar_->moveTab(i, to);
    pcEdit_->setCurrentIndex(to);
  }
  pcEditChange();
}

void EditorWindow::MovePageRight() {
  const int i = pcEdit_->currentIndex();
  const int to = activeRef_ && !activeRef_->Floating() ? MoveRightIndex(i, pcEdit_->count()) : -1;
  if (to >= 0) {
    tabBar_->moveTab(i, to);
    pcEdit_->setCurrentIndex(to);
  }
  pcEditChange();
}

void EditorWindow::MoveActiveTabTo(int t) {
  const int i = pcEdit_->currentIndex();
  // Index 0 is refused both as source and as target, which keeps the test page in front.
  if (i < 1 || t < 1 || t >= pcEdit_->count() || t == i) return;
  tabBar_->moveTab(i, t);
  pcEdit_->setCurrentIndex(t);
  pcEditChange();
}

void EditorWindow::FloatPage(ReferencePageWindow* page, QPoint at) {
  if (page->Floating()) return;
  const int index = pcEdit_->indexOf(page);
  // Removing the current tab selects another one, and pcEditChange then makes that page active.
  // That is why ActivateRefPage comes at the end, after SetFloating: it hands the active role back
  // to the page that now floats.
  if (index >= 0) pcEdit_->removeTab(index);
  page->SetFloating(true);
  page->move(at);
  page->show();
  RedrawTabs();
  page->Page()->RefreshGutter();
  ActivateRefPage(page);
}

bool EditorWindow::DockPage(ReferencePageWindow* page, QPoint pointer) {
  if (!page->Floating()) return false;
  // pointer is in the coordinates of pcEdit_, so the first tab's bottom edge is mapped to them
  // before the comparison. A false result leaves the page floating.
  const int firstTabBottom = tabBar_->mapTo(pcEdit_, tabBar_->tabRect(0).bottomLeft()).y();
  if (!pcEdit_->rect().contains(pointer) || !CanDockAt(pointer.y(), firstTabBottom)) return false;
  page->SetFloating(false);
  // A docked page becomes the last tab; the place it had before floating is not kept.
  const int index = pcEdit_->addTab(page, page->Caption());
  pcEdit_->setCurrentIndex(index);
  pcEditChange();
  page->Page()->RefreshGutter();
  return true;
}

bool EditorWindow::CloseActivePage() {
  if (!activeRef_) return false;
  return ClosePage(activeRef_);
}

bool EditorWindow::ClosePage(ReferencePageWindow* page) {
  // The flag also carries the answer of the save step: if it is no longer set after
  // tbtReferSaveClick, the close is given up and the page stays open. Cancel in the question
  // resets it here.
  ClosingRefPage = true;
  if (page->RichEdit()->SavedCheck(1) || page->RichEdit()->CanUndo()) {
    if (page->RichEdit()->SavedCheck(1)) {
      PlayBeep(Beep::Warning);
      const MsgResult r = ShowMessage(MsgKind::Confirmation, "テキストが変更されています。保存しますか。",
                                      MsgButtons::YesNoCancel);
      if (r == MsgResult::Cancel) {
        ClosingRefPage = false;
        return false;
      }
      if (r == MsgResult::Yes) {
        tbtReferSaveClick(page);
        if (!ClosingRefPage) return false;
      }
    }
  }
  const bool wasFloating = page->Floating();
  const int index = pcEdit_->indexOf(page);
  page->hide();
  if (index >= 0) pcEdit_->removeTab(index);
  // Marks the page as closed. From now on AllPages leaves it out, and FreeClosedPages picks it up
  // by this value.
  page->Tag = -1;
  // Kept as a hidden child until it is freed, never as a window of its own.
  page->setParent(this);
  page->hide();
  // Clears the pointer before the page is freed below, so activeRef_ cannot outlive it.
  if (activeRef_ == page) SetActive(nullptr);
  if (wasFloating) FloatingPageActive = false;
  // For a docked page the rule in ActiveIndexAfterClose applies: closing tab 2 of 4 leaves three
  // and selects 2. For a floating page no tab has gone, so the current one stays, unless it is the
  // test page and reference tabs remain; then the last of them is taken.
  int next = pcEdit_->currentIndex();
  if (index >= 0)
    next = ActiveIndexAfterClose(index, pcEdit_->count());
  else if (next == 0 && pcEdit_->count() > 1)
    next = pcEdit_->count() - 1;
  {
    // With the signal blocked, the change of index does not run pcEditChange; the direct call
    // after this block does it once.
    QSignalBlocker block(pcEdit_);
    pcEdit_->setCurrentIndex(next);
  }
  pcEditChange();
  FreeClosedPages();
  return true;
}

void EditorWindow::FreeClosedPages() {
  for (auto it = refPages_.begin(); it != refPages_.end();) {
    if ((*it)->Tag == -1) {
      (*it)->deleteLater();
      // deleteLater leaves the object alive until control is back in the event loop, since the
      // close may have been started from one of the page's own handlers. The list entry goes at
      // once, and erase returns the next valid position.
      it = refPages_.erase(it);
    } else {
      ++it;
    }
  }
  refPages_.shrink_to_fit();
}

// --- the edited test --------------------------------------------------------------

void EditorWindow::SetTestText(const QString& body, int version) {
  TestTextEdit* e = TestRichEdit();
  e->TestVersion = version;
  e->SetText(body);
  e->ClearAllBookmarks();
  // The history starts again only after the new text is in, so that undo does not lead back into
  // the test edited before. The text is then noted as saved, which keeps the star off the tab, and
  // becomes the first undo entry.
  e->ResetUndo();
  e->SavedCheck(0);
  e->Undo().NotePreviousText();
  e->PushUndo(UndoChangeKind::MousePress);
  // The question numbers serve both the gutter and the status line, so either menu item being
  // checked is enough to keep the numbering on.
  e->SetNumbering(Action(QStringLiteral("mmNumbering"))->isChecked() ||
                  Action(QStringLiteral("mmStatusBar"))->isChecked());
  testPage_->RefreshGutter();
  RedrawTabs();
  UpdateStatusBar();
}

void EditorWindow::ClearEditedTest(bool closeMainTest) {
  EditedTestPath.clear();
  // An empty path leaves only the mode in the caption, with no file after it.
  UpdateEditorCaption({});
  PropertyLine.clear();
  SavedPropertyLine.clear();
  QuestionCountsText.clear();
  TestTextEdit* e = TestRichEdit();
  e->SetText(QString());
  e->SetNumbering(Action(QStringLiteral("mmNumbering"))->isChecked() ||
                  Action(QStringLiteral("mmStatusBar"))->isChecked());
  e->ClearNumberingBmp();
  // The test edited before may have been read-only; the empty one has to accept typing.
  e->setReadOnly(false);
  e->ClearAllBookmarks();
  e->ResetUndo();
  e->SavedCheck(0);
  testPage_->RefreshGutter();
  RedrawTabs();
  // Without closeMainTest only the editor is emptied and the host's open test is left alone.
  if (closeMainTest) host_.closeTest();
}

// --- look ----------------------------------------------------------------------------

bool EditorWindow::HighlightOn() const {
  QToolButton* b = ToolButton(QStringLiteral("tbtCheck"));
  return b && b->isChecked();
}

void EditorWindow::ApplyEditorFontAndColors() {
  const SettingsValues s = host_.settings();
  TestTextEdit* e = TestRichEdit();
  e->setFont(font_);
  QPalette palette = e->palette();
  // An invalid colour means that none is set, here and below, and gets a default.
  const QColor back = s.EditorBackColour.isValid() ? s.EditorBackColour : QColor(Qt::white);
  palette.setColor(QPalette::Base, back);
  palette.setColor(QPalette::Text, s.EditorTextColour.isValid() ? s.EditorTextColour : QColor(Qt::black));
  e->setPalette(palette);
  // The gutter takes the page's background made slightly darker: for white, 255 goes down to about
  // 240.
  e->NumberingColor = back.darker(106);
  auto valid = [](const QColor& c, QColor fallback) { return c.isValid() ? c : fallback; };
  e->StrColor.Color1 = valid(s.EditorTextColour, Qt::black);
  e->StrColor.Color2 = valid(s.EditorAnswerColour, Qt::blue);
  e->StrColor.Color3 = valid(s.EditorFunctionColour, Qt::red);
  e->StrColor.Color4 = valid(s.EditorMisuseColour, QColor(0, 128, 0));
  e->StrColor.ColorCR = e->StrColor.Color3;
  e->ShowStrColor = HighlightOn();
  testPage_->ShowGutterStrip();
}

void EditorWindow::UpdateEditorCaption(const std::string& path) {
  const bool teacher = host_.teacherEditMode();
  host_.setEditorButtonGlyph(teacher);
  // The page number comes from activeRef_ and the file from the argument, so the two agree only if
  // SetActive has run for the same page before.
  const int refPage = activeRef_ ? activeRef_->Number() : 0;
  QString relative;
  // A path whose file does not exist is treated like an empty one and does not appear in the
  // caption.
  if (!path.empty() && QFileInfo::exists(QString::fromStdString(path)))
    relative = QString::fromStdString(ConvertProgramRelativePath(host_.paths.ProgramFolder, path, true));
  setWindowTitle(EditorCaption(teacher, refPage, relative));
}

// --- status ------------------------------------------------------------------------

void EditorWindow::UpdateStatusBar(bool refreshGutter) {
  if (activeRef_) return UpdateRefStatus(activeRef_, refreshGutter);
  // Nothing while the status bar is hidden.
  if (!Action(QStringLiteral("mmStatusBar"))->isChecked()) return;
  EditPage* page = testPage_;
  const QString text = StatusText(page->CaretFacts());
  page->MarkGutterQuestion();
  if (refreshGutter || true) page->ShowGutterStrip();
  pageStatus_.insert(page, text);
  // The same text is the control's status tip, so moving the pointer over the page shows its
  // status again in place of another control's hint.
  page->Edit()->setStatusTip(text + QString::fromUtf8(kPageKeyboardHint));
  statusBar_->showMessage(text + QString::fromUtf8(kPageKeyboardHint));
}

void EditorWindow::UpdateRefStatus(ReferencePageWindow* ref, bool refreshGutter) {
  EditPage* page = ref->Page();
  // Nothing is renewed while a composition is going on in the text control.
  if (page->Edit()->Composing()) return;
  const QString text = StatusText(page->CaretFacts());
  page->MarkGutterQuestion();
  if (refreshGutter || true) page->ShowGutterStrip();
  pageStatus_.insert(page, text);
  page->Edit()->setStatusTip(text + QString::fromUtf8(kPageKeyboardHint));
  // Unlike the test page, a reference page renews its stored status and its tip even when the bar
  // is hidden; only the message is left out.
  if (!statusBar_->isHidden()) statusBar_->showMessage(text + QString::fromUtf8(kPageKeyboardHint));
}

QString EditorWindow::StatusBarText() const { return statusBar_->currentMessage(); }

void EditorWindow::AfterTextChange(EditPage* page) {
  // The tabs come first because the edit may have added or removed the star. The status is then
  // renewed for the page that changed, which need not be the active one.
  RedrawTabs();
  if (page == testPage_)
    UpdateStatusBar();
  else
    for (ReferencePageWindow* p : refPages_)
      if (p->Page() == page) UpdateRefStatus(p);
}

// --- showing ---------------------------------------------------------------------------

void EditorWindow::FormShow() {
  // The first showing, and again after a player change: the main window's
  // change sets the mark to 0 (read as "done"), so the player is compared
  // too and a new player's options are taken.
  if (SetupMark == -1 || host_.currentPlayerCode() != setupPlayer_) {
    setupPlayer_ = host_.currentPlayerCode();
    // Each bit stands for one item: 11 is 1 + 2 + 8, which turns on the highlight, tbpCheckKaitou
    // and tbpCheckFusei and leaves tbpCheckKinou off.
    const int highlight = host_.highlightBits();
    ToolButton(QStringLiteral("tbtCheck"))->setChecked(highlight & 1);
    Action(QStringLiteral("mmCheck"))->setChecked(highlight & 1);
    Action(QStringLiteral("mmDontCheck"))->setChecked(!(highlight & 1));
    Action(QStringLiteral("tbpCheckKaitou"))->setChecked(highlight & 2);
    Action(QStringLiteral("tbpCheckKinou"))->setChecked(highlight & 4);
    Action(QStringLiteral("tbpCheckFusei"))->setChecked(highlight & 8);
    // Read the same way: 37 is 32 + 4 + 1 and checks tbpAssistAlways, tbpCaretIn and pmFuriHira.
    // pmFuriKata is the opposite of pmFuriHira, so exactly one of the two is set.
    const int options = host_.editorOptionBits();
    Action(QStringLiteral("tbpAssistAlways"))->setChecked(options & 1);
    Action(QStringLiteral("tbpAssistParaOnly"))->setChecked(options & 2);
    Action(QStringLiteral("tbpCaretIn"))->setChecked(options & 4);
    Action(QStringLiteral("tbpKigouHankaku"))->setChecked(options & 8);
    Action(QStringLiteral("tbpKigouBunkatu"))->setChecked(options & 16);
    Action(QStringLiteral("pmFuriHira"))->setChecked(options & 32);
    Action(QStringLiteral("pmFuriKata"))->setChecked(!(options & 32));
    Action(QStringLiteral("pmFuriAutoAdd"))->setChecked(false);
    Action(QStringLiteral("pmFuriAddClear"))->setChecked(false);
    ToolButton(QStringLiteral("tbtFuri"))
        ->setIcon(FuriganaGlyph(options & 32 ? QStringLiteral("かな") : QStringLiteral("カナ"), false));
    // Checked when neither of the two assist bits, 1 and 2, is set.
    Action(QStringLiteral("tbpAssistNoUse"))->setChecked(!(options & 3));
    // Keeps the bits 64, 128 and 256, which have no menu item here, just as they came from the
    // host.
    optionHighBits_ = options & 0x1C0;
    const SettingsValues s = host_.settings();
    font_ = QFont(QString::fromStdString(s.EditorFontName.empty() ? "IPAGothic" : s.EditorFontName));
    font_.setPointSize(s.EditorFontSize > 0 ? s.EditorFontSize : 12);
    ApplyEditorFontAndColors();
    ApplyHighlight();
    // Marks the options as taken; from here on the part below is all that runs, until the player
    // changes or the mark is set to -1.
    SetupMark = 0;
  }
  TestRichEdit()->SetNumbering(Action(QStringLiteral("mmNumbering"))->isChecked() ||
                               Action(QStringLiteral("mmStatusBar"))->isChecked());
  testPage_->ShowGutter(Action(QStringLiteral("mmNumbering"))->isChecked());
  testPage_->RefreshGutter();
  TestRichEdit()->document()->setModified(false);
  LastToolButton = 0;
  // Asked of the host at each showing, as the mode can differ from the last time.
  EnableTeacherCommands(host_.teacherEditMode());
  UpdateEditorCaption(activeRef_ ? activeRef_->RefFileName : EditedTestPath);
  if (activeRef_)
    activeRef_->RichEdit()->setFocus();
  else
    TestRichEdit()->setFocus();
  RedrawTabs();
  UpdateStatusBar();
}

int EditorWindow::ShowModalEditor() {
  // True exactly while exec runs its own event loop.
  modal_ = true;
  const int r = exec();
  modal_ = false;
  return r;
}

void EditorWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A show event also comes when the window system restores the window, so FormShow has to bear
  // being run again; its test of SetupMark keeps the options from being overwritten.
  FormShow();
}

void EditorWindow::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  testPage_->RefreshGutter();
}

void EditorWindow::changeEvent(QEvent* e) {
  // Minimising the editor minimises the whole application.
  if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
    // The editor's own minimised state is taken back first, and the host then minimises everything
    // together. The state change raised by this line no longer has the minimised bit and so does
    // not enter this branch again.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    host_.minimizeApplication();
  }
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
    LastToolButton = 0;
    // Coming back to the window renews the page state and gives the focus to the text. With a
    // floating page active this is skipped, because pcEditChange would make the docked tab active
    // instead.
    if (!FloatingPageActive) pcEditChange();
  }
  QDialog::changeEvent(e);
}

bool EditorWindow::event(QEvent* e) {
  if (e->type() == QEvent::StatusTip) {
    // The status bar shows the hint of the item under the pointer.
    const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
    // An empty tip arrives when the pointer leaves an item; the active page's stored status then
    // comes back, if there is one.
    if (!tip.isEmpty())
      statusBar_->showMessage(tip);
    else if (!PageStatus(ActivePage()).isEmpty())
      statusBar_->showMessage(PageStatus(ActivePage()) + QString::fromUtf8(kPageKeyboardHint));
    return true;
  }
  return QDialog::event(e);
}

void EditorWindow::closeEvent(QCloseEvent* e) {
  // leaveHandler, when set, replaces LeaveEditor. A false answer from either keeps the window
  // open.
  if (!(leaveHandler ? leaveHandler() : LeaveEditor())) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

// --- keys and mouse ---------------------------------------------------------------------

bool EditorWindow::eventFilter(QObject* watched, QEvent* e) {
  // Returning true ends the event here, false lets it go on to its widget. The number box is
  // looked at first, then keys, then the tbtCAL button, then mouse events on the pages.
  const QEvent::Type type = e->type();
  if (cobJumpNum_ && (watched == cobJumpNum_ || watched == cobJumpNum_->lineEdit())) {
    if (type == QEvent::MouseButtonPress && watched == cobJumpNum_)
      LastToolButton = static_cast<int>(ToolWalkOrder().indexOf(QStringLiteral("cobJumpNum")));
    if (type == QEvent::MouseButtonDblClick) {
      const int n = AskQuestionNumber();
      // An answer of 0 or less leaves the box as it was. The double click is consumed either way,
      // so it does not select text in the box.
      if (n > 0) cobJumpNum_->setCurrentText(QString::number(n));
      return true;
    }
  }
  if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride || type == QEvent::KeyRelease) {
    // Qt offers an unhandled key to the parent widgets too, and this filter sees each of those
    // steps; acting only for the focus widget keeps one key from being served twice. inFilter_
    // lets the release that is sent again below pass through.
    if (watched != QApplication::focusWidget() || inFilter_) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Only the editor's own window and the reference pages: the dialogs it
    // owns (assists, find, the number dialog) keep their keys.
    if (!w || !(w->window() == this || qobject_cast<ReferencePageWindow*>(w->window()))) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    if (type == QEvent::ShortcutOverride) {
      // Keys the editor serves are taken before menu mnemonics and the
      // toolkit's shortcuts.
      if (WouldHandle(watched, key)) {
        e->accept();
        return true;
      }
      return false;
    }
    if (type == QEvent::KeyPress) return DispatchKey(watched, key);
    // A release: swallowed after a key the Alt dispatcher handled; the
    // status follows the control's own key-up work.
    for (EditPage* page : AllPages()) {
      if (watched != page->Edit()) continue;
      if (page->DialogKeyHandled) {
        // Good for one release only; the next one takes the normal way again.
        page->DialogKeyHandled = false;
        return true;
      }
      inFilter_ = true;
      // The release is delivered here and now so that the control is done with it before
      // AfterPageInput reads the caret. As it has been delivered, the filter returns true and Qt
      // does not send it a second time.
      QApplication::sendEvent(watched, e);
      inFilter_ = false;
      AfterPageInput(page);
      return true;
    }
    return false;
  }
  if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
      watched == ToolButton(QStringLiteral("tbtCAL")))
    return CalButtonMouse(static_cast<QMouseEvent*>(e));
  // The release passed on to the text below comes through this filter
  // again (it watches the whole application): that one goes its own way.
  if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) && !inFilter_) {
    for (EditPage* page : AllPages()) {
      const bool inText = watched == page->Edit()->viewport();
      const bool inGutter = watched == page->pnNumbering() || watched == page->imNumbering();
      if (!inText && !inGutter) continue;
      if (type == QEvent::MouseButtonPress) {
        page->JumpedByNumber = false;
        // The page becomes active before its control sees the press, which still reaches it
        // because the filter returns false in the end.
        MakePageActive(page);
      } else if (inText) {
        inFilter_ = true;
        QApplication::sendEvent(watched, e);
        inFilter_ = false;
        // Read after the control has handled the release, when the caret has reached its final
        // place.
        page->Edit()->ClickCaretPos = page->Edit()->SelStart();
        AfterPageInput(page);
        return true;
      }
    }
  }
  return false;
}

bool EditorWindow::CalButtonMouse(QMouseEvent* e) {
  QToolButton* b = ToolButton(QStringLiteral("tbtCAL"));
  // The left button's events sent from here go to the button as they are.
  if (sendingCalClick_) return false;
  const bool press = e->type() == QEvent::MouseButtonPress;
  if (press) {
    // A right press presses the button as the left one does.
    if (e->button() == Qt::RightButton) {
      // Built as a left press at the same position, so the button sinks and later clicks by its
      // ordinary rules.
      QMouseEvent left(QEvent::MouseButtonPress, e->position(), e->globalPosition(), Qt::LeftButton,
                       Qt::LeftButton, e->modifiers());
      // sendEvent passes through this filter again; the flag makes it let the made-up event
      // through instead of handling it once more.
      sendingCalClick_ = true;
      QApplication::sendEvent(b, &left);
      sendingCalClick_ = false;
      return true;
    }
    return false;
  }
  // Every release clears the flag; a right release inside the button sets
  // it and releases the left button, so the right click becomes the
  // button's click with the flag set.
  RightClickCal = false;
  if (e->button() == Qt::RightButton) {
    // A release outside sets no flag, and the button gives no click for it either.
    if (b->rect().contains(e->position().toPoint())) RightClickCal = true;
    QMouseEvent left(QEvent::MouseButtonRelease, e->position(), e->globalPosition(), Qt::LeftButton,
                     Qt::NoButton, e->modifiers());
    sendingCalClick_ = true;
    // The click handler runs inside this call, so the command it starts finds RightClickCal
    // already set.
    QApplication::sendEvent(b, &left);
    sendingCalClick_ = false;
    return true;
  }
  return false;
}

std::vector<EditPage*> EditorWindow::AllPages() const {
  // The test page is always first, and closed pages are left out. The result is a copy, so callers
  // can go on looping over it while handling an event changes refPages_.
  std::vector<EditPage*> pages{testPage_};
  for (ReferencePageWindow* p : refPages_)
    if (p->Tag >= 0) pages.push_back(p->Page());
  return pages;
}

void EditorWindow::MakePageActive(EditPage* page) {
  if (page == testPage_) {
    // Changing the index brings pcEditChange through the signal. If tab 0 is already current but a
    // floating page was active, no signal would come, hence the direct call.
    if (pcEdit_->currentIndex() != 0)
      pcEdit_->setCurrentIndex(0);
    else if (activeRef_)
      pcEditChange();
    return;
  }
  for (ReferencePageWindow* p : refPages_) {
    if (p->Page() != page) continue;
    if (p->Floating()) {
      // A floating page has no tab, so the active page is switched without moving the tab
      // control's current index.
      SetActive(p);
      FloatingPageActive = true;
      RedrawTabs();
    } else {
      const int index = pcEdit_->indexOf(p);
      if (pcEdit_->currentIndex() != index)
        pcEdit_->setCurrentIndex(index);
      else if (activeRef_ != p)
        pcEditChange();
    }
  }
}

void EditorWindow::AfterPageInput(EditPage* page) {
  // Goes by the page that got the input, not by the active one. Mouse and key releases come
  // through here; the tabs are not redrawn, since a text change has already done that through
  // AfterTextChange.
  if (page == testPage_)
    UpdateStatusBar();
  else
    for (ReferencePageWindow* p : refPages_)
      if (p->Page() == page) UpdateRefStatus(p);
}

}  // namespace pm
