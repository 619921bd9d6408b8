// The LZSS codec: bit layout, the match rules, round trips and damaged input.
#include <gtest/gtest.h>

#include <QBuffer>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "foundation/compress/TgsLZSSCompress.h"

namespace pm {
namespace {

struct Token {
  bool match;
  int a;  // literal byte, or match length
  int b;  // match position
  bool operator==(const Token&) const = default;
};

// Reads the tokens of one compressed stream for a known uncompressed size.
std::vector<Token> DecodeTokens(const std::string& bits, std::int64_t size) {
  std::vector<Token> tokens;
  std::size_t bit = 0;
  auto read = [&](int count) {
    int v = 0;
    for (int i = 0; i < count; ++i, ++bit)
      v = (v << 1) | ((static_cast<unsigned char>(bits.at(bit / 8)) >> (7 - bit % 8)) & 1);
    return v;
  };
  while (size > 0) {
    if (read(1)) {
      const int length = read(6) + 3;
      tokens.push_back({true, length, read(12)});
      size -= length;
    } else {
      tokens.push_back({false, read(8), 0});
      --size;
    }
  }
  return tokens;
}

// The match rules written out as plainly as possible: every earlier start of
// the block in order, the earliest of equal lengths kept.
std::vector<Token> ReferenceTokens(const std::string& data) {
  std::vector<Token> tokens;
  for (std::size_t blockStart = 0; blockStart < data.size(); blockStart += 4096) {
    const std::string block = data.substr(blockStart, 4096);
    const int n = static_cast<int>(block.size());
    int p = 0;
    while (p < n) {
      int best = 0, bestStart = 0;
      if (n - p >= 3 && p >= 3) {
        for (int c = 0; c <= p - 3; ++c) {
          int k = 0;
          while (k < 66 && c + k <= p - 1 && p + k <= n - 2 && block[c + k] == block[p + k]) ++k;
          if (k > best) {
            best = k;
            bestStart = c;
            if (best == 66) break;
          }
        }
      }
      if (best < 3) {
        tokens.push_back({false, static_cast<unsigned char>(block[p]), 0});
        ++p;
      } else {
        tokens.push_back({true, best, bestStart});
        p += best;
      }
    }
  }
  return tokens;
}

std::string Expand(const std::string& compressed, std::int64_t size) {
  std::string out;
  EXPECT_TRUE(LzssExpand(compressed, size, out));
  return out;
}

std::string RandomBytes(std::mt19937& rng, std::size_t n, int alphabet) {
  std::string s(n, '\0');
  std::uniform_int_distribution<int> d(0, alphabet - 1);
  for (auto& ch : s) ch = static_cast<char>(d(rng));
  return s;
}

TEST(TgsLZSSCompress, AbcVectorIsLiteralsMatchesAndALiteral) {
  const std::string compressed = LzssCompress("ABCABCABCA");
  const std::vector<Token> expected = {{false, 'A', 0}, {false, 'B', 0}, {false, 'C', 0},
                                       {true, 3, 0},    {true, 3, 0},    {false, 'A', 0}};
  EXPECT_EQ(DecodeTokens(compressed, 10), expected);
  // 3 literals and a literal (9 bits each) and 2 matches (19 bits each): 74
  // bits in 10 bytes, the 6 unused low bits written as zero.
  ASSERT_EQ(compressed.size(), 10u);
  EXPECT_EQ(static_cast<unsigned char>(compressed[0]), 0x20);  // 0 01000001 -> 0010 0000
  EXPECT_EQ(static_cast<unsigned char>(compressed[9]) & 0x3F, 0);
  EXPECT_EQ(Expand(compressed, 10), "ABCABCABCA");
}

TEST(TgsLZSSCompress, EqualBlockDoublesMatchesThenUses66) {
  const std::string data(4096, 'x');
  const std::vector<Token> tokens = DecodeTokens(LzssCompress(data), 4096);
  ASSERT_GE(tokens.size(), 10u);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(tokens[i].match);
  const int doubling[] = {3, 6, 12, 24, 48};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tokens[3 + i], (Token{true, doubling[i], 0}));
  EXPECT_EQ(tokens[8], (Token{true, 66, 0}));
  // The block's last byte is never copied by a match.
  EXPECT_FALSE(tokens.back().match);
  EXPECT_EQ(tokens, ReferenceTokens(data));
}

TEST(TgsLZSSCompress, EmptyInputWritesNothing) {
  EXPECT_TRUE(LzssCompress("").empty());
  EXPECT_EQ(Expand("", 0), "");
}

TEST(TgsLZSSCompress, MatchesFollowThePlainScanOnVariedData) {
  std::mt19937 rng(7);
  const std::vector<std::string> inputs = {
      RandomBytes(rng, 9000, 3),  // many equal-prefix starts, short matches
      RandomBytes(rng, 5000, 256),
      std::string(100, 'a') + "b" + std::string(5000, 'a'),
      [] {
        std::string s;
        for (int i = 0; i < 700; ++i) s += "ぺるもら" + std::to_string(i % 13) + ",";
        return s;
      }(),
  };
  for (const auto& input : inputs) {
    const std::string compressed = LzssCompress(input);
    EXPECT_EQ(DecodeTokens(compressed, static_cast<std::int64_t>(input.size())), ReferenceTokens(input));
    EXPECT_EQ(Expand(compressed, static_cast<std::int64_t>(input.size())), input);
  }
}

// Writes tokens bit by bit into a 4096-byte buffer that is written out
// whole when full and never cleared in between, as the stored parcels were
// always made: the unused low bits of the last byte keep what the buffer held.
std::string BitByBitStream(const std::vector<Token>& tokens) {
  std::string out;
  std::string buffer(4096, '\0');
  std::size_t byte = 0;
  int bit = 0;
  auto put = [&](int value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      const auto mask = static_cast<char>(0x80 >> bit);
      if ((value >> i) & 1)
        buffer[byte] = static_cast<char>(buffer[byte] | mask);
      else
        buffer[byte] = static_cast<char>(buffer[byte] & ~mask);
      if (++bit == 8) {
        bit = 0;
        if (++byte == buffer.size()) {
          out += buffer;
          byte = 0;
        }
      }
    }
  };
  for (const Token& t : tokens) {
    put(t.match ? 1 : 0, 1);
    if (t.match) {
      put(t.a - 3, 6);
      put(t.b, 12);
    } else {
      put(t.a, 8);
    }
  }
  out += buffer.substr(0, byte + (bit > 0 ? 1 : 0));
  return out;
}

