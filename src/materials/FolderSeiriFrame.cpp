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

const QColor kActiveList(255, 255, 200);  // $C8FFFF

// Different widgets paint their background from different palette roles, so all three are set.
// Auto-fill is needed for radio buttons, which otherwise paint no background of their own.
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

// Tag 0 means the page has to be filled when it is next shown, 1 that it is filled. A page that
// never had the property reads as 0. Resetting the tag is how a page is marked stale.
void MaterialManagerWindow::SetPageTag(QWidget* page, int tag) {
  if (page) page->setProperty("Tag", tag);
}

// A switch made by the program has to pass even while the user is locked to a page, so the
// permission is raised for the call and then put back as it was. Asking for the page already shown
// does nothing.
void MaterialManagerWindow::SetPage(QWidget* page) {
  if (!page || pc1->currentWidget() == page) return;
  const bool allowed = PageChangeAllowed;
  PageChangeAllowed = true;
  pc1->setCurrentWidget(page);
  PageChangeAllowed = allowed;
}

// Runs after the tab has changed. It first notes which list was active on the page being left,
// then switches the command buttons off, and finally lets the new page enable its own set, fill
// its lists and mark the active one.
void MaterialManagerWindow::pc1Change() {
  QWidget* page = pc1->currentWidget();
  // LastCheckList is 0 for the folder list, 1 for the test list and 2 for the information list. It
  // must be saved before lastShownPage_ is overwritten below.
  if (lastShownPage_ == tsK) LastCheckList = rbFolder->isChecked() ? 0 : rbTest->isChecked() ? 1 : 2;
  // True stands for the second choice, here the rb2B list, which also results when neither radio
  // is checked. The same holds for rb4B and rb3B below.
  if (lastShownPage_ == ts2) LastListB2 = !rb2Test->isChecked();
  if (lastShownPage_ == ts4) LastListB4 = !rb4A->isChecked();
  if (lastShownPage_ == ts3) LastListB3 = !rb3A->isChecked();
  lastShownPage_ = page;
  for (QPushButton* b : {btFileMove, btFileCopy, btFileRename, btFileDelete, btTestImport, btTestExport,
                         btKakidasi, btCorrectTest, btCodeChange, btDownload, btUpload, btUpdate, btHanei,
                         bbOpen, btSelectAll, btSelectClearAll})
    b->setEnabled(false);
  for (QCheckBox* c : {cbEditTest, cbEditTest1, cbEditTest2, cbEditTest3}) c->hide();

  // Enables only what the page offers; bbOpen and the two select buttons are left to
  // UpdateListButtons, which depends on the active list.
  auto enable = [](std::initializer_list<QPushButton*> buttons) {
    for (QPushButton* b : buttons) b->setEnabled(true);
  };
  if (page == ts5) {
    lbMes->setText(QStringLiteral(
        "このページでは，ファイルやフォルダの処理，小包ファイルのダウンロードやアップロードなどを行うことができます。"));
    // First showing, or marked stale: both panes are read from disk again. A pane without an
    // opened folder starts at its root.
    if (PageTag(ts5) == 0) {
      for (int pane = 1; pane <= 2; ++pane) {
        DriveComboOf(pane)->RefreshDrives();
        PaneFolderList* list = FolderListOf(pane);
        const std::string current =
            list->CurrentFolder().empty() ? list->RootDirectory() : list->CurrentFolder();
        // Setting the directory to itself checks that it still exists and rebuilds the rows, which
        // IndexOfFolder on the next line relies on.
        list->SetDirectory(list->Directory());
        list->setCurrentRow(list->IndexOfFolder(current));
        list->OpenFolder(current);
      }
      SetPageTag(ts5, 1);
    } else if ((PageTag(tsK) == 0 && LinkedPane != 0) || ForcePaneSync) {
      // This path is for panes that are already filled. The method returns at once when no pane is
      // linked, so ForcePaneSync alone does not move an unlinked pane.
      SyncPaneFromCheckPage();
    }
    enable({btFileMove, btFileCopy, btFileRename, btFileDelete, btTestExport, btTestImport, btKakidasi,
            btDownload, btUpload, btUpdate});
    for (QCheckBox* c : {cbEditTest, cbEditTest1, cbEditTest2, cbEditTest3}) c->show();
    // The active side stays as it was; its list's buttons follow.
    if (rb5_1->isChecked())
      UpdateListButtons(mdlb1);
    else if (rb5_2->isChecked())
      UpdateListButtons(mflb1);
    else if (rb5_3->isChecked())
      UpdateListButtons(mdlb2);
    else
      UpdateListButtons(mflb2);
  } else if (page == tsK) {
    lbMes->setText(QStringLiteral(
        "このページでは，テストに記述されている素材ファイルを確認・修正して，小包ファイルを作成・アップロードすることができます。"));
    if (PageTag(tsK) == 0) {
      mdlbK->Rebuild();
      mflbK1->Refresh();
      ClearTestCheckInfo(true);
      // Has to come before LastCheckList is read further down, because copying from the pane may
      // set it so that the check page opens on the same kind of list.
      if (LinkedPane != 0) SyncCheckPageFromPane();
      SetPageTag(tsK, 1);
    }
    btCorrectTest->setToolTip(QStringLiteral(
        "選択したテストについて，修正内容を設定して，テスト本文の素材ファイル名の記述を修正します。"));
    // The panel's own background colour is the state tested here: the button is enabled only while
    // pn1_4 shows exactly this colour. Whoever changes the colour must change this test with it.
    if (pn1_4->palette().color(QPalette::Window) == QColor(255, 160, 160)) btCorrectTest->setEnabled(true);
    // A parcel in the test list is imported from here as from a pane.
    enable({btKakidasi, btTestExport, btTestImport, btUpdate, btHanei});
    // Only the marking of the active list is restored here; the Enter methods set radios, colours
    // and buttons but do not move the keyboard focus.
    if (LastCheckList == 0)
      mdlbKEnter();
    else if (LastCheckList == 1)
      mflbK1Enter();
    else
      lboxK2Enter();
  } else if (page == ts2) {
    lbMes->setText(QStringLiteral(
        "このページでは，テスト本文と素材ファイル（画像・音声・ふりがな）との対応を，確認・修正することができます。"));
    btCorrectTest->setToolTip(QStringLiteral(
        "［Ｂ.…］の素材ファイルと，［Ａ.…］のテスト本文に記述されている素材ファイル名が同じ（フォルダは異なる）場合に，両者が対応するように，テスト本文の記述を修正します。"));
    enable({btFileRename, btFileDelete, btCorrectTest, btUpdate, btHanei});
    // No page tag is tested for this page or for ts4 and ts3: their lists are built anew at every
    // switch to them. Both lists are complete before one of them gets the focus.
    ListTestsWithMissingMaterials();
    ListUnmatchedMaterials();
    FocusPageList(LastListB2 ? rb2B : rb2Test);
  } else if (page == ts4) {
    lbMes->setText(
        QStringLiteral("このページでは，テストコードが重複しているテストを確認・修正することができます。"));
    enable({btFileRename, btFileDelete, btCodeChange, btUpdate, btHanei});
    FindDuplicateTestCodes();
    FocusPageList(LastListB4 ? rb4B : rb4A);
  } else if (page == ts3) {
    lbMes->setText(QStringLiteral("このページでは，テストの成績ファイルを確認することができます。"));
    enable({btFileRename, btFileDelete, btUpdate, btHanei});
    ScanResultFiles();
    FocusPageList(LastListB3 ? rb3B : rb3A);
  }
  if (host_.welcomeGuideStep) host_.welcomeGuideStep(0xA0200, page == ts5 ? 5 : 4);
}

