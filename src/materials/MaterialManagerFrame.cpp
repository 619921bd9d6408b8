// The material manager's frame: showing and closing, keys and the wheel, the
// page switch, the panes and their link to the test check page, and the
// selection rules every command starts from.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>
#include <cstdio>

#include "exchange/parcels/ParcelFile.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/text/QtText.h"
#include "materials/FolderPanes.h"
#include "materials/ManagerHelpers.h"
#include "materials/MaterialGlyphs.h"
#include "materials/MaterialManagerWindow.h"
#include "materials/MaterialNames.h"

namespace pm {

namespace {

// Runs the window around the material lists: it fills a page when it is entered, keeps one list
// active and coloured, and turns keys, focus and wheel events into actions. Focus events pass
// through the event filter to EnterControl, which checks the matching radio; commands later read
// these radios through GetActiveFileList to learn which list and folder they work on.
// pageTabsChange stores what was active on the page being left before it prepares the new one. A
// page tag of 0 means the page must be filled again, and LinkedPane (0, 1 or 2) names the pane
// mirrored on the test check page.
const QColor kActiveList(255, 255, 200);  // $C8FFFF

// Sets three palette roles to one colour because lists paint with Base, plain widgets with Window
// and buttons or combos with Button. Without the auto-fill flag a radio button would not paint its
// background.
void SetBackground(QWidget* w, const QColor& colour) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Base, colour);
  pal.setColor(QPalette::Window, colour);
  pal.setColor(QPalette::Button, colour);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

}  // namespace

// --- pages ---------------------------------------------------------------------

int MaterialManagerWindow::PageTag(QWidget* page) const { return page ? page->property("Tag").toInt() : 0; }

// The tag is kept as a dynamic property on the page itself. A page that was never tagged gives an
// invalid value, which reads as 0, so it counts as not yet filled.
void MaterialManagerWindow::SetPageTag(QWidget* page, int tag) {
  if (page) page->setProperty("Tag", tag);
}

// Switches the page from code. The permission flag is raised only for the switch and then put back
// to its former value, so tabs that were locked for the user stay locked afterwards. A null page
// or the page already shown changes nothing.
void MaterialManagerWindow::SetPage(QWidget* page) {
  if (!page || pageTabs->currentWidget() == page) return;
  const bool allowed = PageChangeAllowed;
  PageChangeAllowed = true;
  pageTabs->setCurrentWidget(page);
  PageChangeAllowed = allowed;
}

