/*
 * Defines the link's shared flags and their reset functions from three X-macro lists, so each
 * variable's type, name and start value are written once. Each list is expanded with
 * ZORBEL_STATE_DEFINE for the definitions and again inside its reset with ZORBEL_STATE_RESET.
 */
#include "link/linkstate.h"

#include "model/stategroup.h"

#define LINK_SEQUENCES(X)                           \
  X(std::atomic<BOOL>, g_UnlinkWait, FALSE)         \
  X(std::atomic<BOOL>, g_RecallModeWait, FALSE)     \
  X(std::atomic<BOOL>, g_RecallHideModeWait, FALSE) \
  X(std::atomic<BOOL>, g_WriteAllWait, FALSE)

#define LINK_STATE(X)                 \
  X(std::atomic<int>, g_Connected, 0) \
  X(std::atomic<BOOL>, g_LinkAnswered, FALSE)

// g_Transport starts on USB HID and g_LinkStage on a default stage, whose entry index is 0, the
// table's first entry.
#define SEARCH_STATE(X)                           \
  X(std::atomic<int>, g_Transport, kTransportUsb) \
  X(CLinkStage, g_LinkStage, CLinkStage())        \
  X(std::atomic<BOOL>, g_HidAnswered, FALSE)      \
  X(std::atomic<BOOL>, g_LinkWait, FALSE)         \
  X(int, g_ModeNameRecvIndex, 0)                  \
  X(int, g_HideModeNameRecvIndex, 0)

LINK_SEQUENCES(ZORBEL_STATE_DEFINE)
LINK_STATE(ZORBEL_STATE_DEFINE)
SEARCH_STATE(ZORBEL_STATE_DEFINE)

void ResetLinkSequences() { LINK_SEQUENCES(ZORBEL_STATE_RESET) }

// A disconnect also clears every link sequence's wait flag; the search state is reset on its own
// and keeps the last transport and stage.
void ResetLinkState() {
  LINK_STATE(ZORBEL_STATE_RESET)
  ResetLinkSequences();
}

void ResetSearchState() { SEARCH_STATE(ZORBEL_STATE_RESET) }
