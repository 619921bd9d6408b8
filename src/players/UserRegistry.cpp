/*
 * Keeps two lists as text lines in scrambled files: the registered players, one comma-separated
 * record a line, and the codes of the running players. Reads split the whole file afresh, so
 * nothing is cached between calls. Changes run inside UpdateLockedCrypt: the callback splits the
 * text, edits the lines, joins them again and returns true to have them written, or false to leave
 * the file alone. Captured locals carry the reason of a refusal out of the callback, since the
 * returned bool cannot tell it.
 */
#include "players/UserRegistry.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "players/ClassNames.h"
#include "players/PlayerCodes.h"
#include "players/Prefectures.h"
#include "players/RegistrationDates.h"

namespace pm {

namespace {
// A line of the user file holds every field of a player (plain commas).
const bool kUserLinesChecked = AddLineCheck(
    [](std::string_view path) { return FileNameIs(path, kUserFileName); },
    [](std::string_view line) { return std::count(line.begin(), line.end(), ',') + 1 >= kUserFieldCount; });
}  // namespace
namespace {
bool FileExists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

const char* const kDuplicateNameOnAdd =
    "● 新しいプレイヤーの登録 ●\r\n\r\nすでに同じ名前の人がいます。別の名前を入力して下さい。";
const char* const kDuplicateNameOnChange =
    "● 登録情報の変更 ●\r\n\r\nすでに同じ名前の人がいます。別の名前を入力して下さい。";
const char* const kDuplicateCodeOnChange =
    "● 登録情報の変更 ●\r\n\r\n同じプレイヤーコードの人がいます。別のプレイヤーコードを入力して下さい。";
const char* const kAlreadyRunning = "選択したプレイヤーは，すでにぺるもらを実行中です。";
}  // namespace

// Blank lines inside the text are kept, so indexes match the file: "a", CR LF, CR LF, "b" gives
// "a", "" and "b". `pending` tells an unfinished last line, which counts, from the nothing after a
// final line end, which does not.
std::vector<std::string> SplitFileLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  bool pending = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      pending = false;
      // CR LF is one line end; without the skip its LF would add an empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current.push_back(c);
      pending = true;
    }
  }
  if (pending) lines.push_back(current);
  return lines;
}

// The last line gets its line end too, so splitting the result gives the same lines back.
std::string JoinFileLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// settingsFolder_ is declared first and so initialised first; both paths read the member because
// the parameter has been moved from by then.
UserRegistry::UserRegistry(std::string settingsFolder)
    : settingsFolder_(std::move(settingsFolder)),
      userFile_(settingsFolder_ + "/" + kUserFileName),
      runningFile_(settingsFolder_ + "/" + kRunningPlayersFileName) {}

std::vector<std::string> UserRegistry::AllLines() const {
  if (!FileExists(userFile_)) return {};
  return SplitFileLines(ReadCryptFile(userFile_));
}

// On a miss `user` stays as it was. `lines` is filled on a miss too, but is left untouched when
// there is no file.
int UserRegistry::FindUser(User& user, std::vector<std::string>* lines) const {
  if (!FileExists(userFile_)) return -1;
  std::vector<std::string> all = SplitFileLines(ReadCryptFile(userFile_));
  int hit = -1;
  // An empty code would match a line whose code field is empty, so it is never searched for.
  if (!user.PlayerCode.empty()) {
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (GetUserField(all[i], 5) == user.PlayerCode) {
        hit = static_cast<int>(i);
        UserFromLine(all[i], user);
        break;
      }
    }
  }
  if (lines) *lines = std::move(all);
  return hit;
}

