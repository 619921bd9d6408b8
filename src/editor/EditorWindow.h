#pragma once
// EditorWindow: the edit-mode window "編集モード". It covers the main window and
// holds the test page `TabSheet1` (the test being edited, `TestRichEdit`)
// and the reference pages ("ちょい置き") in the page control `pcEdit`, with the
// menu bar, the popups, the tool bar `pnToolBar` and the status bar `stb1`.
// Every page command acts on the active page (`ActivePageForm`): the test
// page, or a reference page docked as a tab or floating in its own window.
//
// The editor is made once and shown modally each time edit mode is
// entered. What it needs of the main window comes in as EditorHost.
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "editor/EditPage.h"
#include "editor/EditorHost.h"
#include "editor/EditorMenus.h"
#include "editor/RecentFiles.h"
#include "foundation/controls/DialogAtFirstUse.h"

class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QMouseEvent;
class QStatusBar;
class QTabWidget;
class QToolButton;

namespace pm {

class ReferencePageWindow;
class TestPropertiesDialog;
class EditTabBar;
class FileDialog;
class FindDialog;
class OpenFileDialog;
class SaveFileDialog;
class NumberInputDialog;

class EditorWindow : public QDialog {
  Q_OBJECT
 public:
  explicit EditorWindow(EditorHost host, QWidget* parent = nullptr);
  ~EditorWindow() override;

  EditorHost& Host() { return host_; }

  // --- pages -----------------------------------------------------------------
  EditPage* TestPage() const { return testPage_; }
  TestTextEdit* TestRichEdit() const { return testPage_->Edit(); }
  // The active page's form: nullptr for the editor itself (the test page).
  ReferencePageWindow* ActivePageForm() const { return activeRef_; }
  EditPage* ActivePage() const;
  TestTextEdit* ActiveRichEdit() const { return ActivePage()->Edit(); }
  bool FloatingPageActive = false;
  // A right click on the calculation button: the click of the button with
  // this flag set (the special calculation); the command clears it.
  bool RightClickCal = false;
  bool ClosingRefPage = false;
  int RefPageCounter = 0;
  int DragTargetTab = -1;
  int MainQuestionAtLeave = 0;
  const std::vector<ReferencePageWindow*>& RefPageForms() const { return refPages_; }
  // The reference page of a number; nullptr when none is open.
  ReferencePageWindow* RefPage(int number) const;
  QTabWidget* pcEdit() const { return pcEdit_; }
  EditTabBar* TabBar() const { return tabBar_; }

  // --- the edited test -------------------------------------------------------
  std::string EditedTestPath;
  std::string PropertyLine;
  std::string SavedPropertyLine;
  std::string QuestionCountsText;
  // The set-up mark: -1 until the first showing took the player's options;
  // a player change sets it back to -1 so the next showing takes them anew.
  int SetupMark = -1;

  // --- opening ---------------------------------------------------------------
  // Opens a file as a new reference page right after the active tab (kind 2
  // of OpenFileInEditor); nullptr when the file does not exist (box shown).
  // A blank page takes the name without reading anything.
  ReferencePageWindow* OpenRefPage(const std::string& path, bool blank = false);
  // The text of the test page as a load sets it (caret at the start, undo
  // restarted, the text marked as saved).
  void SetTestText(const QString& body, int version);
  // Forgets the edited test; with closeMainTest the main window closes its
  // test too.
  void ClearEditedTest(bool closeMainTest);

  // --- page mechanics --------------------------------------------------------
  void pcEditChange();
  void ActivateRefPage(ReferencePageWindow* page);
  void FloatPage(ReferencePageWindow* page, QPoint at);
  // Docks a floating page when the pointer (in pcEdit's coordinates) lies in
  // the tab row; false when refused.
  bool DockPage(ReferencePageWindow* page, QPoint pointerInPcEdit);
  void MovePageLeft();
  void MovePageRight();
  // Closes the active reference page (with the save question when changed);
  // false when it stayed open.
  bool CloseActivePage();
  // Moves the active tab to index t (a tab drop).
  void MoveActiveTabTo(int t);
  // Redraws the tab row (captions with the change star).
  void RedrawTabs();

