#pragma once
// Helpers of the mark-up tests.
#include <cstdio>
#include <string>
#include <string_view>

#include "support/TestSupport.h"

namespace pm::test {

// Markers shown as <NN>, as the developer tool prints them.
inline std::string Visible(std::string_view s) {
  std::string out;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "<%02X>", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

// A test code of creator class 0, as the property lines of the tests hold it.
inline const std::string kCode = "26CD90507" + std::string(28, 'H');

// The material folder of the fixtures (pictures and a furigana file).
inline std::string MaterialFixture() { return FixturePath("markup/テスト素材"); }

}  // namespace pm::test
