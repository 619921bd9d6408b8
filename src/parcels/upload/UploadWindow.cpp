/*
 * Lets the user describe a parcel and its entries, then sends both to the web service. On each
 * showing FormShow resets the window from the fields its caller has set and makes one UploadInfo
 * per raw line in infos_. The controls show a single entry, the one at shown_, so StoreUploadInfo
 * has to save them before ShowUploadInfo loads another. Requests run through exchange_; kind_
 * remembers what the running one is for, and Ended uses it to handle the reply. An upload's body
 * is made by a callback that first records confirmed replacements in the parcel file.
 */
#include "parcels/upload/UploadWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "exchange/parcels/ParcelFile.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/net/TcpError.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/QtText.h"
#include "materials/MaterialNames.h"
#include "parcels/ParcelWindowKeys.h"

namespace pm {
namespace {

constexpr const char* kCheckScript = "/room2/sasikae.php";
constexpr const char* kUploadScript = "/room2/upguitarload.php";

std::string FileNameOf(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// n counts from 0 and must not be negative. A line with too few items gives an empty text.
std::string Field(const std::string& line, int n) {
  const QStringList fields = Q(line).split(u'\t');
  return n < fields.size() ? fields[n].toStdString() : std::string();
}

// Gives a control of the window its object name, the name the help lines,
// the guide and the driver know it by.
template <class Widget>
Widget* NamedUploadControl(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromUtf8(name));
  return widget;
}

// The yellow of the frames the user fills in (red 255, green 255, blue 144).
const QColor kUploadFrameYellow(255, 255, 144);

// The frames the user fills in are yellow; the edit boxes inside keep their
// own white.
void PaintFrameYellow(QFrame* frame) {
  frame->setFrameShape(QFrame::StyledPanel);
  // Without this the frame would not paint its own background and the palette colour would not
  // show.
  frame->setAutoFillBackground(true);
  QPalette palette = frame->palette();
  palette.setColor(QPalette::Window, kUploadFrameYellow);
  frame->setPalette(palette);
}

// The commas go in from the right, so the positions still to come stay valid: 1234567 becomes
// "1234,567" and then "1,234,567". The test i > 0 keeps a comma from leading a three-digit number.
std::string Thousands(long long n) {
  std::string digits = std::to_string(n);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
    digits.insert(static_cast<std::size_t>(i), ",");
  return digits;
}

// The box stays silent while it is refilled. An empty list leaves it with the index -1, which the
// category methods test for before they look up items.
void Fill(QComboBox* box, const std::vector<std::string>& items) {
  const QSignalBlocker block(box);
  box->clear();
  for (const std::string& item : items) box->addItem(Q(item));
  if (box->count() > 0) box->setCurrentIndex(0);
}

}  // namespace

UploadWindow::UploadWindow(UploadHost host, QWidget* parent)
    : QDialog(parent), host_(std::move(host)), exchange_(WebWindow::Upload, this) {
  setObjectName(QStringLiteral("FormUpload"));
  setWindowTitle(QStringLiteral("小包ファイルのアップロード"));
  resize(720, 560);
  pcUp = new QTabWidget(this);
  NamedUploadControl(pcUp, "pcUp");
  parcelPage = NamedUploadControl(new QWidget, "tsUp1");
  entriesPage = NamedUploadControl(new QWidget, "tsUp2");
  pcUp->addTab(parcelPage, QStringLiteral(" 手順１・２ "));
  pcUp->addTab(entriesPage, QStringLiteral(" 手順３ "));
  // The order matters: SetToolTips and ConnectControls use controls that the three Build methods
  // create.
  BuildParcelPage();
  BuildEntriesPage();
  BuildButtons();
  SetToolTips();
  ConnectControls();
  // The callback holds a bare pointer to this window, which is why the destructor removes it
  // again.
  exchange_.OnFinished = [this] { Ended(); };
  // The built-in list until the service's is fetched at the first showing.
  categories_ = ParseUploadCategories({});
  Fill(mainCategoryCombo, categories_.Main);
  // Filling the main list does not touch the other two, so the change method is called directly to
  // fill the middle and sub lists.
  mainCategoryComboChange();
  cbReplaceClick();
}

// The first page: the parcel, the player (the window's step 1) and the
// parcel's introduction (step 2).
void UploadWindow::BuildParcelPage() {
  edFN = new QLineEdit(parcelPage);
  NamedUploadControl(edFN, "edFN");
  edFN->setReadOnly(true);
  edTestDir = new QLineEdit(parcelPage);
  NamedUploadControl(edTestDir, "edTestDir");
  edTestDir->setReadOnly(true);
  lbClzSize = new QLabel(parcelPage);
  NamedUploadControl(lbClzSize, "lbClzSize");
  lbIsPW = new QLabel(QStringLiteral(" この小包ファイルには，パスワードが設定されています。"), parcelPage);
  NamedUploadControl(lbIsPW, "lbIsPW");
  lbIsPW->setStyleSheet(QStringLiteral("color: #C00000;"));
  imUpOK = new QLabel(parcelPage);
  NamedUploadControl(imUpOK, "imUpOK");
  // Keeps the row open until DrawUploadReadiness puts its picture into the label.
  imUpOK->setMinimumHeight(28);
  edPlayer = new QLineEdit(parcelPage);
  NamedUploadControl(edPlayer, "edPlayer");
  edPlayer->setReadOnly(true);
  edPW = new QLineEdit(parcelPage);
  NamedUploadControl(edPW, "edPW");
  edPW->setEchoMode(QLineEdit::Password);
  btPlayer = new QPushButton(QStringLiteral("プレイヤー選択"), parcelPage);
  NamedUploadControl(btPlayer, "btPlayer");
  parcelDescriptionMemo = new QPlainTextEdit(parcelPage);
  NamedUploadControl(parcelDescriptionMemo, "Memo2");
  parcelDescriptionMemo->setStyleSheet(
      QStringLiteral("QPlainTextEdit { %1 }").arg(QStringLiteral("background-color: rgb(255, 255, 144);")));
  auto* note = new QLabel(
      QStringLiteral("※アップロードするときは，【手順１】～【手順３】の黄色の枠を入力して下さい。"),
      parcelPage);
  // Step 1 in its yellow frame.
  playerFrame = new QFrame(parcelPage);
  NamedUploadControl(playerFrame, "Panel5");
  // Adding a control to this layout also makes it a child of playerFrame, although edPlayer,
  // btPlayer, edPW and imUpOK were created on the page.
  auto* step1 = new QGridLayout(playerFrame);
  step1->addWidget(new QLabel(QStringLiteral("【手順１】 プレイヤー"), playerFrame), 0, 0);
  step1->addWidget(edPlayer, 0, 1);
  step1->addWidget(btPlayer, 0, 2);
  step1->addWidget(new QLabel(QStringLiteral("パスワード"), playerFrame), 1, 0);
  step1->addWidget(edPW, 1, 1);
  step1->addWidget(imUpOK, 2, 0, 1, 3);
  auto* page1 = new QGridLayout(parcelPage);
  page1->addWidget(note, 0, 0, 1, 4);
  page1->addWidget(new QLabel(QStringLiteral("小包ファイル"), parcelPage), 1, 0);
  page1->addWidget(edFN, 1, 1, 1, 2);
  page1->addWidget(lbClzSize, 1, 3);
  page1->addWidget(new QLabel(QStringLiteral("取り込み先"), parcelPage), 2, 0);
  page1->addWidget(edTestDir, 2, 1, 1, 3);
  page1->addWidget(lbIsPW, 3, 0, 1, 4);
  page1->addWidget(playerFrame, 4, 0, 1, 4);
  page1->addWidget(new QLabel(QStringLiteral("【手順２】 小包ファイルの紹介文"), parcelPage), 5, 0, 1, 4);
  page1->addWidget(parcelDescriptionMemo, 6, 0, 1, 4);
  // The introduction's row takes all the spare height when the window grows.
  page1->setRowStretch(6, 1);
  PaintFrameYellow(playerFrame);
}

// The second page: the entries with their categories, descriptions and
// replacements (the window's step 3).
void UploadWindow::BuildEntriesPage() {
  entriesCaption = new QLabel(entriesPage);
  NamedUploadControl(entriesCaption, "Label3");
  lboxTest = new QListWidget(entriesPage);
  NamedUploadControl(lboxTest, "lboxTest");
  lbInfoInput = new QLabel(entriesPage);
  NamedUploadControl(lbInfoInput, "lbInfoInput");
  mainCategoryCaption = new QLabel(QStringLiteral("大分類："), entriesPage);
  middleCategoryCaption = new QLabel(QStringLiteral("中分類："), entriesPage);
  subCategoryCaption = new QLabel(QStringLiteral("小分類："), entriesPage);
  NamedUploadControl(mainCategoryCaption, "lb1"), NamedUploadControl(middleCategoryCaption, "lb2"),
      NamedUploadControl(subCategoryCaption, "lb3");
  mainCategoryCombo = new QComboBox(entriesPage);
  middleCategoryCombo = new QComboBox(entriesPage);
  subCategoryCombo = new QComboBox(entriesPage);
  NamedUploadControl(mainCategoryCombo, "cob1"), NamedUploadControl(middleCategoryCombo, "cob2"),
      NamedUploadControl(subCategoryCombo, "cob3");
  for (QComboBox* box : {mainCategoryCombo, middleCategoryCombo, subCategoryCombo}) {
    box->setEditable(true);
    // A typed text stays in the edit field and is not added to the list, so the positions in the
    // box go on matching the lists in categories_.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setToolTip(QStringLiteral(
        "分類項目を選択して下さい。名称を自由に入力することもできます。 ※大分類→中分類→小分類の順に選択して下さい。"));
  }
  entryDescriptionMemo = new QPlainTextEdit(entriesPage);
  NamedUploadControl(entryDescriptionMemo, "Memo1");
  btSamePack = new QPushButton(QStringLiteral("小包ﾌｧｲﾙ\nと同じ"), entriesPage);
  NamedUploadControl(btSamePack, "btSamePack");
  cbCategoryAll = new QCheckBox(QStringLiteral("「分類」"), entriesPage);
  cbCommentAll = new QCheckBox(QStringLiteral("「紹介文」"), entriesPage);
  NamedUploadControl(cbCategoryAll, "cbBunruiAll"), NamedUploadControl(cbCommentAll, "cbCommentAll");
  cbReplace = new QCheckBox(QStringLiteral("差し替え"), entriesPage);
  NamedUploadControl(cbReplace, "cbSasikae");
  lbReplaceCode = new QLabel(QStringLiteral("小包コード"), entriesPage);
  NamedUploadControl(lbReplaceCode, "lbSasi");
  edReplaceCode = new QLineEdit(entriesPage);
  NamedUploadControl(edReplaceCode, "edSasiCode");
  lbReplaceIndex = new QLabel(QStringLiteral("ファイル番号"), entriesPage);
  NamedUploadControl(lbReplaceIndex, "lbSasiIndex");
  udReplaceIndex = new QSpinBox(entriesPage);
  NamedUploadControl(udReplaceIndex, "udSasiIndex");
  // The lower limit of 1 means that the number part passes the check in IsValidReplacementRef.
  udReplaceIndex->setRange(1, 100);
  btReplaceCheck = new QPushButton(QStringLiteral("差し替え確認"), entriesPage);
  NamedUploadControl(btReplaceCheck, "btSasiCheck");
  lbReplaceOK = new QLabel(QStringLiteral(" NG "), entriesPage);
  NamedUploadControl(lbReplaceOK, "lbSasiOK");
  // Step 3, the shown entry's values, in its yellow frame.
  entryFrame = new QFrame(entriesPage);
  NamedUploadControl(entryFrame, "Panel1");
  // As on the first page, the layout moves the controls created on entriesPage into the frame.
  auto* step3 = new QGridLayout(entryFrame);
  step3->addWidget(lbInfoInput, 0, 0, 1, 6);
  step3->addWidget(mainCategoryCaption, 1, 0);
  step3->addWidget(mainCategoryCombo, 1, 1);
  step3->addWidget(middleCategoryCaption, 1, 2);
  step3->addWidget(middleCategoryCombo, 1, 3);
  step3->addWidget(subCategoryCaption, 1, 4);
  step3->addWidget(subCategoryCombo, 1, 5);
  step3->addWidget(entryDescriptionMemo, 2, 0, 2, 5);
  step3->addWidget(btSamePack, 2, 5);
  auto* all = new QVBoxLayout;
  all->addWidget(new QLabel(QStringLiteral("すべて同じ："), entryFrame));
  all->addWidget(cbCategoryAll);
  all->addWidget(cbCommentAll);
  step3->addLayout(all, 3, 5);
  auto* replaceRow = new QHBoxLayout;
  // The list type is written out because the controls have different classes, from which no common
  // pointer type could be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{cbReplace, lbReplaceCode, edReplaceCode, lbReplaceIndex,
                                                    udReplaceIndex, btReplaceCheck, lbReplaceOK})
    replaceRow->addWidget(w);
  replaceRow->addStretch();
  step3->addLayout(replaceRow, 4, 0, 1, 6);
  step3->setRowStretch(2, 1);
  auto* page2 = new QGridLayout(entriesPage);
  page2->addWidget(entriesCaption, 0, 0);
  page2->addWidget(lboxTest, 1, 0);
  page2->addWidget(entryFrame, 2, 0);
  // The entry list and the frame below it share the spare height two to three.
  page2->setRowStretch(1, 2);
  page2->setRowStretch(2, 3);
  PaintFrameYellow(entryFrame);
}

