#pragma once
// Showing a file of the test world from the editor: with the viewer tool of
// the settings in teacher edit mode, else in the program's own viewers
// (the text viewer, the picture viewer, the sound player), and the
// reference copies cleaned up afterwards.
#include <functional>
#include <string>

namespace pm {

// What the editor hands a built-in viewer.
struct BuiltinViewerRequest {
  std::string file;         // the file to read
  std::string displayName;  // the text viewer's ViewedFilePath
  std::string caption;
  bool toolAllowed = false;  // "ツール(&T)" / "ﾂｰﾙ" shown
};

// What OpenWithViewerTool needs of the program. Every member has a harmless
// default, so a part left unset shows nothing.
struct ViewerToolContext {
  std::string materialsFolder;  // "…/テスト素材", for DeleteReferenceCopies
  std::string pictureExtensions = "jpg,bmp";
  std::string soundExtensions = "mp3,wav";
  bool teacherEditMode = false;
  // The viewer tools of section "編集モード" (empty when switched off).
  std::string textTool, pictureTool, soundTool;
  // The built-in viewers, each shown modally.
  std::function<void(const BuiltinViewerRequest&)> showTextViewer;
  std::function<void(const BuiltinViewerRequest&)> showPictureViewer;
  std::function<void(const BuiltinViewerRequest&)> showSoundPlayer;
  // The main window's background music: pauseBgm pauses it when it plays
  // and says whether it did; resumeBgm plays a paused one again.
  std::function<bool()> pauseBgm;
  std::function<void()> resumeBgm;
};

// Which way a file went (for the command-line driver and tests).
enum class ViewerUsed { None, Tool, TextViewer, PictureViewer, SoundPlayer };

// Shows the file: text files (".txt", ".bak", ".fri"), pictures and sounds
// with the viewer tool of their kind when tools are allowed, teacher edit
// mode is on and the tool is set (the editor waits for it), else with the
// built-in viewer (after the fall-back message when the tool's program is
// missing). The background music is paused around a sound. Returns true when
// the file was shown; DeleteReferenceCopies runs last in every case.
bool OpenWithViewerTool(const ViewerToolContext& context, const std::string& displayName,
                        const std::string& file, bool toolsAllowed, const std::string& caption,
                        ViewerUsed* used = nullptr);

// Deletes every picture, sound and ".txt" file below the material folder
// whose name begins "テストの参照 ～ " or "素材ファイルの参照 ～ ".
void DeleteReferenceCopies(const std::string& materialsFolder, const std::string& pictureExtensions,
                           const std::string& soundExtensions);

}  // namespace pm
