/*
 * Provides the sources of 16-bit frames for the wave-in path. A process-wide atomic pointer holds
 * the source a test installs. GeneratedAudioSource makes frames from a Signal function (a sine or
 * a decoded WAV file) on its own thread. Open spawns that thread, Start and Stop toggle running_
 * under mutex_, and Close sets quit_ and joins it. Run builds chunks, can pace them to the clock,
 * and hands them to the sink with the lock released, flagging in_sink_ so Stop can wait out a call
 * in progress.
 */
#include "platform/audio/audiosource.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>

namespace zorbel {
namespace {
// Atomic so a test thread can install a source while another thread's waveInOpen reads it; no
// ownership is taken.
std::atomic<AudioCaptureSource*> g_installed{nullptr};

// Little-endian, as RIFF stores fields; byte 3 is widened before the shift so bit 31 does not land
// in a signed int. Bytes 44 AC 00 00 give 44100.
std::uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

void SetAudioCaptureSource(AudioCaptureSource* source) { g_installed.store(source); }
AudioCaptureSource* InstalledAudioCaptureSource() { return g_installed.load(); }

GeneratedAudioSource::GeneratedAudioSource(Signal signal, Options options)
    : signal_(std::move(signal)), options_(options) {
  // With zero chunk frames Run would build empty chunks and never advance, so the default size is
  // used instead.
  if (options_.chunk_frames == 0) options_.chunk_frames = 1024;
}

// Close stops the thread before signal_ and sink_ are destroyed.
GeneratedAudioSource::~GeneratedAudioSource() { Close(); }

GeneratedAudioSource::Signal GeneratedAudioSource::Sine(double hz, double amplitude, int rate) {
  return [hz, amplitude, rate](std::size_t frame, int) {
    const double kTwoPi = 6.283185307179586;
    // frame / rate is the time in seconds; at 44100 frames per second a 1000 Hz sine completes a
    // cycle every 44.1 frames.
    double v = amplitude * std::sin(kTwoPi * hz * static_cast<double>(frame) / rate);
    // Clamped to the int16 range so an amplitude above 32767 saturates instead of overflowing the
    // cast.
    return static_cast<std::int16_t>(std::lround(std::fmax(-32768.0, std::fmin(32767.0, v))));
  };
}

std::unique_ptr<GeneratedAudioSource> GeneratedAudioSource::FromWavFile(const std::string& path, int rate,
                                                                        Options options, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return nullptr;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("the file cannot be opened");
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return fail("not a WAV file");
  int channels = 0, bits = 0;
  std::uint32_t file_rate = 0;
  const unsigned char* data = nullptr;
  std::size_t data_size = 0;
  // Walks RIFF chunks after the 12-byte header: each has a 4-byte id, a 32-bit size and a body
  // padded to even length. The walk stops at the first "data" chunk, so a fmt chunk is seen only
  // if it comes before it.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    std::uint32_t size = Le32(&bytes[at + 4]);
    std::size_t body = at + 8;
    std::size_t avail = bytes.size() - body;
    // Both the declared size and the bytes left must cover 16 bytes before reading format tag,
    // channels, rate and bits at offsets 0, 2, 4 and 14.
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16 && avail >= 16) {
      if (Le16(&bytes[body]) != 1) return fail("only PCM WAV files can be played");
      channels = Le16(&bytes[body + 2]);
      file_rate = Le32(&bytes[body + 4]);
      bits = Le16(&bytes[body + 14]);
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      data = &bytes[body];
      // A truncated file keeps only the sample bytes actually present.
      data_size = std::min<std::size_t>(size, avail);
      break;
    }
    // A chunk claiming more bytes than remain ends the walk instead of stepping past the buffer.
    if (size > avail) break;
    // (size & 1) skips the pad byte after an odd-sized body.
    at = body + size + (size & 1);
  }
  if (!data || channels < 1 || channels > 2 || bits != 16)
    return fail("only 16-bit mono or stereo WAV files with data can be played");
  // No resampling: the file must already be at the capture rate.
  if (static_cast<int>(file_rate) != rate) return fail("the file's sample rate differs");
  // An odd trailing data byte is dropped by the division.
  auto samples = std::make_shared<std::vector<std::int16_t>>(data_size / 2);
  for (std::size_t i = 0; i < samples->size(); ++i)
    (*samples)[i] = static_cast<std::int16_t>(Le16(data + 2 * i));
  const std::size_t frames = samples->size() / static_cast<std::size_t>(channels);
  Signal signal = [samples, channels, frames](std::size_t frame, int channel) -> std::int16_t {
    if (frame >= frames) return 0;
    // For a stereo file capture channel c reads file channel c % 2; a mono file gives its one
    // sample to every channel. Past the last frame the signal is silence.
    return (*samples)[frame * channels + (channels == 2 ? channel % 2 : 0)];
  };
  return std::make_unique<GeneratedAudioSource>(std::move(signal), options);
}

