// The page of unmatched materials " 未対応素材 ": list A, the tests of the
// chosen folder kind that name a material which does not exist, and list B,
// the materials no test uses (all of them, or those the chosen tests name by
// their file name).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "markup/TestCode.h"
#include "materials/FolderPanes.h"
#include "materials/MaterialNames.h"
#include "materials/TFormFolderSeiri.h"
#include "materials/TestMaterialCount.h"

namespace pm {

// Fills list A for the folder kind chosen in cob2 and fits the captions and tooltips to it. A kind
// is scanned once: the result goes into UnmatchedListCache slots 3 to 5, and a bit in the page tag
// of ts2 marks the slot as valid, so later calls only redraw it.
void TFormFolderSeiri::ListTestsWithMissingMaterials() {
  const int kind = std::clamp(cob2->currentIndex(), 0, 2);
  static const char* const words[] = {"テスト", "作りかけテスト", "ちょい置き"};
  const QString word = QString::fromUtf8(words[kind]);
  rb2Test->setText(QStringLiteral("Ａ.素材ファイルが見つからない") + word);
  rb2Test->adjustSize();
  lbox2Test->setToolTip(
      QStringLiteral("素材ファイルが見つからない（記述されている素材ファイル名が，保存されている素材フ"
                     "ァイルと対応していない）") +
      word + QStringLiteral("の一覧です。項目を選択して（複数可），右の［") + btCorrectTest->text() +
      QStringLiteral("］ﾎﾞﾀﾝで処理できます。"));
  btForceOpen->setToolTip(
      kind == 2 ? QStringLiteral("ちょい置きするファイルを手動で選択して，Ａ.の一覧に追加します。")
                : word + QStringLiteral("を手動で選択して，Ａ.の一覧に追加します。"));
  // The tag of ts2 has one validity bit per list: 1 for the unused materials, 2, 4 and 8 for the
  // name-matched lists of kinds 0 to 2, and 0x10, 0x20 and 0x40 for the lists here. Kind 1 gives
  // bit 0x20 and slot 4.
  const int bit = 0x10 << kind;
  std::string& cache = UnmatchedListCache[static_cast<std::size_t>(3 + kind)];
  if (PageTag(ts2) & bit) {
    std::vector<std::string> lines;
    for (const QString& l : QString::fromStdString(cache).split(u'\n', Qt::SkipEmptyParts))
      lines.push_back(l.toStdString());
    lbox2Test->SetItems(lines);
    return;
  }
  const DataPaths& p = host_.paths;
  const std::string folder = kind == 0 ? p.TestsFolder : kind == 1 ? p.WorkInProgressFolder : p.ScratchFolder;
  // The progress callback pumps the event loop, so the tabs are disabled during the scan;
  // otherwise a click could start a second scan inside this one. The exception path has to enable
  // them again too.
  pc1->setEnabled(false);
  lbox2Test->clear();
  auto progress = [this](const std::string& text) {
    if (ProgressHook) ProgressHook(text);
  };
  const std::string title = "「" + std::string(words[kind]) + "」フォルダを確認しています";
  progress(title);
  std::vector<std::string> lines;
  try {
    lines = TestsWithMissingMaterials(
        folder, static_cast<CheckedFileKind>(kind), p, editor_->TestVersion(), [&](int done, int total) {
          progress(title + " " + std::to_string(done) + "/" + std::to_string(total));
          QApplication::processEvents();
        });
  } catch (...) {
    progress({});
    pc1->setEnabled(true);
    throw;
  }
  lbox2Test->SetItems(lines);
  lbox2Test->FitHorizontalExtent();
  cache.clear();
  for (const std::string& l : lines) cache += l + "\n";
  // Set only once the cache is filled, so a scan that throws leaves the list marked as not yet
  // built.
  SetPageTag(ts2, PageTag(ts2) | bit);
  progress({});
  pc1->setEnabled(true);
}

namespace {

// Splits a cache string back into its lines. The caches end each entry with "\n", and skipping
// empty parts drops the piece after the last one: "a\nb\n" gives two lines, an empty cache none.
std::vector<std::string> CacheLines(const std::string& cache) {
  std::vector<std::string> lines;
  for (const QString& l : QString::fromStdString(cache).split(u'\n', Qt::SkipEmptyParts))
    lines.push_back(l.toStdString());
  return lines;
}

}  // namespace

// Routes list B by cb2B: checked shows the materials matched by name, unchecked the unused ones,
// which are scanned for only while tag bit 1 is clear.
void TFormFolderSeiri::ListUnmatchedMaterials() {
  if (cb2B->isChecked()) {
    ListNameMatchedMaterials();
    return;
  }
  if (PageTag(ts2) & 1)
    ShowUnusedMaterials();
  else
    ListUnusedMaterials();
}

// Scans for the unused materials, caches the complete result and leaves the display to
// ShowUnusedMaterials. The selection in list A plays no part in the cache, so one scan serves all
// three folder kinds.
void TFormFolderSeiri::ListUnusedMaterials() {
  pc1->setEnabled(false);
  lbox2B->clear();
  auto progress = [this](const std::string& text) {
    if (ProgressHook) ProgressHook(text);
  };
  const std::string title = "「テスト素材」フォルダを確認しています";
  progress(title);
  std::vector<std::string> unused;
  try {
    unused = UnusedMaterials(host_.paths, [&](int done, int total) {
      progress(title + " " + std::to_string(done) + "/" + std::to_string(total));
      QApplication::processEvents();
    });
  } catch (...) {
    progress({});
    pc1->setEnabled(true);
    throw;
  }
  UnusedMaterialsCache.clear();
  for (const std::string& u : unused) UnusedMaterialsCache += u + "\n";
  SetPageTag(ts2, PageTag(ts2) | 1);
  ShowUnusedMaterials();
  progress({});
  pc1->setEnabled(true);
}

// Shows list B from UnusedMaterialsCache without scanning the material folder. With no test
// selected in list A the whole cache appears; otherwise the selected tests are read again on each
// call, so the result follows the selection.
void TFormFolderSeiri::ShowUnusedMaterials() {
  const std::vector<std::string> unused = CacheLines(UnusedMaterialsCache);
  const std::vector<int> chosen = lbox2Test->SelectedRows();
  if (chosen.empty()) {
    lbox2B->SetItems(unused);
    lbox2B->FitHorizontalExtent();
    return;
  }
  // The unused materials whose file name the chosen tests mention; one that
  // two tests name is listed twice.
  const int kind = std::clamp(cob2->currentIndex(), 0, 2);
  const DataPaths& p = host_.paths;
  const std::string folder = kind == 0 ? p.TestsFolder : kind == 1 ? p.WorkInProgressFolder : p.ScratchFolder;
  std::vector<std::string> lines;
  for (int row : chosen) {
    const std::string path = folder + "/" + FileSystemPath(lbox2Test->ItemText(row));
    std::string text;
    // Kind 2 files are read as plain text, the other kinds through ReadCryptFile. If ReadTextFile
    // throws, text stays empty and the file is skipped, so one unreadable file does not end the
    // listing.
    if (kind == 2) {
      try {
        text = ReadTextFile(path);
      } catch (const std::exception&) {
      }
    } else {
      text = ReadCryptFile(path);
    }
    if (text.empty()) continue;
    const QString t = QString::fromStdString(text);
    for (const std::string& u : unused)
      if (t.contains(QString::fromStdString(FileNamePart(FileSystemPath(u))))) lines.push_back(u);
  }
  lbox2B->SetItems(lines);
  lbox2B->FitHorizontalExtent();
}

// Refreshes list B for the present selection. The name-matched list was built from the tests
// selected at that time, so its bit is cleared first to force a new search; the unused list needs
// no rescan, because ShowUnusedMaterials applies the selection to the cache.
void TFormFolderSeiri::bt2BClick() {
  if (cb2B->isChecked()) {
    const int kind = std::clamp(cob2->currentIndex(), 0, 2);
    SetPageTag(ts2, PageTag(ts2) & ~(2 << kind));
    ListNameMatchedMaterials();
  } else if (PageTag(ts2) & 1) {
    ShowUnusedMaterials();
  } else {
    ListUnusedMaterials();
  }
  FocusPageList(rb2B);
}

void TFormFolderSeiri::cb2BClick() {
  const QString caption = btCorrectTest->text();
  if (cb2B->isChecked()) {
    rb2B->setText(QStringLiteral("Ｂ.［Ａ.…］に記述されている素材ファイル名と，名前が同じ素材ファイル"));
    lbox2B->setToolTip(
        QStringLiteral("保存されている素材ファイルのうち，［Ａ.…］で選択されている項目の本文に記述されて"
                       "いる素材ファイル名と，名前は同じでフォルダ部分が異なる素材ファイルを表示します。"
                       "右の［") +
        caption + QStringLiteral("］ﾎﾞﾀﾝで処理できます。"));
  } else {
    rb2B->setText(QStringLiteral("Ｂ.どのテストでも使われていない素材ファイル"));
    lbox2B->setToolTip(
        QStringLiteral("保存されている素材ファイルのうち，どのテストでも使われていない素材ファイルを表示"
                       "します。項目を選択して（複数可），右の［") +
        caption + QStringLiteral("］ﾎﾞﾀﾝで処理できます。"));
  }
  rb2B->adjustSize();
  ListUnmatchedMaterials();
  FocusPageList(rb2B);
}

// Builds list B from the material files whose name the tests of list A mention, whatever folder
// they lie in, and caches it per kind in slots 0 to 2. A cached list ignores later changes of the
// selection until its bit is cleared, as bt2BClick does.
void TFormFolderSeiri::ListNameMatchedMaterials() {
  const int kind = std::clamp(cob2->currentIndex(), 0, 2);
  const int bit = 2 << kind;
  std::string& cache = UnmatchedListCache[static_cast<std::size_t>(kind)];
  if (PageTag(ts2) & bit) {
    lbox2B->SetItems(CacheLines(cache));
    return;
  }
  pc1->setEnabled(false);
  lbox2B->clear();
  auto progress = [this](const std::string& text) {
    if (ProgressHook) ProgressHook(text);
  };
  const std::string title = "「テスト素材」フォルダを確認しています";
  progress(title);
  std::vector<std::string> lines;
  try {
    const DataPaths& p = host_.paths;
    // Trailing slashes go so that exactly one separator follows base, which the substr below
    // relies on. With base "/d/m", cutting 5 characters from "/d/m/x/a.jpg" leaves "x/a.jpg".
    std::string base = p.MaterialsFolder;
    while (!base.empty() && base.back() == '/') base.pop_back();
    std::vector<std::string> materials;
    ListFilesRecursive(base, "jpg,bmp,mp3,wav,fri", materials, true);
    std::vector<int> chosen = lbox2Test->SelectedRows();
    // Without a selection all tests of list A are searched.
    if (chosen.empty())
      for (int i = 0; i < lbox2Test->count(); ++i) chosen.push_back(i);
    const std::string folder = kind == 0   ? p.TestsFolder
                               : kind == 1 ? p.WorkInProgressFolder
                                           : p.ScratchFolder;
    int done = 0;
    for (int row : chosen) {
      const std::string path = folder + "/" + FileSystemPath(lbox2Test->ItemText(row));
      std::string text;
      if (kind == 2) {
        try {
          text = ReadTextFile(path);
        } catch (const std::exception&) {
        }
      } else {
        text = ReadCryptFile(path);
      }
      if (text.empty()) continue;
      const QString t = QString::fromStdString(text);
      // Runs from the last index down because a match is erased: the elements that move forward
      // have already been tested. Erasing also means that a material named by two tests is listed
      // once.
      for (std::size_t k = materials.size(); k-- > 0;) {
        if (!t.contains(QString::fromStdString(FileNamePart(materials[k])))) continue;
        lines.push_back(ShownPath(materials[k].substr(base.size() + 1)));
        materials.erase(materials.begin() + static_cast<std::ptrdiff_t>(k));
      }
      progress(title + " " + std::to_string(++done) + "/" + std::to_string(chosen.size()));
      QApplication::processEvents();
    }
  } catch (...) {
    progress({});
    pc1->setEnabled(true);
    throw;
  }
  lbox2B->SetItems(lines);
  lbox2B->FitHorizontalExtent();
  cache.clear();
  for (const std::string& l : lines) cache += l + "\n";
  SetPageTag(ts2, PageTag(ts2) | bit);
  progress({});
  pc1->setEnabled(true);
}

void TFormFolderSeiri::btCorrectTestClick() {
  // TODO(pelmora): on tsK the one-test correction TFormCorrectTest
  // (CorrectCheckedTest).
  if (pc1->currentWidget() == ts2) CorrectUnmatchedTests();
}

// Rewrites the selected tests of list A so that their material names point to the selected files
// of list B with the same name. Each test is locked, corrected in memory for one chosen material
// after the other, written at most once and unlocked. The undo lists are collected on the way, and
// both lists are refreshed at the end.
void TFormFolderSeiri::CorrectUnmatchedTests() {
  const std::vector<int> tests = lbox2Test->SelectedRows();
  const std::vector<int> materials = lbox2B->SelectedRows();
  if (tests.empty() || materials.empty()) {
    ShowMessage(MsgKind::Warning,
                !materials.empty() ? "「Ａ.…」で，素材ファイル名の記述を修正するテストを選択して下さい。"
                                   : "「Ｂ.…」で，対応させる素材ファイルを選択して下さい。",
                MsgButtons::Ok, Beep::Information);
    return;
  }
  if (!AskYesNo(
          "［Ａ.…］の本文の記述を修正します。いいですか。\r\n\r\n※［Ａ.…］の本文に記述されている素材ファイ"
          "ル名（名前部分だけ。フォルダ部分は含まない。）と，\r\n同じ名前の素材ファイルが［Ｂ.…］で選択されて"
          "いる場合に，両者が対応するように修正します。\r\n\r\n※記述されている素材ファイル名を１つずつ確認し"
          "ながら修正したいときや，\r\n記述されている素材ファイル名と，対応する素材ファイルの名前が異なるとき"
          "は，\r\n［" +
          pc1->tabText(1).trimmed().toStdString() + "］ページで修正することができます。"))
    return;
  // Cleared only after the confirmation, so answering no leaves the undo lists of an earlier
  // correction as they were.
  UndoSources.clear();
  UndoTargets.clear();
  CorrectedTests.clear();
  // Indexed by the row in list B, hence as long as that list. A material may correct several tests
  // but gets one undo pair, from the first test that yields an old name.
  std::vector<bool> recorded(static_cast<std::size_t>(lbox2B->count()), false);
  const int kind = std::clamp(cob2->currentIndex(), 0, 2);
  const DataPaths& p = host_.paths;
  const std::string folder = kind == 0 ? p.TestsFolder : kind == 1 ? p.WorkInProgressFolder : p.ScratchFolder;
  std::string changedLines;
  for (int row : tests) {
    const std::string line = lbox2Test->ItemText(row);
    const std::string path = folder + "/" + FileSystemPath(line);
    if (!PushLockedFile(path)) continue;
    bool changed = false;
    // The lock is held from here, so the catch below must release it before passing the exception
    // on.
    try {
      // The test open in the editor is corrected in its live text.
      const bool inEditor = SameNameText(path, editor_->TestFilePath());
      std::string content;
      int creatorClass = 0;
      if (inEditor) {
        // Rebuilds the file layout from the editor: a header line of properties, ":" and counts,
        // then "\r\n" and the page text. After the write, the part up to the first "\r\n" is cut
        // off again, since only the page goes back.
        content = editor_->PropertyText() + ":" + editor_->CountsText() + "\r\n" + editor_->TestPageText();
        creatorClass = GetTestCreatorClass(editor_->PropertyText());
      } else if (kind == 2) {
        content = ReadLockedRaw();
      } else {
        content = ReadLockedCrypt();
        creatorClass = CryptCreatorClass;
      }
      for (int m : materials) {
        const std::string material = p.MaterialsFolder + "/" + FileSystemPath(lbox2B->ItemText(m));
        std::vector<std::string> oldNames;
        if (!CorrectUnmatchedMaterialText(content, material, p, &oldNames)) continue;
        changed = true;
        if (!recorded[static_cast<std::size_t>(m)] && !oldNames.empty()) {
          recorded[static_cast<std::size_t>(m)] = true;
          UndoSources.push_back(p.MaterialsFolder + "/" + FileSystemPath(oldNames.front()));
          UndoTargets.push_back(material);
        }
      }
      if (changed) {
        const bool written =
            kind == 2 ? WriteLockedRaw(content) : WriteLockedCrypt(content, CryptForm::Test, creatorClass);
        // CorrectedTests and the live text change only after a successful write. A failed write
        // counts as unchanged, and the test then loses its selection below.
        if (written) {
          changedLines += line + "\r\n";
          CorrectedTests.push_back(path);
          if (inEditor) {
            const std::size_t body = content.find("\r\n");
            editor_->SetTestPageText(body == std::string::npos ? std::string() : content.substr(body + 2));
          }
        } else {
          changed = false;
        }
      }
    } catch (...) {
      PopLockedFile(path);
      throw;
    }
    PopLockedFile(path);
    if (!changed) lbox2Test->SetSelected(row, false);
  }
  if (CorrectedTests.empty()) {
    DisarmUndo();
    ShowMessage(MsgKind::Information, "修正したテストはありません。", MsgButtons::Ok, Beep::Information);
    return;
  }
  // The names now stand outside the parcel folder, whatever an earlier
  // correction inside it left in these flags.
  SourceInParcelFolder = TargetInParcelFolder = false;
  UndoKind = 10;
  btUndo->setEnabled(true);
  UndoPage = ts2;
  SaveViewState();
  // Yes sets the tag to 0, which invalidates all caches, so the lists are scanned anew. After no,
  // lists still marked valid are redrawn from their caches, and list A keeps showing the corrected
  // tests.
  if (ShowMessage(
          MsgKind::Information,
          "次のテストの素材ファイル名の記述を修正しました。\r\n\r\nこのページを更新しますか。\r\n\r\n" +
              changedLines,
          MsgButtons::YesNo, Beep::Information) == MsgResult::Yes)
    SetPageTag(ts2, 0);
  ListTestsWithMissingMaterials();
  ListUnmatchedMaterials();
}

}  // namespace pm
