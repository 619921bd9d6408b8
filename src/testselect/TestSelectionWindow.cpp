/*
 * Runs the test selection dialog from its showing to its result. ShowSelection opens it, and
 * FormShow roots the tree, restores the last choice and arms the notices. Choosing a folder leads
 * through FolderChange to FillTestList, choosing a test to TestClick, which shows its details, and
 * btOKClick hands the path to the host and ends with 1. CurrentFolder, root_ and SelectedTest
 * carry the state between these steps, while changingTree_ and changingList_ keep changes made in
 * code from being taken for the user's. The rest of the program is reached through callbacks in
 * host_, which are tested before use.
 */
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

const QColor kWarningColour(0xFF, 0xA0, 0xA0);  // 0xA0A0FF in blue-green-red order

// Compares cleaned paths without regard to case, so "C:/T/a/" and "c:/t/A" are the same path. It
// works on the text alone and doesn't look at the disk.
bool SamePath(const std::string& a, const std::string& b) {
  return QDir::cleanPath(Q(a)).compare(QDir::cleanPath(Q(b)), Qt::CaseInsensitive) == 0;
}

// A folder counts as inside itself. The slash added before the prefix test keeps "/tests2" from
// passing as a part of "/tests".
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
  // The first condition not met decides, so at most one notice is given, and an empty string means
  // there is nothing to say. With participation on, contestState 0 and playerContestState 2, the
  // notice about the player's registration is returned.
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
  // Comes before the steps below, because the hints, the grade menu and the watch list all work on
  // controls created here.
  BuildControls();
  // The layout's size; the smallest size the window may take.
  resize(762, 586);
  setMinimumSize(460, 440);
  // The test folder is made when missing.
  if (!host_.testsFolder.empty()) QDir().mkpath(Q(host_.testsFolder));
  SetHints();
  // Special training starts from the standard table; the list file is read
  // at each showing.
  Training = MakeSpecialTrainingTable(GradeNames());
  // Fills the submenu that BuildPopups left empty, from the same grade names as the table above.
  BuildSpecialTrainingMenu();
  // The watch list's fixed entries (the loader's parked entries come through
  // SetWatchEntries).
  SetWatchEntries({});
  // Only the root's path is noted. The tree itself is built at the first showing, when FormShow
  // calls WatchListChosen.
  root_ = host_.testsFolder;
}

TestSelectionWindow::~TestSelectionWindow() = default;

// ---------------------------------------------------------------------------
// The watch list.

void TestSelectionWindow::SetWatchEntries(const std::vector<std::string>& userEntries) {
  // The two fixed entries go in last, and other methods rely on that: they get the user's entries
  // by dropping two from the end. User entries beyond kMaxWatchEntries are left out.
  watchListCombo->clear();
  int n = 0;
  for (const std::string& e : userEntries) {
    if (n++ >= kMaxWatchEntries) break;
    watchListCombo->addItem(Q(e));
  }
  watchListCombo->addItem(QString::fromUtf8(kWatchLastChosen));
  watchListCombo->addItem(QString::fromUtf8(kWatchAllTests));
}

std::vector<std::string> TestSelectionWindow::WatchItems() const {
  std::vector<std::string> items;
  for (int i = 0; i < watchListCombo->count(); ++i)
    items.push_back(watchListCombo->itemText(i).toStdString());
  return items;
}

void TestSelectionWindow::WatchListChosen(int index) {
  // The host's last chosen test is passed along because one fixed entry stands for it. While Tag
  // is still 0, in the first showing, the entry's target is not used and the whole test folder is
  // shown.
  const WatchTarget t = WatchEntryTarget(WatchItems(), index, host_.testsFolder,
                                         host_.lastChosenTest ? host_.lastChosenTest() : std::string());
  // An entry that names a folder roots the tree there (and selects its
  // test); otherwise the whole test folder.
  if (Tag > 0 && QFileInfo(Q(t.folder)).isDir()) {
    RootTreeAt(t.folder);
    SelectFolderInTree(root_);
    // The folder has to be selected first, since that fills the list in which the test is then
    // looked for.
    if (!t.test.empty()) SelectTestInList(t.test);
  } else {
    RootTreeAt(host_.testsFolder);
    SelectFolderInTree(root_);
  }
  if (QTreeWidgetItem* top = ftvTestFolder->topLevelItem(0)) top->setExpanded(true);
}

