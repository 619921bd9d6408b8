#pragma once
// Paths of the test selection: the folder that holds a test.
#include <QFileInfo>
#include <string>

#include "foundation/text/QtText.h"

namespace pm {

// The absolute folder of a file's path.
inline std::string FolderOf(const std::string& path) {
  return QFileInfo(Q(path)).absolutePath().toStdString();
}

}  // namespace pm
