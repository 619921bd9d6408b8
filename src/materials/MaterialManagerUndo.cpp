// The material manager's one-step undo with the saved page view, and the
// automatic correction of material names written in tests.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QUrl>

#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/platform/ShellFileOperation.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "foundation/text/QtText.h"
#include "markup/TestCode.h"
#include "materials/FolderPanes.h"
#include "materials/ManagerHelpers.h"
#include "materials/MaterialManagerWindow.h"
#include "materials/MaterialNames.h"

namespace pm {

namespace {

// The folder of the system trash that holds the thrown-away items.
std::string TrashFilesFolder() {
  // The desktop trash lies under XDG_DATA_HOME or, when that is unset or empty, under .local/share
  // in the home folder.
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
  return (data + QStringLiteral("/Trash/files")).toStdString();
}

}  // namespace

// --- the saved view -------------------------------------------------------------------

void MaterialManagerWindow::SaveViewState() {
  // The snapshot is built apart and replaces the old one whole at the end, so nothing of an
  // earlier page remains in it. It must be taken before the operation, which changes the lists and
  // sets the page tags to 0.
  TidyUndoState s;
  QWidget* page = pageTabs->currentWidget();
  s.Page = page;
  // Slots 0 and 1 stand for the two lists of a page. A selection is kept as one flag for each row,
  // in row order.
  auto keep = [&s](int i, PaneList* list, bool selections) {
    s.ItemIndexes[i] = list->FocusedRow();
    s.ItemTexts[i] = list->Items();
    if (selections)
      for (int row = 0; row < list->count(); ++row) s.Selections[i].push_back(list->IsSelected(row));
  };
  if (page == operationsPage) {
    s.Directories[0] = folderListA->Directory(), s.Directories[1] = folderListB->Directory();
    s.OpenedFolders[0] = folderListA->CurrentFolder(), s.OpenedFolders[1] = folderListB->CurrentFolder();
    keep(0, fileListA, true);
    keep(1, fileListB, true);
  } else if (page == testCheckPage) {
    s.Directories[0] = checkTestList->Directory(), s.Directories[1] = checkFolderList->Directory();
    s.OpenedFolders[1] = checkFolderList->CurrentFolder();
    keep(0, checkTestList, true);
    keep(1, checkMaterialList, true);
    s.ComboIndex = cobShowInfo->currentIndex();
  } else if (page == unmatchedPage) {
    keep(0, unusedMaterialsList, true);
    keep(1, missingTestsList, true);
    s.ComboIndex = unmatchedFolderCombo->currentIndex();
  } else if (page == duplicateCodesPage) {
    keep(0, otherNameTwinsList, false);
    keep(1, sameNameTwinsList, false);
  } else if (page == resultFilesPage) {
    keep(0, noResultTestsList, noResultTestsList->MultiSelect());
    // With single selection the focused row is enough, so the flags are kept only in multiple
    // mode; the mode itself is saved below.
    keep(1, ownerlessResultsList, true);
    s.MultiSelect = noResultTestsList->MultiSelect();
    // This page has no combo box, so the field carries the check box as 1 or 0.
    s.ComboIndex = pairedResultsCheck->isChecked() ? 1 : 0;
  }
  s.CheckedRadio = GetCheckedPageRadio();
  s.PageTag = PageTag(page);
  UndoState = std::move(s);
}

void MaterialManagerWindow::RestoreViewState() {
  const TidyUndoState& s = UndoState;
  // No page means that nothing was saved yet, and the window is left as it is.
  if (!s.Page) return;
  SetPage(s.Page);
  SetPageTag(s.Page, s.PageTag);
  // Texts come first, since the saved rows refer to them. A row beyond the saved flags is left
  // unselected instead of reading past their end.
  auto items = [&s](int i, PaneList* list, bool selections) {
    list->SetItems(s.ItemTexts[i]);
    list->SetFocusedRow(s.ItemIndexes[i]);
    if (selections)
      for (int row = 0; row < list->count(); ++row)
        list->SetSelected(row, row < static_cast<int>(s.Selections[i].size()) && s.Selections[i][row]);
  };
  // For lists whose contents are not put back: only the flags are applied by row number, with
  // signals held back while the rows change.
  auto selections = [&s](int i, PaneList* list) {
    const QSignalBlocker block(list);
    for (int row = 0; row < list->count(); ++row)
      list->SetSelected(row, row < static_cast<int>(s.Selections[i].size()) && s.Selections[i][row]);
  };
  if (s.Page == operationsPage) {
    for (int i = 0; i < 2; ++i) {
      PaneFolderList* list = i == 0 ? folderListA : folderListB;
      PaneFileList* files = i == 0 ? fileListA : fileListB;
      // The file panes show what is in the folders now, so their saved texts are not used; only
      // the focused row and the selection return.
      ShowFolderInPane(list, s.OpenedFolders[i], {});
      list->SetDirectory(s.Directories[i]);
      list->setCurrentRow(list->IndexOfFolder(s.OpenedFolders[i]));
      files->SetFocusedRow(s.ItemIndexes[i]);
    }
    selections(0, fileListA);
    selections(1, fileListB);
  } else if (s.Page == testCheckPage) {
    cobShowInfo->setCurrentIndex(s.ComboIndex);
    checkFolderList->SetDirectory(s.Directories[1]);
    checkFolderList->OpenFolder(s.OpenedFolders[1]);
    checkFolderList->setCurrentRow(checkFolderList->IndexOfFolder(s.OpenedFolders[1]));
    items(0, checkTestList, true);
    items(1, checkMaterialList, true);
  } else if (s.Page == unmatchedPage) {
    items(0, unusedMaterialsList, true);
    items(1, missingTestsList, true);
    unmatchedFolderCombo->setCurrentIndex(s.ComboIndex);
  } else if (s.Page == duplicateCodesPage) {
    items(0, otherNameTwinsList, false);
    items(1, sameNameTwinsList, false);
  } else if (s.Page == resultFilesPage) {
    // The mode has to be set before the rows, because a list in single mode cannot hold several
    // selected ones.
    noResultTestsList->SetMultiSelect(s.MultiSelect);
    items(0, noResultTestsList, s.MultiSelect);
    items(1, ownerlessResultsList, true);
    pairedResultsCheck->setChecked(s.ComboIndex == 1);
  }
  FocusPageList(s.CheckedRadio);
}

// --- the undo --------------------------------------------------------------------------

void MaterialManagerWindow::btUndoClick() {
  // Takes back the last operation by running the engines with the recorded paths exchanged, then
  // changes the names in the tests back, then restores the view. There is one step only: the
  // record is dropped at the end whatever the outcome.
  if (UndoKind == 0) return;
  // Bit 0x1000 marks a folder and the rest is the operation: 0x1004 is a folder and 4, a rename.
  const bool folder = (UndoKind & 0x1000) != 0;
  const int kind = UndoKind & 0xFFF;
  const std::string noun = folder ? "フォルダ" : "ファイル";
  std::string caption;
  switch (kind) {
    case 1:
      caption = noun + "を移動";
      break;
    case 2:
      caption = noun + "を複製";
      break;
    case 3:
    case 9:
      caption = noun + "を削除";
      break;
    case 4:
      caption = noun + "名を変更";
      break;
    case 5:
      caption = noun + "を作成";
      break;
    case 6:
      caption = btTestImport->text().toStdString();
      break;
    case 7:
      caption = btTestExport->text().toStdString();
      break;
    case 8:
      caption = btWriteOut->text().toStdString();
      break;
    case 10:
      caption = btCorrectTest->text().toStdString();
      break;
    case 11:
      caption = btCodeChange->text().toStdString();
      break;
    case 12:
      caption = btDownload->text().toStdString();
      break;
    default:
      break;
  }
  std::string question = "最後に実行した操作［" + caption + "］を取り消します。いいですか。";
  if (kind == 3)
    question += "\r\n\r\n「ごみ箱」を開きますので，削除した項目を選択して，\r\n元に戻す操作をして下さい。";
  if (!AskYesNo(question)) return;
  // Moves and renames are taken back by their own kind. What a copy, a new folder or an import
  // added is removed, so kinds 2, 5 and 6 give 3, a delete.
  const int reverse = kind == 1 ? 1 : kind == 4 ? 4 : kind == 9 ? 9 : 3;
  // The deletes of an undo go to the system trash, so that a copy edited
  // since or a folder that received files meanwhile can still be recovered.
  const unsigned flags = reverse == 3 ? (FOF_NOCONFIRMATION | FOF_ALLOWUNDO) : FOF_NOCONFIRMATION;
  SetPage(UndoPage);
  bool success = false;
  // Moves the files that the import or export had put elsewhere back to their places. An empty
  // list counts as success, so that the callers can join it to their own result.
  auto parcelsBack = [this] {
    if (ParcelTargets.empty()) return true;
    return DoFileOperation(ParcelTargets, ParcelSources, 1, FOF_NOCONFIRMATION, true, false, false,
                           nullptr) == 0;
  };
  // A real delete is not reversed by the program: the trash is opened and the user restores the
  // items there. success stays false, so the view is not restored either.
  if (kind == 3) {
    const std::string trash = TrashFilesFolder();
    bool opened =
        OpenTrashHook ? OpenTrashHook(trash) : QDesktopServices::openUrl(QUrl(QStringLiteral("trash:///")));
    if (!opened && QFileInfo(Q(trash)).isDir()) {
      // Pane B shows the trash's files where no file manager opens.
      folderListB->SetRootDirectory(trash);
      folderListB->OpenFolder(trash);
      ActivateSide(2);
    }
  } else if (kind == 8) {
    editor_->SetTestPageText(UndoEditorText);
    success = true;
  } else if (kind == 10) {
    // Only the texts were changed here, so correcting backwards is the whole undo. Kind 10 is
    // missing from reversal below, which keeps this from running twice.
    if (!CorrectedTests.empty()) {
      CorrectMaterialNames(UndoTargets, UndoSources, true, reverse);
      success = true;
    }
  } else if (kind == 11) {
    success = ChangeTestCodes(UndoFile, true);
  } else if (kind == 12) {
    success = QFile::remove(Q(UndoFile));
  } else if (kind == 7) {
    std::vector<std::string> parcel{UndoFile}, none;
    // The files return only after the parcel was deleted; if that fails, they are not touched.
    success = DoFileOperation(parcel, none, 3, flags, true, false, false, nullptr) == 0 && parcelsBack();
  } else if (folder) {
    success =
        DoFolderOperation(UndoFolderTo, UndoFolderFrom, reverse, flags, true, false, false, nullptr) == 0;
  } else {
    // Old targets become sources and the other way round. For a delete the engine does not pass
    // the second list to the shell.
    success = DoFileOperation(UndoTargets, UndoSources, reverse, flags, true, false, false, nullptr) == 0;
    if (success && kind == 6) success = parcelsBack();
  }
  // The names in tests are changed back only after the files are back in place. The lists are
  // exchanged here too, so the new names are looked for and the old ones written.
  const bool reversal =
      kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 9;
  if (success && reversal && !CorrectedTests.empty())
    CorrectMaterialNames(UndoTargets, UndoSources, true, reverse);
  if (success) RestoreViewState();
  // The engines have stored the reverse kind by now; without this a second click would try to undo
  // the undo.
  UndoKind = 0;
  btUndo->setEnabled(false);
  UndoPage = nullptr;
}

// --- correction of material names -------------------------------------------------------------

bool MaterialManagerWindow::ConfirmAutoCorrection(int kind) {
  // Asks no question: the answer comes from the check box, the kind and the folders shown in the
  // panes.
  if (!autoCorrectCheck->isChecked()) return false;
  switch (kind & 0xFF) {
    case 2:
    case 3:
    case 5:
    case 7:
    case 8:
    case 9:
    case 12:
      return false;
    default:
      break;
  }
  const DataPaths& p = host_.paths;
  // A folder counts when it lies in the materials folder or in "テスト素材" of the parcel folder; no
  // folder at all does not.
  auto inMaterials = [&p](const std::string& folder) {
    if (folder.empty()) return false;
    return IsPathInFolder(p.MaterialsFolder, folder + "/", true) ||
           IsPathInFolder(NoSlash(p.ParcelFolder) + "/テスト素材", folder + "/", true);
  };
  // A move is corrected only when both ends are material folders.
  if ((kind & 0xFF) == 1) return inMaterials(Current(1)) && inMaterials(Current(2));
  if ((kind & 0xFF) == 4) {
    // A rename happens in one pane, so only the pane whose radio button is on is looked at.
    if (folderRadioA->isChecked() || fileRadioA->isChecked()) return inMaterials(Current(1));
    if (folderRadioB->isChecked() || fileRadioB->isChecked()) return inMaterials(Current(2));
    return false;
  }
  return true;
}

// Replaces each old material path by its new one in the tests concerned. The lists are paired by
// index, and nothing is done when they are empty or differ in length. A forward run records what
// the backward run of the undo needs: the tests it changed and on which side the parcel folder
// was.
void MaterialManagerWindow::CorrectMaterialNames(const std::vector<std::string>& oldPaths,
                                                 const std::vector<std::string>& newPaths, bool backward,
                                                 int kind) {
  if (oldPaths.empty() || oldPaths.size() != newPaths.size()) return;
  const std::string title = "テスト素材の記述を確認・変更しています";
  auto progress = [this](const std::string& text) {
    if (ProgressHook) ProgressHook(text);
  };
  progress(title);
  const int low = kind & 0xFF;
  // Moves and copies go from pane A to pane B, so the source is 1 whatever radio button is on;
  // other kinds go by the buttons.
  const int sourcePane =
      (low == 1 || low == 2) ? 1 : ((folderRadioA->isChecked() || fileRadioA->isChecked()) ? 1 : 2);
  const int otherPane = 3 - sourcePane;
  const DataPaths& p = host_.paths;
  std::vector<std::string> tests;
  if (backward) {
    tests = CorrectedTests;
    // Old and new have changed places, so the two flags must as well: a move from the parcel
    // folder to the materials (true, false) is taken back with (false, true).
    std::swap(SourceInParcelFolder, TargetInParcelFolder);
  } else {
    const bool sourceInParcel = IsPathInFolder(p.ParcelFolder, Current(sourcePane) + "/", true);
    // Materials in the parcel folder are named by the tests in it, so the tests are looked for
    // there; otherwise in the tests folder.
    ListFilesRecursive(NoSlash(sourceInParcel ? p.ParcelFolder : p.TestsFolder), "txt", tests, true);
    SourceInParcelFolder = sourceInParcel;
    // A rename stays in its folder, so both flags are equal.
    TargetInParcelFolder =
        low == 4 ? sourceInParcel : IsPathInFolder(p.ParcelFolder, Current(otherPane) + "/", true);
  }
  // Built once and used for all tests, so the pairs are not prepared again for each file.
  const MaterialTextCorrection correction(RenamePairs(oldPaths, newPaths), p, SourceInParcelFolder,
                                          TargetInParcelFolder);
  int n = 0;
  QElapsedTimer sinceEvents;
  for (const std::string& test : tests) {
    ++n;
    // A forward correction looks through every test and writes few: each
    // is taken as an update, but not warmed for a write beforehand. The
    // tests a backward one visits were all corrected. A test deleted since
    // it was listed (by another PC) is passed over, not made again empty.
    if (backward ? PushListedLockedFile(test) : PushLockedFileToCheck(test)) {
      // The file was just pushed as the top locked one, and the correction reads and writes that
      // top. The pop must follow before the next test is pushed.
      CorrectTestFileMaterialNames(test, correction, backward);
      PopLockedFile(test);
    }
    progress(title + " " + std::to_string(n) + "/" + std::to_string(tests.size()));
    // Events run about every 10 ms, so that the page stays alive without
    // a round of the event loop for each test.
    if (!sinceEvents.isValid() || sinceEvents.elapsed() >= 10) {
      QApplication::processEvents();
      sinceEvents.start();
    }
  }
  // An empty text tells the hook that the run is over.
  progress({});
}

void MaterialManagerWindow::CorrectTestFileMaterialNames(const std::string& testFile,
                                                         const std::vector<std::string>& oldPaths,
                                                         const std::vector<std::string>& newPaths,
                                                         bool backward) {
  // For a single test: builds the correction from the pairs and the parcel flags as they stand,
  // then does the same work as the form below.
  CorrectTestFileMaterialNames(testFile,
                               MaterialTextCorrection(RenamePairs(oldPaths, newPaths), host_.paths,
                                                      SourceInParcelFolder, TargetInParcelFolder),
                               backward);
}

// The caller must have pushed testFile as the top locked file, because the Locked calls here take
// no name and work on that top.
void MaterialManagerWindow::CorrectTestFileMaterialNames(const std::string& testFile,
                                                         const MaterialTextCorrection& correction,
                                                         bool backward) {
  std::string text;
  bool testForm = false;
  int creatorClass = 0;
  const std::string edited = editor_->TestFilePath();
  if (!edited.empty() && SameNameText(edited, testFile)) {
    const std::string property = editor_->PropertyText();
    text = property + ":" + editor_->CountsText() + "\r\n" + editor_->TestPageText();
    creatorClass = GetTestCreatorClass(property);
    testForm = true;
  } else if (LockedTopIsTestForm()) {
    text = ReadLockedCrypt();
    // Taken right after the read and handed to the write below, so that the test keeps its creator
    // class.
    creatorClass = CryptCreatorClass;
    testForm = true;
  } else {
    text = ReadLockedRaw();
  }
  // False means that no name had to change, and the file is not written.
  if (!correction.Apply(text)) return;
  const bool written =
      testForm ? WriteLockedCrypt(text, CryptForm::Test, creatorClass) : WriteLockedRaw(text);
  // Only tests really written are recorded, since the undo visits just these. A backward run adds
  // nothing to the list.
  if (written && !backward) CorrectedTests.push_back(testFile);
}

}  // namespace pm
