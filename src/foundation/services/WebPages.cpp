#include "foundation/services/WebPages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QUrlQuery>
#include <memory>

#include "foundation/platform/Messages.h"

namespace pm {
namespace {
const char* const kSettingsHint = "\r\n\r\n※［環境設定］-［その他］ページで，設定を変更できます。";
}

WebPageForm MakeWebPageUrl(const std::string& address) {
  const QString a = QString::fromStdString(address);
  const QString suffix = QFileInfo(a.section(QLatin1Char('?'), 0, 0)).suffix().toLower();
  if (suffix == QLatin1String("cgi") || suffix == QLatin1String("php")) {
    return a.contains(QLatin1Char('?')) ? WebPageForm::AppendQuery : WebPageForm::AddQuery;
  }
  return a.contains(QLatin1Char('?')) ? WebPageForm::AppendQuery : WebPageForm::Plain;
}

QUrl BuildWebPageUrl(const std::string& address, int h, const std::string& idText) {
  QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  if (!url.isValid()) return {};
  const QString scheme = url.scheme().toLower();
  if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
    return {};
  const WebPageForm form = MakeWebPageUrl(address);
  if (form == WebPageForm::Plain) return url;
  // The values are percent-encoded by hand so that "&", "=", "#" and "+" in
  // the id text stay part of its value.
  QString added = QStringLiteral("h=") + QString::number(h) + QStringLiteral("&id=") +
                  QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(idText)));
  QString query = url.query(QUrl::FullyEncoded);
  query = query.isEmpty() ? added : query + QLatin1Char('&') + added;
  url.setQuery(query, QUrl::StrictMode);
  return url.isValid() ? url : QUrl();
}

void OpenWebPage(const WebPageRequest& request, const WebPageEnvironment& environment) {
  if (environment.checkConnected && !environment.checkConnected()) return;
  const int mode = environment.browserMode;
  const bool builtIn = mode == 3 || (mode == 2 && request.builtInAllowed);
  if (mode == 0) {
    ShowNotice(std::string("ウェブブラウザを表示しない設定になっています。") + kSettingsHint);
    return;
  }
  // Only http and https addresses are opened, in either browser.
  const QUrl url = BuildWebPageUrl(request.address, request.h, request.idText);
  if (url.isEmpty()) {
    ShowNotice(std::string("ウェブブラウザを起動できません。") + kSettingsHint);
    return;
  }
  if (builtIn) {
    if (environment.openBuiltIn) environment.openBuiltIn(request);
    return;
  }
  if (!environment.openOutside || !environment.openOutside(url)) {
    ShowNotice(std::string("ウェブブラウザを起動できません。") + kSettingsHint);
  }
}

bool OpenInDesktopBrowser(const QUrl& url) {
  // Owned by the application until it has ended.
  auto* process = new QProcess(QCoreApplication::instance());
  // The address goes as one argument, never through a shell.
  process->setProgram(QStringLiteral("xdg-open"));
  process->setArguments({url.toString(QUrl::FullyEncoded)});
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  process->start();
  if (!process->waitForStarted()) {
    delete process;
    return false;
  }
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  QObject::connect(process, &QProcess::finished, process,
                   [process, started](int code, QProcess::ExitStatus status) {
                     // xdg-open hands the page over and ends; a failure shows at once. Where
                     // it runs the browser itself, the end of the browser much later is no
                     // failure of the opening.
                     if ((status != QProcess::NormalExit || code != 0) && started->elapsed() < 30000)
                       ShowNotice(std::string("ウェブブラウザを起動できません。") + kSettingsHint);
                     process->deleteLater();
                   });
  return true;
}

}  // namespace pm
