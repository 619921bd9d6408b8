#pragma once
// Opening a page of the web service (or any address) in the outside browser
// or in the built-in browser, as the browser setting "使用するブラウザ" says.
#include <QUrl>
#include <functional>
#include <string>

namespace pm {

// The address form of MakeWebPageUrl.
enum class WebPageForm {
  Plain,       // the address alone ("%s")
  AddQuery,    // "?h=..&id=.." after a ".cgi"/".php" address
  AppendQuery  // "&h=..&id=.." after an address that has a query
};
WebPageForm MakeWebPageUrl(const std::string& address);

// The address with h and the id text added as its form says, the values
// percent-encoded. An invalid address or one whose scheme is not http or
// https gives an empty QUrl.
QUrl BuildWebPageUrl(const std::string& address, int h, const std::string& idText);

struct WebPageRequest {
  bool builtInAllowed = false;
  std::string address;
  std::string title;
  int h = 0;
  std::string idText;
};

// What OpenWebPage needs of the rest of the program.
struct WebPageEnvironment {
  // 0 no browser, 1 the outside browser, 2 the built-in one where the caller
  // allows it, 3 the built-in one always.
  int browserMode = 1;
  // The connection test with its message (CheckContestAvailable without the
  // contest condition); true when the computer is connected.
  std::function<bool()> checkConnected;
  // Opens the address in the system's browser; false when that failed.
  std::function<bool(const QUrl&)> openOutside;
  // Shows the built-in browser modally.
  std::function<void(const WebPageRequest&)> openBuiltIn;
};

void OpenWebPage(const WebPageRequest& request, const WebPageEnvironment& environment);

// Opens an http or https address in the desktop's browser through
// "xdg-open". False when xdg-open cannot be started (OpenWebPage then says
// so); when it starts but soon reports that no browser took the page (no
// browser installed or configured), the same message is shown then.
bool OpenInDesktopBrowser(const QUrl& url);

}  // namespace pm
