/*
 * Runs one request as a small state machine driven by the client's callbacks and a deadline timer.
 * StartRequest resets the state and opens the client, Connected sends the request, and
 * ReceiveReady feeds the reply assembler until it reports an end. Completed replies, error replies
 * and socket failures end in Finish, while StopRequest ends the exchange without it. The handlers
 * act only while outcome_ is Running, so late events cannot change a result.
 */
#include "exchange/WebServiceExchange.h"

#include <QEventLoop>

#include "foundation/text/Cp932.h"

namespace pm {

WebServiceExchange::WebServiceExchange(WebWindow window, QObject* parent)
    : QObject(parent), policy_(PolicyOf(window)), boundary_(MakeFormBoundary()) {
  // Gives the client working time-outs even if ApplyConfig is never called.
  const WebServiceConfig defaults;
  SetTimeouts(defaults.connectTimeoutMs, defaults.idleTimeoutMs);
  client_.SetRecvMode(TcpReceiveMode::ktrmBinary);
  client_.OnConnect = [this] { Connected(); };
  client_.OnRcvReady = [this] { ReceiveReady(); };
  client_.OnDisconnect = [this] { Disconnected(); };
  client_.OnError = [this](const NetError& e) { Failed(e); };
  deadline_.setSingleShot(true);
  connect(&deadline_, &QTimer::timeout, this, &WebServiceExchange::DeadlinePassed);
}

void WebServiceExchange::SetTimeouts(int connectMs, int idleMs) {
  client_.SetConnectTimeout(connectMs);
  client_.SetIdleTimeout(idleMs);
}

void WebServiceExchange::StartRequest(const ServiceEndpoint& endpoint, std::string path, std::string body) {
  StartRequest(endpoint, std::move(path),
               [body = std::move(body)]() -> std::optional<std::string> { return body; });
}

void WebServiceExchange::StartRequest(const ServiceEndpoint& endpoint, std::string path, BodyMaker makeBody) {
  // The previous exchange, if any, is abandoned.
  if (client_.Active() || client_.Connected()) client_.Close();
  path_ = std::move(path);
  host_ = endpoint.host;
  makeBody_ = std::move(makeBody);
  // The limits depend on the path, so path_ is set first. A deadline set by the window replaces
  // the script's own, for example 30000 for 30 seconds, but the size bounds stay the script's.
  limits_ = ReplyLimitsFor(path_);
  if (deadlineMs_ > 0) limits_.deadlineMs = deadlineMs_;
  reply_.Reset(UsesLengthMode(policy_, path_), policy_.recognisesServiceError, limits_.headerBytes,
               limits_.replyBytes);
  errorText_.clear();
  socketErrorCode_ = 0;
  socketErrorMessage_.clear();
  // Set before Open, because the handlers ignore events in any other state. The deadline starts
  // here too, so connecting counts towards it.
  outcome_ = Outcome::Running;
  deadline_.start(limits_.deadlineMs);
  client_.SetServerName(endpoint.host);
  client_.SetPort(endpoint.port);
  client_.Open();
}

void WebServiceExchange::StopRequest() {
  deadline_.stop();
  client_.Close();
  if (outcome_ == Outcome::Running) outcome_ = Outcome::Stopped;
}

// Hooks OnFinished for the length of a nested event loop: the window's own handler runs first,
// then the loop quits, and the handler is put back. An exchange that is not running returns at
// once.
bool WebServiceExchange::Wait() {
  if (outcome_ == Outcome::Running) {
    QEventLoop loop;
    auto previous = OnFinished;
    OnFinished = [&] {
      if (previous) previous();
      loop.quit();
    };
    loop.exec();
    OnFinished = previous;
  }
  return outcome_ == Outcome::Done;
}

void WebServiceExchange::Connected() {
  if (outcome_ != Outcome::Running) return;
  // Without a maker an empty body is sent; a maker that returns nullopt stops the exchange
  // instead.
  std::optional<std::string> body = makeBody_ ? makeBody_() : std::optional<std::string>(std::string{});
  if (!body) {
    StopRequest();
    return;
  }
  // A body made while events ran (a large file read in pieces) may outlive
  // its request: a timeout or a stop ended it meanwhile.
  if (outcome_ != Outcome::Running) return;
  client_.SendString(BuildPostRequest(path_, host_, boundary_, *body));
}

void WebServiceExchange::ReceiveReady() {
  if (outcome_ != Outcome::Running || reply_.ReplyDone()) {
    client_.ReceiveString();  // later data is ignored
    return;
  }
  switch (reply_.Feed(client_.ReceiveString())) {
    case WebReplyAssembler::Status::Open:
      return;
    case WebReplyAssembler::Status::Complete:
      Finish(Outcome::Done);
      return;
    case WebReplyAssembler::Status::ServiceError: {
      const std::string message = reply_.ServiceErrorMessage();
      errorText_ = policy_.serviceErrorIsUtf8 ? message : Cp932ToUtf8(message);
      Finish(Outcome::ServiceError);
      return;
    }
    case WebReplyAssembler::Status::HttpError:
      errorText_ = HttpErrorMessage(policy_, Cp932ToUtf8(reply_.HttpStatusLine()));
      Finish(Outcome::HttpError);
      return;
    // Goes through Failed so that the window words it like its other socket errors.
    case WebReplyAssembler::Status::TooLarge:
      Failed(TcpError(wsa::kMsgSize));
      return;
  }
}

void WebServiceExchange::Disconnected() {
  if (outcome_ != Outcome::Running) return;
  // The service closing its side is no completion: a reply that is not
  // complete by now never will be.
  Failed(TcpError(wsa::kConnReset));
}

void WebServiceExchange::Failed(const NetError& error) {
  if (outcome_ != Outcome::Running) return;
  socketErrorCode_ = error.Code;
  socketErrorMessage_ = error.Message;
  errorText_ = SocketErrorMessage(policy_, error.Message);
  Finish(Outcome::SocketError);
}

void WebServiceExchange::DeadlinePassed() {
  // A service that keeps sending slowly never lets the idle time-out run out.
  Failed(TcpError(wsa::kTimedOut));
}

// OnFinished comes last because its handler may start the next request; anything set after it
// would overwrite the new exchange's state.
void WebServiceExchange::Finish(Outcome outcome) {
  deadline_.stop();
  client_.Close();
  outcome_ = outcome;
  if (OnFinished) OnFinished();
}

}  // namespace pm
