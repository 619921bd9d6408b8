/*
 * Fills two lookup tables, CP932 code to character and character to CP932 code, by putting one
 * entry at a time through iconv. One descriptor is opened for each direction, and the two helpers
 * reset it before each conversion. An entry that iconv rejects gets a marker value in place of a
 * result. The directions are asked separately because several codes can share one character, so
 * neither table can be derived from the other.
 */
#include "foundation/text/Cp932Converter.h"

#include <iconv.h>

#include <stdexcept>

#include "foundation/text/Cp932.h"

namespace pm {
namespace {

char32_t DecodeOne(iconv_t cd, char* in, std::size_t len) {
  // Returns the descriptor to its initial state, so that a rejected input leaves nothing behind
  // for this call.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  unsigned char out[8];
  char* src = in;
  char* dst = reinterpret_cast<char*>(out);
  std::size_t srcLeft = len, dstLeft = sizeof out;
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0 ||
      sizeof out - dstLeft != 4)
    return kNoCp932Char;
  // UTF-32LE puts the low byte first: the bytes 42 30 00 00 give 0x3042.
  const char32_t cp = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
  return cp == 0 ? kNoCp932Char : cp;
}

std::uint16_t EncodeOne(iconv_t cd, char32_t cp) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  unsigned char in[4] = {static_cast<unsigned char>(cp), static_cast<unsigned char>(cp >> 8),
                         static_cast<unsigned char>(cp >> 16), 0};
  char out[4];
  char* src = reinterpret_cast<char*>(in);
  char* dst = out;
  std::size_t srcLeft = 4, dstLeft = sizeof out;
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0)
    return kNoCp932Code;
  const std::size_t n = sizeof out - dstLeft;
  if (n == 1) return static_cast<unsigned char>(out[0]);
  // The lead byte goes high, so 0x82 0xA0 gives 0x82A0, the same number that indexes toChar.
  if (n == 2)
    return static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                      static_cast<unsigned char>(out[1]));
  return kNoCp932Code;
}

}  // namespace

std::unique_ptr<Cp932ConverterTables> Cp932TablesFromConverter() {
  iconv_t toUtf32 = iconv_open("UTF-32LE", "CP932");
  iconv_t fromUtf32 = iconv_open("CP932", "UTF-32LE");
  // Either open can fail alone, so the one that succeeded is closed before the throw.
  if (toUtf32 == reinterpret_cast<iconv_t>(-1) || fromUtf32 == reinterpret_cast<iconv_t>(-1)) {
    if (toUtf32 != reinterpret_cast<iconv_t>(-1)) iconv_close(toUtf32);
    if (fromUtf32 != reinterpret_cast<iconv_t>(-1)) iconv_close(fromUtf32);
    throw std::runtime_error("the CP932 converter is not available");
  }
  auto tables = std::make_unique<Cp932ConverterTables>();
  tables->toChar.fill(kNoCp932Char);
  tables->toCode.fill(kNoCp932Code);
  for (unsigned b = 0; b < 0x100; ++b) {
    if (IsSjisLeadByte(static_cast<unsigned char>(b))) continue;
    char in[1] = {static_cast<char>(b)};
    tables->toChar[b] = DecodeOne(toUtf32, in, 1);
  }
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsSjisLeadByte(static_cast<unsigned char>(lead))) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      tables->toChar[lead * 256 + trail] = DecodeOne(toUtf32, in, 2);
    }
  }
  // Character -> code as the converter chooses it (it picks one code where
  // several codes share a character, and accepts some neighbouring forms).
  for (char32_t cp = 1; cp < 0x10000; ++cp) {
    // Surrogates are not characters; they keep the kNoCp932Code of the fill.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    tables->toCode[cp] = EncodeOne(fromUtf32, cp);
  }
  // Code 0 is set by hand: the loop above starts at 1, and DecodeOne turns a decoded 0 into
  // kNoCp932Char.
  tables->toCode[0] = 0;
  tables->toChar[0] = 0;
  iconv_close(toUtf32);
  iconv_close(fromUtf32);
  return tables;
}

}  // namespace pm
