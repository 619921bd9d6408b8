/*
 * Rewrites choice lists and answer brackets into the text a question shows, with the random orders
 * drawn from the caller's function. Choice lists become shuffled brackets, typing blanks become
 * plain answers, and reordering runs get a word group appended to the text. While a list or run is
 * being built, its brackets are temporary characters, which sets them apart from ordinary brackets
 * until the last step. Symbols end in kChoiceClose, the character up to which MakePlainAnswer
 * cuts, so reading an answer back drops its symbol.
 */
#include "markup/typeset/ChoiceLists.h"

#include <algorithm>

#include "foundation/text/Utf8.h"
#include "markup/InternalMarkers.h"
#include "markup/typeset/AnswerText.h"

namespace pm {

namespace {

constexpr char kBuildOpen = marker::kTempBraceOpen;  // bracket under construction
constexpr char kBuildClose = marker::kTempBraceClose;
constexpr char kSymbolEnd = marker::kTempComma;  // becomes kChoiceClose at the end

void ReplaceChar(std::string& text, char from, const std::string& to) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == from)
      out += to;
    else
      out += c;
  }
  text = std::move(out);
}

// Half-width katakana "ｱ" + n (the code 0xB1 + n of the single-byte row).
std::string HalfWidthKana(int n) { return CodePointToUtf8(U'\uFF71' + static_cast<char32_t>(n)); }

// The first bracket "[" ... "]" at or after `from`; false when none is left.
bool FindBracket(const std::string& text, std::size_t from, std::size_t& open, std::size_t& close) {
  open = text.find('[', from);
  if (open == std::string::npos) return false;
  close = text.find(']', open + 1);
  return close != std::string::npos;
}

// The text of the first answer part (kCorrectOpen ... kCorrectClose) of a
// bracket content, or the content itself when it has none.
std::string FirstAnswerPart(const std::string& content) {
  const auto a = content.find(marker::kCorrectOpen);
  if (a == std::string::npos) return content;
  const auto b = content.find(marker::kCorrectClose, a + 1);
  return content.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}

// Works byte by byte: the bytes of multi-byte UTF-8 characters lie outside A to Z, so full-width
// letters keep their case.
std::string AsciiLower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return s;
}

}  // namespace

std::string ChoiceSymbol(int style, int n) {
  const std::string number = std::to_string(n + 1);
  // 0xB1 + n stays a katakana letter up to "ﾝ" (0xDD); 65 + n and 97 + n stay
  // letters up to "Z" and "z".
  const bool kanaFits = n >= 0 && n <= 0xDD - 0xB1;
  // With style 3, n = 25 gives "Z" and n = 26 gives "27".
  const bool letterFits = n >= 0 && n < 26;
  switch (style) {
    case 1:
      return number;
    case 2:
      return kanaFits ? HalfWidthKana(n) : number;
    case 3:
      return letterFits ? std::string(1, static_cast<char>('A' + n)) : number;
    case 4:
      return letterFits ? std::string(1, static_cast<char>('a' + n)) : number;
    case 5:
      return "(" + number;
    case 6:
      return "(" + (kanaFits ? HalfWidthKana(n) : number);
    case 7:
      return "(" + (letterFits ? std::string(1, static_cast<char>('A' + n)) : number);
    case 8:
      return "(" + (letterFits ? std::string(1, static_cast<char>('a' + n)) : number);
    default:
      return {};
  }
}

std::string ChoiceSeparator(int style) {
  if (style >= 1 && style <= 4) return "\u3000";
  if (style >= 5 && style <= 8) return " ";
  return "\uFF0C";
}

std::string WordGroupSeparator(int style) {
  if (style >= 1 && style <= 4) return " \uFF0F";
  if (style >= 5 && style <= 8) return " ";
  return "\uFF0F";
}

