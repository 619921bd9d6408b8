/*
 * Shows how one word is registered and lets the user type another reading, but leaves storing it
 * to the caller. A caller sets the contents with Fill and CanEdit and then calls Execute; FormShow
 * turns that into the initial display, and only an OK with a new reading returns kModalOk.
 * RegisteredReading carries the reading in and the new one out. The two option boxes take another
 * path: they are read from the editor on showing and written back on closing, whatever the result.
 * One window per editor is reused, so each showing has to reset what the last one left.
 */
#include "editor/marks/FuriganaFileCheckWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "editor/EditorWindow.h"
#include "editor/marks/FuriganaCommands.h"
#include "foundation/platform/Messages.h"

namespace pm {

namespace {

QLabel* Caption(QWidget* parent, const QString& text, const QRect& at) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(at);
  return l;
}

QLineEdit* Box(QWidget* parent, const char* name, const QRect& at, const char* hint) {
  // The parent owns the widget, as in the helpers around it, so nothing here is deleted by hand.
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromUtf8(name));
  e->setGeometry(at);
  e->setToolTip(QString::fromUtf8(hint));
  return e;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption, const QRect& at) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(QString::fromUtf8(name));
  c->setGeometry(at);
  return c;
}

}  // namespace

FuriganaFileCheckWindow::FuriganaFileCheckWindow(QWidget* owner) : KeyPreviewDialog(owner) {
  // FuriganaFileCheckOf finds the window again by this name; if the two differed, each call would
  // create another window.
  setObjectName(QStringLiteral("FormCheckFuriFile"));
  setWindowTitle(QStringLiteral("ふりがなファイルの確認"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(13);
  setFont(font);
  setFixedSize(540, 300);
  Caption(this, QStringLiteral("ファイル"), {16, 14, 90, 22});
  edFileName = Box(this, "ed3", {110, 12, 414, 24}, "ふりがなファイルの名前です。");
  edFileName->setReadOnly(true);
  lbMessage =
      Caption(this, QStringLiteral("ふりがなファイルに，次のように登録されています。"), {16, 50, 500, 20});
  lbMessage->setObjectName(QStringLiteral("lbMes"));
  Caption(this, QStringLiteral("語句"), {16, 80, 90, 22});
  edWord = Box(this, "ed1", {110, 78, 414, 24}, "登録されている語句です。");
  edWord->setReadOnly(true);
  // The reading sits on its own panel, which takes the window colour while
  // a new reading may be typed.
  pnReading = new QFrame(this);
  pnReading->setObjectName(QStringLiteral("Panel2"));
  pnReading->setGeometry(8, 108, 524, 38);
  // Without this the panel would not paint its own background, and the colour change in
  // cbNewReadingClick would not show.
  pnReading->setAutoFillBackground(true);
  Caption(pnReading, QStringLiteral("ふりがな"), {8, 8, 90, 22});
  // The position is relative to the panel at 8, 108: 8 + 102 puts the box at 110, in line with the
  // boxes outside the panel.
  edReading = Box(pnReading, "ed2", {102, 6, 414, 24},
                  "登録されているふりがなです。変更するときは，ここに新しいふりがなを入力して下さい。");
  edReading->setReadOnly(true);
  cbNewReading = Check(this, "cbNewFuri", QStringLiteral("ふりがなを変更する。"), {110, 150, 300, 24});
  cbNewReading->setToolTip(
      QStringLiteral("登録されているふりがなを変更します。「ふりがな」に新しい内容を入力して下さい。"));
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(12, 184, 516, 4);
  cbBlankRegisteredReading = Check(
      this, "cbFuriAddClear",
      QStringLiteral("ふりがなファイルに登録した語句は，本文のふりがなを空白にする。"), {16, 194, 512, 24});
  cbRegisterTypedWords = Check(
      this, "cbFuriAutoAdd", QStringLiteral("ふりがなアシストで入力した語句は，ふりがなファイルに登録する。"),
      {16, 220, 512, 24});
  btOK = DialogButton(this, "btOK", QStringLiteral("OK"), {334, 258, 94, 30},
                      "設定を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>");
  btCancel = DialogButton(this, "btCancel", QStringLiteral("ｷｬﾝｾﾙ"), {434, 258, 94, 30},
                          "設定を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");
  connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  connect(cbNewReading, &QCheckBox::toggled, this, [this] { cbNewReadingClick(); });
  // Typing is followed only while the box is ticked. Otherwise the texts set by FormShow, such as
  // the note that nothing is registered, would be taken for a reading.
  connect(edReading, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (cbNewReading->isChecked()) RegisteredReading = text.toStdString();
  });
  PreviewKeysOfChildren();
}

void FuriganaFileCheckWindow::Fill(const std::string& path, const std::string& word,
                                   const FuriganaLookup& lookup) {
  // Only the last part of the path is shown, converted through UTF-16 so that Japanese names
  // survive.
  edFileName->setText(path.empty()
                          ? QStringLiteral("※指定されていません。")
                          : QString::fromStdU16String(std::filesystem::u8path(path).filename().u16string()));
  edWord->setText(QString::fromStdString(word));
  // The reading is only stored here; FormShow puts it into the box, so Fill has to come before
  // Execute.
  RegisteredReading = lookup.registered;
}

int FuriganaFileCheckWindow::Execute() { return exec(); }

void FuriganaFileCheckWindow::FormShow() {
  {
    // The signal is held back because cbNewReadingClick would run with the ShownReading of the
    // previous word. It is called once below, when the new text is known.
    const QSignalBlocker quiet(cbNewReading);
    cbNewReading->setChecked(false);
  }
  // An empty reading is replaced by a note for display only; RegisteredReading stays empty, since
  // the box is unticked by now.
  edReading->setText(RegisteredReading.empty() ? QStringLiteral("※登録されていません。")
                                               : QString::fromStdString(RegisteredReading));
  ShownReading = edReading->text();
  cbNewReadingClick();
  cbNewReading->setEnabled(CanEdit);
  // The pair's order, addClear then autoAdd, must match what ReadOptions returns and what
  // WriteOptions takes.
  if (ReadOptions) {
    const auto [addClear, autoAdd] = ReadOptions();
    cbBlankRegisteredReading->setChecked(addClear);
    cbRegisterTypedWords->setChecked(autoAdd);
  }
  (CanEdit ? static_cast<QWidget*>(cbNewReading) : btCancel)->setFocus();
}

void FuriganaFileCheckWindow::cbNewReadingClick() {
  QPalette p = pnReading->palette();
  if (cbNewReading->isChecked()) {
    p.setColor(QPalette::Window, palette().color(QPalette::Base));
    edReading->setReadOnly(false);
    // The note gives way to the real reading, which may be empty. RegisteredReading also follows
    // the typing, so unticking and ticking again brings back what was typed.
    edReading->setText(QString::fromStdString(RegisteredReading));
    edReading->setFocus();
  } else {
    p.setColor(QPalette::Window, palette().color(QPalette::Window));
    edReading->setReadOnly(true);
    // The box is already unticked here, so restoring the first text does not overwrite
    // RegisteredReading.
    edReading->setText(ShownReading);
  }
  pnReading->setPalette(p);
  edReading->setCursorPosition(edReading->text().size());
}

void FuriganaFileCheckWindow::btOKClick() {
  // OK without a new reading counts as a cancel, so callers can take kModalOk to mean that there
  // is something to store.
  if (!cbNewReading->isChecked()) {
    done(kModalCancel);
    return;
  }
  if (edReading->text().trimmed().isEmpty()) {
    ShowNotice("ふりがなを入力して下さい。");
    edReading->setFocus();
    return;
  }
  // textChanged has stored the text as typed; this replaces it with the trimmed form that goes to
  // the file.
  RegisteredReading = edReading->text().trimmed().toStdString();
  done(kModalOk);
}

void FuriganaFileCheckWindow::done(int result) {
  // The options are written on a cancel as well, and before the base class ends the dialog, so the
  // caller already sees the new settings when Execute returns.
  if (WriteOptions) WriteOptions(cbBlankRegisteredReading->isChecked(), cbRegisterTypedWords->isChecked());
  KeyPreviewDialog::done(result);
}

// True marks the key as used up. F4 takes the same path as the OK button, including its checks.
bool FuriganaFileCheckWindow::FormKey(QKeyEvent* event, QObject*) {
  switch (event->key()) {
    case Qt::Key_F4:
      btOKClick();
      return true;
    case Qt::Key_Escape:
      done(kModalCancel);
      return true;
    case Qt::Key_F1:
      if (ShowHelp) ShowHelp();
      return true;
    default:
      return false;
  }
}

// --- the editor's window ---------------------------------------------------------------

FuriganaFileCheckWindow& FuriganaFileCheckOf(EditorWindow& editor) {
  // Only direct children are searched, which is enough because the window is created below with
  // the editor as its parent. That parent also frees it, so no caller may delete it.
  auto* window = editor.findChild<FuriganaFileCheckWindow*>(QStringLiteral("FormCheckFuriFile"),
                                                            Qt::FindDirectChildrenOnly);
  if (window) return *window;
  window = new FuriganaFileCheckWindow(&editor);
  EditorWindow* e = &editor;
  window->ReadOptions = [e] {
    return std::make_pair(e->Action(QStringLiteral("pmFuriAddClear"))->isChecked(),
                          e->Action(QStringLiteral("pmFuriAutoAdd"))->isChecked());
  };
  // The options go through SetFuriganaOptions so that the menu items, the option bits and the
  // caption change together.
  window->WriteOptions = [e](bool addClear, bool autoAdd) { SetFuriganaOptions(*e, addClear, autoAdd); };
  window->ShowHelp = [e] { e->Host().showHelp("TFormCheckFuriFile"); };
  return *window;
}

bool ShowFuriganaRegistration(EditorWindow& editor, const std::string& word) {
  const std::string path = editor.FuriganaFile;
  FuriganaFileCheckWindow& window = FuriganaFileCheckOf(editor);
  // Only found and the registered reading are used here, and neither depends on the reading passed
  // in, so the marker serves as a neutral argument.
  const FuriganaLookup lookup = FindFuriganaEntry(path, word, "\"\"");
  if (!lookup.found) return false;
  window.Fill(path, word, lookup);
  window.CanEdit = !editor.ActiveRichEdit()->isReadOnly();
  // The file is written only after an OK, since the second operand is not evaluated otherwise.
  if (window.Execute() == KeyPreviewDialog::kModalOk &&
      AddFuriganaEntry(path, word, window.RegisteredReading) == FuriganaAdd::Failed)
    ShowNotice("ふりがなを変更できませんでした。");
  // True says that the word was registered and the window was shown, even if the user cancelled or
  // the write failed.
  return true;
}

}  // namespace pm
