/*
 * Cuts a text into tokens and then refines the list in passes that depend on each other's results.
 * BuildTokenList strips the function marks, gathers characters into tokens by kind, and applies
 * the insertion rules as each token is finished. Mixed numbers are settled first, because they are
 * recognised by fixed distances between tokens; then scripts, roots and fractions get implied
 * braces. Only when all braces are in place are levels numbered, and reading groups come last
 * because they copy those levels. The brace passes go through PassList, which holds the tokens
 * while it lives.
 */
#include "markup/calc/TokenList.h"

#include <algorithm>
#include <array>

#include "foundation/text/Utf8.h"
#include "markup/calc/GapTokenList.h"
#include "markup/calc/StripFunctionMarks.h"

namespace pm {
namespace {

// The measuring callback runs last, so it sees the text, value, kind and, for a term, the split
// parts already filled in.
CalcToken MakeToken(std::string text, int value, int kind, const TokenOptions& options) {
  CalcToken m;
  m.Text = std::move(text);
  m.Value = value;
  m.Kind = kind;
  if (kind == kTokenTerm) SplitTerm(m.Text, m.NumberPart, m.LetterPart);
  if (options.measure) options.measure(m);
  return m;
}

// The list while the passes that put braces in behind their read position
// run: a fraction text puts in four braces a fraction, and a plain vector
// would move the whole rest of the list for each of them.
class PassList {
 public:
  // From here until this object ends, the caller's list is empty, so it must be reached through
  // this object only.
  PassList(TokenList& list, const TokenOptions& options) : options_(options), lent_(gap_, list) {}

  std::size_t size() const { return static_cast<std::size_t>(gap_.size()); }
  CalcToken& operator[](std::size_t i) { return gap_[static_cast<int>(i)]; }
  const CalcToken& operator[](std::size_t i) const { return gap_[static_cast<int>(i)]; }

  // As InsertToken.
  void insert(std::size_t index, std::string text, int value, int kind) {
    // The gap list accepts indices from 0 to size() only, so a larger index is cut down and the
    // token is appended.
    gap_.insert(static_cast<int>(std::min(index, size())), MakeToken(std::move(text), value, kind, options_));
  }

 private:
  const TokenOptions& options_;
  GapTokenList gap_;
  GapTokenList::Lent lent_;  // after gap_: made after it, ended before it
};

constexpr char32_t kPicOpen = 0x0E, kPicClose = 0x0F;

bool IsTermChar(char32_t c) {
  return (c >= U'0' && c <= U'9') || c == U'.' || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// Kinds from 24 up are excluded, so a bracket listed as a forced half-width character (kind 24)
// groups nothing. The character 0x05 shares the marker kind but is no opener either, which is why
// the marker texts are compared.
bool IsOpen(const CalcToken& m) {
  if (m.Text == "(" || m.Text == "{") return m.Kind < 24 && m.Kind >= 0;
  return m.Kind == kTokenMarker && (m.Text == "\x01" || m.Text == "\x03");
}
// Written closing brackets carry the same positive kind as opening ones until LevelPass runs, so
// the text has to decide here, not the sign of the kind.
bool IsClose(const CalcToken& m) {
  if (m.Text == ")" || m.Text == "}") return m.Kind < 24;
  return m.Kind == -kTokenMarker;
}

// Index of the member that closes the group opened at `i` (list size when it
// stays open).
template <typename List>
std::size_t MatchForward(const List& list, std::size_t i) {
  // Brackets, braces and markers share one depth count, so the group ends where the count returns
  // to 0, whatever the shape of the closing token.
  int depth = 0;
  for (std::size_t k = i; k < list.size(); ++k) {
    if (IsOpen(list[k]))
      ++depth;
    else if (IsClose(list[k]) && --depth == 0)
      return k;
  }
  return list.size();
}

// Index of the member that opens the group closed at `i` (npos when none).
template <typename List>
std::size_t MatchBackward(const List& list, std::size_t i) {
  int depth = 0;
  for (std::size_t k = i + 1; k-- > 0;) {
    if (IsClose(list[k]))
      ++depth;
    else if (IsOpen(list[k]) && --depth == 0)
      return k;
  }
  return std::string::npos;
}

void InsertBrace(PassList& list, std::size_t index, bool open, int kind) {
  list.insert(index, open ? "{" : "}", 0, open ? kind : -kind);
}

// Sub- and superscript pass: after `op`, an explicit "{" takes the group's
// kind; anything else gets implied braces that end before the first token
// for which `ends` holds.
template <typename EndsFn>
void ScriptPass(PassList& list, const char* op, int kind, EndsFn ends) {
  const bool root = kind == kTokenRoot;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].Text != op || list[i].Kind != kind) continue;
    const std::size_t j = i + 1;
    if (j >= list.size()) break;
    // A written brace pair is reused by changing its kinds, with no token added. A root does not
    // take this way: its written braces stay and the implied pair goes around them.
    if (!root && list[j].Text == "{" && list[j].Kind == kTokenBracket) {
      const std::size_t close = MatchForward(list, j);
      list[j].Kind = kind;
      if (close < list.size()) list[close].Kind = -kind;
      continue;
    }
    const int k = list[j].Kind;
    const bool eligible = root ? k <= 6 : ((k >= 0 && k <= 6) || k == 9 || k == 22 || k == 24 || k == 25);
    if (!eligible) continue;
    InsertBrace(list, j, true, kind);
    std::size_t t = j + 1;  // the group's first token always belongs to it
    // A group that opens first is taken whole. If it stays open, t ends up past the list and no
    // closing brace is inserted below.
    if (t < list.size() && IsOpen(list[t])) t = MatchForward(list, t);
    ++t;
    while (t < list.size()) {
      if (IsOpen(list[t])) {
        t = MatchForward(list, t) + 1;
        continue;
      }
      if (ends(list[t])) break;
      ++t;
    }
    if (t < list.size()) InsertBrace(list, t, false, kind);
  }
}