// Works in a fixed order: save the state of the page being left, switch off the shared buttons,
// then let the new page fill its lists and enable what it supports. FormShow also calls this
// directly for a page that is already current.
void MaterialManagerWindow::pageTabsChange() {
  QWidget* page = pageTabs->currentWidget();
  // The radios of the old page are read before lastShownPage_ is overwritten, as this is the last
  // point at which the old page is known. LastCheckList becomes 0 for the folder list, 1 for the
  // test list and 2 for the material list.
  if (lastShownPage_ == testCheckPage)
    LastCheckList = rbFolder->isChecked() ? 0 : rbTest->isChecked() ? 1 : 2;
  if (lastShownPage_ == unmatchedPage) UnmatchedLeftOnListB = !missingTestsRadio->isChecked();
  if (lastShownPage_ == duplicateCodesPage) DuplicateCodesLeftOnListB = !otherNameTwinsRadio->isChecked();
  if (lastShownPage_ == resultFilesPage) ResultFilesLeftOnListB = !noResultTestsRadio->isChecked();
  lastShownPage_ = page;
  // Everything starts disabled, so a branch below needs to list only the buttons it wants. A new
  // button that is shared between pages must be added here too, or it keeps its state from the
  // previous page.
  for (QPushButton* b : {btFileMove, btFileCopy, btFileRename, btFileDelete, btTestImport, btTestExport,
                         btWriteOut, btCorrectTest, btCodeChange, btDownload, btUpload, btUpdate,
                         btShowInPane, bbOpen, btSelectAll, btSelectClearAll})
    b->setEnabled(false);
  for (QCheckBox* c :
       {autoCorrectCheck, autoCorrectImportCheck, autoCorrectMoveCheck, autoCorrectRenameCheck})
    c->hide();

  auto enable = [](std::initializer_list<QPushButton*> buttons) {
    for (QPushButton* b : buttons) b->setEnabled(true);
  };
  if (page == operationsPage) {
    lbMes->setText(QStringLiteral(
        "このページでは，ファイルやフォルダの処理，小包ファイルのダウンロードやアップロードなどを行うことができます。"));
    // The first visit, or the first after the tag was reset to 0, reloads both panes. Later visits
    // keep the panes as they are unless the link asks for a copy from the test check page.
    if (PageTag(operationsPage) == 0) {
      for (int pane = 1; pane <= 2; ++pane) {
        DriveComboOf(pane)->RefreshDrives();
        PaneFolderList* list = FolderListOf(pane);
        // The open folder is noted before SetDirectory runs, so that the same folder can be
        // selected and opened again afterwards. A pane with no current folder falls back to its
        // root.
        const std::string current =
            list->CurrentFolder().empty() ? list->RootDirectory() : list->CurrentFolder();
        list->SetDirectory(list->Directory());
        list->setCurrentRow(list->IndexOfFolder(current));
        list->OpenFolder(current);
      }
      SetPageTag(operationsPage, 1);
    } else if ((PageTag(testCheckPage) == 0 && LinkedPane != 0) || ForcePaneSync) {
      // Copies the check page's folder and selection into the linked pane. ForcePaneSync can ask
      // for this as well, but with LinkedPane at 0 the call returns at once.
      SyncPaneFromCheckPage();
    }
    // UpdateListButtons, called further down, decides about the open and select-all buttons, since
    // those depend on the active list and not on the page.
    enable({btFileMove, btFileCopy, btFileRename, btFileDelete, btTestExport, btTestImport, btWriteOut,
            btDownload, btUpload, btUpdate});
    for (QCheckBox* c :
         {autoCorrectCheck, autoCorrectImportCheck, autoCorrectMoveCheck, autoCorrectRenameCheck})
      c->show();
    // The active side stays as it was; its list's buttons follow.
    if (folderRadioA->isChecked())
      UpdateListButtons(folderListA);
    else if (fileRadioA->isChecked())
      UpdateListButtons(fileListA);
    else if (folderRadioB->isChecked())
      UpdateListButtons(folderListB);
    else
      UpdateListButtons(fileListB);
  } else if (page == testCheckPage) {
    lbMes->setText(QStringLiteral(
        "このページでは，テストに記述されている素材ファイルを確認・修正して，小包ファイルを作成・アップロードすることができます。"));
    // The lists are rebuilt only while the tag is 0. The link is applied after the rebuild,
    // because it selects folders and rows that must already exist, and the tag is set last.
    if (PageTag(testCheckPage) == 0) {
      checkFolderList->Rebuild();
      checkTestList->Refresh();
      ClearTestCheckInfo(true);
      if (LinkedPane != 0) SyncCheckPageFromPane();
      SetPageTag(testCheckPage, 1);
    }
    btCorrectTest->setToolTip(QStringLiteral(
        "選択したテストについて，修正内容を設定して，テスト本文の素材ファイル名の記述を修正します。"));
    // The panel's background colour serves as state here: the correction button is enabled only
    // while the panel has exactly this red. Changing the colour where it is set means changing it
    // here as well.
    if (testInfoPanel->palette().color(QPalette::Window) == QColor(255, 160, 160))
      btCorrectTest->setEnabled(true);
    // A parcel in the test list is imported from here as from a pane.
    enable({btWriteOut, btTestExport, btTestImport, btUpdate, btShowInPane});
    // This choice must stay below the fill step, because SyncCheckPageFromPane may have set
    // LastCheckList to 0 or 1 to match the side that was active in the panes.
    if (LastCheckList == 0)
      checkFolderListEnter();
    else if (LastCheckList == 1)
      checkTestListEnter();
    else
      checkMaterialListEnter();
  } else if (page == unmatchedPage) {
    lbMes->setText(QStringLiteral(
        "このページでは，テスト本文と素材ファイル（画像・音声・ふりがな）との対応を，確認・修正することができます。"));
    btCorrectTest->setToolTip(QStringLiteral(
        "［Ｂ.…］の素材ファイルと，［Ａ.…］のテスト本文に記述されている素材ファイル名が同じ（フォルダは異なる）場合に，両者が対応するように，テスト本文の記述を修正します。"));
    enable({btFileRename, btFileDelete, btCorrectTest, btUpdate, btShowInPane});
    // Unlike the two pages above, this one uses no tag and rebuilds both lists on every entry. The
    // focus goes to a list only after they are filled, on the side where the user left the page.
    ListTestsWithMissingMaterials();
    ListUnmatchedMaterials();
    FocusPageList(UnmatchedLeftOnListB ? unusedMaterialsRadio : missingTestsRadio);
  } else if (page == duplicateCodesPage) {
    lbMes->setText(
        QStringLiteral("このページでは，テストコードが重複しているテストを確認・修正することができます。"));
    enable({btFileRename, btFileDelete, btCodeChange, btUpdate, btShowInPane});
    // The list is searched anew on each entry, so renames or code changes made on other pages show
    // up here.
    FindDuplicateTestCodes();
    FocusPageList(DuplicateCodesLeftOnListB ? sameNameTwinsRadio : otherNameTwinsRadio);
  } else if (page == resultFilesPage) {
    lbMes->setText(QStringLiteral("このページでは，テストの成績ファイルを確認することができます。"));
    enable({btFileRename, btFileDelete, btUpdate, btShowInPane});
    ScanResultFiles();
    FocusPageList(ResultFilesLeftOnListB ? ownerlessResultsRadio : noResultTestsRadio);
  }
  // The host callbacks are optional, so each is tested before it is called. The last argument is 5
  // for the operations page and 4 for the others.
  if (host_.welcomeGuideStep) host_.welcomeGuideStep(0xA0200, page == operationsPage ? 5 : 4);
}

// --- showing and closing -----------------------------------------------------------

