// The system's mixer: ALSA's playback master of the default card, seen as
// one device with a speakers destination whose volume and mute controls are
// the master element's volume and switch. Without ALSA (or without a card)
// the mixer has no device.
#include <QtGlobal>

#include "foundation/mixer/Mixer.h"

#ifdef PELMORA_HAVE_ALSA
#include <poll.h>

#include <cmath>
#include <vector>

#include "foundation/mixer/AlsaLibrary.h"
#endif

namespace pm {

namespace {
// Stands in where there is no mixer: callers get an object that answers with error codes, so they
// need no null check.
class NoMixerDevices : public MixerDevices {
 public:
  int DeviceCount() override { return 0; }
  int Open(int, MixerDeviceInfo&) override { return mixerr::BadDeviceId; }
  int GetValues(int, std::uint32_t, std::vector<std::int64_t>&) override { return mixerr::InvalidHandle; }
  int SetValues(int, std::uint32_t, const std::vector<std::int64_t>&) override {
    return mixerr::InvalidHandle;
  }
};

#ifdef PELMORA_HAVE_ALSA
// ALSA calls its error handler with printf-style arguments, hence the variadic signature; the body
// drops them.
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

// Open hands out these ids, the get and set methods compare against them, and the change callback
// reports them.
constexpr std::uint32_t kSpeakersLine = 1;
constexpr std::uint32_t kVolumeControl = 10;
constexpr std::uint32_t kMuteControl = 11;

// A null mixer_ means ALSA could not be opened or loaded; a null elem_ means no usable master was
// found. The constructor does not throw for either, and DeviceCount then gives 0.
class AlsaMixerDevices : public MixerDevices {
 public:
  explicit AlsaMixerDevices(const AlsaLibrary& library) : snd(library) {
    // A machine without a card is normal here: ALSA is not to print about it.
    snd.lib_error_set_handler(SilentAlsaErrors);
    if (snd.mixer_open(&mixer_, 0) < 0) {
      mixer_ = nullptr;
      return;
    }
    // The order matters: elements can be searched for only after attach, register and load. On
    // failure mixer_ goes back to null so that the destructor does not close the handle a second
    // time.
    if (snd.mixer_attach(mixer_, "default") < 0 || snd.mixer_selem_register(mixer_, nullptr, nullptr) < 0 ||
        snd.mixer_load(mixer_) < 0) {
      snd.mixer_close(mixer_);
      mixer_ = nullptr;
      return;
    }
    // The master of the card: "Master", else "Speaker", else "PCM".
    for (const char* name : {"Master", "Speaker", "PCM"}) {
      // ALSA keeps the id type opaque and gives its size only at run time, so a byte vector
      // provides the storage for one search.
      std::vector<unsigned char> sidBytes(snd.mixer_selem_id_sizeof());
      auto* sid = reinterpret_cast<snd_mixer_selem_id_t*>(sidBytes.data());
      snd.mixer_selem_id_set_index(sid, 0);
      snd.mixer_selem_id_set_name(sid, name);
      snd_mixer_elem_t* e = snd.mixer_find_selem(mixer_, sid);
      // An element that has only a switch is passed over, and the next name is tried.
      if (e && snd.mixer_selem_has_playback_volume(e)) {
        elem_ = e;
        break;
      }
    }
    if (!elem_) return;
    snd.mixer_selem_get_playback_volume_range(elem_, &min_, &max_);
    // GetValues divides by max_ - min_, so an element with an empty range is dropped and the
    // device counts as absent.
    if (max_ <= min_) elem_ = nullptr;
    if (elem_) {
      // ALSA takes a plain function pointer, so the lambda captures nothing and finds its object
      // through this private pointer. The object must therefore stay at the same address while the
      // mixer is open.
      snd.mixer_elem_set_callback_private(elem_, this);
      snd.mixer_elem_set_callback(elem_, [](snd_mixer_elem_t* e, unsigned int mask) -> int {
        auto* self = static_cast<AlsaMixerDevices*>(LoadedAlsaLibrary()->mixer_elem_get_callback_private(e));
        if (self && (mask & SND_CTL_EVENT_MASK_VALUE) && self->changed) {
          // A value event does not tell volume from switch, so both controls are reported as
          // changed.
          self->changed(0, kVolumeControl);
          if (self->snd.mixer_selem_has_playback_switch(e)) self->changed(0, kMuteControl);
        }
        return 0;
      });
    }
  }
  ~AlsaMixerDevices() override {
    // Closing the mixer also frees its elements, so elem_ needs no release of its own.
    if (mixer_) snd.mixer_close(mixer_);
  }

  int DeviceCount() override { return elem_ ? 1 : 0; }

  int Open(int index, MixerDeviceInfo& info) override {
    if (index != 0 || !elem_) return mixerr::BadDeviceId;
    char* cardName = nullptr;
    info.name = snd.card_get_name(0, &cardName) == 0 && cardName ? cardName : "ALSA";
    // ALSA allocates the name and leaves it to the caller to free; freeing null after a failed
    // call does nothing.
    free(cardName);
    MixerLineInfo line;
    line.id = kSpeakersLine;
    line.type = MixerLineType::dtSpeakers;
    line.channels = snd.mixer_selem_is_playback_mono(elem_) ? 1 : 2;
    line.name = snd.mixer_selem_get_name(elem_);
    line.shortName = line.name.substr(0, 15);
    // Volume is offered on a fixed scale of 0 to 65535, whatever the card's own range; GetValues
    // and SetValues convert.
    line.controls.push_back(
        {kVolumeControl, MixerControlType::ctVolume, 0, 0, line.name + " Volume", "Vol", 0, 65535, {}});
    if (snd.mixer_selem_has_playback_switch(elem_))
      line.controls.push_back(
          {kMuteControl, MixerControlType::ctMute, 1, 0, line.name + " Mute", "Mute", 0, 1, {}});
    info.destinations = {line};
    return mixerr::Ok;
  }

