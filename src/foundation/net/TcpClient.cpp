/*
 * Runs one TCP connection through the event loop, from looking up the server name to passing
 * received data to the owner's callbacks. active_ says that a connection is wanted, socket_ that
 * one was begun and connected_ that it stands. Outgoing bytes wait in queue_ until DoWrite hands
 * them to the socket, and BytesWritten keeps that going; incoming bytes collect in receiveBuffer_
 * until ReceiveString takes them. generation_ changes whenever a socket is begun or dropped, so
 * that posted calls and code returning from a callback can tell that their connection is gone.
 */
#include "foundation/net/TcpClient.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <algorithm>

namespace pm {
namespace {

// Data goes to the socket in pieces so that SentBytes follows what the
// system has really taken, not what is merely buffered in Qt.
constexpr std::int64_t kWriteChunk = 64 * 1024;
// DoWrite checks this mark before each piece, so the socket's buffer can pass it by less than one
// piece.
constexpr std::int64_t kWriteHighWater = 256 * 1024;
constexpr std::int64_t kReadChunk = 8192;
// How long Close may let the event loop run for a pending graceful close.
constexpr int kGracefulCloseWaitMs = 5000;

}  // namespace

TcpClient::TcpClient(QObject* parent) : QObject(parent) {
  finder_.OnFind = [this](const std::string& address) {
    address_ = address;
    // A name set on an inactive client is only resolved; the address waits for SetActive.
    if (active_) Connect();
  };
  finder_.OnError = [this](const NetError& e) {
    // A failed look-up ends the attempt without any socket operation.
    active_ = false;
    connectTimer_.stop();
    if (OnError) OnError(e);
  };
  connectTimer_.setSingleShot(true);
  connect(&connectTimer_, &QTimer::timeout, this, &TcpClient::ConnectTimedOut);
  idleTimer_.setSingleShot(true);
  connect(&idleTimer_, &QTimer::timeout, this, &TcpClient::IdleTimedOut);
}

TcpClient::~TcpClient() {
  // The callbacks are cleared first so that nothing in the teardown can call into an owner that
  // may be half destroyed.
  OnConnect = nullptr;
  OnRcvReady = nullptr;
  OnSendEmpty = nullptr;
  OnDisconnect = nullptr;
  OnError = nullptr;
  finder_.Cancel();
  if (socket_) DropSocket(hardClose_);
}

void TcpClient::SetServerName(const std::string& name) {
  if (name == serverName_) return;
  serverName_ = name;
  // The old address must go before the look-up, or Connect could use it for the new name. A dotted
  // address is answered inside Find, so an active client without a socket connects before this
  // returns.
  address_.clear();
  finder_.Find(name);
}

void TcpClient::SetPort(quint16 port) {
  if (port == port_) return;
  // An active client is closed and opened again on the new port; address_ is kept, so no new
  // look-up is needed.
  const bool wasActive = active_;
  SetActive(false);
  port_ = port;
  SetActive(wasActive);
}

void TcpClient::SetActive(bool active) {
  if (active == active_) return;
  if (!active) {
    Close();
    return;
  }
  // Set before Connect, which returns at once on an inactive client. The timer started next covers
  // the look-up as well as the connect.
  active_ = true;
  if (connectTimeoutMs_ > 0) connectTimer_.start(connectTimeoutMs_);
  // While the look-up runs, its answer connects.
  if (!finder_.Busy()) Connect();
}

void TcpClient::SetRecvMode(TcpReceiveMode mode) {
  if (mode == recvMode_) return;
  recvMode_ = mode;
  // A partial line held back in text mode may be delivered in binary mode, so it is reported as
  // fresh data.
  if (mode == TcpReceiveMode::ktrmBinary && !receiveBuffer_.empty()) PostRead();
}

void TcpClient::Open() {
  SetActive(true);
  sentBytes_ = 0;
  receivedBytes_ = 0;
}

void TcpClient::Connect() {
  if (!active_ || socket_) return;
  if (address_.empty()) {
    // An earlier look-up of this name failed: ask again; its answer connects.
    if (!serverName_.empty()) {
      finder_.Find(serverName_);
      return;
    }
    DoError(wsa::kAddrNotAvail);
    return;
  }
  // Makes calls posted for an earlier connection stale. queue_ is not cleared, so data queued
  // before connecting is sent by DoConnect.
  ++generation_;
  receiveBuffer_.clear();
  connected_ = false;
  gracefulClose_ = false;
  hardClose_ = false;
  NetSocket* socket = LoadedNetDevice().MakeSocket(this);
  if (!socket) {
    // Only the network device finds addresses, so it is there by now; should
    // it not be, the connect fails as on a machine without network.
    const auto generation = generation_;
    // Posted so that the error arrives after the caller has returned, and only if this attempt is
    // still the current one.
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
          if (generation == generation_ && active_) SocketError(NetSocketError::Network);
        },
        Qt::QueuedConnection);
    return;
  }
  socket_ = socket;
  socket->OnConnected = [this] { DoConnect(); };
  socket->OnReadyRead = [this] { DoRead(); };
  socket->OnBytesWritten = [this](std::int64_t bytes) { BytesWritten(bytes); };
  socket->OnDisconnected = [this] { DoClose(); };
  socket->OnError = [this](NetSocketError error) { SocketError(error); };
  socket->ConnectTo(address_, port_);
}

