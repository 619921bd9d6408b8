// The pickers of the settings window: 参照 (or a double-click on an input)
// opens the picker its kind calls for, and the outside-tool list is edited
// through OutsideToolInputDialog, its buttons and dragging.
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>

#include "foundation/controls/EditorDialogSwitches.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/controls/FolderBrowser.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/text/QtText.h"
#include "settings/SettingsColors.h"
#include "settings/window/SettingsConfirm.h"
#include "settings/window/SettingsWindow.h"
#include "settings/window/SettingsWindowText.h"
#include "settings/window/SmallInputDialogs.h"

namespace pm {

namespace {

// FontFindings measures a chosen font against these. The name is taken by input number modulo 2,
// so inputs 0, 2 and 4 are compared with the first name and inputs 1 and 3 with the second.
const char* const kReferenceFontName[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック"};
// Pixel sizes by input number. They size the reference font in FontFindings, and for inputs 0 and
// 1, which have no size input, they are also the size forced on the chosen font.
const int kReferenceFontSize[] = {18, 72, 24, 48, 16};

// The font inputs in the order of their numbers, and the size input of each.
const char* const kFontInputs[] = {"ed1_3", "ed1_4", "ed2_3", "ed2_1", "ed5_3"};
// Runs parallel to kFontInputs and kReferenceFontSize: the same index means the same input in all
// three. A null entry marks a font input without a size input and has to be tested before use.
const char* const kFontSizeInputs[] = {nullptr, nullptr, "ed2_4", "ed2_2", "ed5_2"};

// A scripted answer for a dialog that is no file dialog (font, colour,
// calendar, text); none when no test hook is active.
std::optional<DialogAnswer> Scripted(const char* className, const QString& title) {
  // The result is empty only when no hook is active. A scripted Cancel comes back as a present
  // answer with accepted false, so callers test both: presence to skip the real dialog, accepted
  // to go on.
  if (FileDialogTestHook* hook = FileDialogTestHook::active()) return hook->take({className, U(title), {}});
  return std::nullopt;
}

// A name relative to the folder as the settings keep it ("sub\a.jpg").
std::string SettingName(const std::string& folder, const std::string& path) {
  return RelativeToFolder(folder, path, '\\');
}

// Strips trailing separators of both kinds from its own copy, for example "pics//" to "pics". The
// size test stops at one character, so a root "/" stays "/" and does not become an empty path.
std::string FolderPath(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

// Fixed pitch as the text shows it: a narrow and a wide letter take the same
// room (the font's own flag is unreliable for the Japanese fonts, whose
// half-width letters are all of one width).
bool IsFixedPitch(const QFont& font) {
  const QFontMetrics m(font);
  return m.horizontalAdvance(QLatin1Char('i')) == m.horizontalAdvance(QLatin1Char('W'));
}

// Whether the font can write Japanese (the character set of the font).
bool WritesJapanese(const QFont& font) {
  const QFontMetrics m(font);
  // One kana (あ) and one kanji (漢) stand for the whole character set. Both are required, so a font
  // with kana alone does not count.
  return m.inFont(QChar(0x3042)) && m.inFont(QChar(0x6F22));
}

// The editor's shared show and close handlers on a dialog of the window.
void UseEditorHandlers(FileDialog& dialog, EditorDialogKind kind, const SettingsWindowHost& host) {
  // The host is held by reference, so it has to outlive the dialog; the window passes its own
  // host_ member. The mode is read when the dialog is shown, not when the handlers are attached. A
  // callback that is not set counts as false, or as an empty student folder.
  dialog.OnShow = [kind, &host](FileDialog& d) {
    EditorDialogMode mode;
    mode.teacherEditMode = host.teacherEditMode && host.teacherEditMode();
    mode.folderCreateAllowed = host.folderCreateAllowed && host.folderCreateAllowed();
    mode.studentFolder = host.studentFolder ? host.studentFolder() : std::string();
    ApplyEditorDialogSwitches(d, kind, mode);
  };
  dialog.OnClose = [&host](FileDialog&) {
    if (host.dialogClosed) host.dialogClosed();
  };
}

// One of the window's open dialogs, started in `folder` with the input's
// name there; the chosen path, or nothing for Cancel.
std::optional<std::string> ChooseFile(QWidget* owner, const SettingsWindowHost& host, const char* title,
                                      const std::string& folder, const char* filter, const char* extension,
                                      const std::string& text) {
  OpenFileDialog dialog(owner);
  UseEditorHandlers(dialog, EditorDialogKind::Other, host);
  dialog.Title = title;
  dialog.InitialDir = folder;
  dialog.Filter = filter;
  dialog.DefaultExt = extension;
  // The text is joined to the folder with a slash, so `folder` comes without a trailing one.
  // Without text the name stays empty; otherwise the bare folder would be offered as a file name.
  dialog.FileName = text.empty() ? "" : folder + "/" + text;
  if (!dialog.Execute()) return std::nullopt;
  return dialog.FileName;
}

}  // namespace

// The font check: the lines of what may go wrong; none when the font is fine.
static std::vector<std::string> FontFindings(int input, const QFont& chosen, int clockHeight) {
  QFont reference{QString::fromUtf8(kReferenceFontName[input % 2])};
  reference.setPixelSize(kReferenceFontSize[input]);
  const QFontMetrics r(reference), c(chosen);
  std::vector<std::string> lines;
  // A difference in either direction is a finding. Input 1 is exempt from this test.
  if (input != 1 && WritesJapanese(reference) != WritesJapanese(chosen))
    lines.push_back("表示される文字が意味不明になる。");
  // Input 0 fails only if both the height and the ascent exceed the reference. Input 1 is measured
  // against the clock picture: with a picture 60 high, a font height of 80 and a leading of 4, (60
  // - 80) / 2 + 4 = -6 is too high, while a height of 66 gives -3 + 4 = 1 and passes. The other
  // inputs have no height test.
  const bool tooHigh = input == 0   ? (c.height() > r.height() && c.ascent() > r.ascent())
                       : input == 1 ? ((clockHeight - c.height()) / 2 + c.leading() < 0)
                                    : false;
  if (tooHigh) {
    lines.push_back("メイン画面で，各部の高さが不ぞろいになる。");
    lines.push_back("文字の下部が一部表示されない。");
  }
  // Input 4, the last one, is not held to the pitch of its reference font.
  if (input < 4 && IsFixedPitch(reference) != IsFixedPitch(chosen)) {
    lines.push_back("文字列の表示で，文字と文字の間隔が不自然になる。");
    lines.push_back("文字の右側が一部表示されない。");
    lines.push_back("記録表などで，各項目の位置が不ぞろいになる。");
  }
  return lines;
}

// Works on currentInput_ and not on the focused widget, because a click on the button takes the
// focus away from the input. The kind of the input selects the picker. A Cancel or a refused value
// leaves before `write`, so the input then keeps its old text.
void SettingsWindow::btSansyouClick() {
  auto* edit = qobject_cast<QLineEdit*>(currentInput_);
  if (!edit) return;
  const std::string name = U(edit->objectName());
  const std::string text = U(edit->text());
  // Replaces the whole text and leaves the caret at the end, so that the tail of a long path is in
  // view.
  auto write = [edit](const std::string& value) {
    edit->setText(Q(value));
    edit->setCursorPosition(static_cast<int>(edit->text().size()));
  };
  switch (KindOf(edit)) {
    case InputKind::Font: {
      // Turns the name into the index shared by the font tables. An input of kind Font that is not
      // listed ends at 5 and is left alone, which keeps the table lookups below in range.
      int input = 0;
      while (input < 5 && name != kFontInputs[input]) ++input;
      if (input == 5) return;
      int size = kReferenceFontSize[input];
      if (kFontSizeInputs[input]) {
        bool ok = false;
        // An empty or non-numeric size is refused before any dialog opens, since the dialog has to
        // start at that size.
        size = Q(ControlValue(kFontSizeInputs[input])).toInt(&ok);
        if (!ok) {
          ShowFailure("'" + ControlValue(kFontSizeInputs[input]) + "' は整数ではありません。");
          return;
        }
      }
      const QString title = input <= 1
                                ? QStringLiteral("フォント名の選択 （スタイルとサイズは無視されます。）")
                                : QStringLiteral("フォント名の選択 （スタイルは無視されます。）");
      QFont font(edit->text());
      font.setPixelSize(size);
      // Repeats until a font is settled. A font without findings, or Yes to the warning, leaves
      // the loop and is written; Cancel gives up; No goes round again with `font` still holding
      // the last choice, so the dialog reopens on it. Under the test hook each round takes a
      // further answer.
      for (;;) {
        if (auto answer = Scripted("TFontDialog", title)) {
          if (!answer->accepted) return;
          const QString value = Q(answer->path);
          // A scripted font is "NAME SIZE", split at the last blank so that blanks inside the name
          // survive: "Some Font 24" gives "Some Font" and 24. Without a blank the whole answer is
          // the name and the starting size is kept.
          const int blank = value.lastIndexOf(u' ');
          font = QFont(blank > 0 ? value.left(blank) : value);
          font.setPixelSize(blank > 0 ? value.mid(blank + 1).toInt() : size);
        } else {
          bool ok = false;
          QFontDialog dialog(font, this);
          dialog.setOption(QFontDialog::DontUseNativeDialog);
          dialog.setWindowTitle(title);
          ok = dialog.exec() == QDialog::Accepted;
          if (!ok) return;
          font = dialog.selectedFont();
          // A font specified in points reports a pixel size of -1. Its point number is then taken
          // over as the pixel number, so what is checked and written below is a positive size.
          if (font.pixelSize() <= 0) font.setPixelSize(font.pointSize());
        }
        // The stopwatch and main fonts keep their own sizes.
        if (input <= 1) font.setPixelSize(kReferenceFontSize[input]);
        // Runs after the size has been fixed for inputs 0 and 1, so the metrics compared are those
        // of the size that will be in use. The clock height matters to input 1 only.
        const std::vector<std::string> findings = FontFindings(input, font, host_.clockPictureHeight);
        if (findings.empty()) break;
        std::string message =
            "選択したフォントでは，次のような不具合が生じる可能性があります。\r\nこのフォントでいいですか。\r\n\r\n"
            "【考えられる不具合】";
        for (const std::string& line : findings) message += "\r\n" + line;
        const MsgResult answer = AskYesNoCancel(message);
        if (answer == MsgResult::Yes) break;
        if (answer == MsgResult::Cancel) return;
      }
      write(U(font.family()));
      // SetControlValue enters the size input as a user would, which makes that input
      // currentInput_. The font name is already written by then, through the pointer taken at the
      // start.
      if (kFontSizeInputs[input]) SetControlValue(kFontSizeInputs[input], std::to_string(font.pixelSize()));
      return;
    }
    case InputKind::Program: {
      OpenFileDialog dialog(this);
      UseEditorHandlers(dialog, EditorDialogKind::Other, host_);
      dialog.Title = "実行ファイルの参照";
      dialog.InitialDir = "/";
      // Programs here carry no extension: every file is offered.
      dialog.Filter = "実行ファイル (*)|*";
      dialog.FileName = text;
      // The path is written in full, unlike the pictures, talk files and maps below, which are
      // stored relative to a folder.
      if (dialog.Execute()) write(dialog.FileName);
      return;
    }
    case InputKind::Folder: {
      TplBrowseFolderEx browser;
      browser.Title = "フォルダを選択して下さい。";
      browser.Options = {TplBrowseOp::bifReturnOnlyFSDirs, TplBrowseOp::bifStatusText,
                         TplBrowseOp::bifNewDialogStyle, TplBrowseOp::bifNonNewFolderButton};
      browser.RootPath.clear();
      // Starts in the host's folder when the callback is set and falls back to the input's own
      // text otherwise.
      browser.InitialFolder = host_.bgmFolder ? host_.bgmFolder() : text;
      if (browser.Execute()) write(browser.Folder);
      return;
    }
    case InputKind::Colour: {
      const QColor start = SettingTextToColor(text, host_.windowTextColour);
      QColor chosen;
      if (auto answer = Scripted("TColorDialog", QStringLiteral("色の設定"))) {
        if (!answer->accepted) return;
        chosen = SettingTextToColor(answer->path, start);
      } else {
        QColorDialog dialog(start, this);
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        if (dialog.exec() != QDialog::Accepted) return;
        chosen = dialog.selectedColor();
      }
      write(ColorToSettingText("", chosen));
      // `write` changes the text only. This repaints the input in the new colour and, for a
      // background colour, also the text colour inputs that are shown on it.
      ShowColorPreview(edit);
      return;
    }
    case InputKind::Picture: {
      OpenPictureDialog dialog(this);
      UseEditorHandlers(dialog, EditorDialogKind::PictureOrSound, host_);
      dialog.Title = "画像ファイルの参照";
      dialog.InitialDir = host_.picturesSoundsFolder;
      dialog.Filter = "画像ファイル (*.jpg;*.jpeg;*.bmp;*.png)|*.jpg;*.jpeg;*.bmp;*.png";
      dialog.DefaultExt = "jpg";
      // The folder and the text are joined without a slash, so picturesSoundsFolder has to end in
      // one. That is also why FolderPath strips it again before the relative name is built.
      // ChooseFile, in contrast, adds the slash itself.
      dialog.FileName = text.empty() ? "" : host_.picturesSoundsFolder + text;
      if (dialog.Execute()) write(SettingName(FolderPath(host_.picturesSoundsFolder), dialog.FileName));
      return;
    }
    case InputKind::StudentFolder:
    case InputKind::TalkFolder: {
      TplBrowseFolderEx browser;
      browser.Title = "フォルダを選択して下さい。";
      browser.RootPath = host_.testsFolder;
      // The browser opens at the folder now in effect according to the host, not at the text of
      // the input. Without the callback it opens at testsFolder, to which the result is relative
      // in both cases.
      const auto& inEffect =
          KindOf(edit) == InputKind::StudentFolder ? host_.studentFolder : host_.talkFolder;
      browser.InitialFolder = inEffect ? inEffect() : host_.testsFolder;
      if (browser.Execute()) write(SettingName(host_.testsFolder, browser.Folder));
      return;
    }
    case InputKind::TalkFile: {
      if (auto file = ChooseFile(this, host_, "ファイルの参照", host_.testsFolder,
                                 "テストファイル (*.txt)|*.txt", "txt", text))
        write(SettingName(host_.testsFolder, *file));
      return;
    }
    case InputKind::Date: {
      const QDate shown = QDate::fromString(edit->text(), QStringLiteral("yyyy/M/d"));
      // Blank text is allowed and opens the calendar on today. Text that is there but does not
      // parse is refused before the calendar is created.
      if (!edit->text().trimmed().isEmpty() && !shown.isValid()) {
        ShowFailure("'" + text + "' は正しい日付ではありません。");
        return;
      }
      CalendarDialog calendar(this);
      calendar.MainKeyUp = host_.mainKeyUp;
      // Has to be set before SetDate, because the next line may already ask the calendar for
      // today. Without a host callback the calendar's own source stays.
      if (host_.today) calendar.today = host_.today;
      calendar.SetDate(shown.isValid() ? shown : calendar.today());
      if (auto answer = Scripted("TFormCalendar", calendar.windowTitle())) {
        if (!answer->accepted) return;
        calendar.SetDate(QDate::fromString(Q(answer->path), QStringLiteral("yyyy/M/d")));
        calendar.btOKClick();  // the calendar's own rule refuses a past date
        if (calendar.ModalResult() != CalendarDialog::kModalOk) return;
      } else if (calendar.exec() != CalendarDialog::kModalOk) {
        return;
      }
      // Written with two-digit month and day whatever the input held before: 2031/4/5 becomes
      // 2031/04/05.
      write(U(calendar.Date().toString(QStringLiteral("yyyy/MM/dd"))));
      return;
    }
    case InputKind::CommaList: {
      CommaListInputDialog dialog(this);
      dialog.MainKeyUp = host_.mainKeyUp;
      dialog.Separator = ',';
      dialog.textEdit->setPlainText(edit->text());
      // The phrase marks belong to the main character's lines, with the
      // same items enabled as in the window's own phrase-mark menu.
      const bool characterLine = sb4->isEnabled() && currentInput_ == edit;
      // EnableInputButtons enables sb4 for the character lines alone, so its state tells whether
      // this input is one of them.
      dialog.sb4->setVisible(characterLine);
      if (characterLine && PopupMenu1) {
        const auto items = PopupMenu1->actions();
        // The menu's actions and the dialog's items are paired by position. The limit of 6 matches
        // the six marks BuildWindow adds, and the size test covers a shorter menu.
        for (int i = 0; i < 6 && i < items.size(); ++i)
          dialog.PhraseItem(i)->setEnabled(items[i]->isEnabled());
      }
      if (auto answer = Scripted("TFormInputCommaText", dialog.windowTitle())) {
        if (!answer->accepted) return;
        dialog.textEdit->setPlainText(Q(answer->path));
      } else if (dialog.exec() != CommaListInputDialog::kModalOk) {
        return;
      }
      write(U(dialog.textEdit->toPlainText()));
      return;
    }
    case InputKind::MapFile: {
      const auto file = ChooseFile(this, host_, "マップファイルの参照", host_.mapFilesFolder,
                                   "マップファイル (*.map)|*.map", "map", text);
      if (!file) return;
      // Checked on the full path, before the name is shortened for the setting. A file that fails
      // is refused and the input keeps its former map.
      if (!CheckMapFileData(*file)) {
        ShowNotice("選択したマップファイルは，座標データが不完全なため指定できません。");
        return;
      }
      write(SettingName(host_.mapFilesFolder, *file));
      return;
    }
    case InputKind::ReturnText: {
      MultiLineInputDialog dialog(this);
      dialog.MainKeyUp = host_.mainKeyUp;
      // The input is a single line, so its text is converted for the multi-line box here and
      // converted back by ToSettingText below. A scripted answer takes the place of the box's
      // text, so it is given in the converted form, with real line breaks.
      dialog.textEdit->setPlainText(MultiLineInputDialog::FromSettingText(edit->text()));
      if (auto answer = Scripted("TFormInputReturnText", dialog.windowTitle())) {
        if (!answer->accepted) return;
        dialog.textEdit->setPlainText(Q(answer->path));
      } else if (dialog.exec() != MultiLineInputDialog::kModalOk) {
        return;
      }
      write(U(MultiLineInputDialog::ToSettingText(dialog.textEdit->toPlainText())));
      return;
    }
    // Kinds without a picker, such as Text and Number. Numbers are changed by the spin button and
    // the wheel instead.
    default:
      return;
  }
}

// --- the outside-tool list ----------------------------------------------------------

OutsideToolInputDialog* SettingsWindow::InputTool() {
  // Built on first use and then kept, so adding and editing share one dialog, which the window
  // owns as its Qt parent. The program folder and the key handler are taken from host_ at that
  // moment; a later change of them would not reach the dialog.
  if (!inputTool_) {
    inputTool_ = new OutsideToolInputDialog(this);
    inputTool_->programFolder = host_.programFolder;
    inputTool_->MainKeyUp = host_.mainKeyUp;
    inputTool_->chooseProgram = [this] {
      OpenFileDialog dialog(inputTool_);
      UseEditorHandlers(dialog, EditorDialogKind::Other, host_);
      dialog.Title = "外部ツールの追加";
      dialog.InitialDir = host_.programFolder;
      dialog.Filter = "実行ファイル (*)|*";
      // Cancel and a name that does not exist both come back as an empty string, so the tool
      // dialog has a single "nothing chosen" case to handle.
      return dialog.Execute() && QFileInfo::exists(Q(dialog.FileName)) ? dialog.FileName : std::string();
    };
  }
  return inputTool_;
}

// The tool dialog's answer: scripted as "NAME|KIND|PATH" under the test
// hook (the dialog's own OK rules run on it), or the dialog itself.
static bool RunToolDialog(OutsideToolInputDialog& tool) {
  if (FileDialogTestHook* hook = FileDialogTestHook::active()) {
    const DialogAnswer answer = hook->take({"TFormInputTool", U(tool.windowTitle()), {}});
    if (!answer.accepted) return false;
    // Shown without a modal loop, so the fields can be filled and btOKClick called directly; the
    // outcome is then read from ModalResult and not from exec().
    tool.show();
    const QStringList parts = Q(answer.path).split(u'|');
    // value() gives an empty string for a part that is absent, so a short answer such as "NAME"
    // leaves the path empty. An unknown kind makes findText return -1, which clears the combo box.
    tool.Edit1->setText(parts.value(0));
    tool.ComboBox1->setCurrentIndex(tool.ComboBox1->findText(parts.value(1)));
    tool.Edit2->setText(parts.value(2));
    tool.btOKClick();
    tool.hide();
    return tool.ModalResult() == OutsideToolInputDialog::kModalOk;
  }
  return tool.exec() == OutsideToolInputDialog::kModalOk;
}

// Tag 0 marks an addition and 1 an edit. The dialog is reused, so both callers have to set it each
// time before running it. The new entry goes to the end and becomes the current one.
void SettingsWindow::bt6_AddClick() {
  OutsideToolInputDialog* tool = InputTool();
  tool->Tag = 0;
  if (!RunToolDialog(*tool)) return;
  lbox6_5->addItem(tool->Entry());
  lbox6_5->setCurrentRow(lbox6_5->count() - 1);
  FitToolListWidth();
}

void SettingsWindow::bt6_EditClick() {
  const int row = lbox6_5->currentRow();
  // A current row alone is not enough: LeaveInput clears the selection when another input is left,
  // while the list can still have a current row.
  if (row < 0 || !lbox6_5->item(row)->isSelected()) {
    ShowNotice("項目を選択して下さい。");
    return;
  }
  OutsideToolInputDialog* tool = InputTool();
  tool->Tag = 1;
  // Handed over before the dialog runs, so that it is there when the dialog opens. The entry is
  // replaced in place on OK and keeps its position.
  tool->editedEntry = lbox6_5->item(row)->text();
  if (!RunToolDialog(*tool)) return;
  lbox6_5->item(row)->setText(tool->Entry());
  FitToolListWidth();
}

void SettingsWindow::bt6_DelClick() {
  const int row = lbox6_5->currentRow();
  if (row < 0 || !lbox6_5->item(row)->isSelected()) {
    ShowNotice("項目を選択して下さい。");
    return;
  }
  if (!AskYesNo("削除します。いいですか。")) return;
  // takeItem passes ownership to the caller, so the item has to be deleted here.
  delete lbox6_5->takeItem(row);
  FitToolListWidth();
}

void SettingsWindow::bb6_UpClick() {
  const int row = lbox6_5->currentRow();
  if (row <= 0 || !lbox6_5->item(row)->isSelected()) return;
  // The item is taken out before insertItem runs, so the target index refers to the shortened
  // list. In A B C, moving C (row 2) up leaves A B and inserts at 1: A C B. The moved entry is
  // then made current again, so repeated clicks carry it on.
  lbox6_5->insertItem(row - 1, lbox6_5->takeItem(row));
  lbox6_5->setCurrentRow(row - 1);
}

void SettingsWindow::bb6_DownClick() {
  const int row = lbox6_5->currentRow();
  if (row < 0 || row >= lbox6_5->count() - 1 || !lbox6_5->item(row)->isSelected()) return;
  // The same take-then-insert order as for moving up. In A B C, moving A (row 0) down leaves B C
  // and inserts at 1: B A C.
  lbox6_5->insertItem(row + 1, lbox6_5->takeItem(row));
  lbox6_5->setCurrentRow(row + 1);
}

void SettingsWindow::DropToolEntry(int from, int target) {
  const int count = lbox6_5->count();
  if (from < 0 || from >= count) return;
  // Onto the empty area: to the end. Onto an entry below: after it (it moved
  // up one when the dragged entry left); above: before it.
  const int to = target < 0 || target >= count ? count - 1 : target;
  // In A B C D, dropping A (0) on C (2) leaves B C D and inserts at 2, giving B C A D. Dropping D
  // (3) on B (1) inserts at 1, giving A D B C.
  QListWidgetItem* item = lbox6_5->takeItem(from);
  lbox6_5->insertItem(to, item);
  lbox6_5->setCurrentRow(to);
  // Keeps naming the dragged entry at its new row, not the one that has slid into the old row.
  draggedTool_ = to;
}

// Gives each row the width of the widest text plus 20 pixels, so 180 becomes 200 for all of them.
// It has to run again whenever a text is added, changed or removed; moving entries changes no
// width.
void SettingsWindow::FitToolListWidth() {
  const QFontMetrics metrics(lbox6_5->font());
  int widest = 0;
  for (int i = 0; i < lbox6_5->count(); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(lbox6_5->item(i)->text()));
  for (int i = 0; i < lbox6_5->count(); ++i)
    lbox6_5->item(i)->setSizeHint(QSize(widest + 20, metrics.height() + 4));
}

}  // namespace pm
