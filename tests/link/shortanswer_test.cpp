// Which packet a short answer ends: only one that has gone out and waits for it. A box slower than
// the resend answers a packet once per write; the repeat must never end the packet after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "link/command.h"
#include "link/linkstate.h"
#include "link/usbhid.h"
#include "model/audiodata.h"
#include "platform/ui/backend/headless/headless.h"
#include "tests/boxsim/boxengine.h"
#include "tests/link/enginepacer.h"
#include "tests/link/linkglobals.h"

namespace {

using boxsim::Bytes;

enum class Source { kSerial, kTcp, kHid };
const char* NameOf(Source s) {
  return s == Source::kSerial ? "serial" : s == Source::kTcp ? "TCP" : "USB HID";
}

// Every kind of packet a short answer ends, and the answer the box gives it.
struct Kind {
  const char* name;
  std::function<CSendData*(CAudioData&)> build;
  Bytes answer;
  bool unlink;
};

std::vector<Kind> Kinds() {
  return {
      {"parameter write", [](CAudioData& a) { return a.BuildShortPacket(kCmdWrite, 3, 17, 120); },
       boxsim::kAckBB, false},
      {"mode recall", [](CAudioData& a) { return a.BuildShortPacket(kCmdWrite, kAddrSystem, 2, 4); },
       boxsim::kAckBB, false},
      {"mode save", [](CAudioData& a) { return a.BuildShortPacket(kCmdWrite, kAddrSystem, 1, 4); },
       boxsim::kAckBB, false},
      {"password", [](CAudioData& a) { return a.BuildSystemBlockPacket(kCmdWrite, kPasswordItem); },
       boxsim::kAckBB, false},
      {"block write", [](CAudioData& a) { return a.BuildModuleBlockPacket(kCmdWrite, 8, 0); }, boxsim::kAckBB,
       false},
      {"link request", [](CAudioData& a) { return a.BuildLinkRequestPacket(); }, boxsim::kAckCC, false},
      {"unlink request", [](CAudioData& a) { return a.BuildUnlinkRequestPacket(); }, boxsim::kAckBB, true},
  };
}

void Answer(CCommand& cmd, Source source, const Bytes& answer, LinkNotices& notices) {
  if (source == Source::kHid) {
    BYTE report[kHidReportBytes] = {};
    std::copy(answer.begin(), answer.end(), report + 1);
    cmd.TakeHidReport(report, kHidReportBytes, notices);
  } else {
    linktest::Deliver(cmd, answer, source == Source::kSerial ? ReplySource::kSerial : ReplySource::kTcp,
                      notices);
  }
}

class ShortAnswerTest : public ::testing::Test {
 protected:
  void SetUp() override { linktest::ResetLinkGlobals(); }
  void TearDown() override { linktest::ResetLinkGlobals(); }

  // Each case of a loop starts on a fresh link that the box has answered.
  static void StartAnsweredLink() {
    linktest::ResetLinkGlobals();
    g_LinkAnswered = TRUE;
  }

  // Writes the head as the pacing does; no device is open, so only the record notes the write.
  static void Write(CCommand& cmd) { cmd.WriteHead(kTransportSerial); }

  // The box is slower than the resend: the head goes out, and again once the resend interval has
  // passed without an answer.
  static constexpr std::uint64_t kResendMicros = 62 * linktest::kTickMicros;
  static void WriteAndResend(CCommand& cmd, zorbel::headless::TestEnvironment& env) {
    Write(cmd);
    env.clock.Advance(kResendMicros);
    cmd.GetHead()->SetSendPending(TRUE);
    Write(cmd);
  }

