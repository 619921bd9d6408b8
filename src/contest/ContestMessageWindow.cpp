/*
 * Sends contest requests one at a time through a web exchange and turns each outcome into a result
 * code, three messages and calls on the host. StartSend either holds a request or passes it to
 * Send; when the exchange ends, Finished routes to HandleReply, ShowHttpError or SocketError.
 * WaitForReply runs the event loop until then, and StartHeld sends what was held meanwhile. The
 * counter waiting_ and the flag inFlight_ decide between sending and holding. The same window also
 * serves as a small modal notice, which needs no request.
 */
#include "contest/ContestMessageWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "contest/ContestTexts.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"

namespace pm {

namespace {
const char* kNoticeLine1 = "テスト部門で記録を送信できます。";
const char* kNoticeLine2 = "[全国大会]で，記録を送信して下さい。";
}  // namespace

QImage ContestNoticeTitle() {
  // A ribbon with the title, a rising star on each side.
  QImage image(340, 56, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath ribbon;
  // Both ends are notched: at mid-height, y 28, the outline steps 14 pixels inwards, from 20 to 34
  // on the left and from 320 to 306 on the right.
  ribbon.moveTo(20, 10);
  ribbon.lineTo(320, 10);
  ribbon.lineTo(306, 28);
  ribbon.lineTo(320, 46);
  ribbon.lineTo(20, 46);
  ribbon.lineTo(34, 28);
  ribbon.closeSubpath();
  QLinearGradient fill(0, 10, 0, 46);
  fill.setColorAt(0, QColor(255, 120, 120));
  fill.setColorAt(1, QColor(210, 30, 60));
  p.setPen(QPen(QColor(140, 0, 30), 2));
  p.setBrush(fill);
  p.drawPath(ribbon);
  auto star = [&p](QPointF c, double r, QColor colour) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
      // Ten corners, 36 degrees apart, alternate between the full radius and 0.45 of it. Starting
      // at -90 degrees points the first tip up, since y grows downwards: with radius 12 around y
      // 20 it lies at y 8.
      const double a = -M_PI / 2 + i * M_PI / 5;
      const double rr = i % 2 ? r * 0.45 : r;
      const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
      i ? path.lineTo(pt) : path.moveTo(pt);
    }
    path.closeSubpath();
    p.setPen(QPen(QColor(160, 110, 0), 1.5));
    p.setBrush(colour);
    p.drawPath(path);
  };
  star({14, 20}, 12, QColor(255, 220, 40));
  star({326, 20}, 12, QColor(255, 220, 40));
  QFont font = QApplication::font();
  font.setPixelSize(19);
  font.setBold(true);
  p.setFont(font);
  // A dark copy one pixel to the right and down goes first; the white text over it leaves a thin
  // shadow.
  p.setPen(QColor(120, 0, 20));
  p.drawText(QRectF(21, 11, 300, 36), Qt::AlignCenter, QStringLiteral("インターネット全国大会"));
  p.setPen(Qt::white);
  p.drawText(QRectF(20, 10, 300, 36), Qt::AlignCenter, QStringLiteral("インターネット全国大会"));
  return image;
}

