// Menus: the window's system menu is the only one the program uses. Items the program appends
// come first, then the layer's own minimise and close.
#pragma once

#include <vector>

#include "platform/core/cstring.h"
#include "platform/ui/windefs.h"

class CMenu {
 public:
  struct Item {
    UINT flags;
    UINT_PTR id;
    CString text;
  };

  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
  const std::vector<Item>& Items() const { return m_items; }

 private:
  std::vector<Item> m_items;
};
