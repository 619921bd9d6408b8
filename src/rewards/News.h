#pragma once
// The news feed: every notable rest-time event of any player becomes one
// line of the shared news file "ニュース.txt" (text TAB stamp TAB kind,
// oldest first) and two lines of the mascot's talk file "ニュースせりふ.txt"
// (who, what). Both are plain CP932 files of the rest-time folder, updated
// as one read-append-trim-write under the store's lock, so that PCs adding
// events at one moment lose none.
#include <QDateTime>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "rewards/RestPoints.h"

namespace pm {

inline constexpr const char* kNewsFileName = "ニュース.txt";
inline constexpr const char* kNewsTalkFileName = "ニュースせりふ.txt";
inline constexpr int kNewsTalkMaxLines = 40;

// Kinds of news events.
enum NewsKind : int {
  NewsTalkOnly = 0,
  NewsTestRecord = 1,
  NewsRoulette = 2,
  NewsItem = 3,
  NewsTournament = 4,
  NewsLeague = 5,
  NewsTreasure = 6
};

// The default draw weights of items 1-9 and the final item, made cumulative
// from the rarest kind (entry j: the weights of kinds j..9).
std::array<int, 10> CumulativeItemWeights(const std::array<int, 10>& weights);
std::array<int, 10> DefaultItemWeights();

// What the news writer needs besides the player.
struct NewsSettings {
  int newsCount = 100;  // "ニュース表示数"; the file keeps max(this, 100) lines
  std::array<int, 10> itemWeights = DefaultItemWeights();  // cumulative
  QDateTime now;                                           // invalid: the clock
};

// One event. name none: the current player; group: a second label after
// the name. count and index matter for items (kind 3) only.
struct NewsEvent {
  int kind = 1;
  std::optional<std::string> name;
  int count = 0;
  int index = 0;
  std::string text;
  std::optional<std::string> group;
};

// Item kind j (0-9) is rare when ItemWeights[j] / ItemWeights[0] <= 0.001.
bool IsRareItem(const std::array<int, 10>& cumulativeWeights, int j);

// "mm/dd(曜)午前hh:mm" with the Japanese weekday and morning/afternoon words
// whatever the machine's locale, 12-hour clock, a leading "0" of month and
// of day each made a blank: " 6/ 5(水)午前09:05".
std::string FormatNewsStamp(const QDateTime& when);

// The event's text of a news line and the two talk lines.
std::string NewsText(const RestTimeState& s, const NewsSettings& cfg, const NewsEvent& e);
std::pair<std::string, std::string> NewsTalkLines(const RestTimeState& s, const NewsSettings& cfg,
                                                  const NewsEvent& e);

// Append the event to the news file / the talk file; false when the store
// failed (the event is then lost).
bool AddNews(const RestTimeState& s, const NewsSettings& cfg, const NewsEvent& e);
bool AddNewsTalk(const RestTimeState& s, const NewsSettings& cfg, const NewsEvent& e);

// The filter boxes of the news page in order, with the kind each one shows.
inline constexpr std::array<int, 6> kNewsBoxKinds = {1, 2, 3, 6, 4, 5};
extern const std::array<const char*, 6> kNewsBoxCaptions;

// The rows of the news page from the news file's text, newest first, for
// the checked boxes; firstLine gets the index of the first row naming the
// player (-1 when none does).
std::vector<std::string> NewsRows(const std::string& fileText, const std::array<bool, 6>& boxes,
                                  const std::string& playerName, int& firstLine);

}  // namespace pm
