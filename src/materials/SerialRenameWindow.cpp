/*
 * Lets the user order, sort and edit a list of file names, builds numbered new names beside them
 * and hands both lists to the caller; no file is renamed here. LoadRenameItems fills items_ and
 * the old names, and the commands below that list change both in the same row order. btRenameClick
 * makes the new names from items_, the patterns and the digit boxes. btOKClick checks them and
 * closes the window as accepted, after which OldNames and NewNames belong together row by row.
 * FollowRow keeps the two lists at the same place while the user scrolls or changes the row.
 */
#include "materials/SerialRenameWindow.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "exchange/parcels/ParcelFile.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/text/QtText.h"
#include "materials/ManagerHelpers.h"
#include "materials/MaterialNames.h"

namespace pm {

namespace {

// Paints the triangle itself, so no image file is needed. The y axis points down: the upward arrow
// has its tip at y 2 and its base at y 11. The pixmap is filled first because a new one has
// undefined content.
QIcon Arrow(bool up) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(40, 110, 200));
  p.setPen(Qt::NoPen);
  QPolygonF tri = up ? QPolygonF({QPointF(8, 2), QPointF(14, 11), QPointF(2, 11)})
                     : QPolygonF({QPointF(8, 14), QPointF(14, 5), QPointF(2, 5)});
  p.drawPolygon(tri);
  return QIcon(pm);
}

}  // namespace

SerialRenameWindow::SerialRenameWindow(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormRenbanRename"));
  setWindowTitle(QStringLiteral("ファイル名を変更"));
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(13);
  setFont(font);
  auto* v = new QVBoxLayout(this);
  lbDir = Named(new QLabel(this), "lbDir");
  v->addWidget(lbDir);
  // The order of these steps matters: the list commands go into the two column layouts returned
  // here, and ConnectCommands and SetHints use the widgets the Build methods have created.
  const auto [left, right] = BuildNameLists(v);
  BuildListCommands(left, right);
  BuildPatternBox(v);
  BuildHelpAndButtons(v);
  ConnectCommands();
  SetHints();
  resize(820, 600);
  // The window is centred across its owner and set 12 pixels below the owner's top edge. This
  // comes after resize because width() is part of the sum.
  if (owner) {
    const QRect o = owner->frameGeometry();
    move(o.left() + (o.width() - width()) / 2, o.top() + 12);
  }
}

// The old names on the left and the new names on the right, side by side.
std::pair<QVBoxLayout*, QVBoxLayout*> SerialRenameWindow::BuildNameLists(QVBoxLayout* v) {
  auto* split = new QSplitter(Qt::Horizontal, this);
  // Builds one column and sets the label and list members through the references. The returned
  // layout stays open for the command rows that BuildListCommands puts under the list.
  auto makeSide = [&](QLabel*& label, QListWidget*& list, const char* ln, const char* name,
                      const QString& caption) {
    auto* side = new QWidget;
    auto* sv = new QVBoxLayout(side);
    sv->setContentsMargins(0, 0, 0, 0);
    label = Named(new QLabel(caption, side), ln);
    list = Named(new QListWidget(side), name);
    // With this mode a scroll bar value is a row number. FollowRow copies the value from one list
    // to the other, and the drag and wheel code in eventFilter counts in rows, so both rely on it.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    sv->addWidget(label);
    sv->addWidget(list, 1);
    split->addWidget(side);
    return sv;
  };
  QVBoxLayout* left =
      makeSide(oldNamesCaption, oldNamesList, "Label1", "lbox1", QStringLiteral("変更前のファイル名"));
  QVBoxLayout* right =
      makeSide(newNamesCaption, newNamesList, "Label2", "lbox2", QStringLiteral("変更後のファイル名"));
  // btOKClick marks several rows at once when their files already exist, which a single selection
  // could not show.
  newNamesList->setSelectionMode(QAbstractItemView::MultiSelection);
  split->setChildrenCollapsible(false);
  split->setSizes({400, 400});
  v->addWidget(split, 1);
  return {left, right};
}

