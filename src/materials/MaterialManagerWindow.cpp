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

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = Named(new QPushButton(caption, parent), name);
  b->setAutoDefault(false);
  b->setFocusPolicy(Qt::StrongFocus);
  return b;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption) {
  return Named(new QCheckBox(caption, parent), name);
}

QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption) {
  auto* r = Named(new QRadioButton(caption, parent), name);
  r->setAutoExclusive(false);
  return r;
}

}  // namespace

MaterialManagerWindow::MaterialManagerWindow(MaterialManagerHost host,
                                             std::shared_ptr<MaterialEditorLink> editor, QWidget* owner)
    : QDialog(owner),
      host_(std::move(host)),
      editor_(editor ? std::move(editor) : std::make_shared<MaterialEditorLink>()) {
  setObjectName(QStringLiteral("FormFolderSeiri"));
  setWindowTitle(QStringLiteral("素材ファイルの整理"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  resize(932, 672);
  setMinimumSize(932, 672);
  BuildControls();
  SetHints();

  // Placed over the main window: centred, its top 8 pixels below the main
  // window's top.
  if (host_.mainWindow) {
    const QRect main = host_.mainWindow->frameGeometry();
    move(main.left() + (main.width() - width()) / 2, main.top() + 8);
  }

  // Creation of the pages: the panes on the program folder, pane A's folder
  // side active, each check page's first list its active list.
  const std::string e = host_.paths.ProgramFolder;
  for (int pane = 1; pane <= 2; ++pane) {
    DriveComboOf(pane)->SetSpecialEntry("ぺるもらフォルダ", e);
    DriveComboOf(pane)->setCurrentIndex(DriveComboOf(pane)->DriveComboIndexOf(e));
    FolderListOf(pane)->SetRootDirectory(e);
    FolderListOf(pane)->OpenFolder(e);
  }
  // The mode texts of list B, with nothing scanned: the page's Tag 127
  // reads as every part cached.
  SetPageTag(ts2, 127);
  cb2BClick();
  SetPageTag(ts2, 0);
  rb2Test->setChecked(true);
  mdlb1Enter();
  cobShowInfo->setCurrentIndex(0);
  cobShowInfoChange();
  mflbK1->SetMask(kNormalMask);
  ApplyMasks();
  pc1->setCurrentWidget(ts5);
  cob2->setCurrentIndex(0);
  for (QWidget* page : {ts5, tsK, ts2, ts4, ts3}) SetPageTag(page, 0);
  PageChangeAllowed = false;
}

MaterialManagerWindow::~MaterialManagerWindow() = default;

void MaterialManagerWindow::BuildControls() {
  lbMes = Named(new QLabel(this), "lbMes");
  lbMes->setGeometry(10, 6, 720, 20);
  QFont bold = lbMes->font();
  bold.setBold(true);
  lbMes->setFont(bold);

  pc1 = Named(new QTabWidget(this), "pc1");
  pc1->setGeometry(8, 30, 722, 574);
  ts5 = Named(new QWidget, "ts5");
  tsK = Named(new QWidget, "tsK");
  ts2 = Named(new QWidget, "ts2");
  ts4 = Named(new QWidget, "ts4");
  ts3 = Named(new QWidget, "ts3");
  pc1->addTab(ts5, QStringLiteral(" ファイルやフォルダの操作 "));
  pc1->addTab(tsK, QStringLiteral(" テスト確認 "));
  pc1->addTab(ts2, QStringLiteral(" 未対応素材 "));
  pc1->addTab(ts4, QStringLiteral(" テストコード重複 "));
  pc1->addTab(ts3, QStringLiteral(" テスト成績 "));
  // A page change by the user is refused until the window has been shown.
  pc1->tabBar()->installEventFilter(this);
  connect(pc1, &QTabWidget::currentChanged, this, [this] { pc1Change(); });

  // The column of commands on the right.
  const int x = 738, w = 176;
  int y = 34;
  cbEditTest = Check(this, "cbEditTest", QStringLiteral("テスト素材の記述を自動修正"));
  cbEditTest->setGeometry(x, y, w, 22);
  cbEditTest->setChecked(true);
  y += 28;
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
                                  {&btKakidasi, "btKakidasi", "編集ﾍﾟｰｼﾞに書き出す"},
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
  for (const CommandButton& s : column) {
    *s.member = Button(this, s.name, QString::fromUtf8(s.caption));
    (*s.member)->setGeometry(x, y, w - 12, 27);
    y += (s.member == &btUndo || s.member == &btCodeChange || s.member == &btSelectClearAll) ? 36 : 29;
  }
  btUndo->setEnabled(false);
  bbOpen->setIcon(MaterialGlyph(MaterialGlyphKind::ShowFile));
  bbOpenFolder->setIcon(MaterialGlyph(MaterialGlyphKind::Folder));
  bbWeb->setIcon(MaterialGlyph(MaterialGlyphKind::Web));
  btUndo->setIcon(MaterialGlyph(MaterialGlyphKind::Undo));
  // The mirrors of cbEditTest beside the three commands that correct names.
  cbEditTest1 = Check(this, "cbEditTest1", {});
  cbEditTest2 = Check(this, "cbEditTest2", {});
  cbEditTest3 = Check(this, "cbEditTest3", {});
  cbEditTest1->setGeometry(x + w - 10, btTestImport->y() + 5, 16, 16);
  cbEditTest2->setGeometry(x + w - 10, btFileMove->y() + 5, 16, 16);
  cbEditTest3->setGeometry(x + w - 10, btFileRename->y() + 5, 16, 16);
  for (QCheckBox* box : {cbEditTest, cbEditTest1, cbEditTest2, cbEditTest3}) {
    box->setChecked(true);
    connect(box, &QCheckBox::clicked, this, [this, box] {
      for (QCheckBox* other : {cbEditTest, cbEditTest1, cbEditTest2, cbEditTest3})
        if (other != box) other->setChecked(box->isChecked());
    });
  }

  cbClickMultiSelect =
      Check(this, "cbClickMultiSelect", QStringLiteral("クリックだけでファイルを複数選択する"));
  cbClickMultiSelect->setGeometry(12, 610, 400, 22);
  cbSameCode =
      Check(this, "cbSameCode", QStringLiteral("テストコードが同じときは，ナンバリングせずに上書きする"));
  cbSameCode->setGeometry(12, 636, 440, 22);
  btHanei = Button(this, "btHanei", QStringLiteral("[操作]ページに反映"));
  btHanei->setGeometry(560, 612, 168, 30);
  btClose = Button(this, "btClose", QStringLiteral("閉じる"));
  btClose->setGeometry(x, 620, w - 12, 40);
  btClose->setIcon(MaterialGlyph(MaterialGlyphKind::Close));

  BuildPane5();
  BuildPageK();
  BuildCheckPages();

  connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
  connect(btUndo, &QPushButton::clicked, this, [this] { btUndoClick(); });
  connect(btUpdate, &QPushButton::clicked, this, [this] { btUpdateClick(); });
  connect(btSelectAll, &QPushButton::clicked, this, [this] { btSelectAllClick(true); });
  connect(btSelectClearAll, &QPushButton::clicked, this, [this] { btSelectAllClick(false); });
  connect(btFileDelete, &QPushButton::clicked, this, [this] { btFileDeleteClick(); });
  connect(btCodeChange, &QPushButton::clicked, this, [this] { btCodeChangeClick(); });
  connect(cb3A, &QCheckBox::clicked, this, [this] { cb3AClick(); });
  connect(btHanei, &QPushButton::clicked, this, [this] { btHaneiClick(); });
  connect(btKakidasi, &QPushButton::clicked, this, [this] { btKakidasiClick(); });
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
  connect(btFileMove, &QPushButton::clicked, this, [this] { btFileMoveClick(false); });
  connect(btFileCopy, &QPushButton::clicked, this, [this] { btFileMoveClick(true); });
  connect(btFolderCreate, &QPushButton::clicked, this, [this] { btFolderCreateClick(); });
  connect(btFolderDelete, &QPushButton::clicked, this, [this] { btFolderDeleteClick(); });
  connect(btFolderRename, &QPushButton::clicked, this, [this] { btFolderRenameClick(); });
  connect(btFolderMove, &QPushButton::clicked, this, [this] { btFolderMoveClick(btFolderMove); });
  connect(btFolderCopy, &QPushButton::clicked, this, [this] { btFolderMoveClick(btFolderCopy); });
  connect(cbRendouA, &QCheckBox::clicked, this, [this] { cbRendouAClick(); });
  connect(cbRendouB, &QCheckBox::clicked, this, [this] { cbRendouBClick(); });
  connect(cbShowAllFiles1, &QCheckBox::clicked, this, [this] { ApplyMasks(); });
  connect(cbShowAllFiles2, &QCheckBox::clicked, this, [this] { ApplyMasks(); });
  connect(cbClickMultiSelect, &QCheckBox::clicked, this,
          [this] { SetClickMultiSelect(cbClickMultiSelect->isChecked()); });
  connect(cbSameCode, &QCheckBox::clicked, this,
          [this] { SetClickMultiSelect(cbClickMultiSelect->isChecked()); });
  connect(cobShowInfo, qOverload<int>(&QComboBox::activated), this, [this] { cobShowInfoChange(); });
  connect(bt2B, &QPushButton::clicked, this, [this] { bt2BClick(); });
  connect(cb2B, &QCheckBox::clicked, this, [this] { cb2BClick(); });
  connect(btCorrectTest, &QPushButton::clicked, this, [this] { btCorrectTestClick(); });
  connect(cob2, qOverload<int>(&QComboBox::activated), this, [this] { cob2Change(); });
  connect(btForceOpen, &QPushButton::clicked, this, [this] { btForceOpenClick(); });
  mflb1->OnChange = [this] {
    if (LinkedPane == 1) SetPageTag(tsK, 0);
  };
  mflb2->OnChange = [this] {
    if (LinkedPane == 2) SetPageTag(tsK, 0);
  };

  // Entering a control of a side makes its list active; the window sees
  // every key first and every wheel turn over its lists.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void MaterialManagerWindow::BuildPane5() {
  auto* v = new QVBoxLayout(ts5);
  v->setContentsMargins(4, 4, 4, 4);
  splitPanes = Named(new QSplitter(Qt::Vertical, ts5), "splitPanes");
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
    QCheckBox* rendou = Check(folderSide, a ? "cbRendouA" : "cbRendouB", QStringLiteral("［確認］と連動"));
    rendou->setChecked(true);
    top->addWidget(rbFolderSide);
    top->addWidget(rendou);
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
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    labelRow->addWidget(label, 1);
    gv->addLayout(labelRow);
    PaneFileList* files = Named(new PaneFileList(fileSide), a ? "mflb1" : "mflb2");
    gv->addWidget(files, 1);
    split->addWidget(fileSide);
    split->setSizes({260, 440});

    folders->MyFileList = files;
    folders->MyDirLabel = label;
    if (a) {
      pn5_2 = panel, splitA = split, rb5_1 = rbFolderSide, rb5_2 = rbFileSide, cbRendouA = rendou;
      btAisB = is, btAToB = swap, btTestA = edit, mdcb1 = drive, mdlb1 = folders, mflb1 = files;
      cbShowAllFiles1 = all, lbMoveFrom = label;
    } else {
      pn5_3 = panel, splitB = split, rb5_3 = rbFolderSide, rb5_4 = rbFileSide, cbRendouB = rendou;
      btBisA = is, btBToA = swap, btTestB = edit, mdcb2 = drive, mdlb2 = folders, mflb2 = files;
      cbShowAllFiles2 = all, lbMoveDest = label;
    }
    return panel;
  };
  splitPanes->addWidget(makePane(true));
  splitPanes->addWidget(makePane(false));

  auto* strip = Named(new QFrame(ts5), "pnFolderStrip");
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

  mflb1->SetMultiSelect(true);
  mflb2->SetMultiSelect(true);
  for (QRadioButton* r : {rb5_1, rb5_2, rb5_3, rb5_4}) allRadios_.push_back(r);
  for (QWidget* l : {static_cast<QWidget*>(mdlb1), static_cast<QWidget*>(mflb1), static_cast<QWidget*>(mdlb2),
                     static_cast<QWidget*>(mflb2)})
    allLists_.push_back(l);
  combos_ = {mdcb1, mdcb2};
  for (int pane = 1; pane <= 2; ++pane) {
    PaneFolderList* list = FolderListOf(pane);
    list->OnFolderOpened = [this, pane] {
      if (LinkedPane == pane) SetPageTag(tsK, 0);
    };
    PaneDriveCombo* combo = DriveComboOf(pane);
    connect(combo, qOverload<int>(&QComboBox::activated), this, [this, pane, combo](int index) {
      const std::string folder = combo->FolderAt(index);
      if (folder.empty()) return;
      FolderListOf(pane)->SetRootDirectory(folder);
      FolderListOf(pane)->OpenFolder(folder);
    });
  }
}

void MaterialManagerWindow::BuildPageK() {
  auto* grid = new QHBoxLayout(tsK);
  grid->setContentsMargins(4, 4, 4, 4);
  auto* left = new QVBoxLayout;
  cobShowInfo = Named(new QComboBox(tsK), "cobShowInfo");
  cobShowInfo->addItems(
      {QStringLiteral("テスト"), QStringLiteral("作りかけテスト"), QStringLiteral("ちょい置き")});
  rbFolder = Radio(tsK, "rbFolder", QStringLiteral("フォルダ"));
  mdlbK = Named(new PaneFolderList(tsK), "mdlbK");
  rbTest = Radio(tsK, "rbTest", QStringLiteral("テスト一覧"));
  auto* dirRow = new QHBoxLayout;
  dirRow->addWidget(new QLabel(QStringLiteral("【ﾌｫﾙﾀﾞ】")));
  lbDirK1 = Named(new QLabel(tsK), "lbDirK1");
  lbDirK1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  dirRow->addWidget(lbDirK1, 1);
  mflbK1 = Named(new PaneFileList(tsK), "mflbK1");
  mflbK1->SetMultiSelect(true);
  mdlbK->MyFileList = mflbK1;
  mdlbK->MyDirLabel = lbDirK1;
  left->addWidget(cobShowInfo);
  left->addWidget(rbFolder);
  left->addWidget(mdlbK, 2);
  left->addWidget(rbTest);
  left->addLayout(dirRow);
  left->addWidget(mflbK1, 3);
  grid->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  pn1_4 = Named(new QFrame(tsK), "pn1_4");
  pn1_4->setFrameShape(QFrame::StyledPanel);
  pn1_4->setAutoFillBackground(true);
  auto* info = new QVBoxLayout(pn1_4);
  lbTest = Named(new QLabel(QStringLiteral("●テスト情報"), pn1_4), "lbTest");
  lbFN2 = Named(new QLabel(QStringLiteral("テスト名 ="), pn1_4), "lbFN2");
  lbCreate = Named(new QLabel(QStringLiteral("作成日時 ="), pn1_4), "lbCreate");
  lbLastWrite = Named(new QLabel(QStringLiteral("更新日時 ="), pn1_4), "lbLastWrite");
  lbMon = Named(new QLabel(QStringLiteral("問題数 ="), pn1_4), "lbMon");
  for (QLabel* l : {lbTest, lbFN2, lbCreate, lbLastWrite, lbMon}) info->addWidget(l);
  info->addWidget(new QLabel(QStringLiteral("【記述されている素材ファイル】"), pn1_4));
  // A label with its "確認" button, which ShowTestCheckInfo places 10 pixels
  // right of the label's text.
  auto row = [&](QLabel*& label, QPushButton*& button, const char* ln, const char* bn,
                 const QString& caption) {
    auto* line = new QWidget(pn1_4);
    line->setFixedHeight(26);
    label = Named(new QLabel(caption, line), ln);
    label->move(0, 4);
    label->adjustSize();
    button = Button(line, bn, QStringLiteral("確認"));
    button->setFixedSize(48, 24);
    button->hide();
    info->addWidget(line);
  };
  row(lbFuri, btFuri, "lbFuri", "btFuri", QStringLiteral("ふりがなファイル："));
  row(lbPic, btPic, "lbPic", "btPic", QStringLiteral("画像ファイル："));
  row(lbSnd, btSnd, "lbSnd", "btSnd", QStringLiteral("音声ファイル："));
  row(lbCode, btCode, "lbCode", "btCode", QStringLiteral("テストコード重複 ="));
  bbTestEdit = Named(new QToolButton(pn1_4), "bbTestEdit");
  bbTestEdit->setText(QStringLiteral("編集"));
  bbTestEdit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bbTestEdit->setIconSize(QSize(24, 24));
  info->addWidget(bbTestEdit, 0, Qt::AlignRight);
  right->addWidget(pn1_4, 2);
  rbShowInfo = Radio(tsK, "rbShowInfo", QStringLiteral("記述されている素材ファイル名"));
  lboxK2 = Named(new PaneList(tsK), "lboxK2");
  lboxK2->SetMultiSelect(true);
  right->addWidget(rbShowInfo);
  right->addWidget(lboxK2, 2);
  grid->addLayout(right, 1);
  for (QRadioButton* r : {rbFolder, rbTest, rbShowInfo}) allRadios_.push_back(r);
  for (QWidget* l :
       {static_cast<QWidget*>(mdlbK), static_cast<QWidget*>(mflbK1), static_cast<QWidget*>(lboxK2)})
    allLists_.push_back(l);
  mdlbK->OnFolderOpened = [this] { mdlbKClick(); };
  connect(mflbK1, &QListWidget::currentRowChanged, this, [this] { mflbK1Change(); });
  connect(mflbK1, &QListWidget::itemClicked, this, [this] { mflbK1Click(); });
  connect(btFuri, &QPushButton::clicked, this, [this] { ShowMaterialInfoList(0); });
  connect(btPic, &QPushButton::clicked, this, [this] { ShowMaterialInfoList(1); });
  connect(btSnd, &QPushButton::clicked, this, [this] { ShowMaterialInfoList(2); });
  connect(btCode, &QPushButton::clicked, this, [this] { ShowMaterialInfoList(3); });
  connect(bbTestEdit, &QToolButton::clicked, this, [this] { bbTestEditClick(); });
}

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
  QVBoxLayout *a = nullptr, *b = nullptr;
  twoLists(ts2, rb2Test, lbox2Test, "rb2Test", "lbox2Test",
           QStringLiteral("Ａ．素材ファイルが見つからないテスト"), rb2B, lbox2B, "rb2B", "lbox2B",
           QStringLiteral("Ｂ.どのテストでも使われていない素材ファイル"), a, b);
  cob2 = Named(new QComboBox(ts2), "cob2");
  cob2->addItems({QStringLiteral("テスト"), QStringLiteral("作りかけテスト"), QStringLiteral("ちょい置き")});
  a->insertWidget(0, cob2);
  btForceOpen = Button(ts2, "btForceOpen", QStringLiteral("追加"));
  a->addWidget(btForceOpen);
  cb2B = Check(ts2, "cb2B", QStringLiteral("表示変更"));
  bt2B = Button(ts2, "bt2B", QStringLiteral("更新"));
  b->addWidget(cb2B);
  b->addWidget(bt2B);
  twoLists(ts4, rb4A, lbox4A, "rb4A", "lbox4A",
           QStringLiteral("Ａ.テストコードが同じで，テスト名がちがうテスト"), rb4B, lbox4B, "rb4B", "lbox4B",
           QStringLiteral("Ｂ.テストコードもテスト名も同じテスト"), a, b);
  lbox4A->SetMultiSelect(false);
  lbox4B->SetMultiSelect(false);
  twoLists(ts3, rb3A, lbox3A, "rb3A", "lbox3A", QStringLiteral("Ａ.成績ファイルが存在しないテスト"), rb3B,
           lbox3B, "rb3B", "lbox3B", QStringLiteral("Ｂ.どのテストでも使われていない成績ファイル"), a, b);
  cb3A = Check(ts3, "cb3A", QStringLiteral("表示変更"));
  a->addWidget(cb3A);
  rb2Test->setChecked(true);
  rb4A->setChecked(true);
  rb3A->setChecked(true);
  rbFolder->setChecked(true);
}

