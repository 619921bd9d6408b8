#pragma once
// The stand-in's listening side: accepts connections on 127.0.0.1 only, reads
// one request per connection, logs it, and answers as the mode says:
//   normal         the service's answer
//   404            "HTTP/1.1 404 Not Found" for every request
//   service-error  a "PELMODIE" ... "PELMOERR" text for every request
//   silent         reads the request and never answers
//   close-early    sends the first half of the answer, then closes
//   split          sends the answer in many small writes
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
  };
  void Accept();
  void Read(const std::shared_ptr<Connection>& connection);
  void Send(const std::shared_ptr<Connection>& connection, std::string reply);
  void SendSplit(const std::shared_ptr<Connection>& connection, std::shared_ptr<std::string> reply,
                 std::size_t pos);

  StandInService& service_;
  StandInMode mode_;
  QTcpServer server_;
  int splitChunk_ = 7;
  std::int64_t lastReceived_ = 0;
  std::int64_t lastSent_ = 0;
  int requests_ = 0;
};

}  // namespace pmws
