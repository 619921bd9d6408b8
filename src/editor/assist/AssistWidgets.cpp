// The parts the two input assists' windows share.
#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "editor/assist/FunctionMarkAssistDialog.h"

namespace pm::assistui {

// Both colours are read from the application palette on each call, so switching a box back and
// forth leaves nothing of the former state behind.
void SetBoxEnabled(QLineEdit* box, QLabel* label, bool on) {
  box->setEnabled(on);
  // A greyed box takes the button-face colour, an enabled one the window's.
  QPalette pal = box->palette();
  pal.setColor(QPalette::Base, on ? QGuiApplication::palette().color(QPalette::Base)
                                  : QGuiApplication::palette().color(QPalette::Button));
  box->setPalette(pal);
  // The label is optional: FormShow passes nullptr when it first enables the three boxes and
  // leaves the labels to its later calls.
  if (label) label->setEnabled(on);
}

// The bar of a QPlainTextEdit counts lines of text and not pixels, so the step is added as it is;
// setValue clamps the sum, which makes scrolling past either end harmless.
void ScrollHelpLine(QPlainTextEdit* help, int lines) {
  QScrollBar* bar = help->verticalScrollBar();
  bar->setValue(bar->value() + lines);
}

QPlainTextEdit* MakeHelpBox(QWidget* parent) {
  auto* reHelp = new QPlainTextEdit(parent);
  reHelp->setObjectName(QStringLiteral("re1"));
  reHelp->setReadOnly(true);
  reHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reHelp->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QPalette pal = reHelp->palette();
  pal.setColor(QPalette::Base, QColor(0xe8, 0xe8, 0xe8));
  reHelp->setPalette(pal);
  reHelp->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* copy = new QAction(QStringLiteral("コピー"), reHelp);
  copy->setObjectName(QStringLiteral("Copy1"));
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  // Limits Ctrl+C to the moments when the help box itself has the focus, so the argument boxes
  // keep their own copy key.
  copy->setShortcutContext(Qt::WidgetShortcut);
  reHelp->addAction(copy);
  QObject::connect(copy, &QAction::triggered, reHelp, [reHelp] { reHelp->copy(); });
  QObject::connect(reHelp, &QWidget::customContextMenuRequested, reHelp, [reHelp, copy](const QPoint& at) {
    QMenu menu(reHelp);
    menu.addAction(copy);
    copy->setEnabled(reHelp->textCursor().hasSelection());
    // For a scroll area the signal reports the position in viewport coordinates, hence the mapping
    // through the viewport and not through the box.
    menu.exec(reHelp->viewport()->mapToGlobal(at));
  });
  return reHelp;
}

// True tells the caller that the key is used up; false leaves it to the focused widget, so typing
// in the boxes goes on as usual.
bool HandleAssistKey(QKeyEvent* event, QPlainTextEdit* help, const std::function<void()>& confirm,
                     const std::function<void()>& cancel, const std::function<void()>& showHelp) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
      confirm();
      return true;
    case Qt::Key_Escape:
      cancel();
      return true;
    case Qt::Key_Up:
      ScrollHelpLine(help, -1);
      return true;
    case Qt::Key_Down:
      ScrollHelpLine(help, 1);
      return true;
    case Qt::Key_F1:
      showHelp();
      return true;
    default:
      return false;
  }
}

}  // namespace pm::assistui