// Under the old names: order, exclusion, sorting and the replacement; under
// the new names: the change of one name.
void SerialRenameWindow::BuildListCommands(QVBoxLayout* left, QVBoxLayout* right) {
  auto* row1 = new QHBoxLayout;
  bbUp = Named(new QToolButton(this), "bbUp");
  bbDown = Named(new QToolButton(this), "bbDown");
  bbUp->setIcon(Arrow(true));
  bbDown->setIcon(Arrow(false));
  btDel = Named(new QPushButton(QStringLiteral("除外"), this), "btDel");
  btOpenFile = Named(new QPushButton(QStringLiteral("ファイルを開く"), this), "btOpenFile");
  // The casts give the braces one common type; a list of mixed pointer types could not be used in
  // the loop.
  for (QWidget* w : {static_cast<QWidget*>(bbUp), static_cast<QWidget*>(bbDown), static_cast<QWidget*>(btDel),
                     static_cast<QWidget*>(btOpenFile)})
    row1->addWidget(w);
  row1->addStretch();
  left->addLayout(row1);
  auto* row2 = new QHBoxLayout;
  btSort = Named(new QPushButton(QStringLiteral("ソート"), this), "btSort");
  sortByItemRadio = Named(new QRadioButton(QStringLiteral("項目名"), this), "rb1");
  sortByFileNameRadio = Named(new QRadioButton(QStringLiteral("ファイル名"), this), "rb2");
  sortByExtensionRadio = Named(new QRadioButton(QStringLiteral("種類"), this), "rb3");
  sortByCreatedRadio = Named(new QRadioButton(QStringLiteral("作成日"), this), "rb4");
  // The radio buttons share one parent, so Qt lets just one of them be checked. Starting with this
  // one means a sort order is chosen from the beginning; btSortClick also falls back to it.
  sortByItemRadio->setChecked(true);
  for (QWidget* w : {static_cast<QWidget*>(btSort), static_cast<QWidget*>(sortByItemRadio),
                     static_cast<QWidget*>(sortByFileNameRadio), static_cast<QWidget*>(sortByExtensionRadio),
                     static_cast<QWidget*>(sortByCreatedRadio)})
    row2->addWidget(w);
  row2->addStretch();
  left->addLayout(row2);
  auto* row3 = new QHBoxLayout;
  replaceFromEdit = Named(new QLineEdit(this), "edRep1");
  replaceToEdit = Named(new QLineEdit(this), "edRep2");
  btRep = Named(new QPushButton(QStringLiteral("置換"), this), "btRep");
  btRepUndo = Named(new QPushButton(QStringLiteral("元に戻す"), this), "btRepUndo");
  cbRepSelectOnly = Named(new QCheckBox(QStringLiteral("選択のみ"), this), "cbRepSelectOnly");
  row3->addWidget(replaceFromEdit);
  row3->addWidget(new QLabel(QStringLiteral("→"), this));
  row3->addWidget(replaceToEdit);
  row3->addWidget(btRep);
  row3->addWidget(btRepUndo);
  row3->addWidget(cbRepSelectOnly);
  left->addLayout(row3);
  auto* row4 = new QHBoxLayout;
  edEdit = Named(new QLineEdit(this), "edEdit");
  btEdit = Named(new QPushButton(QStringLiteral("個別変更"), this), "btEdit");
  row4->addWidget(edEdit, 1);
  row4->addWidget(btEdit);
  right->addLayout(row4);
  right->addStretch();
}

