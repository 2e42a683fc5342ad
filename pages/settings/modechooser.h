// The mode half of the two system settings pages: a selector of one mode list, the name box of
// the chosen mode and its recall and save buttons, which are offered only while a mode of the
// list is chosen (the box can report an index outside it).
#pragma once

#include "pages/settings/modelist.h"
#include "platform/core/cstring.h"

class CComboBox;
class CLimitInputEdit;
class CWnd;

namespace zorbel::pages {

class CModeChooser {
 public:
  CModeChooser(CModeList& modes, CComboBox& selector, CLimitInputEdit& nameBox, CWnd& recall, CWnd& save)
      : m_modes(modes), m_selector(selector), m_nameBox(nameBox), m_recall(recall), m_save(save) {}

  // The name box (OnInitDialog): black on the enabled background, at most the 20 GBK bytes of the
  // box's name field.
  void Setup();

  // Refills the selector and chooses `index`: its name in the box, recall and save on; an index
  // outside the list chooses nothing.
  void Show(int index);
  // The selector's choice (CBN_SELCHANGE) into `index`; FALSE and `index` untouched when there is
  // none.
  BOOL TakeSelection(int& index);
  // The typed name for slot `index` when the slot can hold it; FALSE (after the refusal) when it
  // cannot, and when the slot's name has not been read from the box and none was typed: the box's
  // name is never overwritten with a blank one.
  BOOL ReadName(int index, CString& name) const;

 private:
  void Offer(BOOL on);

  CModeList& m_modes;
  CComboBox& m_selector;
  CLimitInputEdit& m_nameBox;
  CWnd& m_recall;
  CWnd& m_save;
};

// Unlinked: "请连接设备" on `page` and TRUE, so the caller stops.
BOOL RefuseUnlinked(CWnd& page);

}  // namespace zorbel::pages