// --- showing and closing -----------------------------------------------------------

void MaterialManagerWindow::FormShow() {
  pc1->setEnabled(true);
  if (host_.loadFlags) MaterialManagerFlags = host_.loadFlags();
  // One byte holds the options, one bit each. For example 0x46 is 0x40 + 0x04 + 0x02: link A, all
  // files in pane 1, and selection by click. The bit layout must match btCloseClick.
  const std::uint8_t f = MaterialManagerFlags;
  cbClickMultiSelect->setChecked(f & 0x02);
  cbShowAllFiles1->setChecked(f & 0x04);
  cbShowAllFiles2->setChecked(f & 0x08);
  cbEditTest->setChecked(f & 0x10);
  // The three other boxes start as copies of cbEditTest, whose state alone is stored on closing.
  for (QCheckBox* c : {cbEditTest1, cbEditTest2, cbEditTest3}) c->setChecked(cbEditTest->isChecked());
  cbSameCode->setChecked(f & 0x20);
  cbRendouA->setChecked(f & 0x40);
  cbRendouB->setChecked(f & 0x80);
  // Bit 0x01 has no check box here; btCloseClick carries it over from the old value.
  SetClickOpensFolder(f & 0x01);
  SetClickMultiSelect(cbClickMultiSelect->isChecked());
  // Reads the check boxes set above, so it cannot come earlier.
  ApplyMasks();
  // The link handlers are called by hand because setChecked does not emit clicked. If both bits
  // are stored, A wins and its handler unchecks B.
  LinkedPane = 0;
  if (cbRendouA->isChecked())
    cbRendouAClick();
  else if (cbRendouB->isChecked())
    cbRendouBClick();
  PageChangeAllowed = true;
  // For these two pages the change handler is run by hand, since showing the window does not
  // change the tab. The other pages keep what they last listed.
  if (pc1->currentWidget() == ts5 || pc1->currentWidget() == tsK) pc1Change();
  if (host_.dialogShown) host_.dialogShown(this);
}

