// The program's private window messages: every number any layer above the platform sends or posts is
// given here once. The list below is the only place a number is written; the check under it refuses
// two messages with one number and numbers the platform keeps for itself (system messages below
// WM_USER, reflected notices, registered messages). A new message is one more line in the list.
// docs/design.md has the table of senders and receivers.
#pragma once

#include <cstddef>
#include <span>

#include "platform/core/types.h"
#include "platform/ui/msgdefs.h"
#include "platform/ui/msgmap.h"

// X(name, number). Comments: sender -> receiver: wParam / lParam.
#define ZORBEL_APP_MESSAGES(X)                                                                        \
  /* Bitmap slider -> its parent page: control id / position. Every 50 ms while dragged (only when */ \
  /* the position changed); then on release, on each key and on each wheel step. */                   \
  X(WM_SLIDER_MOVING, 0x28D1)                                                                         \
  X(WM_SLIDER_MOVED, 0x28D2)                                                                          \
  /* Drop-down pop-up -> its combo button (sent): item / 0. Combo button -> its page (posted): */     \
  /* the notify id the page chose / item. */                                                          \
  X(WM_DROPLIST_SELCHANGE, 0x722)                                                                     \
  /* Response graph -> main window -> the page of the route: band / route number. */                  \
  X(WM_CURVE_FILTER_MOVED, 0x590)                                                                     \
  X(WM_CURVE_FILTER_Q_CHANGED, 0x591)                                                                 \
  /* Answer decoders -> main window, sent once the command channel's lock is let go: 0 / 0. */        \
  X(WM_DEVICE_ONLINE, 0x593)     /* read-back finished, link up */                                    \
  X(WM_DEVICE_DISCONNECT, 0x594) /* the box accepted the unlink request */                            \
  X(WM_DEVICE_MODE_RECALLED, 0x59F)                                                                   \
  X(WM_HIDDEN_MODE_RECALLED, 0x5A0)                                                                   \
  X(WM_UPLOAD_ALL_DONE, 0x5A1)                                                                        \
  X(WM_DEVICE_KEY_SHIFT, 0x5A6) /* key-shift position 0..14 / 0, from the status read */              \
  /* An answer no write was owed: block writes confirmed since may not hold: modules (bit m) / 0. */  \
  X(WM_DEVICE_ANSWERS_DOUBTED, 0x5A8)                                                                 \
  /* Pages -> main window: 0 / mode 1..16. */                                                         \
  X(WM_RECALL_DEVICE_MODE, 0x595)                                                                     \
  X(WM_RECALL_HIDDEN_MODE, 0x598)                                                                     \
  /* Pages -> main window after a preset or hidden mode file was loaded into the document: 0 / 0. */  \
  X(WM_UPLOAD_ALL_PARAMS, 0x596)                                                                      \
  X(WM_UPLOAD_HIDDEN_PARAMS, 0x599)                                                                   \
  /* Main window: show the updating pop-up for lParam ms; hide the connecting pop-up. */              \
  X(WM_SHOW_UPDATE_WAIT, 0x597)                                                                       \
  X(WM_HIDE_PROGRESS, 0x5A7)                                                                          \
  /* Tool strip -> page bar: 1 mic B, 0 mic A / 0. */                                                 \
  X(WM_SELECT_MIC_PAGE, 0x59A)                                                                        \
  /* Page bar -> main window: show the access-code field. Main window -> page bar: show "Aux". */     \
  X(WM_SHOW_CODE_ENTRY, 0x59B)                                                                        \
  X(WM_SHOW_AUX_BUTTON, 0x59C)                                                                        \
  /* Page bar, or the main window itself (new address, search after an unlink): empty the queue */    \
  /* and search for the box. */                                                                       \
  X(WM_START_CONNECT, 0x59E)                                                                          \
  /* Main window to itself: show the hide button. Hide button -> page bar: show the hidden pages. */  \
  X(WM_SHOW_HIDE_BUTTON, 0x5A3)                                                                       \
  X(WM_SHOW_HIDDEN_PAGES, 0x5A4)                                                                      \
  /* Page bar, or a search started while linked -> main window: queue the unlink request. */          \
  X(WM_REQUEST_DISCONNECT, 0x5A5)                                                                     \
  /* Main window to itself, posted once the focus has left the code field: check the code. */         \
  X(WM_CHECK_ACCESS_CODE, WM_APP + 0x107)                                                             \
  /* Main window to itself, once it runs: tell the user that USB arrival and removal go unseen. */    \
  X(WM_DEVICE_NOTICES_FAILED, WM_APP + 0x108)                                                         \
  /* Main window to itself, posted when a link's drop stopped a write-all, recall or mode save. */    \
  X(WM_SHOW_STOPPED_WORK, WM_APP + 0x109)                                                             \
  /* USB HID read thread -> the link's hidden window on the UI thread: reports are waiting. */        \
  X(WM_HID_REPORTS_WAITING, WM_APP + 0x105)                                                           \
  /* Capture thread -> response graph: new spectrum values to paint. */                               \
  X(WM_SPECTRUM_READY, WM_USER + 0x130)

#define ZORBEL_DEFINE_APP_MESSAGE(name, number) inline constexpr UINT name = number;
ZORBEL_APP_MESSAGES(ZORBEL_DEFINE_APP_MESSAGE)
#undef ZORBEL_DEFINE_APP_MESSAGE

namespace zorbel::appmessages {

#define ZORBEL_LIST_APP_MESSAGE(name, number) name,
inline constexpr UINT kAll[] = {ZORBEL_APP_MESSAGES(ZORBEL_LIST_APP_MESSAGE)};
#undef ZORBEL_LIST_APP_MESSAGE

// TRUE when no two numbers are equal and each lies between the system's messages (below WM_USER) and
// the platform's reflected notices (kReflectBase up; registered messages follow from 0xC000).
constexpr bool NumbersAreFree(std::span<const UINT> numbers) {
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i] < WM_USER || numbers[i] >= kReflectBase) return false;
    for (std::size_t j = i + 1; j < numbers.size(); ++j)
      if (numbers[i] == numbers[j]) return false;
  }
  return true;
}

static_assert(NumbersAreFree(kAll),
              "two private window messages share a number, or one lies in a range the platform keeps");

}  // namespace zorbel::appmessages