// Keeps "&" as an operator only in front of a fraction and turns it into ordinary text elsewhere.
// In "2&1/3" the bar stands two tokens after the "&", so it stays. These distances hold only while
// no implied braces are in the list, so this pass has to come before the brace passes.
void MixedNumberPass(TokenList& list) {
  auto isBar = [&](std::size_t k) {
    return k < list.size() && list[k].Text == "/" && list[k].Kind == kTokenFraction;
  };
  auto kindAt = [&](std::size_t k) { return k < list.size() ? list[k].Kind : 99; };
  // An "&" with nothing but blanks before it has no whole number in front and becomes ordinary
  // text.
  bool first = true;  // no token but blanks so far
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].Text != "&" || list[i].Kind != kTokenOperator) {
      if (!(list[i].Text == " " && list[i].Kind == kTokenOther)) first = false;
      continue;
    }
    const bool shape1 = isBar(i + 2);
    const bool shape2 = kindAt(i + 1) == 1 && kindAt(i + 3) == -1 && isBar(i + 4);
    const bool shape3 = kindAt(i + 1) == 1 && kindAt(i + 4) == -1 && isBar(i + 5);
    if (first || !(shape1 || shape2 || shape3)) list[i].Kind = kTokenOther;
    first = false;
  }
}

// Runs in three sweeps: a brace pair behind each bar, then a pair around plain numerators, then
// the numerators that end in a bracket or marker, which the second sweep leaves alone. "a+1/2"
// becomes a ＋ { 1 } / { 2 }, since the operator of kind 9 ends the walk back from the bar.
void FractionPasses(PassList& list) {
  auto isBar = [&](std::size_t k) { return list[k].Text == "/" && list[k].Kind == kTokenFraction; };
  // Used as the Value of the inserted braces; LevelPass later overwrites it with the nesting
  // depth.
  int level = 0;
  // Denominators, forward.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!isBar(i)) continue;
    ++level;
    list.insert(i + 1, "{", level, kTokenFraction);
    std::size_t t = i + 2;
    while (t < list.size()) {
      if (IsOpen(list[t])) {
        t = MatchForward(list, t) + 1;
        continue;
      }
      // A closing token met here belongs to a group around the fraction, so the denominator has to
      // end before it.
      if (IsClose(list[t]) || list[t].Kind >= 9) break;
      ++t;
    }
    // MatchForward returns the list size for a group left open, so t may be one past the end.
    if (t > list.size()) t = list.size();
    list.insert(t, "}", level, -kTokenFraction);
  }
  // Numerators, backward.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (!isBar(i) || i == 0) continue;
    const CalcToken& before = list[i - 1];
    if (before.Kind < -5 || before.Kind > 5) continue;
    if (before.Text == ")" || (before.Text == "}" && before.Kind == kTokenBracket)) continue;
    if (before.Kind == -kTokenMarker) continue;
    ++level;
    list.insert(i, "}", level, -kTokenNumerator);
    std::size_t t = i;  // walks back from the token before the new "}"
    std::size_t openAfter = 0;
    while (t-- > 0) {
      if (IsClose(list[t])) {
        const std::size_t m = MatchBackward(list, t);
        if (m == std::string::npos) break;
        t = m;
        continue;
      }
      if (IsOpen(list[t]) || list[t].Kind >= 9) {
        openAfter = t + 1;
        break;
      }
    }
    list.insert(openAfter, "{", level, kTokenNumerator);
    ++i;  // the bar moved one place on
  }
  // Bracketed numerators, backward.
  for (std::size_t i = list.size(); i-- > 1;) {
    if (!isBar(i)) continue;
    CalcToken& before = list[i - 1];
    const bool brace = before.Text == "}" && before.Kind == kTokenBracket;
    const bool paren = before.Text == ")";
    const bool marker = before.Kind == -kTokenMarker;
    if (!brace && !paren && !marker) continue;
    const std::size_t m = MatchBackward(list, i - 1);
    if (m == std::string::npos) continue;
    // Written braces become the numerator's own pair, so "{a+b}/2" gains no tokens there, while
    // the parentheses of "(a+b)/2" stay and get an outer pair.
    if (brace) {
      list[m].Kind = kTokenNumerator;
      before.Kind = -kTokenNumerator;
    } else {
      // The closing brace goes in first: it lies behind m, so m still points at the opening token
      // for the second insertion.
      list.insert(i, "}", 0, -kTokenNumerator);
      list.insert(m, "{", 0, kTokenNumerator);
    }
  }
}

