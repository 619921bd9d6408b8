#pragma once
// Asynchronous host look-up of the TCP client. A dotted IPv4 address is
// "found" at once; any other name is looked up by the system resolver and the
// answer arrives through the event loop.
#include <QHostAddress>
#include <QHostInfo>
#include <QObject>
#include <functional>
#include <string>

#include "foundation/net/TKWinSockError.h"

namespace pm {

class TKIpFinder : public QObject {
  Q_OBJECT
 public:
  explicit TKIpFinder(QObject* parent = nullptr);
  ~TKIpFinder() override;

  // Starts a look-up of `name`, cancelling one still pending.
  void Find(const std::string& name);
  // Forgets a pending look-up; its answer will not be reported.
  void Cancel();
  bool Busy() const { return busy_; }
  // The address found last; null (no address) until then.
  const QHostAddress& Found() const { return found_; }

  std::function<void(const QHostAddress&)> OnFind;
  std::function<void(const TKError&)> OnError;

 private:
  void HostFound(const QHostInfo& info);
  int lookupId_ = -1;
  bool busy_ = false;
  QHostAddress found_;
};

}  // namespace pm
