// The USB HID answer decoder fed the simulated box's reports: piece reassembly into the image, the
// short answers of the link request, missing and stray pieces, and reports it must leave alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "link/command.h"
#include "link/linkstate.h"
#include "link/usbhid.h"
#include "model/audiodata.h"
#include "model/paramimage.h"
#include "platform/hid/inprocesshid.h"
#include "tests/boxsim/boxengine.h"
#include "tests/link/linkglobals.h"

namespace {

using boxsim::Bytes;

// 65-byte report as the read thread hands it over: id 0, then the box's bytes, zero padded.
Bytes Report(const Bytes& sent) {
  Bytes r(kHidReportBytes, 0);
  std::memcpy(r.data() + 1, sent.data(), std::min<size_t>(sent.size(), kHidPayloadBytes));
  return r;
}

Bytes PieceFrame(int module, int offset, int words, std::int16_t first = 0x1234) {
  std::vector<std::int16_t> w(static_cast<size_t>(words));
  for (int k = 0; k < words; ++k) w[static_cast<size_t>(k)] = static_cast<std::int16_t>(first + k);
  return boxsim::DataFrame(boxsim::kHidAnswerKind, static_cast<std::uint8_t>(module),
                           static_cast<std::uint8_t>(offset), boxsim::WordBytes(w));
}

std::vector<UINT> Messages(const LinkNotices& n) {
  std::vector<UINT> out;
  for (int i = 0; i < n.count; ++i) out.push_back(n.items[i].message);
  return out;
}

class HidDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    linktest::ResetLinkGlobals();
    for (int m = 0; m < boxsim::kModuleCount; ++m) {
      boxsim::Block words(static_cast<size_t>(boxsim::ModuleWords(m)));
      for (size_t k = 0; k < words.size(); ++k)
        words[k] = static_cast<std::int16_t>((m * 613 + static_cast<int>(k) * 97) % 2000 - 700);
      box.SetBlock(m, words);
    }
  }
  void TearDown() override { linktest::ResetLinkGlobals(); }

  void Queue(CSendData* request) { ASSERT_GE(cmd.AddCommand(request), 0); }

  // Answers the head as the box would over USB HID, one report per delivery.
  void AnswerHead() {
    ASSERT_GT(cmd.GetQueueCount(), 0);
    const CSendData* head = cmd.GetHead();
    const Bytes bytes(head->GetBytes(), head->GetBytes() + head->GetLength());
    for (const boxsim::Delivery& d : session.Feed(bytes, 0)) Deliver(d.bytes);
  }
  void Deliver(const Bytes& sent) {
    const Bytes r = Report(sent);
    cmd.TakeHidReport(r.data(), static_cast<int>(r.size()), notices);
  }
  void QueuePieces(int module) {
    int starts[8];
    const int n = CAudioData::GetModulePartStarts(module, starts, 8);
    for (int i = 0; i < n; ++i) Queue(audio.BuildReadModulePartPacket(module, starts[i]));
  }
  int HeadOffset() { return cmd.GetHead()->GetBytes()[7]; }

  CAudioData audio;
  CCommand cmd;
  boxsim::BoxEngine box;
  boxsim::BoxSession session{box, boxsim::Link::kHid};
  LinkNotices notices;
};

TEST_F(HidDecoderTest, PieceReadOfEveryModuleReassemblesTheExactWords) {
  g_ParamImage[1610] = 4321;  // the volumes' last word does not travel over USB HID
  for (int m = 0; m < boxsim::kModuleCount; ++m) QueuePieces(m);
  int answers = 0;
  while (cmd.GetQueueCount() > 0 && answers < 200) {
    const int before = cmd.GetQueueCount();
    AnswerHead();
    ASSERT_EQ(cmd.GetQueueCount(), before - 1) << "answer " << answers;
    ++answers;
  }
  EXPECT_EQ(cmd.GetQueueCount(), 0);
  for (int m = 0; m < boxsim::kModuleCount; ++m) {
    ModuleBlock block;
    ASSERT_TRUE(GetModuleBlock(m, block));
    const boxsim::Block words = box.GetBlock(m);
    const int stored = m == 25 ? 10 : block.words;
    for (int k = 0; k < stored; ++k) ASSERT_EQ(g_ParamImage[block.base + k], words[k]) << m << ":" << k;
  }
  EXPECT_EQ(g_ParamImage[1610], 4321);
  EXPECT_EQ(notices.count, 0);
  // The area is blank after every completed block.
  for (BYTE b : cmd.m_byHidBlock) ASSERT_EQ(b, 0x20);
}