// `key` is the code the line holds now, so a change of PlayerCode passes the old code here and the
// new one in `user`. An add does not use `key`.
int UserRegistry::WriteUser(const std::string& key, const User& user, std::uint32_t mask) {
  int result = -1;
  bool duplicateAdd = false;
  // A registration, a change or a deletion the user made: on a file with
  // damaged lines the good ones are written with it.
  const UserAskedWrite asked;
  bool written = UpdateLockedCrypt(userFile_, [&](std::string& text) {
    std::vector<std::string> lines = SplitFileLines(text);
    // Add and Delete are compared with the whole mask: combined with a field bit, either one falls
    // through to the change branch.
    if (mask == UserFieldMask::Add) {
      for (const auto& line : lines) {
        if (GetUserField(line, 3) == user.Name) {
          duplicateAdd = true;
          return false;
        }
      }
      lines.push_back(UserToLine(user));
      result = static_cast<int>(lines.size()) - 1;
    } else if (mask == UserFieldMask::Delete) {
      auto it = std::find_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return GetUserField(l, 5) == key; });
      if (it == lines.end()) return false;
      // The index is the one the line had before the deletion, taken first because erase
      // invalidates the iterator.
      result = static_cast<int>(it - lines.begin());
      lines.erase(it);
    } else {
      if (mask & UserFieldMask::Name) {
        for (const auto& line : lines) {
          // The player's own line is left out by its key, so saving an unchanged name is not
          // refused.
          if (GetUserField(line, 3) == user.Name && GetUserField(line, 5) != key) {
            ShowNotice(kDuplicateNameOnChange);
            return false;
          }
        }
      }
      if (mask & UserFieldMask::PlayerCode) {
        for (const auto& line : lines) {
          if (GetUserField(line, 5) == key && GetUserField(line, 3) != user.Name) {
            ShowNotice(kDuplicateCodeOnChange);
            return false;
          }
        }
      }
      auto it = std::find_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return GetUserField(l, 5) == key; });
      if (it == lines.end()) return false;
      // The change starts from the stored record, so fields outside the mask keep their values.
      // With Mail | Memo, for example, the other fields come from the old line. The whole line is
      // then written anew, which leaves fields 15-17 empty.
      User stored;
      UserFromLine(*it, stored);
      using namespace UserFieldMask;
      if (mask & Year) stored.Year = user.Year;
      if (mask & ClassNumber) stored.ClassNumber = user.ClassNumber;
      if (mask & ReadingRow) stored.ReadingRow = user.ReadingRow;
      if (mask & Name) stored.Name = user.Name;
      if (mask & OldName) stored.OldName = user.OldName;
      if (mask & PlayerCode) stored.PlayerCode = user.PlayerCode;
      if (mask & HomeCode) stored.HomeCode = user.HomeCode;
      if (mask & PassWord) stored.PassWord = user.PassWord;
      if (mask & OldPassWord) stored.OldPassWord = user.OldPassWord;
      if (mask & Mail) stored.Mail = user.Mail;
      if (mask & Memo) stored.Memo = user.Memo;
      if (mask & TeamCode) stored.TeamCode = user.TeamCode;
      if (mask & TeamName) stored.TeamName = user.TeamName;
      if (mask & SchCode) stored.SchCode = user.SchCode;
      if (mask & SchName) stored.SchName = user.SchName;
      if (mask & ContestCode) stored.ContestCode = user.ContestCode;
      if (mask & PelmoCode) stored.PelmoCode = user.PelmoCode;
      if (mask & Prefecture) stored.Prefecture = user.Prefecture;
      // Birth is the one field not copied as it stands; BuildBirthdayList can read only the
      // "yyyy/MM/dd" form.
      if (mask & Birth) stored.Birth = NormalizeDate(user.Birth);
      *it = UserToLine(stored);
      result = static_cast<int>(it - lines.begin());
    }
    // The text is replaced only here, after the refusals have returned.
    text = JoinFileLines(lines);
    return true;
  });
  // The add's notice and callback wait until the update has returned; -2 lets the caller tell a
  // duplicate name from the other failures.
  if (duplicateAdd) {
    ShowNotice(kDuplicateNameOnAdd);
    if (OnDuplicateName) OnDuplicateName();
    return -2;
  }
  // `result` is set before the file is written, so it counts only when the write succeeded.
  return written ? result : -1;
}

// The file is read once, and each try is checked against those lines. The code is only returned,
// not entered anywhere.
std::string UserRegistry::NewPlayerCode(const std::string& prefix) const {
  std::vector<std::string> lines = AllLines();
  for (;;) {
    // The time gives 12 digits, two each for year, month, day, hour, minute and second, and is
    // taken again on each try. A prefix shorter than 12 characters is not padded, so its code
    // comes out shorter.
    std::string head =
        prefix.empty() ? QDateTime::currentDateTime().toString(QStringLiteral("yyMMddhhmmss")).toStdString()
                       : prefix.substr(0, 12);
    std::string code = head + PlayerCodeTail();
    bool taken = std::any_of(lines.begin(), lines.end(),
                             [&](const std::string& l) { return GetUserField(l, 5) == code; });
    if (!taken) return code;
  }
}

