#include "foundation/platform/Messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QStyle>
#include <algorithm>
#include <cstdio>

#include "foundation/platform/BoxText.h"

namespace pm {
namespace {
MessageTestHook* g_hook = nullptr;

MsgResult DefaultAnswer(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesNoOk:
      return MsgResult::Yes;
    default:
      return MsgResult::Ok;
  }
}

QMessageBox::Icon IconFor(MsgKind kind) {
  switch (kind) {
    case MsgKind::Warning:
      return QMessageBox::Warning;
    case MsgKind::Error:
      return QMessageBox::Critical;
    case MsgKind::Information:
      return QMessageBox::Information;
    case MsgKind::Confirmation:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsFor(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok:
      return QMessageBox::Ok;
    case MsgButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::OkIgnore:
      return QMessageBox::Ok | QMessageBox::Ignore;
    case MsgButtons::YesNoOk:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok;
  }
  return QMessageBox::Ok;
}

MsgResult ResultFor(int button) {
  switch (button) {
    case QMessageBox::Yes:
      return MsgResult::Yes;
    case QMessageBox::No:
      return MsgResult::No;
    case QMessageBox::Cancel:
      return MsgResult::Cancel;
    case QMessageBox::Ignore:
      return MsgResult::Ignore;
    default:
      return MsgResult::Ok;
  }
}

// The toolkit's boxes show plain line breaks; "\r\n" would show as two.
QString DisplayText(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}
}  // namespace

std::string MessageCaption(MsgKind kind) {
  switch (kind) {
    case MsgKind::Warning:
      return "警告";
    case MsgKind::Error:
      return "エラー";
    case MsgKind::Information:
      return "情報";
    case MsgKind::Confirmation:
      return "確認";
  }
  return {};
}

std::string MessageText(const std::string& headline, const std::string& details) {
  if (details.empty()) return headline;
  return headline + "\r\n\r\n" + details;
}

void PlayBeep(Beep beep) {
  if (beep == Beep::None || MessageTestHook::active()) return;
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

namespace {
// The start's splash stays on top of every other window: a box shown while it
// is up would open under it, out of reach, and the start would seem never to
// end. The splash goes before the box shows, as it goes when a box takes the
// focus from it on a desktop that gives the box the focus.
void HideSplashScreens() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowType() == Qt::SplashScreen && w->isVisible()) w->hide();
}
}  // namespace

QMessageBox* MakeMessageBox(MsgKind kind, const std::string& caption, const std::string& text,
                            MsgButtons buttons, QWidget* over) {
  auto* box =
      new QMessageBox(IconFor(kind), QString::fromStdString(caption), QString(), ButtonsFor(buttons), over);
  // The box takes at most half the screen (500 px) before the toolkit wraps
  // its text anywhere; the lines are broken at phrases within that room, the
  // icon and the margins taken off.
  const QScreen* screen = over && over->screen() ? over->screen() : QGuiApplication::primaryScreen();
  const int half = screen ? std::min(screen->availableGeometry().width() / 2, 500) : 500;
  const int icon = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
  box->setText(BreakLinesAtPhrases(DisplayText(text), box->fontMetrics(), half - icon - 60));
  if (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel || buttons == MsgButtons::YesNoOk)
    box->setDefaultButton(QMessageBox::Yes);
  // Closing the three-way question is its No.
  if (buttons == MsgButtons::YesNoOk) box->setEscapeButton(QMessageBox::No);
  return box;
}

MsgResult ShowMessage(MsgKind kind, const std::string& text, MsgButtons buttons, Beep beep) {
  MessageRecord record{kind, MessageCaption(kind), text, buttons, beep};
  if (MessageTestHook* hook = MessageTestHook::active()) return hook->take(record);

  PlayBeep(beep);
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    std::fprintf(stderr, "[%s] %s\n", record.caption.c_str(), text.c_str());
    return DefaultAnswer(buttons);
  }
  // A box never stands over the start splash, which closes itself as soon as
  // it loses the focus; and it lives on the heap, so that a window it stands
  // over may go while it waits without taking a stack object along.
  QWidget* over = QApplication::activeWindow();
  if (over && over->windowType() == Qt::SplashScreen) over = nullptr;
  HideSplashScreens();
  QPointer<QMessageBox> box = MakeMessageBox(kind, record.caption, text, buttons, over);
  const int result = box->exec();
  delete box.data();
  return ResultFor(result);
}

MsgResult ShowMessageWithIcon(MsgKind kind, const std::string& caption, const std::string& text,
                              const QImage* icon, MsgButtons buttons, Beep beep) {
  MessageRecord record{kind, caption, text, buttons, beep};
  if (MessageTestHook* hook = MessageTestHook::active()) return hook->take(record);

  PlayBeep(beep);
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    std::fprintf(stderr, "[%s] %s\n", record.caption.c_str(), text.c_str());
    return DefaultAnswer(buttons);
  }
  QWidget* over = QApplication::activeWindow();
  if (over && over->windowType() == Qt::SplashScreen) over = nullptr;
  HideSplashScreens();
  QPointer<QMessageBox> box = MakeMessageBox(kind, caption, text, buttons, over);
  if (icon && !icon->isNull()) box->setIconPixmap(QPixmap::fromImage(*icon));
  const int result = box->exec();
  delete box.data();
  return ResultFor(result);
}

void ShowNotice(const std::string& text) {
  ShowMessage(MsgKind::Warning, text, MsgButtons::Ok, Beep::Information);
}
void ShowFailure(const std::string& text) {
  ShowMessage(MsgKind::Warning, text, MsgButtons::Ok, Beep::Error);
}
void ShowFatal(const std::string& text) { ShowMessage(MsgKind::Error, text, MsgButtons::Ok, Beep::Error); }
void ShowCompleted(const std::string& text) {
  ShowMessage(MsgKind::Information, text, MsgButtons::Ok, Beep::None);
}
bool AskYesNo(const std::string& text) {
  return ShowMessage(MsgKind::Confirmation, text, MsgButtons::YesNo, Beep::Warning) == MsgResult::Yes;
}
MsgResult AskYesNoCancel(const std::string& text) {
  return ShowMessage(MsgKind::Confirmation, text, MsgButtons::YesNoCancel, Beep::Warning);
}

MessageTestHook::MessageTestHook() : previous_(g_hook) { g_hook = this; }
MessageTestHook::~MessageTestHook() { g_hook = previous_; }
MessageTestHook* MessageTestHook::active() { return g_hook; }

MsgResult MessageTestHook::take(const MessageRecord& record) {
  records_.push_back(record);
  if (answers_.empty() || (questionsOnly_ && record.buttons == MsgButtons::Ok)) {
    if (hasUnanswered_ && record.buttons != MsgButtons::Ok) return unanswered_;
    return DefaultAnswer(record.buttons);
  }
  MsgResult r = answers_.front();
  answers_.pop_front();
  return r;
}

std::vector<std::string> MessageTestHook::texts() const {
  std::vector<std::string> out;
  for (const auto& r : records_) out.push_back(r.text);
  return out;
}

bool MessageTestHook::saw(const std::string& fragment) const {
  for (const auto& r : records_)
    if (r.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace pm
