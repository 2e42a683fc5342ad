/*
 * Checks CString: Format follows printf rules whatever the C numeric locale is, Left and Right
 * clamp to the string, Find and ReverseFind give indexes or -1, and ReleaseBuffer takes the length
 * from the first NUL.
 */
#include "platform/core/cstring.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(CStringFormat, UsesPrintfSemantics) {
  struct Case {
    const char* expected;
    CString actual;
  };
  // Forwards any arguments to Format so each case fits in one expression.
  auto fmt = [](const char* f, auto... args) {
    CString s;
    s.Format(f, args...);
    return s;
  };
  const Case cases[] = {
      {"-3.5", fmt("%.1f", -3.5)},
      {"0.25", fmt("%0.2f", 0.25)},
      {"120", fmt("%d", 120)},
      {"Gain:0.0", fmt("Gain:%.1f", 0.0)},
      {"mode 流行", fmt("mode %s", "流行")},
      {"00ab", fmt("%04hx", 0xab)},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.expected, c.actual);
}

TEST(CStringFormat, IgnoresTheProcessLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because the pointer setlocale returns can be overwritten by the next
  // setlocale call.
  std::string saved = old ? old : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
  CString s;
  s.Format("%.1f", 2.5);
  // The locale is restored before the check, so a failure does not leave it German for later
  // tests.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_STREQ("2.5", s);
}

TEST(CStringSlicing, ClampsToTheString) {
  const CString s("Mode\\a.zbdat");
  EXPECT_STREQ("Mode", s.Left(4));
  EXPECT_STREQ("zbdat", s.Right(5));
  EXPECT_STREQ(s, s.Left(99));
  EXPECT_STREQ(s, s.Right(99));
  EXPECT_EQ(4, s.Find('\\'));
  EXPECT_EQ(6, s.ReverseFind('.'));
  EXPECT_EQ(-1, s.Find("xyz"));
}

TEST(CStringBuffer, ReleaseCutsAtTheFirstNul) {
  CString s;
  char* p = s.GetBuffer(20);
  std::snprintf(p, 21, "COM3");
  // Without a length argument, ReleaseBuffer ends the string at the first NUL: "COM3" gives 4.
  s.ReleaseBuffer();
  EXPECT_EQ(4, s.GetLength());
  EXPECT_TRUE(s == "COM3");
}
