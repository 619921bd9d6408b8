/*
 * Fetches one file through a form request to a web service and stores the reply locally. Both
 * public functions only choose the endpoint and share DownloadFrom, which blocks until the
 * exchange ends and reports success as a bool.
 */
#include "ads/SiteFileDownload.h"

#include <QSaveFile>

#include "exchange/WebServiceExchange.h"
#include "exchange/WebServiceProtocol.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"

namespace pm {

namespace {

bool DownloadFrom(const ServiceEndpoint& endpoint, const std::string& src, const std::string& localFile,
                  const WebServiceConfig& config, DownloadErrors errors) {
  WebServiceExchange exchange(WebWindow::Main);
  exchange.ApplyConfig(config);
  exchange.SetBoundary(MakeFormBoundary());
  exchange.StartRequest(endpoint, "/myurldownload.php",
                        BuildFormBody(exchange.Boundary(), {{"src", Utf8ToCp932(src)}}));
  const bool complete = exchange.Wait();
  if (!complete) {
    // Only HTTP and socket errors can raise a box; other failed outcomes are reported by the
    // return value alone, even with DownloadErrors::Shown.
    const auto outcome = exchange.CurrentOutcome();
    const bool shown = outcome == WebServiceExchange::Outcome::HttpError ||
                       outcome == WebServiceExchange::Outcome::SocketError;
    if (shown && errors == DownloadErrors::Shown && !exchange.ErrorText().empty())
      ShowFailure(exchange.ErrorText());
    return false;
  }
  // QSaveFile writes to a temporary file and replaces the target only in commit. An early return
  // therefore leaves an existing local file as it was.
  QSaveFile file(QString::fromStdString(localFile));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const std::string data = exchange.ReplyData();
  // A short write returns before commit, so a cut-off file never takes the target's place.
  if (file.write(data.data(), static_cast<qint64>(data.size())) != static_cast<qint64>(data.size()))
    return false;
  return file.commit();
}

}  // namespace

bool DownloadUrlFile(const std::string& src, const std::string& localFile, const WebServiceConfig& config,
                     DownloadErrors errors) {
  return DownloadFrom(ServiceEndpointFromHostPort(config.siteFileHost), src, localFile, config, errors);
}

bool DownloadServiceFile(const std::string& src, const std::string& localFile, const WebServiceConfig& config,
                         DownloadErrors errors) {
  const ServiceEndpoint endpoint = ServiceEndpointFromHomePage(config.homePage);
  // Without a valid endpoint no request is started and no box is shown, whatever the errors
  // argument says.
  if (!endpoint.valid) return false;
  return DownloadFrom(endpoint, src, localFile, config, errors);
}

}  // namespace pm
