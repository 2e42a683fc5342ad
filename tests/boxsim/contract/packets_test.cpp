// The editor's packet builders against the simulated box: every packet they make must be a request
// the box understands, and a write-all built from the image must leave the box holding the image.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "link/senddata.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/paramimage.h"
#include "tests/boxsim/boxengine.h"

namespace boxsim {
namespace {

// Where each module's words sit in the editor's image (music channel 1: its band words only).
int ImageBase(int module) {
  // Image offsets per module. For example, word k of module 2 is checked against g_ParamImage[190
  // + k]. The module must lie in 0..kModuleCount-1, since the table is indexed directly.
  static const int kBases[kModuleCount] = {0,    105,  190,  221,  336,  451,  500,  549,  595,
                                           666,  737,  808,  879,  950,  1021, 1092, 1163, 1234,
                                           1305, 1376, 1447, 1479, 1522, 1548, 1574, 1600};
  return kBases[module];
}

// Takes ownership of a builder's packet and deletes it on return. A null packet gives empty bytes,
// which Exchange then reports as a failure.
Bytes Take(CSendData* packet) {
  std::unique_ptr<CSendData> owned(packet);
  if (!owned) return {};
  return Bytes(owned->GetBytes(), owned->GetBytes() + owned->GetLength());
}

class EditorPackets : public ::testing::Test {
 protected:
  void SetUp() override {
    // Word 0 is -3000, word 1 is -2993 and word 500 is 500. Neighbouring words differ, so a write
    // landing one word off fails, and negative values cover signed words.
    for (int w = 0; w < kParamImageWords; ++w) g_ParamImage[w] = static_cast<short>(w * 7 - 3000);
  }
  // The image is global, so it is zeroed to keep the ramp out of later tests.
  void TearDown() override { std::memset(g_ParamImage, 0, sizeof g_ParamImage); }

  // Feeds one built packet and returns the answer; the box must know the request.
  Bytes Exchange(Link link, CSendData* packet) {
    const Bytes bytes = Take(packet);
    EXPECT_FALSE(bytes.empty());
    const Bytes answer = [&] {
      Bytes all;
      // Every delivery's bytes are joined whatever its due time, so the answer is compared as one
      // byte string.
      for (const auto& d : box_.Feed(link, bytes, 0)) all.insert(all.end(), d.bytes.begin(), d.bytes.end());
      return all;
    }();
    // The last log entry is the request just fed, so its kind tells whether the box recognised it.
    const auto kind = box_.Log().back().kind;
    EXPECT_NE(kind, RequestKind::kInvalid) << RequestKindName(kind);
    EXPECT_NE(kind, RequestKind::kUnknown) << RequestKindName(kind);
    EXPECT_FALSE(answer.empty());
    return answer;
  }

