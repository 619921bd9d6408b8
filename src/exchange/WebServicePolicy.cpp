/*
 * Holds one table of how each web window talks to the service and a second of size and time limits
 * per script, and answers lookups in both. A caller finds a row by window or by script path, then
 * passes it to the length-mode test and to the two message builders, which read the row and keep
 * nothing. The tables do not change once made, so a row's address can be held while the program
 * runs.
 */
#include "exchange/WebServicePolicy.h"

#include "foundation/net/TcpError.h"

namespace pm {
namespace {

const char* const kHttpError = "HTTPエラー";
const char* const kCannotSend = "91 データを送信できません。";

// The order of the rows matters in one place: PolicyOf falls back to the first. The values follow
// the member order of WebWindowPolicy, so a member added in the middle shifts those after it.
std::vector<WebWindowPolicy> MakePolicies() {
  return {
      {WebWindow::ContestMessage,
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
      {WebWindow::Contest,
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
      {WebWindow::Feedback,
       "TFormHyouka",
       {"/room2/enqdreamuete.php"},
       LengthMode::Never,
       false,
       false,
       true,
       "テストの感想を登録できませんでした。",
       "91 テストの感想を送信できません。",
       false},
      {WebWindow::Settings,
       "TFormEditorIni",
       {"/room3/sankarelaxedzencode.php"},
       LengthMode::Never,
       false,
       false,
       true,
       "ぺるもら情報を登録できませんでした。",
       "91 ぺるもら情報を送信できません。",
       false},
      {WebWindow::Main,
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
  // Made on the first call and then kept, because PolicyOf and PolicyForPath return addresses into
  // this vector; rows of a temporary copy would be gone when the caller reads them.
  static const std::vector<WebWindowPolicy> policies = MakePolicies();
  return policies;
}

const WebWindowPolicy& PolicyOf(WebWindow window) {
  for (const auto& policy : AllWebWindowPolicies())
    if (policy.window == window) return policy;
  // A window without a row gets the first one, that of ContestMessage, so the reference is valid
  // in each case.
  return AllWebWindowPolicies().front();
}

// Paths are compared whole and with case, so a host in front or a query behind ends in nullptr. No
// path stands in two rows, so the first match is the only one.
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
      // Of the three Download scripts this one alone matches; a reply of /room2/getlist.php still
      // ends at its end marker.
      return path.ends_with("/downdrumload.php");
    case LengthMode::Never:
      return false;
  }
  return false;
}

namespace {

constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kMiB = 1024 * kKiB;
// Times are int milliseconds as in ReplyLimits: 15 * kMinute is 900000.
constexpr int kMinute = 60 * 1000;

// Headers of the service's replies are a few hundred bytes.
constexpr std::int64_t kHeaderBytes = 64 * kKiB;

struct ScriptLimits {
  std::string_view path;
  ReplyLimits limits;
};

// Every script with what its reply carries. Replies of codes and messages
// are a few hundred bytes (the game and treasure records bring rankings
// back); the folder list names every parcel of the
// service; a parcel holds tests with their pictures and sounds; a site file
// is the advertisement list or one of its pictures. The upload's time
// includes sending the parcel.
constexpr ScriptLimits kScriptLimits[] = {
    {"/room3/checkyakinikuzencode.php", {kHeaderBytes, 1 * kMiB, 1 * kMinute}},
    {"/room3/savemonjakiroku.php", {kHeaderBytes, 4 * kMiB, 1 * kMinute}},
    {"/room3/savenikuudonkiroku.php", {kHeaderBytes, 4 * kMiB, 1 * kMinute}},
    {"/room3/startsushikiroku.php", {kHeaderBytes, 4 * kMiB, 1 * kMinute}},
    {"/room3/saveyakisobakiroku.php", {kHeaderBytes, 4 * kMiB, 1 * kMinute}},
    {"/room3/savetakoyakikiroku.php", {kHeaderBytes, 4 * kMiB, 1 * kMinute}},
    {"/room3/sessionpotetostart.php", {kHeaderBytes, 1 * kMiB, 1 * kMinute}},
    {"/room3/sankarelaxedzencode.php", {kHeaderBytes, 1 * kMiB, 1 * kMinute}},
    {"/room2/getlist.php", {kHeaderBytes, 16 * kMiB, 3 * kMinute}},
    {"/room2/getinfo.php", {kHeaderBytes, 1 * kMiB, 1 * kMinute}},
    {"/room2/downdrumload.php", {kHeaderBytes, 128 * kMiB, 15 * kMinute}},
    {"/room2/upguitarload.php", {kHeaderBytes, 1 * kMiB, 15 * kMinute}},
    {"/room2/sasikae.php", {kHeaderBytes, 1 * kMiB, 1 * kMinute}},
    {"/room2/enqdreamuete.php", {kHeaderBytes, 1 * kMiB, 1 * kMinute}},
    {"/myurldownload.php", {kHeaderBytes, 16 * kMiB, 1 * kMinute}},
};
// For a path missing from the table: 64 KiB of header, 1 MiB in all, one minute. A new script with
// longer replies needs a row of its own.
constexpr ReplyLimits kOtherScriptLimits{kHeaderBytes, 1 * kMiB, 1 * kMinute};

}  // namespace

ReplyLimits ReplyLimitsFor(std::string_view path) {
  for (const ScriptLimits& script : kScriptLimits)
    if (script.path == path) return script.limits;
  return kOtherScriptLimits;
}

std::string HttpErrorMessage(const WebWindowPolicy& policy, std::string_view statusLine) {
  // With the empty headline of ContestMessage the text begins with the two line breaks.
  return policy.httpErrorHeadline + "\r\n\r\n" + std::string(statusLine);
}

std::string SocketErrorMessage(const WebWindowPolicy& policy, std::string_view errorText) {
  const std::string text(errorText);
  return policy.socketErrorHeadline + "\r\n\r\n" + "TCPエラー：" + WinSockErrorName(text) + "\r\n" +
         WinSockErrorExplanation(text);
}

}  // namespace pm