  // --- commands --------------------------------------------------------------
  // Runs the item of that name for the form it belongs to (nullptr: the
  // editor).
  void RunCommand(const QString& name, ReferencePageWindow* from = nullptr);
  QAction* Action(const QString& name) const { return menus_.actions.value(name); }
  QMenu* Menu(const QString& name) const { return menus_.menus.value(name); }
  QToolButton* ToolButton(const QString& name) const;
  const QStringList& ToolWalkOrder() const;
  bool SaveUndoStep();
  bool CanEditTest(int flag);
  // The status text of the active page (rebuilt) and of the status bar.
  void UpdateStatusBar(bool refreshGutter = false);
  void UpdateRefStatus(ReferencePageWindow* page, bool refreshGutter = false);
  QString PageStatus(EditPage* page) const { return pageStatus_.value(page); }
  QString StatusBarText() const;
  // The single file of a file-drop clipboard entry; empty for none or many.
  std::string GetDroppedFile() const;
  // The seam of the mark commands, assists and other commands whose own
  // parts are not built: the command is taken and does nothing.
  std::function<void(const QString& name)> commandSeam = [](const QString&) {};

  // --- files of the edited test --------------------------------------------
  // The save question: 6 go on (saved or nothing to save), 7 discarded (the
  // editor holds an empty new test), 2 cancel.
  int ConfirmSaveIfModified(bool threeWay, std::string question, bool forced);
  // "編集中のテストが変更されています。" and the save or overwrite question.
  std::string SaveQuestion() const;
  // Reads a test into the test page with its edit rights; false when it was
  // not opened (its box shown).
  bool LoadTestIntoEditor(const std::string& path);
  void OpenTestIntoEditor(const std::string& path);
  void tbtNewClick();
  void tbtOpenClick(bool workInProgress);
  void tbtSaveClick(bool asNew, bool workInProgress);
  bool SaveTestAs();
  bool SaveDialogCanClose(const std::string& chosen, int target);
  bool WriteEditedTest(bool resetSaved, bool newCode);
  void RestrictDialogFolders();
  // A file chosen in the reference dialog as a new reference page.
  void tbtReferClick();
  // The active page's text saved as a plain reference file (page: the
  // reference page, nullptr the test page).
  void tbtReferSaveClick(ReferencePageWindow* page);
  std::string TestPageRefName;
  // Leaves teacher edit mode from the editor (with the question when ask).
  void ReleaseTeacherEditMode(bool ask);
  // The settings, outside-tool and material-manager commands, teacher only.
  void EnableTeacherCommands(bool on);
  void ClearDialogFileNames();
  std::string StudentSaveFolder() const;
  int SaveTarget = 1;  // 1 the test folder, 0 the work-in-progress folder
  std::string PreviousSavePath;

  // --- recent files (EditorHistory.cpp) ---------------------------------
  // The three pop-ups `tbpReOpen`, `tbpReTukuOpen` and `tbpReRefer` read from
  // their list files.
  void LoadHistoryMenus();
  // The edited test at the top of the history of its target (teacher edit
  // mode only); 1 when the test has a file name.
  int AddFileHistory();
  int AddReferHistory(const std::string& path);
  void OpenHistoryItem(QAction* item);
  void OpenReferHistoryItem(QAction* item);
  void tbtReOpenClick();
  void tbtReReferClick();
  // The clear item of a history: the question, then every entry and the
  // list file go.
  void ClearHistory(RecentKind kind);
  // The entries of a history as stored, newest first.
  const std::vector<std::string>& History(RecentKind kind) const { return history_[static_cast<int>(kind)]; }
  // The hints of every item of the three pop-ups in menu order (what the
  // main window writes back at closing).
  std::vector<std::vector<std::string>> HistoryMenuHints() const;
  // A blank reference page named by the present time in the reference
  // folder.
  ReferencePageWindow* OpenBlankRefPage();

  // --- menu copies, tools, help and the material manager
  // (EditorMenuCopies.cpp) ------------------------------------------------
  // Appends copies of the popup's items to target; when the popup has
  // items, what target held before goes.
  void CopyMenuTree(QMenu* target, QMenu* popup);
  // Target emptied, then the popup's items copied as the edit mode allows
  // (outside teacher edit mode the settings items at the end are left out).
  void CopyMenuTreeForMode(QMenu* target, QMenu* popup);
  // The function-mark menu filled from `tbpFunc` and its variant popups.
  void FillFuncMenu(QMenu* target);
  void mmFileClick();
  void BuildToolsMenu();
  void RunOutsideTool(QAction* item);
  void LoadBrowserMenuIcon();
  void tbtINIClick();
  void tbtMaterialManagerClick();
  // Set by the material manager when it reopened the test itself.
  bool MaterialManagerReopened = false;
  // The material name written at the caret of a page (the material import's
  // reading); empty for none.
  std::function<std::string(EditPage*)> materialNameAtCaret = [](EditPage*) { return std::string(); };
  // Shows a file of the test world in its viewer (the material-file
  // command's OpenWithViewerTool, tools allowed or not); unset, the
  // furigana file shows in a plain read-only window.
  std::function<void(const std::string& file, bool toolsAllowed, const std::string& caption)>
      showFileInViewer;
  // The outside tools of the settings ("heading｜kind｜program" each).
  std::function<std::vector<std::string>()> outsideTools;
  // Set while the furigana file of the property line names one.
  std::string FuriganaFile;