TEST_F(HidDecoderTest, BlockIsStoredOnlyWhenItsLastPieceArrives) {
  QueuePieces(0);
  for (int piece = 0; piece < 3; ++piece) {
    AnswerHead();
    EXPECT_EQ(g_ParamImage[0], 0) << "after piece " << piece;
  }
  AnswerHead();
  EXPECT_EQ(g_ParamImage[0], box.Word(0, 0));
  EXPECT_EQ(g_ParamImage[94], box.Word(0, 94));
  EXPECT_EQ(g_ParamImage[95], 0);
}

TEST_F(HidDecoderTest, MissingPieceKeepsTheOldWordsAndIsAskedForAgain) {
  for (int k = 0; k < 95; ++k) g_ParamImage[k] = 55;
  QueuePieces(0);
  AnswerHead();             // piece 0
  Deliver(boxsim::kAckBB);  // a late acknowledgement never takes a read
  ASSERT_EQ(HeadOffset(), 25);
  cmd.PopHead();  // the read of piece 25 leaves the queue unanswered
  ASSERT_EQ(HeadOffset(), 50);
  AnswerHead();  // piece 50
  AnswerHead();  // piece 75: the block is not complete
  for (int k = 0; k < 95; ++k) ASSERT_EQ(g_ParamImage[k], 55) << k;

  // The missing piece and the last one go out next, in the program's own request form.
  ASSERT_EQ(cmd.GetQueueCount(), 2);
  EXPECT_EQ(HeadOffset(), 25);
  const Bytes expect = boxsim::ReadModuleRequest(0, 25);
  const CSendData* head = cmd.GetHead();
  EXPECT_EQ(Bytes(head->GetBytes(), head->GetBytes() + head->GetLength()), expect);
  AnswerHead();
  AnswerHead();
  EXPECT_EQ(cmd.GetQueueCount(), 0);
  for (int k = 0; k < 95; ++k) ASSERT_EQ(g_ParamImage[k], box.Word(0, k)) << k;
}

TEST_F(HidDecoderTest, PieceThatNeverComesLeavesTheHeadToTimeOut) {
  for (int k = 0; k < 31; ++k) g_ParamImage[190 + k] = -9;
  // Piece 0 of block 2 never gets a data answer; its request leaves the queue unanswered every round.
  Queue(audio.BuildReadModulePartPacket(2, 0));
  Queue(audio.BuildReadModulePartPacket(2, 25));
  for (int round = 0; round < 7; ++round) {
    if (HeadOffset() == 0) {
      cmd.PopHead();
      continue;
    }
    AnswerHead();
  }
  // Asked again twice, then the last piece's read stays in flight and nothing was stored.
  ASSERT_EQ(cmd.GetQueueCount(), 1);
  EXPECT_EQ(HeadOffset(), 25);
  for (int k = 0; k < 31; ++k) ASSERT_EQ(g_ParamImage[190 + k], -9);
}

TEST_F(HidDecoderTest, ALinkResetForgetsTheBlockBeingBuilt) {
  // A session ends in the middle of asking again for block 0's piece 25; the next session loses
  // the same piece. Nothing of the earlier session may complete the block.
  for (const char* reset : {"reset link", "clear queue"}) {
    SCOPED_TRACE(reset);
    std::memset(g_ParamImage, 0, sizeof g_ParamImage);
    box.SetWord(0, 30, 2);
    QueuePieces(0);
    AnswerHead();
    cmd.PopHead();  // piece 25 unanswered
    AnswerHead();
    AnswerHead();  // incomplete: piece 25 and the last one are asked for again
    ASSERT_EQ(cmd.GetQueueCount(), 2);
    AnswerHead();  // the earlier session's piece 25 arrives, then the link goes
    if (std::string(reset) == "reset link")
      cmd.ResetLink();
    else
      cmd.ClearQueue();

    box.SetWord(0, 30, 12345);
    QueuePieces(0);
    AnswerHead();
    cmd.PopHead();
    AnswerHead();
    AnswerHead();
    EXPECT_EQ(g_ParamImage[30], 0);
    ASSERT_EQ(cmd.GetQueueCount(), 2);
    AnswerHead();
    AnswerHead();
    EXPECT_EQ(cmd.GetQueueCount(), 0);
    EXPECT_EQ(g_ParamImage[30], 12345);
  }
}

