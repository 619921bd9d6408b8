#pragma once
// What each web window does differently in the one exchange of the web
// service: its scripts, whether a reply is complete by length, whether it
// looks for the service error marker, and its error messages.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

enum class WebWindow {
  ContestMessage,  // ContestMessageWindow: contest records and player requests
  Contest,         // ContestWindow: the ranking session
  Download,        // DownloadWindow: parcel list, information and download
  Upload,          // UploadWindow: replacement check and upload
  Feedback,        // FeedbackWindow: test feedback
  Settings,        // SettingsWindow: participation-code request
  Main,            // MainWindow: DownloadUrlFile (site files)
};

enum class LengthMode { Never, DownloadScriptOnly, Always };

struct WebWindowPolicy {
  WebWindow window;
  std::string className;           // "DownloadWindow"
  std::vector<std::string> paths;  // scripts it posts to ("/room3/" ones of the contest as a prefix)
  LengthMode lengthMode;
  bool recognisesServiceError;  // "PELMOERR" ends the exchange
  bool serviceErrorIsUtf8;      // the service's error text comes as UTF-8
  bool showsServiceError;       // false: kept as the error text, not shown
  // Headlines of the HTTP and socket error boxes; empty where the window keeps
  // result codes ("92" and "91") with three message lines instead.
  std::string httpErrorHeadline;
  std::string socketErrorHeadline;
  bool ownBoundary;  // MainWindow makes its own boundary per download
};

const WebWindowPolicy& PolicyOf(WebWindow window);
const std::vector<WebWindowPolicy>& AllWebWindowPolicies();
// The window that posts to this script (the contest sender for the /room3/
// record and player scripts); nullptr for a path no window uses.
const WebWindowPolicy* PolicyForPath(std::string_view path);
// Whether a request of this window to this path is complete by length.
bool UsesLengthMode(const WebWindowPolicy& policy, std::string_view path);

// What one exchange may take before it ends as a socket error: the bytes
// before "DADIDEDI" (status line and headers), the whole reply, and the time
// from StartRequest to the end. A reply over its size ends with WSAEMSGSIZE,
// an exchange over its time with WSAETIMEDOUT.
struct ReplyLimits {
  std::int64_t headerBytes = 0;
  std::int64_t replyBytes = 0;
  int deadlineMs = 0;
};
// The limits of the exchange with this script, from the one table of every
// script (a path no window uses gets those of a short text reply).
ReplyLimits ReplyLimitsFor(std::string_view path);

// The boxes' texts (UTF-8). HTTP: the headline, CRLF CRLF, the status line.
// Socket: the headline, CRLF CRLF, "TCPエラー：" + the error's name, CRLF, its
// explanation.
std::string HttpErrorMessage(const WebWindowPolicy& policy, std::string_view statusLine);
std::string SocketErrorMessage(const WebWindowPolicy& policy, std::string_view errorText);

}  // namespace pm
