#include "testselect/TestSelectionWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedLayout>
#include <QTextOption>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/text/QtText.h"
#include "players/ClassNames.h"
#include "testrun/RecordFile.h"
#include "testrun/TestInfo.h"
#include "testselect/TestSelectPaths.h"
#include "testselect/WatchListWindow.h"

namespace pm {

namespace {

constexpr int kPathRole = Qt::UserRole + 1;
const QColor kWarningColour(0xFF, 0xA0, 0xA0);  // 0xA0A0FF in blue-green-red order

bool SamePath(const std::string& a, const std::string& b) {
  return QDir::cleanPath(Q(a)).compare(QDir::cleanPath(Q(b)), Qt::CaseInsensitive) == 0;
}

bool Inside(const std::string& folder, const std::string& path) {
  const QString f = QDir::cleanPath(Q(folder)), p = QDir::cleanPath(Q(path));
  return p.compare(f, Qt::CaseInsensitive) == 0 || p.startsWith(f + "/", Qt::CaseInsensitive);
}

void SetBase(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, colour);
  w->setPalette(p);
}

}  // namespace

// ---------------------------------------------------------------------------
// Window-free rules.

std::string ContestNoticeFor(const std::string& folder, const std::string& contestFolder, bool playerChosen,
                             bool participation, int contestState, int playerContestState) {
  if (!playerChosen || contestFolder.empty() || !Inside(contestFolder, folder + "/")) return {};
  if (!participation)
    return "全国大会に参加しない設定になっているので，\r\nテストの結果は全国大会に反映されません。\r\n\r\n※参加の設定は環境設定で変更できます。\r\nくわしくはヘルプまたは操作案内をご覧下さい。";
  if (contestState != 0)
    return "全国大会の参加コード登録ができていないため，\r\nテストの結果は全国大会に反映されません。\r\n\r\n※登録の手順について，くわしくはヘルプまたは操作案内をご覧下さい。";
  if (playerContestState != 0)
    return "全国大会のプレイヤー登録ができていないため，\r\nテストの結果は全国大会に反映されません。\r\n\r\n※登録の手順について，くわしくはヘルプまたは操作案内をご覧下さい。";
  return {};
}

// ---------------------------------------------------------------------------
// Creation.

TestSelectionWindow::TestSelectionWindow(TestSelectionHost host, QWidget* parent)
    : QDialog(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("TForm2"));
  setWindowTitle(QStringLiteral("テスト選択"));
  setModal(true);
  BuildControls();
  // 1. The layout's size; the smallest size the window may take.
  resize(762, 586);
  setMinimumSize(460, 440);
  // 2.
  if (!host_.testsFolder.empty()) QDir().mkpath(Q(host_.testsFolder));
  // 4.
  SetHints();
  // 5.
  Tokkun = MakeTokkunTable(GradeNames());
  BuildSpecialTrainingMenu();
  // 6. The fixed entries (the loader's parked entries come through
  // SetWatchEntries).
  SetWatchEntries({});
  root_ = host_.testsFolder;
}

TestSelectionWindow::~TestSelectionWindow() = default;