// The three parts of a new name, each with its pattern, its reset button and
// the digit boxes that say which digits of the old part are dropped.
void SerialRenameWindow::BuildPatternBox(QVBoxLayout* v) {
  auto* patterns = new QGroupBox(QStringLiteral("ファイル名の各部の設定"), this);
  auto* grid = new QGridLayout(patterns);
  const char* captions[] = {"先頭部(分類や連番)", "本体部(ファイルの内容)",
                            "ナンバリング部(同ファイル名の回避)"};
  const char* edNames[] = {"ed1", "ed2", "ed3"};
  const char* iniNames[] = {"btIni1", "btIni2", "btIni3"};
  const char* cbNames[3][3] = {{"cb11", "cb12", "cb13"}, {"cb21", "cb22", "cb23"}, {"cb31", "cb32", "cb33"}};
  // Addresses of the member pointers, so that the loop can set the members themselves. The order
  // head, content, numbering is also the first index of digitChecks, initial_ and
  // SerialDigitBoxes::box.
  QLineEdit** patternEdits[] = {&headPatternEdit, &bodyPatternEdit, &numberingPatternEdit};
  QPushButton** resetButtons[] = {&headResetButton, &bodyResetButton, &numberingResetButton};
  for (int part = 0; part < 3; ++part) {
    // The parts stand in the columns 0, 2 and 4. The columns 1 and 3 between them hold the
    // separators " " and "_" that SerialNewName puts between the parts.
    const int col = part * 2;
    grid->addWidget(new QLabel(QString::fromUtf8(captions[part]), patterns), 0, col);
    auto* edRow = new QHBoxLayout;
    *patternEdits[part] = Named(new QLineEdit(Q(initial_[part]), patterns), edNames[part]);
    *resetButtons[part] = Named(new QPushButton(QStringLiteral("ini"), patterns), iniNames[part]);
    (*resetButtons[part])->setFixedWidth(36);
    edRow->addWidget(*patternEdits[part]);
    edRow->addWidget(*resetButtons[part]);
    grid->addLayout(edRow, 1, col);
    auto* boxes = new QHBoxLayout;
    const char* where[] = {"左", "内", "右"};
    for (int i = 0; i < 3; ++i) {
      digitChecks[part][i] = Named(new QCheckBox(QString::fromUtf8(where[i]), patterns), cbNames[part][i]);
      boxes->addWidget(digitChecks[part][i]);
    }
    boxes->addStretch();
    grid->addLayout(boxes, 2, col);
    if (part < 2)
      grid->addWidget(new QLabel(part == 0 ? QStringLiteral("\" \"") : QStringLiteral("\"_\""), patterns), 1,
                      col + 1);
    const int p = part;
    connect(*resetButtons[part], &QPushButton::clicked, this, [this, p] {
      // The edit is looked up again from the members, because the local arrays are gone when the
      // button is clicked.
      QLineEdit* e = p == 0 ? headPatternEdit : p == 1 ? bodyPatternEdit : numberingPatternEdit;
      e->setText(Q(initial_[p]));
    });
  }
  // The same start as the defaults of SerialDigitBoxes: the digits at the right end of the old
  // head are dropped. "暗記02" gives "暗記" for "?", so the pattern "?**" makes "暗記03" for the third
  // row.
  digitChecks[0][2]->setChecked(true);
  btRename = Named(new QPushButton(QStringLiteral("変更する"), patterns), "btRename");
  grid->addWidget(btRename, 1, 6, 2, 1);
  v->addWidget(patterns);
}

// The help on the patterns, and OK and Cancel.
void SerialRenameWindow::BuildHelpAndButtons(QVBoxLayout* v) {
  auto* bottom = new QHBoxLayout;
  memoHelp = Named(new QPlainTextEdit(this), "memoHelp");
  memoHelp->setReadOnly(true);
  memoHelp->setPlainText(QStringLiteral(
      "? … 変更前の各部の文字列（ファイル名が下記の形式であることを前提として各部を判定した後，\n"
      " 　　　　　　　　　　　　　選択したチェック枠の位置にある数字を消して，文字列 ? を取得する。）\n"
      "* … 連番数字（\"*\"の個数=連番桁数）\n"
      "【ぺるもらで使われているファイルのファイル名形式】\n"
      "先頭部 + \" \" + 内容部 + \"_\" + ナンバリング部\n"
      "（例） \"02 九州地方.txt\"，\"暗記02 九州地方.txt\"，\"02 九州地方_001.txt\""));
  memoHelp->setFixedHeight(110);
  bottom->addWidget(memoHelp, 1);
  auto* buttons = new QVBoxLayout;
  btOK = Named(new QPushButton(QStringLiteral("OK"), this), "btOK");
  btCancel = Named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), "btCancel");
  buttons->addWidget(btOK);
  buttons->addWidget(btCancel);
  buttons->addStretch();
  bottom->addLayout(buttons);
  v->addLayout(bottom);
  // Has to follow the creation of the last push button, since it reaches just those that exist by
  // now. In a dialog push buttons are auto-default, and Enter in a text field would otherwise
  // press one of them.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
}

// Both lists report a change of row and of scroll position to FollowRow, naming themselves as the
// source. The button for Cancel closes at once, while OK goes through the checks of btOKClick.
void SerialRenameWindow::ConnectCommands() {
  connect(bbUp, &QToolButton::clicked, this, [this] { bbUpClick(); });
  connect(bbDown, &QToolButton::clicked, this, [this] { bbDownClick(); });
  connect(btDel, &QPushButton::clicked, this, [this] { btDelClick(); });
  connect(btOpenFile, &QPushButton::clicked, this, [this] { btOpenFileClick(); });
  connect(btSort, &QPushButton::clicked, this, [this] { btSortClick(); });
  connect(btRep, &QPushButton::clicked, this, [this] { btRepClick(); });
  connect(btRepUndo, &QPushButton::clicked, this, [this] { btRepUndoClick(); });
  connect(btEdit, &QPushButton::clicked, this, [this] { btEditClick(); });
  connect(btRename, &QPushButton::clicked, this, [this] { btRenameClick(); });
  connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  connect(oldNamesList, &QListWidget::currentRowChanged, this, [this] { FollowRow(oldNamesList); });
  connect(newNamesList, &QListWidget::currentRowChanged, this, [this] { FollowRow(newNamesList); });
  connect(oldNamesList->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { FollowRow(oldNamesList); });
  connect(newNamesList->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { FollowRow(newNamesList); });
  // An item view gets its mouse and wheel events at its viewport, so the filter is set there as
  // well as on the list itself; eventFilter maps both objects back to the list.
  for (QListWidget* l : {oldNamesList, newNamesList}) {
    l->viewport()->installEventFilter(this);
    l->installEventFilter(this);
  }
}

