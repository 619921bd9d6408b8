#pragma once
// The checks of the settings window's OK, in their order, on the pages'
// values: files and folders that must exist and be of the right kind, the
// map data, the storms, the radar conditions, the computer players and the
// season end. The first finding that stops ends the checks.
#include <QDate>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/DataPaths.h"
#include "settings/window/SettingsForm.h"

namespace pm {

// The result of CheckCommaList: 0 fine, 1 too few items, 2 too many, 3 a
// repeated item, 4 an item number outside 1-16.
struct CommaListResult {
  int result = 0;
  // An item number that is not a whole number (the conversion error).
  std::optional<std::string> notANumber;
};
CommaListResult CheckCommaList(std::string_view text, int least, int most, bool itemNumberTest,
                               bool repeatTest);

// True when the map file has more than 62 lines and lines 2 to 63 each
// begin with a quoted "x,y" position of two whole numbers.
bool CheckMapFileData(const std::string& path);

struct ConfirmContext {
  std::string picturesSoundsFolder;  // with a trailing "/"
  std::string testsFolder;           // without one
  std::string mapFilesFolder;        // without one
  bool server = true;
  QDate today;
};

struct ConfirmFinding {
  std::string message;
  bool stops = true;        // false: a notice, the OK goes on
  bool conversion = false;  // the class library's conversion error (error box)
};

// Runs the checks of steps 1 to 8. Findings that only notify come first in
// the list; the last one stops when `stops` is set. May change values (a
// storm maximum of 0 sets its minimum to "0").
std::vector<ConfirmFinding> CheckSettingsPages(PageValues& values, const ConfirmContext& context);

// The confirmation text of the OK.
std::string ConfirmationText(const std::string& currentFile, const std::string& standardFile,
                             bool changeToNow, const std::string& loadNowCaption);

// The contest question when participation is switched off.
extern const char* const kContestOffQuestion;

// The rest-time files each deletion box deletes, in order.
std::vector<std::pair<std::string, std::vector<std::string>>> RestTimeDeletions();

}  // namespace pm
