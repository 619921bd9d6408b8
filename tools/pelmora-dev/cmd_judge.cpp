// judge: stdin TSV "question line \t typed answer \t options" -> 1 (right) or
// 0 (wrong). The question line is written mark-up, converted as a test load
// converts it; options are "ignorecase=0/1,ignorechars=0/1" (defaults 0 and
// 1). Judging uses the default ignored characters and abbreviation list;
// every answer bracket is asked and choices are answered by their text, as
// in a test with no choice symbols.
#include <cctype>
#include <iostream>
#include <string>
#include <vector>

#include "Command.h"
#include "foundation/text/Fields.h"
#include "markup/InternalMarkers.h"
#include "markup/QuestionConverter.h"
#include "testrun/AnswerJudge.h"
#include "testrun/PlainAnswer.h"

namespace {

namespace mk = pm::marker;

// Readings of reading groups go; the word stays.
std::string RemoveReadings(const std::string& entry) {
  std::string out;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (entry[i] == mk::kReadingOpen) {
      const std::size_t close = entry.find(mk::kReadingClose, i);
      const std::size_t comma = entry.find(',', i);
      if (close != std::string::npos) {
        out += entry.substr(i + 1, (comma < close ? comma : close) - i - 1);
        i = close;
        continue;
      }
    }
    out.push_back(entry[i]);
  }
  return out;
}

// The answers the question display would ask of a converted line with every
// bracket asked behind frames and choices answered by their text.
std::vector<std::string> AnswerListOf(std::string text) {
  for (const char* mark : {"{解説}", "{暗記}"})
    if (const std::size_t at = text.find(mark); at != std::string::npos) text.erase(at);
  // "{RET}" in any letter case is a line break.
  for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
    std::string mark = text.substr(at, 5);
    for (char& c : mark) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (mark == "{RET}") text.replace(at, 5, "\r");
  }

  std::vector<std::string> answers;
  if (text.find(mk::kTyping) != std::string::npos) {
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '[') {
        const std::size_t close = text.find(']', i);
        if (close != std::string::npos) {
          filled += pm::MakePlainAnswer(text.substr(i + 1, close - i - 1), true, true, false);
          i = close;
          continue;
        }
      }
      if (text[i] != mk::kTyping) filled.push_back(text[i]);
    }
    answers.push_back(RemoveReadings(filled));
    return answers;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '[') {
      const std::size_t close = text.find(']', i);
      if (close == std::string::npos) break;
      answers.push_back(RemoveReadings(text.substr(i + 1, close - i - 1)));
      i = close;
    } else if (text[i] == mk::kChoiceOpen) {
      const std::size_t close = text.find(mk::kChoiceClose, i);
      if (close == std::string::npos) break;
      std::vector<std::string> right;
      for (const std::string& item : pm::SplitFields(mk::kChoiceOpen, text.substr(i + 1, close - i - 1))) {
        const std::size_t a = item.find(mk::kCorrectOpen);
        const std::size_t b = item.find(mk::kCorrectClose);
        if (a != std::string::npos && b != std::string::npos && b > a)
          right.push_back(RemoveReadings(item.substr(a + 1, b - a - 1)));
      }
      std::string entry = std::to_string(right.size()) + mk::kChoiceClose;
      for (std::size_t k = 0; k < right.size(); ++k)
        entry += (k ? std::string(1, mk::kChoiceOpen) : "") + right[k];
      answers.push_back(entry);
      i = close;
    }
  }
  if (answers.empty()) answers.push_back(RemoveReadings(text));
  return answers;
}

bool ParseOptions(const std::string& text, pm::JudgeOptions& options, std::string& error) {
  for (const std::string& item : pm::SplitFields(',', text)) {
    if (item.empty()) continue;
    const std::size_t eq = item.find('=');
    const std::string key = item.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
    if (value != "0" && value != "1") {
      error = "bad option value: " + item;
      return false;
    }
    if (key == "ignorecase")
      options.ignoreCase = value == "1";
    else if (key == "ignorechars")
      options.ignoreCharsOn = value == "1";
    else {
      error = "unknown option: " + key;
      return false;
    }
  }
  return true;
}

int RunJudge(pmdev::Args& args) {
  const pm::AnswerJudge judge;
  pm::ConversionContext context;
  int lineNumber = 0;
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    ++lineNumber;
    const std::vector<std::string> fields = pm::SplitFields('\t', line);
    if (fields.size() < 2) {
      std::cerr << "pelmora-dev judge: line " << lineNumber
                << ": expected question \\t typed [\\t options]\n";
      return 2;
    }
    pm::JudgeOptions options;
    std::string error;
    if (fields.size() > 2 && !ParseOptions(fields[2], options, error)) {
      std::cerr << "pelmora-dev judge: line " << lineNumber << ": " << error << "\n";
      return 2;
    }
    const std::vector<std::string> answers =
        AnswerListOf(pm::ConvertQuestionLine(fields[0], pm::CalcMode::Load, context));
    pmdev::WriteOutputLine(args, judge.CompareAnswer(answers, fields[1], options) ? "1" : "0");
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("judge", "judge",
                    "stdin TSV question line \\t typed answer \\t options (ignorecase=0/1,ignorechars=0/1) "
                    "-> 1 (right) or 0 (wrong)",
                    pmdev::AppKind::None, {}, RunJudge);