void TestSelectionWindow::AddCurrentFolderToWatchList() {
  if (CurrentFolder.empty()) return;
  // The whole test folder needs no entry of its own: the last fixed entry already stands for it
  // and is selected instead.
  if (SamePath(CurrentFolder, host_.testsFolder)) {
    watchListCombo->setCurrentIndex(watchListCombo->count() - 1);
    return;
  }
  const std::string relative = WatchEntryOf(host_.testsFolder, CurrentFolder);
  const std::vector<std::string> items = AddWatchEntry(WatchItems(), relative, host_.testsFolder);
  // The last two items are dropped because SetWatchEntries appends the fixed entries itself;
  // passed along, they would appear twice.
  SetWatchEntries(std::vector<std::string>(items.begin(), items.end() - 2));
  // Selected in code: the entry is not applied.
  watchListCombo->setCurrentIndex(0);
}

void TestSelectionWindow::AddSelectedTestToWatchList() {
  const std::string path = SelectedListPath();
  if (path.empty()) return;
  const std::string relative = WatchEntryOf(host_.testsFolder, path);
  const std::vector<std::string> items = AddWatchEntry(WatchItems(), relative, host_.testsFolder);
  SetWatchEntries(std::vector<std::string>(items.begin(), items.end() - 2));
  watchListCombo->setCurrentIndex(0);
}

std::vector<std::string> TestSelectionWindow::WatchUserEntries() const {
  std::vector<std::string> items = WatchItems();
  // The sizes are unsigned, so subtracting 2 from a shorter list would wrap round to a huge
  // number; such a list becomes empty instead.
  items.resize(items.size() >= 2 ? items.size() - 2 : 0);
  return items;
}

void TestSelectionWindow::OrganiseWatchList() {
  // The chosen entry is found again after the organiser closes.
  const QString remembered = watchListCombo->currentIndex() >= 0 ? watchListCombo->currentText() : QString();
  // Created on first use and then kept. As a child of this window it is deleted together with it.
  if (!Organiser) {
    Organiser = new WatchListWindow(this);
    Organiser->formKeyUp = host_.mainKeyUp;
  }
  Organiser->SetItems(WatchUserEntries());
  // With a result other than 1 the watch list stays untouched.
  if (Organiser->ShowModal() != 1) return;
  SetWatchEntries(Organiser->Items());
  // If the remembered entry was removed in the organiser, findText gives -1 and the combo box
  // shows no entry.
  watchListCombo->setCurrentIndex(watchListCombo->findText(remembered, Qt::MatchExactly));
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
    // The whole subtree is read at once, so ItemOf can find a folder that was never opened. The
    // cost grows with the number of folders.
    AddFolderItems(item, path);
  }
}

void TestSelectionWindow::RootTreeAt(const std::string& folder) {
  root_ = folder;
  RefreshTree();
}

void TestSelectionWindow::RefreshTree() {
  const std::string keep = CurrentFolder;
  // Clearing the tree and setting its current item both emit currentItemChanged, which would run
  // FolderChange in the middle of the rebuild. For the same reason the test list isn't refilled
  // here; callers do that when they need it.
  changingTree_ = true;
  ftvTestFolder->clear();
  const QFileInfo info(Q(root_));
  auto* top = new QTreeWidgetItem(ftvTestFolder, {info.fileName()});
  // Stored cleaned and absolute, the form in which ItemOf compares.
  top->setData(0, kPathRole, QDir::cleanPath(info.absoluteFilePath()));
  AddFolderItems(top, QDir::cleanPath(info.absoluteFilePath()).toStdString());
  top->setExpanded(true);
  // When the folder is no longer in the tree, no item becomes current, yet CurrentFolder keeps its
  // value. Callers therefore check that it exists before listing it.
  if (QTreeWidgetItem* item = keep.empty() ? nullptr : ItemOf(keep)) ftvTestFolder->setCurrentItem(item);
  changingTree_ = false;
}

