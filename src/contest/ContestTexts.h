#pragma once
// The contest's fixed texts and the small rules around its requests: the
// HTTP status table, the reply split, the script of a send kind, the kind
// words, the items summary, the queue's time stamps and the log lines'
// descriptions. No window and no file here, so every rule can be checked on
// its own.
#include <QDate>
#include <QDateTime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

inline constexpr const char* kContestSending = "データを送信中";
inline constexpr const char* kContestPleaseWait = "しばらくお待ち下さい。";
inline constexpr const char* kTreasureRecordCode = "TRESURE";
inline constexpr const char* kItemsRecordCode = "FRUIT";
inline constexpr const char* kStartRecordWord = "sushi";

// The status code with its reason phrase, TAB, an explanation; an unknown
// code gives the code, " (Unused)", TAB, "未使用。".
std::string HttpStatusText(int code);

// One answer of a contest script, read from the reply data (UTF-8).
struct ContestReply {
  std::string resultCode;                    // field 0 without its first "DADIDEDI"
  std::string message1, message2, message3;  // fields 1-3, "\n" (either case) as CR LF
  std::string data;                          // fields 4 on, TABs kept, every "DADIDEDIEND" (any case) removed
};
ContestReply SplitContestReply(std::string_view replyData);

// The text of a record before its first ",", and between its first and a
// second ",".
std::string RecordHead(std::string_view record);
std::string RecordTag(std::string_view record);
bool IsStartRecord(std::string_view record);

// The script path ("/room3/...") a send kind posts to; nullopt for a kind
// outside the table (nothing is sent).
std::optional<std::string> ContestScriptPath(int kind, std::string_view extra);

// The kind word of a record ("monja", "nikuudon", "yakisoba", "takoyaki",
// or "sushi" for a start record); empty for a kind that has none.
std::string ContestKindWord(int kind, std::string_view record);

// The detail of an items line from the eight 4-digit counts at the start of
// the record text.
std::string ItemsSummary(std::string_view record);

// "yy/mm/dd hh:nnAM/PM" with a 12-hour clock, whatever the locale.
std::string FormatContestTime(const QDateTime& time);
// The date of a queue line's time field (the text up to its first blank,
// "yy/mm/dd" read as 20yy); nullopt when it is no date.
std::optional<QDate> ParseContestDate(std::string_view timeField);

// The game names of the log by game kind (the games' own names; empty for a
// kind not listed).
std::string ContestGameName(int gameKind);
// The description of a log line of kind 4 or 5 for the sender's extra text.
std::string ContestLogDescription(int kind, std::string_view extra);

// The lines of a queue or log file: a line break inside a quoted field (a
// service message of several lines) belongs to its line.
std::vector<std::string> SplitQueueLines(std::string_view fileText);

// The queue update: lines older than 30 days (before the present moment minus
// 30 days, the date counting from 0:00) go, the last line with the same
// record code gets fields 3-7 of `line`, or `line` is appended. A line whose
// time is no date is kept and never counts as expired. Lines are comma text,
// the result ends every line with CR LF.
std::string UpdateQueueText(std::string_view fileText, const std::vector<std::string>& line,
                            const QDateTime& now);

}  // namespace pm