void UploadWindow::BuildButtons() {
  btOK = new QPushButton(QStringLiteral("アップロード"), this);
  btClose = new QPushButton(QStringLiteral("閉じる"), this);
  NamedUploadControl(btOK, "btOK"), NamedUploadControl(btClose, "btClose");
  btOK->setMinimumSize(140, 32);
  btClose->setMinimumSize(110, 32);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btOK);
  buttons->addSpacing(16);
  buttons->addWidget(btClose);
  // Created with the dialog as its parent, this becomes the dialog's own layout; the button row is
  // nested in it below the tabs.
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(pcUp, 1);
  outer->addLayout(buttons);
}

void UploadWindow::SetToolTips() {
  edFN->setToolTip(QStringLiteral("アップロードする小包ファイルの名前です。"));
  edTestDir->setToolTip(QStringLiteral("小包ファイルが取り込まれるフォルダです。"));
  parcelDescriptionMemo->setToolTip(
      QStringLiteral("アップロードする小包ファイルにつける，簡単な紹介文を入力して下さい。"));
  cbCategoryAll->setToolTip(QStringLiteral("すべてのテストの分類を，現在表示されている分類と同じにします。"));
  cbCommentAll->setToolTip(
      QStringLiteral("すべてのテストの紹介文を，現在表示されている紹介文と同じにします。"));
  edPlayer->setToolTip(QStringLiteral(
      "アップロードするプレイヤーの名前です。空白のときは，［プレイヤー選択］ボタンでプレイヤーを選択して下さい。"));
  edPW->setToolTip(
      QStringLiteral("プレイヤーパスワード（プレイヤー選択のときに入力するパスワード）を入力して下さい。"));
  btPlayer->setToolTip(QStringLiteral("アップロードするプレイヤーを選択できます。"));
  btOK->setToolTip(QStringLiteral("アップロードを開始します。　【ｷｰﾎﾞｰﾄﾞ】<F4>"));
  btClose->setToolTip(QStringLiteral("操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  imUpOK->setToolTip(QStringLiteral(
      "ここが赤色のときは，アップロードできません。プレイヤーを選択して下さい。それでも赤いときは，NGの項目を見直して下さい。"));
  cbReplace->setToolTip(QStringLiteral(
      "一覧で選択しているテストやファイルが，ぺるもらランドですでに紹介されているものとの差し替えのときは，チェック枠を選択して下さい。"));
  edReplaceCode->setToolTip(QStringLiteral(
      "差し替えは，「小包コード□の小包ファイルの，△番目のテストを差し替えます。」という感じで行います。ここには，ぺるもらランドで紹介されている小包コード□を入力して下さい。"));
  udReplaceIndex->setToolTip(QStringLiteral(
      "差し替えは，「小包コード□の小包ファイルの，△番目のテストを差し替えます。」という感じで行います。ここには，小包ファイル中のファイル番号（〓 〓の番号）△を入力して下さい。"));
  btReplaceCheck->setToolTip(QStringLiteral(
      "小包コードとファイル番号を入力した後，このボタンをクリックして下さい。差し替えができるときは，右に”OK”と表示されます。"));
  btSamePack->setToolTip(
      QStringLiteral("選択しているファイルの紹介文を，小包ファイルの紹介文と同じにします。"));
}

