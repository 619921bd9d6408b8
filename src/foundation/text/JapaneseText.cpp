/*
 * Converts Japanese text between half-width and full-width forms, between JIS and Shift-JIS codes,
 * and from a web service's UTF-8 to CP932. The width rules work on CP932 bytes in namespace sjis;
 * the UTF-8 versions reach them through ViaSjis, which converts runs of representable characters
 * and copies the rest unchanged. Kana are handled by their JIS row and low byte, since there the
 * voiced forms stand right beside the plain letter. The web conversion has its own strict decoder
 * and puts "?" where CP932 has no code.
 */
#include "foundation/text/JapaneseText.h"

#include <array>
#include <utility>

#include "foundation/text/Cp932.h"
#include "foundation/text/Utf8.h"

namespace pm {
namespace {

// Half-width byte and full-width Shift-JIS code of the symbols; the lookup in
// either direction takes the first match.
constexpr std::pair<unsigned char, std::uint16_t> kSymbols[] = {
    {0x20, 0x8140}, {0x21, 0x8149}, {0x22, 0x8168}, {0x23, 0x8194}, {0x24, 0x8190}, {0x25, 0x8193},
    {0x26, 0x8195}, {0x27, 0x8166}, {0x28, 0x8169}, {0x29, 0x816A}, {0x3D, 0x8181}, {0x60, 0x8165},
    {0x7C, 0x8162}, {0x2D, 0x817C}, {0x5E, 0x814F}, {0x5C, 0x818F}, {0x7E, 0x8150}, {0x7B, 0x816F},
    {0x40, 0x8197}, {0x5B, 0x816D}, {0x2B, 0x817B}, {0x2A, 0x8196}, {0x7D, 0x8170}, {0x3B, 0x8147},
    {0x3A, 0x8146}, {0x5D, 0x816E}, {0x3C, 0x8183}, {0x3E, 0x8184}, {0x3F, 0x8148}, {0x5F, 0x8151},
    {0xA4, 0x8141}, {0xA1, 0x8142}, {0xA5, 0x8145}, {0x2C, 0x8143}, {0x2E, 0x8144}, {0x2F, 0x815E},
    {0xB0, 0x815B}, {0xA2, 0x8175}, {0xA3, 0x8176},
};

// These marks are separate bytes after the letter in half-width text, while a full-width voiced
// kana is a single character.
constexpr unsigned char kVoiced = 0xDE;      // ﾞ
constexpr unsigned char kSemiVoiced = 0xDF;  // ﾟ

// JIS low byte (row 5, katakana) of each half-width kana letter 0xA6-0xDD;
// 0 where the byte is not a letter (0xB0 "ｰ" is a symbol).
constexpr std::array<unsigned char, 0xDE - 0xA6> kKanaLow = {
    0x72, 0x21, 0x23, 0x25, 0x27, 0x29, 0x63, 0x65, 0x67, 0x43,  // ｦｧｨｩｪｫｬｭｮｯ
    0x00,                                                        // ｰ
    0x22, 0x24, 0x26, 0x28, 0x2A,                                // ｱｲｳｴｵ
    0x2B, 0x2D, 0x2F, 0x31, 0x33,                                // ｶｷｸｹｺ
    0x35, 0x37, 0x39, 0x3B, 0x3D,                                // ｻｼｽｾｿ
    0x3F, 0x41, 0x44, 0x46, 0x48,                                // ﾀﾁﾂﾃﾄ
    0x4A, 0x4B, 0x4C, 0x4D, 0x4E,                                // ﾅﾆﾇﾈﾉ
    0x4F, 0x52, 0x55, 0x58, 0x5B,                                // ﾊﾋﾌﾍﾎ
    0x5E, 0x5F, 0x60, 0x61, 0x62,                                // ﾏﾐﾑﾒﾓ
    0x64, 0x66, 0x68,                                            // ﾔﾕﾖ
    0x69, 0x6A, 0x6B, 0x6C, 0x6D,                                // ﾗﾘﾙﾚﾛ
    0x6F, 0x73,                                                  // ﾜﾝ
};

// Leaves out 0xB0, whose kKanaLow entry is 0, and bounds the index into that table.
bool IsKanaLetter(unsigned char b) { return (b >= 0xA6 && b <= 0xAF) || (b >= 0xB1 && b <= 0xDD); }
// The letters whose full-width voiced form is the next JIS code. 0xB3 (ｳ) is not among them, so ｳﾞ
// widens to ウ followed by a separate mark.
bool IsVoiceable(unsigned char b) { return (b >= 0xB6 && b <= 0xC4) || (b >= 0xCA && b <= 0xCE); }
bool IsSemiVoiceable(unsigned char b) { return b >= 0xCA && b <= 0xCE; }

void PutCode(std::string& out, std::uint16_t code) {
  out.push_back(static_cast<char>(code >> 8));
  out.push_back(static_cast<char>(code & 0xFF));
}

// Half-width form (one or two bytes) by JIS low byte 0x21-0x76 of the kana
// rows 4 and 5.
const std::array<std::string, 0x77>& ReverseKana() {
  // Built once, on first use, by inverting kKanaLow. ｶ has low byte 0x2B, so entry 0x2B is ｶ and
  // entry 0x2C is ｶﾞ; ﾊ at 0x4F also fills 0x51 with ﾊﾟ. Hiragana and katakana use the same low
  // bytes, so one table serves both rows.
  static const std::array<std::string, 0x77> table = [] {
    std::array<std::string, 0x77> t;
    for (unsigned b = 0xA6; b <= 0xDD; ++b) {
      unsigned char low = kKanaLow[b - 0xA6];
      if (low == 0) continue;
      char letter = static_cast<char>(b);
      if (t[low].empty()) t[low] = std::string(1, letter);
      if (IsVoiceable(static_cast<unsigned char>(b)))
        t[low + 1] = std::string{letter, static_cast<char>(kVoiced)};
      if (IsSemiVoiceable(static_cast<unsigned char>(b)))
        t[low + 2] = std::string{letter, static_cast<char>(kSemiVoiced)};
    }
    // These kana have no half-width letter of their own in kKanaLow or, like ヴ, are not reached by
    // the voicing rule above, so they are entered by hand.
    t[0x6E] = "\xDC";      // ゎ ヮ -> ﾜ
    t[0x70] = "\xB2";      // ゐ ヰ -> ｲ
    t[0x71] = "\xB4";      // ゑ ヱ -> ｴ
    t[0x74] = "\xB3\xDE";  // ヴ -> ｳﾞ
    t[0x75] = "\xB6";      // ヵ -> ｶ
    t[0x76] = "\xB9";      // ヶ -> ｹ
    return t;
  }();
  return table;
}

// Runs `convert` (a routine on CP932 bytes) over the text's characters that
// CP932 holds exactly; any other character is kept as it is.
template <class F>
std::string ViaSjis(std::string_view utf8, F convert) {
  std::string out;
  std::string run;
  // Characters are gathered into a run before converting because a letter and its voiced mark must
  // reach `convert` together to become one character. The run is flushed before any character that
  // is copied, which keeps the order of the text.
  auto flush = [&] {
    if (run.empty()) return;
    out += Cp932ToUtf8(convert(run));
    run.clear();
  };
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = Utf8CharLength(utf8, i);
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    char32_t cp = lead;
    if (n > 1) {
      // Masks off the length bits of the lead byte: n = 3 gives 0x7F >> 3 = 0x0F, so E3 81 82
      // yields 3, then 0xC1, then 0x3042.
      cp = lead & (0x7F >> n);
      for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    } else if (lead >= 0x80) {
      // A lone byte from 0x80 up is not a character; U+FFFD sends it to the branch that copies the
      // original byte.
      cp = 0xFFFD;
    }
    int code = cp == 0xFFFD ? -1 : Cp932CodeOf(cp);
    // The code must map back to the same character. Without this check, a character that CP932
    // only approximates would be replaced by its neighbour.
    if (code >= 0 && CharOfCp932Code(static_cast<std::uint16_t>(code)) == cp) {
      if (code > 0xFF)
        PutCode(run, static_cast<std::uint16_t>(code));
      else
        run.push_back(static_cast<char>(code));
    } else {
      flush();
      out.append(utf8.substr(i, n));
    }
    i += n;
  }
  flush();
  return out;
}

}  // namespace

