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

}  // namespace zorbel