void SerialRenameWindow::SetHints() {
  // The hints quote the captions from the labels, so a changed caption is carried into them. The
  // labels must therefore exist before this runs.
  const QString l1 = oldNamesCaption->text(), l2 = newNamesCaption->text();
  auto hint = [](QWidget* w, const QString& t) { w->setToolTip(t), w->setStatusTip(t); };
  hint(oldNamesList, QStringLiteral("変更前のファイル名です。"));
  hint(newNamesList,
       QStringLiteral(
           "変更後のファイル名です。［OK］で確定します。クリックして，個別に修正することもできます。"));
  hint(btOpenFile, "［" + l1 + QStringLiteral("］で選択した項目のファイルを表示します。"));
  hint(bbUp,
       "［" + l1 +
           QStringLiteral(
               "］で選択した項目の順序を上にします。 ※項目をドラッグして，順序を入れ替えることもできます。"));
  hint(bbDown,
       "［" + l1 +
           QStringLiteral(
               "］で選択した項目の順序を下にします。 ※項目をドラッグして，順序を入れ替えることもできます。"));
  hint(btDel, "［" + l1 + QStringLiteral("］で選択した項目を除外します。"));
  hint(
      sortByItemRadio,
      "［" + l1 +
          QStringLiteral(
              "］の項目を，表示されている内容で並べ替えます。（\"AAA\\BBB\\CCC.txt\" なら，\"AAA\\BBB\\CCC\" の部分）"));
  hint(
      sortByFileNameRadio,
      "［" + l1 +
          QStringLiteral(
              "］の項目を，ファイル名を参照して並べ替えます。（\"AAA\\BBB\\CCC.txt\" なら，\"CCC\" の部分）"));
  hint(
      sortByExtensionRadio,
      "［" + l1 +
          QStringLiteral(
              "］の項目を，ファイル拡張子を参照して並べ替えます。（\"AAA\\BBB\\ccc.txt\" なら，\".txt\" の部分）"));
  hint(sortByCreatedRadio,
       "［" + l1 + QStringLiteral("］の項目を，ファイルの作成日時を参照して並べ替えます。"));
  hint(btSort, "［" + l1 + QStringLiteral("］の項目を，左で選択した順に並び替えます。"));
  hint(replaceFromEdit,
       "［" + l1 + QStringLiteral("］の項目を置換処理するとき，置換する文字列を指定します。"));
  hint(replaceToEdit, "［" + l1 + QStringLiteral("］の項目を置換処理するとき，置換後の文字列を指定します。"));
  hint(
      cbRepSelectOnly,
      "［" + l1 +
          QStringLiteral(
              "］を置換処理するとき，選択した項目だけを置換処理します。ここがチェックされていないときは，すべての項目に対して置換処理を行います。"));
  hint(btRep, "［" + l1 + QStringLiteral("］の項目を置換処理します。"));
  hint(btRepUndo, "［" + l1 + QStringLiteral("］の項目を，置換処理する前に戻します。"));
  hint(
      edEdit,
      QStringLiteral(
          "ここに，個別変更する内容を指定します。 ※個別変更 … 項目を一つだけ選択して，名前を変更すること。"));
  hint(btEdit,
       QStringLiteral("個別変更を確定します。 ※個別変更 … 項目を一つだけ選択して，名前を変更すること。"));
  hint(
      headPatternEdit,
      l2 +
          QStringLiteral(
              "の先頭部分を設定します。連番を入れたい場合は，その部分に \"*\" を記述します。 ※ \"地理**\" なら \"地理01\" のようになります。"));
  hint(
      bodyPatternEdit,
      l2 +
          QStringLiteral(
              "の名前部分を設定します。連番を入れたい場合は，その部分に \"*\" を記述します。 ※ \"産業**\" なら \"産業01\" のようになります。"));
  hint(
      numberingPatternEdit,
      l2 +
          QStringLiteral(
              "のナンバリング部分を設定します。連番を入れたい場合は，その部分に \"*\" を記述します。 ※ \"**\" なら \"01\" のようになります。"));
  const QString example = QStringLiteral("が \"01a02b03 04c05d06_07e08f09.txt\" の場合，");
  const char* parts[] = {"先頭部分", "名前部分", "ナンバリング部分"};
  const char* where[] = {"左端", "内側", "右端"};
  // Both tables are indexed by part and then left, inner, right, like digitChecks. They spell out
  // what StripDigitRuns gives for the parts of the example name: the head "01a02b03" without its
  // inner digits is "01ab03". A change of the rules there must be carried over here by hand.
  const char* removed[3][3] = {{"01", "02", "03"}, {"04", "05", "06"}, {"07", "08", "09"}};
  const char* result[3][3] = {
      {"a02b03", "01ab03", "01a02b"}, {"c05d06", "04cd06", "04c05d"}, {"e08f09", "07ef09", "07e08f"}};
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < 3; ++i)
      hint(digitChecks[p][i], l1 + "の" + QString::fromUtf8(parts[p]) + "の" + QString::fromUtf8(where[i]) +
                                  QStringLiteral("にある数字を消した文字列を ? とします。（例）") + l1 +
                                  example + QString::fromUtf8(removed[p][i]) +
                                  QStringLiteral(" を消すので，? = \"") + QString::fromUtf8(result[p][i]) +
                                  QStringLiteral("\" となります。"));
  hint(btRename, l2 + QStringLiteral("を確認します。［OK］で確定する前なら，何度でも実行できます。"));
  hint(btOK, QStringLiteral("ファイル名の変更を，［") + l2 +
                 QStringLiteral("］に確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>"));
  hint(btCancel, QStringLiteral("操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
}

// Starts the window's work anew. The list of new names is emptied, so btOKClick refuses until
// btRenameClick has been run for the new items.
void SerialRenameWindow::LoadRenameItems(const std::string& folder, const std::vector<std::string>& names) {
  folder_ = folder;
  // The folder is joined to item texts by plain concatenation, here and in btOKClick, so it must
  // end in "/". An empty folder stays empty instead of becoming the root "/".
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
  items_.clear();
  oldNamesList->clear();
  for (const std::string& n : names) {
    items_.push_back(LoadRenameItem(folder_, n));
    oldNamesList->addItem(Q(n));
  }
  newNamesList->clear();
  std::string shown = folder_;
  if (!programFolder_.empty())
    shown = ProgramRelativePath(DataPaths::ForProgramFolder(programFolder_), folder_);
  lbDir->setText(QStringLiteral("【フォルダ】") + Q(ScreenPath(shown)));
}

// Fills the fields without touching initial_, so the "ini" buttons still go back to the initial
// patterns and not to those given here.
void SerialRenameWindow::SetPatterns(const std::string& p1, const std::string& p2, const std::string& p3) {
  headPatternEdit->setText(Q(p1));
  bodyPatternEdit->setText(Q(p2));
  numberingPatternEdit->setText(Q(p3));
}

// Sets the boxes in the layout of SerialDigitBoxes, part first and then left, inner, right;
// btRenameClick reads them back in the same way.
void SerialRenameWindow::SetDigitBoxes(const SerialDigitBoxes& boxes) {
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < 3; ++i) digitChecks[p][i]->setChecked(boxes.box[p][i]);
}

