#include "platform/core/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace zorbel {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// One conversion descriptor per call: they are cheap, and a shared one would need a lock.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  // Converts as much as it can; returns iconv's result and leaves errno as iconv set it.
  size_t Run(const char*& in, size_t& inLeft, std::string& out) {
    char buf[256];
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t r = iconv(m_cd, const_cast<char**>(&in), &inLeft, &dst, &dstLeft);
    const int err = errno;
    out.append(buf, sizeof buf - dstLeft);
    errno = err;
    return r;
  }

 private:
  iconv_t m_cd;
};

}  // namespace

CString GbkToUtf8(const BYTE* bytes, int length) {
  if (!bytes || length <= 0) return CString();
  Converter cv("UTF-8", "GBK");
  std::string out;
  const char* in = reinterpret_cast<const char*>(bytes);
  size_t left = static_cast<size_t>(length);
  if (!cv.ok()) {
    // Without the converter keep plain ASCII and mark the rest.
    for (size_t i = 0; i < left; ++i) {
      if (static_cast<unsigned char>(in[i]) < 0x80)
        out += in[i];
      else
        out += kReplacement;
    }
    return CString(std::move(out));
  }
  while (left > 0) {
    if (cv.Run(in, left, out) != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;  // output chunk full
    // EILSEQ: an invalid byte; EINVAL: a character cut by the end of the field.
    out += kReplacement;
    if (errno == EINVAL) break;
    ++in;
    --left;
  }
  return CString(std::move(out));
}

BOOL Utf8ToGbk(const char* text, std::string& out) {
  out.clear();
  if (!text || !*text) return TRUE;
  Converter cv("GBK", "UTF-8");
  if (!cv.ok()) {
    for (const char* p = text; *p; ++p)
      if (static_cast<unsigned char>(*p) >= 0x80) return FALSE;
    out = text;
    return TRUE;
  }
  const char* in = text;
  size_t left = std::strlen(text);
  while (left > 0) {
    if (cv.Run(in, left, out) != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    out.clear();
    return FALSE;
  }
  return TRUE;
}

int GbkLength(const char* text) {
  std::string gbk;
  return Utf8ToGbk(text, gbk) ? static_cast<int>(gbk.size()) : -1;
}

size_t Utf8CharAt(const char* bytes, size_t size, size_t at, char32_t* code) {
  const auto byte = [&](size_t i) { return i < size ? static_cast<unsigned char>(bytes[i]) : 0u; };
  if (at >= size) return 0;
  const unsigned lead = byte(at);
  size_t n = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    if (code) *code = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF)
    n = 2, least = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF)
    n = 3, least = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4)
    n = 4, least = 0x10000;
  else
    return 0;
  char32_t c = lead & (0x7Fu >> n);
  for (size_t i = 1; i < n; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  if (code) *code = c;
  return n;
}

namespace {

bool IsCommonInUtf8Name(char32_t c) {
  const auto in = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
  return c < 0x80 || in(0xA0, 0xFF) || in(0x386, 0x3CE) || in(0x400, 0x45F) || in(0x2000, 0x206F) ||
         in(0x2E80, 0x9FFF) || in(0xF900, 0xFAFF) || in(0xFE30, 0xFE4F) || in(0xFF00, 0xFFEF);
}

// The characters of the UTF-8 reading rare in names; -1 when the bytes are no UTF-8.
int RareInUtf8(const char* bytes, size_t size) {
  int rare = 0;
  for (size_t at = 0, n; at < size; at += n) {
    char32_t c = 0;
    if ((n = Utf8CharAt(bytes, size, at, &c)) == 0) return -1;
    if (!IsCommonInUtf8Name(c)) ++rare;
  }
  return rare;
}

// The characters of the GBK reading beyond GB2312; -1 when the bytes are no GBK. The reading goes
// to `text`.
int RareInGbk(const char* bytes, size_t size, CString& text) {
  text = GbkToUtf8(reinterpret_cast<const BYTE*>(bytes), static_cast<int>(size));
  std::string again;
  if (!Utf8ToGbk(text.GetString(), again) || again != std::string(bytes, size)) return -1;
  int rare = 0;
  for (size_t at = 0; at < size;) {
    const unsigned lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      ++at;
      continue;
    }
    const unsigned trail = at + 1 < size ? static_cast<unsigned char>(bytes[at + 1]) : 0u;
    if (!(lead >= 0xA1 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE)) ++rare;
    at += 2;
  }
  return rare;
}

}  // namespace

BOOL DecodeName(const char* bytes, int length, NameReading usual, CString& text) {
  text.Empty();
  if (!bytes || length <= 0) return length == 0;
  const size_t size = static_cast<size_t>(length);
  CString gbk;
  const int rareUtf8 = RareInUtf8(bytes, size);
  const int rareGbk = RareInGbk(bytes, size, gbk);
  if (rareUtf8 < 0 && rareGbk < 0) return FALSE;
  const bool takeGbk =
      rareUtf8 < 0 ||
      (rareGbk >= 0 && (rareGbk < rareUtf8 || (rareGbk == rareUtf8 && usual == NameReading::kGbk)));
  text = takeGbk ? gbk : CString(std::string(bytes, size));
  return TRUE;
}

}  // namespace zorbel
