/*
 * Checks the values of the settings pages before they are confirmed and builds the texts of the
 * confirmation. CheckSettingsPages runs its checks in a fixed order and, apart from a missing
 * folder on a client, returns at the first failure, so the order decides which message the user
 * sees. File inputs come from one table, with FileOf finding the path and IsFile and RightKind
 * judging it; lists and map data go through CheckCommaList and CheckMapFileData. The run can also
 * change a value in the caller's PageValues.
 */
#include "settings/window/SettingsConfirm.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "settings/IniText.h"
#include "settings/window/SettingsWindowText.h"

namespace pm {
namespace {

std::string Place(const char* page, const char* caption) {
  return std::string("［") + page + "］ページの［" + caption + "］";
}

// The error_code overload turns a failed lookup, such as a folder without access, into false
// instead of an exception.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::u8path(path), ec);
}
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(std::filesystem::u8path(path), ec);
}
// Looks at what follows the last dot, without regard to case: "face.old.JPG" matches ".jpg". Text
// without an extension becomes a lone "." and matches none of the listed ones.
bool HasExtension(const std::string& text, std::initializer_list<const char*> extensions) {
  const QString suffix = QStringLiteral(".") + QFileInfo(QString::fromStdString(text)).suffix();
  for (const char* e : extensions)
    if (suffix.compare(QString::fromUtf8(e), Qt::CaseInsensitive) == 0) return true;
  return false;
}
// A whole number as the class library converts it: decimal or "$" hex, no blanks.
std::optional<int> WholeNumber(std::string_view text) {
  // Blanks at either end are refused here, so a caller that allows them must trim first, as the
  // storm check does.
  if (text.empty() || text.front() == ' ' || text.back() == ' ') return std::nullopt;
  return ini::ParseInteger(text);
}

enum class Base { Pictures, Tests, Absolute, Maps };
// One row describes one input. The base tells which folder the text is relative to, and serverOnly
// and bannerColour tell when the row is skipped.
struct FileInput {
  const char* control;
  Base base;
  const char* page;
  const char* caption;
  std::initializer_list<const char*> extensions;
  bool serverOnly;
  const char* bannerColour;  // a banner with a colour is a text, not a file
};

// The order of the rows is the order of testing, and so settles which bad file is reported first.
const FileInput kFileInputs[] = {
    {"ed2_20", Base::Pictures, "メイン画面", "通常終了", {".bmp", ".jpg"}, false, "ed2_21"},
    {"ed2_22", Base::Pictures, "メイン画面", "自己記録更新", {".bmp", ".jpg"}, false, "ed2_23"},
    {"ed2_24", Base::Pictures, "メイン画面", "新記録達成", {".bmp", ".jpg"}, false, "ed2_25"},
    {"ed1_31", Base::Tests, "メイン画面", "標準ファイル：メイン", {".txt"}, false, nullptr},
    {"ed1_32", Base::Tests, "メイン画面", "vu", {".txt"}, false, nullptr},
    {"ed4",
     Base::Pictures,
     "メインキャラ",
     "２.メインキャラの画像ファイル",
     {".bmp", ".jpg"},
     false,
     nullptr},
    {"ed4_11", Base::Pictures, "休み時間", "２.アイテムの画像ファイル", {".bmp", ".jpg"}, false, nullptr},
    {"ed5_7", Base::Absolute, "編集モード", "５.テキストファイル表示用ツール", {".exe"}, true, nullptr},
    {"ed5_8", Base::Absolute, "編集モード", "６.画像ファイル表示用ツール", {".exe"}, true, nullptr},
    {"ed5_9", Base::Absolute, "編集モード", "７.音声ファイル表示用ツール", {".exe"}, true, nullptr},
    {"edMapFile", Base::Maps, "休み時間", "マップファイル", {".map"}, false, nullptr},
};

