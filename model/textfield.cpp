/*
 * Converts between the image's fixed-width GBK text fields and the program's UTF-8 strings through
 * the gbk helpers, refusing any text that does not fit its field.
 */
#include "model/textfield.h"

#include <cstring>
#include <string>

#include "platform/core/gbk.h"
#include "platform/ui/msgbox.h"

CString CharsToString(const char* pSrc, int n) {
  if (pSrc == nullptr || n <= 0) return CString();
  const void* zero = std::memchr(pSrc, 0, static_cast<size_t>(n));
  // With no zero byte the whole field is read, so a 20-byte name with no zero is 20 bytes long.
  const int length = zero ? static_cast<int>(static_cast<const char*>(zero) - pSrc) : n;
  // GBK as the box keeps names, unless the bytes are plainly UTF-8; bytes that are neither show
  // replacement marks.
  CString text;
  if (zorbel::DecodeName(pSrc, length, zorbel::NameReading::kGbk, text)) return text;
  return zorbel::GbkToUtf8(reinterpret_cast<const BYTE*>(pSrc), length);
}

BOOL StringToFixedChars(char* pDst, int n, const CString& str) {
  std::string gbk;
  if (pDst == nullptr || n < 0 || !zorbel::Utf8ToGbk(str.GetString(), gbk) ||
      static_cast<int>(gbk.size()) > n) {
    AfxMessageBox("char Len error", MB_OK);
    return FALSE;
  }
  std::memcpy(pDst, gbk.data(), gbk.size());
  // The rest of the field is filled with spaces: "AB" in a 4-byte field becomes A, B, space,
  // space.
  std::memset(pDst + gbk.size(), ' ', static_cast<size_t>(n) - gbk.size());
  return TRUE;
}
