#pragma once
// The material files a test names, counted without a window: the furigana
// file of its property line, the pictures and the sounds of its function
// marks, each found ("◇OK◇") or missing ("◆NG◆") below the material folder.
// The test check page, the editor's material check and the test selection
// window all count through here.
//
// Texts are UTF-8. An entry is the mark followed by the name as the test
// writes it ("\" between folders); in a names text every entry is
// double-quoted (an inner quote doubled), the picture and sound entries each
// followed by ",".
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "settings/DataPaths.h"

namespace pm {

inline constexpr const char* kMaterialFound = "◇OK◇";
inline constexpr const char* kMaterialMissing = "◆NG◆";

struct TestMaterialCounts {
  int questions = 0;   // -1 when the counts part does not say
  int answerable = 0;  // -1 likewise
  std::uint32_t status = 0;
  int furiganaOK = 0, furiganaNG = 0;
  int picturesOK = 0, picturesNG = 0;
  int soundsOK = 0, soundsNG = 0;
  int Missing() const { return furiganaNG + picturesNG + soundsNG; }
};

// 0 the furigana entry, 1 the picture entries, 2 the sound entries, 3 the
// tests sharing the test key (cleared by the count, filled by the page).
using MaterialNameTexts = std::array<std::string, 4>;

// The kinds of file a check looks at: a test, a work-in-progress test, a
// scratch page (no property line, comments kept).
enum class CheckedFileKind { Test = 0, WorkInProgress = 1, Scratch = 2 };

// Counts the materials of one file given as its lines (changed by the count:
// line 1 and the comments of a test are removed). For a test with no text at
// all nothing is touched and false is returned. The test version is the
// first character of line 1 when it is a digit, else editorVersion (always
// editorVersion for a scratch page).
bool CountTestMaterials(std::vector<std::string>& lines, CheckedFileKind kind, MaterialNameTexts& names,
                        TestMaterialCounts& counts, const DataPaths& paths, int editorVersion);

// The mark scan over a text: ".jpg", ".bmp" (pictures), then ".mp3", ".wav"
// (sounds), each searched in small letters; the name around each occurrence
// is read with GetMarkArgumentAt, an empty name ends the search for that
// extension. A path already in `counted` (lower-cased) is not counted again.
void ScanMaterialMarks(const std::string& text, int version, const DataPaths& paths,
                       TestMaterialCounts& counts, MaterialNameTexts& names, std::set<std::string>& counted);

// The text with "{*" … "*}" block comments removed (a "*}" without a "{*"
// before it stays), each line cut at its first "//" and dropped when blank
// after the cut.
std::vector<std::string> WithoutTestComments(const std::vector<std::string>& lines);

// One entry of a names text: quoted, with an inner quote doubled.
std::string QuotedEntry(const std::string& entry);

// The number of furigana, picture and sound files a test's lines name that
// are missing (what test selection marks as faulty).
int CountMissingTestMaterials(const std::vector<std::string>& lines, const DataPaths& paths,
                              int editorVersion);

}  // namespace pm

namespace pm {

// The tests of a folder kind (with sub-folders) that name a material which
// does not exist: pictures and sounds by their marks, the furigana file by
// its quoted name at the end of line 1. A file that reads empty is kept.
// Relative to the folder with "\", in sorted order; progress after each file.
std::vector<std::string> TestsWithMissingMaterials(
    const std::string& folder, CheckedFileKind kind, const DataPaths& paths, int editorVersion,
    const std::function<void(int done, int total)>& progress = {});

}  // namespace pm

namespace pm {

// The material files below テスト素材 (jpg, bmp, mp3, wav, fri) that no test
// below テスト uses, relative to テスト素材 with "\". A test uses a picture or
// sound when the first occurrence of its written name (or that name quoted
// for a comma) stands after line 1 right behind "{" or ","; a furigana file
// when ,"name" first stands inside line 1.
std::vector<std::string> UnusedMaterials(const DataPaths& paths,
                                         const std::function<void(int done, int total)>& progress = {});

}  // namespace pm

namespace pm {

// The correction of the unmatched-materials page for one test text and one
// material (its full path): every written name whose last part is the
// material's file name (standing after "{", ",", a double quote or "\", and
// after line 1; for a furigana file the quoted last field of line 1) is
// pointed at the material, each written name replaced as a whole name. The
// old written names met are added to `oldNames` (folder part "画像\",
// "音声\" or "ふりがな\" in front). True when the text changed.
bool CorrectUnmatchedMaterialText(std::string& text, const std::string& material, const DataPaths& paths,
                                  std::vector<std::string>* oldNames = nullptr);

}  // namespace pm
