/*
 * Lets the user choose a BGM folder and a starting file while trying the files out on the main
 * window's own player. Showing the dialog fills the drive box, folder list and file list from
 * CurrentFile, then takes over the player's OnNotify, so the end of a file plays the next entry
 * here; done gives the handler back. Every start of a file goes through fileListDblClick, which
 * opens it, marks its row and updates tag_. The play order is shared through host_.order, and
 * PlayingIndex and MarkedIndex hold rows of the present file list, so they are reset or found
 * again when the list changes.
 */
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
// Put before the text of the playing entry. The blank belongs to it, so both characters must go to
// get the file name back.
constexpr const char* kMark = "★ ";

// Sets both roles because item views fill their background from Base and labels from Window; a
// label paints it only with autoFillBackground on.
void Paint(QWidget* w, const QColor& colour) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Base, colour);
  pal.setColor(QPalette::Window, colour);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

// Compares cleaned paths without regard to case, so "/m//BGM/" equals "/m/bgm". Two empty paths
// are not the same folder, which keeps an unset path from matching.
bool SameFolder(const std::string& a, const std::string& b) {
  const QString ca = QDir::cleanPath(Q(a)), cb = QDir::cleanPath(Q(b));
  return !ca.isEmpty() && ca.compare(cb, Qt::CaseInsensitive) == 0;
}
}  // namespace

