#pragma once
// The layout check of `pelmora-dev layout` (cmd_layout.cpp runs it): what it
// looks at (LayoutRules.cpp), what it measures of a control
// (LayoutWidgets.cpp) and the check of one window (LayoutChecker.cpp).
#include <QColor>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

class QFontMetrics;
class QWidget;

namespace pmdev_layout {

// --- What is checked (LayoutRules.cpp).
// The states a full run shows besides each class as its shot shows it.
const std::vector<QStringList>& ExtraStates();
// The states whose texts are set after the window is shown.
const std::vector<QStringList>& TextStates();
// Two controls of a window that may lie on top of each other, and why.
struct OverlapException {
  const char* window;
  const char* first;
  const char* second;
  const char* why;
};
const std::vector<OverlapException>& OverlapExceptions();
// Shots that lay their window out for a screen of their own, larger than the
// one checked.
bool OwnScreenSize(const QString& target);
// A control of a window whose findings are let pass, and why.
struct ControlException {
  const char* window;
  const char* control;
  const char* why;
};
const std::vector<ControlException>& ControlExceptions();

// --- Measuring (LayoutWidgets.cpp).
QString NameOf(const QWidget* w);
// The names from the window `top` down to `w`.
QString PathOf(const QWidget* w, const QWidget* top);
// The text as shown: "&&" is an ampersand, a single "&" marks the next letter.
QString Shown(const QString& text);
QString OneLine(QString text);
QString Quoted(const QString& text);
// The size a plain text takes (several lines allowed).
QSize TextSize(const QFontMetrics& fm, const QString& text);
bool IsPicture(const QWidget* w);
// A frame line drawn around other controls: a plain frame without children.
bool IsBevel(const QWidget* w);
// Qt's own parts of a composite control, laid out by the toolkit.
bool IsToolkitPart(const QWidget* w);
// The scrolled content of a scroll area moves inside its viewport.
bool InScrolledViewport(const QWidget* w);

// --- Colours (LayoutWidgets.cpp).
// The desktop's dark theme as it stands when the program starts.
QPalette DarkDesktopPalette();
// The contrast of two colours (1 to 21).
double ContrastRatio(const QColor& a, const QColor& b);
// The colour a control's text is drawn on.
QColor BackgroundOf(const QWidget* w);
// The colour a control draws its text with, and the area that text lies in;
// false for a control without text of its own.
bool TextColourOf(const QWidget* w, QColor& colour, QRect& area);

// --- The check of one window (LayoutChecker.cpp): prints a line per finding
// (and with `texts` every visible text) under the name `target`; returns the
// number of findings.
int CheckWindowLayout(QWidget* window, const QString& target, bool texts);

}  // namespace pmdev_layout
