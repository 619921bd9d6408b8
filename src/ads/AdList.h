#pragma once
// The advertisement list "画像と音声/WebCM/info.txt" and the frames it fills.
//
// Line 1, the header: a version mark and the banner step. Then one record a
// line (at most 29; further lines are ignored): position code, state, start
// date, end date, picture file name, link. Position 1 is the banner (on the
// first record only); otherwise page base (10 ... 70) + frame 1 ... 6, where
// frames 5 and 6 are tall frames in imCM1 and imCM3 hiding imCM2 and imCM4.
// A frame is shown only in state 1 with a picture, a link and today inside
// its period. Dates are "yyyy/mm/dd"; a position or state that is no whole
// number belongs to no frame; a date that is no date lies outside every
// period. A picture name that is not a plain file name is never used.
#include <QDate>
#include <QImage>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace pm {

inline constexpr int kAdRecordCount = 29;
inline constexpr int kBannerPosition = 1;

struct AdRecord {
  int position = -1;  // -1: belongs to no frame
  int state = -1;
  std::string startDate, endDate;
  std::string pictureName;  // empty when there is none or it is unsafe
  std::string link;
  QImage picture;
  bool shown = false;
  // The banner.
  int scrollOffset = 0;
  int startDelay = 0;
};

struct AdListText {
  std::string header;             // the whole first line
  std::optional<int> bannerStep;  // field 1 of the header, when a number of at least 1
  std::vector<AdRecord> records;  // at most kAdRecordCount, in file order
};

// A plain file name: no folder part, no "..", no drive, no control
// character, not empty.
bool IsSafeAdPictureName(const std::string& name);

// The list as text (UTF-8, CR LF or LF lines).
AdListText ParseAdList(const std::string& text);

bool IsAdInPeriod(const AdRecord& record, QDate today);
// shown: state 1, a picture, a link and today inside the period.
bool IsAdShown(const AdRecord& record, QDate today);
// The hand cursor: an open frame, or a booked one within its period.
bool AdFrameTakesClicks(const AdRecord& record, QDate today);

// The records pages and their bases.
enum class AdPage {
  TestRecords = 10,
  TestRanking = 20,
  ItemTalk = 30,
  BonusGames = 40,
  WorldTrip = 50,
  Winners = 60,
  News = 70
};

// What one of imCM1 ... imCM4 shows for a page: hidden (the partner of a
// tall frame, or no room beside the records view), or a record (-1 none:
// the empty button face) and whether it is tall.
struct AdFrameView {
  bool visible = true;
  int record = -1;
  bool tall = false;
};
using AdFrameViews = std::array<AdFrameView, 4>;

// ShowAdFramesForPage without the drawing: the later record naming a frame
// wins; with no room every frame is hidden.
AdFrameViews FramesForPage(const std::vector<AdRecord>& records, AdPage page, bool showAds, bool roomBeside);

// The banner's step of one timer event: after 30 events of waiting the
// offset grows by the step and returns to 0 past the picture's width.
void BannerTick(AdRecord& banner, int pictureWidth, int step);

}  // namespace pm
