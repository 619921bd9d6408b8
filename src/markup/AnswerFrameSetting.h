#pragma once
// The answer-frame setting of a test (property field 6): which answer
// brackets of a question are asked. "0" or empty asks every bracket; an
// optional "hNN" first gives the default hint; then a mode letter with two
// two-digit bracket numbers: "a" asks the brackets first..last, "b" one
// bracket drawn from first..last, any other letter the brackets from first
// to last counted from 0.
#include <string>

namespace pm {

struct AnswerFrameSetting {
  char mode = 0;  // 0: every bracket
  int first = 0;
  int last = 0;
  int defaultHint = 0;

  // Whether bracket i (0-based) is asked; `drawn` is the bracket (1-based)
  // drawn for mode "b".
  bool Asks(int i, int drawn) const;
  // Mode "b" with a range to draw from.
  bool DrawsOne() const { return mode == 'b' && last >= first && first >= 1; }
};

// The setting of a question with `brackets` answer brackets (bracket numbers
// beyond them are cut to the last one).
AnswerFrameSetting ReadAnswerFrameSetting(const std::string& text, int brackets);

}  // namespace pm