  CAudioData audio;
};

TEST_F(ShortAnswerTest, AnAnswerEndsOnlyAPacketThatHasGoneOut) {
  for (Source source : {Source::kSerial, Source::kTcp, Source::kHid}) {
    for (const Kind& kind : Kinds()) {
      CSendData* packet = kind.build(audio);
      if (source == Source::kHid && packet->GetLength() > kHidPayloadBytes) {
        delete packet;
        continue;
      }
      SCOPED_TRACE(std::string(NameOf(source)) + ", " + kind.name);
      linktest::ResetLinkGlobals();
      g_LinkAnswered = kind.answer != boxsim::kAckCC;  // linked, but for the link request
      g_UnlinkWait = kind.unlink;
      CCommand cmd;
      cmd.AddCommand(audio.BuildShortPacket(kCmdWrite, 3, 16, 7));  // the packet before
      Write(cmd);
      cmd.AddCommand(packet);
      LinkNotices notices;
      Answer(cmd, source, boxsim::kAckBB, notices);  // the packet before is done
      ASSERT_EQ(cmd.GetQueueCount(), 1);

      // Its repeat comes before the packet has gone out: dropped, the packet stays to be written.
      Answer(cmd, source, kind.answer, notices);
      EXPECT_EQ(cmd.GetQueueCount(), 1);
      EXPECT_EQ(notices.count, 0);
      EXPECT_TRUE(cmd.GetHead()->IsSendPending());

      // Written, its own answer ends it.
      g_LinkAnswered = kind.answer != boxsim::kAckCC;
      Write(cmd);
      Answer(cmd, source, kind.answer, notices);
      if (kind.unlink) {
        ASSERT_EQ(notices.count, 1);
        EXPECT_EQ(notices.items[0].message, static_cast<UINT>(WM_DEVICE_DISCONNECT));
      } else {
        EXPECT_EQ(cmd.GetQueueCount(), 0);
        EXPECT_EQ(notices.count, 0);
      }
    }
  }
}

// A packet written twice is answered twice. The first answer ends it; the next packet is not
// written until the second answer has had its time, so that answer finds nothing to take. Each
// answer taken was then its own write's: both blocks count as on the box, with no read.
TEST_F(ShortAnswerTest, AfterARepeatedPacketTheNextWaitsUntilTheLateAnswerHadItsTime) {
  for (Source source : {Source::kSerial, Source::kTcp, Source::kHid}) {
    SCOPED_TRACE(NameOf(source));
    StartAnsweredLink();
    zorbel::headless::TestEnvironment env(/*autoAdvance=*/false);
    CCommand cmd;
    cmd.AddCommand(audio.BuildModuleBlockPacket(kCmdWrite, 10, 0));
    cmd.AddCommand(audio.BuildModuleBlockPacket(kCmdWrite, 11, 0));
    WriteAndResend(cmd, env);
    env.clock.Advance(100'000);
    LinkNotices notices;
    Answer(cmd, source, boxsim::kAckBB, notices);  // the answer to the first write
    ASSERT_EQ(cmd.GetQueueCount(), 1);
    EXPECT_TRUE(cmd.HoldsWrites());
    // The answer to the resend comes as late after it as the first came after the first write.
    env.clock.Advance(kResendMicros);
    EXPECT_TRUE(cmd.HoldsWrites());
    Answer(cmd, source, boxsim::kAckBB, notices);
    EXPECT_EQ(cmd.GetQueueCount(), 1);
    env.clock.Advance(300'000);
    EXPECT_FALSE(cmd.HoldsWrites());
    Write(cmd);
    Answer(cmd, source, boxsim::kAckBB, notices);
    // A packet that went out once holds nothing up.
    EXPECT_FALSE(cmd.HoldsWrites());
    EXPECT_EQ(cmd.GetQueueCount(), 0);
    EXPECT_FALSE(cmd.InDoubt());
    EXPECT_EQ(cmd.BlocksNotSurelyConfirmed(), 0u);
  }
}

}  // namespace

namespace {

// After a packet that went out twice, the next waits unwritten only if a late answer could end it.
TEST_F(ShortAnswerTest, AfterARepeatedPacketOnlyAPacketItsLateAnswerCouldEndWaits) {
  using Build = std::function<CSendData*(CAudioData&)>;
  const Build write = [](CAudioData& a) { return a.BuildShortPacket(kCmdWrite, 3, 17, 120); };
  const Build read5 = [](CAudioData& a) { return a.BuildReadModulePacket(5); };
  const Build read6 = [](CAudioData& a) { return a.BuildReadModulePacket(6); };
  const Build piece = [](CAudioData& a) { return a.BuildReadModulePartPacket(5, 25); };
  const Build item = [](CAudioData& a) { return a.BuildReadSystemPacket(4); };
  const struct {
    const char* name;
    Build first, next;
    bool held;
  } cases[] = {
      {"write, write", write, write, true},      {"write, read", write, read5, false},
      {"read, other read", read5, read6, false}, {"read, same read", read5, read5, true},
      {"read, piece read", read5, piece, false}, {"read, item", read5, item, false},
      {"read, write", read5, write, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartAnsweredLink();
    zorbel::headless::TestEnvironment env(/*autoAdvance=*/false);
    CCommand cmd;
    cmd.AddCommand(c.first(audio));
    cmd.AddCommand(c.next(audio));
    WriteAndResend(cmd, env);
    env.clock.Advance(100'000);
    cmd.PopHead();  // its first answer
    EXPECT_EQ(cmd.HoldsWrites(), c.held);
    // The late answer may come as late after the resend as twice the first came after the write.
    env.clock.Advance(3 * kResendMicros);
    EXPECT_FALSE(cmd.HoldsWrites()) << "once the late answer had its time";
  }
}

// Name answers do not say their slot: the late answer to a resent name read repeats that name and
// is set aside, while the next name read, written at once, takes its own answer.
TEST_F(ShortAnswerTest, ALateNameAnswerIsNotTakenForTheNextSlot) {
  boxsim::BoxEngine box;
  for (int i = 0; i < 16; ++i) box.SetName(0, i, "Slot " + std::to_string(i));
  for (Source source : {Source::kSerial, Source::kTcp, Source::kHid}) {
    SCOPED_TRACE(NameOf(source));
    StartAnsweredLink();
    zorbel::headless::TestEnvironment env(/*autoAdvance=*/false);
    CCommand cmd;
    cmd.ResetLink();
    auto answerTo = [&](int slot) {
      CSendData* request = audio.BuildReadModeNamePacket(slot);
      const Bytes bytes(request->GetBytes(), request->GetBytes() + request->GetLength());
      delete request;
      boxsim::BoxSession session(box, source == Source::kHid ? boxsim::Link::kHid : boxsim::Link::kTcp);
      Bytes answer;
      for (const boxsim::Delivery& d : session.Feed(bytes, 0))
        answer.insert(answer.end(), d.bytes.begin(), d.bytes.end());
      return answer;
    };
    auto shows = [&](int slot) {
      return std::memcmp(g_ModeNames[slot], box.GetName(0, slot).data(), 20) == 0;
    };
    cmd.AddCommand(audio.BuildReadModeNamePacket(3));
    cmd.AddCommand(audio.BuildReadModeNamePacket(4));
    WriteAndResend(cmd, env);
    env.clock.Advance(100'000);
    LinkNotices notices;
    Answer(cmd, source, answerTo(3), notices);
    ASSERT_EQ(cmd.GetQueueCount(), 1);
    EXPECT_TRUE(shows(3));
    EXPECT_FALSE(cmd.HoldsWrites());
    Write(cmd);
    Answer(cmd, source, answerTo(3), notices);  // the resend's answer, late
    EXPECT_EQ(cmd.GetQueueCount(), 1) << "the late answer ended slot 4's read";
    EXPECT_EQ(g_ModeNames[4][0], 0);
    Answer(cmd, source, answerTo(4), notices);
    EXPECT_EQ(cmd.GetQueueCount(), 0);
    EXPECT_TRUE(shows(4));
    EXPECT_EQ(g_ModeNamesKnown, (1u << 3) | (1u << 4));
  }
}

// The channel's own pacing, one call a tick, against `box` over a serial link with no port open:
// each packet the pacing writes is fed to the box, its answers reach the decoder when due. Returns
// the writes; stops once the queue is empty and nothing is on its way, or after `ticks`.
int PaceAgainst(CCommand& cmd, boxsim::BoxEngine& box, zorbel::headless::TestEnvironment& env, int ticks) {
  boxsim::BoxSession session(box, boxsim::Link::kSerial);
  std::vector<boxsim::Delivery> inFlight;
  int writes = 0;
  for (int t = 0; t < ticks && (cmd.GetQueueCount() > 0 || !inFlight.empty()); ++t) {
    env.clock.Advance(linktest::kTickMicros);
    const std::uint64_t now = env.clock.NowMicros();
    linktest::DeliverDue(cmd, inFlight, now, ReplySource::kSerial);
    CSingleLock lock(&cmd.GetLock(), TRUE);
    if (cmd.GetQueueCount() == 0) continue;
    const CSendData* head = cmd.GetHead();
    const int before = head->GetWriteCount();
    if (cmd.PaceQueue(kTransportSerial) != PaceResult::kPacing) break;
    if (head->GetWriteCount() == before) continue;
    ++writes;
    const Bytes bytes(head->GetBytes(), head->GetBytes() + head->GetLength());
    for (boxsim::Delivery& d : session.Feed(bytes, now)) inFlight.push_back(std::move(d));
  }
  return writes;
}

// A box answering every packet as late, later than the fixed resend time: once its answer time is
// known, the packets go out once each, and each edit reaches it.
TEST_F(ShortAnswerTest, ASteadySlowBoxIsNotSentEveryPacketTwice) {
  for (std::uint64_t latency : {1'500'000, 3'000'000}) {
    SCOPED_TRACE(std::to_string(latency / 1000) + " ms");
    StartAnsweredLink();
    zorbel::headless::TestEnvironment env(/*autoAdvance=*/false);
    boxsim::BoxEngine box;
    box.SetPolicy(boxsim::Link::kSerial, boxsim::LinkPolicy{.latencyMicros = latency});
    CCommand cmd;
    constexpr int kEdits = 20;
    for (int i = 0; i < kEdits; ++i) cmd.AddCommand(audio.BuildShortPacket(kCmdWrite, 3, i, 100 + i));
    const int writes = PaceAgainst(cmd, box, env, 20000);
    EXPECT_EQ(cmd.GetQueueCount(), 0);
    for (int i = 0; i < kEdits; ++i) EXPECT_EQ(box.Word(3, i), 100 + i) << "word " << i;
    // Only the first, sent before the box's answer time is known, may go out more than once.
    EXPECT_LE(writes, kEdits + 3) << "packets written again although the box answers them all";
  }
}

// Answers owed to a packet written twice were given up, and one comes after all. The next edit
// waits behind a read of the box's status: the late answer finds that read out and is set aside,
// and the edit goes out once the read is answered, confirmed only by its own answer.
TEST_F(ShortAnswerTest, AfterOwedAnswersAreGivenUpTheNextEditWaitsBehindARead) {
  boxsim::BoxEngine box;
  for (Source source : {Source::kSerial, Source::kTcp, Source::kHid}) {
    SCOPED_TRACE(NameOf(source));
    StartAnsweredLink();
    zorbel::headless::TestEnvironment env(/*autoAdvance=*/false);
    CCommand cmd;
    cmd.AddCommand(audio.BuildShortPacket(kCmdWrite, 3, 16, 7));
    cmd.AddCommand(audio.BuildShortPacket(kCmdWrite, 3, 17, 120));
    WriteAndResend(cmd, env);
    env.clock.Advance(100'000);
    LinkNotices notices;
    Answer(cmd, source, boxsim::kAckBB, notices);  // the first write's
    ASSERT_EQ(cmd.GetQueueCount(), 1);
    // Long past any answer time the link has shown: the resend's answer is given up.
    env.clock.Advance(20'000'000);
    ASSERT_FALSE(cmd.HoldsWrites());
    ASSERT_EQ(cmd.GetQueueCount(), 2);
    const CSendData* fence = cmd.GetHead();
    const Bytes read(fence->GetBytes(), fence->GetBytes() + fence->GetLength());
    ASSERT_EQ(cmd.QueuedPackets()[0].kind, PacketKind::kOtherRead);
    Write(cmd);
    env.clock.Advance(100'000);
    Answer(cmd, source, boxsim::kAckBB, notices);  // the resend's answer after all
    ASSERT_EQ(cmd.GetQueueCount(), 2) << "the late answer ended a packet";
    boxsim::BoxSession session(box, source == Source::kHid ? boxsim::Link::kHid : boxsim::Link::kTcp);
    Bytes status;
    for (const boxsim::Delivery& d : session.Feed(read, 0))
      status.insert(status.end(), d.bytes.begin(), d.bytes.end());
    Answer(cmd, source, status, notices);
    ASSERT_EQ(cmd.GetQueueCount(), 1);
    EXPECT_FALSE(cmd.GetHead()->GetWriteCount());
    Write(cmd);
    Answer(cmd, source, boxsim::kAckBB, notices);
    EXPECT_EQ(cmd.GetQueueCount(), 0);
    EXPECT_FALSE(cmd.InDoubt());
  }
}

// A block write counts as on the box only once its own answer confirmed it: queued, or held while
// an answer owed to the write before could still come, it is said as not surely there. Written
// twice and answered with nothing owed before it, the answer is one of its own writes'.
TEST_F(ShortAnswerTest, ABlockIsSurelyConfirmedOnlyByAnAnswerNoOtherWriteCouldHaveGiven) {
  StartAnsweredLink();
  zorbel::headless::TestEnvironment env(/*autoAdvance=*/false);
  CCommand cmd;
  LinkNotices notices;
  cmd.AddCommand(audio.BuildModuleBlockPacket(kCmdWrite, 8, 0));
  EXPECT_EQ(cmd.BlocksNotSurelyConfirmed(), 1u << 8);
  Write(cmd);
  env.clock.Advance(100'000);
  Answer(cmd, Source::kSerial, boxsim::kAckBB, notices);
  EXPECT_EQ(cmd.BlocksNotSurelyConfirmed(), 0u);
  cmd.AddCommand(audio.BuildModuleBlockPacket(kCmdWrite, 8, 0));
  cmd.AddCommand(audio.BuildModuleBlockPacket(kCmdWrite, 9, 0));
  WriteAndResend(cmd, env);
  env.clock.Advance(100'000);
  Answer(cmd, Source::kSerial, boxsim::kAckBB, notices);
  EXPECT_FALSE(cmd.InDoubt());
  EXPECT_TRUE(cmd.HoldsWrites());
  EXPECT_EQ(cmd.BlocksNotSurelyConfirmed(), 1u << 9);
}

}  // namespace
