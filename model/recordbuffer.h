// A file in memory. The preset loader checks a whole record set in one before any object takes a
// value from it; the fuzz targets store and load documents through one.
#pragma once

#include <vector>

#include "platform/io/file.h"

class CRecordBuffer : public CFile {
 public:
  CRecordBuffer() = default;
  explicit CRecordBuffer(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}

  UINT Read(void* buffer, UINT count) override;
  // Writes at the position, growing the buffer as needed.
  void Write(const void* buffer, UINT count) override;
  ULONGLONG GetPosition() const override { return m_pos; }
  ULONGLONG GetLength() const override { return m_bytes.size(); }

  const std::vector<BYTE>& GetBytes() const { return m_bytes; }

 private:
  std::vector<BYTE> m_bytes;
  size_t m_pos = 0;
};
