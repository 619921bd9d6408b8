// What the layout check measures of a control: its name and path, its text,
// what kind of control it is, its colours.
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

}  // namespace pmdev_layout
