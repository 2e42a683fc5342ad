/*
 * Checks the byte layout of the packets CAudioData builds for the box: the fixed request forms,
 * whole-module blocks, 25-word pieces, system items and the long-form size limits, plus the byte
 * ownership of CSendData. Every builder returns a heap CSendData or nullptr. Bytes takes ownership
 * of it, checks that it is ready to send and copies its bytes out. Packet contents are read from
 * global model state (g_ParamImage, the mode indexes, the name-known masks and the password), so
 * each test resets that state before and after it runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/paramimage.h"
#include "tests/model/modelstate.h"

namespace {

// Reads tokens three characters apart, as in "F5 C0 06". The i + 1 bound lets the last token
// through even though no space follows it.
std::vector<BYTE> Hex(const std::string& s) {
  std::vector<BYTE> out;
  for (size_t i = 0; i + 1 < s.size(); i += 3)
    out.push_back(static_cast<BYTE>(std::stoi(s.substr(i, 2), nullptr, 16)));
  return out;
}

// A null packet fails the first expectation and yields an empty vector, which then fails the
// caller's comparison instead of crashing.
std::vector<BYTE> Bytes(CSendData* d) {
  EXPECT_NE(d, nullptr);
  if (!d) return {};
  // The builder hands over the object, so it is deleted here once the bytes have been copied.
  std::unique_ptr<CSendData> owned(d);
  EXPECT_TRUE(d->IsSendPending());
  EXPECT_EQ(d->GetWaitTicks(), 0);
  return std::vector<BYTE>(d->GetBytes(), d->GetBytes() + d->GetLength());
}

// Every packet: F5 C0, length of what follows, checksum = low byte of 0xF5 + bytes 3..n-2.
void ExpectWellFormed(const std::vector<BYTE>& p) {
  // Seven bytes is the shortest form, the four-byte reads: for example F5 C0 04 B0 1E 01 C4.
  ASSERT_GE(p.size(), 7u);
  EXPECT_EQ(p[0], 0xF5);
  EXPECT_EQ(p[1], 0xC0);
  EXPECT_EQ(p[2], p.size() - 3);
  // Worked example: 0xF5 + 0xB0 + 0x1E + 0x01 = 0x1C4, and its low byte 0xC4 is the last byte.
  unsigned sum = 0xF5;
  for (size_t i = 3; i + 1 < p.size(); ++i) sum += p[i];
  EXPECT_EQ(p.back(), static_cast<BYTE>(sum));
}

class PacketTest : public ::testing::Test {
 protected:
  void SetUp() override { modeltest::ResetModelState(); }
  void TearDown() override { modeltest::ResetModelState(); }
  // Every image word holds its own number, so a packet shows which words it carries.
  static void NumberTheImage() {
    for (int w = 0; w < kParamImageWords; ++w) g_ParamImage[w] = static_cast<short>(w);
  }
  CAudioData m_doc;
};

// Each row names a builder call and the exact bytes it must produce. Multi-byte values go out low
// byte first, so the negative word -2 is sent as FE FF and the values 0x34 and 0x12 are sent in
// that order.
TEST_F(PacketTest, FixedFormsGiveExactBytes) {
  const struct {
    const char* name;
    std::function<CSendData*(CAudioData&)> build;
    const char* bytes;
  } rows[] = {
      {"link request", [](CAudioData& d) { return d.BuildLinkRequestPacket(); },
       "F5 C0 06 B7 1E 30 11 00 0B"},
      {"unlink request", [](CAudioData& d) { return d.BuildUnlinkRequestPacket(); },
       "F5 C0 06 B7 1E 30 AA 00 A4"},
      {"status read", [](CAudioData& d) { return d.BuildShortPacket(0xB0, 0x1E, 0x10, 0x30); },
       "F5 C0 06 B0 1E 10 30 00 03"},
      {"mic A gain write", [](CAudioData& d) { return d.BuildShortPacket(0xB7, 3, 17, 120); },
       "F5 C0 06 B7 03 11 78 00 38"},
      {"value bytes", [](CAudioData& d) { return d.BuildShortPacketBytes(0xB7, 8, 2, 0x34, 0x12); },
       "F5 C0 06 B7 08 02 34 12 FC"},
      {"negative word", [](CAudioData& d) { return d.BuildShortPacket(0xB7, 2, 3, static_cast<WORD>(-2)); },
       "F5 C0 06 B7 02 03 FE FF AE"},
      {"read module 3", [](CAudioData& d) { return d.BuildReadModulePacket(3); },
       "F5 C0 06 B0 1E 10 03 00 D6"},
      {"read piece", [](CAudioData& d) { return d.BuildReadModulePartPacket(3, 25); },
       "F5 C0 06 B0 1E 10 03 19 EF"},
      {"read system item 1", [](CAudioData& d) { return d.BuildReadSystemPacket(1); },
       "F5 C0 04 B0 1E 01 C4"},
      {"read hidden item 34", [](CAudioData& d) { return d.BuildReadHideSystemPacket(34); },
       "F5 C0 04 B0 1E 22 E5"},
      {"read name 0", [](CAudioData& d) { return d.BuildReadModeNamePacket(0); },
       "F5 C0 06 B0 1E 00 00 00 C3"},
      {"read hidden name 15", [](CAudioData& d) { return d.BuildReadHideModeNamePacket(15); },
       "F5 C0 06 B0 1E 20 0F 00 F2"},
      {"recall mode 1", [](CAudioData& d) { return d.BuildShortPacket(0xB7, 0x1E, 0x02, 0); },
       "F5 C0 06 B7 1E 02 00 00 CC"},
      {"EQ reset mic A", [](CAudioData& d) { return d.BuildEQResetPacket(3); }, "F5 C0 06 B7 1A 03 01 00 CA"},
      {"command form", [](CAudioData& d) { return d.BuildCommandPacket(0xB7, 0x1E, 0x03); },
       "F5 C0 04 B7 1E 03 CD"},
      {"long form",
       [](CAudioData& d) {
         const BYTE data[] = {1, 2, 3};
         return d.BuildLongPacket(0xB7, 0x1E, 0x05, data, 3);
       },
       "F5 C0 07 B7 1E 05 01 02 03 D5"},
      {"block form",
       [](CAudioData& d) {
         const BYTE data[] = {0x10, 0x00};
         return d.BuildBlockPacket(0xB7, 4, 25, data, 2);
       },
       "F5 C0 08 B7 1E 0F 04 19 10 00 06"},
  };
  for (const auto& r : rows) {
    std::vector<BYTE> got = Bytes(r.build(m_doc));
    EXPECT_EQ(got, Hex(r.bytes)) << r.name;
    ExpectWellFormed(got);
  }
}

// Because every image word holds its own number, each data word of a block must equal its block
// base plus its position.
TEST_F(PacketTest, WholeModuleBlocksCarryTheModulesWords) {
  NumberTheImage();
  const struct {
    int module, first, words;
  } rows[] = {{0, 0, 95},     {1, 105, 75},   {2, 190, 31},   {3, 221, 115},  {4, 336, 115},  {5, 451, 49},
              {6, 500, 49},   {7, 549, 46},   {8, 595, 71},   {11, 808, 71},  {12, 879, 71},  {19, 1376, 71},
              {20, 1447, 32}, {21, 1479, 43}, {22, 1522, 26}, {23, 1548, 26}, {24, 1574, 26}, {25, 1600, 11}};
  for (const auto& r : rows) {
    std::vector<BYTE> p = Bytes(m_doc.BuildModuleBlockPacket(0xB7, r.module, 0));
    // Eight header bytes (F5 C0 length B7 1E 0F module 0), two bytes per word and one checksum
    // byte.
    ASSERT_EQ(p.size(), static_cast<size_t>(2 * r.words + 9)) << r.module;
    ExpectWellFormed(p);
    EXPECT_EQ(p[3], 0xB7);
    EXPECT_EQ(p[4], 0x1E);
    EXPECT_EQ(p[5], 0x0F);
    EXPECT_EQ(p[6], r.module);
    EXPECT_EQ(p[7], 0);
    for (int k = 0; k < r.words; ++k) {
      int w = p[8 + 2 * k] | (p[9 + 2 * k] << 8);
      ASSERT_EQ(w, r.first + k) << "module " << r.module << " word " << k;
    }
  }
  // The mic block has 115 words, so it is 239 bytes long and its length byte is 236 (0xEC).
  std::vector<BYTE> mic = Bytes(m_doc.BuildModuleBlockPacket(0xB7, 3, 0));
  EXPECT_EQ(mic.size(), 239u);
  EXPECT_EQ(mic[2], 0xEC);
  // Module numbers outside the table build no packet.
  for (int m : {-1, 26, 30, 255}) EXPECT_EQ(m_doc.BuildModuleBlockPacket(0xB7, m, 0), nullptr) << m;
}

// Each piece carries up to 25 words from a start that is a multiple of 25. The last piece carries
// the rest of the block plus one zero word. For module 0 (95 words) the piece at 75 holds words
// 75..94 and a zero, 21 words in all. For module 1 (75 words) the piece at 75 holds only the zero.
TEST_F(PacketTest, PiecesCoverEachBlockWithTheExtraZeroWord) {
  NumberTheImage();
  const struct {
    int module;
    std::vector<int> starts;
    int lastWords;
  } rows[] = {{0, {0, 25, 50, 75}, 21},
              {1, {0, 25, 50, 75}, 1},
              {2, {0, 25}, 7},
              {3, {0, 25, 50, 75, 100}, 16},
              {4, {0, 25, 50, 75, 100}, 16},
              {5, {0, 25}, 25},
              {7, {0, 25}, 22},
              {8, {0, 25, 50}, 22},
              {19, {0, 25, 50}, 22},
              {20, {0, 25}, 8},
              {21, {0, 25}, 19},
              {22, {0, 25}, 8},
              {24, {0, 25}, 8},
              {25, {0}, 12}};
  for (const auto& r : rows) {
    int starts[8];
    int count = CAudioData::GetModulePartStarts(r.module, starts, 8);
    ASSERT_EQ(count, static_cast<int>(r.starts.size())) << r.module;
    ModuleBlock block;
    ASSERT_TRUE(GetModuleBlock(r.module, block));
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(starts[i], r.starts[i]);
      bool last = i == count - 1;
      int words = last ? r.lastWords : 25;
      std::vector<BYTE> p = Bytes(m_doc.BuildModulePartPacket(0xB7, r.module, starts[i]));
      ASSERT_EQ(p.size(), static_cast<size_t>(2 * words + 9)) << r.module << "@" << starts[i];
      // A full 25-word piece is 2 * 25 + 9 = 59 bytes, the largest a piece can be.
      EXPECT_LE(p.size(), 59u);
      ExpectWellFormed(p);
      EXPECT_EQ(p[6], r.module);
      EXPECT_EQ(p[7], starts[i]);
      for (int k = 0; k < words; ++k) {
        int offset = starts[i] + k;
        // Offsets past the end of the block are the extra word, which must be zero.
        int expected = offset < block.words ? block.base + offset : 0;
        int w = p[8 + 2 * k] | (p[9 + 2 * k] << 8);
        ASSERT_EQ(w, expected) << "module " << r.module << " piece " << starts[i] << " word " << k;
      }
    }
  }
  // The mic piece from word 100: 41 bytes, length 38, the last two data bytes zero.
  std::vector<BYTE> p = Bytes(m_doc.BuildModulePartPacket(0xB7, 3, 100));
  // There are 16 words here (15 block words and the zero), which gives 2 * 16 + 9 = 41 bytes.
  EXPECT_EQ(p.size(), 41u);
  EXPECT_EQ(p[2], 38);
  EXPECT_EQ(p[7], 0x64);
  EXPECT_EQ(p[38], 0);
  EXPECT_EQ(p[39], 0);
  EXPECT_EQ(Bytes(m_doc.BuildModulePartPacket(0xB7, 0, 75)).size(), 51u);
}

// These are starts that are not multiples of 25, starts past the last piece, negative starts and
// module numbers outside the table.
TEST_F(PacketTest, UnlistedPiecesAndModulesBuildNothing) {
  const struct {
    int module, start;
  } rows[] = {{0, 100}, {0, 10}, {0, -25}, {2, 50}, {25, 25}, {5, 50}, {26, 0}, {30, 0}, {-1, 0}};
  for (const auto& r : rows)
    EXPECT_EQ(m_doc.BuildModulePartPacket(0xB7, r.module, r.start), nullptr) << r.module;
  // An unknown module returns a count of zero without writing through the null output pointer.
  EXPECT_EQ(CAudioData::GetModulePartStarts(26, nullptr, 0), 0);
}

// Item 1 carries the current mode's index and its 20-byte name. Item 33 (0x21) does the same for
// the hidden mode. Both are 8 header bytes, 10 words and a checksum, 29 bytes in all.
TEST_F(PacketTest, SystemBlocksCarryIndexAndName) {
  for (int w = 1630; w < 1962; ++w) g_ParamImage[w] = static_cast<short>(w);
  // The save packet carries the current-mode global, whatever the stored save mode says.
  g_CurModeIndex = 3;
  g_ParamImage[kWordSaveMode] = 7;
  // Only a name that is the box's (read from it, or given by the user) goes out.
  g_ModeNamesKnown = ~(1u << 3);
  g_HideModeNamesKnown = ~(1u << 15);
  // Bit 3 is clear in the known mask, so mode 3's name is refused.
  EXPECT_EQ(m_doc.BuildSystemBlockPacket(0xB7, 1), nullptr);
  g_CurHiddenModeIndex = 15;
  // Bit 15 of the hidden mask is clear, so hidden mode 15 is refused.
  EXPECT_EQ(m_doc.BuildSystemBlockPacket(0xB7, 33), nullptr);
  g_ModeNamesKnown = g_HideModeNamesKnown = 0xFFFF;
  std::vector<BYTE> p = Bytes(m_doc.BuildSystemBlockPacket(0xB7, 1));
  ASSERT_EQ(p.size(), 29u);
  ExpectWellFormed(p);
  EXPECT_EQ(p[5], 0x01);
  EXPECT_EQ(p[6], 3);
  EXPECT_EQ(p[7], 0);
  // Mode 3's name starts at byte 3320 of the image, which is word 1660.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(p[8 + 2 * k] | (p[9 + 2 * k] << 8), 1660 + k);

  g_CurHiddenModeIndex = 15;
  p = Bytes(m_doc.BuildSystemBlockPacket(0xB7, 33));
  ASSERT_EQ(p.size(), 29u);
  EXPECT_EQ(p[5], 0x21);
  EXPECT_EQ(p[6], 15);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(p[8 + 2 * k] | (p[9 + 2 * k] << 8), 1951 + k);

  std::memcpy(g_PanelPassword, "1234", 4);
  // Item 5 carries the four password bytes as they are, with no index or name words.
  EXPECT_EQ(Bytes(m_doc.BuildSystemBlockPacket(0xB7, 5)), Hex("F5 C0 08 B7 1E 05 31 32 33 34 99"));

  // Item numbers not handled above build nothing.
  for (int item : {0, 2, 3, 4, 32, 34, 99})
    EXPECT_EQ(m_doc.BuildSystemBlockPacket(0xB7, item), nullptr) << item;
}

// Only indexes 0 to 15 pick a name; every other value is refused for both the visible and the
// hidden item.
TEST_F(PacketTest, ModeIndexOutsideTheListBuildsNothing) {
  for (int bad : {-1, 16, 0xFFFF, -32768}) {
    g_CurModeIndex = bad;
    g_CurHiddenModeIndex = bad;
    EXPECT_EQ(m_doc.BuildSystemBlockPacket(0xB7, 1), nullptr) << bad;
    EXPECT_EQ(m_doc.BuildSystemBlockPacket(0xB7, 33), nullptr) << bad;
  }
}

TEST_F(PacketTest, LongFormLimits) {
  std::vector<BYTE> data(252, 1);
  // 251 data bytes give a length byte of 255, the most that byte can hold.
  std::vector<BYTE> p = Bytes(m_doc.BuildLongPacket(0xB7, 0x1E, 0x0F, data.data(), 251));
  EXPECT_EQ(p.size(), 258u);
  EXPECT_EQ(p[2], 255);
  ExpectWellFormed(p);
  // One more data byte would push the length past 255. A negative count and null data are refused
  // as well.
  EXPECT_EQ(m_doc.BuildLongPacket(0xB7, 0x1E, 0x0F, data.data(), 252), nullptr);
  EXPECT_EQ(m_doc.BuildLongPacket(0xB7, 0x1E, 0x0F, data.data(), -1), nullptr);
  EXPECT_EQ(m_doc.BuildLongPacket(0xB7, 0x1E, 0x0F, nullptr, 4), nullptr);
  // The block form has two more header bytes than the long form, so 250 data bytes make a length
  // of 256 and the packet is refused.
  EXPECT_EQ(m_doc.BuildBlockPacket(0xB7, 3, 0, data.data(), 250), nullptr);
}

TEST(SendData, OwnsItsBytesAndKeepsThemAcrossResends) {
  CSendData empty;  // destroyed without bytes
  EXPECT_EQ(empty.GetBytes(), nullptr);
  EXPECT_EQ(empty.GetLength(), 0);

  auto* d = new CSendData;
  BYTE* bytes = new BYTE[3]{1, 2, 3};
  d->SetBytes(bytes);
  d->SetLength(3);
  // Clearing the pending flag and setting a wait time, then restoring both, as a resend does, must
  // leave the bytes and length unchanged.
  d->SetSendPending(FALSE);
  d->SetWaitTicks(61);
  d->SetSendPending(TRUE);
  d->SetWaitTicks(0);
  EXPECT_EQ(d->GetBytes(), bytes);
  EXPECT_EQ(d->GetLength(), 3);
  d->SetBytes(new BYTE[1]{9});  // the earlier buffer is released, not leaked
  EXPECT_EQ(d->GetBytes()[0], 9);
  delete d;
}

}  // namespace
