#pragma once
// "素材ファイルの整理": the material manager. Five pages, the two folder panes
// A and B of the first page with their link to the test check page, the
// column of commands, the file and folder operations through the shell
// layer with numbering, the junk yard and the protected folders, the one-step
// undo and the correction of material names written in tests.
//
// Object name = member name for every control, so that drivers and tests
// reach them by name.
#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "materials/MaterialManagerHost.h"
#include "materials/TestMaterialCount.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace pm {

class PaneDriveCombo;
class PaneFileList;
class PaneFolderList;
class PaneList;
class SerialRenameWindow;
class OpenFileDialog;
class MaterialTextCorrection;

// The saved view of a page, put back after an undo.
struct TidyUndoState {
  QWidget* Page = nullptr;
  std::string Directories[2];
  std::string OpenedFolders[2];
  int ItemIndexes[2] = {-1, -1};
  QRadioButton* CheckedRadio = nullptr;
  std::vector<std::string> ItemTexts[2];
  std::vector<bool> Selections[2];
  int PageTag = 0;
  bool MultiSelect = false;
  int ComboIndex = 0;
};

class MaterialManagerWindow : public QDialog {
 public:
  MaterialManagerWindow(MaterialManagerHost host, std::shared_ptr<MaterialEditorLink> editor,
                        QWidget* owner = nullptr);
  ~MaterialManagerWindow() override;

  // --- controls ---
  QLabel* lbMes = nullptr;
  QTabWidget* pageTabs = nullptr;
  QWidget *operationsPage = nullptr, *testCheckPage = nullptr, *unmatchedPage = nullptr,
          *duplicateCodesPage = nullptr, *resultFilesPage = nullptr;
  QCheckBox *autoCorrectCheck = nullptr, *autoCorrectImportCheck = nullptr, *autoCorrectMoveCheck = nullptr,
            *autoCorrectRenameCheck = nullptr;
  QPushButton *btUndo = nullptr, *btDownload = nullptr, *btTestImport = nullptr, *btTestExport = nullptr,
              *btUpload = nullptr, *btWriteOut = nullptr, *btCorrectTest = nullptr, *btCodeChange = nullptr,
              *btFileMove = nullptr, *btFileCopy = nullptr, *btFileDelete = nullptr, *btFileRename = nullptr,
              *bbOpen = nullptr, *btSelectAll = nullptr, *btSelectClearAll = nullptr, *btUpdate = nullptr,
              *bbOpenFolder = nullptr, *bbWeb = nullptr;
  QCheckBox *cbClickMultiSelect = nullptr, *cbSameCode = nullptr;
  QPushButton *btClose = nullptr, *btShowInPane = nullptr;
  // operationsPage
  QSplitter* splitPanes = nullptr;
  QFrame *paneFrameA = nullptr, *paneFrameB = nullptr;
  QSplitter *splitA = nullptr, *splitB = nullptr;
  QRadioButton *folderRadioA = nullptr, *fileRadioA = nullptr, *folderRadioB = nullptr, *fileRadioB = nullptr;
  QCheckBox *linkCheckA = nullptr, *linkCheckB = nullptr, *showAllFilesCheckA = nullptr,
            *showAllFilesCheckB = nullptr;
  QPushButton *btAisB = nullptr, *btAToB = nullptr, *btTestA = nullptr, *btBisA = nullptr, *btBToA = nullptr,
              *btTestB = nullptr;
  PaneDriveCombo *driveComboA = nullptr, *driveComboB = nullptr;
  PaneFolderList *folderListA = nullptr, *folderListB = nullptr;
  PaneFileList *fileListA = nullptr, *fileListB = nullptr;
  QLabel *lbMoveFrom = nullptr, *lbMoveDest = nullptr;
  QPushButton *btFolderMove = nullptr, *btFolderCopy = nullptr, *btFolderDelete = nullptr,
              *btFolderRename = nullptr, *btFolderCreate = nullptr;
  // testCheckPage
  QComboBox* cobShowInfo = nullptr;
  QRadioButton *rbFolder = nullptr, *rbTest = nullptr, *rbShowInfo = nullptr;
  PaneFolderList* checkFolderList = nullptr;
  PaneFileList* checkTestList = nullptr;
  PaneList* checkMaterialList = nullptr;
  QLabel* checkFolderLabel = nullptr;
  QFrame* testInfoPanel = nullptr;
  QLabel *testInfoCaption = nullptr, *testNameLabel = nullptr, *createdLabel = nullptr,
         *writtenLabel = nullptr, *questionCountLabel = nullptr, *furiganaLabel = nullptr,
         *picturesLabel = nullptr, *soundsLabel = nullptr, *twinsLabel = nullptr;
  QPushButton *furiganaButton = nullptr, *picturesButton = nullptr, *soundsButton = nullptr,
              *twinsButton = nullptr;
  QToolButton* bbTestEdit = nullptr;
  // unmatchedPage, duplicateCodesPage, resultFilesPage (their lists are filled by their own builders)
  QRadioButton *unusedMaterialsRadio = nullptr, *missingTestsRadio = nullptr, *otherNameTwinsRadio = nullptr,
               *sameNameTwinsRadio = nullptr, *noResultTestsRadio = nullptr, *ownerlessResultsRadio = nullptr;
  PaneList *unusedMaterialsList = nullptr, *missingTestsList = nullptr, *otherNameTwinsList = nullptr,
           *sameNameTwinsList = nullptr, *noResultTestsList = nullptr, *ownerlessResultsList = nullptr;
  QComboBox* unmatchedFolderCombo = nullptr;
  QCheckBox *nameMatchCheck = nullptr, *pairedResultsCheck = nullptr;
  QPushButton *unusedUpdateButton = nullptr, *btForceOpen = nullptr;

