#include "markup/TestFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/TestTextFindings.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "foundation/text/Utf8.h"
#include "markup/InternalMarkers.h"
#include "markup/TestCode.h"

namespace pm {
namespace {

// A decimal integer with an optional sign and nothing else.
bool ParseStrictInt(std::string_view s, int& value) {
  if (s.empty()) return false;
  std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    if (v > 1000000000) return false;
  }
  value = static_cast<int>(s[0] == '-' ? -v : v);
  return true;
}

constexpr const char* kFrameOrderText = "［解答枠の設定］は，m ≦ n でなければなりません。";
constexpr const char* kHintLowText =
    "［出題形式の変更］-［有効にする機能］のヒントは，”-2”以上でなければなりません。";
constexpr const char* kFrameFormatText =
    "［解答枠の設定］の書式は，\r\n"
    "\"hXX\",\r\n"
    "\"aYYZZ\",\r\n"
    "\"hXXaYYZZ\"（XXは-1以上, YYとZZは01以上）\r\n"
    "のいずれかでなければなりません。";

// Field 6 of a one-line-a-question test: "0", "h-1", aYYZZ, bYYZZ, hXX,
// hXXaYYZZ or hXXbYYZZ.
bool FrameSettingValid(const std::string& f, std::string& reasons) {
  if (f == "0" || f == "h-1") return true;
  auto number = [&](std::size_t from, int& v) { return ParseStrictInt(f.substr(from, 2), v); };
  auto badFormat = [&] {
    reasons += kFrameFormatText;
    return false;
  };
  int xx = 0, yy = 0, zz = 0;
  if (f.size() == 5) {
    if (!number(1, yy) || !number(3, zz)) return badFormat();
    if (yy > zz) {
      reasons += kFrameOrderText;
      return false;
    }
    return true;
  }
  if (f.size() == 3 || f.size() == 8) {
    if (!number(1, xx)) return badFormat();
    if (xx < -2) {
      reasons += kHintLowText;
      return false;
    }
    if (f.size() == 8) {
      if (!number(4, yy) || !number(6, zz)) return badFormat();
      if (yy > zz) {
        reasons += kFrameOrderText;
        return false;
      }
    }
    return true;
  }
  reasons += kFrameOrderText;
  return false;
}

std::string ToUpperHex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X", v);
  return buf;
}

}  // namespace

std::string PropertyTextOf(std::string_view line1) { return std::string(line1.substr(0, line1.find(':'))); }

std::vector<std::string> SplitPropertyFields(std::string_view propertyText) {
  return SplitCommaText(propertyText);
}

std::string JoinPropertyFields(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    if (i == 11) {
      out += '"';
      for (char c : fields[i]) {
        if (c == '"') out += '"';
        out += c;
      }
      out += '"';
    } else {
      out += QuoteCommaItem(fields[i]);
    }
  }
  return out;
}

std::string NewTestPropertyText(std::string_view testCode) {
  return "200" + std::string(testCode) + ",0,0,0,0,0,0,0,0,0,0";
}

int TestVersionOf(std::string_view line1) {
  if (!line1.empty() && line1[0] >= '0' && line1[0] <= '9') return line1[0] - '0';
  return 2;
}

