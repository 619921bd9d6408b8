#include "games/GameMediaSounds.h"

#include <QFile>
#include <QFileInfo>

#include "foundation/services/SystemFacts.h"
#include "foundation/sound/EffectSound.h"
#include "foundation/sound/MediaPlayer.h"
#include "foundation/sound/PicturesAndSounds.h"

namespace pm::games {
namespace {
// The WAVE to play and its bytes: the override file, else the built-in
// sound written once into the private temporary folder.
struct WaveFile {
  QString path;
  QByteArray bytes;
};

WaveFile FindWave(const std::string& name) {
  WaveFile wave;
  const std::string override = OverridePath(name + ".wav");
  if (!override.empty() && QFile::exists(QString::fromStdString(override))) {
    QFile f(QString::fromStdString(override));
    if (f.open(QIODevice::ReadOnly)) {
      wave.path = f.fileName();
      wave.bytes = f.readAll();
      return wave;
    }
  }
  wave.bytes = GameWave(name);
  if (wave.bytes.isEmpty()) return wave;
  const std::string folder = PrivateTempFolder();
  if (folder.empty()) return wave;
  const QString path = QString::fromStdString(folder + "/game-" + name + ".wav");
  // Written whole in one step: another copy of the program may open it.
  if (QFileInfo(path).size() != wave.bytes.size() &&
      !WriteWholeFile(path.toStdString(), wave.bytes.constData(),
                      static_cast<std::size_t>(wave.bytes.size())))
    return wave;
  wave.path = path;
  return wave;
}
}  // namespace

SoundStart MediaGameSoundOutput::Play(const std::string& name, SoundWay way) {
  const WaveFile wave = FindWave(name);
  SoundStart start;
  if (wave.path.isEmpty()) return start;  // nothing to play: as if silent
  const SoundFlags flags = way == SoundWay::IfFree ? (SndAsync | SndNoStop) : SndAsync;
  start.started = PlayEffectFile(wave.path.toStdString(), flags);
  // Only a sound that is really heard holds the game.
  if (way == SoundWay::ToEnd && start.started && !EffectSoundTestHook::active() && SoundDeviceAvailable())
    start.holdMs = WaveMilliseconds(wave.bytes);
  return start;
}

MediaGameSoundOutput& MediaGameSoundOutput::Instance() {
  static MediaGameSoundOutput output;
  return output;
}

bool MediaGameSoundOutput::AnyPlaying() { return EffectSoundPlaying(); }

}  // namespace pm::games
