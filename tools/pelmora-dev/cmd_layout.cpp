// layout [CLASS [OPTIONS]...] [--size WxH] [--texts] [--data DIR]: shows the
// windows of `shot` on an offscreen screen of the given size and reports what
// a pupil would see cut or covered: a text wider or taller than its control,
// a title the title bar shortens, a text the window paints (or draws in a
// picture it shows) cut, crossed by a frame, over another or covered,
// visible siblings on top of each other, a child reaching outside its parent.
//
// One class (with the options its shot takes, e.g. `layout MainWindow.rest --rest
// map`) is checked in this process; several classes, or none (every class and
// the states listed below), are checked one per child process, so that every
// window starts from a fresh program and its own copy of the program folder.
#include <unistd.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QThread>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>

#include "Command.h"
#include "OffscreenScreen.h"
#include "PaintRecorder.h"
#include "WindowNames.h"
#include "app/MainWindow.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/BoxText.h"
#include "foundation/platform/Messages.h"
#include "foundation/platform/PelmoraApplication.h"
#include "foundation/text/Cp932.h"
#include "rewards/MainRewards.h"
#include "rewards/panel/ItemsPage.h"
#include "rewards/title/TitleAnimation.h"
#include "settings/SettingsFile.h"
#include "settings/window/SamplePictures.h"
#include "trip/MascotRemarks.h"
#include "trip/TripNews.h"

namespace pmdev_layout {

// ---------------------------------------------------------------------------
// What is checked

// The states a full run shows besides each class as its shot shows it: the
// pages of a window that only an option of its shot brings up.
const std::vector<QStringList>& ExtraStates() {
  static const std::vector<QStringList> states = {
      {"TForm1.rest", "--rest", "items"},
      {"TForm1.rest", "--rest", "league"},
      {"TForm1.rest", "--rest", "map"},
      {"TForm1.rest", "--rest", "winners"},
  };
  return states;
}

// The states whose texts are set after the window is shown: a challenge
// chosen, a run ended, a guide step, boxes shown (the news page, TForm1.news,
// shows the news of the folder given with --data). A full run checks them
// besides the classes and the states above.
const std::vector<QStringList>& TextStates() {
  static const std::vector<QStringList> states = {
      {"TForm1.finished", "--finished", "plain"},
      {"TForm1.finished", "--finished", "best"},
      {"TFormRuretChance.straight"},
      {"TForm1", "--guide", "0"},
      {"TMessageBox"},
  };
  return states;
}

// Overlaps the windows have on purpose. Each entry: the window class (empty:
// any), the two siblings' names (in either order), and why.
struct OverlapException {
  const char* window;
  const char* first;
  const char* second;
  const char* why;
};
const std::vector<OverlapException>& OverlapExceptions() {
  static const std::vector<OverlapException> list = {
      // The title animation strips start 10 px above the records panel's top
      // (the time strip's top); the panel covers the rest of them.
      {"TForm1", "pnKojinKiroku", "imAnime0", "title strip under the records panel"},
      {"TForm1", "pnKojinKiroku", "imAnime1", "title strip under the records panel"},
      // The item picture is drawn right of the list; its left margin lies
      // under the list.
      {"TForm1", "memoFruit", "imFruitBack", "item picture's margin under the list"},
  };
  return list;
}

// Shots that lay their window out for a screen of their own, larger than the
// one checked: the window may reach outside the screen.
bool OwnScreenSize(const QString& target) {
  // The banner and advertisement shots lay the main window out for a
  // 1440 x 900 screen, wide enough for the banners and frames beside it.
  if (target == QLatin1String("TForm1.banner") || target == QLatin1String("TForm1.ads")) return true;
  // The bare main screen is laid out for a 1024 x 768 screen of its shot's
  // own, and the editor's shot fixes it at 1024 x 740, both without regard to
  // the window frame.
  return target == QLatin1String("TMainScreen") || target == QLatin1String("TFormEditor");
}

// Controls placed or captioned so on purpose: the window class, the control
// and why.
struct ControlException {
  const char* window;
  const char* control;
  const char* why;
};
const std::vector<ControlException>& ControlExceptions() {
  static const std::vector<ControlException> list = {
      // The recommendation radio buttons show only their number: the
      // clickable star labels beside them cover the captions' stars.
      {"TFormHyouka", "rb1", "stars covered by the star label"},
      {"TFormHyouka", "rb2", "stars covered by the star label"},
      {"TFormHyouka", "rb3", "stars covered by the star label"},
      {"TFormHyouka", "rb4", "stars covered by the star label"},
  };
  return list;
}

// ---------------------------------------------------------------------------
// Measuring

QString NameOf(const QWidget* w) {
  if (!w->objectName().isEmpty()) return w->objectName();
  return QString::fromLatin1(w->metaObject()->className());
}

QString PathOf(const QWidget* w, const QWidget* top) {
  QStringList names;
  for (const QWidget* p = w; p; p = p->parentWidget()) {
    names.prepend(NameOf(p));
    if (p == top) break;
  }
  return names.join(QLatin1Char('/'));
}

// The text as shown: "&&" is an ampersand, a single "&" marks the next letter.
QString Shown(const QString& text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

QString OneLine(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
  text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  text.replace(QLatin1Char('\r'), QLatin1String("\\n"));
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  text.replace(QChar(0x2029), QLatin1String("\\n"));
  return text;
}

QString Quoted(const QString& text) {
  QString shown = OneLine(text);
  if (shown.size() > 40) shown = shown.left(39) + QChar(0x2026);
  return QLatin1Char('"') + shown + QLatin1Char('"');
}

// The size a plain text takes in the font of `w` (several lines allowed).
QSize TextSize(const QFontMetrics& fm, const QString& text) {
  return fm
      .boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, text)
      .size();
}

bool IsPicture(const QWidget* w) {
  if (auto* label = qobject_cast<const QLabel*>(w))
    return !label->pixmap().isNull() || label->movie() || label->text().isEmpty();
  // Widgets that only paint a picture: the program's image and paint-box
  // controls have no text of their own (a form is known by its form name,
  // so that a window such as the picture viewer is not taken for one).
  const QString cls = QString::fromStdString(pmdev::QualifiedFormNameOf(w));
  return cls.contains(QLatin1String("Image")) || cls.contains(QLatin1String("PaintBox")) ||
         cls.contains(QLatin1String("Picture"));
}

// A frame line drawn around other controls: a plain frame without children.
bool IsBevel(const QWidget* w) {
  return QLatin1String(w->metaObject()->className()) == QLatin1String("QFrame") && w->children().isEmpty();
}

// Qt's own parts of a composite control (scroll bars, viewports, the edit of a
// combo box, the scroll arrows of a tab bar) are laid out by the toolkit.
bool IsToolkitPart(const QWidget* w) {
  if (w->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QSizeGrip*>(w)) return true;
  const QWidget* p = w->parentWidget();
  return p && (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p) ||
               qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p) ||
               qobject_cast<const QScrollBar*>(p));
}