void MaterialManagerWindow::FormShow() {
  pageTabs->setEnabled(true);
  if (host_.loadFlags) MaterialManagerFlags = host_.loadFlags();
  const std::uint8_t f = MaterialManagerFlags;
  cbClickMultiSelect->setChecked(f & 0x02);
  showAllFilesCheckA->setChecked(f & 0x04);
  showAllFilesCheckB->setChecked(f & 0x08);
  autoCorrectCheck->setChecked(f & 0x10);
  // The three detailed check boxes have no bits of their own; they start with the value of the
  // general one.
  for (QCheckBox* c : {autoCorrectImportCheck, autoCorrectMoveCheck, autoCorrectRenameCheck})
    c->setChecked(autoCorrectCheck->isChecked());
  cbSameCode->setChecked(f & 0x20);
  linkCheckA->setChecked(f & 0x40);
  linkCheckB->setChecked(f & 0x80);
  SetClickOpensFolder(f & 0x01);
  SetClickMultiSelect(cbClickMultiSelect->isChecked());
  // The masks come before the link below, because the link copies rows from the file lists and
  // needs them to hold the right files.
  ApplyMasks();
  // The link is cleared first and then set again through the click handlers, so LinkedPane and the
  // check page agree with the boxes. If both bits were stored, A wins and the handler clears B.
  LinkedPane = 0;
  if (linkCheckA->isChecked())
    linkCheckAClick();
  else if (linkCheckB->isChecked())
    linkCheckBClick();
  PageChangeAllowed = true;
  // The current page does not change while the window opens, so no tab signal can be relied on to
  // prepare it. The handler is called by hand, after the options and the link are in place.
  if (pageTabs->currentWidget() == operationsPage || pageTabs->currentWidget() == testCheckPage)
    pageTabsChange();
  if (host_.dialogShown) host_.dialogShown(this);
}

void MaterialManagerWindow::showEvent(QShowEvent* event) { QDialog::showEvent(event); }

void MaterialManagerWindow::btCloseClick() {
  // Bit 0x01 has no check box in this function, so it is carried over from the old flags. The
  // other bits are built from the boxes alone, and a cleared box therefore clears its bit.
  std::uint8_t f = MaterialManagerFlags & 0x01;
  if (cbClickMultiSelect->isChecked()) f |= 0x02;
  if (showAllFilesCheckA->isChecked()) f |= 0x04;
  if (showAllFilesCheckB->isChecked()) f |= 0x08;
  if (autoCorrectCheck->isChecked()) f |= 0x10;
  if (cbSameCode->isChecked()) f |= 0x20;
  if (linkCheckA->isChecked()) f |= 0x40;
  if (linkCheckB->isChecked()) f |= 0x80;
  MaterialManagerFlags = f;
  if (host_.storeFlags) host_.storeFlags(f);
  // Ends the dialog through done() and not through reject(), since reject() is overridden to call
  // this function and the two would call each other without end.
  done(QDialog::Rejected);
}

// QDialog calls reject() when the window is closed by its frame, so sending it through the close
// button's handler makes sure the flags are stored that way too.
void MaterialManagerWindow::reject() { btCloseClick(); }

// Covers Escape when the key reaches the dialog itself; keys going to a child control are caught
// earlier in eventFilter.
void MaterialManagerWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    btCloseClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void MaterialManagerWindow::keyReleaseEvent(QKeyEvent* event) {
  if (host_.mainKeyUp) host_.mainKeyUp(event);
  QDialog::keyReleaseEvent(event);
}

// Sees events before their widget does. Returning true consumes the event; everything else goes on
// to QDialog, so normal handling continues after a focus change has been noted.
bool MaterialManagerWindow::eventFilter(QObject* watched, QEvent* event) {
  // While page changes are locked, mouse presses and keys on the tab bar are swallowed, which
  // keeps the user on the page. SetPage does not pass through here and can still switch.
  if (watched == pageTabs->tabBar() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) && !PageChangeAllowed)
    return true;
  auto* w = qobject_cast<QWidget*>(watched);
  // Widgets of other windows, such as a message box or the popup of a combo box, are left alone.
  // Otherwise Escape in a popup would close the whole manager.
  if (!w || w->window() != this) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      // The event is not consumed, because the widget still needs its own focus handling, such as
      // drawing the focus frame.
      EnterControl(w);
      break;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape) {
        btCloseClick();
        return true;
      }
      if (key->key() == Qt::Key_F1) {
        QWidget* page = pageTabs->currentWidget();
        // Each page has its own help context number, and 126 is used when none of the five pages
        // is current.
        const int context = page == operationsPage       ? 122
                            : page == testCheckPage      ? 128
                            : page == unmatchedPage      ? 130
                            : page == duplicateCodesPage ? 132
                            : page == resultFilesPage    ? 134
                                                         : 126;
        if (host_.showHelp) host_.showHelp(context);
        return true;
      }
      if (fileListA->HandleSelectKey(key->key())) return true;
      break;
    }
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      // The wheel scrolls the list under the pointer, not the one with the focus. If no list is
      // there, the event goes on to its widget.
      if (MouseWheelAt(wheel->globalPosition().toPoint(), wheel->angleDelta().y())) return true;
      break;
    }
    case QEvent::MouseButtonPress:
      // Selections of a list under "click only" add and remove rows; the
      // list itself does that in its multi-selection mode.
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

