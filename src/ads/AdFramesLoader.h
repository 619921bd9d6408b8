#pragma once
// LoadAdFrames: the list fetched into "WebCM" with its pictures, read into
// the 29 records. Pictures are fetched again when the header changed or the
// file is missing; every fetch goes through the given downloader, and no name
// from the list reaches a file outside "WebCM".
#include <QDate>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdList.h"

namespace pm {

struct AdFrames {
  std::vector<AdRecord> records = std::vector<AdRecord>(kAdRecordCount);
  int bannerStep = 3;
};

// (service path, local file) → true when fetched.
using SiteFileFetcher = std::function<bool(const std::string& src, const std::string& localFile)>;

// true once the whole load has taken its time: no further picture is
// fetched then (each fetch has its own deadline, but a list names up to 29
// pictures, and a slow service would hold the start for each of them).
using LoadTimeIsUp = std::function<bool()>;

// picturesSoundsFolder: "画像と音声" (with or without a trailing "/").
// Without timeIsUp the load fetches every picture it needs.
void LoadAdFrames(AdFrames& frames, const std::string& picturesSoundsFolder, const SiteFileFetcher& fetch,
                  QDate today, const LoadTimeIsUp& timeIsUp = {});

}  // namespace pm
