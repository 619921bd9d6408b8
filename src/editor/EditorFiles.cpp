// New, open and save of the edited test: the save question, reading a test
// into the editor with its edit rights, the save dialogs' folder rules, the
// write with its backup and the move between the test and the
// work-in-progress folders.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include "editor/EditorText.h"
#include "editor/EditorWindow.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/services/TestTextFindings.h"
#include "foundation/text/Fields.h"
#include "markup/TestCode.h"
#include "markup/TestFile.h"

namespace pm {

namespace {

const char* const kTestFilter =
    "テストファイル (*.txt)|*.txt|テストのバックアップ (*.bak)|*.bak|全種類 (*.txt, *.bak)|*.txt;*.bak";

bool HasSuffix(const std::string& path, const char* suffix) {
  return QFileInfo(QString::fromStdString(path))
             .suffix()
             .compare(QString::fromUtf8(suffix), Qt::CaseInsensitive) == 0;
}

// Only the last suffix is exchanged: "a/b.c.bak" with "txt" gives "a/b.c.txt". A bare name gains a
// folder, because path() of "x.bak" is ".", so the result is "./x.txt".
std::string WithSuffix(const std::string& path, const char* suffix) {
  const QFileInfo info(QString::fromStdString(path));
  return (info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.') +
          QString::fromUtf8(suffix))
      .toStdString();
}

// Lower case, so that two results can be compared with == regardless of case.
std::string BaseName(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).completeBaseName().toLower().toStdString();
}

std::string FileNameOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

// Text without the phrase is left as it is, so ConfirmSaveIfModified can apply its replacements to
// whatever question it is given.
void ReplaceFirst(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

// A component of the path below the folder that begins with "00".
bool HasDoubleZeroPart(const std::string& path) {
  // Empty parts are skipped, so doubled or leading slashes do not matter. The caller passes a path
  // relative to the allowed folder; an absolute one would also test the folders above it.
  for (const QString& part : QString::fromStdString(path).split(QLatin1Char('/'), Qt::SkipEmptyParts))
    if (part.startsWith(QStringLiteral("00"))) return true;
  return false;
}

}  // namespace

std::string EditorWindow::SaveQuestion() const {
  return std::string("編集中のテストが変更されています。") +
         (EditedTestPath.empty() ? "テストを保存しますか。" : "テストを上書き保存しますか。");
}

// Returns 6 when the caller may go on (saved, or nothing to save), 7 when the user dropped the
// changes, and 2 when the action must stop: cancelled, faulty properties or a failed save. Callers
// that replace the text test for 2 only. A forced call asks even if nothing has changed.
int EditorWindow::ConfirmSaveIfModified(bool threeWay, std::string question, bool forced) {
  // The question has to name what the save will really do: a .bak is written as a .txt beside it,
  // and a test without a path goes through the save dialog. "…テストを上書き保存します" thus becomes
  // "…テストに名前を付けて保存します" for a new test.
  if (HasSuffix(EditedTestPath, "bak")) ReplaceFirst(question, "上書き保存", "，txtファイルとして保存");
  if (EditedTestPath.empty()) ReplaceFirst(question, "を上書き保存", "に名前を付けて保存");
  TestTextEdit* e = TestRichEdit();
  const bool textChanged = e->SavedCheck(1);
  // An editor with no question lines and no file behind it holds nothing worth saving, so even a
  // forced call ends here with 6. An opened test whose text was emptied still counts, because its
  // path is set.
  const bool relevant = CountQuestionLines(e->Text().toStdString()) > 0 || !EditedTestPath.empty();
  if (!relevant || !(forced || textChanged || PropertyLine != SavedPropertyLine)) {
    UpdateStatusBar();
    return 6;
  }
  PlayBeep(Beep::Warning);
  // When only the property line differs, the text names that as the change, since the user would
  // see no difference in the body.
  const std::string text =
      forced || textChanged ? question : "テストプロパティが変更されています。編集中のテストを保存しますか。";
  // The two-button form has no "No", so a plain save command can never reach the branch below that
  // clears the text.
  const MsgResult r =
      ShowMessage(MsgKind::Confirmation, text, threeWay ? MsgButtons::YesNoCancel : MsgButtons::OkCancel);
  int result = 2;
  if (r == MsgResult::Yes || r == MsgResult::Ok) {
    // A property line with a fault of level 2 or more is not written. Returning 2 keeps the text
    // in the editor, where the properties can be corrected and the save repeated.
    if (CheckTestPropertiesQuiet(e->TestVersion, PropertyLine) >= 2) {
      ShowMessage(MsgKind::Warning,
                  "テストプロパティに誤りがあります。\r\n\r\n［テストプロパティの設定］を実行して下さい。",
                  MsgButtons::Ok, Beep::Information);
      result = 2;
    } else if (forced || EditedTestPath.empty()) {
      result = SaveTestAs() ? 6 : 2;
    } else {
      // 0 marks a save in place and keeps WriteEditedTest out of its move step. PreviousSavePath
      // may still hold the path from an earlier save dialog, and that file must not be removed
      // now.
      saveDialogInUse_ = 0;
      result = WriteEditedTest(true, false) ? 6 : 2;
    }
  } else if (r == MsgResult::No) {
    // Answering No clears the edited test here, before the caller goes on; the 7 tells it that
    // there is nothing left to protect.
    ClearEditedTest(false);
    ResetTestPropertyForm();
    result = 7;
  }
  UpdateStatusBar();
  return result;
}

// All refusals come before the first change to the editor or its members, so a false result leaves
// the previous test, its path and its read-only state as they were. Keep new checks above that
// point.
bool EditorWindow::LoadTestIntoEditor(const std::string& path) {
  if (!QFileInfo::exists(QString::fromStdString(path))) {
    host_.closeProgress();
    ShowMessage(MsgKind::Warning,
                FileNameOf(path) +
                    "\r\nファイルが見つかりません。\r\n指定したファイル名が正しいかどうか確認して下さい。",
                MsgButtons::Ok, Beep::Information);
    return false;
  }
  const TestFileRead read = LoadTestFile(path);
  if (!read.ok) return false;
  if (read.notATest) {
    host_.closeProgress();
    ShowMessage(MsgKind::Warning,
                FileNameOf(path) + "\r\nテストのファイルではないので，開くことができません。", MsgButtons::Ok,
                Beep::Information);
    return false;
  }
  // The bounds hold for the body, the text the editor shows.
  const std::size_t bodyStart = read.text.find("\r\n");
  // Text without a CR LF has no body, so an empty view is checked. The property line is left out
  // of the bounds because the editor never shows it.
  const std::string_view shown =
      bodyStart == std::string::npos ? std::string_view() : std::string_view(read.text).substr(bodyStart + 2);
  if (const EditorTextFault fault = CheckEditorTextBounds(shown); fault != EditorTextFault::None) {
    host_.closeProgress();
    ShowMessage(MsgKind::Warning, EditorTextFaultMessage(FileNameOf(path), fault), MsgButtons::Ok,
                Beep::Information);
    return false;
  }
  // The property line: the text up to the first line end (CR LF, CR or LF).
  const std::vector<std::string> lines =
      SplitTextLines(std::string_view(read.text).substr(0, read.text.find_first_of("\r\n")));
  // An empty file yields no lines, and the empty string then goes through the same property checks
  // as a real line.
  const std::string line1 = lines.empty() ? std::string() : lines.front();
  const bool teacher = host_.teacherEditMode();
  // Outside teacher edit mode a faulty property line stops the opening. A teacher gets the test
  // opened with a warning further down, and so can repair the properties.
  if (!teacher && CheckTestPropertiesQuiet(TestVersionOf(line1), PropertyTextOf(line1)) > 1) {
    ShowMessage(MsgKind::Warning, "テストプロパティに誤りがあるので，テストを開くことができません。",
                MsgButtons::Ok, Beep::Information);
    return false;
  }
  // The rights of the text read above: the file is read once, and the
  // rights are those of the text shown.
  const EditPermission permission = GetEditPermission(read, teacher, host_.currentPlayerCode());
  // Two separate limits: an owner mismatch refuses the test altogether, while a missing edit right
  // still opens it, read-only.
  if (!permission.ownerMatches) {
    ShowMessage(MsgKind::Warning, "特定のプレイヤー以外は，編集することができません。", MsgButtons::Ok,
                Beep::Information);
    return false;
  }
  TestTextEdit* e = TestRichEdit();
  e->setReadOnly(!permission.mayEdit);
  if (!permission.mayEdit)
    ShowMessage(MsgKind::Warning, "参照専用になります。編集することはできません。", MsgButtons::Ok,
                Beep::Information);
  // Both are set to the same value, so that ConfirmSaveIfModified sees no property change in a
  // freshly opened test.
  PropertyLine = SavedPropertyLine = PropertyTextOf(line1);
  const std::size_t colon = line1.find(':');
  // The counts are what stands between the first and second colon: "P:12,10,0:x" gives "12,10,0".
  // WriteEditedTest joins the two parts with a colon again and reads the status from the third
  // field.
  QuestionCountsText = colon == std::string::npos ? std::string() : line1.substr(colon + 1);
  if (const std::size_t more = QuestionCountsText.find(':'); more != std::string::npos)
    QuestionCountsText.resize(more);
  // The furigana file of the property line becomes the main window's.
  {
    const std::vector<std::string> fields = SplitPropertyFields(PropertyLine);
    // The name is the twelfth field; a shorter property line simply has none. In that case the
    // empty path set below replaces the file of the test opened before.
    const std::string furigana = fields.size() > 11 ? fields[11] : std::string();
    FuriganaFile = furigana.empty() ? std::string() : host_.paths.FuriganaFolder + "/" + furigana;
    host_.setFuriganaFile(FuriganaFile);
    if (!furigana.empty()) {
      const int options = host_.editorOptionBits();
      // The player's choices, each through its own command (the
      // command's click has already switched the item).
      Action(QStringLiteral("pmFuriAutoAdd"))->setChecked(options & 0x40);
      // setChecked does not emit triggered, so the command has to be run explicitly for the new
      // state to take effect.
      RunCommand(QStringLiteral("pmFuriAutoAdd"));
      Action(QStringLiteral("pmFuriAddClear"))->setChecked(options & 0x80);
      RunCommand(QStringLiteral("pmFuriAddClear"));
    }
  }
  const std::size_t cut = read.text.find("\r\n");
  const std::string body = cut == std::string::npos ? std::string() : read.text.substr(cut + 2);
  const int version = TestVersionOf(line1);
  // Kept with the text because ConfirmSaveIfModified later checks the property line against this
  // version; it must belong to the file just read.
  e->TestVersion = version;
  e->SetText(QString::fromStdString(body));
  std::string details;
  if (CheckTestProperties(version, PropertyLine, {}, false, details) > 1)
    ShowMessage(MsgKind::Warning,
                "テストプロパティに誤りがあります。\r\n\r\n［テストプロパティの設定］を実行して下さい。",
                MsgButtons::Ok, Beep::Information);
  // From here on an in-place save goes to this file, which is why the path is taken over only
  // after the text has been accepted and set.
  EditedTestPath = path;
  TestPageRefName = path;
  UpdateEditorCaption(path);
  if (host_.settings().HistoryCount > 0) AddFileHistory();
  return true;
}

void EditorWindow::OpenTestIntoEditor(const std::string& path) {
  host_.showProgress("テストを開いています");
  // The font and colours are set before the text goes in, so that the text
  // is coloured and laid out once, with them.
  ApplyEditorFontAndColors();
  // A refused load leaves the old text in place, though the font and colours have just been set
  // again; hence the recolouring on failure.
  TestTextEdit* e = TestRichEdit();
  // The text kept when the test could not be read is coloured anew.
  if (!LoadTestIntoEditor(path)) e->RecolorAll();
  // The gutter needs only the lines in view laid out: a long test is laid
  // out while the window idles, painting and taking keys meanwhile.
  e->SetNumbering(Action(QStringLiteral("mmNumbering"))->isChecked() ||
                  Action(QStringLiteral("mmStatusBar"))->isChecked());
  e->SetSel(0);
  e->ClearAllBookmarks();
  e->StartHistory();
  pcEdit_->setCurrentIndex(0);
  // QTabWidget emits currentChanged only when the index really changes, so the handler is called
  // directly to run also when the first tab was already in front.
  pcEditChange();
  testPage_->RefreshGutter();
  // Reached after a refused load too, where the progress box may already have been closed to show
  // a message. closeProgress therefore has to bear a second call.
  host_.closeProgress();
}

void EditorWindow::tbtNewClick() {
  // This question comes up for any text with question lines, even a saved one, because the editor
  // is about to be emptied. Unsaved changes are asked about separately below.
  if (CountQuestionLines(TestRichEdit()->Text().toStdString()) > 0) {
    PlayBeep(Beep::Warning);
    if (ShowMessage(MsgKind::Confirmation, "新しいテストを作成します。いいですか。", MsgButtons::YesNo) !=
        MsgResult::Yes)
      return;
  }
  // Both 6 and 7 go on; after 7 the test has already been cleared once, and the calls below then
  // bring the form and caption to the state of a new test.
  if (ConfirmSaveIfModified(true, SaveQuestion(), false) == 2) return;
  ClearEditedTest(true);
  ResetTestPropertyForm();
  UpdateEditorCaption({});
  UpdateStatusBar();
}

void EditorWindow::tbtOpenClick(bool workInProgress) {
  if (ConfirmSaveIfModified(true, SaveQuestion(), false) == 2) return;
  OpenFileDialog& dialog = workInProgress ? *wipOpenDialog_ : *testOpenDialog_;
  dialog.Title = workInProgress ? "作りかけテストを開く" : "テストを開く";
  dialog.InitialDir = workInProgress ? host_.paths.WorkInProgressFolder : host_.paths.TestsFolder;
  dialog.Filter = kTestFilter;
  dialog.FilterIndex = 3;
  dialog.DefaultExt = "txt";
  // Taken before RestrictDialogFolders, which may clear the name. The comparison at the end then
  // refreshes the test selection only if a different file was chosen.
  const std::string remembered = dialog.FileName;
  RestrictDialogFolders();
  // Needs InitialDir to be set already: the right to create folders depends on where the dialog
  // starts.
  ApplyDialogSwitches(dialog, workInProgress);
  if (!dialog.Execute()) return;
  // Outside teacher edit mode the file must lie in the dialog's folder.
  if (!host_.teacherEditMode() && !IsPathInFolder(dialog.InitialDir, dialog.FileName, false)) {
    ShowMessage(MsgKind::Warning, "ファイルを開くことができませんでした。", MsgButtons::Ok,
                Beep::Information);
    return;
  }
  // 0 stands for the work-in-progress folder and 1 for the tests folder, the same coding that
  // SaveDialogCanClose takes as its target.
  SaveTarget = workInProgress ? 0 : 1;
  OpenTestIntoEditor(dialog.FileName);
  if (dialog.FileName != remembered) host_.refreshTestSelection();
}

void EditorWindow::tbtSaveClick(bool asNew, bool workInProgress) {
  TestTextEdit* e = TestRichEdit();
  // A blank editor is passed over silently; text without a single question line gets the message
  // below.
  if (e->Text().trimmed().isEmpty()) return;
  if (CountQuestionLines(e->Text().toStdString()) == 0) {
    ShowMessage(MsgKind::Warning, "本文がないので，保存できません。", MsgButtons::Ok, Beep::Information);
    return;
  }
  if (!CanEditTest(0)) return;
  if (!asNew) {
    // Set in case the test has no path yet: ConfirmSaveIfModified then turns to SaveTestAs, which
    // reads this value. If the test has a path, it is reset to 0 before the write. An unchanged
    // test is not written at all, as the call is not forced.
    saveDialogInUse_ = 1;
    ConfirmSaveIfModified(false, "編集中のテストを上書き保存します。いいですか。", false);
    return;
  }
  // 3 selects the work-in-progress dialog in SaveTestAs, any other value the tests dialog. The
  // forced call below makes the save run for an unchanged test as well.
  saveDialogInUse_ = workInProgress ? 3 : 1;
  ConfirmSaveIfModified(false,
                        workInProgress ? "編集中のテストを，作りかけテストとして保存します。\r\nいいですか。"
                                       : "編集中のテストに，名前を付けて保存します。\r\nいいですか。",
                        true);
}

// Returns true only when the file has been written. The dialog comes back until SaveDialogCanClose
// accepts the name or the user cancels, and EditedTestPath changes for good only after a
// successful write.
bool EditorWindow::SaveTestAs() {
  const bool wip = saveDialogInUse_ == 3;
  SaveFileDialog& dialog = wip ? *wipSaveDialog_ : *testSaveDialog_;
  SaveTarget = wip ? 0 : 1;
  const std::string folder = wip ? host_.paths.WorkInProgressFolder : StudentSaveFolder();
  // The starting folder and the permitted one differ for tests: a student starts in the student
  // save folder but may save anywhere below the tests folder.
  const std::string allowed = wip ? host_.paths.WorkInProgressFolder : host_.paths.TestsFolder;
  dialog.Title = wip ? "作りかけテストとして保存" : "名前を付けて保存";
  dialog.InitialDir = folder;
  dialog.Filter = "テストファイル (*.txt)|*.txt";
  dialog.DefaultExt = "txt";
  // Remembers where the test came from; WriteEditedTest compares it with the new path to decide
  // whether the save is a move.
  PreviousSavePath = EditedTestPath;
  std::string proposed = EditedTestPath.empty() || IsPathInFolder(allowed, EditedTestPath, false)
                             ? EditedTestPath
                             : allowed + "/" + FileNameOf(EditedTestPath);
  // The dialog is offered a bare name. A test "w/a.bak" going to the tests folder becomes
  // "tests/a.bak", then "tests/a.txt", and is proposed as "a".
  if (HasSuffix(proposed, "bak")) proposed = WithSuffix(proposed, "txt");
  if (!EditedTestPath.empty())
    dialog.FileName = QFileInfo(QString::fromStdString(proposed)).completeBaseName().toStdString();
  RestrictDialogFolders();
  ApplyDialogSwitches(dialog, wip);
  std::string chosen;
  for (;;) {
    if (!dialog.Execute()) return false;
    chosen = dialog.FileName;
    // Added before the checks, so that the question about an existing file looks at the name
    // really written: "a" is tested as "a.txt".
    if (QFileInfo(QString::fromStdString(chosen)).suffix().isEmpty()) chosen += ".txt";
    if (SaveDialogCanClose(chosen, SaveTarget)) break;
  }
  // The chosen file must lie in the allowed folder (canonical paths).
  if (!IsPathInFolder(allowed, chosen, false)) {
    ShowMessage(MsgKind::Warning, "保存できませんでした。", MsgButtons::Ok, Beep::Information);
    return false;
  }
  // WriteEditedTest takes its target from EditedTestPath, so the chosen path is set first. Upon
  // failure it restores only what it found, which is the chosen path; the path before the dialog
  // has to be put back here.
  const std::string before = EditedTestPath;
  EditedTestPath = chosen;
  if (!WriteEditedTest(true, true)) {
    EditedTestPath = before;
    return false;
  }
  TestPageRefName = EditedTestPath;
  host_.setTestPath(EditedTestPath);
  host_.refreshTestSelection();
  return true;
}

// False sends the user back to the dialog. The fixed rules come first and the questions last, so
// that nobody confirms a move or an overwrite for a name that is then refused.
bool EditorWindow::SaveDialogCanClose(const std::string& chosen, int target) {
  const std::string allowed = target == 1 ? host_.paths.TestsFolder : host_.paths.WorkInProgressFolder;
  // Made relative so that folders above the allowed one do not count: with the allowed folder
  // "D:/00x/tests", the choice "D:/00x/tests/80 a/b.txt" is judged as "80 a/b.txt" and passes.
  const QString relative =
      QDir(QString::fromStdString(allowed)).relativeFilePath(QString::fromStdString(chosen));
  if (HasDoubleZeroPart(relative.toStdString()) ||
      QFileInfo(QString::fromStdString(chosen)).fileName().startsWith(QStringLiteral("00"))) {
    ShowMessage(MsgKind::Warning, "名前が \"00\" で始まるフォルダやファイルを指定することはできません。",
                MsgButtons::Ok, Beep::Information);
    return false;
  }
  // Every folder rule tests the canonical path: "..", links and absolute
  // paths cannot leave the folder.
  if (!IsPathInFolder(allowed, chosen, false)) {
    ShowMessage(MsgKind::Warning,
                target == 1 ? "「テスト」フォルダ以外に保存することはできません。"
                            : "「作りかけテスト」フォルダ以外に保存することはできません。",
                MsgButtons::Ok, Beep::Information);
    return false;
  }
  if (host_.settings().MoveOnSaveBetween && !EditedTestPath.empty() &&
      BaseName(chosen) == BaseName(EditedTestPath)) {
    const bool fromWip = IsPathInFolder(host_.paths.WorkInProgressFolder, EditedTestPath, false);
    // The work-in-progress folder may lie below the tests folder; without the second condition a
    // test in it would count as belonging to both.
    const bool fromTests = IsPathInFolder(host_.paths.TestsFolder, EditedTestPath, false) && !fromWip;
    if ((target == 1 && fromWip) || (target == 0 && fromTests)) {
      const QString here =
          target == 1 ? QStringLiteral("作りかけフォルダ") : QStringLiteral("テストフォルダ");
      const QString there =
          target == 1 ? QStringLiteral("テストフォルダ") : QStringLiteral("作りかけフォルダ");
      const QString text =
          QStringLiteral(
              "%1にあるテストを，同じ名前で%2に保存するときは，\r\n%1から%2への移動になります。いいですか。\r\n"
              "（%1にあるテストは削除されます。）\r\n\r\n※%1にあるテストを削除したくない場合は，”いいえ”を選択"
              "して，\r\n　保存するテスト名を，別の名前に変更して下さい。")
              .arg(here, there) +
          QStringLiteral("\r\n　例）”新・") + QFileInfo(QString::fromStdString(chosen)).completeBaseName() +
          QStringLiteral("” など。");
      PlayBeep(Beep::Warning);
      if (ShowMessage(MsgKind::Confirmation, text.toStdString(), MsgButtons::YesNo) != MsgResult::Yes)
        return false;
    }
  }
  // Saving onto the edited test itself needs no second question. The paths are compared as plain
  // strings, so another spelling of the same file is asked about.
  if (QFileInfo::exists(QString::fromStdString(chosen)) && chosen != EditedTestPath) {
    PlayBeep(Beep::Warning);
    if (ShowMessage(MsgKind::Confirmation,
                    FileNameOf(chosen) + "\r\n指定したテスト名はすでに存在します。上書き保存しますか。",
                    MsgButtons::YesNo) != MsgResult::Yes)
      return false;
  }
  return true;
}

// Writes the editor's text to EditedTestPath, with the first line built from PropertyLine and
// fresh question counts. newCode gives a copy its own test code, while a save in place keeps the
// old one. resetSaved makes the written state the new reference for unsaved changes.
bool EditorWindow::WriteEditedTest(bool resetSaved, bool newCode) {
  // A failed write leaves everything as it was before the save.
  const std::string oldPath = EditedTestPath, oldProperty = PropertyLine, oldCounts = QuestionCountsText;
  TestTextEdit* e = TestRichEdit();
  const bool teacher = host_.teacherEditMode();
  // An empty property line means a test never given any properties, so a default line is built.
  // Otherwise a new code replaces characters 3 to 39 and the rest is kept; the length test is
  // needed because substr(40) throws on a line shorter than 40.
  if (PropertyLine.empty())
    PropertyLine = "200" + MakeTestCode(3, teacher) + ",0,0,0,0,0,0,0,0,0,0";
  else if (newCode && PropertyLine.size() >= 40)
    PropertyLine = PropertyLine.substr(0, 3) + MakeTestCode(3, teacher) + PropertyLine.substr(40);
  const std::string body = e->Text().toStdString();
  const QuestionCounts counts = CountQuestions(body);
  std::uint32_t status = 0;
  {
    const std::vector<std::string> parts = SplitFields(',', QuestionCountsText);
    bool ok = false;
    // The third field is hexadecimal: "12,10,1f" gives 31. A missing or unreadable field counts as
    // 0, so a new test starts without any status flags.
    if (parts.size() > 2) status = QString::fromStdString(parts[2]).toUInt(&ok, 16);
    if (!ok) status = 0;
  }
  // The flag is added on any write of an imported test, without comparing the text with what was
  // imported.
  if (status & kTestImported) status |= kTestChangedAfterImport;
  QuestionCountsText = FormatCountsPart(counts.all, counts.answerable, status);
  const std::string oldRefName = TestPageRefName;
  // A backup is never the target of a write: an opened "x.bak" is saved as "x.txt" in the same
  // folder, and the editor goes on with that file.
  if (HasSuffix(EditedTestPath, "bak")) {
    EditedTestPath = WithSuffix(EditedTestPath, "txt");
    TestPageRefName = EditedTestPath;
  }
  const std::vector<std::string> fields = SplitPropertyFields(PropertyLine);
  // An owner is passed on only when the second property field is present and not "0"; otherwise
  // the code stays empty.
  const std::string owner = fields.size() > 1 && fields[1] != "0" ? host_.currentPlayerCode() : std::string();
  // This is the layout LoadTestIntoEditor takes apart: properties, a colon, the counts, CR LF,
  // then the body. On failure the four members changed above are put back, and the undo and saved
  // states have not been touched yet.
  if (!WriteTestFile(EditedTestPath, PropertyLine + ":" + QuestionCountsText + "\r\n" + body, owner)) {
    EditedTestPath = oldPath;
    PropertyLine = oldProperty;
    QuestionCountsText = oldCounts;
    TestPageRefName = oldRefName;
    return false;
  }
  // The move between the test and the work-in-progress folders.
  if (saveDialogInUse_ != 0 && host_.settings().MoveOnSaveBetween && !PreviousSavePath.empty() &&
      FileNameOf(PreviousSavePath) != "" &&
      QString::fromStdString(FileNameOf(PreviousSavePath))
              .compare(QString::fromStdString(FileNameOf(EditedTestPath)), Qt::CaseInsensitive) == 0) {
    // Reached only after the new file has been written, so the old one is never removed while it
    // is the sole copy.
    const std::string& wip = host_.paths.WorkInProgressFolder;
    const std::string& tests = host_.paths.TestsFolder;
    const bool prevWip = IsPathInFolder(wip, PreviousSavePath, false);
    const bool nowWip = IsPathInFolder(wip, EditedTestPath, false);
    // As in SaveDialogCanClose, a path in the work-in-progress folder does not count as a test,
    // even if that folder lies inside the tests folder.
    const bool prevTests = IsPathInFolder(tests, PreviousSavePath, false) && !prevWip;
    const bool nowTests = IsPathInFolder(tests, EditedTestPath, false) && !nowWip;
    if ((prevWip && nowTests) || (prevTests && nowWip)) {
      QFile::remove(QString::fromStdString(PreviousSavePath));
      const QString oldBak = QString::fromStdString(WithSuffix(PreviousSavePath, "bak"));
      if (QFileInfo::exists(oldBak)) {
        const QString newBak = QString::fromStdString(WithSuffix(EditedTestPath, "bak"));
        // QFile::rename does not overwrite an existing file, so the target has to go first. If the
        // old place has no backup, the one beside the new file stays.
        QFile::remove(newBak);
        QFile::rename(oldBak, newBak);
      }
    }
  }
  // Ends the dialog's save, so that a later write is not taken for one and no move is considered.
  saveDialogInUse_ = 0;
  if (resetSaved) {
    // These steps belong together: if the text or the property line kept its old reference,
    // ConfirmSaveIfModified would ask about changes that are already on disk. The property line
    // matters too, since a new code may have altered it above.
    e->ResetUndo();
    e->SavedCheck(0);
    e->Undo().NotePreviousText();
    SavedPropertyLine = PropertyLine;
  }
  UpdateEditorCaption(EditedTestPath);
  if (host_.settings().HistoryCount > 0) AddFileHistory();
  RedrawTabs();
  return true;
}

// Also creates the folder, parents included; mkpath accepts one that already exists.
// RestrictDialogFolders calls this as well, so outside teacher edit mode the folder can appear
// when a dialog is merely opened.
std::string EditorWindow::StudentSaveFolder() const {
  if (host_.teacherEditMode()) return host_.paths.TestsFolder;
  const std::string folder = host_.settings().StudentSaveFolder;
  const std::string chosen = folder.empty() ? host_.paths.TestsFolder + "/80 生徒作成テスト" : folder;
  QDir().mkpath(QString::fromStdString(chosen));
  return chosen;
}

void EditorWindow::RestrictDialogFolders() {
  const bool teacher = host_.teacherEditMode();
  // A dialog not made yet remembers no name.
  auto forget = [&](FileDialog* d, const std::string& folder, bool save) {
    if (!d || d->FileName.empty()) return;
    const bool exists = QFileInfo::exists(QString::fromStdString(d->FileName));
    // An open dialog must not offer a file that is gone, while a save dialog may keep a name that
    // does not exist yet. Relative names pass the folder rule below, so the bare name proposed by
    // SaveTestAs survives.
    if (!save && !exists)
      d->FileName.clear();
    else if (!teacher && QDir::isAbsolutePath(QString::fromStdString(d->FileName)) &&
             !IsPathInFolder(folder, d->FileName, false))
      d->FileName.clear();
  };
  forget(testSaveDialog_.IfMade(), StudentSaveFolder(), true);
  forget(wipSaveDialog_.IfMade(), host_.paths.WorkInProgressFolder, true);
  forget(testOpenDialog_.IfMade(), host_.paths.TestsFolder, false);
  forget(wipOpenDialog_.IfMade(), host_.paths.WorkInProgressFolder, false);
  forget(refSaveDialog_.IfMade(), host_.paths.ScratchFolder, true);
  forget(refOpenDialog_.IfMade(), host_.paths.ScratchFolder, false);
}

void EditorWindow::ClearDialogFileNames() {
  // The casts give the list one element type; pointers to the open and save dialog classes could
  // not be deduced together.
  for (FileDialog* d :
       {static_cast<FileDialog*>(testOpenDialog_.IfMade()), static_cast<FileDialog*>(wipOpenDialog_.IfMade()),
        static_cast<FileDialog*>(testSaveDialog_.IfMade()), static_cast<FileDialog*>(wipSaveDialog_.IfMade()),
        static_cast<FileDialog*>(refOpenDialog_.IfMade()), static_cast<FileDialog*>(refSaveDialog_.IfMade())})
    if (d) d->FileName.clear();
}

void EditorWindow::ApplyDialogSwitches(FileDialog& d, bool restricted) {
  const bool teacher = host_.teacherEditMode();
  // A student needs both the setting and a dialog starting in the student save folder. A dialog
  // starting in the tests folder itself therefore normally offers no folder creation.
  const bool create = teacher || (host_.settings().FolderCreateButton &&
                                  IsPathInFolder(StudentSaveFolder(), d.InitialDir, true));
  // The restricted form, used for work-in-progress tests, keeps even a teacher from changing
  // folders by box or button, but lets a teacher edit the path.
  if (restricted) {
    d.DirChangeBox = false;
    d.DirCreateBtn = create;
    d.DirUpBtn = false;
    d.DirEditPath = teacher;
    d.ListMenu = false;
    d.ListChangeFN = create;
  } else {
    d.DirChangeBox = teacher;
    d.DirCreateBtn = create;
    d.DirUpBtn = teacher;
    d.DirEditPath = false;
    d.ListMenu = teacher;
    d.ListChangeFN = create;
  }
}

void EditorWindow::ReleaseTeacherEditMode(bool ask) {
  if (!host_.teacherEditMode()) {
    ShowMessage(MsgKind::Information,
                "現在，先生用編集モードではありません。\r\n\r\n先生用編集モードを解除する必要はありません。",
                MsgButtons::Ok, Beep::Information);
    return;
  }
  if (ask) {
    PlayBeep(Beep::Warning);
    if (ShowMessage(MsgKind::Confirmation, "先生用編集モードを解除します。いいですか。", MsgButtons::YesNo) !=
        MsgResult::Yes)
      return;
  }
  // Asked while teacher edit mode is still on, because saving depends on the mode: the permitted
  // start folder and the test code are made for it. Cancelling here leaves the mode unchanged.
  if (ConfirmSaveIfModified(true, "編集中のテストが変更されています。テストを保存しますか。", false) == 2)
    return;
  try {
    // Must come before the rights are worked out, as the calls below read the mode again and have
    // to see the student's.
    host_.leaveTeacherEditMode();
    TestTextEdit* e = TestRichEdit();
    if (!EditedTestPath.empty() && QFileInfo::exists(QString::fromStdString(EditedTestPath))) {
      e->setReadOnly(
          !GetEditPermission(EditedTestPath, host_.teacherEditMode(), host_.currentPlayerCode()).mayEdit);
    } else if (!EditedTestPath.empty()) {
      host_.checkOpenTestExists();
      e->setReadOnly(false);
    } else {
      // A test without a file has only its property line to go by: with none it is new and stays
      // editable, otherwise only creator class 0 may be edited.
      e->setReadOnly(!PropertyLine.empty() && GetTestCreatorClass(PropertyLine) != 0);
    }
    // Drops the names remembered from teacher edit mode that lie outside the folders open to a
    // student.
    RestrictDialogFolders();
    UpdateEditorCaption(EditedTestPath);
    EnableTeacherCommands(host_.teacherEditMode());
    UpdateStatusBar();
  } catch (...) {
    // Any failure is reported by the box below.
  }
  // The mode itself decides which message appears, not whether an exception was caught above.
  if (host_.teacherEditMode())
    ShowMessage(MsgKind::Warning, "解除できませんでした。\r\n\r\n※現在，まだ先生用編集モードです。",
                MsgButtons::Ok, Beep::Information);
  else
    ShowMessage(MsgKind::Information,
                "先生用編集モードを解除しました。\r\n\r\n※生徒用編集モードになりました。", MsgButtons::Ok,
                Beep::Information);
}

void EditorWindow::EnableTeacherCommands(bool on) {
  // The same commands exist as tool buttons and as menu items, so both have to be switched; a name
  // that is not found is passed over.
  for (const char* name : {"tbtINI", "tbtTools", "tbtFolderSeiri"})
    if (QToolButton* b = ToolButton(QString::fromUtf8(name))) b->setEnabled(on);
  for (const char* name : {"mmIni", "mmFolderSeiri"})
    if (QAction* a = Action(QString::fromUtf8(name))) a->setEnabled(on);
  if (QMenu* tools = Menu(QStringLiteral("mmTools"))) tools->setEnabled(on);
}

}  // namespace pm
