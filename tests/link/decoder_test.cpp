// The serial and TCP answer decoders, fed the simulated box's byte-exact answers: where every kind
// of answer lands in the image, how split, joined, damaged and stray answers are taken, and the
// messages each sequence ends with.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "link/command.h"
#include "link/linkstate.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/paramimage.h"
#include "model/protocol.h"
#include "tests/boxsim/boxengine.h"
#include "tests/link/enginepacer.h"
#include "tests/link/linkglobals.h"

namespace {

using boxsim::Bytes;
using boxsim::Link;
using linktest::Deliver;

Bytes AnswerTo(boxsim::BoxEngine& box, Link link, const CSendData* request) {
  const Bytes bytes(request->GetBytes(), request->GetBytes() + request->GetLength());
  boxsim::BoxSession session(box, link);
  Bytes answer;
  for (const boxsim::Delivery& d : session.Feed(bytes, 0))
    answer.insert(answer.end(), d.bytes.begin(), d.bytes.end());
  return answer;
}

Bytes Frame(std::uint8_t block, std::uint8_t item, int dataBytes, std::uint8_t fill = 0x11) {
  Bytes data(static_cast<std::size_t>(dataBytes), fill);
  return boxsim::DataFrame(boxsim::kStreamAnswerKind, block, item, data);
}

std::vector<UINT> Messages(const LinkNotices& n) {
  std::vector<UINT> out;
  for (int i = 0; i < n.count; ++i) out.push_back(n.items[i].message);
  return out;
}

// Checks the image against the box after a full read-back in the program's order.
void ExpectImageMatchesBox(const boxsim::BoxEngine& box) {
  for (int m = 0; m < boxsim::kModuleCount; ++m) {
    ModuleBlock block;
    ASSERT_TRUE(GetModuleBlock(m, block));
    const boxsim::Block words = box.GetBlock(m);
    ASSERT_EQ(static_cast<int>(words.size()), block.words) << "module " << m;
    for (int k = 0; k < block.words; ++k)
      ASSERT_EQ(g_ParamImage[block.base + k], words[k]) << "module " << m << " word " << k;
  }
  for (int i = 0; i < 16; ++i) {
    const boxsim::Name first = box.GetName(0, i), second = box.GetName(1, i);
    EXPECT_EQ(0, std::memcmp(g_ModeNames[i], first.data(), 20)) << "name " << i;
    EXPECT_EQ(0, std::memcmp(g_HideModeNames[i], second.data(), 20)) << "hidden name " << i;
  }
  // Each item keeps its first byte; item 3 its whole word; the password its four bytes.
  EXPECT_EQ(g_ParamImage[1790], box.Item(1) & 0xFF);
  EXPECT_EQ(g_ParamImage[1791], box.Item(2) & 0xFF);
  EXPECT_EQ(g_ParamImage[1792], static_cast<short>(box.Item(3)));
  EXPECT_EQ(g_ParamImage[1793], box.Item(4) & 0xFF);
  EXPECT_EQ(0, std::memcmp(g_PanelPassword, "7319", 4));
  EXPECT_EQ(g_ParamImage[1799], box.Item(20) & 0xFF);
  EXPECT_EQ(g_ParamImage[1800], box.Item(21) & 0xFF);
  EXPECT_EQ(g_ParamImage[1961], box.Item(33) & 0xFF);
  EXPECT_EQ(g_ParamImage[1962], box.Item(34) & 0xFF);
}

class DecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    linktest::ResetLinkGlobals();
    linktest::SeedBox(box);
  }
  void TearDown() override { linktest::ResetLinkGlobals(); }

  void Feed(const Bytes& bytes, ReplySource source = ReplySource::kTcp) {
    Deliver(cmd, bytes, source, notices);
  }

  CAudioData audio;
  CCommand cmd;
  boxsim::BoxEngine box;
  LinkNotices notices;
};

