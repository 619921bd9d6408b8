/*
 * Turns converted question lines into numbered worksheet questions, folding lines that share a
 * picture into one. The frame counts stay index-aligned with the remaining lines, so later
 * reordering or removal of lines would break the pairing. Return marks have to be stripped before
 * numbering, because merging inserts its own.
 */
#include "testrun/worksheet/WorksheetNumbering.h"

#include <QString>
#include <algorithm>
#include <cctype>

#include "markup/InternalMarkers.h"

namespace pm {
namespace {

// The picture mark of the question part: "{PIC" … "}" standing before any
// explanation or memorisation mark; empty when there is none.
std::string QuestionPictureMark(const std::string& line) {
  const std::size_t pic = line.find("{PIC");
  if (pic == std::string::npos) return {};
  // npos is the largest value, so the minimum is the earliest mark present, or npos when neither
  // occurs.
  const std::size_t explanation = std::min(line.find("{解説}"), line.find("{暗記}"));
  if (explanation != std::string::npos && explanation < pic) return {};
  const std::size_t end = line.find('}', pic);
  // An unclosed mark runs to the end of the line.
  return line.substr(pic, end == std::string::npos ? std::string::npos : end - pic + 1);
}

std::string Numbered(int n) { return "(" + std::to_string(n) + ") "; }
std::string SubNumbered(int n, int k) { return "(" + std::to_string(n) + "-" + std::to_string(k) + ") "; }

}  // namespace

int AnswerFrameCountOf(const std::string& line) {
  return static_cast<int>(std::count(line.begin(), line.end(), '[') +
                          std::count(line.begin(), line.end(), marker::kCorrectOpen));
}

std::vector<std::vector<int>> NumberWorksheetLines(std::vector<std::string>& lines) {
  std::vector<std::vector<int>> counts;
  int n = 0;
  std::size_t i = 0;
  for (; i + 1 < lines.size(); ++i) {
    ++n;
    std::vector<int> entry{AnswerFrameCountOf(lines[i])};
    const std::string mark = QuestionPictureMark(lines[i]);
    if (mark.empty()) {
      lines[i] = Numbered(n) + lines[i];
    } else {
      lines[i] = SubNumbered(n, 1) + lines[i];
      int k = 2;
      // Lines A, B, C with A and C sharing a picture become "(1-1) A{RET}(1-2) C" and "(2) B".
      // After an erase j stays put, as the next line has moved into its place.
      for (std::size_t j = i + 1; j < lines.size();) {
        const std::size_t at = lines[j].find(mark);
        if (at == std::string::npos) {
          ++j;
          continue;
        }
        std::string sub = lines[j];
        sub.erase(at, mark.size());
        entry.push_back(AnswerFrameCountOf(sub));
        lines[i] += "{RET}" + SubNumbered(n, k++) + sub;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(j));
      }
    }
    counts.push_back(std::move(entry));
  }
  // The last line has no followers to merge. The test fails for an empty list, or when the last
  // line was already absorbed.
  if (i + 1 == lines.size()) {
    ++n;
    counts.push_back({AnswerFrameCountOf(lines[i])});
    lines[i] = Numbered(n) + lines[i];
  }
  return counts;
}

void RemoveReturnMarks(std::vector<std::string>& lines) {
  for (std::string& line : lines) {
    for (std::size_t pos = 0; (pos = line.find('{', pos)) != std::string::npos;) {
      std::string word = line.substr(pos, 5);
      for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (word == "{RET}")
        line.erase(pos, 5);
      else
        ++pos;
    }
  }
}

}  // namespace pm
