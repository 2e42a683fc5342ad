// The main window's part in an ending for a lost display: what it was writing to the box goes out
// first, over the link alone (the link is not the display's), and what cannot is said.
#include <cstdint>

#include "app/uitexts.h"
#include "app/zorbeldlg.h"
#include "link/command.h"
#include "link/linkport.h"
#include "link/linkstate.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/paramimage.h"
#include "platform/core/log.h"
#include "platform/ui/displaylost.h"
#include "platform/ui/msgqueue.h"

namespace {

// The longest one packet takes: the answers still owed to a packet before it may hold it as long as
// that packet's writes did, then its own writes, each waiting as long as this link's answers take.
std::chrono::milliseconds PacketTime(const CAnswerWaits& waits) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::microseconds(2ull * static_cast<unsigned long long>(waits.AnswerWaitTicks()) *
                                (CCommand::kMaxResends + 1) * zorbel::kTimerTickMicros));
}

}  // namespace

// The display is gone and the program ends: no window may be touched (their display is dead), so
// the link's devices are used directly, then closed; the box sees its link end as at a close.
void CZorbelDlg::CloseLinkForLostDisplay(void* self) {
  auto* dlg = static_cast<CZorbelDlg*>(self);
  dlg->FinishForLostDisplay();
  dlg->CloseLinkDevices();
}

void CZorbelDlg::FinishForLostDisplay() {
  if (m_pCommand == nullptr || !g_Connected) return;
  // The program ends; nothing is shown any more.
  m_bFinishing = TRUE;
  // The pacing sleeps on its window's timer; nothing may wake it now.
  SetChangeMarkListener(nullptr, nullptr);
  m_pCommand->SetQueuedListener(nullptr, nullptr);
  const int transport = LinkPortInUse().transport;
  // As at any end request; each packet then gets the pacing's own time-outs, and no more, so the
  // ending is bounded by what there is to send.
  QueueOnlyWhatIsLeftToWrite();
  // The deadline stays a packet's longest time ahead: the pacing ends every packet within it, and
  // a tick stuck on its device still ends the program then.
  PaceResult result = PaceResult::kPacing;
  while (result == PaceResult::kPacing && (m_pCommand->GetQueueCount() > 0 || m_pCommand->InDoubt())) {
    zorbel::ui::AllowDisplayLostHook(PacketTime(m_pCommand->AnswerWaits()));
    LinkNotices notices;
    result = m_pCommand->PaceWithoutWindows(transport, &notices);
    // As the window would be told it.
    for (int i = 0; i < notices.count; ++i) {
      if (notices.items[i].message == WM_DEVICE_ANSWERS_DOUBTED)
        TakeDoubt(static_cast<std::uint32_t>(notices.items[i].wParam));
      else if (notices.items[i].message == WM_UPLOAD_ALL_DONE)
        EndWriteAllMark();
    }
    FollowWriteAll();
  }
  TellNotConfirmedAtEnd("display lost: ", StopCauseOf(result));
}
