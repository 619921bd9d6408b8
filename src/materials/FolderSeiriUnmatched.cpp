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

#include "foundation/datastore/DataFileStore.h"
#include "materials/FolderPanes.h"
#include "materials/MaterialNames.h"
#include "materials/TFormFolderSeiri.h"
#include "materials/TestMaterialCount.h"

namespace pm {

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
  SetPageTag(ts2, PageTag(ts2) | bit);
  progress({});
  pc1->setEnabled(true);
}

namespace {

std::vector<std::string> CacheLines(const std::string& cache) {
  std::vector<std::string> lines;
  for (const QString& l : QString::fromStdString(cache).split(u'\n', Qt::SkipEmptyParts))
    lines.push_back(l.toStdString());
  return lines;
}

}  // namespace

void TFormFolderSeiri::ListUnmatchedMaterials() {
  // TODO(pelmora): the name-matched mode of cb2B (ListNameMatchedMaterials).
  if (cb2B->isChecked()) return;
  if (PageTag(ts2) & 1)
    ShowUnusedMaterials();
  else
    ListUnusedMaterials();
}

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

void TFormFolderSeiri::bt2BClick() {
  if (!cb2B->isChecked()) {
    if (PageTag(ts2) & 1)
      ShowUnusedMaterials();
    else
      ListUnusedMaterials();
  }
  FocusPageList(rb2B);
}

}  // namespace pm
