// The box's own text fields (mode names, the panel code) are GBK bytes; everything else in the
// program is UTF-8. These helpers convert between the two where a field meets a CString.
#pragma once

#include <cstddef>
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

// The length of the well-formed UTF-8 character at `at` of the `size` bytes, 0 when the bytes there
// are none; its code point goes to *code when given.
size_t Utf8CharAt(const char* bytes, size_t size, size_t at, char32_t* code = nullptr);

// The reading a name's bytes get when they read as well as UTF-8 as GBK.
enum class NameReading { kUtf8, kGbk };

// The text a name's bytes stand for, where a name may be UTF-8 or GBK: a file name made on a Chinese
// Windows machine, a mode name the box keeps. When only one reading is valid (GBK: every character
// converts, and back to the same bytes), that one. Many GBK names are valid UTF-8 too ("模式" in GBK
// reads "ģʽ"), so when both are, the reading with fewer characters that are rare in names of its
// kind wins, `usual` on a tie: rare in UTF-8 is anything but ASCII, Latin-1, the Greek and Cyrillic
// letters, punctuation and CJK; rare in GBK is any character beyond GB2312's (the rare Chinese
// characters and symbols GBK added). FALSE, with `text` empty, when neither reading is valid.
BOOL DecodeName(const char* bytes, int length, NameReading usual, CString& text);

}  // namespace zorbel
