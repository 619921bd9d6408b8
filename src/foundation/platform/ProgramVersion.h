#pragma once
// The program's version, the one of project() in the top CMakeLists.txt
// (given to this library alone, so that a new version compiles one file).

namespace pm {

// As the About box and `pelmora --version` show it: "2.00".
const char* ProgramVersionText();
// The same × 100, as the web service reports the newest version: 200.
int ProgramVersionHundredths();

}  // namespace pm
