#include "foundation/net/TKIpFinder.h"

namespace pm {

TKIpFinder::TKIpFinder(QObject* parent) : QObject(parent) {}

TKIpFinder::~TKIpFinder() { Cancel(); }

void TKIpFinder::Find(const std::string& name) {
  Cancel();
  busy_ = true;
  const QString host = QString::fromStdString(name);
  QHostAddress dotted;
  if (dotted.setAddress(host) && dotted.protocol() == QAbstractSocket::IPv4Protocol) {
    busy_ = false;
    found_ = dotted;
    if (OnFind) OnFind(found_);
    return;
  }
  lookupId_ = QHostInfo::lookupHost(host, this, &TKIpFinder::HostFound);
}

void TKIpFinder::Cancel() {
  if (!busy_) return;
  busy_ = false;
  if (lookupId_ >= 0) QHostInfo::abortHostLookup(lookupId_);
  lookupId_ = -1;
}

void TKIpFinder::HostFound(const QHostInfo& info) {
  // An answer to a look-up that was cancelled or replaced is not ours any more.
  if (!busy_ || info.lookupId() != lookupId_) return;
  busy_ = false;
  lookupId_ = -1;
  if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
    const int code = info.error() == QHostInfo::NoError ? wsa::kHostNotFound : WinSockCodeOf(info.error());
    if (OnError) OnError(TKWinSockError(code));
    return;
  }
  // The program speaks IPv4 to its service; take the first IPv4 address when
  // the name has one.
  found_ = info.addresses().first();
  for (const auto& address : info.addresses()) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
      found_ = address;
      break;
    }
  }
  if (OnFind) OnFind(found_);
}

}  // namespace pm
