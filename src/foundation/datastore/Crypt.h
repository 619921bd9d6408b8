#pragma once
// The two scrambled forms of the data files.
//
// Every coder works on the CP932 bytes of a file (positions are byte
// positions); convert UTF-8 text with Utf8ToCp932 first, or use the data
// store (DataFileStore.h), which does it at the file boundary.
//
// ScrambledDataFile, the older form: 199 random characters, then the text,
// every byte scrambled by a subtraction and an XOR with two repeating keys.
//
// ScrambledTestFile, the test form: the property line of a test (its first
// line) stays plain with its CR LF; after it a hidden block of 199 characters
// carries the creator class, two check sums of the property line and the
// 20-character owner code; block and rest are scrambled with the test keys.
//
// The keys, the mark positions and ranges and the places of the runs are
// fixed in Crypt.cpp and never change: stored files and other PCs rely on
// them.
#include <cstdint>
#include <string>
#include <string_view>

namespace pm {

// Length of the random block of both forms.
inline constexpr std::size_t kCryptBlockLength = 199;
// Length of the owner code inside the test form's block.
inline constexpr std::size_t kCryptOwnerCodeLength = 20;

// Creator class of the last test-form text read: 0 student edit mode,
// 1 teacher edit mode, 2 a higher class (read, never created here). Editing
// code sets it before it writes a test.
extern std::uint8_t CryptCreatorClass;
// Owner code of the last test-form text read, and the code the next
// test-form write puts into the block (cut or filled up to 20 characters).
extern std::string CryptOwnerCode;
// True after a test-form read whose two check sums matched; cleared by every
// other read.
extern bool CryptHeaderValid;

// The older form of text: its length plus 199 bytes.
std::string EncodeCryptV1(std::string_view text);
// The plain text of the older form; a text shorter than 199 bytes gives "".
std::string DecodeCryptV1(std::string_view stored);

// The test form of text with the creator class (2, 1, anything else 0).
// A text without a usable line break (no CR LF before its last two bytes) is
// returned unchanged.
std::string EncodeCryptV2(std::string_view text, int creatorClass);
// The plain text of the test form; sets CryptCreatorClass, CryptOwnerCode
// and CryptHeaderValid.
std::string DecodeCryptV2(std::string_view stored);

// -1 when text does not begin with a test code (40 digits or capitals and a
// "," as 41st character), else the version digit 0-9 (a letter gives 2).
int GetCryptHeaderVersion(std::string_view text);

// The plain text of a stored text: the test form when it begins with a test
// code, else the older form (which clears CryptHeaderValid).
std::string DecodeCryptText(std::string_view stored);
// Sets CryptCreatorClass, CryptOwnerCode and CryptHeaderValid exactly as
// DecodeCryptText(stored) does, without unscrambling the text after the
// hidden block (a test file may be plain text: whether it is, is known
// from its first line and block).
void ReadCryptHeader(std::string_view stored);

// True when the text has a usable line break for the test form.
bool HasUsableLineBreak(std::string_view text);

}  // namespace pm