void UploadWindow::ConnectControls() {
  // activated is sent only for the user's choice, not when the code sets an index. The lists can
  // therefore be refilled by FormShow and ShowUploadInfo without starting these handlers. The same
  // holds for clicked and setChecked on the check boxes below.
  connect(mainCategoryCombo, &QComboBox::activated, this, [this] { mainCategoryComboChange(); });
  connect(middleCategoryCombo, &QComboBox::activated, this, [this] { middleCategoryComboChange(); });
  connect(lboxTest, &QListWidget::itemClicked, this, [this] { lboxTestClick(); });
  connect(cbReplace, &QCheckBox::clicked, this, [this] { cbReplaceClick(); });
  connect(btSamePack, &QPushButton::clicked, this, [this] { btSamePackClick(); });
  connect(cbCommentAll, &QCheckBox::clicked, this, [this] { cbCommentAllClick(); });
  connect(cbCategoryAll, &QCheckBox::clicked, this, [this] { cbCategoryAllClick(); });
  connect(btPlayer, &QPushButton::clicked, this, [this] { btPlayerClick(); });
  connect(btReplaceCheck, &QPushButton::clicked, this, [this] { btReplaceCheckClick(); });
  connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
  connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
  // Unlike those signals, this one also comes when FormShow itself switches back to the first
  // page.
  connect(pcUp, &QTabWidget::currentChanged, this, [this] {
    if (host_.guideStep) host_.guideStep(0x80000, pcUp->currentWidget() == parcelPage ? 7 : 8);
  });
}

UploadWindow::~UploadWindow() {
  // Removed before the request is stopped, so that its end cannot call Ended on a window that is
  // being destroyed.
  exchange_.OnFinished = nullptr;
  StopRequest();
}

// --- categories -------------------------------------------------------------------------

void UploadWindow::LoadUploadCategories() {
  for (QComboBox* box : {mainCategoryCombo, middleCategoryCombo, subCategoryCombo}) box->clear();
  std::string list;
  if (!host_.settingsFolder.empty()) {
    // The file name is joined on directly, so settingsFolder has to end with its separator.
    const std::string local = host_.settingsFolder + "upload_bunrui.txt";
    // A copy from an earlier run is deleted first. If the fetch then fails, no file is found
    // below, the list stays empty and the built-in categories are used.
    QFile::remove(Q(local));
    // Fetched only when the contest can be reached without a message: a
    // program without internet starts quietly with the built-in list. The
    // list arrives as plain text and is kept scrambled like every data file
    // of the settings folder until it has been read.
    if (host_.fetchCategoryList && (!host_.contestReachable || host_.contestReachable()) &&
        host_.fetchCategoryList(local))
      WriteCryptFile(local, ReadRawFile(local));
    if (QFileInfo::exists(Q(local))) list = ReadCryptFile(local);
    // The file is needed only for the step from fetching to reading and does not stay in the
    // settings folder.
    QFile::remove(Q(local));
  }
  categories_ = ParseUploadCategories(list);
  Fill(mainCategoryCombo, categories_.Main);
  mainCategoryComboChange();
}

// A change runs down the levels: the main item decides the middle list, and the call at the end
// refills the sub list for the new middle item 0. An index of -1 empties the lower lists.
void UploadWindow::mainCategoryComboChange() {
  const int main = mainCategoryCombo->currentIndex();
  Fill(middleCategoryCombo, main < 0 ? std::vector<std::string>{} : categories_.MidItemsOf(main));
  middleCategoryComboChange();
}

// Runs after the user's choice of a middle item and as the last step of mainCategoryComboChange.
// Both indices have to be valid, because the sub items depend on the pair.
void UploadWindow::middleCategoryComboChange() {
  const int main = mainCategoryCombo->currentIndex();
  const int mid = middleCategoryCombo->currentIndex();
  Fill(subCategoryCombo,
       mid < 0 || main < 0 ? std::vector<std::string>{} : categories_.SubItemsOf(main, mid));
}

