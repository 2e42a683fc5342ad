// The default input device through SDL audio capture.
#include <SDL.h>

#include "platform/audio/audiosource.h"
#include "platform/core/trace.h"

namespace zorbel {
namespace {

class SdlCaptureSource : public AudioCaptureSource {
 public:
  static constexpr Uint16 kPieceFrames = 16384;
  ~SdlCaptureSource() override { Close(); }

  bool Open(const AudioFormat& format, Sink sink, std::string* error) override {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = std::string("no audio system: ") + SDL_GetError();
      return false;
    }
    subsystem_ = true;
    sink_ = std::move(sink);
    channels_ = format.channels;
    SDL_AudioSpec want{};
    want.freq = format.rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(format.channels);
    // Wave-in buffers are large (the program's hold 16384 frames, about 0.37 s) and nothing
    // waits for a part of one: the device hands over whole pieces of that size, so the audio
    // thread wakes once per buffer rather than four times.
    want.samples = kPieceFrames;
    want.callback = &SdlCaptureSource::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts whatever the device delivers to the format asked for.
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (device_ == 0) {
      if (error) *error = std::string("no audio input device: ") + SDL_GetError();
      Close();
      return false;
    }
    return true;
  }
  void Start() override {
    if (device_) SDL_PauseAudioDevice(device_, 0);
  }
  void Stop() override {
    // Pausing takes the device lock, so no callback is running once it returns.
    if (device_) SDL_PauseAudioDevice(device_, 1);
  }
  void Close() override {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }

 private:
  static void Callback(void* self, Uint8* stream, int length) {
    auto* s = static_cast<SdlCaptureSource*>(self);
    const std::size_t frame_bytes = 2u * static_cast<std::size_t>(s->channels_);
    if (length > 0 && s->sink_)
      s->sink_(reinterpret_cast<const std::int16_t*>(stream), static_cast<std::size_t>(length) / frame_bytes);
  }

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  int channels_ = 2;
  Sink sink_;
};

}  // namespace

std::unique_ptr<AudioCaptureSource> MakeDeviceCaptureSource() { return std::make_unique<SdlCaptureSource>(); }

}  // namespace zorbel