std::string FileOf(const FileInput& in, const std::string& text, const ConfirmContext& c) {
  switch (in.base) {
    case Base::Pictures:
      return JoinSettingsPath(c.picturesSoundsFolder, text);
    case Base::Tests:
      return JoinSettingsPath(c.testsFolder, text);
    case Base::Maps:
      return JoinSettingsPath(c.mapFilesFolder, text);
    case Base::Absolute:
      return text;
  }
  return text;
}

// Of the right kind: the extension, and for a tool program an executable
// regular file (".exe" means that on this platform).
bool RightKind(const FileInput& in, const std::string& text, const std::string& path) {
  // For tools the extension list of the row is not read; the file must exist and the user must be
  // allowed to run it.
  if (in.base == Base::Absolute) return IsFile(path) && ::access(path.c_str(), X_OK) == 0;
  return HasExtension(text, in.extensions);
}

}  // namespace

// Sets result to 1 for too few items, 2 for too many, 3 for a repeat and 4 for an item number
// outside 1 to 16. An item number that cannot be converted goes into notANumber and leaves result
// as it was, so callers must look at both.
CommaListResult CheckCommaList(std::string_view text, int least, int most, bool itemNumberTest,
                               bool repeatTest) {
  CommaListResult r;
  std::vector<std::string> items;
  // Empty items are dropped before counting: "3,5,,12,1,10,2" counts as six.
  for (std::string& item : SplitCommaText(text))
    if (!item.empty()) items.push_back(std::move(item));
  const int count = static_cast<int>(items.size());
  if (count < least) {
    r.result = 1;
    return r;
  }
  if (count > most) {
    r.result = 2;
    return r;
  }
  if (repeatTest) {
    std::set<std::string> seen;
    for (const auto& item : items) {
      // insert reports false for a text already in the set. The comparison is exact, so names that
      // differ in case count as different.
      if (!seen.insert(item).second) {
        r.result = 3;
        return r;
      }
    }
  }
  if (itemNumberTest) {
    // The list holds pairs of item number and amount, so the step of 2 tests the first of each
    // pair. In "3,5,12,1,10,2" these are 3, 12 and 10.
    for (std::size_t i = 0; i < items.size() && i < 6; i += 2) {
      auto n = WholeNumber(items[i]);
      if (!n) {
        r.notANumber = items[i];
        return r;
      }
      if (*n < 1 || *n > 16) {
        r.result = 4;
        return r;
      }
    }
  }
  return r;
}

bool CheckMapFileData(const std::string& path) {
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  if (!in) return false;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // The file is opened in binary mode, so the carriage return of a CRLF ending is still there
    // and is removed by hand.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  // Index 0 is the skipped line and 62 more are needed, so 63 lines are the least that pass.
  if (lines.size() <= 62) return false;
  for (std::size_t i = 1; i <= 62; ++i) {
    auto items = SplitCommaText(Cp932ToUtf8(lines[i]));
    if (items.empty()) return false;
    // The position is one quoted item "x,y"; unquoted, the comma splits it.
    const std::string& pos = items.front();
    // An item 120,45 from a quoted field splits into 120 and 45. Without the quotes the first item
    // would be just 120, no comma is found, and the file fails.
    const auto comma = pos.find(',');
    if (comma == std::string::npos) return false;
    if (!ini::ParseInteger(ini::Trim(pos.substr(0, comma))) ||
        !ini::ParseInteger(ini::Trim(pos.substr(comma + 1))))
      return false;
  }
  return true;
}

