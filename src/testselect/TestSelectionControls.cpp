// The test selection window's controls: their layout, popups, connections
// and hint lines.
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedLayout>
#include <QTextOption>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "testselect/TestSelectionWindow.h"

namespace pm {

namespace {

// A control with its object name (the name the help lines, the guide and
// the tests know it by).
template <class W>
W* Named(W* w, const char* name) {
  // Handing back the same pointer lets a control be created, named and stored in one expression.
  // The names matter beyond display: SetHints looks up one label by its name.
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// Copies the widget's present palette and changes only the Base role, the background of a line
// edit, so its text and frame colours stay as they were.
void SetBaseColour(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, colour);
  w->setPalette(p);
}

}  // namespace

// The order counts. The first three steps fill the outer layout from top to bottom,
// ConnectControls needs the actions that BuildPopups creates, and the event filter loop comes last
// because findChildren finds only widgets that already exist below the window.
void TestSelectionWindow::BuildControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->setSpacing(6);
  BuildTestDetails(*outer);
  BuildFolderAndList(*outer);
  BuildButtons(*outer);
  BuildPopups();
  ConnectControls();
  // Key preview: every control's keys pass the window first.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // Mouse and wheel events of a scrolling view arrive at its viewport, not at the view itself.
  // Installing a filter a second time only moves it to the front, so no event is seen twice.
  ftvTestFolder->viewport()->installEventFilter(this);
  testList->viewport()->installEventFilter(this);
}

// The chosen test: name, counts, rule, date and parcel history.
void TestSelectionWindow::BuildTestDetails(QVBoxLayout& outer) {
  auto* row1 = new QHBoxLayout;
  row1->addWidget(new QLabel(QStringLiteral("選択テスト名")));
  chosenTestNameEdit = Named(new QLineEdit, "Edit1");
  chosenTestNameEdit->setReadOnly(true);
  // Stretch 1 gives the name all spare width of the row, while the two counts keep their fixed 56
  // pixels.
  row1->addWidget(chosenTestNameEdit, 1);
  row1->addSpacing(8);
  row1->addWidget(new QLabel(QStringLiteral("問題数")));
  questionCountEdit = Named(new QLineEdit, "Edit2");
  answerableCountEdit = Named(new QLineEdit, "Edit3");
  // Both counts are for display only; TestClick fills them from the test's file and FolderChange
  // empties them.
  for (QLineEdit* e : {questionCountEdit, answerableCountEdit}) {
    e->setReadOnly(true);
    e->setFixedWidth(56);
    e->setAlignment(Qt::AlignRight);
  }
  row1->addWidget(questionCountEdit);
  row1->addWidget(new QLabel(QStringLiteral("／")));
  row1->addWidget(answerableCountEdit);
  outer.addLayout(row1);

  auto* row2 = new QHBoxLayout;
  auto* ruleLabel = new QLabel(QStringLiteral("ルール"));
  row2->addWidget(ruleLabel);
  edTestRule = Named(new QLineEdit, "edTestRule");
  edTestRule->setReadOnly(true);
  // The rule line wears the button colour to look like part of the window. TestClick and
  // ResetTestSelection set this same colour again to take back a warning.
  SetBaseColour(edTestRule, palette().color(QPalette::Button));
  row2->addWidget(edTestRule, 1);
  outer.addLayout(row2);

  auto* row3 = new QHBoxLayout;
  row3->addWidget(new QLabel(QStringLiteral("(更新日)")));
  lbTestUpdate = Named(new QLabel, "lbTestUpdate");
  lbTestUpdate->setMinimumWidth(80);
  row3->addWidget(lbTestUpdate);
  row3->addSpacing(16);
  // No member keeps this label. SetHints finds it by its object name, so a changed name would
  // leave it without a hint.
  auto* packLabel = Named(new QLabel(QStringLiteral("(小包情報)")), "lbPackInfoTitle");
  row3->addWidget(packLabel);
  lbPackInfo = Named(new QLabel, "lbPackInfo");
  row3->addWidget(lbPackInfo, 1);
  outer.addLayout(row3);
}