void SerialRenameWindow::FollowRow(QListWidget* from) {
  // Old and new name of a file stay side by side.
  if (following_) return;
  QListWidget* other = from == oldNamesList ? newNamesList : oldNamesList;
  if (other->count() == 0) return;
  // Setting the other scroll bar sends its own valueChanged and would call this method back for
  // the other list; the flag ends that circle.
  following_ = true;
  other->verticalScrollBar()->setValue(from->verticalScrollBar()->value());
  if (from->currentRow() >= 0 && from->currentRow() < other->count()) {
    // Blocks the row signal of the other list. NoUpdate moves just the current row and leaves the
    // selection alone, so rows marked by btOKClick stay marked.
    const QSignalBlocker block(other);
    other->setCurrentRow(from->currentRow(), QItemSelectionModel::NoUpdate);
  }
  following_ = false;
}

void SerialRenameWindow::RefreshOldNames() {
  // Read before clear(), which drops the current row. The row number is kept and not the file:
  // after a sort the same row may show another item. Without a current row it is -1 and stays so.
  const int row = oldNamesList->currentRow();
  oldNamesList->clear();
  for (const RenameItem& item : items_) oldNamesList->addItem(Q(RenameRowText(item)));
  oldNamesList->setCurrentRow(std::min(row, oldNamesList->count() - 1));
  oldNamesList->setFocus();
}

