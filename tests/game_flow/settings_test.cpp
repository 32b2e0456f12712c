// The settings panel: each change is stored at once and comes back at the next start-up; the
// volume reaches what the player hears.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "game_flow_fixture.h"
#include "platform/audio/audio.h"
#include "platform/audio/loopback_device.h"

namespace vork::game_flow_test {
namespace {

using GameFlowSettings = GameFlowTest;

// The object must carry a Slider, as the component is dereferenced directly. BoxOf asks the same
// of a CheckBox.
Slider& SliderOf(const ObjectRef& object) {
  return *object->GetComponent<Slider>();
}
CheckBox& BoxOf(const ObjectRef& object) {
  return *object->GetComponent<CheckBox>();
}

TEST_F(GameFlowSettings, TheDespawnSliderSetsTheMinutesAndStoresThemWhole) {
  struct Case {
    bool whole_numbers;
    float value;
    float minutes;
    const char* text;
    std::int32_t stored;
  };
  const Case cases[] = {
      {true, 5, 5, "*5min*", 5},
      {true, 10, 10, "*10min*", 10},
      {true, 1, 1, "*1min*", 1},
      {false, 2.5f, 2.5f, "*2.5min*", 2},
  };
  StartUp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Must be set before the value, since a slider held to whole numbers would not let 2.5
    // through.
    SliderOf(flow().DespawnSlider).wholeNumbers = c.whole_numbers;
    SliderOf(flow().DespawnSlider).SetValue(c.value);
    EXPECT_EQ(flow().timeToDespawn, c.minutes);
    EXPECT_EQ(TextOf(flow().despawnText), c.text);
    // The key holds an integer, so the fraction is lost in the store only: 2.5 minutes apply in
    // this run, but 2 is what the next start-up reads.
    EXPECT_EQ(Read(store(), keys::kDespawnT), c.stored);
  }
}

TEST_F(GameFlowSettings, EachHudBoxSetsItsFlagAndStoresItInvertedWithoutShowingAnything) {
  struct Case {
    const char* what;
    // Pointers to members let one loop drive each box together with the flag and the key that
    // belong to it.
    ObjectRef MainScript::*box;
    bool MainScript::*flag;
    IntKey key;
  };
  const Case cases[] = {
      {"health", &MainScript::showHpCheck, &MainScript::showHp, keys::kShowHpT},
      {"points", &MainScript::showPointsCheck, &MainScript::showPoints, keys::kShowPointsT},
      {"staff counters", &MainScript::showEnemiesCheck, &MainScript::showEnemies,
       keys::kShowEnemiesT},
  };
  StartRun();
  // Taken during a run and compared after the loop: changing a box stores the choice but leaves
  // the panels as they are.
  const bool panels[] = {Shown(flow().hpPanel), Shown(flow().pointStuff),
                         Shown(flow().recentlyEarnedMain), Shown(flow().counterStuff)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxOf(flow().*c.box).SetIsOn(false);
    EXPECT_FALSE(flow().*c.flag);
    // Stored inverted, so off is 1. A missing key, read as 0, therefore means shown.
    EXPECT_EQ(Read(store(), c.key), 1);
    BoxOf(flow().*c.box).SetIsOn(true);
    EXPECT_TRUE(flow().*c.flag);
    EXPECT_EQ(Read(store(), c.key), 0);
    // Leaves every box off, which the checks after closing the menu depend on.
    BoxOf(flow().*c.box).SetIsOn(false);
  }
  const bool after[] = {Shown(flow().hpPanel), Shown(flow().pointStuff),
                        Shown(flow().recentlyEarnedMain), Shown(flow().counterStuff)};
  EXPECT_TRUE(std::equal(std::begin(panels), std::end(panels), std::begin(after)));

  // Closing the menu is what applies the flags, so all four panels disappear only now.
  flow().ClickedSettingsIcon();
  flow().ReturnFromSettingsIcon();
  EXPECT_FALSE(Shown(flow().hpPanel));
  EXPECT_FALSE(Shown(flow().pointStuff));
  EXPECT_FALSE(Shown(flow().recentlyEarnedMain));
  EXPECT_FALSE(Shown(flow().counterStuff));
}

// What the panel set in one run is what the next start-up shows.
TEST_F(GameFlowSettings, EveryChangeComesBackAtTheNextStartUp) {
  StartUp();
  SliderOf(flow().DespawnSlider).SetValue(7);
  SliderOf(flow().VolumeSlider).SetValue(0.4f);
  BoxOf(flow().showHpCheck).SetIsOn(false);
  BoxOf(flow().showPointsCheck).SetIsOn(false);
  // The reload replaces the scene and its script but keeps the store, so whatever comes back below
  // was read from there.
  Reload();
  StartUp();

  EXPECT_EQ(flow().timeToDespawn, 7);
  EXPECT_EQ(SliderValue(flow().DespawnSlider), 7);
  EXPECT_EQ(TextOf(flow().despawnText), "*7min*");
  EXPECT_EQ(SliderValue(flow().VolumeSlider), 0.4f);
  EXPECT_FALSE(flow().showHp);
  EXPECT_FALSE(flow().showPoints);
  // This box was never touched, so it keeps its default and shows that the other two changes did
  // not spill over.
  EXPECT_TRUE(flow().showEnemies);
  EXPECT_FALSE(IsToggleOn(flow().showHpCheck));
  EXPECT_FALSE(IsToggleOn(flow().showPointsCheck));
  EXPECT_TRUE(IsToggleOn(flow().showEnemiesCheck));
  EXPECT_EQ(Read(store(), keys::kDespawnT), 7);
  EXPECT_EQ(Read(store(), keys::kVolumeT), 0.4f);

  // Starting a run applies the restored flags too, without a visit to the settings menu.
  flow().PlayEasy();
  EXPECT_FALSE(Shown(flow().hpPanel));
  EXPECT_FALSE(Shown(flow().pointStuff));
  EXPECT_TRUE(Shown(flow().counterStuff));
}

// A volume slid to 0 is a choice to play muted: it stays 0 after a restart. Only a volume
// never stored starts at full.
TEST_F(GameFlowSettings, AStoredVolumeOfZeroStaysMutedAndOnlyAMissingOneIsFull) {
  struct Case {
    const char* what;
    bool stored;
    float value;
    float volume;
  };
  // In this order: the store is the same for all, and the first finds it empty.
  const Case cases[] = {
      {"never stored", false, 0, 1},
      {"muted", true, 0, 0},
      {"not a number", true, std::nanf(""), 1},
      {"a quarter", true, 0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reload();
    if (c.stored) Write(store(), keys::kVolumeT, c.value);
    if (!c.stored) {
      ASSERT_FALSE(ReadIfSet(store(), keys::kVolumeT).has_value()) << "set up";
    }
    StartUp();
    EXPECT_EQ(SliderValue(flow().VolumeSlider), c.volume);
    // Start-up writes back the volume it settled on. A missing value and one that is not a number
    // both become 1 in the store, while a stored 0 is kept.
    EXPECT_EQ(Read(store(), keys::kVolumeT), c.volume);
  }
}

// The tests below hear the game through the loopback device.
class GameFlowVolume : public GameFlowTest {
 protected:
  static constexpr int kRate = 48000;

  void SetUp() override {
    auto device = LoopbackAudioDevice::Open();
    ASSERT_TRUE(device.ok()) << device.error();
    // Taken before the device is moved into the Audio object, which owns it from then on; the
    // pointer is good only while audio_ lives.
    loopback_ = device.value().get();
    audio_ = std::make_unique<Audio>(engine(), std::move(device).value());
  }
  void TearDown() override {
    // Audio was built on the engine, so it has to go before the base class tears down.
    audio_.reset();
    GameFlowTest::TearDown();
  }
  Audio& audio() { return *audio_; }

  /// The menu's click sound once, and the loudest sample the player hears of it.
  float HeardClick() {
    // Throws away what was mixed earlier, so the peak returned below belongs to this click alone.
    loopback_->TakeMixed();
    flow().ClickedButton();
    // Thirty frames are half a second, enough for the whole 0.2 s tone to be mixed.
    for (int frame = 0; frame < 30; ++frame) {
      Step();
      audio_->Update();
    }
    return loopback_->TakeMixed().Peak();
  }
  static AudioClipPtr Tone() {
    // A fifth of a second at 48000 samples per second is 9600 samples. The sine peaks at 0.5,
    // which leaves headroom below full scale.
    std::vector<float> samples(kRate / 5);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      samples[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * i / kRate));
    }
    return AudioClip::FromFloat("tone", std::move(samples), kRate).value();
  }