bool GeneratedAudioSource::Open(const AudioFormat& format, Sink sink, std::string* error) {
  // Closing first joins any earlier thread before format_ and sink_ are replaced.
  Close();
  if (format.channels < 1 || format.rate < 1) {
    if (error) *error = "unsupported format";
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  format_ = format;
  sink_ = std::move(sink);
  quit_ = false;
  running_ = false;
  delivered_ = 0;
  // The new thread idles in Run's first wait until Start sets running_.
  thread_ = std::thread([this] { Run(); });
  return true;
}

void GeneratedAudioSource::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  running_ = true;
  wake_.notify_all();
}

void GeneratedAudioSource::Stop() {
  std::unique_lock<std::mutex> lock(mutex_);
  running_ = false;
  wake_.notify_all();
  // Waits for a sink call in progress to return, so no frames arrive after Stop. The wait is
  // skipped on the source's own thread, where a sink calling Stop would deadlock waiting for
  // itself.
  if (thread_.joinable() && std::this_thread::get_id() != thread_.get_id())
    wake_.wait(lock, [this] { return !in_sink_; });
}

void GeneratedAudioSource::Close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    running_ = false;
    wake_.notify_all();
  }
  if (thread_.joinable()) {
    // Close called from inside the sink runs on the thread itself, which cannot join itself, so it
    // detaches and Run returns once it sees quit_.
    if (std::this_thread::get_id() == thread_.get_id())
      thread_.detach();
    else
      thread_.join();
  }
}

void GeneratedAudioSource::Run() {
  const std::size_t channels = static_cast<std::size_t>(format_.channels);
  std::vector<std::int16_t> chunk;
  std::size_t next = 0;    // first frame of the chunk not yet delivered
  std::size_t offset = 0;  // frames of the chunk already taken
  auto start = std::chrono::steady_clock::now();
  // Counts every chunk's frames so deadlines stay tied to the start time and do not drift.
  std::size_t paced = 0;  // frames due by the real-time clock since start
  for (;;) {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return quit_ || running_; });
    if (quit_) return;
    // Once total_frames is reached the thread sleeps until Stop or Close instead of spinning.
    if (options_.total_frames && next >= options_.total_frames) {
      wake_.wait(lock, [this] { return quit_ || !running_; });
      continue;
    }
    if (chunk.empty()) {
      std::size_t n = options_.chunk_frames;
      // The last chunk is shortened: total 2500 with chunks of 1024 gives 1024, 1024, 452.
      if (options_.total_frames) n = std::min(n, options_.total_frames - next);
      chunk.resize(n * channels);
      for (std::size_t f = 0; f < n; ++f)
        for (std::size_t c = 0; c < channels; ++c)
          chunk[f * channels + c] = signal_(next + f, static_cast<int>(c));
      offset = 0;
    }
    if (options_.real_time) {
      paced += chunk.size() / channels;
      // Deadline for the chunk's end: at 44100 Hz after 2048 frames it is start plus 46439
      // microseconds.
      auto due = start + std::chrono::microseconds(paced * 1000000 / format_.rate);
      // wait_until is true only when Stop or Close came before the deadline; continue then returns
      // to the waits at the top.
      if (wake_.wait_until(lock, due, [this] { return quit_ || !running_; })) continue;
    }
    // The lock is dropped during the sink call so Start, Stop and the sink's own work do not block
    // on it; in_sink_ lets Stop know a call is running.
    in_sink_ = true;
    lock.unlock();
    const std::size_t frames = chunk.size() / channels - offset;
    std::size_t took = sink_(chunk.data() + offset * channels, frames);
    lock.lock();
    in_sink_ = false;
    wake_.notify_all();
    // A sink reporting more than it was offered is clamped so offset never passes the chunk's end.
    if (took > frames) took = frames;
    delivered_ += took;
    offset += took;
    // In real-time mode untaken frames are dropped, as a device would lose them. Otherwise the
    // chunk is kept until fully taken, with a 1 ms pause whenever the sink took nothing.
    if (options_.real_time || offset == chunk.size() / channels) {
      next += chunk.size() / channels;
      chunk.clear();
    } else if (took == 0) {
      // No buffer waiting: try again shortly.
      wake_.wait_for(lock, std::chrono::milliseconds(1), [this] { return quit_ || !running_; });
    }
  }
}

}  // namespace zorbel
