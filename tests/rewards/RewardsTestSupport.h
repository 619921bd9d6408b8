#pragma once
// What the rewards tests share.
#include <string>

namespace pm::test {

// A player code of the rewards files.
inline const std::string kCode = "ABCDEFGHIJ0123456789";
// The code field of a computer player.
inline const std::string kStars(20, '*');

}  // namespace pm::test
