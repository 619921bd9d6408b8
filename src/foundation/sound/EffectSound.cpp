/*
 * Plays short sounds through a single shared channel, or records them while a test hook is active.
 * Each public function asks for the hook first, then checks that sound can be heard, and only then
 * touches the channel. A built-in sound takes one step more: its bytes are put into a file, which
 * then plays like any other.
 */
#include "foundation/sound/EffectSound.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <set>

#include "foundation/services/SystemFacts.h"
#include "foundation/sound/BuiltinMedia.h"
#include "foundation/sound/MediaPlayer.h"
#include "foundation/sound/SoundDevice.h"

namespace pm {
namespace {

EffectSoundTestHook*& ActiveHook() {
  static EffectSoundTestHook* hook = nullptr;
  return hook;
}

// The one effect channel, on the sound device. The device plays files only,
// so a built-in sound is written once into the private temporary folder.
class EffectChannel {
 public:
  bool Playing() const { return effect_ && effect_->Playing(); }

  void Stop() {
    if (effect_) effect_->Stop();
  }

  // Call only after Audible() has returned true: the device pointer is used here without a null
  // check.
  bool Play(const QString& path, SoundFlags flags) {
    if (!effect_) effect_ = LoadedSoundDevice()->MakeEffect();
    // Looping never waits, even without SndAsync, because a repeating sound has no end to wait
    // for.
    const bool wait = !(flags & (SndAsync | SndLoop));
    // An unreadable length (-1) becomes 0. The length is worked out only for a waiting call, which
    // saves reading the file otherwise.
    const std::int64_t length = wait ? std::max<std::int64_t>(0, WaveLengthMs(ReadHead(path))) : 0;
    effect_->Play(path.toStdString(), (flags & SndLoop) != 0, wait, length);
    return true;
  }

  // Gives the path of a file holding the named sound, or an empty string when the sound is
  // unknown, there is no folder or the write fails.
  QString ResourceFile(const std::string& name) {
    const std::string& bytes = BuiltinWave(name);
    if (bytes.empty()) return {};
    const std::string folder = PrivateTempFolder();
    if (folder.empty()) return {};
    const QString path = QString::fromStdString(folder + "/builtin-" + name + ".wav");
    // The folder outlives the program: a file an earlier version wrote there
    // (the same length, another sound) is checked once per run.
    if (current_.count(name)) return path;
    QFile kept(path);
    // The size is compared first, so a file of another length is rejected without being read.
    const bool same =
        kept.size() == static_cast<qint64>(bytes.size()) && kept.open(QIODevice::ReadOnly) &&
        kept.readAll() == QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Written whole in one step: another copy of the program may open it.
    if (!same && !WriteWholeFile(path.toStdString(), bytes.data(), bytes.size())) return {};
    // Noted only once the file is known to be good, so a failed write is tried again at the next
    // call.
    current_.insert(name);
    return path;
  }

 private:
  // The first 64 KiB are enough for WaveLengthMs, which needs the chunk headers and not the
  // samples.
  static std::string ReadHead(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(1 << 16).toStdString();
  }
  std::unique_ptr<SoundDeviceEffect> effect_;
  // The built-in sounds whose file holds this version's sound.
  std::set<std::string> current_;
};

EffectChannel& Channel() {
  static EffectChannel channel;
  return channel;
}

// The application object is tested first, so without one the sound device is not even asked for.
bool Audible() { return QCoreApplication::instance() && SoundDeviceAvailable(); }

}  // namespace

bool PlayEffectFile(const std::string& path, SoundFlags flags) {
  if (auto* hook = EffectSoundTestHook::active()) {
    if ((flags & SndNoStop) && hook->playing) return false;
    if (!QFile::exists(QString::fromStdString(path))) return false;
    hook->record({path, flags});
    // A synchronous sound counts as finished on return, so only an asynchronous or looping one
    // leaves the hook playing.
    hook->playing = (flags & (SndAsync | SndLoop)) != 0;
    return true;
  }
  if (!QFile::exists(QString::fromStdString(path))) return false;
  // An existing file counts as played when there is no sound output, so callers need no special
  // case for silent machines.
  if (!Audible()) return true;
  if ((flags & SndNoStop) && Channel().Playing()) return false;
  return Channel().Play(QString::fromStdString(path), flags);
}

bool PlayEffectResource(const std::string& resourceName, SoundFlags flags) {
  // Tested before the hook, so an unknown name fails in tests just as it does in the program.
  if (BuiltinWave(resourceName).empty()) return false;
  if (auto* hook = EffectSoundTestHook::active()) {
    if ((flags & SndNoStop) && hook->playing) return false;
    hook->record({"res:" + resourceName, flags});
    hook->playing = (flags & (SndAsync | SndLoop)) != 0;
    return true;
  }
  if (!Audible()) return true;
  if ((flags & SndNoStop) && Channel().Playing()) return false;
  const QString path = Channel().ResourceFile(resourceName);
  if (path.isEmpty()) return false;
  return Channel().Play(path, flags);
}

void StopEffectSound() {
  if (auto* hook = EffectSoundTestHook::active()) {
    hook->playing = false;
    ++hook->stops;
    return;
  }
  if (Audible()) Channel().Stop();
}

bool EffectSoundPlaying() {
  if (auto* hook = EffectSoundTestHook::active()) return hook->playing;
  return Audible() && Channel().Playing();
}

// Hooks nest: each remembers the one before it and puts it back when destroyed, so they must be
// destroyed in reverse order of creation.
EffectSoundTestHook::EffectSoundTestHook() : previous_(ActiveHook()) { ActiveHook() = this; }
EffectSoundTestHook::~EffectSoundTestHook() { ActiveHook() = previous_; }
EffectSoundTestHook* EffectSoundTestHook::active() { return ActiveHook(); }

}  // namespace pm
