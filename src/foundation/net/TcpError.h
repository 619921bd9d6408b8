#pragma once
// Errors of the TCP client. Every failure carries the code of the socket
// layer the program was first written for (WSAE... numbers) and its text from
// a fixed table: the symbol of the code, a blank, and a Japanese explanation.
// The web windows show the symbol in "TCPエラー：%s" and the rest as advice.
#include <string>

#include "foundation/net/NetDevice.h"

namespace pm {

// Codes the client itself raises.
namespace wsa {
constexpr int kInterrupted = 10004;   // WSAEINTR
constexpr int kInvalid = 10022;       // WSAEINVAL
constexpr int kMsgSize = 10040;       // WSAEMSGSIZE
constexpr int kAddrNotAvail = 10049;  // WSAEADDRNOTAVAIL
constexpr int kNetUnreach = 10051;    // WSAENETUNREACH
constexpr int kConnAborted = 10053;   // WSAECONNABORTED
constexpr int kConnReset = 10054;     // WSAECONNRESET
constexpr int kNotConnected = 10057;  // WSAENOTCONN
constexpr int kTimedOut = 10060;      // WSAETIMEDOUT
constexpr int kConnRefused = 10061;   // WSAECONNREFUSED
constexpr int kHostNotFound = 11001;  // WSAHOST_NOT_FOUND
constexpr int kTryAgain = 11002;      // WSATRY_AGAIN
}  // namespace wsa

// The table text of a code, or "エラーコード: " + the code in decimal.
std::string WinSockErrorText(int code);

class NetError {
 public:
  NetError(int code, std::string message) : Code(code), Message(std::move(message)) {}
  virtual ~NetError() = default;
  int Code;
  std::string Message;
};

class TcpError : public NetError {
 public:
  TcpError(int code, std::string message) : NetError(code, std::move(message)) {}
  explicit TcpError(int code) : NetError(code, WinSockErrorText(code)) {}
};

// The code that stands for a failure of a socket or of a host look-up.
int WinSockCodeOf(NetSocketError error);
int WinSockCodeOf(NetLookUpError error);

// The two halves the web windows show: the symbol ("WSAECONNREFUSED") and the
// explanation (the text after the first blank, up to a second blank if there
// is one).
std::string WinSockErrorName(const std::string& message);
std::string WinSockErrorExplanation(const std::string& message);

}  // namespace pm
