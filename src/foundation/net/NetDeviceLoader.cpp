#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <set>

#include "foundation/net/NetDevice.h"
#include "foundation/platform/DeviceModule.h"

namespace pm {
namespace {

NetDevice* Load() {
#ifdef PELMORA_NET_DEVICE_DIR
  const char* built = PELMORA_NET_DEVICE_DIR;
#else
  const char* built = nullptr;
#endif
  using Entry = NetDevice* (*)();
  auto entry = reinterpret_cast<Entry>(
      DeviceModuleEntry("libpelmora-net-device.so", built, "PelmoraNetDevice", "network"));
  return entry ? entry() : nullptr;
}

// A fetch on a machine without network: it ends through the event loop as
// one whose host cannot be found.
class OfflineFetch : public QObject, public NetPageFetch {
 public:
  OfflineFetch(const QUrl& url, QObject* context) : QObject(context) {
    QTimer::singleShot(0, this, [this, url] {
      if (aborted_) return;
      NetPage page;
      page.url = url;
      page.errorText = QCoreApplication::translate("QHttp", "Host %1 not found").arg(url.host());
      deleteLater();
      if (OnFinished) OnFinished(page);
    });
  }
  void Abort() override {
    aborted_ = true;
    deleteLater();
  }

 private:
  bool aborted_ = false;
};

class OfflineFetcher : public NetPageFetcher {
 public:
  NetPageFetch* Get(const QUrl& url, const QByteArray&, QObject* context) override {
    return new OfflineFetch(url, context);
  }
};

// The device where the module cannot be loaded: no name is ever found, so
// no socket is ever asked for.
class OfflineDevice : public NetDevice {
 public:
  std::string DottedIPv4(const std::string&) override { return {}; }
  int LookUp(const std::string&, QObject* context,
             std::function<void(const NetLookUpAnswer&)> answer) override {
    const int id = ++lastId_;
    QMetaObject::invokeMethod(
        context,
        [this, id, answer = std::move(answer)] {
          if (aborted_.erase(id)) return;
          NetLookUpAnswer failed;
          failed.id = id;
          failed.error = NetLookUpError::HostNotFound;
          answer(failed);
        },
        Qt::QueuedConnection);
    return id;
  }
  void AbortLookUp(int id) override { aborted_.insert(id); }
  NetSocket* MakeSocket(QObject*) override { return nullptr; }
  NetPageFetcher* MakePageFetcher(QObject*) override { return &fetcher_; }

 private:
  int lastId_ = 0;
  std::set<int> aborted_;
  OfflineFetcher fetcher_;
};

}  // namespace

NetDevice& LoadedNetDevice() {
  static OfflineDevice offline;
  if (!QCoreApplication::instance()) return offline;
  // Loaded once; the module stays for the life of the process.
  static NetDevice* device = Load();
  return device ? *device : offline;
}

}  // namespace pm
