#pragma once
// A stand-in web service running in the test's own event loop.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "StandInServer.h"
#include "StandInService.h"
#include "foundation/net/WebServiceConfig.h"

namespace pm::test {

// Lets the event loop run until `done` holds; false if it never does within
// the safety cap (a hang guard, not a timing check).
inline bool RunUntil(const std::function<bool()>& done, int capMs = 20000) {
  const QDeadlineTimer cap(capMs);
  while (!done()) {
    if (cap.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

struct StandIn {
  explicit StandIn(pmws::StandInMode mode = pmws::StandInMode::Normal)
      : service(dir.path()), server(service, mode) {
    server.Listen(0);
  }
  ServiceEndpoint Endpoint() const {
    ServiceEndpoint e;
    e.host = "127.0.0.1";
    e.port = server.Port();
    e.valid = true;
    return e;
  }
  QTemporaryDir dir;
  pmws::StandInService service;
  pmws::StandInServer server;
};

}  // namespace pm::test
