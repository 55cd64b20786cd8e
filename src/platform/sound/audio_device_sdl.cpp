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

class SdlOutput : public AudioOutput {
 public:
  ~SdlOutput() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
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
  // SDL's audio thread: the mixer's lock is held only while this block is mixed.
  static void Pull(void* self, Uint8* stream, int bytes) {
    auto* output = static_cast<SdlOutput*>(self);
    std::span<int16_t> out(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / 2);
    LockMixer().mixer.Render(out, output->rate_);
  }

  bool initialised_ = false;
  SDL_AudioDeviceID device_ = 0;
  uint32_t rate_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlOutput(uint32_t rate, std::string& error) {
  auto output = std::make_unique<SdlOutput>();
  if (!output->Open(rate, error)) return nullptr;
  return output;
}
