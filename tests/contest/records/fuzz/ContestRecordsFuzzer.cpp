// libFuzzer target of the contest replies given to the game record file and
// to the trip. The input's first line is a game record file's text (lines
// joined by "|"), the rest the reply's data part.
#include <QDate>
#include <QDateTime>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "contest/records/GameRecordFile.h"
#include "contest/records/RewardRecords.h"
#include "foundation/text/Fields.h"

namespace {

// Every line ends in "\r\n", and the player's line (the first named so)
// holds the 27 fields.
void CheckLines(const std::string& text) {
  std::size_t start = 0;
  bool player = false;
  while (start < text.size()) {
    const auto end = text.find("\r\n", start);
    if (end == std::string::npos) std::abort();
    const std::vector<std::string> f = pm::SplitCommaText(text.substr(start, end - start));
    if (!player && f.size() >= 24 && f[23] == "fuzz") {
      if (f.size() != 27) std::abort();
      player = true;
    }
    start = end + 2;
  }
  if (!player) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto newline = bytes.find('\n');
  std::string file = bytes.substr(0, newline);
  for (char& c : file)
    if (c == '|') c = '\n';
  const std::string reply = newline == std::string::npos ? std::string() : bytes.substr(newline + 1);

  pm::User player;
  player.Name = "fuzz";
  const QDateTime now(QDate(2026, 12, 14), QTime(19, 5));
  const std::string fromContest = pm::UpdateGameRecordText(file, true, reply, player, now);
  CheckLines(fromContest);
  const std::string local = pm::UpdateGameRecordText(fromContest, false, reply, player, now);
  CheckLines(local);

  pm::TripRecord trip = pm::TripRecord::NewTrip();
  trip.PlaceDates[0].clear();
  trip.PlaceIndex = static_cast<int>(size % pm::kTripPlaces);
  pm::SyncTripWithContest(trip, reply, QDate(2026, 12, 14));
  if (trip.PlaceIndex < 0 || trip.PlaceIndex >= pm::kTripPlaces) std::abort();
  return 0;
}
