/*
 * Exercises BoxEngine by feeding request packets, whole or in pieces, through its per-link Feed
 * convenience and checking the deliveries it returns, the state it leaves and its request log. The
 * small helpers turn bytes into spaced hex text so that gtest prints readable diffs, and build
 * expected frames by concatenation. Every test constructs its own engine, and the table-driven
 * ones build one per case, so policies, faults and logs never carry over. The last two tests
 * replay the full read-back and write-all sequences over serial and USB HID, checking answer
 * totals and how the pieces are laid out.
 */
#include "tests/boxsim/boxengine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace boxsim {
namespace {

// Formats bytes as uppercase two-digit hex joined by single spaces, with the trailing space
// dropped. Comparing these strings instead of Bytes makes a mismatch print legibly. buf holds two
// digits, a space and the terminator.
std::string Hex(const Bytes& b) {
  std::string s;
  char buf[4];
  for (std::uint8_t x : b) {
    std::snprintf(buf, sizeof buf, "%02X ", x);
    s += buf;
  }
  if (!s.empty()) s.pop_back();
  return s;
}

// Parses spaced hex text into bytes: a space is skipped and any other position starts a
// two-character pair, so "EE CC" gives {0xEE, 0xCC}. The loop stops once fewer than two characters
// remain, so a lone trailing digit is ignored.
Bytes H(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

// Joins the bytes of all deliveries in order and drops their due times, for checks that care about
// what arrives but not about how it is chunked.
Bytes Concat(const std::vector<Delivery>& ds) {
  Bytes all;
  for (const auto& d : ds) all.insert(all.end(), d.bytes.begin(), d.bytes.end());
  return all;
}

// a is taken by value, so the caller's bytes stay untouched and nested calls can build header +
// data + trailing byte in one expression.
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Repeat(std::uint8_t v, int n) { return Bytes(n, v); }

// A box whose volumes read 1..11 and whose save-mode index is 3.
void Seed(BoxEngine& box) {
  // Module 25 holds 11 words, one per volume. The volumes cases expect them as 22 bytes, low byte
  // first.
  box.SetBlock(25, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  // The item 1 cases below read this back as 03 00.
  box.SetItem(1, 3);
}

// Each case runs on a fresh seeded box at time 1000 with the default zero latency, so its single
// delivery must be due at exactly 1000. The paired cases show that stream answers carry B2 in
// their second byte and USB HID answers carry C0.
TEST(BoxEngineAnswers, EveryRequestFormGetsTheAnswerTheDecodersExpect) {
  const Bytes name = {0xC4, 0xA3, 0xCA, 0xBD, '0', '1'};  // "模式01" in GBK, then spaces
  const Bytes name0Data = Cat(name, Repeat(0x20, 14));
  const Bytes statusData = Cat(Repeat(0, 10), {0x07});
  // Seed's words 1..11 as little-endian pairs.
  const Bytes volumes = H("01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 00 0A 00 0B 00");
  // 22 bytes of 0x41: a two-byte lead in front of a 20-byte name, the long form that the save-mode
  // test below also uses.
  const Bytes modeName(2 + kNameBytes, 0x41);
  struct Case {
    const char* what;
    Link link;
    Bytes request;
    Bytes answer;
  };
  const Case cases[] = {
      {"link request", Link::kSerial, H("F5 C0 06 B7 1E 30 11 00 0B"), H("EE CC")},
      {"link request", Link::kTcp, LinkRequest(), H("EE CC")},
      {"link request", Link::kHid, LinkRequest(), H("EE CC")},
      {"unlink", Link::kSerial, H("F5 C0 06 B7 1E 30 AA 00 A4"), H("EE BB")},
      {"unlink", Link::kHid, UnlinkRequest(), H("EE BB")},
      {"parameter write", Link::kSerial, H("F5 C0 06 B7 03 11 78 00 38"), H("EE BB")},
      {"parameter write", Link::kHid, WriteParamRequest(3, 17, 120), H("EE BB")},
      {"channels independent", Link::kTcp, Request9(0xB7, 0x1E, 0x03, 1), H("EE BB")},
      {"panel lock", Link::kTcp, Request9(0xB7, 0x1E, 0x04, 1), H("EE BB")},
      {"save mode", Link::kTcp, RequestLong(0xB7, 0x1E, 0x01, modeName), H("EE BB")},
      {"password", Link::kSerial, RequestLong(0xB7, 0x1E, 0x05, H("31 32 33 34")), H("EE BB")},
      {"save hidden mode", Link::kHid, RequestLong(0xB7, 0x1E, 0x21, modeName), H("EE BB")},
      {"whole block write", Link::kSerial, BlockWriteRequest(3, 0, Block(115, 7)), H("EE BB")},
      {"piece write", Link::kHid, BlockWriteRequest(1, 75, Block(1, 0)), H("EE BB")},
      {"recall mode 1", Link::kSerial, H("F5 C0 06 B7 1E 02 00 00 CC"), H("EE BB")},
      {"recall hidden mode", Link::kHid, Request9(0xB7, 0x1E, 0x22, 2), H("EE BB")},
      {"EQ reset mic A", Link::kTcp, H("F5 C0 06 B7 1A 03 01 00 CA"), H("EE BB")},
      {"item 1", Link::kSerial, H("F5 C0 04 B0 1E 01 C4"), H("F5 B2 06 B0 1E 01 03 00 C7")},
      {"item 1", Link::kHid, ReadItemRequest(1), H("F5 C0 06 B0 1E 01 03 00 C7")},
      {"item 5", Link::kTcp, H("F5 C0 04 B0 1E 05 C8"), H("F5 B2 08 B0 1E 05 30 30 30 30 88")},
      {"item 5", Link::kHid, ReadItemRequest(5), H("F5 C0 08 B0 1E 05 30 30 30 30 88")},
      {"status", Link::kSerial, H("F5 C0 06 B0 1E 10 30 00 03"),
       Cat(H("F5 B2 0F B0 30 00"), Cat(statusData, {0xDC}))},
      {"status", Link::kHid, StatusRequest(), Cat(H("F5 C0 0F B0 30 00"), Cat(statusData, {0xDC}))},
      {"name 0", Link::kTcp, H("F5 C0 06 B0 1E 00 00 00 C3"),
       Cat(H("F5 B2 18 B0 1E 00"), Cat(name0Data, {0xD2}))},
      {"name 0", Link::kHid, ReadNameRequest(0, 0), Cat(H("F5 C0 18 B0 1E 00"), Cat(name0Data, {0xD2}))},
      {"volumes", Link::kSerial, ReadModuleRequest(25), Cat(H("F5 B2 1A B0 19 00"), Cat(volumes, {0x00}))},
      {"volumes piece", Link::kHid, ReadModuleRequest(25, 0),
       Cat(H("F5 C0 1A B0 19 00"), Cat(volumes, {0x00}))},
      {"music 1 piece at 75", Link::kHid, ReadModuleRequest(1, 75), H("F5 C0 06 B0 01 4B 00 00 F1")},
  };
  for (const Case& c : cases) {
    BoxEngine box;
    Seed(box);
    const auto out = box.Feed(c.link, c.request, 1000);
    SCOPED_TRACE(std::string(c.what) + " over " + LinkName(c.link));
    // Exactly one delivery, because no fault is set to split or repeat the answer.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(Hex(out[0].bytes), Hex(c.answer));
    EXPECT_EQ(out[0].dueMicros, 1000u);
  }
}

// The totals are whole frame lengths: 6 header bytes, two bytes per word and one trailing byte. So
// module 0's 197 means 95 words and module 25's 29 means 11.
TEST(BoxEngineAnswers, ModuleReadsHaveTheLengthsOfTheirModules) {
  const int streamTotals[kModuleCount] = {197, 157, 69,  237, 237, 105, 105, 99, 149, 149, 149, 149, 149,
                                          149, 149, 149, 149, 149, 149, 149, 71, 93,  59,  59,  59,  29};
  BoxEngine box;
  std::size_t pieces = 0;
  for (int m = 0; m < kModuleCount; ++m) {
    SCOPED_TRACE("module " + std::to_string(m));
    Block words(ModuleWords(m));
    // A distinct value per module and offset, some of them negative, so a swapped module, a
    // shifted offset or a byte-order slip shows up in the comparison.
    for (std::size_t k = 0; k < words.size(); ++k) words[k] = static_cast<std::int16_t>(m * 1000 + k - 300);
    box.SetBlock(m, words);
    for (Link link : {Link::kSerial, Link::kTcp}) {
      const Bytes f = Concat(box.Feed(link, ReadModuleRequest(m), 0));
      ASSERT_EQ(f.size(), static_cast<std::size_t>(streamTotals[m]));
      // The third header byte is the frame length minus three, and the fifth echoes the module
      // number.
      EXPECT_EQ(
          Hex(Bytes(f.begin(), f.begin() + 6)),
          Hex({0xF5, 0xB2, static_cast<std::uint8_t>(f.size() - 3), 0xB0, static_cast<std::uint8_t>(m), 0}));
      EXPECT_TRUE(FrameIsValid(f));
      // The payload between the 6-byte header and the last byte must equal the block in WordBytes
      // order.
      EXPECT_EQ(Hex(Bytes(f.begin() + 6, f.end() - 1)), Hex(WordBytes(words)));
    }
    // Over USB HID the pieces together give back the block, each in one report with its offset.
    Bytes joined;
    for (int offset : PieceOffsets(m)) {
      const auto out = box.Feed(Link::kHid, ReadModuleRequest(m, offset), 0);
      ASSERT_EQ(out.size(), 1u);
      const Bytes& f = out[0].bytes;
      // 57 bytes is a full piece: 25 words give 50 payload bytes, plus the 7 framing bytes.
      ASSERT_LE(f.size(), 57u);
      EXPECT_TRUE(FrameIsValid(f));
      EXPECT_EQ(f[1], 0xC0);
      EXPECT_EQ(f[4], m);
      EXPECT_EQ(f[5], offset);
      joined.insert(joined.end(), f.begin() + 6, f.end() - 1);
      ++pieces;
    }
    // Cut to the block's byte length, so that only real words take part in the comparison.
    joined.resize(words.size() * 2);
    EXPECT_EQ(Hex(joined), Hex(WordBytes(words)));
  }
  // 73 pieces over all 26 modules, the same count the read-back sequence test expects.
  EXPECT_EQ(pieces, 73u);
}

TEST(BoxEngineAnswers, RequestsTheBoxCannotServeGetNoAnswer) {
  // The serial link request from the first test with its last byte changed, so the frame no longer
  // sums correctly.
  const Bytes bad = {0xF5, 0xC0, 0x06, 0xB7, 0x1E, 0x30, 0x11, 0x00, 0x0C};
  struct Case {
    const char* what;
    Link link;
    Bytes request;
  };
  const Case cases[] = {
      {"bad checksum", Link::kSerial, bad},
      {"bad checksum", Link::kHid, bad},
      {"item the box does not have", Link::kSerial, ReadItemRequest(7)},
      {"name 16", Link::kTcp, ReadNameRequest(0, 16)},
      {"module 26", Link::kTcp, ReadModuleRequest(26)},
      {"piece read over serial", Link::kSerial, ReadModuleRequest(3, 25)},
      {"offset module 2 does not have", Link::kHid, ReadModuleRequest(2, 100)},
      {"block write to module 30", Link::kTcp, BlockWriteRequest(30, 0, Block(3, 1))},
      {"link value neither 0x11 nor 0xAA", Link::kSerial, Request9(0xB7, 0x1E, 0x30, 0x12)},
      {"request kind byte not C0", Link::kHid, H("F5 B2 06 B7 1E 30 11 00 0B")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " over " + LinkName(c.link));
    BoxEngine box;
    // No delivery at all, yet each request still leaves exactly one log entry.
    EXPECT_TRUE(box.Feed(c.link, c.request, 0).empty());
    ASSERT_EQ(box.Log().size(), 1u);
  }
}

// Each broken prefix is followed by a status request, once in the same read and once in a second
// read 10 µs later, well inside the default partial timeout. The 18-byte status answer must still
// come out once, and the broken bytes must leave at least one kInvalid entry.
TEST(BoxEngineStream, BrokenPacketsDoNotDisturbTheNextOne) {
  const Bytes link = LinkRequest();
  Bytes badSum = link;
  // Inverting every bit of the last byte breaks the sum.
  badSum.back() ^= 0xFF;
  const Bytes truncated(link.begin(), link.begin() + 5);
  struct Case {
    const char* what;
    Bytes first;
  };
  const Case cases[] = {
      {"bad checksum", badSum},
      {"truncated", truncated},
      {"truncated long claim", H("F5 C0 F0 B7 1E 0F 03")},
      {"noise", H("00 EE F5 F5 C0 01")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In one read and in two.
    for (bool together : {true, false}) {
      BoxEngine box;
      std::vector<Delivery> out;
      if (together) {
        out = box.Feed(Link::kSerial, Cat(c.first, StatusRequest()), 0);
      } else {
        EXPECT_TRUE(box.Feed(Link::kSerial, c.first, 0).empty());
        out = box.Feed(Link::kSerial, StatusRequest(), 10);
      }
      ASSERT_EQ(out.size(), 1u);
      // 18 bytes: the 6-byte header, the 11 status bytes and the trailing byte.
      EXPECT_EQ(out[0].bytes.size(), 18u);
      EXPECT_EQ(box.LogOf(RequestKind::kReadStatus).size(), 1u);
      EXPECT_FALSE(box.LogOf(RequestKind::kInvalid).empty());
    }
  }
}

// The first 100 bytes of a whole-block write to module 3 (115 words) wait as partial bytes. The
// second read completes that write and carries a link request behind it, so both answers must come
// out in request order.
TEST(BoxEngineStream, ARequestSplitOverReadsIsTakenWhenComplete) {
  BoxEngine box;
  const Bytes block = BlockWriteRequest(3, 0, Block(115, 9));
  EXPECT_TRUE(box.Feed(Link::kTcp, Bytes(block.begin(), block.begin() + 100), 0).empty());
  const auto out = box.Feed(Link::kTcp, Cat(Bytes(block.begin() + 100, block.end()), LinkRequest()), 50);
  EXPECT_EQ(Hex(Concat(out)), "EE BB EE CC");
  // Word 114 is the last of module 3's 115, so this proves that the tail of the split packet was
  // applied.
  EXPECT_EQ(box.Word(3, 114), 9);
}

TEST(BoxEngineStream, AStaleFragmentIsDroppedAfterItsTimeOut) {
  BoxEngine box;
  const Bytes link = LinkRequest();
  // Four bytes at time 0 are kept as a partial request.
  box.Feed(Link::kSerial, Bytes(link.begin(), link.begin() + 4), 0);
  // The rest arrives a second later: the box has given up on the first half by then.
  EXPECT_TRUE(box.Feed(Link::kSerial, Bytes(link.begin() + 4, link.end()), 1'000'000).empty());
  // A whole link request 10 µs later is still answered, so the orphaned tail does not block the
  // next request from being found.
  EXPECT_EQ(Hex(Concat(box.Feed(Link::kSerial, link, 1'000'010))), "EE CC");
}

TEST(BoxEngineState, WritesAreReadBack) {
  BoxEngine box;
  box.Feed(Link::kSerial, WriteParamRequest(3, 17, 120), 0);
  // -5 travels as the unsigned 0xFFFB and reads back as the signed word -5.
  box.Feed(Link::kSerial, WriteParamRequest(1, 74, static_cast<std::uint16_t>(-5)), 0);
  box.Feed(Link::kSerial, WriteParamRequest(1, 75, 99), 0);  // music channel 1 has no word 75
  const Bytes mic = Concat(box.Feed(Link::kSerial, ReadModuleRequest(3), 0));
  // Word 17 starts at payload byte 34, which is index 40 after the 6 header bytes; 120 fits in
  // that low byte.
  EXPECT_EQ(mic[6 + 34], 120);
  EXPECT_EQ(box.Word(1, 74), -5);
  // The write at offset 75 did not grow module 1 past its 75 words.
  EXPECT_EQ(box.GetBlock(1).size(), 75u);

  // The last piece of module 0 carries 21 words: words 75..94 and a zero word that is not stored.
  Block last(21);
  for (int k = 0; k < 21; ++k) last[k] = static_cast<std::int16_t>(500 + k);
  box.Feed(Link::kHid, BlockWriteRequest(0, 75, last), 0);
  EXPECT_EQ(box.Word(0, 75), 500);
  EXPECT_EQ(box.Word(0, 94), 519);
  const auto piece = box.Feed(Link::kHid, ReadModuleRequest(0, 75), 0);
  // 6 header bytes + 40 bytes for 20 words + 1 trailing byte = 47.
  EXPECT_EQ(piece.at(0).bytes.size(), 47u);  // 20 words

  // A 9-byte write with selector 0x04 is read back below as item 4, and the long form with 0x05 as
  // item 5.
  box.Feed(Link::kTcp, Request9(0xB7, 0x1E, 0x04, 1), 0);
  box.Feed(Link::kTcp, RequestLong(0xB7, 0x1E, 0x05, H("C4 A3 31 32")), 0);
  EXPECT_EQ(Hex(Concat(box.Feed(Link::kTcp, ReadItemRequest(4), 0))), "F5 B2 06 B0 1E 04 01 00 C8");
  EXPECT_EQ(Hex(Concat(box.Feed(Link::kTcp, ReadItemRequest(5), 0))), "F5 B2 08 B0 1E 05 C4 A3 31 32 92");
}

TEST(BoxEngineState, RecallsLoadTheStoredSets) {
  BoxEngine box;
  ModuleSet set = box.State().blocks;
  // Word 5 of module 7 and word 0 of hidden module 23 mark the stored set, so the checks can tell
  // it from the zeroed live memory.
  set[7][5] = 42;
  set[23][0] = 11;
  box.SetStoredSet(4, set);
  // Hidden modules hold 26 words each: their 59-byte frames minus 7 framing bytes.
  std::array<Block, kHiddenModules> hidden{Block(26, 1), Block(26, 2), Block(26, 3)};
  box.SetStoredHiddenSet(9, hidden);

  box.Feed(Link::kSerial, Request9(0xB7, 0x1E, 0x02, 4), 0);
  // Word 5's low byte sits at payload offset 10.
  EXPECT_EQ(Concat(box.Feed(Link::kSerial, ReadModuleRequest(7), 0))[6 + 10], 42);
  EXPECT_EQ(box.Word(23, 0), 11);
  // Recalling with value 4 also sets item 2 to 4.
  EXPECT_EQ(box.Item(2), 4);

  // A live word is set before the hidden recall, to show that the recall leaves it alone.
  box.SetWord(0, 0, 77);
  box.Feed(Link::kHid, Request9(0xB7, 0x1E, 0x22, 9), 0);
  // Word 25 is the last word of the first hidden block.
  EXPECT_EQ(box.Word(22, 25), 1);
  EXPECT_EQ(box.Word(24, 0), 3);
  EXPECT_EQ(box.Word(0, 0), 77);  // a hidden recall leaves the other modules alone
  EXPECT_EQ(box.Item(34), 9);
}

TEST(BoxEngineState, SavingAModeStoresItsNameAndSettings) {
  BoxEngine box;
  box.SetWord(5, 3, 33);
  // Lead bytes {2, 0}, then the 20-byte name: the recall of 2 below gets these settings back.
  Bytes data = {2, 0};
  const Name name = NameField("\xC1\xF7\xD0\xD0");  // 流行
  data.insert(data.end(), name.begin(), name.end());
  box.Feed(Link::kTcp, RequestLong(0xB7, 0x1E, 0x01, data), 0);
  // Clearing the live word after the save shows that the recall restores it from the stored set
  // and not from live memory.
  box.SetWord(5, 3, 0);
  box.Feed(Link::kTcp, Request9(0xB7, 0x1E, 0x02, 2), 0);
  EXPECT_EQ(box.Word(5, 3), 33);
  EXPECT_EQ(box.Item(1), 2);

  // Names come back in request order, each in its own answer.
  box.Feed(Link::kTcp, ReadNameRequest(0, 1), 0);
  const Bytes answer = Concat(box.Feed(Link::kTcp, ReadNameRequest(0, 2), 0));
  // The saved name lands at index 2 of the first list.
  EXPECT_EQ(Hex(Bytes(answer.begin() + 6, answer.end() - 1)), Hex(Bytes(name.begin(), name.end())));
  EXPECT_EQ(Hex(Concat(box.Feed(Link::kTcp, ReadItemRequest(1), 0))), "F5 B2 06 B0 1E 01 02 00 C6");
}

TEST(BoxEngineState, LinkAndUnlinkSetTheLinkedFlag) {
  BoxEngine box;
  EXPECT_FALSE(box.Linked());
  // Both requests here go over USB HID; the flag is a single field of BoxState.
  box.Feed(Link::kHid, LinkRequest(), 0);
  EXPECT_TRUE(box.Linked());
  box.Feed(Link::kHid, UnlinkRequest(), 0);
  EXPECT_FALSE(box.Linked());
}

TEST(BoxEnginePolicy, ShortAnswersLatencyAndSilenceArePerLink) {
  BoxEngine box;
  LinkPolicy hid;
  hid.linkAnswer = kAnswerDD;
  hid.writeAnswer = kAckCC;
  hid.latencyMicros = 5000;
  box.SetPolicy(Link::kHid, hid);
  LinkPolicy serial;
  serial.silent = true;
  box.SetPolicy(Link::kSerial, serial);

  auto out = box.Feed(Link::kHid, LinkRequest(), 100);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(Hex(out[0].bytes), "EE DD");
  // The 5000 µs latency is added to the feed time of 100.
  EXPECT_EQ(out[0].dueMicros, 5100u);
  EXPECT_EQ(Hex(Concat(box.Feed(Link::kHid, WriteParamRequest(2, 1, 1), 0))), "EE CC");
  // TCP keeps the default policy while USB HID has its own.
  EXPECT_EQ(Hex(Concat(box.Feed(Link::kTcp, LinkRequest(), 0))), "EE CC");

  EXPECT_TRUE(box.Feed(Link::kSerial, WriteParamRequest(2, 1, 4), 0).empty());
  EXPECT_EQ(box.Word(2, 1), 4);  // a silent box still takes the write
}

// A box that stopped takes nothing in on its link; the others go on.
TEST(BoxEnginePolicy, ADeafLinkTakesNoRequestIn) {
  BoxEngine box;
  LinkPolicy deaf;
  deaf.deaf = true;
  box.SetPolicy(Link::kTcp, deaf);
  EXPECT_TRUE(box.Feed(Link::kTcp, WriteParamRequest(2, 1, 4), 0).empty());
  EXPECT_EQ(box.Word(2, 1), 0);
  // A deaf link logs nothing, not even an invalid entry.
  EXPECT_TRUE(box.Log().empty());
  EXPECT_EQ(Hex(Concat(box.Feed(Link::kSerial, WriteParamRequest(2, 1, 5), 0))), "EE BB");
  EXPECT_EQ(box.Word(2, 1), 5);
}

// A jittery, lossy link: every answer comes within the jitter around the latency, never before the
// one before it; about one request in N is taken as damaged (logged invalid, not applied, not
// answered); the same seed gives the same run.
TEST(BoxEnginePolicy, JitterKeepsAnswersInOrderAndLossesIgnoreRequests) {
  struct Case {
    std::uint64_t jitter;
    int loseOneIn;
  } cases[] = {{0, 0}, {300'000, 0}, {700'000, 20}, {700'000, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.jitter) + " us, 1 in " + std::to_string(c.loseOneIn));
    // Each call builds a fresh engine with seed 3, so the two runs compared at the end must match
    // exactly.
    auto run = [&] {
      BoxEngine box;
      box.SetPolicy(
          Link::kTcp,
          LinkPolicy{
              .latencyMicros = 1'500'000, .jitterMicros = c.jitter, .loseOneIn = c.loseOneIn, .seed = 3});
      std::vector<std::uint64_t> due;
      int lost = 0;
      for (int i = 0; i < 400; ++i) {
        // Requests come 100 ms apart, far shorter than the 1.5 s latency, so many answers are in
        // flight at once.
        const std::uint64_t now = 100'000ull * static_cast<std::uint64_t>(i);
        const auto out = box.Feed(Link::kTcp, WriteParamRequest(2, 1, static_cast<std::uint16_t>(i)), now);
        if (out.empty()) {
          ++lost;
          // Each request writes its own index, so a lost one leaves an earlier value behind.
          EXPECT_NE(box.Word(2, 1), static_cast<std::int16_t>(i)) << "a lost request was applied";
          continue;
        }
        // The lower bound is latency minus jitter, written with the jitter on the left so the
        // unsigned sum cannot underflow.
        EXPECT_GE(out[0].dueMicros + c.jitter, now + 1'500'000);
        // The upper bound is checked only when this answer is later than the one before; an answer
        // held back behind its predecessor may end up later than latency plus jitter.
        if (due.empty() || out[0].dueMicros > due.back()) {
          EXPECT_LE(out[0].dueMicros, now + 1'500'000 + c.jitter);
        }
        if (!due.empty()) {
          EXPECT_GE(out[0].dueMicros, due.back()) << "answers out of order";
        }
        due.push_back(out[0].dueMicros);
      }
      // Every lost request, and only those, shows up as kInvalid.
      EXPECT_EQ(box.LogOf(RequestKind::kInvalid).size(), static_cast<size_t>(lost));
      if (c.loseOneIn == 0) {
        EXPECT_EQ(lost, 0);
      } else {
        // Within a factor of three of 400/loseOneIn: for 1 in 20, strictly between 6 and 60.
        EXPECT_TRUE(lost > 400 / c.loseOneIn / 3 && lost < 3 * 400 / c.loseOneIn) << lost;
      }
      if (c.jitter > 0) {
        // Without jitter every gap equals the 100 ms spacing, so with jitter on at least one gap
        // must differ.
        EXPECT_NE(std::adjacent_find(due.begin(), due.end(), [](auto a, auto b) { return b - a != 100'000; }),
                  due.end())
            << "no jitter";
      }
      return due;
    };
    EXPECT_EQ(run(), run());
  }
}

TEST(BoxEngineFaults, EachKindShapesTheAnswer) {
  // A reference status answer from an untouched engine.
  const Bytes status = Concat(BoxEngine().Feed(Link::kTcp, StatusRequest(), 0));
  ASSERT_EQ(status.size(), 18u);
  struct Case {
    const char* what;
    Fault fault;
    std::vector<std::size_t> sizes;  // deliveries of the status answer
    Bytes bytes;                     // all of them together
  };
  const Case cases[] = {
      {"drop", Fault::Drop(), {}, {}},
      {"duplicate", Fault::Duplicate(), {36}, Cat(status, status)},
      {"split", Fault::Split({1, 5}), {1, 5, 12}, status},
      {"noise", Fault::Noise({0x00, 0x55}), {20}, Cat({0x00, 0x55}, status)},
      {"unsolicited", Fault::Unsolicited(kAckBB), {2, 18}, Cat(kAckBB, status)},
      {"answer twice", Fault::AnswerTwice(300), {18, 18}, Cat(status, status)},
      {"replace", Fault::Replace(kAnswerAA), {2}, kAnswerAA},
  };
  // Split {1, 5} sends the 18 bytes as 1, 5 and the remaining 12; Duplicate sends 36 bytes in one
  // delivery, while AnswerTwice sends two deliveries of 18.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxEngine box;
    // Copying the const case gives a temporary, so the rvalue-qualified For can be called without
    // changing the table.
    box.AddFault(Link::kTcp, Fault(c.fault).For(RequestKind::kReadStatus));
    const auto out = box.Feed(Link::kTcp, StatusRequest(), 0);
    std::vector<std::size_t> sizes;
    for (const auto& d : out) sizes.push_back(d.bytes.size());
    EXPECT_EQ(sizes, c.sizes);
    EXPECT_EQ(Hex(Concat(out)), Hex(c.bytes));
    // Faults apply once by default and only to matching requests.
    EXPECT_EQ(Hex(Concat(box.Feed(Link::kTcp, StatusRequest(), 0))), Hex(status));
  }
}

TEST(BoxEngineFaults, JoinHoldsAnAnswerUntilTheNext) {
  BoxEngine box;
  box.AddFault(Link::kSerial, Fault::Join().For(RequestKind::kLinkRequest));
  // The held answer produces no delivery yet.
  EXPECT_TRUE(box.Feed(Link::kSerial, LinkRequest(), 0).empty());
  const auto out = box.Feed(Link::kSerial, ReadItemRequest(3), 0);
  ASSERT_EQ(out.size(), 1u);
  // The held link answer goes out in front of the item 3 answer, in a single delivery.
  EXPECT_EQ(Hex(out[0].bytes), "EE CC F5 B2 06 B0 1E 03 00 00 C6");
}

// Both faults match every answer. Module 0's 197-byte frame goes out as 100 bytes at the 1000 µs
// latency and 97 bytes at 1250, then all of it again 10'000 µs later, so the last chunk is due at
// 11'250.
TEST(BoxEngineFaults, SplitChunksAndRepeatsFollowTheirGaps) {
  BoxEngine box;
  box.SetPolicy(Link::kTcp, {.latencyMicros = 1000});
  box.AddFault(Link::kTcp, Fault::Split({100}, 250));
  box.AddFault(Link::kTcp, Fault::AnswerTwice(10'000));
  const auto out = box.Feed(Link::kTcp, ReadModuleRequest(0), 0);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].dueMicros, 1000u);
  EXPECT_EQ(out[1].dueMicros, 1250u);
  EXPECT_EQ(out[1].bytes.size(), 97u);
  EXPECT_EQ(out[3].dueMicros, 11'250u);
}

TEST(BoxEngineFaults, SkipAndCountSelectWhichAnswers) {
  BoxEngine box;
  // The first link answer passes, the next two are dropped and the rest go through.
  box.AddFault(Link::kHid, Fault::Drop().For(RequestKind::kLinkRequest).After(1).Times(2));
  std::vector<bool> answered;
  for (int i = 0; i < 5; ++i) answered.push_back(!box.Feed(Link::kHid, LinkRequest(), 0).empty());
  EXPECT_EQ(answered, (std::vector<bool>{true, false, false, true, true}));

  // Every third matching answer, for as long as the link runs.
  BoxEngine lossy;
  // Answers 3 and 6 of 7 are lost.
  lossy.AddFault(Link::kTcp, Fault::Drop().Every(3).Always());
  answered.clear();
  for (int i = 0; i < 7; ++i) answered.push_back(!lossy.Feed(Link::kTcp, LinkRequest(), 0).empty());
  EXPECT_EQ(answered, (std::vector<bool>{true, true, false, true, true, false, true}));
}

TEST(BoxEngineHid, ReportsCarryOneRequestAndAnswersFitReports) {
  BoxEngine box;
  Bytes report = LinkRequest();
  // The request padded with zeros to a full 64-byte output report; the padding must be ignored.
  report.resize(64, 0);
  EXPECT_EQ(Hex(Concat(box.Feed(Link::kHid, report, 0))), "EE CC");
  // A joined pair longer than a report goes out in two reports.
  box.AddFault(Link::kHid, Fault::Join().For(RequestKind::kReadModule));
  // Module 8 has 71 words, so pieces 0 and 25 are full 57-byte frames, and the first is held by
  // Join.
  box.Feed(Link::kHid, ReadModuleRequest(8, 0), 0);
  const auto out = box.Feed(Link::kHid, ReadModuleRequest(8, 25), 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].bytes.size(), 64u);
  // Together 114 bytes: one full 64-byte report plus the 50 left over.
  EXPECT_EQ(out[1].bytes.size(), 2u * 57 - 64);
  // A report that does not start with a request is logged and ignored.
  EXPECT_TRUE(box.Feed(Link::kHid, Bytes(64, 0), 0).empty());
  EXPECT_EQ(box.Log().back().kind, RequestKind::kInvalid);
}

TEST(BoxEngineLog, RecordsEveryRequestWithItsLinkKindAndTime) {
  BoxEngine box;
  box.Feed(Link::kTcp, LinkRequest(), 10);
  box.Feed(Link::kHid, ReadModuleRequest(4, 100), 20);
  box.Feed(Link::kSerial, ReadItemRequest(34), 30);
  const auto log = box.Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].link, Link::kTcp);
  EXPECT_EQ(log[0].kind, RequestKind::kLinkRequest);
  EXPECT_EQ(log[1].kind, RequestKind::kReadModule);
  // The log keeps the raw request bytes as fed.
  EXPECT_EQ(Hex(log[1].bytes), "F5 C0 06 B0 1E 10 04 64 3B");
  // micros is the time passed to Feed, not a clock reading.
  EXPECT_EQ(log[2].micros, 30u);
  EXPECT_EQ(log[2].kind, RequestKind::kReadItem);
  box.ClearLog();
  EXPECT_TRUE(box.Log().empty());
}

}  // namespace
}  // namespace boxsim

namespace boxsim {
namespace {

// The requests of a read-back after the hand-over, in the order the editor queues them.
std::vector<Bytes> ReadBack(bool hid) {
  // Serial and TCP read each module whole; USB HID reads it piece by piece at PieceOffsets. Then
  // come the 16 first-list names, items 1-4, 20, 21 and 5, the 16 hidden names and items 33 and
  // 34.
  std::vector<Bytes> r;
  for (int m = 0; m < kModuleCount; ++m) {
    if (!hid) {
      r.push_back(ReadModuleRequest(m));
      continue;
    }
    for (int offset : PieceOffsets(m)) r.push_back(ReadModuleRequest(m, offset));
  }
  for (int i = 0; i < kModeCount; ++i) r.push_back(ReadNameRequest(0, i));
  for (int item : {1, 2, 3, 4, 20, 21, 5}) r.push_back(ReadItemRequest(item));
  for (int i = 0; i < kModeCount; ++i) r.push_back(ReadNameRequest(1, i));
  for (int item : {33, 34}) r.push_back(ReadItemRequest(item));
  return r;
}

TEST(BoxEngineSequences, ReadBackAnswersOneFrameEachInRequestOrder) {
  // Serial and TCP decoders know an answer by its total alone.
  std::vector<std::size_t> want = {197, 157, 69, 237, 237, 105, 105, 99};
  want.insert(want.end(), 12, 149);
  for (std::size_t t : {71, 93, 59, 59, 59, 29}) want.push_back(t);
  want.insert(want.end(), 16, 27);
  for (std::size_t t : {9, 9, 9, 9, 9, 9, 11}) want.push_back(t);
  want.insert(want.end(), 16, 27);
  want.insert(want.end(), 2, 9);

  BoxEngine box;
  // The hidden name at index 15 is the last 27-byte answer of the sequence, so lastName ends up
  // holding it.
  box.SetName(1, 15, "last");
  std::vector<std::size_t> totals;
  Bytes lastName;
  for (const Bytes& request : ReadBack(false)) {
    const Bytes answer = Concat(box.Feed(Link::kSerial, request, 0));
    totals.push_back(answer.size());
    if (answer.size() == 27) lastName = answer;
  }
  EXPECT_EQ(totals, want);
  EXPECT_EQ(lastName[5], 0x20);
  // The name text starts right after the 6-byte header, as given and without transcoding.
  EXPECT_EQ(std::string(lastName.begin() + 6, lastName.begin() + 10), "last");

  // Over USB HID: 73 pieces, then the same names and items, each answer one report.
  const auto hid = ReadBack(true);
  // 73 pieces + 16 names + 7 items + 16 hidden names + 2 items.
  EXPECT_EQ(hid.size(), 73u + 16 + 7 + 16 + 2);
  for (const Bytes& request : hid) {
    const auto out = box.Feed(Link::kHid, request, 0);
    ASSERT_EQ(out.size(), 1u) << Hex(request);
    EXPECT_EQ(out[0].bytes[1], 0xC0);
    EXPECT_TRUE(FrameIsValid(out[0].bytes));
  }
}

TEST(BoxEngineSequences, WriteAllThenVolumesReadReturnsWhatWasWritten) {
  BoxEngine box;
  // Over USB HID, as the editor cuts the blocks: 25-word pieces, the last with its padding.
  for (int m = 0; m < kModuleCount; ++m) {
    Block image(ModuleWords(m));
    // m + 3k keeps every word distinct within a module and shifts it between modules.
    for (std::size_t k = 0; k < image.size(); ++k) image[k] = static_cast<std::int16_t>(m + 3 * k);
    const bool hidden = m >= 22 && m <= 24;
    const auto offsets = PieceOffsets(m);
    for (std::size_t p = 0; p < offsets.size(); ++p) {
      const std::size_t from = offsets[p];
      const bool last = p + 1 == offsets.size();
      // A last piece carries the remaining words plus one zero word: module 0 from offset 75 gives
      // 95 - 75 + 1 = 21, as in the write test above.
      std::size_t count = last ? image.size() - std::min(image.size(), from) + 1 : 25;
      // Hidden modules send their last piece as 8 words and module 25 its single piece as 12,
      // padded with zeros past the image.
      if (hidden && last) count = 8;
      if (m == 25) count = 12;
      Block words(count, 0);
      for (std::size_t k = 0; k < count && from + k < image.size(); ++k) words[k] = image[from + k];
      const Bytes request = BlockWriteRequest(m, static_cast<int>(from), words);
      // Each piece request must fit into one 64-byte output report.
      ASSERT_LE(request.size(), 59u);
      ASSERT_EQ(Hex(Concat(box.Feed(Link::kHid, request, 0))), "EE BB");
    }
    // The block equals the image exactly, so the padding words were not stored.
    EXPECT_EQ(box.GetBlock(m), image) << "module " << m;
  }
  const Bytes volumes = Concat(box.Feed(Link::kSerial, ReadModuleRequest(25), 0));
  EXPECT_EQ(volumes.size(), 29u);
  // Word 10 of module 25 is 25 + 3 * 10 = 55; its low byte is at payload offset 20.
  EXPECT_EQ(volumes[6 + 20], 25 + 30);
}

}  // namespace
}  // namespace boxsim
