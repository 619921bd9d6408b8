// material save SRC TARGET: the editor's picture save of an imported file →
// "copied" or "converted" (a message and status 1 when it failed).
// material arg --version V: stdin TSV text\tposition (control characters as
// \xNN) → name\tposition as GetMarkArgumentAt leaves them.
#include <QImage>
#include <iostream>

#include "Command.h"
#include "editor/files/MaterialArgument.h"
#include "editor/marks/MaterialImport.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"

namespace {

int RunMaterialSave(pmdev::Args& args) {
  const std::string result = pm::SaveMaterialPicture(args.at(1), args.at(2), QImage());
  if (result.empty()) {
    std::cerr << "pelmora-dev material: cannot write " << args.at(2) << "\n";
    return 1;
  }
  std::cout << result << "\n";
  return 0;
}

int RunMaterialArg(pmdev::Args& args) {
  const bool aboveZero = pmdev::IntArgument(args.get("version", "1"), "--version") > 0;
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    const std::vector<std::string> f = pm::SplitFields('\t', line);
    if (f.size() < 2) throw pmdev::UsageError("each line is text\\tposition");
    int pos = pmdev::IntArgument(f[1], "position");
    const QString name =
        pm::GetMarkArgumentAt(aboveZero, QString::fromStdString(pmdev::UnescapeControls(f[0])), pos);
    std::string out = pmdev::EscapeControls(name.toStdString()) + "\t" + std::to_string(pos);
    if (args.sjis()) out = pm::Utf8ToCp932(out);
    std::cout << out << '\n';
  }
  return 0;
}

int RunMaterial(pmdev::Args& args) {
  const std::string verb = args.at(0);
  if (verb == "save") return RunMaterialSave(args);
  if (verb == "arg") return RunMaterialArg(args);
  throw pmdev::UsageError("material save SRC TARGET | material arg --version V");
}

}  // namespace

PELMORA_DEV_COMMAND(
    "material", "material save SRC TARGET | material arg --version V",
    "saves a picture as the editor imports it (copied when the extensions agree, else converted); "
    "reads the material name at a position (stdin text\\tposition)",
    pmdev::AppKind::Gui, {}, RunMaterial);
