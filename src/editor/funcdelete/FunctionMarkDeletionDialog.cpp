/*
 * Builds the settings form and moves its state between check boxes, a flag array and a list of
 * named text lines. BuildPage creates the boxes from the DeleteRows table and records each one
 * twice: by name in boxes_, for the rules and page buttons, and by flag index in flagOf_, for
 * GetDeleteFlags and SetDeleteFlags. Each change of a box passes through Toggled, which keeps
 * dependent boxes consistent unless loading_ is set. Start comes first and binds the caller's
 * flags through current_; Edit then shows and stores them, and End writes them with the list.
 */
#include "editor/funcdelete/FunctionMarkDeletionDialog.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"

namespace pm {

namespace {

// The rows whose ★ box must stay set while their ☆ box is set.
const std::pair<const char*, const char*> kMarkWithBracket[] = {
    {"cb010", "cb012"}, {"cb020", "cb022"}, {"cb030", "cb032"}, {"cb040", "cb042"}, {"cb060", "cb062"}};
// The rows whose ★ box and option box exclude each other.
const std::pair<const char*, const char*> kMarkOrOption[] = {
    {"cb070", "cb071"}, {"cb090", "cb091"}, {"cb150", "cb151"}, {"cb100", "cb101"},
    {"cb110", "cb111"}, {"cb120", "cb121"}, {"cb130", "cb131"}};

QLabel* Label(QWidget* parent, const QString& text, const QRect& at) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(at);
  return l;
}

}  // namespace

