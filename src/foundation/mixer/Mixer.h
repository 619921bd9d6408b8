#pragma once
// The sound card's mixer: devices, their lines and the lines' controls,
// with volume, balance and mute per line. The program uses the master
// volume and mute of the speakers line of the first device.
//
// AudioMixer reads the system's mixer through MixerDevices: the system's own
// (ALSA's playback master of the default card, where the build found ALSA)
// or a fake device that tests fill. A PC without a mixer gives an empty
// tree: the master volume reads -1 and setting it does nothing.
//
// Channel values are unsigned 0-65535 whatever the card's own range (the
// ALSA layer scales them).
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

class QSocketNotifier;

namespace pm {

enum class MixerLineType {
  ltUndefined,
  ltDigital,
  ltLine,
  ltMicrophone,
  ltSynthesizer,
  ltCompactDisk,
  ltTelephone,
  ltPcSpeaker,
  ltWaveOut,
  ltAuxiliary,
  ltAnalog,
  ltUnknown,
  dtUndefined,
  dtDigital,
  dtLine,
  dtMonitor,
  dtSpeakers,
  dtHeadphones,
  dtTelephone,
  dtWaveIn,
  dtVoiceIn
};

enum class MixerControlType {
  ctCustom,
  ctBass,
  ctEqualizer,
  ctFader,
  ctTreble,
  ctVolume,
  ctMixer,
  ctMultipleSelect,
  ctMux,
  ctSingleSelect,
  ctBooleanMeter,
  ctPeakMeter,
  ctSignedMeter,
  ctUnsignedMeter,
  ctDecibels,
  ctPercent,
  ctSigned,
  ctUnsigned,
  ctPan,
  ctQsoundPan,
  ctSlider,
  ctBoolean,
  ctButton,
  ctLoudness,
  ctMono,
  ctMute,
  ctOnOff,
  ctStereoEnh,
  ctMicroTime,
  ctMilliTime,
  ctUnknown
};

enum class MixerOption {
  moNoDeviceName,
  moNoLineName,
  moNoLineShortName,
  moNoControlName,
  moNoControlShortName,
  moNoTargetName,
  moNoControlBounds,
  moNoControlMetrics,
  moNoBalanceAutoUpdate
};

// The kind of value a control holds (decides which accessors fit it).
enum class MixerValueClass { Boolean, Signed, Unsigned, List, Custom };
MixerValueClass ValueClassOf(MixerControlType type);

// Result codes of the mixer layer (the numbers the error texts go by).
namespace mixerr {
inline constexpr int Ok = 0;
inline constexpr int BadDeviceId = 2;
inline constexpr int InvalidHandle = 5;
inline constexpr int NoDriver = 6;
inline constexpr int NoMemory = 7;
inline constexpr int InvalidFlag = 10;
inline constexpr int InvalidParam = 11;
inline constexpr int InvalidLine = 1024;
inline constexpr int InvalidControl = 1025;
}  // namespace mixerr

// The text of a result code ("デバイスIDは不正です", ..., "不明なエラー:" + code).
std::string MixerErrorText(int code);

class EMixerError : public std::runtime_error {
 public:
  // The text of the code, followed by "(" + control + ")" when a control is named.
  EMixerError(int code, const std::string& control);
  int Code() const { return code_; }
  const std::string& Control() const { return control_; }

