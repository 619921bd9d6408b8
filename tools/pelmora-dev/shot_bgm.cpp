// The BGM folder chooser for `shot`: the standard BGM folder of --data (or
// four tunes made in a temporary folder), the file pane shown and the second
// tune playing.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSpinBox>

#include "Command.h"
#include "bgm/BgmFolderDialog.h"
#include "foundation/services/SystemFacts.h"
#include "foundation/sound/BuiltinMedia.h"

namespace {
// Builds the folder chooser around one player and one play order, both function-local statics, so
// the raw pointers handed over in the host stay valid after MakeChooser returns. The folder is
// settled first, then the host, and the list is used only after the window is shown.
pm::MediaPlayer* ShotPlayer() {
  static std::unique_ptr<pm::MediaPlayer> player = pm::CreateMediaPlayer();
  return player.get();
}
pm::BgmPlayOrder& ShotOrder() {
  static pm::BgmPlayOrder order;
  return order;
}

QWidget* MakeChooser(const std::string& dataDir) {
  QString folder = QString::fromStdString(dataDir) + "/画像と音声/BGM";
  // With no dataDir the path would begin at the file system root, as "/画像と音声/BGM", so the empty
  // case is tested before the folder's existence.
  if (dataDir.empty() || !QDir(folder).exists()) {
    folder = QString::fromStdString(pm::PrivateTempFolder()) + "/BGM";
    QDir().mkpath(folder + "/季節の歌");
    QDir().mkpath(folder + "/ゲーム");
    const char* names[] = {"01 はじまりのうた.wav", "02 そよかぜマーチ.wav", "03 ほしぞらワルツ.wav",
                           "04 がんばれファンファーレ.wav"};
    const char* tunes[] = {"101", "102", "110", "111"};
    for (int i = 0; i < 4; ++i) {
      QFile f(folder + "/" + QString::fromUtf8(names[i]));
      if (f.open(QIODevice::WriteOnly)) f.write(QByteArray::fromStdString(pm::BuiltinWave(tunes[i])));
    }
  }
  pm::SelectDirHost h;
  h.player = ShotPlayer();
  h.order = &ShotOrder();
  h.soundExtensions = "wav,mp3";
  auto* window = new pm::BgmFolderDialog(h);
  window->StandardFolder = folder.toStdString();
  window->cbShowFiles->setChecked(true);
  window->udVolume->setValue(60);
  window->show();
  // Row 1 is the second entry, so the list needs at least two; with fewer, no tune is started
  // here.
  if (window->fileList->count() > 1) {
    window->fileList->setCurrentRow(1);
    window->fileListDblClick();
  }
  return window;
}
}  // namespace

PELMORA_DEV_WINDOW("TFormSelectDir", MakeChooser);