void TestSelectionWindow::BuildControls() {
  auto make = [this](auto* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
  };
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->setSpacing(6);

  // The chosen test: name, counts, rule, date and parcel history.
  auto* row1 = new QHBoxLayout;
  row1->addWidget(new QLabel(QStringLiteral("選択テスト名")));
  chosenTestNameEdit = make(new QLineEdit, "Edit1");
  chosenTestNameEdit->setReadOnly(true);
  row1->addWidget(chosenTestNameEdit, 1);
  row1->addSpacing(8);
  row1->addWidget(new QLabel(QStringLiteral("問題数")));
  questionCountEdit = make(new QLineEdit, "Edit2");
  answerableCountEdit = make(new QLineEdit, "Edit3");
  for (QLineEdit* e : {questionCountEdit, answerableCountEdit}) {
    e->setReadOnly(true);
    e->setFixedWidth(56);
    e->setAlignment(Qt::AlignRight);
  }
  row1->addWidget(questionCountEdit);
  row1->addWidget(new QLabel(QStringLiteral("／")));
  row1->addWidget(answerableCountEdit);
  outer->addLayout(row1);

  auto* row2 = new QHBoxLayout;
  auto* ruleLabel = new QLabel(QStringLiteral("ルール"));
  row2->addWidget(ruleLabel);
  edTestRule = make(new QLineEdit, "edTestRule");
  edTestRule->setReadOnly(true);
  SetBase(edTestRule, palette().color(QPalette::Button));
  row2->addWidget(edTestRule, 1);
  outer->addLayout(row2);

  auto* row3 = new QHBoxLayout;
  row3->addWidget(new QLabel(QStringLiteral("(更新日)")));
  lbTestUpdate = make(new QLabel, "lbTestUpdate");
  lbTestUpdate->setMinimumWidth(80);
  row3->addWidget(lbTestUpdate);
  row3->addSpacing(16);
  auto* packLabel = make(new QLabel(QStringLiteral("(小包情報)")), "lbPackInfoTitle");
  row3->addWidget(packLabel);
  lbPackInfo = make(new QLabel, "lbPackInfo");
  row3->addWidget(lbPackInfo, 1);
  outer->addLayout(row3);

  // The folder panel and the test list.
  Splitter1 = make(new QSplitter(Qt::Horizontal), "Splitter1");
  Splitter1->setChildrenCollapsible(false);
  auto* folderPanel = make(new QWidget, "pnFolder");
  folderPanel->setMinimumWidth(100);
  auto* left = new QVBoxLayout(folderPanel);
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(4);
  left->addWidget(new QLabel(QStringLiteral("注目リスト・フォルダ一覧")));
  auto* watchHolder = new QWidget;
  watchHolder->setFixedHeight(26);
  // The banner lies exactly over the watch list.
  auto* stack = new QStackedLayout(watchHolder);
  stack->setStackingMode(QStackedLayout::StackAll);
  stack->setContentsMargins(0, 0, 0, 0);
  cobTyuumoku = make(new QComboBox(watchHolder), "cobTyuumoku");
  cobTyuumoku->setMaxVisibleItems(15);
  memoTokkunTitle = make(new QPlainTextEdit(watchHolder), "memoTokkunTitle");
  memoTokkunTitle->setReadOnly(true);
  memoTokkunTitle->setPlainText(QStringLiteral("★★★ 特訓テスト実施中 ★★★"));
  memoTokkunTitle->setStyleSheet(QStringLiteral(
      "QPlainTextEdit { color: white; background: #D01818; font-weight: bold; border: 1px solid #800000; }"));
  memoTokkunTitle->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memoTokkunTitle->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memoTokkunTitle->document()->setDocumentMargin(2);
  memoTokkunTitle->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
  memoTokkunTitle->setFocusPolicy(Qt::NoFocus);
  stack->addWidget(cobTyuumoku);
  stack->addWidget(memoTokkunTitle);
  memoTokkunTitle->hide();
  left->addWidget(watchHolder);
  ftvTestFolder = make(new QTreeWidget, "ftvTestFolder");
  ftvTestFolder->setHeaderHidden(true);
  ftvTestFolder->setRootIsDecorated(true);
  ftvTestFolder->setContextMenuPolicy(Qt::NoContextMenu);
  left->addWidget(ftvTestFolder, 1);
  cbSozaiCheck = make(new QCheckBox(QStringLiteral("素材チェック")), "cbSozaiCheck");
  left->addWidget(cbSozaiCheck);
  auto* listPanel = make(new QWidget, "pnList");
  listPanel->setMinimumWidth(100);
  auto* right = new QVBoxLayout(listPanel);
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(4);
  right->addWidget(new QLabel(QStringLiteral("テスト一覧")));
  flb1 = make(new QListWidget, "flb1");
  flb1->setAttribute(Qt::WA_InputMethodEnabled, false);
  flb1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  right->addWidget(flb1, 1);
  Splitter1->addWidget(folderPanel);
  Splitter1->addWidget(listPanel);
  Splitter1->setSizes({300, 446});
  outer->addWidget(Splitter1, 1);

  auto* buttons = new QHBoxLayout;
  btRenew = make(new QPushButton(QStringLiteral("一覧更新")), "btRenew");
  bbTestDL = make(new QPushButton(QStringLiteral("ダウンロード")), "bbTestDL");
  bbTestDL->setStyleSheet(QStringLiteral("QPushButton { color: blue; }"));
  btOK = make(new QPushButton(QStringLiteral("OK")), "btOK");
  btCancel = make(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ")), "btCancel");
  for (QPushButton* b : {btRenew, bbTestDL, btOK, btCancel}) {
    b->setMinimumSize(96, 30);
    b->setAutoDefault(false);
  }
  buttons->addWidget(btRenew);
  buttons->addWidget(bbTestDL);
  buttons->addStretch(1);
  buttons->addWidget(btOK);
  buttons->addWidget(btCancel);
  outer->addLayout(buttons);

  // The popups.
  pmTestFolder = make(new QMenu(this), "pmTestFolder");
  pmTestFolderSub1 = pmTestFolder->addAction(QStringLiteral("「注目リスト」に追加する"));
  pmTestFolderSub1->setObjectName(QStringLiteral("pmTestFolderSub1"));
  pmTestFolderN1 = pmTestFolder->addSeparator();
  pmTestFolderN1->setObjectName(QStringLiteral("pmTestFolderN1"));
  auto* group1 = new QActionGroup(this);
  group1->setExclusive(true);
  pmTestFolderSub2 = pmTestFolder->addAction(QStringLiteral("特訓テスト（全体設定） - 有効にする"));
  pmTestFolderSub2->setObjectName(QStringLiteral("pmTestFolderSub2"));
  pmTestFolderSub2->setProperty("tag", 1);
  pmTestFolderSub3 = pmTestFolder->addAction(QStringLiteral("特訓テスト（全体設定） - 無効にする"));
  pmTestFolderSub3->setObjectName(QStringLiteral("pmTestFolderSub3"));
  pmTestFolderSub3->setProperty("tag", 0);
  for (QAction* a : {pmTestFolderSub2, pmTestFolderSub3}) {
    a->setCheckable(true);
    group1->addAction(a);
    a->setVisible(false);
  }
  pmTestFolderN1->setVisible(false);
  pmTestFolder->setToolTipsVisible(true);

  pmTokkun = make(new QMenu(this), "pmTokkun");
  pmTokkun->setToolTipsVisible(true);
  pmTokkunSub3 = pmTokkun->addAction(QStringLiteral("注目リストに追加する"));
  pmTokkunSub3->setObjectName(QStringLiteral("pmTokkunSub3"));
  pmTokkunN1 = pmTokkun->addSeparator();
  pmTokkunN1->setObjectName(QStringLiteral("pmTokkunN1"));
  pmTokkunSub1 =
      make(new QMenu(QStringLiteral("このテストを特訓テストに指定する"), pmTokkun), "pmTokkunSub1");
  pmTokkun->addMenu(pmTokkunSub1);
  pmTokkunSub2 = make(new QMenu(QStringLiteral("特訓テスト指定を解除する"), pmTokkun), "pmTokkunSub2");
  pmTokkun->addMenu(pmTokkunSub2);
  pmTokkunDelThis = pmTokkunSub2->addAction(QStringLiteral("このテストだけを解除する"));
  pmTokkunDelThis->setObjectName(QStringLiteral("pmTokkunDelThis"));
  pmTokkunDelSameAllGaku = pmTokkunSub2->addAction(QStringLiteral("全学年で同じテストを解除する"));
  pmTokkunDelSameAllGaku->setObjectName(QStringLiteral("pmTokkunDelSameAllGaku"));
  pmTokkunDelAll = pmTokkunSub2->addAction(QStringLiteral("この学年のすべてのテストを解除する"));
  pmTokkunDelAll->setObjectName(QStringLiteral("pmTokkunDelAll"));
  pmTokkunSub1->menuAction()->setVisible(false);
  pmTokkunSub2->menuAction()->setVisible(false);

  pmTyuumoku = make(new QMenu(this), "pmTyuumoku");
  pmTyuumokuSub1 = pmTyuumoku->addAction(QStringLiteral("「注目リスト」を整理する"));
  pmTyuumokuSub1->setObjectName(QStringLiteral("pmTyuumokuSub1"));
  QAction* addFolder = pmTestFolderSub1;
  QAction* addTest = pmTokkunSub3;
  QAction* organise = pmTyuumokuSub1;

  connect(organise, &QAction::triggered, this, [this] { pmTyuumokuSub1Click(); });
  connect(pmTestFolder, &QMenu::aboutToShow, this, [this] { pmTestFolderPopup(); });
  connect(pmTokkun, &QMenu::aboutToShow, this, [this] { pmTokkunPopup(); });
  connect(pmTestFolderSub2, &QAction::triggered, this, [this] { pmTestFolderSub2Click(pmTestFolderSub2); });
  connect(pmTestFolderSub3, &QAction::triggered, this, [this] { pmTestFolderSub2Click(pmTestFolderSub3); });
  connect(pmTokkunDelThis, &QAction::triggered, this, [this] { pmTokkunDelThisClick(); });
  connect(pmTokkunDelSameAllGaku, &QAction::triggered, this, [this] { pmTokkunDelSameAllGakuClick(); });
  connect(pmTokkunDelAll, &QAction::triggered, this, [this] { pmTokkunDelAllClick(); });
  connect(addFolder, &QAction::triggered, this, [this] { AddCurrentFolderToWatchList(); });
  connect(addTest, &QAction::triggered, this, [this] { AddSelectedTestToWatchList(); });
  connect(ftvTestFolder, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (changingTree_ || !item) return;
    FolderChange(item->data(0, kPathRole).toString().toStdString());
  });
  connect(ftvTestFolder, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    if (item) CurrentFolder = item->data(0, kPathRole).toString().toStdString();
  });
  connect(flb1, &QListWidget::itemSelectionChanged, this, [this] {
    if (!changingList_) TestClick();
  });
  connect(flb1, &QListWidget::itemDoubleClicked, this, [this] { btOKClick(); });
  connect(cobTyuumoku, &QComboBox::activated, this, [this](int i) { cobTyuumokuChange(i); });
  connect(cbSozaiCheck, &QCheckBox::clicked, this, [this] { TestClick(); });
  connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { done(2); });
  connect(btRenew, &QPushButton::clicked, this, [this] { btRenewClick(); });
  connect(bbTestDL, &QPushButton::clicked, this, [this] { bbTestDLClick(); });

  // Key preview: every control's keys pass the window first.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  ftvTestFolder->viewport()->installEventFilter(this);
  flb1->viewport()->installEventFilter(this);
}

