// The check of one window: every control walked for texts cut, covered or
// too faint, siblings on top of each other, children outside their parent,
// the title, and the texts and pictures the window paints.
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
#include "LayoutCheck.h"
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
// The check of one window

namespace {

// Walks one window's controls top-down from CheckWindow, tests each against its own geometry, font
// and colours, and sends what it finds through Finding, which prints the line and counts it. With
// `texts_` set, the same walk also prints the visible texts through Text, which leaves the count
// alone. The object holds state for a single run: `top_` and `windowClass_` belong to the window
// being checked and `findings_` starts at zero, so CheckWindowLayout makes a new Checker per
// window. Children that are not visible are skipped, so the window must already be shown and laid
// out.
class Checker {
 public:
  // `target` is both the first column of each finding and the source of the class name that
  // exceptions are matched against, so its form matters: class, then an optional ".page", then
  // whatever follows a space.
  Checker(QString target, bool texts) : target_(std::move(target)), texts_(texts) {}

  // `top_` and `windowClass_` are set before anything can be reported, because Finding needs the
  // first for the control's path and the second to look up exceptions. `window` must not be null.
  void CheckWindow(QWidget* window) {
    top_ = window;
    // The shot class names the window ("MainWindow.records" is a MainWindow).
    windowClass_ = target_.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('.'), 0, 0);
    // The title is printed here rather than in PrintTexts, since it belongs to the window and not
    // to a control met on the walk.
    if (texts_) Text(window, QStringLiteral("title"), window->windowTitle());
    // A window without a screen skips this test but still gets all the others.
    if (const QScreen* screen = window->screen()) {
      const QRect room = screen->availableGeometry();
      const QRect frame = window->frameGeometry();
      // The frame, title bar and borders included, must fit the area the desktop leaves free, not
      // just the window's inner rectangle. OwnScreenSize gets the whole target, so a single shot
      // can be let off while other shots of the same class are still checked.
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
    // The title and the drawn pictures concern the window as a whole, so they run once, outside
    // the recursive Walk.
    CheckTitle(window);
    Walk(window);
    CheckDrawnPictures(window);
  }

  // The count covers the lines that were printed; findings let pass by an exception are not in it.
  int findings() const { return findings_; }

 private:
  // The single way out for findings, as one tab-separated line: target, path of the control, what
  // is wrong. Report through here and not straight to the output, or exceptions and the count are
  // bypassed.
  void Finding(const QWidget* w, const QString& what) {
    // An exception matches on window class and control name alone, so it silences every kind of
    // finding for that control. The return comes before the counter, which keeps the count equal
    // to the printed lines.
    for (const ControlException& e : ControlExceptions())
      if (windowClass_ == QLatin1String(e.window) && NameOf(w) == QLatin1String(e.control)) return;
    ++findings_;
    std::cout << target_.toStdString() << '\t' << PathOf(w, top_).toStdString() << '\t' << what.toStdString()
              << '\n';
  }

  // The leading "text" column tells these lines from findings, whose first column is the target.
  // Empty texts print nothing, so callers pass them on without testing.
  void Text(const QWidget* w, const QString& kind, const QString& text) {
    if (text.isEmpty()) return;
    std::cout << "text\t" << target_.toStdString() << '\t' << PathOf(w, top_).toStdString() << '\t'
              << kind.toStdString() << '\t' << OneLine(text).toStdString() << '\n';
  }