// An empty result means that there is nothing to report. In a finding the first flag is true when
// it ends the check, and the second when the message is about a failed conversion of a number or
// date.
std::vector<ConfirmFinding> CheckSettingsPages(PageValues& values, const ConfirmContext& c) {
  std::vector<ConfirmFinding> out;
  auto stop = [&](std::string message) {
    out.push_back({std::move(message), true, false});
    return out;
  };
  // An empty input is not tested, nor is a tool path on a client. A banner input whose colour is
  // filled in holds text, so it is not looked up as a file.
  auto applies = [&](const FileInput& in) {
    if (Get(values, in.control).empty()) return false;
    if (in.serverOnly && !c.server) return false;
    if (in.bannerColour && !Get(values, in.bannerColour).empty()) return false;
    return true;
  };
  // 1. Files that must exist; 2. of the right kind.
  for (const FileInput& in : kFileInputs) {
    if (!applies(in)) continue;
    const std::string text = Get(values, in.control);
    if (!IsFile(FileOf(in, text, c)))
      return stop(Place(in.page, in.caption) + "で指定したファイルは存在しません。");
  }
  // A second pass, so that a missing file anywhere in the table is reported before a wrong kind:
  // with a bad extension in ed2_20 and a missing file in ed4, the message is about ed4.
  for (const FileInput& in : kFileInputs) {
    if (!applies(in)) continue;
    const std::string text = Get(values, in.control);
    if (!RightKind(in, text, FileOf(in, text, c)))
      return stop(Place(in.page, in.caption) + "で指定したファイルは使用できないファイルです。");
  }
  // 3. Folders that must exist: on a client only a notice.
  struct FolderInput {
    const char* control;
    bool underTests;
    const char* page;
    const char* caption;
  };
  for (const FolderInput& in : {FolderInput{"ed1_30", true, "メイン画面", "参照可能フォルダ"},
                                FolderInput{"ed1_9", false, "その他", "標準フォルダ"}}) {
    const std::string text = Get(values, in.control);
    // A text with a suffix, such as "geo.txt", is taken as a file name and left out of the folder
    // test.
    if (text.empty() || !QFileInfo(QString::fromStdString(text)).suffix().isEmpty()) continue;
    const std::string folder = in.underTests ? JoinSettingsPath(c.testsFolder, text) : text;
    if (IsFolder(folder)) continue;
    // On a server this ends the check. On a client the finding is kept as a notice, the second
    // folder is no longer tested, and the later checks still run.
    out.push_back({Place(in.page, in.caption) + "で指定したフォルダは存在しません。", c.server, false});
    if (c.server) return out;
    break;
  }
  // 4. Map data.
  const std::string map = Get(values, "edMapFile");
  // The file pass has already found this file to exist, so a failure here points to its contents.
  if (!map.empty() && !CheckMapFileData(JoinSettingsPath(c.mapFilesFolder, map)))
    return stop(std::string("［休み時間］ページの［") + "マップファイル" + "］で\r\n" +
                "指定したファイルの，旅行地の位置データが不足しています。");
  // 5. Moving storms.
  const auto stormMax = WholeNumber(ini::Trim(Get(values, "ed4_42")));
  if (!stormMax || *stormMax == -1)
    return stop(std::string("［休み時間］ページの［") + "移動性磁気嵐の個数" + "］の\r\n" +
                "最大個数が不正な入力値です。");
  // A maximum of 0 also sets ed4_41 to 0. This is written to the caller's values at once and stays
  // even if a later check fails.
  if (*stormMax == 0) values["ed4_41"] = "0";
  // 6. Radar extension conditions.
  struct Radar {
    const char* control;
    const char* name;
    const char* countLine;
  };
  const char* const count = "3条件（\"アイテム番号,必要個数\"で1条件×3）にして下さい。";
  const char* const count3 = "3条件（\"アイテム番号,必要個数\"で1条件×3））にして下さい。";
  for (const Radar& r : {Radar{"ed4_50", "時短", count}, Radar{"ed4_51", "３軸", count3},
                         Radar{"ed4_52", "距離", count}, Radar{"ed4_53", "広範囲", count}}) {
    // Exactly six items, that is three pairs. The repeat test is off because equal amounts are
    // normal, as in "1,5,2,5,3,5".
    const CommaListResult res = CheckCommaList(Get(values, r.control), 6, 6, true, false);
    if (res.notANumber) {
      out.push_back({IntegerConversionMessage(*res.notANumber), true, true});
      return out;
    }
    const std::string head =
        std::string("［休み時間］ページの［") + "レーダー拡張条件：" + "］-［" + r.name + "］の";
    if (res.result == 1 || res.result == 2) return stop(head + "内容を，\r\n" + r.countLine);
    if (res.result == 4)
      return stop(head + "アイテム番号を，\r\n" + "1～9（アイテム1～9番に相当）\r\n" +
                  "10（最終アイテムに相当）\r\n" + "11～16（ストレート5～10に相当）\r\n" +
                  "のいずれかの値にして下さい。");
  }
  // 7. Computer players (not while taking part in the contest).
  if (Get(values, "cbZenkoku") != "1") {
    // At least seven names, all different. The item number test is off since these are plain
    // names.
    const CommaListResult res = CheckCommaList(Get(values, "ed4_16"), 7, 999, false, true);
    const std::string head = std::string("［休み時間］ページの［") + "３.自動プレイヤー名" + "］を，\r\n";
    if (res.result == 1) return stop(head + "7人以上にして下さい。 (トーナメント戦の都合上)");
    if (res.result == 3) return stop(head + "すべてちがう名前にして下さい。");
  }
  // 8. League season end.
  if (Get(values, "cbLimitP") != "1") {
    const std::string text = Get(values, "edP_1");
    // Takes dates like 2030/4/1. A day that is not in the calendar, like 2030/2/30, gives an
    // invalid date and the conversion message, which quotes the text as it was typed.
    const QDate end = QDate::fromString(QString::fromStdString(ini::Trim(text)), QStringLiteral("yyyy/M/d"));
    if (!end.isValid()) {
      out.push_back({DateConversionMessage(text), true, true});
      return out;
    }
    // A season that ends today still passes.
    if (end < c.today)
      return stop(std::string("［休み時間］ページの［") + "シーズン終了日：" +
                  "］が，現在よりも前の日付になっています。");
  }
  return out;
}