// Moves a row in items_ and in the old names together. A target outside the list means the last
// row, as happens when a row is dropped on empty space. The target is the final position: moving
// row 0 to 2 turns A, B, C into B, C, A.
void SerialRenameWindow::MoveRow(int from, int to) {
  const int n = static_cast<int>(items_.size());
  if (from < 0 || from >= n || from == to) return;
  if (to < 0 || to >= n) to = n - 1;
  RenameItem item = items_[from];
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, item);
  // Compared before takeItem, which shortens the old names by one and would make the counts
  // differ. New names that have not been made yet, or do not match in number, are left as they
  // are.
  const bool both = newNamesList->count() == oldNamesList->count();
  QListWidgetItem* row = oldNamesList->takeItem(from);
  oldNamesList->insertItem(to, row);
  if (both) newNamesList->insertItem(to, newNamesList->takeItem(from));
  // Also brings the current row of the new names along, through currentRowChanged and FollowRow.
  oldNamesList->setCurrentRow(to);
}

void SerialRenameWindow::bbUpClick() {
  const int row = oldNamesList->currentRow();
  if (row > 0) MoveRow(row, row - 1);
}

void SerialRenameWindow::bbDownClick() {
  const int row = oldNamesList->currentRow();
  if (row >= 0 && row + 1 < oldNamesList->count()) MoveRow(row, row + 1);
}

void SerialRenameWindow::btDelClick() {
  const int row = oldNamesList->currentRow();
  if (row < 0) {
    Notice("項目を選択して下さい。");
    return;
  }
  if (!AskYesNo("選択されている項目を除外します。いいですか。")) return;
  items_.erase(items_.begin() + row);
  // takeItem gives the row up to the caller, so it has to be deleted here. The same index was
  // removed from items_ just before, which keeps the two in step.
  delete oldNamesList->takeItem(row);
  if (newNamesList->count() == oldNamesList->count() + 1 && newNamesList->currentRow() >= 0)
    delete newNamesList->takeItem(newNamesList->currentRow());
}

void SerialRenameWindow::btOpenFileClick() {
  const int row = oldNamesList->currentRow();
  if (row < 0 || row >= static_cast<int>(items_.size())) return;
  // Uses the text the caller gave and not the name after a replacement, because the file still has
  // its old name on the disk.
  const std::string path = folder_ + FileSystemPath(items_[row].itemText);
  QString file = Q(path);
  // The path is cut at its first ";"; without one it stays whole.
  file = file.left(file.indexOf(u';') < 0 ? file.size() : file.indexOf(u';'));
  // A parcel is shown as the list of its contents. When it cannot be listed, no box with contents
  // appears, and in neither case is the file read as text below.
  if (file.endsWith(QStringLiteral(".clz"), Qt::CaseInsensitive)) {
    std::vector<std::string> listing;
    bool password = false;
    std::int32_t flags = 0;
    if (ListParcelContents(0, file.toStdString(), listing, password, flags)) {
      std::string text;
      for (const std::string& l : listing) text += l + "\r\n";
      ShowMessage(MsgKind::Information, text);
    }
    return;
  }
  // TODO(pelmora): the editor's viewers (OpenWithViewerTool, with a
  // scrambled test first written out by ExportTestBodyToTemp) join here; the
  // text is shown in a plain box meanwhile.
  std::string text = ReadRawFile(file.toStdString());
  if (GetCryptHeaderVersion(text) >= 0) text = ReadCryptFile(file.toStdString());
  ShowMessage(MsgKind::Information,
              "テストの参照 ～ " + FileNamePart(file.toStdString()) + "\r\n\r\n" + text.substr(0, 2000));
}

void SerialRenameWindow::btSortClick() {
  const RenameSortKey by = sortByFileNameRadio->isChecked()    ? RenameSortKey::FileName
                           : sortByExtensionRadio->isChecked() ? RenameSortKey::Extension
                           : sortByCreatedRadio->isChecked()   ? RenameSortKey::Created
                                                               : RenameSortKey::ItemName;
  if (items_.size() < 2) return;
  // Sorts items_ first and then writes the rows from it. The order matters beyond the display, as
  // btRenameClick numbers the items by their position.
  SortRenameItems(items_, by);
  RefreshOldNames();
}

