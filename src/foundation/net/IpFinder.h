#pragma once
// Asynchronous host look-up of the TCP client. A dotted IPv4 address is
// "found" at once; any other name is looked up by the system resolver and the
// answer arrives through the event loop. A look-up loads the network device
// (NetDevice.h); making a finder does not.
#include <QObject>
#include <functional>
#include <string>

#include "foundation/net/NetDevice.h"
#include "foundation/net/TcpError.h"

namespace pm {

class IpFinder : public QObject {
  Q_OBJECT
 public:
  explicit IpFinder(QObject* parent = nullptr);
  ~IpFinder() override;

  // Starts a look-up of `name`, cancelling one still pending.
  void Find(const std::string& name);
  // Forgets a pending look-up; its answer will not be reported.
  void Cancel();
  bool Busy() const { return busy_; }
  // The address found last; empty (no address) until then.
  const std::string& Found() const { return found_; }

  std::function<void(const std::string&)> OnFind;
  std::function<void(const NetError&)> OnError;

 private:
  void HostFound(const NetLookUpAnswer& answer);
  int lookupId_ = -1;
  bool busy_ = false;
  std::string found_;
};

}  // namespace pm
