/*
 * Shows the form in which a player rates a test with up to five stars, writes a comment and sends
 * both. Sending runs its checks, tidies the comment, opens a progress window and hands the request
 * to exchange_; Ended is called back when that is over, closes the progress window and shows the
 * reply or the error. Prepare readies the form for a test, and the file name it puts in lbTestName
 * is also the one sent. The rating is held only by the radio buttons, which the star labels set
 * through the event filter.
 */
#include "contest/feedback/FeedbackWindow.h"

#include <QButtonGroup>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "contest/ContestClient.h"
#include "contest/feedback/FeedbackRequest.h"
#include "foundation/net/TcpError.h"
#include "foundation/platform/Messages.h"
#include "foundation/progress/ProgressWindow.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/text/Cp932.h"
#include "testrun/RunPictures.h"

namespace pm {
namespace {

constexpr int kFrameWidth = 560;
constexpr int kFrameHeight = 96;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setGeometry(x, y, w, h);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                        const QString& hint) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setGeometry(x, y, w, 30);
  button->setToolTip(hint);
  return button;
}

}  // namespace

// The window draws this picture once and keeps it; each tick of the timer paints on a fresh copy.
QImage FeedbackBackground() {
  QImage picture(kFrameWidth, kFrameHeight, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, kFrameHeight);
  sky.setColorAt(0, QColor(0x9F, 0xD8, 0xFF));
  sky.setColorAt(1, QColor(0xE8, 0xF7, 0xFF));
  p.fillRect(picture.rect(), sky);
  // A few soft clouds.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 210));
  // Each cloud is three overlapping ellipses around one point, the outer two moved 18 to the right
  // and 16 to the left.
  for (const QPoint c : {QPoint(40, 22), QPoint(250, 14), QPoint(480, 26)}) {
    p.drawEllipse(c, 22, 10);
    p.drawEllipse(c + QPoint(18, -5), 16, 10);
    p.drawEllipse(c + QPoint(-16, 3), 14, 8);
  }
  // The meadow.
  p.setBrush(QColor(0x7C, 0xCF, 0x5A));
  // The shape runs past both sides and down to 130 in a picture 96 high, so its rounded bottom is
  // out of sight.
  p.drawRoundedRect(QRect(-20, 70, kFrameWidth + 40, 60), 30, 18);
  // The stage the children stand on, laid at (18, 16).
  QImage stage(kFrameWidth - 36, 70, QImage::Format_ARGB32_Premultiplied);
  stage.fill(Qt::transparent);
  {
    // The inner block ends this painter before the stage is drawn onto the picture; an image
    // should not be used while a painter is still open on it.
    QPainter s(&stage);
    s.setRenderHint(QPainter::Antialiasing);
    s.setPen(QPen(QColor(0xC0, 0x80, 0x30), 2));
    s.setBrush(QColor(0xFF, 0xE0, 0xA0));
    s.drawRoundedRect(QRect(60, 56, stage.width() - 90, 12), 6, 6);
    // Bunting along the top.
    for (int x = 8; x < stage.width() - 8; x += 24) {
      static const QColor kFlags[] = {QColor(0xFF, 0x70, 0x90), QColor(0xFF, 0xD0, 0x40),
                                      QColor(0x60, 0xC0, 0xFF)};
      s.setPen(Qt::NoPen);
      // x grows by 24 from 8, so x / 24 counts 0, 1, 2 and so on, and the three colours take
      // turns: x = 80 gives 3, which is the first colour again.
      s.setBrush(kFlags[(x / 24) % 3]);
      const QPoint tri[] = {QPoint(x, 0), QPoint(x + 18, 0), QPoint(x + 9, 12)};
      s.drawPolygon(tri, 3);
    }
  }
  p.drawImage(18, 16, stage);
  return picture;
}