// Loops until no mark is left, so an entry marked twice also gives its plain name.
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

  driveCombo = new DriveComboBox(this);
  driveCombo->setObjectName(QStringLiteral("mdcb1"));
  driveCombo->setToolTip(QStringLiteral(
      "ドライブ一覧 … BGMフォルダパスのドライブ部分です。「BGM標準フォルダ」以外はローカルドライブです。　【ｷｰﾎﾞｰﾄﾞ】選択<↑><↓>，項目一覧の開閉<→><←>"));
  lbDir = new QLabel(this);
  lbDir->setObjectName(QStringLiteral("lbDir"));

  folderFileSplitter = new QSplitter(Qt::Vertical, this);
  folderFileSplitter->setObjectName(QStringLiteral("sp1"));
  // With the least heights of 110 below, neither pane can be dragged shut.
  folderFileSplitter->setChildrenCollapsible(false);
  folderList = new DirectoryListBox(folderFileSplitter);
  folderList->setObjectName(QStringLiteral("mdlb1"));
  folderList->ClickMode = DirectoryListBox::cmClick;
  folderList->setMinimumHeight(110);
  Paint(folderList, QColor(0xFF, 0xFF, 0xC8));
  folderList->setToolTip(QStringLiteral(
      "BGMフォルダ一覧 … 再生するBGMフォルダを選択します。フォルダ名をクリックするとフォルダを開閉します。　【ｷｰﾎﾞｰﾄﾞ】選択<↑><↓>，フォルダ開閉<→><←>"));
  filePanel = new QWidget(folderFileSplitter);
  filePanel->setObjectName(QStringLiteral("pn2"));
  filePanel->setMinimumHeight(110);
  auto* pnLayout = new QVBoxLayout(filePanel);
  pnLayout->setContentsMargins(0, 0, 0, 0);
  pnLayout->setSpacing(0);
  filesCaption = new QLabel(QStringLiteral("BGMファイル"), filePanel);
  filesCaption->setObjectName(QStringLiteral("Label1"));
  Paint(filesCaption, QColor(0xE0, 0xFF, 0xFF));
  fileList = new FileListBox(filePanel);
  fileList->setObjectName(QStringLiteral("mflb1"));
  fileList->Extensions = host_.soundExtensions;
  Paint(fileList, QColor(0xE0, 0xFF, 0xFF));
  fileList->setToolTip(QStringLiteral(
      "BGMファイル一覧 … BGMフォルダにあるファイルです。ここを表示した状態で[OK]すると，選択したファイルからBGMを再生します。【ｷｰﾎﾞｰﾄﾞ】選択<↑><↓>，再生<→>，中止<←>"));
  pnLayout->addWidget(filesCaption);
  pnLayout->addWidget(fileList);
  folderFileSplitter->addWidget(folderList);
  folderFileSplitter->addWidget(filePanel);
  // Links the chain the lists work through: drive box to folder list, folder list to file list and
  // path label.
  driveCombo->DirList = folderList;
  folderList->MyFileList = fileList;
  folderList->MyDirLabel = lbDir;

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
  positionCaption = new QLabel(QStringLiteral("再生位置"), this);
  positionCaption->setObjectName(QStringLiteral("lbmtb1"));
  positionSlider = new QSlider(Qt::Horizontal, this);
  positionSlider->setObjectName(QStringLiteral("mtb1"));
  for (QWidget* w : {static_cast<QWidget*>(positionSlider), static_cast<QWidget*>(positionCaption)})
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
  // Push buttons in a QDialog are auto-default, and Enter would otherwise click one of them.
  for (QPushButton* b : {bbStop, bbBGM, btUpdate, btOK, btCancel}) b->setAutoDefault(false);

  // Layout: the drive box and the path, the folder and file panes, then the
  // player's row, the switches, the volume and the buttons.
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(8, 8, 8, 8);
  root->setSpacing(5);
  root->addWidget(driveCombo);
  root->addWidget(lbDir);
  root->addWidget(folderFileSplitter, 1);
  auto* play = new QHBoxLayout;
  play->addWidget(bbStop);
  play->addWidget(bbBGM);
  play->addWidget(lbPlayFN, 1);
  root->addLayout(play);
  auto* pos = new QHBoxLayout;
  pos->addWidget(positionCaption);
  pos->addWidget(positionSlider, 1);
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

  driveCombo->ConfirmPassword = [this] { return ConfirmTeacherPassword(); };
  // The activated signal comes only from a choice of the user, so the setCurrentIndex calls at
  // showing do not move the focus.
  connect(driveCombo, &QComboBox::activated, this, [this] { folderList->setFocus(); });
  folderList->OnChange = [this] { folderListChange(); };
  // Unlike activated, currentRowChanged also fires for rows set by the program, which is why such
  // calls block the list's signals where the handler must not run.
  connect(fileList, &QListWidget::currentRowChanged, this, [this] { fileListChange(); });
  connect(fileList, &QListWidget::itemDoubleClicked, this, [this] { fileListDblClick(); });
  connect(bbStop, &QPushButton::clicked, this, &BgmFolderDialog::bbStopClick);
  connect(bbBGM, &QPushButton::clicked, this, &BgmFolderDialog::bbBGMClick);
  bbBGM->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(bbBGM, &QWidget::customContextMenuRequested, this, [this] { bbBGMRightClick(); });
  connect(btUpdate, &QPushButton::clicked, this, &BgmFolderDialog::btUpdateClick);
  connect(cbShowFiles, &QCheckBox::toggled, this, &BgmFolderDialog::cbShowFilesClick);
  connect(cbRandomPlay, &QCheckBox::toggled, this, &BgmFolderDialog::cbRandomPlayClick);
  connect(udVolume, &QSpinBox::valueChanged, this, &BgmFolderDialog::udVolumeClick);
  connect(positionSlider, &QSlider::valueChanged, this, &BgmFolderDialog::positionSliderChange);
  connect(btOK, &QPushButton::clicked, this, &BgmFolderDialog::btOKClick);
  connect(btCancel, &QPushButton::clicked, this, &BgmFolderDialog::btCancelClick);
  // Must stay behind the creation of the widgets: findChildren sees only those that exist now. The
  // dialog itself is not among them, so its own keys arrive in keyPressEvent.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  filePanel->setVisible(false);
}

// The handler put into the player captures this dialog. If it is destroyed without passing through
// done, the player must not keep calling it.
BgmFolderDialog::~BgmFolderDialog() {
  if (host_.player && mainOnNotify_) host_.player->OnNotify = mainOnNotify_;
}

void BgmFolderDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// The order matters: the drives must be listed before one is chosen, the folder set before its
// files are listed, and the files listed before cbRandomPlayClick builds the play order from them.
void BgmFolderDialog::FormShow() {
  modalResult_ = 0;
  SetUpDriveBox();
  // The drive box stays quiet until the window is filled.
  const QSignalBlocker blockDrive(driveCombo);
  ShowFolderOfCurrentFile();
  ListFilesWithCurrentChosen();
  if (host_.player && host_.player->IsOpen()) SetBar();
  cbRandomPlayClick();
  FollowPlayerEnd();
  if (udVolume->value() >= 0) lbVolume->setText(QString::number(udVolume->value()));
}

// The drive box is filled at the first showing (and after a player change);
// a change of drive asks for the teacher password unless drives are free.
void BgmFolderDialog::SetUpDriveBox() {
  if (FirstShow) {
    driveCombo->SetDrives(DriveComboBox::MountedDrives());
    driveCombo->SetSpecialEntry(StandardCaption, StandardFolder);
    FirstShow = false;
  }
  // Set at each showing, since DriveChangeFree may have changed while the drive list is kept.
  driveCombo->MyCheckChangePW = !DriveChangeFree;
}

// The folder of the current file, or the standard folder.
void BgmFolderDialog::ShowFolderOfCurrentFile() {
  const QFileInfo current(Q(CurrentFile));
  if (!CurrentFile.empty() && current.exists()) {
    const QString standard = QDir::cleanPath(Q(StandardFolder));
    // With the standard folder "/m/BGM", "/m/BGM/Jazz/a.mp3" gives "Jazz/a.mp3" and lies inside,
    // while "/m/x.mp3" gives "../x.mp3" and does not. Joining the parts again and comparing also
    // rules out a result that is absolute, as between two Windows drives.
    const QString rel = QDir(standard).relativeFilePath(current.absoluteFilePath());
    const bool inStandard =
        !StandardFolder.empty() && !rel.startsWith("..") &&
        QDir::cleanPath(standard + "/" + rel).compare(current.absoluteFilePath(), Qt::CaseInsensitive) == 0;
    if (inStandard) {
      folderList->SetRootDirectory(StandardFolder);
      // The standard folder's special entry is taken to be the last one in the box.
      driveCombo->setCurrentIndex(driveCombo->count() - 1);
    } else {
      const int drive = driveCombo->DriveComboIndexOf(current.absolutePath().toStdString());
      // With no matching drive the tree starts at "/", and the negative index leaves the box
      // without a choice.
      folderList->SetRootDirectory(drive >= 0 ? driveCombo->EntryFolder(drive) : std::string("/"));
      driveCombo->setCurrentIndex(drive);
    }
    folderList->SetDirectory(current.absolutePath().toStdString());
  } else {
    lbPlayFN->clear();
    folderList->SetRootDirectory(StandardFolder);
    driveCombo->setCurrentIndex(driveCombo->count() - 1);
  }
}

void BgmFolderDialog::ListFilesWithCurrentChosen() {
  folderList->OpenFolder(folderList->Directory(), true);
  const QString name = QFileInfo(Q(CurrentFile)).fileName();
  // The rows are compared by plain text, which works because the list was just filled and carries
  // no mark yet. With no current file the name is empty and no row is chosen.
  for (int i = 0; i < fileList->count(); ++i)
    if (!name.isEmpty() && fileList->item(i)->text() == name) fileList->setCurrentRow(i);
  cbShowFilesClick();
  // Cleared last, so that only what the user plays or stops from here on counts as a change.
  PlaybackChanged = false;
}

