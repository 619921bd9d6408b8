#include "markup/EraseFunctionMarks.h"

#include <optional>
#include <vector>

#include "foundation/text/Fields.h"
#include "foundation/text/Utf8.h"
#include "markup/ExpansionHooks.h"
#include "markup/InternalMarkers.h"
#include "markup/QuestionConverter.h"
#include "markup/calc/CalcBrackets.h"

namespace pm {

namespace {

using u32 = std::u32string;
constexpr std::size_t npos = u32::npos;

using namespace marker::wide;

// Dynamic-function marks the flags leave alone are set aside behind this
// private-use character while the line is converted, so that the conversion
// cannot take them for reading groups.
constexpr char32_t kKeptMark = 0xF0100;

const char* const kCommentMark = "COMMENT2_MARK_STRING";

void ReplaceAll(u32& s, const u32& from, const u32& to) {
  for (std::size_t p = 0; (p = s.find(from, p)) != npos; p += to.size()) s.replace(p, from.size(), to);
}

// Removes every group that starts with `head`, up to its matching "}"; a
// group that never closes stays, and the removal ends there.
void RemoveGroups(u32& s, const u32& head) {
  for (std::size_t p = s.find(head); p != npos; p = s.find(head, p)) {
    const std::size_t close = MatchingBrace(s, p);
    if (close == npos) return;
    s.erase(p, close - p + 1);
  }
}

bool IsOpen(char32_t c) { return c == U'[' || c == kFrameOpen; }
bool IsClose(char32_t c) { return c == U']' || c == kFrameClose; }

// The answer bracket (written or already a frame) that holds position p:
// the first closing bracket after p comes before any opening one, and the
// nearest opening bracket before p. False when p stands in none.
bool BracketAround(const u32& s, std::size_t p, std::size_t& open, std::size_t& close) {
  std::size_t r = p;
  while (r < s.size() && !IsClose(s[r])) {
    if (IsOpen(s[r]) && r != p) return false;
    ++r;
  }
  if (r >= s.size()) return false;
  std::size_t q = p;
  while (q-- > 0) {
    if (IsClose(s[q])) return false;
    if (IsOpen(s[q])) {
      open = q;
      close = r;
      return true;
    }
  }
  return false;
}

// The bracket becomes a frame pair, or goes when `remove` is set.
void FrameOrRemove(u32& s, std::size_t open, std::size_t close, bool remove) {
  if (remove) {
    s.erase(close, 1);
    s.erase(open, 1);
  } else {
    s[open] = kFrameOpen;
    s[close] = kFrameClose;
  }
}

// Every answer bracket whose content `holds` accepts.
template <typename Finder>
void FrameBracketsHolding(u32& s, Finder holds, bool remove) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (!IsOpen(s[i])) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < s.size() && !IsClose(s[j]) && !IsOpen(s[j])) ++j;
    if (j >= s.size() || !IsClose(s[j])) {
      i = j;
      continue;
    }
    if (!holds(u32(s, i + 1, j - i - 1))) {
      i = j + 1;
      continue;
    }
    FrameOrRemove(s, i, j, remove);
    // Past the bracket: its content moved one place left when it went.
    i = remove ? j - 1 : j + 1;
  }
}

// The bracket around each occurrence of `head`, last occurrence first so
// that the positions before stay valid.
void FrameBracketsAroundMarks(u32& s, const u32& head, bool remove) {
  std::vector<std::size_t> at;
  for (std::size_t p = s.find(head); p != npos; p = s.find(head, p + 1)) at.push_back(p);
  for (auto it = at.rbegin(); it != at.rend(); ++it) {
    std::size_t open = 0, close = 0;
    if (BracketAround(s, *it, open, close)) FrameOrRemove(s, open, close, remove);
  }
}

// "_{" … "}" loses its braces (the content stays), then every "_" goes.
void RemoveScriptMarks(u32& s, char32_t mark) {
  const u32 head{mark, U'{'};
  for (std::size_t p = s.find(head); p != npos; p = s.find(head, p)) {
    const std::size_t close = MatchingBrace(s, p + 1);
    if (close == npos) break;
    s.erase(close, 1);
    s.erase(p, 2);
  }
  std::erase(s, mark);
}

void RemoveRange(u32& s, char32_t kind) {
  ReplaceAll(s, u32{kRangeOpen, kind}, U"");
  ReplaceAll(s, u32{kRangeClose, kind}, U"");
}

