/*
 * Keeps one wait window on screen during long work. Showing closes the open window first, and the
 * QPointer turns null if the window is destroyed with its parent, so later updates and closes do
 * nothing.
 */
#include "workstate/ProgressMessage.h"

#include <QLabel>
#include <QVariant>

#include "foundation/datastore/FileWaitWindow.h"

namespace pm {

ProgressMessage::~ProgressMessage() { Close(); }

void ProgressMessage::Show(QWidget* parent, const std::string& text, int tag) {
  Close();
  auto* mes = new FileWaitWindow(parent);
  mes->setObjectName(QStringLiteral("ProgressMessage"));
  mes->setProperty("Tag", tag);
  mes->lbMes->setText(QString::fromStdString(text) + QStringLiteral("．．．"));
  mes->lbBar->setText(QStringLiteral("********************"));
  mes_ = mes;
  tag_ = tag;
  mes->show();
  mes->raise();
  // The caller goes on working without letting events run: paint now.
  if (parent) parent->repaint();
  mes->repaint();
}

void ProgressMessage::Update(const std::string& text) {
  if (mes_) mes_->SetCount(QString::fromStdString(text));
}

void ProgressMessage::Close() {
  if (!mes_) return;
  FileWaitWindow* mes = mes_.data();
  // Forgetting the window before closing it makes a nested Close return at once.
  mes_.clear();
  tag_ = 0;
  mes->hide();
  mes->close();  // the window deletes itself
}

}  // namespace pm