// The end of a file while the window shows plays the next entry here.
void BgmFolderDialog::FollowPlayerEnd() {
  // The test of mainOnNotify_ keeps a second showing from saving this dialog's own handler as the
  // main window's, which would then call itself without end.
  if (host_.player && !mainOnNotify_) {
    mainOnNotify_ = host_.player->OnNotify;
    host_.player->OnNotify = [this](MediaPlayer& p, MediaNotifyValue v) {
      // While the dialog is hidden but still holds the handler, notices go on to the main window
      // as before.
      if (isVisible())
        PlayerEnded();
      else if (mainOnNotify_)
        mainOnNotify_(p, v);
    };
  }
}

void BgmFolderDialog::SetBar() {
  // Without the block, the reset to 0 could reach positionSliderChange and seek if PositionMoved
  // were still set.
  const QSignalBlocker block(positionSlider);
  const int max = static_cast<int>(host_.player->Length());
  positionSlider->setMaximum(max);
  // A tenth of the file per step: a length of 200000 gives 20000, and a length below 10 still
  // gives 1.
  positionSlider->setSingleStep(std::max(1, max / 10));
  positionSlider->setPageStep(std::max(1, max / 10));
  positionSlider->setValue(0);
}

void BgmFolderDialog::btOKClick() {
  ChosenFolder = folderList->FolderPathAt(folderList->currentRow());
  // With no folder row chosen the path comes back empty, and the list's present folder is taken.
  if (ChosenFolder.empty()) ChosenFolder = folderList->CurrentFolder;
  const int row = fileList->currentRow();
  // A row can be current without being selected. Only a selected one names the starting file;
  // otherwise CurrentFile is emptied. EntryPath takes off the play mark, so this must not read the
  // text directly.
  CurrentFile = row >= 0 && fileList->item(row)->isSelected() ? EntryPath(row) : std::string();
  done(1);
}

void BgmFolderDialog::btCancelClick() { done(2); }

// OK, cancel and the window's close box all end here, the last by way of QDialog::reject with
// result 0, so the cleanup is not missed on any of them. It runs before the base class hides the
// window.
void BgmFolderDialog::done(int result) {
  modalResult_ = result;
  FormClose();
  QDialog::done(result);
}

void BgmFolderDialog::FormClose() {
  Unmark(PlayingIndex);
  PlayingIndex = MarkedIndex = -1;
  // The saved handler is cleared after it is given back, so that the next showing takes it over
  // anew.
  if (host_.player && mainOnNotify_) {
    host_.player->OnNotify = mainOnNotify_;
    mainOnNotify_ = nullptr;
  }
}

void BgmFolderDialog::Unmark(int index) {
  // Covers both -1 for no mark and a row left over from a longer list.
  if (index < 0 || index >= fileList->count()) return;
  fileList->item(index)->setText(Q(StripBgmPlayMark(fileList->item(index)->text().toStdString())));
}

// Gives the full path of a row whether it is marked or not, and an empty string for a row outside
// the list.
std::string BgmFolderDialog::EntryPath(int index) const {
  if (index < 0 || index >= fileList->count()) return {};
  return QDir(Q(fileList->Directory()))
      .filePath(Q(StripBgmPlayMark(fileList->item(index)->text().toStdString())))
      .toStdString();
}

bool BgmFolderDialog::ConfirmTeacherPassword() {
  if (host_.teacherEditMode && host_.teacherEditMode()) return true;
  const int result = host_.askEditPassword ? host_.askEditPassword() : 0;
  // 0 ends quietly, and it also stands for a host without a password callback, so the drive stays
  // refused.
  if (result == 0) return false;
  const bool teacher = host_.teacherEditMode && host_.teacherEditMode();
  // A non-zero answer is not enough: teacher mode must really be on afterwards, and 2 is refused
  // in any case.
  if (!teacher || result == 2) {
    ShowNotice("先生用編集パスワードが正しくありません。");
    return false;
  }
  return true;
}