 private:
  int code_;
  std::string control_;
};

// --- The system's mixer as the tree is scanned from it --------------------

struct MixerControlInfo {
  std::uint32_t id = 0;
  MixerControlType type = MixerControlType::ctUnknown;
  std::uint32_t flags = 0;  // 1: uniform (one value for all channels)
  int items = 0;            // items of a multiple-item control (0 otherwise)
  std::string name, shortName;
  std::int64_t minimum = 0, maximum = 65535;
  std::vector<std::string> itemTexts;  // list controls
};

struct MixerLineInfo {
  std::uint32_t id = 0;
  MixerLineType type = MixerLineType::ltUnknown;
  int channels = 1;
  std::string name, shortName, targetName;
  std::vector<MixerControlInfo> controls;
  std::vector<MixerLineInfo> sources;  // a destination's source lines
};

struct MixerDeviceInfo {
  std::string name;
  std::vector<MixerLineInfo> destinations;
};

// The layer AudioMixer reads and writes the system's mixer through.
class MixerDevices {
 public:
  virtual ~MixerDevices() = default;
  virtual int DeviceCount() = 0;
  // Opens device `index` and describes it; a result code other than Ok skips it.
  virtual int Open(int index, MixerDeviceInfo& info) = 0;
  // The values of a control, one per channel (or one when uniform) times
  // the items; result code.
  virtual int GetValues(int device, std::uint32_t controlId, std::vector<std::int64_t>& values) = 0;
  virtual int SetValues(int device, std::uint32_t controlId, const std::vector<std::int64_t>& values) = 0;
  // File descriptors to watch for changes made by other programs, and the
  // handler that reads them (it calls `changed` for each changed control).
  virtual std::vector<int> ChangeDescriptors() { return {}; }
  virtual void ReadChanges() {}
  std::function<void(int device, std::uint32_t controlId)> changed;
  std::function<void(int device, std::uint32_t lineId)> lineChanged;
};

// The system's mixer (ALSA where available, else a mixer without devices).
std::unique_ptr<MixerDevices> SystemMixerDevices();
// A mixer without devices (master volume -1, nothing set): what stands in
// for the system's mixer until it is opened.
std::unique_ptr<MixerDevices> MixerWithoutDevices();

// A mixer held in memory for tests and drivers: one device per entry of
// `devices`; `values` maps a control id to its channel values; every write
// is counted.
class FakeMixerDevices : public MixerDevices {
 public:
  std::vector<MixerDeviceInfo> devices;
  std::vector<std::vector<std::pair<std::uint32_t, std::vector<std::int64_t>>>> values;  // per device
  int writes = 0;
  int failOpen = -1;  // a device index whose open fails

  int DeviceCount() override { return static_cast<int>(devices.size()); }
  int Open(int index, MixerDeviceInfo& info) override;
  int GetValues(int device, std::uint32_t controlId, std::vector<std::int64_t>& values) override;
  int SetValues(int device, std::uint32_t controlId, const std::vector<std::int64_t>& values) override;
  // The values of a control as stored (empty when unknown).
  std::vector<std::int64_t> Values(int device, std::uint32_t controlId) const;
  // Changes a control as another program would, and reports it.
  void ChangeFromOutside(int device, std::uint32_t controlId, const std::vector<std::int64_t>& values);

  // A device "Fake" with a stereo speakers destination (id 1) whose volume
  // control (id 10) holds left and right and whose mute control (id 11) is off.
  static std::unique_ptr<FakeMixerDevices> Speakers(std::int64_t left, std::int64_t right,
                                                    bool withMute = true);
};

// --- The tree ----------------------------------------------------------------

class AudioMixer;
class MixerDevice;
class MixerItem;

class MixerControl {
 public:
  MixerItem* Item = nullptr;
  std::uint32_t ControlId = 0;
  MixerControlType Type = MixerControlType::ctUnknown;
  std::uint32_t Flags = 0;
  int Items = 0;
  std::string Name, ShortName;
  std::int64_t Minimum = 0, Maximum = 0;
  bool Uniform() const { return (Flags & 1) != 0; }
};

class MixerItem {
 public:
  virtual ~MixerItem() = default;
  MixerDevice* Device = nullptr;
  int FirstControl = -1;  // index into the device's controls
  int Channels = 1;
  MixerLineType LineType = MixerLineType::ltUnknown;
  MixerItem* Parent = nullptr;  // a source line's destination
  std::uint32_t LineId = 0;
  std::string Name, ShortName, TargetName;
  float Ratio = 1.0f;  // balance: right / left