TEST_F(HidDecoderTest, LinkRequestAnswers) {
  struct Case {
    const char* name;
    Bytes answer;
    BOOL linkedBefore;
    int queueAfter;
    BOOL answered, hidAnswered, wait;
  };
  const Case cases[] = {
      {"EE CC accepts", boxsim::kAckCC, FALSE, 0, TRUE, TRUE, FALSE},
      {"EE CC when linked keeps the head", boxsim::kAckCC, TRUE, 1, TRUE, TRUE, FALSE},
      {"EE BB before link-up is wait", boxsim::kAckBB, FALSE, 0, FALSE, FALSE, TRUE},
      {"EE BB when linked acknowledges", boxsim::kAckBB, TRUE, 0, TRUE, FALSE, FALSE},
      {"EE DD is wait", boxsim::kAnswerDD, TRUE, 0, FALSE, FALSE, TRUE},
      {"EE AA keeps the head", boxsim::kAnswerAA, FALSE, 1, FALSE, FALSE, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    linktest::ResetLinkGlobals();
    cmd.ClearQueue();
    g_LinkAnswered = c.linkedBefore;
    Queue(audio.BuildLinkRequestPacket());
    cmd.SendHeadHid();  // the search writes it at once
    Deliver(c.answer);
    EXPECT_EQ(cmd.GetQueueCount(), c.queueAfter);
    EXPECT_EQ(g_LinkAnswered.load(), c.answered);
    EXPECT_EQ(g_HidAnswered.load(), c.hidAnswered);
    EXPECT_EQ(g_LinkWait.load(), c.wait);
  }
}

TEST_F(HidDecoderTest, ReportsThatChangeNothing) {
  struct Case {
    const char* name;
    Bytes sent;
    int reportBytes;
  };
  Bytes status14 = boxsim::DataFrame(boxsim::kHidAnswerKind, 0x30, 0, Bytes(10, 3));
  Bytes unsolicited = boxsim::DataFrame(0xC1, 0, 0, Bytes(20, 0x77));
  const Case cases[] = {
      {"unsolicited F5 C1", unsolicited, kHidReportBytes},
      {"offset 100 of block 2", PieceFrame(2, 100, 25), kHidReportBytes},
      {"status with L = 14", status14, kHidReportBytes},
      {"piece of another block than asked", PieceFrame(3, 0, 25), kHidReportBytes},
      {"piece shorter than its words", PieceFrame(2, 0, 10), kHidReportBytes},
      {"unknown block 27", PieceFrame(27, 0, 25), kHidReportBytes},
      {"short buffer", PieceFrame(2, 0, 25), 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cmd.ClearQueue();
    Queue(audio.BuildReadModulePartPacket(2, 0));
    Queue(audio.BuildReadModulePartPacket(2, 25));
    const Bytes r = Report(c.sent);
    cmd.TakeHidReport(r.data(), c.reportBytes, notices);
    EXPECT_EQ(cmd.GetQueueCount(), 2);
    EXPECT_EQ(notices.count, 0);
    for (int k = 0; k < kParamImageWords; ++k) ASSERT_EQ(g_ParamImage[k], 0) << k;
  }
  cmd.TakeHidReport(nullptr, kHidReportBytes, notices);
  EXPECT_EQ(cmd.GetQueueCount(), 2);
}

TEST_F(HidDecoderTest, SequenceEndsSendTheirMessagesAfterTheHeadIsGone) {
  QueuePieces(25);
  g_RecallModeWait = TRUE;
  g_WriteAllWait = TRUE;
  AnswerHead();
  EXPECT_EQ(Messages(notices), std::vector<UINT>{WM_DEVICE_MODE_RECALLED});
  EXPECT_TRUE(g_WriteAllWait);  // a recall's volumes do not end a write-all

  notices = {};
  g_RecallModeWait = FALSE;
  QueuePieces(25);
  AnswerHead();
  EXPECT_EQ(Messages(notices), std::vector<UINT>{WM_UPLOAD_ALL_DONE});
  EXPECT_FALSE(g_WriteAllWait);

  notices = {};
  g_RecallHideModeWait = TRUE;
  QueuePieces(23);
  QueuePieces(24);
  while (cmd.GetQueueCount() > 0) AnswerHead();
  EXPECT_EQ(Messages(notices), std::vector<UINT>{WM_HIDDEN_MODE_RECALLED});

  notices = {};
  Queue(audio.BuildReadHideSystemPacket(34));
  AnswerHead();
  EXPECT_EQ(Messages(notices), std::vector<UINT>{WM_DEVICE_ONLINE});
  EXPECT_EQ(cmd.GetQueueCount(), 0);
}

TEST_F(HidDecoderTest, StatusKeyShiftIsPassedOnOnlyWithinItsRange) {
  for (int shift : {0, 9, 14, 15, 200}) {
    SCOPED_TRACE(shift);
    notices = {};
    box.SetKeyShift(static_cast<std::uint8_t>(shift));
    Queue(audio.BuildShortPacket(0xB0, 0x1E, 0x10, 0x30));
    AnswerHead();
    EXPECT_EQ(cmd.GetQueueCount(), 0);
    if (shift <= 14) {
      ASSERT_EQ(notices.count, 1);
      EXPECT_EQ(notices.items[0].message, static_cast<UINT>(WM_DEVICE_KEY_SHIFT));
      EXPECT_EQ(notices.items[0].wParam, static_cast<WPARAM>(shift));
    } else {
      EXPECT_EQ(notices.count, 0);
    }
  }
}

TEST_F(HidDecoderTest, ItemsNamesAndPasswordLandInTheirWordsOnly) {
  // An item frame that claims a longer length still stores its own two bytes.
  Queue(audio.BuildReadSystemPacket(1));
  Deliver(boxsim::DataFrame(boxsim::kHidAnswerKind, 30, 1,
                            Bytes{0x21, 0x43, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99,
                                  0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99}));
  EXPECT_EQ(g_ParamImage[1790], 0x21);
  EXPECT_EQ(g_ParamImage[1791], 0x43);
  EXPECT_EQ(g_ParamImage[1792], 0);

  box.SetItem(3, 0xBEEF);
  Queue(audio.BuildReadSystemPacket(3));
  AnswerHead();
  EXPECT_EQ(static_cast<unsigned short>(g_ParamImage[1792]), 0xBEEF);

  box.SetPassword("8642");
  Queue(audio.BuildReadSystemPacket(5));
  AnswerHead();
  EXPECT_EQ(0, std::memcmp(g_PanelPassword, "8642", 4));

  box.SetName(1, 6, "seventh");
  Queue(audio.BuildReadHideModeNamePacket(6));
  AnswerHead();
  EXPECT_EQ(0, std::memcmp(g_HideModeNames[6], box.GetName(1, 6).data(), 20));
  EXPECT_EQ(g_HideModeNameRecvIndex, 7);
  EXPECT_EQ(cmd.GetQueueCount(), 0);
}

TEST_F(HidDecoderTest, HeadGoesOutAsOneZeroPaddedReport) {
  zorbel::InProcessHid bus;
  zorbel::InProcessHid::DeviceSpec spec;
  spec.vendor_id = ZORBEL_USB_VID;
  spec.product_id = ZORBEL_USB_PID;
  spec.path = "box";
  bus.Plug(spec);
  CUSBHid usb(&cmd);
  ASSERT_TRUE(usb.OpenDevice(ZORBEL_USB_VID, ZORBEL_USB_PID));
  cmd.SetUSBHid(&usb);

  for (int length : {9, 64}) {
    SCOPED_TRACE(length);
    cmd.ClearQueue();
    auto* record = new CSendData;
    BYTE* bytes = new BYTE[static_cast<size_t>(length)];
    for (int i = 0; i < length; ++i) bytes[i] = static_cast<BYTE>(0xA0 + i);
    record->SetBytes(bytes);
    record->SetLength(length);
    Queue(record);
    EXPECT_TRUE(cmd.SendHeadHid());
    const auto written = bus.TakeWrittenReports();
    ASSERT_EQ(written.size(), 1u);
    ASSERT_EQ(written[0].size(), static_cast<size_t>(kHidReportBytes));
    EXPECT_EQ(written[0][0], 0);
    for (int i = 0; i < length; ++i) EXPECT_EQ(written[0][static_cast<size_t>(i + 1)], 0xA0 + i);
    for (int i = length + 1; i < kHidReportBytes; ++i) EXPECT_EQ(written[0][static_cast<size_t>(i)], 0);
  }

  // A packet that does not fit one report is a programming error: asserted, and never written.
  cmd.ClearQueue();
  auto* record = new CSendData;
  record->SetBytes(new BYTE[65]());
  record->SetLength(65);
  Queue(record);
  EXPECT_DEBUG_DEATH(cmd.SendHeadHid(), "");
  EXPECT_TRUE(bus.TakeWrittenReports().empty());
  usb.CloseDevice();
}

}  // namespace
