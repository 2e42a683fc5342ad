// Key and mouse-button state. The state "now" follows the input as the back end reports it; each
// thread also keeps the state as of the last input message it retrieved, so a handler reads the
// Ctrl and Shift of the very message it handles, even when the keys moved since.
#pragma once

#include <array>

#include "platform/ui/msgdefs.h"

// As of the last input message the calling thread retrieved: high bit set while the key was down,
// low bit toggles on every press.
SHORT GetKeyState(int nVirtKey);
// Now: high bit set while the key is down.
SHORT GetAsyncKeyState(int vKey);

namespace zorbel {

using KeyStates = std::array<BYTE, 256>;

// The back end reports a key or button going down or up.
void SetAsyncKey(UINT vk, bool down);
// A copy of the state now, stored with each input message when it is queued.
KeyStates AsyncKeyStates();
// Retrieval of an input message makes its copy the calling thread's state.
void SetThreadKeyStates(const KeyStates& states);

}  // namespace zorbel