void TcpClient::DropSocket(bool hard) {
  // The generation and socket_ change before Release, so code that runs from there on sees no
  // current socket.
  ++generation_;
  NetSocket* socket = socket_;
  socket_ = nullptr;
  if (socket) socket->Release(hard);
}

void TcpClient::Close() {
  active_ = false;
  connectTimer_.stop();
  if (!socket_) return;
  // Only a graceful close waits for queued data. The nested event loop lets BytesWritten and
  // DoWrite empty the queue; DoWrite may then call Close itself, which the socket_ check after the
  // loop catches.
  if (gracefulClose_ && !queue_.empty() && connected_) {
    const QDeadlineTimer limit(kGracefulCloseWaitMs);
    QEventLoop wait;
    while (socket_ && connected_ && !queue_.empty() && !limit.hasExpired())
      wait.processEvents(QEventLoop::WaitForMoreEvents, 100);
    if (!socket_) return;  // closed while we waited
  }
  DropSocket(hardClose_);
  queue_.clear();
  sendEmptyPending_ = false;
  gracefulClose_ = false;
  hardClose_ = false;
  connected_ = false;
  idleTimer_.stop();
}

void TcpClient::CloseGraceful() {
  if (!socket_) return;
  gracefulClose_ = true;
  hardClose_ = false;
  // With data still queued this only sets the mark, and DoWrite closes once the queue and the
  // socket's buffer are empty.
  if (queue_.empty()) Close();
}

// Discards unsent data and marks the close as hard; the socket is released by the next Close or by
// the destructor.
void TcpClient::Abort() {
  gracefulClose_ = false;
  hardClose_ = true;
  queue_.clear();
  sendEmptyPending_ = false;
}

void TcpClient::SendBuffer(const char* bytes, std::int64_t length) {
  if (!bytes || length <= 0) return;
  // The bytes are copied, so the caller may reuse its buffer at once. The write is posted, so no
  // callback runs inside this call.
  queue_.push_back({std::string(bytes, static_cast<std::size_t>(length)), 0});
  sendEmptyPending_ = true;
  PostWrite();
}