// Every answer of the read-back, on both links, in chunks of every size from 1 to a whole answer:
// nothing is taken before the last byte, and then exactly the head goes.
TEST_F(DecoderTest, EveryAnswerInChunksOfEverySizeLandsInItsWordsAndPopsOnlyItsHead) {
  for (Link link : {Link::kSerial, Link::kTcp}) {
    const ReplySource source = link == Link::kSerial ? ReplySource::kSerial : ReplySource::kTcp;
    for (std::size_t chunk = 1; chunk <= 237; ++chunk) {
      linktest::ResetLinkGlobals();
      linktest::QueueReadBack(cmd, audio);
      while (cmd.GetQueueCount() > 0) {
        const int before = cmd.GetQueueCount();
        const Bytes answer = AnswerTo(box, link, cmd.GetHead());
        ASSERT_FALSE(answer.empty());
        for (std::size_t at = 0; at < answer.size(); at += chunk) {
          const Bytes part(answer.begin() + at, answer.begin() + std::min(answer.size(), at + chunk));
          Feed(part, source);
          const bool last = at + chunk >= answer.size();
          ASSERT_EQ(cmd.GetQueueCount(), last ? before - 1 : before)
              << LinkName(link) << " answer of " << answer.size() << " bytes, chunk " << chunk << " at "
              << at;
        }
      }
      ExpectImageMatchesBox(box);
      ASSERT_EQ(Messages(notices), std::vector<UINT>{WM_DEVICE_ONLINE}) << "chunk " << chunk;
      notices = LinkNotices{};
    }
  }
}

TEST_F(DecoderTest, APrefixOfALongerFrameIsNeverTakenForAShorterAnswer) {
  const Bytes music = Frame(0, 0, 190, 0x5A);  // 197 bytes
  for (std::size_t prefix : {2u, 4u, 6u, 9u, 11u, 18u, 27u, 29u, 59u, 69u, 149u, 157u}) {
    linktest::ResetLinkGlobals();
    cmd.ClearQueue();
    cmd.ResetReceive();
    cmd.AddCommand(audio.BuildReadModulePacket(0));
    Feed(Bytes(music.begin(), music.begin() + static_cast<long>(prefix)));
    EXPECT_EQ(cmd.GetQueueCount(), 1) << prefix;
    EXPECT_EQ(g_ParamImage[kWordPanelPassword], 0) << prefix;
    Feed(Bytes(music.begin() + static_cast<long>(prefix), music.end()));
    EXPECT_EQ(cmd.GetQueueCount(), 0) << prefix;
    EXPECT_EQ(g_ParamImage[94], 0x5A5A) << prefix;
  }
}

// Short answers and damaged or stray frames, each against a fresh channel with one request queued.
struct RawCase {
  const char* name;
  enum Head {
    kWrite,
    kUnlink,
    kReadItem7,
    kReadItem5,
    kReadModule5,
    kReadModule8,
    kReadModule21,
    kReadName3
  } head;
  Bytes bytes;
  bool unlinkWait;
  int queueAfter;     // records left (of 1)
  int replyLenAfter;  // bytes left in the reply buffer
  BOOL linkAnswered;
  std::vector<UINT> messages;
};