// The folder panel (the watch list, its training banner, the folder tree)
// and the test list, side by side.
void TestSelectionWindow::BuildFolderAndList(QVBoxLayout& outer) {
  splitter = Named(new QSplitter(Qt::Horizontal), "Splitter1");
  // With collapsing off, a drag stops at a panel's minimum width of 100 pixels instead of folding
  // the panel away.
  splitter->setChildrenCollapsible(false);
  auto* folderPanel = Named(new QWidget, "pnFolder");
  folderPanel->setMinimumWidth(100);
  auto* left = new QVBoxLayout(folderPanel);
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(4);
  left->addWidget(new QLabel(QStringLiteral("注目リスト・フォルダ一覧")));
  auto* watchHolder = new QWidget;
  // The holder keeps its height whichever of its two pages is visible, so the tree below doesn't
  // shift when training starts or ends.
  watchHolder->setFixedHeight(26);
  // The banner lies exactly over the watch list.
  auto* stack = new QStackedLayout(watchHolder);
  // StackAll doesn't hide the page that is not current, so the layout leaves visibility alone.
  // FormShow decides it by showing one of the two and hiding the other.
  stack->setStackingMode(QStackedLayout::StackAll);
  stack->setContentsMargins(0, 0, 0, 0);
  watchListCombo = Named(new QComboBox(watchHolder), "cobTyuumoku");
  watchListCombo->setMaxVisibleItems(15);
  trainingTitleText = Named(new QPlainTextEdit(watchHolder), "memoTokkunTitle");
  trainingTitleText->setReadOnly(true);
  trainingTitleText->setPlainText(QStringLiteral("★★★ 特訓テスト実施中 ★★★"));
  trainingTitleText->setStyleSheet(QStringLiteral(
      "QPlainTextEdit { color: white; background: #D01818; font-weight: bold; border: 1px solid #800000; }"));
  // The banner is a single line in a strip 26 pixels high. Scroll bars would cover the text, and a
  // larger document margin would push it out of view.
  trainingTitleText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  trainingTitleText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  trainingTitleText->document()->setDocumentMargin(2);
  trainingTitleText->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
  // The banner can't take the focus, so neither Tab nor a click draws the keyboard away from the
  // tree and the list.
  trainingTitleText->setFocusPolicy(Qt::NoFocus);
  stack->addWidget(watchListCombo);
  stack->addWidget(trainingTitleText);
  // Stays hidden until FormShow finds special training in force.
  trainingTitleText->hide();
  left->addWidget(watchHolder);
  ftvTestFolder = Named(new QTreeWidget, "ftvTestFolder");
  ftvTestFolder->setHeaderHidden(true);
  ftvTestFolder->setRootIsDecorated(true);
  // The right button is handled in eventFilter, which selects the item under the pointer and opens
  // folderMenu itself.
  ftvTestFolder->setContextMenuPolicy(Qt::NoContextMenu);
  left->addWidget(ftvTestFolder, 1);
  materialCheck = Named(new QCheckBox(QStringLiteral("素材チェック")), "cbSozaiCheck");
  left->addWidget(materialCheck);
  auto* listPanel = Named(new QWidget, "pnList");
  listPanel->setMinimumWidth(100);
  auto* right = new QVBoxLayout(listPanel);
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(4);
  right->addWidget(new QLabel(QStringLiteral("テスト一覧")));
  testList = Named(new QListWidget, "flb1");
  // Typed characters have no use in the list and eventFilter drops them, so an input method must
  // not start composing text here either.
  testList->setAttribute(Qt::WA_InputMethodEnabled, false);
  testList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  right->addWidget(testList, 1);
  splitter->addWidget(folderPanel);
  splitter->addWidget(listPanel);
  // 300 and 446 make 746, the window's width of 762 less two margins of 8. When the real width
  // differs, the splitter shares it out in this proportion.
  splitter->setSizes({300, 446});
  // Stretch 1 hands all extra height of the window to the splitter; the rows above and the buttons
  // below keep theirs.
  outer.addWidget(splitter, 1);
}