  // --- window state ---
  std::uint8_t MaterialManagerFlags = 0x31;
  bool PageChangeAllowed = false;
  bool ForcePaneSync = false;
  int LinkedPane = 0;  // 0 none, 1 pane A, 2 pane B (linkCheckA / linkCheckB)
  int LastCheckList = 0;
  std::string MaterialListFolder;
  // testCheckPage: the entries of the shown test per kind (0 furigana, 1 pictures,
  // 2 sounds, 3 tests sharing its key), each a comma text of the label's
  // caption, the kind's folder relative to the program folder and the
  // entries.
  MaterialNameTexts MaterialInfoTexts;
  // duplicateCodesPage and resultFilesPage: the two forms of list A of resultFilesPage and which list was
  // active when each page was last left.
  std::string ResultListCache, ResultPairsCache;
  bool DuplicateCodesLeftOnListB = false, ResultFilesLeftOnListB = false;

  // --- the undo record ---
  int UndoKind = 0;
  QWidget* UndoPage = nullptr;
  std::vector<std::string> UndoSources, UndoTargets, ParcelSources, ParcelTargets, CorrectedTests,
      CodeChangeTests, OldFirstLines;
  std::string UndoFile, UndoEditorText, UndoFolderFrom, UndoFolderTo;
  bool SourceInParcelFolder = false, TargetInParcelFolder = false;
  TidyUndoState UndoState;

  // --- frame ---
  void FormShow();  // before each showing
  void btCloseClick();
  void pageTabsChange();
  void folderListAEnter();
  void fileListAEnter();
  void folderListBEnter();
  void fileListBEnter();
  void checkFolderListEnter();
  void checkTestListEnter();
  void checkMaterialListEnter();
  void linkCheckAClick();
  void linkCheckBClick();
  void cobShowInfoChange();
  void btSelectAllClick(bool select);
  void btUpdateClick();
  void SetPage(QWidget* page);
  int PageTag(QWidget* page) const;
  void SetPageTag(QWidget* page, int tag);

  bool GetActiveFileList(PaneList*& list, std::string& baseFolder);
  bool CheckFileSelection(PaneList* list, bool oneOnly, bool needFocus, bool checkEditor,
                          const std::string& noSelection = {}, const std::string& tooMany = {});
  void ShowFolderInPane(PaneFolderList* folderList, std::string folder, const std::string& file);
  void SyncCheckPageFromPane();
  void SyncPaneFromCheckPage();
  void UpdateListButtons(QWidget* list);
  QRadioButton* GetCheckedPageRadio() const;
  void FocusPageList(QRadioButton* radio);
  void SetClickMultiSelect(bool on);
  void SetClickOpensFolder(bool on);
  // Scrolls the list under the global position by the wheel; false when no
  // list of the shown page is there.
  bool MouseWheelAt(const QPoint& globalPos, int delta);
  // What entering a control does (its side or list becomes active).
  void EnterControl(QWidget* control);
  static void SetTestStatusBits(const std::string& path, std::uint32_t bits);
  // The list a radio labels.
  PaneList* ListOfRadio(QRadioButton* radio) const;
  // The colour of a list or radio as the activation left it.
  QWidget* ControlByName(const std::string& name) const;

