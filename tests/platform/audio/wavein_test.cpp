/*
 * Tests a waveIn-style capture API that, in the fixture's tests, takes its samples from a
 * GeneratedAudioSource installed with SetAudioCaptureSource. The fixture opens the device with a
 * function callback whose instance value is a Returns, queues prepared headers from Buffers, and
 * the test thread takes finished buffers from Returns and re-queues them. The tests cover
 * sample-exact capture across re-queued buffers, the order of stop, reset and close, the error
 * codes of misused calls, failure with no audio system, and a mono WAV file replayed on both
 * channels.
 */
#include "platform/audio/wavein.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audiosource.h"

namespace {

using namespace std::chrono_literals;
using zorbel::GeneratedAudioSource;

constexpr int kRate = 44100;

// 16-bit stereo PCM: block align is 2 channels x 2 bytes = 4, so the average byte rate is 4 x
// 44100 = 176400.
WAVEFORMATEX StereoFormat() {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = 2;
  f.nSamplesPerSec = kRate;
  f.wBitsPerSample = 16;
  f.nBlockAlign = 4;
  f.nAvgBytesPerSec = 4 * kRate;
  return f;
}

// Collects what the callback reports, as the recorder's worker would receive it.
struct Returns {
  std::mutex m;
  std::condition_variable cv;
  std::deque<WAVEHDR*> data;
  std::vector<UINT> messages;

  // Runs on the device's callback thread; instance is the Returns pointer given to waveInOpen.
  // Every message is recorded, but only WIM_DATA headers go to the data queue, and notify_all
  // wakes a waiting Next.
  static void OnWaveIn(HWAVEIN, UINT msg, DWORD_PTR instance, DWORD_PTR p1, DWORD_PTR) {
    auto* self = reinterpret_cast<Returns*>(instance);
    std::lock_guard<std::mutex> lock(self->m);
    self->messages.push_back(msg);
    if (msg == WIM_DATA) self->data.push_back(reinterpret_cast<WAVEHDR*>(p1));
    self->cv.notify_all();
  }
  // Waits up to limit for a returned buffer and returns nullptr on timeout, so a lost buffer fails
  // the test instead of hanging it.
  WAVEHDR* Next(std::chrono::milliseconds limit = 5000ms) {
    std::unique_lock<std::mutex> lock(m);
    if (!cv.wait_for(lock, limit, [&] { return !data.empty(); })) return nullptr;
    WAVEHDR* h = data.front();
    data.pop_front();
    return h;
  }
  std::size_t Count() {
    std::lock_guard<std::mutex> lock(m);
    return data.size();
  }
};

// A set of headers and buffers like the recorder's.
struct Buffers {
  // Each header points at its own vector's storage; the vectors are never resized after
  // construction, so every lpData stays valid.
  explicit Buffers(int n, DWORD bytes) : memory(n, std::vector<char>(bytes)), headers(n) {
    for (int i = 0; i < n; ++i) {
      headers[i] = WAVEHDR{};
      headers[i].lpData = memory[i].data();
      headers[i].dwBufferLength = bytes;
      headers[i].dwLoops = 1;
    }
  }
  std::vector<std::vector<char>> memory;
  std::vector<WAVEHDR> headers;
};

class WaveInTest : public ::testing::Test {
 protected:
  // The source must outlive any use of the device; TearDown uninstalls it only after the device is
  // reset and closed.
  void Install(GeneratedAudioSource::Signal signal, GeneratedAudioSource::Options options = {}) {
    source_ = std::make_unique<GeneratedAudioSource>(std::move(signal), options);
    zorbel::SetAudioCaptureSource(source_.get());
  }
  // Reset before close returns any buffers still queued, so close does not fail with buffers in
  // use.
  void TearDown() override {
    if (dev_) {
      waveInReset(dev_);
      waveInClose(dev_);
    }
    zorbel::SetAudioCaptureSource(nullptr);
  }
  MMRESULT Open() {
    WAVEFORMATEX f = StereoFormat();
    return waveInOpen(&dev_, WAVE_MAPPER, &f, reinterpret_cast<DWORD_PTR>(&Returns::OnWaveIn),
                      reinterpret_cast<DWORD_PTR>(&returns_), CALLBACK_FUNCTION);
  }
  void Queue(Buffers& b) {
    for (auto& h : b.headers) {
      ASSERT_EQ(waveInPrepareHeader(dev_, &h, sizeof h), MMSYSERR_NOERROR);
      ASSERT_EQ(waveInAddBuffer(dev_, &h, sizeof h), MMSYSERR_NOERROR);
    }
  }

