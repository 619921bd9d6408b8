/*
 * Turns the contest's raw strings into values and readable text, and back into queue files. A
 * script's reply is cut at its TABs into result code, messages and data, while a record's head and
 * tag decide which script it goes to and how the log describes it. Queue text is first split into
 * lines with regard to quotes, then into comma fields, and UpdateQueueText drops old lines and
 * stores a new state before joining them again. The functions keep no changing state between
 * calls, and short or malformed fields mostly become zero, an empty string or nullopt.
 */
#include "contest/ContestTexts.h"

#include <QTime>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "foundation/text/Fields.h"
#include "games/GameKinds.h"

namespace pm {
namespace {

// Case-blind search of an ASCII needle in a UTF-8 text (the needles are the
// protocol's ASCII markers, so byte-wise folding is safe).
std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from = 0) {
  // An empty needle counts as not found. ReplaceNoCase depends on this, because a hit of length
  // zero would never move its position forward.
  if (needle.empty() || text.size() < needle.size()) return std::string_view::npos;
  for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
    bool same = true;
    for (std::size_t j = 0; j < needle.size() && same; ++j)
      same = std::tolower(static_cast<unsigned char>(text[i + j])) ==
             std::tolower(static_cast<unsigned char>(needle[j]));
    if (same) return i;
  }
  return std::string_view::npos;
}

// The search resumes behind the hit in the source text, so the inserted text is not searched again
// and a replacement that contains the needle cannot loop.
std::string ReplaceNoCase(std::string_view text, std::string_view needle, std::string_view with) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t hit; (hit = FindNoCase(text, needle, at)) != std::string_view::npos;) {
    out.append(text.substr(at, hit - at)).append(with);
    at = hit + needle.size();
  }
  out.append(text.substr(at));
  return out;
}

// Empty fields are kept, since their position carries the meaning: "a", TAB, TAB, "b" gives three
// fields, and an empty text gives one empty field.
std::vector<std::string> SplitTabs(std::string_view text) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (;;) {
    const std::size_t tab = text.find('\t', at);
    fields.emplace_back(text.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
    if (tab == std::string_view::npos) break;
    at = tab + 1;
  }
  return fields;
}