// The scrolled content of a scroll area moves inside its viewport.
bool InScrolledViewport(const QWidget* w) {
  const QWidget* p = w->parentWidget();
  const QWidget* area = p ? p->parentWidget() : nullptr;
  auto* scroll = area ? qobject_cast<const QAbstractScrollArea*>(area) : nullptr;
  return scroll && scroll->viewport() == p;
}

// ---------------------------------------------------------------------------
// Colours

// The desktop's dark theme as it stands when the program starts: light text
// on dark faces for every control. The program's own look replaces it.
QPalette DarkDesktopPalette() {
  const QColor face(0x32, 0x32, 0x32);
  QPalette p(face, face);
  p.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
  for (QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
    p.setColor(role, QColor(0xf0, 0xf0, 0xf0));
  p.setColor(QPalette::ToolTipBase, face);
  return p;
}

// The contrast of two colours (1 to 21), from their relative luminance.
double ContrastRatio(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour a control's text is drawn on: the face of a button or a combo
// box, the field of a text box, else the background of the nearest control
// (or window) that fills its own.
QColor BackgroundOf(const QWidget* w) {
  if (auto* combo = qobject_cast<const QComboBox*>(w))
    return w->palette().color(QPalette::Active, combo->isEditable() ? QPalette::Base : QPalette::Button);
  if (qobject_cast<const QLineEdit*>(w)) return w->palette().color(QPalette::Active, QPalette::Base);
  if (auto* push = qobject_cast<const QPushButton*>(w); push && !push->isFlat())
    return w->palette().color(QPalette::Active, QPalette::Button);
  for (const QWidget* p = w; p; p = p->parentWidget())
    if (p->autoFillBackground() || p->isWindow() || p->testAttribute(Qt::WA_StyledBackground))
      return p->palette().color(QPalette::Active, p->backgroundRole());
  return {};
}

// The colour a control draws its text with, and the area that text lies in;
// false for a control without text of its own.
bool TextColourOf(const QWidget* w, QColor& colour, QRect& area) {
  QPalette::ColorRole role = QPalette::NoRole;
  QString text;
  if (auto* label = qobject_cast<const QLabel*>(w)) {
    if (label->pixmap().isNull() && !label->movie()) text = label->text(), role = QPalette::WindowText;
  } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
    text = static_cast<const QAbstractButton*>(w)->text(), role = QPalette::WindowText;
  } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
    text = button->text(), role = QPalette::ButtonText;
  } else if (auto* group = qobject_cast<const QGroupBox*>(w)) {
    text = group->title(), role = QPalette::WindowText;
  } else if (auto* line = qobject_cast<const QLineEdit*>(w)) {
    text = line->text(), role = QPalette::Text;
  } else if (auto* combo = qobject_cast<const QComboBox*>(w)) {
    text = combo->currentText(), role = combo->isEditable() ? QPalette::Text : QPalette::ButtonText;
  }
  if (text.trimmed().isEmpty() || role == QPalette::NoRole) return false;
  colour = w->palette().color(QPalette::Active, role);
  area = w->contentsRect();
  if (auto* group = qobject_cast<const QGroupBox*>(w))
    area = QRect(0, 0, w->width(), std::min(w->height(), group->fontMetrics().height()));
  return true;
}

// ---------------------------------------------------------------------------
// The check of one window

class Checker {
 public:
  Checker(QString target, bool texts) : target_(std::move(target)), texts_(texts) {}