// Keeps radio, colours and buttons in step with the focus, whether it came by mouse, by Tab or
// from code. A widget that is not named here leaves the active list unchanged, so pressing a
// command button does not lose the choice.
void MaterialManagerWindow::EnterControl(QWidget* w) {
  // Entering a control of a side makes its list the active one.
  if (w == folderRadioA || w == folderListA || w == driveComboA)
    folderListAEnter();
  else if (w == fileRadioA || w == fileListA)
    fileListAEnter();
  else if (w == folderRadioB || w == folderListB || w == driveComboB)
    folderListBEnter();
  else if (w == fileRadioB || w == fileListB)
    fileListBEnter();
  else if (w == rbFolder || w == checkFolderList || w == cobShowInfo) {
    checkFolderListEnter();
    // The folder list takes the focus from its radio, never from the kind
    // choice, and only when the page was left there.
    if (w == rbFolder && checkFolderList->FocusedRow() >= 0 && LastCheckList == 0)
      checkFolderList->setFocus();
  } else if (w == rbTest || w == checkTestList) {
    checkTestListEnter();
    // Moving the focus from the radio to its list raises a second FocusIn for the list. That round
    // ends here, because only the radio passes the focus on. With nothing selected the focus stays
    // on the radio.
    if (w == rbTest && checkTestList->SelectedCount() > 0) checkTestList->setFocus();
  } else if (w == rbShowInfo || w == checkMaterialList) {
    checkMaterialListEnter();
    if (w == rbShowInfo && checkMaterialList->SelectedCount() > 0) checkMaterialList->setFocus();
  } else if (w == unusedMaterialsRadio || w == unusedMaterialsList || w == missingTestsRadio ||
             w == missingTestsList || w == otherNameTwinsRadio || w == otherNameTwinsList ||
             w == sameNameTwinsRadio || w == sameNameTwinsList || w == noResultTestsRadio ||
             w == noResultTestsList || w == ownerlessResultsRadio || w == ownerlessResultsList) {
    // Lists are mapped to their radio, and a radio stands for itself. The outer condition admits
    // only these lists and radios, so the final cast cannot give null.
    QRadioButton* radio = w == unusedMaterialsList    ? unusedMaterialsRadio
                          : w == missingTestsList     ? missingTestsRadio
                          : w == otherNameTwinsList   ? otherNameTwinsRadio
                          : w == sameNameTwinsList    ? sameNameTwinsRadio
                          : w == noResultTestsList    ? noResultTestsRadio
                          : w == ownerlessResultsList ? ownerlessResultsRadio
                                                      : qobject_cast<QRadioButton*>(w);
    ActivateCheckRadio(radio);
  }
}

// Returns true when a visible list of the current page lies under the pointer, even if it is
// already at its end or the delta is 0, so the event is then consumed without scrolling.
bool MaterialManagerWindow::MouseWheelAt(const QPoint& globalPos, int delta) {
  QWidget* page = pageTabs->currentWidget();
  std::vector<PaneList*> candidates;
  if (page == operationsPage)
    candidates = {folderListA, fileListA, folderListB, fileListB};
  else if (page == unmatchedPage)
    candidates = {unusedMaterialsList, missingTestsList};
  else if (page == duplicateCodesPage)
    candidates = {otherNameTwinsList, sameNameTwinsList};
  else if (page == testCheckPage)
    candidates = {checkFolderList, checkTestList, checkMaterialList};
  else if (page == resultFilesPage)
    candidates = {noResultTestsList, ownerlessResultsList};
  for (PaneList* list : candidates) {
    if (!list->isVisible()) continue;
    const QPoint local = list->mapFromGlobal(globalPos);
    if (!list->rect().contains(local)) continue;
    // The step is counted in scroll bar units and clamped at both ends. A file list at position 1
    // scrolled up goes to max(0, 1 - 3) = 0; at 9 with a maximum of 10 it goes down to min(10, 12)
    // = 10.
    const int rows = (list == fileListA || list == fileListB) ? 3 : 2;
    list->doItemsLayout();  // a list refilled just now knows its range
    QScrollBar* bar = list->verticalScrollBar();
    if (delta > 0)
      bar->setValue(std::max(0, bar->value() - rows));
    else if (delta < 0)
      bar->setValue(std::min(bar->maximum(), bar->value() + rows));
    return true;
  }
  return false;
}

// --- panes -----------------------------------------------------------------------

int MaterialManagerWindow::ActivePane() const {
  // Pane 1 is also the answer when no radio is checked, so callers always get 1 or 2.
  return (folderRadioB->isChecked() || fileRadioB->isChecked()) ? 2 : 1;
}
PaneFolderList* MaterialManagerWindow::FolderListOf(int pane) const {
  return pane == 2 ? folderListB : folderListA;
}
PaneFileList* MaterialManagerWindow::FileListOf(int pane) const { return pane == 2 ? fileListB : fileListA; }
PaneDriveCombo* MaterialManagerWindow::DriveComboOf(int pane) const {
  return pane == 2 ? driveComboB : driveComboA;
}
std::string MaterialManagerWindow::Current(int pane) const { return FolderListOf(pane)->CurrentFolder(); }

// Repaints every radio, list and combo on each call, so the highlight of the former list
// disappears without anyone having to remember which it was. A null combo means that none is
// highlighted.
void MaterialManagerWindow::Colour(QWidget* activeList, QWidget* activeCombo, QRadioButton* checked) {
  for (QRadioButton* r : allRadios_) {
    if (r == checked) {
      SetBackground(r, Qt::yellow);
    } else {
      // A default palette gives the radio back the inherited colours. The fill must be switched
      // off too, or it would keep painting an opaque background.
      r->setPalette(QPalette());
      r->setAutoFillBackground(false);
    }
  }
  for (QWidget* l : allLists_) SetBackground(l, l == activeList ? kActiveList : QColor(Qt::white));
  for (QWidget* c : combos_) SetBackground(c, c == activeCombo ? kActiveList : QColor(Qt::white));
}

