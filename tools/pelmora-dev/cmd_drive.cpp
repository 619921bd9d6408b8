// drive --data DIR [--size WxH]: the program itself, started as `pelmora`
// starts (splash, one running copy, the main window and the start-up
// windows), on the offscreen platform, driven by steps read from standard
// input, one a line (kDriveSteps below, `pelmora-dev help`).
//
// Steps run from the event loop. A step that opens a modal window or a
// message box does not return until that window closes; the steps after it
// then run inside the window's own loop, so that they can drive it.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <deque>
#include <future>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "Command.h"
#include "OffscreenScreen.h"
#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindow.h"
#include "app/OneCopyGuard.h"
#include "app/QuestionDisplay.h"
#include "app/SplashScreen.h"
#include "app/StartupWindows.h"
#include "foundation/platform/PelmoraApplication.h"
#include "rewards/MainRewards.h"
#include "trip/hunt/TreasureHunt.h"
#include "workstate/WorkState.h"

namespace {

using pmdev::EscapeControls;

const char* const kDriveSteps =
    "click NAME | press CAPTION | key KEYS | type TEXT | select NAME ITEM | answer はい|いいえ|OK|キャンセル | idle MS | wait NAME [MS] | print NAME|windows|trip|points|question|picture|explanation | shot FILE | quit";

std::string DriveUtf8(const QString& text) { return text.toStdString(); }

// A button's caption as shown, without its accelerator: "はい(&Y)" -> "はい".
QString DrivePlainCaption(QString text) {
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
  text.remove(QLatin1Char('&'));
  return text.trimmed();
}

// The windows in the order a name is looked up: the modal window in front,
// the active window, then every other one.
std::vector<QWidget*> DriveWindowsInFront() {
  std::vector<QWidget*> order;
  auto add = [&](QWidget* w) {
    if (w && std::find(order.begin(), order.end(), w) == order.end()) order.push_back(w);
  };
  add(QApplication::activePopupWidget());
  add(QApplication::activeModalWidget());
  add(QApplication::activeWindow());
  for (QWidget* w : QApplication::topLevelWidgets()) add(w);
  return order;
}

// The named widget: a visible one first; `anyState` also finds a hidden one
// (for print).
QWidget* DriveFindWidget(const QString& name, bool anyState) {
  QWidget* hidden = nullptr;
  for (QWidget* top : DriveWindowsInFront()) {
    QList<QWidget*> found = top->findChildren<QWidget*>(name);
    if (top->objectName() == name) found.prepend(top);
    for (QWidget* w : found) {
      if (w->isVisible()) return w;
      if (!hidden) hidden = w;
    }
  }
  return anyState ? hidden : nullptr;
}

// The object names of every visible widget, for the error of an unknown one.
std::string DriveVisibleNames() {
  std::set<QString> names;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    if (!top->objectName().isEmpty()) names.insert(top->objectName());
    for (QWidget* w : top->findChildren<QWidget*>())
      if (w->isVisible() && !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
        names.insert(w->objectName());
  }
  std::string out;
  for (const QString& n : names) out += (out.empty() ? "" : " ") + DriveUtf8(n);
  return out;
}

// The visible button whose caption (without its accelerator) is `caption`:
// the modal window in front first.
QAbstractButton* DriveFindButton(const QString& caption) {
  for (QWidget* top : DriveWindowsInFront()) {
    if (!top->isVisible()) continue;
    for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
      if (b->isVisible() && DrivePlainCaption(b->text()) == caption) return b;
  }
  return nullptr;
}

// The captions of the visible buttons of the window in front.
std::string DriveButtonCaptions() {
  std::string out;
  for (QWidget* top : DriveWindowsInFront()) {
    if (!top->isVisible()) continue;
    for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
      if (b->isVisible() && !b->text().isEmpty()) out += " [" + DriveUtf8(DrivePlainCaption(b->text())) + "]";
    break;
  }
  return out;
}

QMessageBox* DriveOpenMessageBox() {
  if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) return box;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) return box;
  return nullptr;
}

// Where keys go: the focused widget, else the window in front.
QWidget* DriveKeyTarget() {
  if (QWidget* w = QApplication::focusWidget()) return w;
  for (QWidget* top : DriveWindowsInFront())
    if (top->isVisible()) return top;
  return nullptr;
}

