/*
 * Shows the web service's folders of parcels in a tree, the parcels of the chosen folder in a
 * list, and downloads the chosen one. A click handler stops the running request, opens a progress
 * window and posts a form through exchange_, and the exchange's finish callback leads to Ended,
 * which uses kind_ to pick the handler for the reply. The folder reply rebuilds catalogue_, from
 * which tree and list are filled. Three indexes must stay in step: items_ with the catalogue's
 * nodes, rowCodes_ with the list rows, and lastNode_ with the folder last listed. A download fixes
 * its target path before the request starts, and the reply is written there, checked and marked.
 */
#include "parcels/download/DownloadWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtEndian>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/net/TcpError.h"
#include "foundation/platform/Messages.h"
#include "foundation/progress/ProgressWindow.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/QtText.h"
#include "materials/MaterialNames.h"
#include "parcels/ParcelWindowKeys.h"

namespace pm {
namespace {

constexpr const char* kListScript = "/room2/getlist.php";
constexpr const char* kInfoScript = "/room2/getinfo.php";
constexpr const char* kDownloadScript = "/room2/downdrumload.php";
// Shared by the refusal of a target name in btOKClick and by the write and marking failures in
// SaveDownloadedParcel.
constexpr const char* kDownloadFailed =
    "81 ダウンロードに失敗しました。\r\n\r\n※小包ファイルを処理できませんでした。";
constexpr const char* kChooseFile = "「小包ファイル一覧」で，ファイルを選択して下さい。";

// The rows of parcelList: a small parcel before each name, 20 pixels high.
class ParcelRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(20);
    // The 28 pixels are the 24 that paint leaves before the text plus 4 spare, so a name 100
    // pixels wide asks for 128.
    size.setWidth(option.fontMetrics.horizontalAdvance(index.data().toString()) + 28);
    return size;
  }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    p->save();
    p->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    // Drawn on the first paint and then shared by the rows, as painting the picture anew for each
    // row would be wasted work.
    static const QImage parcel = DownloadTreeImage(1);
    p->drawImage(option.rect.left() + 3, option.rect.top() + 2, parcel);
    p->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    // The text starts 24 pixels in: 3 before the picture, its 16, and a gap of 5.
    p->drawText(option.rect.adjusted(24, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
    p->restore();
  }
};

// Reads a little-endian 32-bit integer at the file's position.
bool ReadInt(QFile& file, qint32& value) {
  // A short read gives false and leaves value as it was; a full one moves the position on by four
  // bytes, which the walk in SaveDownloadedParcel relies on.
  char bytes[4];
  if (file.read(bytes, 4) != 4) return false;
  value = qFromLittleEndian<qint32>(bytes);
  return true;
}

// Gives a control of the window its object name, the name the help lines,
// the guide and the driver know it by.
template <class Widget>
Widget* NamedDownloadControl(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromUtf8(name));
  return widget;
}

}  // namespace

// --- pictures -------------------------------------------------------------------------

QImage DownloadTreeImage(int index) {
  // Index 1 gives the parcel and 2 the opened folder; any other value falls through to the closed
  // folder. The transparent ground lets the row's own colour, also the selection colour, show
  // around the shape.
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  if (index == 1) {
    // A parcel tied with a red ribbon.
    p.setPen(QPen(QColor(0x8A, 0x5A, 0x20), 1));
    p.setBrush(QColor(0xE8, 0xC0, 0x80));
    // The halves put a one-pixel outline on the middle of the pixels; at whole coordinates
    // antialiasing would smear it over two.
    p.drawRect(QRectF(1.5, 4.5, 13, 10));
    p.setBrush(QColor(0xF4, 0xD8, 0xA8));
    p.drawRect(QRectF(0.5, 2.5, 15, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0x30, 0x40));
    p.drawRect(QRectF(6.5, 2.5, 3, 12));
    p.drawEllipse(QRectF(3.5, 0, 4, 3));
    p.drawEllipse(QRectF(8.5, 0, 4, 3));
    return image;
  }
  const bool open = index == 2;
  const QColor edge(0xB0, 0x80, 0x10);
  p.setPen(QPen(edge, 1));
  // The back with its tab.
  QPainterPath back;
  // The back goes first because the sheet and the front flap are painted over it.
  back.moveTo(1.5, 3.5);
  back.lineTo(6, 3.5);
  back.lineTo(7.5, 5);
  back.lineTo(14.5, 5);
  back.lineTo(14.5, 13.5);
  back.lineTo(1.5, 13.5);
  back.closeSubpath();
  p.setBrush(QColor(0xF0, 0xC8, 0x40));
  p.drawPath(back);
  if (open) {
    // A sheet peeping out and the front flap tilted open.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 4.5, 9, 6));
    QPainterPath front;
    front.moveTo(0.5, 7.5);
    front.lineTo(12.5, 7.5);
    front.lineTo(15.5, 13.5);
    front.lineTo(3, 13.5);
    front.closeSubpath();
    p.setBrush(QColor(0xFF, 0xDE, 0x6A));
    p.drawPath(front);
  } else {
    p.setBrush(QColor(0xFF, 0xD8, 0x58));
    p.drawRect(QRectF(1.5, 6.5, 13, 7));
  }
  return image;
}