  int GetValues(int device, std::uint32_t id, std::vector<std::int64_t>& values) override {
    if (device != 0 || !elem_) return mixerr::InvalidHandle;
    // ALSA answers from cached values, so pending events are taken in first. This can run the
    // change callback before GetValues returns.
    snd.mixer_handle_events(mixer_);
    if (id == kVolumeControl) {
      values.clear();
      const bool mono = snd.mixer_selem_is_playback_mono(elem_);
      for (auto ch : {SND_MIXER_SCHN_FRONT_LEFT, SND_MIXER_SCHN_FRONT_RIGHT}) {
        long v = 0;
        if (snd.mixer_selem_get_playback_volume(elem_, mono ? SND_MIXER_SCHN_MONO : ch, &v) < 0)
          return mixerr::InvalidControl;
        // With a card range of 0 to 87, a raw 43 becomes 43 * 65535 / 87 = 32390.9, rounded to
        // 32391.
        values.push_back(
            std::lround(static_cast<double>(v - min_) * 65535.0 / static_cast<double>(max_ - min_)));
        if (mono) break;
      }
      return mixerr::Ok;
    }
    if (id == kMuteControl && snd.mixer_selem_has_playback_switch(elem_)) {
      int on = 1;
      // The left channel's switch speaks for the whole element, as SetValues switches all channels
      // together.
      if (snd.mixer_selem_get_playback_switch(elem_, SND_MIXER_SCHN_FRONT_LEFT, &on) < 0)
        return mixerr::InvalidControl;
      values = {on ? 0 : 1};  // the switch is "sound on"; mute is its opposite
      return mixerr::Ok;
    }
    return mixerr::InvalidControl;
  }

  int SetValues(int device, std::uint32_t id, const std::vector<std::int64_t>& values) override {
    if (device != 0 || !elem_ || values.empty()) return mixerr::InvalidHandle;
    if (id == kVolumeControl) {
      // The inverse of the scaling in GetValues: 0 gives min_ and 65535 gives max_. With a range
      // of 0 to 87, 32768 gives 43.5007, rounded to 44.
      const auto raw = [this](std::int64_t v) {
        return min_ + std::lround(static_cast<double>(v) * static_cast<double>(max_ - min_) / 65535.0);
      };
      // A single value, or a mono element, sets all channels alike.
      if (snd.mixer_selem_is_playback_mono(elem_) || values.size() < 2)
        return snd.mixer_selem_set_playback_volume_all(elem_, raw(values[0])) < 0 ? mixerr::InvalidParam
                                                                                  : mixerr::Ok;
      if (snd.mixer_selem_set_playback_volume(elem_, SND_MIXER_SCHN_FRONT_LEFT, raw(values[0])) < 0 ||
          snd.mixer_selem_set_playback_volume(elem_, SND_MIXER_SCHN_FRONT_RIGHT, raw(values[1])) < 0)
        return mixerr::InvalidParam;
      return mixerr::Ok;
    }
    if (id == kMuteControl && snd.mixer_selem_has_playback_switch(elem_))
      return snd.mixer_selem_set_playback_switch_all(elem_, values[0] ? 0 : 1) < 0 ? mixerr::InvalidParam
                                                                                   : mixerr::Ok;
    return mixerr::InvalidControl;
  }

  // The caller watches these descriptors and calls ReadChanges when one has input. The list is
  // empty when there is no usable master.
  std::vector<int> ChangeDescriptors() override {
    std::vector<int> fds;
    if (!mixer_ || !elem_) return fds;
    const int n = snd.mixer_poll_descriptors_count(mixer_);
    if (n <= 0) return fds;
    std::vector<pollfd> p(static_cast<std::size_t>(n));
    const int got = snd.mixer_poll_descriptors(mixer_, p.data(), static_cast<unsigned>(n));
    // A negative count from a failed call leaves the list empty.
    for (int i = 0; i < got; ++i) fds.push_back(p[static_cast<std::size_t>(i)].fd);
    return fds;
  }
  void ReadChanges() override {
    // Handling the events runs the callback set in the constructor, which is how a change reaches
    // `changed`.
    if (mixer_) snd.mixer_handle_events(mixer_);
  }

 private:
  const AlsaLibrary& snd;
  snd_mixer_t* mixer_ = nullptr;
  snd_mixer_elem_t* elem_ = nullptr;
  long min_ = 0, max_ = 0;
};
#endif
}  // namespace

// The result is never null. The ALSA device is used only if the environment variable is unset or
// empty, the library loads and a master is found; otherwise the object without devices is
// returned.
std::unique_ptr<MixerDevices> SystemMixerDevices() {
#ifdef PELMORA_HAVE_ALSA
  if (qEnvironmentVariableIsEmpty("PELMORA_NO_MIXER")) {
    if (const AlsaLibrary* library = LoadedAlsaLibrary()) {
      auto alsa = std::make_unique<AlsaMixerDevices>(*library);
      if (alsa->DeviceCount() > 0) return alsa;
    }
  }
#endif
  return std::make_unique<NoMixerDevices>();
}

std::unique_ptr<MixerDevices> MixerWithoutDevices() { return std::make_unique<NoMixerDevices>(); }

}  // namespace pm
