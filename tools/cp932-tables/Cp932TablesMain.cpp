// Writes the CP932 conversion tables, as the C library's converter gives
// them, as C++ data for the program to carry:
//   pelmora-cp932-tables OUTPUT.inc
#include <cstdio>
#include <exception>

#include "foundation/text/Cp932Converter.h"

namespace {

// Prints one table of 0x10000 entries, sixteen to a line: the entry at index 15 ends the first
// line, the one at 31 the second. The comma after the last entry is allowed in a C++ initializer,
// so it needs no special case.
template <class T>
void WriteArray(FILE* out, const char* type, const char* name, const T& values) {
  std::fprintf(out, "alignas(64) constexpr %s %s[0x10000] = {\n", type, name);
  for (std::size_t i = 0; i < values.size(); ++i)
    std::fprintf(out, "0x%X,%s", static_cast<unsigned>(values[i]), i % 16 == 15 ? "\n" : "");
  std::fprintf(out, "};\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pelmora-cp932-tables OUTPUT.inc\n");
    return 2;
  }
  try {
    // The tables are made before the output file is opened, since opening with "w" empties it:
    // when the converter throws, an earlier output file keeps its content.
    const auto tables = pm::Cp932TablesFromConverter();
    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
      std::perror(argv[1]);
      return 1;
    }
    std::fprintf(out, "// Written by tools/cp932-tables at build time from the C library's converter.\n");
    WriteArray(out, "char32_t", "kCarriedCp932ToChar", tables->toChar);
    WriteArray(out, "std::uint16_t", "kCarriedCp932ToCode", tables->toCode);
    // Buffered output may reach the disk only on closing, so the result of fclose decides the exit
    // status too.
    return std::fclose(out) == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pelmora-cp932-tables: %s\n", e.what());
    return 1;
  }
}
