#include "ads/AdFramesLoader.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include "foundation/text/Cp932.h"

namespace pm {

namespace {

std::string ReadText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return Cp932ToUtf8(f.readAll().toStdString());
}

std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

void LoadAdFrames(AdFrames& frames, const std::string& picturesSoundsFolder, const SiteFileFetcher& fetch,
                  QDate today, const LoadTimeIsUp& timeIsUp) {
  // The WebCM folder below the pictures-and-sounds folder; every frame hidden
  // until the list says otherwise.
  QDir folder(QString::fromStdString(picturesSoundsFolder));
  folder.mkpath(QStringLiteral("WebCM"));
  const QString webcm = folder.filePath(QStringLiteral("WebCM"));
  const QString listPath = webcm + QStringLiteral("/info.txt");
  for (AdRecord& r : frames.records) r.shown = false;
  const bool hadList = QFile::exists(listPath);
  const std::string oldHeader = hadList ? FirstLine(ReadText(listPath)) : std::string();
  // Without the site's list no frame shows a picture.
  if (!fetch || !fetch("room5/webcm/info.txt", listPath.toStdString())) {
    for (AdRecord& r : frames.records) r.picture = QImage();
    return;
  }
  // The list, written back once with CR LF line ends; a picture is fetched
  // again when the list's header changed or it is not here.
  const AdListText list = ParseAdList(ReadText(listPath));
  {
    std::string text = ReadText(listPath), crlf;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
      crlf += text[i];
    }
    QFile out(listPath);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
      out.write(QByteArray::fromStdString(Utf8ToCp932(crlf)));
  }
  if (list.bannerStep) frames.bannerStep = *list.bannerStep;
  const bool headerChanged = !hadList || list.header != oldHeader;
  for (int i = 0; i < kAdRecordCount; ++i) {
    AdRecord& r = frames.records[static_cast<std::size_t>(i)];
    r = i < static_cast<int>(list.records.size()) ? list.records[static_cast<std::size_t>(i)] : AdRecord{};
    bool fresh = false;
    if (!r.pictureName.empty()) {
      const QString local = webcm + QLatin1Char('/') + QString::fromStdString(r.pictureName);
      // Past the load's time a picture already here is shown as it is, and a
      // missing one leaves its frame empty until the next load.
      if ((headerChanged || !QFile::exists(local)) && !(timeIsUp && timeIsUp()))
        fresh = fetch("room5/webcm/" + r.pictureName, local.toStdString());
      if (QFile::exists(local)) {
        QImageReader reader(local);
        r.picture = reader.read().convertToFormat(QImage::Format_RGB888);
      }
    }
    // Whether the frame shows today; a fresh picture waits before it scrolls.
    r.shown = IsAdShown(r, today);
    r.scrollOffset = 0;
    r.startDelay = fresh ? -30 : 0;
  }
}

}  // namespace pm
