// The pages of test codes and result files: pairs of tests sharing a test
// key with the change of one test's code, the tests without result files,
// the result files no test owns, and the choice of one file of a pair line.
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/QtText.h"
#include "markup/TestCode.h"
#include "materials/FolderPanes.h"
#include "materials/MaterialManagerWindow.h"
#include "materials/MaterialNames.h"
#include "materials/TestCodeChecks.h"
#include "materials/TestFileChoiceDialog.h"

namespace pm {

namespace {

// Splitting an empty string would yield one empty line, so an empty cache text is turned into an
// empty list here.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  for (const QString& l : Q(text).split(u'\n')) lines.push_back(l.toStdString());
  return lines;
}

// The reverse of LinesOf: "a" and "b" become "a\nb", with no newline at the end that would come
// back as an extra row.
std::string TextOf(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}

// Splits a test text at CR LF (or LF) into lines and joins them back.
std::vector<std::string> SplitTestLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) {
      // A newline at the very end adds no further line: "a\r\nb\r\n" gives "a" and "b", while an
      // empty line in the middle is kept.
      if (start < text.size()) lines.push_back(text.substr(start));
      break;
    }
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Ends every line, the last one too, with CR LF, so a text that came with bare LF is written back
// with CR LF.
std::string JoinTestLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// Cuts repeated slashes at the end down to one: "C:/T//" and "C:/T" both give "C:/T/", ready for a
// relative name to be appended.
std::string WithSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder + "/";
}

}  // namespace

// noResultTestsList changes its meaning with the check box: pair lines while it is ticked, single
// tests otherwise.
bool MaterialManagerWindow::IsPairList(const PaneList* list) const {
  return list == otherNameTwinsList || list == sameNameTwinsList ||
         (list == noResultTestsList && pairedResultsCheck->isChecked());
}

// Takes the focused pair line apart, lets the user pick one of its two files and returns the full
// path. The file argument is written only when the result is true; a list without pairs, no
// focused row, a line that cannot be split or a cancelled choice gives false.
bool MaterialManagerWindow::ChoosePairFile(PaneList* list, std::string& file) {
  if (!IsPairList(list) || list->FocusedRow() < 0) return false;
  std::string names[2];
  if (!SplitPairLine(list->ItemText(list->FocusedRow()), names[0], names[1])) return false;
  const std::string tests = WithSlash(host_.paths.TestsFolder);
  // A test paired with a result file: the second name lies in テスト成績.
  const std::string folders[2] = {tests,
                                  list == noResultTestsList ? WithSlash(host_.paths.RecordsFolder) : tests};
  int index = 0;
  if (!ChooseFromPair(this, names, folders, index, host_.mainKeyUp)) return false;
  file = folders[index] + FileSystemPath(names[index]);
  return true;
}

void MaterialManagerWindow::btShowInPaneClick() {
  PaneList* list = nullptr;
  std::string base;
  if (!GetActiveFileList(list, base) || list->count() == 0) return;
  const int row = list->FocusedRow();
  // In a multi-select list the focused row can be unselected, so it has to be selected as well; in
  // a single-select list the focus is enough.
  if (row < 0 || (list->MultiSelect() && !list->IsSelected(row))) {
    ShowMessage(MsgKind::Warning, "ファイルを選択して下さい。", MsgButtons::Ok, Beep::Information);
    return;
  }
  std::string file;
  if (IsPairList(list)) {
    if (!ChoosePairFile(list, file)) return;
  } else {
    std::string item = list->ItemText(row);
    // Entries of the material list carry a four-character mark that is not part of the file name:
    // "◆NG◆a.wav" becomes "a.wav".
    if (list == checkMaterialList) {
      const QString t = Q(item);
      if (t.startsWith(QStringLiteral("◇OK◇")) || t.startsWith(QStringLiteral("◆NG◆")))
        item = t.mid(4).toStdString();
    }
    file = base + FileSystemPath(item);
  }
  // A ticked linkCheckA sends the file to pane B, otherwise it goes to pane A; the message names
  // the same pane.
  const bool paneB = linkCheckA->isChecked();
  ShowFolderInPane(paneB ? folderListB : folderListA, {}, file);
  ShowMessage(MsgKind::Information,
              std::string(paneB ? "［フォルダＢ］" : "［フォルダＡ］") + "に反映させました。");
}

// --- duplicate test keys --------------------------------------------------------------