std::vector<std::string> UserRegistry::RunningPlayers() const {
  if (!FileExists(runningFile_)) return {};
  return SplitFileLines(ReadCryptFile(runningFile_));
}

bool UserRegistry::AddRunningPlayer(const std::string& code, bool checkRunning, const std::string& ownCode) {
  if (!checkRunning) return true;
  // Separates the two ways the update can return false: the code was already there, or the write
  // failed.
  bool listed = false;
  bool written = UpdateLockedCrypt(runningFile_, [&](std::string& text) {
    std::vector<std::string> lines = SplitFileLines(text);
    if (std::find(lines.begin(), lines.end(), code) != lines.end()) {
      listed = true;
      return false;  // already listed: nothing to write
    }
    lines.push_back(code);
    text = JoinFileLines(lines);
    return true;
  });
  if (!listed) return written;
  // This PC's own player is listed by this PC: choosing it again is fine.
  if (!ownCode.empty() && code == ownCode) return true;
  ShowNotice(kAlreadyRunning);
  return false;
}

// A missing file or an unlisted code counts as removed, so the call can be repeated.
bool UserRegistry::RemoveRunningPlayer(const std::string& code, const std::string& message) {
  if (!FileExists(runningFile_)) return true;
  bool listed = false;
  bool ok = UpdateLockedCrypt(runningFile_, [&](std::string& text) {
    std::vector<std::string> lines = SplitFileLines(text);
    auto it = std::find(lines.begin(), lines.end(), code);
    if (it == lines.end()) return false;
    listed = true;
    lines.erase(it);
    text = JoinFileLines(lines);
    return true;
  });
  if (!listed || ok) return true;
  if (!message.empty()) ShowNotice(message);
  return false;
}

// Afterwards the missing file reads as an empty list, and the next AddRunningPlayer starts from
// there.
void UserRegistry::DeleteRunningPlayers() { QFile::remove(QString::fromStdString(runningFile_)); }

// Entries come in file order. Lines with an empty or unreadable birth date are passed over.
std::vector<BirthdayEntry> UserRegistry::BuildBirthdayList(QDate today) const {
  std::vector<BirthdayEntry> list;
  for (const std::string& line : AllLines()) {
    const std::string birth = GetUserField(line, 21);
    if (birth.empty()) continue;
    QDate date = QDate::fromString(QString::fromStdString(birth), QStringLiteral("yyyy/MM/dd"));
    if (!date.isValid()) continue;
    bool movedLeapDay = false;
    // The birthday is moved into today's year, so comparing whole dates compares month and day. 29
    // February does not exist in a common year and is kept on the 28th.
    QDate thisYear(today.year(), date.month(), date.day());
    if (!thisYear.isValid() && date.month() == 2 && date.day() == 29) {
      thisYear = QDate(today.year(), 2, 28);
      movedLeapDay = true;
    }
    if (thisYear != today) continue;
    User u;
    UserFromLine(line, u);
    BirthdayEntry entry;
    entry.Name = u.Name;
    // 0 gives no address, 1 to 47 index the names from 0 (47 reads element 46), and other numbers
    // show the field's own text.
    if (u.Prefecture == 0)
      entry.Address.clear();
    else if (u.Prefecture >= 1 && u.Prefecture <= static_cast<int>(PrefectureNames.size()))
      entry.Address = PrefectureNames[u.Prefecture - 1];
    else
      entry.Address = GetUserField(line, 20);
    // The number comes from the file, so it is checked before it indexes YearNames.
    entry.YearName = (u.Year >= 0 && u.Year < kYearCount) ? YearNames[u.Year] : "";
    entry.Age = AgeInYears(date, today);
    // The text shows the day being kept, 2月28日 for a moved leap day, with the true day added
    // behind it; the age is reckoned from the true date.
    entry.BirthText = std::to_string(thisYear.month()) + "月" + std::to_string(thisYear.day()) + "日";
    if (movedLeapDay) entry.BirthText += "(本当は2月29日)";
    list.push_back(entry);
  }
  return list;
}

}  // namespace pm
