// Blocking waits on a thread that owns windows must keep handling messages that other threads
// send to it, or a UI thread that joins a worker blocked in SendMessage would deadlock.
// The message layer installs the pump; every blocking wait of the layer calls PumpSentMessages().
#pragma once

namespace zorbel {

// Handles the messages sent to the calling thread from other threads; returns at once when none.
using SentMessagePump = void (*)();

void SetSentMessagePump(SentMessagePump pump);
void PumpSentMessages();

}  // namespace zorbel
