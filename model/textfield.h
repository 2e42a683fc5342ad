// The parameter image's fixed-width text fields (mode names of 20 bytes, the 4-byte panel code)
// are GBK bytes; these two convert between such a field and the program's UTF-8 strings.
#pragma once

#include "platform/core/cstring.h"

// The first n bytes of the field, ending early at the first zero byte; trailing spaces stay. Read
// as GBK, unless they read plainly as UTF-8 instead (zorbel::DecodeName).
CString CharsToString(const char* pSrc, int n);

// Writes the text into the n bytes of the field, padded with spaces, with no terminating zero.
// A text longer than n GBK bytes, or one with no GBK form, is refused with the message box
// "char Len error" and the field keeps its old bytes. TRUE when the field was written.
BOOL StringToFixedChars(char* pDst, int n, const CString& str);
