#include "pages/settings/modefilepanel.h"

#include "model/audiodata.h"
#include "model/datadefine.h"
#include "model/questionanswers.h"
#include "pages/pagehost.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/listctrl.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window.h"

namespace zorbel::pages {

namespace {
constexpr COLORREF kListBack = RGB(255, 255, 255);
constexpr COLORREF kListText = RGB(255, 255, 255);
constexpr COLORREF kListTextBack = RGB(96, 120, 130);  // white reads on it

// Why the name (a file's own bytes, or the typed one) cannot be saved under.
CString NameRefusal(ModeFileName check, const CString& title) {
  switch (check) {
    case ModeFileName::kOk:
    case ModeFileName::kEmpty:
    case ModeFileName::kTooLong:
      break;
    case ModeFileName::kNoGbkForm:
      return kFileNameCharErrorText + FirstCharWithoutGbkForm(title);
    case ModeFileName::kBadChar:
      return kFileNameSeparatorText;
    case ModeFileName::kControlChar:
      return kFileNameControlText;
    case ModeFileName::kDotName:
      return kFileNameDotsText;
    case ModeFileName::kEdge:
      return kFileNameEdgeText;
    case ModeFileName::kDeviceName:
      return kFileNameDeviceText;
    case ModeFileName::kNotText:
      return kFileNameNotTextText;
  }
  return kFileNameLengthText;
}
}  // namespace

CModeFilePanel::CModeFilePanel(CModeFileStore& store, CWnd& page, CListCtrl& list, CEdit& nameBox)
    : m_store(store), m_page(page), m_list(list), m_nameBox(nameBox) {}

void CModeFilePanel::Setup() {
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  m_list.SetBkColor(kListBack);
  m_list.SetTextColor(kListText);
  m_list.SetTextBkColor(kListTextBack);
  m_nameBox.LimitText(CModeFileStore::kMaxNameBytes);
  m_nameBox.SetLimitInGbkBytes();  // as the save counts the name
}

void CModeFilePanel::SetColumns(const CString& number, const CString& name) {
  while (m_list.DeleteColumn(0)) {
  }
  m_list.InsertColumn(0, number, LVCFMT_CENTER, 50);
  m_list.InsertColumn(1, name, LVCFMT_CENTER, 179);
  m_list.DeleteAllItems();
  // The columns can be neither clicked nor resized.
  if (CHeaderCtrl* header = m_list.GetHeaderCtrl()) header->EnableWindow(FALSE);
}

void CModeFilePanel::Refill() {
  m_store.List();
  m_list.DeleteAllItems();
  for (int i = 0; i < m_store.GetCount(); ++i) {
    CString number;
    number.Format("%d", i + 1);
    m_list.InsertItem(i, number);
    m_list.SetItemText(i, 1, m_store.GetTitle(i));
  }
  const int row = GetChosenRow();
  if (row < 0) {
    m_strChosen.Empty();
  } else {
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  // Said in the list itself: a message box here would hold the start and the box search until
  // someone closed it. The note's row is past the files, so no step takes it for one.
  if (m_store.IsTruncated()) {
    const int note = m_store.GetCount();
    m_list.InsertItem(note, "");
    m_list.SetItemText(note, 1, kFileListTruncatedText);
  }
}

int CModeFilePanel::GetChosenRow() const {
  if (m_strChosen.IsEmpty()) return -1;
  for (int i = 0; i < m_store.GetCount(); ++i)
    if (m_store.GetFileName(i) == m_strChosen) return i;
  return -1;
}

int CModeFilePanel::SelectedRow() const {
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  return row >= 0 && row < m_store.GetCount() ? row : -1;
}

void CModeFilePanel::ChooseSelected() {
  const int row = SelectedRow();
  if (row < 0) return;
  m_strChosen = m_store.GetFileName(row);
  m_nameBox.SetWindowText(m_store.GetTitle(row));
}

void CModeFilePanel::OnClick() { ChooseSelected(); }

void CModeFilePanel::OnItemChanged(const NMLISTVIEW& change) {
  const bool nowSelected = (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED);
  if (!nowSelected || ::GetFocus() != m_list.GetSafeHwnd()) return;
  // The keys that reach the note row past the files leave no file chosen, so no refill
  // highlights the one chosen before.
  if (SelectedRow() < 0)
    m_strChosen.Empty();
  else
    ChooseSelected();
}

void CModeFilePanel::OnDelete() {
  const int row = SelectedRow();
  if (row < 0) return;
  const CString fileName = m_store.GetFileName(row);
  m_strChosen = fileName;
  AskQuestion("删除模式", "确定删除" + m_store.GetTitle(row) + "?");
  if (g_ConfirmDelete != 1) return;
  CString why;
  const BOOL deleted = m_store.Delete(fileName, &why);
  Refill();
  if (!deleted) SayFailed(kFileDeleteErrorText, fileName, why);
}

BOOL CModeFilePanel::Load(CAudioData& doc) {
  // The file the list shows highlighted, and no other: one chosen before may be out of view, the
  // highlight on the note row or on nothing.
  const int row = SelectedRow();
  if (row < 0) {
    m_page.MessageBox(g_UIText[13][12], g_UIText[13][3], MB_OK);
    return FALSE;
  }
  m_strChosen = m_store.GetFileName(row);
  if (m_page.MessageBox(g_UIText[13][13], g_UIText[13][14], MB_YESNO) != IDYES) return FALSE;
  CString why;
  if (m_store.Load(doc, m_strChosen, &why) != CModeFileStore::Result::kOk) {
    SayFailed(kFileReadErrorText, m_strChosen, why);
    return FALSE;
  }
  return TRUE;
}

void CModeFilePanel::Save(CAudioData& doc) {
  CString title;
  m_nameBox.GetWindowText(title);
  if (title.IsEmpty()) return;
  // The name as the list shows it is that file, by its own bytes (a name made elsewhere may be GBK,
  // or hold bytes that are no text, and is shown decoded or escaped). It is asked of the folder
  // itself, letter case aside: a listing may be old, and a name that differs only in case is the
  // same file where these files are also used.
  CString existing;
  const BOOL exists = m_store.FindExisting(title, existing);
  const CString fileName = exists ? existing : title + m_store.GetExtension();
  const CString ownTitle = fileName.Left(fileName.GetLength() - m_store.GetExtension().GetLength());
  if (const ModeFileName check = CheckModeFileName(ownTitle); check != ModeFileName::kOk) {
    SayFailed(kFileNameErrorText, fileName, NameRefusal(check, ShownName(ownTitle)));
    return;
  }
  if (exists &&
      m_page.MessageBox(g_UIText[13][15] + ShownName(existing) + "?", g_UIText[13][16], MB_YESNO) != IDYES)
    return;
  CString why;
  if (m_store.Save(doc, fileName, &why) != CModeFileStore::Result::kOk) {
    SayFailed(kFileWriteErrorText, fileName, why);
    return;
  }
  Refill();
  // In the interface's language, and short: the sections could be every one of them.
  if (!doc.GetOutOfRangeSections().IsEmpty()) AfxMessageBox(g_UIText[13][31], MB_OK);
}

void CModeFilePanel::SayFailed(const char* error, const CString& fileName, const CString& why) {
  AfxMessageBox(CString(error) + ": " + ShownName(fileName) + ": " + why, MB_OK);
}

void CModeFilePanel::OnNameFull() {
  CString name;
  m_nameBox.GetWindowText(name);
  if (name == m_strToldFull) return;
  m_strToldFull = name;
  AfxMessageBox(kFileNameFullText, MB_OK);
}

}  // namespace zorbel::pages