void MaterialManagerWindow::FindDuplicateTestCodes(std::vector<std::string>* twins) {
  // Works in two ways. With a twins vector it looks for tests sharing the code of the focused test
  // on the check page and appends their names, leaving the two pair lists alone. Without one it
  // fills both lists of the duplicates page with all pairs.
  std::string test;
  if (twins) {
    const int kind = cobShowInfo->currentIndex();
    if (kind == 2) return;
    const int row = checkTestList->FocusedRow();
    test = checkTestList->Directory() + "/" + (row >= 0 ? checkTestList->ItemText(row) : std::string());
    if (row < 0 || !QFileInfo(Q(test)).isFile()) return;
  } else {
    // Tag 1 means the lists are already filled; setting it to 0 is how a caller asks for a new
    // search.
    if (PageTag(duplicateCodesPage) == 1) return;
    otherNameTwinsList->clear();
    sameNameTwinsList->clear();
  }
  // The step callback below processes events during the search, so the pages are disabled to keep
  // the user from starting other work on them.
  pageTabs->setEnabled(false);
  auto progress = [this](const std::string& text) {
    if (ProgressHook) ProgressHook(text);
  };
  const std::string title = "「テスト」フォルダを確認しています";
  progress(title);
  auto step = [&](int done, int total) {
    progress(title + " " + std::to_string(done) + "/" + std::to_string(total));
    QApplication::processEvents();
  };
  try {
    if (twins) {
      for (const std::string& t : FindTwinsOf(host_.paths.TestsFolder, test, step)) twins->push_back(t);
    } else {
      const DuplicatePairs pairs = FindDuplicatePairs(host_.paths.TestsFolder, step);
      otherNameTwinsList->SetItems(pairs.differentName);
      sameNameTwinsList->SetItems(pairs.sameName);
      otherNameTwinsList->FitHorizontalExtent();
      sameNameTwinsList->FitHorizontalExtent();
      // Set only after both lists are filled, so a search that throws is run again the next time.
      SetPageTag(duplicateCodesPage, 1);
    }
  } catch (...) {
    // An exception passes on to the caller, but first the progress text is cleared and the pages
    // are enabled again, or the window would stay locked.
    progress({});
    pageTabs->setEnabled(true);
    throw;
  }
  progress({});
  pageTabs->setEnabled(true);
}

// Gives each test in CodeChangeTests a new code, or with restore puts the saved first lines back.
// OldFirstLines runs parallel to CodeChangeTests, so that list must stay unchanged between a
// change and its undo. The first file that cannot be locked or written ends the loop with false;
// tests handled before it keep their new contents.
bool MaterialManagerWindow::ChangeTestCodes(const std::string& folder, bool restore) {
  if (!restore) OldFirstLines.clear();
  for (std::size_t i = 0; i < CodeChangeTests.size(); ++i) {
    const std::string path = WithSlash(folder) + FileSystemPath(CodeChangeTests[i]);
    if (!PushLockedFile(path)) return false;
    bool written = false;
    try {
      std::vector<std::string> lines = SplitTestLines(ReadLockedCrypt());
      // Copied right after the read and handed back to the write, so the file is stored with the
      // creator class it was read with.
      const int creatorClass = CryptCreatorClass;
      // An empty test gets one empty line, since lines[0] is used in both branches.
      if (lines.empty()) lines.push_back({});
      if (restore) {
        if (i < OldFirstLines.size()) lines[0] = OldFirstLines[i];
      } else {
        UndoFile = folder;
        // The old line has to be saved before it is replaced; restoring reads it by the same
        // index.
        OldFirstLines.push_back(lines[0]);
        const std::string code = MakeTestCode(GetTestCreatorClass(lines[0]), false);
        lines[0] = FirstLineWithCode(lines[0], code);
      }
      written = WriteLockedCrypt(JoinTestLines(lines), CryptForm::Test, creatorClass);
    } catch (...) {
      PopLockedFile(path);
      throw;
    }
    // The lock is released before the result is looked at, so a failed write does not leave the
    // file locked.
    PopLockedFile(path);
    if (!written) return false;
  }
  return true;
}

