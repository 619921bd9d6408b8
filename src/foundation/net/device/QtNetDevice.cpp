// The network device module: look-ups, TCP sockets and page fetches on Qt
// Network. Loaded by the program at its first look-up, connect or page fetch
// (see NetDevice.h).
#include <sys/socket.h>

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <vector>

#include "foundation/net/NetDevice.h"

namespace pm {
namespace {

// Qt has more socket errors than the device interface, among them those of proxies and TLS. They
// fall to the default and become Other, which WinSockCodeOf turns into 10053.
NetSocketError ErrorOf(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
      return NetSocketError::ConnectionRefused;
    case QAbstractSocket::RemoteHostClosedError:
      return NetSocketError::RemoteHostClosed;
    case QAbstractSocket::HostNotFoundError:
      return NetSocketError::HostNotFound;
    case QAbstractSocket::SocketAccessError:
      return NetSocketError::SocketAccess;
    case QAbstractSocket::SocketResourceError:
      return NetSocketError::SocketResource;
    case QAbstractSocket::SocketTimeoutError:
      return NetSocketError::SocketTimeout;
    case QAbstractSocket::DatagramTooLargeError:
      return NetSocketError::DatagramTooLarge;
    case QAbstractSocket::NetworkError:
      return NetSocketError::Network;
    case QAbstractSocket::AddressInUseError:
      return NetSocketError::AddressInUse;
    case QAbstractSocket::SocketAddressNotAvailableError:
      return NetSocketError::SocketAddressNotAvailable;
    case QAbstractSocket::UnsupportedSocketOperationError:
      return NetSocketError::UnsupportedSocketOperation;
    case QAbstractSocket::UnfinishedSocketOperationError:
      return NetSocketError::UnfinishedSocketOperation;
    case QAbstractSocket::TemporaryError:
      return NetSocketError::Temporary;
    case QAbstractSocket::OperationError:
      return NetSocketError::Operation;
    default:
      return NetSocketError::Other;
  }
}

NetLookUpAnswer AnswerOf(const QHostInfo& info) {
  NetLookUpAnswer answer;
  // The same number that LookUp returned, so that the receiver can match an answer to its request.
  answer.id = info.lookupId();
  switch (info.error()) {
    case QHostInfo::NoError:
      answer.error = NetLookUpError::None;
      break;
    case QHostInfo::HostNotFound:
      answer.error = NetLookUpError::HostNotFound;
      break;
    default:
      answer.error = NetLookUpError::Other;
  }
  // The flag beside each address text is true for IPv4 and false for IPv6; Qt's order of the
  // addresses is kept. After a failed look-up the list is empty.
  for (const QHostAddress& address : info.addresses())
    answer.addresses.push_back(
        {address.toString().toStdString(), address.protocol() == QAbstractSocket::IPv4Protocol});
  return answer;
}

// Joins Qt's socket to the device interface: the Qt signals are passed on to the On... handlers,
// and the overrides forward to QTcpSocket. The parent owns the socket until Release schedules its
// deletion.
class QtSocket : public QTcpSocket, public NetSocket {
 public:
  explicit QtSocket(QObject* parent) : QTcpSocket(parent) {
    // The connections are kept so that Release can cut exactly these. Each lambda tests its
    // handler first, because calling an empty std::function throws.
    handlers_ = {
        connect(this, &QTcpSocket::connected, this,
                [this] {
                  if (OnConnected) OnConnected();
                }),
        connect(this, &QTcpSocket::readyRead, this,
                [this] {
                  if (OnReadyRead) OnReadyRead();
                }),
        connect(this, &QTcpSocket::bytesWritten, this,
                [this](qint64 bytes) {
                  if (OnBytesWritten) OnBytesWritten(bytes);
                }),
        connect(this, &QTcpSocket::disconnected, this,
                [this] {
                  if (OnDisconnected) OnDisconnected();
                }),
        connect(this, &QTcpSocket::errorOccurred, this,
                [this](QAbstractSocket::SocketError error) {
                  if (OnError) OnError(ErrorOf(error));
                }),
    };
  }

  // Takes a numeric address only; a host name would give a null QHostAddress, so names go through
  // LookUp first. The call returns at once, and the outcome arrives through OnConnected or
  // OnError.
  void ConnectTo(const std::string& address, std::uint16_t port) override {
    connectToHost(QHostAddress(QString::fromStdString(address)), port);
  }
  std::int64_t Read(char* buffer, std::int64_t size) override { return read(buffer, size); }
  // Only puts the bytes into Qt's buffer and returns how many were taken, or -1 on an error.
  // OnBytesWritten tells later what has gone out, and BytesToWrite what is still waiting.
  std::int64_t Write(const char* bytes, std::int64_t size) override { return write(bytes, size); }
  std::int64_t BytesToWrite() const override { return bytesToWrite(); }
  std::int64_t BytesAvailable() const override { return bytesAvailable(); }
  NetSocketError Error() const override { return ErrorOf(error()); }

