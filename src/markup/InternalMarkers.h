#pragma once
// The internal form of a question line.
//
// A question line as the author writes it is converted once, when the test is
// loaded (ConvertQuestionLine), into an internal form in which the options of
// answer brackets, choice groups, required keywords, reading aids and picture
// characters are marked by the control characters 0x01-0x1F below. The
// converted lines are what the question display, the typesetter, the judging
// and the printing read. A body line of a test file never holds these
// characters (the loader blanks every control character but TAB before
// conversion), so a marker can never be confused with text.
//
// Besides the markers a converted line holds plain text and the written marks
// that stay as written: plain answer brackets "[" ... "]" (with kAltSeparator
// between alternatives), "{RET}", "{解説}", "{暗記}", "{PIC" and "{SND" groups,
// "{RND" and "{CAL" groups of lines that are evaluated when they are shown,
// brace groups that are no reading group (formula braces, sound-file groups,
// words without a reading), parentheses and the formula characters
// "/ & @ ^ _ + - * # =", and the texts kNoPictureText, kParamErrorText and
// kCalcErrorText put in place of faulty marks.
//
// Layouts:
//   choice group      kChoiceOpen c1 kChoiceOpen c2 ... kChoiceClose, a correct
//                     choice wrapped in kCorrectOpen ... kCorrectClose
//   reading group     kReadingOpen word "," above [ "," below ] kReadingClose
//   picture character kPictureCharOpen file "," size kPictureCharClose
//   kept upper case   kRangeOpen '2' ... kRangeClose '2'
//   web-linked word   kRangeOpen '3' ... kRangeClose '3'
//
// The question display rewrites a converted line into its own display form
// before layout and gives some codes further meanings there (answer frames,
// answer colour, continued frames, choice symbols); those uses belong to the
// display and the typesetter, not to this table.
#include <string_view>