FunctionMarkDeletionDialog::FunctionMarkDeletionDialog(QWidget* owner) : KeyPreviewDialog(owner) {
  setObjectName(QStringLiteral("FormFuncDelete"));
  setWindowTitle(QStringLiteral("機能文字削除の設定"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(13);
  setFont(font);
  setToolTip(QStringLiteral(
      "編集メニュー［検索(S)］（または右クリックメニュー）の［機能文字を削除 (X)］は，このフォームでの設定に従って行われます。"));

  // The scope.
  Label(this, QStringLiteral("範囲選択していないときの削除範囲"), {12, 8, 300, 18});
  // Both radio buttons have the dialog as parent, so Qt makes them exclude each other, and
  // checking one is enough to clear the other.
  rbAtCaret = new QRadioButton(QStringLiteral("キャレット位置"), this);
  rbAtCaret->setObjectName(QStringLiteral("rb1"));
  rbAtCaret->setGeometry(24, 30, 130, 22);
  rbAtCaret->setToolTip(QStringLiteral(
      "範囲選択しないで［機能文字を削除 (X)］を実行したとき，キャレット位置にある機能文字だけを消去します。"));
  rbWholeText = new QRadioButton(QStringLiteral("本文全体"), this);
  rbWholeText->setObjectName(QStringLiteral("rb2"));
  rbWholeText->setGeometry(160, 30, 110, 22);
  rbWholeText->setToolTip(QStringLiteral(
      "範囲選択しないで［機能文字を削除 (X)］を実行したとき，消去する範囲を本文全体として，機能文字を消去します。"));
  cbIgnore = new QCheckBox(QStringLiteral("キャレット位置削除のときは，以下の設定を無視する"), this);
  cbIgnore->setObjectName(QStringLiteral("cbIgnore"));
  cbIgnore->setGeometry(290, 30, 400, 22);
  cbIgnore->setToolTip(QStringLiteral(
      "キャレット位置削除を，このフォームでの設定を無視して，初期設定（ぺるもらインストール時の設定）で行います。"));

  Label(this, QStringLiteral("削除する機能文字"), {12, 66, 200, 18});
  pcMarkPages = new QTabWidget(this);
  pcMarkPages->setObjectName(QStringLiteral("pc1"));
  pcMarkPages->setGeometry(12, 86, 500, 440);
  for (int page = 1; page <= 2; ++page) {
    // Made without a parent because addTab hands the sheet to the tab widget, which then owns it
    // and its boxes. Pages count from 1 here and in the row table, while currentIndex() in the
    // button handlers counts from 0.
    auto* sheet = new QWidget;
    sheet->setObjectName(page == 1 ? QStringLiteral("TabSheet1") : QStringLiteral("TabSheet2"));
    BuildPage(sheet, page);
    pcMarkPages->addTab(sheet, page == 1 ? QStringLiteral(" その１ ") : QStringLiteral(" その２ "));
  }

  // The page-wide buttons, the named settings and the note.
  Label(this, QStringLiteral("★"), {532, 90, 20, 26});
  btSelectAllMarks =
      DialogButton(this, "btSelectAll2", "すべて選択", {556, 88, 100, 26},
                   "表示しているページについて，すべての項目の機能文字の「消去」（★側）を選択します。");
  btClearAllMarks =
      DialogButton(this, "btCancelAll2", "すべて解除", {662, 88, 100, 26},
                   "表示しているページについて，すべての項目の機能文字の「消去」（★側）を未選択にします。");
  Label(this, QStringLiteral("☆"), {532, 122, 20, 26});
  btSelectAllBrackets =
      DialogButton(this, "btSelectAll", "すべて選択", {556, 120, 100, 26},
                   "表示しているページについて，すべての項目の解答カッコの「消去」（☆側）を選択します。");
  btClearAllBrackets =
      DialogButton(this, "btCancelAll", "すべて解除", {662, 120, 100, 26},
                   "表示しているページについて，すべての項目の解答カッコの「消去」（☆側）を未選択にします。");
  btBackToCurrent = DialogButton(this, "btDelNow", "現在の設定に戻す", {532, 160, 230, 26},
                                 "このフォームの設定を，現在の設定に戻します。");
  btBackToFactory =
      DialogButton(this, "btDelInit", "初期設定に戻す", {532, 190, 230, 26},
                   "このフォームの設定を，初期設定（ぺるもらインストール時の設定）に戻します。");
  Label(this, QStringLiteral("設定リスト"), {532, 226, 200, 18});
  lboxAdd = new QListWidget(this);
  lboxAdd->setObjectName(QStringLiteral("lboxAdd"));
  lboxAdd->setGeometry(532, 246, 230, 150);
  lboxAdd->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  lboxAdd->setToolTip(QStringLiteral(
      "設定内容を保存したリストです。項目をクリックすると，現在の設定内容に反映されます。 ※設定名に続く数値は気にしないで下さい。"));
  btDelete = DialogButton(this, "btDelete", "削除", {682, 400, 80, 26}, "選択した項目を削除します。");
  auto* note = Label(this,
                     QStringLiteral("新しい項目を追加するときは，\n下に新しい項目の名前を入力\n"
                                    "して，ボタンをクリックして下さい。"),
                     {532, 430, 240, 50});
  note->setObjectName(QStringLiteral("lbNote"));
  edAdd = new QLineEdit(this);
  edAdd->setObjectName(QStringLiteral("edAdd"));
  edAdd->setGeometry(532, 482, 230, 24);
  btAdd = DialogButton(this, "btAdd", "リスト更新・追加", {532, 510, 230, 26},
                       "現在の設定内容を，上の枠に指定された名前で保存します。");
  btOK = DialogButton(
      this, "btOK", "OK", {556, 548, 100, 32},
      "設定を確定して，このフォームを閉じます。 ※現在の設定内容は，ぺるもらの次回起動時に再現されます。　【ｷｰﾎﾞｰﾄﾞ】<F4>");
  btCancel = DialogButton(this, "btCancel", "ｷｬﾝｾﾙ", {662, 548, 100, 32},
                          "設定を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");

  connect(btSelectAllMarks, &QPushButton::clicked, this, &FunctionMarkDeletionDialog::btSelectAllMarksClick);
  connect(btClearAllMarks, &QPushButton::clicked, this, &FunctionMarkDeletionDialog::btClearAllMarksClick);
  connect(btSelectAllBrackets, &QPushButton::clicked, this,
          &FunctionMarkDeletionDialog::btSelectAllBracketsClick);
  connect(btClearAllBrackets, &QPushButton::clicked, this,
          &FunctionMarkDeletionDialog::btClearAllBracketsClick);
  connect(btBackToCurrent, &QPushButton::clicked, this, &FunctionMarkDeletionDialog::btBackToCurrentClick);
  connect(btBackToFactory, &QPushButton::clicked, this, &FunctionMarkDeletionDialog::btBackToFactoryClick);
  connect(btAdd, &QPushButton::clicked, this, &FunctionMarkDeletionDialog::btAddClick);
  connect(btDelete, &QPushButton::clicked, this, &FunctionMarkDeletionDialog::btDeleteClick);
  // Bound to the click, not to a change of the current row, so the setCurrentRow calls in the code
  // do not bring up the question in lboxAddClick.
  connect(lboxAdd, &QListWidget::itemClicked, this, [this] { lboxAddClick(); });
  // The code given to done() comes back from exec() in Edit(), and only kModalOk makes it store
  // the boxes.
  connect(btOK, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(btCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });

  PreviewKeysOfChildren();
  // The design states are the factory settings.
  SetDeleteFlags(FactoryDeleteFlags());
  setFixedSize(780, 596);
}

// Creates a box and enters it in boxes_ under its object name, which must be unique: a second box
// of the same name would replace the first there, and Set and On would no longer reach it. The
// toggled signal also fires when code changes the state, so the rules in Toggled hold for the page
// buttons as well as for clicks.
QCheckBox* FunctionMarkDeletionDialog::MakeBox(QWidget* parent, const char* name, const QString& caption,
                                               const QRect& at) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromUtf8(name));
  box->setGeometry(at);
  boxes_.insert(box->objectName(), box);
  connect(box, &QCheckBox::toggled, this, [this, box](bool on) { Toggled(box, on); });
  return box;
}

