// shot UploadWindow OUT.png [--page 2]: the parcel upload window for a parcel
// of two tests, on its first page or on the entries' page.
#include <QFile>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "Command.h"
#include "ShotOptions.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"
#include "parcels/upload/UploadWindow.h"

namespace {

QWidget* MakeUploadWindow(const std::string&) {
  pm::UploadHost host;
  host.contestState = [] { return 0; };
  // The service's list as it would be fetched, through a folder of its own.
  static QTemporaryDir settings;
  pm::DataStore().MarkerCheckOff = true;
  host.settingsFolder = settings.path().toStdString() + "/";
  host.fetchCategoryList = [](const std::string& local) {
    QFile file(QString::fromStdString(local));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QByteArray::fromStdString(pm::Utf8ToCp932(
        "(指定なし);(指定なし);国語,算数,理科,社会\r\n小学校;１年,２年,３年;国語,算数\r\n中学校;１年,２年;数学,英語\r\n")));
    return true;
  };
  auto* window = new pm::UploadWindow(host);
  window->Kind = 1;
  window->RawLines = {"2AAAA\t小包ファイル\\テスト\\算数\\九九の表.txt\t81\t81\t1\t9\t2\t0000\t0004",
                      "2BBBB\t小包ファイル\\テスト\\算数\\九九のまとめ.txt\t40\t40\t0\t3\t0\t0000\t0004"};
  window->Player.Name = "ひまわり先生";
  window->Player.PlayerCode = "26121400000000ABCDEF";
  window->PlayerFlag = true;
  window->FormShow();
  window->parcelDescriptionMemo->setPlainText(
      QStringLiteral("九九をおぼえるための小包です。\n２年生向けです。"));
  // After the showing, which starts on the first page.
  if (pmdev::ShotOption(QStringLiteral("--page")) == QStringLiteral("2"))
    QTimer::singleShot(0, window, [window] {
      window->pcUp->setCurrentIndex(1);
      window->entryDescriptionMemo->setPlainText(
          QStringLiteral("１の段から９の段まで，じゅんばんに出ます。"));
    });
  return window;
}

}  // namespace

PELMORA_DEV_WINDOW("TFormUpload", MakeUploadWindow);