// Gives each token the depth it stands at. A closing token takes the depth of its group before the
// count drops, so "(a(b))" gets 1 1 2 2 2 1. Commas directly in the group of a special calculation
// take over that calculation's kind, so that they can be told from commas in ordinary text.
void LevelPass(TokenList& list) {
  int depth = 0;
  std::vector<int> groupKinds;  // special-calculation kind of each open group (0: none)
  for (std::size_t i = 0; i < list.size(); ++i) {
    CalcToken& m = list[i];
    const bool paren = m.Text == "(" || m.Text == "{";
    const bool closing = m.Text == ")" || m.Text == "}";
    if (paren && m.Kind < 24) {
      ++depth;
      m.Value = depth;
      // Commas changed by this pass carry a special kind too. Without the test on the text, the
      // inner bracket of "MAX(1,(2))" would count as another argument group.
      const int special =
          (i > 0 && IsSpecialCalcKind(list[i - 1].Kind) && list[i - 1].Text != ",") ? list[i - 1].Kind : 0;
      groupKinds.push_back(special);
    } else if (closing && m.Kind < 24) {
      m.Value = depth;
      // From here on the sign of the kind tells a closing bracket from an opening one.
      if (m.Kind == kTokenBracket) m.Kind = -kTokenBracket;
      // A surplus closing bracket leaves the depth at 0 rather than below it.
      if (depth > 0) --depth;
      if (!groupKinds.empty()) groupKinds.pop_back();
    } else {
      m.Value = depth;
      if (m.Text == "," && !groupKinds.empty() && groupKinds.back() != 0) m.Kind = groupKinds.back();
    }
  }
}