QTreeWidgetItem* TestSelectionWindow::ItemOf(const std::string& folder) const {
  // Folder names are case-sensitive here: "Math" and "MATH" are two folders.
  const QString wanted = QDir::cleanPath(Q(folder));
  // A std::function, because the lambda has to call itself by name. It searches each item before
  // its children and stops at the first match.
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
  // Setting the item that is already current emits no signal, so FolderChange is called directly.
  // In the other case the signal calls it, and either way the folder's tests are listed.
  if (ftvTestFolder->currentItem() == item) {
    FolderChange(folder);
  } else {
    ftvTestFolder->setCurrentItem(item);
  }
  ftvTestFolder->scrollToItem(item);
  return true;
}

// Goes down through all levels, so that a folder opened again later doesn't show its subfolders
// still unfolded from before.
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
  // Clearing and filling can change the selection, and without the guard each change would run
  // TestClick.
  changingList_ = true;
  testList->clear();
  listFolder_ = folder;
  const QFileInfoList files = QDir(Q(folder)).entryInfoList(
      {QStringLiteral("*.txt"), QStringLiteral("*.TXT")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  QStringList seen;
  for (const QFileInfo& f : files) {
    // A name already listed is skipped, so the two patterns can't enter the same file twice.
    if (seen.contains(f.fileName())) continue;
    seen << f.fileName();
    auto* item = new QListWidgetItem(f.fileName(), testList);
    // The item shows only the file name. The full path kept here is what SelectedListPath and
    // SelectTestInList work with.
    item->setData(kPathRole, f.absoluteFilePath());
    item->setSizeHint(QSize(item->sizeHint().width(), 20));
  }
  // The list starts with no test chosen, and SelectedListPath gives an empty string until one is.
  testList->setCurrentRow(-1);
  changingList_ = false;
}

std::string TestSelectionWindow::SelectedListPath() const {
  const QList<QListWidgetItem*> items = testList->selectedItems();
  if (items.isEmpty()) return {};
  return items.front()->data(kPathRole).toString().toStdString();
}

bool TestSelectionWindow::SelectTestInList(const std::string& path) {
  for (int i = 0; i < testList->count(); ++i) {
    if (SamePath(testList->item(i)->data(kPathRole).toString().toStdString(), path)) {
      // The signal is held back and TestClick called once by hand. That way the details are also
      // read when the row was selected already and no signal would come.
      changingList_ = true;
      testList->setCurrentRow(i);
      testList->item(i)->setSelected(true);
      changingList_ = false;
      TestClick();
      return true;
    }
  }
  return false;
}

void TestSelectionWindow::FitListScrollWidth() {
  // The list's horizontal extent is its widest item + 20 pixels.
  const QFontMetrics m(testList->font());
  // Starting from 0, an empty list gives an extent of 20, and a widest name of 180 pixels gives
  // 200.
  int widest = 0;
  for (int i = 0; i < testList->count(); ++i)
    widest = std::max(widest, m.horizontalAdvance(testList->item(i)->text()));
  testList->setProperty("scrollWidth", widest + 20);
}

// ---------------------------------------------------------------------------
// Showing, folder change, test click, OK.

int TestSelectionWindow::ShowSelection() {
  // FormShow selects folders in code, which must not bring up contest notices. It arms them again
  // at its end.
  NoticesArmed = false;
  // Anything but the 1 of btOKClick counts as cancelled, including the 0 that QDialog gives when
  // the window is closed by its frame.
  return exec() == 1 ? 1 : 2;
}

void TestSelectionWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the screen.
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  // Runs with each showing, so the contents are brought up to date before the user can act on
  // them.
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
    // Widgets that already have the family are passed over, which makes repeated calls cheap. Only
    // the family changes; size and weight stay.
    if (f.family() == Q(name)) continue;
    f.setFamily(Q(name));
    w->setFont(f);
  }
}

