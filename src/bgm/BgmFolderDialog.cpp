#include "bgm/BgmFolderDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "bgm/BgmControls.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/QtText.h"

namespace pm {

namespace {
constexpr const char* kMark = "★ ";

void Paint(QWidget* w, const QColor& colour) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Base, colour);
  pal.setColor(QPalette::Window, colour);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

bool SameFolder(const std::string& a, const std::string& b) {
  const QString ca = QDir::cleanPath(Q(a)), cb = QDir::cleanPath(Q(b));
  return !ca.isEmpty() && ca.compare(cb, Qt::CaseInsensitive) == 0;
}
}  // namespace

std::string StripBgmPlayMark(const std::string& entry) {
  std::string out = entry;
  const std::string mark = kMark;
  for (std::size_t p; (p = out.find(mark)) != std::string::npos;) out.erase(p, mark.size());
  return out;
}

BgmFolderDialog::BgmFolderDialog(SelectDirHost host, QWidget* parent)
    : QDialog(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("TFormSelectDir"));
  setWindowTitle(QStringLiteral("BGMフォルダの変更"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(14);
  setFont(font);
  setToolTip(QStringLiteral(
      "【ｷｰﾎﾞｰﾄﾞ】●ボタン選択<Tab>, ●ドライブ一覧・BGMフォルダ一覧選択<Ctrl>, ●BGMファイル一覧選択<Alt>, ●OK <F4>,<Enter>, ●ｷｬﾝｾﾙ <Esc>"));

  mdcb1 = new DriveComboBox(this);
  mdcb1->setObjectName(QStringLiteral("mdcb1"));
  mdcb1->setToolTip(QStringLiteral(
      "ドライブ一覧 … BGMフォルダパスのドライブ部分です。「BGM標準フォルダ」以外はローカルドライブです。　【ｷｰﾎﾞｰﾄﾞ】選択<↑><↓>，項目一覧の開閉<→><←>"));
  lbDir = new QLabel(this);
  lbDir->setObjectName(QStringLiteral("lbDir"));

  sp1 = new QSplitter(Qt::Vertical, this);
  sp1->setObjectName(QStringLiteral("sp1"));
  sp1->setChildrenCollapsible(false);
  mdlb1 = new DirectoryListBox(sp1);
  mdlb1->setObjectName(QStringLiteral("mdlb1"));
  mdlb1->ClickMode = DirectoryListBox::cmClick;
  mdlb1->setMinimumHeight(110);
  Paint(mdlb1, QColor(0xFF, 0xFF, 0xC8));
  mdlb1->setToolTip(QStringLiteral(
      "BGMフォルダ一覧 … 再生するBGMフォルダを選択します。フォルダ名をクリックするとフォルダを開閉します。　【ｷｰﾎﾞｰﾄﾞ】選択<↑><↓>，フォルダ開閉<→><←>"));
  pn2 = new QWidget(sp1);
  pn2->setObjectName(QStringLiteral("pn2"));
  pn2->setMinimumHeight(110);
  auto* pnLayout = new QVBoxLayout(pn2);
  pnLayout->setContentsMargins(0, 0, 0, 0);
  pnLayout->setSpacing(0);
  Label1 = new QLabel(QStringLiteral("BGMファイル"), pn2);
  Label1->setObjectName(QStringLiteral("Label1"));
  Paint(Label1, QColor(0xE0, 0xFF, 0xFF));
  mflb1 = new FileListBox(pn2);
  mflb1->setObjectName(QStringLiteral("mflb1"));
  mflb1->Extensions = host_.soundExtensions;
  Paint(mflb1, QColor(0xE0, 0xFF, 0xFF));
  mflb1->setToolTip(QStringLiteral(
      "BGMファイル一覧 … BGMフォルダにあるファイルです。ここを表示した状態で[OK]すると，選択したファイルからBGMを再生します。【ｷｰﾎﾞｰﾄﾞ】選択<↑><↓>，再生<→>，中止<←>"));
  pnLayout->addWidget(Label1);
  pnLayout->addWidget(mflb1);
  sp1->addWidget(mdlb1);
  sp1->addWidget(pn2);
  mdcb1->DirList = mdlb1;
  mdlb1->MyFileList = mflb1;
  mdlb1->MyDirLabel = lbDir;

  bbStop = new QPushButton(QStringLiteral("■ 中止"), this);
  bbStop->setObjectName(QStringLiteral("bbStop"));
  bbStop->setToolTip(QStringLiteral("再生中止 … 現在再生中のファイルの再生を中止します。"));
  bbBGM = new QPushButton(QStringLiteral("▶ 次"), this);
  bbBGM->setObjectName(QStringLiteral("bbBGM"));
  bbBGM->setToolTip(QStringLiteral(
      "次ファイル再生 … 次の(またはクリックした)ファイルを選択して再生します。 ※「BGMファイル一覧」のダブルクリックでも再生できます。右クリックで前に戻ります。"));
  lbPlayFN = new QLabel(this);
  lbPlayFN->setObjectName(QStringLiteral("lbPlayFN"));
  lbPlayFN->setToolTip(QStringLiteral(
      "再生中ファイル名 … 現在再生中のファイルの名前です。BGMファイル一覧では，”★ ”が表示されます。"));
  btUpdate = new QPushButton(QStringLiteral("更新"), this);
  btUpdate->setObjectName(QStringLiteral("btUpdate"));
  btUpdate->setToolTip(QStringLiteral(
      "BGMファイル一覧の表示を更新します。ふつうは使いません。このフォームを表示したまま，Windowsの操作でファイルを変更したときに実行して下さい。"));
  cbShowFiles = new QCheckBox(QStringLiteral("BGMファイル表示"), this);
  cbShowFiles->setObjectName(QStringLiteral("cbShowFiles"));
  cbShowFiles->setToolTip(QStringLiteral("BGMファイル表示 … BGMフォルダにあるファイルを，一覧表示します。"));
  cbRandomPlay = new QCheckBox(QStringLiteral("ランダム再生"), this);
  cbRandomPlay->setObjectName(QStringLiteral("cbRandomPlay"));
  cbRandomPlay->setToolTip(QStringLiteral("BGMランダム再生 … BGMファイルの再生順序をランダムにします。"));
  lbmtb1 = new QLabel(QStringLiteral("再生位置"), this);
  lbmtb1->setObjectName(QStringLiteral("lbmtb1"));
  mtb1 = new QSlider(Qt::Horizontal, this);
  mtb1->setObjectName(QStringLiteral("mtb1"));
  for (QWidget* w : {static_cast<QWidget*>(mtb1), static_cast<QWidget*>(lbmtb1)})
    w->setToolTip(QStringLiteral("再生中の音声の再生位置を変更します。"));
  lbVol = new QLabel(QStringLiteral("音量"), this);
  lbVol->setObjectName(QStringLiteral("lbVol"));
  udVolume = new QSpinBox(this);
  udVolume->setObjectName(QStringLiteral("udVolume"));
  udVolume->setRange(0, 100);
  lbVolume = new QLabel(QStringLiteral("***"), this);
  lbVolume->setObjectName(QStringLiteral("lbVolume"));
  udVolume->setToolTip(Q(host_.volumeHint));
  lbVol->setToolTip(Q(host_.volumeLabelHint));
  lbVolume->setToolTip(Q(host_.volumeLabelHint));
  btOK = new QPushButton(QStringLiteral("OK"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setToolTip(QStringLiteral("OK … 設定を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>"));
  btCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btCancel->setToolTip(QStringLiteral("ｷｬﾝｾﾙ … 設定を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  for (QPushButton* b : {bbStop, bbBGM, btUpdate, btOK, btCancel}) b->setAutoDefault(false);

  // Layout: the drive box and the path, the folder and file panes, then the
  // player's row, the switches, the volume and the buttons.
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(8, 8, 8, 8);
  root->setSpacing(5);
  root->addWidget(mdcb1);
  root->addWidget(lbDir);
  root->addWidget(sp1, 1);
  auto* play = new QHBoxLayout;
  play->addWidget(bbStop);
  play->addWidget(bbBGM);
  play->addWidget(lbPlayFN, 1);
  root->addLayout(play);
  auto* pos = new QHBoxLayout;
  pos->addWidget(lbmtb1);
  pos->addWidget(mtb1, 1);
  root->addLayout(pos);
  auto* switches = new QHBoxLayout;
  switches->addWidget(cbShowFiles);
  switches->addWidget(cbRandomPlay);
  switches->addStretch(1);
  switches->addWidget(btUpdate);
  root->addLayout(switches);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lbVol);
  bottom->addWidget(udVolume);
  bottom->addWidget(lbVolume);
  bottom->addStretch(1);
  bottom->addWidget(btOK);
  bottom->addWidget(btCancel);
  root->addLayout(bottom);
  resize(440, 500);
  setMinimumSize(440, 500);  // the design size is the least

  mdcb1->ConfirmPassword = [this] { return ConfirmTeacherPassword(); };
  connect(mdcb1, &QComboBox::activated, this, [this] { mdlb1->setFocus(); });
  mdlb1->OnChange = [this] { mdlb1Change(); };
  connect(mflb1, &QListWidget::currentRowChanged, this, [this] { mflb1Change(); });
  connect(mflb1, &QListWidget::itemDoubleClicked, this, [this] { mflb1DblClick(); });
  connect(bbStop, &QPushButton::clicked, this, &BgmFolderDialog::bbStopClick);
  connect(bbBGM, &QPushButton::clicked, this, &BgmFolderDialog::bbBGMClick);
  bbBGM->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(bbBGM, &QWidget::customContextMenuRequested, this, [this] { bbBGMRightClick(); });
  connect(btUpdate, &QPushButton::clicked, this, &BgmFolderDialog::btUpdateClick);
  connect(cbShowFiles, &QCheckBox::toggled, this, &BgmFolderDialog::cbShowFilesClick);
  connect(cbRandomPlay, &QCheckBox::toggled, this, &BgmFolderDialog::cbRandomPlayClick);
  connect(udVolume, &QSpinBox::valueChanged, this, &BgmFolderDialog::udVolumeClick);
  connect(mtb1, &QSlider::valueChanged, this, &BgmFolderDialog::mtb1Change);
  connect(btOK, &QPushButton::clicked, this, &BgmFolderDialog::btOKClick);
  connect(btCancel, &QPushButton::clicked, this, &BgmFolderDialog::btCancelClick);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  pn2->setVisible(false);
}

BgmFolderDialog::~BgmFolderDialog() {
  if (host_.player && mainOnNotify_) host_.player->OnNotify = mainOnNotify_;
}

void BgmFolderDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void BgmFolderDialog::FormShow() {
  modalResult_ = 0;
  // 1: the drive box is set up at the first showing (and after a player change).
  if (FirstShow) {
    mdcb1->SetDrives(DriveComboBox::MountedDrives());
    mdcb1->SetSpecialEntry(StandardCaption, StandardFolder);
    FirstShow = false;
  }
  // 2.
  mdcb1->MyCheckChangePW = !DriveChangeFree;
  // 3: the folder of the current file, or the standard folder.
  const QFileInfo current(Q(CurrentFile));
  const QSignalBlocker blockDrive(mdcb1);
  if (!CurrentFile.empty() && current.exists()) {
    const QString standard = QDir::cleanPath(Q(StandardFolder));
    const QString rel = QDir(standard).relativeFilePath(current.absoluteFilePath());
    const bool inStandard =
        !StandardFolder.empty() && !rel.startsWith("..") &&
        QDir::cleanPath(standard + "/" + rel).compare(current.absoluteFilePath(), Qt::CaseInsensitive) == 0;
    if (inStandard) {
      mdlb1->SetRootDirectory(StandardFolder);
      mdcb1->setCurrentIndex(mdcb1->count() - 1);
    } else {
      const int drive = mdcb1->DriveComboIndexOf(current.absolutePath().toStdString());
      mdlb1->SetRootDirectory(drive >= 0 ? mdcb1->EntryFolder(drive) : std::string("/"));
      mdcb1->setCurrentIndex(drive);
    }
    mdlb1->SetDirectory(current.absolutePath().toStdString());
  } else {
    lbPlayFN->clear();
    mdlb1->SetRootDirectory(StandardFolder);
    mdcb1->setCurrentIndex(mdcb1->count() - 1);
  }
  // 4.
  mdlb1->OpenFolder(mdlb1->Directory(), true);
  const QString name = current.fileName();
  for (int i = 0; i < mflb1->count(); ++i)
    if (!name.isEmpty() && mflb1->item(i)->text() == name) mflb1->setCurrentRow(i);
  cbShowFilesClick();
  PlaybackChanged = false;
  // 5.
  if (host_.player && host_.player->IsOpen()) SetBar();
  // 6.
  cbRandomPlayClick();
  // The end of a file while the window shows plays the next entry here.
  if (host_.player && !mainOnNotify_) {
    mainOnNotify_ = host_.player->OnNotify;
    host_.player->OnNotify = [this](MediaPlayer& p, MediaNotifyValue v) {
      if (isVisible())
        PlayerEnded();
      else if (mainOnNotify_)
        mainOnNotify_(p, v);
    };
  }
  if (udVolume->value() >= 0) lbVolume->setText(QString::number(udVolume->value()));
}

void BgmFolderDialog::SetBar() {
  const QSignalBlocker block(mtb1);
  const int max = static_cast<int>(host_.player->Length());
  mtb1->setMaximum(max);
  mtb1->setSingleStep(std::max(1, max / 10));
  mtb1->setPageStep(std::max(1, max / 10));
  mtb1->setValue(0);
}

void BgmFolderDialog::btOKClick() {
  ChosenFolder = mdlb1->FolderPathAt(mdlb1->currentRow());
  if (ChosenFolder.empty()) ChosenFolder = mdlb1->CurrentFolder;
  const int row = mflb1->currentRow();
  CurrentFile = row >= 0 && mflb1->item(row)->isSelected() ? EntryPath(row) : std::string();
  done(1);
}

void BgmFolderDialog::btCancelClick() { done(2); }

void BgmFolderDialog::done(int result) {
  modalResult_ = result;
  FormClose();
  QDialog::done(result);
}

void BgmFolderDialog::FormClose() {
  Unmark(PlayingIndex);
  PlayingIndex = MarkedIndex = -1;
  if (host_.player && mainOnNotify_) {
    host_.player->OnNotify = mainOnNotify_;
    mainOnNotify_ = nullptr;
  }
}

void BgmFolderDialog::Unmark(int index) {
  if (index < 0 || index >= mflb1->count()) return;
  mflb1->item(index)->setText(Q(StripBgmPlayMark(mflb1->item(index)->text().toStdString())));
}

std::string BgmFolderDialog::EntryPath(int index) const {
  if (index < 0 || index >= mflb1->count()) return {};
  return QDir(Q(mflb1->Directory()))
      .filePath(Q(StripBgmPlayMark(mflb1->item(index)->text().toStdString())))
      .toStdString();
}

bool BgmFolderDialog::ConfirmTeacherPassword() {
  if (host_.teacherEditMode && host_.teacherEditMode()) return true;
  const int result = host_.askEditPassword ? host_.askEditPassword() : 0;
  if (result == 0) return false;
  const bool teacher = host_.teacherEditMode && host_.teacherEditMode();
  if (!teacher || result == 2) {
    ShowNotice("先生用編集パスワードが正しくありません。");
    return false;
  }
  return true;
}

void BgmFolderDialog::cbShowFilesClick() {
  const bool on = cbShowFiles->isChecked();
  pn2->setVisible(on);
  mdlb1->viewport()->update();
  if (on) {
    FileListRefresh = true;
    mflb1Change();
  }
}

void BgmFolderDialog::EnsureOrder() {
  BgmPlayOrder* o = host_.order;
  if (!o) return;
  std::vector<std::string> files;
  for (int i = 0; i < mflb1->count(); ++i) files.push_back(EntryPath(i));
  if (o->BgmFileList == files && o->BgmOrder.size() == files.size()) return;
  o->BgmFileList = files;
  o->BgmOrder.resize(files.size());
  std::iota(o->BgmOrder.begin(), o->BgmOrder.end(), 0);
  if (o->BgmRandom && o->shuffle) o->shuffle(o->BgmOrder);
  o->BgmOrderPos = -1;
}

int BgmFolderDialog::OrderPositionOf(int index) const {
  if (!host_.order) return index;
  const auto& order = host_.order->BgmOrder;
  const auto it = std::find(order.begin(), order.end(), index);
  return it == order.end() ? 0 : static_cast<int>(it - order.begin());
}

void BgmFolderDialog::cbRandomPlayClick() {
  if (host_.order && host_.order->BgmRandom != cbRandomPlay->isChecked()) {
    host_.order->BgmRandom = cbRandomPlay->isChecked();
    host_.order->BgmFileList.clear();  // a new order for the new way of playing
  }
  EnsureOrder();
  const int row = mflb1->currentRow();
  tag_ = cbRandomPlay->isChecked() ? OrderPositionOf(row) : row;
}

void BgmFolderDialog::mdlb1Change() {
  if (host_.player && host_.player->IsOpen() && host_.player->Mode() == MediaMode::Playing)
    MarkPlayingBgmFile(host_.player->FileName, true);
  else
    PlayingIndex = MarkedIndex = -1;
  FileListRefresh = true;
  EnsureOrder();
}

void BgmFolderDialog::mflb1Change() {
  if (FileListRefresh && host_.player && host_.player->IsOpen() && host_.player->Mode() == MediaMode::Playing)
    MarkPlayingBgmFile(host_.player->FileName, true);
  FileListRefresh = false;
}

void BgmFolderDialog::MarkPlayingBgmFile(const std::string& file, bool select) {
  if (file.empty()) return;
  const QFileInfo info(Q(file));
  if (!SameFolder(info.absolutePath().toStdString(), mflb1->Directory())) return;
  Unmark(MarkedIndex);
  int found = -1;
  for (int i = 0; i < mflb1->count(); ++i)
    if (mflb1->item(i)->text() == info.fileName()) found = i;
  PlayingIndex = MarkedIndex = found;
  if (found < 0) {
    lbPlayFN->clear();
    return;
  }
  const QString text = mflb1->item(found)->text();
  lbPlayFN->setText(QStringLiteral("<再生中> ") + text);
  mflb1->item(found)->setText(QString::fromUtf8(kMark) + text);
  if (pn2->isVisible() && select) {
    const QSignalBlocker block(mflb1);
    mflb1->setCurrentRow(found);
  }
  mflb1->viewport()->update();
}

void BgmFolderDialog::mflb1DblClick() {
  const int row = mflb1->currentRow();
  if (row < 0) return;
  const std::string path = EntryPath(row);
  if (!QFileInfo::exists(Q(path))) {
    ShowNotice(
        "ファイルが見つかりません。\r\n\r\n※このフォームを表示したまま，Windowsの操作で\r\nファイルを変更した場合は，［更新］を実行して下さい");
    return;
  }
  MediaPlayer& player = *host_.player;
  if (player.IsOpen()) {
    Unmark(PlayingIndex);
    player.Wait = true;
    player.Close();
  }
  player.FileName = path;
  player.Wait = true;
  if (!player.Open()) return;  // a file that cannot be opened: nothing plays, no mark
  SetBar();
  player.Play();
  MarkPlayingBgmFile(path, true);
  PlaybackChanged = true;
  cbRandomPlayClick();
}

void BgmFolderDialog::bbBGMClick() {
  if (!pn2->isVisible()) return;
  const int row = mflb1->currentRow();
  if (row < 0) return;
  const int n = mflb1->count();
  MediaPlayer& player = *host_.player;
  if (player.IsOpen() && row == PlayingIndex &&
      SameFolder(QFileInfo(Q(player.FileName)).absolutePath().toStdString(), mflb1->Directory())) {
    player.Stop();  // the playing file ends here
    EnsureOrder();
    const int step = GoBack ? -1 : 1;
    const int size = host_.order ? static_cast<int>(host_.order->BgmOrder.size()) : 0;
    const QSignalBlocker block(mflb1);
    if (cbRandomPlay->isChecked() && size == n) {
      tag_ = (tag_ + step + n) % n;
      mflb1->setCurrentRow(host_.order->BgmOrder[static_cast<std::size_t>(tag_)]);
    } else {
      mflb1->setCurrentRow((row + step + n) % n);
      tag_ = OrderPositionOf(mflb1->currentRow());
    }
    GoBack = false;
  }
  player.FileName = EntryPath(mflb1->currentRow());
  mflb1DblClick();
}

void BgmFolderDialog::bbBGMRightClick() {
  GoBack = true;
  bbBGM->setDown(true);
  bbBGM->setDown(false);
  bbBGMClick();
}

void BgmFolderDialog::PlayerEnded() {
  MediaPlayer& player = *host_.player;
  if (!player.IsOpen() || player.Position() < player.Length() || mflb1->count() == 0) return;
  const int n = mflb1->count();
  Unmark(PlayingIndex);
  const QSignalBlocker block(mflb1);
  if (cbRandomPlay->isChecked() && host_.order && static_cast<int>(host_.order->BgmOrder.size()) == n) {
    tag_ = (tag_ + 1) % n;
    mflb1->setCurrentRow(host_.order->BgmOrder[static_cast<std::size_t>(tag_)]);
  } else {
    mflb1->setCurrentRow(((PlayingIndex < 0 ? mflb1->currentRow() : PlayingIndex) + 1) % n);
  }
  mflb1DblClick();
}

void BgmFolderDialog::bbStopClick() {
  MediaPlayer& player = *host_.player;
  if (!player.IsOpen()) return;
  player.Wait = true;
  player.Stop();
  player.Close();
  lbPlayFN->clear();
  Unmark(PlayingIndex);
  PlayingIndex = MarkedIndex = -1;
  PlaybackChanged = true;
}

void BgmFolderDialog::btUpdateClick() {
  mflb1->Update();
  if (host_.mainBgmPath && SameFolder(mflb1->Directory(), host_.mainBgmPath())) {
    MediaPlayer& player = *host_.player;
    if (player.IsOpen()) {
      player.Wait = true;
      player.Stop();
      player.Close();
      player.FileName.clear();
    }
    lbPlayFN->clear();
    if (host_.mainNotify) host_.mainNotify();
  }
}

void BgmFolderDialog::udVolumeClick() {
  if (host_.setMainVolume) host_.setMainVolume(udVolume->value());
  lbVolume->setText(QString::number(udVolume->value()));
}

void BgmFolderDialog::mtb1MouseUp(int x) {
  if (!host_.player->IsOpen()) return;
  PositionMoved = true;
  const QSignalBlocker block(mtb1);
  mtb1->setValue(BarPositionAt(x, 20, mtb1->width(), mtb1->maximum()));
  mtb1Change();
}

void BgmFolderDialog::mtb1Change() {
  if (!PositionMoved) return;
  if (host_.player->IsOpen()) {
    host_.player->Seek(mtb1->value());
    host_.player->Play();
  }
  PositionMoved = false;
}

bool BgmFolderDialog::FormKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Control:
      if (mdcb1->hasFocus())
        mdlb1->setFocus();
      else
        mdcb1->setFocus();
      return true;
    case Qt::Key_Alt:
      if (pn2->isVisible()) mflb1->setFocus();
      return true;
    case Qt::Key_Escape:
      btCancelClick();
      return true;
    case Qt::Key_F1:
      if (host_.showHelp) host_.showHelp();
      return true;
    case Qt::Key_F4:
      btOKClick();
      return true;
    case Qt::Key_F5:
    case Qt::Key_F6:
      if (event->modifiers() & Qt::ShiftModifier)
        udVolume->setValue(udVolume->value() + (event->key() == Qt::Key_F5 ? -1 : 1));
      return true;
    default:
      break;
  }
  if (mflb1->hasFocus()) {
    if (event->key() == Qt::Key_Left) {
      bbStopClick();
      return true;
    }
    if (event->key() == Qt::Key_Right) {
      mflb1DblClick();
      return true;
    }
  }
  return false;
}

bool BgmFolderDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    if (FormKey(static_cast<QKeyEvent*>(event))) return true;
  } else if (event->type() == QEvent::KeyRelease) {
    if (host_.mainKeyUp) host_.mainKeyUp(static_cast<QKeyEvent*>(event));
  } else if (watched == mtb1 && event->type() == QEvent::MouseButtonRelease) {
    auto* m = static_cast<QMouseEvent*>(event);
    if (m->button() == Qt::LeftButton) {
      mtb1MouseUp(static_cast<int>(m->position().x()));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void BgmFolderDialog::keyPressEvent(QKeyEvent* event) {
  if (FormKey(event)) return;
  QDialog::keyPressEvent(event);
}

void BgmFolderDialog::keyReleaseEvent(QKeyEvent* event) { QDialog::keyReleaseEvent(event); }

}  // namespace pm
