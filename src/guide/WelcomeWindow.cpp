/*
 * Builds the guide's task list window by hand at fixed positions and turns its buttons and keys
 * into calls on the host. Picking a row stores that row's task in ChosenTask, and OK passes it to
 * the host's startTask. The OK, cancel and stop handlers close through done(), which closes the
 * window first and then asks the host to refresh the guide button if OkFlag is set. The hop box
 * reports each change to the host at once, without waiting for OK. Host callbacks are optional and
 * are tested before each call.
 */
#include "guide/WelcomeWindow.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include "foundation/platform/Messages.h"
#include "guide/GuidePictures.h"
#include "guide/GuideTable.h"

namespace pm {
namespace {
// The parent owns the label. There is no layout, so the rectangle is final and longer text does
// not push its neighbours.
QLabel* Text(QWidget* parent, const QString& text, const QRect& at) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(at);
  return l;
}
}  // namespace

WelcomeWindow::WelcomeWindow(WelcomeHost host, QWidget* owner)
    : KeyPreviewDialog(owner), host_(std::move(host)) {
  setObjectName(QStringLiteral("FormWelcome"));
  setWindowTitle(QStringLiteral("操作案内"));
  // The size must be set before BuildControls, which centres the title over width().
  setFixedSize(660, 452);
  BuildControls();
  PreviewKeysOfChildren();
  // The hop box starts at "2", and the guide takes it.
  hopHeightCombo->setCurrentIndex(2);
  // The index change above has already sent 2 through the box's connection. This call repeats the
  // same value, so the host has it even if the signal did not fire.
  if (host_.setHopHeight) host_.setHopHeight(2);
}

void WelcomeWindow::BuildControls() {
  lbTitle = Text(this, QStringLiteral("操 作 案 内"), QRect(0, 10, width(), 40));
  lbTitle->setObjectName(QStringLiteral("lbTitle"));
  lbTitle->setAlignment(Qt::AlignCenter);
  QFont title = lbTitle->font();
  title.setPointSize(20);
  title.setBold(true);
  lbTitle->setFont(title);
  lbTitle->setStyleSheet(QStringLiteral("color: blue;"));

  lbList = Text(this, QStringLiteral("操作内容"), QRect(16, 58, 200, 20));
  lbList->setObjectName(QStringLiteral("lbList"));
  QFont heading = lbList->font();
  heading.setBold(true);
  lbList->setFont(heading);

  taskList = new QListWidget(this);
  taskList->setObjectName(QStringLiteral("ListBox1"));
  taskList->setGeometry(16, 80, 296, 310);
  for (const GuideTaskEntry& e : GuideTaskList()) taskList->addItem(QString::fromStdString(e.listText));
  taskList->setToolTip(QStringLiteral("基本操作の一覧です。操作案内する項目を選択して下さい。"));
  // The row is used as an index into GuideTaskList(), so the rows must stay in the order they were
  // added. Row -1, no selection, leaves ChosenTask as it was.
  connect(taskList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row < static_cast<int>(GuideTaskList().size())) ChosenTask = GuideTaskList()[row].task;
  });
  // The first click of the pair has already moved the current row, so ChosenTask is set when OK
  // runs.
  connect(taskList, &QListWidget::itemDoubleClicked, this, [this] { btOKClick(); });

  // The instructions on their yellow panel (painted in paintEvent).
  const int x = 330;
  const QStringList steps = {QStringLiteral("１. 左の「基本の操作」から項目を選択して，"),
                             QStringLiteral("２. 下の［OK］ボタンをクリックして下さい。"),
                             QStringLiteral("操作順を案内する番号枠が表示されるので，"),
                             QStringLiteral("その番号順に操作して下さい。")};
  // The lines sit at y 88, 108, 128 and 148 and end at 168, inside the panel that paintEvent draws
  // from 80.5 to 174.5. Moving either means moving both.
  for (int i = 0; i < steps.size(); ++i) {
    QLabel* l = Text(this, steps[i], QRect(x + 10, 88 + i * 20, 300, 20));
    l->setObjectName(QStringLiteral("lbStep%1").arg(i + 1));
    if (i < 2) l->setStyleSheet(QStringLiteral("color: #0000C0; font-weight: bold;"));
  }

  // The four notes.
  int y = 186;
  Text(this, QStringLiteral("● 操作案内中に表示される番号枠をクリックすると，"), QRect(x, y, 320, 18));
  Text(this, QStringLiteral("簡単な説明が表示されます。"), QRect(x + 14, y + 18, 300, 18));
  // y runs down the notes: 186, 230, 274, 308, 352. The last grey line ends at 388, above the
  // buttons at 404, so another note needs a taller window.
  y += 44;
  Text(this, QStringLiteral("● 操作ボタンのゆれが気になるときは，"),
       QRect(x, y, 250, 18));  // clear of the box
  Text(this, QStringLiteral("右の選択枠で調節して下さい。　ゆれ幅："), QRect(x + 14, y + 18, 240, 18));
  hopHeightCombo = new QComboBox(this);
  hopHeightCombo->setObjectName(QStringLiteral("ComboBox1"));
  hopHeightCombo->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
  hopHeightCombo->setGeometry(x + 256, y + 14, 50, 24);
  hopHeightCombo->setToolTip(QStringLiteral("ボタンの揺れを調節します。"));
  // Connected after addItems, so the box's own move to its first row is not reported as a hop
  // height of 0.
  connect(hopHeightCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (host_.setHopHeight && index >= 0) host_.setHopHeight(index);
  });
  y += 44;
  Text(this, QStringLiteral("●"), QRect(x, y, 14, 22));
  // A label dressed as a button, only to show what the guide button looks like. No click is
  // connected to it.
  auto* button = new QLabel(this);
  button->setObjectName(QStringLiteral("imBeginner"));
  button->setPixmap(QPixmap::fromImage(GuideBeginnerPicture(1)));
  button->setGeometry(x + 16, y + 1, 22, 20);
  button->setAlignment(Qt::AlignCenter);
  button->setStyleSheet(
      QStringLiteral("border: 1px solid #808080; background: #E8E8E8; border-radius: 2px;"));
  Text(this, QStringLiteral("ボタンをクリックすると，操作案内を終了します。"), QRect(x + 42, y, 286, 22));
  y += 34;
  Text(this, QStringLiteral("● ボタンにカーソルを合わせると，本体下に説明が"), QRect(x, y, 320, 18));
  Text(this, QStringLiteral("表示されます。（操作案内とは別の機能です。）"), QRect(x + 14, y + 18, 300, 18));
  y += 44;
  for (const QString& line : {QStringLiteral("［環境設定］-[その他]ページで，オープニングの"),
                              QStringLiteral("操作案内の告知を表示しないようにできます。")}) {
    QLabel* l = Text(this, line, QRect(x, y, 320, 18));
    l->setStyleSheet(QStringLiteral("color: #606060;"));
    y += 18;
  }

  bbStop = DialogButton(this, "bbStop", QStringLiteral("操作案内を終了する"), QRect(16, 404, 180, 32),
                        "操作案内を終了します。");
  btOK = DialogButton(this, "btOK", QStringLiteral("OK"), QRect(442, 404, 96, 32),
                      "操作を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, <Enter>");
  btCancel = DialogButton(this, "btCancel", QStringLiteral("ｷｬﾝｾﾙ"), QRect(548, 404, 96, 32),
                          "操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");
  connect(bbStop, &QPushButton::clicked, this, [this] { bbStopClick(); });
  connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
}