// --- showing ----------------------------------------------------------------------------

void UploadWindow::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, for instance when a minimized window is
  // restored. Running FormShow then would throw away what the user has entered.
  if (!event->spontaneous()) {
    // Centred over the main window, 16 pixels below the material manager's top.
    QWidget* main = host_.mainWindow ? host_.mainWindow() : nullptr;
    QWidget* manager = host_.materialManager ? host_.materialManager() : nullptr;
    // Starting from the present position leaves a coordinate unchanged when the window it depends
    // on is not there.
    QPoint at = pos();
    // A main window at x 100 with a width of 1000 puts a window 720 wide at x 240.
    if (main) at.setX(main->x() + (main->width() - width()) / 2);
    if (manager) at.setY(manager->y() + 16);
    move(at);
    FormShow();
  }
  QDialog::showEvent(event);
}

void UploadWindow::FormShow() {
  // The list is fetched once for the life of this window object; later showings use what
  // categories_ holds.
  if (!categoriesFetched_) {
    categoriesFetched_ = true;
    LoadUploadCategories();
  }
  // A parcel that has disappeared leaves the path empty, and btOKClick then refuses the upload.
  if (!QFileInfo::exists(Q(ParcelPath))) ParcelPath.clear();
  edFN->setText(Q(FileNameOf(ParcelPath)));
  edPlayer->setText(Player.PlayerCode == std::string(20, '0') ? QString() : Q(Player.Name));
  edPW->clear();
  lbIsPW->setVisible(PasswordRequired);
  // The size is negative when it cannot be determined, and is then shown as 0.
  const std::int64_t size = FileSizeOf(ParcelPath);
  lbClzSize->setText(Q("ｻｲｽﾞ： " + Thousands(size < 0 ? 0 : size) + " ﾊﾞｲﾄ"));
  lboxTest->clear();
  entryDescriptionMemo->clear();
  for (QComboBox* box : {mainCategoryCombo, middleCategoryCombo, subCategoryCombo}) {
    // The change handlers are not run here. ShowUploadInfo, further down, refills the middle and
    // sub lists for the first entry.
    const QSignalBlocker block(box);
    if (box->count() > 0) box->setCurrentIndex(0);
  }
  cbReplace->setChecked(false);
  cbCategoryAll->setChecked(false);
  cbCommentAll->setChecked(false);
  categoryAll_ = commentAll_ = false;
  edReplaceCode->clear();
  udReplaceIndex->setValue(1);

  static const char* kWords[] = {"テスト", "マップファイル", "ファイル"};
  // The clamp keeps the array index between 0 and 2 whatever Kind holds.
  const std::string word = kWords[std::clamp(Kind, 1, 3) - 1];
  entryFrame->setToolTip(Q("現在選択している" + word + "の説明を入力して下さい。" +
                           (Kind == 1 ? std::string() : std::string(" ※「紹介文」のみ入力できます。"))));
  entryDescriptionMemo->setToolTip(Q("選択した" + word + "につける紹介文を入力して下さい。"));
  lboxTest->setToolTip(
      Q("小包ファイルに入っている" + word + "です。" +
        (Kind == 2 ? std::string() : " ※選択した" + word + "ごとに，説明をつけることができます。")));
  const int n = static_cast<int>(RawLines.size());
  for (const std::string& line : RawLines) {
    const std::string name = FileNameOf(Field(line, 1));
    // The name must stay the first quoted part of the text, because ShowUploadInfo reads it back
    // from between the quotes.
    std::string item = "\"" + name + "\"";
    if (Kind == 1)
      item += "  ●問題数=全" + Field(line, 2) + ",回答" + Field(line, 3) +
              " ●素材ファイル数(画像=" + Field(line, 5) + ", 音声=" + Field(line, 6) +
              ", ふりがな=" + Field(line, 4) + ") ●Status=" + Field(line, 8);
    else if (Kind == 2)
      item += "  画像数(地図=" + Field(line, 2) + ", 旅行地+宝物=" + Field(line, 5) + ")";
    lboxTest->addItem(Q(item));
  }
  if (Kind == 1)
    entriesCaption->setText(Q("■ 入っているファイル（テスト） （テスト数=" + std::to_string(n) + "）"));
  else if (Kind == 2)
    entriesCaption->setText(
        Q("■ 入っているファイル（マップファイル） （マップファイル数=" + std::to_string(n) + "）"));
  else
    entriesCaption->setText(Q("■ 入っているファイル（画像と音声） （ファイル数=" + std::to_string(n) + "）"));
  cbCategoryAll->setVisible(Kind == 1);
  cbCommentAll->setVisible(true);
  // The folder of the first entry is shown as the target of the whole parcel.
  edTestDir->setText(RawLines.empty() ? QString() : Q(ScreenPath(FolderOf(Field(RawLines[0], 1)))));
  DrawUploadReadiness();
  // Setting the row does not send itemClicked, so lboxTestClick does not run and cannot store the
  // cleared controls into entries of the previous parcel.
  if (lboxTest->count() > 0) lboxTest->setCurrentRow(0);

  // Each entry starts with the texts of the first list items. btOKClick later compares these texts
  // with the placeholder to find tests without a category.
  UploadInfo fresh;
  fresh.MainCategoryText = mainCategoryCombo->itemText(0).toStdString();
  fresh.MidCategoryText = middleCategoryCombo->itemText(0).toStdString();
  fresh.SubCategoryText = subCategoryCombo->itemText(0).toStdString();
  // One entry per raw line, so the same index serves lboxTest, infos_ and RawLines.
  infos_.assign(RawLines.size(), fresh);
  // The value -1 stands for no entry; the methods that use shown_ as an index test for it.
  shown_ = RawLines.empty() ? -1 : 0;
  ShowUploadInfo(shown_);
  pcUp->setCurrentWidget(parcelPage);
}

void UploadWindow::DrawUploadReadiness() {
  // Without the callback the state is 2, which is shown as unknown and does not allow an upload.
  const int state = host_.contestState ? host_.contestState() : 2;
  const char* stateText = state == 0 ? "ＯＫ" : state == 1 ? "ＮＧ" : "不明";
  const QString text = Q(std::string("【全国大会】参加コードの登録…") + stateText + "，プレイヤーの登録…" +
                         (PlayerFlag ? "ＯＫ" : "ＮＧ"));
  QFont font = this->font();
  font.setPointSize(11);
  const QFontMetrics metrics(font);
  // The picture is as wide as the label or, if that is more, as the text with its margin. A text
  // 100 wide with a line height of 20 needs at least 124 by 42 pixels, and the coloured box inside
  // it measures 118 by 36.
  QPixmap picture(std::max(imUpOK->width(), metrics.horizontalAdvance(text) + 24), 2 * metrics.height() + 2);
  // A new pixmap has undefined content, so it is filled before anything is drawn.
  picture.fill(palette().color(QPalette::Window));
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // Green needs both conditions, the same two that btOKClick tests before it uploads.
  const QColor colour = state == 0 && PlayerFlag ? QColor(Qt::green) : QColor(Qt::magenta);
  p.setPen(colour);
  p.setBrush(colour);
  p.drawRoundedRect(QRect(0, 2, metrics.horizontalAdvance(text) + 18, 2 * metrics.height() - 4), 3, 3);
  p.setPen(Qt::black);
  p.setFont(font);
  p.drawText(8, 7 + metrics.ascent(), text);
  // The painting is finished before the picture goes to the label.
  p.end();
  imUpOK->setPixmap(picture);
}