// The side is an index from 0 to 3 in the order folder A, file A, folder B, file B, and it must
// stay in that range because it indexes the arrays directly. Side 2, for instance, checks
// folderRadioB and colours folderListB together with driveComboB.
void MaterialManagerWindow::ActivateSide(int side) {
  QRadioButton* radios[] = {folderRadioA, fileRadioA, folderRadioB, fileRadioB};
  for (int i = 0; i < 4; ++i) radios[i]->setChecked(i == side);
  QWidget* lists[] = {folderListA, fileListA, folderListB, fileListB};
  QWidget* combo = side == 0 ? driveComboA : side == 2 ? driveComboB : nullptr;
  Colour(lists[side], combo, radios[side]);
  UpdateListButtons(lists[side]);
}

void MaterialManagerWindow::folderListAEnter() { ActivateSide(0); }
void MaterialManagerWindow::fileListAEnter() { ActivateSide(1); }
void MaterialManagerWindow::folderListBEnter() { ActivateSide(2); }
void MaterialManagerWindow::fileListBEnter() { ActivateSide(3); }

// Sets all three radios by hand, so that the other code, which tests them one after another, finds
// just this one checked. The two functions below follow the same pattern.
void MaterialManagerWindow::checkFolderListEnter() {
  rbFolder->setChecked(true), rbTest->setChecked(false), rbShowInfo->setChecked(false);
  Colour(checkFolderList, nullptr, rbFolder);
  UpdateListButtons(checkFolderList);
}

void MaterialManagerWindow::checkTestListEnter() {
  rbFolder->setChecked(false), rbTest->setChecked(true), rbShowInfo->setChecked(false);
  Colour(checkTestList, nullptr, rbTest);
  UpdateListButtons(checkTestList);
}

void MaterialManagerWindow::checkMaterialListEnter() {
  rbFolder->setChecked(false), rbTest->setChecked(false), rbShowInfo->setChecked(true);
  Colour(checkMaterialList, nullptr, rbShowInfo);
  UpdateListButtons(checkMaterialList);
}

// Folder lists support neither opening by button nor selecting all, so the three buttons go off.
// For other lists, selecting all makes sense only in multi-selection mode, and the clear button
// follows it.
void MaterialManagerWindow::UpdateListButtons(QWidget* list) {
  if (list == folderListA || list == folderListB || list == checkFolderList) {
    bbOpen->setEnabled(false);
    btSelectAll->setEnabled(false);
    btSelectClearAll->setEnabled(false);
    return;
  }
  auto* l = dynamic_cast<PaneList*>(list);
  bbOpen->setEnabled(true);
  btSelectAll->setEnabled(l && l->MultiSelect());
  btSelectClearAll->setEnabled(btSelectAll->isEnabled());
}

// The mask decides which rows a file list holds, so a call here can change what its row numbers
// refer to.
void MaterialManagerWindow::ApplyMasks() {
  fileListA->SetMask(showAllFilesCheckA->isChecked() ? "*.*" : kNormalMask);
  fileListB->SetMask(showAllFilesCheckB->isChecked() ? "*.*" : kNormalMask);
}

// Applies to every list of files, on all pages. The casts give the elements one common type, which
// the braced list needs in order to compile. Folder lists are left out; they have
// SetClickOpensFolder instead.
void MaterialManagerWindow::SetClickMultiSelect(bool on) {
  for (PaneList* l :
       {static_cast<PaneList*>(fileListA), static_cast<PaneList*>(fileListB),
        static_cast<PaneList*>(checkTestList), checkMaterialList, unusedMaterialsList, missingTestsList,
        otherNameTwinsList, sameNameTwinsList, noResultTestsList, ownerlessResultsList})
    l->SetMySelectOK(on);
}

void MaterialManagerWindow::SetClickOpensFolder(bool on) {
  for (PaneFolderList* l : {folderListA, folderListB, checkFolderList}) l->ClickOpens = on;
}

// Looks only at the radios of the current page, since each page keeps its own checked radio while
// hidden. Returns null if none is checked.
QRadioButton* MaterialManagerWindow::GetCheckedPageRadio() const {
  QWidget* page = pageTabs->currentWidget();
  std::vector<QRadioButton*> order;
  if (page == operationsPage)
    order = {folderRadioA, fileRadioA, folderRadioB, fileRadioB};
  else if (page == testCheckPage)
    order = {rbFolder, rbTest, rbShowInfo};
  else if (page == unmatchedPage)
    order = {unusedMaterialsRadio, missingTestsRadio};
  else if (page == duplicateCodesPage)
    order = {otherNameTwinsRadio, sameNameTwinsRadio};
  else if (page == resultFilesPage)
    order = {noResultTestsRadio, ownerlessResultsRadio};
  for (QRadioButton* r : order)
    if (r->isChecked()) return r;
  return nullptr;
}

// The single table from radio to list. A new pair must be entered here, or ActivateCheckRadio
// would get null and no list would be coloured.
PaneList* MaterialManagerWindow::ListOfRadio(QRadioButton* radio) const {
  if (radio == folderRadioA) return folderListA;
  if (radio == fileRadioA) return fileListA;
  if (radio == folderRadioB) return folderListB;
  if (radio == fileRadioB) return fileListB;
  if (radio == rbFolder) return checkFolderList;
  if (radio == rbTest) return checkTestList;
  if (radio == rbShowInfo) return checkMaterialList;
  if (radio == unusedMaterialsRadio) return unusedMaterialsList;
  if (radio == missingTestsRadio) return missingTestsList;
  if (radio == otherNameTwinsRadio) return otherNameTwinsList;
  if (radio == sameNameTwinsRadio) return sameNameTwinsList;
  if (radio == noResultTestsRadio) return noResultTestsList;
  if (radio == ownerlessResultsRadio) return ownerlessResultsList;
  return nullptr;
}

