#pragma once
// `pelmora --version` (-v) and `pelmora --help` (-h): answered on standard
// output before the application object is made, so that they need no
// display and open no window. Any other first argument keeps its meaning
// (StartOptions::FromCommandLine).
#include <optional>
#include <string>

namespace pm {

// The text to print and end with, when the first argument asks for the
// version or the usage; nothing otherwise.
std::optional<std::string> ProgramInfoText(int argc, const char* const* argv);

}  // namespace pm