ContestMessageWindow::ContestMessageWindow(ContestHost host, QWidget* parent)
    : QDialog(parent), host_(std::move(host)), exchange_(WebWindow::ContestMessage, this) {
  setObjectName(QStringLiteral("FormZenkokuMes"));
  setWindowTitle(QStringLiteral("インターネット全国大会"));
  setFixedSize(400, 186);
  pictureImage = new QLabel(this);
  pictureImage->setObjectName(QStringLiteral("Image1"));
  pictureImage->setGeometry(0, 0, 400, 186);
  lbMes = new QLabel(this);
  lbMes->setObjectName(QStringLiteral("lbMes"));
  lbMes->setGeometry(10, 82, 380, 24);
  lbMes->setAlignment(Qt::AlignCenter);
  lbRes = new QLabel(this);
  lbRes->setObjectName(QStringLiteral("lbRes"));
  lbRes->setGeometry(10, 108, 380, 24);
  lbRes->setAlignment(Qt::AlignCenter);
  QFont big = font();
  big.setPointSize(12);
  big.setBold(true);
  lbMes->setFont(big);
  btClose = new QPushButton(QStringLiteral("閉じる"), this);
  btClose->setObjectName(QStringLiteral("btClose"));
  btClose->setGeometry(155, 144, 90, 30);
  btClose->setToolTip(QStringLiteral("このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, <Esc>"));
  connect(btClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  Message1 = kContestSending;
  Message2 = kContestPleaseWait;
  // Finished is the only place that clears inFlight_, so without this hook WaitForReply would not
  // notice that the request has ended.
  exchange_.OnFinished = [this] { Finished(); };
}

// A request is held only while a caller waits and another request is in flight. When nobody waits,
// Send stops the running request and the new one takes its place.
void ContestMessageWindow::StartSend(int kind, const std::string& query, const std::string& extra) {
  if (waiting_ > 0 && inFlight_) {
    held_.push_back({kind, query, extra});
    return;
  }
  Send(kind, query, extra);
}

void ContestMessageWindow::Send(int kind, const std::string& query, const std::string& extra) {
  if (exchange_.Running()) exchange_.StopRequest();
  SendKind = kind;
  QueryText = query;
  ExtraText = extra;
  // Kind 0 leaves the earlier code and messages in place until its own outcome arrives.
  if (kind != 0) {
    ResultCode.clear();
    Message1 = kContestSending;
    Message2 = kContestPleaseWait;
    Message3.clear();
  }
  // Once the window is closing the request counts as done at once, so a waiter does not loop for
  // an answer to something that is not sent.
  ReplyDone = closing_;
  Ranked = false;
  SendFailed = false;
  const std::optional<std::string> path = ContestScriptPath(kind, extra);
  if (!path || closing_) return;  // a kind outside the table is never sent
  const SettingsValues& settings = host_.settings();
  exchange_.ApplyConfig(settings.WebService);
  // Set before StartRequest, so that an end reported from inside that call would not be
  // overwritten by true afterwards.
  inFlight_ = true;
  // The body builder holds its own copy of query, so it does not depend on the caller's string
  // staying alive. The UTF-8 text is converted to CP932 before the form data is made.
  exchange_.StartRequest(ServiceEndpointFromHomePage(settings.HomePage), *path,
                         [this, query]() -> std::optional<std::string> {
                           return QueryToFormData(exchange_.Boundary(), Utf8ToCp932(query));
                         });
}

void ContestMessageWindow::WaitForReply() {
  // A counter and not a flag, because the event loop below can run code that waits in turn. Held
  // requests stay back until the outermost wait is over.
  ++waiting_;
  // The exchange's own time-outs end every request, so this ends too.
  while (inFlight_ && !ReplyDone && !SendFailed)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 100);
  --waiting_;
  // Held requests go once the waiter has read its outcome.
  if (waiting_ == 0 && !held_.empty()) QTimer::singleShot(0, this, [this] { StartHeld(); });
}

// Checks the state again, since a new request or wait may have begun before the timer fired.
// Giving up then loses nothing, because the end of that request or wait schedules another try. One
// request goes per call, oldest first, and its Finished brings on the next.
void ContestMessageWindow::StartHeld() {
  if (held_.empty() || inFlight_ || waiting_ > 0) return;
  Held next = std::move(held_.front());
  held_.pop_front();
  Send(next.kind, next.query, next.extra);
}

void ContestMessageWindow::Finished() {
  // Cleared first and for every outcome, so a wait ends even when the switch below matches no
  // case.
  inFlight_ = false;
  if (!closing_) {
    switch (exchange_.CurrentOutcome()) {
      case WebServiceExchange::Outcome::Done:
      case WebServiceExchange::Outcome::ServiceError:
        HandleReply();
        break;
      case WebServiceExchange::Outcome::HttpError:
        ShowHttpError();
        break;
      case WebServiceExchange::Outcome::SocketError:
        SocketError();
        break;
      default:
        break;
    }
  }
  if (onFinished) onFinished();
  // A request held while nobody waits any more goes next.
  if (waiting_ == 0 && !held_.empty()) QTimer::singleShot(0, this, [this] { StartHeld(); });
}

void ContestMessageWindow::HandleReply() {
  // From here on the messages and the data are UTF-8; the service's bytes are CP932.
  const ContestReply reply = SplitContestReply(Cp932ToUtf8(exchange_.ReplyData()));
  Message1 = reply.message1;
  Message2 = reply.message2;
  Message3 = reply.message3;
  ResultCode = reply.resultCode;
  Ranked = ResultCode == "00";
  ReplyDone = true;
  // Data goes to the handler of its kind: settings for 0, the game ranking for 4, treasure records
  // for 5. For other kinds it is not used.
  if (!reply.data.empty()) {
    if (SendKind == 0 && host_.applyContestSettings) host_.applyContestSettings(reply.data);
    if (SendKind == 4 && host_.records) host_.records->SaveLocalGameRanking(reply.data);
    if (SendKind == 5 && host_.records) host_.records->SyncTreasureWithContest(reply.data);
  }
  if (host_.clearPendingTreasure) host_.clearPendingTreasure();
  lbMes->setText(QString::fromStdString(Message1));
  lbRes->setText(QString::fromStdString(Message2));
  if (SendKind == 4 || SendKind == 5) AppendContestLog();
}