  void CheckWindow(QWidget* window) {
    top_ = window;
    // The shot class names the window ("MainWindow.records" is a MainWindow).
    windowClass_ = target_.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('.'), 0, 0);
    if (texts_) Text(window, QStringLiteral("title"), window->windowTitle());
    if (const QScreen* screen = window->screen()) {
      const QRect room = screen->availableGeometry();
      const QRect frame = window->frameGeometry();
      if (!room.contains(frame) && !OwnScreenSize(target_))
        Finding(window,
                QStringLiteral("outside: the window (%1x%2 at %3,%4) reaches outside the screen (%5x%6)")
                    .arg(frame.width())
                    .arg(frame.height())
                    .arg(frame.x())
                    .arg(frame.y())
                    .arg(room.width())
                    .arg(room.height()));
    }
    CheckTitle(window);
    Walk(window);
    CheckDrawnPictures(window);
  }

  int findings() const { return findings_; }

 private:
  void Finding(const QWidget* w, const QString& what) {
    for (const ControlException& e : ControlExceptions())
      if (windowClass_ == QLatin1String(e.window) && NameOf(w) == QLatin1String(e.control)) return;
    ++findings_;
    std::cout << target_.toStdString() << '\t' << PathOf(w, top_).toStdString() << '\t' << what.toStdString()
              << '\n';
  }

  void Text(const QWidget* w, const QString& kind, const QString& text) {
    if (text.isEmpty()) return;
    std::cout << "text\t" << target_.toStdString() << '\t' << PathOf(w, top_).toStdString() << '\t'
              << kind.toStdString() << '\t' << OneLine(text).toStdString() << '\n';
  }

  void Walk(QWidget* w) {
    CheckTexts(w);
    CheckContrast(w);
    CheckPainted(w);
    if (texts_) PrintTexts(w);
    QList<QWidget*> children;
    for (QObject* o : w->children()) {
      auto* child = qobject_cast<QWidget*>(o);
      if (!child || child->isWindow() || !child->isVisible()) continue;
      if (child->width() <= 0 || child->height() <= 0) continue;
      children << child;
    }
    // A child wholly behind a sibling in front of it (a page laid over the
    // view, as the records panel over the question) is not seen.
    QList<QWidget*> seen;
    for (int i = 0; i < children.size(); ++i) {
      bool hidden = false;
      for (int j = i + 1; j < children.size() && !hidden; ++j)
        hidden = !IsToolkitPart(children[j]) &&
                 (!qobject_cast<QLabel*>(children[j]) || IsPicture(children[j])) &&
                 children[j]->geometry().contains(children[i]->geometry());
      if (!hidden) seen << children[i];
    }
    for (QWidget* child : seen) {
      if (IsToolkitPart(child) || InScrolledViewport(child)) continue;
      CheckInside(w, child);
    }
    CheckOverlaps(w, seen);
    for (QWidget* child : seen) Walk(child);
  }

  void CheckInside(const QWidget* parent, const QWidget* child) {
    if (parent->rect().contains(child->geometry())) return;
    const QRect g = child->geometry();
    QStringList sides;
    if (g.left() < 0) sides << QStringLiteral("%1 px left").arg(-g.left());
    if (g.top() < 0) sides << QStringLiteral("%1 px above").arg(-g.top());
    if (g.right() > parent->width() - 1)
      sides << QStringLiteral("%1 px right").arg(g.right() - parent->width() + 1);
    if (g.bottom() > parent->height() - 1)
      sides << QStringLiteral("%1 px below").arg(g.bottom() - parent->height() + 1);
    Finding(child, QStringLiteral("outside: %1x%2 at %3,%4 reaches %5 of %6 (%7x%8)")
                       .arg(g.width())
                       .arg(g.height())
                       .arg(g.x())
                       .arg(g.y())
                       .arg(sides.join(QStringLiteral(", ")))
                       .arg(NameOf(parent))
                       .arg(parent->width())
                       .arg(parent->height()));
  }

  bool Excepted(const QWidget* a, const QWidget* b) const {
    if (IsPicture(a) && IsPicture(b)) return true;  // a picture over a picture: drawn as one
    // A picture filling its parent is the parent's background, and a bevel
    // only draws a frame line around the controls it encloses.
    for (const QWidget* w : {a, b}) {
      if (IsPicture(w) && w->parentWidget() && w->geometry().contains(w->parentWidget()->rect())) return true;
      // So is a canvas without controls of its own that fills its parent.
      if (w->parentWidget() && w->geometry().contains(w->parentWidget()->rect()) &&
          w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty() &&
          !qobject_cast<const QAbstractButton*>(w))
        return true;
      if (IsBevel(w)) return true;
    }
    for (const OverlapException& e : OverlapExceptions()) {
      if (*e.window && windowClass_ != QLatin1String(e.window)) continue;
      const QString first = QString::fromLatin1(e.first);
      const QString second = QString::fromLatin1(e.second);
      if ((NameOf(a) == first && NameOf(b) == second) || (NameOf(a) == second && NameOf(b) == first))
        return true;
    }
    return false;
  }

  void CheckOverlaps(const QWidget* parent, const QList<QWidget*>& children) {
    if (qobject_cast<const QAbstractScrollArea*>(parent) || qobject_cast<const QComboBox*>(parent) ||
        qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QTabBar*>(parent) ||
        qobject_cast<const QStackedWidget*>(parent))
      return;
    for (int i = 0; i < children.size(); ++i) {
      if (IsToolkitPart(children[i])) continue;
      for (int j = i + 1; j < children.size(); ++j) {
        if (IsToolkitPart(children[j])) continue;
        const QRect common = children[i]->geometry().intersected(children[j]->geometry());
        if (common.isEmpty() || Excepted(children[i], children[j])) continue;
        Finding(children[j], QStringLiteral("overlap: %1x%2 at %3,%4 on %5")
                                 .arg(common.width())
                                 .arg(common.height())
                                 .arg(common.x())
                                 .arg(common.y())
                                 .arg(NameOf(children[i])));
      }
    }
  }

  // --- the title bar -----------------------------------------------------------

  // A title wider than the desktop's title bar leaves it: the bar shows the
  // window's icon, its buttons (close, and minimise and maximise where the
  // window has them) and margins besides the title.
  void CheckTitle(QWidget* window) {
    const QString title = window->windowTitle();
    if (title.isEmpty() || !window->isWindow() || (window->windowFlags() & Qt::FramelessWindowHint)) return;
    const Qt::WindowFlags flags = window->windowFlags();
    int buttons = 1;
    if (flags & Qt::WindowMinimizeButtonHint) ++buttons;
    if (flags & Qt::WindowMaximizeButtonHint) ++buttons;
    const int room = window->frameGeometry().width() - kTitleIcon - buttons * kTitleButton - kTitleMargins;
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(kTitlePoints);
    const int need = QFontMetrics(font).horizontalAdvance(title);
    if (need > room)
      Finding(window, QStringLiteral("title: %1 is shortened in the title bar (needs %2 px, has %3)")
                          .arg(Quoted(title))
                          .arg(need)
                          .arg(room));
  }
  // The title bars of the usual desktops (GNOME, KDE, Xfce): the title in
  // bold at 11 points, a 24 px icon or spacing, 32 px a button, 14 px
  // margins on each side.
  static constexpr double kTitlePoints = 11;
  static constexpr int kTitleIcon = 24;
  static constexpr int kTitleButton = 32;
  static constexpr int kTitleMargins = 28;

  // --- what controls and pictures paint ---------------------------------------

  void PaintedFinding(const QWidget* w, const QString& where, const pmdev::PaintRecorder& recorder,
                      bool cutOnly = false) {
    for (const QString& line : pmdev::PaintedFindings(recorder, cutOnly))
      Finding(w, where.isEmpty() ? line : where + QStringLiteral(": ") + line);
  }

  // A control of the program's own that paints itself (a picture box, a
  // gauge, a drawn button): the texts it paints must stand whole inside it,
  // clear of each other and of what it paints over them.
  void CheckPainted(QWidget* w) {
    if (QByteArray(w->metaObject()->className()).startsWith('Q') || w->isWindow() || IsToolkitPart(w)) return;
    pmdev::PaintRecorder recorder(w->size());
    w->render(&recorder, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    PaintedFinding(w, QString(), recorder);
  }

  // Pictures the windows draw once and show as an image: drawn again here
  // on the recorder, as the window draws them for its state.
  void CheckDrawnPictures(QWidget* window) {
    if (NameOf(window) == QLatin1String("TFormEditorIni")) {
      // The sample pictures of the pages メイン画面 and 問題表示.
      using P = pm::SamplePicture;
      for (P picture : {P::Haikei, P::T1, P::T2, P::T3, P::T4, P::HaikeiB, P::HaikeiS, P::HaikeiF,
                        P::HaikeiFH, P::HaikeiU, P::HaikeiM, P::HaikeiWEB}) {
        pmdev::PaintRecorder recorder(QSize(pm::kSampleWidth, pm::kSampleHeight));
        {
          QPainter p(&recorder);
          pm::PaintSamplePicture(p, picture);
        }
        // The banners and the trip's balloons are shown laid over the small
        // main screen, as the program lays them over its own: only what is
        // cut counts there.
        const bool laidOver = picture == P::T1 || picture == P::T2 || picture == P::T3 || picture == P::T4;
        PaintedFinding(window, QStringLiteral("sample picture %1").arg(static_cast<int>(picture)), recorder,
                       laidOver);
      }
    }
    auto* form = dynamic_cast<pm::MainWindow*>(window);
    auto* rewards = form ? dynamic_cast<pm::MainRewards*>(form->Services().runRewards.get()) : nullptr;
    if (!rewards) return;
    // The opening picture's notice boxes and the items page belong to the
    // main window whatever page it shows: checked with its first state.
    if (target_ != QLatin1String("TForm1")) return;
    if (pm::TitleAnimation* title = rewards->Animation()) {
      // The opening picture's notice box: the welcome, and each reason why
      // test mode is refused.
      const QSize size = title->Work.isNull() ? QSize(858, 316) : title->Work.size();
      pm::TitleHost& host = title->Host();
      const pm::TitleHost kept = host;
      for (int box = 0; box <= 3; ++box) {
        host.welcomeState = [] { return true; };
        host.playerChosen = [box] { return box > 0; };
        host.testChosen = [box] { return box > 0; };
        host.testModeRefusal = [box] { return box; };
        pmdev::PaintRecorder recorder(size);
        {
          QPainter p(&recorder);
          title->PaintNoticeBox(p);
        }
        PaintedFinding(window, QStringLiteral("opening picture, notice %1").arg(box == 0 ? 4 : box),
                       recorder);
      }
      host = kept;
    }
    if (pm::ItemsPage* items = rewards->ItemsTab()) {
      // The counts as the page shows them once the ranking is drawn.
      items->ShowItemRanking(items->ShownKind(), 0);
      CheckTalkOverCounts(*items);
    }
  }

  // The children walking on the items page talk in balloons: wherever a
  // child may be when it talks (on either lane, or climbing between them at
  // a crossing), no balloon covers a count.
  void CheckTalkOverCounts(pm::ItemsPage& items) {
    const std::vector<QRect> counts = items.CountRects();
    const QSize picture =
        items.imFruitBack->pixmap().isNull() ? items.imFruitBack->size() : items.imFruitBack->pixmap().size();
    const int visibleLeft = items.memoFruit->geometry().right() - items.imFruitBack->geometry().left() + 1;
    pm::TripNews news;
    pm::MascotRemarkFacts facts;
    std::vector<std::string> remarks = pm::MakeMascotRemarks(facts);
    // The widest pair the page has.
    remarks.insert(remarks.end(), {"ありえない～！ストレート10だ！", "ストレート10だ！ストレート10だ！！"});
    news.SetMascotRemarks(remarks);
    std::vector<QPoint> places;
    const pm::ItemPageWalker model;
    for (int y : {pm::kUpperLaneY, pm::kLowerLaneY})
      for (int x = model.MinX; x <= model.MaxX; x += 3) places.emplace_back(x, y);
    for (int x : pm::kCrossingX)
      for (int y = pm::kUpperLaneY; y <= pm::kLowerLaneY; y += 5) places.emplace_back(x, y);
    std::set<std::pair<int, std::size_t>> reported;  // (pair, count)
    for (int pair = 0; pair + 1 < static_cast<int>(news.MascotRemarks.size()); pair += 2)
      for (const QPoint& at : places) {
        pm::ItemPageWalker walker;
        walker.X = at.x();
        walker.Y = at.y();
        const QRect balloon = news.TalkBalloonRect(walker, pair, picture, visibleLeft, counts);
        for (std::size_t k = 0; k < counts.size(); ++k) {
          if (balloon.isEmpty() || !balloon.intersects(counts[k]) || !reported.insert({pair, k}).second)
            continue;
          Finding(
              items.imFruitBack,
              QStringLiteral(
                  "covered: the balloon %1 of a child at %2,%3 covers the count of cell %4 (%5x%6 at %7,%8)")
                  .arg(Quoted(QString::fromStdString(news.MascotRemarks[static_cast<std::size_t>(pair)])))
                  .arg(at.x())
                  .arg(at.y())
                  .arg(k + 1)
                  .arg(counts[k].width())
                  .arg(counts[k].height())
                  .arg(counts[k].x())
                  .arg(counts[k].y()));
        }
      }
  }

  // --- texts against their controls ---------------------------------------

  void TooBig(const QWidget* w, const QString& what, const QSize& need, const QSize& room) {
    QStringList how;
    if (need.width() > room.width()) how << QStringLiteral("wider");
    if (need.height() > room.height()) how << QStringLiteral("taller");
    if (how.isEmpty()) return;
    Finding(w, QStringLiteral("text: %1 is %2 (needs %3x%4, has %5x%6)")
                   .arg(what)
                   .arg(how.join(QStringLiteral(" and ")))
                   .arg(need.width())
                   .arg(need.height())
                   .arg(room.width())
                   .arg(room.height()));
  }

  // A label's text wrapped by the toolkit inside a Japanese word (or a
  // "3位=" parted from its points): the lines the label lays out at its
  // width end at phrase boundaries only.
  void CheckPhraseWraps(QLabel* label) {
    if (!label->wordWrap() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
      return;
    const int width = label->contentsRect().width() - 2 * label->margin();
    for (const QString& paragraph : label->text().split(QLatin1Char('\n'))) {
      QTextLayout layout(paragraph, label->font());
      QTextOption option;
      option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      layout.setTextOption(option);
      layout.beginLayout();
      QList<int> ends;
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ends << line.textStart() + line.textLength();
      }
      layout.endLayout();
      for (int i = 0; i + 1 < ends.size(); ++i) {
        int end = ends[i];
        while (end > 0 && end < paragraph.size() && paragraph.at(end - 1) == QLatin1Char(' ')) --end;
        if (!pm::IsPhraseBreakBefore(paragraph, end))
          Finding(label,
                  QStringLiteral("text: wraps inside a word at \"%1／%2\" (%3 px)")
                      .arg(paragraph.mid(std::max(0, end - 3), std::min(3, end)), paragraph.mid(end, 3))
                      .arg(width));
      }
    }
  }

  // A read-only text box (a page of news, results, explanations) whose lines
  // run past its right edge, to be read only by scrolling sideways.
  void CheckShownLinesWidth(QTextEdit* edit) {
    if (!edit->isReadOnly() || IsToolkitPart(edit)) return;
    const int need = static_cast<int>(edit->document()->idealWidth() + 0.5);
    const int room = edit->viewport()->width();
    if (need > room)
      Finding(edit,
              QStringLiteral("text: lines wider than the box (needs %1 px, has %2)").arg(need).arg(room));
  }

  void CheckTexts(QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (IsPicture(label)) return;
      CheckPhraseWraps(label);
      if (label->wordWrap()) {
        const int need = label->heightForWidth(label->width());
        if (need > label->height())
          Finding(label, QStringLiteral("text: %1 wraps to %2 px, has %3")
                             .arg(Quoted(label->text()))
                             .arg(need)
                             .arg(label->height()));
        return;
      }
      TooBig(label, Quoted(label->text()), label->sizeHint(), label->size());
      return;
    }
    if (auto* check = qobject_cast<QCheckBox*>(w)) return CheckIndicator(check, QStyle::SE_CheckBoxContents);
    if (auto* radio = qobject_cast<QRadioButton*>(w))
      return CheckIndicator(radio, QStyle::SE_RadioButtonContents);
    if (auto* button = qobject_cast<QPushButton*>(w)) {
      if (button->text().isEmpty()) return;
      QStyleOptionButton opt;
      opt.initFrom(button);
      opt.text = button->text();
      opt.icon = button->icon();
      opt.iconSize = button->iconSize();
      QSize need = TextSize(fm, Shown(button->text()));
      if (!button->icon().isNull()) need.rwidth() += button->iconSize().width() + 4;
      const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
      TooBig(button, Quoted(button->text()), need, room.size());
      return;
    }
    if (auto* tool = qobject_cast<QToolButton*>(w)) {
      if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly || IsToolkitPart(tool))
        return;
      if (tool->toolButtonStyle() == Qt::ToolButtonFollowStyle && !tool->icon().isNull()) return;
      TooBig(tool, Quoted(tool->text()), TextSize(fm, Shown(tool->text())), tool->contentsRect().size());
      return;
    }
    if (auto* tabs = qobject_cast<QTabBar*>(w)) return CheckTabs(tabs);
    if (auto* combo = qobject_cast<QComboBox*>(w)) return CheckCombo(combo);
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
      if (IsToolkitPart(line) && qobject_cast<QComboBox*>(line->parentWidget())) return;
      const QMargins m = line->textMargins();
      const int height = line->contentsRect().height() - m.top() - m.bottom() - (line->hasFrame() ? 2 : 0);
      if (fm.height() > height)
        Finding(line, QStringLiteral("text: a line is taller than the box (needs %1 px, has %2)")
                          .arg(fm.height())
                          .arg(height));
      return;
    }
    if (auto* edit = qobject_cast<QTextEdit*>(w)) {
      CheckShownLinesWidth(edit);
      return CheckOneLine(edit, edit->document());
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return CheckOneLine(plain, plain->document());
    if (auto* list = qobject_cast<QListView*>(w)) return CheckList(list);
    if (auto* bar = qobject_cast<QStatusBar*>(w)) {
      const QString message = bar->currentMessage();
      const int need = fm.horizontalAdvance(OneLine(message));
      if (!message.isEmpty() && need > bar->contentsRect().width() - 6)
        TooBig(bar, QStringLiteral("the hint %1").arg(Quoted(message)), QSize(need, fm.height()),
               QSize(bar->contentsRect().width() - 6, bar->height()));
      return;
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
      if (group->title().isEmpty()) return;
      const QSize need = TextSize(fm, Shown(group->title()));
      if (need.width() + 8 > group->width())
        TooBig(group, Quoted(group->title()), need, QSize(group->width() - 8, group->height()));
      return;
    }
  }

  void CheckIndicator(QAbstractButton* button, QStyle::SubElement contents) {
    if (button->text().isEmpty()) return;
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    const QRect room = button->style()->subElementRect(contents, &opt, button);
    TooBig(button, Quoted(button->text()), TextSize(button->fontMetrics(), Shown(button->text())),
           room.size());
  }

  void CheckTabs(QTabBar* tabs) {
    const QFontMetrics fm = tabs->fontMetrics();
    const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
    bool arrows = false;
    for (QToolButton* b : tabs->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
      if (b->isVisible()) arrows = true;
    if (arrows)
      Finding(tabs, QStringLiteral("text: the tabs need scroll arrows (%1 tabs in %2 px)")
                        .arg(tabs->count())
                        .arg(tabs->width()));
    for (int i = 0; i < tabs->count(); ++i) {
      if (!tabs->isTabVisible(i)) continue;
      const QRect r = tabs->tabRect(i);
      QSize need = TextSize(fm, Shown(tabs->tabText(i)));
      need.rwidth() += space;
      if (!tabs->tabIcon(i).isNull()) need.rwidth() += tabs->iconSize().width() + 4;
      const QString what = QStringLiteral("tab %1 %2").arg(i).arg(Quoted(tabs->tabText(i)));
      if (need.width() > r.width() || need.height() > r.height()) {
        TooBig(tabs, what, need, r.size());
      } else if (!arrows && (r.right() >= tabs->width() || r.bottom() >= tabs->height() + 2)) {
        Finding(tabs, QStringLiteral("outside: %1 reaches past the tab bar's end").arg(what));
      }
    }
  }

  void CheckCombo(QComboBox* combo) {
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics fm = combo->fontMetrics();
    // The file dialogs' folder box shows a path, as long as the folder's.
    if (combo->objectName() == QLatin1String("lookInCombo")) return;
    int widest = -1;
    int widestWidth = 0;
    for (int i = 0; i < combo->count(); ++i) {
      const int width = fm.horizontalAdvance(OneLine(combo->itemText(i))) +
                        (combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4);
      if (width > widestWidth) {
        widestWidth = width;
        widest = i;
      }
    }
    if (widest >= 0 && widestWidth > field.width())
      TooBig(combo, QStringLiteral("item %1 %2").arg(widest).arg(Quoted(combo->itemText(widest))),
             QSize(widestWidth, fm.height()), QSize(field.width(), std::max(field.height(), fm.height())));
    if (fm.height() > field.height())
      Finding(combo, QStringLiteral("text: a line is taller than the box (needs %1 px, has %2)")
                         .arg(fm.height())
                         .arg(field.height()));
  }

  template <class Edit>
  void CheckOneLine(Edit* edit, QTextDocument* document) {
    if (IsToolkitPart(edit)) return;
    const int margin = static_cast<int>(document->documentMargin());
    int line = edit->fontMetrics().height();
    const QTextBlock first = document->firstBlock();
    if (first.isValid() && first.layout() && first.layout()->lineCount() > 0)
      line = std::max(line, static_cast<int>(first.layout()->lineAt(0).height() + 0.5));
    const int need = line + 2 * margin;
    const int room = edit->viewport()->height();
    if (need > room)
      Finding(
          edit,
          QStringLiteral("text: a line is taller than the box (needs %1 px, has %2)").arg(need).arg(room));
  }

  void CheckList(QListView* list) {
    if (IsToolkitPart(list) || list->isWrapping() || list->viewMode() == QListView::IconMode) return;
    QAbstractItemModel* model = list->model();
    if (!model || (list->horizontalScrollBar() && list->horizontalScrollBar()->isVisible())) return;
    const int rows = std::min(model->rowCount(list->rootIndex()), 500);
    const QFontMetrics fm = list->fontMetrics();
    int widest = -1;
    int widestWidth = 0;
    for (int r = 0; r < rows; ++r) {
      const QModelIndex index = model->index(r, list->modelColumn(), list->rootIndex());
      const QString text = OneLine(index.data(Qt::DisplayRole).toString());
      int width = fm.horizontalAdvance(text) + 6;
      if (!index.data(Qt::DecorationRole).isNull())
        width += list->iconSize().isValid() ? list->iconSize().width() + 4 : 20;
      if (width > widestWidth) {
        widestWidth = width;
        widest = r;
      }
    }
    const int room = list->viewport()->width();
    if (widest >= 0 && widestWidth > room) {
      const QString text = model->index(widest, list->modelColumn(), list->rootIndex()).data().toString();
      TooBig(list, QStringLiteral("item %1 %2").arg(widest).arg(Quoted(text)), QSize(widestWidth, 0),
             QSize(room, 0));
    }
  }

  // --- texts ----------------------------------------------------------------

  void PrintMenu(const QWidget* w, const QString& kind, const QList<QAction*>& actions, int depth = 0) {
    if (depth > 4) return;
    for (QAction* a : actions) {
      if (a->isSeparator() || !a->isVisible()) continue;
      Text(w, kind, a->text());
      if (QMenu* sub = a->menu())
        PrintMenu(w, kind + QStringLiteral(">") + Shown(a->text()), sub->actions(), depth + 1);
    }
  }

  void PrintTexts(QWidget* w) {
    if (!w->toolTip().isEmpty()) Text(w, QStringLiteral("tooltip"), w->toolTip());
    if (auto* label = qobject_cast<QLabel*>(w)) return Text(w, QStringLiteral("label"), label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      Text(w, QStringLiteral("button"), button->text());
      if (auto* push = qobject_cast<QPushButton*>(w); push && push->menu())
        PrintMenu(w, QStringLiteral("menu"), push->menu()->actions());
      return;
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) Text(w, QStringLiteral("group"), group->title());
    if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) Text(w, QStringLiteral("tab"), tabs->tabText(i));
      return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      for (int i = 0; i < combo->count(); ++i) Text(w, QStringLiteral("item"), combo->itemText(i));
      return;
    }
    if (auto* bar = qobject_cast<QMenuBar*>(w)) return PrintMenu(w, QStringLiteral("menu"), bar->actions());
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
      Text(w, QStringLiteral("edit"), line->text());
      Text(w, QStringLiteral("placeholder"), line->placeholderText());
      std::unique_ptr<QMenu> menu(line->createStandardContextMenu());
      PrintMenu(w, QStringLiteral("context"), menu->actions());
      return;
    }
    if (auto* edit = qobject_cast<QTextEdit*>(w)) {
      Text(w, QStringLiteral("edit"), edit->toPlainText().left(200));
      std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
      PrintMenu(w, QStringLiteral("context"), menu->actions());
      return;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
      Text(w, QStringLiteral("edit"), plain->toPlainText().left(200));
      std::unique_ptr<QMenu> menu(plain->createStandardContextMenu());
      PrintMenu(w, QStringLiteral("context"), menu->actions());
      return;
    }
    if (auto* header = qobject_cast<QHeaderView*>(w)) {
      if (QAbstractItemModel* model = header->model()) {
        const int n = header->orientation() == Qt::Horizontal ? model->columnCount() : model->rowCount();
        for (int i = 0; i < std::min(n, 100); ++i)
          if (!header->isSectionHidden(i))
            Text(w, QStringLiteral("header"), model->headerData(i, header->orientation()).toString());
      }
      return;
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
      if (QAbstractItemModel* model = view->model()) {
        const int rows = std::min(model->rowCount(view->rootIndex()), 200);
        const int columns = std::min(model->columnCount(view->rootIndex()), 20);
        for (int r = 0; r < rows; ++r)
          for (int c = 0; c < columns; ++c)
            Text(w, QStringLiteral("item"), model->index(r, c, view->rootIndex()).data().toString());
      }
      return;
    }
    PrintMenu(w, QStringLiteral("action"), w->actions());
  }

  QString target_;
  bool texts_ = false;
  QWidget* top_ = nullptr;
  QString windowClass_;
  int findings_ = 0;

  // --- colours --------------------------------------------------------------

  // A text whose colour is too close to what it is drawn on (a contrast below
  // 3:1). Disabled controls are greyed on purpose.
  void CheckContrast(const QWidget* w) {
    QColor text;
    QRect area;
    if (!w->isEnabled() || !TextColourOf(w, text, area)) return;
    const QColor back = BackgroundOf(w);
    if (!back.isValid()) return;
    const double ratio = ContrastRatio(text, back);
    if (ratio < 3.0)
      Finding(w, QStringLiteral("contrast: text %1 on %2 is %3:1")
                     .arg(text.name(), back.name())
                     .arg(ratio, 0, 'f', 1));
  }
};

