#include "platform/thread/waithook.h"

#include <atomic>

namespace zorbel {
namespace {
std::atomic<SentMessagePump> g_pump{nullptr};
}

void SetSentMessagePump(SentMessagePump pump) { g_pump.store(pump, std::memory_order_release); }

void PumpSentMessages() {
  if (SentMessagePump pump = g_pump.load(std::memory_order_acquire)) pump();
}

}  // namespace zorbel
