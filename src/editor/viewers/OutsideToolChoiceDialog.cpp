/*
 * A modal list from which the user picks the program that gets a file, with OK, cancel and ignore
 * as the ways out. LoadToolList fills list_ and mirrors its names in lboxTools; after that a row
 * change or an accepted answer writes the row back to list_.ItemIndex. HandOver gives the file to
 * HandFileToTool with Choose as a callback, so the dialog opens only when that function asks.
 * LoadToolList has to run first, or there are no rows to pick from.
 */
#include "editor/viewers/OutsideToolChoiceDialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "foundation/platform/Messages.h"

namespace pm {

namespace {
// Must differ from kModalOk and kModalCancel, because Choose tells the three ways out apart by
// this number alone.
constexpr int kModalIgnore = 5;
}

OutsideToolChoiceDialog::OutsideToolChoiceDialog(QWidget* owner) : KeyPreviewDialog(owner) {
  setObjectName(QStringLiteral("FormSelectApp"));
  setWindowTitle(QStringLiteral("外部ツールの選択"));
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(330, 262);
  lbPrompt = new QLabel(QStringLiteral("使用する外部ツールを選択して下さい。"), this);
  lbPrompt->setObjectName(QStringLiteral("Label1"));
  lbPrompt->setGeometry(12, 10, 306, 22);
  lboxTools = new QListWidget(this);
  lboxTools->setObjectName(QStringLiteral("lbox1"));
  lboxTools->setGeometry(12, 36, 306, 172);
  lboxTools->setSelectionMode(QAbstractItemView::SingleSelection);
  lboxTools->setDragEnabled(false);
  btOK = DialogButton(this, "btOK", QStringLiteral("OK"), QRect(12, 220, 96, 30));
  btCancel = DialogButton(this, "btCancel", QStringLiteral("ｷｬﾝｾﾙ"), QRect(117, 220, 96, 30));
  btIgnore = DialogButton(this, "btIgnore", QStringLiteral("無視"), QRect(222, 220, 96, 30));
  connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  connect(btIgnore, &QPushButton::clicked, this, [this] { done(kModalIgnore); });
  connect(lboxTools, &QListWidget::itemDoubleClicked, this, [this] { btOKClick(); });
  connect(lboxTools, &QListWidget::currentRowChanged, this, [this](int row) { list_.ItemIndex = row; });
  PreviewKeysOfChildren();
}

// One hook shared by all choosers, returned by reference so that a test can assign it; while it is
// empty Choose shows the dialog.
std::function<ChooserAnswer(OutsideToolChoiceDialog&)>& OutsideToolChoiceDialog::TestAnswer() {
  static std::function<ChooserAnswer(OutsideToolChoiceDialog&)> hook;
  return hook;
}

void OutsideToolChoiceDialog::LoadToolList(const std::vector<std::string>& entries,
                                           const std::string& programFolder) {
  list_.LoadToolList(entries, programFolder);
  // Clearing and filling the list emits currentRowChanged, whose handler would overwrite
  // list_.ItemIndex before the last line reads it to restore the selection.
  const QSignalBlocker block(lboxTools);
  lboxTools->clear();
  for (const std::string& name : list_.Names) lboxTools->addItem(QString::fromStdString(name));
  lboxTools->setCurrentRow(list_.ItemIndex);
}

void OutsideToolChoiceDialog::btOKClick() {
  list_.ItemIndex = lboxTools->currentRow();
  // A refused choice leaves the dialog open behind the warning, so the user can pick a row and try
  // again.
  if (!list_.Accept()) {
    ShowMessage(MsgKind::Warning, "アプリケーションを選択して下さい。", MsgButtons::Ok, Beep::Information);
    return;
  }
  done(kModalOk);
}

ChooserAnswer OutsideToolChoiceDialog::Choose() {
  if (TestAnswer()) {
    const ChooserAnswer answer = TestAnswer()(*this);
    if (answer == ChooserAnswer::Ok) {
      list_.ItemIndex = lboxTools->currentRow();
      // A test's Ok without an acceptable row becomes Cancel, since no message box may wait for a
      // click here.
      if (!list_.Accept()) return ChooserAnswer::Cancel;
    }
    return answer;
  }
  const int result = exec();
  if (result == kModalOk) return ChooserAnswer::Ok;
  if (result == kModalIgnore) return ChooserAnswer::Ignore;
  // Escape and the title bar's close button end here as well as the cancel button.
  return ChooserAnswer::Cancel;
}

ToolLaunch OutsideToolChoiceDialog::HandOver(const std::string& file) {
  ToolLaunch launch = HandFileToTool(list_, file, [this] { return Choose(); });
  // A single tool was taken as if chosen: the list shows it.
  const QSignalBlocker block(lboxTools);
  lboxTools->setCurrentRow(list_.ItemIndex);
  return launch;
}

void OutsideToolChoiceDialog::FormShow() {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  lboxTools->setFocus();
}

bool OutsideToolChoiceDialog::FormKey(QKeyEvent* event, QObject* /*target*/) {
  switch (event->key()) {
    case Qt::Key_Escape:
      done(kModalCancel);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      btOKClick();
      return true;
    default:
      return false;
  }
}

}  // namespace pm
