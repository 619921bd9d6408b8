/*
 * Builds the search window for other tests, runs the search and opens a chosen hit. The boxes and
 * the search text are read into a request, which is checked, searched and turned into list lines.
 * A chosen line is resolved to a path again, then goes either to an outside text tool as a
 * temporary copy or to the text viewer, which jumps to the search text. Buttons and keys end in
 * the same click methods, and everything about the surrounding program comes through host_.
 */
#include "editor/textview/TestSearchWindow.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "editor/RecentFiles.h"
#include "editor/files/ViewerHandOver.h"
#include "editor/textview/TextViewerWindow.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/datastore/FileWaitWindow.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/HelpContext.h"

namespace pm {

namespace {

// DefaultProgress and DefaultProgressUpdate share this one pointer. As a QPointer it turns null
// when the window is destroyed, so a late count update is dropped instead of reaching a dead
// window.
QPointer<FileWaitWindow>& ShownProgress() {
  static QPointer<FileWaitWindow> shown;
  return shown;
}

// A text replaces the message before it, so at most one is tracked here; an empty text only closes
// it.
void DefaultProgress(QWidget* over, const std::string& text) {
  if (ShownProgress()) ShownProgress()->close();
  if (text.empty()) return;
  ShownProgress() = new FileWaitWindow(over);
  ShownProgress()->lbMes->setText(QString::fromStdString(text));
  ShownProgress()->show();
}

void DefaultProgressUpdate(const std::string& text) {
  if (ShownProgress()) ShownProgress()->SetCount(QString::fromStdString(text));
}

}  // namespace

// The host is moved into host_ before the body runs, so the body must read host_ and not the
// emptied parameter.
TestSearchWindow::TestSearchWindow(TestFindHost host, QWidget* owner)
    : KeyPreviewDialog(owner), host_(std::move(host)) {
  setObjectName(QStringLiteral("FormTestFind"));
  setWindowTitle(QStringLiteral("他のテストを検索"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  // Only empty callbacks get the defaults, so btFindClick can call both without testing them.
  if (!host_.progress) host_.progress = DefaultProgress;
  if (!host_.progressUpdate) host_.progressUpdate = DefaultProgressUpdate;
  MainKeyUp = host_.mainKeyUp;
  DialogShown = host_.dialogShown;

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  gbFolders = new QGroupBox(QStringLiteral("検索するフォルダ"), this);
  auto* folders = new QVBoxLayout(gbFolders);
  cbTestFolder = new QCheckBox(QStringLiteral("「テスト」"), gbFolders);
  cbTestFolder->setObjectName(QStringLiteral("cb1"));
  cbTestFolder->setChecked(true);
  cbWipFolder = new QCheckBox(QStringLiteral("「作りかけテスト」"), gbFolders);
  cbWipFolder->setObjectName(QStringLiteral("cb2"));
  folders->addWidget(cbTestFolder);
  folders->addWidget(cbWipFolder);
  gbFiles = new QGroupBox(QStringLiteral("検索するファイル"), this);
  auto* files = new QVBoxLayout(gbFiles);
  cbSavedFiles = new QCheckBox(QStringLiteral(".txt"), gbFiles);
  cbSavedFiles->setObjectName(QStringLiteral("cb3"));
  cbSavedFiles->setChecked(true);
  cbBackupFiles = new QCheckBox(QStringLiteral(".bak"), gbFiles);
  cbBackupFiles->setObjectName(QStringLiteral("cb4"));
  files->addWidget(cbSavedFiles);
  files->addWidget(cbBackupFiles);
  top->addWidget(gbFolders, 3);
  top->addWidget(gbFiles, 2);
  layout->addLayout(top);

  auto* gbText = new QGroupBox(QStringLiteral("検索する文字列"), this);
  auto* textRow = new QHBoxLayout(gbText);
  edSearchText = new QLineEdit(gbText);
  edSearchText->setObjectName(QStringLiteral("ed1"));
  btFind = new QPushButton(QStringLiteral("検索"), gbText);
  btFind->setObjectName(QStringLiteral("btFind"));
  // QDialog makes its push buttons auto-default, and Enter in the search box would then press one
  // of them. It is switched off for all three buttons, so Enter starts or closes nothing.
  btFind->setAutoDefault(false);
  textRow->addWidget(edSearchText, 1);
  textRow->addWidget(btFind);
  layout->addWidget(gbText);

  layout->addWidget(new QLabel(QStringLiteral("検索文字列が見つかったテスト"), this));
  auto* listRow = new QHBoxLayout;
  lboxFound = new QListWidget(this);
  lboxFound->setObjectName(QStringLiteral("lbox1"));
  lboxFound->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  lboxFound->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  btRef = new QPushButton(QStringLiteral("参照"), this);
  btRef->setObjectName(QStringLiteral("btRef"));
  btRef->setAutoDefault(false);
  listRow->addWidget(lboxFound, 1);
  auto* refColumn = new QVBoxLayout;
  refColumn->addWidget(btRef);
  refColumn->addStretch(1);
  listRow->addLayout(refColumn);
  layout->addLayout(listRow, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  btClose = new QPushButton(QStringLiteral("閉じる"), this);
  btClose->setObjectName(QStringLiteral("btClose"));
  btClose->setAutoDefault(false);
  btClose->setMinimumWidth(96);
  bottom->addWidget(btClose);
  layout->addLayout(bottom);

  cbTestFolder->setToolTip(QStringLiteral("「テスト」フォルダにあるテストを検索します。"));
  cbWipFolder->setToolTip(QStringLiteral("「作りかけテスト」フォルダにあるテストを検索します。"));
  cbSavedFiles->setToolTip(QStringLiteral("ふつうに保存されたテストを検索します。"));
  cbBackupFiles->setToolTip(QStringLiteral("バックアップ保存されたテストを検索します。"));
  edSearchText->setToolTip(QStringLiteral("ここに，検索する文字列を入力して下さい。"));
  btFind->setToolTip(QStringLiteral("左の入力枠の文字列を検索します。　【ｷｰﾎﾞｰﾄﾞ】<Ctrl>+<F>"));
  lboxFound->setToolTip(QStringLiteral("検索文字列を含むテストの一覧です。"));
  btRef->setToolTip(
      QStringLiteral(
          "左の一覧で選択したテストを，別ウィンドウで開きます。  ※［環境設定］-［編集モード］-［") +
      QString::fromStdString(host_.textToolLabel) +
      QStringLiteral("］で指定したアプリケーションで開きます。　【ｷｰﾎﾞｰﾄﾞ】<Ctrl>+<Q>"));
  btClose->setToolTip(QStringLiteral("このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, <Esc>"));

  connect(btFind, &QPushButton::clicked, this, [this] { btFindClick(); });
  connect(btRef, &QPushButton::clicked, this, [this] { btRefClick(); });
  connect(lboxFound, &QListWidget::itemDoubleClicked, this, [this] { btRefClick(); });
  connect(btClose, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  // Wheel events of a list arrive at its viewport and not at the list itself, so the filter has to
  // sit there for eventFilter to see them.
  lboxFound->viewport()->installEventFilter(this);

  resize(560, 460);
  // Centres the window by its size just set: at 560 x 460 rect().center() is (279, 229), so a
  // screen centre of (959, 519) puts the top left corner at (680, 290). Without a screen the
  // position is left alone.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  PreviewKeysOfChildren();
}

// Takes the boxes and the text as they are at this moment. btFindClick and btRefClick each build
// their own request, so nothing is kept between a search and the opening of a line.
TestSearchRequest TestSearchWindow::Request() const {
  TestSearchRequest r;
  r.programFolder = host_.programFolder;
  r.testsFolder = host_.testsFolder;
  r.wipFolder = host_.wipFolder;
  r.testFolder = cbTestFolder->isChecked();
  r.wipFolderToo = cbWipFolder->isChecked();
  r.txt = cbSavedFiles->isChecked();
  r.bak = cbBackupFiles->isChecked();
  r.text = edSearchText->text().toStdString();
  return r;
}

void TestSearchWindow::btFindClick() {
  const TestSearchRequest request = Request();
  const TestSearchRefusal refusal = CheckTestSearch(request);
  // These two refusals are told to the user. Any other refusal ends the click silently below, and
  // in both cases the list still shows the results of the last search, because it is cleared only
  // after the check.
  if (refusal == TestSearchRefusal::NoFolder || refusal == TestSearchRefusal::NoFile) {
    ShowMessage(MsgKind::Warning, TestSearchRefusalText(refusal), MsgButtons::Ok, Beep::Information);
    return;
  }
  if (refusal != TestSearchRefusal::None) return;
  lboxFound->clear();
  host_.progress(lboxFound, "検索中...");
  // The message goes on every way out of the search.
  struct Close {
    // A reference to the window's own host_, which outlives the click. The destructor runs when
    // btFindClick ends, so the message stays up while the lines are added and measured too.
    TestFindHost& host;
    ~Close() { host.progress(nullptr, std::string()); }
  } closeMessage{host_};
  // The counts reach the message as text, for example "3/40" for 3 of 40.
  const std::vector<std::string> lines = SearchTests(request, [this](int done, int total) {
    host_.progressUpdate(std::to_string(done) + "/" + std::to_string(total));
  });
  for (const std::string& line : lines) lboxFound->addItem(QString::fromStdString(line));
  FitListScrollWidth();
}

// Gives every item the width of the widest one, so a widest text of 300 pixels makes all hints 320
// wide. The hints belong to the items and vanish with clear(), so this must run again after each
// refill. An empty list passes through both loops untouched.
void TestSearchWindow::FitListScrollWidth() {
  int widest = 0;
  const QFontMetrics metrics(lboxFound->font());
  for (int i = 0; i < lboxFound->count(); ++i)
    widest = qMax(widest, metrics.horizontalAdvance(lboxFound->item(i)->text()));
  // The list scrolls sideways as far as its widest line and 20 pixels more.
  for (int i = 0; i < lboxFound->count(); ++i)
    lboxFound->item(i)->setSizeHint(QSize(widest + 20, metrics.height() + 4));
}

// Opens the current line, and does nothing without one or when the line gives no path. The request
// is needed to turn the listed text back into a full path.
void TestSearchWindow::btRefClick() {
  const QListWidgetItem* item = lboxFound->currentItem();
  if (!item) return;
  const TestSearchRequest request = Request();
  const std::string path = TestSearchLinePath(request, item->text().toStdString());
  if (path.empty()) return;
  const QFileInfo info(QString::fromStdString(path));
  const std::string name = info.fileName().toStdString();
  const QString ext = info.suffix().toLower();
  // The outside tool is used only when all three hold: teacher edit mode, a tool in the settings,
  // and a .txt or .bak file. The suffix was lowered before, so "A.TXT" counts as well. Everything
  // else goes to the viewer below.
  if (host_.teacherEditMode() && !host_.textTool().empty() &&
      (ext == QStringLiteral("txt") || ext == QStringLiteral("bak"))) {
    // The tool gets a temporary copy and not the test file itself. An empty result means there is
    // no copy to open; the click then ends here and does not go on to the viewer. openWithTool has
    // no default, so it is tested first.
    const std::string copy = ExportTestBodyToTemp(host_.materialsFolder, path, "テストの参照 ～ ");
    if (!copy.empty() && host_.openWithTool) host_.openWithTool(copy, "テストの参照 ～ " + name);
    return;
  }
  TextViewerWindow* viewer = host_.viewer();
  if (!viewer) return;
  const std::string text = ReadCryptFile(path);
  // The first line of the file is not shown: "head\r\nbody" gives "body", with 2 added to step
  // over the line break. A text without a line break gives an empty body.
  const std::size_t cut = text.find("\r\n");
  const std::string body = cut == std::string::npos ? std::string() : text.substr(cut + 2);
  viewer->Open(QString::fromStdString(body), QString::fromStdString("テストの参照 ～ " + name), path, false);
  // Must be set before mmNextClick at the end, which searches for this text when nothing is
  // selected in the viewer.
  viewer->FindText = edSearchText->text();
  // The search runs modally; the viewer opened from it is its own window
  // that takes input as well.
  if (viewer->parentWidget() != this) viewer->setParent(this, viewer->windowFlags() | Qt::Window);
  // setParent hides a window even if it was visible, so showing it has to come after the change of
  // parent.
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
  viewer->mmNextClick();
}

// Returns true for a key that was used up. F and Q count only with Ctrl; without it they return
// false, so that the letters can still be typed into the search box.
bool TestSearchWindow::FormKey(QKeyEvent* event, QObject* /*target*/) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F4:
      done(kModalCancel);
      return true;
    case Qt::Key_F:
      if (!ctrl) return false;
      btFindClick();
      return true;
    case Qt::Key_Q:
      if (!ctrl) return false;
      btRefClick();
      return true;
    case Qt::Key_F1: {
      HelpState help;
      help.activeWindow = "TFormTestFind";
      ShowHelpContext(host_.programFolder, HelpContextId(help), host_.serverFlag);
      return true;
    }
    default:
      return false;
  }
}

// Replaces the list's own wheel scrolling with steps of two rows, since the scroll bar counts
// items here. From row 1 a turn upwards would give -1 and is held at 0. The event is always used
// up, even with a vertical delta of 0, or the list would scroll a second time. Other events go on
// to the base class.
bool TestSearchWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lboxFound->viewport() && event->type() == QEvent::Wheel) {
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    QScrollBar* bar = lboxFound->verticalScrollBar();
    if (delta != 0) bar->setValue(qMax(0, bar->value() + (delta > 0 ? -2 : 2)));
    return true;
  }
  return KeyPreviewDialog::eventFilter(watched, event);
}

}  // namespace pm
