/*
 * Implements the mode chooser shared by the two system settings pages. It fills the selector from
 * its CModeList and mirrors the chosen mode's name into the name box. It enables recall and save
 * only for a valid index and checks a typed name before the page saves it.
 */
#include "pages/settings/modechooser.h"

#include "controls/limitinputedit.h"
#include "model/datadefine.h"
#include "model/paramimage.h"
#include "model/textfield.h"
#include "pages/pagehost.h"
#include "pages/settings/settingspanel.h"
#include "platform/ui/controls/combobox.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/msgbox.h"

namespace zorbel::pages {

void CModeChooser::Setup() {
  m_nameBox.SetTextColor(RGB(0, 0, 0));
  m_nameBox.SetBkColor(kEditEnabledBack);
  m_nameBox.LimitText(kModeNameBytes);
  m_nameBox.SetLimitInGbkBytes();  // the name goes into a 20-byte GBK field of the box
}

void CModeChooser::Offer(BOOL on) {
  m_recall.EnableWindow(on);
  m_save.EnableWindow(on);
}

void CModeChooser::Show(int index) {
  m_modes.Fill(m_selector, index);
  m_nameBox.SetWindowText(m_modes.GetName(index));
  Offer(CModeList::IsValidIndex(index));
}

BOOL CModeChooser::TakeSelection(int& index) {
  const int selection = m_selector.GetCurSel();
  // GetCurSel gives CB_ERR (-1) when nothing is selected, and that fails IsValidIndex.
  if (!CModeList::IsValidIndex(selection)) return FALSE;
  index = selection;
  m_nameBox.SetWindowText(m_modes.GetName(selection));
  Offer(TRUE);
  return TRUE;
}

BOOL CModeChooser::ReadName(int index, CString& name) const {
  m_nameBox.GetWindowText(name);
  // A slot whose name was never read from the box still shows the list's default name, and saving
  // that name unchanged is refused.
  if (!m_modes.IsKnown(index) && name == m_modes.GetName(index)) {
    m_nameBox.GetParent()->MessageBox(g_UIText[13][30], g_UIText[13][29], MB_OK);
    return FALSE;
  }
  // Refused as the slot would refuse it, before anything is asked.
  char checked[kModeNameBytes];
  // The converted bytes are thrown away; only whether the name fits the slot's field is returned.
  return StringToFixedChars(checked, kModeNameBytes, name);
}

BOOL RefuseUnlinked(CWnd& page) {
  if (IsLinked()) return FALSE;
  page.MessageBox(g_UIText[13][2], g_UIText[13][3], MB_OK);
  return TRUE;
}

}  // namespace zorbel::pages