FeedbackWindow::FeedbackWindow(NationalContest& contest, QWidget* parent)
    : QDialog(parent), contest_(contest), exchange_(WebWindow::Feedback, this) {
  setObjectName(QStringLiteral("FormHyouka"));
  setWindowTitle(QStringLiteral("テストの感想"));
  setFixedSize(600, 540);

  bannerImage = MakeLabel(this, "Image1", {}, 20, 8, kFrameWidth, kFrameHeight);
  titleCaption = MakeLabel(this, "Label3", QStringLiteral("◆◆◆ テストの感想をどうぞ ◆◆◆"), 20, 110, 560, 24);
  titleCaption->setAlignment(Qt::AlignCenter);
  lbTestName = MakeLabel(this, "lbTestName", {}, 20, 136, 560, 22);
  lbTestName->setAlignment(Qt::AlignCenter);
  reflectionNote =
      MakeLabel(this, "Label4", QStringLiteral("送信すると，ぺるもらランドの「テスト紹介」に反映されます。"),
                20, 162, 560, 20);
  partialSendNote = MakeLabel(
      this, "Label5", QStringLiteral("［おすすめ度］だけや，［感想コメント］だけを送信することもできます。"),
      20, 182, 560, 20);
  ratingCaption = MakeLabel(this, "Label2", QStringLiteral("おすすめ度"), 20, 208, 160, 22);
  commentCaption = MakeLabel(this, "Label1", QStringLiteral("感想コメント"), 200, 208, 200, 22);

  ratingPanel = new QFrame(this);
  ratingPanel->setObjectName(QStringLiteral("Panel1"));
  ratingPanel->setFrameShape(QFrame::StyledPanel);
  ratingPanel->setAutoFillBackground(true);
  ratingPanel->setGeometry(20, 232, 168, 238);
  auto* group = new QButtonGroup(this);
  // The arrays run from five stars down, so index i stands for 5 - i stars and index 5 for no
  // rating.
  const char* radioNames[] = {"rb5", "rb4", "rb3", "rb2", "rb1", "rb0"};
  // The captions' own stars stay hidden behind the clickable star labels.
  const char* radioCaptions[] = {"5", "4 ★★★★", "3 ★★★", "2 ★★", "1 ★", "今はつけない"};
  const char* starNames[] = {"Label6", "Label7", "Label8", "Label9", "Label10"};
  QRadioButton* radios[6];
  QLabel* stars[5];
  for (int i = 0; i < 6; ++i) {
    radios[i] = new QRadioButton(QString::fromUtf8(radioCaptions[i]), ratingPanel);
    radios[i]->setObjectName(QString::fromUtf8(radioNames[i]));
    // The first five buttons are only 30 wide and end at x = 40, which leaves room for the star
    // label at 52. The last has no label and needs the width for its own caption.
    radios[i]->setGeometry(10, 8 + 36 * i, i == 5 ? 150 : 30, 28);
    radios[i]->setToolTip(i == 5 ? QStringLiteral("おすすめ度をつけずに，感想コメントだけを送信します。")
                                 : QStringLiteral("おすすめ度を%1にします。").arg(5 - i));
    group->addButton(radios[i]);
    if (i < 5) {
      stars[i] = MakeLabel(ratingPanel, starNames[i], QString(5 - i, QChar(0x2605)), 52, 8 + 36 * i, 110, 28);
      stars[i]->setStyleSheet(QStringLiteral("color: #B87800; font-size: 16px;"));
      // The tag holds the number of stars, 5 for the first label down to 1 for the last, and is
      // how eventFilter knows a star label.
      stars[i]->setProperty("Tag", 5 - i);
      stars[i]->setCursor(Qt::PointingHandCursor);
      stars[i]->installEventFilter(this);
    }
  }
  fiveStarsRadio = radios[0], fourStarsRadio = radios[1], threeStarsRadio = radios[2],
  twoStarsRadio = radios[3], oneStarRadio = radios[4], noRatingRadio = radios[5];
  fiveStarsLabel = stars[0], fourStarsLabel = stars[1], threeStarsLabel = stars[2], twoStarsLabel = stars[3],
  oneStarLabel = stars[4];

  commentMemo = new QPlainTextEdit(this);
  commentMemo->setObjectName(QStringLiteral("Memo1"));
  commentMemo->setGeometry(200, 232, 380, 238);
  commentMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The Tab key moves on to the next control instead of putting a tab into the comment.
  commentMemo->setTabChangesFocus(true);
  commentMemo->setToolTip(QStringLiteral("テストの感想を入力して下さい。"));

  bbSendRating = MakeButton(this, "bbHyouka", QStringLiteral("送信する"), 20, 490, 140,
                            QStringLiteral("おすすめ度と感想コメントを送信します。　【ｷｰﾎﾞｰﾄﾞ】<F4>"));
  bbShowWebInfo = MakeButton(this, "bbShowWebInfo", QStringLiteral("ウェブ紹介ページ"), 220, 490, 160,
                             QStringLiteral("ぺるもらランドの，このテストの紹介ページを開きます。"));
  btClose = MakeButton(this, "btClose", QStringLiteral("閉じる"), 460, 490, 120,
                       QStringLiteral("このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  connect(bbSendRating, &QPushButton::clicked, this, [this] { bbSendRatingClick(); });
  connect(bbShowWebInfo, &QPushButton::clicked, this, [this] { btShowWebInfoClick(); });
  connect(btClose, &QPushButton::clicked, this, &QDialog::reject);

  cheerTimer = new QTimer(this);
  cheerTimer->setObjectName(QStringLiteral("Timer1"));
  cheerTimer->setInterval(400);
  connect(cheerTimer, &QTimer::timeout, this, [this] { cheerTimerTick(); });

  // The exchange takes these settings once, when the window is made; the home page and the form's
  // service values are read again at each send.
  exchange_.ApplyConfig(contest_.Host().settings().WebService);
  exchange_.OnFinished = [this] { Ended(); };
  background_ = FeedbackBackground();
  frame_ = background_;
  bannerImage->setPixmap(QPixmap::fromImage(frame_));
  noRatingRadio->setChecked(true);
}

// The callback is cleared first, so stopping the request cannot run Ended on a window that is
// being destroyed. The progress window has no parent and has to be deleted here.
FeedbackWindow::~FeedbackWindow() {
  exchange_.OnFinished = nullptr;
  exchange_.StopRequest();
  CloseProgressWindow();
}

// Clears the comment and the rating so that nothing from an earlier test is sent with this one.
// Only the font family is replaced; each widget keeps its own size.
void FeedbackWindow::Prepare(const QString& fontName, const QString& testFileName) {
  for (QWidget* w : std::initializer_list<QWidget*>{this, commentCaption, ratingCaption, titleCaption,
                                                    bbSendRating, btClose, bbShowWebInfo, lbTestName}) {
    QFont font = w->font();
    font.setFamily(fontName);
    w->setFont(font);
  }
  const QString colour = QStringLiteral("background-color: #EEFFEE;");
  // The selector names the panel itself, so the colour is not passed on to the buttons and labels
  // inside it.
  ratingPanel->setStyleSheet(QStringLiteral("QFrame#Panel1 { background-color: #EEFFEE; }"));
  commentMemo->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(colour));
  commentMemo->clear();
  lbTestName->setText(testFileName);
  noRatingRadio->setChecked(true);
}

int FeedbackWindow::Stars() const {
  const QRadioButton* order[] = {fiveStarsRadio, fourStarsRadio, threeStarsRadio, twoStarsRadio,
                                 oneStarRadio};
  for (int i = 0; i < 5; ++i)
    if (order[i]->isChecked()) return 5 - i;
  // Reached when the button for no rating is chosen, which is sent as 0 stars.
  return 0;
}

// Nothing is sent until the contest check, the player check, the test for an empty form and the
// question to the user have all been passed. The F4 key comes here as well, through the button.
void FeedbackWindow::bbSendRatingClick() {
  // progress_ can hold only one window, so a second send must not begin on top of the first.
  if (Sending()) return;
  if (!contest_.CheckContestAvailable(true, true)) return;
  const ContestHost& host = contest_.Host();
  // A hook that is not set skips this check; a value other than 0 ends the send.
  if (host.playerFlag && host.playerFlag() != 0) {
    ShowNotice(
        "プレイヤーが，全国大会に登録されていません。\r\n\r\n※メインモードの［全国大会］-［全国大会の登録］で，\r\n　プレイヤーを全国大会に登録して下さい。");
    return;
  }
  // The memo gives "\n" between lines while the form field uses "\r\n", so the text is converted
  // on the way out and back again for the memo. The user then sees the tidied comment before being
  // asked, and it stays tidied after a "no".
  const QString tidy =
      RemoveBlankLines(commentMemo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
  commentMemo->setPlainText(QString(tidy).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // A rating alone or a comment alone is enough. A comment of nothing but blanks is empty after
  // tidying and counts as none.
  if (noRatingRadio->isChecked() && tidy.isEmpty()) {
    ShowNotice("［おすすめ度］を選択するか，［感想コメント］を入力して下さい。");
    return;
  }
  if (!AskYesNo("テストの感想を送信します。いいですか。")) return;

  progress_ = new ProgressWindow(nullptr);
  // Closing the window must not delete it, since CloseProgressWindow does that.
  progress_->setAttribute(Qt::WA_DeleteOnClose, false);
  progress_->setWindowTitle(windowTitle());
  progress_->Title = QStringLiteral("テストの感想を送信中");
  progress_->ReceiveClient = &exchange_.Client();
  progress_->StartProgressBar(true);

  const SettingsValues& settings = host.settings();
  // A copy, so the home page can be filled in without changing the settings.
  WebServiceConfig service = settings.WebService;
  service.homePage = settings.HomePage;
  // If the host has not set this hook, or the one for the user below, default values are sent in
  // their place.
  const ContestTestInfo test = host.currentTest ? host.currentTest() : ContestTestInfo{};
  const std::string fileName = lbTestName->text().toStdString();
  const User user = host.currentUser ? host.currentUser() : User{};
  const std::string comment = tidy.toStdString();
  const int stars = Stars();
  const std::string boundary = exchange_.Boundary();
  const ServiceEndpoint endpoint = ServiceEndpointFromHomePage(service.homePage);
  // A home page that yields no endpoint is reported as a host that was not found, without starting
  // a request. The progress window is already open by now and is closed before the notice.
  if (!endpoint.valid) {
    CloseProgressWindow();
    ShowNotice(SocketErrorMessage(exchange_.Policy(), TcpError(wsa::kHostNotFound).Message));
    return;
  }
  // The fields are read when the connection stands, as the form is then.
  exchange_.StartRequest(endpoint, kFeedbackScript, [=]() -> std::optional<std::string> {
    // The values used here were copied when the function was made, so changes to the form after
    // the click do not reach the request.
    WireFields fields = FeedbackFields(comment, stars, test.code, fileName, user, service);
    // The values have to be in code page 932 before the body is built from them; the field names
    // are plain ASCII and need no conversion.
    for (auto& field : fields) field.second = Utf8ToCp932(field.second);
    return BuildFormBody(boundary, fields);
  });
}

// May be called with no progress window open, as happens when the form is closed without sending.
void FeedbackWindow::CloseProgressWindow() {
  if (progress_) delete progress_.data();
  progress_ = nullptr;
}

// The progress window goes first, so the message does not appear beside it. An outcome not named
// in the switch ends without a message.
void FeedbackWindow::Ended() {
  CloseProgressWindow();
  switch (exchange_.CurrentOutcome()) {
    case WebServiceExchange::Outcome::Done: {
      bool accepted = false;
      const std::string text = FeedbackReplyText(Cp932ToUtf8(exchange_.ReplyData()), &accepted);
      // A result code other than "00" shows the same text with a warning sign; the sound is the
      // same for both.
      ShowMessage(accepted ? MsgKind::Information : MsgKind::Warning, text, MsgButtons::Ok,
                  Beep::Information);
      break;
    }
    case WebServiceExchange::Outcome::HttpError:
    case WebServiceExchange::Outcome::SocketError:
    case WebServiceExchange::Outcome::ServiceError:
      // The comment stays for another try.
      ShowNotice(exchange_.ErrorText());
      break;
    default:
      break;
  }
}

// Uses the test's code from the host and the file name shown on the form. The page is opened by
// the host's hook, and without one nothing happens.
void FeedbackWindow::btShowWebInfoClick() {
  if (!contest_.CheckContestAvailable(true, true)) return;
  const ContestHost& host = contest_.Host();
  const ContestTestInfo test = host.currentTest ? host.currentTest() : ContestTestInfo{};
  WebPageRequest request;
  request.builtInAllowed = true;
  request.address = TestInfoPageUrl(host.settings().HomePage, test.code, lbTestName->text().toStdString());
  request.title = "ぺるもらランド｜テスト紹介";
  if (host.openWebPage) host.openWebPage(request);
}

// Each tick builds the banner anew from the background, so figures and texts of the last tick
// leave no trace.
void FeedbackWindow::cheerTimerTick() {
  frame_ = background_;
  const std::vector<QImage> frames =
      contest_.Host().characterFrames ? contest_.Host().characterFrames() : std::vector<QImage>{};
  {
    // This painter has to end before DrawOutlinedText works on the same image, hence the block
    // around it.
    QPainter p(&frame_);
    for (int i = 0; i < 6; ++i) {
      // The pictures come in pairs, and each figure takes one of its two at random: figure 3 uses
      // picture 6 or 7. If the list is too short, or empty because the hook is not set, the figure
      // is left out.
      const int index = Random(2) + 2 * i;
      if (index < static_cast<int>(frames.size())) p.drawImage(73 * i + 100, 28, frames[index]);
    }
  }
  static const char* kTexts[] = {"★", "★★", "★★★", "★★★★", "★★★★★", "？？？", "♪♪♪"};
  static const QColor kColours[] = {QColor(0xFF, 0x00, 0xFF), QColor(0x00, 0xFF, 0x00),
                                    QColor(0x00, 0x00, 0xFF), QColor(0x80, 0x00, 0x80),
                                    QColor(0x00, 0xFF, 0xFF)};
  QFont font = this->font();
  font.setPointSize(11);
  // Decides whether the even or the odd figures have their text higher up: with 0 the heights run
  // 6, 12, 6, with 1 they run 12, 6, 12.
  const int a = Random(2);
  for (int i = 0; i < 6; ++i) {
    // About half of the figures stay without a text on a given tick.
    if (Random(2) != 0) continue;
    const std::string text = kTexts[Random(7)];
    const QColor colour = kColours[Random(5)];
    DrawOutlinedText(frame_, font, 73 * i + 110, (a + i) % 2 == 0 ? 6 : 12, text, Qt::white, colour);
  }
  bannerImage->setPixmap(QPixmap::fromImage(frame_));
}

void FeedbackWindow::starsLabelClick(int tag) {
  // The tag is used directly as the index. Entry 0 is a null filler, which the range check keeps
  // out of reach.
  QRadioButton* byTag[] = {nullptr,         oneStarRadio,   twoStarsRadio,
                           threeStarsRadio, fourStarsRadio, fiveStarsRadio};
  if (tag < 1 || tag > 5) return;
  byTag[tag]->setChecked(true);
  byTag[tag]->setFocus();
}

// Escape and F4 click the buttons instead of calling the handlers, so a disabled button also turns
// off its key.
void FeedbackWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      btClose->click();
      return;
    case Qt::Key_F4:
      bbSendRating->click();
      event->accept();
      return;
    case Qt::Key_F1:
      if (contest_.Host().showHelp) contest_.Host().showHelp("TFormHyouka");
      return;
    default:
      if (result() == QDialog::Rejected && !isVisible()) return;
      QDialog::keyPressEvent(event);
  }
}

void FeedbackWindow::keyReleaseEvent(QKeyEvent* event) {
  // The host's hook sees the released key before the dialog does.
  if (contest_.Host().mainKeyUp) contest_.Host().mainKeyUp(event);
  QDialog::keyReleaseEvent(event);
}

// The filter is installed on the star labels only. Returning true ends the event there; other
// events go on as usual.
bool FeedbackWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    const QVariant tag = watched->property("Tag");
    if (tag.isValid()) {
      starsLabelClick(tag.toInt());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pm