// Lays out the table rows of one page, 28 pixels apart from y = 48, so the third row of a page
// stands at 48 + 2 * 28 = 104. Rows of the other page are skipped without using up a place. A null
// box name in a row means that the row has no box of that kind.
void FunctionMarkDeletionDialog::BuildPage(QWidget* page, int pageNumber) {
  auto* markHead = Label(page, QStringLiteral("機能文字を消去する〔★〕"), {140, 6, 160, 18});
  markHead->setStyleSheet(QStringLiteral("color: #a00000;"));
  auto* bracketHead = Label(page, QStringLiteral("解答カッコも消去する〔☆〕"), {300, 6, 190, 18});
  bracketHead->setAlignment(Qt::AlignRight);
  bracketHead->setStyleSheet(QStringLiteral("color: #0040a0;"));
  auto* bracketNote = Label(page, QStringLiteral("（左★側の機能文字を含む場合）"), {250, 24, 240, 18});
  bracketNote->setAlignment(Qt::AlignRight);
  int y = 48;
  for (const DeleteRow& row : DeleteRows()) {
    if (row.page != pageNumber) continue;
    auto* caption = Label(page, QString::fromUtf8(row.caption), {8, y, 130, 24});
    caption->setObjectName(QStringLiteral("lb") + QString::fromUtf8(row.caption));
    if (row.markBox)
      flagOf_.insert(MakeBox(page, row.markBox, QStringLiteral("消去"), {140, y, 64, 24}), row.markFlag);
    if (row.optionBox)
      flagOf_.insert(MakeBox(page, row.optionBox, QString::fromUtf8(row.optionCaption), {206, y, 160, 24}),
                     row.optionFlag);
    if (row.bracketBox) {
      // The plain brackets' one box stands in the ★ column.
      const bool plain = row.bracketFlag == dfBracketPlain;
      // This box spans x = 140 to 380 and so covers the places of the mark box and the option box;
      // a row using it has to leave both of those out.
      QCheckBox* box = plain ? MakeBox(page, row.bracketBox, QStringLiteral("機能文字を含まないとき消去"),
                                       {140, y, 240, 24})
                             : MakeBox(page, row.bracketBox, QStringLiteral("消去"), {420, y, 64, 24});
      flagOf_.insert(box, row.bracketFlag);
    }
    y += 28;
  }
}

