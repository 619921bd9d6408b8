/*
 * Shows the text of a test read-only, with its markup coloured, and lets the user search, copy,
 * look up words on the web and hand the file to an outside tool. Open stores text, caption and
 * path and marks the colouring as due; showing or activating the window then runs
 * ApplyViewSettings, which does it. Menu items and keys lead to the same click methods. The find
 * dialog, the up and down searches and outside callers share FindText, MatchCase and
 * FindHitSelected. Colours are read from the host's settings, while font and background are the
 * window's own once it is built.
 */
#include "editor/textview/TextViewerWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

#include "editor/EditPage.h"
#include "editor/EditorSearchDialogs.h"
#include "editor/viewers/OutsideToolChoiceDialog.h"
#include "foundation/datastore/FileWaitWindow.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/HelpContext.h"
#include "foundation/services/WebPages.h"
#include "foundation/testtext/LooseText.h"
#include "foundation/testtext/TestTextEdit.h"

namespace pm {

namespace {

// "yy/mm/dd hh:nn:ss" of a file's creation (where the file system keeps
// one, else its last write) and of its last write.
QString FormatFileTime(const QDateTime& t) {
  // The case of the letters matters to Qt: MM is the month and mm the minutes.
  return t.toLocalTime().toString(QStringLiteral("yy/MM/dd HH:mm:ss"));
}

// Keeps one message at a time: each call closes the one before, and an empty text does no more
// than that.
void DefaultProgress(QWidget* over, const std::string& text) {
  static QPointer<FileWaitWindow> shown;
  if (shown) shown->close();
  if (text.empty()) return;
  shown = new FileWaitWindow(over);
  shown->lbMes->setText(QString::fromStdString(text) + QStringLiteral("．．．"));
  shown->show();
  // The colouring that follows keeps the thread busy, so the message is painted now or it would
  // not appear in time.
  QCoreApplication::processEvents();
}

void DefaultOpenWebPage(const std::string& address, const std::string& title) {
  WebPageRequest request;
  request.address = address;
  request.title = title;
  OpenWebPage(request, WebPageEnvironment{});
}

int RefTextHelpId() {
  HelpState help;
  help.activeWindow = "TFormRefText";
  return HelpContextId(help);
}

}  // namespace

// Builds the menus, the page and the helper dialogs. The host's settings are asked for in here
// already, so the host must be able to answer before the window is made. The steps depend on
// order: actions are made before they are looked up by name, and the child dialogs exist before
// the key preview is set up.
TextViewerWindow::TextViewerWindow(RefTextHost host, QWidget* owner)
    : KeyPreviewDialog(owner), host_(std::move(host)) {
  setObjectName(QStringLiteral("FormRefText"));
  setWindowTitle(QStringLiteral("テストの参照"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  if (!host_.progress) host_.progress = DefaultProgress;
  if (!host_.openWebPage) host_.openWebPage = DefaultOpenWebPage;
  MainKeyUp = host_.mainKeyUp;
  DialogShown = host_.dialogShown;
  resize(760, 560);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  mainMenu = new QMenuBar(this);
  mainMenu->setObjectName(QStringLiteral("MainMenu1"));
  layout->setMenuBar(mainMenu);
  page_ = new EditPage(false, QStringLiteral("MyRichEdit1"), this);
  layout->addWidget(page_);
  textEdit = page_->Edit();
  textEdit->setReadOnly(true);
  textEdit->setFrameShape(QFrame::NoFrame);
  textEdit->setLineWrapMode(QTextEdit::NoWrap);
  textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  textEdit->SetIndentLeft(10);
  textEdit->ShowStrColor = true;
  textEdit->TestVersion = 1;
  // With this policy the edit emits customContextMenuRequested instead of opening Qt's standard
  // menu, and the window's own contextMenu is shown.
  textEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  page_->pnNumbering()->setObjectName(QStringLiteral("pn1"));
  page_->imNumbering()->setObjectName(QStringLiteral("im1"));
  page_->ShowGutter(false);

  QMenu* file = mainMenu->addMenu(QStringLiteral("ファイル(&F)"));
  AddItem(file, "mmClose", QStringLiteral("終了(&X)"), QStringLiteral("F4"));
  QMenu* edit = mainMenu->addMenu(QStringLiteral("編集(&E)"));
  AddItem(edit, "mmCopy", QStringLiteral("コピー(&C)"), QStringLiteral("Ctrl+C"));
  AddItem(edit, "mmSelectAll", QStringLiteral("すべて選択(&A)"), QStringLiteral("Ctrl+A"));
  edit->addSeparator();
  AddItem(edit, "mmSozaiOpen", QStringLiteral("素材ファイル確認"), QStringLiteral("Ctrl+Return"));
  QMenu* search = mainMenu->addMenu(QStringLiteral("検索(&S)"));
  AddItem(search, "mmFind", QStringLiteral("検索(&F)"), QStringLiteral("Ctrl+F"));
  AddItem(search, "mmPrev", QStringLiteral("上へ検索(&U)"), QStringLiteral("F5"));
  AddItem(search, "mmNext", QStringLiteral("下へ検索(&D)"), QStringLiteral("F6"));
  search->addSeparator();
  AddItem(search, "mmWeb", QStringLiteral("ウェブ検索(&W)"), QStringLiteral("Ctrl+W"));
  QMenu* view = mainMenu->addMenu(QStringLiteral("表示(&V)"));
  AddItem(view, "mmWrap", QStringLiteral("右端で折り返す(&W)"), {})->setCheckable(true);
  AddItem(view, "mmFont", QStringLiteral("フォント(&F)"), {});
  AddItem(view, "mmBackColor", QStringLiteral("背景色(&C)"), {});
  view->addSeparator();
  AddItem(view, "mmNumbering", QStringLiteral("番号表示(&N)"), {})->setCheckable(true);
  // Both highlights start switched on. setChecked does not emit triggered, so no colouring starts
  // here; ApplyViewSettings reads the two check marks when it first runs.
  for (const char* name : {"mmCheckKaitou", "mmCheckKinou"}) {
    QAction* a =
        AddItem(view, name,
                QString::fromUtf8(std::string_view(name) == "mmCheckKaitou" ? "強調表示 - 解答カッコ(&K)"
                                                                            : "強調表示 - 機能文字(&F)"),
                {});
    a->setCheckable(true);
    a->setChecked(true);
  }
  // This is a plain action in the menu bar without a menu under it, so a click runs ToolClick at
  // once. Open looks it up by its object name to show or hide it.
  QAction* tool = mainMenu->addAction(QStringLiteral("ツール(&T)"));
  tool->setObjectName(QStringLiteral("Tool1"));

  contextMenu = new QMenu(this);
  contextMenu->setObjectName(QStringLiteral("PopupMenu1"));
  // An empty name stands for a separator. The entries are the same QAction objects as in the main
  // menu, so captions, tips and connections are shared; a name here must be one that AddItem has
  // already been given.
  for (const char* name :
       {"mmCopy", "mmSelectAll", "", "mmFind", "mmPrev", "mmNext", "", "mmSozaiOpen", "mmWeb"}) {
    if (!*name) {
      contextMenu->addSeparator();
      continue;
    }
    contextMenu->addAction(Action(QString::fromUtf8(name)));
  }

  const SettingsValues s = host_.settings();
  Action(QStringLiteral("mmCopy"))->setStatusTip(QStringLiteral("コピー　【ｷｰﾎﾞｰﾄﾞ】<Ctrl>+<C>"));
  Action(QStringLiteral("mmSelectAll"))->setStatusTip(QStringLiteral("すべて選択　【ｷｰﾎﾞｰﾄﾞ】<Ctrl>+<A>"));
  Action(QStringLiteral("mmFind"))
      ->setStatusTip(QStringLiteral("検索 … 文字列を指定して検索します。　【ｷｰﾎﾞｰﾄﾞ】<Ctrl>+<F>"));
  Action(QStringLiteral("mmPrev"))
      ->setStatusTip(QStringLiteral(
          "上へ検索 … 【範囲選択あり】範囲選択している文字列を前方に検索します。【範囲選択なし】前回検索した文字列を検索します。　【ｷｰﾎﾞｰﾄﾞ】<F5>"));
  Action(QStringLiteral("mmNext"))
      ->setStatusTip(QStringLiteral(
          "下へ検索 … 【範囲選択あり】範囲選択している文字列を後方に検索します。【範囲選択なし】前回検索した文字列を検索します。　【ｷｰﾎﾞｰﾄﾞ】<F6>"));
  Action(QStringLiteral("mmWeb"))
      ->setStatusTip(
          QStringLiteral(
              "ウェブ検索 … 範囲選択した語句を，指定したURLと組み合わせてブラウザを開きます。（※URLの指定は，環境設定の「") +
          QString::fromStdString(host_.questionDisplayPageCaption).trimmed() +
          QStringLiteral("」ページで行います。）　【ｷｰﾎﾞｰﾄﾞ】<Ctrl>+<W>"));
  Action(QStringLiteral("mmWrap"))
      ->setStatusTip(QStringLiteral("右端で折り返す … テキストを右端で折り返して表示します。"));
  Action(QStringLiteral("mmFont"))
      ->setStatusTip(QStringLiteral("フォント … テキストを選択したフォントで表示します。"));
  Action(QStringLiteral("mmClose"))->setStatusTip(QStringLiteral("フォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>"));
  // Copies the status tips, so it must come after all of them are set. Menus do not show tool tips
  // by themselves, which is why the next line switches them on.
  for (QAction* a : findChildren<QAction*>()) a->setToolTip(a->statusTip());
  for (QMenu* m : findChildren<QMenu*>()) m->setToolTipsVisible(true);

  // The editor's font and background colour; the colour is also the
  // colour dialog's custom colour "ColorA".
  ViewFont =
      QFont(QString::fromStdString(s.EditorFontName.empty() ? std::string("monospace") : s.EditorFontName));
  // Keeps the font at 8 pixels or more, so a size of 0 or 5 in the settings gives 8.
  ViewFont.setPixelSize(qMax(8, s.EditorFontSize));
  BackColor = s.EditorBackColour.isValid() ? s.EditorBackColour : QColor(0xFC, 0xFC, 0xE3);
  QColorDialog::setCustomColor(0, BackColor);

  find_ = new FindDialog(this, false, QStringLiteral("検索"));
  // The dialog's fields are copied to the window first, so a later F5 or F6 goes on with the same
  // words and case rule. FindHitSelected is left as it is and decides whether a downward search
  // steps over the present selection.
  connect(find_->findNext, &QPushButton::clicked, this, [this] {
    FindText = find_->findText->text();
    MatchCase = find_->matchCase->isChecked();
    FindInDirection(find_->down->isChecked());
  });

  connect(Action(QStringLiteral("mmClose")), &QAction::triggered, this, [this] { close(); });
  connect(Action(QStringLiteral("mmCopy")), &QAction::triggered, this, [this] { mmCopyClick(); });
  connect(Action(QStringLiteral("mmSelectAll")), &QAction::triggered, this, [this] { mmSelectAllClick(); });
  connect(Action(QStringLiteral("mmSozaiOpen")), &QAction::triggered, this,
          [this] { host_.materialCheck(); });
  connect(Action(QStringLiteral("mmFind")), &QAction::triggered, this, [this] { mmFindClick(); });
  connect(Action(QStringLiteral("mmPrev")), &QAction::triggered, this, [this] { mmPrevClick(); });
  connect(Action(QStringLiteral("mmNext")), &QAction::triggered, this, [this] { mmNextClick(); });
  connect(Action(QStringLiteral("mmWeb")), &QAction::triggered, this, [this] { mmWebClick(); });
  connect(Action(QStringLiteral("mmWrap")), &QAction::triggered, this, [this] { mmWrapClick(); });
  connect(Action(QStringLiteral("mmFont")), &QAction::triggered, this, [this] { mmFontClick(); });
  connect(Action(QStringLiteral("mmBackColor")), &QAction::triggered, this, [this] { mmBackColorClick(); });
  connect(Action(QStringLiteral("mmNumbering")), &QAction::triggered, this, [this] { mmNumberingClick(); });
  connect(Action(QStringLiteral("mmCheckKaitou")), &QAction::triggered, this,
          [this] { ApplyViewSettings(); });
  connect(Action(QStringLiteral("mmCheckKinou")), &QAction::triggered, this, [this] { ApplyViewSettings(); });
  connect(tool, &QAction::triggered, this, [this] { ToolClick(); });
  // For a scroll area the position is given in the viewport's coordinates, so it is mapped from
  // the viewport and not from the edit with its frame.
  connect(textEdit, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { contextMenu->popup(textEdit->viewport()->mapToGlobal(at)); });
  connect(textEdit, &TestTextEdit::OnSelectionChange, this, [this] { SelectionChanged(); });

  ToolChooser = new OutsideToolChoiceDialog(this);
  PreviewKeysOfChildren();
  // Both dialogs are children of this window, so the key preview set up just before covers them
  // too. Their filters are taken off again, because otherwise keys meant for them would reach
  // FormKey: Ctrl+A in the find box would select the whole test, and F4 would close the viewer.
  for (QWidget* w : ToolChooser->findChildren<QWidget*>()) w->removeEventFilter(this);
  ToolChooser->removeEventFilter(this);
  for (QWidget* w : find_->findChildren<QWidget*>()) w->removeEventFilter(this);
  find_->removeEventFilter(this);
}

TextViewerWindow::~TextViewerWindow() = default;

// Makes a menu entry that Action can find by its object name. An empty key leaves it without a
// shortcut text.
QAction* TextViewerWindow::AddItem(QMenu* menu, const char* name, const QString& caption,
                                   const QString& key) {
  auto* a = new QAction(caption, this);
  a->setObjectName(QString::fromUtf8(name));
  if (!key.isEmpty()) {
    // The keys are the form's own (FormKey); the menu only shows them.
    a->setShortcut(QKeySequence(key));
    a->setShortcutContext(Qt::WidgetShortcut);
  }
  menu->addAction(a);
  return a;
}

// Gives null for an unknown name, and the callers use the result without a test. The name strings
// in this class must therefore stay in step with those given to AddItem.
QAction* TextViewerWindow::Action(const QString& name) const { return findChild<QAction*>(name); }

// Loads a text but does not show the window; that is left to the caller. The edit is unlocked just
// for the change. FindText and MatchCase survive from the text before, while FindHitSelected is
// reset because its hit belonged to the old text. Colouring waits for FormShow or the next
// activation.
void TextViewerWindow::Open(const QString& text, const QString& caption, const std::string& viewedFilePath,
                            bool toolMenu) {
  textEdit->setReadOnly(false);
  textEdit->SetText(text);
  textEdit->setReadOnly(true);
  caption_ = caption;
  setWindowTitle(caption);
  ViewedFilePath = viewedFilePath;
  NeedsRecolor = true;
  FindHitSelected = 0;
  Action(QStringLiteral("Tool1"))->setVisible(toolMenu);
}

void TextViewerWindow::FormShow() {
  // Starts from the caption given to Open and not from the present title, so the times are not
  // appended again each time the window is shown.
  QString caption = caption_.isEmpty() ? windowTitle() : caption_;
  const QFileInfo info(QString::fromStdString(ViewedFilePath));
  // A text without a path, or whose file is gone, keeps the plain caption.
  if (!ViewedFilePath.empty() && info.exists()) {
    const QDateTime made = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    caption += QStringLiteral(" 【作成日時】") + FormatFileTime(made) + QStringLiteral(" 【更新日時】") +
               FormatFileTime(info.lastModified());
  }
  setWindowTitle(caption);
  // The page's gutter and the edit's numbering are two switches that must agree. They are set
  // before the colouring, because ApplyViewSettings asks Numbering() at its end whether to renew
  // the numbers.
  const bool numbering = Action(QStringLiteral("mmNumbering"))->isChecked();
  page_->ShowGutter(numbering);
  textEdit->SetNumbering(numbering);
  if (NeedsRecolor) {
    // The activation that follows the showing recolours; a viewer shown
    // without becoming active still shows its colours.
    ApplyViewSettings();
    NeedsRecolor = false;
  }
}

void TextViewerWindow::changeEvent(QEvent* event) {
  KeyPreviewDialog::changeEvent(event);
  // The event also comes when the window loses activation, hence the test for isActiveWindow.
  // NeedsRecolor keeps the slow pass from running at every change of window.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && NeedsRecolor) {
    ApplyViewSettings();
    NeedsRecolor = false;
  }
}

// Hands fonts, colours and highlight switches to the edit, then recolours the whole text. The
// settings are read afresh on each call, so changed markup colours show from the next call on,
// whereas BackColor and ViewFont come from this window. It also serves the two highlight menu
// items and the font choice.
void TextViewerWindow::ApplyViewSettings() {
  const SettingsValues s = host_.settings();
  QPalette palette = textEdit->palette();
  palette.setColor(QPalette::Base, BackColor);
  palette.setColor(QPalette::Text, s.EditorTextColour.isValid() ? s.EditorTextColour : QColor(Qt::black));
  textEdit->setPalette(palette);
  MarkupColours& c = textEdit->StrColor;
  c.Color2Enabled = Action(QStringLiteral("mmCheckKaitou"))->isChecked();
  c.Color3Enabled = Action(QStringLiteral("mmCheckKinou"))->isChecked();
  c.Color4Enabled = true;
  c.ColorCREnabled = true;
  // The edit stays unlocked until RecolorAll is done, and is locked again right after it.
  textEdit->setReadOnly(false);
  textEdit->setFont(ViewFont);
  auto colour = [](const QColor& set, QColor fallback) { return set.isValid() ? set : fallback; };
  c.Color1 = colour(s.EditorTextColour, Qt::black);
  c.Color2 = colour(s.EditorAnswerColour, QColor(0, 0, 255));
  c.Color3 = colour(s.EditorFunctionColour, QColor(255, 0, 0));
  c.Color4 = colour(s.EditorMisuseColour, QColor(0, 255, 0));
  // Line break marks take the function colour, so this must follow the setting of Color3. They
  // stay enabled even when mmCheckKinou is off, since ColorCREnabled is set apart from it.
  c.ColorCR = c.Color3;
  {
    // The message goes on every way out of the pass.
    host_.progress(this, "機能文字を確認しています");
    // The destructor reports an empty text, which closes the message. The inner block ends
    // straight after RecolorAll, so the message is gone before the numbering is renewed.
    struct Close {
      TextViewerWindow* self;
      ~Close() { self->host_.progress(self, std::string()); }
    } closeMessage{this};
    textEdit->RecolorAll();
  }
  textEdit->setReadOnly(true);
  // A changed font moves the lines, so the numbers are worked out again before the gutter is
  // drawn.
  if (textEdit->Numbering()) {
    textEdit->PrepareNumbering();
    page_->RefreshGutter();
  }
}

// Without a selection the clipboard keeps what it holds.
void TextViewerWindow::mmCopyClick() {
  if (textEdit->SelLength() > 0) QApplication::clipboard()->setText(textEdit->SelText());
}

// The caret is saved before the selection replaces it, so that Escape, through RestoreCaretState
// in FormKey, can bring the user back to the old place.
void TextViewerWindow::mmSelectAllClick() {
  textEdit->SaveCaretState();
  textEdit->SetSel(0, textEdit->TextLength());
}

// A selection becomes the search text, and FindHitSelected = 1 makes a downward search start
// behind it. Without one the last search text is offered again. The direction is set to down at
// each opening, while the case box keeps its last state.
void TextViewerWindow::mmFindClick() {
  if (textEdit->SelLength() > 0) {
    FindText = textEdit->SelText();
    FindHitSelected = 1;
  } else {
    FindHitSelected = 0;
  }
  find_->findText->setText(FindText);
  find_->matchCase->setChecked(MatchCase);
  find_->down->setChecked(true);
  find_->show();
  find_->raise();
  find_->findText->setFocus();
}

// Searches from the selection and selects the hit; true means one was found. FindHitSelected is 0
// when the selection is not a hit, 1 after a downward and 2 after an upward one. An empty FindText
// returns false without a message.
bool TextViewerWindow::FindInDirection(bool forward) {
  if (FindText.isEmpty()) return false;
  const QString text = textEdit->Text();
  int position = -1;
  if (forward) {
    // A current hit is stepped over, or the same place would be found again: with a hit at 10 and
    // a FindText of 4 characters the search starts at 14. With FindHitSelected = 0 it starts at 10
    // itself. The start is then limited to the end of the text. The upward search uses only
    // SelStart.
    const int from = textEdit->SelStart() + (FindHitSelected != 0 ? static_cast<int>(FindText.size()) : 0);
    position = FindLoose(text, FindText, qMin(from, static_cast<int>(text.size())),
                         static_cast<int>(text.size()), MatchCase);
  } else {
    position = textEdit->FindTextBackward(FindText, 0, textEdit->SelStart(), MatchCase);
  }
  if (position < 0) {
    NotFound();
    return false;
  }
  // A loose match can be longer or shorter in the text than FindText, so its real length is
  // measured for the selection. If none is given, the length of FindText is used.
  const int n = LooseMatchLength(text, position, FindText, MatchCase);
  textEdit->SetSel(position, n > 0 ? n : static_cast<int>(FindText.size()));
  FindHitSelected = forward ? 1 : 2;
  textEdit->ensureCursorVisible();
  if (forward) textEdit->setFocus();
  return true;
}

void TextViewerWindow::NotFound() {
  ShowMessage(MsgKind::Information, "\"" + FindText.toStdString() + "\" は見つかりませんでした。",
              MsgButtons::Ok, Beep::Information);
}

// The upward twin of mmNextClick, with the same choice of search text. An empty viewer returns
// without a message.
void TextViewerWindow::mmPrevClick() {
  if (textEdit->TextLength() == 0) return;
  FindHitSelected = 0;
  if (textEdit->SelLength() > 0) {
    FindText = textEdit->SelText();
    FindHitSelected = 1;
  }
  if (!FindText.isEmpty()) FindInDirection(false);
}

// Selected text becomes the new search text; otherwise the last one is used again. In "cat dog
// cat" with the first "cat" selected, the search starts at 3 and selects the one at 8. With no
// selection a hit right at the caret counts too. TestSearchWindow relies on this after setting
// FindText.
void TextViewerWindow::mmNextClick() {
  if (textEdit->TextLength() == 0) return;
  FindHitSelected = 0;
  if (textEdit->SelLength() > 0) {
    FindText = textEdit->SelText();
    FindHitSelected = 1;
  }
  if (!FindText.isEmpty()) FindInDirection(true);
}

void TextViewerWindow::mmWebClick() {
  if (textEdit->SelLength() == 0) {
    ShowMessage(MsgKind::Warning, "検索語句を範囲選択して下さい。", MsgButtons::Ok, Beep::Information);
    return;
  }
  // The words are percent-encoded (UTF-8), so that "&", "#", "?" or blanks
  // in them cannot change the address; only a web address is opened.
  const QByteArray words = QUrl::toPercentEncoding(textEdit->SelText());
  // The words are put behind the address from the settings, so "a&b" adds "a%26b" to it.
  const std::string address = host_.settings().WebLinkedWords + words.toStdString();
  const QUrl url(QString::fromStdString(address));
  const QString scheme = url.scheme().toLower();
  // With no address in the settings only the words remain; "cat" alone has no scheme, so nothing
  // is opened and no message appears.
  if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) return;
  host_.openWebPage(address, "ウェブ検索");
}

void TextViewerWindow::mmWrapClick() {
  // Qt changes the check mark before it emits triggered, so this is already the new state.
  // Wrapping moves the lines on the screen, which is why the numbers are renewed below.
  const bool wrap = Action(QStringLiteral("mmWrap"))->isChecked();
  textEdit->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  if (textEdit->Numbering()) {
    textEdit->PrepareNumbering();
    page_->RefreshGutter();
  }
}

void TextViewerWindow::mmFontClick() {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, ViewFont, this, QStringLiteral("フォント"));
  // A cancelled dialog leaves the font and the colouring untouched.
  if (!ok) return;
  ViewFont = font;
  ApplyViewSettings();
}

