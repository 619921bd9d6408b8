/*
 * Starts the world trip's sounds asynchronously and, where the caller has to wait for the end,
 * works out how long the sound lasts.
 */
#include "trip/TripSounds.h"

#include <QFile>
#include <algorithm>

#include "foundation/sound/BuiltinMedia.h"
#include "foundation/sound/EffectSound.h"
#include "foundation/sound/MediaPlayer.h"
#include "foundation/sound/PicturesAndSounds.h"

namespace pm {

void PlayMapWalkSound() { PlaySoundOrResource("MapWalk.wav", "MAPWALK", nullptr, SndAsync | SndNoStop); }

int PlayMapWalkStartSound() { return PlayTripSoundHeld("MapWalkStart.wav", "MAPWALKSTART"); }

int PlayTripSoundHeld(const std::string& fileName, const std::string& resource) {
  const std::string path = OverridePath(fileName);
  std::string bytes;
  QFile file(QString::fromStdString(path));
  if (!path.empty() && file.open(QIODevice::ReadOnly)) bytes = file.readAll().toStdString();
  // Bytes without a playable length, as after a missing or unreadable file, are replaced by the
  // built-in wave; if that has no length either, the caller gets 0 and does not wait.
  if (WaveLengthMs(bytes) <= 0) bytes = BuiltinWave(resource);
  PlaySoundOrResource(fileName, resource, nullptr, SndAsync);
  return static_cast<int>(std::max<std::int64_t>(0, WaveLengthMs(bytes)));
}

void PlayTripEffect(const std::string& resource) {
  PlaySoundOrResource("", resource, nullptr, SndAsync | SndNoStop);
}

}  // namespace pm