void MaterialManagerWindow::showEvent(QShowEvent* event) { QDialog::showEvent(event); }

void MaterialManagerWindow::btCloseClick() {
  // Starts from the one bit without a check box and collects the rest, so FormShow can restore the
  // same state.
  std::uint8_t f = MaterialManagerFlags & 0x01;
  if (cbClickMultiSelect->isChecked()) f |= 0x02;
  if (cbShowAllFiles1->isChecked()) f |= 0x04;
  if (cbShowAllFiles2->isChecked()) f |= 0x08;
  if (cbEditTest->isChecked()) f |= 0x10;
  if (cbSameCode->isChecked()) f |= 0x20;
  if (cbRendouA->isChecked()) f |= 0x40;
  if (cbRendouB->isChecked()) f |= 0x80;
  MaterialManagerFlags = f;
  if (host_.storeFlags) host_.storeFlags(f);
  done(QDialog::Rejected);
}

// QDialog routes Escape and the window's close button through reject, so the options are stored on
// those ways out too. done does not call reject back, so there is no loop.
void MaterialManagerWindow::reject() { btCloseClick(); }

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

// Sees events before their widgets do. Returning true swallows the event; the focus case only
// updates the marking and lets the event go on.
bool MaterialManagerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pc1->tabBar() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) && !PageChangeAllowed)
    return true;
  // Events of widgets in other windows, such as message boxes, pass without being handled here.
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != this) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      EnterControl(w);
      break;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Taken before the focused control sees it, so Escape closes the window even from a list or
      // combo box.
      if (key->key() == Qt::Key_Escape) {
        btCloseClick();
        return true;
      }
      if (key->key() == Qt::Key_F1) {
        QWidget* page = pc1->currentWidget();
        // The help topic follows the page in front; 126 serves for a page that is none of the
        // five.
        const int context = page == ts5   ? 122
                            : page == tsK ? 128
                            : page == ts2 ? 130
                            : page == ts4 ? 132
                            : page == ts3 ? 134
                                          : 126;
        if (host_.showHelp) host_.showHelp(context);
        return true;
      }
      // HandleSelectKey checks focus and mode itself, so for other widgets the key continues on
      // its way.
      if (mflb1->HandleSelectKey(key->key())) return true;
      break;
    }
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      // A handled wheel step is swallowed; otherwise the list would scroll a second time by its
      // own rule.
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

void MaterialManagerWindow::EnterControl(QWidget* w) {
  // Entering a control of a side makes its list the active one.
  if (w == rb5_1 || w == mdlb1 || w == mdcb1)
    mdlb1Enter();
  else if (w == rb5_2 || w == mflb1)
    mflb1Enter();
  else if (w == rb5_3 || w == mdlb2 || w == mdcb2)
    mdlb2Enter();
  else if (w == rb5_4 || w == mflb2)
    mflb2Enter();
  else if (w == rbFolder || w == mdlbK || w == cobShowInfo) {
    mdlbKEnter();
    // The folder list takes the focus from its radio, never from the kind
    // choice, and only when the page was left there.
    if (w == rbFolder && mdlbK->FocusedRow() >= 0 && LastCheckList == 0) mdlbK->setFocus();
  } else if (w == rbTest || w == mflbK1) {
    // Moving the focus from the radio to the list raises another focus event for the list. That
    // second pass has w == mflbK1 and sets no focus, so it ends there.
    mflbK1Enter();
    if (w == rbTest && mflbK1->SelectedCount() > 0) mflbK1->setFocus();
  } else if (w == rbShowInfo || w == lboxK2) {
    lboxK2Enter();
    if (w == rbShowInfo && lboxK2->SelectedCount() > 0) lboxK2->setFocus();
  } else if (w == rb2B || w == lbox2B || w == rb2Test || w == lbox2Test || w == rb4A || w == lbox4A ||
             w == rb4B || w == lbox4B || w == rb3A || w == lbox3A || w == rb3B || w == lbox3B) {
    // Whether a list or its radio was entered, the result is the radio, so that one routine can
    // mark both.
    QRadioButton* radio = w == lbox2B      ? rb2B
                          : w == lbox2Test ? rb2Test
                          : w == lbox4A    ? rb4A
                          : w == lbox4B    ? rb4B
                          : w == lbox3A    ? rb3A
                          : w == lbox3B    ? rb3B
                                           : qobject_cast<QRadioButton*>(w);
    ActivateCheckRadio(radio);
  }
}

