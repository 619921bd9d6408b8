// libFuzzer target: the calculator, the token list, the calculation brackets
// and the dynamic functions on arbitrary text. Any crash, hang or sanitizer
// report is a fault; results are not checked.
#include <QDateTime>
#include <cstddef>
#include <cstdint>
#include <string>

#include "markup/calc/CalcBrackets.h"
#include "markup/calc/Calculator.h"
#include "markup/calc/DynamicFunctions.h"
#include "markup/calc/TokenList.h"

namespace {

// Draws taken from the input itself, so that a crash reproduces.
class InputRandom : public pm::CalcRandom {
 public:
  InputRandom(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint32_t Below(std::uint32_t n) override {
    if (n <= 1) return 0;
    std::uint32_t v = size_ == 0 ? 0 : data_[next_++ % size_] * 2654435761u;
    return v % n;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
};

const int kMethods[] = {-1, 0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 24, 25, 30, 31, 32, 7};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t selector = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  InputRandom random(data, size);

  const int method = kMethods[selector % (sizeof kMethods / sizeof kMethods[0])];
  pm::CalculateFormula(text, method, (selector & 0x80) != 0, random);
  pm::BuildTokenList(text, false);

  std::string line = text;
  pm::ExpandCalcBrackets(line, random);

  const QDateTime now(QDate(2028, 2, 29), QTime(23, 59, 58));
  pm::DynamicOptions options;
  options.eraser = (selector & 0x40) != 0;
  options.removeMark = (selector & 0x20) != 0;
  options.dropFrame = (selector & 0x10) != 0;
  options.deleteLine = (selector & 0x08) != 0;
  try {
    std::string out = pm::ExpandNowFunction(text, options, now);
    out = pm::ExpandAgeFunction(out, options, now.date());
    out = pm::ExpandBirthdayFunction(out, options, now.date());
    out = pm::ExpandStringFunction(out, options, random);
  } catch (const pm::DynamicFunctionError&) {
    // an unreadable era date: the loader keeps the line as it was
  }
  return 0;
}