std::string DriveWidgetText(QWidget* w) {
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return DriveUtf8(b->text());
  if (auto* l = qobject_cast<QLabel*>(w)) return DriveUtf8(l->text());
  if (auto* e = qobject_cast<QLineEdit*>(w)) return DriveUtf8(e->text());
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return DriveUtf8(e->toPlainText());
  if (auto* e = qobject_cast<QTextEdit*>(w)) return DriveUtf8(e->toPlainText());
  if (auto* c = qobject_cast<QComboBox*>(w)) return DriveUtf8(c->currentText());
  if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return DriveUtf8(s->text());
  if (auto* t = qobject_cast<QTabWidget*>(w))
    return t->currentWidget() ? DriveUtf8(t->currentWidget()->objectName()) : std::string();
  if (auto* l = qobject_cast<QListWidget*>(w))
    return l->currentItem() ? DriveUtf8(l->currentItem()->text()) : "";
  if (w->isWindow()) return DriveUtf8(w->windowTitle());
  return {};
}

struct DriveStepFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class StepDriver : public QObject {
 public:
  StepDriver() = default;

  // A line read from standard input (or its end).
  void Arrive(std::string line) {
    lines_.push_back(std::move(line));
    Pump();
  }
  void Ended() {
    eof_ = true;
    Pump();
  }
  int exitCode() const { return exitCode_; }
  // The main window is made: the steps go on with it.
  void SetForm(pm::MainWindow* form) {
    form_ = form;
    Pump();
  }

 private:
  // A step whose action has not returned yet: the windows shown before it.
  struct Frame {
    std::vector<QPointer<QWidget>> before;
    bool IsNew(QWidget* w) const {
      return w && std::find(before.begin(), before.end(), QPointer<QWidget>(w)) == before.end();
    }
  };

  // One step at a time. The next step runs when no step is running, or when
  // the innermost running step opened a window that now waits for the
  // user (a modal window or a menu that was not shown before it). A loop
  // of events inside a running step (a pause, a box closing) is no wait:
  // the next step waits until that step returns.
  bool MayRunNext() const {
    if (idling_) return false;
    if (frames_.empty()) return true;
    const Frame& top = frames_.back();
    return top.IsNew(QApplication::activeModalWidget()) || top.IsNew(QApplication::activePopupWidget());
  }

  void Pump() {
    if (scheduled_ || finished_) return;
    if (lines_.empty() && !eof_) return;
    scheduled_ = true;
    // While a running step works on, look again a little later.
    QTimer::singleShot(MayRunNext() ? 0 : 10, this, [this] {
      scheduled_ = false;
      if (!MayRunNext()) return Pump();
      RunNext();
    });
  }

