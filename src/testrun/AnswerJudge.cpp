#include "testrun/AnswerJudge.h"

#include <algorithm>

#include "foundation/text/Fields.h"
#include "markup/InternalMarkers.h"
#include "testrun/JudgeText.h"
#include "testrun/PlainAnswer.h"

namespace pm {

using namespace judgetext;

std::string JudgeSettings::DefaultIgnoredChars() {
  // 41 characters; the half-width middle dot and the byte 0x5C among them.
  return "!\"#$%&'()=^~\uFF65\\,<.>?/_+;*:}]{[。；～・国都府県市区町村";
}

std::vector<std::string> JudgeSettings::DefaultAbbreviationLines() {
  return {"won't=will not",
          "'m=am",
          "'re=are",
          "'s=is",
          "n't=not",
          "'ll=will",
          "'ve=have",
          "in'=ing",
          "中国=中華人民共和国",
          "韓国=大韓民国",
          "北朝鮮=朝鮮民主主義人民共和国",
          "ソ連=ソビエト社会主義共和国連邦",
          "ニーズ=NIES",
          "万=0000",
          "千=000",
          "百=00"};
}

JudgeSettings JudgeSettings::Defaults() { return {DefaultIgnoredChars(), DefaultAbbreviationLines()}; }

namespace {

bool SameChar(char32_t a, char32_t b, bool ignoreCase) {
  return a == b || (ignoreCase && LowerAscii(a) == LowerAscii(b));
}

}  // namespace

AnswerJudge::AnswerJudge(JudgeSettings settings) : settings_(std::move(settings)) {
  for (char32_t c : Decode(ToHalfWidth(settings_.ignoredChars)))
    if (c != U' ' && ignored_.find(c) == std::u32string::npos) ignored_.push_back(c);

  for (const std::string& line : settings_.abbreviationLines) {
    const std::size_t eq = line.find('=');
    Abbreviation a;
    a.shortForm = TrimWideSpaces(ToHalfWidth(eq == std::string::npos ? line : line.substr(0, eq)));
    a.fullForm = TrimWideSpaces(ToHalfWidth(eq == std::string::npos ? line : line.substr(eq + 1)));
    // A line without a short form, or one that names the same text on both
    // sides, changes nothing.
    if (a.shortForm.empty() || a.shortForm == a.fullForm) continue;
    const std::size_t apostrophe = a.shortForm.find('\'');
    a.contraction = apostrophe != std::string::npos && apostrophe + 1 < a.shortForm.size();
    abbreviations_.push_back(std::move(a));
  }
}

std::string AnswerJudge::RemoveIgnoredChars(std::string_view text, bool toBlank, int replaceFlags) const {
  const bool ignoreCase = (replaceFlags & kReplaceIgnoreCase) != 0;
  const bool all = (replaceFlags & kReplaceAll) != 0;
  std::u32string work = Decode(text);
  if (all) {
    // One pass does what replacing each ignored character in turn does: a
    // blank put in is never itself an ignored character.
    std::u32string out;
    out.reserve(work.size());
    for (char32_t c : work) {
      const bool ignored = std::any_of(ignored_.begin(), ignored_.end(),
                                       [&](char32_t i) { return SameChar(c, i, ignoreCase); });
      if (!ignored)
        out.push_back(c);
      else if (toBlank)
        out.push_back(U' ');
    }
    return Encode(out);
  }
  for (char32_t ignoredChar : ignored_) {
    std::u32string out;
    bool replaced = false;
    for (char32_t c : work) {
      if ((all || !replaced) && SameChar(c, ignoredChar, ignoreCase)) {
        replaced = true;
        if (toBlank) out.push_back(U' ');
        continue;
      }
      out.push_back(c);
    }
    work = std::move(out);
  }
  return Encode(work);
}

std::string AnswerJudge::ApplyAbbreviations(std::string_view text, int replaceFlags) const {
  const bool ignoreCase = (replaceFlags & kReplaceIgnoreCase) != 0;
  std::vector<std::string> result;
  for (std::string word : SplitWords(ignoreCase ? LowerAscii(text) : std::string(text))) {
    for (const Abbreviation& a : abbreviations_) {
      const std::string shortForm = ignoreCase ? LowerAscii(a.shortForm) : a.shortForm;
      std::string out;
      std::size_t pos = 0;
      while (true) {
        const std::size_t hit = word.find(shortForm, pos);
        if (hit == std::string::npos) break;
        out.append(word, pos, hit - pos);
        // A contraction joins two words ("I'm", "don't"): its full form is a
        // word of its own, as the player would type it out.
        if (a.contraction && !out.empty() && out.back() != ' ') out.push_back(' ');
        out.append(a.fullForm);
        pos = hit + shortForm.size();
      }
      out.append(word, pos);
      word = std::move(out);
    }
    result.push_back(CollapseBlanks(word));
  }
  std::string joined;
  for (const std::string& w : result) {
    if (w.empty()) continue;
    if (!joined.empty()) joined.push_back(' ');
    joined += w;
  }
  return joined;
}

std::vector<std::string> AnswerJudge::NormalisedWords(std::string_view text,
                                                      const JudgeOptions& options) const {
  const int flags = options.ignoreCase ? (kReplaceAll | kReplaceIgnoreCase) : kReplaceAll;
  std::vector<std::string> words;
  for (std::string word : SplitWords(CollapseBlanks(ToHalfWidth(LineBreaksToBlanks(text))))) {
    if (options.ignoreCharsOn) {
      if (options.abbreviationsOn) word = ApplyAbbreviations(word, flags);
      word = RemoveIgnoredChars(word, false, flags);
    }
    if (options.ignoreCase) word = LowerAscii(word);
    for (std::string& w : SplitWords(word)) words.push_back(std::move(w));
  }
  return words;
}

std::string JoinParts(const std::vector<std::string>& list, int index, int count) {
  std::string out;
  for (int i = index; i < index + count && i < static_cast<int>(list.size()); ++i) {
    if (i < 0) continue;
    if (!out.empty()) out.push_back(' ');
    out += list[i];
  }
  return out;
}

namespace {

std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t hit = text.find(separator, pos);
    out.emplace_back(text.substr(pos, hit == std::string_view::npos ? std::string_view::npos : hit - pos));
    if (hit == std::string_view::npos) break;
    pos = hit + 1;
  }
  return out;
}

