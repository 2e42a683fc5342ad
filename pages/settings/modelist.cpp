/*
 * Reads and writes the fixed-size name slots through the text field helpers and keeps one known
 * bit per slot. SetName sets that bit only after the name fits its slot. Fill and Question build
 * the "n-name" texts with one-based numbers.
 */
#include "pages/settings/modelist.h"

#include "model/textfield.h"
#include "platform/ui/controls/combobox.h"

namespace zorbel::pages {

CString CModeList::GetName(int index) const {
  if (!IsValidIndex(index)) return CString();
  return CharsToString(reinterpret_cast<const char*>(m_names[index]), kModeNameBytes);
}

BOOL CModeList::SetName(int index, const CString& name) {
  if (!IsValidIndex(index) ||
      !StringToFixedChars(reinterpret_cast<char*>(m_names[index]), kModeNameBytes, name))
    return FALSE;
  // Slot index 3, for example, sets bit 0x8.
  m_known |= 1u << index;
  return TRUE;
}

void CModeList::Fill(CComboBox& selector, int index) const {
  selector.ResetContent();
  for (int i = 0; i < kModeNameCount; ++i) {
    CString entry;
    entry.Format("%d-", i + 1);
    selector.AddString(entry + GetName(i));
  }
  selector.SetCurSel(IsValidIndex(index) ? index : -1);
}

CString CModeList::Question(const CString& lead, int index, const CString& name) {
  CString question;
  question.Format("%s%d-%s?", lead.GetString(), index + 1, name.GetString());
  return question;
}

}  // namespace zorbel::pages
