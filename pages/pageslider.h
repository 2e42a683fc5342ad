// The pages' bitmap sliders: the four bitmaps of a skin and the one way a page sets a slider up.
#pragma once

#include "controls/bitmapslider.h"
#include "platform/core/types.h"

// Channel and thumb bitmaps of a slider (normal, active).
struct SliderSkin {
  UINT channel, channelActive, thumb, thumbActive;
};

namespace zorbel::pages {

// The box's volume scale, 0 to this, on every volume slider.
inline constexpr int kVolumeTop = 84;

// The skin's channel and thumb, each masked by its bitmap's first pixel.
void SetSliderSkin(CBitmapSlider& slider, const SliderSkin& skin);
// The skin, no margins, horizontal, 0 to `maximum` and at `position`.
void SetupPageSlider(CBitmapSlider& slider, const SliderSkin& skin, int maximum, int position);

}  // namespace zorbel::pages