  // --- the property dialog (EditorProperty.cpp) -----------------------------
  // The dialog, made at its first use and kept.
  TestPropertiesDialog* ParaForm();
  // The command: the dialog filled from PropertyLine (the defaults for a
  // missing or faulty line), shown, and its fields taken back after OK.
  void tbtParaClick();
  // Fills the dialog with the defaults of a new test; TestVersion 2.
  void ResetTestPropertyForm();
  // Shows the dialog modally (replaced by drivers that answer it).
  std::function<int(TestPropertiesDialog&)> execParaForm;

  // --- search and jump -------------------------------------------------------
  void FindCommand(EditPage* page);
  void FindPrevNext(EditPage* page, bool next);
  bool FindInDirection(EditPage* page, bool forward);
  void ReplaceCommand(EditPage* page);
  void ReplaceOne(EditPage* page);
  long long ReplaceEverything(EditPage* page);
  int FindNormalizedText(EditPage* page, const QString& find, int position);
  bool JumpToQuestion(EditPage* page, int question, int mode);
  void JumpToFirstOrLast(EditPage* page, bool first);
  void JumpByNumber(EditPage* page);
  // NumberInputDialog: the number chosen, 0 when cancelled.
  int AskQuestionNumber();
  NumberInputDialog* InputNumberDialog() const { return inputNumber_; }
  void WebSearch(EditPage* page);
  FindDialog* FindDialogOf(EditPage* page, bool replace);
  void SetSearchText(EditPage* page, const QString& text);
  QComboBox* cobJumpNum() const { return cobJumpNum_; }

  // --- look ------------------------------------------------------------------
  void ApplyEditorFontAndColors();
  void UpdateEditorCaption(const std::string& path);
  QFont EditorFont() const { return font_; }
  bool HighlightOn() const;
  // The first-showing step and the rest of FormShow (also for scripts that
  // show the editor without the modal loop).
  void FormShow();
  // Shows the editor modally (edit mode), as the main window's edit button
  // does.
  int ShowModalEditor();

  // The key path of the editor and its pages: shortcuts, the Alt
  // dispatcher, the form keys and the rich edits' own keys. True when the
  // key was handled.
  bool DispatchKey(QObject* target, QKeyEvent* e);
  // Whether DispatchKey would take the key (the shortcut override).
  bool WouldHandle(QObject* target, QKeyEvent* e);