std::vector<std::string> SplitAlternatives(std::string_view entry) {
  return SplitAt(entry, marker::kAltSeparator);
}

// The count before a choice list; -1 (every item) when it is no number.
int ParseCount(std::string_view text) {
  const std::string trimmed = TrimWideSpaces(text);
  if (trimmed.empty() || trimmed.size() > 6) return -1;
  int value = 0;
  for (char c : trimmed) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

struct Found {
  int position = -1;   // first typed word taken, -1 when not found
  bool empty = false;  // the entry has no word at all and takes nothing
};

class Matcher {
 public:
  Matcher(const AnswerJudge& judge, const JudgeOptions& options, std::vector<std::string> parts)
      : judge_(judge), options_(options), parts_(std::move(parts)), free_(parts_.size(), true) {}

  bool AnyFree() const { return std::find(free_.begin(), free_.end(), true) != free_.end(); }

  // Finds the entry among the typed words and takes the words it uses.
  Found Find(const std::string& entry);

 private:
  int Count() const { return static_cast<int>(parts_.size()); }
  // Start of the first run of free typed words equal to `words`, or -1.
  int FindFreeRun(const std::vector<std::string>& words) const;
  void Take(int from, int count) {
    for (int i = from; i < from + count && i < Count(); ++i) free_[i] = false;
  }
  Found FindPlain(const std::string& entry);
  Found FindChoice(const std::string& entry);
  Found FindRequired(const std::string& entry);

  const AnswerJudge& judge_;
  const JudgeOptions& options_;
  std::vector<std::string> parts_;
  std::vector<bool> free_;
};

int Matcher::FindFreeRun(const std::vector<std::string>& words) const {
  const int k = static_cast<int>(words.size());
  for (int n = 0; n + k <= Count(); ++n) {
    bool match = true;
    for (int j = 0; j < k && match; ++j) match = free_[n + j] && parts_[n + j] == words[j];
    if (match) return n;
  }
  return -1;
}

Found Matcher::FindPlain(const std::string& entry) {
  for (const std::string& alternative : SplitAlternatives(entry)) {
    const std::vector<std::string> words = judge_.NormalisedWords(alternative, options_);
    if (words.empty()) return {-1, true};
    const int n = FindFreeRun(words);
    if (n >= 0) {
      Take(n, static_cast<int>(words.size()));
      return {n, false};
    }
  }
  return {};
}

Found Matcher::FindChoice(const std::string& entry) {
  // "N", the list end, then the N right choices separated by the list opener;
  // any one of them is enough, and every one typed is taken.
  const std::size_t close = entry.find(marker::kChoiceClose);
  const int count = ParseCount(entry.substr(0, close));
  std::vector<std::string> items = SplitAt(entry.substr(close + 1), marker::kChoiceOpen);
  if (count >= 0 && static_cast<int>(items.size()) > count) items.resize(count);
  Found found;
  bool anyEmpty = false;
  for (const std::string& item : items) {
    const std::vector<std::string> words = judge_.NormalisedWords(item, options_);
    if (words.empty()) {
      anyEmpty = true;
      continue;
    }
    const int n = FindFreeRun(words);
    if (n < 0) continue;
    Take(n, static_cast<int>(words.size()));
    found.position = std::max(found.position, n);
  }
  if (found.position < 0 && anyEmpty) found.empty = true;
  return found;
}

Found Matcher::FindRequired(const std::string& entry) {
  // The texts between each group opener and its closer; the rest of the entry
  // is not compared. A group is met when one of its alternatives occurs inside
  // the typed words from the start word on.
  std::vector<std::vector<std::string>> groups;  // alternatives, words joined by one blank
  std::vector<std::vector<int>> widths;
  for (std::size_t at = entry.find(marker::kRequiredOpen); at != std::string::npos;
       at = entry.find(marker::kRequiredOpen, at + 1)) {
    const std::size_t close = entry.find(marker::kRequiredClose, at + 1);
    if (close == std::string::npos) break;
    std::vector<std::string> alternatives;
    std::vector<int> k;
    for (const std::string& alternative :
         SplitAt(entry.substr(at + 1, close - at - 1), marker::kAltSeparator)) {
      const std::vector<std::string> words = judge_.NormalisedWords(alternative, options_);
      alternatives.push_back(JoinParts(words, 0, static_cast<int>(words.size())));
      k.push_back(static_cast<int>(words.size()));
    }
    groups.push_back(std::move(alternatives));
    widths.push_back(std::move(k));
    at = close;
  }
  for (int n = 0; n < Count(); ++n) {
    if (!free_[n]) continue;
    bool all = true;
    int lastStart = -1;
    int width = 0;
    for (std::size_t g = 0; g < groups.size() && all; ++g) {
      bool met = false;
      for (std::size_t a = 0; a < groups[g].size(); ++a) {
        const int k = widths[g][a];
        if (k == 0) {
          met = true;
          continue;
        }
        for (int i = n; i + k <= Count(); ++i) {
          if (JoinParts(parts_, i, k).find(groups[g][a]) != std::string::npos) {
            met = true;
            lastStart = i;
            width = std::max(width, k);
            break;
          }
        }
      }
      all = met;
    }
    if (!all) continue;
    const int p = lastStart >= 0 ? lastStart : n;
    Take(p, width);
    return {p, false};
  }
  return {};
}

Found Matcher::Find(const std::string& entry) {
  if (entry.find(marker::kChoiceClose) != std::string::npos) return FindChoice(entry);
  if (entry.find(marker::kRequiredStart) != std::string::npos) return FindRequired(entry);
  return FindPlain(entry);
}

// The marks of kept upper case and web links say nothing about the answer.
std::string RemoveRangeMarks(std::string text) {
  for (char kind : {marker::kRangeUpperCase, marker::kRangeWebLink}) {
    text = ReplaceAll(text, std::string{marker::kRangeOpen, kind}, "");
    text = ReplaceAll(text, std::string{marker::kRangeClose, kind}, "");
  }
  return text;
}

std::string RemoveFirstRange(std::string text, char open, char close) {
  const std::size_t a = text.find(open);
  if (a == std::string::npos) return text;
  const std::size_t b = text.find(close, a + 1);
  if (b == std::string::npos) return text;
  return text.erase(a, b - a + 1);
}

}  // namespace

