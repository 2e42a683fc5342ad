// The outgoing queue: order, ownership of the records and what popping and clearing do to the
// reply state.
#include <gtest/gtest.h>

#include <cstring>

#include "link/command.h"
#include "link/linkstate.h"

namespace {

// Counts CountedRecord destructions; SetUp sets it back to zero.
int g_destroyed = 0;

class CountedRecord : public CSendData {
 public:
  explicit CountedRecord(BYTE tag) {
    // A 3-byte record whose last byte is a tag, so tests can tell records apart.
    BYTE* bytes = new BYTE[3]{0xF5, 0xC0, tag};
    SetBytes(bytes);
    SetLength(3);
  }
  ~CountedRecord() override { ++g_destroyed; }
};

BYTE Tag(CSendData* record) { return record->GetBytes()[2]; }

void PutReply(CCommand& cmd, std::initializer_list<BYTE> bytes) {
  LinkNotices notices;
  cmd.TakeReadBytes(bytes.begin(), static_cast<int>(bytes.size()), ReplySource::kTcp, notices);
}

// Blank means every reply byte is a space (0x20) and the length is zero.
bool ReplyIsBlank(const CCommand& cmd) {
  for (BYTE b : cmd.m_byReply)
    if (b != 0x20) return false;
  return cmd.m_nReplyLen == 0;
}

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override { g_destroyed = 0; }
  CCommand cmd;
};

TEST_F(QueueTest, KeepsRecordsOldestFirstAndDeletesWhatItPops) {
  EXPECT_EQ(cmd.AddCommand(new CountedRecord(1)), 0);
  EXPECT_EQ(cmd.AddCommand(new CountedRecord(2)), 1);
  // A null record is refused with -1 and does not enter the queue.
  EXPECT_EQ(cmd.AddCommand(nullptr), -1);
  EXPECT_EQ(cmd.GetQueueCount(), 2);
  EXPECT_EQ(Tag(cmd.GetHead()), 1);

  cmd.PopHead();
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(cmd.GetQueueCount(), 1);
  EXPECT_EQ(Tag(cmd.GetHead()), 2);

  cmd.PopHead();
  EXPECT_EQ(g_destroyed, 2);
  EXPECT_EQ(cmd.GetQueueCount(), 0);
}

TEST_F(QueueTest, PopResetsTheReplyStateEvenWhenEmpty) {
  PutReply(cmd, {0xF5, 0xB2, 0x20, 0xB0});
  EXPECT_EQ(cmd.m_nReplyLen, 4);
  for (int i = 0; i < 3; ++i) cmd.AnswerWaits().CountResend();
  // Popping an empty queue still blanks the reply and clears the resend count.
  cmd.PopHead();
  EXPECT_TRUE(ReplyIsBlank(cmd));
  EXPECT_EQ(cmd.AnswerWaits().Resends(), 0);
}

TEST_F(QueueTest, ClearingAnEmptyQueueKeepsAPartialAnswer) {
  PutReply(cmd, {0xF5, 0xB2, 0x20});
  // With nothing queued, clearing leaves the 3 bytes received so far.
  cmd.ClearQueue();
  EXPECT_EQ(cmd.m_nReplyLen, 3);

  cmd.AddCommand(new CountedRecord(1));
  cmd.AddCommand(new CountedRecord(2));
  // With records queued, clearing deletes both and blanks the reply.
  cmd.ClearQueue();
  EXPECT_EQ(g_destroyed, 2);
  EXPECT_EQ(cmd.GetQueueCount(), 0);
  EXPECT_TRUE(ReplyIsBlank(cmd));
}

TEST_F(QueueTest, RecordsWithoutBytesAndRecordsLeftQueuedAreFreed) {
  {
    CCommand local;
    local.AddCommand(new CSendData);  // no bytes: nothing to free but the record
    local.AddCommand(new CountedRecord(7));
  }
  // Only the CountedRecord raises the counter; the plain record is not counted.
  EXPECT_EQ(g_destroyed, 1);  // the sanitizer build checks the rest
}

TEST_F(QueueTest, ResetLinkLeavesNothingForTheNextLink) {
  cmd.AddCommand(new CountedRecord(1));
  PutReply(cmd, {0xEE, 0xBB, 0x01});
  g_UnlinkWait = TRUE;
  g_RecallModeWait = TRUE;
  g_RecallHideModeWait = TRUE;
  g_WriteAllWait = TRUE;
  cmd.AnswerWaits().CountResend();
  cmd.AnswerWaits().CountResend();

  // One call empties the queue, blanks the reply, clears all four wait flags and the resend count.
  cmd.ResetLink();
  EXPECT_EQ(cmd.GetQueueCount(), 0);
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_TRUE(ReplyIsBlank(cmd));
  EXPECT_FALSE(g_UnlinkWait || g_RecallModeWait || g_RecallHideModeWait || g_WriteAllWait);
  EXPECT_EQ(cmd.AnswerWaits().Resends(), 0);
}

}  // namespace