namespace pm::marker {

// 0x01 / 0x02: a frame whose content is shown. Made from an answer bracket
// around a dynamic function when the caller keeps it, and by the question
// display for its answer frames; the token list treats it as a group.
inline constexpr char kFrameOpen = '\x01';
inline constexpr char kFrameClose = '\x02';

// 0x03 / 0x04: a correct choice (the inner "[ ]" of a choice group); in the
// token list a group like kFrameOpen / kFrameClose.
inline constexpr char kCorrectOpen = '\x03';
inline constexpr char kCorrectClose = '\x04';

// 0x05: never in a converted line. A transient mark of the dynamic functions,
// and in the display form a blank inside an answer frame (shown full-width).
inline constexpr char kFrameBlank = '\x05';

// 0x06 ... 0x07: a reading group: word "," reading above ["," reading below].
inline constexpr char kReadingOpen = '\x06';
inline constexpr char kReadingClose = '\x07';

// 0x08, 0x09 (TAB), 0x0A (LF) and 0x0D (CR) are no markers.

// 0x0B / 0x0C: a required group of an answer, the "[ ]" pairs after "{必答}"
// inside an answer bracket.
inline constexpr char kRequiredOpen = '\x0B';
inline constexpr char kRequiredClose = '\x0C';

// 0x0E ... 0x0F: a picture character: file name "," size (0 = text size).
// Also a furigana reading that names a picture or sound file.
inline constexpr char kPictureCharOpen = '\x0E';
inline constexpr char kPictureCharClose = '\x0F';

// 0x10: typing question (the question text itself is the answer). Made from
// "{タイピング}", or put at the start of every line by the format change
// "typing on".
inline constexpr char kTyping = '\x10';

// 0x11 / 0x12 / 0x13: transient brace pair and comma of the conversion,
// restored to "{", "}" and "," before it ends; never in a converted line.
// The display form reuses them for its own purposes.
inline constexpr char kTempBraceOpen = '\x11';
inline constexpr char kTempBraceClose = '\x12';
inline constexpr char kTempComma = '\x13';

// 0x14 ... 0x15: a choice group. kChoiceOpen opens it and stands before each
// further choice; kChoiceClose closes it.
inline constexpr char kChoiceOpen = '\x14';
inline constexpr char kChoiceClose = '\x15';

// 0x16 / 0x17 followed by a kind digit: kRangeOpen '2' ... kRangeClose '2'
// from "{B}" / "{/B}" (letters kept upper case in a lower-case word group),
// kRangeOpen '3' ... kRangeClose '3' from "{WEB}" / "{/WEB}" (web-linked word).
inline constexpr char kRangeOpen = '\x16';
inline constexpr char kRangeClose = '\x17';
inline constexpr char kRangeUpperCase = '2';
inline constexpr char kRangeWebLink = '3';

// 0x18 ... 0x19: "{順不同" arguments "}": the following answer brackets may be
// answered in any order; the argument (how many) stays as text between.
inline constexpr char kAnyOrderOpen = '\x18';
inline constexpr char kAnyOrderClose = '\x19';

// 0x1A: "{必答}": starts the required-keyword part of an answer bracket.
inline constexpr char kRequiredStart = '\x1A';

// 0x1B: ";" inside an answer bracket: separator of alternative answers.
inline constexpr char kAltSeparator = '\x1B';

// 0x1C ... 0x1D: "{ヒント" arguments "}": hint shown in the answer frame.
inline constexpr char kHintOpen = '\x1C';
inline constexpr char kHintClose = '\x1D';

// 0x1E ... 0x1F: "{並べ替え" arguments "}": the following answer brackets
// form a reordering question (word group).
inline constexpr char kReorderOpen = '\x1E';
inline constexpr char kReorderClose = '\x1F';

// Texts put in place of faulty marks.
inline constexpr std::string_view kNoPictureText = "<No Picture>";
inline constexpr std::string_view kParamErrorText = "<Param Error>";
inline constexpr std::string_view kCalcErrorText = "<CAL Error>";

// True for a code that is one of the markers above (0x01-0x1F without
// 0x08, 0x09, 0x0A and 0x0D).
constexpr bool IsMarker(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x01 && u <= 0x1F && u != 0x08 && u != 0x09 && u != 0x0A && u != 0x0D;
}

// The markers as characters of a code-point string (the conversion and the
// eraser work on std::u32string).
namespace wide {
constexpr char32_t Wide(char c) { return static_cast<char32_t>(static_cast<unsigned char>(c)); }
inline constexpr char32_t kFrameOpen = Wide(::pm::marker::kFrameOpen);
inline constexpr char32_t kFrameClose = Wide(::pm::marker::kFrameClose);
inline constexpr char32_t kCorrectOpen = Wide(::pm::marker::kCorrectOpen);
inline constexpr char32_t kCorrectClose = Wide(::pm::marker::kCorrectClose);
inline constexpr char32_t kReadingOpen = Wide(::pm::marker::kReadingOpen);
inline constexpr char32_t kReadingClose = Wide(::pm::marker::kReadingClose);
inline constexpr char32_t kRequiredOpen = Wide(::pm::marker::kRequiredOpen);
inline constexpr char32_t kRequiredClose = Wide(::pm::marker::kRequiredClose);
inline constexpr char32_t kPictureOpen = Wide(::pm::marker::kPictureCharOpen);
inline constexpr char32_t kPictureClose = Wide(::pm::marker::kPictureCharClose);
inline constexpr char32_t kTyping = Wide(::pm::marker::kTyping);
inline constexpr char32_t kTempOpen = Wide(::pm::marker::kTempBraceOpen);
inline constexpr char32_t kTempClose = Wide(::pm::marker::kTempBraceClose);
inline constexpr char32_t kTempComma = Wide(::pm::marker::kTempComma);
inline constexpr char32_t kChoiceOpen = Wide(::pm::marker::kChoiceOpen);
inline constexpr char32_t kChoiceClose = Wide(::pm::marker::kChoiceClose);
inline constexpr char32_t kRangeOpen = Wide(::pm::marker::kRangeOpen);
inline constexpr char32_t kRangeClose = Wide(::pm::marker::kRangeClose);
inline constexpr char32_t kAnyOrderOpen = Wide(::pm::marker::kAnyOrderOpen);
inline constexpr char32_t kAnyOrderClose = Wide(::pm::marker::kAnyOrderClose);
inline constexpr char32_t kRequiredStart = Wide(::pm::marker::kRequiredStart);
inline constexpr char32_t kAltSeparator = Wide(::pm::marker::kAltSeparator);
inline constexpr char32_t kHintOpen = Wide(::pm::marker::kHintOpen);
inline constexpr char32_t kHintClose = Wide(::pm::marker::kHintClose);
inline constexpr char32_t kReorderOpen = Wide(::pm::marker::kReorderOpen);
inline constexpr char32_t kReorderClose = Wide(::pm::marker::kReorderClose);
}  // namespace wide

}  // namespace pm::marker
