// The test property command: the property line decoded into the dialog
// (or the defaults of a new test), the dialog shown, and its fields taken
// back into the line; a new key carries the test's record files along.
#include <QAction>
#include <QToolButton>

#include "editor/EditorWindow.h"
#include "editor/PropertyFields.h"
#include "editor/TestPropertiesDialog.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/text/Fields.h"
#include "markup/TestCode.h"
#include "markup/TestFile.h"
#include "players/ClassNames.h"

namespace pm {

// Runs the property dialog on PropertyLine. One dialog is built on first use and kept in para_, so
// its place, key and class codes survive between openings and tbtParaClick refills them before
// each show. A sound line is decoded into the dialog; otherwise ResetTestPropertyForm supplies
// defaults. PropertyLine, the editor's version and the furigana file are written only after the
// dialog is accepted, and a changed key then has the record files copied to it.
TestPropertiesDialog* EditorWindow::ParaForm() {
  if (para_) return para_;
  // The settings and the picture area width are read once, when the dialog is created; the
  // callbacks ask the host again at each call.
  const SettingsValues s = host_.settings();
  ParaDialogHost h;
  h.teacherEditMode = host_.teacherEditMode;
  h.currentPlayerCode = host_.currentPlayerCode;
  h.currentPlayerName = host_.currentPlayerName;
  h.formulaFontSize = s.FormulaFontSize;
  h.textFontSize = s.TextFontSize;
  h.maxPictureWidth = s.MaxPictureWidth;
  h.questionCountA = s.QuestionCountA;
  h.questionCountB = s.QuestionCountB;
  h.questionCountC = s.QuestionCountC;
  h.furiganaMode = s.FuriganaMode;
  h.pictureAreaWidth = host_.pictureAreaWidth();
  // Without a host list the built-in year names serve, from index 1 on; entry 0 is left out.
  if (host_.schoolYears)
    h.schoolYears = host_.schoolYears();
  else
    for (std::size_t i = 1; i < YearNames.size(); ++i) h.schoolYears.push_back(YearNames[i]);
  h.choosePlayer = [this] { return host_.choosePlayer(); };
  h.showMaterialInfo = [this] { host_.showMaterialInfo(); };
  h.showHelp = [this] { host_.showHelp("TFormEditorPara"); };
  // Returns an empty string when the file dialog is cancelled, otherwise the chosen path converted
  // against the furigana folder.
  h.chooseFuriganaFile = [this] {
    RestrictDialogFolders();
    OpenFileDialog dialog(this);
    dialog.Title = "ふりがなファイルの参照";
    dialog.InitialDir = host_.paths.FuriganaFolder;
    dialog.Filter = "ふりがなファイル (*.fri)|*.fri";
    dialog.DefaultExt = "fri";
    const bool teacher = host_.teacherEditMode();
    dialog.DirEditBox = teacher;
    dialog.ListChangeFN = teacher;
    if (!dialog.Execute()) return std::string();
    return ConvertProgramRelativePath(host_.paths.FuriganaFolder, dialog.FileName, true);
  };
  para_ = new TestPropertiesDialog(std::move(h), this);
  // Centred over the main window, above its status bar.
  const QRect main = host_.mainWindowGeometry();
  // The 22 pixels keep the status bar out of the height: a main window at y 100, 822 high, and a
  // dialog 400 high give 100 + (822 - 22 - 400) / 2 = 300.
  para_->move(main.x() + (main.width() - para_->width()) / 2,
              main.y() + (main.height() - 22 - para_->height()) / 2);
  return para_;
}

// Besides filling the dialog this sets the editor's TestVersion to 2, so a caller working on an
// existing test has to put its own version back.
void EditorWindow::ResetTestPropertyForm() {
  TestPropertiesDialog& d = *ParaForm();
  d.ParaSavePlace = EditedTestPath;
  std::string folder = RelativeTestFolder(host_.paths.TestsFolder, EditedTestPath);
  // The "/x" takes the place of a file name, because RelativeTestFolder is given the path of a
  // test, not of a folder.
  if (folder.empty() && !host_.teacherEditMode())
    folder = RelativeTestFolder(host_.paths.TestsFolder, StudentSaveFolder() + "/x");
  d.SetPlace(folder, TestNameOfPath(EditedTestPath));
  TestRichEdit()->TestVersion = 2;
  d.ParaField0 = "200" + MakeTestCode(3, host_.teacherEditMode());
  d.ParaCreatorClass = GetTestCreatorClass(d.ParaField0);
  for (int k = 0; k < 3; ++k) d.ParaClassCodes[k] = "200" + MakeTestCode(k, host_.teacherEditMode());
  // Must follow the loop, which gives every class a newly made code: the creator's own slot has to
  // hold the same key as ParaField0.
  d.ParaClassCodes[d.ParaCreatorClass] = d.ParaField0;
  d.SetTestVersion(2);
  TestRichEdit()->DrawNumbering();
  d.Reset(TestRichEdit()->CountedLineCount);
}

void EditorWindow::tbtParaClick() {
  if (!CanEditTest(0)) return;
  TestPropertiesDialog& d = *ParaForm();
  TestTextEdit* e = TestRichEdit();
  const int version = e->TestVersion;
  const std::uint8_t fault = CheckTestPropertiesQuiet(version, PropertyLine);
  // Fault 1 falls back to the defaults silently; only higher values also warn the user.
  if (fault != 0) {
    if (fault > 1)
      ShowMessage(MsgKind::Warning, "テストプロパティに誤りがあるので，初期化した設定を表示します。",
                  MsgButtons::Ok, Beep::Information);
    ResetTestPropertyForm();
    // Undoes the 2 set by the reset. Without this, cancelling the dialog on a version 1 test would
    // leave the editor at version 2.
    e->TestVersion = version;
    d.SetTestVersion(version);
  } else {
    const std::vector<std::string> fields = SplitPropertyFields(PropertyLine);
    // The key is the first 40 characters of the line, and its first character is the version: "2…"
    // gives 2. A character that is no digit leaves the editor's version in use.
    d.ParaField0 = PropertyLine.substr(0, 40);
    const char digit = d.ParaField0.empty() ? '2' : d.ParaField0[0];
    d.SetTestVersion(digit >= '0' && digit <= '9' ? digit - '0' : version);
    d.DecodeFields(fields);
    // The edit right: the present class keeps the present code.
    d.ParaCreatorClass = GetTestCreatorClass(d.ParaField0);
    // Each class code keeps the first three characters of the present key, version digit included;
    // only the rest is made anew.
    for (int k = 0; k < 3; ++k)
      d.ParaClassCodes[k] = d.ParaField0.substr(0, 3) + MakeTestCode(k, host_.teacherEditMode());
    d.ParaClassCodes[std::clamp(d.ParaCreatorClass, 0, 2)] = d.ParaField0;
  }
  d.ParaSavePlace = EditedTestPath;
  std::string folder = RelativeTestFolder(host_.paths.TestsFolder, EditedTestPath);
  if (folder.empty() && !host_.teacherEditMode())
    folder = RelativeTestFolder(host_.paths.TestsFolder, StudentSaveFolder() + "/x");
  d.SetPlace(folder, TestNameOfPath(EditedTestPath));
  // Remembered before the dialog can change ParaField0, since the comparison after acceptance
  // decides whether record files are copied.
  const std::string keyAtOpening = d.ParaField0;
  const QuestionCounts counts = CountQuestions(e->Text().toStdString());
  unsigned status = 0;
  {
    const std::vector<std::string> parts = SplitFields(',', QuestionCountsText);
    bool ok = false;
    // The third part is read as hexadecimal, so "20,18,1F" gives 31. A missing or malformed part
    // counts as 0.
    if (parts.size() > 2) status = QString::fromStdString(parts[2]).toUInt(&ok, 16);
    if (!ok) status = 0;
  }
  d.Prepare(EditedTestPath.empty(), counts.all, counts.answerable, status);
  // When execParaForm is set it replaces the modal loop, and its result is treated like that of
  // exec().
  const int result = execParaForm ? execParaForm(d) : d.exec();
  if (result != QDialog::Accepted) return;

  const int newVersion = d.ParaField0.empty() ? 2 : d.ParaField0[0] - '0';
  e->TestVersion = newVersion;
  std::vector<std::string> fields{d.ParaField0};
  // The order is fixed: the key, the ten dialog fields, then the furigana name only if there is
  // one, so the line has 11 or 12 fields.
  for (int f = 1; f <= 10; ++f) fields.push_back(d.FieldText(f));
  const std::string furigana = FuriganaFileName(d.FuriganaText().toStdString());
  if (!furigana.empty()) fields.push_back(furigana);
  // An empty name clears the path, and the host is told either way, so it does not keep the former
  // file.
  FuriganaFile = furigana.empty() ? std::string() : host_.paths.FuriganaFolder + "/" + furigana;
  host_.setFuriganaFile(FuriganaFile);
  PropertyLine = JoinPropertyFields(fields);
  if (d.ParaField0 != keyAtOpening)
    CopyRecordFilesToNewKey(host_.paths.RecordsFolder, keyAtOpening, d.ParaField0);
  const bool marks = newVersion >= 1 && newVersion <= 9;
  for (const char* name : {"tbtRND", "tbtCAL", "tbtJisuu"})
    if (QToolButton* b = ToolButton(QString::fromUtf8(name))) b->setEnabled(marks);
  RedrawTabs();
  UpdateStatusBar();
}

}  // namespace pm
