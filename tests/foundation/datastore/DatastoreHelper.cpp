// A second program for the tests of the data store: several of them race
// over one file, the way several PCs do.
//
//   datastore_helper append FILE TAG COUNT [WAIT_MS]
//       appends COUNT lines "TAG-i" (i = 0..COUNT-1) to the scrambled data file
//       FILE, each through its own locked read-modify-write; exit status 0
//       when every append was kept. WAIT_MS replaces the store's wait for a
//       held file.
//   datastore_helper hold FILE
//       pushes FILE, prints "held" and keeps it until a line arrives on
//       standard input (or it closes), then pops it.
#include <cstdio>
#include <iostream>
#include <string>

#include "foundation/datastore/DataFileStore.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: datastore_helper append FILE TAG COUNT | hold FILE\n";
    return 2;
  }
  pm::DataStore().MarkerCheckOff = true;
  const std::string mode = argv[1];
  const std::string file = argv[2];
  if (mode == "append" && (argc == 5 || argc == 6)) {
    if (argc == 6) pm::DataStore().LockWaitMilliseconds = std::stoi(argv[5]);
    const std::string tag = argv[3];
    const int count = std::stoi(argv[4]);
    int failed = 0;
    for (int i = 0; i < count; ++i) {
      const std::string line = tag + "-" + std::to_string(i) + "\r\n";
      if (!pm::UpdateLockedCrypt(file, [&](std::string& text) {
            text += line;
            return true;
          }))
        ++failed;
    }
    return failed == 0 ? 0 : 1;
  }
  if (mode == "hold") {
    if (!pm::PushLockedFile(file)) return 1;
    std::cout << "held" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return pm::PopLockedFile(file) ? 0 : 1;
  }
  std::cerr << "datastore_helper: unknown mode " << mode << "\n";
  return 2;
}
