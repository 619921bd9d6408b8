// libFuzzer target of the download window's catalogue: any list reply built
// into the folder tree (rows, search and folder paths of every node), and any
// information reply made into the description.
#include <cstddef>
#include <cstdint>
#include <string>

#include "parcels/download/ParcelCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The first byte picks the reply kind, so both share one corpus.
  if (!text.empty() && (text[0] & 1)) {
    (void)pm::ParcelInfoMemoLines(text.substr(1));
    return 0;
  }
  pm::ParcelCatalogue catalogue;
  catalogue.Build(pm::PrepareParcelList(text.empty() ? text : text.substr(1)));
  const int nodes = static_cast<int>(catalogue.Nodes().size());
  for (int i = 0; i < nodes; ++i) {
    const auto& node = catalogue.Nodes()[static_cast<std::size_t>(i)];
    // Parents come before their children in display order.
    if (node.Parent >= i) __builtin_trap();
    for (const auto& row : catalogue.RowsOf(i))
      if (!pm::IsListableParcelName(row.FileName) || catalogue.FindCode(row.Code) < 0) __builtin_trap();
    (void)pm::DownloadSourcePath(catalogue.FolderPathOf(i), "c", "n.clz");
  }
  for (const auto& dat : catalogue.Files())
    if (dat.NodeIndex < 0 || (nodes > 0 && dat.NodeIndex >= nodes)) __builtin_trap();
  return 0;
}
