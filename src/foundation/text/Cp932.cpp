#include "foundation/text/Cp932.h"

#include <iconv.h>

#include "foundation/text/Utf8.h"

#include <cerrno>
#include <stdexcept>

namespace pm {
namespace {


class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  }
  ~Converter() { iconv_close(cd_); }
  // Converts one piece; returns false when the piece cannot be converted.
  bool convert(std::string_view in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buf[64];
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    std::size_t before = out.size();
    while (srcLeft > 0) {
      char* dst = buf;
      std::size_t dstLeft = sizeof buf;
      std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buf, dst - buf);
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
        out.resize(before);
        return false;
      }
    }
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& ToSjis() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}
Converter& FromSjis() {
  thread_local Converter c("UTF-8", "CP932");
  return c;
}
}  // namespace

std::string Utf8ToCp932(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Runs of ASCII pass straight through.
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      out.push_back(utf8[i++]);
      continue;
    }
    std::size_t n = Utf8CharLength(utf8, i);
    if (!ToSjis().convert(utf8.substr(i, n), out)) out.push_back('?');
    i += n;
  }
  return out;
}

std::string Cp932ToUtf8(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() * 3 / 2);
  std::size_t i = 0;
  while (i < sjis.size()) {
    unsigned char c = static_cast<unsigned char>(sjis[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    std::size_t n = (IsSjisLeadByte(c) && i + 1 < sjis.size()) ? 2 : 1;
    if (!FromSjis().convert(sjis.substr(i, n), out)) out += "\xE3\x83\xBB";  // "・"
    i += n;
  }
  return out;
}

std::size_t SjisByteLength(std::string_view utf8) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = Utf8CharLength(utf8, i);
    if (n == 1) {
      bytes += 1;
    } else {
      std::string one;
      bytes += ToSjis().convert(utf8.substr(i, n), one) ? one.size() : 1;
    }
    i += n;
  }
  return bytes;
}

std::string CutToSjisBytes(std::string_view utf8, std::size_t maxBytes) {
  std::size_t bytes = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t n = Utf8CharLength(utf8, i);
    std::size_t w = SjisByteLength(utf8.substr(i, n));
    if (bytes + w > maxBytes) break;
    bytes += w;
    i += n;
  }
  return std::string(utf8.substr(0, i));
}

}  // namespace pm
