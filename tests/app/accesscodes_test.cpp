// The code field's three access codes: whole text, case-sensitive, nothing else opens a level.
#include "app/accesscodes.h"

#include <gtest/gtest.h>

namespace {

TEST(AccessCodes, OnlyTheWholeCodeOpensItsLevel) {
  const struct {
    const char* entry;
    int level;
  } cases[] = {
      {"352407", 1},      {"QT714KW2051", 2},  {"STEWARD2067", 3}, {"", 0}, {"35240", 0}, {"3524070", 0},
      {"qt714kw2051", 0}, {" STEWARD2067", 0}, {"steward2067", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(AccessLevelOfCode(c.entry), c.level) << c.entry;
}

}  // namespace
