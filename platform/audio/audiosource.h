// Where wave-in's frames come from: the default input device (SDL audio capture), or a source a
// test installs — a generated signal or a WAV file — that feeds the same capture path.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zorbel {

// 16-bit signed samples, interleaved by channel.
struct AudioFormat {
  int rate = 44100;
  int channels = 2;
};

class AudioCaptureSource {
 public:
  // Takes captured frames; returns how many it kept (fewer when no buffer was waiting).
  using Sink = std::function<std::size_t(const std::int16_t* frames, std::size_t count)>;
  virtual ~AudioCaptureSource() = default;
  // False with the reason in `error` when there is nothing to capture from.
  virtual bool Open(const AudioFormat& format, Sink sink, std::string* error) = 0;
  // Frames flow into the sink on the source's own thread from Start until Stop returns.
  virtual void Start() = 0;
  virtual void Stop() = 0;
  // After Close returns the sink is never called again.
  virtual void Close() = 0;
};

// The source the next waveInOpen captures from; nullptr means the default input device. The caller
// keeps the source alive while a device opened on it is open.
void SetAudioCaptureSource(AudioCaptureSource* source);
AudioCaptureSource* InstalledAudioCaptureSource();
// A new source on the default input device.
std::unique_ptr<AudioCaptureSource> MakeDeviceCaptureSource();

// Plays a signal into the capture path. Without real-time pacing every frame is delivered: the
// source waits until the capture side has a buffer for it, so tests see no gaps.
class GeneratedAudioSource : public AudioCaptureSource {
 public:
  // Sample value of a frame on a channel.
  using Signal = std::function<std::int16_t(std::size_t frame, int channel)>;
  struct Options {
    std::size_t chunk_frames = 1024;
    bool real_time = false;        // pace like a device (frames not taken are lost)
    std::size_t total_frames = 0;  // 0: endless
  };
  GeneratedAudioSource(Signal signal, Options options);
  ~GeneratedAudioSource() override;

  // A sine of `hz` with peak `amplitude` on every channel.
  static Signal Sine(double hz, double amplitude, int rate);
  // Plays the samples of a 16-bit PCM WAV file (mono on every channel), then silence unless
  // total_frames ends it. Null with the reason in `error` for a file it cannot play.
  static std::unique_ptr<GeneratedAudioSource> FromWavFile(const std::string& path, int rate, Options options,
                                                           std::string* error);

  bool Open(const AudioFormat& format, Sink sink, std::string* error) override;
  void Start() override;
  void Stop() override;
  void Close() override;

  std::size_t FramesDelivered() const { return delivered_.load(); }

 private:
  void Run();

  Signal signal_;
  Options options_;
  AudioFormat format_;
  Sink sink_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool running_ = false;  // between Start and Stop
  bool quit_ = false;
  bool in_sink_ = false;
  std::atomic<std::size_t> delivered_{0};
};

}  // namespace zorbel