// --- entries ----------------------------------------------------------------------------

void UploadWindow::StoreUploadInfo(int index, bool categories, bool replacement, bool description) {
  // An index outside the entries is ignored, so callers may pass shown_ even when the parcel has
  // none. The index need not be the shown entry: the values come from the controls in any case,
  // and cbCategoryAllClick uses that to copy them to all entries. The three switches choose which
  // groups of values are written.
  if (index < 0 || index >= static_cast<int>(infos_.size())) return;
  UploadInfo& info = infos_[static_cast<std::size_t>(index)];
  if (categories) {
    // A text typed over the list is kept with the index -1.
    auto read = [](QComboBox* box, int& itemIndex, std::string& text) {
      text = box->currentText().toStdString();
      // If item 3 was chosen and its text then edited, the box may still report 3, but the texts
      // differ and -1 is stored.
      itemIndex = box->currentIndex() >= 0 && box->itemText(box->currentIndex()) == box->currentText()
                      ? box->currentIndex()
                      : -1;
    };
    read(mainCategoryCombo, info.MainCategoryIndex, info.MainCategoryText);
    read(middleCategoryCombo, info.MidCategoryIndex, info.MidCategoryText);
    read(subCategoryCombo, info.SubCategoryIndex, info.SubCategoryText);
  }
  if (replacement) {
    info.Replace = cbReplace->isChecked();
    info.ReplaceParcelCode = edReplaceCode->text().trimmed().toStdString();
    info.ReplaceFileNumber = udReplaceIndex->value();
  }
  // The edit box separates lines with "\n" alone, while the stored description uses CR LF.
  // ShowUploadInfo converts it back.
  if (description)
    info.Description =
        entryDescriptionMemo->toPlainText().replace(u'\n', QStringLiteral("\r\n")).toStdString();
}

void UploadWindow::ShowUploadInfo(int index) {
  // Without a valid entry only the heading changes; the controls keep what they show.
  if (index < 0 || index >= static_cast<int>(infos_.size())) {
    static const char* kTitles[] = {"■ テストの説明", "■ マップファイルの説明", "■ ファイルの説明"};
    lbInfoInput->setText(Q(kTitles[std::clamp(Kind, 1, 3) - 1]));
    return;
  }
  // Section 1 between the quotes is the file name that FormShow put into the list item.
  const QString item = lboxTest->item(index)->text();
  lbInfoInput->setText(u'"' + item.section(u'"', 1, 1) + u'"' + QStringLiteral(" につける説明"));
  UploadInfo& info = infos_[static_cast<std::size_t>(index)];
  // Other kinds have no categories of their own: the indices go back to the first items and the
  // boxes are disabled at the end.
  if (Kind != 1) info.MainCategoryIndex = info.MidCategoryIndex = info.SubCategoryIndex = 0;
  // Each list holds the items of the level above, so that the shown texts are
  // the entry's own.
  auto show = [](QComboBox* box, int itemIndex, const std::string& text) {
    const QSignalBlocker block(box);
    // An index that does not fit the list, such as the -1 of a typed text, puts the stored text
    // into the edit field instead.
    if (itemIndex >= 0 && itemIndex < box->count())
      box->setCurrentIndex(itemIndex);
    else
      box->setEditText(Q(text));
  };
  // The lists have to be refilled before the indices are set, since an index has a meaning only in
  // the list of its own parent item. A typed main category has the index -1 and uses the lists of
  // item 0.
  Fill(middleCategoryCombo, categories_.MidItemsOf(std::max(0, info.MainCategoryIndex)));
  Fill(subCategoryCombo,
       categories_.SubItemsOf(std::max(0, info.MainCategoryIndex), std::max(0, info.MidCategoryIndex)));
  show(mainCategoryCombo, info.MainCategoryIndex, info.MainCategoryText);
  show(middleCategoryCombo, info.MidCategoryIndex, info.MidCategoryText);
  show(subCategoryCombo, info.SubCategoryIndex, info.SubCategoryText);
  entryDescriptionMemo->setPlainText(
      Q(info.Description).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  cbReplace->setChecked(info.Replace);
  edReplaceCode->setText(Q(info.ReplaceParcelCode).trimmed());
  udReplaceIndex->setValue(info.ReplaceFileNumber);
  // Adjusts the visibility to the box just set; setChecked does not send clicked. When the box is
  // off, the method clears the confirmation of the entry at shown_, so shown_ must already be the
  // index shown here.
  cbReplaceClick();
  // Comes after cbReplaceClick, which may have cleared the confirmation read here.
  SetReplaceOK(!info.ReplaceConfirmation.empty());
  for (QWidget* w :
       std::initializer_list<QWidget*>{mainCategoryCombo, middleCategoryCombo, subCategoryCombo,
                                       mainCategoryCaption, middleCategoryCaption, subCategoryCaption})
    w->setEnabled(Kind == 1);
}

void UploadWindow::lboxTestClick() {
  // The controls still hold the previous entry, so they are stored under the old shown_ before it
  // moves to the clicked row.
  StoreUploadInfo(shown_, true, true, true);
  shown_ = lboxTest->currentRow();
  ShowUploadInfo(shown_);
}

void UploadWindow::SetReplaceOK(bool ok) {
  lbReplaceOK->setText(ok ? QStringLiteral(" OK ") : QStringLiteral(" NG "));
  lbReplaceOK->setStyleSheet(ok ? QStringLiteral("background-color: lime;")
                                : QStringLiteral("background-color: fuchsia;"));
}

void UploadWindow::cbReplaceClick() {
  const bool on = cbReplace->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{lbReplaceCode, edReplaceCode, lbReplaceIndex,
                                                    udReplaceIndex, btReplaceCheck, lbReplaceOK})
    w->setVisible(on);
  // Switching the replacement off drops the entry's confirmation. After switching it on again, the
  // check has to be repeated before an upload is accepted.
  if (!on && shown_ >= 0 && shown_ < static_cast<int>(infos_.size())) {
    infos_[static_cast<std::size_t>(shown_)].ReplaceConfirmation.clear();
    SetReplaceOK(false);
  }
}

// Changes the edit box only; the entry itself takes the text over at the next StoreUploadInfo.
void UploadWindow::btSamePackClick() {
  entryDescriptionMemo->setPlainText(parcelDescriptionMemo->toPlainText());
}

