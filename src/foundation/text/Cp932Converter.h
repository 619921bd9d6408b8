#pragma once
// The CP932 conversion tables as the C library's converter gives them. The
// build writes them once (tools/cp932-tables) and the program carries them
// ready, so that no start and no first conversion builds them; the tests
// hold the carried tables to the converter.
#include <array>
#include <cstdint>
#include <memory>

namespace pm {

inline constexpr std::uint16_t kNoCp932Code = 0xFFFF;  // 0xFFFF is no CP932 code

struct Cp932ConverterTables {
  // Code -> character for every CP932 code (one-byte code or lead*256+trail);
  // kNoCp932Char where the code is unassigned, 0 for code 0.
  std::array<char32_t, 0x10000> toChar;
  // Character -> code for every character of the Basic Multilingual Plane
  // (CP932 holds nothing beyond it), as the converter chooses it; kNoCp932Code
  // where CP932 has no form.
  std::array<std::uint16_t, 0x10000> toCode;
};

// Asks the C library's converter for every code and character. Throws
// std::runtime_error when the system has no CP932 converter.
std::unique_ptr<Cp932ConverterTables> Cp932TablesFromConverter();

}  // namespace pm