TEST(TgsLZSSCompress, StreamIsByteForByteTheBitByBitWriting) {
  std::mt19937 rng(11);
  // Long enough for the output buffer to be written out whole several times,
  // with a partly filled last byte.
  for (std::size_t n : {std::size_t{9000}, std::size_t{20001}, std::size_t{40007}}) {
    const std::string input = RandomBytes(rng, n, n % 2 ? 256 : 5);
    EXPECT_EQ(LzssCompress(input), BitByBitStream(ReferenceTokens(input))) << n;
  }
}

TEST(TgsLZSSCompress, RoundTripsAtBlockBoundaries) {
  std::mt19937 rng(11);
  // A small alphabet makes mostly matches; all 256 bytes make long runs of
  // literals that end at a block's end or the data's.
  for (int alphabet : {4, 256}) {
    for (std::size_t n :
         {1u, 2u, 3u, 4u, 5u, 6u, 7u, 13u, 4095u, 4096u, 4097u, 8191u, 8192u, 8193u, 12289u}) {
      const std::string input = RandomBytes(rng, n, alphabet);
      const std::string compressed = LzssCompress(input);
      EXPECT_EQ(Expand(compressed, static_cast<std::int64_t>(n)), input) << n << " of " << alphabet;
    }
  }
}

TEST(TgsLZSSCompress, SecondBlockPositionsCountFromItsStart) {
  const std::string input = std::string(4096, 'q') + "zzzzzzz";
  const std::vector<Token> tokens = DecodeTokens(LzssCompress(input), 4103);
  // The second block starts with fresh literals and its match points at 0.
  const auto second =
      std::find_if(tokens.begin(), tokens.end(), [](const Token& t) { return !t.match && t.a == 'z'; });
  ASSERT_NE(second, tokens.end());
  EXPECT_EQ(second[3], (Token{true, 3, 0}));
  EXPECT_EQ(Expand(LzssCompress(input), 4103), input);
}

