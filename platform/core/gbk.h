// The box's own text fields (mode names, the panel code) are GBK bytes; everything else in the
// program is UTF-8. These helpers convert between the two where a field meets a CString.
#pragma once

#include <string>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

namespace zorbel {

// Converts exactly `length` GBK bytes (the caller cuts at a NUL first when it wants to). Bytes
// that do not convert, and a double-byte character cut at the end, come out as U+FFFD; this never
// fails.
CString GbkToUtf8(const BYTE* bytes, int length);

// Converts UTF-8 text to GBK. FALSE, with `out` empty, when the text holds a character that has no
// GBK form or is not valid UTF-8; callers refuse such text rather than drop characters.
BOOL Utf8ToGbk(const char* text, std::string& out);

// The length of the text in GBK bytes (a Chinese character counts 2), or -1 when it does not convert.
int GbkLength(const char* text);

}  // namespace zorbel
