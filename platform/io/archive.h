// CArchive: a buffered binary stream over a CFile. Values go out little-endian, each exactly as
// wide as on the program's original platform (LONG and ULONG are 4 bytes), with no tags, counts
// or padding. A load that runs out of bytes throws CArchiveException* (endOfFile) at the first
// missing byte; file failures arrive as CFileException*.
#pragma once

#include <vector>

#include "platform/core/exception.h"
#include "platform/core/object.h"
#include "platform/io/file.h"

class CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };
  static constexpr int kDefaultBufferSize = 4096;

  CArchive(CFile* file, UINT mode, int bufferSize = kDefaultBufferSize, void* buffer = nullptr);
  // Flushes a storing archive that was not closed (failures are swallowed here).
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  CFile* GetFile() const { return m_pFile; }

  // Raw bytes. Read returns how many it got; fewer than asked only at the end of the file.
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);
  // Storing: hands the buffered bytes to the file.
  void Flush();
  // Flushes and detaches from the file (the file stays open).
  void Close();

  CArchive& operator<<(short v);
  CArchive& operator<<(int v);
  CArchive& operator<<(double v);

  CArchive& operator>>(short& v);
  CArchive& operator>>(int& v);
  CArchive& operator>>(double& v);

 private:
  void PutLE(unsigned long long v, int bytes);
  unsigned long long GetLE(int bytes);
  void CheckLoading() const;
  void CheckStoring() const;
  void FillBuffer();

  CFile* m_pFile;
  UINT m_nMode;
  std::vector<BYTE> m_own;  // used when the caller gives no buffer
  BYTE* m_buf;
  UINT m_size;
  UINT m_pos = 0;  // next byte to read or write
  UINT m_end = 0;  // loading: bytes held in the buffer
};