void BuildChoiceList(std::string& text, int style, const RandomBelow& random) {
  for (;;) {
    const auto open = text.find(marker::kChoiceOpen);
    if (open == std::string::npos) break;
    const auto close = text.find(marker::kChoiceClose, open + 1);
    if (close == std::string::npos) break;

    const std::string list = text.substr(open + 1, close - open - 1);
    std::vector<std::string> items;
    std::size_t pos = 0;
    while (items.size() < 1000) {
      const auto next = list.find(marker::kChoiceOpen, pos);
      std::string item = list.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
      // An empty item ends the list, and items after it are dropped. It also guarantees that
      // item[0] exists further down.
      if (item.empty()) break;
      items.push_back(std::move(item));
      if (next == std::string::npos) break;
      pos = next + 1;
    }

    const int count = static_cast<int>(items.size());
    // An empty list skips this loop, so random never gets 0; the list then becomes an empty
    // bracket pair.
    for (int n = 0; n < count; ++n) std::swap(items[n], items[random(count)]);

    std::string built;
    for (int n = 0; n < count; ++n) {
      if (n > 0) built += ChoiceSeparator(style);
      const std::string& item = items[n];
      // The symbol of a right choice goes behind kCorrectOpen, so the answer part holds symbol and
      // text together and FirstAnswerPart returns both.
      if (item[0] == marker::kCorrectOpen) {
        built += marker::kCorrectOpen + ChoiceSymbol(style, n) + kSymbolEnd + item.substr(1);
      } else {
        built += ChoiceSymbol(style, n) + kSymbolEnd + item;
      }
    }
    text = text.substr(0, open) + kBuildOpen + built + kBuildClose + text.substr(close + 1);
  }
  ReplaceChar(text, kBuildOpen, "[");
  ReplaceChar(text, kBuildClose, "]");
  ReplaceChar(text, kSymbolEnd, std::string(1, marker::kChoiceClose));
}

void FillAnswerBrackets(std::string& text) {
  std::size_t from = 0, open = 0, close = 0;
  while (FindBracket(text, from, open, close)) {
    const std::string content = FirstAnswerPart(text.substr(open + 1, close - open - 1));
    const std::string plain = MakePlainAnswer(content, true, true, false);
    text.replace(open, close - open + 1, plain);
    // The search goes on behind the inserted answer, so a bracket character inside it is not taken
    // for another blank.
    from = open + plain.size();
  }
  ReplaceChar(text, marker::kTyping, "");
}