// ---------------------------------------------------------------------------
// Running

bool ParseSize(const std::string& text, int& width, int& height) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("^(\\d{3,5})x(\\d{3,5})$")).match(QString::fromStdString(text));
  if (!m.hasMatch()) return false;
  width = m.captured(1).toInt();
  height = m.captured(2).toInt();
  return true;
}

bool CopyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  const QDir base(from);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString target = to + QLatin1Char('/') + base.relativeFilePath(path);
    if (it.fileInfo().isDir()) {
      if (!QDir().mkpath(target)) return false;
    } else if (!QFile::copy(path, target)) {
      return false;
    }
  }
  return true;
}

// The options of the command line that belong to the window's shot (all but
// layout's own).
QStringList ShotWords(const std::vector<std::string>& words) {
  QStringList out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "--texts" || w == "--sjis") continue;
    if (w == "--size" || w == "--data" || w == "--palette") {
      ++i;
      continue;
    }
    if (w.rfind("--size=", 0) == 0 || w.rfind("--data=", 0) == 0 || w.rfind("--palette=", 0) == 0) continue;
    out << QString::fromStdString(w);
  }
  return out;
}

// A program folder as installed: its settings file is the data folder's
// marker, which the windows check before they write.
void CompleteProgramFolder(const QString& folder) { pmdev::MakeScratchProgramFolder(folder.toStdString()); }