// Sets the focus and also calls the enter function directly, because setFocus() raises no FocusIn
// when the list already has the focus or is not visible yet. Without the direct call the radios
// and colours could stay behind.
void MaterialManagerWindow::FocusPageList(QRadioButton* radio) {
  if (!radio) return;
  if (radio == folderRadioA) return folderListA->setFocus(), folderListAEnter();
  if (radio == fileRadioA) return fileListA->setFocus(), fileListAEnter();
  if (radio == folderRadioB) return folderListB->setFocus(), folderListBEnter();
  if (radio == fileRadioB) return fileListB->setFocus(), fileListBEnter();
  if (radio == rbFolder) return checkFolderList->setFocus(), checkFolderListEnter();
  if (radio == rbTest) return checkTestList->setFocus(), checkTestListEnter();
  if (radio == rbShowInfo) return checkMaterialList->setFocus(), checkMaterialListEnter();
  ActivateCheckRadio(radio);
  if (PaneList* list = ListOfRadio(radio)) list->setFocus();
}

// Needs a radio that is not null.
void MaterialManagerWindow::ActivateCheckRadio(QRadioButton* radio) {
  // The check pages: the radio of the page's pair, its list active.
  for (QRadioButton* r : {unusedMaterialsRadio, missingTestsRadio, otherNameTwinsRadio, sameNameTwinsRadio,
                          noResultTestsRadio, ownerlessResultsRadio})
    if (r->parentWidget() == radio->parentWidget()) r->setChecked(r == radio);
  PaneList* list = ListOfRadio(radio);
  Colour(list, nullptr, radio);
  UpdateListButtons(list);
}

// --- linked panes ------------------------------------------------------------------

void MaterialManagerWindow::linkCheckAClick() {
  if (!linkCheckA->isChecked()) {
    if (LinkedPane == 1) LinkedPane = linkCheckB->isChecked() ? 2 : 0;
    return;
  }
  LinkedPane = 1;
  SyncCheckPageFromPane();
  // LinkedPane is already 1 here, so if clearing this box runs the handler of B, its test for 2
  // fails and the new link survives. Clearing the box before setting LinkedPane could undo or
  // redirect the link.
  linkCheckB->setChecked(false);
}

void MaterialManagerWindow::linkCheckBClick() {
  if (!linkCheckB->isChecked()) {
    if (LinkedPane == 2) LinkedPane = linkCheckA->isChecked() ? 1 : 0;
    return;
  }
  LinkedPane = 2;
  SyncCheckPageFromPane();
  linkCheckA->setChecked(false);
}

// Copies folder, focus and selection from the linked pane to the test check page.
// SyncPaneFromCheckPage does the reverse.
void MaterialManagerWindow::SyncCheckPageFromPane() {
  if (LinkedPane == 0) return;
  PaneFolderList* linked = FolderListOf(LinkedPane);
  PaneFileList* files = FileListOf(LinkedPane);
  const std::string current = linked->CurrentFolder();
  const DataPaths& p = host_.paths;
  // The kind tells which of the three test folders holds the pane's folder, and the combo index is
  // one less: the work in progress folder gives kind 2 and index 1. A folder outside all three
  // leaves the check page untouched.
  int kind = 0;
  if (IsPathInFolder(p.TestsFolder, current + "/", true))
    kind = 1;
  else if (IsPathInFolder(p.WorkInProgressFolder, current + "/", true))
    kind = 2;
  else if (IsPathInFolder(p.ScratchFolder, current + "/", true))
    kind = 3;
  if (kind == 0) return;
  cobShowInfo->setCurrentIndex(kind - 1);
  // Called directly so that the handler runs even if the index was already right and no change is
  // signalled. It must come before the folder is set below, as the folder belongs to the chosen
  // kind.
  cobShowInfoChange();
  checkFolderList->SetDirectory(linked->Directory());
  checkFolderList->setCurrentRow(checkFolderList->IndexOfFolder(current));
  checkFolderList->OpenFolder(current);
  if (folderRadioA->isChecked() || folderRadioB->isChecked()) LastCheckList = 0;
  if (files->count() > 0) {
    // The focused file is found by its text, and if the check page does not list it, the focus
    // there stays where it was.
    const int focus = checkTestList->IndexOfText(files->ItemText(files->FocusedRow()));
    if (focus >= 0) checkTestList->SetFocusedRow(focus);
    // Stops at the end of the shorter list: with 5 files in the pane and 3 tests on the page, only
    // rows 0 to 2 are copied.
    for (int i = 0; i < files->count() && i < checkTestList->count(); ++i)
      checkTestList->SetSelected(i, files->IsSelected(i));
    if (fileRadioA->isChecked() || fileRadioB->isChecked()) LastCheckList = 1;
  }
}