void TestSelectionWindow::SetHints() {
  setStatusTip(QStringLiteral(
      "［フォルダ一覧］と［テスト一覧］の間はスライドできます。　【ｷｰﾎﾞｰﾄﾞ】●一覧だけを移動<Ctrl> ●右クリックメニュー<Alt>後に<↑><↓><→><←>"));
  const struct {
    QWidget* w;
    const char* hint;
  } hints[] = {
      {edTestRule,
       "●全枠回答…１問中の解答枠をすべて回答　●数枠回答…１問中の解答枠うち一部を回答　●１枠回答…１問中の解答枠のうち１つだけを回答。"},
      {lbPackInfo, "選択したテストについての，これまでの小包ファイル処理に関する情報です。"},
      {findChild<QLabel*>(QStringLiteral("lbPackInfoTitle")),
       "選択したテストについての，これまでの小包ファイル処理に関する情報です。"},
      {chosenTestNameEdit, "選択テスト名 …［テスト一覧］で選択しているテストの名前です。"},
      {questionCountEdit,
       "全問題数 … ［テスト一覧］で選択しているテストに含まれている全問題数です。回答しない問題（解答枠のない問題）も含まれます。"},
      {answerableCountEdit, "回答する問題数 … 全問題数のうち，回答する問題（解答枠のある問題）の数です。"},
      {ftvTestFolder,
       "フォルダ一覧 … ここをクリックしてフォルダを選択して下さい。　【ｷｰﾎﾞｰﾄﾞ】●確定<Enter> ●選択<↑><↓> ●フォルダ開閉<→><←> ●右クリックメニュー<Alt> ●一覧移動<Ctrl>"},
      {flb1,
       "テスト一覧 … テスト名をクリックして，実施するテストを選択して下さい。　【ｷｰﾎﾞｰﾄﾞ】●確定<Enter> ●選択<↑><↓> ●右クリックメニュー<Alt> ●一覧移動<Ctrl>"},
      {Splitter1, "ドラッグすると，［フォルダ一覧］と［テスト一覧］の表示幅を変更できます。"},
      {btRenew,
       "一覧更新 … 表示されている一覧を最新の内容にします。　※このフォームを表示中，共有実行のクライアント側でテスト作成・編集されたときに実行して下さい。"},
      {btOK, "OK … 実施するテストを確定します。　【ｷｰﾎﾞｰﾄﾞ】<F4>, テスト選択後に<Enter>"},
      {btCancel, "ｷｬﾝｾﾙ … 操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"},
      {bbTestDL,
       "ダウンロード … 小包ファイルをダウンロードして，「ぺるもら」フォルダに取り込みます。 ※先生用編集モードで有効"},
      {cbSozaiCheck,
       "テスト名をクリックした際に，テストに記述されている素材ファイル名をチェックします。不具合がある場合は，［選択テスト名］の背景が赤色になります。 ※先生用編集モード［素材ファイルの整理］で不具合を修正することができます。"},
      {cobTyuumoku,
       "注目リスト … 指定したテストやフォルダだけを表示します。［フォルダ一覧］の右クリックで登録できます。　【ｷｰﾎﾞｰﾄﾞ】●開閉<→><←> ●整理<Alt> ●一覧移動<Ctrl>"},
  };
  for (const auto& h : hints) {
    if (!h.w) continue;
    h.w->setToolTip(QString::fromUtf8(h.hint));
    h.w->setStatusTip(QString::fromUtf8(h.hint));
  }
  const auto actionHint = [](QAction* a, const QString& text) {
    a->setStatusTip(text);
    a->setToolTip(text);
  };
  actionHint(
      pmTestFolderSub1,
      QStringLiteral("選択中のテストやフォルダを，［注目リスト］に登録します。 最大%1個まで登録できます。")
          .arg(kMaxWatchEntries));
  actionHint(
      pmTyuumokuSub1,
      QStringLiteral(
          "［注目リスト］の項目を整理します。項目の順序を入れかえたり，削除することができます。　※下にある\"▼\"印の２個の項目は変更できません。"));
  actionHint(
      pmTokkunSub1->menuAction(),
      QStringLiteral(
          "選択中のテストを，特訓テストとして登録します。 特訓テストを有効にするには，「91 特訓テスト」フォルダとその学年フォルダの設定も行って下さい。"));
  actionHint(pmTokkunSub2->menuAction(), QStringLiteral("選択中のテストを，特訓テストから外します。"));
}

