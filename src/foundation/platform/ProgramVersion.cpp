/*
 * Returns the version held in two compile-time macros, as text and as hundredths.
 */
#include "foundation/platform/ProgramVersion.h"

namespace pm {

const char* ProgramVersionText() { return PELMORA_VERSION_TEXT; }

int ProgramVersionHundredths() { return PELMORA_VERSION_HUNDREDTHS; }

}  // namespace pm
