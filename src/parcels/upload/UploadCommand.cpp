/*
 * Checks whether the parcel selected in the material manager may be uploaded and, if so, opens the
 * upload window for it. The checks run from the pane and its folder over the selected file to the
 * parcel's own flags, and the first that fails ends the command. The window's fields are filled
 * along the way and must be complete before exec, since the window reads them when it is shown.
 */
#include "parcels/upload/UploadCommand.h"

#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

#include "exchange/parcels/ParcelFile.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/QtText.h"
#include "materials/FolderPanes.h"
#include "materials/MaterialManagerWindow.h"
#include "parcels/upload/UploadWindow.h"

namespace pm {
namespace {

void Refuse(const std::string& text) { ShowNotice(text); }

// The steps before the window; false after a refusal.
bool RunUpload(MaterialManagerWindow& form, UploadWindow& window, const UploadCommandContext& context) {
  const bool paneB = form.folderRadioB->isChecked() || form.fileRadioB->isChecked();
  const std::string letter = paneB ? "Ｂ" : "Ａ";
  if (context.available && !context.available()) return false;
  PaneFolderList* folders = paneB ? form.folderListB : form.folderListA;
  PaneFileList* files = paneB ? form.fileListB : form.fileListA;
  const QString folder = Q(folders->CurrentFolder());
  const QString parcelFolder = Q(form.Host().paths.ParcelFolder);
  // The length test keeps the root "/" from being cut down to nothing.
  auto noSlash = [](QString s) {
    while (s.size() > 1 && s.endsWith(u'/')) s.chop(1);
    return s;
  };
  if (noSlash(folder).compare(noSlash(parcelFolder), Qt::CaseInsensitive) != 0) {
    Refuse("フォルダ" + letter + "で，「小包ファイル」フォルダを選択して下さい。");
    return false;
  }
  const std::string noSelection =
      "フォルダ" + letter + "にあるファイル］で，\r\n小包ファイル（*.clz）を選択して下さい。";
  if (!form.CheckFileSelection(files, true, true, false, noSelection)) return false;
  const std::string name = files->ItemText(files->FocusedRow());
  // Anything behind the first ";" of the row's text is left out before the extension is read.
  const QString extension = QFileInfo(Q(name).section(u';', 0, 0)).suffix();
  if (extension.compare(QStringLiteral("clz"), Qt::CaseInsensitive) != 0) {
    Refuse(noSelection);
    return false;
  }
  const std::string path = noSlash(folder).toStdString() + "/" + name;
  // Without a playerState callback the flag is false, and the window then refuses the upload.
  window.PlayerFlag = context.playerState && context.playerState() == 0;
  window.ParcelPath = path;
  window.Player = context.currentUser ? context.currentUser() : User{};
  std::vector<std::string> raw;
  bool password = false;
  std::int32_t flags = 0;
  if (!ListParcelContents(1, path, raw, password, flags)) return false;
  window.RawLines = raw;
  window.PasswordRequired = password;
  if (flags & kParcelDownloaded) {
    Refuse("ダウンロードした小包ファイルをアップロードすることはできません。");
    return false;
  }
  // The kind sits in bits 4 to 7 of the flags: 0x21 gives kind 2.
  const int kind = (flags >> 4) & 0x0F;
  if (kind == kParcelWorkTests) {
    Refuse("作りかけテストの小包ファイルを\r\nアップロードすることはできません。");
    return false;
  }
  if (kind == kParcelScratchPages) {
    Refuse("ちょい置きの小包ファイルを\r\nアップロードすることはできません。");
    return false;
  }
  // The remaining kinds end the command without a message.
  if (kind < 1 || kind > 3) return false;
  window.Kind = kind;
  const auto guide = form.Host().welcomeGuideStep;
  // exec returns only when the window is closed, so step 6 is reported after the upload window has
  // gone.
  if (guide) guide(0x80000, 7);
  window.exec();
  if (guide) guide(0x80000, 6);
  return true;
}

}  // namespace

void UploadFromMaterialManager(MaterialManagerWindow& form, UploadWindow& window,
                               const UploadCommandContext& context) {
  RunUpload(form, window, context);
  // This stands outside RunUpload so that none of its early returns can skip it.
  form.DisarmUndo();
}

}  // namespace pm