// Rewrites the commas inside a group from 0x06 to 0x07 as part boundaries. With two commas, 0x06 A
// , B , C 0x07 becomes 0x06 A 0x06 B 0x07 0x06 C 0x07, where the last pair has the kind for the
// reading below. With one comma there is no such pair, and further commas stay text. A quotation
// mark ends the whole pass.
void ReadingPass(PassList& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].Text == "\"") break;
    if (list[i].Text != "\x06" || list[i].Kind != kTokenOther) continue;
    list[i].Kind = kTokenReadingWord;
    int commas = 0;
    for (std::size_t k = i + 1; k < list.size(); ++k) {
      if (list[k].Text == "\"") return;
      if (list[k].Text == "," && commas == 0) {
        list[k].Text = "\x06";
        list[k].Kind = -kTokenReadingWord;
        ++commas;
      } else if (list[k].Text == "," && commas == 1) {
        list[k].Text = "\x07";
        list[k].Kind = -kTokenReadingWord;
        list.insert(k + 1, "\x06", list[k].Value, kTokenReadingBelow);
        ++commas;
        // Steps over the 0x06 just inserted.
        ++k;
      } else if (list[k].Text == "\x07") {
        list[k].Kind = commas == 2 ? -kTokenReadingBelow : -kTokenReadingWord;
        i = k;
        break;
      }
    }
  }
}

}  // namespace

int SpecialCalcIndex(std::string_view text) {
  // The order is part of the result: BuildTokenList adds the position to 9, so "MAX", the seventh
  // name, gets kind 16.
  static constexpr std::array<std::string_view, 9> names = {"FRA", "NUM", "ROU", "RAN", "PRI",
                                                            "MIN", "MAX", "LCM", "GCD"};
  for (std::size_t i = 0; i < names.size(); ++i)
    if (text == names[i]) return static_cast<int>(i) + 1;
  return 0;
}

int TokenKindOfChar(char32_t c, const TokenOptions& options) {
  // The forced characters are tested first and so override every other class: a "+" listed there
  // is no operator, and a listed digit does not join a term.
  if (!options.forcedHalfWidthChars.empty()) {
    const std::u32string forced = Utf8ToCodePoints(options.forcedHalfWidthChars);
    if (forced.find(c) != std::u32string::npos) return kTokenForcedHalf;
  }
  if (c == 0x05) return kTokenMarker;
  if (IsTermChar(c)) return kTokenTerm;
  if (c == 0x01 || c == 0x03) return kTokenMarker;
  if (c == 0x02 || c == 0x04) return -kTokenMarker;
  switch (c) {
    case U'_':
      return kTokenSubscript;
    case U'^':
      return kTokenSuperscript;
    case U'@':
      return kTokenRoot;
    case U'(':
    case U')':
    case U'{':
    case U'}':
      return kTokenBracket;
    case U'/':
      return kTokenFraction;
    case U'=':
    case U'+':
    case U'-':
    case U'*':
    case U'#':
    case U'&':
      return kTokenOperator;
    case kPicOpen:
      return kTokenPictureChar;
    case kPicClose:
      return -kTokenPictureChar;
    default:
      return kTokenOther;
  }
}

// calcOff affects only "+", "-", "*" and "#"; 0x05 and "=" are widened either way.
std::string DisplayOperatorChar(char32_t c, bool calcOff) {
  if (c == 0x05) return "　";
  if (c == U'=') return "＝";
  if (!calcOff) {
    switch (c) {
      case U'+':
        return "＋";
      case U'-':
        return "－";
      case U'*':
        return "×";
      case U'#':
        return "÷";
      default:
        break;
    }
  }
  return CodePointToUtf8(c);
}

// Reads signs, digits and points from the front, and the rest is the letter part. "2x" gives "2"
// and "x", "-x" gives "-1" and "x", "x2" gives "1" and "x2", and "12" has no letters.
void SplitTerm(std::string_view term, std::string& numberPart, std::string& letterPart) {
  numberPart.clear();
  letterPart.clear();
  std::size_t i = 0;
  for (; i < term.size(); ++i) {
    const char c = term[i];
    // A sign starts the number part afresh, so "+-3" gives "-3".
    if (c == '+' || c == '-')
      numberPart = std::string(1, c);
    else if ((c >= '0' && c <= '9') || c == '.')
      numberPart += c;
    else
      break;
  }
  letterPart = std::string(term.substr(i));
  if (!letterPart.empty() && (numberPart.empty() || numberPart == "+" || numberPart == "-"))
    numberPart += "1";
}

