/*
 * Checks NumbersAreFree, which accepts a list of message numbers only when none repeats and none
 * is a system number below WM_USER, kReflectBase itself or the registered number 0xC000; the
 * program's own list kAll must pass.
 */
#include "model/appmessages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using zorbel::appmessages::NumbersAreFree;

TEST(AppMessages, RegistryRefusesSharedAndReservedNumbers) {
  struct Case {
    const char* name;
    std::vector<UINT> numbers;
    bool free;
  };
  const Case cases[] = {
      {"distinct private numbers", {0x590, 0x591, 0x28D1, WM_APP + 0x107}, true},
      {"two messages with one number", {0x590, 0x593, 0x5A7, 0x593}, false},
      {"a system message", {0x590, WM_USER - 1}, false},
      {"the first reflected notice", {zorbel::kReflectBase}, false},
      {"the last number before the reflected notices", {zorbel::kReflectBase - 1}, true},
      {"a registered message", {0xC000}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(NumbersAreFree(c.numbers), c.free) << c.name;
  EXPECT_TRUE(NumbersAreFree(zorbel::appmessages::kAll));
}

}  // namespace
