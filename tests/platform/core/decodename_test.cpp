// Name bytes that may be UTF-8 or GBK: which reading they get.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/gbk.h"

namespace {

using zorbel::NameReading;

// Each case gives the bytes and the reading the field usually holds; DecodeName must return TRUE
// with the expected text, or FALSE with empty text when neither reading is valid. The first two
// cases show that the same bytes decode the same way whichever reading is usual.
TEST(DecodeName, TakesTheReadingThatLooksLikeAName) {
  struct Case {
    const char* what;
    std::string bytes;
    NameReading usual;
    const char* text;  // null: neither reading is valid
  };
  const Case cases[] = {
      {"GBK that UTF-8 reads as rare Latin letters",
       "\xC4\xA3\xCA\xBD"
       "01",
       NameReading::kUtf8, "模式01"},
      {"the same as a box field",
       "\xC4\xA3\xCA\xBD"
       "01",
       NameReading::kGbk, "模式01"},
      {"UTF-8 Chinese that GBK reads as rarer characters", "模式01", NameReading::kGbk, "模式01"},
      {"GBK only", "\xB2\xE2\xCA\xD4", NameReading::kUtf8, "测试"},
      {"Latin-1 letters stay UTF-8 in file names", "Café", NameReading::kUtf8, "Café"},
      {"Cyrillic stays UTF-8", "Привет", NameReading::kUtf8, "Привет"},
      {"ASCII", "Pop 1 ", NameReading::kGbk, "Pop 1 "},
      {"neither", "x\xFF", NameReading::kUtf8, nullptr},
      {"a GBK character cut at the end", "\xC4\xA3\xCA", NameReading::kGbk, nullptr},
  };
  for (const Case& c : cases) {
    // text starts as "stale", so the empty-string check shows that a failed decode clears it.
    CString text = "stale";
    // The length is passed separately, so bytes past the end of the name are never read.
    const BOOL read = zorbel::DecodeName(c.bytes.data(), static_cast<int>(c.bytes.size()), c.usual, text);
    EXPECT_EQ(read, c.text != nullptr) << c.what;
    EXPECT_EQ(text, c.text ? c.text : "") << c.what;
  }
}

}  // namespace
