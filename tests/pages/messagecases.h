// A page's message boxes as the user meets them: what the user did, with the link up or not, and
// the text and title the box that opens must show.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/ui/backend/headless/headless.h"
#include "tests/pages/fakepagehost.h"

namespace pagetest {

struct MessageCase {
  const char* what;
  bool linked;
  std::function<void()> act;
  CString text, title;
};

// Runs each case in turn: one box opens, with its text under its title.
inline void ExpectMessages(zorbel::headless::TestEnvironment& env, FakePageHost& host,
                           const std::vector<MessageCase>& cases) {
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.what);
    host.linked = c.linked ? TRUE : FALSE;
    const size_t before = env.boxes.Shown().size();
    c.act();
    const auto shown = env.boxes.Shown();
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(shown.back().text, c.text);
    EXPECT_EQ(shown.back().caption, c.title);
  }
}

}  // namespace pagetest
