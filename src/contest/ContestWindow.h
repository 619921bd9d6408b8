#pragma once
// "全国大会": the player's window onto the contest. Four division pages list
// the test and item records waiting in the player's queues (sent from here
// one at a time, judged in the picture) and the league and treasure records
// already sent (with the service's answers). The window also registers the
// player, checks both contest states again and opens the contest pages.
#include <QDialog>
#include <QImage>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contest/ContestClient.h"
#include "contest/ContestPicture.h"
#include "contest/ContestScene.h"
#include "exchange/WebServiceExchange.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTabBar;
class QTimer;

namespace pm {

class ContestInfoChangeDialog;

class ContestWindow : public QDialog {
  Q_OBJECT
 public:
  ContestWindow(NationalContest& contest, QWidget* parent = nullptr);
  ~ContestWindow() override;

  // The showing's work (also run by showEvent).
  void FormShow();
  void divisionTabsChange(bool fromUser);
  void bbEntryClick();
  void sentRecordClick();
  void bbCheckClick();
  void bbClearClick();
  void btCodeClick();
  void btCheckCodeClick();
  // Starts a web session and opens the contest page, or the ranking address
  // when one was put first; callable while the window is hidden.
  void bbShowRankingClick();
  // True while the web session of bbShowRankingClick runs.
  bool SessionRunning() const { return sessionFlag_; }
  void sceneTimerTick();
  void MakeGuidanceLines();
  void ResetJudging();
  void DrawContestPicture();
  void DrawRegistrationStatus();
  void DrawSettingsStatus();

  // The address of a ranking page the next session opens instead of the
  // contest page (other windows set it, the showing clears it).
  std::string rankingAddress;
  // The registration dialog's answer for tests and the command line: when
  // set, it is called instead of showing the dialog modally and returns its
  // modal result (true for OK).
  std::function<bool(ContestInfoChangeDialog&)> registrationAnswer;

  // Pieces for tests, shots and the command line.
  QLabel* lbTitle = nullptr;
  QLabel* sceneImage = nullptr;
  QLabel* registrationStatusImage = nullptr;
  QLabel* settingsStatusImage = nullptr;
  QTabBar* divisionTabs = nullptr;
  QLabel* lbCap = nullptr;
  std::array<QListWidget*, 4> lbox{};
  QPushButton* bbEntry = nullptr;
  QPushButton* bbCheck = nullptr;
  QPushButton* bbClear = nullptr;
  QPushButton* btCode = nullptr;
  QPushButton* btCheckCode = nullptr;
  QPushButton* bbShowRanking = nullptr;
  QPushButton* btClose = nullptr;
  QTimer* sceneTimer = nullptr;
  ContestScene Scene;
  const QImage& Picture() const { return picture_; }
  const std::vector<std::string>& Requests(int tag) const { return requests_[tag - 1]; }
  std::string RegistrationText() const;
  std::pair<std::string, std::string> SettingsText() const;
  QListWidget* CurrentList() const { return lbox[PageTag() - 1]; }
  int PageTag() const { return pageTag_; }
  // The horizontal scroll extent of a page's list (its widest row + 20).
  int HorizontalExtent(int tag) const;
  // A fixed draw for the scene (tests); empty: the simple generator.
  std::function<int(int)> random;
  // An answer for the scene alone (the command line's fake replies); when
  // set, the scene reads it instead of the sender.
  std::optional<SceneAnswer> fakeAnswer;
  // Sounds played by resource name (tests and the command line record them).
  std::function<void(const std::string&)> playSound;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadPage(int tag);
  void SetHorizontalExtent(int tag);
  std::string QueuePath(int tag) const;
  int DivisionOf(int tag) const;
  std::string RemoveSelectedRecord();
  void PutBackRecord();
  void SessionFinished();
  SceneAnswer Answer() const;
  void Play(const std::string& sound);
  int Draw(int n);

  NationalContest& contest_;
  ContestArt art_;
  bool artMade_ = false;
  QImage picture_;
  std::array<std::vector<std::string>, 4> requests_;
  std::array<qint64, 4> fileAges_{-1, -1, -1, -1};
  int pageTag_ = 1;
  WebServiceExchange session_;
  bool sessionFlag_ = false;
  // The line of the record being sent, with its page, until the send ended:
  // a send that did not reach the service puts it back.
  std::string sentLine_;
  int sentTag_ = 0;
  QTimer* fanfare_ = nullptr;
};

}  // namespace pm