TEST_F(DecoderTest, ShortAnswersAndStrayFramesAreTakenOnlyWhereTheyAnswerTheHead) {
  const Bytes ack{0xEE, 0xBB}, linkAck{0xEE, 0xCC};
  const RawCase cases[] = {
      {"ack", RawCase::kWrite, ack, false, 0, 0, TRUE, {}},
      {"link ack", RawCase::kWrite, linkAck, false, 0, 0, TRUE, {}},
      {"reset answer keeps the head", RawCase::kWrite, {0xEE, 0xAA}, false, 1, 0, FALSE, {}},
      {"unknown short answer waits", RawCase::kWrite, {0xEE, 0x01}, false, 1, 2, FALSE, {}},
      {"repeated link acks count once", RawCase::kWrite, {0xEE, 0xCC, 0xEE, 0xCC}, false, 0, 0, TRUE, {}},
      {"three link acks count once",
       RawCase::kWrite,
       {0xEE, 0xCC, 0xEE, 0xCC, 0xEE, 0xCC},
       false,
       0,
       0,
       TRUE,
       {}},
      {"two acks together wait", RawCase::kWrite, {0xEE, 0xBB, 0xEE, 0xBB}, false, 1, 4, FALSE, {}},
      {"unlink consent", RawCase::kUnlink, ack, true, 1, 2, FALSE, {WM_DEVICE_DISCONNECT}},
      {"ack of a write while unlinking", RawCase::kWrite, ack, true, 0, 0, TRUE, {}},
      {"unlink ack without a wait", RawCase::kUnlink, ack, false, 0, 0, TRUE, {}},
      {"unknown item is still its answer", RawCase::kReadItem7, Frame(30, 7, 2), false, 0, 0, FALSE, {}},
      {"name frame of another item waits", RawCase::kReadName3, Frame(30, 5, 20), false, 1, 27, FALSE, {}},
      {"output frame of another block", RawCase::kReadModule8, Frame(9, 0, 142), false, 1, 0, FALSE, {}},
      {"data frame for a write is dropped", RawCase::kWrite, Frame(8, 0, 142), false, 1, 0, FALSE, {}},
      {"noise waits for the resend", RawCase::kWrite, {0x00, 0xEE, 0xBB}, false, 1, 3, FALSE, {}},
      // A late acknowledgement never answers a read; it is set aside and the read stays in flight.
      {"ack while a read is in flight", RawCase::kReadModule8, ack, false, 1, 0, FALSE, {}},
      {"link acks while a read is in flight",
       RawCase::kReadModule8,
       {0xEE, 0xCC, 0xEE, 0xCC},
       false,
       1,
       0,
       FALSE,
       {}},
      // The length decides where the words go, so it must be the one the head's answer has.
      {"volumes length for the user EQ read",
       RawCase::kReadModule21,
       Frame(21, 0, 22),
       false,
       1,
       0,
       FALSE,
       {}},
      {"output length for the echo read", RawCase::kReadModule5, Frame(5, 0, 142), false, 1, 0, FALSE, {}},
      {"item length for the password read", RawCase::kReadItem5, Frame(30, 5, 2), false, 1, 0, FALSE, {}},
      {"frame of no known length waits", RawCase::kReadModule8, Frame(8, 0, 10), false, 1, 17, FALSE, {}},
  };
  for (const RawCase& c : cases) {
    linktest::ResetLinkGlobals();
    CCommand fresh;
    switch (c.head) {
      case RawCase::kWrite:
        fresh.AddCommand(audio.BuildShortPacket(0xB7, 3, 17, 120));
        break;
      case RawCase::kUnlink:
        fresh.AddCommand(audio.BuildUnlinkRequestPacket());
        break;
      case RawCase::kReadItem7:
        fresh.AddCommand(audio.BuildReadSystemPacket(7));
        break;
      case RawCase::kReadItem5:
        fresh.AddCommand(audio.BuildReadSystemPacket(5));
        break;
      case RawCase::kReadModule5:
        fresh.AddCommand(audio.BuildReadModulePacket(5));
        break;
      case RawCase::kReadModule8:
        fresh.AddCommand(audio.BuildReadModulePacket(8));
        break;
      case RawCase::kReadModule21:
        fresh.AddCommand(audio.BuildReadModulePacket(21));
        break;
      case RawCase::kReadName3:
        fresh.AddCommand(audio.BuildReadModeNamePacket(3));
        break;
    }
    fresh.GetHead()->SetSendPending(FALSE);  // it has gone out and waits for its answer
    g_UnlinkWait = c.unlinkWait;
    LinkNotices got;
    Deliver(fresh, c.bytes, ReplySource::kTcp, got);
    EXPECT_EQ(fresh.GetQueueCount(), c.queueAfter) << c.name;
    EXPECT_EQ(fresh.m_nReplyLen, c.replyLenAfter) << c.name;
    EXPECT_EQ(g_LinkAnswered.load(), c.linkAnswered) << c.name;
    EXPECT_EQ(Messages(got), c.messages) << c.name;
    for (int w = 0; w < kParamImageWords; ++w) ASSERT_EQ(g_ParamImage[w], 0) << c.name << " wrote word " << w;
  }
}