void SerialRenameWindow::btRepClick() {
  // Both texts are checked before anything changes, so a refused one leaves the names and their
  // undo state as they were.
  if (!CheckFileNameChars(replaceFromEdit->text().toStdString(), false)) return;
  if (!CheckFileNameChars(replaceToEdit->text().toStdString(), false)) return;
  int only = -1;
  // -1 stands for the whole list and -2 for none. With the box checked but no current row nothing
  // may be replaced, so -1 would be wrong here. The current row counts, not the selection.
  if (cbRepSelectOnly->isChecked()) only = oldNamesList->currentRow() >= 0 ? oldNamesList->currentRow() : -2;
  ReplaceInNames(items_, replaceFromEdit->text().toStdString(), replaceToEdit->text().toStdString(), only);
  RefreshOldNames();
}

// Brings back the names before the last replacement and leaves the order of the rows alone. A
// second click changes nothing more, as the name and the name before it are then the same.
void SerialRenameWindow::btRepUndoClick() {
  UndoReplaceInNames(items_);
  RefreshOldNames();
}

void SerialRenameWindow::btEditClick() {
  // Without a current row of the new names there is nothing to change.
  const int row = newNamesList->currentRow();
  if (row < 0) return;
  // Changes just the text in the list, and btOKClick checks it later like the others. items_ does
  // not learn of it, so the next btRenameClick overwrites the change.
  newNamesList->item(row)->setText(edEdit->text());
}

void SerialRenameWindow::btRenameClick() {
  // Checked before the list is emptied, so a refused pattern leaves the earlier new names
  // standing. The flag is true here and false for finished names, as a pattern uses "?" and "*" as
  // marks.
  for (QLineEdit* e : {headPatternEdit, bodyPatternEdit, numberingPatternEdit})
    if (!CheckFileNameChars(e->text().toStdString(), true)) return;
  SerialDigitBoxes boxes;
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < 3; ++i) boxes.box[p][i] = digitChecks[p][i]->isChecked();
  newNamesList->clear();
  // Row 0 gets number 1. The names are made from items_ and not from the earlier new names, so
  // repeated runs do not pile up: "**" gives "01" for the first row each time.
  for (std::size_t k = 0; k < items_.size(); ++k)
    newNamesList->addItem(Q(SerialNewName(
        items_[k], static_cast<int>(k) + 1, headPatternEdit->text().toStdString(),
        bodyPatternEdit->text().toStdString(), numberingPatternEdit->text().toStdString(), boxes)));
  newNamesList->setCurrentRow(oldNamesList->currentRow(), QItemSelectionModel::NoUpdate);
  newNamesList->setFocus();
}

bool SerialRenameWindow::btOKClick() {
  // Without new names, or with a number of them that does not fit the old ones, the window stays
  // open without a message.
  if (newNamesList->count() == 0 || newNamesList->count() != oldNamesList->count()) return false;
  // Marks the refused row and makes it current so that the user sees which name is meant. It
  // returns false so that a check can leave btOKClick in one statement; with an empty text no
  // notice is shown from here.
  auto refuse = [this](int row, const std::string& text) {
    newNamesList->clearSelection();
    newNamesList->item(row)->setSelected(true);
    newNamesList->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    if (!text.empty()) Notice(text);
    return false;
  };
  for (int row = 0; row < newNamesList->count(); ++row) {
    const std::string name = newNamesList->item(row)->text().toStdString();
    if (!CheckNoDoubleZeroFolder(name))
      return refuse(row, "\"00\" で始まる名前を指定することはできません。\r\n\r\n" + name);
    // A rename stays in its folder: the file part holds no separator or
    // wildcard, and the folder part is the item's own.
    const std::string& path = items_[row].path;
    // With the folder part "AAA\" the name "AAA\CCC.txt" leaves "CCC.txt" to check. A name edited
    // to "BBB\CCC.txt" does not start with that part and is checked whole, separator included.
    const std::string file = name.compare(0, path.size(), path) == 0 ? name.substr(path.size()) : name;
    if (file.empty()) return refuse(row, "ファイル名を指定して下さい。");
    if (!CheckFileNameChars(file, false)) return refuse(row, {});
  }
  // This pass goes through the whole list before it stops, so the user sees the rows with an
  // existing file marked together. A new name equal to the present one is stopped too while that
  // file is there; such an item has to be excluded from the list first.
  bool exists = false;
  newNamesList->clearSelection();
  for (int row = 0; row < newNamesList->count(); ++row) {
    const QFileInfo info(Q(folder_ + FileSystemPath(newNamesList->item(row)->text().toStdString())));
    if (info.exists() && info.isFile()) {
      newNamesList->item(row)->setSelected(true);
      exists = true;
    }
  }
  if (exists) {
    Notice("すでに存在するファイルがあります。");
    return false;
  }
  if (ShowMessage(MsgKind::Confirmation, "ファイル名を変更します。いいですか。", MsgButtons::OkCancel,
                  Beep::Warning) != MsgResult::Ok)
    return false;
  // The rows may show names changed by a replacement. The caller needs the names the files really
  // have, so the original texts are put back in the present order before the window closes.
  oldNamesList->clear();
  for (const RenameItem& item : items_) oldNamesList->addItem(Q(item.itemText));
  done(QDialog::Accepted);
  return true;
}

