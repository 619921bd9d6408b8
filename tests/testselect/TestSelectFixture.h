#pragma once
// What the test selection's tests share.

namespace pm::test {

// The test code of the tests written into the program folders.
inline constexpr const char* kKey = "20026CE910005JL42FA5J3177DYRB4A6B1Y3DC7K";

}  // namespace pm::test
