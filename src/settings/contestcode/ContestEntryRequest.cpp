/*
 * A click runs local checks, may ask a question, opens a progress window and hands a form body to
 * the exchange. The exchange's OnFinished brings control back to Ended, which shows an error text
 * or the reply's lines and then calls OnEnded. running_ ties these steps together: it is set
 * before the progress window starts and cleared first in Ended, so one request is not ended twice.
 * The button's enabled state and Tag carry the result on to the next click and to CancelRefusal.
 */
#include "settings/contestcode/ContestEntryRequest.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "exchange/WebServiceProtocol.h"
#include "foundation/net/TcpError.h"
#include "foundation/platform/Messages.h"
#include "foundation/progress/ProgressWindow.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"

namespace pm {
namespace {

constexpr const char* kScript = "/room3/sankarelaxedzencode.php";

// A control that was not handed in reads as empty text, so a null mailEdit ends in the same notice
// as an empty address.
std::string TextOf(const QLabel* label) { return label ? label->text().toStdString() : std::string{}; }
std::string TextOf(const QAbstractButton* button) {
  return button ? button->text().toStdString() : std::string{};
}
std::string TextOf(const QLineEdit* edit) { return edit ? edit->text().toStdString() : std::string{}; }

}  // namespace

std::string MousikomiRedoText(const std::string& buttonCaption) {
  return "［" + buttonCaption +
         "］をやり直すときは，\r\n環境設定フォームをいったん閉じた後，再度開いて下さい。";
}

std::string MousikomiCancelRefusalText(const std::string& buttonCaption) {
  return "［" + buttonCaption + "］が実行されたので，\r\n［OK］ボタンで閉じて下さい。";
}

ContestEntryRequest::ContestEntryRequest(MousikomiControls controls, QObject* parent)
    : QObject(parent), c_(controls), exchange_(WebWindow::Settings) {
  exchange_.OnFinished = [this] { Ended(); };
}

ContestEntryRequest::~ContestEntryRequest() {
  // The callback goes first, so that an end reported while the request stops cannot reach Ended on
  // an object being destroyed.
  exchange_.OnFinished = nullptr;
  exchange_.StopRequest();
  CloseProgressWindow();
}

// The Tag lives on the button itself. Without a button, or before the property is set, it reads as
// 0.
int ContestEntryRequest::Tag() const {
  return c_.contestEntryButton ? c_.contestEntryButton->property("Tag").toInt() : 0;
}

void ContestEntryRequest::SetTag(int tag) {
  if (c_.contestEntryButton) c_.contestEntryButton->setProperty("Tag", tag);
}

void ContestEntryRequest::ResetForShowing() {
  if (c_.contestEntryButton) c_.contestEntryButton->setEnabled(true);
  SetTag(0);
}

std::string ContestEntryRequest::CancelRefusal() const {
  if (Tag() != 1) return {};
  return MousikomiCancelRefusalText(TextOf(c_.contestEntryButton));
}

bool ContestEntryRequest::Running() const { return running_; }

void ContestEntryRequest::Wait() {
  if (!running_) return;
  QEventLoop loop;
  // The caller's handler is kept and still called before the nested loop quits. The replacement
  // refers to locals of this call, so it must be taken out again before returning.
  auto previous = OnEnded;
  OnEnded = [&] {
    if (previous) previous();
    loop.quit();
  };
  loop.exec();
  OnEnded = previous;
}

void ContestEntryRequest::btMousikomiClick(const MousikomiValues& values) {
  if (running_) return;
  // The first finding wins.
  if (!c_.contestTakingPartBox || !c_.contestTakingPartBox->isChecked()) {
    ShowNotice("「" + TextOf(c_.contestItemNumberLabel) + TextOf(c_.contestTakingPartBox) +
               "」\r\nを選択して下さい。");
    return;
  }
  const std::string mail = TextOf(c_.mailEdit);
  if (mail.empty()) {
    ShowNotice("「" + TextOf(c_.mailCaption) + "」\r\nを入力して下さい。");
    return;
  }
  if (Tag() == 1) {
    ShowNotice(MousikomiRedoText(TextOf(c_.contestEntryButton)));
    return;
  }
  // The shown code carries its "-" separators and the code in effect does
  // not, so an unchanged code of more than four characters still asks: the
  // comparison is kept as the window has always made it.
  if (values.contestState != 1 && TextOf(c_.contestCodeEdit) != values.zenCode) {
    // Answering no returns before the button or the Tag is touched, so the same click can be made
    // again.
    if (!AskYesNo(
            "現在の参加コードは無効になります。いいですか。\r\n\r\n※ここで操作が確定します。キャンセルはできません。"))
      return;
  }

  // From here on the button stays disabled until a reply is accepted or ResetForShowing runs.
  if (c_.contestEntryButton) c_.contestEntryButton->setEnabled(false);
  SetTag(0);

  progress_ = new ProgressWindow(nullptr);
  // Closing must not delete the window, because CloseProgressWindow does that.
  progress_->setAttribute(Qt::WA_DeleteOnClose, false);
  progress_->setWindowTitle(c_.window ? c_.window->windowTitle() : QString());
  progress_->Title = QStringLiteral("ぺるもら情報を送信中");
  // Set before the progress bar starts, since events may run while it paints and Ended ignores an
  // end that finds running_ false.
  running_ = true;
  progress_->StartProgressBar(true);
  if (!running_) return;  // ended while the window painted

  exchange_.ApplyConfig(values.service);
  const ServiceEndpoint endpoint = ServiceEndpointFromHomePage(values.service.homePage);
  // The access value travels in the body only; it is never shown or logged.
  const WireFields fields = {{"passrelaxedword", Utf8ToCp932(values.service.contestAccessValue)},
                             {"version", std::to_string(values.version)},
                             {"mail", Utf8ToCp932(mail)},
                             {"pelmocode", Utf8ToCp932(values.installCode)}};
  const std::string boundary = exchange_.Boundary();
  if (!endpoint.valid) {
    // No host to ask: the same end as a host that cannot be found.
    CloseProgressWindow();
    // No request was started, so Ended will not run and its steps are done here: the flag is
    // cleared before the box and OnEnded is called after it.
    running_ = false;
    ShowNotice(SocketErrorMessage(exchange_.Policy(), TcpError(wsa::kHostNotFound).Message));
    if (OnEnded) OnEnded();
    return;
  }
  exchange_.StartRequest(endpoint, kScript, BuildFormBody(boundary, fields));
}

void ContestEntryRequest::CloseProgressWindow() {
  // The QPointer turns null if the window is destroyed elsewhere, so it is not deleted twice.
  if (progress_) delete progress_.data();
  progress_ = nullptr;
}

void ContestEntryRequest::Ended() {
  if (!running_) return;
  running_ = false;
  CloseProgressWindow();
  switch (exchange_.CurrentOutcome()) {
    case WebServiceExchange::Outcome::Done:
      HandleReply();
      break;
    case WebServiceExchange::Outcome::HttpError:
    case WebServiceExchange::Outcome::SocketError:
    case WebServiceExchange::Outcome::ServiceError:
      // The button stays disabled for the rest of this showing.
      ShowNotice(exchange_.ErrorText());
      break;
    // Other outcomes show no box, but OnEnded still follows, which a caller in Wait depends on.
    default:
      break;
  }
  if (OnEnded) OnEnded();
}

void ContestEntryRequest::HandleReply() {
  // The reply is tab-separated: field 0 is the result code, fields 1 to 3 are message lines.
  const std::string data = Cp932ToUtf8(exchange_.ReplyData());
  const std::string result = GetField('\t', data, 0);
  std::string lines[3];
  for (int i = 0; i < 3; ++i) lines[i] = ExpandMessageBreaks(GetField('\t', data, i + 1));
  // The code is compared as text, so "0" or an empty reply counts as refused.
  const bool accepted = result == "00";
  if (accepted) {
    if (c_.contestEntryButton) c_.contestEntryButton->setEnabled(true);
    SetTag(1);
  }
  // With the fields "00", "A", "B" and "C" the box reads "A (00)", then B and C, each after a
  // blank line. If C is empty it ends after B; if B is empty too, only "A (00)" is left.
  std::string text = lines[0] + " (" + result + ")";
  if (!lines[2].empty())
    text += "\r\n\r\n" + lines[1] + "\r\n\r\n" + lines[2];
  else if (!lines[1].empty())
    text += "\r\n\r\n" + lines[1];
  ShowMessage(accepted ? MsgKind::Information : MsgKind::Warning, text, MsgButtons::Ok, Beep::Information);
}

}  // namespace pm