// One window (with the options of its shot) in this process.
int CheckInProcess(const QString& className, const QString& target, const QString& dataCopy, bool texts) {
  auto it = pmdev::Windows().find(pmdev::ShotKeyOf(className.toStdString()));
  if (it == pmdev::Windows().end()) {
    std::cerr << "pelmora-dev layout: unknown window class " << className.toStdString() << "\n";
    return 2;
  }
  // A box waits for no answer here: its text goes to standard error.
  pm::MessageTestHook boxes;
  QWidget* made = it->second(dataCopy.toStdString());
  for (const std::string& text : boxes.texts()) std::cerr << "box: " << text << "\n";
  boxes.clear();
  if (!made) {
    std::cerr << "pelmora-dev layout: " << className.toStdString() << " could not be created\n";
    return 1;
  }
  made->show();
  QApplication::processEvents();
  QApplication::processEvents();
  for (const std::string& text : boxes.texts()) std::cerr << "box: " << text << "\n";
  // The window itself first, then every other window it shows.
  QList<QWidget*> windows{made};
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != made && w->isVisible() && !qobject_cast<QMenu*>(w) && w->windowType() != Qt::ToolTip &&
        w->windowType() != Qt::Popup)
      windows << w;
  int findings = 0;
  for (QWidget* w : windows) {
    Checker checker(w == made ? target : target + QLatin1Char(':') + NameOf(w), texts);
    checker.CheckWindow(w);
    findings += checker.findings();
  }
  std::cout << "checked=" << windows.size() << " findings=" << findings << std::endl;
  return 0;
}

