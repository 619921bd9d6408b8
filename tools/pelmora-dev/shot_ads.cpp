// "MainWindow.ads": the records panel of a wide screen with the advertisement
// frames beside it and the banner in the clock strip, from a sample list and
// pictures drawn here (the web service is not asked).
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <map>

#include "Command.h"
#include "app/AdsLink.h"
#include "app/MainFormLayout.h"
#include "app/MainWindow.h"
#include "records/RecordsPage.h"

namespace {

// Encodes the picture in memory. The QBuffer writes straight into `bytes`, and must be opened for
// writing before `save` can use it.
QByteArray Png(const QImage& im) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  im.save(&buffer, "PNG");
  return bytes;
}

// A shop's poster: a coloured sky, the shop's name and a big round sign.
QImage Poster(const QColor& sky, const QString& name, const QString& sign, const QString& line) {
  QImage im(165, 245, QImage::Format_RGB32);
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, 245);
  g.setColorAt(0, sky.lighter(150));
  g.setColorAt(1, sky);
  // A new QImage holds undefined pixels, so this fill over the whole rectangle has to come before
  // any other drawing.
  p.fillRect(im.rect(), g);
  p.setBrush(QColor(0xFF, 0xFF, 0xFF, 220));
  p.setPen(Qt::NoPen);
  // The disc of radius 58 around (82, 110) starts at x = 82 - 58 = 24 and y = 110 - 58 = 52. The
  // sign's text rectangle below starts at the same corner with sides of 117, so the sign sits
  // centred on the disc; move both together.
  p.drawEllipse(QPointF(82, 110), 58, 58);
  QFont f(QStringLiteral("IPAGothic"));
  f.setBold(true);
  f.setPixelSize(44);
  p.setFont(f);
  p.setPen(sky.darker(160));
  p.drawText(QRect(24, 52, 117, 117), Qt::AlignCenter, sign);
  f.setPixelSize(17);
  // The painter keeps its own copy of the font, so each change of pixel size takes effect only
  // after another `setFont`.
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 8, 165, 30), Qt::AlignCenter, name);
  f.setPixelSize(13);
  p.setFont(f);
  p.drawText(QRect(6, 180, 153, 60), Qt::AlignCenter | Qt::TextWordWrap, line);
  return im;
}

QImage Banner() {
  QImage im(900, 22, QImage::Format_RGB32);
  QPainter p(&im);
  QLinearGradient g(0, 0, 900, 0);
  g.setColorAt(0, QColor(0xFF, 0xF4, 0xB0));
  g.setColorAt(1, QColor(0xFF, 0xD8, 0x90));
  p.fillRect(im.rect(), g);
  QFont f(QStringLiteral("IPAGothic"));
  f.setBold(true);
  f.setPixelSize(15);
  p.setFont(f);
  p.setPen(QColor(0xC0, 0x30, 0x10));
  p.drawText(
      QRect(10, 0, 880, 22), Qt::AlignVCenter,
      QStringLiteral(
          "★ ふゆ休みの 読書カード、図書館で配っています ★   ☆ みどり文具店：ノート3冊で シール1枚 ☆"));
  return im;
}

// Builds the main window with a fetch function that answers from memory, then brings it to the
// state to be shown. `recordsPanel` decides whether the records page is toggled. The window has no
// parent and is handed to the caller.
QWidget* MakeAds(const std::string& dataDir, bool recordsPanel) {
  const std::string folder = QDir(dataDir.empty() ? QDir::currentPath() : QString::fromStdString(dataDir))
                                 .absolutePath()
                                 .toStdString();
  pmdev::UseProgramFolderMarker(folder);
  // Static, because the fetch function below uses the map without capturing it and may be called
  // after this function has returned. It is filled on the first call, when the QApplication that
  // text drawing needs already exists. The row for later.png has no picture here, so a request for
  // that file would get false.
  static std::map<std::string, QByteArray> files = {
      {"room5/webcm/info.txt",
       "sample-1,3\r\n"
       "1,1,2026/01/01,2030/12/31,banner.png,http://www.pelmora.example/\r\n"
       "11,1,2026/01/01,2030/12/31,shop.png,http://www.pelmora.example/\r\n"
       "12,0,2026/01/01,2030/12/31,,\r\n"
       "13,1,2026/01/01,2030/12/31,library.png,http://www.pelmora.example/\r\n"
       "14,1,2099/01/01,2099/12/31,later.png,http://www.pelmora.example/\r\n"},
      {"room5/webcm/banner.png", Png(Banner())},
      {"room5/webcm/shop.png",
       Png(Poster(QColor(0x30, 0xA0, 0x50), QStringLiteral("みどり文具店"), QStringLiteral("文"),
                  QStringLiteral("えんぴつ・ノート\nなんでもそろうよ")))},
      {"room5/webcm/library.png",
       Png(Poster(QColor(0x30, 0x70, 0xC0), QStringLiteral("まちの図書館"), QStringLiteral("本"),
                  QStringLiteral("土よう日は\nおはなし会")))},
  };
  pm::StartOptions options;
  options.programFolder = folder;
  options.server = true;
  options.fetchSiteFile = [](const std::string& src, const std::string& local) {
    auto it = files.find(src);
    if (it == files.end()) return false;
    QFile f(QString::fromStdString(local));
    // A short write counts as a failed fetch, since the number of bytes written must equal the
    // picture's size. The file is closed when `f` goes out of scope.
    return f.open(QIODevice::WriteOnly) && f.write(it->second) == it->second.size();
  };
  auto* form = new pm::MainWindow(options);
  form->Screen()->btPlayer->setText(QStringLiteral("たろう"));
  form->State().CurrentUser.Name = "たろう";
  form->show();
  // The layout is given a 1440 by 900 screen here, whatever the size of the screen the tool really
  // runs on.
  pm::ReadTaskbarMetrics(*form->Screen(), pm::ScreenFacts{.screenWidth = 1440, .screenHeight = 900});
  // Without a records page in the window this step is passed over and the shot is still made.
  if (auto* page = form->findChild<pm::RecordsPage*>(); page && recordsPanel) page->OpenOrClosePage();
  form->Services().ads->SettingsLoaded();
  form->Course().DrawSelectPrompt();
  return form;
}

QWidget* MakeAdFrames(const std::string& dataDir) { return MakeAds(dataDir, true); }
// "MainWindow.banner": the same window without the records panel, the banner
// scrolled a little through the clock strip.
QWidget* MakeBanner(const std::string& dataDir) {
  QWidget* window = MakeAds(dataDir, false);
  // The cast holds because MakeAds returns nothing but a pm::MainWindow.
  auto& form = static_cast<pm::MainWindow&>(*window);
  // The steps are called directly, so the banner's advance comes from this count and not from
  // waiting for a timer.
  for (int i = 0; i < 60; ++i) form.Services().ads->DrawBannerOnce();
  return window;
}

}  // namespace

PELMORA_DEV_WINDOW("TForm1.ads", MakeAdFrames);
PELMORA_DEV_WINDOW("TForm1.banner", MakeBanner);