void TestSelectionWindow::BuildButtons(QVBoxLayout& outer) {
  auto* buttons = new QHBoxLayout;
  btRenew = Named(new QPushButton(QStringLiteral("一覧更新")), "btRenew");
  bbTestDL = Named(new QPushButton(QStringLiteral("ダウンロード")), "bbTestDL");
  bbTestDL->setStyleSheet(QStringLiteral("QPushButton { color: blue; }"));
  btOK = Named(new QPushButton(QStringLiteral("OK")), "btOK");
  btCancel = Named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ")), "btCancel");
  for (QPushButton* b : {btRenew, bbTestDL, btOK, btCancel}) {
    b->setMinimumSize(96, 30);
    // Push buttons in a QDialog are auto-default, so Enter in another control could press one of
    // them. Enter is meant to confirm only from the test list, by way of FormKeyDown.
    b->setAutoDefault(false);
  }
  buttons->addWidget(btRenew);
  buttons->addWidget(bbTestDL);
  buttons->addStretch(1);
  buttons->addWidget(btOK);
  buttons->addWidget(btCancel);
  outer.addLayout(buttons);
}

// The popups of the folder tree, the test list and the watch list.
void TestSelectionWindow::BuildPopups() {
  folderMenu = Named(new QMenu(this), "pmTestFolder");
  addFolderToWatchListAction = folderMenu->addAction(QStringLiteral("「注目リスト」に追加する"));
  addFolderToWatchListAction->setObjectName(QStringLiteral("pmTestFolderSub1"));
  trainingSeparator = folderMenu->addSeparator();
  trainingSeparator->setObjectName(QStringLiteral("pmTestFolderN1"));
  auto* group1 = new QActionGroup(this);
  // In an exclusive group, checking one switch unchecks the other, so PrepareFolderMenu only has
  // to check the one that applies.
  group1->setExclusive(true);
  trainingOnAction = folderMenu->addAction(QStringLiteral("特訓テスト（全体設定） - 有効にする"));
  trainingOnAction->setObjectName(QStringLiteral("pmTestFolderSub2"));
  // TrainingSwitchChosen reads this property and passes it on as the new flag: 1 switches training
  // on, 0 switches it off.
  trainingOnAction->setProperty("tag", 1);
  trainingOffAction = folderMenu->addAction(QStringLiteral("特訓テスト（全体設定） - 無効にする"));
  trainingOffAction->setObjectName(QStringLiteral("pmTestFolderSub3"));
  trainingOffAction->setProperty("tag", 0);
  for (QAction* a : {trainingOnAction, trainingOffAction}) {
    a->setCheckable(true);
    group1->addAction(a);
    // The switches and their separator start hidden; PrepareFolderMenu decides on them each time
    // the menu opens.
    a->setVisible(false);
  }
  trainingSeparator->setVisible(false);
  // A QMenu doesn't show the tool tips of its actions unless told to.
  folderMenu->setToolTipsVisible(true);

  trainingMenu = Named(new QMenu(this), "pmTokkun");
  trainingMenu->setToolTipsVisible(true);
  addTestToWatchListAction = trainingMenu->addAction(QStringLiteral("注目リストに追加する"));
  addTestToWatchListAction->setObjectName(QStringLiteral("pmTokkunSub3"));
  trainingMenuSeparator = trainingMenu->addSeparator();
  trainingMenuSeparator->setObjectName(QStringLiteral("pmTokkunN1"));
  // Left empty here. BuildSpecialTrainingMenu fills it with one action for each grade name.
  assignTrainingMenu =
      Named(new QMenu(QStringLiteral("このテストを特訓テストに指定する"), trainingMenu), "pmTokkunSub1");
  trainingMenu->addMenu(assignTrainingMenu);
  releaseTrainingMenu =
      Named(new QMenu(QStringLiteral("特訓テスト指定を解除する"), trainingMenu), "pmTokkunSub2");
  trainingMenu->addMenu(releaseTrainingMenu);
  releaseThisTestAction = releaseTrainingMenu->addAction(QStringLiteral("このテストだけを解除する"));
  releaseThisTestAction->setObjectName(QStringLiteral("pmTokkunDelThis"));
  releaseInAllGradesAction = releaseTrainingMenu->addAction(QStringLiteral("全学年で同じテストを解除する"));
  releaseInAllGradesAction->setObjectName(QStringLiteral("pmTokkunDelSameAllGaku"));
  releaseWholeGradeAction =
      releaseTrainingMenu->addAction(QStringLiteral("この学年のすべてのテストを解除する"));
  releaseWholeGradeAction->setObjectName(QStringLiteral("pmTokkunDelAll"));
  // A submenu's entry in its parent menu is its menuAction, so hiding the entry means hiding that
  // action and not the QMenu.
  assignTrainingMenu->menuAction()->setVisible(false);
  releaseTrainingMenu->menuAction()->setVisible(false);

  watchListMenu = Named(new QMenu(this), "pmTyuumoku");
  organiseWatchListAction = watchListMenu->addAction(QStringLiteral("「注目リスト」を整理する"));
  organiseWatchListAction->setObjectName(QStringLiteral("pmTyuumokuSub1"));
}

