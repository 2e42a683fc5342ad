// The file half of the system settings pages: the list of mode files, the file-name box and the
// load, save and delete steps, over one CModeFileStore. The controls and the buttons belong to
// the page (CModeFilePage); this part does what they ask. Load and delete take the file of the
// highlighted row, and with none highlighted (or the note row) no file. The chosen file is
// remembered by name, so a refill of the list highlights the file the user picked, never another.
#pragma once

#include "pages/settings/modefilestore.h"
#include "platform/core/cstring.h"

class CAudioData;
class CEdit;
class CListCtrl;
class CWnd;
struct NMLISTVIEW;

namespace zorbel::pages {

// Fixed texts of the file steps (the box's own texts come from the text table). A failed load,
// save or delete shows its error, ": ", the file's name as the list shows it, ": " and the reason.
inline constexpr const char* kFileReadErrorText = "File read Error";
inline constexpr const char* kFileWriteErrorText = "ModeFile Write Error";
// A refused name: this error, the file as the list shows it (or as it would be made) and why.
inline constexpr const char* kFileNameErrorText = "ModeFile Name Error";
inline constexpr const char* kFileNameLengthText =
    "a name takes 1-20 bytes (a Chinese character takes 2, so at most 10 Chinese characters)";
// Followed by the character.
inline constexpr const char* kFileNameCharErrorText =
    "the box keeps names in GBK, which has no form for this character: ";
inline constexpr const char* kFileNameSeparatorText = "a name cannot hold \\ / : * ? \" < > |";
inline constexpr const char* kFileNameControlText =
    "a name cannot hold a control character (a line break, a tab)";
inline constexpr const char* kFileNameDotsText = "a name cannot be . or ..";
inline constexpr const char* kFileNameEdgeText = "a name cannot begin or end with a dot or a space";
inline constexpr const char* kFileNameDeviceText =
    "CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices, also with an extension";
inline constexpr const char* kFileNameNotTextText =
    "the name holds bytes that are text in neither UTF-8 nor GBK";
inline constexpr const char* kFileNameFullText =
    "ModeFile Name: typing stopped at 20 bytes (a Chinese character takes 2, so at most 10 Chinese "
    "characters)";
inline constexpr const char* kFileDeleteErrorText = "ModeFile Delete Error";
inline constexpr const char* kFileListTruncatedText = "Only the first 1000 listed";

class CModeFilePanel {
 public:
  CModeFilePanel(CModeFileStore& store, CWnd& page, CListCtrl& list, CEdit& nameBox);

  // List styles and colours, the name box's limit (OnInitDialog), and the two columns.
  void Setup();
  void SetColumns(const CString& number, const CString& name);

  // Reads the folder again and fills the list. The remembered file stays chosen when it is
  // still there, else nothing is chosen. A listing that stopped at the table size ends in a row
  // that says so.
  void Refill();
  // NM_CLICK: the selected row becomes the chosen file and its name goes to the name box. The
  // focus stays in the list, so the keys move on from the row clicked.
  void OnClick();
  // LVN_ITEMCHANGED: a row the user selected in the list (with the keys, say) is chosen as a click
  // chooses it. A selection the program makes (the refill's) chooses nothing.
  void OnItemChanged(const NMLISTVIEW& change);
  // NM_RDBLCLK: asks, deletes the selected row's file and refills; a failure is reported.
  void OnDelete();
  // The load steps after the link check: the highlighted file (which becomes the chosen one), the
  // question, the load. TRUE when the document now holds the file.
  BOOL Load(CAudioData& doc);
  // Saves the document under the typed name (no link needed).
  void Save(CAudioData& doc);
  // EN_MAXTEXT from the name box: says once for each full name that typing stopped there.
  void OnNameFull();

  // The chosen file (with extension); empty when none.
  const CString& GetChosenFile() const { return m_strChosen; }
  // Its row in the list, or -1.
  int GetChosenRow() const;

 private:
  int SelectedRow() const;
  // A failed step's box: its error, the file as the list shows it, and why.
  static void SayFailed(const char* error, const CString& fileName, const CString& why);
  // The selected row becomes the chosen file and its name goes to the name box.
  void ChooseSelected();

  CModeFileStore& m_store;
  CWnd& m_page;
  CListCtrl& m_list;
  CEdit& m_nameBox;
  CString m_strChosen;
  CString m_strToldFull;  // the full name the user was last told about
};

}  // namespace zorbel::pages
