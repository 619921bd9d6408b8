/*
 * Drives AudioMixer over an in-memory set of devices and checks both what it reports and what it
 * writes. Most tests build a speakers line with chosen left and right values, act through the
 * mixer or its line, then read the raw channel values or the write count back from the fake.
 * Changes can also be made on the fake's side, as another program would make them, to see what the
 * mixer takes over or reports. Channel values run from 0 to 65535, while volume and balance run
 * from 0 to 100.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/mixer/Mixer.h"

namespace pm {
namespace {

// The mixer owns the devices, and the raw pointer beside it only looks into them, so it must not
// be used once the mixer is gone.
struct FakeMixer {
  FakeMixerDevices* fake;
  std::unique_ptr<AudioMixer> mixer;
};

// The raw pointer has to be taken before the move, which leaves the local unique_ptr null.
FakeMixer MakeMixer(std::int64_t left, std::int64_t right, bool withMute = true) {
  auto devices = FakeMixerDevices::Speakers(left, right, withMute);
  FakeMixer m{devices.get(), nullptr};
  m.mixer = std::make_unique<AudioMixer>(std::move(devices));
  return m;
}

TEST(Mixer, StereoVolumeKeepsTheBalance) {
  auto m = MakeMixer(65535, 32768);
  MixerItem* speakers = m.mixer->GetSpeakersLine();
  ASSERT_NE(speakers, nullptr);
  EXPECT_EQ(m.mixer->GetMasterVolume(), 100);
  // The ratio is right over left, about 0.5 here, and the balance is the right's share of the sum:
  // 0.5 / 1.5 is 33 %.
  EXPECT_EQ(speakers->GetBalance(), 33);
  m.mixer->SetMasterVolume(50);
  const auto v = m.fake->Values(0, 10);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0], 32768);  // rounded from 32767.5
  EXPECT_NEAR(v[1], 16384, 1);
  EXPECT_EQ(m.mixer->GetMasterVolume(), 50);
}

TEST(Mixer, SilentLeftChannelGivesFullRightBalance) {
  auto m = MakeMixer(0, 40000);
  EXPECT_EQ(m.mixer->GetMasterVolume(), 61);
  EXPECT_EQ(m.mixer->GetSpeakersLine()->GetBalance(), 100);
  m.mixer->SetMasterVolume(80);
  EXPECT_EQ(m.fake->Values(0, 10)[0], 0);
  // With the left silent the right carries the volume: 80 % of 65535 is 52428, and the left stays
  // at 0.
  EXPECT_EQ(m.fake->Values(0, 10)[1], 52428);
}

TEST(Mixer, QuietChannelsDoNotMoveTheRatio) {
  auto m = MakeMixer(65535, 32768);
  MixerItem* speakers = m.mixer->GetSpeakersLine();
  m.mixer->GetMasterVolume();
  const float ratio = speakers->Ratio;
  // Equal channels would mean a ratio of 1, but at 1000 they are too quiet to be trusted for it.
  // The volume is still read from them: 1000 / 65535 is 1.5 %, rounded to 2.
  m.fake->ChangeFromOutside(0, 10, {1000, 1000});
  EXPECT_EQ(m.mixer->GetMasterVolume(), 2);
  EXPECT_FLOAT_EQ(speakers->Ratio, ratio);
  // A change of less than 0.1 % is not taken either.
  m.fake->ChangeFromOutside(0, 10, {60000, 30001});
  m.mixer->GetMasterVolume();
  EXPECT_FLOAT_EQ(speakers->Ratio, ratio);
}

TEST(Mixer, VolumeIsClampedAndUnchangedValuesAreNotWritten) {
  struct Case {
    int set;
    std::int64_t left;
  } cases[] = {{150, 65535}, {-5, 0}, {100, 65535}, {0, 0}};
  for (const auto& c : cases) {
    auto m = MakeMixer(20000, 20000);
    m.mixer->SetMasterVolume(c.set);
    EXPECT_EQ(m.fake->Values(0, 10)[0], c.left) << c.set;
    EXPECT_EQ(m.fake->Values(0, 10)[1], c.left) << c.set;
  }
  auto m = MakeMixer(65535, 65535);
  // The channels are already at full, so setting 100 changes nothing and the write count stays 0.
  m.mixer->SetMasterVolume(100);
  EXPECT_EQ(m.fake->writes, 0);
}

TEST(Mixer, MuteWritesOnlyAChange) {
  auto m = MakeMixer(30000, 30000);
  EXPECT_FALSE(m.mixer->GetMasterMute());
  m.mixer->SetMasterMute(false);
  EXPECT_EQ(m.fake->writes, 0);
  m.mixer->SetMasterMute(true);
  EXPECT_EQ(m.fake->writes, 1);
  EXPECT_TRUE(m.mixer->GetMasterMute());
  m.mixer->SetMasterMute(true);
  EXPECT_EQ(m.fake->writes, 1);
}

TEST(Mixer, BalanceSetsTheRatioAndTheChannelsFollow) {
  auto m = MakeMixer(65535, 65535);
  MixerItem* speakers = m.mixer->GetSpeakersLine();
  // The ratio comes from balance / (100 - balance), here 25 / 75, and 65535 / 3 is 21845. The
  // louder channel keeps the volume.
  speakers->SetBalance(25);  // ratio 1/3: right a third of left
  EXPECT_EQ(m.fake->Values(0, 10)[0], 65535);
  EXPECT_EQ(m.fake->Values(0, 10)[1], 21845);
  EXPECT_EQ(speakers->GetBalance(), 25);
  speakers->SetBalance(0);
  EXPECT_EQ(m.fake->Values(0, 10)[1], 0);
  // At 100 that division would be by zero, so a fixed large ratio stands in, big enough for the
  // left channel to round to 0.
  speakers->SetBalance(100);
  EXPECT_FLOAT_EQ(speakers->Ratio, 131071.0f);
  EXPECT_EQ(m.fake->Values(0, 10)[0], 0);  // 65535 / 131071 is just below one half
  EXPECT_EQ(m.fake->Values(0, 10)[1], 65535);
}

TEST(Mixer, NoDeviceReadsMinusOneAndSetsNothing) {
  AudioMixer mixer(std::make_unique<FakeMixerDevices>());
  EXPECT_EQ(mixer.DeviceCount(), 0);
  EXPECT_EQ(mixer.GetSpeakersLine(), nullptr);
  EXPECT_EQ(mixer.GetMasterVolume(), -1);
  EXPECT_FALSE(mixer.GetMasterMute());
  mixer.SetMasterVolume(50);
  mixer.SetMasterMute(true);
}

TEST(Mixer, ScanKeepsTargetLinesAndSkipsFailingDevices) {
  auto devices = FakeMixerDevices::Speakers(1, 1);
  // A second device whose open fails, and a line type outside the target.
  devices->devices.push_back(devices->devices[0]);
  // Values are kept in step with the devices by index, so the copied device needs its own entry.
  devices->values.push_back(devices->values[0]);
  devices->failOpen = 1;
  // The microphone goes in after the copy, so only the first device, the one that opens, has it.
  devices->devices[0].destinations[0].sources.push_back({});
  devices->devices[0].destinations[0].sources.back().type = MixerLineType::ltMicrophone;
  devices->devices[0].destinations[0].sources.back().controls.push_back(
      {30, MixerControlType::ctVolume, 0, 0, "Mic", "Mic", 0, 65535, {}});
  AudioMixer mixer(std::move(devices));
  ASSERT_EQ(mixer.DeviceCount(), 1);
  MixerDevice* dev = mixer.FirstDevice();
  ASSERT_EQ(dev->Lines.size(), 2u);  // speakers and wave, not the microphone
  EXPECT_EQ(dev->Lines[1]->Parent, dev->Lines[0].get());
  EXPECT_EQ(dev->Lines[1]->DestinationType(), MixerLineType::dtSpeakers);
  EXPECT_TRUE(dev->Lines[0]->HasMuteControl());
  EXPECT_TRUE(dev->Lines[0]->FindMuteControl()->Uniform());
  EXPECT_EQ(dev->Lines[0]->FirstControl, 0);
  // Control positions run on across the lines: the speakers line's volume and mute take 0 and 1,
  // so the wave line starts at 2.
  EXPECT_EQ(dev->Lines[1]->FirstControl, 2);
}

TEST(Mixer, AccessorsOfTheWrongClassRaise) {
  auto m = MakeMixer(100, 200);
  MixerItem* speakers = m.mixer->GetSpeakersLine();
  MixerControl* volume = speakers->FindVolumeControl();
  std::vector<bool> flags(2);
  EXPECT_THROW(speakers->GetBoolean(*volume, flags), EMixerError);
  // The buffer needs room for both channels; one element is refused.
  std::vector<std::uint32_t> tooSmall(1);
  EXPECT_THROW(speakers->GetUnsigned(*volume, tooSmall), EMixerError);
  std::vector<std::uint32_t> values(2);
  speakers->GetUnsigned(*volume, values);
  EXPECT_EQ(values, (std::vector<std::uint32_t>{100, 200}));
  std::vector<std::int32_t> signedValues(2);
  // Caught by hand, as EXPECT_THROW could not check the code and the text, which ends with the
  // control's name.
  try {
    speakers->GetSigned(*volume, signedValues);
    FAIL();
  } catch (const EMixerError& e) {
    EXPECT_EQ(e.Code(), 11);
    EXPECT_STREQ(e.what(), "無効なパラメータです(Master Volume)");
  }
}

TEST(Mixer, ErrorTexts) {
  EXPECT_EQ(MixerErrorText(2), "デバイスIDは不正です");
  EXPECT_EQ(MixerErrorText(1025), "無効なコントロールです");
  EXPECT_EQ(MixerErrorText(99), "不明なエラー:99");
  // An empty detail leaves out the brackets as well.
  EXPECT_STREQ(EMixerError(1024, "").what(), "無効なラインです");
}

TEST(Mixer, ChangesFromOutsideAreReportedForKnownControls) {
  auto m = MakeMixer(100, 100);
  int reports = 0;
  MixerControl* seen = nullptr;
  m.mixer->OnControlChange = [&](AudioMixer&, MixerDevice*, MixerItem*, MixerControl* c) {
    ++reports;
    seen = c;
  };
  m.fake->ChangeFromOutside(0, 10, {5000, 5000});
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(seen, m.mixer->GetSpeakersLine()->FindVolumeControl());
  // The callback is called directly with an id no control has, so the report count stays at 1.
  m.fake->changed(0, 999);  // not in the tree
  EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace pm
