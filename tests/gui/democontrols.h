// Stand-ins for the standard statics and buttons, enough to show the demo dialog on a display:
// a static draws its text, a button fills its face, draws its text and reports clicks.
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/wnd.h"
#include "tests/gui/demodialog.h"

namespace guitest {

void RegisterDemoControls();

// The demo dialog in the dark palette; counts the clicks of its connect button.
class DemoDialog : public CDialog {
 public:
  DemoDialog() : CDialog(guitest::IDD_DEMO) {}
  int connectClicks = 0;

 protected:
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnPaint();
  afx_msg void OnConnect() { ++connectClicks; }
  DECLARE_MESSAGE_MAP()
};

}  // namespace guitest
