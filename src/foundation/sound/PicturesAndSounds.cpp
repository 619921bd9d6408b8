/*
 * Turns names of pictures and sounds into something to show or play, preferring a file from the
 * overrides folder or a given path and falling back to the built-in data. Pictures are read,
 * converted, optionally cut to one cell and made transparent in that order, so the colour key
 * comes from the finished target. Sounds go to the effect channel, or through a file on disk to a
 * media player. The BGM part lists a folder into the caller's BgmPlayOrder and steps through it on
 * later calls. The folder settings are shared state, read afresh on each use.
 */
#include "foundation/sound/PicturesAndSounds.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

#include "foundation/random/SimpleRandom.h"
#include "foundation/services/SystemFacts.h"
#include "foundation/sound/BuiltinMedia.h"
#include "foundation/text/Fields.h"

namespace pm {
namespace {

// A picture file when it is a JPEG or a bitmap; a null image for every other
// kind (an icon, a PNG, damaged data).
QImage ReadJpegOrBitmap(const std::string& path) {
  // A missing file is known without a reader: its format guess would load
  // every picture plugin's description first.
  if (path.empty() || !QFileInfo::exists(QString::fromStdString(path))) return {};
  QImageReader reader(QString::fromStdString(path));
  // The content decides, not the extension: a PNG named .jpg is refused below, while a JPEG named
  // .bmp is read.
  reader.setDecideFormatFromContent(true);
  const QByteArray format = reader.format().toLower();
  if (format != "jpeg" && format != "jpg" && format != "bmp") return {};
  return reader.read();
}

// The key is read before any pixel is cleared, and alpha is forced to opaque on both sides so that
// only the colour counts. A null image returns early because it has no bottom-left pixel to read.
QImage MakeTransparent(const QImage& picture) {
  QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) return image;
  const QRgb key = image.pixel(0, image.height() - 1) | 0xFF000000u;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] | 0xFF000000u) == key) line[x] = 0;
  }
  return image;
}

// An empty folder stays empty; adding the slash would turn it into the root directory.
std::string WithSlash(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + "/";
}

bool IsFile(const std::string& path) {
  return !path.empty() && QFileInfo(QString::fromStdString(path)).isFile();
}

}  // namespace

MediaFolderSettings& MediaFolders() {
  static MediaFolderSettings settings;
  return settings;
}

// Only builds the path; whether the file exists is for the caller to check.
std::string OverridePath(const std::string& fileName) {
  if (fileName.empty() || MediaFolders().overrides.empty()) return {};
  return WithSlash(MediaFolders().overrides) + fileName;
}

void LoadPictureOrResource(const std::string& path, const std::string& resourceName, int /*width*/,
                           int /*height*/, QImage& target, int cellIndex, bool transparent) {
  const QImage::Format format = MediaFolders().pictureFormat;
  QImage picture = ReadJpegOrBitmap(path);
  if (picture.isNull()) picture = BuiltinPictureResource(resourceName);
  if (picture.isNull()) {
    // Nothing to show: the visible stand-in in place of an error.
    const bool keep = cellIndex >= 0 && !target.isNull();
    picture = NoPicturePlaceholder(keep ? target.width() : 70, keep ? target.height() : 70);
    // The placeholder already has the target's size and has no cells, so it takes the
    // whole-picture branch below.
    cellIndex = -1;
  }
  picture = picture.convertToFormat(format);
  if (cellIndex < 0) {
    target = picture;
  } else {
    // Cell 2 is the source square from x = 140 to 209. A null target has no size to stretch to and
    // becomes 70 x 70.
    const QSize size = target.isNull() ? QSize(70, 70) : target.size();
    QImage cellTarget(size, format);
    cellTarget.fill(Qt::white);
    QPainter p(&cellTarget);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(0, 0), size), picture, QRect(70 * cellIndex, 0, 70, 70));
    p.end();
    target = cellTarget;
  }
  // The result is then ARGB32, whatever pictureFormat says, since the key needs an alpha channel.
  if (transparent) target = MakeTransparent(target);
}

QImage LoadPictureOrResource(const std::string& path, const std::string& resourceName, bool transparent) {
  QImage target;
  LoadPictureOrResource(path, resourceName, 0, 0, target, -1, transparent);
  return target;
}

