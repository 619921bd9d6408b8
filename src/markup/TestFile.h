#pragma once
// The test file: a property line that carries the test's identity and how the
// main mode shows, asks and judges it, ":" and the question counts, then the
// questions in the test mark-up, one a line (five lines a question in format
// version 0). Lines end with CR LF.
//
// The property line is comma text of 11 fields, or 12 when a furigana file is
// named (field 11, always written in double quotes). Field 0 is the test key:
// the format version digit, "00" and the 37-character test code.
//
// Test files are stored in the test form of the data store (line 1 plain,
// the rest scrambled, with the creator class, check sums of line 1 and the
// owner code in the hidden block); a plain text file reads as it is.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// Bits of the status digits after the question counts.
enum TestStatusBits : std::uint32_t {
  kTestImported = 0x01,            // imported from a parcel
  kTestDownloaded = 0x02,          // downloaded (with kTestImported)
  kTestPacked = 0x04,              // packed into a parcel
  kTestUploaded = 0x08,            // uploaded
  kTestChangedAfterImport = 0x10,  // saved in the editor after an import
};

// Results of ValidateTestProperties: 0 valid, 1 no property text, 2 not 11 or
// 12 fields, otherwise the sum of these bits.
enum TestPropertyFault : std::uint8_t {
  kPropertyValid = 0,
  kPropertyMissing = 1,
  kPropertyFieldCount = 2,
  kPropertyKeyLength = 0x04,      // field 0 not 40 characters long
  kPropertyKeyCharacters = 0x08,  // a character of field 0 outside 0-9 and A-Z
  kPropertyFrameSetting = 0x10,   // field 6 wrong for versions 1-9
  kPropertyQuestionCount = 0x20,  // field 6 wrong for version 0
};

// Number of fields of a property line without and with a furigana file.
inline constexpr int kPropertyFieldsPlain = 11;
inline constexpr int kPropertyFieldsWithFurigana = 12;

// The part of line 1 before its first ":" (the whole line without one).
std::string PropertyTextOf(std::string_view line1);
// The fields of a property text (split as comma text: "," and, outside double
// quotes, blanks separate; quotes are removed).
std::vector<std::string> SplitPropertyFields(std::string_view propertyText);
// A property text from its fields: every field that holds a blank, a comma or
// a double quote is quoted (so that reading it back cannot shift the fields);
// field 11 (the furigana file) is always quoted.
std::string JoinPropertyFields(const std::vector<std::string>& fields);
// The property text of a new test with this 37-character code: version 2,
// "00", the code and ten fields "0".
std::string NewTestPropertyText(std::string_view testCode);

// The format version of a test as the editor takes it: the first character
// of line 1 as a digit, 2 for anything else (or an empty line).
int TestVersionOf(std::string_view line1);

// Whether line 1 is a property line at all: the fields of one with a test
// key of 40 characters 0-9 and A-Z (its other fields may still be faulty).
bool HasPropertyLine(std::string_view line1);

// The property check every reader uses. version is the format version the
// text is checked for. When the result is above 1 and message is not empty,
// the message is shown (information beep, warning box) with the reasons
// added when showDetails is set.
std::uint8_t ValidateTestProperties(int version, std::string_view propertyText, const std::string& message,
                                    bool showDetails);
// The same check without a box: the result, and in details the message as
// it would be shown (message + reasons when showDetails).
std::uint8_t CheckTestProperties(int version, std::string_view propertyText, const std::string& message,
                                 bool showDetails, std::string& details);

// The question counts of a test body (without its property line): range
// comments removed, every line cut at its first "//" and trimmed; all counts
// the lines that are not empty, answerable those holding "{タイピング}", "["
// or a correct-choice marker.
struct QuestionCounts {
  int all = 0;
  int answerable = 0;
};
QuestionCounts CountQuestions(std::string_view body);

// The counts part of line 1: "all,answerable,SSSS" (status as at least four
// upper-case hexadecimal digits).
std::string FormatCountsPart(int all, int answerable, std::uint32_t status);
// The status digits of line 1 (the third field after ":"); 0 when missing.
std::uint32_t StatusBitsOf(std::string_view line1);

// When the text begins with a double quote: the text up to the closing quote
// (the rest without one), doubled quotes made single; otherwise empty.
std::string ExtractQuotedName(std::string_view text);

// Where bytes that are no plain CP932 text first stand in a file: a NUL
// byte, or bytes that are no CP932 character (a lone or unfinished two-byte
// character, 0x80, 0xA0, 0xFD-0xFF). Lines count from 1 and end at CR LF, CR
// or LF.
struct PlainTextFault {
  enum class Kind { None, NulByte, NotCp932 };
  Kind kind = Kind::None;
  int line = 0;
};
PlainTextFault FindPlainTextFault(std::string_view cp932);

// A test file as read: its plain text and what the stored form carried.
struct TestFileRead {
  bool ok = false;           // false: the file could not be read (box shown)
  std::string text;          // the whole plain text, property line first
  bool headerValid = false;  // the check sums of line 1 matched
  int creatorClass = 0;      // 0 student, 1 teacher, 2 read-only class
  std::string ownerCode;     // 20 characters
  bool notATest = false;     // neither a stored test nor text (a picture renamed .txt)
  bool tooLarge = false;     // beyond kLargestTestFileBytes: refused unread (box shown)
  // A test kept as plain text (a test key in front, no scrambled test form
  // behind it) whose bytes are not all plain CP932: what is wrong and where.
  // headerValid is false then.
  PlainTextFault plainFault;
};
// The largest test file any reader takes (far above any test a teacher
// writes: about a hundred thousand long questions); a larger one is refused
// unread with a box that says so, at once, as the typesetter refuses what is
// beyond its bounds.
inline constexpr long long kLargestTestFileBytes = 16LL * 1024 * 1024;
// Reads a test through the data store (test form, older form or plain).
// A file beyond kLargestTestFileBytes is refused (read.ok false, tooLarge).
TestFileRead LoadTestFile(const std::string& path);
// LoadTestFile with the text left to the caller: decode gets the file's
// CP932 bytes, first with plainOnly set when the file may be a test kept as
// plain text (it answers false when the bytes are not plain CP932, see
// PlainCp932ToUtf8, and the file is then read as scrambled), else the
// unscrambled bytes. read.text stays empty.
TestFileRead LoadTestFileWith(const std::string& path,
                              const std::function<bool(std::string_view cp932, bool plainOnly)>& decode);

// Writes a test (property line first) in the test form, with the creator
// class of its code. Line 1's counts part is made again from the body (an
// imported test gets kTestChangedAfterImport). A path ending ".bak" writes
// the ".txt" of the same name; the folder is created when missing. The file
// that is overwritten is copied to "*.bak" once: an existing backup keeps
// the earliest version. ownerCode: the owner's player code when property
// field 1 names a player; empty gives 20 random characters.
bool WriteTestFile(const std::string& path, const std::string& text, const std::string& ownerCode);

// The first CR or LF of the text from `from` on; npos when there is none.
inline std::size_t FindLineEnd(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i)
    if (text[i] == '\r' || text[i] == '\n') return i;
  return std::string_view::npos;
}

// Splits a text into lines at CR LF, CR or LF; a last line end makes no
// further empty line.
std::vector<std::string> SplitTextLines(std::string_view text);

}  // namespace pm