QImage DownloadGlyph() {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // A blue globe with green land.
  p.setPen(QPen(QColor(0x20, 0x50, 0xA0), 1.2));
  // The light centre at (11, 10) lies up and left of the globe's middle at (13, 13), which makes
  // the disc look round.
  QRadialGradient sea(QPointF(11, 10), 16);
  sea.setColorAt(0, QColor(0x9C, 0xD8, 0xFF));
  sea.setColorAt(1, QColor(0x30, 0x80, 0xE0));
  p.setBrush(sea);
  p.drawEllipse(QRectF(2, 2, 22, 22));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x50, 0xB8, 0x50));
  p.drawEllipse(QRectF(6, 7, 8, 6));
  p.drawEllipse(QRectF(13, 14, 7, 6));
  p.setPen(QPen(QColor(255, 255, 255, 140), 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(8, 2, 10, 22));
  p.drawLine(QPointF(2, 13), QPointF(24, 13));
  // An orange arrow coming down to the tray.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFF, 0x8C, 0x20));
  const QPointF arrow[] = {QPointF(22, 14),   QPointF(27, 14), QPointF(27, 22), QPointF(31, 22),
                           QPointF(24.5, 29), QPointF(18, 22), QPointF(22, 22)};
  p.drawPolygon(arrow, 7);
  p.setPen(QPen(QColor(0x70, 0x40, 0x00), 1));
  p.drawPolygon(arrow, 7);
  return image;
}

// --- the window -----------------------------------------------------------------------