// A name that is not in boxes_ is ignored, so a misspelt name in one of the lists below has no
// effect and gives no message. A real change of state calls Toggled again before this returns.
void FunctionMarkDeletionDialog::Set(const char* name, bool on) {
  if (QCheckBox* box = boxes_.value(QString::fromUtf8(name))) box->setChecked(on);
}

// An unknown name counts as not checked.
bool FunctionMarkDeletionDialog::On(const char* name) const {
  const QCheckBox* box = boxes_.value(QString::fromUtf8(name));
  return box && box->isChecked();
}

// Applies the rules between boxes after `box` has taken its new state `on`. Corrections go through
// Set and therefore re-enter this method; this ends because a box already in the wanted state
// sends no signal.
void FunctionMarkDeletionDialog::Toggled(QCheckBox* box, bool on) {
  // While SetDeleteFlags fills the boxes one by one, the states in between may break a rule, and
  // correcting them would overwrite flags just loaded.
  if (loading_) return;
  const QByteArray name = box->objectName().toUtf8();
  for (const auto& [mark, bracket] : kMarkWithBracket) {
    // Choosing the ☆ side pulls its ★ box along, for example cb012 sets cb010.
    if (name == bracket && on) Set(mark, true);
    if (name == mark && !on && On(bracket)) {
      // The ★ box was just cleared while its ☆ box is set, so it is put back. The notice depends
      // on BulkClearState: 0 is a single click and reports at once, 1 is a running page-wide clear
      // and only becomes 2, so that the user sees one notice at the end instead of one per box.
      Set(mark, true);
      if (BulkClearState == 1) {
        BulkClearState = 2;
      } else if (BulkClearState == 0) {
        ShowNotice("ここを未選択にするには，解答カッコの「消去」（☆側）も未選択でなければなりません。");
      }
    }
  }
  // The alternatives: with the ☆ box exactly one of 消去 and (　)に入れて残す,
  // without it at most one.
  if (name == "cb000" || name == "cb001") {
    const char* other = name == "cb000" ? "cb001" : "cb000";
    // With cb002 set, the two boxes are mirrored: clearing cb000 sets cb001 and the other way
    // round. Without it, only setting one clears the other, so both may be off.
    if (On("cb002"))
      Set(other, !on);
    else if (on)
      Set(other, false);
  }
  // Setting cb002 while neither alternative is chosen picks cb001, which establishes the "exactly
  // one" state that the branch above then keeps.
  if (name == "cb002" && on && !On("cb000") && !On("cb001")) Set("cb001", true);
  for (const auto& [mark, option] : kMarkOrOption) {
    // Only setting a box clears its partner; clearing one leaves the partner alone, so both may be
    // off.
    if (on && name == mark) Set(option, false);
    if (on && name == option) Set(mark, false);
  }
}

void FunctionMarkDeletionDialog::GetDeleteFlags(FunctionMarkEraseFlags& flags) const {
  // Flags that have no box on the form would otherwise keep whatever the caller's array held
  // before.
  flags.fill(false);
  for (auto it = flagOf_.begin(); it != flagOf_.end(); ++it)
    flags[static_cast<std::size_t>(it.value())] = it.key()->isChecked();
  flags[dfWholeText] = rbWholeText->isChecked();
  flags[dfIgnoreAtCaret] = cbIgnore->isChecked();
}

// Shows the flags exactly as given, with the rules of Toggled switched off, so a combination that
// a click could not produce is displayed unchanged. The order of flagOf_ is that of a hash and
// therefore arbitrary, which does not matter as long as no rule runs.
void FunctionMarkDeletionDialog::SetDeleteFlags(const FunctionMarkEraseFlags& flags) {
  loading_ = true;
  for (auto it = flagOf_.begin(); it != flagOf_.end(); ++it)
    it.key()->setChecked(flags[static_cast<std::size_t>(it.value())]);
  (flags[dfWholeText] ? rbWholeText : rbAtCaret)->setChecked(true);
  cbIgnore->setChecked(flags[dfIgnoreAtCaret]);
  loading_ = false;
}