bool AnswerJudge::CompareAnswer(const std::vector<std::string>& answers, std::string_view typed,
                                const JudgeOptions& options) const {
  if (answers.empty()) return true;
  if (MatchAnswers(answers, typed, options)) return true;
  if (!options.ignoreCharsOn || !options.abbreviationsOn) return false;
  JudgeOptions plain = options;
  plain.abbreviationsOn = false;
  return MatchAnswers(answers, typed, plain);
}

bool AnswerJudge::MatchAnswers(const std::vector<std::string>& answers, std::string_view typed,
                               const JudgeOptions& options) const {
  Matcher matcher(*this, options, NormalisedWords(typed, options));

  // previous: position of the previous answer; furthest: the furthest position
  // in the current any-order group; before: the position just before that
  // group; remaining: answers still to come in the group (below 1: the next
  // entry reads its own head).
  int previous = -1, furthest = -1, before = -1, remaining = 0;
  bool inGroup = false;
  for (const std::string& answer : answers) {
    std::string entry = RemoveFirstRange(answer, marker::kHintOpen, marker::kHintClose);
    entry = RemoveFirstRange(entry, marker::kReorderOpen, marker::kReorderClose);
    if (remaining < 1) {
      const int count = GetMarkArgument(entry, std::string(1, marker::kAnyOrderOpen), true, 1,
                                        std::string(1, marker::kAnyOrderClose));
      if (count == 0) {
        remaining = 1;
      } else {
        remaining = count;
        before = previous;
      }
      inGroup = count > 1;
    }
    // A head written in every bracket of a group is read only once; the
    // others are no part of the answer either.
    entry = RemoveMarkedRanges(entry, std::string(1, marker::kAnyOrderOpen),
                               std::string(1, marker::kAnyOrderClose));
    entry = RemoveRangeMarks(std::move(entry));

    const Found found = matcher.Find(entry);
    if (found.position < 0 && !found.empty) return false;
    const int p = found.position;
    if (inGroup) {
      --remaining;
      if (!found.empty) {
        if (p >= furthest)
          furthest = p;
        else if (p <= before)
          return false;
      }
      if (remaining < 1) {
        // The group is over: what follows must come after its last member.
        inGroup = false;
        previous = std::max(previous, furthest);
      }
    } else {
      if (!found.empty) {
        if (p < previous || p < furthest) return false;
        previous = furthest = p;
      }
      --remaining;
    }
  }
  return !matcher.AnyFree();
}

}  // namespace pm