struct Target {
  QString name;      // as printed
  QStringList args;  // class and options
};

int RunTargets(const std::vector<Target>& targets, const QString& size, const QString& palette,
               const QString& data, bool texts) {
  const QString self = QCoreApplication::applicationFilePath();
  struct Child {
    std::unique_ptr<QProcess> process;
  };
  const int parallel = std::clamp(QThread::idealThreadCount() / 2, 1, 4);
  std::vector<Child> children(targets.size());
  std::vector<QString> outputs(targets.size());
  std::vector<int> counts(targets.size(), -1);
  std::vector<int> checked(targets.size(), 0);
  std::size_t next = 0;
  std::size_t done = 0;
  std::vector<std::size_t> running;
  auto start = [&](std::size_t i) {
    Child& c = children[i];
    c.process = std::make_unique<QProcess>();
    QStringList args{QStringLiteral("layout")};
    args << targets[i].args << QStringLiteral("--size") << size << QStringLiteral("--palette") << palette;
    // The folder goes by the environment: some shots have a --data of
    // their own.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELMORA_LAYOUT_DATA"), data);
    c.process->setProcessEnvironment(env);
    if (texts) args << QStringLiteral("--texts");
    c.process->start(self, args);
    running.push_back(i);
  };
  while (done < targets.size()) {
    while (running.size() < static_cast<std::size_t>(parallel) && next < targets.size()) start(next++);
    const std::size_t i = running.front();
    running.erase(running.begin());
    QProcess& p = *children[i].process;
    const bool finished = p.waitForFinished(100000);
    if (!finished) p.kill(), p.waitForFinished(5000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QRegularExpression summary(QStringLiteral("^checked=(\\d+) findings=(\\d+)$"));
    QString kept;
    for (const QString& line : lines) {
      const QRegularExpressionMatch m = summary.match(line);
      if (m.hasMatch()) {
        checked[i] = m.captured(1).toInt();
        counts[i] = m.captured(2).toInt();
      } else {
        kept += line + QLatin1Char('\n');
      }
    }
    if (counts[i] < 0) {
      QString why = !finished ? QStringLiteral("did not finish")
                              : QStringLiteral("ended with code %1").arg(p.exitCode());
      const QStringList errLines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
      if (!errLines.isEmpty()) why += QStringLiteral(": ") + errLines.last();
      kept += targets[i].name + QStringLiteral("\t-\tfailed: the window could not be shown (") + why +
              QStringLiteral(")\n");
      counts[i] = 1;
    }
    outputs[i] = kept;
    children[i] = Child{};
    ++done;
  }
  int total = 0;
  int windows = 0;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    std::cout << outputs[i].toStdString();
    total += counts[i];
    windows += checked[i];
  }
  std::cout << "checked=" << windows << " findings=" << total << std::endl;
  return 0;
}