  void RunNext() {
    if (finished_) return;
    // Before the main window is made only a box of the start-up can be
    // driven.
    if (!form_ && !QApplication::activeModalWidget()) {
      if (!waiting_) {
        waiting_ = true;
        QTimer::singleShot(10, this, [this] {
          waiting_ = false;
          Pump();
        });
      }
      return;
    }
    if (lines_.empty()) {
      if (!eof_) return;
      // A close in progress ends by itself unless a window of it waits.
      if (closing_ && !QApplication::activeModalWidget()) return;
      // The end of the steps closes the program as quit does; a window
      // still open after that waits for steps that never come.
      if (!quitAdded_ && !closing_) {
        quitAdded_ = true;
        lines_.push_back("quit");
      } else {
        QWidget* open = QApplication::activeModalWidget();
        std::cerr << "pelmora-dev drive: the steps ended with a window open: "
                  << (open ? DriveUtf8(open->windowTitle()) : std::string("?")) << "\n";
        Fail(2);
        return;
      }
    }
    // Keys go to the active window: when a closed window left none active
    // (the offscreen platform activates nothing by itself), the window in
    // front is activated first and the step waits for it.
    if (!QApplication::activeWindow() && activationTries_ < 20) {
      QWidget* front = QApplication::activeModalWidget();
      if (!front && form_ && form_->isVisible()) front = form_;
      if (front) {
        ++activationTries_;
        front->activateWindow();
        QTimer::singleShot(activationTries_ < 5 ? 0 : 10, this, [this] { Pump(); });
        return;
      }
    }
    activationTries_ = 0;
    std::string line = lines_.front();
    lines_.pop_front();
    ++lineNumber_;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') return Pump();
    Frame frame;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible()) frame.before.push_back(top);
    frames_.push_back(std::move(frame));
    const std::size_t depth = frames_.size();
    // A window the step opens lets the next steps run inside its loop.
    QTimer::singleShot(0, this, [this] { Pump(); });
    try {
      Run(line);
    } catch (const DriveStepFailure& e) {
      std::cerr << "pelmora-dev drive: line " << lineNumber_ << ": " << e.what() << "\n";
      frames_.resize(depth - 1);
      Fail(2);
      return;
    }
    frames_.resize(depth - 1);
    Pump();
  }

  // Ends at once with `code`, without the normal close: a window left open
  // may run a loop of its own, or open the next box when its loop ends, and
  // nobody is left to answer it. What was printed is written out first.
  [[noreturn]] void Fail(int code) {
    exitCode_ = code;
    finished_ = true;
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
  }

  void Quit() {
    if (finished_ || closing_) return;
    closing_ = true;
    if (form_) form_->close();
    closing_ = false;
    if (form_ && form_->isVisible()) {
      std::cerr << "pelmora-dev drive: line " << lineNumber_ << ": the program kept running\n";
      return;
    }
    finished_ = true;
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(); });
  }

  QWidget* Named(const std::string& name, bool anyState = false) {
    QWidget* w = DriveFindWidget(QString::fromStdString(name), anyState);
    if (!w)
      throw DriveStepFailure("no " + std::string(anyState ? "" : "visible ") + "widget '" + name +
                             "'; visible: " + DriveVisibleNames());
    return w;
  }

  // Carries out one step.
  void Run(const std::string& line) {
    const std::size_t blank = line.find(' ');
    const std::string verb = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    auto need = [&](bool ok) {
      if (!ok) throw DriveStepFailure("step '" + line + "' is incomplete; steps: " + kDriveSteps);
    };
    if (verb == "click") {
      need(!rest.empty());
      QWidget* w = Named(rest);
      if (!w->isEnabled())
        std::cerr << "pelmora-dev drive: line " << lineNumber_ << ": " << rest << " is disabled\n";
      // A check box or radio button takes a click on its box (its middle
      // may lie beyond a short caption).
      QPoint at = w->rect().center();
      if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
        at = QPoint(std::min(w->height() / 2, 8), w->height() / 2);
      QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    } else if (verb == "press") {
      // A button without an object name (the toolkit's own dialogs): by the
      // caption it shows.
      need(!rest.empty());
      QAbstractButton* b = DriveFindButton(QString::fromStdString(rest));
      if (!b) throw DriveStepFailure("no visible button '" + rest + "'; buttons:" + DriveButtonCaptions());
      QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    } else if (verb == "key") {
      need(!rest.empty());
      for (const std::string& word : pmdev::Words(rest)) {
        QWidget* target = DriveKeyTarget();
        if (!target) throw DriveStepFailure("no window takes keys");
        // A modifier alone (the program acts on <Ctrl> and <Alt> by
        // themselves) is no key sequence.
        const std::pair<const char*, Qt::Key> alone[] = {{"Ctrl", Qt::Key_Control},
                                                         {"Control", Qt::Key_Control},
                                                         {"Alt", Qt::Key_Alt},
                                                         {"Shift", Qt::Key_Shift}};
        bool modifier = false;
        for (const auto& [text, key] : alone)
          if (word == text) {
            QTest::keyClick(target, key);
            modifier = true;
          }
        if (modifier) continue;
        const QKeySequence keys =
            QKeySequence::fromString(QString::fromStdString(word), QKeySequence::PortableText);
        if (keys.isEmpty() || keys[0].key() == Qt::Key_unknown)
          throw DriveStepFailure("unknown key '" + word + "'");
        for (int i = 0; i < keys.count(); ++i) {
          if (i > 0) target = DriveKeyTarget();
          if (!target) throw DriveStepFailure("no window takes keys");
          QTest::keyClick(target, keys[i].key(), keys[i].keyboardModifiers());
        }
      }
    } else if (verb == "type") {
      for (const QChar c : QString::fromStdString(rest)) {
        QWidget* target = DriveKeyTarget();
        if (!target) throw DriveStepFailure("no window takes keys");
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
          QTest::keyClick(target, static_cast<char>(c.unicode()));
        } else {
          QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
          QApplication::sendEvent(target, &press);
          QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
          QApplication::sendEvent(target, &release);
        }
      }
    } else if (verb == "select") {
      const std::size_t gap = rest.find(' ');
      need(gap != std::string::npos && gap + 1 < rest.size());
      Select(Named(rest.substr(0, gap)), QString::fromStdString(rest.substr(gap + 1)));
    } else if (verb == "answer") {
      need(!rest.empty());
      QMessageBox* box = DriveOpenMessageBox();
      if (!box) throw DriveStepFailure("no message box is open");
      QAbstractButton* chosen = nullptr;
      std::string captions;
      for (QAbstractButton* b : box->buttons()) {
        captions += " " + DriveUtf8(DrivePlainCaption(b->text()));
        if (DrivePlainCaption(b->text()) == QString::fromStdString(rest)) chosen = b;
      }
      if (!chosen) throw DriveStepFailure("the box has no button '" + rest + "'; buttons:" + captions);
      std::cout << "box " << rest << ": " << EscapeControls(DriveUtf8(box->text())) << std::endl;
      chosen->click();
    } else if (verb == "idle") {
      bool ok = false;
      const int ms = QString::fromStdString(rest).toInt(&ok);
      need(ok && ms >= 0);
      // The program's loop and timers run; the next step waits.
      idling_ = true;
      QTimer::singleShot(ms, this, [this] {
        idling_ = false;
        Pump();
      });
    } else if (verb == "wait") {
      // The program's loop and timers run until the widget NAME is shown (a
      // window the program opens by itself at the end of an animation), at
      // most MS milliseconds.
      const std::size_t gap = rest.find(' ');
      const std::string name = rest.substr(0, gap);
      int ms = 60000;
      bool ok = !name.empty();
      if (gap != std::string::npos) ms = QString::fromStdString(rest.substr(gap + 1)).toInt(&ok);
      need(ok && ms > 0);
      idling_ = true;
      const int line = lineNumber_;
      auto* poll = new QTimer(this);
      poll->setInterval(20);
      const QDeadlineTimer deadline(ms);
      connect(poll, &QTimer::timeout, this, [this, poll, name, deadline, ms, line] {
        const bool shown = DriveFindWidget(QString::fromStdString(name), false) != nullptr;
        if (!shown && !deadline.hasExpired()) return;
        poll->stop();
        poll->deleteLater();
        idling_ = false;
        if (!shown) {
          std::cerr << "pelmora-dev drive: line " << line << ": '" << name << "' was not shown within " << ms
                    << " ms; visible: " << DriveVisibleNames() << "\n";
          Fail(2);
          return;
        }
        Pump();
      });
      poll->start();
    } else if (verb == "print") {
      need(!rest.empty());
      Print(rest);
    } else if (verb == "shot") {
      need(!rest.empty());
      QWidget* w = nullptr;
      for (QWidget* top : DriveWindowsInFront())
        if (top->isVisible()) {
          w = top;
          break;
        }
      if (!w) throw DriveStepFailure("no window is shown");
      if (!w->grab().save(QString::fromStdString(rest), "PNG"))
        throw DriveStepFailure("cannot write " + rest);
    } else if (verb == "quit") {
      Quit();
    } else {
      throw DriveStepFailure("unknown step '" + verb + "'; steps: " + kDriveSteps);
    }
  }

  void Select(QWidget* w, const QString& item) {
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->objectName() == item || DrivePlainCaption(tabs->tabText(i)).contains(item)) {
          tabs->setCurrentIndex(i);
          return;
        }
      std::string pages;
      for (int i = 0; i < tabs->count(); ++i)
        pages += " " + DriveUtf8(tabs->widget(i)->objectName()) + "(" +
                 DriveUtf8(DrivePlainCaption(tabs->tabText(i))) + ")";
      throw DriveStepFailure("no page '" + DriveUtf8(item) + "'; pages:" + pages);
    }
    if (auto* bar = qobject_cast<QTabBar*>(w)) {
      std::string tabs;
      for (int i = 0; i < bar->count(); ++i) {
        if (DrivePlainCaption(bar->tabText(i)).contains(item)) {
          bar->setCurrentIndex(i);
          return;
        }
        tabs += " [" + DriveUtf8(DrivePlainCaption(bar->tabText(i))) + "]";
      }
      throw DriveStepFailure("no tab '" + DriveUtf8(item) + "'; tabs:" + tabs);
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).contains(item)) {
          combo->setCurrentIndex(i);
          emit combo->activated(i);
          emit combo->textActivated(combo->itemText(i));
          return;
        }
      std::string items;
      for (int i = 0; i < combo->count(); ++i) items += " [" + DriveUtf8(combo->itemText(i)) + "]";
      throw DriveStepFailure("no item '" + DriveUtf8(item) + "'; items:" + items);
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
      QAbstractItemModel* model = view->model();
      if (!model) throw DriveStepFailure("the list has no items");
      const QModelIndexList found = model->match(model->index(0, 0, view->rootIndex()), Qt::DisplayRole, item,
                                                 1, Qt::MatchContains | Qt::MatchRecursive | Qt::MatchWrap);
      if (found.isEmpty()) {
        std::string items;
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
          items += " [" + DriveUtf8(model->index(r, 0, view->rootIndex()).data().toString()) + "]";
        throw DriveStepFailure("no item '" + DriveUtf8(item) + "'; items:" + items);
      }
      // A click on the item, as the pupil makes it.
      view->scrollTo(found.front());
      view->setCurrentIndex(found.front());
      const QRect at = view->visualRect(found.front());
      if (at.isValid()) QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
      return;
    }
    throw DriveStepFailure(DriveUtf8(w->objectName()) + " is no list, combo box, tab bar or tab widget");
  }

  void Print(const std::string& what) {
    if (what == "trip") {
      auto* hunt = form_ ? dynamic_cast<pm::TreasureHunt*>(form_->Services().treasure.get()) : nullptr;
      if (!hunt) throw DriveStepFailure("the world trip is not built");
      const pm::TripState& t = hunt->Trip();
      std::cout << "player=" << form_->State().CurrentUser.Name << " place=" << t.record.PlaceIndex
                << " loaded=" << (t.RecordLoaded() ? 1 : 0) << " line=" << (t.TripLineLoaded ? 1 : 0)
                << " code=" << t.record.CurrentCode() << " radars=" << t.record.Radars << std::endl;
      return;
    }
    if (what == "windows") {
      // The shown windows by object name, the one in front first: whether a
      // window the program opens of itself (a roulette chance) is up.
      std::cout << "windows=";
      const char* gap = "";
      for (QWidget* top : DriveWindowsInFront())
        if (top->isVisible() && !top->objectName().isEmpty()) {
          std::cout << gap << DriveUtf8(top->objectName());
          gap = " ";
        }
      std::cout << std::endl;
      return;
    }
    if (what == "frame") {
      // Where the main window stands with its frame, and its screen's
      // available area, in the screen's logical pixels.
      if (!form_ || !form_->isVisible() || !form_->screen())
        throw DriveStepFailure("the main window is not shown");
      const QRect f = form_->frameGeometry();
      const QRect a = form_->screen()->availableGeometry();
      std::cout << "frame=" << f.width() << "x" << f.height() << "+" << f.x() << "+" << f.y()
                << " available=" << a.width() << "x" << a.height() << "+" << a.x() << "+" << a.y()
                << " inside=" << (a.contains(f) ? 1 : 0) << std::endl;
      return;
    }
    if (what == "points") {
      if (!form_) throw DriveStepFailure("no main window");
      // The rewards' own state: the items page reads the player's values
      // into it.
      auto* rewards = dynamic_cast<pm::MainRewards*>(form_->Services().runRewards.get());
      if (!rewards) throw DriveStepFailure("the rest time is not built");
      const pm::RestTimeState& r = rewards->State();
      std::cout << "player=" << form_->State().CurrentUser.Name << " points=" << r.fruits[16].Count
                << " total=" << r.fruits[16].Total << " items=";
      for (int k = 0; k < 10; ++k) std::cout << (k ? "," : "") << r.fruits[k].Count;
      std::cout << std::endl;
      return;
    }
    if (what == "question") {
      // The question with its answers, random numbers drawn, as the view
      // prepared it for the screen.
      if (!form_ || !form_->Screen()) throw DriveStepFailure("no main window");
      std::cout << "question=" << EscapeControls(form_->Screen()->Display().PreparedQuestionText)
                << std::endl;
      return;
    }
    if (what == "picture") {
      // The question's picture as the view drew it (no name: none, or the
      // file could not be read).
      if (!form_ || !form_->Screen()) throw DriveStepFailure("no main window");
      const auto& display = form_->Screen()->Display();
      std::cout << "picture=" << display.PictureNames[0] << " size=" << display.PictureRects[0].width() << "x"
                << display.PictureRects[0].height() << std::endl;
      return;
    }
    if (what == "explanation") {
      if (!form_ || !form_->Screen()) throw DriveStepFailure("no main window");
      std::cout << "explanation=" << EscapeControls(form_->Screen()->Display().PreparedExplanationText)
                << std::endl;
      return;
    }
    QWidget* w = Named(what, true);
    std::cout << what << " text=" << EscapeControls(DriveWidgetText(w));
    auto* b = qobject_cast<QAbstractButton*>(w);
    std::cout << " checked=" << (b && b->isChecked() ? 1 : 0) << " enabled=" << (w->isEnabled() ? 1 : 0)
              << " visible=" << (w->isVisible() ? 1 : 0) << std::endl;
  }

  QPointer<pm::MainWindow> form_;
  std::deque<std::string> lines_;
  bool eof_ = false;
  std::vector<Frame> frames_;
  bool idling_ = false;
  bool scheduled_ = false;
  bool finished_ = false;
  bool waiting_ = false;
  bool quitAdded_ = false;
  bool closing_ = false;
  int activationTries_ = 0;
  int lineNumber_ = 0;
  int exitCode_ = 0;
};

