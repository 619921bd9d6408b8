#include "markup/TestCode.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include "foundation/datastore/Crypt.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "markup/TestFile.h"

namespace pm {
namespace {

// 0-9 as digits, 10 and above as 'A' + (n - 10).
char CodeCharacter(int n) { return n < 10 ? static_cast<char>('0' + n) : static_cast<char>('A' + n - 10); }

// A character numbered from..to (0-9 digits, 10-35 letters), 'O' (24) drawn
// again.
char DrawCharacter(int from, int to, const CodeRandomBelow& randomBelow) {
  for (;;) {
    const int n = from + static_cast<int>(randomBelow(static_cast<std::uint32_t>(to - from + 1)));
    if (n != 24) return CodeCharacter(n);
  }
}

std::string TwoDigits(int n) {
  std::string s = std::to_string(n % 100);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

std::string MakeTestCode(int creatorClass, bool teacherEditMode, const QDateTime& now,
                         const CodeRandomBelow& randomBelow) {
  const QDate d = now.date();
  const QTime t = now.time();
  std::string code = TwoDigits(d.year());
  code += CodeCharacter(d.month());
  code += CodeCharacter(d.day());
  code += CodeCharacter(t.hour());
  code += TwoDigits(t.minute());
  code += TwoDigits(t.second());
  for (int i = 0; i < 28; ++i) code += DrawCharacter(0, 35, randomBelow);
  CryptHeaderValid = true;
  if (creatorClass == 3) creatorClass = teacherEditMode ? 1 : 0;
  char letter;
  switch (creatorClass) {
    case 2:
      letter = DrawCharacter(24, 35, randomBelow);
      break;
    case 1:
      letter = DrawCharacter(10, 16, randomBelow);
      break;
    default:
      letter = DrawCharacter(17, 23, randomBelow);
      break;
  }
  code[22] = letter;
  return code;
}

std::string MakeTestCode(int creatorClass, bool teacherEditMode) {
  return MakeTestCode(creatorClass, teacherEditMode, QDateTime::currentDateTime(),
                      [](std::uint32_t n) { return QRandomGenerator::global()->bounded(n); });
}

int GetTestCreatorClass(std::string_view propertyText) {
  if (propertyText.size() < 26) return 0;
  const char c = propertyText[25];
  if (c >= 'O' && c <= 'Z') return 2;
  if (c >= 'A' && c <= 'G') return 1;
  return 0;
}

EditPermission GetEditPermission(const std::string& path, bool teacherEditMode,
                                 const std::string& currentPlayerCode) {
  EditPermission p;
  if (!QFileInfo::exists(QString::fromStdString(path))) {
    p.missing = true;
    ShowNotice(
        "現在開いているテストが見つかりません。\r\n\r\n"
        "メインモードと編集モードを，テスト未選択の状態にします。");
    return p;
  }
  // A file beyond the largest test is not read for its owner: the load
  // that follows refuses it with its box.
  if (QFileInfo(QString::fromStdString(path)).size() > kLargestTestFileBytes) {
    p.ownerMatches = true;
    return p;
  }
  return GetEditPermission(LoadTestFile(path), teacherEditMode, currentPlayerCode);
}

EditPermission GetEditPermission(const TestFileRead& read, bool teacherEditMode,
                                 const std::string& currentPlayerCode) {
  EditPermission p;
  if (!read.ok) return p;
  // Line 1 alone (a line ends with CR LF, CR or LF): a long test's other
  // lines are not split to find it.
  const std::string line1 = read.text.substr(0, read.text.find_first_of("\r\n"));
  const int creatorClass = GetTestCreatorClass(line1);
  if (teacherEditMode) {
    // A file that is neither a stored test nor text (a picture renamed .txt)
    // is not edited as one.
    p.mayEdit = !read.notATest && creatorClass <= 1 && read.creatorClass <= 1;
  } else {
    const int version = (!line1.empty() && line1[0] >= '0' && line1[0] <= '9') ? line1[0] - '0' : 0;
    p.mayEdit = ValidateTestProperties(version, PropertyTextOf(line1), {}, false) == 0 && creatorClass == 0 &&
                read.creatorClass == 0;
  }
  // Only a test has an owner: a line 1 that is no property line (questions
  // typed elsewhere, an empty file, a file that is no test) limits nobody.
  if (HasPropertyLine(line1)) {
    const std::string owner = GetField(',', line1, 1);
    if (owner != "0") p.ownerMatches = read.ownerCode == currentPlayerCode;
  }
  return p;
}

}  // namespace pm