 private:
  LoopbackAudioDevice* loopback_ = nullptr;
  std::unique_ptr<Audio> audio_;
};

TEST_F(GameFlowVolume, TheVolumeSliderScalesEverythingThePlayerHears) {
  StartUp();
  // A steady tone of known length and loudness replaces the menu's own click, so peaks can be
  // compared from one volume to the next.
  flow().click = Tone();
  ASSERT_EQ(audio().masterVolume(), 1);
  const float full = HeardClick();
  // Without a sound to start from, every comparison below would pass as zero against zero.
  ASSERT_GT(full, 0.1f);

  // Going back to 1 after 0 shows that muting can be undone within the same run.
  const float volumes[] = {0.5f, 0.25f, 0, 1};
  for (const float volume : volumes) {
    SCOPED_TRACE(volume);
    SliderOf(flow().VolumeSlider).SetValue(volume);
    EXPECT_EQ(Read(store(), keys::kVolumeT), volume);
    EXPECT_EQ(audio().masterVolume(), volume);
    // The margin is one hundredth of the full peak at every volume: with a peak of 0.5, half
    // volume must give 0.25 within 0.005.
    EXPECT_NEAR(HeardClick(), volume * full, 0.01f * full);
  }
}

TEST_F(GameFlowVolume, TheStartUpPlaysAtTheStoredVolumeAndAMutedGameStaysSilent) {
  Write(store(), keys::kVolumeT, 0.5f);
  StartUp();
  flow().click = Tone();
  // Checked before the slider is touched, so the volume can only have come from the store by way
  // of start-up.
  EXPECT_EQ(audio().masterVolume(), 0.5f);
  const float half = HeardClick();
  SliderOf(flow().VolumeSlider).SetValue(1);
  const float full = HeardClick();
  ASSERT_GT(full, 0.1f);
  EXPECT_NEAR(half, 0.5f * full, 0.01f * full);
  SliderOf(flow().VolumeSlider).SetValue(0.5f);

  // Sliding to 0 stores the mute, and the start-up after the reload has to find it there.
  SliderOf(flow().VolumeSlider).SetValue(0);
  Reload();
  StartUp();
  // The reloaded scene has a new script, so the tone must be set again.
  flow().click = Tone();
  EXPECT_EQ(audio().masterVolume(), 0);
  // Compared without a margin: muted means that every sample is exactly zero.
  EXPECT_EQ(HeardClick(), 0);
}

}  // namespace
}  // namespace vork::game_flow_test