// Two JIS rows share one lead byte: odd rows take the lower trail bytes and even rows those from
// 0x9F. JIS 0x2422 has an even row, giving 0x12 + 0x70 = 0x82 and 0x22 + 0x7E = 0xA0. In odd rows
// the extra step from 0x60 on skips trail byte 0x7F.
std::uint16_t JisToSjis(std::uint16_t jis) {
  unsigned j1 = jis >> 8;
  unsigned j2 = jis & 0xFF;
  unsigned s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
  unsigned s2 = (j1 & 1) ? j2 + (j2 >= 0x60 ? 0x20 : 0x1F) : j2 + 0x7E;
  return static_cast<std::uint16_t>((s1 & 0xFF) << 8 | (s2 & 0xFF));
}

// The inverse of JisToSjis. A trail byte below 0x9F means the odd row of the pair: 0x8341 gives
// 0x13 * 2 - 1 = 0x25 and 0x41 - 0x1F = 0x22, so JIS 0x2522.
std::uint16_t SjisToJis(std::uint16_t sjis) {
  unsigned s1 = sjis >> 8;
  unsigned s2 = sjis & 0xFF;
  unsigned j1 = (s1 - (s1 <= 0x9F ? 0x70 : 0xB0)) << 1;
  unsigned j2;
  if (s2 < 0x9F) {
    j1 -= 1;
    j2 = s2 - (s2 >= 0x80 ? 0x20 : 0x1F);
  } else {
    j2 = s2 - 0x7E;
  }
  return static_cast<std::uint16_t>((j1 & 0xFF) << 8 | (j2 & 0xFF));
}