  // --- operations ---
  int DoFileOperation(std::vector<std::string>& sources, std::vector<std::string>& targets, int kind,
                      unsigned flags, bool noUndo, bool numbering, bool correction,
                      std::vector<std::string>* renamed);
  int DoFolderOperation(const std::string& source, std::string target, int kind, unsigned flags, bool noUndo,
                        bool numbering, bool correction, std::string* renamedTarget);
  bool CheckProtectedFolder(const std::string& folder, const std::string& verb);
  // masked: the text is typed unseen (a password).
  bool InputNewName(const std::string& caption, const std::string& prompt, std::string& name, bool nameFlag,
                    const std::string& prompt2 = {}, bool masked = false);
  void ShowInFolderPanes(int kind, const std::string& path);
  void btFileDeleteClick();
  void btFileRenameClick();
  void btFileMoveClick(bool copy);
  void btFolderCreateClick();
  void btFolderDeleteClick();
  void btFolderRenameClick();
  void btFolderMoveClick(QPushButton* sender);
  // Answers InputNewName in drivers and tests: returns the text to enter, or
  // nothing for Cancel. Unset: the dialog is shown.
  std::function<bool(std::string& text)> InputHook;
  // Shows the numbering report; drivers and tests may replace it.
  std::function<void(const std::string& caption, const std::string& label,
                     const std::vector<std::string>& lines)>
      ShowResultHook;
  // The serial renaming: given the base folder and the names, fills the new
  // names and returns true for OK. Unset: SerialRenameWindow is shown.
  std::function<bool(const std::string& base, const std::vector<std::string>& names,
                     std::vector<std::string>& newNames)>
      SerialRenameHook;

  // --- write-out to the editor and the pane commands ---
  void btWriteOutClick();
  // Each returns whether the user went ahead.
  bool WriteTestBodiesToEditor(PaneList* list, const std::string& base);
  bool WriteMaterialMarksToEditor(PaneList* list, const std::string& base);
  void btOpenClick();
  void btOpenFolderClick();
  void btWebClick();
  void btTestAClick();
  void btTestBClick();
  void btAToBClick();
  void btBToAClick();
  void btAisBClick();
  void btBisAClick();

  // --- the test check page (testCheckPage) ---
  // Fills the information area for the current item of checkTestList.
  void ShowTestCheckInfo();
  // Shows material info text 0-3 in checkMaterialList.
  void ShowMaterialInfoList(int index);
  // Empties the material list and the colouring; with labels also the
  // labels of the information area.
  void ClearTestCheckInfo(bool labels);
  void checkTestListChange();
  void checkTestListClick();
  void checkFolderListClick();
  void bbTestEditClick();
  // The folder kind of testCheckPage: 0 テスト, 1 作りかけテスト, 2 ちょい置き.
  int CheckFolderKind() const;

  // --- unmatched materials (unmatchedPage) ---
  // List A: the tests of unmatchedFolderCombo's kind naming a missing material (cached per
  // kind in the page's Tag bits 0x10, 0x20, 0x40).
  void ListTestsWithMissingMaterials();
  template <typename Scan>
  void RunPageScan(const std::string& title, Scan scan);
  std::array<std::string, 6> UnmatchedListCache;
  // List B: the unused materials (the scan once, cached while the page's
  // Tag bit 1 is set), shown whole or for the tests chosen in list A.
  void ListUnmatchedMaterials();
  void ListUnusedMaterials();
  void ShowUnusedMaterials();
  void unusedUpdateButtonClick();
  // nameMatchCheck: list B shows the unused materials, or (checked) the materials
  // whose file name the chosen tests of list A mention.
  void nameMatchCheckClick();
  void ListNameMatchedMaterials();
  std::string UnusedMaterialsCache;
  // "ﾃｽﾄ素材の記述を修正": on unmatchedPage the chosen tests of list A are pointed at
  // the chosen materials of list B (undo kind 10); on testCheckPage the test shown is
  // corrected name by name in "テスト素材の記述を修正" (CorrectCheckedTest).
  void btCorrectTestClick();
  void CorrectUnmatchedTests();
  void CorrectCheckedTest();
  // "追加": tests chosen in the open dialog join list A (not the cache).
  void btForceOpenClick();
  void unmatchedFolderComboChange();
  // List B was active when unmatchedPage was last left.
  bool UnmatchedLeftOnListB = false;
  // The width a radio needs for its caption: its text width + 20 pixels.
  static int RadioCaptionWidth(const QRadioButton* radio);