const char* const kContestOffQuestion =
    "全国大会に参加しない場合，テストのアップロードや評価などもできなくなります。\r\nいいですか。\r\n\r\n"
    "※今後，再び ”参加する” にしたときは，現在の全国大会の記録が再現されます。";

// Gives the bare question when the current file is the standard one. Otherwise it adds the file
// name without its folder and one of two warnings, chosen by changeToNow. The paths are compared
// as text without regard to case, so two spellings of one path count as different files.
std::string ConfirmationText(const std::string& currentFile, const std::string& standardFile,
                             bool changeToNow, const std::string& loadNowCaption) {
  std::string text = "環境設定を確定します。いいですか。";
  if (QString::fromStdString(currentFile)
          .compare(QString::fromStdString(standardFile), Qt::CaseInsensitive) != 0) {
    text += "\r\n\r\n【環境設定ファイル】 " +
            QFileInfo(QString::fromStdString(currentFile)).fileName().toStdString() + "\r\n\r\n";
    if (changeToNow)
      text +=
          "※標準環境設定が変更されようとしています。\r\n確定すると，元の標準環境設定に戻すことはできません。";
    else
      text += "※確定後，標準の環境設定に戻すときは，［" + loadNowCaption + "］を実行して下さい。";
  }
  return text;
}

// Pairs each check box with the files it stands for and deletes nothing itself. The names carry no
// folder, so the caller has to add it.
std::vector<std::pair<std::string, std::vector<std::string>>> RestTimeDeletions() {
  return {{"cbDeleteFru", {"アイテム_積算.txt", "アイテム.txt"}},
          {"cbDeleteTmKako", {"トーナメント_過去.txt"}},
          {"cbDeleteLg", {"リーグ戦.txt"}},
          {"cbDeleteLgKako", {"リーグ戦_過去.txt"}},
          {"cbDeleteTre", {"宝探し.txt"}},
          {"cbDeleteTreKako", {"宝探し_過去.txt"}}};
}

}  // namespace pm
