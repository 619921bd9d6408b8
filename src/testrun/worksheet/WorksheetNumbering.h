#pragma once
// Question numbers of a worksheet. Every line gets "(n) "; a line whose
// question part shows a picture ("{PIC" before any "{解説}" and "{暗記}")
// takes every later line with the same picture mark in as a sub-question:
// "(n-1) " … "{RET}(n-k) ", the shared mark kept once.
#include <string>
#include <vector>

namespace pm {

// The number of answer frames of a converted line: its "[" plus its
// correct-choice markers (0x03).
int AnswerFrameCountOf(const std::string& line);

// Numbers and merges the lines in place. Returns, per remaining line, the
// frame counts of its questions (one entry, or one per sub-question), which
// restart the answer numbers at 1.
std::vector<std::vector<int>> NumberWorksheetLines(std::vector<std::string>& lines);

// Removes every "{RET}" (any letter case).
void RemoveReturnMarks(std::vector<std::string>& lines);

}  // namespace pm
