/*
 * Edits the class names of one school at a time and saves them into the class-name list file. The
 * constructor builds the controls and reads the file into fileLines_; choosing a school copies its
 * block from there into the text editor. The combo boxes and spin buttons compose the next name in
 * classNameEdit, and the add button inserts it into the editor. Changes live only in the editor
 * until OkClicked has checked them and asked the user, after which the list lines are rebuilt by
 * SaveSchoolBlock or RemoveSchoolBlock and written whole. The editor's line order matters, because
 * the class number follows from a line's position within its year.
 */
#include "players/GradeNamesDialog.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

#include "foundation/controls/SmallControls.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/BoxText.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/QtText.h"
#include "players/PlayerCodes.h"
#include "players/UserRegistry.h"

namespace pm {
namespace {

// The parent given here owns the widget under Qt's rules, so the dialog keeps plain pointers and
// deletes none of them.
template <typename T>
T* Make(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* widget = new T(parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(x, y, w, h);
  return widget;
}

QLabel* Note(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h,
             bool yellow) {
  // The geometry must be set before the text, as the width of the contents decides where the lines
  // break.
  auto* label = Make<QLabel>(parent, name, x, y, w, h);
  // Broken where a reader breaks a line: the label's own wrap would break
  // inside a word ("選／択").
  label->setText(BreakLinesAtPhrases(text, label->fontMetrics(), label->contentsRect().width()));
  label->setWordWrap(true);
  if (yellow) {
    // A label does not paint its Window colour by itself; without this the yellow palette would
    // not show.
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    label->setPalette(pal);
  }
  return label;
}
}  // namespace

GradeNamesDialog::GradeNamesDialog(const std::string& settingsFolder, QWidget* parent)
    : QDialog(parent), listPath_(settingsFolder + "/" + kClassNameListFile) {
  setObjectName(QStringLiteral("FormGakunenMei"));
  setWindowTitle(QStringLiteral("組名リストの編集"));
  // Comes before the rest of the setup, which works on the controls created here.
  BuildControls();
  setFixedSize(640, 560);
  classListEdit->clear();
  yearCombo->setCurrentIndex(0);
  classCombo->setCurrentIndex(0);
  // Setting an index from code does not emit activated, so the text to add has to be filled
  // explicitly.
  ResetAddText();
  // OkClicked needs this later to know whether an empty editor means a block to remove. Without a
  // file fileLines_ stays empty and no school is offered.
  fileExisted_ = QFileInfo::exists(Q(listPath_));
  if (fileExisted_) fileLines_ = SplitFileLines(ReadCryptFile(listPath_));
  for (const auto& school : SchoolsOfList(fileLines_)) schoolCombo->addItem(Q(school.name));
  // The first item added to an empty combo box becomes current; -1 undoes that, so the dialog
  // opens with no school chosen.
  schoolCombo->setCurrentIndex(-1);
  RedrawGutter();
}

void GradeNamesDialog::BuildControls() {
  auto* lb = Make<QLabel>(this, "lb6_11", 16, 12, 80, 20);
  lb->setText(QStringLiteral("学校名"));
  schoolCombo = Make<KeyComboBox>(this, "cobSchName", 16, 32, 260, 24);
  schoolCombo->setEditable(true);
  // Keeps typed names out of the item list, which OkClicked searches to tell a new school from a
  // listed one.
  schoolCombo->setInsertPolicy(QComboBox::NoInsert);

  auto* l4 = Make<QLabel>(this, "Label4", 16, 70, 40, 20);
  l4->setText(QStringLiteral("学年"));
  yearCombo = Make<KeyComboBox>(this, "cobGaku", 16, 90, 80, 24);
  // Only the first year of each stage is offered; the spin button beside the box steps to the
  // others, such as "小２".
  for (const char* item : {"小１", "中１", "高１", "一般"}) yearCombo->addItem(QString::fromUtf8(item));
  yearSpin = Make<SpinButton>(this, "mspGaku", 98, 88, 20, 28);
  auto* l5 = Make<QLabel>(this, "Label5", 130, 70, 40, 20);
  l5->setText(QStringLiteral("組"));
  classCombo = Make<KeyComboBox>(this, "cobKumi", 130, 90, 110, 24);
  // Pattern() reads these items by position, so their order must match its cases. The item text
  // also goes into the name to add as it stands.
  for (const char* item : {"１組", "Ａ組", "Ⅰ組", "(自由編集)"}) classCombo->addItem(QString::fromUtf8(item));
  classSpin = Make<SpinButton>(this, "msbKumi", 242, 88, 20, 28);

  auto* l1 = Make<QLabel>(this, "Label1", 16, 126, 120, 20);
  l1->setText(QStringLiteral("追加する組名"));
  classNameEdit = Make<QLineEdit>(this, "ed1", 16, 146, 180, 24);
  addButton = Make<QPushButton>(this, "btAdd", 204, 144, 90, 28);
  addButton->setText(QStringLiteral("追加する"));
  deleteButton = Make<QPushButton>(this, "btDelete", 204, 178, 90, 28);
  deleteButton->setText(QStringLiteral("削除する"));

  auto* l6 = Make<QLabel>(this, "Label6", 320, 12, 100, 20);
  l6->setText(QStringLiteral("組名リスト"));
  lineNumberGutter = Make<QLabel>(this, "im1", 320, 32, 36, 360);
  lineNumberGutter->setAlignment(Qt::AlignRight | Qt::AlignTop);
  lineNumberGutter->setAutoFillBackground(true);
  classListEdit = Make<QPlainTextEdit>(this, "re1", 358, 32, 266, 360);
  // Without wrapping, each line takes one row, which the numbering in RedrawGutter depends on.
  classListEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The same font gives the numbers the same row height as the lines they stand beside.
  lineNumberGutter->setFont(classListEdit->font());
  clearLastButton = Make<QPushButton>(this, "btClear", 358, 398, 110, 28);
  clearLastButton->setText(QStringLiteral("最後を削除"));
  clearAllButton = Make<QPushButton>(this, "btClearAll", 474, 398, 110, 28);
  clearAllButton->setText(QStringLiteral("すべて削除"));

  Note(
      this, "Label2",
      QStringLiteral(
          "ここで設定する組名は，プレイヤー選択フォームの「新しいプレイヤーの登録」や「登録情報の変更」での，「組」の選択項目としてのみ表示されます。絞り込み表示での「組」の選択項目には，「～組」としか表示されません。"),
      16, 220, 290, 70, false);
  Note(
      this, "Label7",
      QStringLiteral(
          "<１>「学校名」はインターネット上でも公開されるので，実在名ではなく，架空の名称を登録して下さい。"),
      16, 296, 290, 43, true);
  Note(
      this, "Label8",
      QStringLiteral(
          "<２> 学年名や組名の形式を選択します。「自由編集」を選択したときは，「追加する組名」で編集して下さい。"),
      16, 340, 290, 43, true);
  Note(this, "Label9",
       QStringLiteral(
           "<３> <2>の見本に従って，組名を作成・追加します。「学年」と「組」を指定しながら追加して下さい。"),
       16, 384, 290, 40, true);

  btOK = Make<QPushButton>(this, "btOK", 400, 510, 100, 32);
  btOK->setText(QStringLiteral("OK"));
  btCancel = Make<QPushButton>(this, "btCancel", 510, 510, 100, 32);
  btCancel->setText(QStringLiteral("ｷｬﾝｾﾙ"));

  auto hint = [](QWidget* w, const QString& text) {
    w->setToolTip(text);
    w->setStatusTip(text);
  };
  hint(
      schoolCombo,
      QStringLiteral(
          "学校名を選択するか，新しい名前を入力します。インターネット上でも公開されるので，実在名ではなく，架空の名称にして下さい。"));
  hint(yearCombo, QStringLiteral("「追加する組名」の学年部分の形式を選択します。"));
  hint(
      classCombo,
      QStringLiteral(
          "「追加する組名」の組部分の形式を選択します。\"(自由編集)\"を選択したときは，「追加する組名」の組部分を自由に編集できます。"));
  hint(classNameEdit,
       QStringLiteral("ここに表示される内容が，組名リストに追加されます。組の部分は編集できます。"));
  hint(
      addButton,
      QStringLiteral(
          "「追加する組名」に表示されている組名を，組名リストに追加します。「追加する組名」の組部分は編集できます。"));
  hint(classListEdit, QStringLiteral("組名リストの内容です。"));
  hint(clearLastButton, QStringLiteral("組名リストの最後を削除します。"));
  hint(
      clearAllButton,
      QStringLiteral(
          "組名リストの内容をすべて削除します。 ※組名リストをすべて削除した場合は，各学年とも組名が \"１組\"～\"９組\" になります。"));
  hint(btOK, QStringLiteral("設定を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>"));
  hint(btCancel, QStringLiteral("設定を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));

  // The activated signal comes only from a choice by the user, so filling or resetting the boxes
  // in code does not load a block or overwrite the name.
  connect(schoolCombo, &QComboBox::activated, this, &GradeNamesDialog::SchoolChosen);
  connect(yearCombo, &QComboBox::activated, this, [this] { ResetAddText(); });
  connect(classCombo, &QComboBox::activated, this, [this] { ResetAddText(); });
  connect(yearSpin, &SpinButton::Up, this, [this] { Step(+1, 0); });
  connect(yearSpin, &SpinButton::Down, this, [this] { Step(-1, 0); });
  connect(classSpin, &SpinButton::Up, this, [this] { Step(0, +1); });
  connect(classSpin, &SpinButton::Down, this, [this] { Step(0, -1); });
  connect(addButton, &QPushButton::clicked, this, &GradeNamesDialog::AddClicked);
  connect(deleteButton, &QPushButton::clicked, this, &GradeNamesDialog::DeleteClicked);
  connect(clearLastButton, &QPushButton::clicked, this, &GradeNamesDialog::ClearLastClicked);
  connect(clearAllButton, &QPushButton::clicked, this, &GradeNamesDialog::ClearAllClicked);
  connect(btOK, &QPushButton::clicked, this, &GradeNamesDialog::OkClicked);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Both signals are needed: edits change how many numbers there are, scrolling changes which one
  // comes first.
  connect(classListEdit, &QPlainTextEdit::textChanged, this, &GradeNamesDialog::RedrawGutter);
  connect(classListEdit->verticalScrollBar(), &QScrollBar::valueChanged, this,
          &GradeNamesDialog::RedrawGutter);
  classNameEdit->installEventFilter(this);
  // A scroll area gets its mouse events on the viewport, so a filter on the editor itself would
  // miss the clicks.
  classListEdit->viewport()->installEventFilter(this);
}

ClassPattern GradeNamesDialog::Pattern() const {
  switch (classCombo->currentIndex()) {
    case 0:
      return ClassPattern::Number;
    case 1:
      return ClassPattern::Letter;
    case 2:
      return ClassPattern::Roman;
    default:
      return ClassPattern::Free;
  }
}

// Composes the name from the two boxes, as in "中１-Ａ組", and drops what was typed in the field
// before.
void GradeNamesDialog::ResetAddText() {
  classNameEdit->setText(yearCombo->currentText() + "-" + classCombo->currentText());
}

// The field's text is the only state of the stepping: it is read, stepped and written back. With
// the free pattern, or a text StepClassName cannot read, it comes back unchanged and the buttons
// have no effect.
void GradeNamesDialog::Step(int yearStep, int classStep) {
  classNameEdit->setText(
      Q(StepClassName(classNameEdit->text().toStdString(), Pattern(), yearStep, classStep)));
}

std::vector<std::string> GradeNamesDialog::EditorLines() const {
  std::vector<std::string> lines;
  const QString text = classListEdit->toPlainText();
  // Splitting an empty text would give one empty line; returning early lets OkClicked recognise an
  // empty list.
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split(u'\n')) lines.push_back(line.toStdString());
  // A line break at the very end produces an empty last piece, which is no class line: "小１-１組"
  // followed by a break counts as one line.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

void GradeNamesDialog::RedrawGutter() {
  QStringList numbers;
  // The scroll bar of a plain text editor counts lines, so its value is the index of the top
  // visible one. With value 4 and 6 lines the gutter shows 5 and 6.
  const int first = classListEdit->verticalScrollBar()->value();
  const int count = classListEdit->document()->blockCount();
  for (int i = first; i < count; ++i) numbers << QString::number(i + 1);
  lineNumberGutter->setText(numbers.join(u'\n'));
}

// Selects from the start of the caret's line to its end, without the line break, so typing
// replaces that line alone.
void GradeNamesDialog::SelectCaretLine() {
  QTextCursor cursor = classListEdit->textCursor();
  cursor.movePosition(QTextCursor::StartOfBlock);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  classListEdit->setTextCursor(cursor);
}

void GradeNamesDialog::SchoolChosen(int index) {
  if (index < 0) return;
  // The lines come from fileLines_, not from the file, and replace whatever the editor holds,
  // including names not yet saved.
  const std::vector<std::string> block =
      SchoolBlockLines(fileLines_, schoolCombo->itemText(index).toStdString());
  QStringList lines;
  for (const auto& line : block) lines << Q(line);
  classListEdit->setPlainText(lines.join(u'\n'));
  classListEdit->verticalScrollBar()->setValue(0);
}

void GradeNamesDialog::AddClicked() {
  QString text = classNameEdit->text().trimmed();
  // Full-width and ordinary spaces are removed inside the name as well, so names differing only in
  // spaces become equal and the duplicate check can find them.
  text.remove(u'　');
  text.remove(u' ');
  QTextCursor cursor = classListEdit->textCursor();
  // Also drops the selection left by SelectCaretLine; otherwise insertText would replace the
  // selected line instead of adding one in front of it.
  cursor.movePosition(QTextCursor::StartOfBlock);
  if (classListEdit->document()->isEmpty()) {
    cursor.insertText(text);
  } else {
    cursor.insertText(text + "\n");
    // After the insertion the cursor stands at the start of the old line; one block back is the
    // new line, which is then selected.
    cursor.movePosition(QTextCursor::PreviousBlock);
  }
  classListEdit->setTextCursor(cursor);
  SelectCaretLine();
  RedrawGutter();
  classListEdit->setFocus();
  // Prepares the next name, so repeated clicks add "小１-１組", "小１-２組" and so on without touching the
  // other controls.
  Step(0, +1);
}

void GradeNamesDialog::DeleteClicked() {
  QTextCursor cursor = classListEdit->textCursor();
  cursor.movePosition(QTextCursor::StartOfBlock);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  // The line's text is gone but its line break remains. In the middle of the list deleteChar joins
  // the next line up; on the last line there is no break behind, so the one before it goes.
  if (!cursor.atEnd())
    cursor.deleteChar();
  else
    cursor.deletePreviousChar();
  classListEdit->setTextCursor(cursor);
  SelectCaretLine();
}

void GradeNamesDialog::ClearLastClicked() {
  // A separate cursor on the document, so the line removed is the last one wherever the user's
  // caret stands.
  QTextCursor cursor(classListEdit->document());
  cursor.movePosition(QTextCursor::End);
  cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  // Removes the break before the emptied line, which would otherwise stay behind as a blank last
  // line. On a single line there is nothing before it and the call does nothing.
  cursor.deletePreviousChar();
  classListEdit->verticalScrollBar()->setValue(classListEdit->verticalScrollBar()->maximum());
}

void GradeNamesDialog::ClearAllClicked() {
  if (classListEdit->document()->isEmpty()) return;
  if (!AskYesNo("リストをすべて削除します。いいですか。")) return;
  // Clears just the editor; the school's block leaves the file when OK is pressed with the list
  // still empty.
  classListEdit->clear();
  yearCombo->setCurrentIndex(0);
  classCombo->setCurrentIndex(0);
  ResetAddText();
}

// Runs its checks from the school name to the single lines and then to pairs of lines. Each failed
// check shows a notice and returns with the dialog open and before anything is written, and
// answering no to the final question does the same.
void GradeNamesDialog::OkClicked() {
  const std::string school = schoolCombo->currentText().trimmed().toStdString();
  if (school.empty()) {
    ShowNotice("学校名を入力して下さい。");
    return;
  }
  // A comma would cut the school name in the list file (name,code).
  if (school.find(',') != std::string::npos) {
    ShowNotice("学校名に \",\"（コンマ） を使うことはできません。");
    return;
  }
  // True when the name in the box is not that of the currently selected item, either because it is
  // new or because it was edited.
  const bool typed = schoolCombo->findText(Q(school)) < 0 || schoolCombo->currentIndex() < 0 ||
                     schoolCombo->itemText(schoolCombo->currentIndex()) != Q(school);
  // A typed name that is already listed is refused, since saving under it would replace that
  // school's block with the lines shown here.
  if (typed && schoolCombo->findText(Q(school)) >= 0) {
    ShowNotice("同じ学校名が登録されています。");
    return;
  }
  const std::vector<std::string> lines = EditorLines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The limit covers the year name and "-" (5 bytes) plus 99 for the class part. LoadClassNames
    // cuts lines at the same 104 bytes, so a longer name would come back shortened.
    if (SjisByteLength(lines[i]) > static_cast<std::size_t>(kClassLineMaxBytes)) {
      QTextCursor cursor(classListEdit->document()->findBlockByNumber(static_cast<int>(i)));
      classListEdit->setTextCursor(cursor);
      SelectCaretLine();
      classListEdit->setFocus();
      ShowNotice(
          "（" + std::to_string(i + 1) +
          "）の\"組\"の部分が長すぎます。\r\n\r\n※\"組\"の長さは半角で最大99文字（全角で49文字）までです。");
      return;
    }
  }
  // Compares each line with those above it and puts the caret on the later of the two. Whole lines
  // are compared, so "小１-Ａ組" and "中１-Ａ組" may stand together.
  for (std::size_t a = 0; a < lines.size(); ++a) {
    for (std::size_t i = 0; i < a; ++i) {
      if (lines[i] == lines[a]) {
        QTextCursor cursor(classListEdit->document()->findBlockByNumber(static_cast<int>(a)));
        classListEdit->setTextCursor(cursor);
        SelectCaretLine();
        ShowNotice("（" + std::to_string(i + 1) + "）と（" + std::to_string(a + 1) +
                   "）の学年名が同じです。");
        return;
      }
    }
  }
  if (!AskYesNo(
          "組名リストを保存します。いいですか。\r\n\r\n※ここで操作が確定します。キャンセルはできません。"))
    return;
  if (!lines.empty()) {
    // Passed along on each save, but SaveSchoolBlock uses it only when the list has no code for
    // this school yet.
    const std::string code = SchoolCodeTail();
    fileLines_ = SaveSchoolBlock(fileLines_, school, lines, code);
    if (!WriteCryptFile(listPath_, JoinFileLines(fileLines_))) return;
    ShowCompleted("組名リストを保存しました。");
  } else if (fileExisted_) {
    // An empty list removes this school's block; the file goes only when no
    // school is left.
    std::vector<std::string> rest = RemoveSchoolBlock(fileLines_, school);
    if (!rest.empty()) {
      // fileLines_ takes over the shortened list only after it has been written, so a failed write
      // leaves it as it was.
      if (!WriteCryptFile(listPath_, JoinFileLines(rest))) return;
      fileLines_ = rest;
      ShowCompleted("組名リストを保存しました。");
    } else {
      QFile::remove(Q(listPath_));
      // Success is judged by the file being gone rather than by the result of remove, so a file
      // that had already disappeared counts as deleted.
      if (QFileInfo::exists(Q(listPath_))) {
        ShowNotice("組名リストを消去できませんでした。");
      } else {
        ShowCompleted("組名リストを消去しました。\r\n\r\n今後，組の表示は \"１組\"～\"９組\" になります。");
      }
    }
  }
  // Also reached when the editor is empty and there was no list file, where there is nothing to
  // write.
  accept();
}

void GradeNamesDialog::keyPressEvent(QKeyEvent* event) {
  // Handled here and not passed on, so F4 runs the same checks as the OK button.
  if (event->key() == Qt::Key_F4) {
    OkClicked();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool GradeNamesDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == classNameEdit) {
    // The school-year part (the first 5 Shift-JIS bytes) of the text is kept.
    const int protectedChars =
        QString::fromStdString(CutToSjisBytes(classNameEdit->text().toStdString(), 5)).size();
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // For "小１-１組" the first 5 bytes are 3 characters. With the caret at position 3, Backspace
      // would delete the "-" and Left would enter the year name, so these keys are swallowed by
      // returning true.
      if ((key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Backspace) &&
          classNameEdit->cursorPosition() <= protectedChars)
        return true;
    } else if (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease) {
      // Other ways into the year part, such as Home or a mouse click, are corrected afterwards by
      // moving the caret back to its end.
      if (classNameEdit->cursorPosition() < protectedChars) classNameEdit->setCursorPosition(protectedChars);
    }
  } else if (watched == classListEdit->viewport() && event->type() == QEvent::MouseButtonRelease) {
    QDialog::eventFilter(watched, event);
    SelectCaretLine();
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pm
