/*
 * Turns failures of sockets and host look-ups into WSA numbers and Japanese texts. The two
 * WinSockCodeOf overloads reduce the network device's error values to a number, and
 * WinSockErrorText finds the text for that number, which the one-argument TcpError constructor
 * keeps as its message. The symbol and explanation functions later split such a message at its
 * blanks. The only shared data is a constant table, so the functions can be called in any order.
 */
#include "foundation/net/TcpError.h"

#include <array>
#include <utility>

#include "foundation/text/Fields.h"

namespace pm {
namespace {

struct TcpErrorText {
  int code;
  const char* text;
};

// The first blank of a text divides symbol from explanation. Keep further ASCII blanks out of the
// explanation, because WinSockErrorExplanation stops at the next one; full-width punctuation and
// CR LF do no harm. The array size must equal the number of rows: a larger size would add rows
// with code 0 and a null text.
constexpr std::array<TcpErrorText, 50> kWinSockErrors = {{
    {10004, "WSAEINTR 中止命令により中断しました"},
    {10009, "WSAEBADF ファイル番号が違います"},
    {10013, "WSAEACCES アクセスが拒否されました"},
    {10014, "WSAEFAULT アドレスが違います"},
    {10022, "WSAEINVAL パラメータが解釈できません"},
    {10024, "WSAEMFILE ファイルのオープン数が多すぎます"},
    {10035, "WSAEWOULDBLOCK 操作がブロックされます"},
    {10036, "WSAEINPROGRESS 操作が処理中です"},
    {10037, "WSAEALREADY すでに実行中です"},
    {10038, "WSAENOTSOCK ソケット以外でソケット操作がありました"},
    {10039, "WSAEDESTADDRREQ 宛先アドレスが設定されていません"},
    {10040, "WSAEMSGSIZE メッセージが長すぎます"},
    {10041, "WSAEPROTOTYPE プロトコル種類が不正です"},
    {10042, "WSAENOPROTOOPT プロトコルが使用できません"},
    {10043, "WSAEPROTONOSUPPORT プロトコルがサポートされていません"},
    {10044, "WSAESOCKTNOSUPPORT ソケットがサポートされていません"},
    {10045, "WSAEOPNOTSUPP 操作がソケットでサポートされていません"},
    {10046, "WSAEPFNOSUPPORT プロトコルファミリがサポートされていません"},
    {10047, "WSAEAFNOSUPPORT アドレスファミリがサポートされていません"},
    {10048, "WSAEADDRINUSE アドレスがすでに使用中です"},
    {10049, "WSAEADDRNOTAVAIL 設定されたアドレスを割り当てられません"},
    {10050, "WSAENETDOWN ネットワークダウンしています"},
    {10051, "WSAENETUNREACH ネットワークが到達できません"},
    {10052, "WSAENETRESET リセットされたのでネットワーク接続が落とされました"},
    {10053, "WSAECONNABORTED 接続中断要求により中断されました"},
    {10054, "WSAECONNRESET ピア側での接続がリセットされました"},
    {10055, "WSAENOBUFS バッファがありません"},
    {10056, "WSAEISCONN ソケットはすでに接続されています"},
    {10057, "WSAENOTCONN ソケットが接続されていません"},
    {10058, "WSAESHUTDOWN ソケットがすでに解放されているため送信できません"},
    {10059, "WSAETOOMANYREFS 参照が多すぎます"},
    {10060,
     "WSAETIMEDOUT 接続タイムアウトが発生しました\r\n\r\nインターネットに未接続のまま，ぺるもらを起動します。\r\n\r\n※コンピュータがインターネットに接続されていない可能性があります。\r\nご使用中のLAN環境やWi-Fi接続を確認して下さい。\r\n\r\n※ぺるもらランドのサーバーが渋滞している可能性もあります。\r\nぺるもらをいったん終了して，もう一度，起動してみて下さい。"},
    {10061, "WSAECONNREFUSED 接続が拒否されました"},
    {10062, "WSAELOOP シンボリックリンクレベルが大きすぎます"},
    {10063, "WSAENAMETOOLONG ファイル名が長すぎます"},
    {10064, "WSAEHOSTDOWN ホストがダウンしています"},
    {10065, "WSAEHOSTUNREACH ホストへの到達経路が見つかりません"},
    {10066, "WSAENOTEMPTY ディレクトリが空ではありません"},
    {10067, "WSAEPROCLIM プロセス数が多すぎます"},
    {10068, "WSAEUSERS ユーザ数が多すぎます"},
    {10069, "WSAEDQUOT ディスク割り当てを超えました"},
    {10070, "WSAESTALE NFSファイルハンドルが失効しました"},
    {10071, "WSAEREMOTE パス中の遠隔レベルが過剰です"},
    {10091, "WSASYSNOTREADY アプリケーションがWinsock.DLLでサポートできません"},
    {10092, "WSAVERNOTSUPPORTED サーバーが対応していません"},
    {10093, "WSANOTINITIALISED Winsockが初期化されていません"},
    {11001,
     "WSAHOST_NOT_FOUND ホストが見つかりません\r\n\r\n※環境設定の［その他］ページで，［インターネットに接続する］を\r\nオフにすると，このメッセージは出なくなります。"},
    {11002, "WSATRY_AGAIN もう1度試せば回復するかもしれません"},
    {11003, "WSANO_RECOVERY 回復できないエラーです"},
    {11004, "WSANO_DATA 見つかりません"},
}};

}  // namespace

std::string WinSockErrorText(int code) {
  for (const auto& e : kWinSockErrors)
    if (e.code == code) return e.text;
  // The blank after the colon lets an unlisted code be split as well: 10000 gives the name
  // "エラーコード:" and the explanation "10000".
  return "エラーコード: " + std::to_string(code);
}

int WinSockCodeOf(NetSocketError error) {
  switch (error) {
    case NetSocketError::ConnectionRefused:
      return wsa::kConnRefused;
    // A connection closed by the other side is reported as a reset, 10054.
    case NetSocketError::RemoteHostClosed:
      return wsa::kConnReset;
    case NetSocketError::HostNotFound:
      return wsa::kHostNotFound;
    case NetSocketError::SocketAccess:
      return 10013;
    case NetSocketError::SocketResource:
      return 10055;
    case NetSocketError::SocketTimeout:
      return wsa::kTimedOut;
    case NetSocketError::DatagramTooLarge:
      return 10040;
    case NetSocketError::Network:
      return wsa::kNetUnreach;
    case NetSocketError::AddressInUse:
      return 10048;
    case NetSocketError::SocketAddressNotAvailable:
      return wsa::kAddrNotAvail;
    case NetSocketError::UnsupportedSocketOperation:
      return 10045;
    case NetSocketError::UnfinishedSocketOperation:
      return 10036;
    case NetSocketError::Temporary:
      return 10035;
    case NetSocketError::Operation:
      return wsa::kInvalid;
    case NetSocketError::Other:
      break;
  }
  // Reached by Other and by a value outside the enumeration: both count as an aborted connection,
  // 10053.
  return wsa::kConnAborted;
}

int WinSockCodeOf(NetLookUpError error) {
  switch (error) {
    case NetLookUpError::None:
      // 0 means no failure and has no row in the table; a TcpError made from it would read
      // "エラーコード: 0".
      return 0;
    case NetLookUpError::HostNotFound:
      return wsa::kHostNotFound;
    case NetLookUpError::Other:
      break;
  }
  // A look-up failure other than an unknown host becomes 11002, whose text says that another try
  // may help.
  return wsa::kTryAgain;
}

std::string WinSockErrorName(const std::string& message) { return GetField(' ', message, 0); }

std::string WinSockErrorExplanation(const std::string& message) { return GetField(' ', message, 1); }

}  // namespace pm