  // Checks `w` itself, then chooses which children count, checks how these lie in `w` and on each
  // other, and finally descends into them. A child dropped here is dropped with everything below
  // it.
  void Walk(QWidget* w) {
    CheckTexts(w);
    CheckContrast(w);
    CheckPainted(w);
    if (texts_) PrintTexts(w);
    QList<QWidget*> children;
    for (QObject* o : w->children()) {
      auto* child = qobject_cast<QWidget*>(o);
      // Dialogs and menus can be children of a control yet are windows of their own, with a
      // geometry on the screen and not in `w`, so comparing them with the parent would mean
      // nothing.
      if (!child || child->isWindow() || !child->isVisible()) continue;
      // A control without area shows nothing, and its empty rectangle would only confuse the
      // comparisons below.
      if (child->width() <= 0 || child->height() <= 0) continue;
      children << child;
    }
    // A child wholly behind a sibling in front of it (a page laid over the
    // view, as the records panel over the question) is not seen.
    QList<QWidget*> seen;
    // Qt keeps siblings in stacking order, the later ones in front, so only children after `i` can
    // cover it. A text label does not count as a cover, since what lies behind it can show through
    // around its letters; a label with a picture does. The cover must contain the whole rectangle:
    // a control that sticks out by one pixel is still checked, and may then be reported as an
    // overlap.
    for (int i = 0; i < children.size(); ++i) {
      bool hidden = false;
      for (int j = i + 1; j < children.size() && !hidden; ++j)
        hidden = !IsToolkitPart(children[j]) &&
                 (!qobject_cast<QLabel*>(children[j]) || IsPicture(children[j])) &&
                 children[j]->geometry().contains(children[i]->geometry());
      if (!hidden) seen << children[i];
    }
    for (QWidget* child : seen) {
      // Scrolled content is meant to be larger than its viewport, and toolkit parts are placed by
      // Qt, so reaching outside the parent is normal for both. They are still walked below for
      // their texts.
      if (IsToolkitPart(child) || InScrolledViewport(child)) continue;
      CheckInside(w, child);
    }
    CheckOverlaps(w, seen);
    // The descent uses `seen` and not `children`, so the controls of a page that is wholly covered
    // yield no findings and no texts.
    for (QWidget* child : seen) Walk(child);
  }