  virtual MixerLineType DestinationType() const;
  // The volume control's channel values (left, right; one value counts for both).
  virtual void GetVolumeChannels(std::int64_t& left, std::int64_t& right);
  virtual void SetVolumeChannels(std::int64_t left, std::int64_t right);
  virtual int GetVolume();
  virtual void SetVolume(int volume);
  virtual bool GetMute();
  virtual void SetMute(bool mute);
  virtual int GetBalance();
  virtual void SetBalance(int balance);
  // Values a control holds (channels, or 1 when uniform, times its items).
  virtual int ValueCount(const MixerControl& ctrl) const;
  // Control details; a control of another value class or a buffer that is
  // too small raises EMixerError (the parameter error).
  virtual void GetBoolean(const MixerControl& ctrl, std::vector<bool>& values);
  virtual void SetBoolean(const MixerControl& ctrl, const std::vector<bool>& values);
  virtual void GetSigned(const MixerControl& ctrl, std::vector<std::int32_t>& values);
  virtual void SetSigned(const MixerControl& ctrl, const std::vector<std::int32_t>& values);
  virtual void GetUnsigned(const MixerControl& ctrl, std::vector<std::uint32_t>& values);
  virtual void SetUnsigned(const MixerControl& ctrl, const std::vector<std::uint32_t>& values);
  virtual void GetListTexts(const MixerControl& ctrl, std::vector<std::string>& texts);
  // Writing list texts only clears the caller's buffer.
  virtual void SetListTexts(const MixerControl& ctrl, std::vector<std::string>& texts);

  bool HasVolumeControl() const { return FindVolumeControl() != nullptr; }
  bool HasMuteControl() const { return FindMuteControl() != nullptr; }
  MixerControl* FindVolumeControl() const { return FindControl(MixerControlType::ctVolume); }
  MixerControl* FindMuteControl() const { return FindControl(MixerControlType::ctMute); }
  std::vector<MixerControl*> Controls() const;

 private:
  MixerControl* FindControl(MixerControlType type) const;
  void Check(const MixerControl& ctrl, MixerValueClass want, std::size_t count) const;
  std::vector<std::int64_t> Read(const MixerControl& ctrl) const;
  void Write(const MixerControl& ctrl, const std::vector<std::int64_t>& values) const;
  void ReadChannelsRaw(std::int64_t& left, std::int64_t& right);
};

class MixerDevice {
 public:
  AudioMixer* Mixer = nullptr;
  int Index = 0;  // the device number of the system's mixer
  std::string Name;
  std::vector<std::unique_ptr<MixerItem>> Lines;
  std::vector<std::unique_ptr<MixerControl>> Controls;
};

struct MixerTarget {
  std::set<MixerLineType> LineType{MixerLineType::ltLine,        MixerLineType::ltSynthesizer,
                                   MixerLineType::ltCompactDisk, MixerLineType::ltWaveOut,
                                   MixerLineType::dtSpeakers,    MixerLineType::dtWaveIn};
  std::set<MixerControlType> ControlType{MixerControlType::ctVolume, MixerControlType::ctMute};
};

class AudioMixer {
 public:
  // devices: the system's mixer when none is given. With autoScan the tree
  // is read at once.
  explicit AudioMixer(std::unique_ptr<MixerDevices> devices = {}, bool autoScan = true);
  virtual ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  bool AutoScan = true;
  bool EnableInvalidItem = false;
  MixerTarget Target;
  std::set<MixerOption> Options;
  std::function<void(AudioMixer&, MixerDevice*, MixerItem*, MixerControl*)> OnControlChange;
  std::function<void(AudioMixer&, MixerDevice*, MixerItem*)> OnLineChange;

  // Reads the tree again; never raises (a failing device or line is skipped).
  void Scan();
  virtual MixerDevice* Device(int index) const;
  virtual MixerDevice* FirstDevice() const;
  virtual int DeviceCount() const { return static_cast<int>(devices_.size()); }

  MixerItem* GetSpeakersLine() const;
  int GetMasterVolume() const;
  void SetMasterVolume(int volume);
  bool GetMasterMute() const;
  void SetMasterMute(bool mute);

  MixerDevices& System() { return *system_; }
  bool HasOption(MixerOption o) const { return Options.count(o) != 0; }

 private:
  void ControlChanged(int device, std::uint32_t controlId);
  void LineChanged(int device, std::uint32_t lineId);
  void WatchChanges();

  std::unique_ptr<MixerDevices> system_;
  std::vector<std::unique_ptr<MixerDevice>> devices_;
  std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
};

}  // namespace pm
