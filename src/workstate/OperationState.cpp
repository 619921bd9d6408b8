/*
 * Turns a player's settings into one line of comma text and back, and keeps the lines in two files
 * keyed by the name in field 0. Saving builds the fields, joins them and replaces the player's
 * line in a locked update. Loading finds the line, sets the values and passes them to the windows
 * through the hooks. Field numbers are positions in the list FirstFileFields builds, so a change
 * there needs the same change in ApplyFirstFileFields and in LoadOperationState, which reads
 * volume, master mute and BGM path itself.
 */
#include "workstate/OperationState.h"

#include <QFileInfo>
#include <cstdio>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/text/Fields.h"
#include "workstate/StateFileLines.h"

namespace pm {

namespace {
// The two operation-state files (the watch list among their fields).
const bool kOperationStateLinesChecked = AddLineCheck(
    [](std::string_view path) {
      // Only the end of the file name is compared, so any prefix before it matches. Both endings
      // are needed because a name ending in "保存2.txt" does not end in "保存.txt".
      const std::size_t slash = path.find_last_of('/');
      const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
      auto endsWith = [&](std::string_view end) {
        return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
      };
      return endsWith("操作保存.txt") || endsWith("操作保存2.txt");
    },
    [](std::string_view) { return true; });
}  // namespace

namespace {

// Accepts an optional sign and digits only, and writes out only on success; FieldReader relies on
// that to keep the current value. "-5" gives -5, while "5 " and "" fail.
bool StrictInt(const std::string& text, int& out) {
  if (text.empty()) return false;
  std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size()) return false;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so value cannot overflow however long the text is. 2147483647
    // passes and 2147483648 fails, with either sign.
    if (value > 0x7fffffffLL) return false;
  }
  out = static_cast<int>(text[0] == '-' ? -value : value);
  return true;
}

// Takes up to eight hex digits after an optional "$" and leaves out untouched on failure. "$31"
// gives 49.
bool StrictHex(const std::string& text, int& out) {
  std::string t = text;
  if (!t.empty() && t[0] == '$') t.erase(0, 1);
  if (t.empty() || t.size() > 8) return false;
  long long value = 0;
  for (char c : t) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    value = value * 16 + d;
  }
  // The top bit is dropped so that the result is never negative: "FFFFFFFF" gives 0x7FFFFFFF.
  out = static_cast<int>(value & 0x7fffffff);
  return true;
}

// Keeps the low byte only, as two digits: 5 gives "05" and 0x131 gives "31".
std::string Hex2(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2X", value & 0xff);
  return buf;
}

std::string Bit(bool on) { return on ? "1" : "0"; }

// Reads field n of a line into the values: a missing field takes `missing`
// (when there is a value for a missing line), a field that is not a number
// keeps what is there.
class FieldReader {
 public:
  // Keeps a reference, so the field list must outlive the reader.
  explicit FieldReader(const std::vector<std::string>& f) : f_(f) {}
  bool Has(std::size_t n) const { return n < f_.size(); }
  // Does no range check; call Has(n) first.
  const std::string& Text(std::size_t n) const { return f_[n]; }
  void Int(std::size_t n, int& value, const int* missing) const {
    if (!Has(n)) {
      if (missing) value = *missing;
      return;
    }
    // The result can be ignored because a failed parse leaves value as it was.
    StrictInt(f_[n], value);
  }
  void IntKept(std::size_t n, int& value) const { Int(n, value, nullptr); }
  void IntOr(std::size_t n, int& value, int missing) const { Int(n, value, &missing); }
  void HexOr(std::size_t n, int& value, int missing) const {
    if (!Has(n)) {
      value = missing;
      return;
    }
    StrictHex(f_[n], value);
  }
  // Any number but 0 reads as true. The current value goes in as 0 or 1, so a missing or
  // unreadable field brings it back unchanged.
  void BoolKept(std::size_t n, bool& value) const {
    int v = value ? 1 : 0;
    IntKept(n, v);
    value = v != 0;
  }
  void BoolOr(std::size_t n, bool& value, bool missing) const {
    int v = value ? 1 : 0;
    IntOr(n, v, missing ? 1 : 0);
    value = v != 0;
  }
  void TextOr(std::size_t n, std::string& value, const std::string& missing) const {
    // A field that is present but empty gives an empty text; the fallback is only for a line that
    // is too short.
    value = Has(n) ? f_[n] : missing;
  }

 private:
  const std::vector<std::string>& f_;
};

