#pragma once
// The property line's fields as the property dialog writes and reads them:
// each group of controls encodes one field, and a stored field decodes back
// into the controls' values. Apart from the window so the rules can be
// tested one by one.
#include <string>
#include <vector>

namespace pm {

// Fields 2, 3 and 8: "0", an optional size of `digits` digits and an
// optional letter chr(96 + letter) when letter > 0.
std::string EncodeSizeAndLetter(bool custom, int size, int digits, int letter);
struct SizeAndLetter {
  bool custom = false;
  int size = 0;
  int letter = 0;  // the letter's value (character code - 96), 0 for none
};
// The reverse; size takes fallback when the stored digits are missing or
// unreadable.
SizeAndLetter DecodeSizeAndLetter(const std::string& field, int digits, int fallback);

// Field 5: question-count menu + 10 x order + 100 x wrong answer + 200 x items.
std::string EncodeOrderField(int count, int order, int wrong, int items);
struct OrderField {
  int count = 0, order = 0, wrong = 0, items = 0;
};
OrderField DecodeOrderField(const std::string& field);

// Field 6 of versions 1-9. kind: 0 every bracket, 1 "a" (m-th to n-th),
// 2 "b" (one of the m-th to n-th). m, n and hint are the texts of their
// boxes.
std::string EncodeFrameField(int kind, const std::string& m, const std::string& n, const std::string& hint);
struct FrameField {
  int kind = 0;
  int m = 1, n = 1;
  int hint = 0;
};
FrameField DecodeFrameField(const std::string& field);

// Field 10: the seven format-change bits.
std::string EncodeFormatChanges(const bool (&boxes)[7]);

// The folder of a test relative to the test folder ("" or ending in "/"),
// and its name without the extension.
std::string RelativeTestFolder(const std::string& testsFolder, const std::string& path);
std::string TestNameOfPath(const std::string& path);

// A furigana file name as stored: trimmed, with ".fri" in place of another
// extension; empty stays empty.
std::string FuriganaFileName(const std::string& typed);

// Copies every record file of the folder whose name begins with oldKey and
// ends ".txt" (both without case) to the name with the first occurrence of
// oldKey replaced by newKey; the old files stay. Failures are skipped. The
// names of the copies are returned.
std::vector<std::string> CopyRecordFilesToNewKey(const std::string& recordsFolder, const std::string& oldKey,
                                                 const std::string& newKey);

}  // namespace pm
