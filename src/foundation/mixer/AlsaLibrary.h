// The sound library's mixer calls, reached through the library loaded at the
// first use of the mixer rather than when the program starts: the mixer is
// opened after the main window's first paint, and a machine without the
// library still runs, with a mixer that has no devices.
#pragma once

#include <alsa/asoundlib.h>

namespace pm {

// Every call the system mixer makes, each named as in the library without
// its "snd_" prefix.
#define PM_ALSA_MIXER_CALLS(X)             \
  X(card_get_name)                         \
  X(lib_error_set_handler)                 \
  X(mixer_attach)                          \
  X(mixer_close)                           \
  X(mixer_elem_get_callback_private)       \
  X(mixer_elem_set_callback)               \
  X(mixer_elem_set_callback_private)       \
  X(mixer_find_selem)                      \
  X(mixer_handle_events)                   \
  X(mixer_load)                            \
  X(mixer_open)                            \
  X(mixer_poll_descriptors)                \
  X(mixer_poll_descriptors_count)          \
  X(mixer_selem_get_name)                  \
  X(mixer_selem_get_playback_switch)       \
  X(mixer_selem_get_playback_volume)       \
  X(mixer_selem_get_playback_volume_range) \
  X(mixer_selem_has_playback_switch)       \
  X(mixer_selem_has_playback_volume)       \
  X(mixer_selem_id_set_index)              \
  X(mixer_selem_id_set_name)               \
  X(mixer_selem_id_sizeof)                 \
  X(mixer_selem_is_playback_mono)          \
  X(mixer_selem_register)                  \
  X(mixer_selem_set_playback_switch_all)   \
  X(mixer_selem_set_playback_volume)       \
  X(mixer_selem_set_playback_volume_all)

struct AlsaLibrary {
#define PM_ALSA_MEMBER(name) decltype(&snd_##name) name = nullptr;
  PM_ALSA_MIXER_CALLS(PM_ALSA_MEMBER)
#undef PM_ALSA_MEMBER
};

// The library's calls, loaded at the first call of this; null when the
// library or one of its calls is missing (asked once, kept for the run).
const AlsaLibrary* LoadedAlsaLibrary();

}  // namespace pm
