// The page of unmatched materials " 未対応素材 ": list A, the tests of the
// chosen folder kind that name a material which does not exist, and list B,
// the materials no test uses (all of them, or those the chosen tests name by
// their file name).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "foundation/controls/FileDialogs.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "foundation/text/Fields.h"
#include "foundation/text/QtText.h"
#include "markup/TestCode.h"
#include "materials/FolderPanes.h"
#include "materials/ManagerHelpers.h"
#include "materials/MaterialManagerWindow.h"
#include "materials/MaterialNames.h"
#include "materials/TestMaterialCount.h"
#include "materials/TestMaterialFixDialog.h"

namespace pm {

namespace {

// Reads back what CacheText wrote. Skipping empty parts drops the piece after the last newline, so
// an empty cache gives an empty list and not one blank row.
std::vector<std::string> CacheLines(const std::string& cache) {
  std::vector<std::string> lines;
  for (const QString& l : QString::fromStdString(cache).split(u'\n', Qt::SkipEmptyParts))
    lines.push_back(l.toStdString());
  return lines;
}

// Ends each line with a newline: {"a", "b"} becomes "a\nb\n", which CacheLines splits into the
// same two lines. An empty line would not survive the round trip.
std::string CacheText(const std::vector<std::string>& lines) {
  std::string cache;
  for (const std::string& l : lines) cache += l + "\n";
  return cache;
}

// The text of a listed test: ちょい置き (kind 2) holds plain text files, the
// other kinds scrambled tests; an unreadable file is empty.
std::string ReadListedTest(int kind, const std::string& path) {
  if (kind != 2) return ReadCryptFile(path);
  try {
    return ReadTextFile(path);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

// Runs a scan of the page with the pages disabled and the progress "title"
// shown, `scan` given the reporter of "title n/N"; both come back also when
// the scan throws.
template <typename Scan>
void MaterialManagerWindow::RunPageScan(const std::string& title, Scan scan) {
  // The hook is optional; without one a scan runs the same, just with no progress text.
  auto progress = [this](const std::string& text) {
    if (ProgressHook) ProgressHook(text);
  };
  // Shown bare first, so that a title stands before the scan makes its first report.
  progress(title);
  try {
    // Handling events at each report keeps the window painting during a long scan. It also lets
    // input through, which is why the callers disable pageTabs before they clear their list and
    // start; this function only enables it again.
    scan([&](int done, int total) {
      progress(title + " " + std::to_string(done) + "/" + std::to_string(total));
      QApplication::processEvents();
    });
  } catch (...) {
    progress({});
    pageTabs->setEnabled(true);
    throw;
  }
  progress({});
  pageTabs->setEnabled(true);
}

// Fills list A for the folder kind chosen in the combo, from the cache when this kind has been
// scanned before. The captions and tooltips are set before that check because they depend on the
// kind and must change even when no scan is needed.
void MaterialManagerWindow::ListTestsWithMissingMaterials() {
  // The combo's index is -1 when nothing is chosen; the clamp turns that into 0 and keeps the
  // index inside the three words below.
  const int kind = std::clamp(unmatchedFolderCombo->currentIndex(), 0, 2);
  static const char* const words[] = {"テスト", "作りかけテスト", "ちょい置き"};
  const QString word = QString::fromUtf8(words[kind]);
  missingTestsRadio->setText(QStringLiteral("Ａ.素材ファイルが見つからない") + word);
  missingTestsRadio->setMinimumWidth(RadioCaptionWidth(missingTestsRadio));
  missingTestsList->setToolTip(
      QStringLiteral(
          "素材ファイルが見つからない（記述されている素材ファイル名が，保存されている素材ファイルと対応していない）") +
      word + QStringLiteral("の一覧です。項目を選択して（複数可），右の［") + btCorrectTest->text() +
      QStringLiteral("］ﾎﾞﾀﾝで処理できます。"));
  btForceOpen->setToolTip(
      kind == 2 ? QStringLiteral("ちょい置きするファイルを手動で選択して，Ａ.の一覧に追加します。")
                : word + QStringLiteral("を手動で選択して，Ａ.の一覧に追加します。"));
  // The page tag holds one bit for each filled cache: 1 for the unused materials, 2 << kind for
  // the name-matched list and 0x10 << kind for list A. Kind 2 therefore uses 0x40 here and 8 in
  // ListNameMatchedMaterials.
  const int bit = 0x10 << kind;
  // UnmatchedListCache keeps the name-matched lists in slots 0 to 2 and list A in slots 3 to 5,
  // both in the order of the combo.
  std::string& cache = UnmatchedListCache[static_cast<std::size_t>(3 + kind)];
  if (PageTag(unmatchedPage) & bit) {
    missingTestsList->SetItems(CacheLines(cache));
    return;
  }
  const DataPaths& p = host_.paths;
  pageTabs->setEnabled(false);
  missingTestsList->clear();
  RunPageScan("「" + std::string(words[kind]) + "」フォルダを確認しています", [&](const auto& report) {
    // The cast relies on CheckedFileKind having its values in the order of the combo's entries.
    const std::vector<std::string> lines = TestsWithMissingMaterials(
        TestFolderOfKind(p, kind), static_cast<CheckedFileKind>(kind), p, editor_->TestVersion(), report);
    missingTestsList->SetItems(lines);
    missingTestsList->FitHorizontalExtent();
    // The cache and its bit are set only once the scan has returned. If it throws, the bit stays
    // clear and the next call scans again.
    cache = CacheText(lines);
    SetPageTag(unmatchedPage, PageTag(unmatchedPage) | bit);
  });
}

// Measures the caption the button has now, so the text must be set before this is called. The 20
// pixels are room beyond the text itself.
int MaterialManagerWindow::RadioCaptionWidth(const QRadioButton* radio) {
  return radio->fontMetrics().horizontalAdvance(radio->text()) + 20;
}

// Chooses what list B shows. The name-matched mode keeps its own caches for each kind, while the
// unused materials have a single cache under bit 1, whatever the kind.
void MaterialManagerWindow::ListUnmatchedMaterials() {
  if (nameMatchCheck->isChecked()) {
    ListNameMatchedMaterials();
    return;
  }
  if (PageTag(unmatchedPage) & 1)
    ShowUnusedMaterials();
  else
    ListUnusedMaterials();
}

// Scans for the materials no test uses and stores the whole result; the narrowing to the chosen
// tests happens in ShowUnusedMaterials. A new selection in list A therefore needs no new scan.
void MaterialManagerWindow::ListUnusedMaterials() {
  pageTabs->setEnabled(false);
  unusedMaterialsList->clear();
  RunPageScan("「テスト素材」フォルダを確認しています", [&](const auto& report) {
    UnusedMaterialsCache = CacheText(UnusedMaterials(host_.paths, report));
    SetPageTag(unmatchedPage, PageTag(unmatchedPage) | 1);
    ShowUnusedMaterials();
  });
}

// Needs UnusedMaterialsCache to be filled, that is bit 1 set or a call from ListUnusedMaterials.
// With nothing selected in list A the whole cache is shown.
void MaterialManagerWindow::ShowUnusedMaterials() {
  const std::vector<std::string> unused = CacheLines(UnusedMaterialsCache);
  const std::vector<int> chosen = missingTestsList->SelectedRows();
  if (chosen.empty()) {
    unusedMaterialsList->SetItems(unused);
    unusedMaterialsList->FitHorizontalExtent();
    return;
  }
  // The unused materials whose file name the chosen tests mention; one that
  // two tests name is listed twice.
  const int kind = std::clamp(unmatchedFolderCombo->currentIndex(), 0, 2);
  const DataPaths& p = host_.paths;
  const std::string folder = TestFolderOfKind(p, kind);
  std::vector<std::string> lines;
  for (int row : chosen) {
    const std::string text =
        ReadListedTest(kind, folder + "/" + FileSystemPath(missingTestsList->ItemText(row)));
    // An unreadable or empty test can name no material, so it adds nothing.
    if (text.empty()) continue;
    // The search below is a plain, case-sensitive look for the file name without its folder, so a
    // material is found even where the test writes another folder in front of it.
    const QString t = QString::fromStdString(text);
    for (const std::string& u : unused)
      if (t.contains(QString::fromStdString(FileNamePart(FileSystemPath(u))))) lines.push_back(u);
  }
  unusedMaterialsList->SetItems(lines);
  unusedMaterialsList->FitHorizontalExtent();
}

// Brings list B in line with the present selection in list A. The name-matched cache was built
// from an earlier selection and has to be dropped; the unused materials only need filtering again.
void MaterialManagerWindow::unusedUpdateButtonClick() {
  if (nameMatchCheck->isChecked()) {
    const int kind = std::clamp(unmatchedFolderCombo->currentIndex(), 0, 2);
    // Clears the bit of this kind alone: for kind 1 the mask is 2 << 1 = 4, and the caches of the
    // other kinds and of list A stay valid.
    SetPageTag(unmatchedPage, PageTag(unmatchedPage) & ~(2 << kind));
    ListNameMatchedMaterials();
  } else if (PageTag(unmatchedPage) & 1) {
    ShowUnusedMaterials();
  } else {
    ListUnusedMaterials();
  }
  FocusPageList(unusedMaterialsRadio);
}

void MaterialManagerWindow::nameMatchCheckClick() {
  const QString caption = btCorrectTest->text();
  if (nameMatchCheck->isChecked()) {
    unusedMaterialsRadio->setText(
        QStringLiteral("Ｂ.［Ａ.…］に記述されている素材ファイル名と，名前が同じ素材ファイル"));
    unusedMaterialsList->setToolTip(
        QStringLiteral(
            "保存されている素材ファイルのうち，［Ａ.…］で選択されている項目の本文に記述されている素材ファイル名と，名前は同じでフォルダ部分が異なる素材ファイルを表示します。右の［") +
        caption + QStringLiteral("］ﾎﾞﾀﾝで処理できます。"));
  } else {
    unusedMaterialsRadio->setText(QStringLiteral("Ｂ.どのテストでも使われていない素材ファイル"));
    unusedMaterialsList->setToolTip(
        QStringLiteral(
            "保存されている素材ファイルのうち，どのテストでも使われていない素材ファイルを表示します。項目を選択して（複数可），右の［") +
        caption + QStringLiteral("］ﾎﾞﾀﾝで処理できます。"));
  }
  // After the caption has been changed, because the width is measured from it.
  unusedMaterialsRadio->setMinimumWidth(RadioCaptionWidth(unusedMaterialsRadio));
  ListUnmatchedMaterials();
  FocusPageList(unusedMaterialsRadio);
}

// Lists the materials whose file name is mentioned in the chosen tests, whether or not another
// test uses them. The cached result belongs to the selection at the time of the scan: selecting
// other tests changes nothing here until unusedUpdateButtonClick clears the bit.
void MaterialManagerWindow::ListNameMatchedMaterials() {
  const int kind = std::clamp(unmatchedFolderCombo->currentIndex(), 0, 2);
  const int bit = 2 << kind;
  std::string& cache = UnmatchedListCache[static_cast<std::size_t>(kind)];
  if (PageTag(unmatchedPage) & bit) {
    unusedMaterialsList->SetItems(CacheLines(cache));
    return;
  }
  pageTabs->setEnabled(false);
  unusedMaterialsList->clear();
  RunPageScan("「テスト素材」フォルダを確認しています", [&](const auto& report) {
    const DataPaths& p = host_.paths;
    // Trailing slashes are removed so that base.size() + 1 below skips exactly the folder and one
    // separator: with base "/m", the file "/m/a/b.jpg" is cut at 3 and leaves "a/b.jpg".
    std::string base = p.MaterialsFolder;
    while (!base.empty() && base.back() == '/') base.pop_back();
    std::vector<std::string> materials;
    ListFilesRecursive(base, "jpg,bmp,mp3,wav,fri", materials, true);
    // With no test selected, every row of list A is searched.
    std::vector<int> chosen = missingTestsList->SelectedRows();
    if (chosen.empty())
      for (int i = 0; i < missingTestsList->count(); ++i) chosen.push_back(i);
    const std::string folder = TestFolderOfKind(p, kind);
    std::vector<std::string> lines;
    int done = 0;
    for (int row : chosen) {
      const std::string text =
          ReadListedTest(kind, folder + "/" + FileSystemPath(missingTestsList->ItemText(row)));
      if (text.empty()) continue;
      const QString t = QString::fromStdString(text);
      // Walks from the end because a match is erased, which moves only the entries already
      // visited. The decrement inside the condition lets the unsigned index end after 0: three
      // materials are visited as 2, 1, 0.
      for (std::size_t k = materials.size(); k-- > 0;) {
        if (!t.contains(QString::fromStdString(FileNamePart(materials[k])))) continue;
        lines.push_back(ShownPath(materials[k].substr(base.size() + 1)));
        // A material leaves the candidates with its first match, so it is listed once even if
        // several tests name it, unlike in ShowUnusedMaterials.
        materials.erase(materials.begin() + static_cast<std::ptrdiff_t>(k));
      }
      report(++done, static_cast<int>(chosen.size()));
    }
    unusedMaterialsList->SetItems(lines);
    unusedMaterialsList->FitHorizontalExtent();
    cache = CacheText(lines);
    SetPageTag(unmatchedPage, PageTag(unmatchedPage) | bit);
  });
}

// One button serves two pages; on other pages it does nothing.
void MaterialManagerWindow::btCorrectTestClick() {
  if (pageTabs->currentWidget() == testCheckPage)
    CorrectCheckedTest();
  else if (pageTabs->currentWidget() == unmatchedPage)
    CorrectUnmatchedTests();
}

void MaterialManagerWindow::unmatchedFolderComboChange() {
  // List A has to come first: list B reads the rows of list A and looks for them in the folder of
  // the new kind, so old rows would be joined to the wrong folder.
  ListTestsWithMissingMaterials();
  ListUnmatchedMaterials();
  // The dialog exists only after the first use of btForceOpen. A name left from the previous
  // kind's folder is not offered again.
  if (openDialog_) openDialog_->FileName.clear();
  FocusPageList(missingTestsRadio);
}

// Adds files picked by hand to list A, whether or not the scan found them. They go into the list
// only and not into its cache, so filling the list from the cache does not bring them back.
void MaterialManagerWindow::btForceOpenClick() {
  const int kind = std::clamp(unmatchedFolderCombo->currentIndex(), 0, 2);
  const DataPaths& p = host_.paths;
  std::string folder = TestFolderOfKind(p, kind);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Created once and owned by this window through its parent; the title and the folder are set at
  // each opening because the kind may have changed.
  if (!openDialog_) {
    openDialog_ = new OpenFileDialog(this);
    openDialog_->setObjectName(QStringLiteral("MyOpenDialog1"));
    openDialog_->Filter = "テキストファイル (*.txt)|*.txt|すべてのファイル (*.*)|*.*";
    openDialog_->AllowMultiSelect = true;
  }
  openDialog_->Title = unmatchedFolderCombo->currentText().toStdString() + "を追加";
  openDialog_->InitialDir = folder + "/";
  if (!openDialog_->Execute()) return;
  // Rows hold paths relative to the kind's folder, since the readers put that folder in front
  // again. A file from elsewhere gets a path that climbs out: "/u/a.txt" seen from "/t" is
  // "../u/a.txt".
  const QDir base(Q(folder));
  for (const std::string& file : openDialog_->Files) {
    const std::string line = ShownPath(base.relativeFilePath(Q(file)).toStdString());
    missingTestsList->addItem(Q(line));
    // Selected at once, so that the added test is ready for the correction.
    missingTestsList->SetSelected(missingTestsList->count() - 1, true);
  }
  missingTestsList->FitHorizontalExtent();
  if (missingTestsList->count() > 0)
    missingTestsList->scrollToItem(missingTestsList->item(missingTestsList->count() - 1));
  FocusPageList(missingTestsRadio);
}

namespace {

// The text of a test held on the lock stack for a correction: the live
// text of the editor when it is the test being edited, else the locked file
// (plain for a scratch page); with the creator class a write needs.
std::string LockedTestContent(MaterialEditorLink& editor, const std::string& path, int kind,
                              int& creatorClass, bool& inEditor) {
  inEditor = SameNameText(path, editor.TestFilePath());
  creatorClass = 0;
  if (inEditor) {
    creatorClass = GetTestCreatorClass(editor.PropertyText());
    // Puts the live text together as one head line, CR LF and the page text. WriteCorrectedTest
    // depends on this shape when it takes the page text out again.
    return editor.PropertyText() + ":" + editor.CountsText() + "\r\n" + editor.TestPageText();
  }
  if (kind == 2) return ReadLockedRaw();
  std::string content = ReadLockedCrypt();
  // Taken straight after the read, before another test is read. For kind 2 the class stays 0, and
  // the raw write does not use it.
  creatorClass = CryptCreatorClass;
  return content;
}

// Writes a corrected test back to the top of the lock stack, and its body
// to the editor's page when it is the test being edited.
bool WriteCorrectedTest(MaterialEditorLink& editor, const std::string& content, int kind, int creatorClass,
                        bool inEditor) {
  const bool written =
      kind == 2 ? WriteLockedRaw(content) : WriteLockedCrypt(content, CryptForm::Test, creatorClass);
  // The editor's page follows only after a successful write, so a failed one leaves the page as it
  // was.
  if (written && inEditor) {
    // The page text starts after the first CR LF: in "h:c\r\nQ1" it is found at 3, and the text
    // from 5 on is "Q1". Without a CR LF the page becomes empty.
    const std::size_t body = content.find("\r\n");
    editor.SetTestPageText(body == std::string::npos ? std::string() : content.substr(body + 2));
  }
  return written;
}

}  // namespace

// Tries each selected material of list B on each selected test of list A. A test is locked,
// corrected in memory for all the materials, written once and unlocked, and the names that changed
// are collected for the undo.
void MaterialManagerWindow::CorrectUnmatchedTests() {
  const std::vector<int> tests = missingTestsList->SelectedRows();
  const std::vector<int> materials = unusedMaterialsList->SelectedRows();
  if (tests.empty() || materials.empty()) {
    ShowMessage(MsgKind::Warning,
                !materials.empty() ? "「Ａ.…」で，素材ファイル名の記述を修正するテストを選択して下さい。"
                                   : "「Ｂ.…」で，対応させる素材ファイルを選択して下さい。",
                MsgButtons::Ok, Beep::Information);
    return;
  }
  if (!AskYesNo(
          "［Ａ.…］の本文の記述を修正します。いいですか。\r\n\r\n※［Ａ.…］の本文に記述されている素材ファイル名（名前部分だけ。フォルダ部分は含まない。）と，\r\n同じ名前の素材ファイルが［Ｂ.…］で選択されている場合に，両者が対応するように修正します。\r\n\r\n※記述されている素材ファイル名を１つずつ確認しながら修正したいときや，\r\n記述されている素材ファイル名と，対応する素材ファイルの名前が異なるときは，\r\n［" +
          pageTabs->tabText(1).trimmed().toStdString() + "］ページで修正することができます。"))
    return;
  // Cleared only after the question has been answered with yes, so backing out keeps the undo of
  // an earlier correction.
  UndoSources.clear();
  UndoTargets.clear();
  CorrectedTests.clear();
  // One flag for each row of list B, indexed by row and not by position in the selection. It keeps
  // a material that corrects several tests from entering the undo lists more than once.
  std::vector<bool> recorded(static_cast<std::size_t>(unusedMaterialsList->count()), false);
  const int kind = std::clamp(unmatchedFolderCombo->currentIndex(), 0, 2);
  const DataPaths& p = host_.paths;
  const std::string folder = TestFolderOfKind(p, kind);
  std::string changedLines;
  for (int row : tests) {
    const std::string line = missingTestsList->ItemText(row);
    const std::string path = folder + "/" + FileSystemPath(line);
    // A test that cannot be locked is passed over and keeps its selection.
    if (!PushLockedFile(path)) continue;
    bool changed = false;
    try {
      // The test open in the editor is corrected in its live text.
      bool inEditor = false;
      int creatorClass = 0;
      std::string content = LockedTestContent(*editor_, path, kind, creatorClass, inEditor);
      for (int m : materials) {
        const std::string material =
            p.MaterialsFolder + "/" + FileSystemPath(unusedMaterialsList->ItemText(m));
        std::vector<std::string> oldNames;
        // Works on the same content for every material, so the corrections add up before the
        // single write.
        if (!CorrectUnmatchedMaterialText(content, material, p, &oldNames)) continue;
        changed = true;
        // UndoSources and UndoTargets are parallel: entry i of one belongs to entry i of the
        // other, so both grow together. A material without an old name stays unrecorded, and a
        // later test can still supply one.
        if (!recorded[static_cast<std::size_t>(m)] && !oldNames.empty()) {
          recorded[static_cast<std::size_t>(m)] = true;
          UndoSources.push_back(p.MaterialsFolder + "/" + FileSystemPath(oldNames.front()));
          UndoTargets.push_back(material);
        }
      }
      if (changed) {
        if (WriteCorrectedTest(*editor_, content, kind, creatorClass, inEditor)) {
          changedLines += line + "\r\n";
          CorrectedTests.push_back(path);
        } else {
          changed = false;
        }
      }
    } catch (...) {
      // The lock stack must be balanced on this way out too, or this file would stay on top of it.
      PopLockedFile(path);
      throw;
    }
    PopLockedFile(path);
    // Also reached when the write failed, as changed was set back to false; the test then counts
    // as not corrected.
    if (!changed) missingTestsList->SetSelected(row, false);
  }
  if (CorrectedTests.empty()) {
    // The undo lists were emptied above, so an undo armed earlier has nothing left to work on.
    DisarmUndo();
    ShowMessage(MsgKind::Information, "修正したテストはありません。", MsgButtons::Ok, Beep::Information);
    return;
  }
  // The names now stand outside the parcel folder, whatever an earlier
  // correction inside it left in these flags.
  SourceInParcelFolder = TargetInParcelFolder = false;
  UndoKind = 10;
  btUndo->setEnabled(true);
  UndoPage = unmatchedPage;
  SaveViewState();
  // Yes clears the whole tag, so the lists of all kinds and the unused materials are scanned again
  // when next needed. With No, the calls below show the cached lists wherever their bits are still
  // set.
  if (ShowMessage(
          MsgKind::Information,
          "次のテストの素材ファイル名の記述を修正しました。\r\n\r\nこのページを更新しますか。\r\n\r\n" +
              changedLines,
          MsgButtons::YesNo, Beep::Information) == MsgResult::Yes)
    SetPageTag(unmatchedPage, 0);
  ListTestsWithMissingMaterials();
  ListUnmatchedMaterials();
}

// Corrects the one focused test of the check page with the pairs set in the dialog. Unlike
// CorrectUnmatchedTests, the old and the new file name may differ.
void MaterialManagerWindow::CorrectCheckedTest() {
  const int row = checkTestList->FocusedRow();
  if (row < 0) return;
  const std::string path = checkTestList->Directory() + "/" + checkTestList->ItemText(row);
  const int kind = CheckFolderKind();
  const DataPaths& p = host_.paths;
  const std::string base = TestFolderOfKind(p, kind);
  // The missing names of the shown test with their kind's folder.
  std::vector<std::string> missing;
  const std::string mark = kMaterialMissing;
  // Each info text is a comma list with the folder in item 1 and the material names from item 2
  // on; a text with fewer than two items has no folder and is skipped.
  for (std::size_t i = 0; i < 3; ++i) {
    if (MaterialInfoTexts[i].empty()) continue;
    const std::vector<std::string> items = SplitCommaText(MaterialInfoTexts[i]);
    if (items.size() < 2) continue;
    // Only the last part of the folder is kept, and the mark moves in front of it. With folder
    // "x\pic", a marked "a.jpg" becomes the mark followed by "pic\a.jpg"; a folder without a
    // backslash is used whole.
    const std::string& folder = items[1];
    const std::string kindFolder =
        folder.substr(folder.rfind('\\') == std::string::npos ? 0 : folder.rfind('\\') + 1);
    for (std::size_t k = 2; k < items.size(); ++k)
      if (items[k].rfind(mark, 0) == 0)
        missing.push_back(mark + kindFolder + "\\" + items[k].substr(mark.size()));
  }
  if (missing.empty()) {
    ShowMessage(MsgKind::Information, "修正する素材ファイル名の記述はありません。", MsgButtons::Ok,
                Beep::Information);
    return;
  }
  TestMaterialFixDialog dialog(p, this);
  dialog.ProgressHook = ProgressHook;
  dialog.mainKeyUp = host_.mainKeyUp;
  dialog.showHelp = [this] {
    if (host_.showHelp) host_.showHelp(128);
  };
  dialog.Prepare(ScreenPath(QDir(Q(base)).relativeFilePath(Q(path)).toStdString()), missing);
  // A hook, when set, stands in for the modal dialog and returns its result code.
  const int result = CorrectTestHook() ? CorrectTestHook()(dialog) : dialog.exec();
  if (result != QDialog::Accepted) return;

  // Locked only after the dialog is accepted, so the file is not held while the user is choosing.
  if (!PushLockedFile(path)) return;
  // Collected locally and copied to the undo members after the write, so a failed write or an
  // exception leaves the earlier undo as it was.
  std::vector<std::string> sources, targets;
  try {
    bool inEditor = false;
    int creatorClass = 0;
    std::string content = LockedTestContent(*editor_, path, kind, creatorClass, inEditor);
    for (int i = 0; i < dialog.missingNamesList->count(); ++i) {
      const std::string line = dialog.missingNamesList->ItemText(i);
      const std::string material = CorrectLineMaterial(line);
      // A line with no material assigned to it is left as it stands in the test.
      if (material.empty()) continue;
      // Both paths with their kind's folder below テスト素材; each written
      // name is replaced as a whole name.
      const std::string oldPath = p.MaterialsFolder + "/" + FileSystemPath(CorrectLineName(line));
      const std::string newPath = p.MaterialsFolder + "/" + FileSystemPath(material);
      CorrectMaterialText(content, {{oldPath, newPath}}, p, false, false);
      sources.push_back(oldPath);
      targets.push_back(newPath);
    }
    if (!WriteCorrectedTest(*editor_, content, kind, creatorClass, inEditor)) {
      PopLockedFile(path);
      return;
    }
  } catch (...) {
    PopLockedFile(path);
    throw;
  }
  PopLockedFile(path);
  // From here on the correction is on disk and the lock is released; now the undo state is
  // replaced as a whole, with this test as the only corrected one.
  UndoSources = sources;
  UndoTargets = targets;
  CorrectedTests = {path};
  // The names stand outside the parcel folder (see the unmatchedPage correction).
  SourceInParcelFolder = TargetInParcelFolder = false;
  UndoKind = 10;
  btUndo->setEnabled(true);
  UndoPage = testCheckPage;
  SaveViewState();
  checkTestList->setFocus();
  // Reads the page's information anew, as the names shown for this test were those before the
  // correction.
  ShowTestCheckInfo();
  ShowMessage(MsgKind::Information, "テスト素材の記述を修正しました。", MsgButtons::Ok, Beep::Information);
}

}  // namespace pm
