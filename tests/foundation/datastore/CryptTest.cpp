#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/text/Cp932.h"
#include "support/TestSupport.h"

using namespace pm;
using pm::test::kCode;

namespace {

std::string AllBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
  return s;
}

// A test text: property line, CR LF, body lines (CP932 bytes).
std::string TestText(const std::string& fields, const std::string& body) {
  return kCode + "," + fields + "\r\n" + body;
}

}  // namespace

TEST(CryptV1, RoundTripIsExactForAnyText) {
  const std::vector<std::string> texts = {
      "",
      "a",
      Utf8ToCp932("漢字とｶﾀｶﾅ、表示。\r\n２行目\r\n"),
      AllBytes(),
      std::string(5000, '\xFF') + std::string(3, '\0'),
      TestText("タイトル", "問題"),  // a test text in the older form
  };
  for (const auto& t : texts) {
    const std::string stored = EncodeCryptV1(t);
    EXPECT_EQ(stored.size(), t.size() + kCryptBlockLength);
    EXPECT_EQ(DecodeCryptV1(stored), t);
    if (t.size() > 20) EXPECT_EQ(stored.find(t), std::string::npos) << "text is visible in the file";
  }
}

TEST(CryptV1, ShortStoredTextDecodesToNothingAndNeverLooksLikeATest) {
  EXPECT_EQ(DecodeCryptV1(""), "");
  EXPECT_EQ(DecodeCryptV1(std::string(198, 'x')), "");
  // The random block differs each time; none may be taken for the test form.
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(GetCryptHeaderVersion(EncodeCryptV1("x")), -1);
}

TEST(CryptV2, RoundTripKeepsThePropertyLinePlainAndCarriesClassAndOwner) {
  const std::vector<std::string> texts = {
      TestText("題名,1,2", "1問目[答え]\r\n2問目\r\n"),
      TestText(Utf8ToCp932("漢字の題名,ｶﾅ"), Utf8ToCp932("問題は　全角\r\n")),
      TestText("", "x"),                        // b < 44: no second sum
      TestText(std::string(200, 'F'), "body"),  // sum 2 over 69 characters only
      kCode + "\r\n" + "body",                  // a property line shorter than 41
  };
  for (const auto& t : texts) {
    for (int cls : {0, 1, 2}) {
      CryptOwnerCode = "OWNER000001234567890";
      const std::string stored = EncodeCryptV2(t, cls);
      const std::size_t b = t.find("\r\n") + 2;
      ASSERT_EQ(stored.size(), t.size() + kCryptBlockLength);
      EXPECT_EQ(stored.substr(0, b), t.substr(0, b)) << "property line must stay readable";
      CryptOwnerCode = "something else";
      CryptCreatorClass = 9;
      EXPECT_EQ(DecodeCryptV2(stored), t);
      EXPECT_EQ(CryptCreatorClass, cls);
      EXPECT_EQ(CryptOwnerCode, "OWNER000001234567890");
      EXPECT_TRUE(CryptHeaderValid);
    }
  }
}

TEST(CryptV2, UnknownClassIsWrittenAsClassZero) {
  const std::string t = TestText("x", "y");
  EXPECT_EQ(DecodeCryptV2(EncodeCryptV2(t, 7)), t);
  EXPECT_EQ(CryptCreatorClass, 0);
}

TEST(CryptV2, TextWithoutUsableLineBreakIsStoredUnchanged) {
  for (const std::string t : {kCode + ",title\r\n", kCode + ",title", std::string("\r\n"), std::string()}) {
    EXPECT_FALSE(HasUsableLineBreak(t));
    EXPECT_EQ(EncodeCryptV2(t, 1), t);
    CryptHeaderValid = true;
    CryptCreatorClass = 1;
    EXPECT_EQ(DecodeCryptV2(t), t);
    EXPECT_EQ(CryptCreatorClass, 0);
    EXPECT_FALSE(CryptHeaderValid);
  }
}

TEST(CryptV2, AnyChangedCharacterOfThePropertyLineClearsTheValidFlag) {
  const std::string t = TestText("題名,12,34,56", "body\r\n");
  CryptOwnerCode = "ABCDEFGHIJKLMNOPQRST";
  const std::string stored = EncodeCryptV2(t, 1);
  const std::size_t lineEnd = t.find("\r\n");
  for (std::size_t i = 0; i < lineEnd; ++i) {
    if (i == 40) continue;  // the comma: the text would no longer be a test
    std::string damaged = stored;
    damaged[i] = damaged[i] == '3' ? '4' : '3';
    const std::string plain = DecodeCryptV2(damaged);
    EXPECT_FALSE(CryptHeaderValid) << "changed character " << i + 1;
    std::string expected = t;
    expected[i] = damaged[i];
    EXPECT_EQ(plain, expected) << "the text is still returned";
  }
  DecodeCryptV2(stored);
  EXPECT_TRUE(CryptHeaderValid);
}