// The text is copied to all entries once, at the moment of the answer. An entry edited afterwards
// keeps its own description.
void UploadWindow::cbCommentAllClick() {
  if (cbCommentAll->isChecked()) {
    const MsgResult answer =
        ShowMessage(MsgKind::Confirmation,
                    "すべてのテストの紹介文を，現在表示されている紹介文と同じにします。いいですか。",
                    MsgButtons::YesNo, Beep::Warning);
    if (answer == MsgResult::Yes) {
      for (UploadInfo& info : infos_)
        info.Description =
            entryDescriptionMemo->toPlainText().replace(u'\n', QStringLiteral("\r\n")).toStdString();
    } else if (answer == MsgResult::No) {
      cbCommentAll->setChecked(false);
    } else {
      // Any answer other than Yes or No puts the box back to its state before the click, which
      // commentAll_ remembers.
      cbCommentAll->setChecked(commentAll_);
    }
  }
  commentAll_ = cbCommentAll->isChecked();
}

void UploadWindow::cbCategoryAllClick() {
  if (cbCategoryAll->isChecked()) {
    // All three levels must be filled with something other than the placeholder before they may be
    // copied to the other entries.
    for (auto [box, label] : {std::pair{mainCategoryCombo, mainCategoryCaption},
                              std::pair{middleCategoryCombo, middleCategoryCaption},
                              std::pair{subCategoryCombo, subCategoryCaption}}) {
      const QString text = box->currentText().trimmed();
      if (text.isEmpty() || text == QString::fromUtf8(kNoCategory)) {
        ShowNotice("「" + label->text().toStdString() + "」を指定して下さい。");
        return;
      }
    }
    const MsgResult answer = ShowMessage(
        MsgKind::Confirmation, "すべてのテストの分類を，現在表示されている分類と同じにします。いいですか。",
        MsgButtons::YesNo, Beep::Warning);
    if (answer == MsgResult::Yes) {
      const int shown = shown_;
      // StoreUploadInfo reads the boxes on each call, so every entry receives the shown
      // categories, typed texts with their -1 included. Replacements and descriptions are left
      // alone.
      for (int i = 0; i < static_cast<int>(infos_.size()); ++i) StoreUploadInfo(i, true, false, false);
      shown_ = shown;
    } else if (answer == MsgResult::No) {
      cbCategoryAll->setChecked(false);
    } else {
      cbCategoryAll->setChecked(categoryAll_);
    }
  }
  categoryAll_ = cbCategoryAll->isChecked();
}

void UploadWindow::btPlayerClick() {
  if (!host_.choosePlayer) return;
  const std::optional<User> chosen = host_.choosePlayer();
  // A cancelled choice leaves the player, the password field and the flag as they were.
  if (!chosen) return;
  Player = *chosen;
  edPlayer->setText(Q(Player.Name));
  // Fills in the password of the chosen player, so the comparison in btOKClick succeeds without
  // typing.
  edPW->setText(Q(Player.PassWord));
  // Without the callback the player counts as not registered. The flag is half of the readiness
  // display, which is therefore redrawn.
  PlayerFlag = host_.playerRegistered && host_.playerRegistered(Player);
  DrawUploadReadiness();
}

// --- requests ---------------------------------------------------------------------------

void UploadWindow::StopRequest() {
  // Called before each new request and from the destructor, so it has to cope with there being no
  // progress window.
  exchange_.StopRequest();
  if (progress_) delete progress_.data();
  progress_ = nullptr;
}

// The caller creates the progress window first; this method and Ended remove it again. body is
// called by exchange_ to make the content, and an empty optional from it gives the request up.
void UploadWindow::StartRequest(RequestKind kind, const std::string& path,
                                std::function<std::optional<std::string>()> body) {
  kind_ = kind;
  // The settings are read anew for each request, so a change made in the meantime takes effect.
  const WebServiceConfig service = host_.service ? host_.service() : WebServiceConfig{};
  exchange_.ApplyConfig(service);
  const ServiceEndpoint endpoint = ServiceEndpointFromHomePage(service.homePage);
  // An unusable home page gives the user the same message as a host that was not found. The
  // progress window is closed and kind_ reset first, so no half-started request remains.
  if (!endpoint.valid) {
    StopRequest();
    kind_ = RequestKind::None;
    ShowNotice(SocketErrorMessage(exchange_.Policy(), TcpError(wsa::kHostNotFound).Message));
    return;
  }
  // body is captured by value because the callback can outlive this call.
  exchange_.StartRequest(endpoint, path, [this, body]() -> std::optional<std::string> {
    std::optional<std::string> made = body();
    // A refused body ends the request here: nothing was sent.
    if (!made) {
      if (progress_) delete progress_.data();
      progress_ = nullptr;
      kind_ = RequestKind::None;
    }
    return made;
  });
}

void UploadWindow::Ended() {
  if (progress_) delete progress_.data();
  progress_ = nullptr;
  // The kind is copied and reset before the reply is handled. The messages below run their own
  // event loop, and by then the window must already count as idle.
  const RequestKind kind = kind_;
  kind_ = RequestKind::None;
  switch (exchange_.CurrentOutcome()) {
    case WebServiceExchange::Outcome::Done: {
      // The service answers in Shift-JIS, while the rest of the window works with UTF-8.
      const std::string data = Cp932ToUtf8(exchange_.ReplyData());
      if (kind == RequestKind::ReplacementCheck) {
        // The first TAB item of the reply is the confirmation; if it is empty, no matching file
        // was found. It is kept in the entry because UploadBody later writes it into the parcel.
        const std::string confirmation = Q(Field(data, 0)).trimmed().toStdString();
        if (shown_ >= 0 && shown_ < static_cast<int>(infos_.size()))
          infos_[static_cast<std::size_t>(shown_)].ReplaceConfirmation = confirmation;
        SetReplaceOK(!confirmation.empty());
        if (!confirmation.empty())
          ShowMessage(
              MsgKind::Confirmation,
              "差し替えの確認ができました。\r\n\r\n差し替えの設定は，小包ファイルをアップロードするときに，小包ファイルに記録されます。\r\n\r\n※差し替えをキャンセルするときは，［差し替え］のチェック枠を未選択に戻して下さい。");
        else
          ShowNotice("差し替えをするテストが見つかりませんでした。");
      } else if (kind == RequestKind::Upload) {
        HandleUploadReply(data);
      }
      break;
    }
    case WebServiceExchange::Outcome::ServiceError:
    case WebServiceExchange::Outcome::HttpError:
    case WebServiceExchange::Outcome::SocketError:
      ShowNotice(exchange_.ErrorText());
      break;
    // The remaining outcomes close the progress window without a message.
    default:
      break;
  }
}

