/*
 * Gates sound requests by the two switches, and supplies the built-in WAVE bytes with their
 * playing time. Effect and Cheer differ only in the switch they obey; what passes goes to the
 * output, which the caller owns and must keep alive as long as this object.
 */
#include "games/GameSounds.h"

#include <QFile>
#include <QtEndian>

// Resources of a static library are registered by hand, at global scope.
static void InitGameSoundResources() { Q_INIT_RESOURCE(GameSounds); }

namespace pm::games {

SoundStart GameSounds::Effect(const std::string& name, SoundWay way) {
  if (noEffects_) return {};
  return output_->Play(name, way);
}

SoundStart GameSounds::Cheer(const std::string& name, SoundWay way) {
  if (noCheers_) return {};
  return output_->Play(name, way);
}

std::vector<std::string> GameWaveNames() {
  return {"OPENING", "CHANGE",  "KICK",    "TACKLE",   "KANSEI",   "PISTOL", "KOKERU",  "HURDLE",
          "GOLFIN",  "GOLFPAT", "WHISTLE", "WHISTLE3", "GOALPOST", "BANT",   "BATTING", "GOALFILEBGM"};
}

QByteArray GameWave(const std::string& name) {
  // The static's initializer registers the resources once, before the first lookup.
  static const bool registered = (InitGameSoundResources(), true);
  (void)registered;
  // Refusing slashes and dots keeps the name a plain entry of the sounds folder.
  if (name.empty() || name.find_first_of("/.") != std::string::npos) return {};
  QFile file(QString(":/games/sounds/%1.wav").arg(QString::fromStdString(name)));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

int WaveMilliseconds(const QByteArray& wave) {
  if (wave.size() < 12 || !wave.startsWith("RIFF") || wave.mid(8, 4) != "WAVE") return 0;
  const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(wave.constData() + at); };
  quint32 byteRate = 0;
  qsizetype at = 12;
  while (at + 8 <= wave.size()) {
    const QByteArray id = wave.mid(at, 4);
    const quint32 size = u32(at + 4);
    if (id == "fmt " && at + 16 <= wave.size()) byteRate = u32(at + 8 + 8);
    if (id == "data") {
      if (byteRate == 0) return 0;
      // A declared size beyond the real end is cut to the bytes present. 44100 bytes at 22050 per
      // second give 2000 ms.
      const quint64 bytes = std::min<quint64>(size, static_cast<quint64>(wave.size() - at - 8));
      return static_cast<int>(bytes * 1000 / byteRate);
    }
    // RIFF chunks are padded to even length; without the extra byte the walk would lose step after
    // an odd one.
    at += 8 + static_cast<qsizetype>(size) + (size & 1);
  }
  return 0;
}

}  // namespace pm::games
