#pragma once
// Test codes, the creator class and edit rights.
//
// Every test carries a 37-character code in property field 0 (after the
// version digit and "00"): the creation time, 28 random characters, and at
// code position 23 a letter that tells which edit mode made the test, its
// creator class: 0 student edit mode ('H'-'N'), 1 teacher edit mode
// ('A'-'G'), 2 a class no edit mode creates and both treat as read-only
// ('P'-'Z'). Together with the class hidden in the stored test form and the
// owner code, it decides who may change a test.
#include <QDateTime>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pm {

// Length of a test code and of a test key (property field 0).
inline constexpr int kTestCodeLength = 37;
inline constexpr int kTestKeyLength = 40;

// A uniform draw in [0, n).
using CodeRandomBelow = std::function<std::uint32_t(std::uint32_t n)>;

// A new test code made at `now`. creatorClass 3 stands for the class of the
// current edit mode (1 in teacher edit mode, else 0). Marks the data store's
// last test header as valid, so that the main mode accepts a text whose code
// was just made.
std::string MakeTestCode(int creatorClass, bool teacherEditMode, const QDateTime& now,
                         const CodeRandomBelow& randomBelow);
// The same at the current time with the program's generator.
std::string MakeTestCode(int creatorClass, bool teacherEditMode);

// The creator class of a property text, from its 26th character: 'O'-'Z' 2,
// 'A'-'G' 1, anything else 0.
int GetTestCreatorClass(std::string_view propertyText);

// Who may edit a test file.
struct EditPermission {
  bool mayEdit = false;
  bool ownerMatches = true;
  bool missing = false;  // the file was not found (the caller resets its selection)
};

// Teacher edit mode: tests of classes 0 and 1 (in the code and in the stored
// form). Student edit mode: valid tests of class 0 in both. A test limited to
// a player (property field 1 not "0") is the owner's only: the stored owner
// code must equal currentPlayerCode (twenty "0" characters without a player).
// A missing file shows "現在開いているテストが見つかりません。…".
EditPermission GetEditPermission(const std::string& path, bool teacherEditMode,
                                 const std::string& currentPlayerCode);
// The same rules on a test already read (LoadTestFile), so that a caller
// that shows the text reads the file once and judges the text it shows.
struct TestFileRead;
EditPermission GetEditPermission(const TestFileRead& read, bool teacherEditMode,
                                 const std::string& currentPlayerCode);

}  // namespace pm
