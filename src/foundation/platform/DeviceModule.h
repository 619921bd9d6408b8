#pragma once
// The device modules: parts of the program that link a large library of
// their own (the media, print and network libraries) and are loaded at
// their first use instead of at the start (foundation/sound/SoundDevice.h,
// foundation/net/NetDevice.h, testrun/worksheet/print/PrintDevice.h).

namespace pm {

// The entry function `entry` of the module file `fileName`, loaded from
// beside the program. A program inside the build folder also looks in
// `buildDir` (null for none), where the build puts the modules; a program
// elsewhere never looks there, so that nothing else that may come to stand
// at that path is loaded. Null when the module cannot be loaded (a module
// that is there but does not load is reported on standard error, naming it
// as `what`).
void* DeviceModuleEntry(const char* fileName, const char* buildDir, const char* entry, const char* what);

}  // namespace pm
