// The test check page " テスト確認 ": the folder kind, the information area of
// the chosen test, work-in-progress test or scratch page with its materials
// found or missing, the list of one kind's entries, and opening the file in
// the editor.
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "foundation/text/QtText.h"
#include "materials/FolderPanes.h"
#include "materials/ManagerHelpers.h"
#include "materials/MaterialGlyphs.h"
#include "materials/MaterialManagerWindow.h"
#include "materials/MaterialNames.h"
#include "testrun/FileTime.h"
#include "testrun/RecordFile.h"

namespace pm {

namespace {

// Background of the information panel while the checked file has missing materials.
const QColor kMissingColour(255, 160, 160);  // $A0A0FF

// A plain widget does not paint its palette's Window colour by itself, hence the auto fill.
void SetAreaColour(QWidget* area, const QColor& colour) {
  QPalette pal = area->palette();
  pal.setColor(QPalette::Window, colour);
  area->setPalette(pal);
  area->setAutoFillBackground(true);
}

// Asks the palette at each call, so a changed application palette is picked up, and nothing is
// read before QApplication exists.
QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }

// The label's caption with its button placed 10 pixels right of the text.
void PlaceCheckButton(QLabel* label, QPushButton* button) {
  // The button's position depends on the label's width, so the label is fitted to its current text
  // first.
  label->adjustSize();
  button->move(label->x() + label->width() + 10, label->y() + (label->height() - button->height()) / 2);
  button->show();
}

}  // namespace

// 0 is a test, 1 a work-in-progress test, 2 a scratch page. A combo box without a selection
// reports -1, which becomes 0.
int MaterialManagerWindow::CheckFolderKind() const { return std::clamp(cobShowInfo->currentIndex(), 0, 2); }

// Moves the whole page over to another folder kind: the folder list's root, the edit button's
// picture and the wording of the captions, then the root folder is opened and the old test's
// information cleared.
void MaterialManagerWindow::cobShowInfoChange() {
  const DataPaths& p = host_.paths;
  const int kind = CheckFolderKind();
  const std::string root = TestFolderOfKind(p, kind);
  checkFolderList->SetRootDirectory(root);
  bbTestEdit->setIcon(MaterialGlyph(kind == 0   ? MaterialGlyphKind::EditTest
                                    : kind == 1 ? MaterialGlyphKind::EditDraftTest
                                                : MaterialGlyphKind::EditScratchPage));
  const QString word = kind == 0   ? QStringLiteral("テスト")
                       : kind == 1 ? QStringLiteral("作りかけ")
                                   : QStringLiteral("ちょい置き");
  rbTest->setText(word);
  testInfoCaption->setText(QStringLiteral("%1の情報").arg(word));
  bbTestEdit->setText(QStringLiteral("この%1を開く").arg(word));
  const QString hint =
      QStringLiteral("「") + cobShowInfo->currentText() +
      QStringLiteral(
          "」フォルダにあるフォルダの一覧です。フォルダを選択すると，そのフォルダにあるテストを，テスト一覧に表示します。");
  checkFolderList->setToolTip(hint);
  checkFolderList->setStatusTip(hint);
  checkFolderList->OpenFolder(root);
  // Has to follow SetRootDirectory and OpenFolder, because the folder label is worked out from the
  // list's root and current folder.
  ClearTestCheckInfo(true);
  checkFolderList->setFocus();
}

void MaterialManagerWindow::checkFolderListClick() { ClearTestCheckInfo(true); }

void MaterialManagerWindow::checkTestListChange() {
  // Without the focus a change of row is ignored, so filling the list from code while the focus is
  // elsewhere does not read and check a file.
  if (checkTestList->hasFocus()) ShowTestCheckInfo();
}

void MaterialManagerWindow::checkTestListClick() {
  // Handles the first row only; for the others the check depends on checkTestListChange.
  if (checkTestList->FocusedRow() == 0) ShowTestCheckInfo();
}