// A choice as written: quoted when it holds a comma or a quote.
u32 WrittenChoice(const u32& choice) {
  if (choice.find_first_of(U",\"") == npos) return choice;
  u32 quoted = U"\"";
  for (char32_t c : choice) {
    if (c == U'"') quoted += U'"';
    quoted += c;
  }
  return quoted + U"\"";
}

// The choice groups: with `take` their correct choices (each framed unless
// `dropFrame`), otherwise the written form "[" choices "]".
void ConvertChoiceGroups(u32& s, bool take, bool dropFrame) {
  for (std::size_t p = s.find(kChoiceOpen); p != npos; p = s.find(kChoiceOpen, p)) {
    const std::size_t end = s.find(kChoiceClose, p);
    if (end == npos) break;
    std::vector<u32> choices;
    std::vector<bool> correct;
    for (std::size_t i = p; i < end;) {
      std::size_t next = s.find(kChoiceOpen, i + 1);
      if (next == npos || next > end) next = end;
      u32 choice = s.substr(i + 1, next - i - 1);
      const bool right = !choice.empty() && choice.front() == kCorrectOpen;
      std::erase(choice, kCorrectOpen);
      std::erase(choice, kCorrectClose);
      choices.push_back(choice);
      correct.push_back(right);
      i = next;
    }
    u32 out;
    if (take) {
      for (std::size_t k = 0; k < choices.size(); ++k) {
        if (!correct[k]) continue;
        if (!out.empty()) out += U',';
        out += dropFrame ? choices[k] : kFrameOpen + choices[k] + kFrameClose;
      }
    } else {
      out = U"[";
      for (std::size_t k = 0; k < choices.size(); ++k) {
        if (k) out += U',';
        out += correct[k] ? U"[" + WrittenChoice(choices[k]) + U"]" : WrittenChoice(choices[k]);
      }
      out += U"]";
    }
    s.replace(p, end - p + 1, out);
    p += out.size();
  }
}

// 順不同, 並べ替え and ヒント runs: each run goes; the brackets it governs stay
// as frames or go with `dropFrame`.
void RemoveOptionRuns(u32& s, char32_t open, char32_t close, bool hint, bool dropFrame) {
  for (std::size_t p = s.find(open); p != npos; p = s.find(open, p)) {
    const std::size_t end = s.find(close, p);
    if (end == npos) break;
    const std::string arguments = CodePointsToUtf8(s.substr(p + 1, end - p - 1));
    s.erase(p, end - p + 1);
    if (hint) {
      std::size_t a = 0, b = 0;
      if (p < s.size() && BracketAround(s, p, a, b))
        FrameOrRemove(s, a, b, dropFrame);
      else if (p > 0 && BracketAround(s, p - 1, a, b))
        FrameOrRemove(s, a, b, dropFrame);
      continue;
    }
    long long count = 0;
    const std::string first = TrimBlanks(GetField(',', arguments, 1));
    try {
      count = first.empty() ? 0 : std::llabs(std::stoll(first));
    } catch (const std::exception&) {
      count = 0;
    }
    // The group runs from the bracket holding the mark on, when it stands
    // in one; otherwise from the next bracket.
    std::size_t i = p;
    for (std::size_t q = p; q-- > 0;) {
      if (IsClose(s[q])) break;
      if (IsOpen(s[q])) {
        i = q;
        break;
      }
    }
    for (long long n = 0; (count == 0 || n < count) && i < s.size(); ++n) {
      while (i < s.size() && !IsOpen(s[i])) ++i;
      if (i >= s.size()) break;
      std::size_t j = i + 1;
      while (j < s.size() && !IsClose(s[j])) ++j;
      if (j >= s.size()) break;
      FrameOrRemove(s, i, j, dropFrame);
      i = dropFrame ? j - 1 : j + 1;
    }
  }
}

