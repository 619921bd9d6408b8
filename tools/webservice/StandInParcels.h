#pragma once
// The stand-in's descriptions of the parcels it offers.
#include <optional>
#include <string>

namespace pmws {

// The information reply (UTF-8, "\n" lines) of a parcel that has no stored
// description: the header line (registrant, password flag and kind from the
// parcel itself, the given date), the description line, and one line per
// entry with the entry's raw fields as items 0 to 8 and the classification,
// replacement and description items left empty. Nothing for a file that is
// no readable parcel.
std::optional<std::string> ParcelInfoFromHeader(const std::string& parcelPath, const std::string& date);

}  // namespace pmws