std::string WithBackslashes(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

}  // namespace

std::string SlashDate(QDate date) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.4d/%.2d/%.2d", date.year(), date.month(), date.day());
  return buf;
}

std::string StoredTestPath(const std::string& testsFolder, const std::string& path) {
  if (path.empty() || testsFolder.empty()) return {};
  if (!IsPathInFolder(testsFolder, path, false)) return {};
  // Both paths are made absolute so that cutting off the folder's length leaves just the rest.
  // With folder "/d/t" and path "/d/t/eng/a.txt" the rest is "/eng/a.txt", stored as "eng\a.txt".
  const QString folder = QFileInfo(QString::fromStdString(testsFolder)).absoluteFilePath();
  const QString full = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
  QString rel = full.mid(folder.size());
  while (rel.startsWith('/')) rel.remove(0, 1);
  // A test directly in the tests folder is stored as the empty field.
  if (!rel.contains('/')) return {};
  return WithBackslashes(rel.toStdString());
}

std::string LoadedTestPath(const std::string& testsFolder, const std::string& stored) {
  // An empty field gives the folder itself, so a test stored as empty does not come back as its
  // own path.
  if (stored.empty()) return testsFolder;
  std::string rel = stored;
  for (char& c : rel)
    if (c == '\\') c = '/';
  while (!rel.empty() && rel[0] == '/') rel.erase(0, 1);
  return testsFolder + "/" + rel;
}

// The order of this list is the file format. Unused positions hold empty texts, so that later
// fields keep their numbers.
std::vector<std::string> FirstFileFields(const std::string& name, const OperationStateValues& v,
                                         const std::string& testsFolder) {
  char filter[16];
  // Two digits each for year, class and row: 5, 2 and 13 give "050213". The remainder by 100 keeps
  // a larger number from shifting the digits after it.
  std::snprintf(filter, sizeof filter, "%.2d%.2d%.2d", v.ResultFilterYear % 100, v.ResultFilterClass % 100,
                v.ResultFilterRow % 100);
  // One bit for each box: NumLock and MaterialCheck on with PicLock off give 1 + 4 = 5.
  const int checks = (v.NumLock ? 1 : 0) | (v.PicLock ? 2 : 0) | (v.MaterialCheck ? 4 : 0);
  std::vector<std::string> f = {
      name,
      "ver2",
      v.Volume >= 0 ? std::to_string(v.Volume) : std::string(),
      Bit(v.MasterMute),
      "",
      std::to_string(checks),
      std::to_string(v.EditorHighlightBits),
      filter,
      "",
      std::to_string(v.EditorInputBits),
      v.AnswerSplitSymbols,
      v.AnswerHalfWidthChars,
      "",
      StoredTestPath(testsFolder, v.LastTestPath),
      v.BgmPath,
      Bit(v.BgmRandom),
      Bit(v.BgmOn),
      "",
      Hex2(v.MaterialManagerBits),
      "",
      TrimWideSpaces(v.MainTalkFileText),
      Bit(v.MainTalk.answerColour),
      Bit(v.MainTalk.shown),
      std::to_string(v.MainTalk.lines),
      std::to_string(v.MainTalk.speed),
      std::to_string(v.MainTalk.fontSize),
      std::to_string(v.MainTalk.maxWidth),
      Bit(v.MainTalk.insideFrame),
      TrimWideSpaces(v.MascotTalkFileText),
      Bit(v.MascotTalk.answerColour),
      std::to_string(v.MascotTalk.frequency),
      std::to_string(v.MascotTalk.lines),
      std::to_string(v.MascotTalk.displaySeconds),
      std::to_string(v.MascotTalk.fontSize),
      std::to_string(v.MascotTalk.maxWidth),
      v.WidthKeepChars,
      std::to_string(v.WidthConvertBits),
      v.ReservedText,
      Hex2(v.ReservedBits),
      v.TeamPictureOwn,
      v.TeamPictureOther,
      std::to_string(v.GameHubBits),
  };
  // The watch list varies in length, so it must come last: the loader takes everything from field
  // 42 on as its entries. A new fixed field before it needs kOperationStateFixedFields raised too.
  f.insert(f.end(), v.WatchList.begin(), v.WatchList.end());
  return f;
}

std::vector<std::string> SecondFileFields(const std::string& name, const OperationStateValues& v,
                                          QDate today) {
  // The date in field 2 tells the loader whether the duel count is still that of the current day.
  return {name, "ver2", SlashDate(today), std::to_string(v.DuelsToday), v.LastSentItemCounts, ""};
}

