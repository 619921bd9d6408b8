#pragma once
// The records page "個人成績" of the main window: the table of the player's
// runs of the current test in the order they were made (`runTable`), the
// record graph of those runs against the whole field (in `graphPlace`) and
// the whole ranking of everybody page by page (`wholeRankingText`), filtered by
// school year and class. Picking a run in one view shows it in the others.
#include <QObject>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "records/RecordsPageHost.h"

namespace pm {

class GraphScroll;

// --- Window-free rules.

// The player's runs from the ranked lines ("%5s," + record line): table
// lines "rank位　time　date" in the order the runs were made, the caption of
// the player's best and its time.
struct PlayerRecordTable {
  std::vector<std::string> lines;    // with "　" between the parts
  std::vector<std::string> entries;  // "rank位,time,date" (the graph's data)
  std::string title;                 // the best run's line ("　"), empty when none
  std::string bestTime;
};
PlayerRecordTable BuildPlayerRecordTable(const std::vector<std::string>& rankedLines,
                                         const std::string& player);

// One row of the whole ranking: rank + "位　" + time + "　" + date + "　" +
// class label + " " + name; the player's rows carry their occurrence number
// among the player's rows of the same rank text (the colour 0xFF0000 + n),
// others -1.
struct RankingRow {
  std::string text;
  int occurrence = -1;
};
std::vector<RankingRow> WholeRankingRows(const std::vector<std::string>& rankedLines, int page, int perPage,
                                         const std::string& player);
// The page after a step (not below 0; back by one past the last page).
int StepRankingPage(int page, int step, int lineCount, int perPage);

// Where table line a lies in the whole ranking: its index in the ranked
// lines (-1 when none). Lines are compared on their first 26 Shift-JIS bytes
// (rank, "位", "　", time, "　", date); equal lines are told apart by their
// occurrence among the player's.
int RankingIndexOfTableLine(const std::vector<std::string>& tableLines, int a,
                            const std::vector<std::string>& rankedLines, const std::string& player);
// The table line of a clicked ranking row of the player: the (n + 1)-th
// line that starts with the row's first 16 Shift-JIS bytes (rank, "位",
// "　", time); -1 when none.
int TableLineOfRankingRow(const std::vector<std::string>& tableLines, const std::string& rowText,
                          int occurrence);

// The main window's graph settings: vtTime, k 3.5, MyGoodCount 5, the
// compare field 1, "ＭＳ Ｐゴシック" at 15, background 0xE2FDFE, IncX 20.
void ConfigureMainRecordGraph(GraphScroll& graph);
// Builds the ranked list and the player's table of a test's record lines
// and, when the player has runs, the graph of them against the whole field
// (MakeGraph). True when the graph was made.
bool FillRecordGraph(GraphScroll& graph, const std::vector<std::string>& recordLines,
                     const std::string& player, std::vector<std::string>& rankedLines,
                     PlayerRecordTable& table);

// --- The page on the main window, which it reaches through the host.
class RecordsPage : public QObject {
  Q_OBJECT
 public:
  explicit RecordsPage(std::unique_ptr<RecordsPageHost> host);

  void OpenOrClosePage();
  void ClosePage();
  void SetGraphView(int mode);
  void GraphScrolled();
  void MarkGraphRun(bool compressed, int run, bool select);
  void GraphClicked(int x, int y);
  // The table's caret line changed (mouse or keys); `fromRanking`: the
  // ranking's click caused it.
  void ShowTableRun(bool fromRanking = false, bool syncOnly = false);
  void ShowRankingRun();
  // The arrow keys of the table (`ranking` false) and of the whole ranking:
  // true when the key is swallowed.
  bool TextKeyDown(bool ranking, int key, Qt::KeyboardModifiers shift);
  void TextKeyUp(bool ranking, int key);
  void YearFilterChanged();
  void ClassFilterChanged();
  void ShowWholeRankingPage(int step, bool select);
  // Forces a rebuild at the next opening (a test change).
  void MarkStale() { cacheAge_ = -1; }

  GraphScroll* Graph() const { return graph_; }
  std::vector<std::string> RankedLines;
  PlayerRecordTable Table;
  int WholeRankingPage = 0;
  int OwnRunPage = 0;
  int OwnRunLine = -1;
  int GraphMode = 0;
  // Set while the table's selection moves by arrow keys: the graph then
  // does not move the table back.
  int KeyboardScrolling = 0;
  // How often the page was rebuilt (tests read it).
  int Builds = 0;
  // The stand-ins of the neighbours: the treasure hunt's excavation chance
  // and trip data, the title pictures, the contest button.
  int ExcavationEnds = 0;

 private:
  // The steps of OpenOrClosePage: the player's name over the page; the
  // record file read and, when it changed, the graph, the table and the
  // ranking built again (true when a graph was drawn); the panel shown.
  void ShowPageHeading(const std::string& player);
  bool LoadRecords(const std::string& player);
  void ShowPanel();
  int PerPage() const;
  void RebuildRanking();
  void SelectTableLine(int line);
  int TableCaretLine() const;
  void SelectRankingLine(int line);

  std::unique_ptr<RecordsPageHost> host_;
  GraphScroll* graph_ = nullptr;
  std::int64_t cacheAge_ = -1;
  std::string cachePath_;
  int bestCycle_ = 0, goodCycle_ = 0;
  bool syncing_ = false;
  bool arrowHeld_ = false;
};

}  // namespace pm