// Scrolls the list under the pointer, whether or not it has the focus. The result is false when
// the pointer is over none of the page's lists, and normal wheel handling then applies.
bool MaterialManagerWindow::MouseWheelAt(const QPoint& globalPos, int delta) {
  QWidget* page = pc1->currentWidget();
  std::vector<PaneList*> candidates;
  if (page == ts5)
    candidates = {mdlb1, mflb1, mdlb2, mflb2};
  else if (page == ts2)
    candidates = {lbox2B, lbox2Test};
  else if (page == ts4)
    candidates = {lbox4A, lbox4B};
  else if (page == tsK)
    candidates = {mdlbK, mflbK1, lboxK2};
  else if (page == ts3)
    candidates = {lbox3A, lbox3B};
  for (PaneList* list : candidates) {
    if (!list->isVisible()) continue;
    const QPoint local = list->mapFromGlobal(globalPos);
    if (!list->rect().contains(local)) continue;
    // The scroll bars count rows, not pixels, so this is the step per wheel event. Near an end it
    // is cut: from row 1 a step of 2 upwards stops at 0.
    const int rows = (list == mflb1 || list == mflb2) ? 3 : 2;
    list->doItemsLayout();  // a list refilled just now knows its range
    QScrollBar* bar = list->verticalScrollBar();
    if (delta > 0)
      bar->setValue(std::max(0, bar->value() - rows));
    else if (delta < 0)
      bar->setValue(std::min(bar->maximum(), bar->value() + rows));
    // Also true when the list is already at its end, so the wheel does not go on to a surrounding
    // widget.
    return true;
  }
  return false;
}

// --- panes -----------------------------------------------------------------------

int MaterialManagerWindow::ActivePane() const { return (rb5_3->isChecked() || rb5_4->isChecked()) ? 2 : 1; }
PaneFolderList* MaterialManagerWindow::FolderListOf(int pane) const { return pane == 2 ? mdlb2 : mdlb1; }
PaneFileList* MaterialManagerWindow::FileListOf(int pane) const { return pane == 2 ? mflb2 : mflb1; }
PaneDriveCombo* MaterialManagerWindow::DriveComboOf(int pane) const { return pane == 2 ? mdcb2 : mdcb1; }
std::string MaterialManagerWindow::Current(int pane) const { return FolderListOf(pane)->CurrentFolder(); }

// Goes through the lists, combos and radios of the whole window, which wipes the marking of the
// earlier active list. A null combo leaves all combos white.
void MaterialManagerWindow::Colour(QWidget* activeList, QWidget* activeCombo, QRadioButton* checked) {
  for (QRadioButton* r : allRadios_) {
    if (r == checked) {
      SetBackground(r, Qt::yellow);
    } else {
      // An empty palette makes the radio inherit its parent's colours again.
      r->setPalette(QPalette());
      r->setAutoFillBackground(false);
    }
  }
  for (QWidget* l : allLists_) SetBackground(l, l == activeList ? kActiveList : QColor(Qt::white));
  for (QWidget* c : combos_) SetBackground(c, c == activeCombo ? kActiveList : QColor(Qt::white));
}

// side must be 0 to 3, as it indexes the arrays unchecked: 0 and 1 are the folders and files of
// pane 1, 2 and 3 those of pane 2. Only the folder sides have a drive combo to colour.
void MaterialManagerWindow::ActivateSide(int side) {
  QRadioButton* radios[] = {rb5_1, rb5_2, rb5_3, rb5_4};
  for (int i = 0; i < 4; ++i) radios[i]->setChecked(i == side);
  QWidget* lists[] = {mdlb1, mflb1, mdlb2, mflb2};
  QWidget* combo = side == 0 ? mdcb1 : side == 2 ? mdcb2 : nullptr;
  Colour(lists[side], combo, radios[side]);
  UpdateListButtons(lists[side]);
}