void MaterialManagerWindow::SyncPaneFromCheckPage() {
  if (LinkedPane == 0) return;
  PaneDriveCombo* combo = DriveComboOf(LinkedPane);
  PaneFolderList* linked = FolderListOf(LinkedPane);
  PaneFileList* files = FileListOf(LinkedPane);
  // Order matters: the drive comes first, then the root, then the directory, and only then can the
  // folder's row be looked up and opened. The check page works below the program folder, so that
  // becomes the pane's root.
  combo->setCurrentIndex(combo->DriveComboIndexOf(host_.paths.ProgramFolder));
  combo->RefreshDrives();
  const std::string current = checkFolderList->CurrentFolder();
  linked->SetRootDirectory(host_.paths.ProgramFolder);
  linked->SetDirectory(checkFolderList->Directory());
  linked->setCurrentRow(linked->IndexOfFolder(current));
  linked->OpenFolder(current);
  // Picks the side that matches both the pane and the kind of list: a folder gives 0 or 2, and the
  // test list below gives 1 or 3. With the material list active, the pane's former side is kept.
  if (rbFolder->isChecked()) ActivateSide(LinkedPane == 1 ? 0 : 2);
  if (checkTestList->count() > 0) {
    const int focus = files->IndexOfText(checkTestList->ItemText(checkTestList->FocusedRow()));
    if (focus >= 0) files->SetFocusedRow(focus);
    for (int i = 0; i < files->count() && i < checkTestList->count(); ++i)
      files->SetSelected(i, checkTestList->IsSelected(i));
    if (rbTest->isChecked()) ActivateSide(LinkedPane == 1 ? 1 : 3);
  }
}

// The folder is taken by value so that it can be filled in from the file's path when only a file
// is given. With just a folder the pane opens it and selects nothing; with both empty nothing
// happens.
void MaterialManagerWindow::ShowFolderInPane(PaneFolderList* folderList, std::string folder,
                                             const std::string& file) {
  const int pane = folderList == folderListB ? 2 : 1;
  PaneDriveCombo* combo = DriveComboOf(pane);
  PaneFileList* files = FileListOf(pane);
  if (folder.empty() && !file.empty()) folder = FolderPart(file);
  if (!folder.empty()) {
    combo->setCurrentIndex(combo->DriveComboIndexOf(host_.paths.ProgramFolder));
    combo->RefreshDrives();
    folderList->SetRootDirectory(host_.paths.ProgramFolder);
    folderList->SetDirectory(folder);
    folderList->setCurrentRow(folderList->IndexOfFolder(folder));
    folderList->OpenFolder(folder);
  }
  if (!file.empty()) {
    // The row is searched after the folder was opened, because opening decides which files are
    // listed. A name the list does not hold, perhaps hidden by the mask, gives a negative row and
    // is skipped.
    const int row = files->IndexOfText(FileNamePart(file));
    if (row >= 0) {
      files->SetSelected(row, true);
      files->SetFocusedRow(row);
      files->scrollToItem(files->item(row));
    }
  }
}

// --- selection rules -------------------------------------------------------------------

bool MaterialManagerWindow::GetActiveFileList(PaneList*& list, std::string& baseFolder) {
  list = nullptr;
  baseFolder.clear();
  const DataPaths& p = host_.paths;
  QWidget* page = pageTabs->currentWidget();
  if (page == operationsPage) {
    if (fileRadioA->isChecked())
      list = fileListA, baseFolder = fileListA->Directory();
    else if (fileRadioB->isChecked())
      list = fileListB, baseFolder = fileListB->Directory();
  } else if (page == unmatchedPage) {
    if (unusedMaterialsRadio->isChecked())
      list = unusedMaterialsList, baseFolder = p.MaterialsFolder;
    else if (missingTestsRadio->isChecked()) {
      // Index 1 and 2 name their folders; any other index, including -1 for no choice, falls back
      // to the tests folder.
      const int k = unmatchedFolderCombo->currentIndex();
      list = missingTestsList, baseFolder = k == 1   ? p.WorkInProgressFolder
                                            : k == 2 ? p.ScratchFolder
                                                     : p.TestsFolder;
    }
  } else if (page == resultFilesPage) {
    if (noResultTestsRadio->isChecked())
      list = noResultTestsList, baseFolder = p.TestsFolder;
    else
      list = ownerlessResultsList, baseFolder = p.RecordsFolder;
  } else if (page == duplicateCodesPage) {
    if (otherNameTwinsRadio->isChecked())
      list = otherNameTwinsList, baseFolder = p.TestsFolder;
    else if (sameNameTwinsRadio->isChecked())
      list = sameNameTwinsList, baseFolder = p.TestsFolder;
  } else if (page == testCheckPage) {
    // The material list counts only once a folder for it is known, because its file names could
    // not be turned into full paths otherwise.
    if (rbTest->isChecked())
      list = checkTestList, baseFolder = checkTestList->Directory();
    else if (rbShowInfo->isChecked() && !MaterialListFolder.empty())
      list = checkMaterialList, baseFolder = p.ProgramFolder + "/" + FileSystemPath(MaterialListFolder);
  }
  while (baseFolder.size() > 1 && baseFolder.back() == '/') baseFolder.pop_back();
  // Trailing slashes were removed above, so a path such as "D:/data/tests//" comes out as
  // "D:/data/tests/". Callers can append an item text directly.
  if (!baseFolder.empty()) baseFolder += "/";
  return list && !baseFolder.empty();
}

