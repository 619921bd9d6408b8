#pragma once
// DownloadUrlFile: a file of the service's site ("room5/webcm/info.txt")
// fetched through "/myurldownload.php" (field "src") from the site-file
// host, with a boundary made for each call, and written to a local file byte
// for byte (an empty reply writes an empty file).
#include <string>

#include "foundation/net/WebServiceConfig.h"

namespace pm {

enum class DownloadErrors {
  Shown,  // HTTP and connection errors as boxes (a service error never is)
  Quiet   // no box at all (the advertisements of a settings load)
};

// False when the fetch failed or the local file could not be written.
bool DownloadUrlFile(const std::string& src, const std::string& localFile, const WebServiceConfig& config,
                     DownloadErrors errors);

}  // namespace pm
