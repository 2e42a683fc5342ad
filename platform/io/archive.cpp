/*
 * Buffers bytes between callers and a CFile, and encodes shorts, ints and doubles as fixed-width
 * little-endian bytes. When loading, bytes read but not yet used sit at m_pos..m_end; when
 * storing, bytes not yet written sit at 0..m_pos. The last stored bytes reach the file only
 * through Flush, Close or the destructor.
 */
#include "platform/io/archive.h"

#include <algorithm>
#include <cstring>

CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void* buffer) : m_pFile(file), m_nMode(mode) {
  // The buffer must hold the widest value at least.
  m_size = static_cast<UINT>(bufferSize >= 16 ? bufferSize : kDefaultBufferSize);
  // A caller buffer is used only if it holds at least 16 bytes; with bufferSize 8 the archive owns
  // a 4096-byte buffer instead.
  if (buffer && bufferSize >= 16) {
    m_buf = static_cast<BYTE*>(buffer);
  } else {
    m_own.resize(m_size);
    m_buf = m_own.data();
  }
}

CArchive::~CArchive() {
  if (!m_pFile) return;
  // A failure of this last flush is deleted unseen; Close is the call that lets it surface.
  if (IsStoring() && !(m_nMode & bNoFlushOnDelete)) {
    try {
      Flush();
    } catch (CException* e) {
      e->Delete();
    }
  }
  m_pFile = nullptr;
}

void CArchive::CheckLoading() const {
  if (!m_pFile) AfxThrowArchiveException(CArchiveException::genericException);
  if (!IsLoading()) AfxThrowArchiveException(CArchiveException::writeOnly, m_pFile->GetFilePath());
}

void CArchive::CheckStoring() const {
  if (!m_pFile) AfxThrowArchiveException(CArchiveException::genericException);
  if (!IsStoring()) AfxThrowArchiveException(CArchiveException::readOnly, m_pFile->GetFilePath());
}

void CArchive::FillBuffer() {
  // Keep the unread tail, then top up from the file.
  const UINT left = m_end - m_pos;
  // With m_pos 4090 and m_end 4096, the 6 unread bytes move to the front and up to 4090 more are
  // read in behind them.
  if (left && m_pos) std::memmove(m_buf, m_buf + m_pos, left);
  m_pos = 0;
  m_end = left;
  m_end += m_pFile->Read(m_buf + m_end, m_size - m_end);
}

UINT CArchive::Read(void* buffer, UINT count) {
  CheckLoading();
  if (count == 0) return 0;
  if (!buffer) AfxThrowArchiveException(CArchiveException::genericException, m_pFile->GetFilePath());
  auto* out = static_cast<BYTE*>(buffer);
  UINT done = 0;
  while (done < count) {
    if (m_pos == m_end) {
      // Large reads past an empty buffer go straight to the file.
      if (count - done >= m_size) {
        const UINT n = m_pFile->Read(out + done, count - done);
        done += n;
        break;
      }
      FillBuffer();
      // Nothing was held and nothing could be read: the file has ended, so fewer than count bytes
      // are returned.
      if (m_end == 0) break;
    }
    const UINT n = std::min(count - done, m_end - m_pos);
    std::memcpy(out + done, m_buf + m_pos, n);
    m_pos += n;
    done += n;
  }
  return done;
}

void CArchive::Write(const void* buffer, UINT count) {
  CheckStoring();
  if (count == 0) return;
  if (!buffer) AfxThrowArchiveException(CArchiveException::genericException, m_pFile->GetFilePath());
  const auto* in = static_cast<const BYTE*>(buffer);
  while (count) {
    if (m_pos == m_size) Flush();
    const UINT n = std::min(count, m_size - m_pos);
    std::memcpy(m_buf + m_pos, in, n);
    m_pos += n;
    in += n;
    count -= n;
  }
}

void CArchive::Flush() {
  if (!m_pFile || !IsStoring() || m_pos == 0) return;
  const UINT n = m_pos;
  // Cleared before writing, so after a file write that throws, the destructor does not send the
  // same bytes again.
  m_pos = 0;
  m_pFile->Write(m_buf, n);
}

void CArchive::Close() {
  if (!m_pFile) return;
  if (IsStoring()) Flush();
  m_pFile = nullptr;
}

void CArchive::PutLE(unsigned long long v, int bytes) {
  BYTE raw[8];
  // Lowest byte first: 0x0102 in 2 bytes goes out as 02 01.
  for (int i = 0; i < bytes; ++i) raw[i] = static_cast<BYTE>(v >> (8 * i));
  Write(raw, static_cast<UINT>(bytes));
}

unsigned long long CArchive::GetLE(int bytes) {
  CheckLoading();
  // Refills only when the buffer lacks a whole value; a buffer of at least 16 bytes always has
  // room for one after FillBuffer.
  if (m_end - m_pos < static_cast<UINT>(bytes)) {
    FillBuffer();
    if (m_end - m_pos < static_cast<UINT>(bytes)) {
      // What is left cannot make a whole value: consume it and report the end of the file.
      m_pos = m_end;
      AfxThrowArchiveException(CArchiveException::endOfFile, m_pFile->GetFilePath());
    }
  }
  unsigned long long v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<unsigned long long>(m_buf[m_pos + i]) << (8 * i);
  m_pos += static_cast<UINT>(bytes);
  return v;
}

CArchive& CArchive::operator<<(short v) { return PutLE(static_cast<WORD>(v), 2), *this; }
// -1 goes out as FF FF FF FF, and reading it back through uint32 gives -1 again.
CArchive& CArchive::operator<<(int v) { return PutLE(static_cast<std::uint32_t>(v), 4), *this; }
CArchive& CArchive::operator<<(double v) {
  unsigned long long bits;
  std::memcpy(&bits, &v, 8);
  return PutLE(bits, 8), *this;
}

CArchive& CArchive::operator>>(short& v) { return v = static_cast<short>(GetLE(2)), *this; }
CArchive& CArchive::operator>>(int& v) {
  return v = static_cast<int>(static_cast<std::uint32_t>(GetLE(4))), *this;
}
CArchive& CArchive::operator>>(double& v) {
  const unsigned long long bits = GetLE(8);
  std::memcpy(&v, &bits, 8);
  return *this;
}
