// ads LIST --today YYYY/MM/DD [--pictures DIR] [--step N]
// The advertisement list read as a settings load reads a fetched one (the
// pictures present in DIR, by default the list's folder): the banner step,
// the banner, and what each frame shows for each records page.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <iostream>

#include "Command.h"
#include "ads/AdList.h"
#include "foundation/text/Cp932.h"

namespace {

using namespace pm;

// Works in three passes: parse the list, complete each record with its picture and its shown flag,
// then print the frames page by page. The last pass relies on the flags set in the second.
int RunAds(pmdev::Args& args) {
  const QString listPath = QString::fromStdString(args.at(0));
  // Without --today the text is empty and the date invalid, so the check below also catches a
  // missing option.
  const QDate today =
      QDate::fromString(QString::fromStdString(args.get("today", "")), QStringLiteral("yyyy/M/d"));
  if (!today.isValid()) throw pmdev::UsageError("--today YYYY/MM/DD is needed");
  QFile file(listPath);
  if (!file.open(QIODevice::ReadOnly)) {
    std::cerr << "pelmora-dev ads: cannot read " << args.at(0) << "\n";
    return 1;
  }
  // The list is stored in code page 932 and has to be UTF-8 before it is parsed.
  AdListText list = ParseAdList(Cp932ToUtf8(file.readAll().toStdString()));
  const QDir pictures(
      QString::fromStdString(args.get("pictures", QFileInfo(listPath).absolutePath().toStdString())));
  int step = pmdev::IntArgument(args.get("step", "3"), "--step");
  // A step named in the list wins over --step and its default of 3.
  if (list.bannerStep) step = *list.bannerStep;
  for (AdRecord& r : list.records) {
    // A file that cannot be read gives a null image and no message. The picture is loaded before
    // IsAdShown is asked, so the record it judges is complete.
    if (!r.pictureName.empty())
      r.picture = QImageReader(pictures.filePath(QString::fromStdString(r.pictureName))).read();
    r.shown = IsAdShown(r, today);
  }
  std::cout << "step=" << step << "\n";
  // Only the first record can be the banner. The test for an empty list comes first, as records[0]
  // would otherwise be out of range.
  const bool banner =
      !list.records.empty() && list.records[0].position == kBannerPosition && list.records[0].shown;
  std::cout << "banner=" << (banner ? "0" : "none") << "\n";
  for (AdPage page : {AdPage::TestRecords, AdPage::TestRanking, AdPage::ItemTalk, AdPage::BonusGames,
                      AdPage::WorldTrip, AdPage::Winners, AdPage::News}) {
    const AdFrameViews views = FramesForPage(list.records, page, true, true);
    std::cout << "page=" << static_cast<int>(page);
    for (int k = 0; k < 4; ++k) {
      const AdFrameView& v = views[static_cast<std::size_t>(k)];
      std::cout << " imCM" << k + 1 << "=";
      // "hidden" is a frame that is not visible, "-" a visible one without a record.
      if (!v.visible) {
        std::cout << "hidden";
        continue;
      }
      // A negative index has to be caught before the cast below, which would turn -1 into a huge
      // position.
      if (v.record < 0) {
        std::cout << "-";
        continue;
      }
      const AdRecord& r = list.records[static_cast<std::size_t>(v.record)];
      // The shown flag goes before the state: a shown record prints "shown" even with state 1.
      std::cout << v.record << ":" << (r.shown ? "shown" : r.state == 1 ? "booked" : "open");
      if (v.tall) std::cout << ":tall";
      if (AdFrameTakesClicks(r, today)) std::cout << ":hand";
    }
    std::cout << "\n";
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("ads", "ads LIST --today YYYY/MM/DD [--pictures DIR] [--step N]",
                    "the advertisement frames of each records page for a list", pmdev::AppKind::Gui, {},
                    RunAds);
