/*
 * Opens the picture or sound that a test page, the text viewer or an assist box names, and offers
 * to import it when it is missing. pmMaterialOpenClick gets the name and its path, shows the file
 * through OpenWithViewerTool, and after an import under another name writes that name back to the
 * page or the box. The viewer tool code receives a Context whose functions lead back here to the
 * built-in windows, which ShowModal shows. The text viewer and the search window are made on first
 * use and reused, while picture and sound windows are made for each file and kept until
 * CloseViewers.
 */
#include "editor/textview/MaterialFileCommands.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>

#include "editor/EditorText.h"
#include "editor/EditorWindow.h"
#include "editor/files/MaterialArgument.h"
#include "editor/marks/FuriganaFileCheckWindow.h"
#include "editor/marks/MaterialImport.h"
#include "editor/viewers/PictureViewerWindow.h"
#include "editor/viewers/SoundPlayerWindow.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/controls/SoundOpenDialog.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/testtext/TestTextEdit.h"
#include "markup/QuestionConverter.h"
#include "markup/ResolvePath.h"

namespace pm {

namespace {

// Trims the ends and then takes off at most one quote at each, independently of the other, so a
// name with a quote on one side only is freed of it too.
std::string StripSurroundingQuotes(std::string s) {
  QString q = QString::fromStdString(s).trimmed();
  if (q.startsWith(u'"')) q.remove(0, 1);
  if (q.endsWith(u'"')) q.chop(1);
  return q.toStdString();
}

// A word is cut at its first comma, half- or full-width.
std::string CutAtComma(const std::string& name) {
  // The earlier of the two commas counts: with a half-width one at 5 and a full-width one at 2 the
  // cut is at 2. Without a comma the word stays whole, and a comma at the very start leaves it
  // empty.
  QString q = QString::fromStdString(name);
  const qsizetype half = q.indexOf(u','), full = q.indexOf(QChar(0xFF0C));
  qsizetype cut = -1;
  if (half >= 0) cut = half;
  if (full >= 0 && (cut < 0 || full < cut)) cut = full;
  return (cut >= 0 ? q.left(cut) : q).toStdString();
}

std::string FileNameOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

}  // namespace

// One hook for all instances. While it is set, ShowModal calls it instead of running a dialog's
// own event loop, so the call returns as soon as the hook does.
std::function<void(QWidget*)>& MaterialFileCommands::ModalHook() {
  static std::function<void(QWidget*)> hook;
  return hook;
}

MaterialFileCommands::MaterialFileCommands(EditorWindow& editor, MaterialFileHost host)
    : editor_(editor),
      host_(std::move(host)),
      pictureOpen_(&editor,
                   [](OpenPictureDialog& d) { d.Filter = "画像ファイル (*.jpg;*.bmp)|*.jpg;*.bmp"; }),
      soundOpen_(&editor, [](OpenSoundDialog& d) { d.Filter = "音声ファイル (*.mp3;*.wav)|*.mp3;*.wav"; }) {
  // Set before RefText() copies host_.text, so the viewer gets it. It captures this, so the object
  // must stay at its address.
  host_.text.materialCheck = [this] { pmMaterialOpenClick(Sender::TextViewer); };
  // Folders given by the caller are kept; only empty ones are filled from the editor's paths.
  if (host_.text.programFolder.empty()) host_.text.programFolder = editor_.Host().paths.ProgramFolder;
  if (host_.viewers.programFolder.empty()) host_.viewers.programFolder = editor_.Host().paths.ProgramFolder;
}

MaterialFileCommands::~MaterialFileCommands() = default;

// Makes the viewer on the first call from a copy of the host, filling functions that are not set.
// Settings are passed as a function, so the viewer can ask for the current ones each time.
TextViewerWindow& MaterialFileCommands::RefText() {
  if (!refText_) {
    RefTextHost h = host_.text;
    if (!h.settings) h.settings = [this] { return editor_.Host().settings(); };
    if (!h.mainKeyUp) h.mainKeyUp = host_.viewers.mainKeyUp;
    if (!h.dialogShown) h.dialogShown = host_.viewers.dialogShown;
    refText_ = std::make_unique<TextViewerWindow>(h);
  }
  return *refText_;
}

// The folders are copied when the window is made, while the edit mode, the text tool and the
// viewer are asked for through functions and so follow later changes.
TestSearchWindow& MaterialFileCommands::TestFind() {
  if (!testFind_) {
    TestFindHost h;
    const DataPaths& paths = editor_.Host().paths;
    h.programFolder = paths.ProgramFolder;
    h.testsFolder = paths.TestsFolder;
    h.wipFolder = paths.WorkInProgressFolder;
    h.materialsFolder = paths.MaterialsFolder;
    h.teacherEditMode = [this] { return editor_.Host().teacherEditMode(); };
    h.textTool = [this] { return editor_.Host().settings().TextTool; };
    h.viewer = [this] { return &RefText(); };
    h.mainKeyUp = host_.viewers.mainKeyUp;
    h.dialogShown = host_.viewers.dialogShown;
    h.openWithTool = [this](const std::string& file, const std::string& caption) {
      OpenWithViewerTool(file, file, true, caption);
    };
    testFind_ = std::make_unique<TestSearchWindow>(h, &editor_);
  }
  return *testFind_;
}

// Runs the command of that name and reports whether it is one of those handled here. The first two
// differ only in the sender, which decides where the file name is read and written back.
bool MaterialFileCommands::Run(const QString& name) {
  if (name == QStringLiteral("pmSozaiOpen")) {
    pmMaterialOpenClick(Sender::Editor);
    return true;
  }
  if (name == QStringLiteral("bbOpenFN")) {
    pmMaterialOpenClick(Sender::Assist);
    return true;
  }
  if (name == QStringLiteral("mmTestFind")) {
    mmTestFindClick();
    return true;
  }
  return false;
}

// Built anew for each opening, so that it holds the settings and the edit mode of that moment.
ViewerToolContext MaterialFileCommands::Context() {
  const SettingsValues s = editor_.Host().settings();
  ViewerToolContext c;
  c.materialsFolder = editor_.Host().paths.MaterialsFolder;
  c.pictureExtensions = s.ImageExtensions;
  c.soundExtensions = s.SoundExtensions;
  c.teacherEditMode = editor_.Host().teacherEditMode();
  c.textTool = s.TextTool;
  c.pictureTool = s.PictureTool;
  c.soundTool = s.SoundTool;
  c.pauseBgm = host_.pauseBgm;
  c.resumeBgm = host_.resumeBgm;
  c.showTextViewer = [this](const BuiltinViewerRequest& r) {
    TextViewerWindow& viewer = RefText();
    // The viewer is made a window of its own. Qt hides a widget when its parent changes, so this
    // must come before it is shown.
    if (viewer.parentWidget()) viewer.setParent(nullptr, viewer.windowFlags() | Qt::Window);
    viewer.Open(QString::fromStdString(ReadRawFile(r.file)), QString::fromStdString(r.caption), r.displayName,
                r.toolAllowed);
    ShowModal(&viewer);
  };
  c.showPictureViewer = [this](const BuiltinViewerRequest& r) { OpenPictureViewer(r.file, r.toolAllowed); };
  c.showSoundPlayer = [this](const BuiltinViewerRequest& r) { OpenSoundPlayer(r.file, r.toolAllowed); };
  return c;
}

bool MaterialFileCommands::OpenWithViewerTool(const std::string& displayName, const std::string& file,
                                              bool toolsAllowed, const std::string& caption) {
  // The pm:: is needed: without it the name would mean this method, which hides the free function.
  return pm::OpenWithViewerTool(Context(), displayName, file, toolsAllowed, caption);
}

// With a hook the window is shown and handed over. Otherwise a dialog runs here until it is
// closed, which the callers rely on when they read its position afterwards.
void MaterialFileCommands::ShowModal(QWidget* window) {
  if (ModalHook()) {
    window->show();
    ModalHook()(window);
    return;
  }
  if (auto* dialog = qobject_cast<QDialog*>(window)) {
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->exec();
  }
}

void MaterialFileCommands::OpenPictureViewer(const std::string& file, bool toolAllowed) {
  auto viewer = std::make_unique<PictureViewerWindow>(host_.viewers, &editor_);
  viewer->ToolAllowed = toolAllowed;
  viewer->CaptionSize = true;
  viewer->CaptionFileName = true;
  viewer->PageButtons = false;
  viewer->MainModeCall = false;
  // The window starts where the last picture viewer was left.
  viewer->RememberedLeft = PictureViewerPos.x();
  viewer->RememberedTop = PictureViewerPos.y();
  viewer->PictureFile = file;
  // Kept because the unique_ptr is moved into the list on the next line. The window itself stays
  // at its address even when the list grows.
  PictureViewerWindow* shown = viewer.get();
  PictureViewerForms.push_back(std::move(viewer));
  ShowModal(shown);
  // Read only after ShowModal returns, to pick up the position the window holds at its end for the
  // next one.
  PictureViewerPos = QPoint(shown->RememberedLeft, shown->RememberedTop);
}

void MaterialFileCommands::OpenSoundPlayer(const std::string& file, bool toolAllowed) {
  auto player = std::make_unique<SoundPlayerWindow>(host_.viewers, &editor_);
  // The editor's player is a normal window of its own.
  player->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  player->ToolAllowed = toolAllowed;
  player->cbRep->setChecked(false);
  player->RememberedLeft = SoundPlayerPos.x();
  player->RememberedTop = SoundPlayerPos.y();
  player->CaptionFileName = true;
  player->MainModeCall = false;
  // Set before SetFileName, so that the option already holds when the player receives its file.
  player->AutoPlay = true;
  player->SetFileName(file);
  SoundPlayerWindow* shown = player.get();
  SoundPlayerForms.push_back(std::move(player));
  ShowModal(shown);
  SoundPlayerPos = QPoint(shown->RememberedLeft, shown->RememberedTop);
}

// Picture and sound windows are closed and then destroyed with their lists. The text viewer is
// only closed and can be opened again.
void MaterialFileCommands::CloseViewers() {
  if (refText_) refText_->close();
  for (auto& v : PictureViewerForms) v->close();
  for (auto& s : SoundPlayerForms) s->close();
  PictureViewerForms.clear();
  SoundPlayerForms.clear();
}

// Asks whether to add the missing file, lets the user choose one and imports it. The result is
// empty if the user declines or cancels; otherwise it is what ImportMaterialFile returns, and the
// caller tests that for empty too.
std::string MaterialFileCommands::AskForMissingFile(const std::string& missing, bool picture, bool assist) {
  const std::string note = assist ? "※素材ファイルを追加して，このアシストフォームを［OK］すると，"
                                  : "※素材ファイルを追加すると，";
  if (!AskYesNo(
          "「テスト素材」フォルダに，ファイルが見つかりません。\r\n\r\nファイルを参照して，「テスト素材」フォルダに追加しますか。\r\n\r\n" +
          note + "\r\n" + "　本文の素材ファイルの記述も書き換えられます。"))
    return {};
  const SettingsValues s = editor_.Host().settings();
  // The cast gives both branches a common type, which two different dialog classes do not have by
  // themselves.
  FileDialog* dialog = picture ? static_cast<FileDialog*>(pictureOpen_.get()) : soundOpen_.get();
  const QFileInfo info(QString::fromStdString(missing));
  dialog->Title = picture ? "画像ファイルを開く" : "音声ファイルを開く";
  // The dialog starts in the folder where the file was expected, with its name filled in.
  dialog->InitialDir = info.absolutePath().toStdString();
  dialog->FileName = info.fileName().toStdString();
  const bool chosen = picture ? pictureOpen_->Execute() : soundOpen_->Execute();
  if (!chosen) return {};
  const std::string source = RestoreExtensionDot(dialog->FileName, s.ImageExtensions, s.SoundExtensions);
  // Declared outside the if because side may point to it until the import is done. It is used only
  // when the host supplies no import side of its own.
  MaterialImportSide local;
  MaterialImportSide* side = host_.importSide();
  if (!side) {
    local.materialsFolder = editor_.Host().paths.MaterialsFolder;
    local.pictureExtensions = s.ImageExtensions;
    local.soundExtensions = s.SoundExtensions;
    side = &local;
  }
  return ImportMaterialFile(source, *side);
}

// Reads the name from the sender's place, then tells pictures, sounds and other words apart. An
// existing file is opened at once, a missing one after its import, and only then is the name
// rewritten where it stood.
void MaterialFileCommands::pmMaterialOpenClick(Sender sender) {
  const SettingsValues s = editor_.Host().settings();
  const std::string materials = editor_.Host().paths.MaterialsFolder;
  TestTextEdit* e = sender == Sender::TextViewer ? RefText().textEdit : editor_.ActiveRichEdit();
  QLineEdit* box = sender == Sender::Assist ? host_.assistBox() : nullptr;

  // The name: the assist's box, the selection, or the mark at the caret.
  std::string name;
  if (sender == Sender::Assist) {
    if (!box) return;
    name = StripSurroundingQuotes(box->text().toStdString());
  } else if (e->SelLength() > 0) {
    name = e->SelText().toStdString();
  } else {
    int pos = e->SelStart();
    name = GetMarkArgumentAt(e->TestVersion > 0, e->Text(), pos).toStdString();
  }
  if (name.empty()) return;

  const bool picture = IsPictureFile(name, s.ImageExtensions);
  // Tested only if the name is not a picture, so at most one of the two is true and the folder
  // below is unambiguous.
  const bool sound = !picture && IsSoundFile(name, s.SoundExtensions);
  if (!picture && !sound) {
    // Neither picture nor sound: the part before the first comma is tried as a word of the
    // furigana file, and the warning appears only if that finds nothing.
    const std::string word = CutAtComma(name);
    if (!word.empty() && ShowFuriganaRegistration(editor_, word)) return;
    ShowMessage(MsgKind::Warning,
                "次の素材ファイルは，開くことができませんでした。\r\n\r\n\"" + name + "\"\r\n\r\n" +
                    "※「テスト素材」フォルダの\r\n" +
                    "　・画像ファイル，・音声ファイル，・ふりがなファイルに登録されている語句\r\n" +
                    "　のいずれでも見つかりません。",
                MsgButtons::Ok, Beep::Information);
    return;
  }
  const std::string kindFolder = materials + (picture ? "/画像" : "/音声");
  const std::string path = ResolvePath(kindFolder + "/", name);
  if (QFileInfo::exists(QString::fromStdString(path))) {
    OpenWithViewerTool(path, path, false, "素材ファイルの参照 ～ " + FileNameOf(path));
    return;
  }
  const std::string result = AskForMissingFile(path, picture, sender == Sender::Assist);
  if (result.empty()) return;
  OpenWithViewerTool(result, result, false, "素材ファイルの参照 ～ " + FileNameOf(result));
  // If the import ended at the very path the name already leads to, there is nothing to rewrite.
  // Upper and lower case are not told apart here.
  if (QString::fromStdString(result).compare(QString::fromStdString(path), Qt::CaseInsensitive) == 0) return;
  // The new name is formed relative to the picture or sound folder, the same folder against which
  // the old one was resolved.
  const QString newName = QString::fromStdString(MarkRelativePath(kindFolder, result));
  if (sender == Sender::Assist) {
    box->setText(newName);
    return;
  }
  // Only an editable page is rewritten. For the text viewer or a read-only page the imported file
  // has been shown and the text stays as it is.
  if (sender != Sender::Editor || e->isReadOnly()) return;
  // Every mention of the old name in the page takes the new one.
  editor_.SaveUndoStep();
  const int caret = e->SelStart();
  e->ReplaceAllLoose(QString::fromStdString(name), newName, true, 0, e->TextLength());
  // A shorter name can leave the old caret behind the end: caret 200 in a text that shrank to 195
  // goes to 195.
  e->SetSel(qMin(caret, e->TextLength()));
  if (e->ShowStrColor) e->RecolorCaretLine();
}

// A selection in the page becomes the search text. Without one the search window, which is reused,
// keeps the text of its last use.
void MaterialFileCommands::mmTestFindClick() {
  TestSearchWindow& find = TestFind();
  TestTextEdit* e = editor_.ActiveRichEdit();
  if (e && e->SelLength() > 0) find.edSearchText->setText(e->SelText());
  ShowModal(&find);
}

}  // namespace pm
