/*
 * Shows a ready-made player listing in a small read-only dialog. The constructor builds the
 * widgets, Fill puts in the text, caption and fonts, and ShowPlayersAtPlace does both and then
 * runs the dialog modally or hands it to the hook.
 */
#include "trip/PlayersAtPlaceWindow.h"

#include <QVBoxLayout>

#include "trip/TripSounds.h"

namespace pm {

PlayersAtPlaceWindow::PlayersAtPlaceWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormMapPlayer"));
  setWindowTitle(QStringLiteral("FormMapPlayer"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
  setFont(f);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  // Without wrapping each player stays on one line, which the column layout relies on.
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // 0xC8FFFF in 0xBBGGRR: a pale yellow.
  QPalette pal = Memo1->palette();
  pal.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC8));
  Memo1->setPalette(pal);
  btClose = new QPushButton(QStringLiteral("閉じる"), this);
  btClose->setObjectName(QStringLiteral("btClose"));
  btClose->setToolTip(QStringLiteral("フォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, <Esc>"));
  connect(btClose, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo1);
  layout->addWidget(btClose, 0, Qt::AlignHCenter);
  resize(560, 320);
}

void PlayersAtPlaceWindow::Fill(const PlaceListing& listing, const QString& fontName, int pointSize) {
  QStringList lines;
  for (const std::string& l : listing.lines) lines << QString::fromStdString(l);
  Memo1->setPlainText(lines.join('\n'));
  setWindowTitle(QString::fromStdString(listing.caption));
  setFont(QFont(fontName.isEmpty() ? font().family() : fontName));
  // The columns are counted in Shift-JIS bytes: the list needs the fixed
  // pitch of "ＭＳ ゴシック" (a wide character two narrow ones) to stand in line.
  QFont f(QStringLiteral("ＭＳ ゴシック"));
  f.setStyleHint(QFont::TypeWriter);
  if (pointSize > 0) f.setPointSize(pointSize);
  // The memo's font is set on the memo itself, so the dialog font set above does not replace it.
  // pointSize applies only here, and 0 or less leaves the default size.
  Memo1->setFont(f);
}

void PlayersAtPlaceWindow::showEvent(QShowEvent* event) {
  PlayTripEffect("CHANGE");
  QDialog::showEvent(event);
}

void PlayersAtPlaceWindow::keyPressEvent(QKeyEvent* event) {
  // Escape would make QDialog reject; here both keys end with accept, the same result as the
  // button.
  if (event->key() == Qt::Key_F4 || event->key() == Qt::Key_Escape) {
    event->accept();
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void PlayersAtPlaceWindow::keyReleaseEvent(QKeyEvent* event) {
  if (MainKeyUp) MainKeyUp(event);
  QDialog::keyReleaseEvent(event);
}

std::function<void(PlayersAtPlaceWindow&)>& MapPlayerShowHook() {
  // One hook for the whole program, returned by reference so that callers can assign to it; empty
  // means the dialog is really shown.
  static std::function<void(PlayersAtPlaceWindow&)> hook;
  return hook;
}

void ShowPlayersAtPlace(const PlaceListing& listing, const QString& fontName, int pointSize,
                        QWidget* parent) {
  // The dialog lives on the stack: a hook must not keep the reference after it returns.
  PlayersAtPlaceWindow form(parent);
  form.Fill(listing, fontName, pointSize);
  if (MapPlayerShowHook()) {
    MapPlayerShowHook()(form);
    return;
  }
  form.exec();
}

}  // namespace pm
