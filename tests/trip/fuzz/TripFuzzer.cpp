// libFuzzer target of the world trip's readers: the input is read as a map
// file (CP932 lines) and each of its lines as a trip line. The map must be
// judged well formed or not without a crash, a well-formed map loads in
// full, and every trip line reads (with and without the repair) into a
// record whose own line reads back as the same record.
#include <QDate>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "rewards/TextLines.h"
#include "trip/MapData.h"
#include "trip/TripRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> all = pm::SplitRestTimeLines(pm::Cp932ToUtf8(bytes));
  std::vector<std::string> lines;
  for (const std::string& l : all)
    if (!pm::TrimBlanks(l).empty()) lines.push_back(l);
  if (pm::MapProblem(lines).empty()) {
    pm::MapData map;
    pm::LoadMapLines(map, lines);
    for (int n = 0; n < pm::kMapPlaces; ++n) pm::ReadMapPlaceLines(map, lines, n);
  }
  pm::RestTimeState rest;
  rest.playerName = "fuzz";
  rest.playerCode = "ABCDEFGHIJ0123456789";
  const QDate today(2024, 2, 29);
  for (const std::string& line : all) {
    const std::vector<std::string> f = pm::SplitCommaText(line);
    for (bool repair : {false, true}) {
      pm::TripRecord r;
      pm::ReadTreasureRecord(&f, repair, r, today);
      const std::vector<std::string> again =
          pm::SplitCommaText(pm::MakeTreasureLine(r, rest, std::nullopt, "11"));
      pm::TripRecord back;
      pm::ReadTreasureRecord(&again, false, back, today);
      // Dates are cut to 10 bytes and codes read back as written, so the
      // record's own line is a fixed point.
      if (!(back == r)) std::abort();
    }
  }
  return 0;
}
