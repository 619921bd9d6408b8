#pragma once
// The test's furigana file ("*.fri" in "テスト素材/ふりがな"): one line per
// word, reading "," word, CP932 with CR LF after every line, sorted. The
// editor registers words in it and looks them up.
#include <string>
#include <vector>

namespace pm {

// The furigana file is there as a regular file (an empty path: none).
bool FuriganaFileExists(const std::string& path);

// The text without any double quote.
std::string RemoveAllQuotes(const std::string& text);

struct FuriganaLine {
  std::string reading;
  std::string word;
};
// The lines of a file (a missing file: none); fields after the second are
// ignored.
std::vector<FuriganaLine> ReadFuriganaFile(const std::string& path);
// One line as written: each part quoted when it holds a comma, a blank or
// any character up to the space (an unquoted blank would end the field when
// the line is read back).
std::string FuriganaLineText(const FuriganaLine& line);

enum class FuriganaAdd { Written, Unchanged, Failed };
// Registers the word with its reading (quotes removed from both): a new
// line, or the word's first line changed when its reading differs; the lines
// are sorted (locale order, ignoring case) and the file rewritten. Nothing
// is written when the word already has that reading. A failure (no file
// named, not writable) shows "ふりがなを登録できませんでした。".
FuriganaAdd AddFuriganaEntry(const std::string& path, const std::string& word, const std::string& reading);

struct FuriganaLookup {
  bool found = false;
  int state = 0;           // 0-10
  std::string symbol;      // "×", "●" or "▲"
  bool red = false;        // the symbol's colour: red, else green
  std::string registered;  // the reading in the file
};
// Looks the word up for a mark whose reading is `reading` (empty, two
// double quotes, or a reading).
FuriganaLookup FindFuriganaEntry(const std::string& path, const std::string& word,
                                 const std::string& reading);

}  // namespace pm