int RunDrive(pmdev::Args& args) {
  const std::string data = args.get("data");
  if (data.empty()) throw pmdev::UsageError("--data DIR is needed");
  // The screen the program opens on: a school PC's 1280x800 unless --size
  // gives another.
  QSize size(1280, 800);
  if (args.has("size")) {
    const QStringList wh = QString::fromStdString(args.get("size")).split(QLatin1Char('x'));
    bool okW = false, okH = false;
    if (wh.size() == 2) size = QSize(wh[0].toInt(&okW), wh[1].toInt(&okH));
    if (!okW || !okH || size.width() <= 0 || size.height() <= 0) throw pmdev::UsageError("--size WxH");
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  pmdev::OffscreenScreen screen;
  screen.Use(size.width(), size.height());
  static int argc = 1;
  static char name[] = "pelmora";
  static char* argv[] = {name, nullptr};
  pm::PelmoraApplication app(argc, argv);
  screen.Release();
  pm::SetUpProgramFonts();

  // The steps are read by a thread of their own and handed to the loop.
  auto driver = std::make_unique<StepDriver>();
  StepDriver* d = driver.get();
  auto inputEnded = std::make_shared<std::promise<void>>();
  std::future<void> readerDone = inputEnded->get_future();
  std::thread reader([d, inputEnded] {
    std::string line;
    while (std::getline(std::cin, line))
      QMetaObject::invokeMethod(
          d, [d, line] { d->Arrive(line); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        d, [d] { d->Ended(); }, Qt::QueuedConnection);
    inputEnded->set_value();
  });
  reader.detach();

  auto* splash = new pm::SplashScreen(pm::SplashScreen::Kind::Start);
  splash->show();
  splash->repaint();
  QApplication::processEvents();

  pm::OneCopyGuard guard;
  if (!guard.Acquire()) {
    std::cerr << "pelmora-dev drive: another copy of the program is running\n";
    return 1;
  }
  QApplication::setApplicationName(QStringLiteral("ぺるもら"));

  pm::StartOptions options = pm::StartOptions::FromCommandLine({QStringLiteral("pelmora")});
  options.programFolder = data;
  int status = 0;
  {
    // Boxes of the start-up are answered by the first steps: the driver
    // runs as soon as the loop does, the main window joins it when made.
    pm::MainWindow form(std::move(options));
    if (!form.State().StartupFlag) {
      delete pm::SplashWindow;
      std::cerr << "pelmora-dev drive: the program did not start (the settings were refused)\n";
      return 1;
    }
    auto windows = pm::CreateStartupWindows(form);
    form.show();
    d->SetForm(&form);
    QApplication::exec();
    status = d->exitCode();
    windows.reset();
  }
  std::cout.flush();
  std::fflush(nullptr);
  // The program's own end follows (the application object, then what lives
  // as long as the process), so that a run shows how the program ends. The
  // steps' sender closes standard input at their end; where it keeps it
  // open, the reader thread still waits on it and the run ends at once.
  if (readerDone.wait_for(std::chrono::seconds(10)) != std::future_status::ready) std::_Exit(status);
  return status;
}

}  // namespace

PELMORA_DEV_COMMAND(
    "drive", "drive --data DIR [--size WxH] < steps",
    "runs the program on DIR offscreen, driven by steps (one a line): click NAME, press CAPTION, key KEYS, type TEXT, select NAME ITEM, answer はい|いいえ|OK|キャンセル, idle MS, wait NAME [MS], print NAME|windows|trip|points|question|picture|explanation, shot FILE, quit",
    pmdev::AppKind::None, {}, RunDrive);