// With labels false just the entry list, the folder label, the panel colour and the correction
// button are reset. ShowTestCheckInfo uses that form after it has written the labels; with true
// the labels lose their values as well and the list buttons disappear.
void MaterialManagerWindow::ClearTestCheckInfo(bool labels) {
  rbShowInfo->setText(QStringLiteral("記述されている素材ファイル名"));
  checkMaterialList->SetItems({});
  MaterialListFolder.clear();
  // The opened folder from the folder kind's own folder on, shortened to
  // the label's width.
  const std::string current = checkFolderList->CurrentFolder();
  // With the root "C:/pm/テスト" the parent is "C:/pm", so "C:/pm/テスト/国語" is shown as "テスト/国語". A
  // folder that does not lie below the parent keeps its full path.
  const std::string parent = FolderPart(checkFolderList->RootDirectory());
  std::string shown = current;
  if (!parent.empty() && current.size() > parent.size() + 1 &&
      SameNameText(current.substr(0, parent.size()), parent))
    shown = current.substr(parent.size() + 1);
  // The floor of 40 pixels keeps some text visible when the label is still very narrow.
  const int width = std::max(40, checkFolderLabel->width());
  checkFolderLabel->setText(
      checkFolderLabel->fontMetrics().elidedText(Q(ScreenPath(shown)), Qt::ElideMiddle, width));
  SetAreaColour(testInfoPanel, ButtonFace());
  btCorrectTest->setEnabled(false);
  if (!labels) return;
  testNameLabel->setText(QStringLiteral("テスト名 ="));
  createdLabel->setText(QStringLiteral("作成日時 ="));
  writtenLabel->setText(QStringLiteral("更新日時 ="));
  questionCountLabel->setText(QStringLiteral("問題数 ="));
  furiganaLabel->setText(QStringLiteral("ふりがなファイル："));
  picturesLabel->setText(QStringLiteral("画像ファイル："));
  soundsLabel->setText(QStringLiteral("音声ファイル："));
  twinsLabel->setText(QStringLiteral("テストコード重複 ="));
  // Showing matters for twinsLabel, which ShowTestCheckInfo hides for scratch pages.
  for (QLabel* l : {furiganaLabel, picturesLabel, soundsLabel, twinsLabel}) {
    l->show();
    l->adjustSize();
  }
  // The texts in MaterialInfoTexts stay as they are; only the buttons that belong to them go.
  for (QPushButton* b : {furiganaButton, picturesButton, soundsButton, twinsButton}) b->hide();
}

// Checks the focused file in steps that build on each other: read it, count its materials, search
// for duplicate codes, write the labels, put caption and folder in front of each entry text, and
// colour the panel last. Returning early, with no row or no readable file, leaves the previous
// information on the page.
void MaterialManagerWindow::ShowTestCheckInfo() {
  const int row = checkTestList->FocusedRow();
  if (checkTestList->count() == 0 || row < 0) return;
  const std::string path = checkTestList->Directory() + "/" + checkTestList->ItemText(row);
  if (!QFileInfo(Q(path)).isFile()) return;
  const int kind = CheckFolderKind();
  std::string text;
  // Scratch pages are read as plain text and a failure is reported. The other two kinds go through
  // ReadCryptFile, where an empty result ends the check without a message.
  if (kind == 2) {
    try {
      text = ReadTextFile(path);
    } catch (const std::exception&) {
      ShowMessage(MsgKind::Error, "ファイル " + path + " を開けません。");
      return;
    }
  } else {
    text = ReadCryptFile(path);
    if (text.empty()) return;
  }
  std::vector<std::string> lines = SplitRecordLines(text);
  TestMaterialCounts counts;
  // The folder kind is cast directly, so the numbers 0 to 2 must agree with CheckedFileKind.
  CountTestMaterials(lines, static_cast<CheckedFileKind>(kind), MaterialInfoTexts, counts, host_.paths,
                     editor_->TestVersion());
  bool twins = false;
  // Scratch pages take no part in the duplicate search. For the other kinds the names found go
  // into slot 3, each followed by a comma.
  if (kind != 2) {
    // The search disables the pages meanwhile, which takes the focus from
    // the test list; the list gets it back, so the keys go on walking it.
    const bool focused = checkTestList->hasFocus();
    std::vector<std::string> names;
    FindDuplicateTestCodes(&names);
    if (focused) checkTestList->setFocus();
    twins = !names.empty();
    for (const std::string& n : names) MaterialInfoTexts[3] += QuotedEntry(n) + ",";
  }

  testNameLabel->setText(QStringLiteral("テスト名 = ") + QFileInfo(Q(path)).completeBaseName() +
                         QStringLiteral("  "));
  std::string created, written;
  FormatFileTime(path, FileTimeKind::Creation, created, true);
  FormatFileTime(path, FileTimeKind::LastWrite, written, true);
  createdLabel->setText(QStringLiteral("作成日時 = ") + Q(created));
  writtenLabel->setText(QStringLiteral("更新日時 = ") + Q(written));
  // 10 questions of which 8 can be answered give "全 10，回答 8".
  questionCountLabel->setText(
      QStringLiteral("問題数 = 全 %1，回答 %2").arg(counts.questions).arg(counts.answerable));

  const DataPaths& p = host_.paths;
  // Row i of the table belongs to MaterialInfoTexts[i]; the counts are copied in, so the table is
  // built after counting.
  struct Kind {
    QLabel* label;
    QPushButton* button;
    const char* caption;
    int ok, ng;
    std::string folder;
  } kinds[] = {
      {furiganaLabel, furiganaButton, "ふりがなファイル：OK=%1 (NG=%2)", counts.furiganaOK, counts.furiganaNG,
       p.FuriganaFolder},
      {picturesLabel, picturesButton, "画像ファイル：OK=%1 (NG=%2)", counts.picturesOK, counts.picturesNG,
       p.MaterialsFolder + "/画像"},
      {soundsLabel, soundsButton, "音声ファイル：OK=%1 (NG=%2)", counts.soundsOK, counts.soundsNG,
       p.MaterialsFolder + "/音声"},
  };
  for (int i = 0; i < 3; ++i) {
    const Kind& k = kinds[i];
    k.label->setText(QString::fromUtf8(k.caption).arg(k.ok).arg(k.ng));
    k.label->adjustSize();
    if (k.ok + k.ng == 0) {
      k.button->hide();
      continue;
    }
    // Until here the slot holds only the entries. Afterwards it reads caption, folder, entries,
    // the layout ShowMaterialInfoList takes apart, so this may run just once per count. The
    // caption is taken from the label, which must be set before.
    MaterialInfoTexts[static_cast<std::size_t>(i)] = QuotedEntry(k.label->text().toStdString()) + "," +
                                                     ShownPath(ProgramRelativePath(p, k.folder)) + "," +
                                                     MaterialInfoTexts[static_cast<std::size_t>(i)];
    PlaceCheckButton(k.label, k.button);
  }
  if (kind == 2) {
    twinsLabel->hide();
    twinsButton->hide();
  } else {
    twinsLabel->setText(QStringLiteral("テストコード重複 = ") +
                        (twins ? QStringLiteral("あり") : QStringLiteral("なし")));
    twinsLabel->show();
    twinsLabel->adjustSize();
    if (twins) {
      // Slot 3 gets the same layout. Its folder is the tests folder even for a work-in-progress
      // test, because the duplicates are looked for there.
      MaterialInfoTexts[3] = QuotedEntry(twinsLabel->text().toStdString()) + "," +
                             ShownPath(ProgramRelativePath(p, p.TestsFolder)) + "," + MaterialInfoTexts[3];
      PlaceCheckButton(twinsLabel, twinsButton);
    } else {
      twinsButton->hide();
    }
  }
  // Must come before the colouring below: it resets the panel colour and disables btCorrectTest.
  // It also removes the entries of the test shown before.
  ClearTestCheckInfo(false);
  if (counts.Missing() > 0) {
    SetAreaColour(testInfoPanel, kMissingColour);
    btCorrectTest->setEnabled(true);
  }
}

