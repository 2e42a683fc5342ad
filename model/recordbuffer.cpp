/*
 * Reads and writes a byte vector at one shared position, as CFile does with a file.
 */
#include "model/recordbuffer.h"

#include <cstring>

UINT CRecordBuffer::Read(void* buffer, UINT count) {
  const size_t left = m_bytes.size() - m_pos;
  // Reads stop at the end: with 10 bytes left, a request for 16 returns 10.
  const UINT n = static_cast<UINT>(count < left ? count : left);
  if (n == 0) return 0;  // an empty buffer has no data pointer to copy from
  std::memcpy(buffer, m_bytes.data() + m_pos, n);
  m_pos += n;
  return n;
}

void CRecordBuffer::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  // Writing past the end grows the vector, while a position before the end overwrites bytes in
  // place.
  if (m_pos + count > m_bytes.size()) m_bytes.resize(m_pos + count);
  std::memcpy(m_bytes.data() + m_pos, buffer, count);
  m_pos += count;
}
