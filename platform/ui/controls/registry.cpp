// The class names dialog templates use, bound to the control classes of this folder.
#include <mutex>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/combobox.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/ipaddressctrl.h"
#include "platform/ui/controls/listbox.h"
#include "platform/ui/controls/listctrl.h"
#include "platform/ui/controls/progressctrl.h"
#include "platform/ui/controls/spinbuttonctrl.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/window.h"
#include "platform/ui/wndclass.h"

namespace zorbel::controls {
namespace {

// This is the factory for each control type. Register stores its address so that a window of that
// class name is built as the matching CWnd subclass.
template <class T>
CWnd* Make() {
  return new T;
}

// The cursor comes from the system set because the instance is null. The class style stays zero
// unless a caller gives one.
void Register(LPCTSTR name, CWnd* (*create)(), LPCTSTR cursor = IDC_ARROW, UINT classStyle = 0) {
  WindowClassInfo info;
  info.style = classStyle;
  info.cursor = LoadCursor(nullptr, cursor);
  info.create = create;
  zorbel::ui::RegisterWindowClass(name, info);
}

}  // namespace

void RegisterStandardControls() {
  static std::once_flag once;
  // call_once keeps the names from being registered twice, even when several threads or files call
  // this.
  std::call_once(once, [] {
    Register("Static", &Make<CStatic>);
    Register("Button", &Make<CButton>);
    Register("msctls_progress32", &Make<CProgressCtrl>);
    Register("Edit", &Make<CEdit>, IDC_IBEAM);
    Register("msctls_updown32", &Make<CSpinButtonCtrl>);
    Register("ListBox", &Make<CListBox>);
    Register("ComboBox", &Make<CComboBox>);
    // Only the list view is given CS_DBLCLKS, so that it can report double-clicks such as
    // NM_RDBLCLK.
    Register("SysListView32", &Make<CListCtrl>, IDC_ARROW, CS_DBLCLKS);
    Register("SysHeader32", &Make<CHeaderCtrl>);
    Register("SysIPAddress32", &Make<CIPAddressCtrl>, IDC_IBEAM);
  });
}

}  // namespace zorbel::controls