std::string WordToMbChar(std::uint16_t code) {
  std::string bytes;
  PutCode(bytes, code);
  return Cp932ToUtf8(bytes);
}

std::uint16_t MbCharToWord(std::string_view utf8) {
  std::string bytes = Utf8ToCp932(utf8.substr(0, Utf8OffsetOfSjisPos(utf8, 2)));
  if (bytes.empty()) return 0;
  unsigned hi = static_cast<unsigned char>(bytes[0]);
  // A one-byte character sits in the high byte with 0 below it: byte 0x41 gives 0x4100.
  unsigned lo = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
  return static_cast<std::uint16_t>(hi << 8 | lo);
}

namespace sjis {

// Widens single bytes and copies two-byte characters whole, so their trail bytes are never
// mistaken for letters or symbols. A byte with no full-width form here stays as it is, as does a
// lead byte with nothing after it.
std::string FullWidthOf(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (std::size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (IsSjisLeadByte(b) && i + 1 < s.size()) {
      out.append(s.substr(i, 2));
      i += 2;
      continue;
    }
    ++i;
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
      // JIS row 0x23 holds digits and Latin letters at their ASCII values: "0" is 0x2330, which
      // becomes 0x824F.
      PutCode(out, JisToSjis(static_cast<std::uint16_t>(0x2300 + b)));
      continue;
    }
    if (IsKanaLetter(b)) {
      std::uint16_t jis = static_cast<std::uint16_t>(0x2500 | kKanaLow[b - 0xA6]);
      unsigned char next = i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
      // The mark is merged into the letter and consumed: ｶﾞ is 0x252B + 1 = 0x252C, or 0x834B, and
      // ﾊﾟ is 0x254F + 2 = 0x2551, or 0x8370.
      if (next == kVoiced && IsVoiceable(b)) {
        PutCode(out, JisToSjis(jis + 1));
        ++i;
      } else if (next == kSemiVoiced && IsSemiVoiceable(b)) {
        PutCode(out, JisToSjis(jis + 2));
        ++i;
      } else {
        PutCode(out, JisToSjis(jis));
        // A mark that the letter cannot take is still widened, as a character of its own after the
        // letter.
        if (next == kVoiced || next == kSemiVoiced) {
          PutCode(out, JisToSjis(next == kVoiced ? 0x212B : 0x212C));  // ゛ ゜
          ++i;
        }
      }
      continue;
    }
    // A mark that does not follow a kana letter stays half-width.
    if (b == kVoiced || b == kSemiVoiced) {
      out.push_back(static_cast<char>(b));
      continue;
    }
    bool symbol = false;
    for (const auto& [half, full] : kSymbols) {
      if (half == b) {
        PutCode(out, full);
        symbol = true;
        break;
      }
    }
    if (!symbol) out.push_back(static_cast<char>(b));
  }
  return out;
}