std::uint8_t CheckTestProperties(int version, std::string_view propertyText, const std::string& message,
                                 bool showDetails, std::string& details) {
  details = message;
  const bool withDetails = !message.empty() && showDetails;
  if (withDetails) details += "\r\n\r\n";
  const std::string text = PropertyTextOf(propertyText);
  if (text.empty()) {
    if (withDetails)
      details += "テストプロパティが設定されていません。\r\n\r\n［テストプロパティの設定］を実行して下さい。";
    return kPropertyMissing;
  }
  const std::vector<std::string> fields = SplitPropertyFields(text);
  if (fields.size() != kPropertyFieldsPlain && fields.size() != kPropertyFieldsWithFurigana)
    return kPropertyFieldCount;
  std::uint8_t result = 0;
  const std::u32string key = Utf8ToCodePoints(fields[0]);
  if (key.size() != 40) result |= kPropertyKeyLength;
  for (char32_t c : key) {
    if (!((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z'))) {
      result |= kPropertyKeyCharacters;
      break;
    }
  }
  std::string reasons;
  if (version == 0) {
    int n = 0;
    if (!ParseStrictInt(fields[6], n)) n = 0;
    if (n < 1) {
      result |= kPropertyQuestionCount;
      reasons += "1問5行形式での［問題数］は，1以上の数値でなければなりません。";
    }
  } else if (version >= 1 && version <= 9) {
    if (!FrameSettingValid(fields[6], reasons)) result |= kPropertyFrameSetting;
  }
  if (withDetails) details += reasons;
  return result;
}

bool HasPropertyLine(std::string_view line1) {
  std::string details;
  const std::uint8_t result = CheckTestProperties(TestVersionOf(line1), line1, "", false, details);
  return (result & (kPropertyMissing | kPropertyFieldCount | kPropertyKeyLength | kPropertyKeyCharacters)) ==
         0;
}

std::uint8_t ValidateTestProperties(int version, std::string_view propertyText, const std::string& message,
                                    bool showDetails) {
  std::string text;
  const std::uint8_t result = CheckTestProperties(version, propertyText, message, showDetails, text);
  if (result > 1 && !message.empty()) ShowNotice(text);
  return result;
}

std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = FindLineEnd(text, start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

QuestionCounts CountQuestions(std::string_view body) {
  const std::string text = RemoveBlockComments(body);
  QuestionCounts counts;
  for (std::string line : SplitTextLines(text)) {
    if (auto cut = line.find("//"); cut != std::string::npos) line.erase(cut);
    line = TrimBlanks(line);
    if (line.empty()) continue;
    ++counts.all;
    if (line.find("{タイピング}") != std::string::npos || line.find('[') != std::string::npos ||
        line.find(marker::kCorrectOpen) != std::string::npos)
      ++counts.answerable;
  }
  return counts;
}

std::string FormatCountsPart(int all, int answerable, std::uint32_t status) {
  return std::to_string(all) + "," + std::to_string(answerable) + "," + ToUpperHex(status);
}

std::uint32_t StatusBitsOf(std::string_view line1) {
  const std::size_t colon = line1.find(':');
  if (colon == std::string_view::npos) return 0;
  const std::string status = GetField(',', line1.substr(colon + 1), 2);
  try {
    std::size_t used = 0;
    const unsigned long v = std::stoul(TrimBlanks(status), &used, 16);
    return static_cast<std::uint32_t>(v);
  } catch (const std::exception&) {
    return 0;
  }
}

std::string ExtractQuotedName(std::string_view text) {
  if (text.empty() || text[0] != '"') return {};
  std::string out;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '"') {
      if (i + 1 < text.size() && text[i + 1] == '"') {
        out += '"';
        ++i;
        continue;
      }
      break;
    }
    out += text[i];
  }
  return out;
}

// A file without a test key that holds only text: questions typed in
// another editor, or an empty file. Scrambled data and pictures hold
// control characters (and bytes that are no CP932) all over.
static bool LooksLikePlainText(std::string_view raw) {
  for (const char c : raw) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 && b != '\r' && b != '\n' && b != '\t') return false;
  }
  return true;
}

PlainTextFault FindPlainTextFault(std::string_view cp932) {
  PlainTextFault fault;
  int line = 1;
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    const auto c = static_cast<unsigned char>(cp932[i]);
    if (c == '\n' || (c == '\r' && (i + 1 == cp932.size() || cp932[i + 1] != '\n'))) {
      ++line;
    } else if (c == 0) {
      return {PlainTextFault::Kind::NulByte, line};
    } else if (IsSjisLeadByte(c)) {
      if (i + 1 == cp932.size() || !kPlainSjisTrailBytes[static_cast<unsigned char>(cp932[i + 1])])
        return {PlainTextFault::Kind::NotCp932, line};
      ++i;
    } else if (c == 0x80 || c == 0xA0 || c >= 0xFD) {
      return {PlainTextFault::Kind::NotCp932, line};
    }
  }
  return fault;
}

namespace {

// Whether a file with a test key in front whose sums do not match is a test
// kept as plain text: a stored test's part after its hidden block
// unscrambles to plain text (its sums fail when its property line was
// changed), a plain text's does not.
bool KeptAsPlainText(std::string_view raw, const std::string& unscrambled) {
  // The stored form's property line ends with CR LF, its hidden block follows.
  const std::size_t lineEnd = raw.find("\r\n");
  if (lineEnd == std::string_view::npos || raw.size() < lineEnd + 2 + kCryptBlockLength) return true;
  const std::size_t bodyAt = FindLineEnd(unscrambled, 0);
  if (bodyAt == std::string::npos) return false;
  const std::string_view body = std::string_view(unscrambled).substr(bodyAt);
  // Bytes unscrambled from a plain text look like random ones: control
  // characters are as telling as bytes that are no CP932.
  for (const char c : body)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n' && c != '\t') return true;
  return FindPlainTextFault(body).kind != PlainTextFault::Kind::None;
}

}  // namespace