TEST_F(DecoderTest, OnlyATakenAnswerOrAResetAnswerClearsTheResendCount) {
  cmd.AddCommand(audio.BuildReadModulePacket(8));
  for (int i = 0; i < 3; ++i) cmd.AnswerWaits().CountResend();
  Feed({0x13, 0x37});
  Feed(Frame(30, 5, 20));
  EXPECT_EQ(cmd.AnswerWaits().Resends(), 3);
  cmd.ResetReceive();
  Feed({0xEE, 0xAA});
  EXPECT_EQ(cmd.AnswerWaits().Resends(), 0);
  cmd.AnswerWaits().CountResend();
  cmd.AnswerWaits().CountResend();
  Feed(AnswerTo(box, Link::kTcp, cmd.GetHead()));
  EXPECT_EQ(cmd.AnswerWaits().Resends(), 0);
  EXPECT_EQ(cmd.GetQueueCount(), 0);
}

TEST_F(DecoderTest, ALateRepeatOfAnAnswerDoesNotTakeTheNextRequest) {
  cmd.AddCommand(audio.BuildReadModulePacket(7));
  cmd.AddCommand(audio.BuildReadModulePacket(2));
  const Bytes reverb = AnswerTo(box, Link::kTcp, cmd.GetHead());
  Bytes twice = reverb;
  twice.insert(twice.end(), reverb.begin(), reverb.end());
  Feed(twice);  // two copies in one read: the second is no answer at all
  ASSERT_EQ(cmd.GetQueueCount(), 1);
  Feed(reverb);  // a copy in a read of its own does not answer the dynamic EQ request
  ASSERT_EQ(cmd.GetQueueCount(), 1);
  Feed(AnswerTo(box, Link::kTcp, cmd.GetHead()));
  EXPECT_EQ(cmd.GetQueueCount(), 0);
  EXPECT_EQ(g_ParamImage[190], box.Word(2, 0));
  EXPECT_EQ(g_ParamImage[549 + 45], box.Word(7, 45));
}

TEST_F(DecoderTest, NamesLandInTheSlotTheirRequestNamedAlsoAfterAnInterruptedReadBack) {
  for (int i = 0; i < 5; ++i) cmd.AddCommand(audio.BuildReadModeNamePacket(i));
  for (int i = 0; i < 3; ++i) Feed(AnswerTo(box, Link::kTcp, cmd.GetHead()));
  cmd.ResetLink();  // the link dropped after three names
  std::memset(g_ParamImage, 0, sizeof g_ParamImage);

  for (int i : {9, 0, 15}) cmd.AddCommand(audio.BuildReadModeNamePacket(i));
  cmd.AddCommand(audio.BuildReadHideModeNamePacket(4));
  while (cmd.GetQueueCount() > 0) Feed(AnswerTo(box, Link::kTcp, cmd.GetHead()));
  for (int i : {9, 0, 15}) EXPECT_EQ(0, std::memcmp(g_ModeNames[i], box.GetName(0, i).data(), 20)) << i;
  EXPECT_EQ(0, std::memcmp(g_HideModeNames[4], box.GetName(1, 4).data(), 20));
  for (int i : {1, 2, 3}) EXPECT_EQ(g_ModeNames[i][0], 0) << i;
}

TEST_F(DecoderTest, TheStatusAnswerTellsTheKeyShiftOnlyOverSerialAndOnlyWithinRange) {
  for (ReplySource source : {ReplySource::kSerial, ReplySource::kTcp}) {
    LinkNotices got;
    cmd.AddCommand(audio.BuildShortPacket(0xB0, 0x1E, 0x10, 0x30));
    Deliver(cmd, AnswerTo(box, Link::kTcp, cmd.GetHead()), source, got);
    EXPECT_EQ(cmd.GetQueueCount(), 0);
    if (source == ReplySource::kSerial) {
      ASSERT_EQ(got.count, 1);
      EXPECT_EQ(got.items[0].message, static_cast<UINT>(WM_DEVICE_KEY_SHIFT));
      EXPECT_EQ(got.items[0].wParam, 9u);
    } else {
      EXPECT_EQ(got.count, 0);
    }
  }
  box.SetKeyShift(200);  // out of range: the head goes, the page is not told
  LinkNotices got;
  cmd.AddCommand(audio.BuildShortPacket(0xB0, 0x1E, 0x10, 0x30));
  Deliver(cmd, AnswerTo(box, Link::kTcp, cmd.GetHead()), ReplySource::kSerial, got);
  EXPECT_EQ(cmd.GetQueueCount(), 0);
  EXPECT_EQ(got.count, 0);
}

