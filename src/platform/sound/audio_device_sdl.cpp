#include <SDL.h>
#include <dlfcn.h>

#include "platform/sound/audio_output.h"
#include "platform/sound/mixer.h"

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card SDL's probe of ALSA makes the ALSA library print its own
// errors; SDL's error already says why the device did not open, so ALSA is told to keep quiet.
// The library stays loaded, so SDL's own load of it finds the handler in place.
void SilenceAlsaErrors() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;
  using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(IgnoreAlsaError);
  }
}

// Short enough that a volume step of a blocking fade is heard within about 12 ms.
constexpr Uint16 kCallbackFrames = 512;
// How long the mix may be silent before the device's thread waits for a sound: long enough that
// the device is not left to run dry between the sounds of a scene.
constexpr uint32_t kIdleMilliseconds = 500;

class SdlOutput : public AudioOutput {
 public:
  ~SdlOutput() override {
    if (device_ != 0) {
      // SDL's close waits for the callback to return.
      {
        LockedMixer locked = LockMixer();
        closing_ = true;
        locked.mixer.Wake();
      }
      SDL_CloseAudioDevice(device_);
    }
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(uint32_t rate, std::string& error) {
    SilenceAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("cannot start SDL audio: ") + SDL_GetError();
      return false;
    }
    initialised_ = true;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(rate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kCallbackFrames;
    want.callback = Pull;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
      error = std::string("cannot open the audio device: ") + SDL_GetError();
      return false;
    }
    rate_ = static_cast<uint32_t>(have.freq);
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

 private:
  // SDL's audio thread: the mixer's lock is held only while this block is mixed. Pausing the
  // device would not do: SDL's thread still wakes for every block, to play silence. So once the
  // mix has been silent a while the thread waits here, costing nothing, and the first sound
  // started wakes it to mix that sound from its first sample.
  static void Pull(void* self, Uint8* stream, int bytes) {
    auto* output = static_cast<SdlOutput*>(self);
    std::span<int16_t> out(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / 2);
    LockedMixer locked = LockMixer();
    if (locked.mixer.Playing()) {
      output->silent_frames_ = 0;
    } else if (output->silent_frames_ >= output->rate_ / 1000 * kIdleMilliseconds) {
      locked.mixer.WaitForSound(locked.lock, [output] { return output->closing_; });
      output->silent_frames_ = 0;
    } else {
      output->silent_frames_ += out.size() / 2;
    }
    locked.mixer.Render(out, output->rate_);
  }

  bool initialised_ = false;
  SDL_AudioDeviceID device_ = 0;
  uint32_t rate_ = 0;
  // Under the mixer's lock:
  uint64_t silent_frames_ = 0;  // mixed since a source last played
  bool closing_ = false;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlOutput(uint32_t rate, std::string& error) {
  auto output = std::make_unique<SdlOutput>();
  if (!output->Open(rate, error)) return nullptr;
  return output;
}
