/*
 * Builds a tree of devices, lines and controls from what a MixerDevices layer describes, and turns
 * percent volume, balance and mute into raw channel values. Scan copies the descriptions into the
 * tree, but the values stay in the layer: the accessors fetch and store them there through Read
 * and Write, which raise EMixerError on a failing result code. Balance is the exception, kept in
 * the line as Ratio and refreshed from the channels when the volume is read. Changes come back the
 * other way, from a socket notifier through the layer's callbacks to OnControlChange and
 * OnLineChange.
 */
#include "foundation/mixer/Mixer.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cmath>

namespace pm {

// The class decides which accessor pair accepts a control, since Check compares against it. Types
// that fall to Custom, such as ctCustom and ctUnknown, are refused by all of the typed accessors.
MixerValueClass ValueClassOf(MixerControlType type) {
  using T = MixerControlType;
  switch (type) {
    case T::ctBooleanMeter:
    case T::ctBoolean:
    case T::ctButton:
    case T::ctLoudness:
    case T::ctMono:
    case T::ctMute:
    case T::ctOnOff:
    case T::ctStereoEnh:
      return MixerValueClass::Boolean;
    case T::ctPeakMeter:
    case T::ctSignedMeter:
    case T::ctSigned:
    case T::ctDecibels:
    case T::ctPan:
    case T::ctQsoundPan:
    case T::ctSlider:
      return MixerValueClass::Signed;
    case T::ctUnsignedMeter:
    case T::ctUnsigned:
    case T::ctBass:
    case T::ctEqualizer:
    case T::ctFader:
    case T::ctTreble:
    case T::ctVolume:
    case T::ctPercent:
    case T::ctMicroTime:
    case T::ctMilliTime:
      return MixerValueClass::Unsigned;
    case T::ctMixer:
    case T::ctMultipleSelect:
    case T::ctMux:
    case T::ctSingleSelect:
      return MixerValueClass::List;
    default:
      return MixerValueClass::Custom;
  }
}

std::string MixerErrorText(int code) {
  switch (code) {
    case mixerr::BadDeviceId:
      return "デバイスIDは不正です";
    case mixerr::InvalidHandle:
      return "無効なハンドルです";
    case mixerr::NoDriver:
      return "デバイスドライバがありません";
    case mixerr::NoMemory:
      return "メモリを割り当てられないかメモリをロックできません";
    case mixerr::InvalidFlag:
      return "無効なフラグです";
    case mixerr::InvalidParam:
      return "無効なパラメータです";
    case mixerr::InvalidLine:
      return "無効なラインです";
    case mixerr::InvalidControl:
      return "無効なコントロールです";
    default:
      return "不明なエラー:" + std::to_string(code);
  }
}

// Code 11 with the control "Vol" gives "無効なパラメータです(Vol)"; an empty control name leaves the
// brackets out.
EMixerError::EMixerError(int code, const std::string& control)
    : std::runtime_error(MixerErrorText(code) + (control.empty() ? std::string() : "(" + control + ")")),
      code_(code),
      control_(control) {}

// --- Fake devices ------------------------------------------------------------

int FakeMixerDevices::Open(int index, MixerDeviceInfo& info) {
  if (index < 0 || index >= DeviceCount()) return mixerr::BadDeviceId;
  // failOpen starts at -1, which the range check above has already turned away, so no device fails
  // until a test names one.
  if (index == failOpen) return mixerr::NoDriver;
  info = devices[static_cast<std::size_t>(index)];
  return mixerr::Ok;
}

// On failure the result code tells why and out keeps what it held.
int FakeMixerDevices::GetValues(int device, std::uint32_t controlId, std::vector<std::int64_t>& out) {
  if (device < 0 || device >= static_cast<int>(values.size())) return mixerr::InvalidHandle;
  for (const auto& [id, v] : values[static_cast<std::size_t>(device)])
    if (id == controlId) {
      out = v;
      return mixerr::Ok;
    }
  return mixerr::InvalidControl;
}

int FakeMixerDevices::SetValues(int device, std::uint32_t controlId, const std::vector<std::int64_t>& in) {
  if (device < 0 || device >= static_cast<int>(values.size())) return mixerr::InvalidHandle;
  for (auto& [id, v] : values[static_cast<std::size_t>(device)])
    if (id == controlId) {
      // The whole stored vector is replaced, whatever its length, and only such successful writes
      // are counted. The changed callback is not called here; ChangeFromOutside does that.
      v = in;
      ++writes;
      return mixerr::Ok;
    }
  return mixerr::InvalidControl;
}

std::vector<std::int64_t> FakeMixerDevices::Values(int device, std::uint32_t controlId) const {
  if (device < 0 || device >= static_cast<int>(values.size())) return {};
  for (const auto& [id, v] : values[static_cast<std::size_t>(device)])
    if (id == controlId) return v;
  return {};
}

// The device must be a valid index into values. The change is not counted in writes, and it is
// reported even when no control has the id.
void FakeMixerDevices::ChangeFromOutside(int device, std::uint32_t controlId,
                                         const std::vector<std::int64_t>& v) {
  for (auto& [id, stored] : values[static_cast<std::size_t>(device)])
    if (id == controlId) stored = v;
  if (changed) changed(device, controlId);
}

std::unique_ptr<FakeMixerDevices> FakeMixerDevices::Speakers(std::int64_t left, std::int64_t right,
                                                             bool withMute) {
  auto fake = std::make_unique<FakeMixerDevices>();
  MixerDeviceInfo dev;
  dev.name = "Fake";
  MixerLineInfo speakers;
  speakers.id = 1;
  speakers.type = MixerLineType::dtSpeakers;
  speakers.channels = 2;
  speakers.name = "Speakers";
  speakers.shortName = "Spk";
  speakers.controls.push_back({10, MixerControlType::ctVolume, 0, 0, "Master Volume", "Vol", 0, 65535, {}});
  if (withMute)
    speakers.controls.push_back({11, MixerControlType::ctMute, 1, 0, "Master Mute", "Mute", 0, 1, {}});
  MixerLineInfo wave;
  wave.id = 2;
  wave.type = MixerLineType::ltWaveOut;
  wave.channels = 2;
  wave.name = "Wave";
  wave.controls.push_back({20, MixerControlType::ctVolume, 0, 0, "Wave Volume", "Wave", 0, 65535, {}});
  speakers.sources.push_back(wave);
  dev.destinations.push_back(speakers);
  fake->devices.push_back(dev);
  // The mute entry 11 is stored even without withMute; the line then has no such control, so the
  // tree does not reach it. Mute holds one value because its flag is 1 (uniform), the volumes one
  // per channel.
  fake->values.push_back({{10, {left, right}}, {11, {0}}, {20, {65535, 65535}}});
  return fake;
}

// --- Lines ---------------------------------------------------------------------

MixerLineType MixerItem::DestinationType() const { return Parent ? Parent->LineType : LineType; }

// The controls of all lines lie in one list of the device, so a line picks out its own by their
// Item pointer. The pointers are borrowed and end with the next Scan.
std::vector<MixerControl*> MixerItem::Controls() const {
  std::vector<MixerControl*> out;
  if (!Device) return out;
  for (const auto& c : Device->Controls)
    if (c->Item == this) out.push_back(c.get());
  return out;
}

MixerControl* MixerItem::FindControl(MixerControlType type) const {
  for (MixerControl* c : Controls())
    if (c->Type == type) return c;
  return nullptr;
}

// Both factors are at least 1, so the result is too. A stereo control with Items 0 holds 2 * 1 = 2
// values, a uniform one with 4 items holds 1 * 4 = 4.
int MixerItem::ValueCount(const MixerControl& ctrl) const {
  const int channels = ctrl.Uniform() ? 1 : std::max(1, Channels);
  return channels * std::max(1, ctrl.Items);
}

// A buffer larger than needed passes; the accessors leave its surplus entries alone.
void MixerItem::Check(const MixerControl& ctrl, MixerValueClass want, std::size_t count) const {
  if (ValueClassOf(ctrl.Type) != want || count < static_cast<std::size_t>(ValueCount(ctrl)))
    throw EMixerError(mixerr::InvalidParam, ctrl.Name);
}

std::vector<std::int64_t> MixerItem::Read(const MixerControl& ctrl) const {
  std::vector<std::int64_t> v;
  const int rc = Device->Mixer->System().GetValues(Device->Index, ctrl.ControlId, v);
  if (rc != mixerr::Ok) throw EMixerError(rc, ctrl.Name);
  // Fits the answer to the expected count, filling with zeros, so callers may index up to
  // ValueCount and v[0] exists. A stereo control for which the layer gave one value thus reads 0
  // on the right.
  v.resize(static_cast<std::size_t>(ValueCount(ctrl)), 0);
  return v;
}

void MixerItem::Write(const MixerControl& ctrl, const std::vector<std::int64_t>& v) const {
  const int rc = Device->Mixer->System().SetValues(Device->Index, ctrl.ControlId, v);
  if (rc != mixerr::Ok) throw EMixerError(rc, ctrl.Name);
}

// Reads the channels without touching Ratio, which SetVolume and SetBalance rely on. Without a
// volume control both stay 0; a control with a single value gives it to both sides.
void MixerItem::ReadChannelsRaw(std::int64_t& left, std::int64_t& right) {
  left = right = 0;
  MixerControl* c = FindVolumeControl();
  if (!c) return;
  const auto v = Read(*c);
  left = v.empty() ? 0 : v[0];
  right = (c->Uniform() || v.size() < 2) ? left : v[1];
}

// Reading has a side effect: Ratio may take over the balance found in the channels, unless
// moNoBalanceAutoUpdate is set. Channels of 40000 and 20000 give the ratio 0.5.
void MixerItem::GetVolumeChannels(std::int64_t& left, std::int64_t& right) {
  ReadChannelsRaw(left, right);
  if (Device && Device->Mixer->HasOption(MixerOption::moNoBalanceAutoUpdate)) return;
  // The balance follows what another program set, but not the noise of
  // nearly silent channels, and not a change too small to matter.
  if (Channels > 1 && left + right >= 3000) {
    float ratio;
    // The sum is at least 3000 here, so the two channels cannot both be 0. With a silent left
    // channel the quotient would be infinite, and 131071 stands for "right only": GetBalance turns
    // it into 100.
    if (left != 0 && right != 0)
      ratio = static_cast<float>(static_cast<double>(right) / static_cast<double>(left));
    else if (right == 0)
      ratio = 0.0f;
    else
      ratio = 131071.0f;
    // The tolerance is a thousandth of the old ratio: from 1.0, a reading of 1.0005 is ignored and
    // one of 1.002 is taken. From 0 any other ratio is taken.
    if (std::fabs(ratio - Ratio) > Ratio * 0.001f) Ratio = ratio;
  }
}

void MixerItem::SetVolumeChannels(std::int64_t left, std::int64_t right) {
  MixerControl* c = FindVolumeControl();
  if (!c) return;
  auto v = Read(*c);
  const auto cap = [](std::int64_t x) { return std::clamp<std::int64_t>(x, 0, 65535); };
  // Starts from the values just read, so channels beyond the second keep theirs, and nothing is
  // written when the result is the same.
  std::vector<std::int64_t> next = v;
  next[0] = cap(left);
  if (!c->Uniform() && next.size() >= 2) next[1] = cap(right);
  if (next != v) Write(*c, next);
}

// The louder channel counts as the volume: 32768 and 16384 give 50. As it reads through
// GetVolumeChannels, this call can also update Ratio.
int MixerItem::GetVolume() {
  std::int64_t left = 0, right = 0;
  GetVolumeChannels(left, right);
  return static_cast<int>(std::lround(static_cast<double>(std::max(left, right)) / 65535.0 * 100.0));
}

// The louder side gets the full volume and the other is scaled down by Ratio, so neither exceeds
// the requested level. Volume 50 is c = 32768: Ratio 0.5 gives 32768 and 16384, Ratio 2 gives
// 16384 and 32768.
void MixerItem::SetVolume(int volume) {
  volume = std::clamp(volume, 0, 100);
  const std::int64_t c = std::lround(volume / 100.0 * 65535.0);
  if (Channels <= 1) {
    std::int64_t l = 0, r = 0;
    // A line of one channel has no balance; the second value is passed back as it was read.
    ReadChannelsRaw(l, r);
    SetVolumeChannels(c, r);
    return;
  }
  // Ratio is left as it is, and silent channels are too quiet for GetVolumeChannels to change it,
  // so the balance returns with the next louder volume.
  if (c == 0) {
    SetVolumeChannels(0, 0);
  } else if (Ratio > 1.0f) {
    SetVolumeChannels(std::lround(static_cast<double>(c) / Ratio), c);
  } else {
    SetVolumeChannels(c, std::lround(static_cast<double>(c) * Ratio));
  }
}

// Without a mute control the line counts as not muted; otherwise the first value decides for the
// line.
bool MixerItem::GetMute() {
  MixerControl* c = FindMuteControl();
  if (!c) return false;
  const auto v = Read(*c);
  return !v.empty() && v[0] != 0;
}

void MixerItem::SetMute(bool mute) {
  MixerControl* c = FindMuteControl();
  if (!c) return;
  auto v = Read(*c);
  const std::int64_t want = mute ? 1 : 0;
  // The write is skipped only when every value already agrees. Looking at the first alone would
  // leave a second channel unmuted.
  if (!v.empty() && v[0] == want && std::all_of(v.begin(), v.end(), [&](auto x) { return x == want; }))
    return;
  std::fill(v.begin(), v.end(), want);
  Write(*c, v);
}

// Maps the ratio to 0 (left only) through 50 (even) to 100 (right only): a ratio of 3 gives 3 / 4
// = 75. It uses the stored Ratio and does not read the channels.
int MixerItem::GetBalance() {
  return static_cast<int>(
      std::lround(static_cast<double>(Ratio) / (static_cast<double>(Ratio) + 1.0) * 100.0));
}

// The inverse of GetBalance: 75 gives 75 / 25 = 3. The ends are handled apart, as 100 would divide
// by zero.
void MixerItem::SetBalance(int balance) {
  if (balance <= 0)
    Ratio = 0.0f;
  else if (balance < 100)
    Ratio = static_cast<float>(balance) / static_cast<float>(100 - balance);
  else
    Ratio = 131071.0f;
  // The channels follow the new ratio at the volume they have now (read
  // without letting the old channels set the ratio back).
  std::int64_t l = 0, r = 0;
  ReadChannelsRaw(l, r);
  // The volume passes through whole percents, so the louder channel can shift slightly: 40000 is
  // 61 percent and is written back as 39976.
  SetVolume(static_cast<int>(std::lround(static_cast<double>(std::max(l, r)) / 65535.0 * 100.0)));
}

// The caller sizes the buffer beforehand, to at least ValueCount; it is filled but not resized.
// The signed and unsigned readers work the same way.
void MixerItem::GetBoolean(const MixerControl& ctrl, std::vector<bool>& values) {
  Check(ctrl, MixerValueClass::Boolean, values.size());
  const auto v = Read(ctrl);
  for (std::size_t i = 0; i < v.size(); ++i) values[i] = v[i] != 0;
}

void MixerItem::SetBoolean(const MixerControl& ctrl, const std::vector<bool>& values) {
  Check(ctrl, MixerValueClass::Boolean, values.size());
  std::vector<std::int64_t> v(static_cast<std::size_t>(ValueCount(ctrl)));
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = values[i] ? 1 : 0;
  Write(ctrl, v);
}

void MixerItem::GetSigned(const MixerControl& ctrl, std::vector<std::int32_t>& values) {
  Check(ctrl, MixerValueClass::Signed, values.size());
  const auto v = Read(ctrl);
  for (std::size_t i = 0; i < v.size(); ++i) values[i] = static_cast<std::int32_t>(v[i]);
}

void MixerItem::SetSigned(const MixerControl& ctrl, const std::vector<std::int32_t>& values) {
  Check(ctrl, MixerValueClass::Signed, values.size());
  // Takes the first ValueCount entries, which Check has made sure exist. They are not clamped to
  // the control's Minimum and Maximum.
  Write(ctrl, std::vector<std::int64_t>(values.begin(), values.begin() + ValueCount(ctrl)));
}

void MixerItem::GetUnsigned(const MixerControl& ctrl, std::vector<std::uint32_t>& values) {
  Check(ctrl, MixerValueClass::Unsigned, values.size());
  const auto v = Read(ctrl);
  for (std::size_t i = 0; i < v.size(); ++i) values[i] = static_cast<std::uint32_t>(v[i]);
}

void MixerItem::SetUnsigned(const MixerControl& ctrl, const std::vector<std::uint32_t>& values) {
  Check(ctrl, MixerValueClass::Unsigned, values.size());
  Write(ctrl, std::vector<std::int64_t>(values.begin(), values.begin() + ValueCount(ctrl)));
}

// The tree does not keep item texts, so the device is described anew and the control looked up by
// its id. If that fails, or the id is not found, texts stays unchanged.
void MixerItem::GetListTexts(const MixerControl& ctrl, std::vector<std::string>& texts) {
  Check(ctrl, MixerValueClass::List, texts.size());
  if (!Device) return;
  MixerDeviceInfo info;
  if (Device->Mixer->System().Open(Device->Index, info) != mixerr::Ok) return;
  const auto find = [&](const MixerLineInfo& line) -> const MixerControlInfo* {
    for (const auto& c : line.controls)
      if (c.id == ctrl.ControlId) return &c;
    return nullptr;
  };
  for (const auto& d : info.destinations) {
    const MixerControlInfo* c = find(d);
    // The destination's own controls are searched first, then its sources until one matches.
    for (std::size_t s = 0; !c && s < d.sources.size(); ++s) c = find(d.sources[s]);
    if (!c) continue;
    // Stops at the shorter of the two lists; further entries of the caller's buffer keep their
    // text.
    for (std::size_t i = 0; i < texts.size() && i < c->itemTexts.size(); ++i) texts[i] = c->itemTexts[i];
    return;
  }
}

void MixerItem::SetListTexts(const MixerControl& ctrl, std::vector<std::string>& texts) {
  Check(ctrl, MixerValueClass::List, texts.size());
  std::fill(texts.begin(), texts.end(), std::string());
}

// --- The mixer -------------------------------------------------------------------

AudioMixer::AudioMixer(std::unique_ptr<MixerDevices> devices, bool autoScan)
    : AutoScan(autoScan), system_(devices ? std::move(devices) : SystemMixerDevices()) {
  // The callbacks are in place before the first scan. That scan runs with the default Target and
  // Options, so a caller who changes them afterwards must call Scan again for them to take effect.
  system_->changed = [this](int device, std::uint32_t id) { ControlChanged(device, id); };
  system_->lineChanged = [this](int device, std::uint32_t id) { LineChanged(device, id); };
  if (AutoScan) Scan();
}

AudioMixer::~AudioMixer() {
  // The notifiers go first because they call into system_; the callbacks are then cleared because
  // they hold this mixer's address.
  notifiers_.clear();
  system_->changed = nullptr;
  system_->lineChanged = nullptr;
}

void AudioMixer::Scan() {
  // Frees the old tree: device, line and control pointers taken earlier are no longer valid, and
  // the balance of each line starts again at 1.0.
  devices_.clear();
  const int count = system_->DeviceCount();
  for (int d = 0; d < count; ++d) {
    MixerDeviceInfo info;
    // A skipped device leaves no gap in devices_. If device 0 fails, the first entry has Index 1,
    // which is why Index is stored and used for the layer's calls.
    if (system_->Open(d, info) != mixerr::Ok) continue;
    auto dev = std::make_unique<MixerDevice>();
    dev->Mixer = this;
    dev->Index = d;
    if (!HasOption(MixerOption::moNoDeviceName)) dev->Name = info.name.substr(0, 32);
    for (const auto& dest : info.destinations) {
      // An unwanted destination goes together with its sources, even those of a wanted type.
      if (!Target.LineType.count(dest.type)) continue;
      MixerItem* destItem = nullptr;
      std::size_t destLineIndex = 0;
      // The destination itself first (source index -1), then its sources.
      for (int s = -1; s < static_cast<int>(dest.sources.size()); ++s) {
        const MixerLineInfo& line = s < 0 ? dest : dest.sources[static_cast<std::size_t>(s)];
        if (s >= 0 && !Target.LineType.count(line.type)) continue;
        if (s >= 0 && line.controls.empty() && !EnableInvalidItem) continue;
        auto item = std::make_unique<MixerItem>();
        item->Device = dev.get();
        item->Channels = line.channels;
        item->LineType = line.type;
        item->Parent = s < 0 ? nullptr : destItem;
        item->LineId = line.id;
        if (!HasOption(MixerOption::moNoLineName)) item->Name = line.name.substr(0, 63);
        if (!HasOption(MixerOption::moNoLineShortName)) item->ShortName = line.shortName.substr(0, 15);
        if (!HasOption(MixerOption::moNoTargetName)) item->TargetName = line.targetName.substr(0, 31);
        for (const auto& c : line.controls) {
          if (!Target.ControlType.count(c.type)) continue;
          auto ctrl = std::make_unique<MixerControl>();
          ctrl->Item = item.get();
          ctrl->ControlId = c.id;
          ctrl->Type = c.type;
          // Mute is treated as uniform whatever the layer reports, so ValueCount counts one value
          // for the whole line.
          ctrl->Flags = c.flags | (c.type == MixerControlType::ctMute ? 1u : 0u);
          ctrl->Items = c.items;
          if (!HasOption(MixerOption::moNoControlName)) ctrl->Name = c.name.substr(0, 63);
          if (!HasOption(MixerOption::moNoControlShortName)) ctrl->ShortName = c.shortName.substr(0, 15);
          // With moNoControlBounds both bounds stay 0.
          if (!HasOption(MixerOption::moNoControlBounds)) {
            ctrl->Minimum = c.minimum;
            ctrl->Maximum = c.maximum;
          }
          // Lines are scanned one after another, so a line's controls lie next to each other from
          // this index on.
          if (item->FirstControl < 0) item->FirstControl = static_cast<int>(dev->Controls.size());
          dev->Controls.push_back(std::move(ctrl));
        }
        // A line that is dropped has added no control to the device, so no control is left
        // pointing to a freed line.
        const bool keep = item->FirstControl >= 0 || EnableInvalidItem;
        if (s < 0) {
          destItem = item.get();
          // The destination is stored before it is known to be worth keeping, as its sources need
          // it as Parent. Its position shows later whether a source followed: stored at 3 with a
          // final size of 4, it stands alone. Moving the unique_ptr leaves the line's address, and
          // so destItem, unchanged.
          destLineIndex = dev->Lines.size();
          dev->Lines.push_back(std::move(item));
        } else if (keep) {
          dev->Lines.push_back(std::move(item));
        }
      }
      // A destination without a control of its own and without kept sources goes.
      if (destItem && destItem->FirstControl < 0 && !EnableInvalidItem &&
          dev->Lines.size() == destLineIndex + 1)
        dev->Lines.pop_back();
    }
    devices_.push_back(std::move(dev));
  }
  WatchChanges();
}

void AudioMixer::WatchChanges() {
  // The old notifiers are removed before new ones are made, since a rescan may be given the same
  // descriptors again. Notifiers work through the event loop, so changes arrive while it runs.
  notifiers_.clear();
  for (int fd : system_->ChangeDescriptors()) {
    auto n = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(n.get(), &QSocketNotifier::activated, [this] { system_->ReadChanges(); });
    notifiers_.push_back(std::move(n));
  }
}

// The index is a position in the scanned list, not the system's device number; out of range gives
// null.
MixerDevice* AudioMixer::Device(int index) const {
  if (index < 0 || index >= DeviceCount()) return nullptr;
  return devices_[static_cast<std::size_t>(index)].get();
}

MixerDevice* AudioMixer::FirstDevice() const { return Device(0); }

MixerItem* AudioMixer::GetSpeakersLine() const {
  MixerDevice* dev = FirstDevice();
  if (!dev) return nullptr;
  for (const auto& line : dev->Lines)
    if (line->LineType == MixerLineType::dtSpeakers) return line.get();
  return nullptr;
}

// -1 means there is no speakers line or it has no volume control. A failing read raises
// EMixerError instead.
int AudioMixer::GetMasterVolume() const {
  MixerItem* line = GetSpeakersLine();
  if (!line || !line->HasVolumeControl()) return -1;
  return line->GetVolume();
}

void AudioMixer::SetMasterVolume(int volume) {
  // Does nothing without a speakers line, and SetVolumeChannels returns early when the line has no
  // volume control.
  if (MixerItem* line = GetSpeakersLine()) line->SetVolume(std::clamp(volume, 0, 100));
}

bool AudioMixer::GetMasterMute() const {
  MixerItem* line = GetSpeakersLine();
  return line && line->HasMuteControl() && line->GetMute();
}

void AudioMixer::SetMasterMute(bool mute) {
  if (MixerItem* line = GetSpeakersLine()) line->SetMute(mute);
}

// Translates the system's device number and control id into tree objects. Ids are matched within
// one device, and a control that Scan left out is passed over silently. A handler that calls Scan
// frees the objects it was just given.
void AudioMixer::ControlChanged(int device, std::uint32_t controlId) {
  for (const auto& dev : devices_) {
    if (dev->Index != device) continue;
    for (const auto& c : dev->Controls)
      if (c->ControlId == controlId) {
        if (OnControlChange) OnControlChange(*this, dev.get(), c->Item, c.get());
        return;
      }
  }
}

// Works like ControlChanged, but by line id; a line not kept in the tree is not reported.
void AudioMixer::LineChanged(int device, std::uint32_t lineId) {
  for (const auto& dev : devices_) {
    if (dev->Index != device) continue;
    for (const auto& l : dev->Lines)
      if (l->LineId == lineId) {
        if (OnLineChange) OnLineChange(*this, dev.get(), l.get());
        return;
      }
  }
}

}  // namespace pm