void BgmFolderDialog::cbShowFilesClick() {
  const bool on = cbShowFiles->isChecked();
  // Must come before fileListChange, because the playing row is selected only while the panel is
  // visible.
  filePanel->setVisible(on);
  folderList->viewport()->update();
  if (on) {
    // Set by hand so that fileListChange marks the playing file even though no row changed.
    FileListRefresh = true;
    fileListChange();
  }
}

// Brings the shared play order in line with the file list. BgmOrder maps a place in the order to a
// row: shuffled to 2, 0, 1, it plays row 2 first.
void BgmFolderDialog::EnsureOrder() {
  BgmPlayOrder* o = host_.order;
  if (!o) return;
  std::vector<std::string> files;
  for (int i = 0; i < fileList->count(); ++i) files.push_back(EntryPath(i));
  // An order that already fits is kept; shuffling at each call would lose the place in a random
  // run.
  if (o->BgmFileList == files && o->BgmOrder.size() == files.size()) return;
  o->BgmFileList = files;
  o->BgmOrder.resize(files.size());
  std::iota(o->BgmOrder.begin(), o->BgmOrder.end(), 0);
  if (o->BgmRandom && o->shuffle) o->shuffle(o->BgmOrder);
  // One before the first place, so a step forward lands on 0.
  o->BgmOrderPos = -1;
}

// The way back from a row to its place: in the order 2, 0, 1, row 0 is at place 1. A row that is
// not in the order counts as place 0, and without an order the row itself is returned.
int BgmFolderDialog::OrderPositionOf(int index) const {
  if (!host_.order) return index;
  const auto& order = host_.order->BgmOrder;
  const auto it = std::find(order.begin(), order.end(), index);
  return it == order.end() ? 0 : static_cast<int>(it - order.begin());
}

void BgmFolderDialog::cbRandomPlayClick() {
  if (host_.order && host_.order->BgmRandom != cbRandomPlay->isChecked()) {
    host_.order->BgmRandom = cbRandomPlay->isChecked();
    // The emptied list no longer matches the files, which makes EnsureOrder build and, if wanted,
    // shuffle again.
    host_.order->BgmFileList.clear();  // a new order for the new way of playing
  }
  EnsureOrder();
  const int row = fileList->currentRow();
  // tag_ holds a place in BgmOrder in random play and a plain row otherwise, so it must be worked
  // out again whenever the switch or the row changes.
  tag_ = cbRandomPlay->isChecked() ? OrderPositionOf(row) : row;
}

void BgmFolderDialog::folderListChange() {
  // The rows now belong to another folder. A playing file is looked for among them; with nothing
  // playing, the old indexes are dropped.
  if (host_.player && host_.player->IsOpen() && host_.player->Mode() == MediaMode::Playing)
    MarkPlayingBgmFile(host_.player->FileName, true);
  else
    PlayingIndex = MarkedIndex = -1;
  FileListRefresh = true;
  EnsureOrder();
}

void BgmFolderDialog::fileListChange() {
  // Only the first row change after a refill looks for the playing file. If each one did, the
  // selection would jump back to it whenever the user moved to another row.
  if (FileListRefresh && host_.player && host_.player->IsOpen() && host_.player->Mode() == MediaMode::Playing)
    MarkPlayingBgmFile(host_.player->FileName, true);
  FileListRefresh = false;
}

void BgmFolderDialog::MarkPlayingBgmFile(const std::string& file, bool select) {
  if (file.empty()) return;
  const QFileInfo info(Q(file));
  // A file from another folder has no row here, so its name in the label stays while the user
  // looks through other folders.
  if (!SameFolder(info.absolutePath().toStdString(), fileList->Directory())) return;
  // Comes before the search, which compares plain names and would miss an entry that still carries
  // the mark.
  Unmark(MarkedIndex);
  int found = -1;
  for (int i = 0; i < fileList->count(); ++i)
    if (fileList->item(i)->text() == info.fileName()) found = i;
  PlayingIndex = MarkedIndex = found;
  if (found < 0) {
    lbPlayFN->clear();
    return;
  }
  // Read before the mark goes on, so the label shows the bare name.
  const QString text = fileList->item(found)->text();
  lbPlayFN->setText(QStringLiteral("<再生中> ") + text);
  fileList->item(found)->setText(QString::fromUtf8(kMark) + text);
  if (filePanel->isVisible() && select) {
    // Selecting the row would otherwise call fileListChange, which may lead straight back here.
    const QSignalBlocker block(fileList);
    fileList->setCurrentRow(found);
  }
  fileList->viewport()->update();
}

