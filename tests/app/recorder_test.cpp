/*
 * Tests CRecorder against a generated or absent capture source that each test installs globally
 * before opening. They check that the sample callback gets buffers it can analyse, that buffers
 * filled while the callback is blocked are all delivered and queued again, and that Open, Start,
 * Stop and Close tolerate repeats, bad order and a missing device. Seen is the callback's context:
 * the recorder's worker thread updates it under its mutex, and the test thread waits on its
 * condition variable. TearDown destroys the recorder before clearing the source.
 */
#include "app/recorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/spectrum.h"
#include "platform/audio/audiosource.h"
#include "tests/app/noinput.h"

namespace {

using namespace std::chrono_literals;
using zorbel::GeneratedAudioSource;

// Frames per buffer for the default recorder. The last test builds one with 1024 instead.
constexpr int kFrames = 16384;

// What the sample callback saw, shared with the worker thread.
struct Seen {
  std::mutex m;
  std::condition_variable cv;
  int buffers = 0;
  // Sized to SpectrumValues' output, which is written into it whole.
  std::vector<double> lastValues = std::vector<double>(kSpectrumPoints);
  // While set, the first callback waits until it is cleared.
  bool holdFirst = false;

  // The analysis runs before the lock is taken. If SpectrumValues fails, the buffer is still
  // counted but lastValues keeps the earlier result. The callback always returns 1.
  static int Callback(void* context, WAVEHDR* header) {
    auto* self = static_cast<Seen*>(context);
    std::vector<double> values(kSpectrumPoints);
    const bool analysed = SpectrumValues(header, values.data());
    std::unique_lock<std::mutex> lock(self->m);
    // Only the first callback can block here: once it counts the buffer to 1, the predicate holds
    // for every later call.
    self->cv.wait(lock, [&] { return !self->holdFirst || self->buffers > 0; });
    if (analysed) self->lastValues = values;
    ++self->buffers;
    self->cv.notify_all();
    return 1;
  }
  int Count() {
    std::lock_guard<std::mutex> lock(m);
    return buffers;
  }
  // Returns false when `limit` passes, 20 s by default, and callers then print Count.
  bool WaitFor(int n, std::chrono::milliseconds limit = 20s) {
    std::unique_lock<std::mutex> lock(m);
    return cv.wait_for(lock, limit, [&] { return buffers >= n; });
  }
};

class RecorderTest : public ::testing::Test {
 protected:
  void Install(GeneratedAudioSource::Signal signal, GeneratedAudioSource::Options options = {}) {
    source_ = std::make_unique<GeneratedAudioSource>(std::move(signal), options);
    zorbel::SetAudioCaptureSource(source_.get());
  }
  void TearDown() override {
    // The recorder goes first, so its destructor closes capture while the source is still
    // installed.
    recorder_.reset();
    zorbel::SetAudioCaptureSource(nullptr);
  }
  void OpenAndStart() {
    recorder_->SetCallback(&seen_, &Seen::Callback);
    recorder_->Open(0, CALLBACK_FUNCTION, WAVE_MAPPER);
    ASSERT_TRUE(recorder_->IsOpen());
    recorder_->Start();
    ASSERT_TRUE(recorder_->IsRecording());
  }