// Reads the rows as they stand. After an accepted btOKClick these are the texts given to
// LoadRenameItems, without the excluded ones and in the order the user chose; before that they may
// show replaced names.
std::vector<std::string> SerialRenameWindow::OldNames() const {
  std::vector<std::string> out;
  for (int i = 0; i < oldNamesList->count(); ++i) out.push_back(oldNamesList->item(i)->text().toStdString());
  return out;
}

// Reads the list and not items_, so names changed one by one are included. They carry the folder
// part of their item and are relative to the folder given to LoadRenameItems.
std::vector<std::string> SerialRenameWindow::NewNames() const {
  std::vector<std::string> out;
  for (int i = 0; i < newNamesList->count(); ++i) out.push_back(newNamesList->item(i)->text().toStdString());
  return out;
}

// Gets the keys that the focused widget has not used up. F4 takes the same way as the OK button,
// so the window stays open when a check fails.
void SerialRenameWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(QDialog::Rejected);
    return;
  }
  if (event->key() == Qt::Key_F4) {
    btOKClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Adds dragging of rows, scrolling during a drag and the wheel step to both lists. Returning true
// keeps an event from the list; the others go on to it.
bool SerialRenameWindow::eventFilter(QObject* watched, QEvent* event) {
  QListWidget* list = watched == oldNamesList || watched == oldNamesList->viewport()   ? oldNamesList
                      : watched == newNamesList || watched == newNamesList->viewport() ? newNamesList
                                                                                       : nullptr;
  if (!list) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(event);
      if (newNamesList->count() > 0 && newNamesList->currentRow() >= 0)
        edEdit->setText(newNamesList->currentItem()->text());
      // A press below the last row gives -1, which means that no drag is running.
      if (m->button() == Qt::LeftButton) dragStart_ = list->indexAt(m->position().toPoint()).row();
      break;
    }
    case QEvent::MouseMove: {
      auto* m = static_cast<QMouseEvent*>(event);
      if (dragStart_ < 0 || !(m->buttons() & Qt::LeftButton)) break;
      const int row = list->indexAt(m->position().toPoint()).row();
      // The current row follows the pointer as a sign of the target; the row itself is moved at
      // the release.
      if (row >= 0) list->setCurrentRow(row, QItemSelectionModel::NoUpdate);
      // sizeHintForRow gives -1 for an empty list, so the height is held at 1 or more. Within one
      // row height of the upper or lower edge the list scrolls by one row for a mouse move.
      const int rowHeight = std::max(1, list->sizeHintForRow(0));
      QScrollBar* bar = list->verticalScrollBar();
      if (row > bar->value() + 1 && m->position().y() > list->viewport()->height() - rowHeight)
        bar->setValue(bar->value() + 1);
      else if (bar->value() > 0 && m->position().y() < rowHeight)
        bar->setValue(bar->value() - 1);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(event);
      if (dragStart_ >= 0 && m->button() == Qt::LeftButton) {
        int row = list->indexAt(m->position().toPoint()).row();
        // Dropping below the last row means the end of the list.
        if (row < 0) row = list->count() - 1;
        const int from = dragStart_;
        // Cleared before MoveRow, so the drag is over whatever the move sets off. Released on its
        // own row, the press was a plain click and the event goes on to the list.
        dragStart_ = -1;
        if (row != from) {
          MoveRow(from, row);
          return true;
        }
      }
      dragStart_ = -1;
      break;
    }
    case QEvent::Wheel: {
      auto* w = static_cast<QWheelEvent*>(event);
      QScrollBar* bar = list->verticalScrollBar();
      // Scrolls two rows for an event whatever the size of its angle. The scroll bar limits the
      // value at the lower end itself, and its valueChanged takes the other list along through
      // FollowRow.
      bar->setValue(std::max(0, bar->value() + (w->angleDelta().y() > 0 ? -2 : 2)));
      return true;
    }
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pm
