#include "exchange/WebServicePolicy.h"

#include "foundation/net/TKWinSockError.h"

namespace pm {
namespace {

const char* const kHttpError = "HTTPエラー";
const char* const kCannotSend = "91 データを送信できません。";

std::vector<WebWindowPolicy> MakePolicies() {
  return {
      {WebWindow::ZenkokuMes,
       "TFormZenkokuMes",
       {"/room3/checkyakinikuzencode.php", "/room3/savemonjakiroku.php", "/room3/savenikuudonkiroku.php",
        "/room3/startsushikiroku.php", "/room3/saveyakisobakiroku.php", "/room3/savetakoyakikiroku.php"},
       LengthMode::Never,
       false,
       false,
       true,
       "",
       "",
       false},
      {WebWindow::Zenkoku,
       "TFormZenkoku",
       {"/room3/sessionpotetostart.php"},
       LengthMode::Never,
       true,
       false,
       true,
       kHttpError,
       kCannotSend,
       false},
      {WebWindow::Download,
       "TFormDownload",
       {"/room2/getlist.php", "/room2/getinfo.php", "/room2/downdrumload.php"},
       LengthMode::DownloadScriptOnly,
       true,
       true,
       true,
       kHttpError,
       kCannotSend,
       false},
      {WebWindow::Upload,
       "TFormUpload",
       {"/room2/upguitarload.php", "/room2/sasikae.php"},
       LengthMode::Never,
       true,
       false,
       true,
       kHttpError,
       kCannotSend,
       false},
      {WebWindow::Hyouka,
       "TFormHyouka",
       {"/room2/enqdreamuete.php"},
       LengthMode::Never,
       false,
       false,
       true,
       "テストの感想を登録できませんでした。",
       "91 テストの感想を送信できません。",
       false},
      {WebWindow::EditorIni,
       "TFormEditorIni",
       {"/room3/sankarelaxedzencode.php"},
       LengthMode::Never,
       false,
       false,
       true,
       "ぺるもら情報を登録できませんでした。",
       "91 ぺるもら情報を送信できません。",
       false},
      {WebWindow::Form1,
       "TForm1",
       {"/myurldownload.php"},
       LengthMode::Always,
       true,
       false,
       false,
       kHttpError,
       kCannotSend,
       true},
  };
}

}  // namespace

const std::vector<WebWindowPolicy>& AllWebWindowPolicies() {
  static const std::vector<WebWindowPolicy> policies = MakePolicies();
  return policies;
}

const WebWindowPolicy& PolicyOf(WebWindow window) {
  for (const auto& policy : AllWebWindowPolicies())
    if (policy.window == window) return policy;
  return AllWebWindowPolicies().front();
}

const WebWindowPolicy* PolicyForPath(std::string_view path) {
  for (const auto& policy : AllWebWindowPolicies())
    for (const auto& p : policy.paths)
      if (p == path) return &policy;
  return nullptr;
}

bool UsesLengthMode(const WebWindowPolicy& policy, std::string_view path) {
  switch (policy.lengthMode) {
    case LengthMode::Always:
      return true;
    case LengthMode::DownloadScriptOnly:
      return path.ends_with("/downdrumload.php");
    case LengthMode::Never:
      return false;
  }
  return false;
}

std::string HttpErrorMessage(const WebWindowPolicy& policy, std::string_view statusLine) {
  return policy.httpErrorHeadline + "\r\n\r\n" + std::string(statusLine);
}

std::string SocketErrorMessage(const WebWindowPolicy& policy, std::string_view errorText) {
  const std::string text(errorText);
  return policy.socketErrorHeadline + "\r\n\r\n" + "TCPエラー：" + WinSockErrorName(text) + "\r\n" +
         WinSockErrorExplanation(text);
}

}  // namespace pm