// The written form of every marker no flag removed.
void WriteBack(u32& s) {
  ConvertChoiceGroups(s, false, false);
  u32 out;
  out.reserve(s.size() + 16);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char32_t c = s[i];
    const char32_t kind = i + 1 < s.size() ? s[i + 1] : 0;
    if (c == kFrameOpen || c == kRequiredOpen)
      out += U'[';
    else if (c == kFrameClose || c == kRequiredClose)
      out += U']';
    else if (c == kTyping)
      out += U"{タイピング}";
    else if (c == kRequiredStart)
      out += U"{必答}";
    else if (c == kAltSeparator)
      out += U';';
    else if (c == kAnyOrderOpen)
      out += U"{順不同";
    else if (c == kHintOpen)
      out += U"{ヒント";
    else if (c == kReorderOpen)
      out += U"{並べ替え";
    else if (c == kAnyOrderClose || c == kHintClose || c == kReorderClose)
      out += U'}';
    else if (c == kPictureOpen || c == kReadingOpen)
      out += U'{';
    else if (c == kPictureClose || c == kReadingClose)
      out += U'}';
    else if (c == kRangeOpen && (kind == U'2' || kind == U'3')) {
      out += kind == U'2' ? U"{B}" : U"{WEB}";
      ++i;
    } else if (c == kRangeClose && (kind == U'2' || kind == U'3')) {
      out += kind == U'2' ? U"{/B}" : U"{/WEB}";
      ++i;
    } else {
      out += c;
    }
  }
  s = std::move(out);
}

struct KeptMarks {
  std::vector<u32> marks;
};

void SetAsideDynamicMarks(u32& s, KeptMarks& kept) {
  for (const char* head : {"{現在", "{年齢", "{誕生日", "{文字列"}) {
    const u32 h = Utf8ToCodePoints(head);
    for (std::size_t p = s.find(h); p != npos; p = s.find(h, p)) {
      const std::size_t close = MatchingBrace(s, p);
      if (close == npos) break;
      kept.marks.push_back(s.substr(p, close - p + 1));
      s.replace(p, close - p + 1, 1, kKeptMark);
    }
  }
}

void PutBackDynamicMarks(u32& s, const KeptMarks& kept) {
  std::size_t next = 0;
  u32 out;
  for (char32_t c : s) {
    if (c == kKeptMark && next < kept.marks.size())
      out += kept.marks[next++];
    else
      out += c;
  }
  s = std::move(out);
}

// The marks that stand alone: line breaks, commentary and memo.
void EraseStandaloneMarks(u32& s, const FunctionMarkEraseFlags& f) {
  if (f[dfMarkRet]) ReplaceAll(s, U"{RET}", U"");
  if (f[dfMarkExplain]) ReplaceAll(s, U"{解説}", U"");
  if (f[dfMarkMemorize]) ReplaceAll(s, U"{暗記}", U"");
}

// The dynamic functions by their own eraser options.
void EraseDynamicFunctions(u32& s, const FunctionMarkEraseFlags& f, ExpansionContext& expansion) {
  struct Dynamic {
    DynamicFunction function;
    int mark, bracket, keep;
  };
  const Dynamic dynamics[] = {
      {DynamicFunction::Now, dfMarkNow, dfBracketNow, dfConvertNow},
      {DynamicFunction::Age, dfMarkAge, dfBracketAge, dfConvertAge},
      {DynamicFunction::Birthday, dfMarkBirthday, dfBracketBirthday, dfConvertBirthday},
      {DynamicFunction::String, dfMarkString, dfBracketString, dfConvertString}};
  for (const Dynamic& d : dynamics) {
    if (!f[d.mark] && !f[d.bracket] && !f[d.keep]) continue;
    DynamicFunctionOptions options;
    options.eraser = true;
    options.removeMark = f[d.mark];
    options.dropFrame = f[d.bracket];
    try {
      s = Utf8ToCodePoints(ExpandDynamicFunction(d.function, CodePointsToUtf8(s), options, expansion));
    } catch (const ExpansionError&) {
      // A mark that cannot be expanded stays as written.
    }
  }
}

// Pictures and sounds, then the calculation and random marks; the brackets
// around those wait as frames.
void EraseMediaAndCalculationMarks(u32& s, const FunctionMarkEraseFlags& f) {
  if (f[dfMarkPic]) RemoveGroups(s, U"{PIC");
  if (f[dfMarkSnd]) RemoveGroups(s, U"{SND");
  FrameBracketsAroundMarks(s, U"{RND", f[dfBracketRnd]);
  FrameBracketsAroundMarks(s, U"{CAL", f[dfBracketCal]);
  if (f[dfMarkRnd]) RemoveGroups(s, U"{RND");
  if (f[dfMarkCal]) RemoveGroups(s, U"{CAL");
}

