#pragma once
// The stand-in web service: answers every script of the program's web
// protocol from a data folder, in the protocol's framing, and logs every
// request. What it keeps in the data folder DIR:
//   DIR/log/NNNNNN.txt   path, method and the fields in order (UTF-8 view)
//   DIR/log/NNNNNN.raw   the request's raw bytes
//   DIR/parcels/<folders>/<code>;<name>.clz   parcels offered for download
//       (an optional <code>;<name>.info beside one is its information reply)
//   DIR/site/<path>      site files of "/myurldownload.php" (a built-in
//                        "room2/upload_bunrui.txt" stands in when missing)
//   DIR/replies/<script> a canned reply data text for that script, used as
//                        it stands instead of the built-in answer
//   DIR/contest/...      registered players, records and game statistics
// Access values are checked against pm::WebServiceConfig, the same defaults
// the program uses.
#include <QDir>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "StandInRequest.h"
#include "foundation/net/WebServiceConfig.h"

namespace pmws {

enum class StandInMode {
  Normal,
  NotFound,
  ServiceError,
  Silent,
  CloseEarly,
  Split,
  // Hostile services (StandInServer.h says what each sends).
  Endless,
  HugeHeader,
  HugeBody,
  Trickle,
  Redirect,
};
std::optional<StandInMode> ModeFromName(std::string_view name);

// Whole HTTP replies (status line, headers, body).
std::string OkReply(std::string_view data);  // "DADIDEDI" data "DADIDEDIEND"
std::string ServiceErrorReply(std::string_view field0, std::string_view field1);
std::string NotFoundReply();
std::string HtmlReply(std::string_view html);
// The HTML of a page of the service's site (the top page, the contest and
// introduction pages, the rankings), linking to one another.
std::string SitePage(const std::string& path, const std::string& query);

class StandInService {
 public:
  explicit StandInService(const QString& dataDir, pm::WebServiceConfig config = {});

  // The reply of the normal mode to one request.
  std::string Answer(const HttpRequest& request);
  // The reply of the service-error mode.
  std::string ServiceErrorAnswer(const HttpRequest& request) const;
  // Writes the request's log files; returns its number.
  int Log(const HttpRequest& request);

  const QDir& DataDir() const { return dir_; }
  const pm::WebServiceConfig& Config() const { return config_; }

 private:
  std::string Contest(const HttpRequest& request, const std::string& script);
  std::string Record(const HttpRequest& request, const std::string& script);
  std::string GetList(const HttpRequest& request);
  std::string GetInfo(const HttpRequest& request);
  std::string Download(const HttpRequest& request);
  std::string Replace(const HttpRequest& request);
  std::string Upload(const HttpRequest& request);
  std::string Feedback(const HttpRequest& request);
  std::string SiteFile(const HttpRequest& request);
  std::optional<std::string> Canned(const std::string& script) const;
  // The parcel file of a download source path "folders/code;name" (or of a
  // code alone), when it lies inside the parcel folder.
  QString FindParcel(const std::string& src) const;
  QString FindParcelByCode(const std::string& code) const;
  QString NewParcelCode(const std::string& kind);

  QDir dir_;
  pm::WebServiceConfig config_;
  int logCounter_ = -1;
};

// A relative path that stays inside its folder: no "..", no absolute path,
// no backslash, no empty component. Empty result when it would escape.
QString SafeRelativePath(const std::string& path);

}  // namespace pmws
