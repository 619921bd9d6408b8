#pragma once
// Cutting lines into fields, and the comma text that data files are joined
// with.
//
// The routines in namespace pm take UTF-8 text (the program's own form). The
// separator of GetField and its companions is one ASCII byte; in UTF-8 such a
// byte is always a character of its own, so a field is never cut inside a
// multibyte character. The routines in pm::sjis do the same on raw CP932
// bytes, where a separator byte counts only when it is not the second byte of
// a two-byte character (a "\" after "ソ" is not a separator).
//
// Field numbers are 0-based; a negative field number gives the empty text.
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// Field n of the text cut at every `sep`; the empty text when the text has
// fewer fields. A text without `sep` is field 0 whole.
std::string GetField(char sep, std::string_view text, int n);

// Number of fields of the text after trimming control bytes and blanks at both
// ends; 0 for an empty or blank text. (So "a\tb\t" counts 2 with TAB although
// GetField can still reach the empty field 2.)
int CountFields(char sep, std::string_view text);

// Every field of the text in order; an empty text gives no field, a text that
// ends with `sep` gives a last, empty field.
std::vector<std::string> SplitFields(char sep, std::string_view text);

// The text after the n-th `sep` (n >= 1) to the end; empty when the text has
// fewer than n separators.
std::string FieldsFrom(char sep, std::string_view text, int n);

// Item n of the text cut at each occurrence of the separator text (matched
// byte for byte, several characters allowed, for example ", ").
std::string GetDelimitedItem(std::string_view sepText, std::string_view text, int n);

// Number of items of the trimmed text cut at the separator text; 0 for an
// empty or blank text.
int CountDelimitedItems(std::string_view sepText, std::string_view text);

// The text after the first occurrence of `search`; empty when it does not
// occur.
std::string TextAfter(std::string_view search, std::string_view text);

// Field n counting only the separators outside double quotes, round brackets
// and braces, walking from the character `startPos` (1-based character
// position; 2 skips an opening mark). Quotes, brackets and braces stay in the
// field. `sep` is one character (a code point), usually ',' or ' '.
std::string GetTopLevelField(int startPos, char32_t sep, std::string_view text, int n);
// The same field of a text of code points, as the part of it that the field
// is (a field never holds the separators around it).
std::u32string_view TopLevelFieldChars(int startPos, char32_t sep, std::u32string_view chars, int n);

// The part of a "key=value" line before (wantKey) or after the first "=",
// trimmed; the whole line unchanged when it holds no "=".
std::string KeyValuePart(std::string_view line, bool wantKey);

// The text without leading and trailing U+0020 blanks (a full-width blank or
// a TAB stays).
std::string TrimWideSpaces(std::string_view text);

// The text without leading and trailing control bytes and blanks (every byte
// up to 0x20), as the data-line readers trim.
std::string TrimBlanks(std::string_view text);

// The text with every occurrence of `from` replaced by `to`, left to right;
// an empty `from` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// The same in place.
void ReplaceAllIn(std::string& text, std::string_view from, std::string_view to);

// Comma text, the way every data-file writer joins fields: fields separated
// by ","; a field holding a blank, a control character, a comma or a double
// quote is put in double quotes with its inner double quotes doubled. A
// single empty field is written as "\"\"".
std::string MakeCommaText(const std::vector<std::string>& fields);
// One field in its comma-text form (quoted when it must be).
std::string QuoteCommaItem(std::string_view field);

// Reads comma text back: fields are separated by "," and, outside double
// quotes, also by blanks; a field may be double-quoted (doubled quotes inside
// stand for one). Blanks around the separators are skipped.
std::vector<std::string> SplitCommaText(std::string_view text);

namespace sjis {
// The same routines on CP932 bytes: `sep` is a one-byte character and never
// matches the trail byte of a two-byte character.
std::string GetField(char sep, std::string_view sjisText, int n);
int CountFields(char sep, std::string_view sjisText);
std::vector<std::string> SplitFields(char sep, std::string_view sjisText);
std::string FieldsFrom(char sep, std::string_view sjisText, int n);
}  // namespace sjis

}  // namespace pm
