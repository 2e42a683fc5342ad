// One outgoing packet: its bytes, and the pacing state the send step keeps for it.
// Header-only so that the model's packet builders can create records without linking the link layer.
#pragma once

#include "platform/core/object.h"
#include "platform/core/types.h"

class CSendData : public CObject {
 public:
  CSendData() = default;
  ~CSendData() override { delete[] m_pBytes; }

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
  void SetSendPending(BOOL pending) { m_bSendPending = pending; }
  BOOL IsSendPending() const { return m_bSendPending; }

 private:
  BYTE* m_pBytes = nullptr;
  int m_nLength = 0;
  int m_nWaitTicks = 0;
  BOOL m_bSendPending = TRUE;
};
