/*
 * Lists the ".ini" files in the folder of the standard settings file and lets the user save under
 * a name, delete a file or pick one. The dialog loads nothing itself: it closes with result 1 (OK,
 * F4) or 2 (cancel, Escape), and SelectedFile and ChangeToNow then tell what was picked. Writing
 * goes through the saveSettingsForm callback, which has to be set before a save can work. Picking
 * a row copies its name into edFN; saving goes by that text, while deleting and SelectedFile go by
 * the list's selection. A completed save or delete reads the folder again through Refresh.
 */
#include "settings/window/SettingsFileChoiceDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "foundation/controls/SmallControls.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/text/QtText.h"

namespace pm {

// Builds the controls, wires them and fills the list once. The path passed in serves just to find
// the folder; the file itself need not exist, since absolutePath works on the text of the path.
SettingsFileChoiceDialog::SettingsFileChoiceDialog(const std::string& standardSettingsFile, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TFormSelectIni"));
  setWindowTitle(QStringLiteral("環境設定ファイルの読み込みと保存"));
  QFont f(QStringLiteral("ＭＳ ゴシック"));
  f.setPixelSize(12);
  setFont(f);
  // The controls are placed by fixed coordinates with no layout, so the window must not be
  // resized; a moved or enlarged control has to fit into 600 by 430.
  setFixedSize(600, 430);
  folder_ = QFileInfo(Q(standardSettingsFile)).absolutePath().toStdString();

  RichEditMargin1 = new RichEditMargin(this);
  RichEditMargin1->setObjectName(QStringLiteral("RichEditMargin1"));
  RichEditMargin1->setPlainText(
      QStringLiteral("●環境設定フォームを[OK]で閉じると，環境設定ファイルの変更が確定します。\n"
                     "●環境設定ファイルを保存すると，そのファイルが選択された状態になるので，\n"
                     "　環境設定ファイルの保存だけをする場合は，[ｷｬﾝｾﾙ]で閉じて下さい。"));
  RichEditMargin1->setGeometry(8, 8, 584, 66);
  Label1 = new QLabel(QStringLiteral("環境設定ファイル"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(10, 84, 200, 18);
  edFN = new QLineEdit(QStringLiteral("*.*"), this);
  edFN->setObjectName(QStringLiteral("edFN"));
  edFN->setGeometry(10, 104, 480, 24);
  bbSave = new QPushButton(QStringLiteral("保存"), this);
  bbSave->setObjectName(QStringLiteral("bbSave"));
  bbSave->setGeometry(506, 103, 84, 26);
  flb1 = new QListWidget(this);
  flb1->setObjectName(QStringLiteral("flb1"));
  flb1->setGeometry(10, 134, 480, 180);
  bbDelete = new QPushButton(QStringLiteral("削除"), this);
  bbDelete->setObjectName(QStringLiteral("bbDelete"));
  bbDelete->setGeometry(506, 134, 84, 26);
  cbChangeToNow =
      new QCheckBox(QStringLiteral("選択している環境設定ファイルを，新しく標準の環境設定にする"), this);
  cbChangeToNow->setObjectName(QStringLiteral("cbChangeToNow"));
  cbChangeToNow->setGeometry(10, 320, 580, 22);
  RichEditMargin2 = new RichEditMargin(this);
  RichEditMargin2->setObjectName(QStringLiteral("RichEditMargin2"));
  RichEditMargin2->setPlainText(
      QStringLiteral("※新しい標準設定が確定すると，元の標準設定に戻すことはできません。"));
  RichEditMargin2->setGeometry(8, 346, 584, 34);
  btOK = new QPushButton(QStringLiteral("OK"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setGeometry(414, 392, 84, 28);
  btCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btCancel->setGeometry(506, 392, 84, 28);

  edFN->setToolTip(QStringLiteral(
      "一覧で選択されている環境設定ファイルです。環境設定ファイルを保存するときは，ここに環境設定ファイルの名前（拡張子”.ini”は省略できます）を入力して下さい。"));
  flb1->setToolTip(QStringLiteral("保存されている環境設定ファイルの一覧です。"));
  bbSave->setToolTip(QStringLiteral(
      "現在，環境設定フォームで設定されている内容を，環境設定ファイルとして，左の表示枠に入力した名前（拡張子”.ini”は省略できます）で保存します。"));
  bbDelete->setToolTip(QStringLiteral("一覧で選択されている環境設定ファイルを削除します。"));
  cbChangeToNow->setToolTip(
      QStringLiteral("一覧で選択されている環境設定ファイルを，標準の環境設定にします。"));
  btOK->setToolTip(QStringLiteral("環境設定ファイルの選択を確定して，環境設定フォームに読み込みます。"));
  btCancel->setToolTip(QStringLiteral("一覧での選択を破棄して，このフォームを閉じます。"));

  // Clearing the list or Select's reset reports row -1, for which item() returns null. The guard
  // avoids that and leaves the typed name in edFN as it is.
  connect(flb1, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) edFN->setText(flb1->item(row)->text());
  });
  connect(bbSave, &QPushButton::clicked, this, &SettingsFileChoiceDialog::bbSaveClick);
  connect(bbDelete, &QPushButton::clicked, this, &SettingsFileChoiceDialog::bbDeleteClick);
  // OK closes even when no row is selected, so result 1 can come with an empty SelectedFile.
  connect(btOK, &QPushButton::clicked, this, [this] { done(1); });
  // Result 2 is not QDialog::Rejected, which is 0; a caller has to compare with the numbers used
  // here.
  connect(btCancel, &QPushButton::clicked, this, [this] {
    cancelled_ = true;
    done(2);
  });
  Refresh();
}

bool SettingsFileChoiceDialog::ChangeToNow() const { return cbChangeToNow->isChecked(); }
void SettingsFileChoiceDialog::ClearChangeToNow() { cbChangeToNow->setChecked(false); }

// Clearing the list drops the selection, so without a name no file is selected afterwards, while
// edFN keeps its last text.
void SettingsFileChoiceDialog::Refresh(const std::string& name) {
  flb1->clear();
  // Every "*.ini" of the folder, ".ini" itself included.
  QDir dir(Q(folder_));
  // On Unix a name that begins with a dot counts as hidden, so QDir::Hidden is needed for a file
  // called just ".ini" to be listed.
  QStringList files =
      dir.entryList({QStringLiteral("*.ini")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  for (const QString& fileName : files) {
    if (!fileName.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive)) continue;
    flb1->addItem(fileName);
  }
  // The horizontal bar is forced on when the widest name plus 20 pixels exceeds the visible width:
  // in a view 470 wide, a name of 451 pixels turns it on and one of 450 does not.
  int widest = 0;
  for (int i = 0; i < flb1->count(); ++i)
    widest = std::max(widest, QFontMetrics(flb1->font()).horizontalAdvance(flb1->item(i)->text()));
  flb1->setHorizontalScrollBarPolicy(widest + 20 > flb1->viewport()->width() ? Qt::ScrollBarAlwaysOn
                                                                             : Qt::ScrollBarAsNeeded);
  if (!name.empty()) Select(name);
}

// Ignores case, so "Test.INI" finds "test.ini". When no name matches, nothing stays selected.
void SettingsFileChoiceDialog::Select(const std::string& name) {
  // Resetting to -1 first makes currentRowChanged fire even if the wanted row was already current;
  // otherwise edFN would keep whatever had been typed over the name.
  flb1->setCurrentRow(-1);
  flb1->clearSelection();
  for (int i = 0; i < flb1->count(); ++i) {
    if (flb1->item(i)->text().compare(Q(name), Qt::CaseInsensitive) == 0) {
      flb1->setCurrentRow(i);
      return;
    }
  }
}

std::string SettingsFileChoiceDialog::SelectedFile() const {
  QListWidgetItem* item = flb1->currentItem();
  // Qt can give the list a current item that is not selected, for example when it merely gains the
  // focus. Both must hold, or a file the user never picked could be deleted or loaded.
  if (!item || !item->isSelected()) return {};
  return folder_ + "/" + item->text().toStdString();
}

void SettingsFileChoiceDialog::bbSaveClick() {
  // The name without its extension; the file always gets ".ini".
  QString name = edFN->text().trimmed();
  // Cuts from the last dot, whatever follows it: "a.ini" and "a.txt" both become "a" and are saved
  // as "a.ini", and "a.b.ini" becomes "a.b".
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0) name = name.left(dot);
  if (!CheckFileNameChars(name.toStdString(), false)) return;
  // Tested after trimming and cutting, so leading spaces do not get a "00" name past this test.
  if (name.startsWith(QStringLiteral("00"))) {
    ShowNotice("\"00\" で始まる名前を指定することはできません。");
    return;
  }
  if (!AskYesNo("現在の環境設定フォーム内容を，環境設定ファイルとして保存します。いいですか。\r\n\r\n"
                "※ここで操作が確定します。キャンセルはできません。"))
    return;
  const std::string fileName = name.toStdString() + ".ini";
  const std::string path = folder_ + "/" + fileName;
  // With an error code the file system call reports failure through ec instead of throwing out of
  // the click handler. u8path is used because the strings from Qt are UTF-8.
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::u8path(path), ec) &&
      !AskYesNo(fileName + "\r\n" + "ファイルはすでに存在します。上書き保存しますか。"))
    return;
  // A callback that is unset or returns false leaves the list and selection untouched.
  if (!saveSettingsForm || !saveSettingsForm(path)) return;
  // Selects the saved file, which also puts its full name with ".ini" into edFN.
  Refresh(fileName);
}

void SettingsFileChoiceDialog::bbDeleteClick() {
  const std::string path = SelectedFile();
  if (path.empty()) return;
  if (!AskYesNo(
          "環境設定ファイルを削除します。いいですか。\r\n\r\n※ここで操作が確定します。キャンセルはできません。"))
    return;
  std::error_code ec;
  // remove returns false on an error and also when the file is already gone; in both cases the
  // list is not read again.
  if (!std::filesystem::remove(std::filesystem::u8path(path), ec)) return;
  Refresh();
}

// The same dialog object can be shown repeatedly, so the check box and the cancel state of the
// last showing are reset here.
void SettingsFileChoiceDialog::showEvent(QShowEvent* event) {
  cbChangeToNow->setChecked(false);
  cancelled_ = false;
  QDialog::showEvent(event);
}

// Handles the keys that reach the dialog itself. Escape is caught here because QDialog would close
// with result 0 instead of 2.
void SettingsFileChoiceDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      cancelled_ = true;
      done(2);
      return;
    case Qt::Key_F4:
      done(1);
      return;
    case Qt::Key_F1:
      if (showHelp) showHelp();
      return;
    default:
      break;
  }
  // After a cancel, keys that produce text, Enter included, are swallowed until the next showing,
  // so a late key press cannot trigger a button through QDialog.
  if (cancelled_ && !event->text().isEmpty()) return;
  QDialog::keyPressEvent(event);
}

void SettingsFileChoiceDialog::keyReleaseEvent(QKeyEvent* event) {
  if (mainKeyUp) mainKeyUp(event);
  QDialog::keyReleaseEvent(event);
}

}  // namespace pm
