#pragma once
// Test files of the worksheet tests: plain CP932 tests in a temporary folder.
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/services/SystemFacts.h"
#include "foundation/text/Cp932.h"
#include "support/TestSupport.h"

namespace pm::test {

inline const std::string kSheetCode = "26CD90507" + std::string(28, 'H');

// A property line of a format-2 test with every display field 0.
inline std::string SheetProperty() { return "200" + kSheetCode + ",0,0,0,0,0,0,0,0,0,0:0,0,0000"; }

class SheetFiles {
 public:
  SheetFiles() { DataStore().MarkerCheckOff = true; }
  // A test of these body lines; returns its path.
  std::string Write(const std::string& name, const std::vector<std::string>& body) {
    std::string text = SheetProperty() + "\r\n";
    for (const auto& line : body) text += line + "\r\n";
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    WriteBytes(path, Utf8ToCp932(text));
    return path;
  }
  QTemporaryDir dir;
};

}  // namespace pm::test