// Index 0 to 2 are furigana, pictures and sounds, 3 the tests with the same code. An index out of
// range or an empty text leaves the list and its caption unchanged.
void MaterialManagerWindow::ShowMaterialInfoList(int index) {
  if (index < 0 || index > 3) return;
  const std::string& text = MaterialInfoTexts[static_cast<std::size_t>(index)];
  if (text.empty()) return;
  std::vector<std::string> items = SplitCommaText(text);
  // The entries end with "," in the text; no empty row comes of it.
  while (!items.empty() && items.back().empty()) items.pop_back();
  // Guarantees a caption and a folder, without which begin() + 2 would run past the end. Exactly
  // two fields give an empty list.
  if (items.size() < 2) return;
  MaterialListFolder = items[1];
  checkMaterialList->SetItems(std::vector<std::string>(items.begin() + 2, items.end()));
  checkMaterialList->FitHorizontalExtent();
  static const char* const captions[] = {"記述されているふりがなファイル名", "記述されている画像ファイル名",
                                         "記述されている音声ファイル名", "テストコードが重複しているテスト"};
  rbShowInfo->setText(QString::fromUtf8(captions[index]));
}

void MaterialManagerWindow::bbTestEditClick() {
  const int row = checkTestList->FocusedRow();
  // The row must be selected, not merely focused. Otherwise the name is empty, has no suffix, and
  // ends in the same warning as a file of another type.
  const std::string name =
      row >= 0 && checkTestList->IsSelected(row) ? checkTestList->ItemText(row) : std::string();
  // Only the last suffix counts, in either case: "a.TXT" passes, "a.txt.bak" does not.
  if (QFileInfo(Q(name)).suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) != 0) {
    ShowMessage(MsgKind::Warning, "開くことができません。", MsgButtons::Ok, Beep::Information);
    return;
  }
  editor_->OpenFileInEditor(checkTestList->Directory() + "/" + name, CheckFolderKind());
}

}  // namespace pm
