#pragma once
// The nationwide contest as the main window reaches it: the contest replaces
// the exchange neighbour's stand-ins (player checks, records, the contest
// buttons' glyphs) and answers the contest button.
#include <memory>
#include <string>

class QDate;
class QWidget;

namespace pm {
namespace games {
class GameRecordServices;
}

class MainWindowHost;
class TreasureHunt;
class NationalContest;
class TripContest;

void LinkContest(MainWindowHost& form);
// The contest of the main window; nullptr before LinkContest.
NationalContest* ContestOf(MainWindowHost& form);
// The start-up's factories of the contest window and the test feedback
// window (nullptr when the contest is not linked).
QWidget* CreateContestWindow(MainWindowHost& form);
QWidget* CreateFeedbackWindow(MainWindowHost& form);
// Puts a ranking address into the contest window and opens it through a
// web session (the league table's contest button).
void OpenContestRanking(MainWindowHost& form, const std::string& address);
// The trip's contest neighbour: treasure events to the contest once it is
// linked.
std::shared_ptr<TripContest> MakeContestTripRecords(MainWindowHost& form);
// A treasure answer's data part: the trip takes the contest's counters, and
// when the contest has the player at another place the trip moves there (a
// message; the place window stops its story and closes, else an open radar
// closes), is saved, the map is drawn again at once and the winners list of
// `window` goes back to the order by treasures found.
void SyncTreasureWithContest(TreasureHunt& hunt, const std::string& data, const QDate& today,
                             QWidget* window);
// The records of the game hub's results (nullptr before LinkContest).
games::GameRecordServices* GameRecordsOf(MainWindowHost& form);

}  // namespace pm
