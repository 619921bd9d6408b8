#pragma once
// The main window's side of the contest: whether the installation and the
// player may take part, the player requests (check, registration, update,
// unification), and the one entry through which every division record
// starts (SendContestRecord: queued for items and tests, sent at once for
// games and the treasure hunt). Every request goes through the one sender
// window ContestMessageWindow.
#include <memory>
#include <string>
#include <utility>

#include "contest/ContestHost.h"
#include "contest/ContestMessageWindow.h"

namespace pm {

// The glyph a contest button shows.
enum class ContestGlyph { Active, Grey, Unchanged };

class NationalContest {
 public:
  explicit NationalContest(ContestHost host, QWidget* parent = nullptr);
  ~NationalContest();

  ContestMessageWindow& Sender() { return *sender_; }
  const ContestHost& Host() const { return host_; }

  // True when the contest can be used now; with `message` each failing test
  // shows its box (participation first, then the connection).
  bool CheckContestAvailable(bool participationNeeded, bool message);
  // (status, code): status 0 answered, 1 refused, 2 not sent or failed.
  std::pair<int, int> RegisterContestPlayer(const User& user, int mode);
  // The two words of the first message line of a unification's answer.
  std::pair<std::string, std::string> CheckContestPlayer(const User& user, const std::string& keyword);
  // Queues or sends a division record (kinds 1, 2, 4, 5).
  void SendContestRecord(int kind, const std::string& record);

  // The glyphs of the contest button and of a ranking button of a division
  // (2 test, 1 items, 4 league, 5 treasure; 0 leaves the glyph as it is).
  ContestGlyph ContestButtonGlyph() const;
  ContestGlyph RankingButtonGlyph(int division) const;

  // The run's contest values of the main window.
  int LastKindSent = 0;
  bool TestRecordPending = false;

  // The query text of the player requests and of a record (fields in order).
  std::string PlayerRequestQuery(const User& user, int mode) const;
  std::string RecordQuery(const User& user, const std::string& kindWord) const;
  std::string ContestFilePath(const std::string& division, const std::string& playerCode) const;

 private:
  void PresetSender(bool registration);
  bool DivisionOn(int division) const;

  ContestHost host_;
  std::unique_ptr<ContestMessageWindow> sender_;
};

// The two glyphs of the contest buttons, drawn by the program (0 active, 1 grey).
QPixmap ContestButtonPixmap(bool active);

}  // namespace pm
