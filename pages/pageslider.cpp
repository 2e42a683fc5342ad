/*
 * Applies a skin with both bitmaps masked from their own pixel. A page slider is set up in a fixed
 * order: skin, margins, orientation, range, and the position last, once the range it must fall in
 * is set.
 */
#include "pages/pageslider.h"

namespace zorbel::pages {

void SetSliderSkin(CBitmapSlider& slider, const SliderSkin& skin) {
  slider.SetBitmapChannel(skin.channel, skin.channelActive, FALSE, CBitmapSlider::kMaskFromPixel, 0, 0);
  slider.SetBitmapThumb(skin.thumb, skin.thumbActive, FALSE, CBitmapSlider::kMaskFromPixel, 0, 0);
}

void SetupPageSlider(CBitmapSlider& slider, const SliderSkin& skin, int maximum, int position) {
  SetSliderSkin(slider, skin);
  slider.SetMargin(0, 0, 0, 0);
  slider.SetVertical(FALSE);
  slider.SetRange(0, maximum, FALSE);
  slider.SetPos(position);
}

}  // namespace zorbel::pages