void MaterialManagerWindow::SetHints() {
  auto hint = [](QWidget* w, const QString& text) {
    w->setToolTip(text);
    w->setStatusTip(text);
  };
  const QString folderRadio =
      QStringLiteral("ドット印は，現在，このフォルダ一覧が操作の対象であることを意味します。");
  const QString fileRadio =
      QStringLiteral("ドット印は，現在，このファイル一覧が操作の対象であることを意味します。");
  for (QWidget* w : {rb5_1, rb5_3, rbFolder}) hint(w, folderRadio);
  for (QWidget* w : {rb5_2, rb5_4, rbTest, rbShowInfo, rb2Test, rb2B, rb4A, rb4B, rb3A, rb3B})
    hint(w, fileRadio);
  const QString all = QStringLiteral(
      "チェック枠を選択すると，%1にあるファイルをすべて表示します。未選択のときは，通常のファイル（*.txt，*.bmp，*.jpg，*.wav，*.mp3，*.fri, *.map，*.clz）だけが表示されます。");
  hint(cbShowAllFiles1, all.arg(QStringLiteral("フォルダＡ")));
  hint(cbShowAllFiles2, all.arg(QStringLiteral("フォルダＢ")));
  const QString tsKCaption = pc1->tabText(1), ts5Caption = pc1->tabText(0);
  hint(cbRendouA, QStringLiteral("フォルダＡを，［") + tsKCaption +
                      QStringLiteral("］ページのテスト一覧と連動表示します。"));
  hint(cbRendouB, QStringLiteral("フォルダＢを，［") + tsKCaption +
                      QStringLiteral("］ページのテスト一覧と連動表示します。"));
  hint(
      btUndo,
      QStringLiteral(
          "最後に行った処理を取り消して，処理前の状態に戻します。テスト本文の素材ファイルの記述が自動修正された場合は，その修正も元に戻します。"));
  for (QWidget* w : {cbEditTest1, cbEditTest2, cbEditTest3})
    hint(w, QStringLiteral("［") + cbEditTest->text() + QStringLiteral("］と同じものです。"));
  hint(
      bbOpenFolder,
      QStringLiteral("ぺるもらフォルダを開きます。［") + ts5Caption + QStringLiteral("］または［") +
          tsKCaption +
          QStringLiteral(
              "］ページが表示されているときは，選択されているフォルダを開きます。Windows標準のフォルダ・ファイル操作を行うことができます。"));
  hint(btClose, QStringLiteral("このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  hint(
      cbSameCode,
      QStringLiteral(
          "テストの移動・複製・名前変更のとき，同じ名前のテストが存在する場合は，テストコードが同じなら，上書き保存します。 ※小包ファイルを取り込むときは，ここでの設定に関係なく，つねにこの動作となります。"));
  hint(
      btHanei,
      QStringLiteral("一覧でフォーカス選択したファイルを，［") + ts5Caption +
          QStringLiteral("］ページの ［") + cbRendouA->text() +
          QStringLiteral(
              "］ していない一覧に反映させます。 ※フォーカス選択 … 選択状態（反転表示）であり，かつ，フォーカス状態（クリックして点線枠で囲まれた状態）であること。"));
  hint(
      pn1_4,
      QStringLiteral(
          "テスト一覧で選択したテストやちょい置きの情報です。素材ファイルに不具合があるときは，背景が赤色になります。［") +
          btPic->text() +
          QStringLiteral(
              "］ﾎﾞﾀﾝが表示されている場合は，対象であるファイルを表示できます。//そのボタンをクリックすると，「") +
          rbShowInfo->text() + QStringLiteral("」を表示します。"));
  hint(
      lbox4A,
      QStringLiteral(
          "テストコードは同じなのに，テスト名が異なるテストが，「”作成日時が新しいテスト”===”古いテスト”」として表示されます。 ファイルを選択して，右の［テストコードを変更］ﾎﾞﾀﾝで処理できます。"));
  hint(lbox3A,
       QStringLiteral("成績ファイルが存在しないテストの一覧です。 ※回答する問題数=0 のテストは除きます。"));

  // The hints in the window's own words.
  const struct {
    QWidget* w;
    const char* text;
  } own[] = {
      {mdcb1, "フォルダＡのドライブです。「ぺるもらフォルダ」を選ぶと，ぺるもらフォルダを表示します。"},
      {mdcb2, "フォルダＢのドライブです。「ぺるもらフォルダ」を選ぶと，ぺるもらフォルダを表示します。"},
      {mdlb1, "フォルダＡの一覧です。フォルダをクリックすると，そのフォルダのファイルを右に表示します。"},
      {mdlb2, "フォルダＢの一覧です。フォルダをクリックすると，そのフォルダのファイルを右に表示します。"},
      {mflb1,
       "フォルダＡにあるファイルの一覧です。移動・複製のときは，ここで選択したファイルが対象になります。"},
      {mflb2,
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
      {cbEditTest,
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
      {btKakidasi, "選択しているテストの本文や素材ファイルの記述を，テストの編集ページに書き出します。"},
      {btCodeChange, "選択しているテストのテストコードを，新しいテストコードに変更します。"},
      {bbOpen, "フォーカス選択しているファイルを表示します。"},
      {btSelectAll, "一覧のファイルを，すべて選択します。"},
      {btSelectClearAll, "一覧のファイルの選択を，すべて解除します。"},
      {btUpdate, "表示しているページの内容を，最新の状態に更新します。"},
      {bbWeb, "ぺるもらランドのホームページを表示します。"},
      {cbClickMultiSelect, "チェック枠を選択すると，クリックするだけで，ファイルを複数選択できます。"},
      {cobShowInfo, "テスト一覧に表示するフォルダの種類を選択します。"},
      {mflbK1, "テストの一覧です。テストを選択すると，その情報を右に表示します。"},
      {lboxK2,
       "テストに記述されている素材ファイルの一覧です。◇OK◇は存在するファイル，◆NG◆は見つからないファイルです。"},
      {btPic, "テストに記述されている画像ファイルの一覧を表示します。"},
      {btSnd, "テストに記述されている音声ファイルの一覧を表示します。"},
      {btFuri, "テストに記述されているふりがなファイルを表示します。"},
      {btCode, "テストコードが重複しているテストの一覧を表示します。"},
      {bbTestEdit, "選択しているファイルを，編集ページで開きます。"},
      {cob2, "テストを探すフォルダの種類を選択します。"},
      {btForceOpen, "テストを手動で選択して，Ａ.の一覧に追加します。"},
      {cb2B,
       "チェック枠を選択すると，［Ａ.…］で選択しているテストに記述されている素材ファイル名と，名前が同じ素材ファイルを表示します。"},
      {bt2B, "［Ａ.…］で選択しているテストについて，Ｂ.の一覧を作成し直します。"},
      {lbox4B, "一覧Ａで選択したテストと，同じテストコードのテストの一覧です。"},
      {lbox3B, "テストが存在しない成績ファイルの一覧です。"},
      {cb3A, "チェック枠を選択すると，同名のテストと成績ファイルを並べて表示します。"},
  };
  for (const auto& h : own) hint(h.w, QString::fromUtf8(h.text));
}

QWidget* MaterialManagerWindow::ControlByName(const std::string& name) const {
  return findChild<QWidget*>(Q(name));
}

}  // namespace pm
