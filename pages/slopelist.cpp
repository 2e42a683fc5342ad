#include "pages/slopelist.h"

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

void SetupSlopeList(CComboxBtn& list, CWnd* page, UINT notifyId) {
  list.SetBitmaps(195, 196);
  list.CreateDropList(page, notifyId);
  list.SetTextColors(kValueText, kValueText);
  list.ResetContent();
  list.SetWindowText(kSlopeNames[0]);
  for (const char* name : kSlopeNames) list.AddString(name);
  list.SetDropWidth(120);
  list.SetListFocusOnHover(TRUE);
}

void ShowSlopeType(CComboxBtn& list, int type) {
  if (type >= 0 && type < kCrossoverTypeCount)
    list.SetCurSel(type);
  else
    list.SetWindowText(kNoValueText);
}

}  // namespace zorbel::pages