void TestSelectionWindow::PrepareFirstShowing() {
  // A visible window has been through all this already.
  if (isVisible()) return;
  // What the first showing does once and any later one finds done: the
  // controls in their fonts, polished by the style and laid out, and every
  // text drawn once (the font files opened, their glyphs cached). The
  // window's contents are left to the showing itself.
  ApplyMainFont();
  // The size is raised to at least 1 by 1, because nothing can be painted on an empty image. The
  // picture itself is thrown away; only the work of drawing it counts.
  QImage scratch(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  render(&scratch);
}

// Runs at each showing and again from btRenewClick. The root is settled first, then the last
// choice is checked, then the tree, the list and the selected test follow in that order, as each
// step looks things up in the result of the one before.
void TestSelectionWindow::FormShow() {
  ApplyMainFont();
  // The first showing after start-up or a player change shows everything.
  if (Tag == 0) {
    // The last entry is the one for all tests. Setting it in code doesn't emit activated, so
    // WatchListChosen is called by hand, with Tag still 0.
    watchListCombo->setCurrentIndex(watchListCombo->count() - 1);
    WatchListChosen(watchListCombo->count() - 1);
    Tag = 1;
  }
  // The tree is rooted at the test folder, or at the player's training
  // folder while special training is in force.
  if (!SamePath(root_, host_.testsFolder)) RootTreeAt(host_.testsFolder);
  TrainingActive = EnterSpecialTrainingFolder();
  // An open test outside the test folder is closed.
  const std::string open = host_.openTestPath ? host_.openTestPath() : std::string();
  if (!open.empty() && (!QFileInfo(Q(open)).isFile() || !Inside(host_.testsFolder, open))) {
    if (host_.closeOpenTest)
      host_.closeOpenTest(
          "現在開いているテストは，「テスト」フォルダの中にあるテストではないので，\r\n［テスト選択］では表示されません。（テストモードで実施することはできません。）");
    if (!SelectedTest.empty()) RefreshPending = true;
  }
  // The last chosen test is shown again when it is still there and inside
  // the tree; otherwise the choice is forgotten.
  if (!SelectedTest.empty() && (!QFileInfo(Q(SelectedTest)).isFile() || !Inside(root_, SelectedTest))) {
    // No refresh is asked for, since the flag set next has the tree rebuilt further down.
    ResetTestSelection("", false);
    RefreshPending = true;
  } else if (TrainingActive) {
    SelectFolderInTree(root_);
  } else if (!SelectedTest.empty()) {
    SelectFolderInTree(FolderOf(SelectedTest));
  }
  // RefreshTree selects the current folder without running FolderChange, so the list has to be
  // filled separately afterwards.
  if (RefreshPending) RefreshTree();
  if (!CurrentFolder.empty() && QFileInfo(Q(CurrentFolder)).isDir()) FillTestList(CurrentFolder);
  if (!SelectedTest.empty()) SelectTestInList(SelectedTest);
  // The training title replaces the watch list while training is in force;
  // the focus goes to the list when a test is chosen.
  RefreshPending = false;
  // From here on a folder change may bring up a contest notice.
  NoticesArmed = true;
  trainingTitleText->setVisible(TrainingActive);
  watchListCombo->setVisible(!TrainingActive);
  Training.Changed = false;
  FitListScrollWidth();
  if (testList->count() > 0 && !SelectedListPath().empty())
    testList->setFocus();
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
  // Clearing the selection would otherwise emit itemSelectionChanged and run TestClick.
  changingList_ = true;
  testList->setCurrentRow(-1);
  testList->clearSelection();
  changingList_ = false;
  if (message.empty() && refresh) {
    // RefreshTree leaves the test list alone, so the list is filled again right after it.
    RefreshTree();
    if (!CurrentFolder.empty()) FillTestList(CurrentFolder);
  }
  // During training the view returns to the root of the tree. SelectedTest is already empty and
  // the root exists, so the FolderChange started here doesn't lead back into this method.
  if (TrainingActive && QFileInfo(Q(root_)).isDir()) SelectFolderInTree(root_);
}

// Reached from the tree's signal and, for an item that is already current, from
// SelectFolderInTree. It lists the folder's tests but leaves SelectedTest alone, so the last
// chosen test is remembered while the user browses.
void TestSelectionWindow::FolderChange(const std::string& folder) {
  // No test of the new folder is chosen yet: nothing of the test chosen
  // before stays (its counts, its parcel line, its update date).
  CurrentFolder = folder;
  chosenTestNameEdit->clear();
  questionCountEdit->clear();
  answerableCountEdit->clear();
  lbPackInfo->clear();
  lbTestUpdate->clear();
  // The folder's tests listed, none selected yet.
  if (QFileInfo(Q(folder)).isDir()) {
    FillTestList(folder);
    edTestRule->setText(QStringLiteral("※テストを選択して下さい。"));
    // The test chosen before may have been deleted meanwhile. Its reset ends the method here,
    // before the tree is unfolded or a notice shown.
    if (!SelectedTest.empty() && !QFileInfo(Q(SelectedTest)).isFile()) {
      ResetTestSelection("テストが見つかりません。", true);
      return;
    }
    changingList_ = true;
    testList->setCurrentRow(-1);
    testList->clearSelection();
    changingList_ = false;
  } else {
    ResetTestSelection("フォルダが見つかりません。", true);
  }
  FitListScrollWidth();
  // Auto-expand, except at the test folder itself, where the tree folds.
  if (SamePath(folder, host_.testsFolder)) {
    CollapseAllButFirst();
  } else if (QTreeWidgetItem* item = ItemOf(folder)) {
    item->setExpanded(true);
  }
  // Contest notices, never while the window is being shown.
  if (NoticesArmed) {
    // Callbacks the host lacks count as the answer no. A state without a callback counts as 2,
    // which, not being 0, means not registered.
    const std::string notice =
        ContestNoticeFor(folder, host_.contestFolder, host_.playerChosen && host_.playerChosen(),
                         host_.contestParticipation && host_.contestParticipation(),
                         host_.contestState ? host_.contestState() : 2,
                         host_.playerContestState ? host_.playerContestState() : 2);
    if (!notice.empty()) ShowMessage(MsgKind::Information, notice, MsgButtons::Ok, Beep::Information);
  }
}

// Runs when the user selects a test, when the material box is clicked and after SelectTestInList.
// With no test selected it stops after clearing, so the fields stay blank.
void TestSelectionWindow::TestClick() {
  // The details of the test chosen before are cleared first.
  SetBase(edTestRule, palette().color(QPalette::Button));
  // Takes back the mark that an earlier test with missing materials may have left on the name.
  SetBase(chosenTestNameEdit, palette().color(QPalette::Base));
  questionCountEdit->clear();
  answerableCountEdit->clear();
  edTestRule->clear();
  lbPackInfo->clear();
  lbTestUpdate->clear();
  const std::string path = SelectedListPath();
  if (path.empty() || !Q(path).endsWith(".txt", Qt::CaseInsensitive)) return;
  if (!QFileInfo(Q(path)).isFile()) {
    ResetTestSelection("テストが見つかりません。", true);
    return;
  }
  // The test's update date, rule line, counts and parcel line; the name
  // is marked when materials are missing (only when the box asks for the
  // check).
  const TestSelectionInfo info = ReadTestSelectionInfo(path);
  lbTestUpdate->setText(Q(info.testUpdate));
  if (!info.readable) {
    // The date was set before the file proved unreadable, and must not stay beside an otherwise
    // empty display.
    lbTestUpdate->clear();
    ShowNotice("ファイルに不具合があるため，このテストは選択できません。 [E01]");
    return;
  }
  edTestRule->setText(Q(info.rule));
  if (info.ruleWarning) SetBase(edTestRule, kWarningColour);
  questionCountEdit->setText(Q(info.allCount));
  answerableCountEdit->setText(Q(info.answerableCount));
  if (info.packInfoShown) lbPackInfo->setText(Q(info.packInfo));
  // This check reads the file again and splits it into lines, so it runs only when asked for. A
  // test with a rule warning is left out of it.
  if (materialCheck->isChecked() && !info.ruleWarning && host_.countMissingMaterials) {
    if (host_.countMissingMaterials(SplitRecordLines(ReadCryptFile(path))) > 0)
      SetBase(chosenTestNameEdit, kWarningColour);
  }
  // Set only after the checks above, so a test that can't be read doesn't replace the earlier
  // choice here.
  SelectedTest = path;
  // completeBaseName cuts off only the last suffix: "a.b.txt" is shown as "a.b".
  chosenTestNameEdit->setText(QFileInfo(Q(path)).completeBaseName());
}

// The OK button, a double click, Enter in the list and F4 all come here. The path is taken from
// the list's selection and not from SelectedTest, which may belong to a folder left since.
void TestSelectionWindow::btOKClick() {
  const std::string path = SelectedListPath();
  if (path.empty()) {
    ShowNotice("テスト一覧をクリックして，テストを選択して下さい。");
    return;
  }
  // The file can vanish between listing and confirming, for example when tests are shared over a
  // network.
  if (!QFileInfo(Q(path)).isFile()) {
    ResetTestSelection("テストが見つかりません。", true);
    return;
  }
  SelectedTest = path;
  // The host is told before the window closes; WatchListChosen asks it for this test later on.
  if (host_.setLastChosenTest) host_.setLastChosenTest(path);
  done(1);
}

void TestSelectionWindow::btRenewClick() {
  // Makes FormShow rebuild the tree, which it otherwise does only when something has changed.
  RefreshPending = true;
  FormShow();
}

void TestSelectionWindow::bbTestDLClick() {
  // Downloading needs the internet and the teacher edit mode (asked for
  // when off).
  if (host_.internetAvailable && !host_.internetAvailable()) return;
  if (!(host_.teacherEditMode && host_.teacherEditMode())) {
    // The mode is asked for again after the toggle, because the switch may not have taken place;
    // without it nothing is downloaded.
    if (host_.toggleTeacherEditMode) host_.toggleTeacherEditMode();
    if (!(host_.teacherEditMode && host_.teacherEditMode())) return;
  }
  if (host_.guideStep) host_.guideStep(0x40000, 4);
  const std::optional<std::string> parcel =
      host_.downloadTestParcel ? host_.downloadTestParcel() : std::optional<std::string>();
  // No value means that no parcel was fetched, and only the guide is told before leaving.
  if (!parcel) {
    if (host_.guideStep) host_.guideStep(0x40000, 2);
    return;
  }
  // The parcel's tests imported; the first of them is shown chosen.
  if (!QFileInfo(Q(*parcel)).isFile() || !host_.importParcel) return;
  const std::string first = host_.importParcel(*parcel);
  if (host_.wait) host_.wait(100);
  if (first.empty() || !QFileInfo(Q(first)).isFile()) return;
  // Set before the rebuild so that RefreshTree makes the folder of the new test current.
  CurrentFolder = FolderOf(first);
  RefreshTree();
  // The item is current already, so this calls FolderChange directly. The test can be selected
  // only once the list holds its folder.
  SelectFolderInTree(FolderOf(first));
  FillTestList(FolderOf(first));
  SelectTestInList(first);
  RefreshPending = false;
}

// Closing by the frame comes through here, and the training table is saved before QDialog handles
// the event.
void TestSelectionWindow::closeEvent(QCloseEvent* event) {
  SaveSpecialTrainingList();
  QDialog::closeEvent(event);
}

// OK, Cancel and Escape all end here, so changed training switches are written whichever way the
// window is left.
void TestSelectionWindow::done(int result) {
  SaveSpecialTrainingList();
  QDialog::done(result);
}

// ---------------------------------------------------------------------------
// Keys and popups (special training: TestSelectionTraining.cpp).

void TestSelectionWindow::PopupAtFocus() {
  // The control with the focus decides which menu opens. The test list's menu opens from the
  // keyboard only in teacher edit mode and with a test selected.
  QWidget* focus = QApplication::focusWidget();
  if (focus == ftvTestFolder && ftvTestFolder->currentItem()) {
    const QRect r = ftvTestFolder->visualItemRect(ftvTestFolder->currentItem());
    const int textRight =
        r.left() +
        QFontMetrics(ftvTestFolder->font()).horizontalAdvance(ftvTestFolder->currentItem()->text(0));
    // The menu opens just right of the item's text: with a left edge of 40 and a text 100 pixels
    // wide, it starts at x = 144 of the viewport.
    folderMenu->popup(ftvTestFolder->viewport()->mapToGlobal(QPoint(textRight + 4, r.bottom() - 8)));
  } else if (host_.teacherEditMode && host_.teacherEditMode() && focus == testList &&
             !SelectedListPath().empty()) {
    const QRect r = testList->visualItemRect(testList->currentItem());
    const int textRight =
        r.left() + QFontMetrics(testList->font()).horizontalAdvance(testList->currentItem()->text());
    trainingMenu->popup(testList->viewport()->mapToGlobal(QPoint(textRight + 4, r.bottom() - 8)));
  } else if (focus == watchListCombo) {
    watchListMenu->popup(
        watchListCombo->mapToGlobal(QPoint(watchListCombo->width() - 8, watchListCombo->height() - 8)));
  }
}

// Returns true when the key is used up and false when the control should still get it. Called from
// eventFilter for the controls and from keyPressEvent for the window itself.
bool TestSelectionWindow::FormKeyDown(QObject* target, int key, Qt::KeyboardModifiers shift) {
  // An event may be addressed to the view or to its viewport, and both count as the same place.
  const bool inList = target == testList || target == testList->viewport();
  const bool inTree = target == ftvTestFolder || target == ftvTestFolder->viewport();
  // Tested before the switch, so that Shift with F1, F3 or F4 goes to the main window and doesn't
  // trigger the plain key's action here.
  if ((shift & Qt::ShiftModifier) && key >= Qt::Key_F1 && key <= Qt::Key_F6) {
    if (host_.mainKeyDown) host_.mainKeyDown(key, shift);
    return true;
  }
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter confirms only from the test list. Elsewhere it stays with the control that has the
      // focus.
      if (inList) {
        btOKClick();
        return true;
      }
      return false;
    case Qt::Key_Control:
      // Ctrl moves round from the tree to the list, on to the watch list and back to the tree.
      // During training the watch list is hidden, so the list leads straight to the tree.
      if (inTree)
        testList->setFocus();
      else if (inList)
        (watchListCombo->isVisible() ? static_cast<QWidget*>(watchListCombo) : ftvTestFolder)->setFocus();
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
      // The list swallows both arrows, while the tree still gets them to fold and unfold its
      // folders.
      return inList;
    default:
      break;
  }
  return false;
}