// The checks run from general to special: something selected, not too many, the focus on a
// selected row, and no unsaved edits. The first failure shows one notice and puts the focus back
// on the list, so the user can correct the selection at once.
bool MaterialManagerWindow::CheckFileSelection(PaneList* list, bool oneOnly, bool needFocus, bool checkEditor,
                                               const std::string& noSelection, const std::string& tooMany) {
  if (!list) return false;
  // In single-selection mode the focused row is the selection, so its presence alone decides, and
  // no notice is shown.
  if (!list->MultiSelect()) return list->FocusedRow() >= 0;
  // In these two lists the focused row must always be part of the selection, whatever the caller
  // asked for.
  if (list == otherNameTwinsList || list == sameNameTwinsList) needFocus = true;
  const std::vector<int> selected = list->SelectedRows();
  auto fail = [&](const std::string& text) {
    Notice(text);
    list->setFocus();
    return false;
  };
  if (list->FocusedRow() < 0 || selected.empty())
    return fail(noSelection.empty() ? "ファイルを選択して下さい。" : noSelection);
  if (oneOnly && selected.size() > 1)
    return fail(tooMany.empty() ? "処理できるファイルは１つだけです。" : tooMany);
  // Focus and selection are separate in multi-selection mode: rows 2 and 3 can be selected while
  // the focus frame is on row 5, and that case is refused here.
  if (needFocus && !list->IsSelected(list->FocusedRow()))
    return fail(
        "ファイルをフォーカス選択して下さい。\r\n\r\n※フォーカス選択とは．．．\r\n選択された状態（反転表示）であり，かつ，\r\n"
        "フォーカス状態（点線枠で囲まれた状態）であること。\r\n\r\nファイルの選択は複数可能ですが，そのうち，"
        "\r\n"
        "フォーカス選択できるファイルは，１つだけです。\r\n\r\n項目を１，２回クリックすればフォーカス選択できます。");
  if (checkEditor) {
    PaneList* active = nullptr;
    std::string base;
    GetActiveFileList(active, base);
    // The base folder of the active list is the default. A pane's file list gives its own
    // directory instead, so the paths are right even if another list is active.
    std::string directory = base;
    if (auto* files = dynamic_cast<PaneFileList*>(list)) directory = files->Directory() + "/";
    const std::string testFile = editor_->TestFilePath();
    // One unsaved file is enough to refuse the whole selection. The test page is compared first,
    // then the reference pages in use, and the word put in kind is also used in the message.
    for (int row : selected) {
      const std::string full = directory + list->ItemText(row);
      std::string kind;
      if (!testFile.empty() && SameNameText(full, testFile) && editor_->TestPageModified())
        kind = "テスト";
      else
        for (const auto& page : editor_->ReferencePages())
          if (page.inUse && page.modified && SameNameText(page.file, full)) kind = "ちょい置き";
      if (!kind.empty())
        return fail("現在編集中で保存されていない" + kind + "が含まれています。\r\n\r\n" + "編集中の" + kind +
                    "を保存した後，再度実行して下さい。");
    }
  }
  return true;
}

// Sets or clears all rows of the active list, depending on the argument.
void MaterialManagerWindow::btSelectAllClick(bool select) {
  PaneList* list = nullptr;
  std::string base;
  if (!GetActiveFileList(list, base)) {
    Notice("ファイルを選択して下さい。");
    return;
  }
  {
    // Signals are blocked during the loop so that a long list does not report a change for each
    // row. The inner block ends the blocking before OnChange is called once for the final state.
    const QSignalBlocker block(list);
    for (int i = 0; i < list->count(); ++i) list->SetSelected(i, select);
  }
  if (list->OnChange) list->OnChange();
  list->setFocus();
}

// --- refreshing ----------------------------------------------------------------------

void MaterialManagerWindow::btUpdateClick() {
  btUpdate->setEnabled(false);
  QWidget* page = pageTabs->currentWidget();
  SetPageTag(page, 0);
  if (page == testCheckPage) {
    checkFolderList->Rebuild();
    checkTestList->Refresh();
    ClearTestCheckInfo(true);
    SetPageTag(testCheckPage, 1);
  } else if (page == operationsPage) {
    for (int pane = 1; pane <= 2; ++pane) {
      DriveComboOf(pane)->RefreshDrives();
      PaneFolderList* list = FolderListOf(pane);
      // Noted before Rebuild(), which can drop the current row, so the pane returns to the folder
      // the user had open. The file list is refreshed last, when that folder is open again.
      const std::string current =
          list->CurrentFolder().empty() ? list->RootDirectory() : list->CurrentFolder();
      list->Rebuild();
      list->setCurrentRow(list->IndexOfFolder(current));
      list->OpenFolder(current);
      FileListOf(pane)->Refresh();
    }
    SetPageTag(operationsPage, 1);
  }
  // The check pages unmatchedPage, duplicateCodesPage and resultFilesPage rebuild through their own builders.
  btUpdate->setEnabled(true);
  if (page == unmatchedPage) {
    ListTestsWithMissingMaterials();
    ListUnmatchedMaterials();
    // The radio still shows which side was active before the rebuild, so the user stays on the
    // same list.
    FocusPageList(unusedMaterialsRadio->isChecked() ? unusedMaterialsRadio : missingTestsRadio);
  } else if (page == duplicateCodesPage) {
    FindDuplicateTestCodes();
    FocusPageList(otherNameTwinsRadio->isChecked() ? otherNameTwinsRadio : sameNameTwinsRadio);
  } else if (page == resultFilesPage) {
    ScanResultFiles();
    FocusPageList(noResultTestsRadio->isChecked() ? noResultTestsRadio : ownerlessResultsRadio);
  }
}

// Both panes are read again, because they may show the same folder and a change made in one must
// appear in the other.
void MaterialManagerWindow::RefreshFileLists() {
  fileListA->Refresh();
  fileListB->Refresh();
}

void MaterialManagerWindow::SetTestStatusBits(const std::string& path, std::uint32_t bits) {
  // The namespace prefix is required: inside the class the plain name means this member function,
  // which would then call itself without end.
  pm::SetTestStatusBits(path, bits);
}

}  // namespace pm