TEST(TgsLZSSCompress, RandomDataRoundTrips) {
  std::mt19937 rng(3);
  for (int round = 0; round < 8; ++round) {
    const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 20000)(rng);
    const std::string input = RandomBytes(rng, n, round % 2 ? 256 : 8);
    EXPECT_EQ(Expand(LzssCompress(input), static_cast<std::int64_t>(n)), input);
  }
}

// Long runs of literals are expanded many at a time: a match may end a run
// at any token of such a step and at any bit of its byte, the run may end
// at the block's end or a few bytes before the end of the compressed data,
// and the bytes must come out as the plain token-by-token reading gives them.
// Both ways of unpacking a run are checked: the wide one where the processor
// has it, and the one every processor takes.
TEST(TgsLZSSCompress, LiteralRunsEndedAnywhereExpandAsTokenByToken) {
  struct WideAgainAtEnd {
    ~WideAgainAtEnd() { SetWideLiteralUnpacking(true); }
  } wideAgainAtEnd;
  for (const bool wide : {true, false}) {
    SetWideLiteralUnpacking(wide);
    std::mt19937 rng(17);
    for (int lead = 0; lead < 8; ++lead) {   // literals before a first match: the bit the run starts at
      for (int run = 0; run <= 40; ++run) {  // literals between it and a second match
        const std::string data = "abc" + RandomBytes(rng, lead, 256) + "abc" + RandomBytes(rng, run, 256) +
                                 "abc" + RandomBytes(rng, 40, 256);
        const std::string compressed = LzssCompress(data);
        const std::vector<Token> tokens = DecodeTokens(compressed, static_cast<std::int64_t>(data.size()));
        ASSERT_GE(std::count_if(tokens.begin(), tokens.end(), [](const Token& t) { return t.match; }), 2);
        EXPECT_EQ(Expand(compressed, static_cast<std::int64_t>(data.size())), data)
            << (wide ? "wide " : "plain ") << lead << " " << run;
      }
    }
    // Runs of every length up to past a block, ending at the data's end.
    for (std::size_t n = 4000; n <= 4200; ++n) {
      const std::string data = RandomBytes(rng, n, 256);
      const std::string compressed = LzssCompress(data);
      EXPECT_EQ(Expand(compressed, static_cast<std::int64_t>(n)), data) << (wide ? "wide " : "plain ") << n;
    }
  }
}

// A buffer used again keeps its room: what it held before (more or fewer
// bytes than the entry) never shows through the expanded data.
TEST(TgsLZSSCompress, ReusedBufferHoldsExactlyTheExpandedData) {
  std::mt19937 rng(9);
  std::string out(30000, '\xAA');
  for (const std::size_t n : {std::size_t{9000}, std::size_t{40}, std::size_t{4096}, std::size_t{25000}}) {
    const std::string input = RandomBytes(rng, n, n % 2 ? 256 : 4);
    ASSERT_TRUE(LzssExpand(LzssCompress(input), static_cast<std::int64_t>(n), out));
    EXPECT_EQ(out, input) << n;
    out.assign(out.size() + 7, '\x55');  // other bytes again, the room grown
  }
}