void UploadWindow::btReplaceCheckClick() {
  // Stores only the replacement values, leaving the entry's categories and description untouched.
  StoreUploadInfo(shown_, false, true, false);
  const std::string code = edReplaceCode->text().toStdString();
  const std::string number = std::to_string(udReplaceIndex->value());
  if (!IsValidReplacementRef(code, number)) {
    ShowNotice("「小包コード」または「ファイル番号」の書式がまちがっています。");
    return;
  }
  StopRequest();
  // Created after StopRequest, which would delete it.
  progress_ = new ProgressWindow(nullptr);
  progress_->setWindowTitle(windowTitle());
  progress_->Title = QStringLiteral("テストコードを確認中");
  progress_->StartProgressBar(true);
  const WebServiceConfig service = host_.service ? host_.service() : WebServiceConfig{};
  WireFields fields = {{"sasicode", code},
                       {"sasiindex", number},
                       {"sasiplayer", Player.Name},
                       {"sasiplayercode", Player.PlayerCode},
                       {"pw", service.uploadAccessValue},
                       {"ver", service.version}};
  // Only the values are converted; the field names are plain ASCII and are the same in both
  // encodings.
  for (auto& f : fields) f.second = Utf8ToCp932(f.second);
  // This body is small and complete now, so the callback only returns a copy. The upload's body,
  // in contrast, is built inside its callback.
  const std::string body = BuildFormBody(exchange_.Boundary(), fields);
  StartRequest(RequestKind::ReplacementCheck, kCheckScript,
               [body] { return std::optional<std::string>(body); });
}