namespace {

std::string FirstField(const std::string& line) {
  const auto f = SplitCommaText(line);
  return f.empty() ? std::string() : f[0];
}
}  // namespace

// Only the first matching line is replaced, and FindPlayerLine also returns the first match, so
// the line saved is the line loaded. The text is rebuilt with CRLF after every line.
std::string ReplaceOrAppendLine(const std::string& text, const std::string& name, const std::string& line) {
  std::vector<std::string> lines = Lines(text);
  bool replaced = false;
  for (auto& l : lines)
    if (FirstField(l) == name) {
      l = line;
      replaced = true;
      break;
    }
  if (!replaced) lines.push_back(line);
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

std::vector<std::string> FindPlayerLine(const std::string& text, const std::string& name, bool& found) {
  found = false;
  for (const auto& l : Lines(text)) {
    auto f = SplitCommaText(l);
    if (!f.empty() && f[0] == name) {
      found = true;
      return f;
    }
  }
  return {};
}

namespace {
// One read-modify-write of a state file under the lock stack. An automatic
// write: when another PC holds the file beyond the wait, the line is kept
// and written later (it replaces the player's line, so the last save wins).
enum class LineWrite { Written, PushFailed };
LineWrite WriteLine(const std::string& path, const std::string& name, const std::string& line) {
  // The callback holds copies of name and line, because a kept write may run it after this
  // function has returned. Kept therefore counts as written for the caller.
  switch (UpdateLockedCryptOrKeep(path, [name, line](std::string& text) {
    text = ReplaceOrAppendLine(text, name, line);
    return true;
  })) {
    case AutoWrite::Written:
    case AutoWrite::Kept:
      return LineWrite::Written;
    case AutoWrite::Failed:
      break;
  }
  return LineWrite::PushFailed;
}
}  // namespace

bool SaveOperationState(const OperationStateContext& ctx, const OperationStateValues& v,
                        const std::string& name) {
  // The blank player's state is saved only on the server or in teacher edit mode; otherwise false
  // is returned with both files untouched.
  if (!ctx.serverFlag && !ctx.teacherEditMode && name == kBlankPlayerName) return false;
  bool ok = true;
  if (ctx.replayOperation) {
    const auto written =
        WriteLine(ctx.FirstFile(), name, MakeCommaText(FirstFileFields(name, v, ctx.testsFolder)));
    // A failure here skips the second file.
    if (written == LineWrite::PushFailed) return false;
    ok = written == LineWrite::Written;
  }
  // Written even when replayOperation is off, so the day's duel count is saved whatever that
  // option says.
  ok = WriteLine(ctx.SecondFile(), name, MakeCommaText(SecondFileFields(name, v, ctx.today))) ==
           LineWrite::Written &&
       ok;
  return ok;
}

void ApplyFirstFileFields(const std::vector<std::string>& fields, OperationStateValues& v,
                          const std::string& testsFolder) {
  const FieldReader r(fields);
  // Starts from the current bits, so a field that is not a number leaves all three boxes as they
  // are; a missing one clears them.
  int checks = (v.NumLock ? 1 : 0) | (v.PicLock ? 2 : 0) | (v.MaterialCheck ? 4 : 0);
  r.IntOr(5, checks, 0);
  v.NumLock = (checks & 1) != 0;
  v.PicLock = (checks & 2) != 0;
  v.MaterialCheck = (checks & 4) != 0;
  r.IntOr(6, v.EditorHighlightBits, 15);
  if (!r.Has(7)) {
    v.ResultFilterYear = v.ResultFilterClass = v.ResultFilterRow = 0;
  } else {
    const std::string& t = r.Text(7);
    int* parts[] = {&v.ResultFilterYear, &v.ResultFilterClass, &v.ResultFilterRow};
    for (std::size_t i = 0; i < 3; ++i) {
      // Each part needs its own two characters: "0502" gives year 5, class 2 and row 0. A pair
      // that is not a number keeps that part's current value.
      if (t.size() < i * 2 + 2)
        *parts[i] = 0;
      else
        StrictInt(t.substr(i * 2, 2), *parts[i]);
    }
  }
  r.IntOr(9, v.EditorInputBits, 61);
  r.TextOr(10, v.AnswerSplitSymbols, " ,.!?\":");
  r.TextOr(11, v.AnswerHalfWidthChars, "，、；");
  // A missing field means no last test, while a present but empty one gives the tests folder.
  v.LastTestPath = r.Has(13) ? LoadedTestPath(testsFolder, r.Text(13)) : std::string();
  r.BoolOr(15, v.BgmRandom, false);
  r.BoolOr(16, v.BgmOn, false);
  r.HexOr(18, v.MaterialManagerBits, 0x31);
  r.TextOr(20, v.MainTalkFileText, "");
  v.MainTalkFileText = TrimWideSpaces(v.MainTalkFileText);
  // The balloon settings have no fallback value: a line too short to hold them leaves what v
  // already has.
  r.BoolKept(21, v.MainTalk.answerColour);
  r.BoolKept(22, v.MainTalk.shown);
  r.IntKept(23, v.MainTalk.lines);
  r.IntKept(24, v.MainTalk.speed);
  r.IntKept(25, v.MainTalk.fontSize);
  r.IntKept(26, v.MainTalk.maxWidth);
  r.BoolKept(27, v.MainTalk.insideFrame);
  r.TextOr(28, v.MascotTalkFileText, "");
  v.MascotTalkFileText = TrimWideSpaces(v.MascotTalkFileText);
  r.BoolKept(29, v.MascotTalk.answerColour);
  r.IntKept(30, v.MascotTalk.frequency);
  r.IntKept(31, v.MascotTalk.lines);
  r.IntKept(32, v.MascotTalk.displaySeconds);
  r.IntKept(33, v.MascotTalk.fontSize);
  r.IntKept(34, v.MascotTalk.maxWidth);
  r.TextOr(35, v.WidthKeepChars, "");
  r.IntOr(36, v.WidthConvertBits, 15);
  r.TextOr(37, v.ReservedText, "");
  r.HexOr(38, v.ReservedBits, 0x05);
  r.TextOr(39, v.TeamPictureOwn, "サンプル選手画像11.bmp");
  r.TextOr(40, v.TeamPictureOther, "サンプル選手画像12.bmp");
  r.IntOr(41, v.GameHubBits, 0);
  // Cleared first because the entries are appended; a line without entries thus leaves an empty
  // list, not the previous player's.
  v.WatchList.clear();
  for (std::size_t i = kOperationStateFixedFields; i < fields.size(); ++i) v.WatchList.push_back(fields[i]);
}

void ApplyMissingFirstLine(OperationStateValues& v, const std::string& bgmStandardFolder) {
  // The watch list is not part of a missing line: the loader decides on it.
  std::vector<std::string> watch = std::move(v.WatchList);
  // With no fields at all, every value read with a fallback takes it, and the balloon settings
  // stay. Volume and master mute are not touched here. The call also empties the watch list, hence
  // the move around it.
  ApplyFirstFileFields({}, v, {});
  v.WatchList = std::move(watch);
  v.LastTestPath.clear();
  v.BgmPath = bgmStandardFolder;
}

void ApplySecondFileFields(const std::vector<std::string>& fields, bool found, OperationStateValues& v,
                           QDate today) {
  // A line without the "ver2" mark is treated like no line, so its fields are never read by
  // position.
  if (!found || fields.size() < 2 || fields[1] != "ver2") {
    v.DuelsToday = 0;
    v.LastSentItemCounts.clear();
    return;
  }
  const FieldReader r(fields);
  int duels = 0;
  r.IntOr(3, duels, 0);
  // A line saved yesterday with 7 duels gives 0 today. The item counts below are taken whatever
  // the date.
  v.DuelsToday = (r.Has(2) && r.Text(2) == SlashDate(today)) ? duels : 0;
  r.TextOr(4, v.LastSentItemCounts, "");
}

void LoadOperationState(const OperationStateContext& ctx, OperationStateValues& v, const std::string& name,
                        const OperationStateHooks& hooks) {
  bool found = false;
  std::vector<std::string> fields;
  // A file that does not exist leaves found false and leads to the same branch as a player without
  // a line.
  if (QFileInfo::exists(QString::fromStdString(ctx.FirstFile())))
    fields = FindPlayerLine(ReadCryptFile(ctx.FirstFile()), name, found);

  const bool talkWindow = hooks.talkWindowExists && hooks.talkWindowExists();
  // The standard file is used unless the talk window exists and can resolve the text.
  const auto resolveTalk = [&](const std::string& edit, bool mascot) {
    if (talkWindow && hooks.resolveTalkFile) return hooks.resolveTalkFile(edit, mascot);
    return mascot ? hooks.talkStandardMascot : hooks.talkStandardMain;
  };

  // With replayOperation off, a stored line is ignored and the values of a missing line apply.
  if (found && ctx.replayOperation) {
    const FieldReader r(fields);
    // Only a stored number is a volume: an empty field came from a PC
    // that knew none, and sets nothing here.
    int volume = -1;
    const bool storedVolume = r.Has(2) && StrictInt(r.Text(2), volume) && volume >= 0;
    if (storedVolume) v.Volume = volume;
    r.BoolKept(3, v.MasterMute);
    if (hooks.applyVolume && storedVolume) hooks.applyVolume(v.Volume);
    // Handed on only when the line has the field, so a shorter line leaves the mixer's mute alone.
    if (hooks.applyMasterMute && r.Has(3)) hooks.applyMasterMute(v.MasterMute);
    ApplyFirstFileFields(fields, v, ctx.testsFolder);
    if (hooks.applyCheckBoxes) hooks.applyCheckBoxes(v.NumLock, v.PicLock);
    if (!hooks.creating && hooks.markEditorSetUp) hooks.markEditorSetUp();
    v.BgmPath = r.Has(14) ? r.Text(14) : ctx.bgmStandardFolder;
    // The old BGM is stopped before the box is set, because ticking the box starts playing. The
    // new path is already in place by then.
    if (hooks.stopBgm) hooks.stopBgm();
    if (hooks.applyBgmBox) hooks.applyBgmBox(v.BgmOn);
    if (!talkWindow) {
      // The talk settings window is not made yet: the settings' standard files.
      v.MainTalkFile = hooks.talkStandardMain;
      v.MascotTalkFile = hooks.talkStandardMascot;
    } else {
      v.MainTalkFile = resolveTalk(v.MainTalkFileText, false);
      v.MascotTalkFile = resolveTalk(v.MascotTalkFileText, true);
    }
    if (hooks.watchListWindowExists && hooks.watchListWindowExists()) {
      if (hooks.setWatchList) hooks.setWatchList(v.WatchList);
      v.PendingWatchListSet = false;
    } else {
      // Without the window the entries wait here. The flag is needed because an empty list can
      // also be waiting, and must still replace the old one.
      v.PendingWatchList = v.WatchList;
      v.PendingWatchListSet = true;
    }
  } else {
    ApplyMissingFirstLine(v, ctx.bgmStandardFolder);
    if (hooks.applyCheckBoxes) hooks.applyCheckBoxes(false, false);
    if (!hooks.creating && hooks.markEditorSetUp) hooks.markEditorSetUp();
    if (hooks.applyBgmBox) hooks.applyBgmBox(false);
    if (talkWindow) {
      v.MainTalkFileText.clear();
      v.MascotTalkFileText.clear();
    }
    v.MainTalkFile = resolveTalk({}, false);
    v.MascotTalkFile = resolveTalk({}, true);
    // With no player chosen, the watch list stays as it was before the load.
    if (hooks.playerChosen) {
      v.WatchList.clear();
      if (hooks.watchListWindowExists && hooks.watchListWindowExists()) {
        if (hooks.setWatchList) hooks.setWatchList({});
      } else {
        v.PendingWatchList.clear();
        v.PendingWatchListSet = true;
      }
    }
  }

  // The test selection starts from the open test when it is a test of the
  // tests folder.
  if (hooks.setSelectedTest) {
    const QString open = QString::fromStdString(hooks.openTestPath);
    const bool inFolder = !hooks.openTestPath.empty() && open.endsWith(".txt", Qt::CaseInsensitive) &&
                          IsPathInFolder(ctx.testsFolder, hooks.openTestPath, false);
    // An empty path is passed on rather than skipping the call, so an earlier selection does not
    // remain.
    hooks.setSelectedTest(inFolder ? hooks.openTestPath : std::string());
  }

  // The second file is read whenever it exists, so that one player's day
  // never passes to the next.
  bool found2 = false;
  std::vector<std::string> fields2;
  if (QFileInfo::exists(QString::fromStdString(ctx.SecondFile())))
    fields2 = FindPlayerLine(ReadCryptFile(ctx.SecondFile()), name, found2);
  // Runs even when no line was found, which resets the duel count and the item counts.
  ApplySecondFileFields(fields2, found2, v, ctx.today);

  if (hooks.loadPrintSettings) hooks.loadPrintSettings(name);
  if (hooks.repaint) hooks.repaint();
}

}  // namespace pm