TestFileRead LoadTestFile(const std::string& path) {
  std::string text;
  TestFileRead read = LoadTestFileWith(path, [&text](std::string_view cp932, bool plainOnly) {
    if (plainOnly) return PlainCp932ToUtf8(cp932, text);
    text = Cp932ToUtf8(cp932);
    return true;
  });
  read.text = std::move(text);
  return read;
}

TestFileRead LoadTestFileWith(const std::string& path,
                              const std::function<bool(std::string_view cp932, bool plainOnly)>& decode) {
  TestFileRead read;
  // The room of the bytes is kept from load to load on each thread (a large
  // file's room goes back); the file is decoded before this returns.
  thread_local std::string room;
  constexpr std::size_t kKeptRoom = std::size_t{1} << 20;
  if (room.size() > kKeptRoom) std::string().swap(room);
  if (const QFileInfo info(QString::fromStdString(path));
      info.isFile() && info.size() > kLargestTestFileBytes) {
    read.tooLarge = true;
    ShowMessage(
        MsgKind::Warning,
        info.fileName().toStdString() +
            "\r\nファイルが大きすぎるので，テストとして開くことができません。\r\n\r\n※テストのファイルは16MBまでです。",
        MsgButtons::Ok, Beep::Information);
    return read;
  }
  // A file that is not there is told so each time, and no load follows; one
  // that cannot be read is told once and loads as an empty text. The read
  // itself finds which it is.
  std::string_view raw;
  if (!ReadRawBytesQuietly(path, room, raw)) {
    if (LastFileErrorCode() == ENOENT) {
      ShowFileAccessError(path, AccessErrorKind::CannotAccess);
      return read;
    }
    ShowReadAccessError(path);
  }
  read.ok = true;
  // Whether the file is scrambled is known from its first line and hidden
  // block: a plain file is not unscrambled in vain.
  ReadCryptHeader(raw);
  if (!CryptHeaderValid && (GetCryptHeaderVersion(raw) >= 0 || LooksLikePlainText(raw)) &&
      decode(raw, true)) {
    // A test kept as plain text (as written by hand or by the build): there
    // is no hidden block, so nothing to check and no stored class or owner.
    read.headerValid = true;
    read.creatorClass = 0;
    read.ownerCode.clear();
    return read;
  }
  const std::string unscrambled = DecodeCryptText(raw);
  decode(unscrambled, false);
  read.headerValid = CryptHeaderValid;
  if (!read.headerValid && GetCryptHeaderVersion(raw) >= 0 && KeptAsPlainText(raw, unscrambled))
    read.plainFault = FindPlainTextFault(raw);
  read.notATest = !CryptHeaderValid && GetCryptHeaderVersion(raw) < 0;
  read.creatorClass = CryptCreatorClass;
  read.ownerCode = CryptOwnerCode;
  return read;
}

bool WriteTestFile(const std::string& path, const std::string& text, const std::string& ownerCode) {
  std::vector<std::string> lines = SplitTextLines(text);
  if (lines.empty()) lines.emplace_back();
  const std::string line1 = lines[0];
  std::string body;
  for (std::size_t i = 1; i < lines.size(); ++i) body += lines[i] + "\r\n";
  std::uint32_t status = StatusBitsOf(line1);
  if (status & kTestImported) status |= kTestChangedAfterImport;
  const QuestionCounts counts = CountQuestions(body);
  const std::string propertyText = PropertyTextOf(line1);
  const std::string out =
      propertyText + ":" + FormatCountsPart(counts.all, counts.answerable, status) + "\r\n" + body;

  QString file = QString::fromStdString(path);
  if (file.endsWith(".bak", Qt::CaseInsensitive)) file = file.left(file.size() - 4) + ".txt";
  const QFileInfo info(file);
  QDir().mkpath(info.path());
  if (info.exists()) {
    const QString backup = info.path() + "/" + info.completeBaseName() + ".bak";
    if (!QFileInfo::exists(backup)) QFile::copy(file, backup);
  }
  if (ownerCode.empty()) {
    std::string code;
    while (code.size() < 20) {
      const int n = static_cast<int>(QRandomGenerator::global()->bounded(36));
      if (n != 24) code += static_cast<char>(n < 10 ? '0' + n : 'A' + n - 10);
    }
    CryptOwnerCode = code;
  } else {
    CryptOwnerCode = ownerCode;
  }
  return WriteCryptFile(file.toStdString(), out, CryptForm::Test, GetTestCreatorClass(propertyText));
}

}  // namespace pm