TEST_F(DecoderTest, TheVolumesAndTheHiddenMicBAnswersEndTheirSequences) {
  struct Case {
    BOOL recall, writeAll, hideRecall;
    int module;
    std::vector<UINT> messages;
    BOOL writeAllAfter;
  } cases[] = {
      {FALSE, FALSE, FALSE, 25, {}, FALSE},
      {TRUE, FALSE, FALSE, 25, {WM_DEVICE_MODE_RECALLED}, FALSE},
      {TRUE, TRUE, FALSE, 25, {WM_DEVICE_MODE_RECALLED}, TRUE},
      {FALSE, TRUE, FALSE, 25, {WM_UPLOAD_ALL_DONE}, FALSE},
      {FALSE, FALSE, TRUE, 24, {WM_HIDDEN_MODE_RECALLED}, FALSE},
      {FALSE, FALSE, TRUE, 23, {}, FALSE},
  };
  for (const Case& c : cases) {
    g_RecallModeWait = c.recall;
    g_WriteAllWait = c.writeAll;
    g_RecallHideModeWait = c.hideRecall;
    LinkNotices got;
    cmd.AddCommand(audio.BuildReadModulePacket(c.module));
    Deliver(cmd, AnswerTo(box, Link::kTcp, cmd.GetHead()), ReplySource::kTcp, got);
    EXPECT_EQ(cmd.GetQueueCount(), 0);
    EXPECT_EQ(Messages(got), c.messages) << c.module;
    EXPECT_EQ(g_WriteAllWait.load(), c.writeAllAfter);
    EXPECT_EQ(g_RecallModeWait.load(), c.recall);  // the main window clears it
  }
}

TEST_F(DecoderTest, AFloodOfNoiseFillsTheBufferAndStopsThere) {
  cmd.AddCommand(audio.BuildReadModulePacket(0));
  Feed(Bytes(5000, 0x42));
  EXPECT_EQ(cmd.m_nReplyLen, CCommand::kReplyBytes);
  EXPECT_EQ(cmd.GetQueueCount(), 1);
  cmd.ResetReceive();
  Feed(AnswerTo(box, Link::kTcp, cmd.GetHead()));
  EXPECT_EQ(cmd.GetQueueCount(), 0);
}

// The whole read-back through the send step, with the box misbehaving in the ways a line can.
struct FaultCase {
  const char* name;
  std::function<boxsim::Fault()> fault;
  bool needsResend;
};

TEST_F(DecoderTest, AReadBackThroughThePacingSurvivesSplitJoinedRepeatedAndNoisyAnswers) {
  const FaultCase cases[] = {
      {"clean", nullptr, false},
      {"split in small chunks",
       [] {
         return boxsim::Fault::Split({1, 2, 3, 5, 8}).Always();
       },
       false},
      {"split with gaps",
       [] {
         return boxsim::Fault::Split({4, 7}, 20000).Always();
       },
       false},
      {"held and joined to the next", [] { return boxsim::Fault::Join().After(3).Times(2); }, true},
      {"bytes twice in one read", [] { return boxsim::Fault::Duplicate().Times(3); }, false},
      {"answered twice", [] { return boxsim::Fault::AnswerTwice(5000).Times(3); }, false},
      {"noise in front",
       [] {
         return boxsim::Fault::Noise({0x00, 0xF5}).After(10);
       },
       true},
      {"dropped", [] { return boxsim::Fault::Drop().After(20); }, true},
  };
  for (Link link : {Link::kSerial, Link::kTcp}) {
    for (const FaultCase& c : cases) {
      linktest::ResetLinkGlobals();
      box.ClearFaults(link);
      if (c.fault) box.AddFault(link, c.fault());
      CCommand fresh;
      linktest::QueueReadBack(fresh, audio);
      linktest::EnginePacer pacer(fresh, box, link);
      ASSERT_TRUE(pacer.RunUntilEmpty()) << c.name << " on " << LinkName(link);
      ExpectImageMatchesBox(box);
      EXPECT_EQ(pacer.Messages(), std::vector<UINT>{WM_DEVICE_ONLINE}) << c.name;
      EXPECT_EQ(pacer.resends > 0, c.needsResend) << c.name << " on " << LinkName(link);
    }
  }
}

}  // namespace

