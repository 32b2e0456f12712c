// A run that ends reloads the game scene and leaves nothing of itself behind: twenty runs in
// one process, each ended in a different state, leave the same scene as the first.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "content/sounds/sound_bank.h"
#include "game_flow/main_script.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/loopback_device.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/nav/path_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

#if defined(__SANITIZE_ADDRESS__)
// From the address sanitizer's run-time library, whose headers GCC does not install.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace vork {
namespace {

// Heap bytes in use now.
std::size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

struct SceneCounts {
  std::size_t objects = 0;
  std::size_t routines = 0;
  std::size_t delayed_calls = 0;
  std::size_t bodies = 0;
  std::size_t agents = 0;
  int voices_sounding = 0;
  int voices_made = 0;  // the device's pool, made as the mix needs it and reused: only bounded

  bool operator==(const SceneCounts& other) const {
    return objects == other.objects && routines == other.routines &&
           delayed_calls == other.delayed_calls && bodies == other.bodies &&
           agents == other.agents && voices_sounding == other.voices_sounding;
  }
};

std::ostream& operator<<(std::ostream& out, const SceneCounts& c) {
  return out << "{objects " << c.objects << ", routines " << c.routines << ", delayed calls "
             << c.delayed_calls << ", bodies " << c.bodies << ", agents " << c.agents
             << ", voices sounding " << c.voices_sounding << " of " << c.voices_made << "}";
}

class RunReload : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterScenes(engine_.scenes());
    engine_.scenes().LoadNow(engine_.scenes().IndexOf("GameScene"));
    auto device = LoopbackAudioDevice::Open();
    ASSERT_TRUE(device.ok()) << device.error();
    loopback_ = device.value().get();
    audio_ = std::make_unique<Audio>(engine_, std::move(device).value());
  }
  void TearDown() override { audio_.reset(); }

  // The device keeps its own copy of every clip it has played for as long as the clip lives
  // (OpenAL's buffer), and the game's clips live for the whole program: that copy is made once
  // per clip of the sound bank, the first time a run plays it, and never again. Every clip is
  // played once before the runs, so the heap measured below holds only what runs leave behind.
  void HearEveryClipOnce() {
    const VoiceId voice = loopback_->CreateVoice();
    ASSERT_NE(voice, 0u);
    for (const AudioClipPtr& clip : GameSounds().All()) {
      const VoiceStart start{voice, 0.0f, 1.0f, false, false, {}};
      loopback_->Start(clip, std::span<const VoiceStart>(&start, 1));
      loopback_->Stop(voice);
    }
    loopback_->DestroyVoice(voice);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine_.Frame(1.0 / 60);
      audio_->Update();
      // The device keeps what it mixed until it is taken; the player has heard it.
      loopback_->TakeMixed();
    }
  }
  MainScript& Flow() { return *engine_.scene().Find("GameData")->GetComponent<MainScript>(); }
  SceneCounts Counts() {
    Scene& scene = engine_.scene();
    SceneCounts counts;
    counts.objects = scene.object_count();
    counts.routines = scene.scheduler().live_routines();
    counts.delayed_calls = scene.scheduler().pending_calls();
    for (SceneObject* object : scene.Objects()) {
      if (object->GetComponent<Rigidbody>()) ++counts.bodies;
      if (object->GetComponent<PathAgent>()) ++counts.agents;
    }
    const Audio::Stats voices = audio_->stats();
    counts.voices_sounding = voices.busy;
    counts.voices_made = voices.voices;
    return counts;
  }

  /// A run of Easy ended in one of four states, each with something still going: the first
  /// level with its staff walking, the break, the change log waiting to spawn the next level,
  /// and the in-game menu's quit. The menu's click sounds as the run ends.
  void PlayAndEnd(int run) {
    Step(2);
    MainScript& flow = Flow();
    flow.PlayEasy();
    Step(20);
    flow.GetKills({flow.npcs[0], flow.npcs[1]});  // the feed fades in over routines
    staff_ = flow.npcs[2];
    Step(5);
    const int ending = run % 4;
    if (ending >= 1) {
      const std::vector<ObjectRef> alive = flow.npcs;
      for (const ObjectRef& member : alive) flow.NpcDied(member.get());
      Step(10);
    }
    if (ending == 2) {
      flow.timerTillNextLevel = 0.001f;
      Step(3);
      ASSERT_EQ(Counts().delayed_calls, 1u) << "the next level's spawn waits";
    }
    flow.ClickedButton();
    if (ending == 3) {
      flow.ClickedSettingsIcon();
      flow.OpenPromptQuit();
      flow.QuitGame();
    } else {
      flow.DamagePlayer(100000);
      ASSERT_TRUE(flow.vorkDead);
      flow.NoWatchAd();
      flow.VorkReturnToContainment();
    }
    Step();  // the old scene goes at the end of this frame
    ASSERT_EQ(staff_.get(), nullptr) << "a staff member of the old run lives on";
    Step(3);  // the new run's start-up and its first frames, at the start menu
  }

  Engine engine_{std::make_unique<MemoryStore>(), 3};
  LoopbackAudioDevice* loopback_ = nullptr;
  std::unique_ptr<Audio> audio_;
  ObjectRef staff_;
};

TEST_F(RunReload, TwentyRunsLeaveTheSceneAsTheFirstLeftIt) {
  HearEveryClipOnce();
  const std::size_t clips = GameSounds().All().size();
  ASSERT_EQ(loopback_->bufferCount(), clips);
  PlayAndEnd(0);
  const SceneCounts first = Counts();
  EXPECT_EQ(first.voices_sounding, 0) << "the old run's click still sounds";
  EXPECT_EQ(first.delayed_calls, 0u);
  PlayAndEnd(1);
  const std::size_t heap_after_two = LiveHeapBytes();

  for (int run = 2; run < 20; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    PlayAndEnd(run);
    const SceneCounts now = Counts();
    EXPECT_EQ(now, first);
    const AudioSettings mix;
    EXPECT_LE(now.voices_made, mix.max_voices + mix.fading_voices);
    EXPECT_EQ(loopback_->bufferCount(), clips) << "a clip copied to the device again";
    EXPECT_EQ(engine_.scene().name(), "GameScene");
  }
  // Eighteen more runs and not a block more per run (a few kilobytes of slack for the
  // allocator's own bookkeeping).
  const std::size_t heap_after_twenty = LiveHeapBytes();
  EXPECT_LT(heap_after_twenty, heap_after_two + 64 * 1024)
      << "grew " << (heap_after_twenty - heap_after_two) / 18 << " bytes a run";
}

}  // namespace
}  // namespace vork
