// Driving a page's controls the way they report to the page: a slider notice after its position
// moved, a plain WM_COMMAND after a spin's value changed.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "controls/bitmapslider.h"
#include "controls/numspin.h"
#include "link/senddata.h"
#include "model/audiodata.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/input.h"
#include "platform/ui/wnd.h"

namespace pagetest {

// What a write packet carries.
struct Packet {
  int module = -1, param = -1, value = -1;
  bool operator==(const Packet&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Packet& p) {
  return os << "{module " << p.module << ", param " << p.param << ", value " << p.value << "}";
}

// Every packet the changed-parameter scan gives now, in order.
inline std::vector<Packet> ScanPackets(CAudioData& doc) {
  std::vector<Packet> out;
  while (std::unique_ptr<CSendData> d{doc.ScanChangedParameter()}) {
    const BYTE* b = d->GetBytes();
    out.push_back({b[4], b[5], b[6] | (b[7] << 8)});
  }
  return out;
}

template <class T>
T* Ctl(CWnd& page, UINT id) {
  return static_cast<T*>(page.GetDlgItem(static_cast<int>(id)));
}
inline void MoveSlider(CWnd& page, UINT id, int pos) {
  Ctl<CBitmapSlider>(page, id)->SetPos(pos);
  page.SendMessage(WM_SLIDER_MOVED, id, pos);
}
inline void Spin(CWnd& page, UINT id, int pos) {
  Ctl<CNumSpin>(page, id)->SetPos(pos);
  page.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}
inline CString Text(CWnd& page, UINT id) {
  CString s;
  page.GetDlgItem(static_cast<int>(id))->GetWindowText(s);
  return s;
}

// Types `text` over the whole content of `edit` and presses Enter, as a user does.
inline void TypeAndEnter(CEdit* edit, const std::string& text) {
  edit->SetFocus();
  edit->SetSel(0, -1);
  for (char c : text) zorbel::ui::Char(static_cast<UINT>(c));
  zorbel::ui::Key(VK_RETURN, true);
  zorbel::ui::Key(VK_RETURN, false);
  zorbel::headless::RunUntilIdle();
}

}  // namespace pagetest