// Only the family changes. Each font is read from its widget first, so the title keeps its 20
// points and the headings stay bold. An empty name leaves the fonts alone.
void WelcomeWindow::SetFontName(const QString& name) {
  if (name.isEmpty()) return;
  for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(lbTitle),
                     static_cast<QWidget*>(bbStop), static_cast<QWidget*>(lbList)}) {
    QFont f = w->font();
    f.setFamily(name);
    w->setFont(f);
  }
}

void WelcomeWindow::paintEvent(QPaintEvent* event) {
  KeyPreviewDialog::paintEvent(event);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xC0, 0xA0, 0x00), 1));
  p.setBrush(QColor(0xFF, 0xFF, 0x80));
  // The half-pixel corner puts the one-pixel pen exactly on a pixel row, which keeps the straight
  // edges sharp under antialiasing. The step labels are child widgets and so appear on top of the
  // panel.
  p.drawRoundedRect(QRectF(330.5, 80.5, 314, 94), 6, 6);
}

// Without a selected row and a task the notice appears and the window stays open. Otherwise the
// flag is set and the task started before done(), because done() reads the flag and the button's
// picture is refreshed after the start.
void WelcomeWindow::btOKClick() {
  if (taskList->currentRow() < 0 || ChosenTask == 0) {
    ShowNotice("「操作案内」の項目を選択して下さい。");
    return;
  }
  OkFlag = 1;
  if (host_.startTask) host_.startTask(ChosenTask);
  done(kModalOk);
}

void WelcomeWindow::btCancelClick() {
  // Cleared before done(), so a cancel after an earlier OK does not refresh the guide button.
  OkFlag = 0;
  done(kModalCancel);
}

void WelcomeWindow::bbStopClick() {
  if (host_.stopGuide) host_.stopGuide();
  done(kModalCancel);
}

void WelcomeWindow::done(int result) {
  KeyPreviewDialog::done(result);
  if (OkFlag && host_.refreshButton) host_.refreshButton();
}

// Returns true for the keys it acts on, F1 even when the host has no help. Enter and F4 take the
// same path as the OK button, including its notice when nothing is chosen.
bool WelcomeWindow::FormKey(QKeyEvent* event, QObject*) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
      btOKClick();
      return true;
    case Qt::Key_Escape:
      btCancelClick();
      return true;
    case Qt::Key_F1:
      if (host_.showHelp) host_.showHelp();
      return true;
    default:
      return false;
  }
}

}  // namespace pm