  std::unique_ptr<GeneratedAudioSource> source_;
  std::unique_ptr<CRecorder> recorder_ = std::make_unique<CRecorder>(kFrames);
  Seen seen_;
};

TEST_F(RecorderTest, CapturedSineShowsItsBinThroughTheCallback) {
  // 186 × 44100 / 8192 ≈ 1001.3 Hz puts exactly 186 periods in 8192 samples. The energy then lands
  // in bin 186 with little in bin 183.
  constexpr int kBin = 186;  // about 1 kHz, a whole number of periods per transform
  Install(GeneratedAudioSource::Sine(kBin * 44100.0 / 8192, 32767, 44100));
  OpenAndStart();
  // After three buffers, lastValues comes from a full buffer of the steady sine.
  ASSERT_TRUE(seen_.WaitFor(3));
  std::lock_guard<std::mutex> lock(seen_.m);
  EXPECT_EQ(seen_.lastValues[kBin], 8191.0);
  EXPECT_LT(seen_.lastValues[kBin - 3], 100.0);
}

TEST_F(RecorderTest, BuffersFinishedWhileTheWorkerIsBusyAreAllSeenAndQueuedAgain) {
  Install(GeneratedAudioSource::Sine(1000, 8000, 44100), {/*chunk_frames=*/4096});
  seen_.holdFirst = true;
  OpenAndStart();
  // With the worker held in its first callback every buffer fills up; the source then waits.
  for (int i = 0; i < 2000 && source_->FramesDelivered() < std::size_t(CRecorder::kBufferCount) * kFrames;
       ++i)
    std::this_thread::sleep_for(2ms);
  ASSERT_EQ(source_->FramesDelivered(), std::size_t(CRecorder::kBufferCount) * kFrames);
  {
    std::lock_guard<std::mutex> lock(seen_.m);
    // Cleared under the mutex and then notified, so the held callback sees the change.
    seen_.holdFirst = false;
  }
  seen_.cv.notify_all();
  // Capture goes on well past the sixteen buffers: none was lost on the way.
  EXPECT_TRUE(seen_.WaitFor(3 * CRecorder::kBufferCount)) << seen_.Count();
}

TEST_F(RecorderTest, OpenTwiceKeepsTheFirstAndStartNeedsAnOpenDevice) {
  Install(GeneratedAudioSource::Sine(1000, 8000, 44100));
  recorder_->Start();
  EXPECT_FALSE(recorder_->IsRecording());
  recorder_->Open(0, CALLBACK_FUNCTION, WAVE_MAPPER);
  ASSERT_TRUE(recorder_->IsOpen());
  // Repeating Open keeps the recorder open on the first open.
  recorder_->Open(0, CALLBACK_FUNCTION, WAVE_MAPPER);  // the source is busy: a second open would fail
  EXPECT_TRUE(recorder_->IsOpen());
  // The callback is set after Open, and Start still delivers buffers to it.
  recorder_->SetCallback(&seen_, &Seen::Callback);
  recorder_->Start();
  EXPECT_TRUE(seen_.WaitFor(2));
}

TEST_F(RecorderTest, NoDeviceLeavesItClosed) {
  apptest::NoInput none;
  zorbel::SetAudioCaptureSource(&none);
  recorder_->Open(0, CALLBACK_FUNCTION, WAVE_MAPPER);
  EXPECT_FALSE(recorder_->IsOpen());
  recorder_->Start();
  EXPECT_FALSE(recorder_->IsRecording());
  // Close is also called on a recorder that never opened.
  recorder_->Close();
}

TEST_F(RecorderTest, StartStopAndCloseManyTimesWhileBuffersFlow) {
  Install(GeneratedAudioSource::Sine(440, 12000, 44100), {/*chunk_frames=*/2048});
  // 1024-frame buffers against 2048-frame chunks, so each chunk fills two buffers.
  recorder_ = std::make_unique<CRecorder>(1024);
  recorder_->SetCallback(&seen_, &Seen::Callback);
  for (int round = 0; round < 40; ++round) {
    recorder_->Open(0, CALLBACK_FUNCTION, WAVE_MAPPER);
    ASSERT_TRUE(recorder_->IsOpen()) << round;
    recorder_->Start();
    // Counted after Start, so waiting for one more needs a buffer delivered in this round.
    const int before = seen_.Count();
    ASSERT_TRUE(seen_.WaitFor(before + 1)) << round;
    // Every third round first stops and restarts on the same open device.
    if (round % 3 == 0) {
      recorder_->Stop();  // a stop and a restart on the same device first
      EXPECT_FALSE(recorder_->IsRecording());
      recorder_->Start();
      ASSERT_TRUE(seen_.WaitFor(seen_.Count() + 1)) << round;
    }
    // Odd rounds stop before closing; even rounds close while still recording.
    if (round % 2) recorder_->Stop();
    recorder_->Close();  // also straight from capturing
    EXPECT_FALSE(recorder_->IsOpen());
    EXPECT_FALSE(recorder_->IsRecording());
  }
  // Ended while capturing: the destructor closes it.
  recorder_->Open(0, CALLBACK_FUNCTION, WAVE_MAPPER);
  recorder_->Start();
  ASSERT_TRUE(seen_.WaitFor(seen_.Count() + 1));
}

}  // namespace
