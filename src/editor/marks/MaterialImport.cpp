/*
 * Brings a picture or sound file, or the clipboard's picture, into its kind folder and returns the
 * path it ended up at. ImportMaterialFile drives the rest: MaterialKindOf decides the folder and
 * the wording, the save dialog is repeated until the path lies in that folder or the user gives
 * up, and SaveMaterialPicture or CopyOver writes the file. An empty result stands for every way of
 * not importing, and the user has then already been told or has chosen it. MarkRelativePath is
 * separate and only rewrites a path.
 */
#include "editor/marks/MaterialImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QPushButton>

#include "editor/EditorText.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/text/QtText.h"
#include "markup/QuestionConverter.h"

namespace pm {

namespace {

// Gives the extension without its dot, so "A.JPG" gives "jpg" and comparisons ignore case.
std::string LowerSuffix(const std::string& path) {
  return QFileInfo(Q(path)).suffix().toLower().toStdString();
}

// "中止(&A)" or "再試行(&R)"; true for a retry. Closing the box aborts. Under
// the message test hook the box is recorded as an OK/Cancel box whose OK
// stands for the retry.
bool AskRetry(const std::string& text) {
  if (MessageTestHook* hook = MessageTestHook::active())
    return hook->take({MsgKind::Warning, MessageCaption(MsgKind::Warning), text, MsgButtons::OkCancel,
                       Beep::Information}) == MsgResult::Ok;
  PlayBeep(Beep::Information);
  QString shown = Q(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(QMessageBox::Warning, Q(MessageCaption(MsgKind::Warning)), shown,
                  QMessageBox::Abort | QMessageBox::Retry);
  box.button(QMessageBox::Abort)->setText(QStringLiteral("中止(&A)"));
  box.button(QMessageBox::Retry)->setText(QStringLiteral("再試行(&R)"));
  box.setEscapeButton(QMessageBox::Abort);
  box.exec();
  return box.clickedButton() == box.button(QMessageBox::Retry);
}

// QFile::copy refuses to overwrite, so an old target is removed first; a missing one does no harm.
// The two paths must name different files, or the source would be deleted before the copy.
// ImportMaterialFile keeps them apart by returning early for a source already in the kind folder.
bool CopyOver(const std::string& source, const std::string& target) {
  QFile::remove(Q(target));
  return QFile::copy(Q(source), Q(target));
}

}  // namespace

// The result is also the name of the subfolder and a word in the messages, so changing it changes
// where files go.
std::string MaterialKindOf(const std::string& source, bool clipboardHasPicture,
                           const std::string& pictureExtensions, const std::string& soundExtensions) {
  if (source.empty()) return clipboardHasPicture ? "画像" : std::string();
  if (IsPictureFile(source, pictureExtensions)) return "画像";
  if (IsSoundFile(source, soundExtensions)) return "音声";
  return {};
}

std::string ClipboardPictureName(const QDateTime& now, char letter) {
  // Case matters in the format: MM is the month, mm the minutes, and HH the hour on a 24-hour
  // clock.
  return now.toString(QStringLiteral("yyMMdd-HHmmss")).toStdString() + letter + ".bmp";
}

std::string SaveMaterialPicture(const std::string& source, std::string target, const QImage& clipboard,
                                const std::string& defaultExtension) {
  std::string from = source;
  // A name without an extension is taken to be of the default type, so "cat" is looked for as
  // "cat.jpg".
  if (!from.empty() && QFileInfo(Q(from)).suffix().isEmpty()) from += "." + defaultExtension;
  if (QFileInfo(Q(target)).suffix().isEmpty()) target += "." + defaultExtension;
  const std::string ext = LowerSuffix(target);
  // With equal extensions the bytes are copied unchanged, which spares a JPEG a second lossy
  // encoding.
  if (!from.empty() && LowerSuffix(from) == ext) return CopyOver(from, target) ? "copied" : std::string();
  QImage image;
  if (from.empty()) {
    image = clipboard;
  } else {
    QImageReader reader(Q(from));
    // Goes by the file's content, so a picture with a wrong extension can still be decoded.
    reader.setDecideFormatFromContent(true);
    image = reader.read();
  }
  // Covers both an empty clipboard and a failed decode. It comes before the removal below, so an
  // existing target survives either case.
  if (image.isNull()) return {};
  // A bitmap keeps plain colour; a JPEG takes no transparency.
  image = image.convertToFormat(QImage::Format_RGB32);
  QFile::remove(Q(target));
  const bool ok = ext == "jpg" ? image.save(Q(target), "JPG", 90) : image.save(Q(target), "BMP");
  return ok ? "converted" : std::string();
}

std::string MarkRelativePath(const std::string& folder, const std::string& path) {
  // canonicalFilePath is empty for a path that does not exist, so each side falls back to its
  // absolute path. Canonical forms resolve links, so that both paths are compared in the same
  // form. From "C:/t/tests", the file "C:/t/pics/a.jpg" gives "..\pics\a.jpg".
  const QString root = QFileInfo(Q(folder)).canonicalFilePath().isEmpty()
                           ? QFileInfo(Q(folder)).absoluteFilePath()
                           : QFileInfo(Q(folder)).canonicalFilePath();
  QString file = QFileInfo(Q(path)).canonicalFilePath();
  if (file.isEmpty()) file = QFileInfo(Q(path)).absoluteFilePath();
  QString rel = QDir(root).relativeFilePath(file);
  rel.replace(QLatin1Char('/'), QLatin1Char('\\'));
  return rel.toStdString();
}

std::string ImportMaterialFile(const std::string& source, MaterialImportSide& side) {
  // Read once, before anything is asked, so a later retry saves the same picture even if the
  // clipboard has changed.
  const QImage clipboard = source.empty() && side.clipboardPicture ? side.clipboardPicture() : QImage();
  const std::string kind =
      MaterialKindOf(source, !clipboard.isNull(), side.pictureExtensions, side.soundExtensions);
  if (kind.empty()) {
    ShowNotice("ぺるもらでは使用できないファイルです。");
    return {};
  }
  const std::string kindFolder = side.materialsFolder + "/" + kind;
  // A file already in its kind folder is used where it is, with no question and no copy.
  if (!source.empty() && IsPathInFolder(kindFolder, source, false)) return source;

  const bool picture = kind == "画像";
  DialogAtFirstUse<SaveFileDialog>* kept = picture ? side.pictureSaveDialog : side.soundSaveDialog;
  SaveFileDialog* dialog = kept ? kept->get() : nullptr;
  // Owns the dialog made here when the editor supplies none. It must live as long as the raw
  // pointer is used, to the end of the function.
  std::unique_ptr<SaveFileDialog> own;
  if (!dialog) {
    own = std::make_unique<SaveFileDialog>();
    dialog = own.get();
    dialog->DefaultExt = picture ? "jpg" : "mp3";
    dialog->Filter =
        picture ? "画像ファイル (*.jpg;*.bmp)|*.jpg;*.bmp" : "音声ファイル (*.mp3;*.wav)|*.mp3;*.wav";
  }
  // The folder of the dialog's last file when it lies in the kind folder.
  std::string folder = kindFolder;
  if (!dialog->FileName.empty()) {
    const std::string last = QFileInfo(Q(dialog->FileName)).absolutePath().toStdString();
    if (IsPathInFolder(kindFolder, last, true)) folder = last;
  }
  // Made before the question and the dialog, so the folder to open exists, even if the user then
  // declines.
  QDir().mkpath(Q(kindFolder));
  std::string name;
  if (source.empty()) {
    const char letter = side.randomLetter ? side.randomLetter() : 'A';
    name = ClipboardPictureName(side.now(), letter);
  } else {
    name = QFileInfo(Q(source)).fileName().toStdString();
  }
  if (!AskYesNo("「テスト素材 - " + kind + "」フォルダに，新しい" + kind +
                "ファイルを追加しますか。\r\n\r\n" +
                "［はい］を選ぶと，このあと表示されるダイアログで，\r\n" + "新しい" + kind +
                "ファイルを，テスト素材として保存できます。\r\n" +
                "このときに，ファイル名や拡張子も変更できます。"))
    return {};
  // Put back on cancel, so a filter tried in an abandoned dialog does not stay in a kept one.
  const int filterIndex = dialog->FilterIndex;
  // Leaves by cancel, a finished save, a failed save or a refused retry. Only a path outside the
  // kind folder leads to another round.
  for (;;) {
    dialog->Title = picture ? "「テスト素材/画像」フォルダに，画像ファイルを保存"
                            : "「テスト素材/音声」フォルダに，音声ファイルを保存";
    dialog->InitialDir = folder;
    dialog->FileName = folder + "/" + name;
    if (!dialog->Execute()) {
      dialog->FilterIndex = filterIndex;
      return {};
    }
    const std::string chosen =
        RestoreExtensionDot(dialog->FileName, side.pictureExtensions, side.soundExtensions);
    if (IsPathInFolder(kindFolder, chosen, false)) {
      if (picture) {
        if (SaveMaterialPicture(source, chosen, clipboard,
                                dialog->DefaultExt.empty() ? "jpg" : dialog->DefaultExt)
                .empty()) {
          ShowFailure("ファイルを保存できませんでした。\r\n\r\n" + chosen);
          return {};
        }
      } else if (!CopyOver(source, chosen)) {
        ShowFailure("ファイルを保存できませんでした。\r\n\r\n" + chosen);
        return {};
      }
      return chosen;
    }
    if (!AskRetry(std::string("テストで使用する") + (picture ? "画像" : "音声") +
                  "ファイルは，\r\n「テスト素材/" + kind + "」フォルダの中に保存して下さい。"))
      return {};
    // The next round keeps the file name the user typed but goes back to the starting folder.
    name = QFileInfo(Q(chosen)).fileName().toStdString();
  }
}

}  // namespace pm