// An index outside the list leaves `flags` untouched, so the caller has to initialise it.
void FunctionMarkDeletionDialog::LoadListFlags(int index, FunctionMarkEraseFlags& flags) const {
  if (index < 0 || index >= lboxAdd->count()) return;
  DecodeDeleteSettings(lboxAdd->item(index)->text().toStdString(), flags);
}

// Gives all rows the same width, so the horizontal scroll range covers the longest line: a widest
// text of 300 pixels makes each row 320 wide. Has to be called again after a line is added or
// changed.
void FunctionMarkDeletionDialog::FitListScrollWidth(QListWidget* list) {
  const QFontMetrics metrics(list->font());
  int widest = 0;
  for (int i = 0; i < list->count(); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(list->item(i)->text()));
  // The scroll extent: the widest line and 20 pixels.
  for (int i = 0; i < list->count(); ++i)
    list->item(i)->setSizeHint(QSize(widest + 20, metrics.height() + 4));
}

// Puts the title of the visible tab into the question. trimmed() drops the blanks that pad the tab
// title, and `rest` has to begin with the closing 」 that matches the 「 added here.
bool FunctionMarkDeletionDialog::AskForPage(const char* rest) {
  return AskYesNo("「" + pcMarkPages->tabText(pcMarkPages->currentIndex()).trimmed().toStdString() + rest);
}

// Selects the ★ side of the visible page. Rows with two alternatives keep a choice already made;
// where neither is set, `either` sets the second box, so with cb090 and cb091 both off cb091 is
// set, and with cb090 on nothing changes.
void FunctionMarkDeletionDialog::btSelectAllMarksClick() {
  if (!AskForPage("」のすべての項目の★側を選択します。いいですか。")) return;
  auto either = [this](const char* mark, const char* keep) {
    if (!On(mark) && !On(keep)) Set(keep, true);
  };
  if (pcMarkPages->currentIndex() == 0) {
    Set("cb200", true);
    either("cb000", "cb001");
    for (const char* name : {"cb010", "cb020", "cb030", "cb040", "cb060", "cb050"}) Set(name, true);
    either("cb090", "cb091");
    either("cb150", "cb151");
    Set("cb300", true);
    Set("cb310", true);
  } else {
    either("cb070", "cb071");
    Set("cb160", true);
    for (const auto& [mark, keep] : {std::pair{"cb100", "cb101"}, std::pair{"cb110", "cb111"},
                                     std::pair{"cb120", "cb121"}, std::pair{"cb130", "cb131"}})
      either(mark, keep);
    for (const char* name : {"cb080", "cb170", "cb180", "cb140", "cb400", "cb410", "cb420"}) Set(name, true);
  }
}

// Clears the ★ column of the visible page, option boxes included. A box whose ☆ partner is set is
// put back by Toggled: with cb012 on, cb010 stays on.
void FunctionMarkDeletionDialog::btClearAllMarksClick() {
  if (!AskForPage("」のすべての項目の★側を未選択にします。いいですか。")) return;
  static const char* const page1[] = {"cb200", "cb000", "cb001", "cb010", "cb020", "cb030", "cb040", "cb060",
                                      "cb050", "cb090", "cb091", "cb150", "cb151", "cb300", "cb310"};
  static const char* const page2[] = {"cb070", "cb071", "cb160", "cb100", "cb101", "cb110",
                                      "cb111", "cb120", "cb121", "cb130", "cb131", "cb080",
                                      "cb170", "cb180", "cb140", "cb400", "cb410", "cb420"};
  // Has to be set before the first Set call, or each refused box would bring up its own notice.
  BulkClearState = 1;
  if (pcMarkPages->currentIndex() == 0) {
    for (const char* name : page1) Set(name, false);
  } else {
    for (const char* name : page2) Set(name, false);
  }
  if (BulkClearState == 2) {
    ShowNotice(
        "未選択にできなかった項目があります。\r\n\r\n必答，順不同，ヒント，並べ替え，選択問題 の「消去」を未選択にするには，\r\n解答カッコの「消去」（☆側）も未選択でなければなりません。");
  }
  // Back to 0, or later single clicks on a refused box would be put back without a notice.
  BulkClearState = 0;
}

