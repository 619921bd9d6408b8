#pragma once
// The stand-in's listening side: accepts connections on 127.0.0.1 only, reads
// one request per connection, logs it, and answers as the mode says:
//   normal         the service's answer
//   404            "HTTP/1.1 404 Not Found" for every request
//   service-error  a "PELMODIE" ... "PELMOERR" text for every request
//   silent         reads the request and never answers
//   close-early    sends the first half of the answer, then closes
//   split          sends the answer in many small writes
// and as a hostile service would:
//   endless        a 200 reply whose data never ends (no length, no end marker)
//   huge-header    a 200 status line followed by header lines without end
//   huge-body      a 200 reply declaring a length of almost 2 GB, then its data
//   trickle        the service's answer, one byte per trickle interval
//   redirect       "302 Found" pointing back at the same script
// The hostile sending stops by itself: at the byte cap, at the time cap, or
// when the client closes.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdint>
#include <functional>
#include <memory>

#include "StandInService.h"

namespace pmws {

class StandInServer : public QObject {
  Q_OBJECT
 public:
  StandInServer(StandInService& service, StandInMode mode, QObject* parent = nullptr);

  // Listens on 127.0.0.1:port (0 picks a free port).
  bool Listen(quint16 port);
  quint16 Port() const;
  QString ErrorString() const { return server_.errorString(); }

  void SetMode(StandInMode mode) { mode_ = mode; }
  StandInMode Mode() const { return mode_; }
  void SetSplitChunk(int bytes) { splitChunk_ = bytes > 0 ? bytes : 1; }
  // Bounds of the hostile modes' sending per connection, and the pace of the
  // trickle.
  void SetHostileCaps(std::int64_t bytes, int ms) {
    hostileByteCap_ = bytes;
    hostileTimeCapMs_ = ms;
  }
  void SetTrickleInterval(int ms) { trickleIntervalMs_ = ms > 0 ? ms : 1; }

  // Totals of the last connection that was answered.
  std::int64_t LastBytesReceived() const { return lastReceived_; }
  std::int64_t LastBytesSent() const { return lastSent_; }
  int RequestCount() const { return requests_; }
  // Called after each request has been read and logged.
  std::function<void(const HttpRequest&)> OnRequest;

 private:
  struct Connection {
    QPointer<QTcpSocket> socket;
    std::string buffer;
    std::int64_t received = 0;
    std::int64_t sent = 0;
    bool answered = false;
    QElapsedTimer since;  // started when the answer begins
  };
  void Accept();
  void Read(const std::shared_ptr<Connection>& connection);
  void Send(const std::shared_ptr<Connection>& connection, std::string reply);
  void SendSplit(const std::shared_ptr<Connection>& connection, std::shared_ptr<std::string> reply,
                 std::size_t pos);
  // Sends `head`, then `filler` over and over while the client takes it.
  void SendEndless(const std::shared_ptr<Connection>& connection, std::string head, std::string filler);
  void SendTrickle(const std::shared_ptr<Connection>& connection, std::shared_ptr<std::string> reply,
                   std::size_t pos);

  StandInService& service_;
  StandInMode mode_;
  QTcpServer server_;
  int splitChunk_ = 7;
  std::int64_t hostileByteCap_ = std::int64_t{256} << 20;
  int hostileTimeCapMs_ = 30000;
  int trickleIntervalMs_ = 5000;
  std::int64_t lastReceived_ = 0;
  std::int64_t lastSent_ = 0;
  int requests_ = 0;
};

}  // namespace pmws
