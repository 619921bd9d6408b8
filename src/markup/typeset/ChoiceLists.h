#pragma once
// Choice lists, answer blanks of typing questions and word groups of
// reordering questions: the three question forms that the question display
// rewrites before a question is laid out (in this order, each only when its
// marker is present).
//
// Texts are the display form of a question line (UTF-8 with the markers of
// markup/InternalMarkers.h). The draws come from a `RandomBelow` so that tests
// and `pelmora-dev render --seed` can fix them.
#include <functional>
#include <string>
#include <vector>

namespace pm {

// A uniform draw in [0, n) for n >= 1.
using RandomBelow = std::function<int(int n)>;

// The symbol of choice n (from 0) in the test's symbol style `ChoiceSymbols`:
// 0 none, 1 "1", 2 "ｱ", 3 "A", 4 "a", 5 "(1", 6 "(ｱ", 7 "(A", 8 "(a"; any
// other style none. Past the end of the alphabet or of the kana row ("ﾝ")
// the symbol falls back to the decimal number n + 1, so that a long list
// never shows a bracket, a brace or a voiced mark as its symbol.
std::string ChoiceSymbol(int style, int n);

// Separator between the choices of a list, and between the words of a group.
std::string ChoiceSeparator(int style);
std::string WordGroupSeparator(int style);

// Every choice list kChoiceOpen c1 kChoiceOpen c2 ... kChoiceClose becomes an
// answer bracket "[" of the shuffled choices "]", each written as its symbol,
// kChoiceClose and its text, the right choices (kCorrectOpen ... kCorrectClose)
// with their symbol inside the answer part.
void BuildChoiceList(std::string& text, int style, const RandomBelow& random);

// Typing question: each answer bracket becomes its plain answer (of its first
// answer part when it has parts), and the typing marker is removed.
void FillAnswerBrackets(std::string& text);

// One word of a reordering question, in the order of the text.
struct ReorderWord {
  std::string word;
  bool lowerCase = false;  // the run asked for the words in lower case
};

// Reordering question: the brackets of each reordering run keep their word,
// a shuffled word group (with withheld words left out and noted) is appended
// on a new line, and, with a symbol style, each bracket is given the symbol
// of its word (and those of equal words as alternatives). `words` receives
// the words of the runs.
void BuildReorderWordGroup(std::vector<ReorderWord>& words, std::string& text, int style,
                           const RandomBelow& random);

}  // namespace pm
