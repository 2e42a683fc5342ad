// The image's fixed-width text fields (GBK bytes) read into and written from strings.
#include "model/textfield.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/ui/backend/headless/headless.h"

namespace {

TEST(TextField, ReadingStopsAtTheFirstZeroAndKeepsTrailingSpaces) {
  const char abzc[4] = {'A', 'B', '\0', 'C'};
  EXPECT_EQ(CharsToString(abzc, 4), "AB");
  const char full[4] = {'1', '2', '3', '4'};  // no terminator inside the field
  EXPECT_EQ(CharsToString(full, 4), "1234");
  // A length of 2 reads only the first two bytes, even when no zero lies within them.
  EXPECT_EQ(CharsToString(full, 2), "12");
  // "模式" in GBK, then spaces.
  const char gbk[6] = {'\xC4', '\xA3', '\xCA', '\xBD', ' ', ' '};
  // The GBK bytes come back as UTF-8 text, and both trailing spaces stay.
  EXPECT_EQ(CharsToString(gbk, 6), "模式  ");
}

TEST(TextField, WritingPadsWithSpacesAndWritesNoZero) {
  // The headless environment records message boxes, so a successful write can be checked to show
  // none.
  zorbel::headless::TestEnvironment env;
  char field[21];
  std::memset(field, 'x', sizeof field);
  ASSERT_TRUE(StringToFixedChars(field, 20, ""));
  EXPECT_EQ(std::string(field, 20), std::string(20, ' '));
  // Byte 20 lies past the 20-byte field, so its unchanged 'x' shows that the writer adds no
  // terminator.
  EXPECT_EQ(field[20], 'x');

  ASSERT_TRUE(StringToFixedChars(field, 20, "模式1"));
  // Two Chinese characters take four GBK bytes, so "1" lands at byte 4 and 15 spaces fill the
  // field to 20.
  EXPECT_EQ(std::string(field, 20), std::string("\xC4\xA3\xCA\xBD"
                                                "1") +
                                        std::string(15, ' '));
  EXPECT_EQ(CharsToString(field, 20), "模式1" + std::string(15, ' '));

  char code[4];
  // Text exactly as long as the field fits, with no byte left for a terminator.
  ASSERT_TRUE(StringToFixedChars(code, 4, "1234"));
  EXPECT_EQ(std::string(code, 4), "1234");
  EXPECT_TRUE(env.boxes.Shown().empty());
}

TEST(TextField, TooLongOrUnconvertibleTextIsRefusedAndTheFieldKept) {
  zorbel::headless::TestEnvironment env;
  char field[20];
  std::memset(field, 'k', sizeof field);
  const char* refused[] = {"123456789012345678901",   // 21 characters
                           "一二三四五六七八九十一",  // 11 Chinese characters: 22 GBK bytes
                           "\xF0\x9F\x8E\xA4"};       // no GBK form
  for (const char* text : refused) {
    EXPECT_FALSE(StringToFixedChars(field, 20, text)) << text;
    // A refused write leaves every byte of the field as it was.
    EXPECT_EQ(std::string(field, 20), std::string(20, 'k'));
  }
  const auto shown = env.boxes.Shown();
  // Each refusal shows one message box, three in all.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "char Len error");
}

}  // namespace