// Changes the code of one test out of a duplicate pair, after the user has picked the file and
// confirmed, and sets up the undo.
void MaterialManagerWindow::btCodeChangeClick() {
  PaneList* list = nullptr;
  std::string base;
  if (!GetActiveFileList(list, base)) return;
  if (!CheckFileSelection(list, false, true, false)) return;
  if (list->FocusedRow() < 0) return;
  std::string file;
  if (!ChoosePairFile(list, file)) return;
  if (!AskYesNo("選択したテストのテストコードを変更します。\r\nいいですか。")) return;
  const std::string tests = WithSlash(host_.paths.TestsFolder);
  // Cuts the tests folder off the chosen path: "C:/pm/テスト/国語/a.txt" leaves "国語/a.txt", the
  // relative form ChangeTestCodes appends to its folder.
  CodeChangeTests = {ShownPath(file.substr(tests.size()))};
  if (ChangeTestCodes(tests, false)) {
    UndoKind = 11;
    btUndo->setEnabled(true);
    if (ShowMessage(MsgKind::Information, "テストコードを変更しました。\r\n\r\nこのページを更新しますか。",
                    MsgButtons::YesNo) == MsgResult::Yes)
      SetPageTag(duplicateCodesPage, 0);
    UndoPage = duplicateCodesPage;
    SaveViewState();
    // Searches again only if the user agreed and the tag went to 0. After a "no" the tag is still
    // 1, the call returns at once and the old pairs stay visible.
    FindDuplicateTestCodes();
    SetPageTag(duplicateCodesPage, 1);
  } else {
    // After a failure there is nothing to undo, so an undo left from earlier is switched off too.
    UndoKind = 0;
    btUndo->setEnabled(false);
    ShowMessage(MsgKind::Warning, "変更できなかったテストがあります。", MsgButtons::Ok, Beep::Information);
  }
}

// --- result files -------------------------------------------------------------------

void MaterialManagerWindow::ScanResultFiles() {
  pageTabs->setEnabled(false);
  auto progress = [this](const std::string& text) {
    if (ProgressHook) ProgressHook(text);
  };
  const bool pairs = pairedResultsCheck->isChecked();
  // The tag is a set of bits: 1 for the plain list in ResultListCache, 2 for the pairs in
  // ResultPairsCache, 4 for the filled ownerless list. A first plain scan leads to 5, ticking the
  // box then to 7, and from there both views come from the caches without reading the folders.
  int tag = PageTag(resultFilesPage);
  try {
    if (pairs && (tag & 2)) {
      noResultTestsList->SetItems(LinesOf(ResultPairsCache));
    } else if (!pairs && (tag & 1)) {
      noResultTestsList->SetItems(LinesOf(ResultListCache));
    } else {
      noResultTestsList->clear();
      const std::string title = "「テスト」フォルダを確認しています";
      progress(title);
      const ResultScan scan = ScanResultFileLists(
          host_.paths.TestsFolder, host_.paths.RecordsFolder, pairs, [&](int done, int total) {
            progress(title + " " + std::to_string(done) + "/" + std::to_string(total));
            QApplication::processEvents();
          });
      noResultTestsList->SetItems(scan.listA);
      noResultTestsList->FitHorizontalExtent();
      (pairs ? ResultPairsCache : ResultListCache) = TextOf(scan.listA);
      tag |= pairs ? 2 : 1;
      // The ownerless list is filled by the first scan only; switching between the two views
      // leaves it as it is.
      if (!(tag & 4)) {
        progress("「テスト成績」フォルダを確認しています");
        ownerlessResultsList->SetItems(scan.listB);
        ownerlessResultsList->FitHorizontalExtent();
        tag |= 4;
      }
      SetPageTag(resultFilesPage, tag);
      progress({});
    }
  } catch (...) {
    progress({});
    pageTabs->setEnabled(true);
    throw;
  }
  pageTabs->setEnabled(true);
}

void MaterialManagerWindow::pairedResultsCheckClick() {
  const bool pairs = pairedResultsCheck->isChecked();
  noResultTestsRadio->setText(pairs ? QStringLiteral("Ａ.成績ファイルが存在するテスト")
                                    : QStringLiteral("Ａ.成績ファイルが存在しないテスト"));
  // Pair lines are handled one at a time through the focused row, so several can be selected only
  // in the plain list.
  noResultTestsList->SetMultiSelect(!pairs);
  noResultTestsList->setToolTip(
      pairs
          ? QStringLiteral("成績ファイルが存在するテストの一覧です。 ※回答する問題数=0 のテストは除きます。")
          : QStringLiteral(
                "成績ファイルが存在しないテストの一覧です。 ※回答する問題数=0 のテストは除きます。"));
  noResultTestsRadio->adjustSize();
  // Reads the check box again to pick the view, and scans the folders only if that view is not
  // cached yet.
  ScanResultFiles();
  FocusPageList(noResultTestsRadio);
}

}  // namespace pm
