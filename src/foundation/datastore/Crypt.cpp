#include "foundation/datastore/Crypt.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "foundation/random/MTRandom.h"

namespace pm {

std::uint8_t CryptCreatorClass = 0;
std::string CryptOwnerCode;
bool CryptHeaderValid = false;

namespace {

// ---------------------------------------------------------------------------
// The fixed values of both forms. Every stored file and every other PC
// depends on them: never change any of them.

// Older form (ScrambledDataFile).
constexpr std::string_view kDataAddKey = "52907183645";              // 11 digits
constexpr std::string_view kDataXorKey = "qT7mWz3KpL9vRb2XcN5hJd8";  // 23 letters and digits
// Test form (ScrambledTestFile).
constexpr std::string_view kTestAddKey = "3816249";              // 7 digits
constexpr std::string_view kTestXorKey = "Hf4sYk8PwQ2nGz6tVr1";  // 19 letters and digits

// Places inside the hidden block of the test form (0-based block offsets).
constexpr std::array<std::size_t, 3> kMarkAt = {16, 87, 150};
constexpr std::size_t kSum1At = 22;  // 28 characters: 14 bytes
constexpr std::size_t kSum1Bytes = 14;
constexpr std::size_t kSum2At = 94;  // 36 characters: 18 bytes
constexpr std::size_t kSum2Bytes = 18;
constexpr std::size_t kOwnerAt = 159;  // 20 characters

// The three ranges of the class marks (seven symbols each, never "O"), and
// which range each mark position takes for a class.
constexpr std::array<std::string_view, 3> kMarkRange = {"0123456", "789ABCD", "EFGHIJK"};
constexpr std::array<std::array<int, 3>, 3> kClassRotation = {{
    {0, 1, 2},  // class 0
    {1, 2, 0},  // class 1
    {2, 0, 1},  // class 2
}};

// The 36 symbols of the id strings, and those of the random block (never "O").
constexpr std::string_view kBlockSymbols = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kBlockAlphabet = "0123456789ABCDEFGHIJKLMNPQRSTUVWXYZ";
// ---------------------------------------------------------------------------

static_assert(kDataAddKey.size() == 11 && kDataXorKey.size() == 23);
static_assert(kTestAddKey.size() == 7 && kTestXorKey.size() == 19);
static_assert(kSum1At + 2 * kSum1Bytes <= kMarkAt[1] && kMarkAt[0] < kSum1At);
static_assert(kMarkAt[1] < kSum2At && kSum2At + 2 * kSum2Bytes <= kMarkAt[2]);
static_assert(kMarkAt[2] < kOwnerAt && kOwnerAt + kCryptOwnerCodeLength <= kCryptBlockLength);

// A file of the older form must never look like a test: its 41st byte is a
// scrambled block character, and with these keys no block character
// scrambles to ",".
constexpr bool DataFormNeverLooksLikeATest() {
  const unsigned char add = static_cast<unsigned char>(kDataAddKey[40 % kDataAddKey.size()]);
  const unsigned char x = static_cast<unsigned char>(kDataXorKey[40 % kDataXorKey.size()]);
  for (char c : kBlockAlphabet) {
    unsigned char b = static_cast<unsigned char>(static_cast<unsigned char>(c) - add);
    if ((b ^ x) == ',') return false;
  }
  return true;
}
static_assert(DataFormNeverLooksLikeATest());

// The random block: 199 symbols of "0"-"9", "A"-"Z" without "O".
std::string RandomBlock() { return RandomIdString(static_cast<int>(kCryptBlockLength), true); }

// One class mark: a symbol of the given range.
char RandomMark(std::string_view range) {
  const std::size_t low = kBlockSymbols.find(range.front());
  const std::size_t high = kBlockSymbols.find(range.back());
  return RandomIdStringInRange(1, static_cast<int>(low), static_cast<int>(high), true).at(0);
}

// The two cycled keys of a form repeat together after lcm(len1, len2) bytes.
// Whole periods of the pair, at least 2 KB of them, are laid out in one
// table, followed by its own first kStep bytes again, so that the loops
// below take kStep key bytes at a time from any table position; the tables of both
// keys stay in the first-level cache beside the bytes being keyed.
// The bytes keyed in one step of the loops below.
constexpr std::size_t kStep = 32;

struct KeyPeriod {
  std::size_t period = 0;  // lcm(len1, len2)
  std::size_t length = 0;  // whole periods
  std::string add, x;      // length + kStep bytes each
};

KeyPeriod MakePeriod(std::string_view add, std::string_view x) {
  KeyPeriod p;
  p.period = add.size();
  while (p.period % x.size() != 0) p.period += add.size();
  p.length = p.period;
  while (p.length < 2048) p.length += p.period;
  for (std::size_t i = 0; i < p.length + kStep; ++i) {
    p.add.push_back(add[i % add.size()]);
    p.x.push_back(x[i % x.size()]);
  }
  return p;
}

const KeyPeriod& DataKeys() {
  static const KeyPeriod keys = MakePeriod(kDataAddKey, kDataXorKey);
  return keys;
}

const KeyPeriod& TestKeys() {
  static const KeyPeriod keys = MakePeriod(kTestAddKey, kTestXorKey);
  return keys;
}

enum class KeyDirection { kScramble, kUnscramble };

using Bytes = unsigned char __attribute__((vector_size(kStep)));

// Writes n bytes of src keyed into dst, the keys starting at table index k.
// Built for two instruction sets, chosen when the program starts: the
// machine's wide vector unit where it has one, else the basic one.
// The key index only has to wrap at the end of the table (whole periods):
// the steps up to there take their keys at plain offsets, so that no step
// waits for the index the one before computed.
__attribute__((target_clones("avx2", "default"))) void KeyBytes(unsigned char* dst, const unsigned char* src,
                                                                std::size_t n, const KeyPeriod& keys,
                                                                std::size_t k, KeyDirection direction) {
  const auto* __restrict a = reinterpret_cast<const unsigned char*>(keys.add.data());
  const auto* __restrict x = reinterpret_cast<const unsigned char*>(keys.x.data());
  const std::size_t length = keys.length;
  const bool scramble = direction == KeyDirection::kScramble;
  auto keyOne = [&](std::size_t i) {
    const unsigned char c = src[i];
    dst[i] = static_cast<unsigned char>(scramble ? (c - a[k]) ^ x[k] : (c ^ x[k]) + a[k]);
    if (++k == length) k = 0;
  };
  // The first bytes one by one, up to where the steps store whole aligned
  // vectors (a store across two cache lines costs twice).
  std::size_t i = 0;
  for (; i < n && reinterpret_cast<std::uintptr_t>(dst + i) % kStep != 0; ++i) keyOne(i);
  while (i + kStep <= n) {
    // Whole steps before the key index reaches the table's end (the table
    // holds kStep bytes past it, so the last of them may start anywhere
    // before).
    const std::size_t steps = std::min((n - i) / kStep, (length - k + kStep - 1) / kStep);
    const unsigned char* s = src + i;
    unsigned char* d = dst + i;
    const unsigned char* ak = a + k;
    const unsigned char* xk = x + k;
    for (std::size_t step = 0; step < steps; ++step) {
      Bytes v, av, xv;
      std::memcpy(&v, s + kStep * step, kStep);
      std::memcpy(&av, ak + kStep * step, kStep);
      std::memcpy(&xv, xk + kStep * step, kStep);
      v = scramble ? (v - av) ^ xv : (v ^ xv) + av;
      std::memcpy(d + kStep * step, &v, kStep);
    }
    i += kStep * steps;
    k += kStep * steps;
    if (k >= length) k -= length;
  }
  for (; i < n; ++i) keyOne(i);
}

// Appends `from` to `to`, scrambled (byte - add key, then XOR xor key) or
// unscrambled (XOR, then add), the keys cycled from their character `phase`.
// The string grows without being filled first and every byte is written
// once, keyed on its way from `from`: the text goes through memory once, as
// in a plain copy (the key tables stay in the first-level cache). This file
// is built as C++23 for the string's resize_and_overwrite; elsewhere the
// string is zero-filled first (slower, the same bytes).
void AppendKeyed(std::string& to, std::string_view from, const KeyPeriod& keys, std::size_t phase,
                 KeyDirection direction) {
  const std::size_t start = to.size();
  auto key = [&](char* p, std::size_t size) {
    KeyBytes(reinterpret_cast<unsigned char*>(p) + start, reinterpret_cast<const unsigned char*>(from.data()),
             from.size(), keys, phase % keys.period, direction);
    return size;
  };
#if defined(__cpp_lib_string_resize_and_overwrite)
  to.resize_and_overwrite(start + from.size(), key);
#else
  to.resize(start + from.size());
  key(to.data(), to.size());
#endif
}

void AppendScrambled(std::string& to, std::string_view from, const KeyPeriod& keys, std::size_t phase) {
  AppendKeyed(to, from, keys, phase, KeyDirection::kScramble);
}

void AppendUnscrambled(std::string& to, std::string_view from, const KeyPeriod& keys, std::size_t phase) {
  AppendKeyed(to, from, keys, phase, KeyDirection::kUnscramble);
}

// 0-based index where the second line begins, or npos: the first CR LF whose
// CR lies before the text's last two bytes.
std::size_t SecondLineStart(std::string_view text) {
  if (text.size() < 3) return std::string_view::npos;
  for (std::size_t p = 0; p + 2 < text.size(); ++p)
    if (text[p] == '\r' && text[p + 1] == '\n') return p + 2;
  return std::string_view::npos;
}

// A check sum of `count` bytes over a run of characters: byte k gathers the
// characters at run positions k, k + count, ... with odd weights, so that a
// change of any single character changes its byte.
template <std::size_t N>
std::array<unsigned char, N> CheckSum(std::string_view run, unsigned seed, unsigned step) {
  std::array<unsigned char, N> sum{};
  for (std::size_t k = 0; k < N; ++k) sum[k] = static_cast<unsigned char>(seed + step * k);
  for (std::size_t j = 0; j < run.size(); ++j) {
    const unsigned weight = static_cast<unsigned>(2 * j + 3);
    sum[j % N] = static_cast<unsigned char>(sum[j % N] + static_cast<unsigned char>(run[j]) * weight);
  }
  return sum;
}

// Sum 1: characters 1 to 40 of the text (the test code).
std::array<unsigned char, kSum1Bytes> Sum1(std::string_view text) {
  return CheckSum<kSum1Bytes>(text.substr(0, 40), 0x3B, 0x2F);
}

// Characters counted by sum 2: min(b - 43, 69) from character 42, b being the
// 1-based start of the second line; none when that count is not positive.
std::size_t Sum2Count(std::size_t secondLine) {
  const std::size_t b = secondLine + 1;
  if (b < 44) return 0;
  return std::min<std::size_t>(b - 43, 69);
}

std::array<unsigned char, kSum2Bytes> Sum2(std::string_view text, std::size_t count) {
  return CheckSum<kSum2Bytes>(text.substr(41, count), 0xA7, 0x35);
}

constexpr char kHex[] = "0123456789ABCDEF";

template <std::size_t N>
void PutHex(std::string& block, std::size_t at, const std::array<unsigned char, N>& bytes) {
  for (std::size_t k = 0; k < N; ++k) {
    block[at + 2 * k] = kHex[bytes[k] >> 4];
    block[at + 2 * k + 1] = kHex[bytes[k] & 0x0F];
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The byte of a pair of hexadecimal digits; a pair that is not hexadecimal
// counts as 0.
unsigned char PairValue(char high, char low) {
  int h = HexValue(high), l = HexValue(low);
  if (h < 0 || l < 0) return 0;
  return static_cast<unsigned char>(h * 16 + l);
}

template <std::size_t N>
bool SameHex(std::string_view block, std::size_t at, const std::array<unsigned char, N>& bytes) {
  for (std::size_t k = 0; k < N; ++k)
    if (PairValue(block[at + 2 * k], block[at + 2 * k + 1]) != bytes[k]) return false;
  return true;
}

int RotationOf(int creatorClass) {
  if (creatorClass == 2) return 2;
  if (creatorClass == 1) return 1;
  return 0;
}

bool MarksMatch(std::string_view block, int rotation) {
  for (std::size_t m = 0; m < 3; ++m) {
    std::string_view range = kMarkRange[kClassRotation[rotation][m]];
    if (range.find(block[kMarkAt[m]]) == std::string_view::npos) return false;
  }
  return true;
}

// The owner code as it goes into the block: exactly 20 characters, cut, or
// filled up with random block characters (a test without an owner gets a
// random one, as the editor makes it).
std::string OwnerCodeForBlock(const std::string& code) {
  std::string out = code.substr(0, kCryptOwnerCodeLength);
  if (out.size() < kCryptOwnerCodeLength)
    out += RandomIdString(static_cast<int>(kCryptOwnerCodeLength - out.size()), true);
  return out;
}

}  // namespace

std::string EncodeCryptV1(std::string_view text) {
  std::string s;
  s.reserve(kCryptBlockLength + text.size());
  AppendScrambled(s, RandomBlock(), DataKeys(), 0);
  AppendScrambled(s, text, DataKeys(), kCryptBlockLength);
  return s;
}

std::string DecodeCryptV1(std::string_view stored) {
  if (stored.size() < kCryptBlockLength) return {};
  // The block is dropped: only the text is unscrambled.
  std::string s;
  s.reserve(stored.size() - kCryptBlockLength);
  AppendUnscrambled(s, stored.substr(kCryptBlockLength), DataKeys(), kCryptBlockLength);
  return s;
}

bool HasUsableLineBreak(std::string_view text) { return SecondLineStart(text) != std::string_view::npos; }

std::string EncodeCryptV2(std::string_view text, int creatorClass) {
  const std::size_t b = SecondLineStart(text);
  if (b == std::string_view::npos) return std::string(text);

  std::string block = RandomBlock();
  const int rotation = RotationOf(creatorClass);
  for (std::size_t m = 0; m < 3; ++m) block[kMarkAt[m]] = RandomMark(kMarkRange[kClassRotation[rotation][m]]);
  PutHex(block, kSum1At, Sum1(text));
  if (std::size_t count = Sum2Count(b)) PutHex(block, kSum2At, Sum2(text, count));
  // The reader always takes exactly 199 block characters, so the owner code
  // must be exactly 20 long; what is written is kept as the current code.
  CryptOwnerCode = OwnerCodeForBlock(CryptOwnerCode);
  block.replace(kOwnerAt, kCryptOwnerCodeLength, CryptOwnerCode);

  std::string s;
  s.reserve(text.size() + kCryptBlockLength);
  s.append(text.substr(0, b));
  AppendScrambled(s, block, TestKeys(), 0);
  AppendScrambled(s, text.substr(b), TestKeys(), kCryptBlockLength);
  return s;
}

namespace {

// The hidden block of a test-form text stored at `b`: sets CryptCreatorClass,
// CryptOwnerCode and CryptHeaderValid. `text` is the plain text (property
// line and whatever of the body has been unscrambled); the sums cover only
// its first line and, when that is shorter than the test code, the body's
// first bytes, so `text` need hold no more than max(b, 40) bytes.
void ReadHiddenBlock(std::string_view stored, std::size_t b, std::string_view text) {
  std::string block;
  AppendUnscrambled(block, stored.substr(b, kCryptBlockLength), TestKeys(), 0);
  if (MarksMatch(block, 2))
    CryptCreatorClass = 2;
  else if (MarksMatch(block, 1))
    CryptCreatorClass = 1;
  CryptOwnerCode = block.substr(kOwnerAt, kCryptOwnerCodeLength);
  bool valid = SameHex(block, kSum1At, Sum1(text));
  if (std::size_t count = Sum2Count(b)) valid = valid && SameHex(block, kSum2At, Sum2(text, count));
  CryptHeaderValid = valid;
}

// DecodeCryptV2 without the text after the block unless `body`; the globals
// are set the same either way.
std::string DecodeTestForm(std::string_view stored, bool body) {
  CryptCreatorClass = 0;
  CryptHeaderValid = false;
  const std::size_t b = SecondLineStart(stored);
  if (b == std::string_view::npos) {
    // A test that is only its property line is stored plain.
    CryptOwnerCode.clear();
    return body ? std::string(stored) : std::string();
  }
  if (stored.size() < b + kCryptBlockLength) {
    // Cut short inside the hidden block: nothing after the property line
    // can be trusted.
    CryptOwnerCode.clear();
    return body ? std::string(stored.substr(0, b)) : std::string();
  }

  // The text without its block: the property line as stored, the rest
  // unscrambled (without the body, only what the sums cover).
  const std::string_view rest = stored.substr(b + kCryptBlockLength);
  std::string s;
  s.reserve(body ? stored.size() - kCryptBlockLength : std::max<std::size_t>(b, 40));
  s.append(stored.substr(0, b));
  AppendUnscrambled(s, body ? rest : rest.substr(0, b < 40 ? 40 - b : 0), TestKeys(), kCryptBlockLength);
  ReadHiddenBlock(stored, b, s);
  if (!body) return {};
  return s;
}

}  // namespace

std::string DecodeCryptV2(std::string_view stored) { return DecodeTestForm(stored, true); }

void ReadCryptHeader(std::string_view stored) {
  if (GetCryptHeaderVersion(stored) == -1) {
    CryptHeaderValid = false;
    return;
  }
  DecodeTestForm(stored, false);
}

int GetCryptHeaderVersion(std::string_view text) {
  if (text.size() < 41 || text[40] != ',') return -1;
  for (std::size_t i = 0; i < 40; ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return -1;
  }
  if (text[0] >= '0' && text[0] <= '9') return text[0] - '0';
  return 2;
}

std::string DecodeCryptText(std::string_view stored) {
  if (GetCryptHeaderVersion(stored) == -1) {
    // Only a test-form read with matching sums may leave the flag set.
    CryptHeaderValid = false;
    return DecodeCryptV1(stored);
  }
  return DecodeCryptV2(stored);
}

}  // namespace pm
