// A main window linked to a slow box over a byte stream (TCP or a pseudo-terminal), whose answers
// come late: the fixture of the tests that step the clock while answers are on their way.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/paramimage.h"
#include "tests/boxsim/outbox.h"
#include "tests/boxsim/streambox.h"
#include "tests/mainwindow/linkedwindow.h"

namespace apptest {

// A slow box over a byte stream: answers come later than the resend or trickle in, and the window
// handles its ticks up to 14 ms late.
class SlowBoxTest : public LinkedWindowTest {
 protected:
  // One tick of the virtual clock and up to 14 ms more. What the box sends meanwhile is in before
  // the tick is handled, as when the window handles a tick late.
  void LateTick() {
    env.clock.Advance(NextTickMicros());
    EXPECT_TRUE(Settle()) << "bytes left on their way at " << boxsim::NowMicros() << " us";
  }
  // Waits until every byte written either way has been taken in: the box has read what the editor
  // wrote and written what is due by now, and the editor has read that, round after round until
  // neither side writes anything more.
  bool Settle() {
    const auto guard = std::chrono::seconds(10);
    for (;;) {
      const std::uint64_t fed = BoxBytesFed();
      if (!WaitUntil([&] { return UnreadByBox() == 0; }, guard)) return false;
      if (!(tcp ? tcp->WaitDelivered(boxsim::NowMicros(), guard)
                : pty->WaitDelivered(boxsim::NowMicros(), guard)))
        return false;
      if (!PumpUntil([&] { return UnreadByEditor() == 0; }, guard)) return false;
      if (UnreadByBox() == 0 && BoxBytesFed() == fed) return true;
    }
  }
  std::uint64_t BoxBytesFed() const { return tcp ? tcp->BytesFed() : pty->BytesFed(); }
  // Counted as UnreadByBox is.
  size_t UnreadByEditor() {
    if (pty) {
      const size_t onTheLine = pty->UnreadByEditor();
      return onTheLine + app.m_pSerialPort->InQueue();
    }
    const size_t sent = tcp->UnsentToEditor();
    return sent + boxsim::UnreadBytes(EditorSocket());
  }
  bool LateTicksUntil(const std::function<bool()>& done, int maxTicks) {
    for (int i = 0; i < maxTicks; ++i) {
      if (done()) return true;
      if (!g_Connected) return false;
      LateTick();
    }
    return done();
  }
  // Every word the box keeps for modules 0..25 is the editor's.
  ::testing::AssertionResult BoxEqualsEditor() {
    std::vector<short> image(kParamImageWords, 0);
    app.m_pAudioData->StoreToImage(image.data());
    return BoxEquals(image.data());
  }
  // ... or the one the read-back put in the image, as the box sent it.
  ::testing::AssertionResult BoxEqualsImage() { return BoxEquals(g_ParamImage); }
  ::testing::AssertionResult BoxEquals(const short* image) {
    for (int m = 0; m < boxsim::kModuleCount; ++m) {
      ModuleBlock block;
      if (!GetModuleBlock(m, block)) return ::testing::AssertionFailure() << "no module " << m;
      const boxsim::Block words = box.GetBlock(m);
      for (int k = 0; k < block.words; ++k)
        if (words[static_cast<size_t>(k)] != image[static_cast<size_t>(block.base + k)])
          return ::testing::AssertionFailure()
                 << "module " << m << " word " << k << ": box " << words[static_cast<size_t>(k)]
                 << ", editor " << image[static_cast<size_t>(block.base + k)];
    }
    return ::testing::AssertionSuccess();
  }
  // Fills every module of the box with words the editor does not have.
  void ScrambleBox() {
    for (int m = 0; m < boxsim::kModuleCount; ++m)
      box.SetBlock(m, boxsim::Block(static_cast<size_t>(boxsim::ModuleWords(m)),
                                    static_cast<std::int16_t>(0x0101 * (m + 1))));
  }
  boxsim::Link SimLink() const { return via_ == Via::kTcp ? boxsim::Link::kTcp : boxsim::Link::kSerial; }

  // How far the clock moves for the next tick: one tick, and up to 14 ms more unless the window
  // handles its ticks on time.
  std::uint64_t NextTickMicros() {
    return kTickMicros + (ticksOnTime_ ? 0 : static_cast<std::uint64_t>(lateness_++ * 7 % 15) * 1000);
  }

  int lateness_ = 0;
  bool ticksOnTime_ = false;
};

}  // namespace apptest