void MaterialManagerWindow::mdlb1Enter() { ActivateSide(0); }
void MaterialManagerWindow::mflb1Enter() { ActivateSide(1); }
void MaterialManagerWindow::mdlb2Enter() { ActivateSide(2); }
void MaterialManagerWindow::mflb2Enter() { ActivateSide(3); }

void MaterialManagerWindow::mdlbKEnter() {
  rbFolder->setChecked(true), rbTest->setChecked(false), rbShowInfo->setChecked(false);
  Colour(mdlbK, nullptr, rbFolder);
  UpdateListButtons(mdlbK);
}

void MaterialManagerWindow::mflbK1Enter() {
  rbFolder->setChecked(false), rbTest->setChecked(true), rbShowInfo->setChecked(false);
  Colour(mflbK1, nullptr, rbTest);
  UpdateListButtons(mflbK1);
}

void MaterialManagerWindow::lboxK2Enter() {
  rbFolder->setChecked(false), rbTest->setChecked(false), rbShowInfo->setChecked(true);
  Colour(lboxK2, nullptr, rbShowInfo);
  UpdateListButtons(lboxK2);
}

// Opening and selecting all apply to file rows, so a folder list turns all three buttons off. For
// other lists the select buttons follow whether several rows can be selected.
void MaterialManagerWindow::UpdateListButtons(QWidget* list) {
  if (list == mdlb1 || list == mdlb2 || list == mdlbK) {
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

// SetMask reads the folder again, so both file lists show the new choice at once.
void MaterialManagerWindow::ApplyMasks() {
  mflb1->SetMask(cbShowAllFiles1->isChecked() ? "*.*" : kNormalMask);
  mflb2->SetMask(cbShowAllFiles2->isChecked() ? "*.*" : kNormalMask);
}

// The folder lists are left out: a click there opens a folder rather than picking rows.
void MaterialManagerWindow::SetClickMultiSelect(bool on) {
  for (PaneList* l :
       {static_cast<PaneList*>(mflb1), static_cast<PaneList*>(mflb2), static_cast<PaneList*>(mflbK1), lboxK2,
        lbox2B, lbox2Test, lbox4A, lbox4B, lbox3A, lbox3B})
    l->SetMySelectOK(on);
}

void MaterialManagerWindow::SetClickOpensFolder(bool on) {
  for (PaneFolderList* l : {mdlb1, mdlb2, mdlbK}) l->ClickOpens = on;
}

// Only radios of the page in front are considered, because those of hidden pages stay checked.
// Null when none is checked.
QRadioButton* MaterialManagerWindow::GetCheckedPageRadio() const {
  QWidget* page = pc1->currentWidget();
  std::vector<QRadioButton*> order;
  if (page == ts5)
    order = {rb5_1, rb5_2, rb5_3, rb5_4};
  else if (page == tsK)
    order = {rbFolder, rbTest, rbShowInfo};
  else if (page == ts2)
    order = {rb2B, rb2Test};
  else if (page == ts4)
    order = {rb4A, rb4B};
  else if (page == ts3)
    order = {rb3A, rb3B};
  for (QRadioButton* r : order)
    if (r->isChecked()) return r;
  return nullptr;
}

PaneList* MaterialManagerWindow::ListOfRadio(QRadioButton* radio) const {
  if (radio == rb5_1) return mdlb1;
  if (radio == rb5_2) return mflb1;
  if (radio == rb5_3) return mdlb2;
  if (radio == rb5_4) return mflb2;
  if (radio == rbFolder) return mdlbK;
  if (radio == rbTest) return mflbK1;
  if (radio == rbShowInfo) return lboxK2;
  if (radio == rb2B) return lbox2B;
  if (radio == rb2Test) return lbox2Test;
  if (radio == rb4A) return lbox4A;
  if (radio == rb4B) return lbox4B;
  if (radio == rb3A) return lbox3A;
  if (radio == rb3B) return lbox3B;
  return nullptr;
}

// The Enter method is called in addition to setFocus because no focus event arrives when the list
// already has the focus or the window is not active.
void MaterialManagerWindow::FocusPageList(QRadioButton* radio) {
  if (!radio) return;
  if (radio == rb5_1) return mdlb1->setFocus(), mdlb1Enter();
  if (radio == rb5_2) return mflb1->setFocus(), mflb1Enter();
  if (radio == rb5_3) return mdlb2->setFocus(), mdlb2Enter();
  if (radio == rb5_4) return mflb2->setFocus(), mflb2Enter();
  if (radio == rbFolder) return mdlbK->setFocus(), mdlbKEnter();
  if (radio == rbTest) return mflbK1->setFocus(), mflbK1Enter();
  if (radio == rbShowInfo) return lboxK2->setFocus(), lboxK2Enter();
  ActivateCheckRadio(radio);
  if (PaneList* list = ListOfRadio(radio)) list->setFocus();
}

// Radios belong together when they share a parent widget, so the pairs on other pages keep their
// choice; moving a radio into another container would break this. radio must not be null, which
// FocusPageList checks beforehand.
void MaterialManagerWindow::ActivateCheckRadio(QRadioButton* radio) {
  // The check pages: the radio of the page's pair, its list active.
  for (QRadioButton* r : {rb2B, rb2Test, rb4A, rb4B, rb3A, rb3B})
    if (r->parentWidget() == radio->parentWidget()) r->setChecked(r == radio);
  PaneList* list = ListOfRadio(radio);
  Colour(list, nullptr, radio);
  UpdateListButtons(list);
}

// --- linked panes ------------------------------------------------------------------

void MaterialManagerWindow::cbRendouAClick() {
  // Unchecking gives up the link only if this pane holds it, and passes it to the other pane if
  // that one is still checked.
  if (!cbRendouA->isChecked()) {
    if (LinkedPane == 1) LinkedPane = cbRendouB->isChecked() ? 2 : 0;
    return;
  }
  // Set before the copy, which reads LinkedPane to find its source. Unchecking B afterwards cannot
  // undo the link, as B's handler only releases the value 2.
  LinkedPane = 1;
  SyncCheckPageFromPane();
  cbRendouB->setChecked(false);
}

// Mirror of cbRendouAClick with the panes swapped; the order of steps matters for the same
// reasons.
void MaterialManagerWindow::cbRendouBClick() {
  if (!cbRendouB->isChecked()) {
    if (LinkedPane == 2) LinkedPane = cbRendouA->isChecked() ? 1 : 0;
    return;
  }
  LinkedPane = 2;
  SyncCheckPageFromPane();
  cbRendouA->setChecked(false);
}

// Copies folder, focus and selection from the linked pane to the check page. SyncPaneFromCheckPage
// is the way back.
void MaterialManagerWindow::SyncCheckPageFromPane() {
  if (LinkedPane == 0) return;
  PaneFolderList* linked = FolderListOf(LinkedPane);
  PaneFileList* files = FileListOf(LinkedPane);
  const std::string current = linked->CurrentFolder();
  const DataPaths& p = host_.paths;
  int kind = 0;
  if (IsPathInFolder(p.TestsFolder, current + "/", true))
    kind = 1;
  else if (IsPathInFolder(p.WorkInProgressFolder, current + "/", true))
    kind = 2;
  else if (IsPathInFolder(p.ScratchFolder, current + "/", true))
    kind = 3;
  // The check page deals with the tests, work-in-progress and scratch folders only. With the pane
  // anywhere else it stays unchanged.
  if (kind == 0) return;
  // The combo counts from 0 and kind from 1, so the work-in-progress folder, kind 2, is entry 1.
  cobShowInfo->setCurrentIndex(kind - 1);
  cobShowInfoChange();
  // SetDirectory builds the rows, IndexOfFolder needs them, and OpenFolder then fills mflbK1,
  // whose rows the code below works on.
  mdlbK->SetDirectory(linked->Directory());
  mdlbK->setCurrentRow(mdlbK->IndexOfFolder(current));
  mdlbK->OpenFolder(current);
  // Makes pc1Change activate the folder list, matching the side that was active in the panes; the
  // file sides do the same with 1 below.
  if (rb5_1->isChecked() || rb5_3->isChecked()) LastCheckList = 0;
  if (files->count() > 0) {
    const int focus = mflbK1->IndexOfText(files->ItemText(files->FocusedRow()));
    if (focus >= 0) mflbK1->SetFocusedRow(focus);
    for (int i = 0; i < files->count() && i < mflbK1->count(); ++i)
      mflbK1->SetSelected(i, files->IsSelected(i));
    if (rb5_2->isChecked() || rb5_4->isChecked()) LastCheckList = 1;
  }
}

void MaterialManagerWindow::SyncPaneFromCheckPage() {
  if (LinkedPane == 0) return;
  PaneDriveCombo* combo = DriveComboOf(LinkedPane);
  PaneFolderList* linked = FolderListOf(LinkedPane);
  PaneFileList* files = FileListOf(LinkedPane);
  combo->setCurrentIndex(combo->DriveComboIndexOf(host_.paths.ProgramFolder));
  combo->RefreshDrives();
  const std::string current = mdlbK->CurrentFolder();
  // The root goes first because SetDirectory accepts only folders within it and would otherwise
  // fall back to the old root.
  linked->SetRootDirectory(host_.paths.ProgramFolder);
  linked->SetDirectory(mdlbK->Directory());
  linked->setCurrentRow(linked->IndexOfFolder(current));
  linked->OpenFolder(current);
  // The side is found from pane and kind: for pane 2 the folder list is side 2 and the file list,
  // below, side 3.
  if (rbFolder->isChecked()) ActivateSide(LinkedPane == 1 ? 0 : 2);
  if (mflbK1->count() > 0) {
    const int focus = files->IndexOfText(mflbK1->ItemText(mflbK1->FocusedRow()));
    if (focus >= 0) files->SetFocusedRow(focus);
    for (int i = 0; i < files->count() && i < mflbK1->count(); ++i)
      files->SetSelected(i, mflbK1->IsSelected(i));
    if (rbTest->isChecked()) ActivateSide(LinkedPane == 1 ? 1 : 3);
  }
}

// Shows a folder, a file or both in one pane; any list other than mdlb2 means pane 1. With both
// texts empty nothing happens.
void MaterialManagerWindow::ShowFolderInPane(PaneFolderList* folderList, std::string folder,
                                             const std::string& file) {
  const int pane = folderList == mdlb2 ? 2 : 1;
  PaneDriveCombo* combo = DriveComboOf(pane);
  PaneFileList* files = FileListOf(pane);
  // A file given alone brings its own folder along, so the file list is loaded before the name is
  // looked up in it.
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
    const int row = files->IndexOfText(FileNamePart(file));
    // A file that the mask hides has no row, and the folder is then shown without a selection.
    if (row >= 0) {
      // Adds the row to the selection in a multi-select list; rows already selected stay so.
      files->SetSelected(row, true);
      files->SetFocusedRow(row);
      files->scrollToItem(files->item(row));
    }
  }
}

// --- selection rules -------------------------------------------------------------------

bool MaterialManagerWindow::GetActiveFileList(PaneList*& list, std::string& baseFolder) {
  // The results are cleared first, so an active folder list, which matches no branch below, ends
  // as null and false.
  list = nullptr;
  baseFolder.clear();
  const DataPaths& p = host_.paths;
  QWidget* page = pc1->currentWidget();
  if (page == ts5) {
    if (rb5_2->isChecked())
      list = mflb1, baseFolder = mflb1->Directory();
    else if (rb5_4->isChecked())
      list = mflb2, baseFolder = mflb2->Directory();
  } else if (page == ts2) {
    if (rb2B->isChecked())
      list = lbox2B, baseFolder = p.MaterialsFolder;
    else if (rb2Test->isChecked()) {
      // Entry 1 is work in progress and 2 is scratch; every other index, including no choice at
      // all, means the tests folder.
      const int k = cob2->currentIndex();
      list = lbox2Test, baseFolder = k == 1   ? p.WorkInProgressFolder
                                     : k == 2 ? p.ScratchFolder
                                              : p.TestsFolder;
    }
  } else if (page == ts3) {
    if (rb3A->isChecked())
      list = lbox3A, baseFolder = p.TestsFolder;
    else
      list = lbox3B, baseFolder = p.RecordsFolder;
  } else if (page == ts4) {
    if (rb4A->isChecked())
      list = lbox4A, baseFolder = p.TestsFolder;
    else if (rb4B->isChecked())
      list = lbox4B, baseFolder = p.TestsFolder;
  } else if (page == tsK) {
    if (rbTest->isChecked())
      list = mflbK1, baseFolder = mflbK1->Directory();
    else if (rbShowInfo->isChecked() && !MaterialListFolder.empty())
      list = lboxK2, baseFolder = p.ProgramFolder + "/" + FileSystemPath(MaterialListFolder);
  }
  while (baseFolder.size() > 1 && baseFolder.back() == '/') baseFolder.pop_back();
  // The folder ends in one slash so that callers can append a name directly: "/pm/Tests//" becomes
  // "/pm/Tests/".
  if (!baseFolder.empty()) baseFolder += "/";
  // list may already be set when this is false, for example for a file list without a directory,
  // so callers must test the result and not the pointer.
  return list && !baseFolder.empty();
}

// The gate in front of a command: the tests run from general to special, and the first that fails
// shows its message, returns the focus to the list and gives false. Empty message texts stand for
// the standard wording.
bool MaterialManagerWindow::CheckFileSelection(PaneList* list, bool oneOnly, bool needFocus, bool checkEditor,
                                               const std::string& noSelection, const std::string& tooMany) {
  if (!list) return false;
  // With single selection the focused row is all there is to test; the remaining checks are for
  // multi-select lists.
  if (!list->MultiSelect()) return list->FocusedRow() >= 0;
  // The two lists of duplicate codes ask for a focused and selected row whatever the caller
  // passed.
  if (list == lbox4A || list == lbox4B) needFocus = true;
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
  // With rows 2 and 5 selected and the focus on row 3 the command is refused, since it would be
  // unclear which file is meant.
  if (needFocus && !list->IsSelected(list->FocusedRow()))
    return fail(
        "ファイルをフォーカス選択して下さい。\r\n\r\n※フォーカス選択とは．．．\r\n選択された状態（反転表示）であり，かつ，\r\n"
        "フォーカス状態（点線枠で囲まれた状態）であること。\r\n\r\nファイルの選択は複数可能ですが，そのうち，"
        "\r\n"
        "フォーカス選択できるファイルは，１つだけです。\r\n\r\n項目を１，２回クリックすればフォーカス選択できます。");
  if (checkEditor) {
    // Lists that are not file lists have no directory of their own and take the active list's base
    // folder, so such a list must be the active one when this check runs.
    PaneList* active = nullptr;
    std::string base;
    GetActiveFileList(active, base);
    std::string directory = base;
    if (auto* files = dynamic_cast<PaneFileList*>(list)) directory = files->Directory() + "/";
    const std::string testFile = editor_->TestFilePath();
    for (int row : selected) {
      const std::string full = directory + list->ItemText(row);
      std::string kind;
      // A file blocks the command only if it is open in the editor with changes that can be
      // undone. The test page is compared first, then each reference page in use.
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

void MaterialManagerWindow::btSelectAllClick(bool select) {
  PaneList* list = nullptr;
  std::string base;
  if (!GetActiveFileList(list, base)) {
    Notice("ファイルを選択して下さい。");
    return;
  }
  {
    // Blocked so that a long list reports one change at the end instead of one for each row.
    const QSignalBlocker block(list);
    for (int i = 0; i < list->count(); ++i) list->SetSelected(i, select);
  }
  if (list->OnChange) list->OnChange();
  list->setFocus();
}

// --- refreshing ----------------------------------------------------------------------

void MaterialManagerWindow::btUpdateClick() {
  btUpdate->setEnabled(false);
  QWidget* page = pc1->currentWidget();
  // Marks the page stale; the two branches that fill their page here set it back to 1.
  SetPageTag(page, 0);
  if (page == tsK) {
    mdlbK->Rebuild();
    mflbK1->Refresh();
    ClearTestCheckInfo(true);
    SetPageTag(tsK, 1);
  } else if (page == ts5) {
    for (int pane = 1; pane <= 2; ++pane) {
      DriveComboOf(pane)->RefreshDrives();
      PaneFolderList* list = FolderListOf(pane);
      const std::string current =
          list->CurrentFolder().empty() ? list->RootDirectory() : list->CurrentFolder();
      // If the opened folder has been deleted meanwhile, it has no row any more and OpenFolder
      // empties the list and shows its message.
      list->Rebuild();
      list->setCurrentRow(list->IndexOfFolder(current));
      list->OpenFolder(current);
      FileListOf(pane)->Refresh();
    }
    SetPageTag(ts5, 1);
  }
  // The check pages ts2, ts4 and ts3 rebuild through their own builders.
  btUpdate->setEnabled(true);
  if (page == ts2) {
    ListTestsWithMissingMaterials();
    ListUnmatchedMaterials();
    // Here the radio itself tells which list was active, since the page was not left and
    // LastListB2 may be out of date.
    FocusPageList(rb2B->isChecked() ? rb2B : rb2Test);
  } else if (page == ts4) {
    FindDuplicateTestCodes();
    FocusPageList(rb4A->isChecked() ? rb4A : rb4B);
  } else if (page == ts3) {
    ScanResultFiles();
    FocusPageList(rb3A->isChecked() ? rb3A : rb3B);
  }
}

// Selection and focus survive by name, so commands can call this after changing files.
void MaterialManagerWindow::RefreshFileLists() {
  mflb1->Refresh();
  mflb2->Refresh();
}

void MaterialManagerWindow::SetTestStatusBits(const std::string& path, std::uint32_t bits) {
  // The pm:: prefix is needed: without it the name would find this method and call itself without
  // end.
  pm::SetTestStatusBits(path, bits);
}

}  // namespace pm
