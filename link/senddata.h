// One outgoing packet: its bytes, and the pacing state the send step keeps for it.
// Header-only so that the model's packet builders can create records without linking the link layer.
#pragma once

#include <cstring>

#include "platform/core/object.h"
#include "platform/core/types.h"
#include "platform/thread/thread.h"

class CSendData : public CObject {
 public:
  CSendData() = default;
  ~CSendData() override { delete[] m_pBytes; }

  // A new record holding a copy of `length` bytes, not written yet.
  static CSendData* Copy(const BYTE* bytes, int length) {
    BYTE* own = new BYTE[static_cast<size_t>(length)];
    std::memcpy(own, bytes, static_cast<size_t>(length));
    auto* record = new CSendData;
    record->SetBytes(own);
    record->SetLength(length);
    return record;
  }

  // Takes ownership of a buffer allocated with new[]; a buffer held before is freed.
  void SetBytes(BYTE* bytes) {
    if (bytes != m_pBytes) delete[] m_pBytes;
    m_pBytes = bytes;
  }
  BYTE* GetBytes() const { return m_pBytes; }
  void SetLength(int length) { m_nLength = length; }
  int GetLength() const { return m_nLength; }
  void SetWaitTicks(int ticks) { m_nWaitTicks = ticks; }
  int GetWaitTicks() const { return m_nWaitTicks; }
  // The pacing clears the flag right after writing the packet, so each clearing counts one write.
  void SetSendPending(BOOL pending) {
    if (m_bSendPending && !pending) {
      m_nLastWriteMs = ::GetTickCount64();
      if (m_nWrites++ == 0) m_nFirstWriteMs = m_nLastWriteMs;
    }
    m_bSendPending = pending;
  }
  BOOL IsSendPending() const { return m_bSendPending; }
  // How often the packet went out; more than 1 after a resend, so a late answer may still come.
  int GetWriteCount() const { return m_nWrites; }
  // When it first went out, on the program's clock (milliseconds).
  unsigned long long GetFirstWriteMs() const { return m_nFirstWriteMs; }
  // When it last went out.
  unsigned long long GetLastWriteMs() const { return m_nLastWriteMs; }
  // A read the command channel queued itself to settle what an answer in doubt confirmed: it goes
  // out also where the reads the user's work queued are dropped.
  void MarkCheck() { m_bCheck = TRUE; }
  BOOL IsCheck() const { return m_bCheck; }

 private:
  BYTE* m_pBytes = nullptr;
  int m_nLength = 0;
  int m_nWaitTicks = 0;
  BOOL m_bSendPending = TRUE;
  int m_nWrites = 0;
  unsigned long long m_nFirstWriteMs = 0;
  unsigned long long m_nLastWriteMs = 0;
  BOOL m_bCheck = FALSE;
};
