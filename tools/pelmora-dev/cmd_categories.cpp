// categories FILE: the upload window's category list file as fetched (plain
// CP932) made into its three levels: main= per main category, each followed
// by its mid= items and, after each middle item, its sub= items.
#include <QFile>

#include "Command.h"
#include "foundation/text/Cp932.h"
#include "parcels/upload/UploadTexts.h"

namespace {

int RunCategories(pmdev::Args& args) {
  QFile file(QString::fromStdString(args.at(0)));
  if (!file.open(QIODevice::ReadOnly)) throw pmdev::UsageError("cannot read " + args.at(0));
  const pm::UploadCategories c = pm::ParseUploadCategories(pm::Cp932ToUtf8(file.readAll().toStdString()));
  for (std::size_t i = 0; i < c.Main.size(); ++i) {
    pmdev::WriteOutputLine(args, "main=" + c.Main[i]);
    const std::vector<std::string> mids = c.MidItemsOf(static_cast<int>(i));
    for (std::size_t k = 0; k < mids.size(); ++k) {
      pmdev::WriteOutputLine(args, "mid=" + mids[k]);
      for (const std::string& sub : c.SubItemsOf(static_cast<int>(i), static_cast<int>(k)))
        pmdev::WriteOutputLine(args, "sub=" + sub);
    }
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("categories", "categories FILE",
                    "the upload category list file (CP932) as main=, mid= and sub= lines",
                    pmdev::AppKind::None, {}, RunCategories);