  CAudioData doc_;
  BoxEngine box_;
};

TEST_F(EditorPackets, EveryRequestIsUnderstoodAndAnswered) {
  EXPECT_EQ(Exchange(Link::kSerial, doc_.BuildLinkRequestPacket()), kAckCC);
  EXPECT_EQ(Exchange(Link::kHid, doc_.BuildLinkRequestPacket()), kAckCC);
  EXPECT_EQ(Exchange(Link::kTcp, doc_.BuildUnlinkRequestPacket()), kAckBB);
  // One reset for each of the 18 EQs, 0 through 17.
  for (int eq = 0; eq <= 17; ++eq) EXPECT_EQ(Exchange(Link::kTcp, doc_.BuildEQResetPacket(eq)), kAckBB);
  EXPECT_EQ(Exchange(Link::kSerial, doc_.BuildShortPacket(0xB7, 0x1E, 0x02, 5)), kAckBB);
  EXPECT_EQ(Exchange(Link::kSerial, doc_.BuildShortPacket(0xB7, 0x1E, 0x22, 5)), kAckBB);
  EXPECT_EQ(Exchange(Link::kSerial, doc_.BuildShortPacket(0xB0, 0x1E, 0x10, 0x30)).size(), 18u);
  for (int i = 0; i < kModeCount; ++i) {
    // A name answer is 27 bytes: the name inside the same seven framing bytes a module answer adds
    // to its words.
    EXPECT_EQ(Exchange(Link::kSerial, doc_.BuildReadModeNamePacket(i)).size(), 27u);
    EXPECT_EQ(Exchange(Link::kHid, doc_.BuildReadHideModeNamePacket(i)).size(), 27u);
  }
  for (int item : {1, 2, 3, 4, 20, 21, 33, 34}) {
    EXPECT_EQ(Exchange(Link::kTcp, doc_.BuildReadSystemPacket(item)).size(), 9u) << item;
    EXPECT_EQ(Exchange(Link::kHid, doc_.BuildReadHideSystemPacket(item)).size(), 9u) << item;
  }
  // Item 5's answer is two bytes longer than those of the items above.
  EXPECT_EQ(Exchange(Link::kSerial, doc_.BuildReadSystemPacket(5)).size(), 11u);
  for (int m = 0; m < kModuleCount; ++m) {
    // Answer size is two bytes per word plus seven framing bytes, so a 31-word module answers 69
    // bytes.
    EXPECT_EQ(Exchange(Link::kSerial, doc_.BuildReadModulePacket(m)).size(),
              static_cast<std::size_t>(ModuleWords(m)) * 2 + 7);
    int starts[8];
    const int n = CAudioData::GetModulePartStarts(m, starts, 8);
    // The editor must split each module into as many parts as the box expects, and each part's
    // answer must fit in 57 bytes.
    ASSERT_EQ(n, static_cast<int>(PieceOffsets(m).size())) << "module " << m;
    for (int k = 0; k < n; ++k)
      EXPECT_LE(Exchange(Link::kHid, doc_.BuildReadModulePartPacket(m, starts[k])).size(), 57u);
  }
}

TEST_F(EditorPackets, WriteAllLeavesTheBoxHoldingTheImage) {
  for (Link link : {Link::kTcp, Link::kHid}) {
    SCOPED_TRACE(LinkName(link));
    // Each link starts from defaults, so words left by the previous link's pass cannot hide a
    // write that never happened.
    box_.SetState(BoxState::Defaults());
    for (int m = 0; m < kModuleCount; ++m) {
      if (link == Link::kHid) {
        int starts[8];
        const int n = CAudioData::GetModulePartStarts(m, starts, 8);
        for (int k = 0; k < n; ++k)
          EXPECT_EQ(Exchange(link, doc_.BuildModulePartPacket(0xB7, m, starts[k])), kAckBB);
      } else {
        EXPECT_EQ(Exchange(link, doc_.BuildModuleBlockPacket(0xB7, m, 0)), kAckBB);
      }
      // Each module is compared right after it is written, so a failure names the first module
      // that went wrong.
      const Block block = box_.GetBlock(m);
      for (int k = 0; k < ModuleWords(m); ++k)
        ASSERT_EQ(block[k], g_ParamImage[ImageBase(m) + k]) << "module " << m << " word " << k;
    }
  }
}

TEST_F(EditorPackets, SystemWritesReachTheBoxsItems) {
  // This name holds bytes above 0x7F, so the check covers bytes outside ASCII.
  std::memcpy(g_ModeNames[3], "\xC1\xF7\xD0\xD0 pop             ", kModeNameBytes);
  std::memcpy(g_HideModeNames[9], "hidden nine         ", kModeNameBytes);
  std::memcpy(g_PanelPassword, "4321", kPanelPasswordBytes);
  const int savedMode = g_CurModeIndex, savedHidden = g_CurHiddenModeIndex;
  const unsigned savedKnown = g_ModeNamesKnown, savedHiddenKnown = g_HideModeNamesKnown;
  g_CurModeIndex = 3;
  g_CurHiddenModeIndex = 9;
  // Names the user gave: only such a name or one read from the box goes out.
  g_ModeNamesKnown |= 1u << 3;
  g_HideModeNamesKnown |= 1u << 9;
  // Item 1 carries the current mode index with its name, item 33 the hidden one, and item 5 the
  // panel password.
  EXPECT_EQ(Exchange(Link::kSerial, doc_.BuildSystemBlockPacket(0xB7, 1)), kAckBB);
  EXPECT_EQ(Exchange(Link::kSerial, doc_.BuildSystemBlockPacket(0xB7, 33)), kAckBB);
  EXPECT_EQ(Exchange(Link::kHid, doc_.BuildSystemBlockPacket(0xB7, 5)), kAckBB);
  // The third byte names the item to set; here item 4 is set to 1.
  EXPECT_EQ(Exchange(Link::kTcp, doc_.BuildShortPacket(0xB7, 0x1E, 0x04, 1)), kAckBB);
  // The packets are already built, so the globals go back before the checks, even if a check
  // fails.
  g_CurModeIndex = savedMode;
  g_CurHiddenModeIndex = savedHidden;
  g_ModeNamesKnown = savedKnown;
  g_HideModeNamesKnown = savedHiddenKnown;

  EXPECT_EQ(box_.Item(1), 3);
  EXPECT_EQ(box_.Item(33), 9);
  EXPECT_EQ(box_.Item(4), 1);
  const Name name = box_.GetName(0, 3);
  EXPECT_EQ(std::memcmp(name.data(), g_ModeNames[3], kModeNameBytes), 0);
  const Name hidden = box_.GetName(1, 9);
  EXPECT_EQ(std::memcmp(hidden.data(), g_HideModeNames[9], kModeNameBytes), 0);
  EXPECT_EQ(box_.State().password, (std::array<std::uint8_t, 4>{'4', '3', '2', '1'}));
}

}  // namespace
}  // namespace boxsim
