// The material manager's controls: creation, places, hints and glyphs.
#include "materials/MaterialManagerWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/text/QtText.h"
#include "materials/FolderPanes.h"
#include "materials/ManagerHelpers.h"
#include "materials/MaterialGlyphs.h"
#include "materials/MaterialNames.h"

namespace pm {

namespace {

// Every push button here is made through this helper, because Qt turns auto-default on for push
// buttons inside a dialog. Left on, Enter pressed in a list would click some command button, and
// the command column holds ones that delete or move files. StrongFocus lets the button take the
// focus by click as well as by Tab.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = Named(new QPushButton(caption, parent), name);
  b->setAutoDefault(false);
  b->setFocusPolicy(Qt::StrongFocus);
  return b;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption) {
  return Named(new QCheckBox(caption, parent), name);
}

// Qt normally unchecks radio buttons that share a parent when one is checked. These radios are
// dots that show which list is active, so that is switched off here. The cost is that nothing in
// Qt clears the other dots, and a click on a checked one unchecks it, so code that moves the dot
// must set the whole group itself.
QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption) {
  auto* r = Named(new QRadioButton(caption, parent), name);
  r->setAutoExclusive(false);
  return r;
}

}  // namespace

// Builds the window in a fixed order: font and size, controls, hints, position, then the starting
// state of the pages. The starting state calls the same handlers a user's click would run, so it
// can only come once BuildControls has filled the members those handlers use. A null editor link
// is replaced by a default-made one, so editor_ always points at an object after construction.
MaterialManagerWindow::MaterialManagerWindow(MaterialManagerHost host,
                                             std::shared_ptr<MaterialEditorLink> editor, QWidget* owner)
    : QDialog(owner),
      host_(std::move(host)),
      editor_(editor ? std::move(editor) : std::make_shared<MaterialEditorLink>()) {
  setObjectName(QStringLiteral("FormFolderSeiri"));
  setWindowTitle(QStringLiteral("素材ファイルの整理"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  // Set before any control exists, so that the children inherit it. BuildControls derives the bold
  // caption font from it and sizes labels by their text. The size is in pixels because the outer
  // controls stand at fixed pixel positions, and a point size would grow with the screen's
  // resolution.
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  resize(932, 672);
  // The smallest size equals the opening size because the outer controls have fixed coordinates.
  // The correction mirrors reach x 920 and the close button reaches y 660, which just fits into
  // 932 by 672.
  setMinimumSize(932, 672);
  BuildControls();
  // Must follow BuildControls: the hints are set on its widgets, and some texts quote the captions
  // of its buttons, check boxes and tabs.
  SetHints();

  // Placed over the main window: centred, its top 8 pixels below the main
  // window's top.
  if (host_.mainWindow) {
    // Uses the size set by resize above. For a main window with left edge 100 and width 1200, the
    // left edge here becomes 100 + (1200 - 932) / 2 = 234. A main window narrower than 932 gives a
    // negative half, so this window sticks out equally on both sides. Without a main window, Qt
    // chooses the place.
    const QRect main = host_.mainWindow->frameGeometry();
    move(main.left() + (main.width() - width()) / 2, main.top() + 8);
  }

  // Creation of the pages: the panes on the program folder, pane A's folder
  // side active, each check page's first list its active list.
  const std::string e = host_.paths.ProgramFolder;
  // Panes are numbered from 1 here and in LinkedPane: 1 is A, 2 is B. Selecting the drive entry by
  // setCurrentIndex does not emit activated, so the handler connected in BuildOperationsPage stays
  // silent, and the root and the open folder have to be set by hand.
  for (int pane = 1; pane <= 2; ++pane) {
    // The special entry has to be in the combo before the next line looks up its index by the same
    // folder.
    DriveComboOf(pane)->SetSpecialEntry("ぺるもらフォルダ", e);
    DriveComboOf(pane)->setCurrentIndex(DriveComboOf(pane)->DriveComboIndexOf(e));
    FolderListOf(pane)->SetRootDirectory(e);
    FolderListOf(pane)->OpenFolder(e);
  }
  // The mode texts of list B, with nothing scanned: the page's Tag 127
  // reads as every part cached.
  SetPageTag(unmatchedPage, 127);
  nameMatchCheckClick();
  // 127 was only borrowed for the call above. Leaving it would make the page pass for scanned
  // although its lists have not been filled.
  SetPageTag(unmatchedPage, 0);
  missingTestsRadio->setChecked(true);
  folderListAEnter();
  // Choosing an entry from code does not emit activated, so the handler is called explicitly on
  // the next line. Without that call the page would not follow the first entry until the user
  // picked one.
  cobShowInfo->setCurrentIndex(0);
  cobShowInfoChange();
  checkTestList->SetMask(kNormalMask);
  ApplyMasks();
  // The operations page was the first tab added and is therefore already current. Setting it again
  // changes nothing and emits no currentChanged; it only matters if one of the handlers above has
  // switched pages.
  pageTabs->setCurrentWidget(operationsPage);
  unmatchedFolderCombo->setCurrentIndex(0);
  // Kept after the handlers above, so that whatever tags they leave behind, all five pages start
  // from 0.
  for (QWidget* page : {operationsPage, testCheckPage, unmatchedPage, duplicateCodesPage, resultFilesPage})
    SetPageTag(page, 0);
  PageChangeAllowed = false;
}

// No control is deleted by hand. Each one ends up under this window, either through its parent
// argument or by being added to a tab, splitter or layout, and Qt deletes children with their
// parent.
MaterialManagerWindow::~MaterialManagerWindow() = default;

// The order matters. The message label comes first because BuildOperationsPage copies its bold
// font, and the pages must exist before the three page builders fill them. The connections follow
// the builders since they use buttons made there. The event filter goes on last because
// findChildren sees only widgets that already exist, so a control created later would need its
// own. The tab bar gets the filter twice, but Qt keeps a single entry, so it sees each event once.
void MaterialManagerWindow::BuildControls() {
  lbMes = Named(new QLabel(this), "lbMes");
  lbMes->setGeometry(10, 6, 720, 20);
  QFont bold = lbMes->font();
  bold.setBold(true);
  lbMes->setFont(bold);

  pageTabs = Named(new QTabWidget(this), "pc1");
  // The tabs end at x 730, 8 pixels before the command column at 738, and at y 604, just above the
  // check boxes at 610. Moving one of these edges means moving its neighbours too.
  pageTabs->setGeometry(8, 30, 722, 574);
  // The pages are created without a parent; addTab below hands them to the tab widget, which then
  // owns them.
  operationsPage = Named(new QWidget, "ts5");
  testCheckPage = Named(new QWidget, "tsK");
  unmatchedPage = Named(new QWidget, "ts2");
  duplicateCodesPage = Named(new QWidget, "ts4");
  resultFilesPage = Named(new QWidget, "ts3");
  // The order of these calls fixes the tab indexes. SetHints reads the captions by index, 0 for
  // operations and 1 for the test check, so a tab inserted before them would put the wrong page
  // name into the hints.
  pageTabs->addTab(operationsPage, QStringLiteral(" ファイルやフォルダの操作 "));
  pageTabs->addTab(testCheckPage, QStringLiteral(" テスト確認 "));
  pageTabs->addTab(unmatchedPage, QStringLiteral(" 未対応素材 "));
  pageTabs->addTab(duplicateCodesPage, QStringLiteral(" テストコード重複 "));
  pageTabs->addTab(resultFilesPage, QStringLiteral(" テスト成績 "));
  // A page change by the user is refused until the window has been shown.
  pageTabs->tabBar()->installEventFilter(this);
  // Connected only after the tabs are added. The first addTab makes its page current and emits
  // currentChanged, and at that moment pageTabsChange would meet pages whose lists have not been
  // built yet.
  connect(pageTabs, &QTabWidget::currentChanged, this, [this] { pageTabsChange(); });

  // The column of commands on the right.
  const int x = 738, w = 176;
  int y = 34;
  autoCorrectCheck = Check(this, "cbEditTest", QStringLiteral("テスト素材の記述を自動修正"));
  autoCorrectCheck->setGeometry(x, y, w, 22);
  autoCorrectCheck->setChecked(true);
  y += 28;
  // One row per button in the column. The member is held as the address of the pointer field, so
  // the loop below can store the new button straight into the window's field as well as place it.
  struct CommandButton {
    QPushButton** member;
    const char* name;
    const char* caption;
  };
  const CommandButton column[] = {{&btUndo, "btUndo", "直前の操作を取り消す"},
                                  {&btDownload, "btDownload", "小包ファイルをﾀﾞｳﾝﾛｰﾄﾞ"},
                                  {&btTestImport, "btTestImport", "小包ファイルを取り込む"},
                                  {&btTestExport, "btTestExport", "小包ファイルを作成する"},
                                  {&btUpload, "btUpload", "小包ファイルをｱｯﾌﾟﾛｰﾄﾞ"},
                                  {&btWriteOut, "btKakidasi", "編集ﾍﾟｰｼﾞに書き出す"},
                                  {&btCorrectTest, "btCorrectTest", "ﾃｽﾄ素材の記述を修正"},
                                  {&btCodeChange, "btCodeChange", "テストコードを変更"},
                                  {&btFileMove, "btFileMove", "ファイルを移動 A→B"},
                                  {&btFileCopy, "btFileCopy", "ファイルを複製 A→B"},
                                  {&btFileDelete, "btFileDelete", "ファイルを削除"},
                                  {&btFileRename, "btFileRename", "ファイル名を変更"},
                                  {&bbOpen, "bbOpen", "ファイルを表示"},
                                  {&btSelectAll, "btSelectAll", "すべて選択"},
                                  {&btSelectClearAll, "btSelectClearAll", "すべて選択解除"},
                                  {&btUpdate, "btUpdate", "最新の内容に更新"},
                                  {&bbOpenFolder, "bbOpenFolder", "ぺるもらフォルダ"},
                                  {&bbWeb, "bbWeb", "ぺるもらランド"}};
  // Row order is screen order. The captions are narrow strings read as UTF-8, so this source has
  // to be saved and compiled as UTF-8 for the Japanese text to come out right.
  for (const CommandButton& s : column) {
    *s.member = Button(this, s.name, QString::fromUtf8(s.caption));
    (*s.member)->setGeometry(x, y, w - 12, 27);
    // Buttons are 27 high: a step of 29 leaves 2 pixels between them, a step of 36 leaves 9 and so
    // closes a group. The column starts at 62, so the second button stands at 98 and the third at
    // 127. Three wide and fifteen narrow steps put the last at 576, ending at 603, clear of the
    // close button at 620. One more row would run into that button.
    y += (s.member == &btUndo || s.member == &btCodeChange || s.member == &btSelectClearAll) ? 36 : 29;
  }
  // Nothing has been done yet when the window opens, so there is nothing to take back.
  btUndo->setEnabled(false);
  bbOpen->setIcon(MaterialGlyph(MaterialGlyphKind::ShowFile));
  bbOpenFolder->setIcon(MaterialGlyph(MaterialGlyphKind::Folder));
  bbWeb->setIcon(MaterialGlyph(MaterialGlyphKind::Web));
  btUndo->setIcon(MaterialGlyph(MaterialGlyphKind::Undo));
  // The mirrors of autoCorrectCheck beside the three commands that correct names.
  autoCorrectImportCheck = Check(this, "cbEditTest1", {});
  autoCorrectMoveCheck = Check(this, "cbEditTest2", {});
  autoCorrectRenameCheck = Check(this, "cbEditTest3", {});
  // Read from the button's own position, so this has to come after the column loop, and the
  // mirrors follow when rows are added or moved. The buttons end at x 902 and the mirrors start at
  // 904. The 5 pixels centre a 16 pixel box on a 27 pixel button: the import button at y 127 gives
  // 132.
  autoCorrectImportCheck->setGeometry(x + w - 10, btTestImport->y() + 5, 16, 16);
  autoCorrectMoveCheck->setGeometry(x + w - 10, btFileMove->y() + 5, 16, 16);
  autoCorrectRenameCheck->setGeometry(x + w - 10, btFileRename->y() + 5, 16, 16);
  for (QCheckBox* box :
       {autoCorrectCheck, autoCorrectImportCheck, autoCorrectMoveCheck, autoCorrectRenameCheck}) {
    box->setChecked(true);
    // Copies the clicked box's state to the other three, so any one of them can be read for the
    // setting. The signal must be clicked, not toggled: setChecked does not emit clicked, so the
    // copies do not set off further copies. For the same reason, code that changes one box has to
    // set the others too.
    connect(box, &QCheckBox::clicked, this, [this, box] {
      for (QCheckBox* other :
           {autoCorrectCheck, autoCorrectImportCheck, autoCorrectMoveCheck, autoCorrectRenameCheck})
        if (other != box) other->setChecked(box->isChecked());
    });
  }

  cbClickMultiSelect =
      Check(this, "cbClickMultiSelect", QStringLiteral("クリックだけでファイルを複数選択する"));
  cbClickMultiSelect->setGeometry(12, 610, 400, 22);
  cbSameCode =
      Check(this, "cbSameCode", QStringLiteral("テストコードが同じときは，ナンバリングせずに上書きする"));
  cbSameCode->setGeometry(12, 636, 440, 22);
  btShowInPane = Button(this, "btHanei", QStringLiteral("[操作]ページに反映"));
  btShowInPane->setGeometry(560, 612, 168, 30);
  btClose = Button(this, "btClose", QStringLiteral("閉じる"));
  btClose->setGeometry(x, 620, w - 12, 40);
  btClose->setIcon(MaterialGlyph(MaterialGlyphKind::Close));

  // The order of the first and third builders matters to others: the first makes the panes that
  // the connections below refer to, and BuildCheckPages ends by checking rbFolder, which
  // BuildTestCheckPage creates.
  BuildOperationsPage();
  BuildTestCheckPage();
  BuildCheckPages();

  connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
  connect(btUndo, &QPushButton::clicked, this, [this] { btUndoClick(); });
  connect(btUpdate, &QPushButton::clicked, this, [this] { btUpdateClick(); });
  // Both selection buttons share one handler; true selects everything, false clears the selection.
  connect(btSelectAll, &QPushButton::clicked, this, [this] { btSelectAllClick(true); });
  connect(btSelectClearAll, &QPushButton::clicked, this, [this] { btSelectAllClick(false); });
  connect(btFileDelete, &QPushButton::clicked, this, [this] { btFileDeleteClick(); });
  connect(btCodeChange, &QPushButton::clicked, this, [this] { btCodeChangeClick(); });
  connect(pairedResultsCheck, &QCheckBox::clicked, this, [this] { pairedResultsCheckClick(); });
  connect(btShowInPane, &QPushButton::clicked, this, [this] { btShowInPaneClick(); });
  connect(btWriteOut, &QPushButton::clicked, this, [this] { btWriteOutClick(); });
  connect(bbOpen, &QPushButton::clicked, this, [this] { btOpenClick(); });
  connect(bbOpenFolder, &QPushButton::clicked, this, [this] { btOpenFolderClick(); });
  connect(bbWeb, &QPushButton::clicked, this, [this] { btWebClick(); });
  connect(btTestA, &QPushButton::clicked, this, [this] { btTestAClick(); });
  connect(btTestB, &QPushButton::clicked, this, [this] { btTestBClick(); });
  connect(btAToB, &QPushButton::clicked, this, [this] { btAToBClick(); });
  connect(btBToA, &QPushButton::clicked, this, [this] { btBToAClick(); });
  connect(btAisB, &QPushButton::clicked, this, [this] { btAisBClick(); });
  connect(btBisA, &QPushButton::clicked, this, [this] { btBisAClick(); });
  connect(btFileRename, &QPushButton::clicked, this, [this] { btFileRenameClick(); });
  // Move and copy share one handler too, and the flag is true for a copy. The folder versions
  // below tell the two apart by the button passed in instead.
  connect(btFileMove, &QPushButton::clicked, this, [this] { btFileMoveClick(false); });
  connect(btFileCopy, &QPushButton::clicked, this, [this] { btFileMoveClick(true); });
  connect(btFolderCreate, &QPushButton::clicked, this, [this] { btFolderCreateClick(); });
  connect(btFolderDelete, &QPushButton::clicked, this, [this] { btFolderDeleteClick(); });
  connect(btFolderRename, &QPushButton::clicked, this, [this] { btFolderRenameClick(); });
  connect(btFolderMove, &QPushButton::clicked, this, [this] { btFolderMoveClick(btFolderMove); });
  connect(btFolderCopy, &QPushButton::clicked, this, [this] { btFolderMoveClick(btFolderCopy); });
  connect(linkCheckA, &QCheckBox::clicked, this, [this] { linkCheckAClick(); });
  connect(linkCheckB, &QCheckBox::clicked, this, [this] { linkCheckBClick(); });
  connect(showAllFilesCheckA, &QCheckBox::clicked, this, [this] { ApplyMasks(); });
  connect(showAllFilesCheckB, &QCheckBox::clicked, this, [this] { ApplyMasks(); });
  connect(cbClickMultiSelect, &QCheckBox::clicked, this,
          [this] { SetClickMultiSelect(cbClickMultiSelect->isChecked()); });
  connect(cbSameCode, &QCheckBox::clicked, this,
          [this] { SetClickMultiSelect(cbClickMultiSelect->isChecked()); });
  // The activated signal comes only from the user's choice, so setCurrentIndex in code does not
  // run the handler. It also comes when the current entry is picked again. The overload is named
  // because Qt 5 also has activated with a text argument.
  connect(cobShowInfo, qOverload<int>(&QComboBox::activated), this, [this] { cobShowInfoChange(); });
  connect(unusedUpdateButton, &QPushButton::clicked, this, [this] { unusedUpdateButtonClick(); });
  connect(nameMatchCheck, &QCheckBox::clicked, this, [this] { nameMatchCheckClick(); });
  connect(btCorrectTest, &QPushButton::clicked, this, [this] { btCorrectTestClick(); });
  connect(unmatchedFolderCombo, qOverload<int>(&QComboBox::activated), this,
          [this] { unmatchedFolderComboChange(); });
  connect(btForceOpen, &QPushButton::clicked, this, [this] { btForceOpenClick(); });
  // The test check page can be linked to one of the panes. When the linked pane's file list
  // changes, the page's tag drops to 0, so its contents no longer count as up to date. Changes in
  // the other pane leave the tag alone. Opening a folder in the linked pane does the same, through
  // OnFolderOpened in BuildOperationsPage.
  fileListA->OnChange = [this] {
    if (LinkedPane == 1) SetPageTag(testCheckPage, 0);
  };
  fileListB->OnChange = [this] {
    if (LinkedPane == 2) SetPageTag(testCheckPage, 0);
  };

  // Entering a control of a side makes its list active; the window sees
  // every key first and every wheel turn over its lists.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Lays out two panes, A above B in a vertical splitter, with the strip of folder commands under
// them. Both panes come from one lambda, so a change to the pane layout reaches both sides. The
// flag picks the names, the captions and the set of members that receive the new widgets.
void MaterialManagerWindow::BuildOperationsPage() {
  auto* v = new QVBoxLayout(operationsPage);
  v->setContentsMargins(4, 4, 4, 4);
  splitPanes = Named(new QSplitter(Qt::Vertical, operationsPage), "splitPanes");
  // Together with the minimum sizes of the parts, this keeps a side from being dragged down to
  // nothing, where the user could not see that it still exists.
  splitPanes->setChildrenCollapsible(false);
  v->addWidget(splitPanes, 1);

  auto makePane = [this](bool a) {
    QFrame* panel = Named(new QFrame, a ? "pn5_2" : "pn5_3");
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setMinimumHeight(120);
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(2, 2, 2, 2);
    QSplitter* split = Named(new QSplitter(Qt::Horizontal, panel), a ? "splitA" : "splitB");
    split->setChildrenCollapsible(false);
    h->addWidget(split);

    auto* folderSide = new QWidget;
    folderSide->setMinimumWidth(120);
    auto* fv = new QVBoxLayout(folderSide);
    fv->setContentsMargins(2, 2, 2, 2);
    fv->setSpacing(3);
    auto* top = new QHBoxLayout;
    QRadioButton* rbFolderSide = Radio(folderSide, a ? "rb5_1" : "rb5_3",
                                       a ? QStringLiteral("フォルダＡ") : QStringLiteral("フォルダＢ"));
    QCheckBox* linkCheck = Check(folderSide, a ? "cbRendouA" : "cbRendouB", QStringLiteral("［確認］と連動"));
    linkCheck->setChecked(true);
    top->addWidget(rbFolderSide);
    top->addWidget(linkCheck);
    top->addStretch();
    fv->addLayout(top);
    auto* buttons = new QHBoxLayout;
    QPushButton* is =
        Button(folderSide, a ? "btAisB" : "btBisA", a ? QStringLiteral("Ｂ") : QStringLiteral("Ａ"));
    QPushButton* swap =
        Button(folderSide, a ? "btAToB" : "btBToA", a ? QStringLiteral("Ａ⇔Ｂ") : QStringLiteral("Ｂ⇔Ａ"));
    QPushButton* edit = Button(folderSide, a ? "btTestA" : "btTestB", QStringLiteral("編集中"));
    for (QPushButton* b : {is, swap, edit}) {
      b->setFixedHeight(22);
      buttons->addWidget(b);
    }
    buttons->addStretch();
    fv->addLayout(buttons);
    PaneDriveCombo* drive = Named(new PaneDriveCombo(folderSide), a ? "mdcb1" : "mdcb2");
    fv->addWidget(drive);
    PaneFolderList* folders = Named(new PaneFolderList(folderSide), a ? "mdlb1" : "mdlb2");
    fv->addWidget(folders, 1);
    split->addWidget(folderSide);

    auto* fileSide = new QWidget;
    fileSide->setMinimumWidth(120);
    auto* gv = new QVBoxLayout(fileSide);
    gv->setContentsMargins(2, 2, 2, 2);
    gv->setSpacing(3);
    auto* top2 = new QHBoxLayout;
    QRadioButton* rbFileSide =
        Radio(fileSide, a ? "rb5_2" : "rb5_4",
              a ? QStringLiteral("フォルダＡにあるファイル") : QStringLiteral("フォルダＢにあるファイル"));
    QCheckBox* all = Check(fileSide, a ? "cbShowAllFiles1" : "cbShowAllFiles2", QStringLiteral("すべて表示"));
    top2->addWidget(rbFileSide);
    top2->addStretch();
    top2->addWidget(all);
    gv->addLayout(top2);
    auto* labelRow = new QHBoxLayout;
    labelRow->addWidget(new QLabel(QStringLiteral("【ﾌｫﾙﾀﾞ】")));
    QLabel* label = Named(new QLabel(fileSide), a ? "lbMoveFrom" : "lbMoveDest");
    label->setMinimumWidth(60);
    // Ignoring the text's width keeps a long folder path from forcing the pane wider; the text is
    // cut off instead. The minimum of 60 keeps a part of it in view.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    labelRow->addWidget(label, 1);
    gv->addLayout(labelRow);
    PaneFileList* files = Named(new PaneFileList(fileSide), a ? "mflb1" : "mflb2");
    gv->addWidget(files, 1);
    split->addWidget(fileSide);
    // The splitter treats these as proportions when they do not add up to its real width. At 600
    // pixels the sides get about 223 and 377.
    split->setSizes({260, 440});

    // Ties the folder list to the file list and path label of its own side. This has to be in
    // place before the constructor opens the first folder, and a crossed pair would set A's
    // folders against B's files.
    folders->MyFileList = files;
    folders->MyDirLabel = label;
    // Until here the lambda works on locals only. Now they go to the members of the side being
    // built; a widget added to the pane needs its assignment in both branches.
    if (a) {
      paneFrameA = panel, splitA = split, folderRadioA = rbFolderSide, fileRadioA = rbFileSide,
      linkCheckA = linkCheck;
      btAisB = is, btAToB = swap, btTestA = edit, driveComboA = drive, folderListA = folders,
      fileListA = files;
      showAllFilesCheckA = all, lbMoveFrom = label;
    } else {
      paneFrameB = panel, splitB = split, folderRadioB = rbFolderSide, fileRadioB = rbFileSide,
      linkCheckB = linkCheck;
      btBisA = is, btBToA = swap, btTestB = edit, driveComboB = drive, folderListB = folders,
      fileListB = files;
      showAllFilesCheckB = all, lbMoveDest = label;
    }
    return panel;
  };
  // A comes first and so lies on top. Both calls must be done before the code below, which uses
  // the lists and combos they store.
  splitPanes->addWidget(makePane(true));
  splitPanes->addWidget(makePane(false));

  auto* strip = Named(new QFrame(operationsPage), "pnFolderStrip");
  strip->setFrameShape(QFrame::StyledPanel);
  auto* h = new QHBoxLayout(strip);
  h->setContentsMargins(6, 2, 6, 2);
  auto* caption = new QLabel(QStringLiteral("フォルダ操作"), strip);
  caption->setFont(lbMes->font());
  h->addWidget(caption);
  btFolderMove = Button(strip, "btFolderMove", QStringLiteral("移動A→B"));
  btFolderCopy = Button(strip, "btFolderCopy", QStringLiteral("複製A→B"));
  btFolderDelete = Button(strip, "btFolderDelete", QStringLiteral("削除"));
  btFolderRename = Button(strip, "btFolderRename", QStringLiteral("名前変更"));
  btFolderCreate = Button(strip, "btFolderCreate", QStringLiteral("作成"));
  for (QPushButton* b : {btFolderMove, btFolderCopy, btFolderDelete, btFolderRename, btFolderCreate})
    h->addWidget(b);
  h->addStretch();
  v->addWidget(strip);

  fileListA->SetMultiSelect(true);
  fileListB->SetMultiSelect(true);
  // The radios and the lists go into their two vectors in the same order, here and in the other
  // page builders: folder A, files A, folder B, files B. So the radio at one index belongs to the
  // list at the same index, and an insertion into one vector needs its partner in the other.
  for (QRadioButton* r : {folderRadioA, fileRadioA, folderRadioB, fileRadioB}) allRadios_.push_back(r);
  for (QWidget* l : {static_cast<QWidget*>(folderListA), static_cast<QWidget*>(fileListA),
                     static_cast<QWidget*>(folderListB), static_cast<QWidget*>(fileListB)})
    allLists_.push_back(l);
  combos_ = {driveComboA, driveComboB};
  for (int pane = 1; pane <= 2; ++pane) {
    PaneFolderList* list = FolderListOf(pane);
    list->OnFolderOpened = [this, pane] {
      if (LinkedPane == pane) SetPageTag(testCheckPage, 0);
    };
    PaneDriveCombo* combo = DriveComboOf(pane);
    // Runs only for the user's choice. The pane number and combo are captured by value because the
    // loop's variables are gone when the signal arrives. An entry without a folder leaves the pane
    // as it is; otherwise the root is set before the folder is opened, as in the constructor.
    connect(combo, qOverload<int>(&QComboBox::activated), this, [this, pane, combo](int index) {
      const std::string folder = combo->FolderAt(index);
      if (folder.empty()) return;
      FolderListOf(pane)->SetRootDirectory(folder);
      FolderListOf(pane)->OpenFolder(folder);
    });
  }
}

// The left half leads to a test: kind of folder, folder list, then the tests in it. The right half
// shows what the chosen test contains: the information panel above, the list of materials below.
// The folder list is tied to its test list and label in the same way as in the panes.
void MaterialManagerWindow::BuildTestCheckPage() {
  auto* grid = new QHBoxLayout(testCheckPage);
  grid->setContentsMargins(4, 4, 4, 4);
  auto* left = new QVBoxLayout;
  cobShowInfo = Named(new QComboBox(testCheckPage), "cobShowInfo");
  cobShowInfo->addItems(
      {QStringLiteral("テスト"), QStringLiteral("作りかけテスト"), QStringLiteral("ちょい置き")});
  rbFolder = Radio(testCheckPage, "rbFolder", QStringLiteral("フォルダ"));
  checkFolderList = Named(new PaneFolderList(testCheckPage), "mdlbK");
  rbTest = Radio(testCheckPage, "rbTest", QStringLiteral("テスト一覧"));
  auto* dirRow = new QHBoxLayout;
  dirRow->addWidget(new QLabel(QStringLiteral("【ﾌｫﾙﾀﾞ】")));
  checkFolderLabel = Named(new QLabel(testCheckPage), "lbDirK1");
  checkFolderLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  dirRow->addWidget(checkFolderLabel, 1);
  checkTestList = Named(new PaneFileList(testCheckPage), "mflbK1");
  checkTestList->SetMultiSelect(true);
  checkFolderList->MyFileList = checkTestList;
  checkFolderList->MyDirLabel = checkFolderLabel;
  left->addWidget(cobShowInfo);
  left->addWidget(rbFolder);
  left->addWidget(checkFolderList, 2);
  left->addWidget(rbTest);
  left->addLayout(dirRow);
  left->addWidget(checkTestList, 3);
  grid->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  testInfoPanel = Named(new QFrame(testCheckPage), "pn1_4");
  testInfoPanel->setFrameShape(QFrame::StyledPanel);
  // The panel's background turns red when a test's materials have a problem, as its hint tells the
  // user. Without this setting a plain frame would not paint its own background colour, and a
  // palette change would not show.
  testInfoPanel->setAutoFillBackground(true);
  auto* info = new QVBoxLayout(testInfoPanel);
  testInfoCaption = Named(new QLabel(QStringLiteral("●テスト情報"), testInfoPanel), "lbTest");
  testNameLabel = Named(new QLabel(QStringLiteral("テスト名 ="), testInfoPanel), "lbFN2");
  createdLabel = Named(new QLabel(QStringLiteral("作成日時 ="), testInfoPanel), "lbCreate");
  writtenLabel = Named(new QLabel(QStringLiteral("更新日時 ="), testInfoPanel), "lbLastWrite");
  questionCountLabel = Named(new QLabel(QStringLiteral("問題数 ="), testInfoPanel), "lbMon");
  for (QLabel* l : {testInfoCaption, testNameLabel, createdLabel, writtenLabel, questionCountLabel})
    info->addWidget(l);
  info->addWidget(new QLabel(QStringLiteral("【記述されている素材ファイル】"), testInfoPanel));
  // A label with its "確認" button, which ShowTestCheckInfo places 10 pixels
  // right of the label's text.
  auto row = [&](QLabel*& label, QPushButton*& button, const char* ln, const char* bn,
                 const QString& caption) {
    // The line has no layout, so the label and button keep the positions given by hand. That is
    // also why it needs a fixed height: a widget without a layout reports no useful size and would
    // be squeezed by the panel. A new label text needs a new adjustSize, as nothing else resizes
    // the label.
    auto* line = new QWidget(testInfoPanel);
    line->setFixedHeight(26);
    label = Named(new QLabel(caption, line), ln);
    label->move(0, 4);
    label->adjustSize();
    button = Button(line, bn, QStringLiteral("確認"));
    button->setFixedSize(48, 24);
    // Hidden explicitly, so showing the window does not reveal it. A button appears only once
    // there is something to look at.
    button->hide();
    info->addWidget(line);
  };
  row(furiganaLabel, furiganaButton, "lbFuri", "btFuri", QStringLiteral("ふりがなファイル："));
  row(picturesLabel, picturesButton, "lbPic", "btPic", QStringLiteral("画像ファイル："));
  row(soundsLabel, soundsButton, "lbSnd", "btSnd", QStringLiteral("音声ファイル："));
  row(twinsLabel, twinsButton, "lbCode", "btCode", QStringLiteral("テストコード重複 ="));
  bbTestEdit = Named(new QToolButton(testInfoPanel), "bbTestEdit");
  bbTestEdit->setText(QStringLiteral("編集"));
  bbTestEdit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bbTestEdit->setIconSize(QSize(24, 24));
  info->addWidget(bbTestEdit, 0, Qt::AlignRight);
  right->addWidget(testInfoPanel, 2);
  rbShowInfo = Radio(testCheckPage, "rbShowInfo", QStringLiteral("記述されている素材ファイル名"));
  checkMaterialList = Named(new PaneList(testCheckPage), "lboxK2");
  checkMaterialList->SetMultiSelect(true);
  right->addWidget(rbShowInfo);
  right->addWidget(checkMaterialList, 2);
  grid->addLayout(right, 1);
  for (QRadioButton* r : {rbFolder, rbTest, rbShowInfo}) allRadios_.push_back(r);
  for (QWidget* l : {static_cast<QWidget*>(checkFolderList), static_cast<QWidget*>(checkTestList),
                     static_cast<QWidget*>(checkMaterialList)})
    allLists_.push_back(l);
  checkFolderList->OnFolderOpened = [this] { checkFolderListClick(); };
  // Two signals because each misses a case. The current row also changes by keyboard or by code
  // without a click, while a click on the row that is already current changes nothing and emits
  // only itemClicked.
  connect(checkTestList, &QListWidget::currentRowChanged, this, [this] { checkTestListChange(); });
  connect(checkTestList, &QListWidget::itemClicked, this, [this] { checkTestListClick(); });
  // The number selects the kind of list: 0 furigana, 1 pictures, 2 sounds, 3 tests sharing a test
  // code. It follows the order of the rows above.
  connect(furiganaButton, &QPushButton::clicked, this, [this] { ShowMaterialInfoList(0); });
  connect(picturesButton, &QPushButton::clicked, this, [this] { ShowMaterialInfoList(1); });
  connect(soundsButton, &QPushButton::clicked, this, [this] { ShowMaterialInfoList(2); });
  connect(twinsButton, &QPushButton::clicked, this, [this] { ShowMaterialInfoList(3); });
  connect(bbTestEdit, &QToolButton::clicked, this, [this] { bbTestEditClick(); });
}

// Three pages have the same shape, two columns each with a radio above a list, so one lambda
// builds them. It stores the widgets through reference parameters and registers both radios and
// both lists in matching order. It also hands back the two column layouts, so that each page can
// add its own extra controls.
void MaterialManagerWindow::BuildCheckPages() {
  // The check pages: their lists and choices are placed here and filled by
  // their own builders.
  auto twoLists = [this](QWidget* page, QRadioButton*& ra, PaneList*& la, const char* rna, const char* lna,
                         const QString& ca, QRadioButton*& rb, PaneList*& lb, const char* rnb,
                         const char* lnb, const QString& cb, QVBoxLayout*& extraA, QVBoxLayout*& extraB) {
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(4, 4, 4, 4);
    extraA = new QVBoxLayout;
    extraB = new QVBoxLayout;
    ra = Radio(page, rna, ca);
    la = Named(new PaneList(page), lna);
    rb = Radio(page, rnb, cb);
    lb = Named(new PaneList(page), lnb);
    la->SetMultiSelect(true);
    lb->SetMultiSelect(true);
    extraA->addWidget(ra);
    extraA->addWidget(la, 1);
    extraB->addWidget(rb);
    extraB->addWidget(lb, 1);
    h->addLayout(extraA, 1);
    h->addLayout(extraB, 1);
    allRadios_.push_back(ra);
    allRadios_.push_back(rb);
    allLists_.push_back(la);
    allLists_.push_back(lb);
  };
  // Reused for every page: each call of twoLists overwrites them with the new page's columns.
  // Extra controls must therefore be added before the next call, or they land on the wrong page.
  QVBoxLayout *a = nullptr, *b = nullptr;
  twoLists(unmatchedPage, missingTestsRadio, missingTestsList, "rb2Test", "lbox2Test",
           QStringLiteral("Ａ．素材ファイルが見つからないテスト"), unusedMaterialsRadio, unusedMaterialsList,
           "rb2B", "lbox2B", QStringLiteral("Ｂ.どのテストでも使われていない素材ファイル"), a, b);
  unmatchedFolderCombo = Named(new QComboBox(unmatchedPage), "cob2");
  unmatchedFolderCombo->addItems(
      {QStringLiteral("テスト"), QStringLiteral("作りかけテスト"), QStringLiteral("ちょい置き")});
  // Inserted at 0 to stand above the radio and list already in the column; the controls added with
  // addWidget go below the list.
  a->insertWidget(0, unmatchedFolderCombo);
  btForceOpen = Button(unmatchedPage, "btForceOpen", QStringLiteral("追加"));
  a->addWidget(btForceOpen);
  nameMatchCheck = Check(unmatchedPage, "cb2B", QStringLiteral("表示変更"));
  unusedUpdateButton = Button(unmatchedPage, "bt2B", QStringLiteral("更新"));
  b->addWidget(nameMatchCheck);
  b->addWidget(unusedUpdateButton);
  twoLists(duplicateCodesPage, otherNameTwinsRadio, otherNameTwinsList, "rb4A", "lbox4A",
           QStringLiteral("Ａ.テストコードが同じで，テスト名がちがうテスト"), sameNameTwinsRadio,
           sameNameTwinsList, "rb4B", "lbox4B", QStringLiteral("Ｂ.テストコードもテスト名も同じテスト"), a,
           b);
  // Undoes the multiple selection that twoLists switches on. List B shows the tests sharing a code
  // with the one selected in list A, so the page works from a single choice.
  otherNameTwinsList->SetMultiSelect(false);
  sameNameTwinsList->SetMultiSelect(false);
  twoLists(resultFilesPage, noResultTestsRadio, noResultTestsList, "rb3A", "lbox3A",
           QStringLiteral("Ａ.成績ファイルが存在しないテスト"), ownerlessResultsRadio, ownerlessResultsList,
           "rb3B", "lbox3B", QStringLiteral("Ｂ.どのテストでも使われていない成績ファイル"), a, b);
  pairedResultsCheck = Check(resultFilesPage, "cb3A", QStringLiteral("表示変更"));
  a->addWidget(pairedResultsCheck);
  // Since the radios do not exclude each other, each page's starting dot is set here and the
  // others stay unchecked as created. The operations page is left out, because the constructor
  // activates pane A's folder list itself.
  missingTestsRadio->setChecked(true);
  otherNameTwinsRadio->setChecked(true);
  noResultTestsRadio->setChecked(true);
  rbFolder->setChecked(true);
}

// Gives each control one text, used both as tooltip and as status tip. Names of other controls are
// read from their live captions instead of being written out again, so a changed caption changes
// the hints that mention it.
void MaterialManagerWindow::SetHints() {
  auto hint = [](QWidget* w, const QString& text) {
    w->setToolTip(text);
    w->setStatusTip(text);
  };
  const QString folderRadio =
      QStringLiteral("ドット印は，現在，このフォルダ一覧が操作の対象であることを意味します。");
  const QString fileRadio =
      QStringLiteral("ドット印は，現在，このファイル一覧が操作の対象であることを意味します。");
  for (QWidget* w : {folderRadioA, folderRadioB, rbFolder}) hint(w, folderRadio);
  for (QWidget* w : {fileRadioA, fileRadioB, rbTest, rbShowInfo, missingTestsRadio, unusedMaterialsRadio,
                     otherNameTwinsRadio, sameNameTwinsRadio, noResultTestsRadio, ownerlessResultsRadio})
    hint(w, fileRadio);
  // One text serves both panes; %1 takes the name of the folder side. The file types are spelled
  // out by hand, so they need changing here when the normal mask changes.
  const QString all = QStringLiteral(
      "チェック枠を選択すると，%1にあるファイルをすべて表示します。未選択のときは，通常のファイル（*.txt，*.bmp，*.jpg，*.wav，*.mp3，*.fri, *.map，*.clz）だけが表示されます。");
  hint(showAllFilesCheckA, all.arg(QStringLiteral("フォルダＡ")));
  hint(showAllFilesCheckB, all.arg(QStringLiteral("フォルダＢ")));
  // Read by tab position, 1 for the test check and 0 for operations. The blanks around the tab
  // captions come along into the hints.
  const QString checkPageCaption = pageTabs->tabText(1), operationsCaption = pageTabs->tabText(0);
  hint(linkCheckA, QStringLiteral("フォルダＡを，［") + checkPageCaption +
                       QStringLiteral("］ページのテスト一覧と連動表示します。"));
  hint(linkCheckB, QStringLiteral("フォルダＢを，［") + checkPageCaption +
                       QStringLiteral("］ページのテスト一覧と連動表示します。"));
  hint(
      btUndo,
      QStringLiteral(
          "最後に行った処理を取り消して，処理前の状態に戻します。テスト本文の素材ファイルの記述が自動修正された場合は，その修正も元に戻します。"));
  for (QWidget* w : {autoCorrectImportCheck, autoCorrectMoveCheck, autoCorrectRenameCheck})
    hint(w, QStringLiteral("［") + autoCorrectCheck->text() + QStringLiteral("］と同じものです。"));
  hint(
      bbOpenFolder,
      QStringLiteral("ぺるもらフォルダを開きます。［") + operationsCaption + QStringLiteral("］または［") +
          checkPageCaption +
          QStringLiteral(
              "］ページが表示されているときは，選択されているフォルダを開きます。Windows標準のフォルダ・ファイル操作を行うことができます。"));
  hint(btClose, QStringLiteral("このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  hint(
      cbSameCode,
      QStringLiteral(
          "テストの移動・複製・名前変更のとき，同じ名前のテストが存在する場合は，テストコードが同じなら，上書き保存します。 ※小包ファイルを取り込むときは，ここでの設定に関係なく，つねにこの動作となります。"));
  hint(
      btShowInPane,
      QStringLiteral("一覧でフォーカス選択したファイルを，［") + operationsCaption +
          QStringLiteral("］ページの ［") + linkCheckA->text() +
          QStringLiteral(
              "］ していない一覧に反映させます。 ※フォーカス選択 … 選択状態（反転表示）であり，かつ，フォーカス状態（クリックして点線枠で囲まれた状態）であること。"));
  hint(
      testInfoPanel,
      QStringLiteral(
          "テスト一覧で選択したテストやちょい置きの情報です。素材ファイルに不具合があるときは，背景が赤色になります。［") +
          picturesButton->text() +
          QStringLiteral(
              "］ﾎﾞﾀﾝが表示されている場合は，対象であるファイルを表示できます。//そのボタンをクリックすると，「") +
          rbShowInfo->text() + QStringLiteral("」を表示します。"));
  hint(
      otherNameTwinsList,
      QStringLiteral(
          "テストコードは同じなのに，テスト名が異なるテストが，「”作成日時が新しいテスト”===”古いテスト”」として表示されます。 ファイルを選択して，右の［テストコードを変更］ﾎﾞﾀﾝで処理できます。"));
  hint(noResultTestsList,
       QStringLiteral("成績ファイルが存在しないテストの一覧です。 ※回答する問題数=0 のテストは除きます。"));

  // The hints in the window's own words.
  const struct {
    // The widget pointers are copied when the table is built, so the table cannot be static and
    // relies on BuildControls having filled the members. A control listed here as well as above
    // would keep only the text from here, since a new tooltip replaces the old one.
    QWidget* w;
    const char* text;
  } own[] = {
      {driveComboA, "フォルダＡのドライブです。「ぺるもらフォルダ」を選ぶと，ぺるもらフォルダを表示します。"},
      {driveComboB, "フォルダＢのドライブです。「ぺるもらフォルダ」を選ぶと，ぺるもらフォルダを表示します。"},
      {folderListA,
       "フォルダＡの一覧です。フォルダをクリックすると，そのフォルダのファイルを右に表示します。"},
      {folderListB,
       "フォルダＢの一覧です。フォルダをクリックすると，そのフォルダのファイルを右に表示します。"},
      {fileListA,
       "フォルダＡにあるファイルの一覧です。移動・複製のときは，ここで選択したファイルが対象になります。"},
      {fileListB,
       "フォルダＢにあるファイルの一覧です。移動・複製のときは，このフォルダが移動先・複製先になります。"},
      {lbMoveFrom, "フォルダＡで開いているフォルダです。"},
      {lbMoveDest, "フォルダＢで開いているフォルダです。"},
      {btTestA, "編集中のテストがあるフォルダを，フォルダＡに表示します。"},
      {btTestB, "編集中のテストがあるフォルダを，フォルダＢに表示します。"},
      {btAToB, "フォルダＡとフォルダＢの表示を入れ替えます。"},
      {btBToA, "フォルダＢとフォルダＡの表示を入れ替えます。"},
      {btAisB, "フォルダＡに，フォルダＢと同じフォルダを表示します。"},
      {btBisA, "フォルダＢに，フォルダＡと同じフォルダを表示します。"},
      {btFolderMove,
       "フォルダＡで選択しているフォルダを，フォルダＢで選択しているフォルダの中に移動します。"},
      {btFolderCopy,
       "フォルダＡで選択しているフォルダを，フォルダＢで選択しているフォルダの中に複製します。"},
      {btFolderRename, "選択しているフォルダの名前を変更します。"},
      {btFolderCreate, "選択しているフォルダの中に，新しいフォルダを作成します。"},
      {btFolderDelete,
       "選択しているフォルダを削除します。「がらくた置き場」の外にあるフォルダは，「がらくた置き場」に移動します。"},
      {autoCorrectCheck,
       "素材ファイルの移動や名前変更のとき，テスト本文に記述されている素材ファイル名を自動的に修正します。"},
      {btTestExport, "選択したテストや素材ファイルから，小包ファイルを作成します。"},
      {btTestImport, "選択した小包ファイルを取り込みます。"},
      {btDownload, "ぺるもらランドから，小包ファイルをダウンロードします。"},
      {btUpload, "選択した小包ファイルを，ぺるもらランドにアップロードします。"},
      {btFileMove, "フォルダＡで選択しているファイルを，フォルダＢに移動します。"},
      {btFileCopy, "フォルダＡで選択しているファイルを，フォルダＢに複製します。"},
      {btFileRename,
       "選択しているファイルの名前を変更します。複数のファイルを選択しているときは，連番で名前を変更します。"},
      {btFileDelete,
       "選択しているファイルを削除します。「がらくた置き場」の外にあるファイルは，「がらくた置き場」に移動します。"},
      {btWriteOut, "選択しているテストの本文や素材ファイルの記述を，テストの編集ページに書き出します。"},
      {btCodeChange, "選択しているテストのテストコードを，新しいテストコードに変更します。"},
      {bbOpen, "フォーカス選択しているファイルを表示します。"},
      {btSelectAll, "一覧のファイルを，すべて選択します。"},
      {btSelectClearAll, "一覧のファイルの選択を，すべて解除します。"},
      {btUpdate, "表示しているページの内容を，最新の状態に更新します。"},
      {bbWeb, "ぺるもらランドのホームページを表示します。"},
      {cbClickMultiSelect, "チェック枠を選択すると，クリックするだけで，ファイルを複数選択できます。"},
      {cobShowInfo, "テスト一覧に表示するフォルダの種類を選択します。"},
      {checkTestList, "テストの一覧です。テストを選択すると，その情報を右に表示します。"},
      {checkMaterialList,
       "テストに記述されている素材ファイルの一覧です。◇OK◇は存在するファイル，◆NG◆は見つからないファイルです。"},
      {picturesButton, "テストに記述されている画像ファイルの一覧を表示します。"},
      {soundsButton, "テストに記述されている音声ファイルの一覧を表示します。"},
      {furiganaButton, "テストに記述されているふりがなファイルを表示します。"},
      {twinsButton, "テストコードが重複しているテストの一覧を表示します。"},
      {bbTestEdit, "選択しているファイルを，編集ページで開きます。"},
      {unmatchedFolderCombo, "テストを探すフォルダの種類を選択します。"},
      {btForceOpen, "テストを手動で選択して，Ａ.の一覧に追加します。"},
      {nameMatchCheck,
       "チェック枠を選択すると，［Ａ.…］で選択しているテストに記述されている素材ファイル名と，名前が同じ素材ファイルを表示します。"},
      {unusedUpdateButton, "［Ａ.…］で選択しているテストについて，Ｂ.の一覧を作成し直します。"},
      {sameNameTwinsList, "一覧Ａで選択したテストと，同じテストコードのテストの一覧です。"},
      {ownerlessResultsList, "テストが存在しない成績ファイルの一覧です。"},
      {pairedResultsCheck, "チェック枠を選択すると，同名のテストと成績ファイルを並べて表示します。"},
  };
  for (const auto& h : own) hint(h.w, QString::fromUtf8(h.text));
}

// Searches all levels below the window by object name and returns null when nothing matches. The
// name is the one given at creation, which can differ from the member: btWriteOut is found as
// btKakidasi, btShowInPane as btHanei. The window's own name is not found, as only its children
// are searched. Names have to stay unique, or it is open which of the controls is returned.
QWidget* MaterialManagerWindow::ControlByName(const std::string& name) const {
  return findChild<QWidget*>(Q(name));
}

}  // namespace pm