// Sees the events of the child controls before they do. Returning true stops an event; returning
// false lets the control handle it as usual.
bool TestSelectionWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* e = static_cast<QKeyEvent*>(event);
      if (FormKeyDown(watched, e->key(), e->modifiers())) return true;
      // No incremental search in the tree and the list: typed characters go.
      const bool typed = !e->text().isEmpty() && e->text().at(0).isPrint();
      // Key events go to the view holding the focus, not to its viewport, so comparing with the
      // two views is enough.
      if (typed && (watched == testList || watched == ftvTestFolder)) return true;
      return false;
    }
    case QEvent::KeyRelease: {
      auto* e = static_cast<QKeyEvent*>(event);
      // The host only hears of the release; the control still gets it.
      if (host_.mainKeyUp) host_.mainKeyUp(e->key(), e->modifiers());
      return false;
    }
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::RightButton) return false;
      const bool tree = watched == ftvTestFolder->viewport();
      const bool list = watched == testList->viewport();
      if (!tree && !list) return false;
      // During training the user gets an explanation in place of the menu, and the press is used
      // up.
      if (TrainingActive) {
        ShowNotice(
            "特訓テスト実施中は，右クリックメニューは使用できません。\r\n\r\n※［プレイヤー選択］で［退出］して，先生用編集モードにした後，\r\n　再度実行して下さい。");
        return true;
      }
      const QPoint at = e->position().toPoint();
      if (tree) {
        QTreeWidgetItem* item = ftvTestFolder->itemAt(at);
        // A press beside the items opens nothing and leaves the current folder unchanged.
        if (!item) return true;
        // Selecting comes before the popup: FolderChange sets CurrentFolder, from which
        // PrepareFolderMenu decides what the menu shows.
        ftvTestFolder->setCurrentItem(item);
        folderMenu->popup(e->globalPosition().toPoint() + QPoint(10, 4));
      } else {
        QListWidgetItem* item = testList->itemAt(at);
        if (!item) {
          testList->clearSelection();
          return true;
        }
        // PrepareTrainingMenu asks for the selected test, so the one under the pointer is selected
        // before the menu opens.
        testList->setCurrentItem(item);
        item->setSelected(true);
        trainingMenu->popup(e->globalPosition().toPoint() + QPoint(10, 4));
      }
      return true;
    }
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(event);
      const int delta = e->angleDelta().y();
      if (watched == testList->viewport()) {
        QScrollBar* bar = testList->verticalScrollBar();
        // Each wheel event moves the bar by two steps, however large its delta. From value 1, a
        // turn upward would give -1 and is held at 0; the bar itself limits the lower end.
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

// Catches keys that reach the window itself, on which the event filter is not installed. Escape is
// used up by FormKeyDown, so it ends with result 2 and QDialog's own handling doesn't see it.
void TestSelectionWindow::keyPressEvent(QKeyEvent* event) {
  if (FormKeyDown(this, event->key(), event->modifiers())) return;
  QDialog::keyPressEvent(event);
}

}  // namespace pm