// Selects the ☆ side of the visible page. On the first page this can also change the ★ side
// through Toggled: cb012 brings cb010 with it, and cb002 brings cb001 when neither alternative is
// set.
void FunctionMarkDeletionDialog::btSelectAllBracketsClick() {
  if (!AskForPage("」のすべての項目の☆側を選択します。いいですか。")) return;
  if (pcMarkPages->currentIndex() == 0) {
    for (const char* name : {"cb002", "cb012", "cb022", "cb032", "cb042", "cb062", "cb092", "cb152"})
      Set(name, true);
  } else {
    // No rule in Toggled names these boxes, so on the second page nothing but the ☆ side changes.
    for (const char* name : {"cb072", "cb102", "cb112", "cb122", "cb132", "cb082", "cb172", "cb182", "cb142"})
      Set(name, true);
  }
}

// Clears only the ☆ side and leaves the ★ boxes as they are. Afterwards the ★ boxes tied to a ☆
// box in kMarkWithBracket can be cleared too.
void FunctionMarkDeletionDialog::btClearAllBracketsClick() {
  if (!AskForPage("」のすべての項目の☆側を未選択にします。いいですか。")) return;
  if (pcMarkPages->currentIndex() == 0) {
    for (const char* name : {"cb002", "cb012", "cb022", "cb032", "cb042", "cb062", "cb092", "cb152"})
      Set(name, false);
  } else {
    for (const char* name : {"cb072", "cb102", "cb112", "cb122", "cb132", "cb082", "cb172", "cb182", "cb142"})
      Set(name, false);
  }
}

void FunctionMarkDeletionDialog::btBackToCurrentClick() {
  if (!AskYesNo("現在の設定に戻します。いいですか。")) return;
  // The flags behind current_ do not change until OK, so this brings back the state in which
  // Edit() opened the form. Before Start() has run, fallback_ takes their place.
  SetDeleteFlags(current_ ? *current_ : fallback_);
  // The boxes no longer come from a list entry, so none stays marked as current.
  lboxAdd->setCurrentRow(-1);
}

void FunctionMarkDeletionDialog::btBackToFactoryClick() {
  if (!AskYesNo("初期設定に戻します。いいですか。")) return;
  FunctionMarkEraseFlags factory{};
  DecodeDeleteSettings(FactoryDeleteSettings(), factory);
  SetDeleteFlags(factory);
  lboxAdd->setCurrentRow(-1);
}

// Saves the boxes as shown, not the flags behind current_, as one line "name,settings". The
// trimmed name is the key: a line with the same name is overwritten in its place, otherwise a new
// one goes to the end and becomes current. Answering no leaves the list unchanged.
void FunctionMarkDeletionDialog::btAddClick() {
  const QString name = edAdd->text().trimmed();
  edAdd->setText(name);
  if (name.isEmpty()) {
    ShowNotice("追加する項目の名前を入力して下さい。");
    return;
  }
  // A comma would end the name early and leave a line whose numbers cannot
  // be read.
  if (name.contains(u',')) {
    ShowNotice("設定名に \",\" は使用できません。");
    return;
  }
  FunctionMarkEraseFlags flags{};
  GetDeleteFlags(flags);
  const QString line = name + u',' + QString::fromStdString(EncodeDeleteSettings(flags));
  int found = -1;
  // Compares only the part before the first comma and stops at the first match.
  for (int i = 0; i < lboxAdd->count() && found < 0; ++i)
    if (lboxAdd->item(i)->text().section(u',', 0, 0) == name) found = i;
  if (found < 0) {
    if (!AskYesNo("現在の設定内容を設定リストに追加します。いいですか。")) return;
    lboxAdd->addItem(line);
    lboxAdd->setCurrentRow(lboxAdd->count() - 1);
  } else {
    if (!AskYesNo("選択している項目を更新します。いいですか。")) return;
    lboxAdd->item(found)->setText(line);
  }
  FitListScrollWidth(lboxAdd);
}

