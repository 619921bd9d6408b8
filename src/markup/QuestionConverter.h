#pragma once
// Conversion of one question line from the written mark-up into the internal
// form (markers in InternalMarkers.h).
//
// The steps, in order: answer-bracket options become markers; required
// keyword groups and choice groups are marked; picture characters are looked
// up in the material folder and reading groups get their readings (written,
// or from the test's furigana file); calculation brackets are expanded where
// the calculation mode allows; the test's question format changes are
// applied. The line is worked on as characters, so a character is never
// split.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pm {

struct ExpansionContext;

// When calculation and random-number brackets are expanded.
enum class CalcMode {
  Load,  // at load: lines with "{CAL" and no "{RND" (those are drawn at display)
  All,   // lines with "{CAL" or "{RND"
  None   // nothing (the marks stay as written)
};

// Bits of the question format changes (property field 10).
enum FormatChangeBits : std::uint8_t {
  kFormatTypingOff = 0x01,
  kFormatReorderOff = 0x02,
  kFormatChoicesOff = 0x04,
  kFormatHintsOff = 0x08,
  kFormatTypingOn = 0x10,
  kFormatReorderOn = 0x20,
  kFormatReorderLowerCase = 0x40,
};

// The readings of a furigana file, prepared for look-up: one entry per line
// "reading,word" (comma text), the word compared without regard to case.
class FuriganaTable {
 public:
  FuriganaTable() = default;
  explicit FuriganaTable(const std::vector<std::string>& lines);
  // The reading of the first line whose word matches; false when none does.
  bool Find(std::u32string_view word, std::u32string& reading) const;
  bool empty() const { return readings_.empty(); }

 private:
  // Folded word → the reading of its first line.
  std::unordered_map<std::u32string, std::u32string> readings_;
};

// What the conversion reads besides the line.
struct ConversionContext {
  std::uint8_t formatChanges = 0;
  // 0 readings above and below, 1 above only, 2 below only, 3 none.
  int furiganaMode = 0;
  const FuriganaTable* furigana = nullptr;
  // Comma-separated extensions without dots (settings "画像ファイル拡張子" and
  // "音声ファイル拡張子").
  std::string pictureExtensions = "jpg,bmp";
  std::string soundExtensions = "mp3,wav";
  // The material folder "テスト素材"; pictures are looked up in its "画像".
  std::string materialFolder;
  // Values and sources of the calculation hook; none: a fresh context.
  ExpansionContext* expansion = nullptr;
  // The function-mark eraser: a picture character stays one exactly as
  // written, whatever its file and size, so that no mark is lost.
  bool keepPictureMarks = false;
  // When given, counts the characters the walk over the reading groups takes
  // (each character of the line once, and those of a replacement that holds
  // braces once more), so that a check can see that it stays one walk.
  std::size_t* readingWalkSteps = nullptr;
};

// The internal form of a question line.
std::string ConvertQuestionLine(const std::string& line, CalcMode mode, ConversionContext& context);
// The same for a line already decoded into its characters.
std::string ConvertQuestionLine(std::u32string line, CalcMode mode, ConversionContext& context);
// The same, the internal form left in the caller's line as characters, so
// that a caller converting many lines keeps one line's room for the next
// (and makes the UTF-8 itself).
void ConvertQuestionLineChars(std::u32string& line, CalcMode mode, ConversionContext& context);
// How many characters after the end of a source handed to the
// conversion below may be read: they are looked at sixteen at a time with
// the source's own, never converted (the source's text goes on there, or
// its room does).
inline constexpr std::size_t kSourceReadAhead = 15;
// The internal form of `source`, another text than the line, left in
// `line`, whose room is reused.
void ConvertQuestionLineChars(std::u32string& line, std::u32string_view source, CalcMode mode,
                              ConversionContext& context);

// The single steps, on a line of characters changed in place.
void ParseAnswerOptions(std::u32string& line);
void MarkRequiredGroups(std::u32string& line);
void MarkChoiceGroups(std::u32string& line);
void ConvertPicturesAndReadings(std::u32string& line, const ConversionContext& context);
void ApplyFormatChanges(std::u32string& line, std::uint8_t formatChanges);

// The extension of the name (one leading and one trailing double quote
// removed) is one of the comma-separated extensions, without regard to case.
bool HasListedExtension(std::string_view name, std::string_view extensions);
bool IsPictureFile(std::string_view name, std::string_view pictureExtensions);
bool IsSoundFile(std::string_view name, std::string_view soundExtensions);

// Field n of a wide text split at `sep` outside double quotes, round brackets
// and braces (the transient braces of the conversion count as braces); the
// quotes and brackets stay in the field.
std::u32string TopLevelField(std::u32string_view text, char32_t sep, int n);

}  // namespace pm
