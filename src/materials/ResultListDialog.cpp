/*
 * Shows lines of text in a read-only box under a label and gives them back as a list, with one
 * text document in between: ShowLines joins the lines with line breaks and Lines splits them there
 * again.
 */
#include "materials/ResultListDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace pm {

ResultListDialog::ResultListDialog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormShowRes"));
  setWindowTitle(QStringLiteral("FormShowRes"));
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(13);
  setFont(font);
  auto* v = new QVBoxLayout(this);
  lbMes = new QLabel(QStringLiteral("ナンバリングして取り込んだファイル"), this);
  lbMes->setObjectName(QStringLiteral("lbMes"));
  linesText = new QPlainTextEdit(this);
  linesText->setObjectName(QStringLiteral("Memo1"));
  linesText->setReadOnly(true);
  linesText->setLineWrapMode(QPlainTextEdit::NoWrap);
  linesText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  linesText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  btOK = new QPushButton(QStringLiteral("OK"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setMinimumWidth(100);
  v->addWidget(lbMes);
  v->addWidget(linesText, 1);
  v->addWidget(btOK, 0, Qt::AlignHCenter);
  connect(btOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  // The size is set before the move, because the window's own rect() is taken from the centre of
  // the free screen area.
  resize(520, 360);
  if (QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

// Replaces the earlier content as a whole. The joined text has no break after the last line, so
// Lines gets no extra empty entry.
void ResultListDialog::ShowLines(const std::string& caption, const std::string& label,
                                 const std::vector<std::string>& lines) {
  setWindowTitle(QString::fromStdString(caption));
  lbMes->setText(QString::fromStdString(label));
  QStringList text;
  for (const std::string& l : lines) text << QString::fromStdString(l);
  linesText->setPlainText(text.join(u'\n'));
}

std::vector<std::string> ResultListDialog::Lines() const {
  std::vector<std::string> out;
  const QString text = linesText->toPlainText();
  // Splitting an empty text would give one empty line, so an empty box is answered with an empty
  // list here.
  if (text.isEmpty()) return out;
  for (const QString& l : text.split(u'\n')) out.push_back(l.toStdString());
  return out;
}

}  // namespace pm