// The words after `layout` as given (the order tells which options belong to
// which class).
std::vector<std::string> CommandWords() {
  std::vector<std::string> words;
  QFile cmdline(QStringLiteral("/proc/self/cmdline"));
  if (cmdline.open(QIODevice::ReadOnly)) {
    const QList<QByteArray> all = cmdline.readAll().split('\0');
    for (qsizetype i = 2; i < all.size(); ++i)
      if (!(i == all.size() - 1 && all[i].isEmpty())) words.push_back(all[i].toStdString());
  }
  return words;
}

int RunLayout(const pmdev::Args& args) {
  const std::vector<std::string> words = CommandWords();
  const bool texts = args.has("texts");
  const std::string sizeText = args.get("size", "1280x800");
  int width = 0;
  int height = 0;
  if (!ParseSize(sizeText, width, height))
    throw pmdev::UsageError("--size must be WIDTHxHEIGHT, e.g. 1280x800");
  const std::string palette = args.get("palette", "light");
  if (palette != "light" && palette != "dark") throw pmdev::UsageError("--palette must be light or dark");
  QString data = QString::fromStdString(args.get("data"));
  if (data.isEmpty()) data = qEnvironmentVariable("PELMORA_LAYOUT_DATA");
  if (!data.isEmpty() && !QFileInfo(data).isDir())
    throw pmdev::UsageError("--data must be a folder: " + args.get("data"));

  // Every class named, each with the option words that follow it.
  std::vector<Target> targets;
  const QStringList shotWords = ShotWords(words);
  // A word after an option that takes a value is that value; any other word
  // that is no option names the next window.
  auto takesValue = [](const QString& option) {
    return option.startsWith(QLatin1String("--")) && !option.contains(QLatin1Char('=')) &&
           option != QLatin1String("--records");
  };
  for (const QString& w : shotWords) {
    if (!w.startsWith(QLatin1String("--")) && (targets.empty() || !takesValue(targets.back().args.last()))) {
      targets.push_back({w, {w}});
    } else if (!w.startsWith(QLatin1String("--")) && !targets.empty()) {
      targets.back().args << w;  // the value of the option before
    } else if (!targets.empty()) {
      targets.back().args << w;
    } else {
      throw pmdev::UsageError("an option of a window needs its CLASS first: " + w.toStdString());
    }
  }
  for (Target& t : targets) {
    t.args.front() = QString::fromStdString(pmdev::ShotKeyOf(t.args.front().toStdString()));
    t.name = t.args.join(QLatin1Char(' '));
    if (!pmdev::Windows().count(t.args.front().toStdString())) {
      std::cerr << "pelmora-dev layout: unknown window class " << t.args.front().toStdString() << "; known:";
      for (const auto& [known, factory] : pmdev::Windows()) std::cerr << " " << known;
      std::cerr << "\n";
      return 2;
    }
  }

  // The screen: an offscreen one of the size asked for.
  pmdev::OffscreenScreen screen;
  if (!screen.Use(width, height))
    std::cerr << "pelmora-dev layout: --size applies to the offscreen platform only; the screen of "
              << qEnvironmentVariable("QT_QPA_PLATFORM").toStdString() << " is used\n";
  int qtArgc = 1;
  static char name[] = "pelmora-dev";
  char* qtArgv[] = {name, nullptr};
  QApplication app(qtArgc, qtArgv);
  // The desktop's theme, then the program's start over it.
  if (palette == "dark") {
    QApplication::setPalette(DarkDesktopPalette());
    QApplication::setFont(QFont(QStringLiteral("Sans"), 10));
  }
  pm::SetUpProgramFonts();
  pm::SetUpProgramLook();
  pm::LoadJapaneseTranslations();

  if (targets.size() == 1) {
    // A window that waits on something never shown ends the check.
    ::alarm(90);
    // The program folder the window may write to is a copy.
    QTemporaryDir copy;
    const QString folder = copy.path() + QStringLiteral("/folder");
    if (!data.isEmpty() ? !CopyFolder(data, folder) : !QDir().mkpath(folder)) {
      std::cerr << "pelmora-dev layout: cannot copy " << data.toStdString() << "\n";
      return 1;
    }
    CompleteProgramFolder(folder);
    QDir::setCurrent(folder);
    const int status = CheckInProcess(targets.front().args.front(), targets.front().name, folder, texts);
    // The windows may hold timers and threads of their own: the process ends
    // here without tearing them down one by one.
    std::cout.flush();
    std::cerr.flush();
    QDir::setCurrent(QDir::tempPath());
    copy.remove();
    std::_Exit(status);
  }
  if (targets.empty()) {
    for (const auto& [className, factory] : pmdev::Windows()) {
      const QString c = QString::fromStdString(className);
      targets.push_back({c, {c}});
    }
    for (const QStringList& state : ExtraStates()) targets.push_back({state.join(QLatin1Char(' ')), state});
    for (const QStringList& state : TextStates()) targets.push_back({state.join(QLatin1Char(' ')), state});
  }
  return RunTargets(targets, QString::fromStdString(sizeText), QString::fromStdString(palette), data, texts);
}

}  // namespace pmdev_layout

