// The text table's items that the program formats with printf arguments: each holds, in both
// languages, the conversions its callers pass and in their order, so no message reads an argument
// of another type when it shows (a %s given a number crashes the program). Every other item holds
// none, so an item that becomes a format is listed here with what its caller passes.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/zorbel.h"
#include "model/datadefine.h"

namespace {

// What the callers pass, argument by argument: s a string, d an int.
struct Format {
  int group, item;
  const char* passed;
};
constexpr Format kFormats[] = {
    {13, 32, "s"},   // the write-all stopped: why
    {13, 33, "s"},   // the modules the box confirmed
    {13, 35, "s"},   // the mode recall stopped: why
    {13, 36, "s"},   // the modules read back
    {13, 38, "s"},   // the mode save stopped: why
    {13, 40, "s"},   // the modules sent, not confirmed
    {13, 43, "ds"},  // how many edits were not sent, and on which pages
    {13, 44, "ds"},  // how many edits were sent, not confirmed, and on which pages
    {13, 49, "dd"},  // the first module the box did not confirm, of how many
};

// The arguments a printf format reads, one letter each: s a string, d an int (also a * width or
// precision), the conversion's own letter for any other; "?" for a conversion cut off at the end.
std::string Conversions(const char* format) {
  std::string out;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && std::string("-+ #0").find(*p) != std::string::npos) ++p;
    for (; *p && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == '*'); ++p)
      if (*p == '*') out += 'd';
    while (*p && std::string("hlLqjzt").find(*p) != std::string::npos) ++p;
    if (!*p) return out + "?";
    out += *p == 'i' ? 'd' : *p;
  }
  return out;
}

TEST(TextFormats, TheConversionsAreReadAsPrintfReadsThem) {
  const struct {
    const char* format;
    const char* read;
  } cases[] = {{"no argument", ""}, {"100%% sure", ""},     {"%s of %d", "sd"}, {"%-5.2s|%i", "sd"},
               {"%*d", "dd"},       {"%ld and %llu", "du"}, {"cut %", "?"},     {"%5", "?"}};
  for (const auto& c : cases) EXPECT_EQ(Conversions(c.format), c.read) << c.format;
}

TEST(TextFormats, EveryFormattedItemTakesWhatItsCallersPassInBothLanguages) {
  CZorbelApp::LoadTexts(FALSE);
  for (int g = 0; g < kUITextGroups; ++g)
    for (int i = 0; i < kUITextItems; ++i) {
      std::string passed;
      for (const Format& f : kFormats)
        if (f.group == g && f.item == i) passed = f.passed;
      EXPECT_EQ(Conversions(g_UITextChinese[g][i]), passed) << "Chinese " << g << "." << i;
      EXPECT_EQ(Conversions(g_UITextEnglish[g][i]), passed) << "English " << g << "." << i;
    }
}

}  // namespace