void UploadWindow::btOKClick() {
  // The edits in the visible controls have not reached infos_ yet, and the checks below read
  // infos_.
  StoreUploadInfo(shown_, true, true, true);
  if (ParcelPath.empty() || !QFileInfo::exists(Q(ParcelPath))) {
    ShowNotice("［小包ファイル］が見つかりません。");
    edFN->setFocus();
    return;
  }
  // Only tests need categories. The first missing one stops the upload and is reported with its
  // entry number, counted from 1, and its level.
  if (Kind == 1)
    for (std::size_t n = 0; n < infos_.size(); ++n) {
      const UploadInfo& info = infos_[n];
      const std::string texts[] = {info.MainCategoryText, info.MidCategoryText, info.SubCategoryText};
      for (int level = 0; level < 3; ++level)
        if (texts[level] == kNoCategory) {
          ShowNotice(MissingCategoryMessage(static_cast<int>(n) + 1, level));
          return;
        }
    }
  if (edPlayer->text().trimmed().isEmpty()) {
    ShowNotice("［プレイヤー名］を選択して下さい。\r\n\r\n※［プレイヤー選択］ボタンで選択できます。");
    btPlayer->setFocus();
    return;
  }
  const User current = host_.currentUser ? host_.currentUser() : User{};
  if (!current.PassWord.empty() && edPW->text().trimmed().isEmpty()) {
    ShowNotice("［パスワード］を入力して下さい。");
    edPW->setFocus();
    return;
  }
  // The comparison is exact, blanks included. A player without a password passes with an empty
  // field.
  if (edPW->text().toStdString() != Player.PassWord) {
    ShowNotice("プレイヤーパスワードがまちがっています。");
    edPW->clear();
    edPW->setFocus();
    return;
  }
  // Without the callback the state counts as 2, so the upload is refused.
  if ((host_.contestState ? host_.contestState() : 2) != 0) {
    ShowNotice(
        "参加コードがまちがっています。\r\n\r\n※［環境設定］-［その他］ページで，正しい［参加コード］を入力して下さい。\r\n\r\n　全国大会の参加コードをまだ取得していない場合は，\r\n　［環境設定］-［その他］ページの［全国大会に新しく参加］を実行して下さい。");
    return;
  }
  if (!PlayerFlag) {
    ShowNotice(
        "アップロードするプレイヤーが，全国大会に登録されていません。\r\n\r\n※メインモードで，アップロードするプレイヤーを［プレイヤー選択］して，\r\n　［全国大会］-［全国大会の登録］でプレイヤーを全国大会に登録して下さい。");
    return;
  }
  // A ticked replacement must have been confirmed by the service; a confirmation exists only after
  // a successful check.
  for (std::size_t n = 0; n < infos_.size(); ++n)
    if (infos_[n].Replace && infos_[n].ReplaceConfirmation.empty()) {
      ShowNotice(
          std::to_string(n + 1) +
          " 番目のテストの差し替え確認ができていません。\r\n\r\n※差し替えをキャンセルするときは，一覧でテストを選択して，\r\n"
          "［差し替え］のチェック枠を未選択に戻して下さい。");
      return;
    }
  // The texts are tidied only after all the checks have passed, and before the question, so the
  // user sees what will be sent.
  for (UploadInfo& info : infos_) info.Description = RemoveEmptyDescriptionLines(info.Description);
  parcelDescriptionMemo->setPlainText(
      Q(RemoveEmptyDescriptionLines(parcelDescriptionMemo->toPlainText().toStdString()))
          .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // The shown description is reloaded from its entry. Otherwise the next StoreUploadInfo would
  // write the untidied text back.
  if (shown_ >= 0 && shown_ < static_cast<int>(infos_.size()))
    entryDescriptionMemo->setPlainText(Q(infos_[static_cast<std::size_t>(shown_)].Description)
                                           .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  if (!AskYesNo(
          "小包ファイルをアップロードします。いいですか。\r\n\r\n※アップロードの途中でキャンセルすることはできません。"))
    return;
  StopRequest();
  progress_ = new ProgressWindow(nullptr);
  progress_->setWindowTitle(windowTitle());
  progress_->Title = QStringLiteral("アップロード中");
  progress_->SendClient = &exchange_.Client();
  // The total is the size of the parcel file as it is before replacements are recorded, without
  // the form fields around it.
  progress_->SendTotal = FileSizeOf(ParcelPath);
  progress_->StartProgressBar(true);
  // The body is not made here: exchange_ calls UploadBody, so the parcel file is changed only once
  // the request has got that far.
  StartRequest(RequestKind::Upload, kUploadScript, [this] { return UploadBody(); });
}

// Returns the complete form body, or nothing after a refusal, which StartRequest takes as the end
// of the request. The steps depend on their order: test the file's mark, record the replacements,
// read the changed file, then assemble the fields around its bytes.
std::optional<std::string> UploadWindow::UploadBody() {
  // The confirmed replacements go into the parcel first; a parcel that cannot
  // take them is not sent.
  {
    // The surrounding block closes the file before RecordParcelReplacements works on it.
    QFile file(Q(ParcelPath));
    if (!file.open(QIODevice::ReadOnly) || !IsParcelMagic(file.read(8).toStdString())) {
      ShowNotice("内部コードが不正です。");
      return std::nullopt;
    }
  }
  std::vector<std::string> confirmations;
  // There is one text per entry, empty for entries without a replacement, so the positions go on
  // matching the files in the parcel.
  for (const UploadInfo& info : infos_)
    confirmations.push_back(info.Replace ? info.ReplaceConfirmation : std::string());
  if (!RecordParcelReplacements(ParcelPath, confirmations)) {
    ShowMessage(MsgKind::Warning, "差し替え処理に失敗したため，アップロードできませんでした。");
    return std::nullopt;
  }
  // The file is read after the replacements were recorded, so the bytes sent contain them.
  // LoadParcelBytes handles events in its loop, and Ended may have set kind_ to None meanwhile,
  // which the next test catches.
  const std::int64_t size = LoadParcelBytes(ParcelPath);
  // The request may have ended while the parcel was read.
  if (kind_ != RequestKind::Upload) return std::nullopt;
  if (size < 0) {
    ShowMessage(MsgKind::Warning, "差し替え処理に失敗したため，アップロードできませんでした。");
    return std::nullopt;
  }
  const std::string& bytes = parcelBytes_;
  // The size is shown again because recording the replacements may have changed it.
  lbClzSize->setText(Q("ｻｲｽﾞ： " + Thousands(size) + " ﾊﾞｲﾄ"));

  const WebServiceConfig service = host_.service ? host_.service() : WebServiceConfig{};
  WireFields fields;
  // Each field needs both an entry and its raw line, so the shorter list sets the limit.
  for (std::size_t i = 0; i < infos_.size() && i < RawLines.size(); ++i) {
    const UploadInfo& info = infos_[i];
    // Every confirmed replacement travels with its code and number, as the
    // parcel now carries them.
    const bool confirmed = info.Replace && !info.ReplaceConfirmation.empty();
    fields.emplace_back(
        "testinfo" + std::to_string(i),
        UploadTestInfo(RawLines[i], info.MainCategoryText, info.MidCategoryText, info.SubCategoryText,
                       confirmed ? info.ReplaceParcelCode : std::string(),
                       confirmed ? info.ReplaceFileNumber : 0, info.Description));
  }
  // The three uploadinfo fields describe the first entry only. A typed category has the index -1
  // and is sent as "0", while its text travels in the testinfo field.
  const UploadInfo first = infos_.empty() ? UploadInfo{} : infos_.front();
  // The player's own value comes first; the host is asked only if it is empty. Without a callback
  // the empty value is sent.
  auto orElse = [](const std::string& a, const std::function<std::string()>& b) {
    return !a.empty() || !b ? a : b();
  };
  const WireFields rest = {
      {"clzsyoukai",
       EscapeWebText(
           parcelDescriptionMemo->toPlainText().replace(u'\n', QStringLiteral("\r\n")).toStdString())},
      {"wuxa", "0"},
      {"clzname", FileNameOf(ParcelPath)},
      {"testcount", std::to_string(infos_.size())},
      {"playername", Player.Name},
      {"playerpw", Player.PassWord},
      {"playercode", Player.PlayerCode},
      {"playerteamcode", Player.TeamCode},
      {"playerteamname", Player.TeamName},
      {"playerschcode", Player.SchCode},
      {"playerschname", Player.SchName},
      {"mail", orElse(Player.Mail, host_.mailSetting)},
      {"pelmocode", orElse(Player.PelmoCode, host_.installContestCode)},
      {"mac", host_.macAddress ? host_.macAddress() : std::string()},
      {"zencode", orElse(Player.ContestCode, host_.participationCode)},
      {"pw", service.uploadAccessValue},
      {"ver", service.version},
      {"uploadkind", std::to_string(Kind)},
      {"uploadinfo1", std::string(1, CategoryIndexChar(first.MainCategoryIndex))},
      {"uploadinfo2", std::string(1, CategoryIndexChar(first.MidCategoryIndex))},
      {"uploadinfo3", std::string(1, CategoryIndexChar(first.SubCategoryIndex))},
      {"clzsize", std::to_string(bytes.size())},
      {"ispw", PasswordRequired ? "1" : "0"}};
  fields.insert(fields.end(), rest.begin(), rest.end());
  std::string body;
  const std::string& boundary = exchange_.Boundary();
  // The texts are converted to Shift-JIS part by part. The parcel's bytes are added unconverted
  // below, since any conversion would damage them.
  for (const auto& [name, value] : fields) body += MakeFormDataPart(boundary, name, Utf8ToCp932(value));
  body += MakeFilePart(boundary, Utf8ToCp932(FileNameOf(ParcelPath)), bytes);
  body += FormClosingLine(boundary);
  // bytes refers to this same buffer, so it may be cleared only after the file part has been
  // built.
  parcelBytes_.clear();
  return body;
}

// Fills parcelBytes_ and returns its length, or -1 if the file cannot be opened or read to its
// end. An empty file gives 0.
std::int64_t UploadWindow::LoadParcelBytes(const std::string& path) {
  parcelBytes_.clear();
  QFile file(Q(path));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  // Events are handled after each piece: a file of 1000 bytes takes four reads with data, and a
  // fifth that returns 0 ends the loop.
  char piece[256];
  for (;;) {
    const qint64 n = file.read(piece, sizeof piece);
    // A parcel that cannot be read to its end is not sent cut short.
    if (n < 0) {
      parcelBytes_.clear();
      return -1;
    }
    if (n == 0) break;
    parcelBytes_.append(piece, static_cast<std::size_t>(n));
    // The progress window keeps drawing while a large parcel is read; the
    // user's keys and clicks wait until the upload is under way.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  return static_cast<std::int64_t>(parcelBytes_.size());
}

// The first character of the reply is the result and the rest is the message: "0Done" is an
// accepted upload that shows "Done".
void UploadWindow::HandleUploadReply(const std::string& data) {
  const bool accepted = !data.empty() && data[0] == '0';
  // Only an accepted upload marks the packed tests as uploaded.
  if (accepted && Kind == 1)
    for (const std::string& line : RawLines) {
      // The raw line holds the path with "\" relative to the program folder, so the separators are
      // changed before the two are joined.
      std::string path = Field(line, 1);
      for (char& c : path)
        if (c == '\\') c = '/';
      SetTestStatusBits(host_.programFolder + "/" + path, 0x0008);
    }
  // An empty reply counts as refused. It is tested here because substr(1) on an empty text would
  // throw.
  const std::string message = data.empty() ? std::string() : data.substr(1);
  if (accepted)
    ShowMessage(MsgKind::Information, message);
  else
    ShowNotice(message);
}

// --- keys -------------------------------------------------------------------------------

void UploadWindow::keyPressEvent(QKeyEvent* event) {
  // QDialog acts on keys such as Esc and Enter itself, so it gets only the keys that
  // ParcelWindowKeyPress has not used.
  if (!ParcelWindowKeyPress(*this, event, btOK, btClose, host_.showHelp)) QDialog::keyPressEvent(event);
}

void UploadWindow::keyReleaseEvent(QKeyEvent* event) {
  // The host sees the key first, and the dialog still receives it afterwards.
  if (host_.mainKeyUp) host_.mainKeyUp(event);
  QDialog::keyReleaseEvent(event);
}

}  // namespace pm
