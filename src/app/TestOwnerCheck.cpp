/*
 * Reduces the edit permission of a test to its owner match alone.
 */
#include "app/TestChoice.h"
#include "markup/TestCode.h"

namespace pm {

bool TestOwnerMatches(const std::string& path, bool teacherEditMode, const std::string& playerCode) {
  return GetEditPermission(path, teacherEditMode, playerCode).ownerMatches;
}

}  // namespace pm
