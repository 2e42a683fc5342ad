// Every skin bitmap that a window of the program names loads, at a size its control can use.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "controls/skin.h"
#include "platform/gfx/gdiobj.h"

namespace {

using zorbel::controls::BitmapSize;

std::map<UINT, CSize> ListedSizes() {
  std::map<UINT, CSize> sizes;
  std::ifstream in(std::string(ZORBEL_SOURCE_DIR) + "/resources/bitmaps/sizes.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    UINT id = 0;
    int w = 0, h = 0;
    s >> id >> w >> h;
    sizes[id] = CSize(w, h);
  }
  return sizes;
}

CSize Load(UINT id) {
  CBitmap bmp;
  if (!bmp.LoadBitmap(id)) return CSize(0, 0);
  return BitmapSize(bmp);
}

// Every id the windows pass to a slider, button, selector or picture.
constexpr UINT kNamedIds[] = {
    158, 159, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 175, 176, 179, 180, 181, 182, 183, 184,
    187, 188, 189, 190, 192, 193, 194, 195, 196, 197, 198, 201, 202, 203, 204, 205, 206, 208, 211, 212,
    217, 218, 222, 223, 226, 227, 228, 229, 230, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243,
    244, 245, 246, 247, 248, 249, 250, 251, 252, 255, 256, 257, 258, 259, 260, 261, 262, 263, 264, 265,
    266, 267, 268, 270, 272, 273, 275, 277, 278, 279, 280, 281, 282, 290, 291, 292, 293, 294, 295};

TEST(Artwork, EveryNamedBitmapLoadsAtItsListedSize) {
  const std::map<UINT, CSize> listed = ListedSizes();
  for (UINT id : kNamedIds) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(listed.count(id));
    const CSize got = Load(id);
    EXPECT_GT(got.cx, 0);
    EXPECT_EQ(got, listed.at(id));
  }
}

// Sizes fixed by the templates' rectangles (dialog units at 7 x 15 base units).
TEST(Artwork, FacesMatchTheRectanglesTheTemplatesGiveTheirControls) {
  const struct {
    UINT id;
    CSize size;
  } cases[] = {
      {233, CSize(25, 24)},
      {234, CSize(35, 26)},
      {235, CSize(35, 26)},
      {236, CSize(35, 26)},
      {167, CSize(65, 30)},
      {166, CSize(65, 30)},
      {205, CSize(53, 30)},
      {266, CSize(42, 30)},
      {208, CSize(44, 30)},
      {212, CSize(67, 26)},
      {211, CSize(67, 26)},
      {272, CSize(67, 26)},
      {275, CSize(70, 26)},
      {195, CSize(70, 19)},
      {196, CSize(70, 19)},
      // The effect and hidden page buttons end before the child page beside them (at 78 pixels).
      {194, CSize(66, 28)},
      {193, CSize(66, 28)},
      {291, CSize(66, 28)},
      // The slope selectors take their rows' room.
      {294, CSize(114, 19)},
      {295, CSize(94, 19)},
  };
  for (const auto& c : cases) EXPECT_EQ(Load(c.id), c.size) << c.id;
}

// Slider sets as the pages load them: channel, active channel, thumb, active thumb, top margin.
TEST(Artwork, ActiveFacesMatchTheirFacesAndThumbsFitTheirChannels) {
  const struct {
    UINT channel, activeChannel, thumb, activeThumb;
    int topMargin;
  } sets[] = {
      {238, 239, 240, 241, 0}, {230, 229, 240, 241, 0}, {198, 197, 165, 162, 2}, {163, 164, 165, 162, 2},
      {202, 201, 165, 162, 2}, {169, 170, 171, 168, 0}, {267, 268, 171, 168, 0}, {182, 181, 252, 251, 0},
      {184, 183, 252, 251, 0}, {188, 187, 248, 247, 0}, {180, 179, 250, 249, 0}, {176, 175, 246, 245, 0},
      {255, 256, 257, 258, 0}, {259, 260, 261, 262, 6}, {280, 279, 282, 281, 0},
  };
  for (const auto& s : sets) {
    SCOPED_TRACE(s.channel);
    const CSize ch = Load(s.channel), th = Load(s.thumb);
    EXPECT_EQ(Load(s.activeChannel), ch);
    EXPECT_EQ(Load(s.activeThumb), th);
    EXPECT_LE(th.cx, ch.cx);
    EXPECT_LE(th.cy + s.topMargin, ch.cy);
  }
}

}  // namespace