// The one way a file is started here, for the double click, the next button, the Right key and the
// end of a file. Callers set the current row first, since the path is taken from it.
void BgmFolderDialog::fileListDblClick() {
  const int row = fileList->currentRow();
  if (row < 0) return;
  const std::string path = EntryPath(row);
  // The list shows the folder as it was last read, so a file moved or deleted since then is caught
  // before the playing one is closed.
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
  // Has to follow Open, as the length is that of the file now loaded.
  SetBar();
  player.Play();
  MarkPlayingBgmFile(path, true);
  PlaybackChanged = true;
  // The row may have changed without a signal, and this brings tag_ back in step with it.
  cbRandomPlayClick();
}

void BgmFolderDialog::bbBGMClick() {
  if (!filePanel->isVisible()) return;
  const int row = fileList->currentRow();
  if (row < 0) return;
  const int n = fileList->count();
  MediaPlayer& player = *host_.player;
  // Two cases: with the playing file still chosen, the button steps on from it; with another row
  // chosen, that row itself is played. The folder is compared too, because the same row number may
  // belong to another folder's list.
  if (player.IsOpen() && row == PlayingIndex &&
      SameFolder(QFileInfo(Q(player.FileName)).absolutePath().toStdString(), fileList->Directory())) {
    player.Stop();  // the playing file ends here
    EnsureOrder();
    const int step = GoBack ? -1 : 1;
    const int size = host_.order ? static_cast<int>(host_.order->BgmOrder.size()) : 0;
    const QSignalBlocker block(fileList);
    // The order is used only when it has as many entries as the list; otherwise its rows could lie
    // outside it.
    if (cbRandomPlay->isChecked() && size == n) {
      // Adding n before the remainder keeps a step back from going negative: with five files,
      // place 0 and step -1 give 4.
      tag_ = (tag_ + step + n) % n;
      fileList->setCurrentRow(host_.order->BgmOrder[static_cast<std::size_t>(tag_)]);
    } else {
      fileList->setCurrentRow((row + step + n) % n);
      tag_ = OrderPositionOf(fileList->currentRow());
    }
    GoBack = false;
  }
  player.FileName = EntryPath(fileList->currentRow());
  fileListDblClick();
}

// GoBack makes the step in bbBGMClick go backwards. setDown only changes the look of the button
// and sends no clicked signal, so the handler is called directly.
void BgmFolderDialog::bbBGMRightClick() {
  GoBack = true;
  bbBGM->setDown(true);
  bbBGM->setDown(false);
  bbBGMClick();
}

void BgmFolderDialog::PlayerEnded() {
  MediaPlayer& player = *host_.player;
  // A notice that arrives before the end of the file, as after a stop, must not start the next
  // entry.
  if (!player.IsOpen() || player.Position() < player.Length() || fileList->count() == 0) return;
  const int n = fileList->count();
  // Done while PlayingIndex still names the old row; starting the next file moves it.
  Unmark(PlayingIndex);
  const QSignalBlocker block(fileList);
  if (cbRandomPlay->isChecked() && host_.order && static_cast<int>(host_.order->BgmOrder.size()) == n) {
    tag_ = (tag_ + 1) % n;
    fileList->setCurrentRow(host_.order->BgmOrder[static_cast<std::size_t>(tag_)]);
  } else {
    // Goes on from the playing row, not from the one the user may have selected meanwhile: of
    // three files, 2 is followed by 0. The current row serves only when no row is marked as
    // playing.
    fileList->setCurrentRow(((PlayingIndex < 0 ? fileList->currentRow() : PlayingIndex) + 1) % n);
  }
  fileListDblClick();
}

