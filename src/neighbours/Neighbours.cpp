/*
 * Supplies default behaviour for reward draws, list shuffling, the check before a web exchange and
 * the opening of web pages. The rewards and the shuffle both draw from Random.
 */
#include "neighbours/Neighbours.h"

#include <QDesktopServices>

#include "foundation/net/WebServiceConfig.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/services/SystemFacts.h"

namespace pm {

std::shared_ptr<RestTimeRewards> MakeRunRewardsStandIn() {
  return std::make_shared<RestTimeRewardsStandIn>([](int n) { return Random(n); });
}

// With {5, 6, 7} and a first draw of 0, list[0] becomes 5, 7 moves into slot 0 and n drops to 2,
// leaving {7, 6}. Each draw must lie in 0 to n - 1.
void TestRunServices::ShuffleDataList(std::vector<int>& list) {
  std::vector<int> remaining = list;
  std::size_t n = remaining.size();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::size_t k = static_cast<std::size_t>(Random(static_cast<int>(n)));
    list[i] = remaining[k];
    remaining[k] = remaining[n - 1];
    --n;
  }
}

bool ExchangeServices::CheckContestAvailable(bool contestRequired, bool message, bool contestParticipation) {
  if (contestRequired && !contestParticipation) {
    if (message)
      ShowNotice(
          "現在，全国大会に参加しない設定になっているため，\r\nデータを送信できません。\r\n\r\n"
          "［環境設定］-［その他］ページで，\r\n［11.全国大会に参加する］を選択して下さい。");
    return false;
  }
  // The general connection test is used only while no serviceHomePage is set.
  const bool online = serviceHomePage ? IsServiceOnline(serviceHomePage()) : IsInternetConnected();
  if (!online) {
    if (message)
      ShowNotice("コンピュータがインターネットに接続されていないため，\r\nデータを送受信できません。");
    return false;
  }
  return true;
}

void ExchangeServices::ShowBrowser(const WebPageRequest& request) {
  const QUrl url = BuildWebPageUrl(request.address, request.h, request.idText);
  // An empty URL is never passed to the browser.
  if (url.isEmpty() || !QDesktopServices::openUrl(url))
    ShowNotice(
        "ウェブブラウザを起動できません。\r\n\r\n※［環境設定］-［その他］ページで，設定を変更できます。");
}

}  // namespace pm