  // --- test codes and result files (duplicateCodesPage, resultFilesPage) ---
  // Without a list fills otherNameTwinsList and sameNameTwinsList; with one appends the tests that
  // share the key of the test chosen on testCheckPage.
  void FindDuplicateTestCodes(std::vector<std::string>* twins = nullptr);
  bool ChangeTestCodes(const std::string& folder, bool restore);
  void btCodeChangeClick();
  void ScanResultFiles();
  void pairedResultsCheckClick();
  // The file meant by the focused pair line of otherNameTwinsList, sameNameTwinsList or noResultTestsList
  // (asked in "テストの選択"); false on Cancel. Other lists: false.
  bool ChoosePairFile(PaneList* list, std::string& file);
  bool IsPairList(const PaneList* list) const;
  // "[操作]ページに反映": the focus-selected file of the check page in a pane.
  void btShowInPaneClick();

  // --- undo and correction ---
  void btUndoClick();
  void SaveViewState();
  void RestoreViewState();
  void DisarmUndo();
  bool ConfirmAutoCorrection(int kind);
  void CorrectMaterialNames(const std::vector<std::string>& oldPaths,
                            const std::vector<std::string>& newPaths, bool backward, int kind);
  void CorrectTestFileMaterialNames(const std::string& testFile, const std::vector<std::string>& oldPaths,
                                    const std::vector<std::string>& newPaths, bool backward);
  // The same with the correction made ready for every test of a sweep.
  void CorrectTestFileMaterialNames(const std::string& testFile, const MaterialTextCorrection& correction,
                                    bool backward);
  // Opens the system trash for the user (kind 3); the default uses the
  // desktop's file manager, falling back to pane B on the trash's folder.
  std::function<bool(const std::string& trashFolder)> OpenTrashHook;
  // The progress message over the page (shown text; empty closes).
  std::function<void(const std::string& text)> ProgressHook;

  const MaterialManagerHost& Host() const { return host_; }
  MaterialEditorLink& Editor() { return *editor_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  void BuildControls();
  void BuildOperationsPage();
  void BuildTestCheckPage();
  void BuildCheckPages();
  void SetHints();
  void Colour(QWidget* activeList, QWidget* activeCombo, QRadioButton* checked);
  void ActivateSide(int side);
  void ActivateCheckRadio(QRadioButton* radio);  // 0 A folders, 1 A files, 2 B folders, 3 B files
  void ApplyMasks();
  // Swaps what the panes show (aFirst: pane A is moved first).
  void SwapPanes(bool aFirst);
  void MakePaneLikeOther(int pane);
  void ReportNumbering(const std::string& caption, const std::vector<std::string>& renamed);
  void RefreshFileLists();
  QWidget* TrashSafeJunkMoves(const std::vector<std::string>& targets);
  bool TrashReplacedInJunk(const std::string& source, const std::string& target);
  int ActivePane() const;  // 1 A, 2 B
  PaneFolderList* FolderListOf(int pane) const;
  PaneFileList* FileListOf(int pane) const;
  PaneDriveCombo* DriveComboOf(int pane) const;
  std::string Current(int pane) const;
  std::string PaneFolder(int pane) const;

  MaterialManagerHost host_;
  std::shared_ptr<MaterialEditorLink> editor_;
  std::vector<QWidget*> allLists_;
  std::vector<QRadioButton*> allRadios_;
  std::vector<QWidget*> combos_;
  int activeCheckList_ = 0;               // testCheckPage: 0 folder list, 1 test list, 2 material list
  OpenFileDialog* openDialog_ = nullptr;  // made at the first "追加"
  QWidget* lastShownPage_ = nullptr;
};

}  // namespace pm