// Only the palette changes, so the slow recolouring is not needed. BackColor keeps the choice, and
// later runs of ApplyViewSettings set it again.
void TextViewerWindow::mmBackColorClick() {
  const QColor colour = QColorDialog::getColor(BackColor, this, QStringLiteral("背景色"));
  if (!colour.isValid()) return;
  BackColor = colour;
  QPalette palette = textEdit->palette();
  palette.setColor(QPalette::Base, BackColor);
  textEdit->setPalette(palette);
}

// Numbering is switched on before it is prepared; the gutter is refreshed in both cases.
void TextViewerWindow::mmNumberingClick() {
  const bool on = Action(QStringLiteral("mmNumbering"))->isChecked();
  page_->ShowGutter(on);
  textEdit->SetNumbering(on);
  if (on) textEdit->PrepareNumbering();
  page_->RefreshGutter();
}

// The tool list is read at each click, so changes in the settings count at once. When it is empty,
// nothing is loaded into the chooser before the file path is handed over.
void TextViewerWindow::ToolClick() {
  const std::vector<std::string> tools = host_.outsideTools();
  if (!tools.empty()) ToolChooser->LoadToolList(tools, host_.programFolder);
  ToolChooser->HandOver(ViewedFilePath);
}

// In a line "abc" at 0, selecting its break from 3 to 5 is undone and the caret goes to 3, because
// the line starts at 0. The break of an empty line begins at the line start and stays selected.
// SetSel may lead back in here, but the length is then no longer 2, so it ends.
void TextViewerWindow::SelectionChanged() {
  // A lone line break selected after the start of a line is no selection.
  if (textEdit->SelLength() == 2 && textEdit->SelText() == QStringLiteral("\r\n")) {
    const int start = textEdit->SelStart();
    if (start != textEdit->LineStartFrom(start)) textEdit->SetSel(start);
  }
}