  void Release(bool hard) override {
    // The handlers stay in place (one of them may be running) but are no
    // longer called.
    for (const auto& handler : handlers_) disconnect(handler);
    // The descriptor is -1 while no system socket exists. The option must be set before abort(),
    // which closes the descriptor.
    if (hard && socketDescriptor() >= 0) {
      // A zero linger time makes the close a reset.
      linger option{1, 0};
      ::setsockopt(static_cast<int>(socketDescriptor()), SOL_SOCKET, SO_LINGER, &option, sizeof option);
    }
    // Closes at once and discards unsent data. The signals it emits no longer reach the handlers,
    // since those were disconnected above.
    abort();
    // Deletion waits for the event loop, because Release may be called from inside one of this
    // socket's own signals. The caller must not use the pointer afterwards.
    deleteLater();
  }

 private:
  std::vector<QMetaObject::Connection> handlers_;
};

// A fetch lives as a child of its reply.
class QtPageFetch : public QObject, public NetPageFetch {
 public:
  // The context is the receiver of the connection, so once it is destroyed OnFinished is no longer
  // called.
  QtPageFetch(QNetworkReply* reply, QObject* context) : QObject(reply), reply_(reply) {
    finished_ = connect(reply, &QNetworkReply::finished, context, [this] { Finished(); });
  }

  void Abort() override {
    // Must come before abort(), which itself emits finished and would otherwise run OnFinished for
    // a cancelled fetch.
    disconnect(finished_);
    reply_->abort();
    // Deletes this fetch too, as a child of the reply, so the caller must drop its pointer after
    // Abort.
    reply_->deleteLater();
  }

 private:
  void Finished() {
    QNetworkReply* reply = reply_;
    // Only schedules the deletion: the reply and this fetch stay valid until control returns to
    // the event loop, so the reads below and the handler still work. The owner must not keep the
    // fetch beyond that.
    reply->deleteLater();
    NetPage page;
    // Qt also reports HTTP statuses such as 404 as errors, so ok is false for them, while status
    // and body are still filled in.
    page.ok = reply->error() == QNetworkReply::NoError;
    // 0 when no HTTP response came, for example after a refused connection.
    page.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    page.errorText = reply->errorString();
    // After redirects this can differ from the address asked for.
    page.url = reply->url();
    page.body = reply->readAll();
    page.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    if (OnFinished) OnFinished(page);
  }

  QNetworkReply* reply_;
  QMetaObject::Connection finished_;
};

class QtPageFetcher : public QNetworkAccessManager, public NetPageFetcher {
 public:
  explicit QtPageFetcher(QObject* parent) : QNetworkAccessManager(parent) {
    // Redirects are followed, but not from https to http.
    setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  }

  NetPageFetch* Get(const QUrl& url, const QByteArray& acceptLanguage, QObject* context) override {
    QNetworkRequest request(url);
    // An empty value leaves the header to Qt.
    if (!acceptLanguage.isEmpty()) request.setRawHeader("Accept-Language", acceptLanguage);
    return new QtPageFetch(get(request), context);
  }
};

class QtNetDevice : public NetDevice {
 public:
  // Needs no network: it returns the normalised dotted form of an IPv4 address and an empty string
  // for a host name or an IPv6 address, which tells the caller whether a look-up is needed.
  std::string DottedIPv4(const std::string& name) override {
    QHostAddress dotted;
    if (dotted.setAddress(QString::fromStdString(name)) && dotted.protocol() == QAbstractSocket::IPv4Protocol)
      return dotted.toString().toStdString();
    return {};
  }
  // Returns the look-up's id at once; the answer comes later through the event loop and is dropped
  // if the context has been destroyed by then.
  int LookUp(const std::string& name, QObject* context,
             std::function<void(const NetLookUpAnswer&)> answer) override {
    return QHostInfo::lookupHost(
        QString::fromStdString(name), context,
        [answer = std::move(answer)](const QHostInfo& info) { answer(AnswerOf(info)); });
  }
  void AbortLookUp(int id) override { QHostInfo::abortHostLookup(id); }
  NetSocket* MakeSocket(QObject* parent) override { return new QtSocket(parent); }
  NetPageFetcher* MakePageFetcher(QObject* parent) override { return new QtPageFetcher(parent); }
};

}  // namespace
}  // namespace pm

// C linkage keeps the symbol name unmangled and default visibility exports it, so that the program
// can find it by name after loading the module.
extern "C" __attribute__((visibility("default"))) pm::NetDevice* PelmoraNetDevice() {
  // Built at the first call and shared by later ones; the caller gets a pointer it must not
  // delete.
  static pm::QtNetDevice device;
  return &device;
}
