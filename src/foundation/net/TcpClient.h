#pragma once
// TcpClient: the asynchronous TCP client that every web window talks to the
// web service through. It runs on the user-interface thread over a socket of
// the network device (NetDevice.h), which is loaded at the first look-up or
// connect, not when a client is made:
// setting ServerName starts the host look-up, Open connects, SendString and
// SendBuffer queue data that goes out as the socket accepts it, and received
// data collects in a buffer. Connect, data ready, send queue empty,
// disconnect and errors are reported through the On... handlers, always from
// the event loop.
//
// Failures reach OnError with the code and text of TcpError; the client
// neither retries nor closes by itself (the owner calls Close). Two time-outs
// keep an exchange from hanging for ever: the connect time-out (host look-up
// and connect, 20 s by default) and an optional idle time-out (no byte sent
// or received while connected); both report WSAETIMEDOUT (10060).
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/net/IpFinder.h"
#include "foundation/net/TcpError.h"

namespace pm {

enum class TcpReceiveMode { ktrmBinary, ktrmText };

class TcpClient : public QObject {
  Q_OBJECT
 public:
  static constexpr int kDefaultConnectTimeoutMs = 20000;

  explicit TcpClient(QObject* parent = nullptr);
  ~TcpClient() override;

  // Published properties.
  const std::string& ServerName() const { return serverName_; }
  void SetServerName(const std::string& name);  // starts the look-up when changed
  quint16 Port() const { return port_; }
  void SetPort(quint16 port);  // reconnects when it changes while active
  bool Active() const { return active_; }
  void SetActive(bool active);
  TcpReceiveMode RecvMode() const { return recvMode_; }
  void SetRecvMode(TcpReceiveMode mode);

  std::function<void()> OnConnect;
  std::function<void()> OnRcvReady;
  std::function<void()> OnSendEmpty;
  std::function<void()> OnDisconnect;
  std::function<void(const NetError&)> OnError;

  // Active := true, then both byte counters := 0.
  void Open();
  // Closes the connection and drops the send queue; Active becomes false.
  void Close();
  // Closes once the queue has been sent.
  void CloseGraceful();
  // Makes the next close a hard one (a reset) and drops the queue.
  void Abort();

  // Queue a copy of the bytes; nothing for an empty text.
  void SendBuffer(const char* bytes, std::int64_t length);
  void SendString(std::string_view text);

  // One read from the socket of at most `size` bytes (0 when none).
  std::int64_t Receive(char* buffer, std::int64_t size);
  // Everything the socket has now.
  std::string ReceiveAll();
  // Binary mode: the whole receive buffer, which is emptied. Text mode: the
  // first line with its CR LF (empty when no whole line is buffered).
  std::string ReceiveString();

  std::int64_t SentBytes() const { return sentBytes_; }
  std::int64_t ReceivedBytes() const { return receivedBytes_; }
  bool Connected() const { return connected_; }
  bool LookingUp() const { return finder_.Busy(); }

  // Time-outs in milliseconds; 0 switches one off.
  void SetConnectTimeout(int ms) { connectTimeoutMs_ = ms; }
  int ConnectTimeout() const { return connectTimeoutMs_; }
  void SetIdleTimeout(int ms) { idleTimeoutMs_ = ms; }
  int IdleTimeout() const { return idleTimeoutMs_; }

 private:
  struct QueueEntry {
    std::string bytes;
    std::size_t position = 0;
  };

  void Connect();
  void DropSocket(bool hard);
  void DoConnect();
  void DoRead();
  void DoWrite();
  void DoClose();
  void DoError(int code);
  void SocketError(NetSocketError error);
  void BytesWritten(std::int64_t bytes);
  void PostWrite();
  void PostRead();
  void ConnectTimedOut();
  void IdleTimedOut();
  void RestartIdleTimer();

  std::string serverName_;
  quint16 port_ = 0;
  bool active_ = false;
  TcpReceiveMode recvMode_ = TcpReceiveMode::ktrmBinary;
  IpFinder finder_;
  std::string address_;          // empty: no address found yet
  NetSocket* socket_ = nullptr;  // a child of the client
  bool connected_ = false;
  bool gracefulClose_ = false;
  bool hardClose_ = false;
  bool sendEmptyPending_ = false;
  std::deque<QueueEntry> queue_;
  std::string receiveBuffer_;
  std::int64_t sentBytes_ = 0;
  std::int64_t receivedBytes_ = 0;
  // Posted events carry the generation of the socket they were meant for, so
  // that a stale one does nothing after a close and a new connect.
  std::uint64_t generation_ = 0;
  int connectTimeoutMs_ = kDefaultConnectTimeoutMs;
  int idleTimeoutMs_ = 0;
  QTimer connectTimer_;
  QTimer idleTimer_;
};

}  // namespace pm