  // Leaving edit mode (the close): the checks, the hand-over and the
  // storing of the options; false keeps the editor open.
  bool LeaveEditor();
  // Replaces LeaveEditor when set (drivers that close without checks).
  std::function<bool()> leaveHandler;
  // The argument check of the dynamic functions: true when the author goes
  // back to a fault; faultQuestion receives a faulty question otherwise.
  // Unset until that check exists: it finds nothing.
  std::function<bool(const std::string& text, int& faultQuestion)> checkFunctionArguments;
  // The faulty questions found by the last close.
  std::vector<int> LastErrorQuestions;
  void StoreOptions();
  // The option bits of the furigana commands, kept as the first showing
  // found them.
  int optionHighBits_ = 0;
  // The highlight switches applied to every page (the highlight check's
  // stand-in: the colouring switch and the three colour switches).
  void ApplyHighlight();
  // The highlight check: tag 2 from "機能文字を強調表示する", 1 from "…しない",
  // 0 from the button (already toggled). Colours every page's marks (under
  // the progress message) or gives the text its plain attributes, sets the
  // test page's numbering and records an undo step of kind 10.
  void tbtCheckClick(int tag);
  // Pops up the menu of an arrow button under it (the items the moment
  // allows enabled or shown); false for a button without a menu.
  bool PopupToolMenu(const QString& button);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool event(QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  friend class ReferencePageWindow;
  friend class EditTabBar;
  void FormCreate();
  std::vector<EditPage*> AllPages() const;
  void MakePageActive(EditPage* page);
  void AfterPageInput(EditPage* page);
  // Which page and form a focused widget belongs to; false outside pages.
  bool PageOf(QObject* target, EditPage*& page, ReferencePageWindow*& ref) const;
  bool IsInsideCombo(QWidget* w) const;
  bool CalButtonMouse(QMouseEvent* e);
  bool sendingCalClick_ = false;
  void SelectFault(int position);
  std::uint8_t CheckTestPropertiesQuiet(int version, const std::string& propertyLine) const;
  int CountQuestionLinesOf(TestTextEdit* e) const;
  void BuildToolBar();
  void WirePage(EditPage* page, ReferencePageWindow* ref);
  void PageChanged(EditPage* page, ReferencePageWindow* ref);
  void SetActive(ReferencePageWindow* ref);
  ReferencePageWindow* RefOfTab(int index) const;
  void FreeClosedPages();
  bool ClosePage(ReferencePageWindow* page);
  void UpdateCommandStates();
  void OnEditPopup(QMenu* menu, EditPage* page);
  void OnViewPopup();
  void OnPagePopup();

  // Commands (EditorCommands.cpp).
  void DoUndo(EditPage* page, bool redo);
  void DoCut(EditPage* page);
  void DoCopy(EditPage* page);
  void DoPaste(EditPage* page);
  void DoSendKey(EditPage* page, int key, Qt::KeyboardModifiers mods);
  void DoSelectAll(EditPage* page);
  void InsertPastedText(EditPage* page, const QString& text);
  void InsertMark(EditPage* page, const QString& mark);
  std::string PlainMaterialMark(const std::string& path) const;
  void ToggleNumbering(EditPage* page, ReferencePageWindow* ref);
  void ToggleWrap(EditPage* page, ReferencePageWindow* ref);
  void ToggleStatusBar();
  void ToggleCheck();
  void ChooseFont(EditPage* page, ReferencePageWindow* ref);
  void AfterTextChange(EditPage* page);
  // Bookmarks (slot 0 the return point).
  void SetBookmark(EditPage* page, int slot);
  void GoBookmark(EditPage* page, int slot);
  void ClearBookmark(EditPage* page, int slot);
  void ToolWalk();
  bool AltDispatch(EditPage* page, ReferencePageWindow* ref, QKeyEvent* e);
  bool FormKey(EditPage* page, ReferencePageWindow* ref, QKeyEvent* e);

  EditorHost host_;
  EditorMenuSet menus_;
  QMenuBar* menuBar_ = nullptr;
  QWidget* pnToolBar_ = nullptr;
  QComboBox* cobJumpNum_ = nullptr;
  QTabWidget* pcEdit_ = nullptr;
  EditTabBar* tabBar_ = nullptr;
  QWidget* testSheet_ = nullptr;
  EditPage* testPage_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QHash<QString, QToolButton*> toolButtons_;
  std::vector<ReferencePageWindow*> refPages_;
  ReferencePageWindow* activeRef_ = nullptr;
  QHash<EditPage*, QString> pageStatus_;
  QFont font_;
  int LastToolButton = 0;
  bool modal_ = false;
  bool inFilter_ = false;
  void ApplyDialogSwitches(FileDialog& dialog, bool restricted);
  // The save dialog in use: 0 none, 1 testSaveDialog_, 3 wipSaveDialog_.
  int saveDialogInUse_ = 0;
  struct SearchState {
    QString findText, replaceText;
    bool matchCase = true;
    FindDialog* find = nullptr;
    FindDialog* replace = nullptr;
  };
  QHash<EditPage*, SearchState> search_;
  int jumpDialogNumber_ = 1;
  NumberInputDialog* inputNumber_ = nullptr;
  std::string setupPlayer_;
  void SyncSearch(EditPage* page, FindDialog* dialog);
  // The file dialogs of the test folder, the work-in-progress folder and the
  // reference folder, each made at its first use.
  DialogAtFirstUse<OpenFileDialog> testOpenDialog_{this};
  DialogAtFirstUse<OpenFileDialog> wipOpenDialog_{this};
  DialogAtFirstUse<SaveFileDialog> testSaveDialog_{this};
  DialogAtFirstUse<SaveFileDialog> wipSaveDialog_{this};
  DialogAtFirstUse<OpenFileDialog> refOpenDialog_{this};
  DialogAtFirstUse<SaveFileDialog> refSaveDialog_{this};
  TestPropertiesDialog* para_ = nullptr;
  std::vector<std::string> history_[3];
  bool historyFixed_[3] = {false, false, false};
  QString historyClearCaption_[3];
  QMenu* HistoryMenu(RecentKind kind) const;
  void RebuildHistoryMenu(RecentKind kind);
};

}  // namespace pm