void BuildReorderWordGroup(std::vector<ReorderWord>& words, std::string& text, int style,
                           const RandomBelow& random) {
  const std::string separator = WordGroupSeparator(style);
  words.clear();
  // k counts the words of all runs, withheld adds up over the runs, and runLeft is the number of
  // brackets the current run still takes.
  int k = 0, withheld = 0, runLeft = 0;
  bool lowerCase = false;

  std::size_t from = 0, open = 0, close = 0;
  while (FindBracket(text, from, open, close)) {
    std::string content = text.substr(open + 1, close - open - 1);
    std::string replacement;
    // Inside a run each bracket belongs to it, and a further reorder mark there does not start a
    // new run.
    if (runLeft > 0 || content.find(marker::kReorderOpen) != std::string::npos) {
      if (runLeft <= 0) {
        // The first call leaves the mark in place because the second still needs it; the second
        // removes it, so it does not end up in the stored word.
        int length = GetMarkArgument(content, marker::kReorderOpen, false, 1, marker::kReorderClose);
        const int withhold = GetMarkArgument(content, marker::kReorderOpen, true, 2, marker::kReorderClose);
        if (withhold != 9999) withheld += withhold;
        if (length <= 0) {
          lowerCase = true;
          // Zero and negative lengths ask for lower case: -3 means three words in lower case, 0 a
          // run without a practical end. A length that is no integer arrives as 9999 and also runs
          // on, but keeps its case.
          length = length == 0 ? 9999 : -length;
        } else {
          lowerCase = false;
        }
        runLeft = length;
      }
      words.push_back({FirstAnswerPart(content), lowerCase});
      ++k;
      // The temporary brackets let the symbol step below find the i-th word's bracket by searching
      // for kBuildOpen alone.
      replacement = kBuildOpen + content + kBuildClose;
      --runLeft;
    } else {
      replacement = MakePlainAnswer(FirstAnswerPart(content), true, true, false);
    }
    text.replace(open, close - open + 1, replacement);
    from = open + replacement.size();
  }

  if (k > 0) {
    // order[p] is the index of the word at place p of the group. Places from shown onwards are
    // withheld, so the shuffle also decides which words are missing: 5 words with 2 withheld show
    // places 0 to 2.
    std::vector<int> order(k);
    for (int i = 0; i < k; ++i) order[i] = i;
    for (int i = 0; i < k; ++i) std::swap(order[i], order[random(k)]);

    // A withheld count beyond the words leaves an empty group rather than a
    // group without its closing bracket.
    const int shown = std::max(0, k - withheld);
    std::string group = std::string(1, marker::kCorrectOpen) + "語群" + marker::kCorrectClose + "（";
    for (int i = 0; i < shown; ++i) {
      const ReorderWord& w = words[order[i]];
      group +=
          ChoiceSymbol(style, i) + marker::kChoiceClose + MakePlainAnswer(w.word, true, false, w.lowerCase);
      group += i + 1 == shown ? "）" : separator;
    }
    if (shown == 0) group += "）";
    if (withheld > 0) {
      group += marker::kCorrectOpen + std::string("※") + std::to_string(withheld) + "語不足" +
               marker::kCorrectClose;
    }

    if (style != 0) {
      auto same = [&](int a, int b) {
        if (words[a].lowerCase) return AsciiLower(words[a].word) == AsciiLower(words[b].word);
        return words[a].word == words[b].word;
      };
      // Equal words keep the order in which they stand in the text, so that
      // the first of them gets the first of their symbols.
      for (int i = 0; i < k; ++i) {
        // The group is already written, but within one run equal words look alike there, so
        // swapping them leaves it correct. For the words a, b, a, order {2, 0, 1} becomes {0, 2,
        // 1}.
        for (int j = i + 1; j < k; ++j) {
          if (order[i] > order[j] && same(order[i], order[j])) std::swap(order[i], order[j]);
        }
      }
      // The inverse of order: place[w] is the position of word w in the group, and so the number
      // of its symbol. Order {0, 2, 1} gives the words a, b, a the symbols A, C and B in style 3.
      std::vector<int> place(k);
      for (int i = 0; i < k; ++i) place[order[i]] = i;

      std::size_t search = 0;
      for (int i = 0; i < k; ++i) {
        const std::string& word = words[i].word;
        std::string head;
        const auto h1 = word.find(marker::kAnyOrderOpen);
        if (h1 != std::string::npos) {
          const auto h2 = word.find(marker::kAnyOrderClose, h1 + 1);
          if (h2 != std::string::npos) head = word.substr(h1, h2 - h1 + 1);
        }
        std::string alternatives;
        for (int j = 0; j < k; ++j) {
          // In that example the first bracket gets A with B as alternative, and the third gets B
          // with A.
          if (j != i && same(i, j)) alternatives += marker::kAltSeparator + ChoiceSymbol(style, place[j]);
        }
        const auto at = text.find(kBuildOpen, search);
        if (at == std::string::npos) break;
        text[at] = '[';
        std::string insert;
        // The bracket of a withheld word gets no symbol. The head is copied in front of the
        // symbol, while the bracket's own text stays whole behind it.
        if (place[i] < shown)
          insert = head + ChoiceSymbol(style, place[i]) + alternatives + marker::kChoiceClose;
        text.insert(at + 1, insert);
        search = at + 1 + insert.size();
      }
    }
    text += "\r" + group;
  }
  // Closing brackets are still temporary at this point, and with style 0 the opening ones are too.
  ReplaceChar(text, kBuildOpen, "[");
  ReplaceChar(text, kBuildClose, "]");
}

}  // namespace pm
