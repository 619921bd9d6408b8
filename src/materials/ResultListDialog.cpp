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
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  btOK = new QPushButton(QStringLiteral("OK"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setMinimumWidth(100);
  v->addWidget(lbMes);
  v->addWidget(Memo1, 1);
  v->addWidget(btOK, 0, Qt::AlignHCenter);
  connect(btOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  resize(520, 360);
  if (QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void ResultListDialog::ShowLines(const std::string& caption, const std::string& label,
                                 const std::vector<std::string>& lines) {
  setWindowTitle(QString::fromStdString(caption));
  lbMes->setText(QString::fromStdString(label));
  QStringList text;
  for (const std::string& l : lines) text << QString::fromStdString(l);
  Memo1->setPlainText(text.join(u'\n'));
}

std::vector<std::string> ResultListDialog::Lines() const {
  std::vector<std::string> out;
  const QString text = Memo1->toPlainText();
  if (text.isEmpty()) return out;
  for (const QString& l : text.split(u'\n')) out.push_back(l.toStdString());
  return out;
}

}  // namespace pm