TEST(CryptV2, OwnerCodeOfAnyLengthKeepsTheBlockIntact) {
  const std::string t = TestText("題名", "1\r\n2\r\n");
  struct Case {
    std::string code;
    std::string keptPrefix;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"ABC", "ABC"},
      {"0123456789012345678901234", "01234567890123456789"},
  };
  for (const auto& c : cases) {
    CryptOwnerCode = c.code;
    const std::string stored = EncodeCryptV2(t, 0);
    ASSERT_EQ(stored.size(), t.size() + kCryptBlockLength) << c.code;
    EXPECT_EQ(DecodeCryptV2(stored), t) << c.code;
    EXPECT_TRUE(CryptHeaderValid);
    ASSERT_EQ(CryptOwnerCode.size(), kCryptOwnerCodeLength);
    EXPECT_EQ(CryptOwnerCode.substr(0, c.keptPrefix.size()), c.keptPrefix);
  }
}

TEST(CryptV2, FileCutShortInsideTheBlockGivesThePropertyLineOnly) {
  const std::string t = TestText("題名", "問題\r\n");
  CryptOwnerCode = "ABCDEFGHIJKLMNOPQRST";
  const std::string stored = EncodeCryptV2(t, 1);
  const std::size_t b = t.find("\r\n") + 2;
  for (std::size_t cut : {b + 1, b + 100, b + kCryptBlockLength - 1}) {
    CryptHeaderValid = true;
    EXPECT_EQ(DecodeCryptV2(stored.substr(0, cut)), t.substr(0, b));
    EXPECT_FALSE(CryptHeaderValid);
    EXPECT_EQ(CryptCreatorClass, 0);
  }
  // Cut right after the block: the body is gone, the header still holds.
  EXPECT_EQ(DecodeCryptV2(stored.substr(0, b + kCryptBlockLength)), t.substr(0, b));
}