void InsertToken(TokenList& list, std::size_t index, std::string text, int value, int kind,
                 const TokenOptions& options) {
  CalcToken m = MakeToken(std::move(text), value, kind, options);
  if (index >= list.size())
    list.push_back(std::move(m));
  else
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(m));
}

TokenList BuildTokenList(std::string_view text, bool calculationMode, const TokenOptions& o) {
  TokenList list;
  // The added blanks give the first and last tokens a neighbour. In calculation mode the answer
  // brackets are turned into braces at the same time.
  const std::u32string s = U" " + Utf8ToCodePoints(StripFunctionMarks(text, calculationMode)) + U" ";

  // Inserts a finished token with the rules that apply at insertion.
  auto insertToken = [&](std::u32string raw, int kind) {
    std::string shown;
    if (kind == kTokenOperator && raw.size() == 1)
      shown = DisplayOperatorChar(raw[0], o.calcOff);
    else if (raw.size() == 1 && raw[0] == 0x05)
      shown = DisplayOperatorChar(raw[0], o.calcOff);
    else
      shown = CodePointsToUtf8(raw);
    const bool afterScript = !list.empty() && (list.back().Text == "_" || list.back().Text == "^") &&
                             list.back().Kind != kTokenOther;
    auto onlyBlank = [&] { return list.empty() || (list.size() == 1 && list[0].Text == " "); };
    // Digits and letters form one term, but only the number belongs in the script: "x^2y" becomes
    // x ^ { 2 } y. ScriptPass later turns these written braces into the script's group.
    if (kind == kTokenTerm && afterScript && !raw.empty() &&
        ((raw[0] >= U'0' && raw[0] <= U'9') || raw[0] == U'.')) {
      std::string num, letters;
      SplitTerm(shown, num, letters);
      if (!letters.empty()) {
        // keep only the number in the script; the letters follow on the base line
        std::size_t n = 0;
        while (n < raw.size() && ((raw[n] >= U'0' && raw[n] <= U'9') || raw[n] == U'.')) ++n;
        InsertToken(list, list.size(), "{", 0, kTokenBracket, o);
        InsertToken(list, list.size(), CodePointsToUtf8(raw.substr(0, n)), 0, kTokenTerm, o);
        InsertToken(list, list.size(), "}", 0, kTokenBracket, o);
        if (calculationMode) InsertToken(list, list.size(), " ", 0, kTokenBlank, o);
        InsertToken(list, list.size(), CodePointsToUtf8(raw.substr(n)), 0, kTokenTerm, o);
        return;
      }
    }
    // A script at the very start has no base, so an empty brace pair is put there to stand for it.
    if ((shown == "_" || shown == "^") && kind != kTokenOther && kind != kTokenForcedHalf && onlyBlank()) {
      InsertToken(list, list.size(), "{", 0, kTokenBracket, o);
      InsertToken(list, list.size(), "}", 0, kTokenBracket, o);
    }
    const bool opening = (shown == "(" || shown == "{") && kind == kTokenBracket;
    if (calculationMode && !list.empty()) {
      const CalcToken& prev = list.back();
      // A bracket at the start or after a sign gets a factor to act on: "-(a)" becomes "－", "1",
      // blank, "(", "a", ")".
      if (opening &&
          (onlyBlank() || ((prev.Text == "＋" || prev.Text == "－" || prev.Text == "+" || prev.Text == "-") &&
                           prev.Kind == kTokenOperator))) {
        InsertToken(list, list.size(), "1", 0, kTokenTerm, o);
      }
      // The last token is fetched again, because the insertion above may have invalidated prev and
      // made the "1" the last token.
      const CalcToken& last = list.back();
      const bool lastClosing = (last.Text == ")" || last.Text == "}") && last.Kind == kTokenBracket;
      // Neighbours without an operator are multiplied, as in "2(a)", "(a)(b)" or "(a)2"; the blank
      // stands for that.
      if ((opening && (last.Kind == kTokenTerm || lastClosing)) || (kind == kTokenTerm && lastClosing)) {
        InsertToken(list, list.size(), " ", 0, kTokenBlank, o);
      }
    }
    InsertToken(list, list.size(), std::move(shown), 0, kind, o);
  };

  // cur and curKind hold the token being gathered. It is inserted only when a character arrives
  // that cannot join it, so its kind may still change until then.
  std::u32string cur;
  int curKind = kTokenOther;
  bool inPicture = false;
  bool started = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char32_t c = s[i];
    if (!started) {
      started = true;
      if (c == kPicOpen) {
        inPicture = true;
        curKind = kTokenPictureChar;
        cur.clear();
      } else {
        cur = std::u32string(1, c);
        curKind = TokenKindOfChar(c, o);
      }
      continue;
    }
    // Everything up to 0x0F is taken as it is, so a "/" or "_" in a file name does not become an
    // operator.
    if (inPicture) {
      if (c == kPicClose) {
        insertToken(cur, kTokenPictureChar);
        inPicture = false;
        cur = std::u32string(1, c);
        curKind = -kTokenPictureChar;
      } else {
        cur += c;
      }
      continue;
    }
    const int b = TokenKindOfChar(c, o);
    // 0x16 and 0x17 take the next character with them, whatever its kind.
    if (cur.size() == 1 && (cur[0] == 0x16 || cur[0] == 0x17)) {
      cur += c;
      curKind = kTokenOther;
      continue;
    }
    // "#" and a letter form one word operator: "7#D2" gives "7", " div ", "2". The letter is
    // therefore no start of a term.
    if (cur == U"#" && curKind == kTokenOperator &&
        (c == U'D' || c == U'M' || c == U'I' || c == U'J' || c == U'K')) {
      static const char32_t* words[] = {U" div ", U" mod ", U" ÷I ", U" ÷J ", U" ÷K "};
      const int w = c == U'D' ? 0 : c == U'M' ? 1 : c == U'I' ? 2 : c == U'J' ? 3 : 4;
      cur = words[w];
      curKind = kTokenOperator;
      continue;
    }
    if (b == kTokenTerm && curKind == kTokenTerm) {
      cur += c;
      const int special = SpecialCalcIndex(CodePointsToUtf8(cur));
      // The kind is now no longer that of a term, so the next letter starts a new token: "MAXI"
      // gives "MAX" and "I".
      if (special != 0) curKind = 9 + special;
      continue;
    }
    insertToken(cur, curKind);
    if (c == kPicOpen) {
      inPicture = true;
      cur.clear();
      curKind = kTokenPictureChar;
    } else {
      cur = std::u32string(1, c);
      curKind = b;
    }
  }
  if (started) {
    if (inPicture)
      insertToken(cur, kTokenPictureChar);
    else
      insertToken(cur, curKind);
  }

  const std::string plain(text);
  if (plain.find('&') != std::string::npos) MixedNumberPass(list);
  {
    // The inner block hands the tokens back to list before LevelPass reads it. Scripts and roots
    // come before fractions, so the fraction sweeps can step over their groups whole.
    PassList braced(list, o);
    if (plain.find('_') != std::string::npos)
      ScriptPass(braced, "_", kTokenSubscript,
                 [](const CalcToken& m) { return m.Kind >= 3 || m.Kind == -1; });
    if (plain.find('^') != std::string::npos)
      ScriptPass(braced, "^", kTokenSuperscript,
                 [](const CalcToken& m) { return m.Kind >= 4 || m.Kind == -1 || m.Kind == -2; });
    if (plain.find('@') != std::string::npos)
      ScriptPass(braced, "@", kTokenRoot, [](const CalcToken& m) {
        return m.Kind >= 4 || m.Kind == -1 || m.Kind == -2 || m.Kind == -3;
      });
    if (plain.find('/') != std::string::npos) FractionPasses(braced);
  }
  LevelPass(list);
  if (plain.find('\x06') != std::string::npos) {
    PassList read(list, o);
    ReadingPass(read);
  }

  // The leading blank added at the start goes in both modes, the trailing one only in calculation
  // mode.
  if (!list.empty() && list.front().Text == " " && list.front().Kind == kTokenOther) list.erase(list.begin());
  if (calculationMode && !list.empty() && list.back().Text == " " && list.back().Kind == kTokenOther)
    list.pop_back();
  return list;
}

}  // namespace pm