// Narrows two-byte characters and copies single bytes. Kana come from the reverse table, so
// hiragana turn into half-width katakana and a voiced kana becomes two bytes: 0x82AA is JIS 0x242C
// and gives ｶﾞ. Characters with no half-width form are written back unchanged.
std::string HalfWidthOf(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  const auto& reverse = ReverseKana();
  for (std::size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (!IsSjisLeadByte(b) || i + 1 >= s.size()) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    std::uint16_t code = static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(s[i + 1]));
    std::uint16_t jis = SjisToJis(code);
    unsigned row = jis >> 8;
    unsigned low = jis & 0xFF;
    if (row == 0x24 || row == 0x25) {
      if (low >= 0x21 && low <= 0x76) {
        out += reverse[low];
        i += 2;
      } else {
        // Not a kana: the first byte is copied and the second byte starts the
        // next character.
        out.push_back(static_cast<char>(b));
        ++i;
      }
      continue;
    }
    i += 2;
    bool symbol = false;
    for (const auto& [half, full] : kSymbols) {
      if (full == code) {
        out.push_back(static_cast<char>(half));
        symbol = true;
        break;
      }
    }
    if (symbol) continue;
    // In this row the low byte is already the ASCII character: 0x8281 is JIS 0x2361 and gives "a".
    if (row == 0x23)
      out.push_back(static_cast<char>(low));
    else
      PutCode(out, code);
  }
  return out;
}

}  // namespace sjis

std::string FullWidthOf(std::string_view utf8) {
  return ViaSjis(utf8, [](const std::string& s) { return sjis::FullWidthOf(s); });
}
std::string HalfWidthOf(std::string_view utf8) {
  return ViaSjis(utf8, [](const std::string& s) { return sjis::HalfWidthOf(s); });
}

namespace {

// Decodes the web service's UTF-8 into code points; U+FFFD marks a malformed
// sequence.
std::u32string DecodeWebUtf8(std::string_view in) {
  std::u32string out;
  const std::size_t size = in.size();
  // Reads past the end give 0, which is not a continuation byte, so a sequence cut off by the end
  // of the text takes the same path as a malformed one.
  auto at = [&](std::size_t k) -> unsigned { return k < size ? static_cast<unsigned char>(in[k]) : 0; };
  for (std::size_t i = 0; i < size;) {
    unsigned lead = at(i);
    // A zero byte ends the text; whatever follows it is ignored.
    if (lead == 0) break;
    std::size_t n;
    char32_t cp;
    char32_t min;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if (lead >= 0xC0 && lead <= 0xDF) {
      n = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      n = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF7) {
      n = 4, cp = lead & 0x07, min = 0x10000;
    } else {
      // Bytes 0x80-0xBF and 0xF8-0xFF cannot start a character. They abort the whole conversion
      // with an exception, unlike a broken sequence after a valid lead byte.
      throw Utf8UnknownCode();
    }
    std::size_t k = 1;
    for (; k < n; ++k) {
      unsigned b = at(i + k);
      if ((b & 0xC0) != 0x80) break;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (k < n) {
      // A bad or missing continuation byte: the bytes read so far stand for
      // one default character, and decoding goes on at the offending byte.
      out.push_back(0xFFFD);
      // k is at least 1, so the loop always advances: E3 81 41 gives one U+FFFD and then "A".
      i += k;
      continue;
    }
    // `min` rejects characters written with more bytes than they need: C0 80 decodes to 0, below
    // 0x80, and becomes U+FFFD.
    bool valid = cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    out.push_back(valid ? cp : 0xFFFD);
    i += n;
  }
  return out;
}

}  // namespace

std::string Utf8ToSjisBytes(std::string_view webUtf8) {
  std::string out;
  for (char32_t cp : DecodeWebUtf8(webUtf8)) {
    // Unlike ViaSjis, this takes the code without mapping it back, so a near match is accepted
    // here.
    int code = cp == 0xFFFD ? -1 : Cp932CodeOf(cp);
    if (code < 0)
      out.push_back('?');
    else if (code > 0xFF)
      PutCode(out, static_cast<std::uint16_t>(code));
    else
      out.push_back(static_cast<char>(code));
  }
  return out;
}

// The round trip through CP932 returns UTF-8 in which each character without a code has become
// "?".
std::string Utf8ToSjis(std::string_view webUtf8) { return Cp932ToUtf8(Utf8ToSjisBytes(webUtf8)); }
std::string Utf8ToSjisText(std::string_view webUtf8) { return Utf8ToSjis(webUtf8); }

}  // namespace pm
