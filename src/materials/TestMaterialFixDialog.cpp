/*
 * Lets the user pair the missing material names of a test with stored files and closes only when
 * each line has its pair. The text of the rows in missingNamesList is the whole working state: a
 * row reads as mark, written name, then " ==> " and the applied file, and the small parsing
 * functions split it again. Prepare must fill the dialog before it is shown; after that a row
 * fills the search box, a search fills candidatesList, and applying joins the two current rows.
 * Closing by button, key or window frame runs through done(), where OK can still be refused or
 * turned into "No".
 */
#include "materials/TestMaterialFixDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "foundation/platform/Messages.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "foundation/text/QtText.h"
#include "materials/FolderPanes.h"
#include "materials/ManagerHelpers.h"
#include "materials/MaterialNames.h"
#include "materials/TestMaterialCount.h"

namespace pm {

namespace {

// Both the separator written into a row and the one looked for when a row is split. The caption
// set after an apply holds the same text, so a change here must be made there too.
const QString kArrow = QStringLiteral(" ==> ");
const QString kMissingNamesCaption = QStringLiteral("修正する素材ファイル名の記述");

// The line without the part from " ==> " on.
QString LineHead(const QString& line) {
  // Cuts at the first arrow; a text without one comes back whole, so the function serves fresh
  // rows, applied rows and the caption alike.
  const qsizetype at = line.indexOf(kArrow);
  return at < 0 ? line : line.left(at);
}

}  // namespace

// Removes the applied part first, then the mark: "◆NG◆画像\a.jpg ==> 画像\b.jpg" gives "画像\a.jpg". A
// line with neither part is returned unchanged.
std::string CorrectLineName(const std::string& line) {
  QString head = LineHead(Q(line));
  const QString mark = QString::fromUtf8(kMaterialMissing);
  // The length of the missing mark is cut off for either mark, so the two marks must have the same
  // number of characters.
  if (head.startsWith(mark) || head.startsWith(QString::fromUtf8(kMaterialFound)))
    head.remove(0, mark.size());
  return head.toStdString();
}

// Takes what follows the first arrow. For "A ==> B" the arrow is at 1 and 5 characters long, so
// the text from 6 on, "B", is returned. MayCloseWithOK reads an empty result as "not applied yet".
std::string CorrectLineMaterial(const std::string& line) {
  const QString text = Q(line);
  const qsizetype at = text.indexOf(kArrow);
  return at < 0 ? std::string() : text.mid(at + kArrow.size()).toStdString();
}

// Lists the files of five types below the material folder, then keeps those whose full path holds
// the text. The comparison is case-sensitive and includes the path of the material folder itself,
// so a text found in that part matches each file.
std::vector<std::string> SearchMaterialFiles(const DataPaths& paths, const std::string& text,
                                             const std::function<void(int at, int total)>& progress) {
  std::vector<std::string> found;
  if (text.empty()) return found;
  // Trailing slashes go, so that base.size() + 1 below skips exactly the one separator: with base
  // "/m", the file "/m/画像/a.jpg" is cut to "画像/a.jpg".
  std::string base = paths.MaterialsFolder;
  while (!base.empty() && base.back() == '/') base.pop_back();
  std::vector<std::string> materials;
  ListFilesRecursive(base, "jpg,bmp,mp3,wav,fri", materials, true);
  // The full path as the teacher writes it ("\"), compared character by
  // character, so a match never starts inside a two-byte character.
  const QString wanted = Q(text);
  for (std::size_t i = 0; i < materials.size(); ++i) {
    if (!Q(ShownPath(materials[i])).contains(wanted)) continue;
    found.push_back(ShownPath(materials[i].substr(base.size() + 1)));
    // Reached only for a match, so the reported place jumps: finds at indexes 4 and 9 of 20 files
    // report 5/20 and 10/20.
    if (progress) progress(static_cast<int>(i + 1), static_cast<int>(materials.size()));
  }
  return found;
}

// Returns a reference to one function-wide object, so assigning to the result installs the hook
// for all later callers.
std::function<int(TestMaterialFixDialog&)>& CorrectTestHook() {
  static std::function<int(TestMaterialFixDialog&)> hook;
  return hook;
}

// Builds the widgets at fixed positions, then the hints, and connects the signals last, so no
// handler runs while a widget it uses is still null.
TestMaterialFixDialog::TestMaterialFixDialog(DataPaths paths, QWidget* owner)
    : QDialog(owner), paths_(std::move(paths)) {
  setObjectName(QStringLiteral("FormCorrectTest"));
  setWindowTitle(QStringLiteral("テスト素材の記述を修正"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  setFixedSize(700, 592);

  introText = Named(new QPlainTextEdit(this), "Memo1");
  introText->setGeometry(12, 10, 676, 74);
  introText->setReadOnly(true);
  introText->setFocusPolicy(Qt::NoFocus);
  introText->setPlainText(QStringLiteral(
      "　このフォームでは，テスト本文に記述されている素材ファイル名を１つずつ確認しながら\n"
      "修正したり，素材ファイル名とは異なる名前の素材ファイルに対応させることができます。\n"
      "　記述されている素材ファイル名と，それに対応する素材ファイルの名前が同じだとわかっているときは，\n"
      "［未対応素材］ページで同じテストを選択して，［更新］実行後に修正するほうが作業が楽です。"));
  {
    QPalette p = introText->palette();
    p.setColor(QPalette::Base, Qt::yellow);
    introText->setPalette(p);
  }
  lbTest = Named(new QLabel(QStringLiteral("修正するテスト"), this), "lbTest");
  lbTest->setGeometry(12, 94, 300, 18);
  edTest = Named(new QLineEdit(this), "edTest");
  edTest->setGeometry(12, 112, 676, 24);
  edTest->setReadOnly(true);
  missingNamesCaption = Named(new QLabel(kMissingNamesCaption, this), "lb2");
  missingNamesCaption->setGeometry(12, 146, 676, 18);
  missingNamesList = Named(new PaneList(this), "lbox2");
  missingNamesList->setGeometry(12, 164, 676, 140);
  candidatesCaption = Named(new QLabel(QStringLiteral("対応する可能性のある素材ファイル"), this), "lb1");
  candidatesCaption->setGeometry(12, 316, 300, 18);
  searchCaption = Named(new QLabel(QStringLiteral("素材ファイルの名前"), this), "Label1");
  searchCaption->setGeometry(28, 338, 130, 16);
  searchSubCaption = Named(new QLabel(QStringLiteral("または，その一部"), this), "Label2");
  searchSubCaption->setGeometry(28, 354, 130, 16);
  edSearch = Named(new QLineEdit(this), "edSearch");
  edSearch->setGeometry(160, 340, 400, 24);
  btSearch = Named(new QPushButton(QStringLiteral("検索"), this), "btSearch");
  btSearch->setGeometry(572, 338, 116, 28);
  candidatesList = Named(new PaneList(this), "lbox1");
  candidatesList->setGeometry(12, 376, 676, 150);
  btApply = Named(new QPushButton(QStringLiteral("対応させる"), this), "btApply");
  btApply->setGeometry(12, 540, 140, 32);
  btOK = Named(new QPushButton(QStringLiteral("OK"), this), "btOK");
  btOK->setGeometry(468, 540, 104, 32);
  btCancel = Named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), "btCancel");
  btCancel->setGeometry(584, 540, 104, 32);
  // Without this, QDialog would let Enter press one of the buttons, and OK could be triggered
  // while the user is typing.
  btOK->setAutoDefault(false);
  btCancel->setAutoDefault(false);
  btApply->setAutoDefault(false);
  btSearch->setAutoDefault(false);

  // Hints.
  edTest->setToolTip(QStringLiteral("本文を修正するテストです。"));
  missingNamesList->setToolTip(QStringLiteral(
      "テストの本文に記述されている素材ファイル名のうち，素材ファイルと対応していない素材ファイル名です。修正したい項目を選択します。"));
  edSearch->setToolTip(QStringLiteral("対応する可能性のある素材ファイルの名前またはその一部を入力します。"));
  btSearch->setToolTip(QStringLiteral("対応する可能性のある素材ファイルを検索します。"));
  candidatesList->setToolTip(
      QStringLiteral("保存されている素材ファイルが表示されます。対応させる素材ファイルを選択します。"));
  // The hints quote the captions as they read now. Later changes to missingNamesCaption do not
  // reach them.
  btApply->setToolTip(QStringLiteral("［") + missingNamesCaption->text() +
                      QStringLiteral("］で選択した項目と，［") + candidatesCaption->text() +
                      QStringLiteral("］で選択した項目を対応させます。"));
  btOK->setToolTip(QStringLiteral("［") + missingNamesCaption->text() +
                   QStringLiteral("］の内容に従って，テスト本文の記述を修正します。　【ｷｰﾎﾞｰﾄﾞ】<F4>"));
  btCancel->setToolTip(QStringLiteral("［") + missingNamesCaption->text() +
                       QStringLiteral("］の内容を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  // Must come after the hints are set, because it copies each tool tip to the status tip. The
  // filter goes on every descendant widget, so the function keys work wherever the focus is.
  for (QWidget* w : findChildren<QWidget*>()) {
    w->setStatusTip(w->toolTip());
    w->installEventFilter(this);
  }

  // A click or a move by the keys makes a line current.
  connect(missingNamesList, &QListWidget::currentRowChanged, this, [this] { missingNamesListClick(); });
  connect(btSearch, &QPushButton::clicked, this, [this] { btSearchClick(); });
  connect(btApply, &QPushButton::clicked, this, [this] { btApplyClick(); });
  connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
  if (QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

// Resets all that an earlier use left behind, so the same dialog can serve one test after another.
void TestMaterialFixDialog::Prepare(const std::string& shownTest, const std::vector<std::string>& missing) {
  modalResult_ = -1;
  missingNamesList->clear();
  candidatesList->clear();
  edSearch->clear();
  {
    // Keeps currentRowChanged from running missingNamesListClick on a list that is only partly
    // filled.
    const QSignalBlocker quiet(missingNamesList);
    missingNamesList->SetItems(missing);
  }
  missingNamesList->FitHorizontalExtent();
  edTest->setText(Q(shownTest));
  missingNamesCaption->setText(kMissingNamesCaption);
  if (missingNamesList->count() > 0) missingNamesList->setCurrentRow(0);
  // Called directly as well, since setCurrentRow emits nothing when row 0 is already current. With
  // an empty list it returns at once and the search box stays empty.
  missingNamesListClick();
}

// The caption grows an arrow part after the first apply; messages quote only the part before it,
// so they read the same in both states.
QString TestMaterialFixDialog::MissingNamesCaptionHead() const {
  return LineHead(missingNamesCaption->text());
}

void TestMaterialFixDialog::missingNamesListClick() {
  const int row = missingNamesList->FocusedRow();
  if (row < 0) return;
  // The written name's last part without its extension is what a search
  // most likely finds.
  const QString name = Q(CorrectLineName(missingNamesList->ItemText(row)));
  // "画像\sub\cat.jpg" gives "cat.jpg" and then "cat". Without a backslash lastIndexOf returns -1,
  // so the copy starts at 0 and takes the whole name. Only the last dot counts: "a.b.jpg" becomes
  // "a.b".
  QString last = name.mid(name.lastIndexOf(u'\\') + 1);
  const qsizetype dot = last.lastIndexOf(u'.');
  if (dot >= 0) last.truncate(dot);
  edSearch->setText(last);
}

// Clears the old candidates first, so a search that finds nothing or throws leaves no row of an
// earlier search to be applied.
void TestMaterialFixDialog::btSearchClick() {
  candidatesList->clear();
  const std::string title = "「テスト素材」フォルダを確認しています";
  auto progress = [this](const std::string& text) {
    if (ProgressHook) ProgressHook(text);
  };
  progress(title);
  std::vector<std::string> found;
  try {
    found = SearchMaterialFiles(paths_, edSearch->text().toStdString(), [&](int at, int total) {
      progress(title + " " + std::to_string(at) + "/" + std::to_string(total));
      // The search runs on the interface thread; handling events at each find lets the window
      // repaint meanwhile.
      QApplication::processEvents();
    });
  } catch (...) {
    // The progress message has to be closed on this path too before the exception goes on to the
    // caller.
    progress({});
    throw;
  }
  candidatesList->SetItems(found);
  candidatesList->FitHorizontalExtent();
  progress({});
}

// Needs a current row in both lists and reports the candidate list first. Nothing is changed until
// both checks have passed.
void TestMaterialFixDialog::btApplyClick() {
  if (candidatesList->FocusedRow() < 0) {
    ShowMessage(MsgKind::Warning,
                "「" + candidatesCaption->text().toStdString() + "」の項目を選択して下さい。", MsgButtons::Ok,
                Beep::Information);
    return;
  }
  if (missingNamesList->FocusedRow() < 0) {
    ShowMessage(MsgKind::Warning,
                "「" + MissingNamesCaptionHead().toStdString() + "」の項目を選択して下さい。", MsgButtons::Ok,
                Beep::Information);
    return;
  }
  const int row = missingNamesList->FocusedRow();
  QListWidgetItem* item = missingNamesList->item(row);
  // LineHead drops an earlier choice, so applying again replaces it: "X ==> A" with candidate B
  // becomes "X ==> B", not "X ==> A ==> B". The mark stays in the row.
  item->setText(LineHead(item->text()) + kArrow + Q(candidatesList->ItemText(candidatesList->FocusedRow())));
  missingNamesList->FitHorizontalExtent();
  missingNamesCaption->setText(QStringLiteral("修正する素材ファイル名の記述 ==> 対応する素材ファイル"));
}

void TestMaterialFixDialog::btOKClick() { done(QDialog::Accepted); }

void TestMaterialFixDialog::btCancelClick() { done(QDialog::Rejected); }

// Looks for the first row without an applied file, makes it current and refuses to close. When all
// rows are paired, or there are none, the question decides: Yes keeps Accepted, No closes with
// kCorrectTestNo, and any other answer keeps the dialog open.
bool TestMaterialFixDialog::MayCloseWithOK(int& result) {
  for (int i = 0; i < missingNamesList->count(); ++i) {
    if (!CorrectLineMaterial(missingNamesList->ItemText(i)).empty()) continue;
    ShowMessage(MsgKind::Warning,
                "［" + MissingNamesCaptionHead().toStdString() + "］に，［" +
                    candidatesCaption->text().toStdString() + "］を適用していない項目があります。",
                MsgButtons::Ok, Beep::Information);
    missingNamesList->setCurrentRow(i);
    return false;
  }
  switch (AskYesNoCancel("テストに記述されている素材ファイル名を修正します。いいですか。")) {
    case MsgResult::Yes:
      result = QDialog::Accepted;
      return true;
    case MsgResult::No:
      result = kCorrectTestNo;
      return true;
    default:
      return false;
  }
}

// QDialog's accept() and reject() also end here, so the check cannot be bypassed by another way of
// accepting. A refused OK returns before modalResult_ is touched, which therefore stays -1; other
// results skip the check.
void TestMaterialFixDialog::done(int result) {
  if (result == QDialog::Accepted && !MayCloseWithOK(result)) return;
  modalResult_ = result;
  QDialog::done(result);
}

// Shared by the event filter and keyPressEvent; true means the key is used up. The keys click the
// buttons, so they take the same path as the mouse.
bool TestMaterialFixDialog::HandleKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      btCancel->click();
      return true;
    case Qt::Key_F1:
      if (showHelp) showHelp();
      return true;
    case Qt::Key_F4:
      // Left to the system, so that Alt+F4 closes the window and does not act as OK.
      if (event->modifiers() & Qt::AltModifier) return false;
      btOK->click();
      return true;
    default:
      return false;
  }
}

void TestMaterialFixDialog::keyPressEvent(QKeyEvent* event) {
  if (!HandleKey(event)) QDialog::keyPressEvent(event);
}

void TestMaterialFixDialog::keyReleaseEvent(QKeyEvent* event) {
  if (mainKeyUp) mainKeyUp(event);
  QDialog::keyReleaseEvent(event);
}

// Sees key presses before the child widgets do, so a list or an edit box cannot consume Escape, F1
// or F4 first.
bool TestMaterialFixDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter in the search box searches when it holds a text.
    if (watched == edSearch && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      // Trimming only decides whether to search; btSearchClick uses the text as typed, with its
      // blanks. Enter is consumed even for a blank box.
      if (!edSearch->text().trimmed().isEmpty()) btSearch->click();
      return true;
    }
    if (HandleKey(key)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pm