  // Buffers live in the fixture, so that TearDown's reset never touches freed headers.
  Buffers& MakeBuffers(int n, DWORD bytes) { return buffers_.emplace_back(n, bytes); }

  // A deque keeps the references handed out by MakeBuffers valid when more Buffers are added at
  // the back.
  std::deque<Buffers> buffers_;
  std::unique_ptr<GeneratedAudioSource> source_;
  Returns returns_;
  // Null when no device is open; a test that closes the device itself sets it back to null so
  // TearDown does not close it twice.
  HWAVEIN dev_ = nullptr;
};

TEST_F(WaveInTest, CapturesAGeneratedToneIntoFullBuffersReturnedInOrder) {
  auto tone = GeneratedAudioSource::Sine(1000.0, 16000.0, kRate);
  // 700 does not divide the 4096 frames of a buffer, so chunk boundaries do not line up with
  // buffer boundaries.
  Install(tone, {/*chunk_frames=*/700});
  ASSERT_EQ(Open(), MMSYSERR_NOERROR);
  // 4096 frames x 4 bytes per frame = 16384 bytes per buffer.
  constexpr DWORD kBytes = 4096 * 4;
  Buffers& bufs = MakeBuffers(4, kBytes);
  Queue(bufs);
  ASSERT_EQ(waveInStart(dev_), MMSYSERR_NOERROR);

  // Twelve buffers: each re-queued from this thread as the recorder's worker does.
  std::size_t frame = 0;
  // Twelve returns are three rounds through the four headers, so buffer i must be header i % 4.
  for (int i = 0; i < 12; ++i) {
    WAVEHDR* h = returns_.Next();
    ASSERT_NE(h, nullptr) << "buffer " << i << " never came back";
    EXPECT_EQ(h, &bufs.headers[i % 4]) << "buffers come back in queue order";
    EXPECT_EQ(h->dwBytesRecorded, kBytes);
    EXPECT_TRUE(h->dwFlags & WHDR_DONE);
    EXPECT_FALSE(h->dwFlags & WHDR_INQUEUE);
    const auto* s = reinterpret_cast<const std::int16_t*>(h->lpData);
    if (i == 0) {
      // 1 kHz: two sign changes of the left channel per millisecond.
      int crossings = 0;
      for (DWORD k = 1; k < kBytes / 4; ++k)
        if ((s[2 * (k - 1)] < 0) != (s[2 * k] < 0)) ++crossings;
      // 4096 frames at 44100 Hz last about 92.9 ms; at two crossings per millisecond that is about
      // 185.8 crossings, allowed to be off by 2.
      EXPECT_NEAR(crossings, 2.0 * 1000 * (kBytes / 4) / kRate, 2);
    }
    // frame counts across buffers, so each sample is compared with the tone at its absolute
    // position and a dropped or repeated chunk shows as a mismatch.
    for (DWORD k = 0; k < kBytes / 4; ++k, ++frame) {
      ASSERT_EQ(s[2 * k], tone(frame, 0)) << "frame " << frame;
      ASSERT_EQ(s[2 * k + 1], tone(frame, 1));
    }
    // Unprepare, prepare and add again, the same cycle the recorder's worker uses to re-queue a
    // buffer.
    ASSERT_EQ(waveInUnprepareHeader(dev_, h, sizeof *h), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInPrepareHeader(dev_, h, sizeof *h), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(dev_, h, sizeof *h), MMSYSERR_NOERROR);
  }
  EXPECT_EQ(waveInStop(dev_), MMSYSERR_NOERROR);
}

TEST_F(WaveInTest, StopReturnsThePartBufferResetReturnsTheRestAndCloseWaitsForThem) {
  // With these options delivery stops at 150 frames, fewer than the 1000 frames one buffer holds.
  Install(GeneratedAudioSource::Sine(440.0, 1000.0, kRate), {/*chunk_frames=*/100, false, 150});
  ASSERT_EQ(Open(), MMSYSERR_NOERROR);
  Buffers& bufs = MakeBuffers(3, 1000 * 4);
  Queue(bufs);
  ASSERT_EQ(waveInStart(dev_), MMSYSERR_NOERROR);
  // Polls for up to 200 x 2 ms = 400 ms until all 150 frames have been delivered.
  for (int i = 0; i < 200 && source_->FramesDelivered() < 150; ++i) std::this_thread::sleep_for(2ms);
  ASSERT_EQ(source_->FramesDelivered(), 150u);
  EXPECT_EQ(returns_.Count(), 0u) << "no buffer is full yet";
  // Close is refused while buffers are still queued.
  EXPECT_EQ(waveInClose(dev_), WAVERR_STILLPLAYING);

  ASSERT_EQ(waveInStop(dev_), MMSYSERR_NOERROR);
  WAVEHDR* part = returns_.Next();
  ASSERT_EQ(part, &bufs.headers[0]);
  // Stop hands back the partly filled first buffer: 150 frames x 4 bytes = 600 bytes.
  EXPECT_EQ(part->dwBytesRecorded, 150u * 4);
  // The other headers are still queued after stop, so unpreparing one of them is refused.
  EXPECT_EQ(waveInUnprepareHeader(dev_, &bufs.headers[1], sizeof(WAVEHDR)), WAVERR_STILLPLAYING);

  ASSERT_EQ(waveInReset(dev_), MMSYSERR_NOERROR);
  EXPECT_EQ(returns_.Next(), &bufs.headers[1]);
  EXPECT_EQ(returns_.Next(), &bufs.headers[2]);
  // Reset returns the remaining headers in queue order; the last one never received any data.
  EXPECT_EQ(bufs.headers[2].dwBytesRecorded, 0u);
  ASSERT_EQ(waveInClose(dev_), MMSYSERR_NOERROR);
  dev_ = nullptr;
  // The callback thread writes messages, so the lock is taken before reading it.
  std::lock_guard<std::mutex> lock(returns_.m);
  EXPECT_EQ(returns_.messages.front(), WIM_OPEN);
  EXPECT_EQ(returns_.messages.back(), WIM_CLOSE);
}

TEST_F(WaveInTest, MisusedCallsFailWithTheirErrorAndChangeNothing) {
  Install(GeneratedAudioSource::Sine(440.0, 1000.0, kRate));
  WAVEFORMATEX f = StereoFormat();
  HWAVEIN h = nullptr;
  WAVEFORMATEX bad = f;
  bad.wBitsPerSample = 8;
  bad.nBlockAlign = 2;
  // 8-bit samples are rejected; only the 16-bit format is accepted here.
  EXPECT_EQ(waveInOpen(&h, WAVE_MAPPER, &bad, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT);
  EXPECT_EQ(waveInOpen(&h, 7, &f, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
  // A function callback requested with a null callback is an invalid parameter.
  EXPECT_EQ(waveInOpen(&h, WAVE_MAPPER, &f, 0, 0, CALLBACK_FUNCTION), MMSYSERR_INVALPARAM);
  EXPECT_EQ(waveInOpen(&h, WAVE_MAPPER, &f, 0, 0, 0x10000 /* window */), MMSYSERR_INVALFLAG);
  // WAVE_FORMAT_QUERY only checks the format, so no handle pointer is needed.
  EXPECT_EQ(waveInOpen(nullptr, WAVE_MAPPER, &f, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR);

  ASSERT_EQ(Open(), MMSYSERR_NOERROR);
  HWAVEIN second = nullptr;
  // While one device is open, a second open is refused as already allocated.
  EXPECT_EQ(waveInOpen(&second, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);

  Buffers& bufs = MakeBuffers(1, 64);
  WAVEHDR& w = bufs.headers[0];
  // Adding before preparing fails; a header size of 20 is rejected while kWaveHdrSize32 is
  // accepted; adding the same queued header twice returns WAVERR_STILLPLAYING.
  EXPECT_EQ(waveInAddBuffer(dev_, &w, sizeof w), WAVERR_UNPREPARED);
  EXPECT_EQ(waveInPrepareHeader(dev_, &w, 20), MMSYSERR_INVALPARAM);
  EXPECT_EQ(waveInPrepareHeader(dev_, &w, kWaveHdrSize32), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInAddBuffer(dev_, &w, kWaveHdrSize32), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInAddBuffer(dev_, &w, kWaveHdrSize32), WAVERR_STILLPLAYING);

  // A handle value that Open never returned must be rejected by every call.
  HWAVEIN stale = reinterpret_cast<HWAVEIN>(static_cast<ULONG_PTR>(0xDEAD));
  EXPECT_EQ(waveInStart(stale), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveInClose(stale), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveInAddBuffer(stale, &w, sizeof w), MMSYSERR_INVALHANDLE);
}

TEST(WaveInDevice, NoAudioSystemGivesAClearErrorNotACrash) {
  // An audio driver that does not exist stands for a machine without sound.
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  // An audio driver that does not exist makes the open fail; the variable is restored right after
  // the open, before any check, so a failing check cannot leave it set for later tests.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  WAVEFORMATEX f = StereoFormat();
  HWAVEIN h = nullptr;
  MMRESULT r = waveInOpen(&h, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL);
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  EXPECT_TRUE(r == MMSYSERR_NODRIVER || r == MMSYSERR_BADDEVICEID) << r;
  EXPECT_EQ(h, nullptr);
  EXPECT_STRNE(zorbel::LastAudioError(), "");
}

// Passes on machines with or without an input device, and is skipped when there is none.
TEST(WaveInDevice, DefaultDeviceOpensOrFailsCleanly) {
  WAVEFORMATEX f = StereoFormat();
  HWAVEIN h = nullptr;
  MMRESULT r = waveInOpen(&h, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL);
  if (r != MMSYSERR_NOERROR) {
    EXPECT_TRUE(r == MMSYSERR_NODRIVER || r == MMSYSERR_BADDEVICEID) << r;
    EXPECT_STRNE(zorbel::LastAudioError(), "");
    GTEST_SKIP() << "no audio input here: " << zorbel::LastAudioError();
  }
  EXPECT_EQ(waveInClose(h), MMSYSERR_NOERROR);
}

// Writes the low bytes first: v = 0x1234 with bytes = 2 writes 0x34 and then 0x12.
void PutLe(std::ofstream& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

TEST_F(WaveInTest, PlaysAMonoWavFileOnBothChannels) {
  const std::string path = std::string(ZORBEL_TEST_OUTPUT) + "/ramp.wav";
  {
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t frames = 500;
    out.write("RIFF", 4);
    // The RIFF size counts everything after it: "WAVE" 4 + fmt header 8 + fmt body 16 + data
    // header 8 = 36, plus 500 x 2 = 1000 data bytes, giving 1036.
    PutLe(out, 36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    // PCM, one channel, 44100 Hz, byte rate 2 x 44100, block align 2, 16 bits.
    PutLe(out, 1, 2);
    PutLe(out, 1, 2);
    PutLe(out, kRate, 4);
    PutLe(out, kRate * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, frames * 2, 4);
    // A ramp from -12000 up to 499 x 50 - 12000 = 12950; the unsigned arithmetic wraps, and its
    // low 16 bits are the two's-complement sample that the check reads back as int16.
    for (std::uint32_t i = 0; i < frames; ++i) PutLe(out, static_cast<std::uint16_t>(i * 50 - 12000), 2);
  }
  std::string error;
  auto src = GeneratedAudioSource::FromWavFile(path, kRate, {128, false, 500}, &error);
  ASSERT_NE(src, nullptr) << error;
  source_ = std::move(src);
  zorbel::SetAudioCaptureSource(source_.get());
  ASSERT_EQ(Open(), MMSYSERR_NOERROR);
  Buffers& bufs = MakeBuffers(1, 500 * 4);
  Queue(bufs);
  ASSERT_EQ(waveInStart(dev_), MMSYSERR_NOERROR);
  WAVEHDR* h = returns_.Next();
  ASSERT_NE(h, nullptr);
  const auto* s = reinterpret_cast<const std::int16_t*>(h->lpData);
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(s[2 * i], static_cast<std::int16_t>(i * 50 - 12000));
    // The mono sample is copied to the right channel.
    ASSERT_EQ(s[2 * i + 1], s[2 * i]);
  }

  EXPECT_EQ(GeneratedAudioSource::FromWavFile(path + ".missing", kRate, {}, &error), nullptr);
  // The file holds 44100 Hz audio, so a request for 48000 Hz is refused, as is a missing file, and
  // error is filled in.
  EXPECT_EQ(GeneratedAudioSource::FromWavFile(path, 48000, {}, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
