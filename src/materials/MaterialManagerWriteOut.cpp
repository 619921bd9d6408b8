// Commands that bring files to the editor or to the eye and steer the panes:
// the write-out of test bodies or material marks to the test being edited,
// showing a file, opening a folder or the web service's page, and the pane
// buttons (the edited test, swapping the panes, one pane like the other).
#include <QDesktopServices>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>

#include "editor/RecentFiles.h"
#include "exchange/parcels/ParcelFile.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/FileLocks.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/text/QtText.h"
#include "materials/FolderPanes.h"
#include "materials/ManagerHelpers.h"
#include "materials/MaterialManagerWindow.h"
#include "materials/MaterialNames.h"

namespace pm {

namespace {

// The text without its trailing blanks, control characters and line ends.
std::string TrimmedRight(std::string text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.pop_back();
  // The cast to unsigned in the loop above keeps the bytes of UTF-8 characters, 0x80 and up, from
  // counting as negative where char is signed; they would otherwise be cut off as blanks.
  return text;
}

// The extension of a file name without its dot, as written.
std::string ExtensionOf(const std::string& name) {
  // The suffix starts after the last dot, so "a.tar.gz" gives "gz" and a name without a dot gives
  // an empty text.
  return QFileInfo(Q(FileNamePart(FileSystemPath(name)))).suffix().toStdString();
}

// Looks the extension up in a comma-separated list, ignoring letter case and blanks around the
// entries. With the list "png, jpg" the name "Cat.JPG" matches. Entries carry no dot, since the
// suffix they are compared with has none.
bool ExtensionInList(const std::string& name, const std::string& list) {
  const QString ext = Q(ExtensionOf(name)).toLower();
  // A name without an extension must not match an empty entry, such as the one a trailing comma in
  // the list leaves.
  if (ext.isEmpty()) return false;
  for (const QString& e : Q(list).split(u','))
    if (e.trimmed().toLower() == ext) return true;
  return false;
}

// Starts the caption of the viewer and is also handed to ExportTestBodyToTemp for the plain copy.
constexpr const char* kReferencePrefix = "テストの参照 ～ ";

}  // namespace

// Joins the new text to the page with exactly one line end, however many blank lines the page
// ended in: "abc\r\n\r\n" plus "x" becomes "abc\r\nx". An empty page takes the text with nothing
// before it.
void MaterialEditorLink::AppendToTestPage(const std::string& text) {
  std::string page = TestPageText();
  if (!page.empty()) page = TrimmedRight(page) + "\r\n";
  SetTestPageText(page + text);
}

// --- write-out -----------------------------------------------------------------

void MaterialManagerWindow::btWriteOutClick() {
  // Runs in three stages: the general question, a check that the selection holds something of use,
  // and the writer with its own question. The returns before the writer leave an earlier undo
  // record as it was.
  PaneList* list = nullptr;
  std::string base;
  if (!GetActiveFileList(list, base)) {
    Notice("ファイルを選択して下さい。");
    return;
  }
  if (ShowMessage(
          MsgKind::Confirmation,
          "現在の本文に追加して書き出します。いいですか。\r\n\r\n●テスト または 作りかけテスト が選択されている場合は，\r\n　テスト本文を書き出します。\r\n\r\n●画像や音声のファイルが選択されている場合は，\r\n　ファイル名を {PIC}や{SND} として書き出します。\r\n\r\n※上記以外のファイルは，書き出すことはできません。",
          MsgButtons::OkCancel, Beep::Warning) != MsgResult::Ok)
    return;
  const DataPaths& p = host_.paths;
  bool wentAhead = false;
  std::string kept;
  // The folder of the active list decides what is written, not the files: bodies for the tests and
  // work-in-progress folders, marks for any other.
  if (IsPathInFolder(p.TestsFolder, base, true) || IsPathInFolder(p.WorkInProgressFolder, base, true)) {
    if (!CheckFileSelection(list, false, false, false, "テストを選択して下さい。")) return;
    // Whole extensions only: "" or ".tx" are no tests, and a test is
    // offered in small letters.
    bool anyTest = false;
    // One fitting item is enough to go on; WriteTestBodiesToEditor gathers the unfitting ones and
    // names them in its closing notice.
    for (int row : list->SelectedRows()) {
      const std::string ext = ExtensionOf(list->ItemText(row));
      anyTest = anyTest || ext == "txt" || ext == "bak";
    }
    if (!anyTest) {
      Notice("テスト（*.txt または *.bak）を選択して下さい。");
      return;
    }
    // Has to be read before the writer runs, because AppendToTestPage replaces the page text and
    // this copy is what the undo record keeps.
    kept = editor_->TestPageText();
    wentAhead = WriteTestBodiesToEditor(list, base);
  } else {
    if (!CheckFileSelection(list, false, false, false)) return;
    bool anyMaterial = false;
    for (int row : list->SelectedRows()) {
      // The item is freed of its mark first, as the extension is looked up in the plain file name.
      const std::string item = WithoutMark(list->ItemText(row));
      anyMaterial = anyMaterial || ExtensionInList(item, host_.pictureExtensions) ||
                    ExtensionInList(item, host_.soundExtensions);
    }
    if (!anyMaterial) {
      Notice("画像または音声ファイルを選択して下さい。");
      return;
    }
    kept = editor_->TestPageText();
    wentAhead = WriteMaterialMarksToEditor(list, base);
  }
  // Turning down the writer's own question also drops the undo record of the operation before.
  if (!wentAhead) {
    DisarmUndo();
    return;
  }
  // Kind 8 is the write-out and keeps its old state in UndoEditorText. The file and first-line
  // fields are emptied so that nothing of an earlier operation stays in the record.
  UndoFile.clear();
  OldFirstLines.clear();
  UndoEditorText = kept;
  UndoKind = 8;
  btUndo->setEnabled(true);
  UndoPage = operationsPage;
  SaveViewState();
}

// Collects the bodies of all selected tests in one text and appends it in a single step, so the
// page is set once. Items that can't be used are skipped and reported at the end without stopping
// the rest.
bool MaterialManagerWindow::WriteTestBodiesToEditor(PaneList* list, const std::string& base) {
  if (!AskYesNo("選択しているテストの本文を書き出します。いいですか。")) return false;
  std::string output;
  std::vector<std::string> failed;
  for (int row : list->SelectedRows()) {
    const std::string item = list->ItemText(row);
    const std::string ext = Q(ExtensionOf(item)).toLower().toStdString();
    if (ext != "txt" && ext != "bak") {
      failed.push_back(item);
      continue;
    }
    const std::string text = ReadCryptFile(base + FileSystemPath(item));
    // An empty result counts as a failure, so an empty test is reported too.
    if (text.empty()) {
      failed.push_back(item);
      continue;
    }
    // The first line of a test is its property line and is left out. For "a.txt" holding
    // "props\r\nQ1" the output is "// a.txt\r\nQ1\r\n"; a test of one line leaves just its
    // heading.
    const std::size_t lineEnd = text.find('\n');
    const std::string body = lineEnd == std::string::npos ? std::string() : text.substr(lineEnd + 1);
    output += "// " + FileNamePart(FileSystemPath(item)) + "\r\n" + body;
    // Without this line end the heading of the next test would run on from the last line of this
    // body.
    if (!body.empty() && body.back() != '\n') output += "\r\n";
  }
  // Blank lines at the end of the last body shrink to one line end; those between two tests stay.
  if (!output.empty()) editor_->AppendToTestPage(TrimmedRight(output) + "\r\n");
  if (!failed.empty()) {
    std::string lines;
    for (const std::string& f : failed) lines += "\r\n" + f;
    Notice("次のテストは書き出すことができませんでした。\r\n" + lines);
  } else {
    ShowCompleted("テストの本文を書き出しました。");
  }
  return true;
}

bool MaterialManagerWindow::WriteMaterialMarksToEditor(PaneList* list, const std::string& base) {
  // Yes writes the bare marks, OK writes them with the placing, and any other answer leaves the
  // editor alone.
  const MsgResult answer = ShowMessage(
      MsgKind::Confirmation,
      "選択しているファイルの名前を，{PIC}や{SND} として書き出します。いいですか。\r\n\r\n※［はい］を選択すると，そのまま書き出します。\r\n※［OK］を選択すると，\r\n　●画像の場合 … 表示位置が「上」（中央）になるように書き出します。\r\n　●音声の場合 … 問題表示部にファイル名が表示されるように書き出します。",
      MsgButtons::YesNoOk, Beep::Warning);
  if (answer != MsgResult::Yes && answer != MsgResult::Ok) return false;
  const bool placed = answer == MsgResult::Ok;
  const int version = editor_->TestVersion();
  // For a version outside 1 to 9 nothing is written, but the user did go ahead, so the result is
  // true.
  if (version < 1 || version > 9) return true;
  const std::string pictures = host_.paths.MaterialsFolder + "/画像/";
  const std::string sounds = host_.paths.MaterialsFolder + "/音声/";
  // A path below the folder is written relative to it, any other as it is.
  auto relative = [](const std::string& folder, const std::string& path) {
    // The length test makes sure something is left after the folder is cut off. With the folder
    // "/m/画像/" the path "/m/画像/動物/cat.png" gives "動物\cat.png"; a path elsewhere keeps all its
    // folders. Both come out in the "\" form.
    return ShownPath(path.size() > folder.size() && SameNameText(path.substr(0, folder.size()), folder)
                         ? path.substr(folder.size())
                         : path);
  };
  std::string output;
  std::vector<std::string> failed;
  for (int row : list->SelectedRows()) {
    const std::string item = list->ItemText(row);
    // The base is put straight before the item, with no separator added here.
    const std::string path = base + FileSystemPath(WithoutMark(item));
    // Pictures are tried first, so an extension standing in both lists is written as {PIC}.
    if (ExtensionInList(path, host_.pictureExtensions)) {
      const std::string rel = relative(pictures, path);
      // For cat.png this gives "{PIC,cat.png}", or "{PIC,cat.png,,2}" when placed.
      output += "{PIC," + rel + (placed ? ",,2}" : "}") + "\r\n";
    } else if (ExtensionInList(path, host_.soundExtensions)) {
      const std::string rel = relative(sounds, path);
      // When placed, the file name without its folders follows the mark as visible text:
      // "{SND,sub\a.wav}a.wav".
      output += "{SND," + rel + "}" + (placed ? FileNamePart(FileSystemPath(rel)) : std::string()) + "\r\n";
    } else {
      failed.push_back(item);
    }
  }
  if (!output.empty()) editor_->AppendToTestPage(output);
  if (!failed.empty()) {
    std::string lines;
    for (const std::string& f : failed) lines += "\r\n" + f;
    Notice("次のファイルは書き出すことができませんでした。\r\n" + lines);
  } else {
    ShowCompleted("ファイルを書き出しました。");
  }
  return true;
}

// --- showing files and folders -------------------------------------------------------

void MaterialManagerWindow::btOpenClick() {
  // Opens the item with the focus, however many are selected. Parcels are shown as a listing in a
  // message; everything else goes to the viewer.
  PaneList* list = nullptr;
  std::string base;
  if (!GetActiveFileList(list, base)) {
    Notice("ファイルを選択して下さい。");
    return;
  }
  if (!CheckFileSelection(list, false, true, false)) return;
  std::string file;
  // A line of a pair list does not stand for a single file, so the user is asked which one is
  // meant; Cancel ends the command without a message.
  if (IsPairList(list)) {
    if (!ChoosePairFile(list, file)) return;
  } else {
    file = base + FileSystemPath(WithoutMark(list->ItemText(list->FocusedRow())));
  }
  // The list may be older than the folder, so the file is looked for again before it is read.
  if (!QFileInfo(Q(file)).isFile()) {
    Notice("ファイルが見つかりません。");
    return;
  }
  const std::string name = FileNamePart(file);
  // Whatever follows the first ";" is cut off before the extension is taken, so "a.clz;1" still
  // counts as "clz".
  const std::string ext = QFileInfo(Q(name).section(u';', 0, 0)).suffix().toLower().toStdString();
  if (ext == "clz") {
    std::vector<std::string> listing;
    bool password = false;
    std::int32_t flags = 0;
    if (!ListParcelContents(0, file, listing, password, flags)) return;
    std::string text;
    for (const std::string& l : listing) text += (text.empty() ? "" : "\r\n") + l;
    ShowMessage(MsgKind::Information, text);
    return;
  }
  std::string bytes;
  // The bytes are needed for the header test below. A file that can't be read ends the command
  // here with the reader's own message.
  try {
    bytes = ReadTextFile(file);
  } catch (const FileError& e) {
    ShowMessage(MsgKind::Error, e.what());
    return;
  }
  const std::string caption = kReferencePrefix + name;
  std::string shown = file;
  // A scrambled test is shown through a plain copy of its body.
  if (GetCryptHeaderVersion(bytes) >= 0) {
    // From here on shown is the path of the copy, while name and caption still speak of the file
    // the user chose.
    shown = ExportTestBodyToTemp(host_.paths.MaterialsFolder, file, kReferencePrefix);
    if (shown.empty()) return;
  }
  // A viewer supplied by the host comes first; the viewer tool is the fallback and needs the
  // context built below.
  if (host_.openWithViewer) {
    host_.openWithViewer(name, shown, true, caption);
    return;
  }
  ViewerToolContext context;
  if (host_.viewerContext) context = host_.viewerContext();
  // A materials folder given by the host's context is kept, but the two extension lists are set
  // from the host in any case.
  if (context.materialsFolder.empty()) context.materialsFolder = host_.paths.MaterialsFolder;
  context.pictureExtensions = host_.pictureExtensions;
  context.soundExtensions = host_.soundExtensions;
  OpenWithViewerTool(context, name, shown, true, caption);
}

void MaterialManagerWindow::btOpenFolderClick() {
  // On the operations page the side with the checked radio gives the folder, on the test check
  // page its test list. The other pages leave it empty and so end at the program folder.
  QWidget* page = pageTabs->currentWidget();
  std::string folder;
  if (page == operationsPage)
    folder = (folderRadioB->isChecked() || fileRadioB->isChecked()) ? fileListB->Directory()
                                                                    : fileListA->Directory();
  else if (page == testCheckPage)
    folder = checkTestList->Directory();
  // Also catches a folder that has vanished since the list was filled.
  if (folder.empty() || !QFileInfo(Q(folder)).isDir()) folder = host_.paths.ProgramFolder;
  // The host's way of opening a folder replaces the desktop's when it is set, and its result
  // decides about the notice.
  const bool opened = !folder.empty() && QFileInfo(Q(folder)).isDir() &&
                      (host_.openFolder ? host_.openFolder(folder)
                                        : QDesktopServices::openUrl(QUrl::fromLocalFile(Q(folder))));
  if (!opened) Notice("ぺるもらフォルダを開けません。");
}

void MaterialManagerWindow::btWebClick() {
  // Without a host function for web pages the button does nothing.
  if (host_.openWebPage) host_.openWebPage(host_.homePage, "ぺるもらランド");
}

// --- pane buttons ----------------------------------------------------------------

void MaterialManagerWindow::btTestAClick() {
  const std::string test = editor_->TestFilePath();
  // With no test file in the editor the pane keeps its folder, and the list is merely focused and
  // entered.
  if (!test.empty()) ShowFolderInPane(folderListA, {}, test);
  fileListA->setFocus();
  fileListAEnter();
}

void MaterialManagerWindow::btTestBClick() {
  const std::string test = editor_->TestFilePath();
  if (!test.empty()) ShowFolderInPane(folderListB, {}, test);
  fileListB->setFocus();
  fileListBEnter();
}

namespace {

// Taken by row number, so the states fit just a list that shows the same items in the same order.
std::vector<bool> SelectionStates(const PaneList* list) {
  std::vector<bool> states;
  for (int i = 0; i < list->count(); ++i) states.push_back(list->IsSelected(i));
  return states;
}

// Rows beyond the end of the saved states are deselected, so a longer list is no problem.
void ApplySelectionStates(PaneList* list, const std::vector<bool>& states) {
  // The list's signals are held back while the rows are set one by one; OnChange then reports the
  // finished selection once.
  const QSignalBlocker block(list);
  for (int i = 0; i < list->count(); ++i)
    list->SetSelected(i, i < static_cast<int>(states.size()) && states[static_cast<std::size_t>(i)]);
  if (list->OnChange) list->OnChange();
}

// Empty when no row has the focus; ShowFolderInPane is then called without a file.
std::string FocusedFile(const PaneFileList* list) {
  const int row = list->FocusedRow();
  return row < 0 ? std::string() : list->Directory() + "/" + list->ItemText(row);
}

}  // namespace

void MaterialManagerWindow::SwapPanes(bool aFirst) {
  // Everything is read from both panes before either is changed, since the first ShowFolderInPane
  // replaces what its pane held.
  const int focusA = folderListA->FocusedRow(), focusB = folderListB->FocusedRow();
  const std::vector<bool> statesA = SelectionStates(fileListA), statesB = SelectionStates(fileListB);
  const std::string folderA = folderListA->CurrentFolder(), folderB = folderListB->CurrentFolder();
  const std::string fileA = FocusedFile(fileListA), fileB = FocusedFile(fileListB);
  QRadioButton* active = GetCheckedPageRadio();
  if (aFirst) {
    ShowFolderInPane(folderListA, folderB, fileB);
    ShowFolderInPane(folderListB, folderA, fileA);
  } else {
    ShowFolderInPane(folderListB, folderA, fileA);
    ShowFolderInPane(folderListA, folderB, fileB);
  }
  // The selections change sides with the folders: pane A now lists what pane B listed, so B's row
  // states belong to it.
  ApplySelectionStates(fileListA, statesB);
  ApplySelectionStates(fileListB, statesA);
  // The focus follows the content to the list of the same kind in the other pane: with fileRadioA
  // checked it goes to fileListB.
  QWidget* counterpart = active == folderRadioA   ? static_cast<QWidget*>(folderListB)
                         : active == fileRadioA   ? static_cast<QWidget*>(fileListB)
                         : active == folderRadioB ? static_cast<QWidget*>(folderListA)
                                                  : static_cast<QWidget*>(fileListA);
  counterpart->setFocus();
  // Set last, so that showing the folders and moving the focus can't overwrite the rows.
  folderListA->SetFocusedRow(focusB);
  folderListB->SetFocusedRow(focusA);
}

void MaterialManagerWindow::btAToBClick() {
  // Ａ⇔Ｂ puts pane B at pane A's place first, then pane A at B's.
  SwapPanes(false);
  // Pane A's folder list is entered at the end, whichever list SwapPanes gave the focus.
  folderListAEnter();
}

void MaterialManagerWindow::btBToAClick() {
  // The mirror of btAToBClick: pane A is filled first and pane B's folder list is entered.
  SwapPanes(true);
  folderListBEnter();
}

// The pane is 1 or 2, and 3 - pane is the other one. Folder, focused file, selection and focused
// folder row are copied over; the other pane is only read.
void MaterialManagerWindow::MakePaneLikeOther(int pane) {
  PaneFolderList* mine = FolderListOf(pane);
  PaneFolderList* other = FolderListOf(3 - pane);
  PaneFileList* otherFiles = FileListOf(3 - pane);
  const std::vector<bool> states = SelectionStates(otherFiles);
  ShowFolderInPane(mine, other->CurrentFolder(), FocusedFile(otherFiles));
  ApplySelectionStates(FileListOf(pane), states);
  mine->setFocus();
  mine->SetFocusedRow(other->FocusedRow());
  if (pane == 1)
    folderListAEnter();
  else
    folderListBEnter();
}

void MaterialManagerWindow::btAisBClick() { MakePaneLikeOther(1); }

void MaterialManagerWindow::btBisAClick() { MakePaneLikeOther(2); }

}  // namespace pm
