#pragma once
// Long codes shown in groups of four characters ("ABCD-EFGH-IJ") and taken
// apart again.
#include <string>
#include <string_view>

namespace pm {

// Codes of up to 4 characters stay as they are; otherwise a "-" goes before
// characters 5, 9, 13, ... of the code.
std::string GroupCodeBy4(std::string_view code);

// Texts of up to 4 characters stay as they are; otherwise every fifth
// character counted from the end is removed, down to character 5 from the
// start: exactly the separators GroupCodeBy4 put into a code whose length is
// a multiple of 4.
std::string UngroupCode(std::string_view grouped);

}  // namespace pm
