/*
 * Turns the text of an advertisement list into records and decides from them what the page frames
 * and the banner show. ParseAdList splits the text into lines and reads comma-separated fields.
 * Dates stay as text in the record and are parsed anew at each period check, so the caller's day
 * decides. FramesForPage maps position codes to the four frames of a page, and BannerTick moves
 * the scrolling state kept in the banner's own record.
 */
#include "ads/AdList.h"

#include <QString>

#include "foundation/text/Fields.h"

namespace pm {

namespace {

std::optional<int> WholeNumber(const std::string& text) {
  bool ok = false;
  const int value = QString::fromStdString(text).trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// One-digit and two-digit months and days both fit this format, so 2024/3/5 and 2024/03/05 give
// the same date. Other text gives an invalid QDate.
QDate ListDate(const std::string& text) {
  return QDate::fromString(QString::fromStdString(text).trimmed(), QStringLiteral("yyyy/M/d"));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // Text that ends in a newline adds no empty last line, but blank lines in between are kept and
  // later use up a record place.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

bool IsSafeAdPictureName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return name.find("..") == std::string::npos;
}

AdListText ParseAdList(const std::string& text) {
  AdListText list;
  const std::vector<std::string> lines = Lines(text);
  if (lines.empty()) return list;
  list.header = lines[0];
  // A step below 1 would stall the banner or read left of its picture.
  if (auto step = WholeNumber(GetField(',', lines[0], 1)); step && *step >= 1) list.bannerStep = step;
  for (std::size_t i = 1; i < lines.size() && list.records.size() < kAdRecordCount; ++i) {
    const std::string& line = lines[i];
    AdRecord r;
    const auto position = WholeNumber(GetField(',', line, 0));
    const auto state = WholeNumber(GetField(',', line, 1));
    // Position and state are taken only together: if one is no whole number, both stay -1 and the
    // record fits no frame.
    if (position && state) {
      r.position = *position;
      r.state = *state;
    }
    r.startDate = GetField(',', line, 2);
    r.endDate = GetField(',', line, 3);
    const std::string picture = GetField(',', line, 4);
    if (IsSafeAdPictureName(picture)) r.pictureName = picture;
    r.link = GetField(',', line, 5);
    list.records.push_back(std::move(r));
  }
  return list;
}

bool IsAdInPeriod(const AdRecord& record, QDate today) {
  const QDate start = ListDate(record.startDate), end = ListDate(record.endDate);
  return start.isValid() && end.isValid() && start <= today && today <= end;
}

bool IsAdShown(const AdRecord& record, QDate today) {
  return record.state == 1 && !record.picture.isNull() && !record.link.empty() && IsAdInPeriod(record, today);
}

// State 0 takes clicks whatever its dates say; state 1 needs only the period here, not the picture
// or link that IsAdShown asks for.
bool AdFrameTakesClicks(const AdRecord& record, QDate today) {
  return record.state == 0 || (record.state == 1 && IsAdInPeriod(record, today));
}

AdFrameViews FramesForPage(const std::vector<AdRecord>& records, AdPage page, bool showAds, bool roomBeside) {
  AdFrameViews views;
  if (!showAds || !roomBeside) {
    for (AdFrameView& v : views) v.visible = false;
    return views;
  }
  const int base = static_cast<int>(page);
  for (int i = 0; i < static_cast<int>(records.size()); ++i) {
    // Position 25 on the page with base 20 gives frame 5, so views[0] becomes tall and views[1] is
    // hidden. Position 31 gives 11 there and is skipped.
    const int frame = records[i].position - base;
    if (frame < 1 || frame > 6) continue;
    if (frame <= 4) {
      AdFrameView& v = views[frame - 1];
      v.visible = true;
      v.record = i;
      v.tall = false;
      // A normal frame is only made visible: a partner a tall frame hid
      // stays hidden, and a tall frame beside it stays as it is.
    } else {
      const int top = frame == 5 ? 0 : 2;
      views[top] = {true, i, true};
      views[top + 1] = {false, -1, false};
    }
  }
  return views;
}

void BannerTick(AdRecord& banner, int pictureWidth, int step) {
  // Thirty calls raise startDelay from 0 to 30 and the next one moves the picture. The delay is
  // not reset at the wrap, so the wait happens once. With width 100 and step 3, offset 99 becomes
  // 102 and returns to 0.
  if (banner.startDelay > 29) {
    banner.scrollOffset += step;
    if (banner.scrollOffset > pictureWidth) banner.scrollOffset = 0;
  } else {
    ++banner.startDelay;
  }
}

}  // namespace pm
