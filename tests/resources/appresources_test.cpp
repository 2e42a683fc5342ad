// The program's own resources: the strings the start-up and the system menu load, and the icon.
#include "resources/appresources.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/cstring.h"
#include "platform/core/stringtable.h"
#include "platform/gfx/icon.h"

namespace {

class AppResources : public ::testing::Test {
 protected:
  void SetUp() override { zorbel::resources::RegisterAppResources(); }
};

TEST_F(AppResources, TheStringTableHoldsTheStartUpAndAboutTexts) {
  CString s;
  EXPECT_TRUE(s.LoadString(IDS_ABOUTBOX));
  EXPECT_EQ(s, "关于 Zorbel(&A)...");
  EXPECT_TRUE(s.LoadString(IDP_SOCKETS_INIT_FAILED));
  EXPECT_EQ(s, "Windows 通信端口初始化失败。");
  EXPECT_FALSE(s.LoadString(102));
  EXPECT_TRUE(s.IsEmpty());

  // The buffer form cuts to the room given, never inside a character.
  char buf[64];
  EXPECT_EQ(LoadString(nullptr, IDP_SOCKETS_INIT_FAILED, buf, sizeof buf),
            static_cast<int>(std::strlen("Windows 通信端口初始化失败。")));
  char small[12];  // "Windows " is 8 bytes, then 3-byte characters
  EXPECT_EQ(LoadString(nullptr, IDP_SOCKETS_INIT_FAILED, small, sizeof small), 11);
  EXPECT_STREQ(small, "Windows 通");
  char tiny[10];
  EXPECT_EQ(LoadString(nullptr, IDP_SOCKETS_INIT_FAILED, tiny, sizeof tiny), 8);
  EXPECT_STREQ(tiny, "Windows ");
  EXPECT_EQ(LoadString(nullptr, 102, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(LoadString(nullptr, IDS_ABOUTBOX, buf, 0), 0);
}

TEST_F(AppResources, TheIconExistsAndLoads) {
  HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(IDR_MAINFRAME));
  ASSERT_NE(icon, nullptr);
  zorbel::IconImage image;
  ASSERT_TRUE(zorbel::GetIconImage(icon, &image));
  EXPECT_EQ(image.width, 32);
  EXPECT_EQ(image.height, 32);
}

}  // namespace
