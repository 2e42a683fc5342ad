/*
 * Tests conversion between UTF-8 and GBK: Utf8ToGbk converts all or nothing and clears its output
 * on failure, GbkLength counts GBK bytes (0 for empty or null text, -1 when there is no GBK form),
 * and GbkToUtf8 never fails, putting the U+FFFD replacement character where bytes do not decode.
 */
#include "platform/core/gbk.h"

#include <gtest/gtest.h>

#include <string>

using zorbel::GbkLength;
using zorbel::GbkToUtf8;
using zorbel::Utf8ToGbk;

namespace {
// The explicit length makes embedded NULs part of the input rather than its end.
CString FromBytes(const std::string& bytes) {
  return GbkToUtf8(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
}
}  // namespace

TEST(Gbk, ChineseNameRoundTripsInTwoBytesPerCharacter) {
  std::string gbk;
  ASSERT_TRUE(Utf8ToGbk("流行", gbk));
  EXPECT_EQ(std::string("\xC1\xF7\xD0\xD0"), gbk);
  EXPECT_EQ(4, GbkLength("流行"));
  EXPECT_EQ("流行", FromBytes(gbk));

  // Ten Chinese characters fill a 20-byte mode name exactly; ASCII stays one byte each.
  EXPECT_EQ(20, GbkLength("一二三四五六七八九十"));
  EXPECT_EQ(7, GbkLength("Mode 1 "));
  EXPECT_EQ(0, GbkLength(""));
  EXPECT_EQ(0, GbkLength(nullptr));
}

TEST(Gbk, FieldsThatDoNotConvertShowReplacementsAndNeverFail) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* expected;
  };
  const Case cases[] = {
      {"cut inside a double-byte character", "\xC1\xF7\xD0", "流\xEF\xBF\xBD"},
      {"lead byte before a byte that cannot follow it", "\xC1 A", "\xEF\xBF\xBD A"},
      {"byte with no meaning",
       "ab\xFF"
       "cd",
       "ab\xEF\xBF\xBD"
       "cd"},
      {"trailing spaces are kept", "Pop  ", "Pop  "},
      {"embedded NUL converts as it stands", std::string("a\0b", 3), nullptr},
  };
  // Cases without expected text check only the length: 3 means the NUL stays in the result instead
  // of cutting it.
  for (const Case& c : cases) {
    const CString s = FromBytes(c.bytes);
    if (c.expected)
      EXPECT_EQ(c.expected, s) << c.what;
    else
      EXPECT_EQ(3, s.GetLength()) << c.what;
  }
  // A null pointer or a negative length gives an empty string.
  EXPECT_EQ("", GbkToUtf8(nullptr, 5));
  EXPECT_EQ("", GbkToUtf8(reinterpret_cast<const BYTE*>("x"), -1));
}

TEST(Gbk, TextWithoutAGbkFormIsRefusedWhole) {
  std::string gbk = "stale";
  EXPECT_FALSE(Utf8ToGbk("ab\xF0\x9F\x98\x80", gbk));  // an emoji
  // A refused conversion leaves gbk empty, not holding its old "stale" value.
  EXPECT_TRUE(gbk.empty());
  EXPECT_FALSE(Utf8ToGbk("\xC3", gbk));  // broken UTF-8
  EXPECT_EQ(-1, GbkLength("\xF0\x9F\x98\x80"));
}
