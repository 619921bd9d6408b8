#pragma once
// Judging of a typed answer against the answers of the shown question.
//
// The player types the answers of all blanks of a question in one line,
// separated by blanks. CompareAnswer normalises both sides the same way
// (full-width to half-width, line breaks and repeated blanks, the
// abbreviation list, the ignored characters, letter case), then matches every
// answer entry against the typed words in order, honouring any-order groups,
// alternatives, answers of several words, choice lists and required groups,
// and finally demands that every typed word was used.
//
// Answer entries are in the internal form of a question line
// (markup/InternalMarkers.h), as the question display puts them into its
// answer list. The judge knows nothing of windows; the main window passes in
// its settings and the properties of the current test.
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// The ignored characters and the abbreviation list of the settings section
// "テスト判定" / "テスト省略語句".
struct JudgeSettings {
  // The characters of "判定しない文字"; blanks among them mean nothing.
  std::string ignoredChars;
  // Lines "short=full" of "テスト省略語句", in file order. An empty right side
  // deletes the short form; a line without "=" changes nothing.
  std::vector<std::string> abbreviationLines;

  // The 41 characters used when the key is missing.
  static std::string DefaultIgnoredChars();
  // The 16 lines used when the section is missing.
  static std::vector<std::string> DefaultAbbreviationLines();
  static JudgeSettings Defaults();
};

// Properties of the current test that change judging.
struct JudgeOptions {
  bool ignoreCase = false;    // `IgnoreCase`: letters compared without case
  bool ignoreCharsOn = true;  // `IgnoreCharsOn`: clear when answers must match exactly
  // The abbreviation list applies (CompareAnswer also tries without it, so
  // that a text equal to the answer once the ignored characters are out of
  // both is right whatever the list makes of either).
  bool abbreviationsOn = true;
};

// Flags of RemoveIgnoredChars and ApplyAbbreviations.
enum ReplaceFlag : int {
  kReplaceAll = 1,
  kReplaceIgnoreCase = 2,
};

class AnswerJudge {
 public:
  explicit AnswerJudge(JudgeSettings settings = JudgeSettings::Defaults());

  // True (1) when the typed text answers every entry of `answers`, false (0)
  // otherwise. An empty answer list takes every typed text as right. With
  // the ignored characters on, the text is also right when it answers the
  // entries with the ignored characters removed and no abbreviations applied
  // (a contraction typed without its apostrophe).
  bool CompareAnswer(const std::vector<std::string>& answers, std::string_view typed,
                     const JudgeOptions& options) const;

  // The text with every ignored character deleted, or replaced by one blank
  // when toBlank is set. With kReplaceIgnoreCase letters among the ignored
  // characters match either case. Works on characters, never on bytes.
  std::string RemoveIgnoredChars(std::string_view text, bool toBlank, int replaceFlags) const;

  // The short forms of the abbreviation list turned into their full forms,
  // word by word, where the words really hold them (earlier lines first).
  // A short form with an apostrophe before its last character is a
  // contraction ("'m", "n't"): its full form stands as a word of its own.
  // With kReplaceIgnoreCase the text is lower-cased and matched so.
  std::string ApplyAbbreviations(std::string_view text, int replaceFlags) const;

  // The normalised words (tokens) of one answer text or typed text: line
  // breaks to blanks, half-width, then word by word abbreviations, ignored
  // characters and letter case as the options say. Exposed for the tests and
  // the command-line driver.
  std::vector<std::string> NormalisedWords(std::string_view text, const JudgeOptions& options) const;

  const JudgeSettings& settings() const { return settings_; }

 private:
  bool MatchAnswers(const std::vector<std::string>& answers, std::string_view typed,
                    const JudgeOptions& options) const;
  struct Abbreviation {
    std::string shortForm;  // half-width
    std::string fullForm;   // half-width
    bool contraction = false;
  };
  std::vector<Abbreviation> abbreviations_;
  std::u32string ignored_;  // half-width, without blanks
  JudgeSettings settings_;
};

// `count` entries of the list from `index` joined with single blanks.
std::string JoinParts(const std::vector<std::string>& list, int index, int count);

}  // namespace pm
