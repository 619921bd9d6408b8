#pragma once
// The 47 prefectures in the order of the address list (1 "北海道" .. 47 "沖縄県").
#include <array>

namespace pm {
extern const std::array<const char*, 47> PrefectureNames;
inline constexpr int kTypedAddressMin = 100;
inline constexpr int kTypedAddressMax = 199;
}  // namespace pm
