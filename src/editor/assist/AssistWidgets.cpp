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

void SetBoxEnabled(QLineEdit* box, QLabel* label, bool on) {
  box->setEnabled(on);
  // A greyed box takes the button-face colour, an enabled one the window's.
  QPalette pal = box->palette();
  pal.setColor(QPalette::Base, on ? QGuiApplication::palette().color(QPalette::Base)
                                  : QGuiApplication::palette().color(QPalette::Button));
  box->setPalette(pal);
  if (label) label->setEnabled(on);
}

void ScrollHelpLine(QPlainTextEdit* help, int lines) {
  QScrollBar* bar = help->verticalScrollBar();
  bar->setValue(bar->value() + lines);
}

QPlainTextEdit* MakeHelpBox(QWidget* parent) {
  auto* re1 = new QPlainTextEdit(parent);
  re1->setObjectName(QStringLiteral("re1"));
  re1->setReadOnly(true);
  re1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  re1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QPalette pal = re1->palette();
  pal.setColor(QPalette::Base, QColor(0xe8, 0xe8, 0xe8));
  re1->setPalette(pal);
  re1->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* copy = new QAction(QStringLiteral("コピー"), re1);
  copy->setObjectName(QStringLiteral("Copy1"));
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  copy->setShortcutContext(Qt::WidgetShortcut);
  re1->addAction(copy);
  QObject::connect(copy, &QAction::triggered, re1, [re1] { re1->copy(); });
  QObject::connect(re1, &QWidget::customContextMenuRequested, re1, [re1, copy](const QPoint& at) {
    QMenu menu(re1);
    menu.addAction(copy);
    copy->setEnabled(re1->textCursor().hasSelection());
    menu.exec(re1->viewport()->mapToGlobal(at));
  });
  return re1;
}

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
