#pragma once
// The network device: host look-ups, TCP connections and web page fetches.
//
// Qt's network library brings a dozen system libraries with it (Kerberos,
// the proxy library, the resolver), which would all be mapped at every
// start, while the program needs the network only when a web window talks
// to the web service. So it lives in a module of its own
// (libpelmora-net-device.so, beside the program) that is loaded at the first
// look-up, connect or page fetch, never at the start. Where the module
// cannot be loaded, every look-up fails as "host not found" and every page
// fetch as an unreachable host, as on a machine without network.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QObject;

namespace pm {

// Why a socket failed, one value for each kind the network library tells
// apart (TcpError.h turns them into the client's codes).
enum class NetSocketError {
  ConnectionRefused,
  RemoteHostClosed,
  HostNotFound,
  SocketAccess,
  SocketResource,
  SocketTimeout,
  DatagramTooLarge,
  Network,
  AddressInUse,
  SocketAddressNotAvailable,
  UnsupportedSocketOperation,
  UnfinishedSocketOperation,
  Temporary,
  Operation,
  Other,
};

enum class NetLookUpError { None, HostNotFound, Other };

struct NetAddress {
  std::string text;  // as the network library writes it ("192.0.2.1", "::1")
  bool ipv4 = false;
};

struct NetLookUpAnswer {
  int id = -1;
  NetLookUpError error = NetLookUpError::None;
  std::vector<NetAddress> addresses;
};

// One TCP connection on the user-interface thread. Its handlers are called
// from the event loop.
class NetSocket {
 public:
  virtual void ConnectTo(const std::string& address, std::uint16_t port) = 0;
  // At most `size` bytes; -1 when the read failed (see Error).
  virtual std::int64_t Read(char* buffer, std::int64_t size) = 0;
  // The bytes taken into the socket's buffer; -1 when the write failed.
  virtual std::int64_t Write(const char* bytes, std::int64_t size) = 0;
  virtual std::int64_t BytesToWrite() const = 0;
  virtual std::int64_t BytesAvailable() const = 0;
  virtual NetSocketError Error() const = 0;
  // Ends the connection at once (with `hard` as a reset), calls no handler
  // any more and frees the socket through the event loop. The socket may be
  // released from inside one of its handlers.
  virtual void Release(bool hard) = 0;

  std::function<void()> OnConnected;
  std::function<void()> OnReadyRead;
  std::function<void(std::int64_t)> OnBytesWritten;
  std::function<void()> OnDisconnected;
  std::function<void(NetSocketError)> OnError;

 protected:
  // Freed by Release or with its parent object.
  ~NetSocket() = default;
};

// The end of a page fetch.
struct NetPage {
  bool ok = false;     // fetched without any error
  int httpStatus = 0;  // 0: no answer from the site
  QString errorText;   // why it failed, for the user
  QUrl url;            // the address finally fetched, after redirects
  QByteArray body;
  QString contentType;  // the Content-Type header
};

// One running HTTP GET.
class NetPageFetch {
 public:
  // Called once through the event loop when the fetch has ended, unless it
  // was aborted or the fetch's context object is gone.
  std::function<void(const NetPage&)> OnFinished;
  // Stops the fetch without reporting it; the fetch is freed through the
  // event loop.
  virtual void Abort() = 0;

 protected:
  // A finished fetch frees itself through the event loop after OnFinished.
  ~NetPageFetch() = default;
};

// The fetches of one window, which share their connections.
class NetPageFetcher {
 public:
  // Starts a GET of `url`; `acceptLanguage` (when not empty) is sent as
  // Accept-Language. The fetch reports to `context`'s thread and stops
  // reporting when `context` is destroyed.
  virtual NetPageFetch* Get(const QUrl& url, const QByteArray& acceptLanguage, QObject* context) = 0;

 protected:
  // Freed with its parent object.
  ~NetPageFetcher() = default;
};

class NetDevice {
 public:
  virtual ~NetDevice() = default;
  // The address when `name` is an IPv4 address in dotted form, else empty.
  virtual std::string DottedIPv4(const std::string& name) = 0;
  // Starts a look-up by the system resolver and returns its id. `answer` is
  // called through the event loop, unless the look-up is aborted or
  // `context` is destroyed first.
  virtual int LookUp(const std::string& name, QObject* context,
                     std::function<void(const NetLookUpAnswer&)> answer) = 0;
  virtual void AbortLookUp(int id) = 0;
  // A socket that is a child of `parent`, or null where there is no network
  // library.
  virtual NetSocket* MakeSocket(QObject* parent) = 0;
  // A page fetcher that is a child of `parent`.
  virtual NetPageFetcher* MakePageFetcher(QObject* parent) = 0;
};

// The device of the module, loaded at the first call, or one that fails every
// look-up and fetch where the module cannot be loaded. Needs the application
// object.
NetDevice& LoadedNetDevice();

}  // namespace pm

// The module's one entry point: its device, which lives as long as the
// process.
extern "C" pm::NetDevice* PelmoraNetDevice();