std::string PlaySoundOrResource(const std::string& fileName, const std::string& resourceName,
                                MediaPlayer* player, SoundFlags flags) {
  const std::string override = OverridePath(fileName);
  if (!player) {
    if (IsFile(override) && PlayEffectFile(override, flags)) return {};
    PlayEffectResource(resourceName, flags);
    return {};
  }
  std::string path;
  if (IsFile(override)) {
    path = override;
  } else {
    std::string folder = MediaFolders().temporary.empty() ? PrivateTempFolder() : MediaFolders().temporary;
    if (folder.empty() || resourceName.empty()) return {};
    // Random is called only when neither record name matches, so those two names draw no random
    // number.
    const std::string number = fileName == "テスト新記録.wav"     ? "110"
                               : fileName == "テスト自己記録.wav" ? "111"
                               : Random(2) == 0                   ? "101"
                                                                  : "102";
    const std::string& bytes = BuiltinWave(number);
    path = WithSlash(folder) + resourceName;
    // Other copies of the program may play the same name at this moment.
    if (bytes.empty() || !WriteWholeFile(path, bytes.data(), bytes.size())) return {};
  }
  if (player->IsOpen()) {
    // Set for Close alone: that command clears the flag, so the Open and Play that follow do not
    // notify on completion.
    player->Notify = true;
    player->Close();
  }
  player->FileName = path;
  if (!player->Open()) return {};
  player->Play();
  return path;
}

bool FileHasExtension(const std::string& fileName, const std::string& extensionList) {
  const QString suffix = QFileInfo(QString::fromStdString(fileName)).suffix();
  // A dot in a folder name passes this test, but the suffix is then empty and matches no item, as
  // empty items are skipped. Only the part after the last dot counts: "a.tar.gz" matches "gz".
  if (fileName.find('.') == std::string::npos) return false;
  for (const std::string& item : SplitFields(',', extensionList)) {
    if (QString::fromStdString(item).compare(suffix, Qt::CaseInsensitive) == 0 && !item.empty()) return true;
  }
  return false;
}

void ListFilesRecursive(const std::string& folder, const std::string& extensionList,
                        std::vector<std::string>& files, bool withSubfolders) {
  QDir dir(QString::fromStdString(folder));
  if (!dir.exists()) return;
  const auto entries =
      dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  std::string base = folder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  for (const QFileInfo& entry : entries) {
    const std::string path = base + "/" + entry.fileName().toStdString();
    if (entry.isDir()) {
      if (withSubfolders) ListFilesRecursive(path, extensionList, files, true);
    } else if (extensionList.empty() || FileHasExtension(path, extensionList)) {
      files.push_back(path);
    }
  }
}

namespace {

// Gives 0, 1, 2 for three files before any shuffle. The shuffle must only rearrange the entries,
// because PlayNextBgm uses them unchecked as indexes into BgmFileList.
void FillOrder(BgmPlayOrder& order) {
  order.BgmOrder.resize(order.BgmFileList.size());
  for (std::size_t i = 0; i < order.BgmOrder.size(); ++i) order.BgmOrder[i] = static_cast<int>(i);
  if (order.BgmRandom && order.shuffle) order.shuffle(order.BgmOrder);
}

}  // namespace

std::string PlayNextBgm(BgmPlayOrder& order, const std::string& folder, const std::string& extensionList,
                        MediaPlayer* bgmPlayer) {
  if (!order.BgmFileList.empty()) {
    ++order.BgmOrderPos;
    // With three files, position 2 steps to 3, so the order is filled again, reshuffled if
    // BgmRandom is set, and restarts at 0. A change of BgmRandom therefore waits until the next
    // fill.
    if (order.BgmOrderPos >= static_cast<int>(order.BgmOrder.size())) {
      FillOrder(order);
      order.BgmOrderPos = 0;
    }
  } else {
    // The folder is read only while the list is empty; a caller that switches folders must clear
    // BgmFileList first.
    order.BgmOrder.clear();
    order.BgmOrderPos = -1;
    ListFilesRecursive(folder, extensionList, order.BgmFileList, false);
    if (!order.BgmFileList.empty()) {
      std::sort(order.BgmFileList.begin(), order.BgmFileList.end());
      FillOrder(order);
      order.BgmOrderPos = 0;
    }
  }
  if (order.BgmOrderPos < 0 || order.BgmOrder.empty()) {
    if (bgmPlayer && bgmPlayer->IsOpen()) {
      bgmPlayer->Notify = true;
      bgmPlayer->Close();
    }
    return {};
  }
  return order.BgmFileList[order.BgmOrder[order.BgmOrderPos]];
}

// Alpha is masked out of the comparison, and only exact white matches: 0xFEFFFF stays.
QImage WhiteMadeTransparent(const QImage& picture) {
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((row[x] & 0xFFFFFF) == 0xFFFFFF) row[x] = 0;
  }
  return out;
}

}  // namespace pm
