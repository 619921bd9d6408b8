// graph RECORDFILE PLAYER [OUT.png] [--all]: the records page's graph of a
// player's runs on a test's record file (plain CP932): prints the whole
// field's scale and average, the player's average, best and good texts and
// the points, and writes the graph as PNG (--all: squeezed whole).
#include <QApplication>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"
#include "records/GraphScroll.h"
#include "records/RecordsPage.h"
#include "testrun/RecordFile.h"

namespace {

int RunGraph(pmdev::Args& args) {
  const std::string file = args.at(0);
  const std::string player = args.at(1);
  const std::vector<std::string> lines = pm::SplitRecordLines(pm::ReadRawFile(file));
  pm::GraphScroll graph;
  pm::ConfigureMainRecordGraph(graph);
  std::vector<std::string> ranked;
  pm::PlayerRecordTable table;
  const bool drawn = pm::FillRecordGraph(graph, lines, player, ranked, table);
  pmdev::WriteOutputLine(
      args, "lines=" + std::to_string(lines.size()) + " runs=" + std::to_string(table.lines.size()));
  if (!drawn) {
    pmdev::WriteOutputLine(args, "記録はありません。");
    return 0;
  }
  const pm::GraphProperties& p = graph.Properties;
  pmdev::WriteOutputLine(
      args, "top=" + p.FieldBestS + " bottom=" + p.FieldWorstS + " field-average=" + p.FieldAverageS);
  pmdev::WriteOutputLine(args, "average=" + graph.AverageText + " best=" + p.MyBestS +
                                   " good=" + graph.GoodCaption + " title=" + p.TitleMyBestS);
  pmdev::WriteOutputLine(args, "lines-y=" + std::to_string(graph.TopLineY) + ".." +
                                   std::to_string(graph.BottomLineY) +
                                   " best-points=" + std::to_string(graph.BestIndexes.size()) +
                                   " good-points=" + std::to_string(graph.GoodIndexes.size()));
  for (std::size_t i = 0; i < graph.Dots.size(); ++i)
    pmdev::WriteOutputLine(args, std::to_string(i + 1) + ": " + graph.Dots[i].line +
                                     " y=" + std::to_string(graph.Dots[i].rect.center().y()));
  if (args.positional().size() > 2) {
    graph.Properties.Zoom = !args.has("all");
    if (graph.Properties.Zoom)
      graph.Properties.Position = std::max(0, graph.FullPicture.width() - graph.width());
    graph.DrawGraph();
    if (!graph.ViewPicture.save(QString::fromStdString(args.at(2)), "PNG")) return 1;
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("graph", "graph RECORDFILE PLAYER [OUT.png] [--all]",
                    "prints and draws the records page's graph of a player's runs", pmdev::AppKind::Gui,
                    {"all"}, RunGraph);
