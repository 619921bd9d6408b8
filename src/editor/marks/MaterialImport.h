#pragma once
// Pictures and sounds brought into the material folder "テスト素材" when a
// mark names them: a file outside its kind folder ("画像" or "音声") is saved
// there first, through a save dialog that insists on that folder; a picture
// from the clipboard gets a name made of the time.
#include <QDateTime>
#include <QImage>
#include <functional>
#include <string>

#include "foundation/controls/DialogAtFirstUse.h"

namespace pm {

class SaveFileDialog;

// "画像" for a picture (or the clipboard's picture when source is empty),
// "音声" for a sound, empty for anything else.
std::string MaterialKindOf(const std::string& source, bool clipboardHasPicture,
                           const std::string& pictureExtensions = "jpg,bmp",
                           const std::string& soundExtensions = "mp3,wav");

// The name a clipboard picture is proposed under: "yymmdd-hhnnss", one
// capital letter A-Z without O, ".bmp".
std::string ClipboardPictureName(const QDateTime& now, char letter);

// Writes the picture at target in target's format: the file copied when the
// extensions agree, else decoded and written as JPEG for ".jpg" and as a
// bitmap otherwise. source empty: the clipboard picture. Returns "copied",
// "converted" or empty on failure.
std::string SaveMaterialPicture(const std::string& source, std::string target, const QImage& clipboard,
                                const std::string& defaultExtension = "jpg");

// The path of a file relative to a folder, with "\" between the parts as
// marks write them ("..\" to climb).
std::string MarkRelativePath(const std::string& folder, const std::string& path);

// What the import needs of the program.
struct MaterialImportSide {
  std::string materialsFolder;  // "…/テスト素材"
  std::string pictureExtensions = "jpg,bmp";
  std::string soundExtensions = "mp3,wav";
  // The clipboard's picture (null when it holds none).
  std::function<QImage()> clipboardPicture;
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
  std::function<char()> randomLetter;
  // The editor's save dialogs; they keep the last chosen name.
  DialogAtFirstUse<SaveFileDialog>* pictureSaveDialog = nullptr;
  DialogAtFirstUse<SaveFileDialog>* soundSaveDialog = nullptr;
};

// The path to write into the mark, or empty when nothing is to be inserted
// (refused, declined, cancelled or failed). source empty: the clipboard's
// picture.
std::string ImportMaterialFile(const std::string& source, MaterialImportSide& side);

}  // namespace pm