void ContestMessageWindow::ShowHttpError() {
  SendFailed = true;
  const int status = exchange_.Reply().HttpStatus();
  const std::string text = HttpStatusText(status);
  // The status text is split at its tab: the part before it goes into Message2, the explanation
  // after it into Message3.
  const auto tab = text.find('\t');
  ResultCode = "92";
  Message1 = "データを更新できません。";
  Message2 = "HTTPエラー：" + text.substr(0, tab);
  Message3 = text.substr(tab + 1);
  lbMes->setText(QString::fromStdString(Message1));
  lbRes->setText(QString::fromStdString(Message2));
  // Kinds 1 and 2 notify through the callback and write no log line; 4 and 5 write the log line
  // only.
  if (SendKind == 1 || SendKind == 2) {
    if (onRecordSendFailed) onRecordSendFailed();
  } else if (SendKind == 4 || SendKind == 5) {
    AppendContestLog();
  }
}

void ContestMessageWindow::SocketError() {
  // The error text is "name explanation" (a blank between).
  const std::string& error = exchange_.SocketErrorMessageText();
  // Only the first blank splits, so "ABC no route" gives "ABC" and "no route". Without a blank the
  // whole text is the name and Message3 is empty.
  const auto blank = error.find(' ');
  ResultCode = "91";
  Message1 = "データを送信できません。";
  Message2 = "TCPエラー：" + error.substr(0, blank);
  Message3 = blank == std::string::npos ? std::string() : error.substr(blank + 1);
  lbMes->setText(QString::fromStdString(Message1));
  lbRes->setText(QString::fromStdString(Message2));
  SendFailed = true;
  if (SendKind == 1 || SendKind == 2) {
    if (onRecordSendFailed) onRecordSendFailed();
  } else if (SendKind == 4) {
    // A socket error also stops the timer belonging to kind 4 or 5, which an HTTP error does not
    // do.
    if (host_.stopGameResultTimer) host_.stopGameResultTimer();
    AppendContestLog();
  } else if (SendKind == 5) {
    if (host_.stopDigTimer) host_.stopDigTimer();
    AppendContestLog();
  }
}

// Adds one line to the player's file in the folder of the activity. The last of its eight fields
// packs the record head, the result code and the three messages, parted by tabs.
void ContestMessageWindow::AppendContestLog() {
  if (SendKind != 4 && SendKind != 5) return;
  const User user = host_.currentUser ? host_.currentUser() : User{};
  const std::string word = SendKind == 4 ? "リーグ戦" : "宝探し";
  const std::string path = host_.contestFolder() + "/" + word + "/" + user.PlayerCode + ".txt";
  const std::string code = SendKind == 4 ? RecordTag(ExtraText) : std::string(kTreasureRecordCode);
  const std::vector<std::string> fields = {
      user.Name,
      user.PlayerCode,
      code,
      word,
      FormatContestTime(host_.now ? host_.now() : QDateTime::currentDateTime()),
      ContestLogDescription(SendKind, ExtraText),
      std::to_string(SendKind),
      RecordHead(ExtraText) + "\t" + ResultCode + "\t" + Message1 + "\t" + Message2 + "\t" + Message3};
  // An automatic write: kept and made later when another PC holds the file.
  UpdateLockedCryptOrKeep(path, [line = MakeCommaText(fields)](std::string& text) {
    // The lambda owns its copy of line because it may run later. A text without a final newline
    // gets one first, so the new line never joins the last one.
    if (!text.empty() && !text.ends_with("\n")) text += "\r\n";
    text += line + "\r\n";
    return true;
  });
}

void ContestMessageWindow::ShowTestRecordNotice() {
  QImage background(size(), QImage::Format_ARGB32_Premultiplied);
  {
    // The block ends this painter before the image is turned into a pixmap.
    QPainter p(&background);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(255, 250, 214));
    sky.setColorAt(1, QColor(255, 228, 160));
    p.fillRect(background.rect(), sky);
    const QImage title = ContestNoticeTitle();
    // (400 - 340) / 2 = 30 centres the title. From y 15 its 56 pixels end at 71, above lbMes at
    // 82.
    p.drawImage((width() - title.width()) / 2, 15, title);
  }
  pictureImage->setPixmap(QPixmap::fromImage(background));
  lbMes->setText(QString::fromUtf8(kNoticeLine1));
  lbRes->setText(QString::fromUtf8(kNoticeLine2));
  lbMes->raise();
  lbRes->raise();
  btClose->raise();
  // Queued before exec, which blocks until the window closes, so the callback runs inside the
  // modal loop.
  if (noticeShown) QTimer::singleShot(0, this, [this] { noticeShown(*this); });
  exec();
}

void ContestMessageWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F4) {
    btClose->click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ContestMessageWindow::keyReleaseEvent(QKeyEvent* event) {
  if (host_.mainKeyUp) host_.mainKeyUp(event);
  QDialog::keyReleaseEvent(event);
}

}  // namespace pm
