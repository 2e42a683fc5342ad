#include "pages/slopelist.h"

#include <algorithm>
#include <iterator>

#include "controls/comboxbtn.h"
#include "model/filter.h"
#include "pages/pagecolors.h"
#include "pages/valueformat.h"

namespace zorbel::pages {

namespace {
constexpr const char* kSlopeNames[kCrossoverTypeCount] = {
    "Bypass",      "6dB 1st Order",    "12dB Bessel",    "12dB Butterworth", "12dB Link-Riley",
    "18dB Bessel", "18dB Butterworth", "24dB Bessel",    "24dB Butterworth", "24dB Link-Riley",
    "36dB Bessel", "36dB Butterworth", "36dB Link-Riley"};
}  // namespace

// Slope selector faces by width, widest first; the last one fits any template. The slope names
// are long: a selector takes the widest face its template has room for.
struct SlopeFace {
  UINT id;
  int width;
};
constexpr SlopeFace kSlopeFaces[] = {{294, 114}, {295, 94}, {195, 70}};

void SetupSlopeList(CComboxBtn& list, CWnd* page, UINT notifyId) {
  CRect room;
  list.GetClientRect(&room);
  const SlopeFace* face = &kSlopeFaces[std::size(kSlopeFaces) - 1];
  for (const SlopeFace& f : kSlopeFaces)
    if (f.width <= room.Width()) {
      face = &f;
      break;
    }
  list.SetBitmaps(face->id, face->id);
  list.CreateDropList(page, notifyId);
  list.SetTextColors(kValueText, kValueText);
  list.ResetContent();
  list.SetWindowText(kSlopeNames[0]);
  for (const char* name : kSlopeNames) list.AddString(name);
  list.SetDropWidth(std::max(120, face->width));
  list.SetListFocusOnHover(TRUE);
}

void ShowSlopeType(CComboxBtn& list, int type) {
  if (type >= 0 && type < kCrossoverTypeCount)
    list.SetCurSel(type);
  else
    list.SetWindowText(kNoValueText);
}

}  // namespace zorbel::pages
