#pragma once
// The dynamic functions of the mark-up, replaced by text computed when a test
// is loaded: "{現在,(A)}" the date and time in a format, "{年齢,A,(B)}" an age,
// star sign or zodiac animal, "{誕生日,A,(B),(C)}" a birthday notice and
// "{文字列,A,(B)}" repeated text and random characters.
//
// Each routine takes one line (UTF-8 written mark-up) and gives it back with
// its marks replaced. The clock and the random source are passed in, so that
// a fixed date and seed give fixed output. A failure that spoils the line (an
// era date whose year is no number) throws DynamicFunctionError.
#include <QDateTime>
#include <stdexcept>
#include <string>

#include "markup/calc/CalcRandom.h"

namespace pm {

struct DynamicFunctionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct DynamicOptions {
  bool eraser = false;      // the call comes from the function-mark eraser
  bool removeMark = false;  // with eraser: the mark is removed, not expanded
  bool dropFrame = false;   // with eraser: an answer bracket around the mark is
                            // removed instead of becoming 0x01 / 0x02
  bool deleteLine = false;  // "{誕生日": outside the notice window the result
                            // is kBirthdayDeleteLine
};

inline constexpr const char* kBirthdayDeleteLine = "HenkanKinouBirth_DeleteLine";

std::string ExpandNowFunction(const std::string& line, const DynamicOptions& options, const QDateTime& now);
std::string ExpandAgeFunction(const std::string& line, const DynamicOptions& options, const QDate& today);
std::string ExpandBirthdayFunction(const std::string& line, const DynamicOptions& options,
                                   const QDate& today);
std::string ExpandStringFunction(const std::string& line, const DynamicOptions& options, CalcRandom& random);

// The format of "{現在": one left-to-right scan, the longest format letters
// first; text put in by one group is not read again.
std::string FormatNow(const std::string& format, const QDateTime& now);

// The letters of a text in random order, lower-cased.
std::string ShuffleLetters(const std::string& text, CalcRandom& random);

}  // namespace pm
