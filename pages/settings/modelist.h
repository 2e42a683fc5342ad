// One of the box's two lists of 16 named modes, as the settings pages show and edit it: the name
// slots in the parameter image, which of them hold the box's name, and a selector of "n-name"
// entries. A mode index from the box
// outside 0..15 names no slot: nothing is selected, read or written for it.
#pragma once

#include "model/paramimage.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

class CComboBox;

namespace zorbel::pages {

class CModeList {
 public:
  using NameTable = BYTE (&)[kModeNameCount][kModeNameBytes];
  // `known`: the list's mask of names that are the box's (g_ModeNamesKnown or g_HideModeNamesKnown).
  CModeList(NameTable names, unsigned& known) : m_names(names), m_known(known) {}

  static BOOL IsValidIndex(int index) { return index >= 0 && index < kModeNameCount; }
  // The slot's name as the box sent it (trailing spaces kept, cut at a zero byte); empty for an
  // index outside the list.
  CString GetName(int index) const;
  // Whether the slot holds the box's name; a slot not yet read from the linked box is blank.
  BOOL IsKnown(int index) const { return IsValidIndex(index) && (m_known & (1u << index)) != 0; }
  // Writes the name space-padded into the slot, which from then on is the name the box is to have;
  // FALSE (after "char Len error") when it does not fit.
  BOOL SetName(int index, const CString& name);
  // Fills the selector with "1-name" .. "16-name" and selects `index` (nothing when invalid).
  void Fill(CComboBox& selector, int index) const;
  // "%s%d-%s?": the lead text, the mode number and the name.
  static CString Question(const CString& lead, int index, const CString& name);

 private:
  NameTable m_names;
  unsigned& m_known;
};

}  // namespace zorbel::pages
