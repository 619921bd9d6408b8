#pragma once
// One web window's exchange with the web service: StartRequest looks the
// host up and connects through the window's own TcpClient, the request is
// sent on connect, the reply is assembled as it arrives, and the exchange
// ends done, with a service error, with an HTTP error or with a socket error.
// One exchange at a time; a new StartRequest abandons the running one.
//
// Besides the client's own failures, these end an exchange through the
// socket-error path so that no window waits for ever and no reply fills the
// memory: the connect time-out, an idle time-out (no byte sent or received),
// the deadline of the whole exchange (all three WSAETIMEDOUT), a reply
// beyond its script's size bounds (WSAEMSGSIZE; ReplyLimitsFor) and the
// service closing the connection before the reply is complete
// (WSAECONNRESET).
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "exchange/WebServicePolicy.h"
#include "exchange/WebServiceProtocol.h"
#include "foundation/net/TcpClient.h"
#include "foundation/net/WebServiceConfig.h"

namespace pm {

class WebServiceExchange : public QObject {
  Q_OBJECT
 public:
  enum class Outcome { Idle, Running, Done, ServiceError, HttpError, SocketError, Stopped };

  explicit WebServiceExchange(WebWindow window, QObject* parent = nullptr);

  const WebWindowPolicy& Policy() const { return policy_; }
  void SetTimeouts(int connectMs, int idleMs);
  // The longest time of a whole exchange from StartRequest; 0 (the default)
  // takes the script's own from its limits.
  void SetDeadline(int ms) { deadlineMs_ = ms; }
  void ApplyConfig(const WebServiceConfig& config) {
    SetTimeouts(config.connectTimeoutMs, config.idleTimeoutMs);
    SetDeadline(config.exchangeDeadlineMs);
  }
  // The bounds of the running (or last) exchange.
  const ReplyLimits& Limits() const { return limits_; }

  // The boundary of the parts this window builds, made when the exchange is
  // created. The main window (policy ownBoundary) sets a new one with
  // SetBoundary(MakeFormBoundary()) before each site-file download.
  const std::string& Boundary() const { return boundary_; }
  void SetBoundary(std::string boundary) { boundary_ = std::move(boundary); }

  // Builds the body when the connection stands; nullopt sends nothing and
  // stops the exchange (the window has said why).
  using BodyMaker = std::function<std::optional<std::string>()>;
  void StartRequest(const ServiceEndpoint& endpoint, std::string path, BodyMaker makeBody);
  void StartRequest(const ServiceEndpoint& endpoint, std::string path, std::string body);
  // Closes the client; a running exchange ends as Stopped.
  void StopRequest();

  Outcome CurrentOutcome() const { return outcome_; }
  bool Running() const { return outcome_ == Outcome::Running; }
  // Lets the event loop run until the exchange has ended; true when it ended
  // with a complete reply (not a service error).
  bool Wait();

  const WebReplyAssembler& Reply() const { return reply_; }
  std::string ReplyData() const { return reply_.ReplyData(); }
  // The message the window shows for a failed exchange, in program text
  // (UTF-8); empty after a complete reply. A service error gives the
  // service's own two lines.
  std::string ErrorText() const { return errorText_; }
  // The client's error of a socket-error outcome.
  int SocketErrorCode() const { return socketErrorCode_; }
  const std::string& SocketErrorMessageText() const { return socketErrorMessage_; }

  // Called once an exchange has ended (not for StopRequest).
  std::function<void()> OnFinished;

  TcpClient& Client() { return client_; }
  const std::string& Path() const { return path_; }

 private:
  void Connected();
  void ReceiveReady();
  void Disconnected();
  void Failed(const NetError& error);
  void Finish(Outcome outcome);
  void DeadlinePassed();

  const WebWindowPolicy& policy_;
  TcpClient client_;
  WebReplyAssembler reply_;
  std::string boundary_;
  std::string path_;
  std::string host_;
  BodyMaker makeBody_;
  ReplyLimits limits_;
  int deadlineMs_ = 0;
  QTimer deadline_;
  Outcome outcome_ = Outcome::Idle;
  std::string errorText_;
  int socketErrorCode_ = 0;
  std::string socketErrorMessage_;
};

}  // namespace pm