void FunctionMarkDeletionDialog::btDeleteClick() {
  const int row = lboxAdd->currentRow();
  if (row < 0 || !AskYesNo("項目を削除します。いいですか。")) return;
  // takeItem removes the row from the widget and passes ownership to the caller, so the item has
  // to be deleted here.
  delete lboxAdd->takeItem(row);
}

// Loads the clicked entry into the boxes after a question; on no, the boxes keep their state
// although the row is now current. The name goes into edAdd so that btAdd afterwards updates this
// same entry.
void FunctionMarkDeletionDialog::lboxAddClick() {
  const int row = lboxAdd->currentRow();
  if (row < 0 || !AskYesNo("現在の設定内容を変更します。いいですか。")) return;
  FunctionMarkEraseFlags flags{};
  LoadListFlags(row, flags);
  SetDeleteFlags(flags);
  edAdd->setText(lboxAdd->item(row)->text().section(u',', 0, 0));
}

std::vector<std::string> FunctionMarkDeletionDialog::ListLines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < lboxAdd->count(); ++i) lines.push_back(lboxAdd->item(i)->text().toStdString());
  return lines;
}

// Keeps the address of `current`, so the caller's flags must outlive the last use of the dialog,
// End() included.
void FunctionMarkDeletionDialog::Start(const std::string& filePath, FunctionMarkEraseFlags& current) {
  current_ = &current;
  BulkClearState = 0;
  lboxAdd->clear();
  if (file_.Load(filePath, current)) {
    for (const std::string& line : file_.list) lboxAdd->addItem(QString::fromStdString(line));
    SetDeleteFlags(current);
    lboxAdd->setCurrentRow(file_.selected);
    FitListScrollWidth(lboxAdd);
  } else {
    // Nothing was loaded, so the boxes supply the flags. They still hold the factory state from
    // the constructor, provided that Start() runs before any Edit().
    GetDeleteFlags(current);
  }
}

// Refills the boxes first, which discards what a cancelled session left in them. Cancel leaves the
// flags alone, but entries added to or deleted from the list stay that way.
int FunctionMarkDeletionDialog::Edit() {
  FunctionMarkEraseFlags& current = current_ ? *current_ : fallback_;
  SetDeleteFlags(current);
  const int result = exec();
  if (result == kModalOk) GetDeleteFlags(current);
  return result;
}

// Saves the stored flags, not the boxes, so changes that were cancelled do not reach the file.
bool FunctionMarkDeletionDialog::End() {
  file_.list = ListLines();
  // A list widget can have a current row that is not selected; that counts as no selection and is
  // saved as -1, which makes setCurrentRow in Start() select nothing.
  file_.selected =
      lboxAdd->currentItem() && lboxAdd->currentItem()->isSelected() ? lboxAdd->currentRow() : -1;
  return file_.SaveAtEnd(current_ ? *current_ : fallback_);
}

bool FunctionMarkDeletionDialog::FormKey(QKeyEvent* event, QObject*) {
  switch (event->key()) {
    case Qt::Key_Escape:
      done(kModalCancel);
      return true;
    case Qt::Key_F4:
      // Alt+F4 is left to its usual handling as a window close; without this test it would act as
      // OK.
      if (event->modifiers() & Qt::AltModifier) return false;
      done(kModalOk);
      return true;
    case Qt::Key_F1:
      if (ShowHelp) ShowHelp();
      return true;
    default:
      return false;
  }
}

}  // namespace pm