// The options after a CLASS are those of its shot (see `shot`).
PELMORA_DEV_COMMAND(
    "layout",
    "layout [CLASS [SHOT OPTIONS]]... [--size WxH] [--palette light|dark] [--texts] [--data DIR], the shot options "
    "being [--player NAME] [--year I] [--test FILE] "
    "[--mode check|practice|checkpractice|test] [--records] [--rest PAGE] [--guide N] "
    "[--page NAME] [--kind N] [--file FILE] [--editor FILE] [--url URL] [--seed S] [--ticks N] "
    "[--place N] [--code C] [--story departure|return] [--days D] [--treasures K] "
    "[--arrival NAMES/DAYS/PLACE] [--frames N] [--scene NAME] [--start ITEM] "
    "[--attack-data 0|1] [--time I] [--control C] [--enabled BITS] [--outcome N] [--wins W] "
    "[--losses L] [--asked A] [--right R] [--finished new|best|plain] [--option I]",
    "shows each window of `shot` (every class and state without CLASS) on a WxH screen "
    "(1280x800) under the desktop's light or dark palette and prints one line per text cut "
    "or too faint, title shortened, drawn text cut, crossed, over another or covered, balloon "
    "over a count, sibling overlapped or child outside its parent, then checked=N "
    "findings=M; --texts prints every visible text",
    pmdev::AppKind::None, {"texts", "records"},
    [](pmdev::Args& args) { return pmdev_layout::RunLayout(args); });
