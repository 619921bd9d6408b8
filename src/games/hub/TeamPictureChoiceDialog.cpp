/*
 * Asks with three radio buttons how a picture is to be used and reports the answer through
 * Chosen(). The constructor builds a fixed layout and makes the dialog the event filter of its
 * four input controls, so keys reach it whichever of them has the focus. OK, Esc and F4 all end in
 * accept(), and key releases are handed to the host.
 */
#include "games/hub/TeamPictureChoiceDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "games/hub/GameHubHost.h"
#include "games/hub/HubPictures.h"

namespace pm::games {

TeamPictureChoiceDialog::TeamPictureChoiceDialog(GameHubHost& host, QWidget* parent)
    : QDialog(parent), host_(host) {
  setObjectName("TFormJusinFNSelect");
  setWindowTitle("画像作成");
  setFixedSize(330, 178);
  QFont font(host.MainFontFace());
  font.setPixelSize(12);
  setFont(font);
  toolIcon = new QLabel(this);
  toolIcon->setObjectName("Image1");
  toolIcon->setPixmap(QPixmap::fromImage(PictureToolIcon()));
  toolIcon->setGeometry(14, 14, 48, 48);
  question = new QLabel("開いた画像ファイルを使いますか。", this);
  question->setObjectName("Label1");
  question->setGeometry(76, 16, 240, 20);
  ownChoice = new QRadioButton("「自分」の画像で使う", this);
  ownChoice->setObjectName("rb1");
  ownChoice->setGeometry(86, 44, 230, 22);
  opponentChoice = new QRadioButton("「相手」の画像で使う", this);
  opponentChoice->setObjectName("rb2");
  opponentChoice->setGeometry(86, 70, 230, 22);
  neitherChoice = new QRadioButton("使わない", this);
  neitherChoice->setObjectName("rb3");
  neitherChoice->setGeometry(86, 96, 230, 22);
  ownChoice->setChecked(true);
  btOK = new QPushButton("OK", this);
  btOK->setObjectName("btOK");
  btOK->setToolTip("このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, <Esc>");
  btOK->setGeometry(125, 136, 80, 28);
  btOK->setDefault(true);
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  for (QWidget* w : {static_cast<QWidget*>(ownChoice), static_cast<QWidget*>(opponentChoice),
                     static_cast<QWidget*>(neitherChoice), static_cast<QWidget*>(btOK)})
    w->installEventFilter(this);
}

TeamPictureChoiceDialog::Choice TeamPictureChoiceDialog::Chosen() const {
  // The radio buttons share one parent, so Qt keeps at most one of them checked. None is also the
  // answer if no button is checked.
  if (ownChoice->isChecked()) return Choice::Own;
  if (opponentChoice->isChecked()) return Choice::Opponent;
  return Choice::None;
}

bool TeamPictureChoiceDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F4) {
      // Handled here and stopped, so the focused control does not see the key and the dialog does
      // not get the same press twice.
      keyPressEvent(key);
      return true;
    }
  } else if (event->type() == QEvent::KeyRelease) {
    // The host gets the release, but the control must still receive it: a button needs it to end a
    // press made with Space.
    keyReleaseEvent(static_cast<QKeyEvent*>(event));
  }
  return QDialog::eventFilter(watched, event);
}

void TeamPictureChoiceDialog::keyPressEvent(QKeyEvent* event) {
  // Esc and F4 accept the option that is chosen; only the close box cancels.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F4) {
    // QDialog itself would reject on Esc. Clicking the button takes the same path as the mouse.
    btOK->click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TeamPictureChoiceDialog::keyReleaseEvent(QKeyEvent* event) { host_.MainFormKeyUp(*event); }

}  // namespace pm::games
