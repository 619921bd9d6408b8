/*
 * Accepts loopback connections, gathers the bytes of each until ParseHttpRequest reports a whole
 * request, then logs it and replies as the mode says. The work runs in slots and timers of the Qt
 * event loop, so the slow senders send a part, return and are called again. What belongs to one
 * connection sits in a shared Connection held by the lambdas that still need it. The mode is read
 * when the request is complete, so a change applies to requests completed afterwards.
 */
#include "StandInServer.h"

#include <QHostAddress>
#include <QTimer>

namespace pmws {

StandInServer::StandInServer(StandInService& service, StandInMode mode, QObject* parent)
    : QObject(parent), service_(service), mode_(mode) {
  connect(&server_, &QTcpServer::newConnection, this, &StandInServer::Accept);
}

bool StandInServer::Listen(quint16 port) { return server_.listen(QHostAddress::LocalHost, port); }

quint16 StandInServer::Port() const { return server_.serverPort(); }

void StandInServer::Accept() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    // The lambdas of the slots and timers share ownership of this state. The socket is held by a
    // QPointer, which turns null once deleteLater has run, so a late timer finds null instead of a
    // dangling pointer.
    auto connection = std::make_shared<Connection>();
    connection->socket = socket;
    connect(socket, &QTcpSocket::readyRead, this, [this, connection] { Read(connection); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, connection](qint64 bytes) {
      // Counts bytes as the socket writes them out, not when they are queued. With several
      // connections open, the total shown is that of the one that wrote last.
      connection->sent += bytes;
      lastSent_ = connection->sent;
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }
}

// Runs for every readyRead and parses the whole buffer again from its start until the request is
// complete. Bytes that arrive after the answer has begun are still drained and counted in the
// connection, but not parsed.
void StandInServer::Read(const std::shared_ptr<Connection>& connection) {
  QTcpSocket* socket = connection->socket;
  if (!socket) return;
  const QByteArray data = socket->readAll();
  connection->received += data.size();
  if (connection->answered) return;
  connection->buffer.append(data.constData(), static_cast<std::size_t>(data.size()));
  HttpRequest request;
  std::size_t consumed = 0;
  switch (ParseHttpRequest(connection->buffer, request, consumed)) {
    case ParseState::NeedMore:
      return;
    case ParseState::Bad:
      connection->answered = true;
      socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      socket->disconnectFromHost();
      return;
    case ParseState::Complete:
      break;
  }
  // Set before anything is sent, so that a later readyRead cannot start a second answer.
  connection->answered = true;
  lastReceived_ = connection->received;
  lastSent_ = 0;
  ++requests_;
  service_.Log(request);
  if (OnRequest) OnRequest(request);
  switch (mode_) {
    case StandInMode::Normal:
      Send(connection, service_.Answer(request));
      return;
    case StandInMode::NotFound:
      Send(connection, NotFoundReply());
      return;
    case StandInMode::ServiceError:
      Send(connection, service_.ServiceErrorAnswer(request));
      return;
    case StandInMode::Silent:
      return;  // the connection stays open until the client gives up
    case StandInMode::CloseEarly: {
      const std::string reply = service_.Answer(request);
      // The header still declares the full Content-Length, so the client can tell that the body is
      // short. A reply of 101 bytes sends 50.
      socket->write(reply.data(), static_cast<qint64>(reply.size() / 2));
      socket->disconnectFromHost();
      return;
    }
    case StandInMode::Split:
      SendSplit(connection, std::make_shared<std::string>(service_.Answer(request)), 0);
      return;
    case StandInMode::Endless:
      SendEndless(connection, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\nDADIDEDI00\t",
                  std::string(64 * 1024, 'x'));
      return;
    case StandInMode::HugeHeader: {
      std::string line = "X-Filler: " + std::string(1000, 'h') + "\r\n";
      // Whole lines of 1012 bytes are joined, 65 of them making 65780 bytes, so that repeating the
      // block keeps the header lines well formed.
      std::string filler;
      while (filler.size() < 64 * 1024) filler += line;
      SendEndless(connection, "HTTP/1.1 200 OK\r\n", std::move(filler));
      return;
    }
    case StandInMode::HugeBody:
      // The declared length still fits a signed 32-bit integer, and the default byte cap of 256
      // MiB ends the sending long before it is reached.
      SendEndless(connection,
                  "HTTP/1.1 200 OK\r\nContent-Length: 2147483000\r\nContent-Type: application/octet-stream"
                  "\r\n\r\nDADIDEDIpelmora2",
                  std::string(64 * 1024, '\0'));
      return;
    case StandInMode::Trickle:
      SendTrickle(connection, std::make_shared<std::string>(service_.Answer(request)), 0);
      return;
    case StandInMode::Redirect:
      Send(connection, "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" + std::to_string(Port()) +
                           request.path + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
  }
}

void StandInServer::Send(const std::shared_ptr<Connection>& connection, std::string reply) {
  QTcpSocket* socket = connection->socket;
  if (!socket) return;
  socket->write(reply.data(), static_cast<qint64>(reply.size()));
  socket->disconnectFromHost();  // after the pending bytes are written
}

void StandInServer::SendSplit(const std::shared_ptr<Connection>& connection,
                              std::shared_ptr<std::string> reply, std::size_t pos) {
  QTcpSocket* socket = connection->socket;
  if (!socket) return;
  if (pos >= reply->size()) {
    socket->disconnectFromHost();
    return;
  }
  // Small pieces, but no more than about 4096 of them for a large reply.
  const std::size_t piece =
      std::max<std::size_t>(static_cast<std::size_t>(splitChunk_), reply->size() / 4096);
  // With the default chunk of 7, a 100-byte reply goes out as fourteen pieces of 7 and one of 2. A
  // reply of 1 MiB uses pieces of 256.
  const std::size_t count = std::min<std::size_t>(piece, reply->size() - pos);
  socket->write(reply->data() + pos, static_cast<qint64>(count));
  socket->flush();
  // Each piece goes out in its own turn of the event loop.
  QTimer::singleShot(0, this,
                     [this, connection, reply, pos, count] { SendSplit(connection, reply, pos + count); });
}

}  // namespace pmws

namespace pmws {

void StandInServer::SendEndless(const std::shared_ptr<Connection>& connection, std::string head,
                                std::string filler) {
  QTcpSocket* socket = connection->socket;
  if (!socket) return;
  connection->since.start();
  socket->write(head.data(), static_cast<qint64>(head.size()));
  auto sent = std::make_shared<std::int64_t>(static_cast<std::int64_t>(head.size()));
  auto bytes = std::make_shared<std::string>(std::move(filler));
  // Tops the socket's queue up to a mebibyte each time the client took some.
  auto pump = [this, connection, sent, bytes] {
    QTcpSocket* s = connection->socket;
    // After disconnectFromHost the socket may still report bytes written while it closes; the
    // state test keeps those signals from queueing more.
    if (!s || s->state() != QAbstractSocket::ConnectedState) return;
    if (*sent >= hostileByteCap_ || connection->since.elapsed() >= hostileTimeCapMs_) {
      s->disconnectFromHost();
      return;
    }
    // The counter covers queued bytes, and a block is written whole, so the total can pass the cap
    // by less than one block.
    while (s->bytesToWrite() < (1 << 20) && *sent < hostileByteCap_) {
      s->write(bytes->data(), static_cast<qint64>(bytes->size()));
      *sent += static_cast<std::int64_t>(bytes->size());
    }
  };
  connect(socket, &QTcpSocket::bytesWritten, this, pump);
  // A client that stops reading causes no more bytesWritten signals, so the pump alone would not
  // notice the time cap. The abort drops what is queued, and the timer goes away with the socket.
  QTimer::singleShot(hostileTimeCapMs_, socket, [socket] { socket->abort(); });
  pump();
}

void StandInServer::SendTrickle(const std::shared_ptr<Connection>& connection,
                                std::shared_ptr<std::string> reply, std::size_t pos) {
  QTcpSocket* socket = connection->socket;
  if (!socket || socket->state() != QAbstractSocket::ConnectedState) return;
  if (pos == 0) {
    connection->since.start();
    QTimer::singleShot(hostileTimeCapMs_, socket, [socket] { socket->abort(); });
  }
  // With the default interval of 5 seconds and cap of 30, about six bytes leave before the sending
  // ends.
  if (pos >= reply->size() || connection->since.elapsed() >= hostileTimeCapMs_) {
    socket->disconnectFromHost();
    return;
  }
  socket->write(reply->data() + pos, 1);
  socket->flush();
  QTimer::singleShot(trickleIntervalMs_, this,
                     [this, connection, reply, pos] { SendTrickle(connection, reply, pos + 1); });
}

}  // namespace pmws