// The line in the internal form, its dynamic marks set aside in `kept`;
// calculations are evaluated only when kept as values.
void ToInternalForm(u32& s, const FunctionMarkEraseFlags& f, const EraseContext& context,
                    ExpansionContext& expansion, KeptMarks& kept) {
  SetAsideDynamicMarks(s, kept);
  ConversionContext conversion;
  conversion.furigana = (f[dfMarkFurigana] || f[dfKeepFuriganaInParens]) ? context.furigana : nullptr;
  conversion.materialFolder = context.materialFolder;
  conversion.expansion = &expansion;
  conversion.keepPictureMarks = true;
  const CalcMode mode = (f[dfKeepCalResult] || f[dfKeepRndResult]) ? CalcMode::All : CalcMode::None;
  s = Utf8ToCodePoints(ConvertQuestionLine(CodePointsToUtf8(s), mode, conversion));
}

// Sub- and superscripts, picture characters, typing and fixed-case ranges,
// and web-linked words.
void EraseScriptsAndRanges(u32& s, const FunctionMarkEraseFlags& f) {
  FrameBracketsHolding(
      s, [](const u32& in) { return in.find(U'_') != npos; }, f[dfBracketSubscript]);
  FrameBracketsHolding(
      s, [](const u32& in) { return in.find(U'^') != npos; }, f[dfBracketSuperscript]);
  if (f[dfMarkSubscript]) RemoveScriptMarks(s, U'_');
  if (f[dfMarkSuperscript]) RemoveScriptMarks(s, U'^');
  if (f[dfMarkPicChar]) {
    for (std::size_t p = s.find(kPictureOpen); p != npos; p = s.find(kPictureOpen, p)) {
      const std::size_t end = s.find(kPictureClose, p);
      if (end == npos) break;
      s.erase(p, end - p + 1);
    }
  }
  if (f[dfMarkTyping]) std::erase(s, kTyping);
  if (f[dfMarkCapsFixed]) RemoveRange(s, U'2');
  const u32 webOpen{kRangeOpen, U'3'};
  FrameBracketsHolding(
      s, [&](const u32& in) { return in.find(webOpen) != npos; }, f[dfBracketWeb]);
  if (f[dfMarkWeb]) RemoveRange(s, U'3');
}

// Reading groups: the word alone, or with its readings in parentheses.
void EraseReadings(u32& s, const FunctionMarkEraseFlags& f) {
  FrameBracketsHolding(
      s, [](const u32& in) { return in.find(kReadingOpen) != npos; }, f[dfBracketFurigana]);
  if (!f[dfKeepFuriganaInParens] && !f[dfMarkFurigana]) return;
  for (std::size_t p = s.find(kReadingOpen); p != npos; p = s.find(kReadingOpen, p)) {
    const std::size_t end = s.find(kReadingClose, p);
    if (end == npos) break;
    const u32 group = s.substr(p + 1, end - p - 1);
    const std::size_t comma = group.find(U',');
    const u32 word = group.substr(0, comma);
    u32 out = word;
    if (f[dfKeepFuriganaInParens]) {
      const u32 readings = comma == npos ? u32() : group.substr(comma + 1);
      if (!readings.empty()) out += U"(" + readings + U")";
    }
    s.replace(p, end - p + 1, out);
    p += out.size();
  }
  if (f[dfKeepFuriganaInParens]) ReplaceAll(s, U"()", U"");
}

// Alternatives: the first alone, or the others in parentheses after it.
void EraseAlternatives(u32& s, const FunctionMarkEraseFlags& f) {
  if (!f[dfKeepAlternativeInParens] && !f[dfMarkAlternative]) return;
  for (std::size_t p = s.find(kAltSeparator); p != npos; p = s.find(kAltSeparator, p)) {
    std::size_t open = 0, close = 0;
    if (!BracketAround(s, p, open, close)) {
      ++p;
      continue;
    }
    if (f[dfKeepAlternativeInParens]) {
      s.insert(close, U")");
      ++close;
      bool first = true;
      for (std::size_t i = open; i < close; ++i) {
        if (s[i] != kAltSeparator) continue;
        s[i] = first ? U'(' : U',';
        first = false;
      }
    } else {
      s.erase(p, close - p);
      close = p;
    }
    FrameOrRemove(s, open, close, f[dfBracketAlternative]);
    p = open;
  }
}