namespace {

TEST_F(DecoderTest, ATcpReceiveIsCappedAtTheBufferAndBlankedInTheCallersBuffer) {
  cmd.AddCommand(audio.BuildReadModulePacket(7));
  Bytes received(2500, 0x42);
  EXPECT_EQ(cmd.ReceiveTcp(received.data(), -1), 0);
  EXPECT_EQ(cmd.ReceiveTcp(received.data(), 0), 0);
  EXPECT_EQ(cmd.m_nReplyLen, 0);
  cmd.ReceiveTcp(received.data(), static_cast<int>(received.size()));
  EXPECT_EQ(cmd.m_nReplyLen, CCommand::kReplyBytes);
  EXPECT_EQ(received[1999], 0);
  EXPECT_EQ(received[2000], 0x42);

  cmd.ResetReceive();
  Bytes answer = AnswerTo(box, Link::kTcp, cmd.GetHead());
  cmd.ReceiveTcp(answer.data(), static_cast<int>(answer.size()));
  EXPECT_EQ(cmd.GetQueueCount(), 0);
  EXPECT_EQ(g_ParamImage[549], box.Word(7, 0));
}

}  // namespace

namespace {

TEST_F(DecoderTest, EQWordsOutOfRangeAreKeptAsTheBoxSentThem) {
  // Mic A: band 0 at block word 15, crossover at 9; music channel 0's band 0 gain is word 12.
  const std::int16_t band[5] = {9, 500, -5, 300, 40};
  for (int k = 0; k < 5; ++k) box.SetWord(3, 15 + k, band[k]);
  const std::int16_t crossover[4] = {13, 400, -1, -2};
  for (int k = 0; k < 4; ++k) box.SetWord(3, 9 + k, crossover[k]);
  box.SetWord(0, 12, 200);
  for (int module : {3, 0}) {
    cmd.AddCommand(audio.BuildReadModulePacket(module));
    Feed(AnswerTo(box, Link::kTcp, cmd.GetHead()));
  }
  ASSERT_EQ(cmd.GetQueueCount(), 0);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(g_ParamImage[221 + 15 + k], band[k]) << k;
  for (int k = 0; k < 4; ++k) EXPECT_EQ(g_ParamImage[221 + 9 + k], crossover[k]) << k;
  EXPECT_EQ(g_ParamImage[12], 200);
}

}  // namespace