  // Names each side the child passes and by how much. The child's geometry is in the parent's
  // coordinates, so it compares directly with the parent's rect().
  void CheckInside(const QWidget* parent, const QWidget* child) {
    if (parent->rect().contains(child->geometry())) return;
    const QRect g = child->geometry();
    QStringList sides;
    if (g.left() < 0) sides << QStringLiteral("%1 px left").arg(-g.left());
    if (g.top() < 0) sides << QStringLiteral("%1 px above").arg(-g.top());
    // QRect::right() is the last column inside the rectangle, hence the ones. In a parent 200
    // wide, a child at x 150 with width 60 ends at column 209, and 209 - 200 + 1 gives 10 px
    // right.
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

  // Tells whether an overlap of two siblings is intended. The general rules on pictures,
  // backgrounds and bevels come first, then the table of named pairs.
  bool Excepted(const QWidget* a, const QWidget* b) const {
    if (IsPicture(a) && IsPicture(b)) return true;  // a picture over a picture: drawn as one
    // A picture filling its parent is the parent's background, and a bevel
    // only draws a frame line around the controls it encloses.
    for (const QWidget* w : {a, b}) {
      // Child geometry and the parent's rect() share one coordinate system, so containing that
      // rect means filling the parent completely.
      if (IsPicture(w) && w->parentWidget() && w->geometry().contains(w->parentWidget()->rect())) return true;
      // So is a canvas without controls of its own that fills its parent.
      if (w->parentWidget() && w->geometry().contains(w->parentWidget()->rect()) &&
          w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty() &&
          !qobject_cast<const QAbstractButton*>(w))
        return true;
      if (IsBevel(w)) return true;
    }
    for (const OverlapException& e : OverlapExceptions()) {
      // An entry with an empty window name holds for every window; otherwise the class must match.
      if (*e.window && windowClass_ != QLatin1String(e.window)) continue;
      const QString first = QString::fromLatin1(e.first);
      const QString second = QString::fromLatin1(e.second);
      // The pair matches in either order, so the table need not follow the stacking order of the
      // two controls.
      if ((NameOf(a) == first && NameOf(b) == second) || (NameOf(a) == second && NameOf(b) == first))
        return true;
    }
    return false;
  }

  // Reports each pair of siblings once, under the name of the one in front, with the shared area
  // in the parent's coordinates.
  void CheckOverlaps(const QWidget* parent, const QList<QWidget*>& children) {
    // In these parents the toolkit or the page mechanism places the children on top of each other;
    // the pages of a stacked widget, for instance, share one rectangle. The children's own
    // contents are still checked by Walk.
    if (qobject_cast<const QAbstractScrollArea*>(parent) || qobject_cast<const QComboBox*>(parent) ||
        qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QTabBar*>(parent) ||
        qobject_cast<const QStackedWidget*>(parent))
      return;
    for (int i = 0; i < children.size(); ++i) {
      if (IsToolkitPart(children[i])) continue;
      for (int j = i + 1; j < children.size(); ++j) {
        if (IsToolkitPart(children[j])) continue;
        const QRect common = children[i]->geometry().intersected(children[j]->geometry());
        // Controls that only touch pass: one covering columns 0 to 49 and a neighbour starting at
        // 50 have an empty intersection.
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
    // Without a title, or without a title bar to show it in, there is nothing to measure.
    if (title.isEmpty() || !window->isWindow() || (window->windowFlags() & Qt::FramelessWindowHint)) return;
    const Qt::WindowFlags flags = window->windowFlags();
    // The close button is counted in any case, the other two only when the window's flags ask for
    // them.
    int buttons = 1;
    if (flags & Qt::WindowMinimizeButtonHint) ++buttons;
    if (flags & Qt::WindowMaximizeButtonHint) ++buttons;
    // A window 400 px wide with all three buttons leaves 400 - 24 - 3 * 32 - 28 = 252 px for the
    // title; with the close button alone it leaves 316.
    const int room = window->frameGeometry().width() - kTitleIcon - buttons * kTitleButton - kTitleMargins;
    // The title is measured in the application's font family but with the weight and size set
    // here, since the desktop and not the window draws it. The window's own font has no say.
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
  // Both sides together, so it is subtracted once.
  static constexpr int kTitleMargins = 28;

  // --- what controls and pictures paint ---------------------------------------

  void PaintedFinding(const QWidget* w, const QString& where, const pmdev::PaintRecorder& recorder,
                      bool cutOnly = false) {
    // `where` names the picture when the finding is reported on the window instead of on the
    // control that painted it. `cutOnly` restricts the findings to cut texts, for pictures that
    // are laid over others on purpose.
    for (const QString& line : pmdev::PaintedFindings(recorder, cutOnly))
      Finding(w, where.isEmpty() ? line : where + QStringLiteral(": ") + line);
  }

  // A control of the program's own that paints itself (a picture box, a
  // gauge, a drawn button): the texts it paints must stand whole inside it,
  // clear of each other and of what it paints over them.
  void CheckPainted(QWidget* w) {
    // Qt's own classes start with Q and have their texts measured in CheckTexts. A class of the
    // program must therefore not start with Q, or its painting goes unchecked here.
    if (QByteArray(w->metaObject()->className()).startsWith('Q') || w->isWindow() || IsToolkitPart(w)) return;
    pmdev::PaintRecorder recorder(w->size());
    // The flags leave out DrawChildren, so only the control's own painting reaches the recorder.
    // Its children get their own turn in Walk, and would otherwise be reported twice.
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
          // The painter lives in a block of its own so that it has finished before the recorder is
          // read and destroyed.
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
    // Each step may give null: another kind of window, or rewards of another type. All of these
    // end at the return below.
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
      // `host` is a reference to the animation's live callbacks, which the loop replaces. The copy
      // is put back afterwards; without that the opening picture would go on answering with the
      // values of the last round.
      const pm::TitleHost kept = host;
      // Round 0 leaves player and test mode unchosen and gives the welcome, printed as notice 4.
      // Rounds 1 to 3 choose both and make the refusal return the round's number, which is also
      // the number printed.
      for (int box = 0; box <= 3; ++box) {
        host.welcomeState = [] { return true; };
        host.playerChosen = [box] { return box > 0; };
        host.testChosen = [box] { return box > 0; };
        host.testModeRefusal = [box] { return box; };
        pmdev::PaintRecorder recorder(size);
        {
          // Closed before the recorder is read, as with the sample pictures.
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
    // Tries the talk balloon of every pair of remarks at a grid of places against the rectangles
    // of the counts. Nothing is painted for this: TalkBalloonRect gives the rectangle for a walker
    // put at the place.
    const std::vector<QRect> counts = items.CountRects();
    const QSize picture =
        items.imFruitBack->pixmap().isNull() ? items.imFruitBack->size() : items.imFruitBack->pixmap().size();
    // The first column to the right of memoFruit, counted from the left edge of imFruitBack; the 1
    // is added because right() is the last column inside. The subtraction needs both controls to
    // lie in the same parent.
    const int visibleLeft = items.memoFruit->geometry().right() - items.imFruitBack->geometry().left() + 1;
    pm::TripNews news;
    pm::MascotRemarkFacts facts;
    std::vector<std::string> remarks = pm::MakeMascotRemarks(facts);
    // The widest pair the page has.
    remarks.insert(remarks.end(), {"ありえない～！ストレート10だ！", "ストレート10だ！ストレート10だ！！"});
    news.SetMascotRemarks(remarks);
    std::vector<QPoint> places;
    const pm::ItemPageWalker model;
    // Steps of 3 px along the lanes and 5 px along the crossings keep the number of places down,
    // as each is tried with each pair and each count.
    for (int y : {pm::kUpperLaneY, pm::kLowerLaneY})
      for (int x = model.MinX; x <= model.MaxX; x += 3) places.emplace_back(x, y);
    for (int x : pm::kCrossingX)
      for (int y = pm::kUpperLaneY; y <= pm::kLowerLaneY; y += 5) places.emplace_back(x, y);
    // A balloon that covers a count does so at many neighbouring places. The set keeps one finding
    // per pair and count, the first place met.
    std::set<std::pair<int, std::size_t>> reported;  // (pair, count)
    // The remarks lie in twos, so `pair` is the index of the first of each two and moves by 2. The
    // bound leaves out a last remark without a partner.
    for (int pair = 0; pair + 1 < static_cast<int>(news.MascotRemarks.size()); pair += 2)
      for (const QPoint& at : places) {
        pm::ItemPageWalker walker;
        walker.X = at.x();
        walker.Y = at.y();
        const QRect balloon = news.TalkBalloonRect(walker, pair, picture, visibleLeft, counts);
        for (std::size_t k = 0; k < counts.size(); ++k) {
          // The order of the tests matters: insert() runs only after a real hit, so a place
          // without overlap does not mark the pair and count as reported.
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
    // Decides by itself whether there is a finding, so callers may pass any two sizes. Equal sizes
    // fit. A need of 80x15 against a room of 76x14 is reported as "wider and taller".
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
    // Rich text is skipped because its markup would be laid out here as if it were plain
    // characters. A label set to AutoText counts as rich when Qt would probably take it so.
    if (!label->wordWrap() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
      return;
    // The width must be the one the label itself wraps at: its contents without the margin on both
    // sides. A different width would give other line ends than those on the screen.
    const int width = label->contentsRect().width() - 2 * label->margin();
    for (const QString& paragraph : label->text().split(QLatin1Char('\n'))) {
      QTextLayout layout(paragraph, label->font());
      QTextOption option;
      option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      layout.setTextOption(option);
      layout.beginLayout();
      QList<int> ends;
      // setLineWidth() decides how much text a line takes, so its length is read only after that
      // call. createLine() returns an invalid line once the paragraph is used up.
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ends << line.textStart() + line.textLength();
      }
      layout.endLayout();
      // The last end is the end of the paragraph and not a wrap, so it is left out; a paragraph on
      // one line has nothing to check.
      for (int i = 0; i + 1 < ends.size(); ++i) {
        // Spaces at a wrap belong to the line before it. Stepping back over them puts `end` right
        // behind the last visible character.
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
    // Boxes the user can type in are left out: their text can be of any length, and scrolling
    // there is normal.
    if (!edit->isReadOnly() || IsToolkitPart(edit)) return;
    // The ideal width is a fraction, rounded here to the nearest pixel.
    const int need = static_cast<int>(edit->document()->idealWidth() + 0.5);
    const int room = edit->viewport()->width();
    if (need > room)
      Finding(edit,
              QStringLiteral("text: lines wider than the box (needs %1 px, has %2)").arg(need).arg(room));
  }

  // Picks the measurement by the type of control; the first type that fits settles it. Controls of
  // other types have no text checked here.
  void CheckTexts(QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (IsPicture(label)) return;
      CheckPhraseWraps(label);
      // With word wrap the width is given and the height follows from it, so only the height can
      // be too small. Without wrap the size hint shows both directions.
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
      // An icon takes its own width plus 4 px beside the text: with a 16 px icon the need grows by
      // 20.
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
      // In these cases the text is not shown on the button, or the toolkit sees to it.
      if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly || IsToolkitPart(tool))
        return;
      // Here the style decides whether the text is shown beside the icon, so its width proves
      // nothing.
      if (tool->toolButtonStyle() == Qt::ToolButtonFollowStyle && !tool->icon().isNull()) return;
      TooBig(tool, Quoted(tool->text()), TextSize(fm, Shown(tool->text())), tool->contentsRect().size());
      return;
    }
    if (auto* tabs = qobject_cast<QTabBar*>(w)) return CheckTabs(tabs);
    if (auto* combo = qobject_cast<QComboBox*>(w)) return CheckCombo(combo);
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
      // The edit field inside a combo box is measured by CheckCombo instead.
      if (IsToolkitPart(line) && qobject_cast<QComboBox*>(line->parentWidget())) return;
      const QMargins m = line->textMargins();
      // Only the height counts, as a long text scrolls inside the field. A framed box with 20 px
      // of contents and no text margins has 18 px left, so a font 19 px high is a finding.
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
      // The 6 px kept free are taken off in the test and in the reported room alike, so the two
      // agree.
      if (!message.isEmpty() && need > bar->contentsRect().width() - 6)
        TooBig(bar, QStringLiteral("the hint %1").arg(Quoted(message)), QSize(need, fm.height()),
               QSize(bar->contentsRect().width() - 6, bar->height()));
      return;
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
      if (group->title().isEmpty()) return;
      const QSize need = TextSize(fm, Shown(group->title()));
      // The title needs 8 px besides its text: in a group 100 px wide it may take 92.
      if (need.width() + 8 > group->width())
        TooBig(group, Quoted(group->title()), need, QSize(group->width() - 8, group->height()));
      return;
    }
  }

  // The style gives the area left for the text once the box or circle of the button has its place;
  // `contents` selects which of the two kinds is meant.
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
    // Visible tool buttons directly in the tab bar are its scroll arrows, which appear when the
    // tabs do not fit.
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
    // Stays -1 for an empty box or for items without any width, and then no item is reported. Of
    // equally wide items the first is kept.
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
    // The room's height is raised to at least the font's, so this finding speaks of the width
    // alone; a field too low for a line is reported separately below, once per box.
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
    // The document keeps its margin above and below the text, hence twice in the need: a line of
    // 16 px with a margin of 4 needs 24.
    const int margin = static_cast<int>(document->documentMargin());
    int line = edit->fontMetrics().height();
    const QTextBlock first = document->firstBlock();
    // Formatted text can be taller than the control's font, so the larger of the two counts. A
    // block that has not been laid out has no lines, and the font's height stands.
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
    // Lists that wrap or show icons do not put one item on each line, so the comparison with the
    // full width would not hold.
    if (IsToolkitPart(list) || list->isWrapping() || list->viewMode() == QListView::IconMode) return;
    QAbstractItemModel* model = list->model();
    // With a visible horizontal scroll bar the long items can be reached.
    if (!model || (list->horizontalScrollBar() && list->horizontalScrollBar()->isVisible())) return;
    // The limit keeps long lists quick to check; items after the first 500 are not measured.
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
      // Both heights are 0, so TooBig compares only the widths.
      TooBig(list, QStringLiteral("item %1 %2").arg(widest).arg(Quoted(text)), QSize(widestWidth, 0),
             QSize(room, 0));
    }
  }

  // --- texts ----------------------------------------------------------------

  void PrintMenu(const QWidget* w, const QString& kind, const QList<QAction*>& actions, int depth = 0) {
    // Levels 0 to 4 are printed; the limit also ends menus nested without end.
    if (depth > 4) return;
    for (QAction* a : actions) {
      if (a->isSeparator() || !a->isVisible()) continue;
      Text(w, kind, a->text());
      // The kind grows with each level, such as "menu>File", so a printed text shows the menu it
      // stands in.
      if (QMenu* sub = a->menu())
        PrintMenu(w, kind + QStringLiteral(">") + Shown(a->text()), sub->actions(), depth + 1);
    }
  }

  // Prints the texts by type of control. Most branches return, while a group box goes on to the
  // end, where its actions are printed too.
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
      // The caller owns the menu Qt creates here; the unique_ptr deletes it once its texts are
      // printed.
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
    // This must stand before the QAbstractItemView branch: a header view is one too, and would
    // otherwise be printed as a table of items.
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
        // At most 200 rows and 20 columns directly under the root are printed; rows nested deeper
        // in a tree are not.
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
    // `text` and `area` are filled by TextColourOf and hold nothing of use when it returns false.
    if (!w->isEnabled() || !TextColourOf(w, text, area)) return;
    const QColor back = BackgroundOf(w);
    if (!back.isValid()) return;
    const double ratio = ContrastRatio(text, back);
    // Exactly 3:1 passes. The comparison uses the full value, while the printed ratio is rounded
    // to one decimal.
    if (ratio < 3.0)
      Finding(w, QStringLiteral("contrast: text %1 on %2 is %3:1")
                     .arg(text.name(), back.name())
                     .arg(ratio, 0, 'f', 1));
  }
};

}  // namespace

int CheckWindowLayout(QWidget* window, const QString& target, bool texts) {
  Checker checker(target, texts);
  checker.CheckWindow(window);
  return checker.findings();
}

}  // namespace pmdev_layout
