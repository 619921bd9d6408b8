#pragma once
// The request for a contest participation code behind the button
// "全国大会の参加コードを取得" (contestEntryButton) of the settings window's page
// " その他 ". It checks the page, sends the installation's data and the mail
// address to the web service while the progress window "ぺるもら情報を送信中"
// shows, and answers with the service's message lines.
//
// The settings window owns the controls and hands them in; the request keeps
// the button's state: disabled while a request runs and after a failure,
// enabled with its Tag (the button's dynamic property "Tag") at 1 after a
// success, which makes the window refuse Cancel until OK.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "exchange/WebServiceExchange.h"
#include "foundation/net/WebServiceConfig.h"
#include "foundation/progress/ProgressWindow.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QWidget;

namespace pm {

// The controls of the page that the request reads.
struct MousikomiControls {
  QWidget* window = nullptr;  // the settings window: its caption goes to the progress window
  QAbstractButton* contestEntryButton = nullptr;
  QAbstractButton* contestTakingPartBox = nullptr;  // contest participation
  QLabel* contestItemNumberLabel = nullptr;         // "11."
  QLabel* mailCaption = nullptr;                    // "12.メールアドレス"
  QLineEdit* mailEdit = nullptr;
  QLineEdit* contestCodeEdit = nullptr;  // the code as shown, in groups of four
};

// What the main window holds.
struct MousikomiValues {
  WebServiceConfig service;  // "ホームページ", access values and time-outs
  int version = 200;         // "バージョン" of "ぺるもら情報"
  std::string installCode;   // "コード" of "ぺるもら情報"
  std::string zenCode;       // the participation code in effect, without separators
  int contestState = 2;      // 0 ready, 1 error, 2 not taking part
};

// The two texts the Tag makes the window show.
std::string MousikomiRedoText(const std::string& buttonCaption);
std::string MousikomiCancelRefusalText(const std::string& buttonCaption);

class ContestEntryRequest : public QObject {
  Q_OBJECT
 public:
  explicit ContestEntryRequest(MousikomiControls controls, QObject* parent = nullptr);
  ~ContestEntryRequest() override;

  // The button's click: the four conditions, then the request.
  void btMousikomiClick(const MousikomiValues& values);

  // The window's showing: the button enabled and its Tag cleared.
  void ResetForShowing();
  int Tag() const;
  // Cancel is refused while the Tag is 1; the refusal's text, else empty.
  std::string CancelRefusal() const;

  bool Running() const;
  // Lets events run until the running request has ended.
  void Wait();
  WebServiceExchange& Exchange() { return exchange_; }
  ProgressWindow* ProgressBox() const { return progress_.data(); }

  // Called once a request has ended (after its box).
  std::function<void()> OnEnded;

 private:
  void SetTag(int tag);
  void Ended();
  void HandleReply();
  void CloseProgressWindow();

  MousikomiControls c_;
  WebServiceExchange exchange_;
  QPointer<ProgressWindow> progress_;
  bool running_ = false;
};

}  // namespace pm
