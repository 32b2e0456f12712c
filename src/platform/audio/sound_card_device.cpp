#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/audio/detail/openal_state.h"
#include "platform/audio/openal_device.h"
#include "platform/core/error_log.h"
#include "platform/core/result.h"

namespace vork {
namespace {

using audio_detail::OpenAlState;

// While OpenAL probes for an output, the sound libraries under it write their own complaints to
// standard error (a machine without a sound card gets a dozen lines). The game says it once, in
// its own words, so they are kept quiet for the length of the probe.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null_device = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null_device >= 0) dup2(null_device, STDERR_FILENO);
    if (null_device >= 0) close(null_device);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

class SoundCardDevice : public OpenAlDevice {
 public:
  explicit SoundCardDevice(std::unique_ptr<OpenAlState> state) : OpenAlDevice(std::move(state)) {}
};

Result<std::unique_ptr<AudioDevice>> OpenSoundCard(const std::string& name) {
  using Opened = Result<std::unique_ptr<AudioDevice>>;
  auto state = std::make_unique<OpenAlState>();
  {
    QuietStandardError quiet;
    state->device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
  }
  if (!state->device) {
    return Opened::Fail(name.empty() ? "no sound device" : "no sound device \"" + name + "\"");
  }
  state->context = alcCreateContext(state->device, nullptr);
  if (!state->context) {
    alcCloseDevice(state->device);
    return Opened::Fail("the sound device will not start mixing");
  }
  const ALCchar* specifier = alcGetString(state->device, ALC_DEVICE_SPECIFIER);
  state->description = specifier ? specifier : "sound device";
  return Opened::Ok(std::make_unique<SoundCardDevice>(std::move(state)));
}

}  // namespace

std::unique_ptr<AudioDevice> OpenAudioDevice(std::string_view device_name) {
  auto opened = OpenSoundCard(std::string(device_name));
  if (opened) return std::move(opened).value();
  LogError("audio: " + opened.error() + "; the game runs silent");
  return MakeSilentAudioDevice();
}

}  // namespace vork