// Reads at most count digits and stops at the first other character or at the end of the text.
// "12a4" read from 0 with count 4 gives 12; a position past the end gives 0, which callers cannot
// tell from a real zero.
int DigitsAt(std::string_view text, std::size_t pos, std::size_t count) {
  int value = 0;
  for (std::size_t i = pos; i < pos + count && i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return value;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::string HttpStatusText(int code) {
  // The table is built once, on the first call, and shared by later calls.
  static const std::map<int, std::pair<const char*, const char*>> kRows = {
      {100, {"100 Continue", "処理を継続しています。続きのリクエストを送信してください。"}},
      {101, {"101 Switching Protocols Upgrade", "ヘッダで指定したプロトコルに変更して再要求してください。"}},
      {200, {"200 OK", "成功しました。"}},
      {201, {"201 Created Location", "ヘッダで指定した場所に新しいコンテンツが作成されました。"}},
      {202, {"202 Accepted", "要求は受理されました。ただし処理は完了していません。"}},
      {203,
       {"203 Non-Authoritative Information",
        "応答ヘッダはオリジナルサーバーが返したものとは異なりますが、処理は成功です。"}},
      {204, {"204 No Content", "コンテンツはありませんが、処理は成功しました。"}},
      {205, {"205 Reset Content", "要求を受理したので、現在のコンテンツ（画面）を破棄してください。"}},
      {206, {"206 Partial Content", "コンテンツを一部のみ返却します。"}},
      {300, {"300 Multiple Choices", "コンテンツ入手方法について複数の選択肢があります。"}},
      {301, {"301 Moved Permanently Location", "ヘッダで指定された別の場所に移動しました。"}},
      {302, {"302 Found Location", "ヘッダで指定された別の場所に見つかりました。そちらを見てください。"}},
      {303, {"303 See Other Location", "ヘッダで指定された他の場所を見てください。"}},
      {304, {"304 Not Modified", "更新されていません。If-Modified-Since ヘッダを用いた場合に返却されます。"}},
      {305, {"305 Use Proxy Location", "ヘッダで指定したプロキシを使用してください。"}},
      {306, {"306 (Unused)", "未使用。"}},
      {307, {"307 Temporary Redirect", "別の場所に一時的に移動しています。"}},
      {400, {"400 Bad Request", "要求が不正です。"}},
      {401, {"401 Unauthorized", "認証されていません。"}},
      {402, {"402 Payment Required", "支払いが必要です。"}},
      {403, {"403 Forbidden", "アクセスが認められていません。"}},
      {404, {"404 Not Found", "サイトが見つかりません。"}},
      {405, {"405 Method Not Allowed", "指定したメソッドはサポートされていません。"}},
      {406, {"406 Not Acceptable", "許可されていません。"}},
      {407, {"407 Proxy Authentication Required", "プロキシ認証が必要です。"}},
      {408, {"408 Request Timeout", "リクエストがタイムアウトしました。"}},
      {409, {"409 Conflict", "リクエストがコンフリクト（衝突・矛盾）しました。"}},
      {410, {"410 Gone", "要求されたコンテンツは無くなってしまいました。"}},
      {411, {"411 Length Required Content-Length", "ヘッダを付加して要求してください。"}},
      {412, {"412 Precondition Failed", "If-... ヘッダで指定された条件に合致しませんでした。"}},
      {413, {"413 Request Entity Too Large", "要求されたエンティティが大きすぎます。"}},
      {414, {"414 Request-URI Too Long", "要求された URI が長すぎます。"}},
      {415, {"415 Unsupported Media Type", "サポートされていないメディアタイプです。"}},
      {416, {"416 Requested Range Not Satisfiable", "要求されたレンジが不正です。"}},
      {417, {"417 Expectation Failed Expect", "ヘッダで指定された拡張要求は失敗しました。"}},
      {500, {"500 Internal Server Error", "サーバーで予期しないエラーが発生しました。"}},
      {501, {"501 Not Implemented", "実装されていません。"}},
      {502, {"502 Bad Gateway", "ゲートウェイが不正です。"}},
      {503, {"503 Service Unavailable", "サービスは利用可能ではありません。"}},
      {504, {"504 Gateway Timeout", "ゲートウェイがタイムアウトしました。"}},
      {505, {"505 HTTP Version Not Supported", "このHTTPバージョンはサポートされていません。"}},
  };
  const auto row = kRows.find(code);
  if (row == kRows.end()) return std::to_string(code) + " (Unused)\t未使用。";
  return std::string(row->second.first) + "\t" + row->second.second;
}

ContestReply SplitContestReply(std::string_view replyData) {
  const std::vector<std::string> fields = SplitTabs(replyData);
  // A reply with too few fields yields empty messages instead of an access past the end.
  auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
  ContestReply reply;
  // The needle is the two characters backslash and n as sent by the service, not a line feed.
  reply.message1 = ReplaceNoCase(field(1), "\\n", "\r\n");
  reply.message2 = ReplaceNoCase(field(2), "\\n", "\r\n");
  reply.message3 = ReplaceNoCase(field(3), "\\n", "\r\n");
  // The data part: fields 4 on as they stand.
  std::size_t at = 0;
  // Moves behind the fourth TAB, so the data keeps its own TABs: in "0", "A", "B", "C", "x", "y"
  // joined by TABs the data is "x", TAB, "y". With fewer than four TABs the position becomes npos
  // and the data stays empty.
  for (int i = 0; i < 4 && at != std::string_view::npos; ++i) {
    at = replyData.find('\t', at);
    if (at != std::string_view::npos) ++at;
  }
  if (at != std::string_view::npos) reply.data = ReplaceNoCase(replyData.substr(at), "DADIDEDIEND", "");
  reply.resultCode = field(0);
  // This search respects case, unlike the removal of the end marker above; 8 is the marker's
  // length.
  if (const auto marker = reply.resultCode.find("DADIDEDI"); marker != std::string::npos)
    reply.resultCode.erase(marker, 8);
  return reply;
}

// Without a comma, find gives npos and the whole record is the head, so a bare "sushi" still
// counts as a start record.
std::string RecordHead(std::string_view record) { return std::string(record.substr(0, record.find(','))); }

// For "sushi,GAME,x" the tag is "GAME". A missing second comma lets the tag run to the end, and a
// missing first one makes it empty.
std::string RecordTag(std::string_view record) {
  const auto comma = record.find(',');
  if (comma == std::string_view::npos) return {};
  const std::string_view rest = record.substr(comma + 1);
  return std::string(rest.substr(0, rest.find(',')));
}

bool IsStartRecord(std::string_view record) { return RecordHead(record) == kStartRecordWord; }

std::optional<std::string> ContestScriptPath(int kind, std::string_view extra) {
  switch (kind) {
    case 0:
      return "/room3/checkyakinikuzencode.php";
    case 1:
      return "/room3/savemonjakiroku.php";
    case 2:
      return "/room3/savenikuudonkiroku.php";
    case 3:
    case 4:
    case 5:
      // The start of a game or an excavation goes to one common script for kinds 3 to 5; kinds 0
      // to 2 do not look at the extra text.
      if (IsStartRecord(extra)) return "/room3/startsushikiroku.php";
      return kind == 5 ? "/room3/savetakoyakikiroku.php" : "/room3/saveyakisobakiroku.php";
    default:
      return std::nullopt;
  }
}

std::string ContestKindWord(int kind, std::string_view record) {
  // The start word is tested before the kind, so a start record gives "sushi" even for a kind that
  // has no word of its own.
  if (IsStartRecord(record)) return kStartRecordWord;
  switch (kind) {
    case 1:
      return "monja";
    case 2:
      return "nikuudon";
    case 4:
      return "yakisoba";
    case 5:
      return "takoyaki";
    default:
      return {};
  }
}

std::string ItemsSummary(std::string_view record) {
  static constexpr const char* kNames[] = {"9番", "最終", "ｽﾄ5", "ｽﾄ6", "ｽﾄ7", "ｽﾄ8", "ｽﾄ9", "ｽﾄ10"};
  std::string summary;
  for (int i = 0; i < 8; ++i) {
    // Entry i occupies characters 4i to 4i + 3. A record beginning "00020001" gives "9番=2個，最終=1個";
    // zero counts and those beyond a short record are left out.
    const int count = DigitsAt(record, static_cast<std::size_t>(i) * 4, 4);
    if (count > 0) summary += std::string(kNames[i]) + "=" + std::to_string(count) + "個，";
  }
  static const std::string kComma = "，";
  // The full-width comma takes several bytes in UTF-8, so the trailing one is cut by its byte
  // length and not by one character.
  if (summary.ends_with(kComma)) summary.resize(summary.size() - kComma.size());
  return summary;
}

std::string FormatContestTime(const QDateTime& time) {
  const QDate d = time.date();
  const QTime t = time.time();
  // Hours 0 and 12 are both shown as 12: 00:05 becomes "12:05AM" and 13:30 becomes "01:30PM".
  int hour = t.hour() % 12;
  if (hour == 0) hour = 12;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%02d %02d:%02d%s", d.year() % 100, d.month(), d.day(), hour,
                t.minute(), t.hour() < 12 ? "AM" : "PM");
  return buffer;
}

std::optional<QDate> ParseContestDate(std::string_view timeField) {
  const std::string_view text = timeField.substr(0, timeField.find(' '));
  int parts[3] = {0, 0, 0};
  int index = 0, digits = 0;
  for (char c : text) {
    if (c == '/') {
      // Rejects an empty part, as in "24//07", and a third slash. The index is checked here,
      // before a digit can be stored through it.
      if (digits == 0 || ++index > 2) return std::nullopt;
      digits = 0;
    } else if (std::isdigit(static_cast<unsigned char>(c)) && digits < 4) {
      // At most four digits are taken per part, which keeps the index arithmetic and the int far
      // from overflow; a fifth digit ends in the rejection below.
      parts[index] = parts[index] * 10 + (c - '0');
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  if (index != 2 || digits == 0) return std::nullopt;
  // "24/05/07" becomes 7 May 2024, while a year written in full, such as 2024, is kept.
  const int year = parts[0] < 100 ? 2000 + parts[0] : parts[0];
  const QDate date(year, parts[1], parts[2]);
  // Refuses dates that have the right form but do not exist, such as 24/02/30.
  if (!date.isValid()) return std::nullopt;
  return date;
}

std::string ContestGameName(int gameKind) { return std::string(games::GameKindName(gameKind)); }

std::string ContestLogDescription(int kind, std::string_view extra) {
  char buffer[256];
  if (kind == 4) {
    const std::string tag = RecordTag(extra);
    // "GAME" + two hex digits of the kind + "_" + option + manual digit.
    const int gameKind = DigitsAt(tag, 4, 2);
    const int option = DigitsAt(tag, 7, 1);
    // A '0' in character 8 of the tag means manual; another character or a shorter tag is shown as
    // automatic.
    const char* way = tag.size() > 8 && tag[8] == '0' ? "手動" : "自動";
    const std::string name = ContestGameName(gameKind);
    if (IsStartRecord(extra)) {
      std::snprintf(buffer, sizeof buffer, "%s(設定=%d) 開始(%s)", name.c_str(), option, way);
    } else {
      // The first four characters are a hexadecimal number whose bit 0x2000 marks a win: "2001" is
      // shown as 勝ち, "0001" as 負け.
      const unsigned code =
          static_cast<unsigned>(std::strtoul(std::string(extra.substr(0, 4)).c_str(), nullptr, 16));
      std::snprintf(buffer, sizeof buffer, "%s(設定=%d) %s(%s)", name.c_str(), option,
                    (code & 0x2000u) ? "勝ち" : "負け", way);
    }
    return buffer;
  }
  if (kind == 5) {
    if (IsStartRecord(extra)) {
      const std::string tag = RecordTag(extra);
      std::snprintf(buffer, sizeof buffer, "旅行地%d番目 発掘開始", DigitsAt(tag, 7, 2));
      return buffer;
    }
    const int place = DigitsAt(extra, 7, 2);
    // "100" must be tested before the general leading '1', or the return home would be shown as an
    // arrival at place 0. For "030000102" the result is an arrival at place 2; "030000002" reports
    // 3 treasures found at place 2.
    if (extra.substr(6, 3) == "100")
      std::snprintf(buffer, sizeof buffer, "旅行地%d番目 帰国", place);
    else if (extra.size() > 6 && extra[6] == '1')
      std::snprintf(buffer, sizeof buffer, "旅行地%d番目 到着", place);
    else
      std::snprintf(buffer, sizeof buffer, "旅行地%d番目 宝物発見%d個", place, DigitsAt(extra, 0, 2));
    return buffer;
  }
  return {};
}

std::vector<std::string> SplitQueueLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  bool quoted = false;
  for (char c : text) {
    // The quotes stay in the line for the later comma split. A doubled quote inside a field
    // toggles twice and so leaves the state as it was.
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '\n' || c == '\r')) {
      // Skipping empty lines also makes the LF after a CR harmless, so CR LF does not produce a
      // second line.
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
      continue;
    }
    line += c;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::string UpdateQueueText(std::string_view fileText, const std::vector<std::string>& line,
                            const QDateTime& now) {
  std::vector<std::string> lines = SplitQueueLines(fileText);
  const QDateTime limit = now.addDays(-30);
  const std::string code = line.size() > 2 ? line[2] : std::string();
  bool updated = false;
  // Going from the end, an erase does not shift the lines still to be visited, and the first match
  // found is the last line with that code.
  for (std::size_t i = lines.size(); i-- > 0;) {
    std::vector<std::string> fields = SplitCommaText(lines[i]);
    const std::optional<QDate> date = ParseContestDate(fields.size() > 4 ? fields[4] : std::string());
    // At noon on 31 May the limit is noon on 1 May: a line dated 1 May goes and one dated 2 May
    // stays. The expiry test precedes the match, so an expired line is not revived but replaced by
    // an appended one.
    if (date && limit > QDateTime(*date, QTime(0, 0))) {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!updated && fields.size() > 2 && fields[2] == code) {
      // Short lines are filled up with empty fields so that fields 3 to 7 exist; longer lines keep
      // what they have beyond field 7.
      fields.resize(std::max<std::size_t>(fields.size(), 8));
      for (std::size_t f = 3; f < 8 && f < line.size(); ++f) fields[f] = line[f];
      lines[i] = MakeCommaText(fields);
      updated = true;
    }
  }
  if (!updated) lines.push_back(MakeCommaText(line));
  std::string text;
  for (const auto& one : lines) text += one + "\r\n";
  return text;
}

}  // namespace pm