void TestSelectionWindow::ConnectControls() {
  connect(organiseWatchListAction, &QAction::triggered, this, [this] { OrganiseWatchList(); });
  // Each popup is prepared just before it appears, so a change of edit mode, folder or selected
  // test since the last time is taken into account.
  connect(folderMenu, &QMenu::aboutToShow, this, [this] { PrepareFolderMenu(); });
  connect(trainingMenu, &QMenu::aboutToShow, this, [this] { PrepareTrainingMenu(); });
  connect(trainingOnAction, &QAction::triggered, this, [this] { TrainingSwitchChosen(trainingOnAction); });
  connect(trainingOffAction, &QAction::triggered, this, [this] { TrainingSwitchChosen(trainingOffAction); });
  connect(releaseThisTestAction, &QAction::triggered, this, [this] { ReleaseThisTest(); });
  connect(releaseInAllGradesAction, &QAction::triggered, this, [this] { ReleaseTestInAllGrades(); });
  connect(releaseWholeGradeAction, &QAction::triggered, this, [this] { ReleaseWholeGrade(); });
  connect(addFolderToWatchListAction, &QAction::triggered, this, [this] { AddCurrentFolderToWatchList(); });
  connect(addTestToWatchListAction, &QAction::triggered, this, [this] { AddSelectedTestToWatchList(); });
  connect(ftvTestFolder, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // RefreshTree empties and refills the tree with changingTree_ set, and the current item
    // becomes null when the tree is cleared. Neither is a choice by the user.
    if (changingTree_ || !item) return;
    FolderChange(item->data(0, kPathRole).toString().toStdString());
  });
  // A click on the item that is already current emits no currentItemChanged. This only sets
  // CurrentFolder again; the list is not refilled.
  connect(ftvTestFolder, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    if (item) CurrentFolder = item->data(0, kPathRole).toString().toStdString();
  });
  connect(testList, &QListWidget::itemSelectionChanged, this, [this] {
    // The guard keeps selections made in code, such as clearing the list, from running TestClick.
    if (!changingList_) TestClick();
  });
  connect(testList, &QListWidget::itemDoubleClicked, this, [this] { btOKClick(); });
  // The activated signal comes only from a choice by the user. Calls of setCurrentIndex elsewhere
  // in the window therefore move the combo box without rooting the tree anew.
  connect(watchListCombo, &QComboBox::activated, this, [this](int i) { WatchListChosen(i); });
  // Ticking or unticking the box reads the selected test again, so the mark on its name follows at
  // once.
  connect(materialCheck, &QCheckBox::clicked, this, [this] { TestClick(); });
  connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
  // Leaves by the same done() as OK, with 2 as the result that ShowSelection reports for a
  // cancelled choice.
  connect(btCancel, &QPushButton::clicked, this, [this] { done(2); });
  connect(btRenew, &QPushButton::clicked, this, [this] { btRenewClick(); });
  connect(bbTestDL, &QPushButton::clicked, this, [this] { bbTestDLClick(); });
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
      {testList,
       "テスト一覧 … テスト名をクリックして，実施するテストを選択して下さい。　【ｷｰﾎﾞｰﾄﾞ】●確定<Enter> ●選択<↑><↓> ●右クリックメニュー<Alt> ●一覧移動<Ctrl>"},
      {splitter, "ドラッグすると，［フォルダ一覧］と［テスト一覧］の表示幅を変更できます。"},
      {btRenew,
       "一覧更新 … 表示されている一覧を最新の内容にします。　※このフォームを表示中，共有実行のクライアント側でテスト作成・編集されたときに実行して下さい。"},
      {btOK, "OK … 実施するテストを確定します。　【ｷｰﾎﾞｰﾄﾞ】<F4>, テスト選択後に<Enter>"},
      {btCancel, "ｷｬﾝｾﾙ … 操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"},
      {bbTestDL,
       "ダウンロード … 小包ファイルをダウンロードして，「ぺるもら」フォルダに取り込みます。 ※先生用編集モードで有効"},
      {materialCheck,
       "テスト名をクリックした際に，テストに記述されている素材ファイル名をチェックします。不具合がある場合は，［選択テスト名］の背景が赤色になります。 ※先生用編集モード［素材ファイルの整理］で不具合を修正することができます。"},
      {watchListCombo,
       "注目リスト … 指定したテストやフォルダだけを表示します。［フォルダ一覧］の右クリックで登録できます。　【ｷｰﾎﾞｰﾄﾞ】●開閉<→><←> ●整理<Alt> ●一覧移動<Ctrl>"},
  };
  // The same text serves as tool tip and as status tip. The literals are plain char strings, hence
  // the conversion from UTF-8.
  for (const auto& h : hints) {
    // findChild gives null when no label has the name, and such an entry is passed over.
    if (!h.w) continue;
    h.w->setToolTip(QString::fromUtf8(h.hint));
    h.w->setStatusTip(QString::fromUtf8(h.hint));
  }
  const auto actionHint = [](QAction* a, const QString& text) {
    a->setStatusTip(text);
    a->setToolTip(text);
  };
  // The limit in the text comes from kMaxWatchEntries, the constant that SetWatchEntries enforces,
  // so the two can't drift apart.
  actionHint(
      addFolderToWatchListAction,
      QStringLiteral("選択中のテストやフォルダを，［注目リスト］に登録します。 最大%1個まで登録できます。")
          .arg(kMaxWatchEntries));
  actionHint(
      organiseWatchListAction,
      QStringLiteral(
          "［注目リスト］の項目を整理します。項目の順序を入れかえたり，削除することができます。　※下にある\"▼\"印の２個の項目は変更できません。"));
  // The hint of a submenu belongs on its menuAction, the entry seen in the parent menu.
  actionHint(
      assignTrainingMenu->menuAction(),
      QStringLiteral(
          "選択中のテストを，特訓テストとして登録します。 特訓テストを有効にするには，「91 特訓テスト」フォルダとその学年フォルダの設定も行って下さい。"));
  actionHint(releaseTrainingMenu->menuAction(), QStringLiteral("選択中のテストを，特訓テストから外します。"));
}

}  // namespace pm