namespace {

ReplySource SourceOf(Link link) { return link == Link::kSerial ? ReplySource::kSerial : ReplySource::kTcp; }

TEST_F(DecoderTest, LateLinkAcknowledgementsNeverTakeAReadOfTheReadBack) {
  for (Link link : {Link::kSerial, Link::kTcp}) {
    linktest::ResetLinkGlobals();
    CCommand fresh;
    linktest::QueueReadBack(fresh, audio);
    linktest::EnginePacer pacer(fresh, box, link);
    pacer.Tick();  // the read of module 0 goes out
    // The answers to the search's repeated link requests come in while it is in flight.
    LinkNotices got;
    Deliver(fresh, {0xEE, 0xCC}, SourceOf(link), got);
    Deliver(fresh, {0xEE, 0xCC, 0xEE, 0xBB}, SourceOf(link), got);
    EXPECT_EQ(fresh.GetQueueCount(), 67) << LinkName(link);
    ASSERT_TRUE(pacer.RunUntilEmpty()) << LinkName(link);
    EXPECT_EQ(pacer.resends, 0) << LinkName(link);
    ExpectImageMatchesBox(box);
  }
}

// A box slower than the resend: the answer to a resent request comes once more, late.
struct SlowCase {
  const char* name;
  std::uint64_t nameDelay;   // extra time of the name answers
  std::uint64_t allLatency;  // time of every answer
  int dropNames;             // name answers lost, from the fourth on
};

TEST_F(DecoderTest, NamesSlowerThanTheResendAreAllReadInOnePassNeverShiftedOrAnotherBoxs) {
  const SlowCase cases[] = {
      {"names take 1.1 s", 1'100'000, 0, 0},
      {"every answer takes 1.1 s", 0, 1'100'000, 0},
      {"names take 2.5 s", 2'500'000, 0, 0},
      {"two names lost", 0, 30'000, 2},
  };
  // What a save of mode `slot` would send as its name; empty when it sends nothing.
  auto savedName = [&](int list, int slot) {
    (list == 0 ? g_CurModeIndex : g_CurHiddenModeIndex) = slot;
    CSendData* p = audio.BuildSystemBlockPacket(kCmdWrite, list == 0 ? 1 : 33);
    std::string name;
    if (p) name.assign(reinterpret_cast<const char*>(p->GetBytes()) + p->GetLength() - 1 - 20, 20);
    delete p;
    return name;
  };
  for (Link link : {Link::kSerial, Link::kTcp}) {
    for (const SlowCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " on " + LinkName(link));
      linktest::ResetLinkGlobals();
      box.ClearFaults(link);
      box.SetPolicy(link, boxsim::LinkPolicy{.latencyMicros = c.allLatency});
      for (auto kind : {boxsim::RequestKind::kReadName, boxsim::RequestKind::kReadHiddenName}) {
        if (c.nameDelay) box.AddFault(link, boxsim::Fault::Delay(c.nameDelay).For(kind).Always());
        if (c.dropNames) box.AddFault(link, boxsim::Fault::Drop().For(kind).After(3).Times(c.dropNames));
      }
      zorbel::headless::TestEnvironment env(/*autoAdvance=*/false);
      CCommand fresh;
      // A box linked before left its names.
      boxsim::BoxEngine before;
      for (int list = 0; list < 2; ++list)
        for (int i = 0; i < 16; ++i) before.SetName(list, i, "before " + std::to_string(i));
      {
        linktest::EnginePacer first(fresh, before, link);
        linktest::QueueReadBack(fresh, audio);
        ASSERT_TRUE(first.RunUntilEmpty());
        ASSERT_EQ(std::memcmp(g_ModeNames[7], before.GetName(0, 7).data(), 20), 0);
      }
      // This link: the box's own names, slower than the resend.
      fresh.ResetLink();
      linktest::QueueReadBack(fresh, audio);
      linktest::EnginePacer pacer(fresh, box, link);
      pacer.clock = &env.clock;
      ASSERT_TRUE(pacer.RunUntilEmpty());
      EXPECT_GT(pacer.resends, 0);
      // The read-back is done: each slot holds its own name, never another slot's or the box's
      // before, and a save sends it.
      for (int list = 0; list < 2; ++list) {
        for (int i = 0; i < 16; ++i) {
          const BYTE* shown = list == 0 ? g_ModeNames[i] : g_HideModeNames[i];
          const boxsim::Name boxs = box.GetName(list, i);
          EXPECT_EQ(std::memcmp(shown, boxs.data(), 20), 0) << "list " << list << " slot " << i;
          EXPECT_EQ(savedName(list, i), std::string(boxs.begin(), boxs.end()))
              << "list " << list << " slot " << i;
        }
      }
      EXPECT_EQ(g_ModeNamesKnown, 0xFFFFu);
      EXPECT_EQ(g_HideModeNamesKnown, 0xFFFFu);
      ExpectImageMatchesBox(box);
    }
  }
  box.SetPolicy(Link::kSerial, {});
  box.SetPolicy(Link::kTcp, {});
}

TEST_F(DecoderTest, AnOutOfRangeWordReadBackIsWrittenBackUnchangedByWriteAll) {
  // Mic A band 0 and crossover, music channel 0 band 0 gain: values no page would set.
  const std::int16_t band[5] = {9, -3, 200, 150, 40};
  for (int k = 0; k < 5; ++k) box.SetWord(3, 15 + k, band[k]);
  const std::int16_t crossover[4] = {13, -1, 13, 5};
  for (int k = 0; k < 4; ++k) box.SetWord(3, 9 + k, crossover[k]);
  box.SetWord(0, 12, 200);
  for (Link link : {Link::kSerial, Link::kTcp}) {
    SCOPED_TRACE(LinkName(link));
    linktest::ResetLinkGlobals();
    const boxsim::ModuleSet before = box.State().blocks;
    CAudioData doc;
    CCommand fresh;
    linktest::QueueReadBack(fresh, doc);
    linktest::EnginePacer pacer(fresh, box, link);
    ASSERT_TRUE(pacer.RunUntilEmpty());
    EXPECT_EQ(g_ParamImage[221 + 17], 200);
    doc.LoadFromImage(g_ParamImage);  // the read-back is done

    // Write-all: the model into the image, every module out, then the volumes read back.
    doc.StoreToImage(g_ParamImage);
    doc.SetAllChanged(FALSE);
    for (int m = 0; m <= 25; ++m) fresh.AddCommand(doc.BuildModuleBlockPacket(0xB7, m, 0));
    g_WriteAllWait = TRUE;
    fresh.AddCommand(doc.BuildReadModulePacket(25));
    ASSERT_TRUE(pacer.RunUntilEmpty());
    EXPECT_EQ(pacer.Messages().back(), static_cast<UINT>(WM_UPLOAD_ALL_DONE));
    const boxsim::ModuleSet after = box.State().blocks;
    for (int m = 0; m < boxsim::kModuleCount; ++m)
      for (size_t k = 0; k < after[m].size(); ++k) ASSERT_EQ(after[m][k], before[m][k]) << m << "/" << k;
  }
}

}  // namespace