// Returns true for a key that was used up; the letters and Enter count only with Ctrl. Escape does
// not close this window: it restores the caret state saved by mmSelectAllClick and puts the focus
// back into the text. Keys shown in the menus must be changed here too, since this is where they
// act.
bool TextViewerWindow::FormKey(QKeyEvent* event, QObject* /*target*/) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Escape:
      textEdit->RestoreCaretState(false);
      textEdit->setFocus();
      return true;
    case Qt::Key_F1:
      ShowHelpContext(host_.programFolder, RefTextHelpId(), host_.serverFlag);
      return true;
    case Qt::Key_F4:
      close();
      return true;
    case Qt::Key_F5:
      mmPrevClick();
      return true;
    case Qt::Key_F6:
      mmNextClick();
      return true;
    case Qt::Key_C:
      if (!ctrl) return false;
      mmCopyClick();
      return true;
    case Qt::Key_A:
      if (!ctrl) return false;
      mmSelectAllClick();
      return true;
    case Qt::Key_F:
      if (!ctrl) return false;
      mmFindClick();
      return true;
    case Qt::Key_W:
      if (!ctrl) return false;
      mmWebClick();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!ctrl) return false;
      host_.materialCheck();
      return true;
    default:
      return false;
  }
}

}  // namespace pm