TEST(TgsLZSSCompress, DecompressReturnsThePositionInTheLastBlock) {
  const std::string input(5000, 'k');
  QByteArray compressed = QByteArray::fromStdString(LzssCompress(input));
  QBuffer in(&compressed);
  in.open(QIODevice::ReadOnly);
  QByteArray output;
  QBuffer out(&output);
  out.open(QIODevice::WriteOnly);
  TgsLZSSCompress codec;
  std::int64_t lastDone = -1, lastTotal = -1;
  codec.SetProgress([&](std::int64_t done, std::int64_t total) {
    EXPECT_GE(done, lastDone);
    lastDone = done;
    lastTotal = total;
  });
  EXPECT_EQ(codec.Decompress(in, out, 5000), 5000 - 4096);
  EXPECT_EQ(output.size(), 5000);
  EXPECT_EQ(lastTotal, 5000);
}

// Builds a bit stream from fields (value, bit count).
std::string Bits(const std::vector<std::pair<int, int>>& fields) {
  std::string out;
  int bit = 0;
  for (auto [value, count] : fields) {
    for (int i = count - 1; i >= 0; --i, ++bit) {
      if (bit % 8 == 0) out.push_back('\0');
      if ((value >> i) & 1) out.back() = static_cast<char>(out.back() | (0x80 >> (bit % 8)));
    }
  }
  return out;
}

TEST(TgsLZSSCompress, HostileInputIsRejectedAsDamaged) {
  const auto lit = [](int byte) { return std::vector<std::pair<int, int>>{{0, 1}, {byte, 8}}; };
  const auto match = [](int length, int position) {
    return std::vector<std::pair<int, int>>{{1, 1}, {length - 3, 6}, {position, 12}};
  };
  auto join = [](std::initializer_list<std::vector<std::pair<int, int>>> parts) {
    std::vector<std::pair<int, int>> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return Bits(all);
  };
  struct Case {
    const char* name;
    std::string input;
    std::int64_t size;
  };
  std::string longRun;  // 4095 literals, then a match that would pass the block end
  {
    std::vector<std::pair<int, int>> fields;
    for (int i = 0; i < 4095; ++i) fields.insert(fields.end(), {{0, 1}, {'a', 8}});
    fields.insert(fields.end(), {{1, 1}, {0, 6}, {0, 12}});
    longRun = Bits(fields);
  }
  const Case cases[] = {
      {"match before any byte", join({match(3, 0)}), 10},
      {"match from bytes not yet produced", join({lit('a'), lit('b'), lit('c'), match(3, 1)}), 10},
      {"position far out", join({lit('a'), lit('b'), lit('c'), match(66, 4095)}), 100},
      {"match past the requested size", join({lit('a'), lit('b'), lit('c'), match(3, 0)}), 5},
      {"match past the block end", longRun, 5000},
      {"input ends in a token", join({lit('a')}).substr(0, 1), 2},
      {"input ends early", join({lit('a'), lit('b')}), 40},
      {"no input at all", "", 1},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_FALSE(LzssExpand(c.input, c.size, out)) << c.name;
  }
}

TEST(TgsLZSSCompress, ShortInputStreamIsAnErrorNotAShortEntry) {
  QByteArray input("only ten b");
  QBuffer in(&input);
  in.open(QIODevice::ReadOnly);
  QByteArray output;
  QBuffer out(&output);
  out.open(QIODevice::WriteOnly);
  TgsLZSSCompress codec;
  EXPECT_THROW(codec.Compress(in, out, 5000), TgsStreamError);
  std::string expanded;
  EXPECT_FALSE(LzssExpand("", -1, expanded));
}

TEST(TgsLZSSCompress, FuzzedInputNeverEscapesTheBuffer) {
  // Random streams must end either in data of the asked size or in the
  // damaged-entry failure (run under AddressSanitizer to see the memory side).
  std::mt19937 rng(99);
  for (int round = 0; round < 300; ++round) {
    const std::string input = RandomBytes(rng, std::uniform_int_distribution<std::size_t>(0, 600)(rng), 256);
    const std::int64_t size = std::uniform_int_distribution<std::int64_t>(0, 6000)(rng);
    std::string out;
    if (LzssExpand(input, size, out)) EXPECT_EQ(static_cast<std::int64_t>(out.size()), size);
  }
}

}  // namespace
}  // namespace pm