namespace {

// Writes the head, as the pacing does, `times` times.
void WriteHead(CCommand& cmd, int times) {
  CSingleLock lock(&cmd.GetLock(), TRUE);
  for (int i = 0; i < times; ++i) {
    cmd.GetHead()->SetSendPending(TRUE);
    cmd.GetHead()->SetSendPending(FALSE);
  }
}

// Slots 0 to 2 hold one name. Slot 0's read went out twice and is answered; slot 1's answer then
// cannot be told from slot 0's second one. The first is counted as slot 0's, which keeps slot 1's
// resends; the second is slot 1's. That slot 1's own answer may have been counted as slot 0's makes
// a read of the other list go before slot 2, whose answer ends what slot 1 may still be owed.
TEST_F(DecoderTest, AnEqualNameAnswerOwedToTheReadBeforeKeepsTheResendsAndIsFollowedByAFence) {
  for (int i = 0; i < 3; ++i) {
    box.SetName(0, i, "Same");
    cmd.AddCommand(audio.BuildReadModeNamePacket(i));
  }
  const Bytes same = AnswerTo(box, Link::kTcp, cmd.GetHead());
  WriteHead(cmd, 2);
  Feed(same);
  ASSERT_EQ(cmd.GetQueueCount(), 2);

  WriteHead(cmd, 1);
  for (int i = 0; i < 3; ++i) cmd.AnswerWaits().CountResend();
  Feed(same);
  EXPECT_EQ(cmd.GetQueueCount(), 2) << "slot 0's second answer, as far as anyone can tell";
  EXPECT_EQ(cmd.AnswerWaits().Resends(), 0) << "an answer came";
  EXPECT_EQ(g_ModeNamesKnown, 1u);

  WriteHead(cmd, 1);  // resent
  Feed(same);
  EXPECT_EQ(g_ModeNamesKnown, 3u);
  ASSERT_EQ(cmd.GetQueueCount(), 2);
  const BYTE* fence = cmd.GetHead()->GetBytes();
  EXPECT_EQ(fence[5], 0x20) << "a read of the hidden list";
  EXPECT_EQ(fence[8], FrameChecksum(fence, 9));
  const Bytes hidden = AnswerTo(box, Link::kTcp, cmd.GetHead());
  WriteHead(cmd, 1);
  Feed(same);  // slot 1's second answer, while the fence is out
  EXPECT_EQ(cmd.GetQueueCount(), 2);
  Feed(hidden);
  ASSERT_EQ(cmd.GetQueueCount(), 1);
  EXPECT_EQ(cmd.GetHead()->GetBytes()[6], 2);
  WriteHead(cmd, 1);
  Feed(same);
  EXPECT_EQ(cmd.GetQueueCount(), 0) << "nothing is owed any more: the answer is slot 2's";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0, std::memcmp(g_ModeNames[i], box.GetName(0, i).data(), 20)) << i;
}

}  // namespace
