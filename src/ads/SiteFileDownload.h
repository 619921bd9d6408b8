#pragma once
// DownloadUrlFile: a file of the service's site ("room5/webcm/info.txt")
// fetched through "/myurldownload.php" (field "src") from the site-file
// host, with a boundary made for each call, and written to a local file byte
// for byte (an empty reply writes an empty file). DownloadServiceFile fetches
// the same way from the service named by "ホームページ".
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
// The same from the service in use (the host of "ホームページ"), for a file
// that belongs to that service: the parcel upload's category list is the
// list of the service the parcel goes to. False also for an address
// without a host.
bool DownloadServiceFile(const std::string& src, const std::string& localFile, const WebServiceConfig& config,
                         DownloadErrors errors);

}  // namespace pm
