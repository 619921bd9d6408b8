// The viewers for `shot`:
//   shot PictureViewerWindow OUT.png [--file PICTURE]: the picture viewer fitted to
//     the screen (without --file a drawn landscape of 1600 × 1000);
//   shot SoundPlayerWindow OUT.png [--file SOUND]: the sound player in its
//     normal layout with the tool button, halfway through the sound
//     (without --file a built-in tune);
//   shot OutsideToolChoiceDialog OUT.png: the chooser with three tools.
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>

#include "Command.h"
#include "ShotOptions.h"
#include "editor/viewers/OutsideToolChoiceDialog.h"
#include "editor/viewers/PictureViewerWindow.h"
#include "editor/viewers/SoundPlayerWindow.h"
#include "foundation/services/SystemFacts.h"
#include "foundation/sound/BuiltinMedia.h"

namespace {

// A hillside under a blue sky with a sun and a house.
std::string DrawnLandscape() {
  QImage image(1600, 1000, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 650);
  sky.setColorAt(0, QColor(0x6f, 0xb7, 0xf0));
  sky.setColorAt(1, QColor(0xd8, 0xf0, 0xff));
  p.fillRect(image.rect(), sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xff, 0xd0, 0x40));
  p.drawEllipse(QPointF(1300, 190), 95, 95);
  QPainterPath hills;
  hills.moveTo(0, 720);
  hills.cubicTo(400, 520, 800, 820, 1600, 600);
  hills.lineTo(1600, 1000);
  hills.lineTo(0, 1000);
  hills.closeSubpath();
  p.setBrush(QColor(0x5c, 0xb8, 0x4a));
  p.drawPath(hills);
  p.setBrush(QColor(0xf4, 0xe4, 0xc8));
  p.drawRect(QRectF(520, 560, 220, 160));
  QPainterPath roof;
  roof.moveTo(500, 565);
  roof.lineTo(630, 450);
  roof.lineTo(760, 565);
  roof.closeSubpath();
  p.setBrush(QColor(0xd0, 0x48, 0x38));
  p.drawPath(roof);
  p.setBrush(QColor(0x80, 0x58, 0x30));
  p.drawRect(QRectF(605, 630, 50, 90));
  p.end();
  const std::string path = pm::PrivateTempFolder() + "/やまのいえ.jpg";
  image.save(QString::fromStdString(path), "JPG", 90);
  return path;
}

std::vector<std::string> ShotTools() {
  return {"ペイント｜画像編集｜/usr/bin/paint", "メモ帳｜テキスト編集｜/usr/bin/editor",
          "おんがく｜音声編集｜/usr/bin/player"};
}

}  // namespace

PELMORA_DEV_WINDOW("TFormRefPic", [](const std::string& dataDir) -> QWidget* {
  pm::ViewerHost host;
  host.programFolder = dataDir;
  host.outsideTools = ShotTools;
  auto* viewer = new pm::PictureViewerWindow(host);
  const QString file = pmdev::ShotOption(QStringLiteral("--file"));
  viewer->PictureFile = file.isEmpty() ? DrawnLandscape() : file.toStdString();
  viewer->ToolAllowed = true;
  viewer->CaptionFileName = true;
  viewer->CaptionSize = true;
  viewer->show();
  return viewer;
});

PELMORA_DEV_WINDOW("TFormRefSound", [](const std::string& dataDir) -> QWidget* {
  pm::ViewerHost host;
  host.programFolder = dataDir;
  host.outsideTools = ShotTools;
  auto* player = new pm::SoundPlayerWindow(host);
  QString file = pmdev::ShotOption(QStringLiteral("--file"));
  if (file.isEmpty()) {
    file = QString::fromStdString(pm::PrivateTempFolder()) + QStringLiteral("/がんばれマーチ.wav");
    QFile out(file);
    if (out.open(QIODevice::WriteOnly)) out.write(QByteArray::fromStdString(pm::BuiltinWave("110")));
  }
  player->SetFileName(file.toStdString());
  player->CaptionFileName = true;
  player->ToolAllowed = true;
  player->show();
  player->mediaPlayer->SetPosition(player->mediaPlayer->Length() / 2);
  player->positionTimerTick();
  player->timeTextTimerTick();
  return player;
});

PELMORA_DEV_WINDOW("TFormSelectApp", [](const std::string& dataDir) -> QWidget* {
  auto* chooser = new pm::OutsideToolChoiceDialog;
  chooser->LoadToolList(ShotTools(), dataDir);
  chooser->show();
  return chooser;
});