TEST(CryptHeader, VersionOfATestCode) {
  struct Case {
    std::string text;
    int version;
  };
  const std::string rest = std::string(39, '0') + ",x";
  const std::vector<Case> cases = {
      {"1" + rest, 1},
      {"2" + rest, 2},
      {"9" + rest, 9},
      {"A" + rest, 2},
      {"Z" + rest, 2},
      {"1" + std::string(39, '0') + ";x", -1},   // 41st is no comma
      {"1" + std::string(38, '0') + "a,x", -1},  // lower-case letter
      {"1" + std::string(38, '0') + " ,x", -1},  // blank
      {"1" + std::string(39, '0'), -1},          // 40 characters only
      {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(GetCryptHeaderVersion(c.text), c.version) << c.text;
}

TEST(CryptText, ChoosesTheFormAndAnOlderFormReadClearsTheValidFlag) {
  const std::string test = TestText("t", "q\r\n");
  const std::string data = Utf8ToCp932("設定=1\r\n");
  CryptOwnerCode = "ABCDEFGHIJKLMNOPQRST";
  EXPECT_EQ(DecodeCryptText(EncodeCryptV2(test, 2)), test);
  EXPECT_TRUE(CryptHeaderValid);
  EXPECT_EQ(CryptCreatorClass, 2);
  EXPECT_EQ(DecodeCryptText(EncodeCryptV1(data)), data);
  EXPECT_FALSE(CryptHeaderValid);
  // A test stored in the older form reads exactly, but never as a valid test.
  EXPECT_EQ(DecodeCryptText(EncodeCryptV1(test)), test);
  EXPECT_FALSE(CryptHeaderValid);
}

// A test file's header is read without its body (to know whether the file
// is plain text): it must leave the same class, owner and valid flag as the
// whole decode, on scrambled, damaged, cut, older-form and plain texts.
TEST(CryptText, HeaderAloneLeavesWhatTheWholeDecodeLeaves) {
  std::mt19937 rng(123);
  auto randomBytes = [&](std::size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
  };
  std::vector<std::string> stored;
  for (int i = 0; i < 300; ++i) {
    const std::string fields = randomBytes(rng() % 90);
    const std::string body = randomBytes(rng() % 400);
    std::string t = TestText(fields, body);
    // Some with a plain first line, some whose fields hold a line break.
    if (i % 5 == 0) t = kCode + "," + Utf8ToCp932("題名,1,2") + "\r\n" + body;
    CryptOwnerCode = randomBytes(rng() % 25);
    std::string s = EncodeCryptV2(t, static_cast<int>(rng() % 3));
    switch (i % 6) {
      case 0:  // as written
        break;
      case 1:  // one byte of the property line or the block changed
        s[rng() % std::min<std::size_t>(s.size(), t.find("\r\n") + 2 + kCryptBlockLength)] ^= 0x11;
        break;
      case 2:  // cut anywhere
        s.resize(rng() % (s.size() + 1));
        break;
      case 3:  // the plain text itself
        s = t;
        break;
      case 4:  // the older form
        s = EncodeCryptV1(t);
        break;
      default:  // a short first line that still begins with a test code
        s = kCode + ",\r\n" + randomBytes(rng() % 300);
        break;
    }
    stored.push_back(std::move(s));
  }
  int validTexts = 0;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    DecodeCryptText(stored[i]);
    const bool valid = CryptHeaderValid;
    validTexts += valid ? 1 : 0;
    const int creator = CryptCreatorClass;
    const std::string owner = CryptOwnerCode;
    CryptHeaderValid = !valid;
    CryptCreatorClass = 7;
    CryptOwnerCode = "stale";
    // The whole decode only sets the class and owner of a test-form text.
    if (GetCryptHeaderVersion(stored[i]) == -1) {
      CryptCreatorClass = static_cast<std::uint8_t>(creator);
      CryptOwnerCode = owner;
    }
    ReadCryptHeader(stored[i]);
    EXPECT_EQ(CryptHeaderValid, valid) << "case " << i;
    EXPECT_EQ(CryptCreatorClass, creator) << "case " << i;
    EXPECT_EQ(CryptOwnerCode, owner) << "case " << i;
  }
  EXPECT_GT(validTexts, 40) << "the cases must hold valid tests too";
}

// Files written by an earlier build must read the same for ever.
TEST(CryptStoredFiles, FilesOfEarlierBuildsStillRead) {
  using pm::test::FixturePath;
  using pm::test::ReadBytes;
  const std::string data = ReadBytes(FixturePath("datastore/data-form.stored"));
  EXPECT_EQ(Cp932ToUtf8(DecodeCryptText(data)),
            "[ぺるもら情報]\r\nコード=261214091500ABCD1234\r\nバージョン=200\r\n");
  EXPECT_FALSE(CryptHeaderValid);

  const std::string test = ReadBytes(FixturePath("datastore/test-form.stored"));
  EXPECT_EQ(Cp932ToUtf8(DecodeCryptText(test)),
            "2A01234567890123456789012345678901234567,漢字のテスト,1,2,ｶﾅ\r\n"
            "1問目　山の読み方は？[やま]\r\n2問目　川の読み方は？[かわ]\r\n");
  EXPECT_TRUE(CryptHeaderValid);
  EXPECT_EQ(CryptCreatorClass, 1);
  EXPECT_EQ(CryptOwnerCode, "OWNER000001234567890");
}

TEST(CryptStoredFiles, LongFilesOfEarlierBuildsStillReadAndRoundTrip) {
  using pm::test::FixturePath;
  using pm::test::ReadBytes;
  const std::string dataText = ReadBytes(FixturePath("datastore/long-data-form.txt"));
  EXPECT_EQ(DecodeCryptText(ReadBytes(FixturePath("datastore/long-data-form.stored"))), dataText);

  const std::string testText = ReadBytes(FixturePath("datastore/long-test-form.txt"));
  EXPECT_EQ(DecodeCryptText(ReadBytes(FixturePath("datastore/long-test-form.stored"))), testText);
  EXPECT_TRUE(CryptHeaderValid);
  EXPECT_EQ(CryptCreatorClass, 2);
  EXPECT_EQ(CryptOwnerCode, "OWNER000001234567890");

  // Every length around the widths the keys are applied in.
  for (std::size_t length = testText.size() - 70; length <= testText.size(); ++length) {
    const std::string text = testText.substr(0, length);
    EXPECT_EQ(DecodeCryptV1(EncodeCryptV1(text)), text) << length;
    EXPECT_EQ(DecodeCryptText(EncodeCryptV2(text, 1)), text) << length;
  }
}