// ---------------------------------------------------------------------------
// The watch list.

void TestSelectionWindow::SetWatchEntries(const std::vector<std::string>& userEntries) {
  cobTyuumoku->clear();
  int n = 0;
  for (const std::string& e : userEntries) {
    if (n++ >= kMaxWatchEntries) break;
    cobTyuumoku->addItem(Q(e));
  }
  cobTyuumoku->addItem(QString::fromUtf8(kWatchLastChosen));
  cobTyuumoku->addItem(QString::fromUtf8(kWatchAllTests));
}

std::vector<std::string> TestSelectionWindow::WatchItems() const {
  std::vector<std::string> items;
  for (int i = 0; i < cobTyuumoku->count(); ++i) items.push_back(cobTyuumoku->itemText(i).toStdString());
  return items;
}

void TestSelectionWindow::cobTyuumokuChange(int index) {
  const WatchTarget t = WatchEntryTarget(WatchItems(), index, host_.testsFolder,
                                         host_.lastChosenTest ? host_.lastChosenTest() : std::string());
  // 4.
  if (Tag > 0 && QFileInfo(Q(t.folder)).isDir()) {
    RootTreeAt(t.folder);
    SelectFolderInTree(root_);
    if (!t.test.empty()) SelectTestInList(t.test);
  } else {
    RootTreeAt(host_.testsFolder);
    SelectFolderInTree(root_);
  }
  // 5.
  if (QTreeWidgetItem* top = ftvTestFolder->topLevelItem(0)) top->setExpanded(true);
}

void TestSelectionWindow::AddCurrentFolderToWatchList() {
  if (CurrentFolder.empty()) return;
  if (SamePath(CurrentFolder, host_.testsFolder)) {
    cobTyuumoku->setCurrentIndex(cobTyuumoku->count() - 1);
    return;
  }
  const std::string relative = WatchEntryOf(host_.testsFolder, CurrentFolder);
  const std::vector<std::string> items = AddWatchEntry(WatchItems(), relative, host_.testsFolder);
  SetWatchEntries(std::vector<std::string>(items.begin(), items.end() - 2));
  // Selected in code: the entry is not applied.
  cobTyuumoku->setCurrentIndex(0);
}

void TestSelectionWindow::AddSelectedTestToWatchList() {
  const std::string path = SelectedListPath();
  if (path.empty()) return;
  const std::string relative = WatchEntryOf(host_.testsFolder, path);
  const std::vector<std::string> items = AddWatchEntry(WatchItems(), relative, host_.testsFolder);
  SetWatchEntries(std::vector<std::string>(items.begin(), items.end() - 2));
  cobTyuumoku->setCurrentIndex(0);
}

std::vector<std::string> TestSelectionWindow::WatchUserEntries() const {
  std::vector<std::string> items = WatchItems();
  items.resize(items.size() >= 2 ? items.size() - 2 : 0);
  return items;
}

void TestSelectionWindow::pmTyuumokuSub1Click() {
  // 1.
  const QString remembered = cobTyuumoku->currentIndex() >= 0 ? cobTyuumoku->currentText() : QString();
  // 2.
  if (!Organiser) {
    Organiser = new WatchListWindow(this);
    Organiser->formKeyUp = host_.mainKeyUp;
  }
  Organiser->SetItems(WatchUserEntries());
  // 3.
  if (Organiser->ShowModal() != 1) return;
  SetWatchEntries(Organiser->Items());
  cobTyuumoku->setCurrentIndex(cobTyuumoku->findText(remembered, Qt::MatchExactly));
}

// ---------------------------------------------------------------------------
// The folder tree and the test list.

void TestSelectionWindow::AddFolderItems(QTreeWidgetItem* parent, const std::string& folder) {
  // Hidden folders are not listed (no QDir::Hidden).
  const QFileInfoList dirs =
      QDir(Q(folder)).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& d : dirs) {
    auto* item = new QTreeWidgetItem(parent, {d.fileName()});
    const std::string path = d.absoluteFilePath().toStdString();
    item->setData(0, kPathRole, Q(path));
    AddFolderItems(item, path);
  }
}

void TestSelectionWindow::RootTreeAt(const std::string& folder) {
  root_ = folder;
  RefreshTree();
}

void TestSelectionWindow::RefreshTree() {
  const std::string keep = CurrentFolder;
  changingTree_ = true;
  ftvTestFolder->clear();
  const QFileInfo info(Q(root_));
  auto* top = new QTreeWidgetItem(ftvTestFolder, {info.fileName()});
  top->setData(0, kPathRole, QDir::cleanPath(info.absoluteFilePath()));
  AddFolderItems(top, QDir::cleanPath(info.absoluteFilePath()).toStdString());
  top->setExpanded(true);
  if (QTreeWidgetItem* item = keep.empty() ? nullptr : ItemOf(keep)) ftvTestFolder->setCurrentItem(item);
  changingTree_ = false;
}

QTreeWidgetItem* TestSelectionWindow::ItemOf(const std::string& folder) const {
  // Folder names are case-sensitive here: "Math" and "MATH" are two folders.
  const QString wanted = QDir::cleanPath(Q(folder));
  std::function<QTreeWidgetItem*(QTreeWidgetItem*)> find = [&](QTreeWidgetItem* item) -> QTreeWidgetItem* {
    if (item->data(0, kPathRole).toString() == wanted) return item;
    for (int i = 0; i < item->childCount(); ++i)
      if (QTreeWidgetItem* found = find(item->child(i))) return found;
    return nullptr;
  };
  for (int i = 0; i < ftvTestFolder->topLevelItemCount(); ++i)
    if (QTreeWidgetItem* found = find(ftvTestFolder->topLevelItem(i))) return found;
  return nullptr;
}