void TcpClient::SendString(std::string_view text) {
  SendBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

// Returns 0 for no socket, for nothing to read and for a failed read; only the failure is also
// reported through OnError.
std::int64_t TcpClient::Receive(char* buffer, std::int64_t size) {
  if (!socket_ || size <= 0) return 0;
  const std::int64_t got = socket_->Read(buffer, size);
  if (got < 0) {
    DoError(WinSockCodeOf(socket_->Error()));
    return 0;
  }
  receivedBytes_ += got;
  return got;
}

std::string TcpClient::ReceiveAll() {
  std::string all;
  char chunk[kReadChunk];
  for (;;) {
    const std::int64_t got = Receive(chunk, kReadChunk);
    if (got <= 0) break;
    all.append(chunk, static_cast<std::size_t>(got));
  }
  return all;
}

std::string TcpClient::ReceiveString() {
  if (recvMode_ == TcpReceiveMode::ktrmBinary) {
    std::string all;
    all.swap(receiveBuffer_);
    return all;
  }
  // In text mode one line is taken with its line end: from "ab\r\ncd\r\nef" this returns "ab\r\n"
  // and posts a read for "cd\r\n", while "ef" waits for its end.
  const auto end = receiveBuffer_.find("\r\n");
  if (end == std::string::npos) return {};
  std::string line = receiveBuffer_.substr(0, end + 2);
  receiveBuffer_.erase(0, end + 2);
  // Another whole line waits: report it as fresh data.
  if (receiveBuffer_.find("\r\n") != std::string::npos) PostRead();
  return line;
}

void TcpClient::PostWrite() {
  const auto generation = generation_;
  QMetaObject::invokeMethod(
      this,
      [this, generation] {
        if (generation == generation_) DoWrite();
      },
      Qt::QueuedConnection);
}

void TcpClient::PostRead() {
  const auto generation = generation_;
  QMetaObject::invokeMethod(
      this,
      [this, generation] {
        if (generation == generation_) DoRead();
      },
      Qt::QueuedConnection);
}

void TcpClient::DoConnect() {
  connected_ = true;
  connectTimer_.stop();
  RestartIdleTimer();
  const auto generation = generation_;
  if (OnConnect) OnConnect();
  // OnConnect may have closed or replaced the connection; only if it has not is the data queued so
  // far sent.
  if (generation == generation_) DoWrite();
}

void TcpClient::DoRead() {
  if (!socket_) return;
  const std::string data = ReceiveAll();
  if (!data.empty()) {
    RestartIdleTimer();
    receiveBuffer_ += data;
  }
  if (receiveBuffer_.empty()) return;
  // Text mode stays silent until a whole line is there; the partial line remains in the buffer.
  if (recvMode_ == TcpReceiveMode::ktrmText && receiveBuffer_.find("\r\n") == std::string::npos) return;
  if (OnRcvReady) OnRcvReady();
}

void TcpClient::DoWrite() {
  if (!connected_ || !socket_) return;
  while (!queue_.empty() && socket_->BytesToWrite() < kWriteHighWater) {
    QueueEntry& entry = queue_.front();
    // A 150000-byte entry goes out as 65536, 65536 and 18928 bytes, with position marking how far
    // it has got.
    const std::int64_t count =
        std::min<std::int64_t>(kWriteChunk, static_cast<std::int64_t>(entry.bytes.size() - entry.position));
    const std::int64_t written = socket_->Write(entry.bytes.data() + entry.position, count);
    if (written < 0) {
      DoError(WinSockCodeOf(socket_->Error()));
      return;
    }
    if (written == 0) return;
    entry.position += static_cast<std::size_t>(written);
    if (entry.position >= entry.bytes.size()) queue_.pop_front();
  }
  // Not drained yet: the next BytesWritten calls DoWrite again.
  if (!queue_.empty() || socket_->BytesToWrite() > 0) return;
  if (gracefulClose_) {
    Close();
    return;
  }
  if (sendEmptyPending_) {
    // Cleared before the callback, so that a SendBuffer made inside it can ask for another report.
    sendEmptyPending_ = false;
    if (OnSendEmpty) OnSendEmpty();
  }
}

void TcpClient::BytesWritten(std::int64_t bytes) {
  sentBytes_ += bytes;
  RestartIdleTimer();
  DoWrite();
}

void TcpClient::DoClose() {
  if (!socket_) return;
  // Data that arrived with the close is still ours to read.
  if (socket_->BytesAvailable() > 0) {
    const auto generation = generation_;
    DoRead();
    // The read callback may have dropped this socket, and then the disconnect is no longer
    // reported.
    if (generation != generation_) return;
  }
  // active_ and socket_ stay set, so the owner has to deactivate the client before it can connect
  // again.
  connected_ = false;
  idleTimer_.stop();
  if (OnDisconnect) OnDisconnect();
}

void TcpClient::SocketError(NetSocketError error) {
  // The peer's orderly close is a disconnect, not an error.
  if (error == NetSocketError::RemoteHostClosed) return;
  // A connect that failed must not be reported a second time as a timeout.
  if (!connected_) connectTimer_.stop();
  DoError(WinSockCodeOf(error));
}

void TcpClient::DoError(int code) {
  if (OnError) OnError(TcpError(code));
}

void TcpClient::ConnectTimedOut() {
  if (connected_) return;
  finder_.Cancel();
  if (socket_) DropSocket(false);
  // Cleared before the error is reported, so that the handler can activate the client again.
  active_ = false;
  DoError(wsa::kTimedOut);
}

// Idleness is only reported; the connection stays open, and the next traffic starts the timer
// again.
void TcpClient::IdleTimedOut() {
  if (!connected_) return;
  DoError(wsa::kTimedOut);
}

void TcpClient::RestartIdleTimer() {
  // Starting a running timer sets it back to the full time; a timeout of 0 turns the idle check
  // off.
  if (idleTimeoutMs_ > 0 && connected_) idleTimer_.start(idleTimeoutMs_);
}

}  // namespace pm
