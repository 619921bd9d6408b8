/*
 * Picks a way to show one file by its extension, trying the configured tool first and then the
 * matching built-in viewer. OpenWithViewerTool sorts the file into text, picture or sound; its
 * tryTool step decides whether the tool takes it or the viewer callback gets the request. Every
 * path, including an extension of no known kind, ends in DeleteReferenceCopies, which runs after
 * the tool or viewer call has returned.
 */
#include "editor/files/ViewerHandOver.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "editor/files/OutsideTools.h"
#include "foundation/platform/Messages.h"
#include "foundation/sound/PicturesAndSounds.h"

namespace pm {

namespace {

// Takes the part after the last dot, so "a.b.TXT" gives "txt"; a name without a dot gives an empty
// string and matches none of the text kinds.
std::string LowerExtension(const std::string& file) {
  return QFileInfo(QString::fromStdString(file)).suffix().toLower().toStdString();
}

// Tests only that the path names an existing entry that is not a folder; whether it launches is
// known from StartToolWithFile.
bool ToolStarts(const std::string& tool) {
  const QFileInfo info(QString::fromStdString(tool));
  return !tool.empty() && info.exists() && !info.isDir();
}

}  // namespace

bool OpenWithViewerTool(const ViewerToolContext& context, const std::string& displayName,
                        const std::string& file, bool toolsAllowed, const std::string& caption,
                        ViewerUsed* used) {
  ViewerUsed way = ViewerUsed::None;
  bool shown = false;
  const std::string ext = LowerExtension(file);
  const bool useTools = toolsAllowed && context.teacherEditMode;
  BuiltinViewerRequest request{file, displayName, caption, false};

  // The viewer tool of the kind; false when none is set. A set tool whose
  // program is gone gives its message and leaves the file to the built-in
  // viewer.
  auto tryTool = [&](const std::string& tool, const char* missing, bool sound) {
    if (!useTools || tool.empty()) return false;
    if (!ToolStarts(tool)) {
      ShowMessage(MsgKind::Warning, missing, MsgButtons::Ok, Beep::Information);
      return false;
    }
    // The answer of pauseBgm is kept so that music which was not playing before is not started by
    // resumeBgm afterwards.
    const bool paused = sound && context.pauseBgm && context.pauseBgm();
    shown = StartToolWithFile(tool, file, true);
    if (paused && context.resumeBgm) context.resumeBgm();
    way = ViewerUsed::Tool;
    // True means the launch was attempted, so no built-in viewer follows; `shown` holds its
    // result.
    return true;
  };

  if (ext == "txt" || ext == "bak" || ext == "fri") {
    if (!tryTool(context.textTool,
                 "テキストファイル表示用ツールを実行できません。\r\n\r\n標準ツールを実行します。", false)) {
      // The request depends on the mode alone, not on toolsAllowed, and among the text kinds only
      // "fri" can get it.
      request.toolAllowed = ext == "fri" && context.teacherEditMode;
      if (context.showTextViewer) context.showTextViewer(request);
      way = ViewerUsed::TextViewer;
      shown = true;
    }
  } else if (FileHasExtension(file, context.pictureExtensions)) {
    if (!tryTool(context.pictureTool,
                 "画像ファイル表示用ツールを実行できません。\r\n\r\n標準ツールを実行します。", false)) {
      request.toolAllowed = context.teacherEditMode;
      if (context.showPictureViewer) context.showPictureViewer(request);
      way = ViewerUsed::PictureViewer;
      shown = true;
    }
  } else if (FileHasExtension(file, context.soundExtensions)) {
    if (!tryTool(context.soundTool,
                 "音声ファイル表示用ツールを実行できません。\r\n\r\n標準ツールを実行します。", true)) {
      request.toolAllowed = true;
      const bool paused = context.pauseBgm && context.pauseBgm();
      if (context.showSoundPlayer) context.showSoundPlayer(request);
      if (paused && context.resumeBgm) context.resumeBgm();
      way = ViewerUsed::SoundPlayer;
      shown = true;
    }
  }
  DeleteReferenceCopies(context.materialsFolder, context.pictureExtensions, context.soundExtensions);
  if (used) *used = way;
  return shown;
}

void DeleteReferenceCopies(const std::string& materialsFolder, const std::string& pictureExtensions,
                           const std::string& soundExtensions) {
  if (materialsFolder.empty()) return;
  const QString test = QStringLiteral("テストの参照 ～ ");
  const QString material = QStringLiteral("素材ファイルの参照 ～ ");
  QDirIterator it(QString::fromStdString(materialsFolder), QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QString name = it.fileName();
    // Prefix and extension must both match before a file is removed, so other material in the same
    // folders stays.
    if (!name.startsWith(test) && !name.startsWith(material)) continue;
    const std::string n = name.toStdString();
    if (FileHasExtension(n, pictureExtensions) || FileHasExtension(n, soundExtensions) ||
        FileHasExtension(n, "txt"))
      QFile::remove(it.filePath());
  }
}

}  // namespace pm