// Required keywords.
void EraseRequiredKeywords(u32& s, const FunctionMarkEraseFlags& f) {
  if (!f[dfMarkRequired]) return;
  for (std::size_t p = s.find(kRequiredStart); p != npos; p = s.find(kRequiredStart, p)) {
    std::size_t open = 0, close = 0;
    const bool inBracket = BracketAround(s, p, open, close);
    s.erase(p, 1);
    if (!inBracket) continue;
    --close;
    for (std::size_t i = close; i-- > open + 1;) {
      if (s[i] == kRequiredOpen || s[i] == kRequiredClose) {
        s.erase(i, 1);
        --close;
      }
    }
    FrameOrRemove(s, open, close, f[dfBracketRequired]);
    p = open;
  }
}

// Choices, the option runs with the brackets they govern, and answer
// brackets without a function mark.
void EraseChoicesAndOptions(u32& s, const FunctionMarkEraseFlags& f) {
  if (f[dfMarkChoice]) ConvertChoiceGroups(s, true, f[dfBracketChoice]);
  if (f[dfMarkUnordered]) RemoveOptionRuns(s, kAnyOrderOpen, kAnyOrderClose, false, f[dfBracketUnordered]);
  if (f[dfMarkReorder]) RemoveOptionRuns(s, kReorderOpen, kReorderClose, false, f[dfBracketReorder]);
  if (f[dfMarkHint]) RemoveOptionRuns(s, kHintOpen, kHintClose, true, f[dfBracketHint]);
  if (f[dfBracketPlain]) {
    std::erase(s, U'[');
    std::erase(s, U']');
  }
}

u32 EraseLine(const u32& written, const FunctionMarkEraseFlags& f, const EraseContext& context,
              ExpansionContext& expansion) {
  // The line comment waits aside; a line of only a comment stays.
  u32 s = written, comment;
  if (const std::size_t c = s.find(U"//"); c != npos) {
    if (TrimBlanks(CodePointsToUtf8(s.substr(0, c))).empty()) return written;
    comment = s.substr(c);
    s.erase(c);
  }
  EraseStandaloneMarks(s, f);
  EraseDynamicFunctions(s, f, expansion);
  EraseMediaAndCalculationMarks(s, f);
  KeptMarks kept;
  ToInternalForm(s, f, context, expansion, kept);
  EraseScriptsAndRanges(s, f);
  EraseReadings(s, f);
  EraseAlternatives(s, f);
  EraseRequiredKeywords(s, f);
  EraseChoicesAndOptions(s, f);
  // The written forms, the dynamic marks set aside and the comment.
  WriteBack(s);
  PutBackDynamicMarks(s, kept);
  return s + comment;
}

}  // namespace

void EraseFunctionMarks(std::string& text, const FunctionMarkEraseFlags& flags, const EraseContext& context) {
  u32 s = Utf8ToCodePoints(text);
  const bool endsWithLineBreak = s.size() >= 2 && s.compare(s.size() - 2, 2, U"\r\n") == 0;
  // Range comments wait aside, in order.
  std::vector<u32> comments;
  const u32 commentMark = Utf8ToCodePoints(kCommentMark);
  for (std::size_t p = s.find(U"{*"); p != npos; p = s.find(U"{*", p)) {
    const std::size_t end = s.find(U"*}", p + 2);
    if (end == npos) break;
    comments.push_back(s.substr(p, end + 2 - p));
    s.replace(p, end + 2 - p, commentMark);
    p += commentMark.size();
  }
  ExpansionContext ownExpansion;
  ExpansionContext& expansion = context.expansion ? *context.expansion : ownExpansion;
  // Line by line.
  u32 out;
  for (std::size_t start = 0;;) {
    const std::size_t end = s.find(U"\r\n", start);
    out += EraseLine(s.substr(start, end == npos ? npos : end - start), flags, context, expansion);
    if (end == npos) break;
    out += U"\r\n";
    start = end + 2;
  }
  // The range comments back in order.
  std::size_t from = 0;
  for (const u32& comment : comments) {
    const std::size_t at = out.find(commentMark, from);
    if (at == npos) break;
    out.replace(at, commentMark.size(), comment);
    from = at + comment.size();
  }
  if (!endsWithLineBreak) {
    while (!out.empty() && (out.back() == U' ' || out.back() == U'\t' || out.back() == U'\r' ||
                            out.back() == U'\n' || out.back() == U'　'))
      out.pop_back();
  }
  text = CodePointsToUtf8(out);
}

}  // namespace pm