bool TestSelectionWindow::FolderExpanded(const std::string& folder) const {
  QTreeWidgetItem* item = ItemOf(folder);
  return item && item->isExpanded();
}

bool TestSelectionWindow::SelectFolderInTree(const std::string& folder) {
  QTreeWidgetItem* item = ItemOf(folder);
  if (!item) return false;
  if (ftvTestFolder->currentItem() == item) {
    FolderChange(folder);
  } else {
    ftvTestFolder->setCurrentItem(item);
  }
  ftvTestFolder->scrollToItem(item);
  return true;
}

void TestSelectionWindow::CollapseAllButFirst() {
  std::function<void(QTreeWidgetItem*)> collapse = [&](QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i) {
      item->child(i)->setExpanded(false);
      collapse(item->child(i));
    }
  };
  if (QTreeWidgetItem* top = ftvTestFolder->topLevelItem(0)) {
    top->setExpanded(true);
    collapse(top);
  }
}

void TestSelectionWindow::FillTestList(const std::string& folder) {
  changingList_ = true;
  flb1->clear();
  listFolder_ = folder;
  const QFileInfoList files = QDir(Q(folder)).entryInfoList(
      {QStringLiteral("*.txt"), QStringLiteral("*.TXT")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  QStringList seen;
  for (const QFileInfo& f : files) {
    if (seen.contains(f.fileName())) continue;
    seen << f.fileName();
    auto* item = new QListWidgetItem(f.fileName(), flb1);
    item->setData(kPathRole, f.absoluteFilePath());
    item->setSizeHint(QSize(item->sizeHint().width(), 20));
  }
  flb1->setCurrentRow(-1);
  changingList_ = false;
}

std::string TestSelectionWindow::SelectedListPath() const {
  const QList<QListWidgetItem*> items = flb1->selectedItems();
  if (items.isEmpty()) return {};
  return items.front()->data(kPathRole).toString().toStdString();
}

bool TestSelectionWindow::SelectTestInList(const std::string& path) {
  for (int i = 0; i < flb1->count(); ++i) {
    if (SamePath(flb1->item(i)->data(kPathRole).toString().toStdString(), path)) {
      changingList_ = true;
      flb1->setCurrentRow(i);
      flb1->item(i)->setSelected(true);
      changingList_ = false;
      TestClick();
      return true;
    }
  }
  return false;
}

void TestSelectionWindow::FitListScrollWidth() {
  // The list's horizontal extent is its widest item + 20 pixels.
  const QFontMetrics m(flb1->font());
  int widest = 0;
  for (int i = 0; i < flb1->count(); ++i)
    widest = std::max(widest, m.horizontalAdvance(flb1->item(i)->text()));
  flb1->setProperty("scrollWidth", widest + 20);
}

// ---------------------------------------------------------------------------
// Showing, folder change, test click, OK.

int TestSelectionWindow::ShowSelection() {
  NoticesArmed = false;
  return exec() == 1 ? 1 : 2;
}

void TestSelectionWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the screen.
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  FormShow();
}

void TestSelectionWindow::ApplyMainFont() {
  if (!host_.fontName) return;
  const std::string name = host_.fontName();
  if (name.empty()) return;
  for (QWidget* w : std::initializer_list<QWidget*>{btOK, btCancel, btRenew, bbTestDL, chosenTestNameEdit,
                                                    questionCountEdit, answerableCountEdit, edTestRule,
                                                    lbPackInfo, lbTestUpdate}) {
    QFont f = w->font();
    if (f.family() == Q(name)) continue;
    f.setFamily(Q(name));
    w->setFont(f);
  }
}

void TestSelectionWindow::PrepareFirstShowing() {
  if (isVisible()) return;
  // What the first showing does once and any later one finds done: the
  // controls in their fonts, polished by the style and laid out, and every
  // text drawn once (the font files opened, their glyphs cached). The
  // window's contents are left to the showing itself.
  ApplyMainFont();
  QImage scratch(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  render(&scratch);
}

void TestSelectionWindow::FormShow() {
  // 1.
  ApplyMainFont();
  // 2. The first showing after start-up or a player change shows everything.
  if (Tag == 0) {
    cobTyuumoku->setCurrentIndex(cobTyuumoku->count() - 1);
    cobTyuumokuChange(cobTyuumoku->count() - 1);
    Tag = 1;
  }
  // 3.
  if (!SamePath(root_, host_.testsFolder)) RootTreeAt(host_.testsFolder);
  TokkunActive = EnterSpecialTrainingFolder();
  // 4. An open test outside the test folder is closed.
  const std::string open = host_.openTestPath ? host_.openTestPath() : std::string();
  if (!open.empty() && (!QFileInfo(Q(open)).isFile() || !Inside(host_.testsFolder, open))) {
    if (host_.closeOpenTest)
      host_.closeOpenTest(
          "現在開いているテストは，「テスト」フォルダの中にあるテストではないので，\r\n［テスト選択］では表示されません。（テストモードで実施することはできません。）");
    if (!SelectedTest.empty()) RefreshPending = true;
  }
  // 5.
  if (!SelectedTest.empty() && (!QFileInfo(Q(SelectedTest)).isFile() || !Inside(root_, SelectedTest))) {
    ResetTestSelection("", false);
    RefreshPending = true;
  } else if (TokkunActive) {
    SelectFolderInTree(root_);
  } else if (!SelectedTest.empty()) {
    SelectFolderInTree(FolderOf(SelectedTest));
  }
  // 6.
  if (RefreshPending) RefreshTree();
  if (!CurrentFolder.empty() && QFileInfo(Q(CurrentFolder)).isDir()) FillTestList(CurrentFolder);
  if (!SelectedTest.empty()) SelectTestInList(SelectedTest);
  // 7.
  RefreshPending = false;
  NoticesArmed = true;
  memoTokkunTitle->setVisible(TokkunActive);
  cobTyuumoku->setVisible(!TokkunActive);
  Tokkun.TokkunChanged = false;
  FitListScrollWidth();
  if (flb1->count() > 0 && !SelectedListPath().empty())
    flb1->setFocus();
  else
    ftvTestFolder->setFocus();
}

void TestSelectionWindow::ResetTestSelection(const std::string& message, bool refresh) {
  if (!message.empty()) ShowNotice(message);
  chosenTestNameEdit->clear();
  questionCountEdit->clear();
  answerableCountEdit->clear();
  edTestRule->clear();
  SetBase(edTestRule, palette().color(QPalette::Button));
  lbPackInfo->clear();
  lbTestUpdate->clear();
  SelectedTest.clear();
  changingList_ = true;
  flb1->setCurrentRow(-1);
  flb1->clearSelection();
  changingList_ = false;
  if (message.empty() && refresh) {
    RefreshTree();
    if (!CurrentFolder.empty()) FillTestList(CurrentFolder);
  }
  if (TokkunActive && QFileInfo(Q(root_)).isDir()) SelectFolderInTree(root_);
}

void TestSelectionWindow::FolderChange(const std::string& folder) {
  // 1. No test of the new folder is chosen yet: nothing of the test chosen
  // before stays (its counts, its parcel line, its update date).
  CurrentFolder = folder;
  chosenTestNameEdit->clear();
  questionCountEdit->clear();
  answerableCountEdit->clear();
  lbPackInfo->clear();
  lbTestUpdate->clear();
  // 2.
  if (QFileInfo(Q(folder)).isDir()) {
    FillTestList(folder);
    edTestRule->setText(QStringLiteral("※テストを選択して下さい。"));
    if (!SelectedTest.empty() && !QFileInfo(Q(SelectedTest)).isFile()) {
      ResetTestSelection("テストが見つかりません。", true);
      return;
    }
    changingList_ = true;
    flb1->setCurrentRow(-1);
    flb1->clearSelection();
    changingList_ = false;
  } else {
    ResetTestSelection("フォルダが見つかりません。", true);
  }
  // 3.
  FitListScrollWidth();
  // 4. Auto-expand, except at the test folder itself, where the tree folds.
  if (SamePath(folder, host_.testsFolder)) {
    CollapseAllButFirst();
  } else if (QTreeWidgetItem* item = ItemOf(folder)) {
    item->setExpanded(true);
  }
  // 5. Contest notices, never while the window is being shown.
  if (NoticesArmed) {
    const std::string notice =
        ContestNoticeFor(folder, host_.contestFolder, host_.playerChosen && host_.playerChosen(),
                         host_.contestParticipation && host_.contestParticipation(),
                         host_.contestState ? host_.contestState() : 2,
                         host_.playerContestState ? host_.playerContestState() : 2);
    if (!notice.empty()) ShowMessage(MsgKind::Information, notice, MsgButtons::Ok, Beep::Information);
  }
}

void TestSelectionWindow::TestClick() {
  // 1.
  SetBase(edTestRule, palette().color(QPalette::Button));
  SetBase(chosenTestNameEdit, palette().color(QPalette::Base));
  questionCountEdit->clear();
  answerableCountEdit->clear();
  edTestRule->clear();
  lbPackInfo->clear();
  lbTestUpdate->clear();
  // 2.
  const std::string path = SelectedListPath();
  if (path.empty() || !Q(path).endsWith(".txt", Qt::CaseInsensitive)) return;
  if (!QFileInfo(Q(path)).isFile()) {
    ResetTestSelection("テストが見つかりません。", true);
    return;
  }
  // 3-7.
  const TestSelectionInfo info = ReadTestSelectionInfo(path);
  lbTestUpdate->setText(Q(info.testUpdate));
  if (!info.readable) {
    lbTestUpdate->clear();
    ShowNotice("ファイルに不具合があるため，このテストは選択できません。 [E01]");
    return;
  }
  edTestRule->setText(Q(info.rule));
  if (info.ruleWarning) SetBase(edTestRule, kWarningColour);
  questionCountEdit->setText(Q(info.allCount));
  answerableCountEdit->setText(Q(info.answerableCount));
  if (info.packInfoShown) lbPackInfo->setText(Q(info.packInfo));
  if (cbSozaiCheck->isChecked() && !info.ruleWarning && host_.countMissingMaterials) {
    if (host_.countMissingMaterials(SplitRecordLines(ReadCryptFile(path))) > 0)
      SetBase(chosenTestNameEdit, kWarningColour);
  }
  // 8.
  SelectedTest = path;
  chosenTestNameEdit->setText(QFileInfo(Q(path)).completeBaseName());
}

void TestSelectionWindow::btOKClick() {
  const std::string path = SelectedListPath();
  if (path.empty()) {
    ShowNotice("テスト一覧をクリックして，テストを選択して下さい。");
    return;
  }
  if (!QFileInfo(Q(path)).isFile()) {
    ResetTestSelection("テストが見つかりません。", true);
    return;
  }
  SelectedTest = path;
  if (host_.setLastChosenTest) host_.setLastChosenTest(path);
  done(1);
}

void TestSelectionWindow::btRenewClick() {
  RefreshPending = true;
  FormShow();
}

void TestSelectionWindow::bbTestDLClick() {
  // 1.
  if (host_.internetAvailable && !host_.internetAvailable()) return;
  // 2.
  if (!(host_.teacherEditMode && host_.teacherEditMode())) {
    if (host_.toggleTeacherEditMode) host_.toggleTeacherEditMode();
    if (!(host_.teacherEditMode && host_.teacherEditMode())) return;
  }
  // 3.
  if (host_.guideStep) host_.guideStep(0x40000, 4);
  const std::optional<std::string> parcel =
      host_.downloadTestParcel ? host_.downloadTestParcel() : std::optional<std::string>();
  if (!parcel) {
    if (host_.guideStep) host_.guideStep(0x40000, 2);
    return;
  }
  // 4.
  if (!QFileInfo(Q(*parcel)).isFile() || !host_.importParcel) return;
  const std::string first = host_.importParcel(*parcel);
  if (host_.wait) host_.wait(100);
  if (first.empty() || !QFileInfo(Q(first)).isFile()) return;
  CurrentFolder = FolderOf(first);
  RefreshTree();
  SelectFolderInTree(FolderOf(first));
  FillTestList(FolderOf(first));
  SelectTestInList(first);
  RefreshPending = false;
}

void TestSelectionWindow::closeEvent(QCloseEvent* event) {
  SaveSpecialTrainingList();
  QDialog::closeEvent(event);
}

void TestSelectionWindow::done(int result) {
  SaveSpecialTrainingList();
  QDialog::done(result);
}

// ---------------------------------------------------------------------------
// Special training.

std::vector<std::string> TestSelectionWindow::GradeNames() const {
  if (!host_.gradeNames.empty()) return host_.gradeNames;
  return std::vector<std::string>(YearNames.begin(), YearNames.end());
}

void TestSelectionWindow::BuildSpecialTrainingMenu() {
  pmTokkunSub1->clear();
  const std::vector<std::string> grades = GradeNames();
  for (std::size_t i = 0; i < grades.size(); ++i) {
    QAction* a = pmTokkunSub1->addAction(Q(grades[i]));
    a->setObjectName(QStringLiteral("pmTokkunGaku%1").arg(i + 1));
    const int index = static_cast<int>(i);
    connect(a, &QAction::triggered, this, [this, index] { pmTokkunGaku1Click(index); });
  }
}

void TestSelectionWindow::LoadSpecialTrainingList() {
  ::pm::LoadSpecialTrainingList(Tokkun, host_.specialTrainingListFile);
}

void TestSelectionWindow::SaveSpecialTrainingList() {
  if (Tokkun.TokkunChanged && ::pm::SaveSpecialTrainingList(Tokkun, host_.specialTrainingListFile)) {
    // What was written is what the table holds: no need to read it again.
    Tokkun.TokkunListAge = SpecialTrainingFileAge(host_.specialTrainingListFile);
  }
  Tokkun.TokkunChanged = false;
}

void TestSelectionWindow::SetSpecialTrainingFlag(const std::string& folder, int value) {
  if (!(host_.teacherEditMode && host_.teacherEditMode())) return;
  ::pm::SetSpecialTrainingFlag(Tokkun, folder, value);
}

bool TestSelectionWindow::EnterSpecialTrainingFolder() {
  LoadSpecialTrainingList();
  const std::string grade = host_.playerYearName ? host_.playerYearName() : std::string();
  const std::string folder = SpecialTrainingRoot(Tokkun, SpecialTrainingFolder(), grade);
  if (folder.empty()) return false;
  RootTreeAt(folder);
  return true;
}

void TestSelectionWindow::pmTestFolderPopup() {
  // 1.
  const bool teacher = host_.teacherEditMode && host_.teacherEditMode();
  const bool training =
      !CurrentFolder.empty() && IsPathInFolder(SpecialTrainingFolder(), CurrentFolder, true);
  const bool visible = teacher && training;
  for (QAction* a : {pmTestFolderN1, pmTestFolderSub2, pmTestFolderSub3}) a->setVisible(visible);
  if (!visible) return;
  // 2.
  const std::string last = QFileInfo(QDir::cleanPath(Q(CurrentFolder))).fileName().toStdString();
  for (std::size_t i = 0; i < Tokkun.TokkunFolders.size(); ++i) {
    const SpecialTrainingFolderEntry& f = Tokkun.TokkunFolders[i];
    if (f.Name != last) continue;
    const auto set = [](QAction* a, const char* caption, const char* hint) {
      a->setText(QString::fromUtf8(caption));
      a->setToolTip(QString::fromUtf8(hint));
      a->setStatusTip(QString::fromUtf8(hint));
    };
    if (i == 0) {
      set(pmTestFolderSub2, "特訓テスト（全体設定） - 有効にする",
          "特訓テストを実施するように設定した学年について，その設定を有効にして特訓テストを実施します。");
      set(pmTestFolderSub3, "特訓テスト（全体設定） - 無効にする",
          "すべての学年について，特訓テストを実施しないようにします。");
    } else {
      set(pmTestFolderSub2, "特訓テスト（学年設定） - この学年で実施する",
          "選択中の学年について，特訓テストを実施できるようにします。特訓テストを実施するには，「91 特訓テスト」フォルダの右クリックで，全体設定も有効にする必要があります。");
      set(pmTestFolderSub3, "特訓テスト（学年設定） - この学年では実施しない",
          "選択中の学年について，特訓テストを実施しないようにします。");
    }
    (f.Enabled ? pmTestFolderSub2 : pmTestFolderSub3)->setChecked(true);
    break;
  }
}

void TestSelectionWindow::pmTestFolderSub2Click(QAction* item) {
  item->setChecked(true);
  const int tag = item->property("tag").toInt();
  SetSpecialTrainingFlag(CurrentFolder, tag);
  if (tag == 1 && item->text().contains(QStringLiteral("学年設定")))
    ShowMessage(MsgKind::Information,
                "特訓テストを実施するには，「91 特訓テスト」フォルダの設定も有効にして下さい。",
                MsgButtons::Ok, Beep::Information);
}

void TestSelectionWindow::pmTokkunPopup() {
  const std::string test = SelectedListPath();
  const bool teacher = host_.teacherEditMode && host_.teacherEditMode();
  const bool below = !test.empty() && IsPathInFolder(SpecialTrainingFolder(), test, false);
  pmTokkunSub2->menuAction()->setVisible(teacher && below);
  pmTokkunSub1->menuAction()->setVisible(teacher && !pmTokkunSub2->menuAction()->isVisible());
  pmTokkunSub3->setVisible(!below);
  pmTokkunN1->setVisible(pmTokkunSub1->menuAction()->isVisible() && pmTokkunSub3->isVisible());
}

void TestSelectionWindow::pmTokkunGaku1Click(int index) {
  const std::string test = SelectedListPath();
  if (test.empty() || !QFileInfo(Q(test)).isFile()) return;
  const std::vector<std::string> all = GradeNames();
  std::vector<std::string> grades;
  if (index == 0) {
    // "全学年" stands for every grade of the menu.
    grades.assign(all.begin() + 1, all.end());
  } else if (index > 0 && index < static_cast<int>(all.size())) {
    grades.push_back(all[static_cast<std::size_t>(index)]);
  }
  if (DesignateSpecialTrainingTest(test, SpecialTrainingFolder(), grades)) RefreshTree();
}

void TestSelectionWindow::AfterTrainingRelease(TrainingRelease release) {
  switch (release) {
    case TrainingRelease::FolderRemoved:
      ResetTestSelection("", false);
      CurrentFolder = SpecialTrainingFolder();
      RefreshTree();
      SelectFolderInTree(SpecialTrainingFolder());
      break;
    case TrainingRelease::FileDeleted:
      ResetTestSelection("", true);
      break;
    case TrainingRelease::Nothing:
      break;
  }
}

void TestSelectionWindow::pmTokkunDelThisClick() {
  const std::string test = SelectedListPath();
  if (test.empty()) return;
  AfterTrainingRelease(ReleaseTrainingTest(Tokkun, test, SpecialTrainingFolder()));
}

void TestSelectionWindow::pmTokkunDelSameAllGakuClick() {
  const std::string test = SelectedListPath();
  if (test.empty()) return;
  const std::vector<std::string> all = GradeNames();
  const std::vector<std::string> grades(all.begin() + (all.empty() ? 0 : 1), all.end());
  AfterTrainingRelease(ReleaseTrainingTestInAllGrades(Tokkun, test, SpecialTrainingFolder(), grades));
}

void TestSelectionWindow::pmTokkunDelAllClick() {
  const std::string test = SelectedListPath();
  if (test.empty()) return;
  const TrainingRelease r = ReleaseTrainingGrade(Tokkun, test, SpecialTrainingFolder());
  if (r == TrainingRelease::FolderRemoved) AfterTrainingRelease(r);
}

// ---------------------------------------------------------------------------
// Keys and mouse.

void TestSelectionWindow::PopupAtFocus() {
  QWidget* focus = QApplication::focusWidget();
  if (focus == ftvTestFolder && ftvTestFolder->currentItem()) {
    const QRect r = ftvTestFolder->visualItemRect(ftvTestFolder->currentItem());
    const int textRight =
        r.left() +
        QFontMetrics(ftvTestFolder->font()).horizontalAdvance(ftvTestFolder->currentItem()->text(0));
    pmTestFolder->popup(ftvTestFolder->viewport()->mapToGlobal(QPoint(textRight + 4, r.bottom() - 8)));
  } else if (host_.teacherEditMode && host_.teacherEditMode() && focus == flb1 &&
             !SelectedListPath().empty()) {
    const QRect r = flb1->visualItemRect(flb1->currentItem());
    const int textRight =
        r.left() + QFontMetrics(flb1->font()).horizontalAdvance(flb1->currentItem()->text());
    pmTokkun->popup(flb1->viewport()->mapToGlobal(QPoint(textRight + 4, r.bottom() - 8)));
  } else if (focus == cobTyuumoku) {
    pmTyuumoku->popup(cobTyuumoku->mapToGlobal(QPoint(cobTyuumoku->width() - 8, cobTyuumoku->height() - 8)));
  }
}

bool TestSelectionWindow::FormKeyDown(QObject* target, int key, Qt::KeyboardModifiers shift) {
  const bool inList = target == flb1 || target == flb1->viewport();
  const bool inTree = target == ftvTestFolder || target == ftvTestFolder->viewport();
  if ((shift & Qt::ShiftModifier) && key >= Qt::Key_F1 && key <= Qt::Key_F6) {
    if (host_.mainKeyDown) host_.mainKeyDown(key, shift);
    return true;
  }
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (inList) {
        btOKClick();
        return true;
      }
      return false;
    case Qt::Key_Control:
      if (inTree)
        flb1->setFocus();
      else if (inList)
        (cobTyuumoku->isVisible() ? static_cast<QWidget*>(cobTyuumoku) : ftvTestFolder)->setFocus();
      else
        ftvTestFolder->setFocus();
      return true;
    case Qt::Key_Alt:
      PopupAtFocus();
      return true;
    case Qt::Key_Escape:
      done(2);
      return true;
    case Qt::Key_F1:
      if (host_.showHelp) host_.showHelp();
      return true;
    case Qt::Key_F3:
      if (host_.mainKeyDown) host_.mainKeyDown(key, shift);
      return true;
    case Qt::Key_F4:
      btOKClick();
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
      return inList;
    default:
      break;
  }
  return false;
}

bool TestSelectionWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* e = static_cast<QKeyEvent*>(event);
      if (FormKeyDown(watched, e->key(), e->modifiers())) return true;
      // No incremental search in the tree and the list: typed characters go.
      const bool typed = !e->text().isEmpty() && e->text().at(0).isPrint();
      if (typed && (watched == flb1 || watched == ftvTestFolder)) return true;
      return false;
    }
    case QEvent::KeyRelease: {
      auto* e = static_cast<QKeyEvent*>(event);
      if (host_.mainKeyUp) host_.mainKeyUp(e->key(), e->modifiers());
      return false;
    }
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::RightButton) return false;
      const bool tree = watched == ftvTestFolder->viewport();
      const bool list = watched == flb1->viewport();
      if (!tree && !list) return false;
      if (TokkunActive) {
        ShowNotice(
            "特訓テスト実施中は，右クリックメニューは使用できません。\r\n\r\n※［プレイヤー選択］で［退出］して，先生用編集モードにした後，\r\n　再度実行して下さい。");
        return true;
      }
      const QPoint at = e->position().toPoint();
      if (tree) {
        QTreeWidgetItem* item = ftvTestFolder->itemAt(at);
        if (!item) return true;
        ftvTestFolder->setCurrentItem(item);
        pmTestFolder->popup(e->globalPosition().toPoint() + QPoint(10, 4));
      } else {
        QListWidgetItem* item = flb1->itemAt(at);
        if (!item) {
          flb1->clearSelection();
          return true;
        }
        flb1->setCurrentItem(item);
        item->setSelected(true);
        pmTokkun->popup(e->globalPosition().toPoint() + QPoint(10, 4));
      }
      return true;
    }
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(event);
      const int delta = e->angleDelta().y();
      if (watched == flb1->viewport()) {
        QScrollBar* bar = flb1->verticalScrollBar();
        bar->setValue(std::max(0, bar->value() + (delta > 0 ? -2 : 2)));
        return true;
      }
      if (watched == ftvTestFolder->viewport()) {
        QScrollBar* bar = ftvTestFolder->verticalScrollBar();
        bar->setValue(std::max(0, bar->value() + (delta > 0 ? -2 : 2)));
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

void TestSelectionWindow::keyPressEvent(QKeyEvent* event) {
  if (FormKeyDown(this, event->key(), event->modifiers())) return;
  QDialog::keyPressEvent(event);
}

}  // namespace pm
