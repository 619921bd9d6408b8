#pragma once
// "インターネット全国大会": the one window every contest request goes
// through. It owns the web boundary the other web windows share, sends a
// request of a send kind with the script of its kind, reads the answer into
// the result code and three message lines, hands the answer's data part on,
// and logs the outcome of the games and treasure records. Shown modally it
// is the small notice after a test record was queued.
#include <QDialog>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "contest/ContestHost.h"
#include "exchange/WebServiceExchange.h"

class QLabel;
class QPushButton;

namespace pm {

class ContestMessageWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ContestMessageWindow(ContestHost host, QWidget* parent = nullptr);

  // The boundary every web window but the main window uses.
  const std::string& FormBoundary() const { return exchange_.Boundary(); }

  // Starts one request (query text in program text, UTF-8) and returns at
  // once. While a caller waits for an answer (WaitForReply), a further
  // request is held and sent after the wait, so the waiter reads its own
  // request's outcome.
  void StartSend(int kind, const std::string& query, const std::string& extra);
  // Lets the event loop run until the request has ended (ReplyDone or
  // SendFailed); held requests follow afterwards.
  void WaitForReply();

  // The outcome, readable until the next request.
  int SendKind = 0;
  std::string QueryText;
  std::string ExtraText;
  std::string ResultCode;
  std::string Message1, Message2, Message3;
  bool Ranked = false;
  bool SendFailed = false;
  bool ReplyDone = false;
  // Set when the main window closes: no reply is handled afterwards.
  void SetClosing() {
    closing_ = true;
    ReplyDone = true;
  }

  // Kinds 1 and 2 ended in an error: the contest window gives its send
  // button back and redraws.
  std::function<void()> onRecordSendFailed;
  // Any request ended (done or failed).
  std::function<void()> onFinished;

  // The notice after a test record was queued.
  void ShowTestRecordNotice();
  // Called once the notice is up (tests and the command line close it here).
  std::function<void(ContestMessageWindow&)> noticeShown;
  int PendingCount() const { return static_cast<int>(held_.size()); }
  WebServiceExchange& Exchange() { return exchange_; }

  // The pieces of the window for tests and shots.
  QLabel* lbMes = nullptr;
  QLabel* lbRes = nullptr;
  QLabel* pictureImage = nullptr;
  QPushButton* btClose = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void Send(int kind, const std::string& query, const std::string& extra);
  void Finished();
  void HandleReply();
  void ShowHttpError();
  void SocketError();
  void AppendContestLog();
  void StartHeld();

  ContestHost host_;
  WebServiceExchange exchange_;
  struct Held {
    int kind;
    std::string query, extra;
  };
  std::deque<Held> held_;
  int waiting_ = 0;
  bool closing_ = false;
  bool inFlight_ = false;
};

// The title picture of the notice, drawn by the program.
QImage ContestNoticeTitle();

}  // namespace pm
