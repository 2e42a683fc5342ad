/*
 * Keeps one byte per virtual key (0x80 while down, 0x01 flipped on each press). The back end
 * writes the shared array, input messages carry copies of it, and retrieval makes a copy the
 * thread's own for GetKeyState; GetAsyncKeyState reads the shared array.
 */
#include "platform/ui/keystate.h"

#include <atomic>

namespace zorbel {
namespace {

std::atomic<BYTE> g_async[256];
thread_local KeyStates t_keys{};

SHORT StateOf(BYTE v) { return static_cast<SHORT>(((v & 0x80) ? 0x8000 : 0) | (v & 0x01)); }

}  // namespace

void SetAsyncKey(UINT vk, bool down) {
  if (vk > 255) return;
  BYTE v = g_async[vk].load();
  // A repeated down report leaves the toggle as it is.
  if (down && !(v & 0x80)) v ^= 0x01;
  v = down ? static_cast<BYTE>(v | 0x80) : static_cast<BYTE>(v & ~0x80);
  g_async[vk].store(v);
}

KeyStates AsyncKeyStates() {
  KeyStates s{};
  for (size_t i = 0; i < s.size(); ++i) s[i] = g_async[i].load(std::memory_order_relaxed);
  return s;
}

void SetThreadKeyStates(const KeyStates& states) { t_keys = states; }

}  // namespace zorbel

SHORT GetKeyState(int nVirtKey) {
  if (nVirtKey < 0 || nVirtKey > 255) return 0;
  return zorbel::StateOf(zorbel::t_keys[static_cast<size_t>(nVirtKey)]);
}

SHORT GetAsyncKeyState(int vKey) {
  if (vKey < 0 || vKey > 255) return 0;
  return (zorbel::g_async[vKey].load() & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}