DownloadWindow::DownloadWindow(DownloadHost host, QWidget* parent)
    : QDialog(parent), host_(std::move(host)), exchange_(WebWindow::Download, this) {
  setObjectName(QStringLiteral("FormDownload"));
  setWindowTitle(QStringLiteral("小包ファイルのダウンロード"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  resize(820, 600);

  // BuildControls has to run first, since the next three steps use the controls it creates.
  BuildControls();
  LayOutControls();
  SetToolTips();
  ConnectControls();
  // The one way a finished request gets back into the window; the destructor takes it away again.
  exchange_.OnFinished = [this] { Ended(); };
}

// The controls are created with the window as parent, so Qt deletes them with it. Positions are
// left to LayOutControls.
void DownloadWindow::BuildControls() {
  // The fetch button and the code search above the tree.
  bbGetList = new QToolButton(this);
  NamedDownloadControl(bbGetList, "bbGetList");
  bbGetList->setText(QStringLiteral("最新情報を取得"));
  bbGetList->setIcon(QIcon(QPixmap::fromImage(DownloadGlyph())));
  bbGetList->setIconSize(QSize(32, 32));
  bbGetList->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  bbGetList->setMinimumSize(120, 60);
  codeSearchCaption = new QLabel(QStringLiteral("コード検索"), this);
  NamedDownloadControl(codeSearchCaption, "Label4");
  edCodeSearch = new QLineEdit(this);
  NamedDownloadControl(edCodeSearch, "edCodeSearch");
  btCodeSearch = new QPushButton(QStringLiteral("検索"), this);
  NamedDownloadControl(btCodeSearch, "btCodeSearch");
  btCodeSearch->setFixedWidth(56);

  folderTreeCaption = new QLabel(QStringLiteral("フォルダ一覧"), this);
  NamedDownloadControl(folderTreeCaption, "Label1");
  folderTree = new QTreeWidget(this);
  NamedDownloadControl(folderTree, "TreeView1");
  folderTree->setHeaderHidden(true);
  folderTree->setColumnCount(1);
  folderTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  folderTree->setSelectionMode(QAbstractItemView::SingleSelection);
  folderTree->setIconSize(QSize(16, 16));

  parcelListCaption = new QLabel(QStringLiteral("小包ファイル一覧"), this);
  NamedDownloadControl(parcelListCaption, "Label3");
  parcelList = new QListWidget(this);
  NamedDownloadControl(parcelList, "ListBox1");
  // setItemDelegate does not take ownership, so the list is also made the delegate's parent to
  // have it deleted.
  parcelList->setItemDelegate(new ParcelRowDelegate(parcelList));
  parcelList->setUniformItemSizes(true);
  parcelList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  bbShowWebInfo = new QPushButton(QStringLiteral("ウェブ紹介ページ"), this);
  NamedDownloadControl(bbShowWebInfo, "bbShowWebInfo");

  lbInfo = new QLabel(this);
  NamedDownloadControl(lbInfo, "lbInfo");
  descriptionMemo = new QPlainTextEdit(this);
  NamedDownloadControl(descriptionMemo, "Memo1");
  descriptionMemo->setReadOnly(true);
  descriptionMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  descriptionMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  {
    // Gives the read-only memo the button colour as ground, so that it does not look like a field
    // to type in.
    QPalette palette = descriptionMemo->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    descriptionMemo->setPalette(palette);
  }

  btOK = new QPushButton(QStringLiteral("ダウンロード"), this);
  NamedDownloadControl(btOK, "btOK");
  btOK->setMinimumSize(140, 32);
  btClose = new QPushButton(QStringLiteral("閉じる"), this);
  NamedDownloadControl(btClose, "btClose");
  btClose->setMinimumSize(110, 32);

  // Hidden and never shown.
  bbShowInfo = new QPushButton(QStringLiteral("持ち運びファイルの説明"), this);
  NamedDownloadControl(bbShowInfo, "bbShowInfo");
  // click() works on a hidden button as long as it is enabled, so the list and the code search use
  // this one to ask for a description.
  bbShowInfo->hide();
  cbAutoDescription = new QCheckBox(QStringLiteral("自動表示"), this);
  NamedDownloadControl(cbAutoDescription, "cbSetumei");
  // While this is checked, a click on a parcel row requests its description. The code search does
  // not look at it.
  cbAutoDescription->setChecked(true);
  cbAutoDescription->hide();
  hiddenLabel = new QLabel(this);
  NamedDownloadControl(hiddenLabel, "Label2");
  hiddenLabel->hide();
}

// The tree beside the list above, the description below, splitters between.
void DownloadWindow::LayOutControls() {
  // The panels nest as tree and list side by side in one splitter, and that splitter above the
  // description in the other. Adding the controls to the layouts moves them from the window to
  // their panels as children.
  auto* treePanel = new QWidget(this);
  auto* treeBox = new QVBoxLayout(treePanel);
  treeBox->setContentsMargins(0, 0, 0, 0);
  auto* fetchRow = new QHBoxLayout;
  fetchRow->addWidget(bbGetList);
  auto* searchBox = new QVBoxLayout;
  searchBox->addStretch();
  searchBox->addWidget(codeSearchCaption);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(edCodeSearch);
  searchRow->addWidget(btCodeSearch);
  searchBox->addLayout(searchRow);
  fetchRow->addLayout(searchBox, 1);
  treeBox->addLayout(fetchRow);
  treeBox->addWidget(folderTreeCaption);
  treeBox->addWidget(folderTree, 1);

  auto* listPanel = new QWidget(this);
  auto* listBox = new QVBoxLayout(listPanel);
  listBox->setContentsMargins(0, 0, 0, 0);
  listBox->addWidget(parcelListCaption);
  listBox->addWidget(parcelList, 1);
  auto* webRow = new QHBoxLayout;
  webRow->addStretch();
  webRow->addWidget(bbShowWebInfo);
  listBox->addLayout(webRow);

  auto* infoPanel = new QWidget(this);
  auto* infoBox = new QVBoxLayout(infoPanel);
  infoBox->setContentsMargins(0, 0, 0, 0);
  infoBox->addWidget(lbInfo);
  infoBox->addWidget(descriptionMemo, 1);

  treeListSplitter = new QSplitter(Qt::Horizontal, this);
  NamedDownloadControl(treeListSplitter, "Splitter1");
  treeListSplitter->addWidget(treePanel);
  treeListSplitter->addWidget(listPanel);
  // Splitter sizes count as proportions: if the two do not add up to the space there is, Qt shares
  // it out in the ratio 330 to 470.
  treeListSplitter->setSizes({330, 470});
  // Keeps a pane from being dragged down to nothing, where the user might not find it again.
  treeListSplitter->setChildrenCollapsible(false);
  listDescriptionSplitter = new QSplitter(Qt::Vertical, this);
  NamedDownloadControl(listDescriptionSplitter, "Splitter2");
  listDescriptionSplitter->addWidget(treeListSplitter);
  listDescriptionSplitter->addWidget(infoPanel);
  listDescriptionSplitter->setSizes({330, 200});
  listDescriptionSplitter->setChildrenCollapsible(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btOK);
  buttons->addSpacing(16);
  buttons->addWidget(btClose);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(listDescriptionSplitter, 1);
  outer->addLayout(buttons);
}

// The keys named in these texts are handled in keyPressEvent, so a changed key needs a changed
// text here.
void DownloadWindow::SetToolTips() {
  bbGetList->setToolTip(QStringLiteral("フォルダ一覧を最新の内容に更新します。　【ｷｰﾎﾞｰﾄﾞ】<Ctrl>"));
  folderTree->setToolTip(QStringLiteral("ダウンロードする小包ファイルのあるフォルダを選択して下さい。"));
  parcelList->setToolTip(QStringLiteral(
      "ダウンロードする小包ファイルを選択して下さい。 ダブルクリックでウェブ紹介ページを表示します。"));
  descriptionMemo->setToolTip(QStringLiteral("現在選択している小包ファイルの内容とその説明です。"));
  btOK->setToolTip(QStringLiteral("ダウンロードを開始します。　【ｷｰﾎﾞｰﾄﾞ】<F4>"));
  btClose->setToolTip(QStringLiteral("操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  bbShowWebInfo->setToolTip(QStringLiteral("ウェブサイトの紹介ページを開きます。"));
  const QString searchHint =
      QStringLiteral("ウェブサイトの紹介ページに表示されている持ち運びコードを入力して検索して下さい。");
  edCodeSearch->setToolTip(searchHint);
  btCodeSearch->setToolTip(searchHint);
}

void DownloadWindow::ConnectControls() {
  connect(bbGetList, &QToolButton::clicked, this, [this] { bbGetListClick(); });
  connect(btCodeSearch, &QPushButton::clicked, this, [this] { btCodeSearchClick(); });
  connect(edCodeSearch, &QLineEdit::returnPressed, this, [this] { btCodeSearchClick(); });
  // Also fires when code changes the current item, as SelectNode and BuildFolderTree do;
  // folderTreeChange therefore has to bear being called twice for one change.
  connect(folderTree, &QTreeWidget::currentItemChanged, this, [this] { folderTreeChange(); });
  connect(parcelList, &QListWidget::itemClicked, this, [this] {
    if (cbAutoDescription->isChecked()) bbShowInfo->click();
  });
  // The first click of the pair has already sent itemClicked, so a description request may be
  // running when the page opens.
  connect(parcelList, &QListWidget::itemDoubleClicked, this, [this] { bbShowWebInfo->click(); });
  connect(bbShowInfo, &QPushButton::clicked, this, [this] { bbShowInfoClick(); });
  connect(bbShowWebInfo, &QPushButton::clicked, this, [this] { bbShowWebInfoClick(); });
  connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
  connect(btClose, &QPushButton::clicked, this, &QDialog::reject);

  // Installed last, because eventFilter compares against the controls and must find them built.
  // Through it the window sees a key before the focused control can use it up.
  for (QWidget* w : std::initializer_list<QWidget*>{folderTree, parcelList, descriptionMemo, edCodeSearch,
                                                    btCodeSearch, bbGetList, bbShowWebInfo, btOK, btClose})
    w->installEventFilter(this);
  // Scroll areas get their wheel events at the viewport, a separate child widget, so a filter on
  // the control alone would miss them.
  for (QWidget* w : std::initializer_list<QWidget*>{folderTree->viewport(), parcelList->viewport(),
                                                    descriptionMemo->viewport()})
    w->installEventFilter(this);
}

DownloadWindow::~DownloadWindow() {
  // Cleared before the request is stopped, so that no finish can call Ended while the window is
  // being taken apart.
  exchange_.OnFinished = nullptr;
  StopRequest();
}

void DownloadWindow::PlaceWindow() {
  // Centres the window across the main window and puts it 24 pixels below the manager's top edge;
  // without one of them that coordinate stays as it is. With the main window at x 100 and 1220
  // wide, a window 820 wide goes to 100 + 400 / 2 = 300.
  QWidget* main = host_.mainWindow ? host_.mainWindow() : nullptr;
  QWidget* manager = host_.materialManager ? host_.materialManager() : nullptr;
  QPoint at = pos();
  if (main) at.setX(main->x() + (main->width() - width()) / 2);
  if (manager) at.setY(manager->y() + 24);
  move(at);
}

void DownloadWindow::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, for instance on restoring a minimised
  // window, and must not reset the state. A show by the program starts a new session.
  if (!event->spontaneous()) {
    PlaceWindow();
    lastNode_ = -1;
    // Cleared here so that an opener does not read the result of an earlier showing.
    Downloaded = false;
    // A request still running keeps its kind; without it Ended could not tell which handler the
    // reply belongs to.
    kind_ = exchange_.Running() ? kind_ : RequestKind::None;
  }
  QDialog::showEvent(event);
}

// --- requests -------------------------------------------------------------------------

void DownloadWindow::StopRequest() {
  // Ends the exchange first and the progress window after it, since that window may hold a pointer
  // to the exchange's client. Does no harm when there is nothing to stop, as progress_ is tested
  // before the delete.
  exchange_.StopRequest();
  if (progress_) delete progress_.data();
  progress_ = nullptr;
}

void DownloadWindow::OpenProgress(const QString& title, bool toMemo, bool byteCount) {
  // Overwrites progress_, so the callers run StopRequest first; otherwise an earlier progress
  // window would stay behind until its parent is deleted.
  progress_ = new ProgressWindow(this);
  // Closing the progress window must not delete it: StopRequest and Ended do that. The QPointer
  // turns null if it is deleted by other means, such as by its parent.
  progress_->setAttribute(Qt::WA_DeleteOnClose, false);
  progress_->setWindowTitle(windowTitle());
  progress_->Title = title;
  if (toMemo) progress_->TargetControl = descriptionMemo;
  if (byteCount) progress_->ReceiveClient = &exchange_.Client();
  progress_->StartProgressBar(true);
}

void DownloadWindow::StartRequest(RequestKind kind, const std::string& path, WireFields fields) {
  // Stored before the exchange starts, so that the kind is known whenever the finish arrives.
  kind_ = kind;
  // Asked for anew with each request, so changed settings take effect without reopening the
  // window. Without a host function the defaults stand in.
  const WebServiceConfig service = host_.service ? host_.service() : WebServiceConfig{};
  exchange_.ApplyConfig(service);
  const ServiceEndpoint endpoint = ServiceEndpointFromHomePage(service.homePage);
  // A home page that yields no endpoint is reported as a host that was not found, in the wording
  // of the exchange's own socket errors. The progress window opened by the caller is closed before
  // the message.
  if (!endpoint.valid) {
    StopRequest();
    kind_ = RequestKind::None;
    ShowNotice(SocketErrorMessage(exchange_.Policy(), TcpError(wsa::kHostNotFound).Message));
    return;
  }
  // The texts are held as UTF-8 and sent as CP932, so they are converted before the form body is
  // built from them. fields is a copy, which leaves the caller's values alone.
  for (auto& field : fields) field.second = Utf8ToCp932(field.second);
  exchange_.StartRequest(endpoint, path, BuildFormBody(exchange_.Boundary(), fields));
}

void DownloadWindow::Ended() {
  // The progress window goes before a handler shows a message, so the two do not stand on the
  // screen together.
  if (progress_) delete progress_.data();
  progress_ = nullptr;
  // Copied and reset before the handlers run, so Kind() already reports None while they work, and
  // a request started from then on keeps the kind it sets.
  const RequestKind kind = kind_;
  kind_ = RequestKind::None;
  switch (exchange_.CurrentOutcome()) {
    case WebServiceExchange::Outcome::Done:
      // The two text replies are converted from CP932 to UTF-8. A downloaded parcel is binary and
      // goes on byte for byte; a conversion would damage it.
      if (kind == RequestKind::FolderList) HandleFolderList(Cp932ToUtf8(exchange_.ReplyData()));
      if (kind == RequestKind::FileInfo) HandleFileInfo(Cp932ToUtf8(exchange_.ReplyData()));
      if (kind == RequestKind::Download) HandleDownload(exchange_.ReplyData());
      break;
    case WebServiceExchange::Outcome::ServiceError:
    case WebServiceExchange::Outcome::HttpError:
    case WebServiceExchange::Outcome::SocketError:
      // No description came, so the memo is emptied rather than left with text that does not
      // belong to the chosen parcel.
      if (kind == RequestKind::FileInfo) descriptionMemo->clear();
      ShowNotice(exchange_.ErrorText());
      break;
    // Other outcomes end without a message; the progress window is gone and the kind is reset by
    // now.
    default:
      break;
  }
}

// --- folder list ----------------------------------------------------------------------

void DownloadWindow::bbGetListClick() {
  StopRequest();
  OpenProgress(QStringLiteral("フォルダ情報を取得中"), false, false);
  const WebServiceConfig service = host_.service ? host_.service() : WebServiceConfig{};
  StartRequest(RequestKind::FolderList, kListScript,
               {{"pw", service.listAccessValue}, {"ver", service.version}});
}

void DownloadWindow::HandleFolderList(const std::string& data) {
  // With nothing to list, the notice is shown and the present tree and catalogue stay.
  const std::string list = PrepareParcelList(data);
  if (list.empty()) {
    ShowNotice("ダウンロードできる小包ファイルはありません。");
    return;
  }
  BuildFolderTree(list);
}

void DownloadWindow::BuildFolderTree(const std::string& list) {
  parcelList->clear();
  rowCodes_.clear();
  // The old indexes mean nothing in the new catalogue, hence the reset of lastNode_: otherwise a
  // new folder with the same index would count as already listed.
  catalogue_.Build(list);
  lastNode_ = -1;
  FillTreeWidget();
  if (!items_.empty()) {
    folderTree->setCurrentItem(items_.front());
    folderTree->scrollToItem(items_.front(), QAbstractItemView::PositionAtTop);
  }
  // Choosing the first item normally has run this through the signal, and lastNode_ then makes
  // this call return at once. It does the work when the current item did not change and no signal
  // came.
  folderTreeChange();
}

void DownloadWindow::FillTreeWidget() {
  // Clearing the tree deletes the items that items_ still points to. A change signal in the middle
  // would run folderTreeChange on those pointers, so signals stay blocked until the function
  // returns.
  const QSignalBlocker block(folderTree);
  folderTree->clear();
  items_.clear();
  const QIcon closed(QPixmap::fromImage(DownloadTreeImage(0)));
  QIcon icon = closed;
  // The opened picture stands for the selected folder.
  icon.addPixmap(QPixmap::fromImage(DownloadTreeImage(2)), QIcon::Selected);
  // Parents must come before their children, as a parent is looked up among the items already
  // made. With Parent values -1, 0 and 0, the first node is a top folder and the next two go below
  // it. The item at position i belongs to node i.
  for (const ParcelFolderNode& node : catalogue_.Nodes()) {
    QTreeWidgetItem* item = node.Parent < 0
                                ? new QTreeWidgetItem(folderTree)
                                : new QTreeWidgetItem(items_[static_cast<std::size_t>(node.Parent)]);
    item->setText(0, Q(node.Text));
    item->setIcon(0, icon);
    items_.push_back(item);
  }
}

int DownloadWindow::SelectedNode() const {
  QTreeWidgetItem* current = folderTree->currentItem();
  // Turns the tree's current item back into a node index by its place in items_. With no current
  // item nothing matches and the result is -1.
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == current) return static_cast<int>(i);
  return -1;
}

void DownloadWindow::SelectNode(int index) {
  // An index outside the tree, -1 included, leaves the selection alone.
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  folderTree->setCurrentItem(items_[static_cast<std::size_t>(index)]);
}

void DownloadWindow::folderTreeChange() {
  const int node = SelectedNode();
  // The same folder again is ignored, so a repeated call does not wipe the chosen row and its
  // description.
  if (node < 0 || node == lastNode_) return;
  // The tree expands on selection.
  items_[static_cast<std::size_t>(node)]->setExpanded(true);
  lbInfo->clear();
  descriptionMemo->clear();
  parcelList->clear();
  rowCodes_.clear();
  int widest = 0;
  for (const ParcelRow& row : catalogue_.RowsOf(node)) {
    // Name and code are added in the same pass, so row n of the list has its code in rowCodes_[n].
    // Sorting or filtering the list alone would pair names with wrong codes.
    parcelList->addItem(Q(row.FileName));
    rowCodes_.push_back(row.Code);
    widest = std::max(widest, parcelList->fontMetrics().horizontalAdvance(Q(row.FileName)));
  }
  parcelList->setMinimumWidth(0);
  parcelList->setProperty("HorizontalExtent", widest + 20);
  lastNode_ = node;
}

// --- search, description and page ------------------------------------------------------

void DownloadWindow::btCodeSearchClick() {
  // The search runs over the fetched catalogue and not on the service, so without a folder list
  // the user is sent to the fetch button.
  if (catalogue_.Empty()) {
    ShowNotice("［最新情報を取得］して下さい。");
    bbGetList->setFocus();
    return;
  }
  const std::string code = edCodeSearch->text().trimmed().toStdString();
  const int found = catalogue_.FindCode(code);
  if (found < 0) {
    ShowMessage(MsgKind::Information, "見つかりませんでした。");
    return;
  }
  // A change of folder fills the list through the tree's signal. The direct call after it covers a
  // selection that sent none, so the rows below are those of the found file's folder.
  SelectNode(catalogue_.Files()[static_cast<std::size_t>(found)].NodeIndex);
  folderTreeChange();
  const QString wanted = Q(code);
  // Looks for the row of the code without regard to case, so "ab12" finds "AB12", and takes the
  // first match.
  for (std::size_t row = 0; row < rowCodes_.size(); ++row)
    if (Q(rowCodes_[row]).compare(wanted, Qt::CaseInsensitive) == 0) {
      // Makes the row current and selects it as well, which ChosenName needs when the click below
      // asks for the description.
      parcelList->setCurrentRow(static_cast<int>(row));
      bbShowInfo->click();
      return;
    }
}

std::string DownloadWindow::ChosenCode() const {
  // currentRow is -1 when no row is current, which gives an empty code. Selection is not tested
  // here, so the callers check ChosenName first.
  const int row = parcelList->currentRow();
  return row >= 0 && row < static_cast<int>(rowCodes_.size()) ? rowCodes_[static_cast<std::size_t>(row)]
                                                              : std::string();
}

std::string DownloadWindow::ChosenName() const {
  // A row can be current without being selected, for example after the selection was cleared. Such
  // a row counts as not chosen, and the empty name tells the callers to ask for a choice.
  const QListWidgetItem* item = parcelList->currentItem();
  return item && item->isSelected() ? item->text().toStdString() : std::string();
}

void DownloadWindow::bbShowInfoClick() {
  if (ChosenName().empty()) {
    ShowNotice(kChooseFile);
    return;
  }
  const std::string name = ChosenName();
  const std::string code = ChosenCode();
  // The title appears at once, from the list's own data; the text below it waits for the reply.
  lbInfo->setText(Q(ParcelInfoTitle(name, code)));
  StopRequest();
  descriptionMemo->clear();
  OpenProgress(QStringLiteral("ファイル情報を取得中"), true, false);
  const WebServiceConfig service = host_.service ? host_.service() : WebServiceConfig{};
  StartRequest(RequestKind::FileInfo, kInfoScript,
               {{"code", code}, {"fn", name}, {"pw", service.listAccessValue}, {"ver", service.version}});
}

void DownloadWindow::HandleFileInfo(const std::string& data) {
  std::string text;
  // The lines are joined with CR LF and then reduced to LF, the line break of the Qt text control:
  // "A" and "B" become "A\r\nB" and then "A\nB".
  for (const std::string& line : ParcelInfoMemoLines(data)) text += (text.empty() ? "" : "\r\n") + line;
  descriptionMemo->setPlainText(Q(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  descriptionMemo->moveCursor(QTextCursor::Start);
}

void DownloadWindow::bbShowWebInfoClick() {
  if (ChosenName().empty()) {
    ShowNotice(kChooseFile);
    return;
  }
  const WebServiceConfig service = host_.service ? host_.service() : WebServiceConfig{};
  WebPageRequest request;
  request.builtInAllowed = false;
  // The page is opened by the host from an address built here, so exchange_ takes no part and a
  // running request goes on.
  request.address = ParcelIntroductionPageUrl(service.homePage, ChosenCode(), ChosenName());
  request.title = "ぺるもらランド｜小包ファイルの紹介";
  if (host_.openWebPage) host_.openWebPage(request);
}

// --- download -------------------------------------------------------------------------

void DownloadWindow::btOKClick() {
  const std::string name = ChosenName();
  if (name.empty()) {
    ShowNotice("［" + parcelListCaption->text().toStdString() + "］でファイルを選択して下さい。");
    return;
  }
  const std::string code = ChosenCode();
  // When an import follows, parcels other than test ones are refused here, before the question and
  // before any request.
  if (ImportAfterwards && !IsTestParcelCode(code)) {
    ShowNotice("［" + folderTreeCaption->text().toStdString() + "］で「テスト」を選択して下さい。\r\n\r\n" +
               "※ここでダウンロードできるのは，テストの小包ファイルだけです。\r\n" +
               "　テスト以外の小包ファイルをダウンロードするときは，\r\n" +
               "　編集モードの［素材ファイルの整理］を実行して下さい。");
    return;
  }
  if (!AskYesNo(
          "小包ファイルをダウンロードします。いいですか。\r\n\r\n※ダウンロードの途中でキャンセルすることはできません。"))
    return;
  // The name comes from the service: it can only name a file of the download
  // folder (rows hold plain ".clz" names only).
  const std::string folder = host_.downloadFolder;
  std::vector<std::string> targets{folder + "/" + name};
  // The name must have the listable form and the joined path must lie in the download folder. Both
  // are tested before NumberSameNames gets the path.
  if (!IsListableParcelName(name) || !IsPathInFolder(folder, targets[0], false)) {
    ShowNotice(kDownloadFailed);
    return;
  }
  std::vector<std::string> renamed;
  // May change the path in targets to avoid a name already taken; a result above 0 means it did,
  // and the completion text is told so.
  const bool numbered = NumberSameNames(nullptr, targets, false, &renamed) > 0;
  // Tested again because the path may be a different one now. What passes here is the path the
  // reply is written to.
  if (!IsPathInFolder(folder, targets[0], false)) {
    ShowNotice(kDownloadFailed);
    return;
  }
  // Settled before the request, because the list selection may change while the download runs;
  // HandleDownload uses these stored values and does not ask the list again.
  TargetPath = targets[0];
  CompletionText = DownloadCompletionText(QFileInfo(Q(TargetPath)).fileName().toStdString(), numbered);
  // Built from the folder selected now, the code and the name as listed. The numbered name is for
  // the local file and is not sent.
  const std::string src = DownloadSourcePath(catalogue_.FolderPathOf(SelectedNode()), code, name);

  StopRequest();
  OpenProgress(QStringLiteral("ダウンロード中"), false, true);
  const WebServiceConfig service = host_.service ? host_.service() : WebServiceConfig{};
  // Without a host function the request counts as not coming from the teacher's edit mode and
  // sends "0".
  const bool teacher = host_.teacherEditMode && host_.teacherEditMode();
  StartRequest(RequestKind::Download, kDownloadScript,
               {{"mac", host_.macKey ? host_.macKey() : std::string()},
                {"kanzen", "1"},
                {"sensei", teacher ? "1" : "0"},
                {"src", src},
                {"pw", service.listAccessValue},
                {"ver", service.version}});
}

bool DownloadWindow::SaveDownloadedParcel(const std::string& bytes) {
  // Creates missing parent folders too, and succeeds if the folder is already there.
  QDir().mkpath(Q(host_.downloadFolder));
  QFile file(Q(TargetPath));
  // The tests run from left to right and stop at the first failure. flush is included because
  // write may just fill QFile's buffer, and a full disk can show up only when it is emptied.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
      !file.flush()) {
    ShowNotice(kDownloadFailed);
    return false;
  }
  file.close();
  // Opened again for reading and writing, which starts at position 0: the checks below read what
  // is in the file, and the mark can be put in place.
  if (!file.open(QIODevice::ReadWrite)) {
    ShowNotice(kDownloadFailed);
    return false;
  }
  const QByteArray magic = file.read(8);
  if (!IsParcelMagic(std::string_view(magic.constData(), static_cast<std::size_t>(magic.size())))) {
    ShowNotice("内部コードが不正です。");
    return false;
  }
  // Skip the entries (40-byte code, path, eight numbers) to the flags.
  qint32 count = 0;
  // The count follows the 8 magic bytes. A negative one is refused; with 0 the flags come right
  // after it.
  bool ok = ReadInt(file, count) && count >= 0;
  for (qint32 i = 0; ok && i < count; ++i) {
    qint32 length = 0;
    // An entry takes 40 bytes, a 4-byte path length, the path and 32 bytes for the numbers. A
    // 10-byte path makes 86, so in a file with one entry the flags stand at 8 + 4 + 86 = 98. The
    // size is compared first because QFile can seek past the end of a writable file; the sum is
    // 64-bit, so a large length cannot overflow it.
    ok = file.seek(file.pos() + 40) && ReadInt(file, length) && length >= 0 &&
         file.pos() + length + 32 <= file.size() && file.seek(file.pos() + length + 32);
  }
  qint32 flags = 0;
  // Kept because reading the flags moves the position on by four, and the changed value must go
  // back to the same place.
  const qint64 flagsAt = file.pos();
  ok = ok && ReadInt(file, flags);
  if (ok) {
    char out[4];
    // Sets the lowest bit, the downloaded mark, and keeps the others: 4 becomes 5, and 5 stays 5.
    qToLittleEndian<qint32>(flags | 0x01, out);
    ok = file.seek(flagsAt) && file.write(out, 4) == 4 && file.flush();
  }
  if (!ok) {
    ShowNotice(kDownloadFailed);
    return false;
  }
  return true;
}

void DownloadWindow::HandleDownload(const std::string& bytes) {
  // After a failure the message has been shown; Downloaded stays as it was and the window stays
  // open for another try.
  if (!SaveDownloadedParcel(bytes)) return;
  // The file is complete and marked by now, so the panes can show it before the user answers the
  // message.
  if (host_.showInFolderPanes) host_.showInFolderPanes(12, TargetPath);
  Downloaded = true;
  if (ImportAfterwards) CompletionText = "　この後，小包ファイルを取り込みます。" + CompletionText;
  ShowCompleted("ダウンロードが完了しました。" + CompletionText);
  // Closes with OK after the completion message, which tells the opener to go on with the import.
  // Without the switch the window stays open for further downloads.
  if (ImportAfterwards) accept();
}

// --- keys and wheel -------------------------------------------------------------------

void DownloadWindow::keyPressEvent(QKeyEvent* event) {
  // <Ctrl> fetches the folder list.
  if (event->key() == Qt::Key_Control) {
    bbGetList->click();
    return;
  }
  // The shared handler gets the first chance, with btOK and btClose as the buttons to act on; keys
  // it does not take go on to the dialog.
  if (!ParcelWindowKeyPress(*this, event, btOK, btClose, host_.showHelp)) QDialog::keyPressEvent(event);
}

void DownloadWindow::keyReleaseEvent(QKeyEvent* event) {
  // The main window is told first, and the dialog still gets the event afterwards.
  if (host_.mainKeyUp) host_.mainKeyUp(event);
  QDialog::keyReleaseEvent(event);
}

bool DownloadWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Control:
      case Qt::Key_Escape:
      case Qt::Key_F1:
      case Qt::Key_F4:
        // Handled here and reported as consumed, so the control neither acts on the key nor passes
        // it up to the window for a second run.
        keyPressEvent(key);
        return true;
      default:
        break;
    }
  }
  if (event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    // Qt counts a usual wheel notch as 120, so a delta of 240 makes 2 notches.
    const int notches = wheel->angleDelta().y() / 120;
    QScrollBar* bar = nullptr;
    int step = 0;
    if (watched == parcelList->viewport() || watched == parcelList) {
      bar = parcelList->verticalScrollBar();
      step = 2;
    } else if (watched == descriptionMemo->viewport() || watched == descriptionMemo) {
      bar = descriptionMemo->verticalScrollBar();
      step = 1;
    } else if (watched == folderTree->viewport() || watched == folderTree) {
      bar = folderTree->verticalScrollBar();
      step = 2;
    }
    if (bar) {
      // Turning the wheel away from the user is positive and scrolls up: from 10, two notches at
      // step 2 give 10 - 4 = 6. The lower end is held at 0 here, the upper end by the scroll bar
      // itself. Returning true keeps the control from scrolling a second time.
      bar->setValue(std::max(0, bar->value() - notches * step));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pm
