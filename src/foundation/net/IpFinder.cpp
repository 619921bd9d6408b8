#include "foundation/net/IpFinder.h"

namespace pm {

IpFinder::IpFinder(QObject* parent) : QObject(parent) {}

IpFinder::~IpFinder() { Cancel(); }

void IpFinder::Find(const std::string& name) {
  Cancel();
  busy_ = true;
  NetDevice& device = LoadedNetDevice();
  if (std::string dotted = device.DottedIPv4(name); !dotted.empty()) {
    busy_ = false;
    found_ = std::move(dotted);
    if (OnFind) OnFind(found_);
    return;
  }
  lookupId_ = device.LookUp(name, this, [this](const NetLookUpAnswer& answer) { HostFound(answer); });
}

void IpFinder::Cancel() {
  if (!busy_) return;
  busy_ = false;
  if (lookupId_ >= 0) LoadedNetDevice().AbortLookUp(lookupId_);
  lookupId_ = -1;
}

void IpFinder::HostFound(const NetLookUpAnswer& answer) {
  // An answer to a look-up that was cancelled or replaced is not ours any more.
  if (!busy_ || answer.id != lookupId_) return;
  busy_ = false;
  lookupId_ = -1;
  if (answer.error != NetLookUpError::None || answer.addresses.empty()) {
    const int code = answer.error == NetLookUpError::None ? wsa::kHostNotFound : WinSockCodeOf(answer.error);
    if (OnError) OnError(TcpError(code));
    return;
  }
  // The program speaks IPv4 to its service; take the first IPv4 address when
  // the name has one.
  found_ = answer.addresses.front().text;
  for (const auto& address : answer.addresses) {
    if (address.ipv4) {
      found_ = address.text;
      break;
    }
  }
  if (OnFind) OnFind(found_);
}

}  // namespace pm
