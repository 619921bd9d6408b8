// The page of unmatched materials " 未対応素材 ": list A, the tests of the
// chosen folder kind that name a material which does not exist.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "materials/FolderPanes.h"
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

}  // namespace pm