void BgmFolderDialog::bbStopClick() {
  MediaPlayer& player = *host_.player;
  if (!player.IsOpen()) return;
  player.Wait = true;
  player.Stop();
  // Closed as well as stopped, so the position bar and PlayerEnded, which both test IsOpen, do
  // nothing until a file is opened again.
  player.Close();
  lbPlayFN->clear();
  Unmark(PlayingIndex);
  PlayingIndex = MarkedIndex = -1;
  PlaybackChanged = true;
}

void BgmFolderDialog::btUpdateClick() {
  fileList->Update();
  // Only when the list shows the main window's own BGM folder is the player closed and the main
  // window told; for another folder the refill is enough.
  if (host_.mainBgmPath && SameFolder(fileList->Directory(), host_.mainBgmPath())) {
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

// Runs for typing, the arrows and Shift+F5 or F6 alike. At 0 or 100 a further step changes no
// value, so no signal comes.
void BgmFolderDialog::udVolumeClick() {
  if (host_.setMainVolume) host_.setMainVolume(udVolume->value());
  lbVolume->setText(QString::number(udVolume->value()));
}

void BgmFolderDialog::positionSliderMouseUp(int x) {
  if (!host_.player->IsOpen()) return;
  // Must be set before positionSliderChange, which ignores a change without it.
  PositionMoved = true;
  const QSignalBlocker block(positionSlider);
  // The thumb is taken as 20 wide: with x 110, width 420 and maximum 200000, (110 - 10) * 200000 /
  // 400 gives 50000.
  positionSlider->setValue(BarPositionAt(x, 20, positionSlider->width(), positionSlider->maximum()));
  positionSliderChange();
}

void BgmFolderDialog::positionSliderChange() {
  // While the thumb is dragged the value changes without the mark, so the sound is not moved until
  // the button is released.
  if (!PositionMoved) return;
  if (host_.player->IsOpen()) {
    host_.player->Seek(positionSlider->value());
    host_.player->Play();
  }
  PositionMoved = false;
}

// The keys of the whole form, called from the event filter for the children and from keyPressEvent
// for the dialog. True means the key is used up and the focused widget does not get it.
bool BgmFolderDialog::FormKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Control:
      if (driveCombo->hasFocus())
        folderList->setFocus();
      else
        driveCombo->setFocus();
      return true;
    case Qt::Key_Alt:
      if (filePanel->isVisible()) fileList->setFocus();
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
      // Shift is needed to change the volume, but F5 and F6 are used up without it too.
      if (event->modifiers() & Qt::ShiftModifier)
        udVolume->setValue(udVolume->value() + (event->key() == Qt::Key_F5 ? -1 : 1));
      return true;
    default:
      break;
  }
  // Left and Right stop and play only with the file list focused, so they keep their usual work in
  // the folder list, drive box and slider.
  if (fileList->hasFocus()) {
    if (event->key() == Qt::Key_Left) {
      bbStopClick();
      return true;
    }
    if (event->key() == Qt::Key_Right) {
      fileListDblClick();
      return true;
    }
  }
  return false;
}

// Sees the children's events before they do, so the form's keys work wherever the focus is. Key
// releases are passed to the main window as well and then go on their normal way.
bool BgmFolderDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    if (FormKey(static_cast<QKeyEvent*>(event))) return true;
  } else if (event->type() == QEvent::KeyRelease) {
    if (host_.mainKeyUp) host_.mainKeyUp(static_cast<QKeyEvent*>(event));
  } else if (watched == positionSlider && event->type() == QEvent::MouseButtonRelease) {
    auto* m = static_cast<QMouseEvent*>(event);
    if (m->button() == Qt::LeftButton) {
      positionSliderMouseUp(static_cast<int>(m->position().x()));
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
