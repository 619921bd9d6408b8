/*
 * Lets a pupil pick a player with a password, register a new one, or change a stored registration.
 * The registry supplies the player lines; the filters reduce them to UserLines, which runs row for
 * row beside the visible list and turns a selected row back into a player code. Both registration
 * tabs share one panel, so the current tab index decides what the fields and the button mean. The
 * window can be shown repeatedly: showEvent resets the page and restores the saved filters, and
 * done ends each showing with a result. In chooser mode it only reports the picked player and
 * leaves the running-player list alone.
 */
#include "players/PlayerWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>
#include <algorithm>

#include "foundation/controls/SmallControls.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/HelpContext.h"
#include "foundation/text/QtText.h"
#include "players/PlayerCodes.h"
#include "players/PlayerRegistration.h"
#include "players/Prefectures.h"
#include "players/RegistrationDates.h"

namespace pm {
namespace {

std::string S(const QString& s) { return s.toStdString(); }

// Given to RemoveRunningPlayer when a player is swapped or leaves during a session; the destructor
// passes no message.
const char* const kLeaveFailed = "退出できません。";

// The parent owns the widget, so nothing here deletes it. Object names are not unique in the
// window: "Label1" exists both on the chooser side and on the registration panel, so a lookup by
// name needs the right parent.
template <typename T>
T* Make(QWidget* parent, const char* name) {
  auto* w = new T(parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w = -1) {
  auto* label = Make<QLabel>(parent, name);
  label->setText(text);
  label->move(x, y);
  // Labels whose text is set later, such as the two instruction lines, pass a width. Sized to
  // their empty starting text they would have no room for it.
  if (w > 0)
    label->resize(w, 18);
  else
    label->adjustSize();
  return label;
}

// The selection returns to item 0. Callers that want another item must set it afterwards.
void SetItems(QComboBox* box, const std::vector<std::string>& items) {
  box->clear();
  for (const auto& item : items) box->addItem(Q(item));
  box->setCurrentIndex(0);
}

}  // namespace

// registry_ is built from the member settingsFolder_, and members are initialised in the order the
// class declares them, so settingsFolder_ must be declared before registry_.
PlayerWindow::PlayerWindow(const std::string& programFolder, PlayerWindowHost host, QWidget* parent)
    : QDialog(parent),
      host_(std::move(host)),
      programFolder_(programFolder),
      settingsFolder_(programFolder + "/設定"),
      classListPath_(programFolder + "/設定/" + kClassNameListFile),
      registry_(settingsFolder_) {
  setObjectName(QStringLiteral("Form4"));
  setWindowTitle(QStringLiteral("プレイヤー選択"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  ReseedPlayerRandom();
  BuildControls();
  setFixedSize(744, 624);
  registry_.OnDuplicateName = [this] { newNameEdit->setFocus(); };

  // The class-name list is read once for the school list and the default tables.
  bool listExists = false;
  const std::vector<std::string> listLines = ReadClassList(listExists);
  LoadSchoolList(listLines);
  FillYearCombos();
  classTables_ = LoadClassNames(listLines, listExists, {});
  SetItems(classFilterCombo, ClassComboItems(classTables_, 0, false));
  SetHints();
  ClearUser(ChosenUser);
  BuildBirthdayList();
  if (host_.serverFlag) registry_.DeleteRunningPlayers();
  // This reaches only widgets that exist by now, so it must follow BuildControls. A control
  // created later would not pass its keys through eventFilter.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  playerList->viewport()->installEventFilter(this);
  // Must come last: it ends in TabChanged(0), which clears the page and refills the class combo,
  // and so needs the filled combos and classTables_.
  EnableRegistration(true);
}

// With serverFlag set the whole running list is deleted, as at construction. Otherwise only this
// window's own player is taken out, and nothing happens when none was chosen.
PlayerWindow::~PlayerWindow() {
  if (host_.serverFlag)
    registry_.DeleteRunningPlayers();
  else if (!ChosenUser.PlayerCode.empty())
    registry_.RemoveRunningPlayer(ChosenUser.PlayerCode);
}

// This text is also the key by which rows are found again after a rebuild, a registration or a
// change. Anything that compares with a row's text must build it here, or the selection is lost.
std::string PlayerWindow::ListText(const User& user) {
  return MakeClassLabel(user.Year, user.ClassNumber) + " " + user.Name;
}

// ConnectControls comes last because it dereferences controls from both sides.
void PlayerWindow::BuildControls() {
  BuildChooserSide();
  BuildRegistrationPage();
  ConnectControls();
}

// The filters, the player list, the password and the buttons on the left.
void PlayerWindow::BuildChooserSide() {
  MakeLabel(this, "Label5", QStringLiteral("学年"), 16, 12);
  yearFilterCombo = Make<KeyComboBox>(this, "cobSelectGakunen");
  yearFilterCombo->setGeometry(16, 30, 96, 24);
  MakeLabel(this, "Label6", QStringLiteral("組"), 118, 12);
  classFilterCombo = Make<KeyComboBox>(this, "cobSelectKumi");
  classFilterCombo->setGeometry(118, 30, 96, 24);
  MakeLabel(this, "Label8", QStringLiteral("読み"), 220, 12);
  readingRowFilterCombo = Make<KeyComboBox>(this, "cobSelectYomi");
  readingRowFilterCombo->setGeometry(220, 30, 80, 24);
  // The item index is compared directly with a player's ReadingRow, so the order of the names must
  // not change. Index 0 means no restriction.
  for (const char* r : ReadingRowNames) readingRowFilterCombo->addItem(QString::fromUtf8(r));

  MakeLabel(this, "Label1", QStringLiteral("プレイヤー一覧"), 16, 60);
  playerList = Make<QListWidget>(this, "lboxPlayer");
  playerList->setGeometry(16, 78, 284, 392);

  passwordCaption = MakeLabel(this, "Label9", QStringLiteral("パスワード"), 16, 480);
  passwordEdit = Make<QLineEdit>(this, "edPassWord");
  passwordEdit->setGeometry(16, 498, 200, 24);
  // The same limit as newPasswordEdit; a smaller one here would make a longer registered password
  // impossible to enter.
  passwordEdit->setMaxLength(12);
  passwordEdit->setEchoMode(QLineEdit::Password);
  showPasswordCheck = Make<QCheckBox>(this, "cbPWChar");
  showPasswordCheck->setText(QStringLiteral("表示"));
  showPasswordCheck->setGeometry(224, 498, 76, 24);

  btOK = Make<QPushButton>(this, "btOK");
  btOK->setText(QStringLiteral("OK"));
  btOK->setGeometry(16, 540, 90, 30);
  btCancel = Make<QPushButton>(this, "btCancel");
  btCancel->setText(QStringLiteral("ｷｬﾝｾﾙ"));
  btCancel->setGeometry(112, 540, 90, 30);
  leaveButton = Make<QPushButton>(this, "btPlayerExit");
  leaveButton->setText(QStringLiteral("退出"));
  leaveButton->setGeometry(208, 540, 92, 30);
  deleteButton = Make<QPushButton>(this, "btPlayerDelete");
  deleteButton->setText(QStringLiteral("プレイヤーの削除"));
  deleteButton->setGeometry(16, 580, 150, 28);
}

// The registration page on the right, under its two tabs.
void PlayerWindow::BuildRegistrationPage() {
  // A bare tab bar without pages: index 0 is selecting and registering, index 1 is changing. The
  // panel below is a separate widget, so it can be disabled while the tabs stay usable.
  registrationTabs = Make<QTabBar>(this, "tcTouroku");
  registrationTabs->addTab(QStringLiteral(" プレイヤーの選択 "));
  registrationTabs->addTab(QStringLiteral(" 登録情報の変更 "));
  registrationTabs->setShape(QTabBar::RoundedNorth);
  registrationTabs->setGeometry(316, 8, 412, 28);
  registrationPanel = Make<QWidget>(this, "pnTouroku");
  registrationPanel->setGeometry(316, 36, 412, 576);
  registrationPanel->setAutoFillBackground(true);

  QWidget* p = registrationPanel;
  registrationTitle = MakeLabel(p, "lbTouroku1", QStringLiteral("新しいプレイヤーの登録"), 12, 8, 380);
  QFont title = registrationTitle->font();
  title.setBold(true);
  title.setPointSize(title.pointSize() + 2);
  registrationTitle->setFont(title);
  registrationTitle->resize(380, 24);
  instructionsFirstLine = MakeLabel(p, "lbTouroku2", {}, 12, 36, 390);
  instructionsSecondLine = MakeLabel(p, "lbTouroku3", {}, 12, 54, 390);

  MakeLabel(p, "Label7", QStringLiteral("●名前＆読み"), 12, 84);
  newNameEdit = Make<QLineEdit>(p, "edNewName");
  newNameEdit->setGeometry(12, 102, 200, 24);
  // The limit counts Shift-JIS bytes, which gives 20 half-width or 10 full-width characters.
  // setMaxLength counts characters and would accept 20 full-width ones.
  LimitSjisBytes(newNameEdit, 20);
  newReadingRowCombo = Make<KeyComboBox>(p, "cobNewYomi");
  newReadingRowCombo->setGeometry(220, 102, 80, 24);
  MakeLabel(p, "lbPlayerName", QStringLiteral("名前…左の枠に，半角で20文字（全角で10文字）以内で入力。"), 12,
            128, 396);
  MakeLabel(p, "Label10", QStringLiteral("読み…右の枠で，名前の最初の50音行を選択。"), 12, 146, 396);

  newPasswordCaption = MakeLabel(p, "lbCapPW", QStringLiteral("○パスワード"), 12, 174, 120);
  newPasswordEdit = Make<QLineEdit>(p, "edNewPassWord");
  newPasswordEdit->setGeometry(12, 192, 200, 24);
  newPasswordEdit->setMaxLength(12);
  showNewPasswordCheck = Make<QCheckBox>(p, "cbNewPWChar");
  showNewPasswordCheck->setText(QStringLiteral("表示"));
  showNewPasswordCheck->setGeometry(220, 192, 70, 24);
  MakeLabel(p, "lbPassWord", QStringLiteral("半角で12文字以内。（全角不可）"), 12, 218, 300);

  MakeLabel(p, "Label1", QStringLiteral("●学年"), 12, 246);
  newYearCombo = Make<KeyComboBox>(p, "cobNewGakunen");
  newYearCombo->setGeometry(12, 264, 110, 24);
  MakeLabel(p, "Label2", QStringLiteral("学年を選択。"), 130, 268);

  MakeLabel(p, "Label14", QStringLiteral("●組"), 12, 294);
  newClassCombo = Make<KeyComboBox>(p, "cobNewKumi");
  newClassCombo->setGeometry(12, 312, 180, 24);
  MakeLabel(p, "Label15", QStringLiteral("クラスを選択。"), 200, 316);

  schoolCaption = MakeLabel(p, "Label3", QStringLiteral("○学校名"), 12, 342);
  newSchoolCombo = Make<KeyComboBox>(p, "cobNewSchName");
  newSchoolCombo->setGeometry(12, 360, 180, 24);
  schoolNote = MakeLabel(p, "Label4", QStringLiteral("学校名を選択。"), 200, 364);

  MakeLabel(p, "Label11", QStringLiteral("●住所"), 12, 390);
  newPrefectureCombo = Make<KeyComboBox>(p, "cobNewKen");
  // Editable so that a number outside the list can be typed. NoInsert keeps Enter from adding that
  // text as an item, which would then be found by findText and be taken for a listed prefecture.
  newPrefectureCombo->setEditable(true);
  newPrefectureCombo->setInsertPolicy(QComboBox::NoInsert);
  newPrefectureCombo->setGeometry(12, 408, 130, 24);
  // The blank first item makes each later item's index equal the stored Prefecture number and
  // leaves 0 for no choice.
  newPrefectureCombo->addItem(QString());
  for (const char* pref : PrefectureNames) newPrefectureCombo->addItem(QString::fromUtf8(pref));
  MakeLabel(p, "Label12", QStringLiteral("都道府県を選択。"), 150, 412);

  MakeLabel(p, "lbNewBirth", QStringLiteral("○誕生日"), 12, 438);
  newBirthdayEdit = Make<QLineEdit>(p, "edNewBirth");
  newBirthdayEdit->setGeometry(12, 456, 130, 24);
  newBirthdayEdit->setMaxLength(10);
  MakeLabel(p, "Label18", QStringLiteral("年月日を\"xxxx/yy/zz\" で入力。"), 150, 452, 250);
  MakeLabel(p, "Label19", QStringLiteral("例）\"2010/5/10\", \"H22/10/5\""), 150, 470, 250);

  registrationHelpText = Make<RichEditMargin>(p, "RichEditMargin1");
  registrationHelpText->setGeometry(12, 492, 388, 44);
  registrationHelpText->setPlainText(QStringLiteral(
      "インターネット上でも公開されるので，実名ではなく，\nニックネームのような名前を登録して下さい。"));
  QPalette yellow = registrationHelpText->palette();
  yellow.setColor(QPalette::Base, QColor(255, 255, 192));
  registrationHelpText->setPalette(yellow);

  registerButton = Make<QPushButton>(p, "bbTouroku");
  registerButton->setText(QStringLiteral("登 録"));
  registerButton->setGeometry(290, 540, 110, 30);
  QPalette red = registerButton->palette();
  red.setColor(QPalette::ButtonText, QColor(170, 0, 0));
  registerButton->setPalette(red);
}

// The combos are connected through activated, which fires only when the user chooses an item. Code
// that fills or sets them, as showEvent and FillChangePage do, therefore starts no rebuild; with
// currentIndexChanged each such step would.
void PlayerWindow::ConnectControls() {
  auto rebuild = [this] { RebuildPlayerList(true); };
  connect(yearFilterCombo, &QComboBox::activated, this, [this](int year) {
    // The class items depend on the year, and refilling them puts the class filter back to 0. This
    // has to precede the rebuild, or the class index of the previous year would still filter the
    // list.
    SetItems(classFilterCombo, ClassComboItems(classTables_, year, false));
    RebuildPlayerList(true);
  });
  connect(classFilterCombo, &QComboBox::activated, this, rebuild);
  connect(readingRowFilterCombo, &QComboBox::activated, this, rebuild);
  connect(playerList, &QListWidget::itemClicked, this, [this] {
    // A password typed for one player must not carry over to the next. On the change tab in
    // teacher edit mode, the click also loads the clicked player into the page, since no tab
    // change happens to do it.
    passwordEdit->clear();
    if (registrationTabs->currentIndex() == 1 && host_.teacherEditMode && host_.teacherEditMode()) {
      User user;
      user.PlayerCode = SelectedCode();
      if (registry_.FindUser(user) >= 0) FillChangePage(user);
    }
  });
  connect(playerList, &QListWidget::itemDoubleClicked, this, [this] { OkClicked(); });
  connect(showPasswordCheck, &QCheckBox::toggled, this,
          [this](bool on) { passwordEdit->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
  connect(showNewPasswordCheck, &QCheckBox::toggled, this,
          [this](bool on) { newPasswordEdit->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
  // Passwords are masked until the pupil asks to see them.
  showNewPasswordCheck->setChecked(false);
  newPasswordEdit->setEchoMode(QLineEdit::Password);
  connect(btOK, &QPushButton::clicked, this, &PlayerWindow::OkClicked);
  connect(btCancel, &QPushButton::clicked, this, [this] { done(Cancelled); });
  connect(leaveButton, &QPushButton::clicked, this, &PlayerWindow::LeaveClicked);
  connect(registerButton, &QPushButton::clicked, this, &PlayerWindow::RegisterClicked);
  connect(registrationTabs, &QTabBar::currentChanged, this, [this](int index) {
    // The signal arrives after the bar has already moved, so a refusal has to move it back.
    // Signals are blocked for that, otherwise this handler would run again and TabChanged(0) would
    // clear the page. previousTab_ stays 0, so the next attempt is checked again.
    if (index == 1 && previousTab_ == 0 && !TabChangingToChange()) {
      QSignalBlocker block(registrationTabs);
      registrationTabs->setCurrentIndex(0);
      return;
    }
    previousTab_ = index;
    TabChanged(index);
  });
  // Index 0 is the blank school and loads the tables for an empty name. While no year is chosen
  // the class combo is left alone; choosing a year fills it from the new tables. The class filter
  // on the left draws on the same classTables_ the next time it is filled.
  connect(newSchoolCombo, &QComboBox::activated, this, [this](int index) {
    LoadClassTables(index > 0 ? S(newSchoolCombo->itemText(index)) : std::string());
    if (newYearCombo->currentIndex() > 0) FillRegistrationClassCombo();
  });
  connect(newYearCombo, &QComboBox::activated, this, [this] { FillRegistrationClassCombo(); });
}

void PlayerWindow::SetHints() {
  auto hint = [](QWidget* w, const char* text) {
    w->setToolTip(QString::fromUtf8(text));
    w->setStatusTip(QString::fromUtf8(text));
  };
  hint(yearFilterCombo,
       "学年絞り込み … ［プレイヤー一覧］に表示する学年を絞り込みます。　【ｷｰﾎﾞｰﾄﾞ】●開閉<→><←>");
  hint(classFilterCombo,
       "学年絞り込み … ［プレイヤー一覧］に表示する学年の組を絞り込みます。　【ｷｰﾎﾞｰﾄﾞ】●開閉<→><←>");
  hint(
      readingRowFilterCombo,
      "読み絞り込み … ここで選択した50音行のプレイヤーだけを，［プレイヤー一覧］に表示することができます。　【ｷｰﾎﾞｰﾄﾞ】●開閉<→><←>");
  hint(
      playerList,
      "プレイヤー一覧 … 登録されているプレイヤーの一覧です。プレイヤー名をクリックして選択して下さい。　【ﾏｳｽ】ダブルクリックで確定　【ｷｰﾎﾞｰﾄﾞ】確定<Enter>");
  hint(
      passwordEdit,
      "プレイヤーパスワード … 「新しいプレイヤーの登録」で登録したパスワードを入力して下さい。（登録していないときは，何も入力しないで下さい。）");
  hint(showPasswordCheck, "入力したパスワードの文字を表示する／しないを切り替えます。");
  hint(leaveButton, "退出 … 現在実行中のプレイヤーを未選択にします。　【ｷｰﾎﾞｰﾄﾞ】<F5>");
  hint(
      deleteButton,
      "プレイヤーの削除 … ［プレイヤー一覧］で選択されているプレイヤーを削除します。 ※先生用編集モード時のみ有効。");
  hint(
      btOK,
      "OK … プレイヤーを確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, プレイヤー選択（パスワード入力）後に<Enter>");
  hint(btCancel, "ｷｬﾝｾﾙ … 操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");
  SetRegistrationHints();
}

// The texts depend on the current tab, so this runs again after every tab change. P names the page
// in front of each hint and M adjusts the wording for a new player.
void PlayerWindow::SetRegistrationHints() {
  const bool change = registrationTabs->currentIndex() == 1;
  const std::string P = change ? "登録情報の変更｜" : "新しいプレイヤーの登録｜";
  const std::string M = change ? "" : "プレイヤーの";
  auto hint = [](QWidget* w, const std::string& text) {
    w->setToolTip(Q(text));
    w->setStatusTip(Q(text));
  };
  hint(
      newNameEdit,
      P + "名前 … 新しく登録する" + M +
          "名前を入力して下さい。本名ではなく，ぺるもらだけで使う名前を入力して下さい。　※\" \"（スペース） と \",\"（コンマ） は使えません。");
  hint(
      newReadingRowCombo,
      P + "名前の読み … 新しく登録する" + M +
          "名前の先頭1文字目の50音行を選択して下さい。濁音は清音として下さい。　※例：「ぺるも太郎」→「ぺ」→「へ」→「は行」，「ゴン太郎」→「ゴ」→「コ」→「か行」");
  hint(newSchoolCombo, P + "学校名 … 新しく登録する" + M +
                           "学校名を選択して下さい。選択項目がないときは，空白のままで構いません。");
  hint(newYearCombo, P + "学年 … 新しく登録する" + M + "学年を選択して下さい。");
  hint(newClassCombo, P + "組 … 新しく登録する" + M + "クラスを選択して下さい。");
  hint(newPrefectureCombo,
       P + "住所 … 新しく登録する" + M +
           "住所を選択して下さい。該当する項目がない場合は，100 ～ 199 の範囲で適当な数字を入力して下さい。");
  hint(
      newBirthdayEdit,
      P + "誕生日 … 新しく登録する" + M +
          "誕生日を xxxx/yy/zz の形式で入力して下さい。　※例：平成20年10月5日なら，「2008/10/05」，「H20/10/5」など。");
  hint(
      newPasswordEdit,
      P + "プレイヤーパスワード … 他の人が自分のデータを使えないようにするときは，ここにパスワードを登録して下さい。");
  // The caption is read from the button itself with its spacing removed: "登 録" becomes "登録". The
  // button text must therefore be set before this method is called.
  QString caption = registerButton->text();
  caption.remove(u' ');
  hint(registerButton, P + S(caption) + " … ここをクリックすると，" +
                           (change ? "登録情報の変更" : "新しいプレイヤーの登録") + "が確定します。");
  hint(
      registrationTabs,
      change
          ? "登録情報の変更 … ［プレイヤー一覧］で選択されているプレイヤーの情報を変更します。右の「登録情報の変更」の各項目を入力して，［変更］をクリックして下さい。"
          : "プレイヤーの選択 … プレイヤー一覧でプレイヤーを選択します。新しいプレイヤーを登録するときは，右の「新しいプレイヤーの登録」の各項目を入力して，［登録］をクリックして下さい。");
}

// Item indexes are the stored Year and ReadingRow numbers. Item 0 is blank in the registration
// combos, where it means not chosen yet, but carries its name in the year filter, where it means
// no restriction.
void PlayerWindow::FillYearCombos() {
  yearFilterCombo->clear();
  newYearCombo->clear();
  for (int y = 0; y < kYearCount; ++y) {
    yearFilterCombo->addItem(QString::fromUtf8(YearNames[y]));
    newYearCombo->addItem(y == 0 ? QString() : QString::fromUtf8(YearNames[y]));
  }
  newReadingRowCombo->clear();
  for (std::size_t r = 0; r < ReadingRowNames.size(); ++r)
    newReadingRowCombo->addItem(r == 0 ? QString() : QString::fromUtf8(ReadingRowNames[r]));
  yearFilterCombo->setCurrentIndex(0);
  newYearCombo->setCurrentIndex(0);
  newReadingRowCombo->setCurrentIndex(0);
}

// A missing file gives no lines and sets exists to false. An existing but empty file sets it to
// true, and LoadClassNames receives that difference.
std::vector<std::string> PlayerWindow::ReadClassList(bool& exists) const {
  exists = QFileInfo::exists(Q(classListPath_));
  return exists ? SplitFileLines(ReadCryptFile(classListPath_)) : std::vector<std::string>{};
}

// schoolCodes_ runs parallel to the combo, with an empty code for the blank item. Two schools give
// three entries in each, and item 2 has the code at index 2. With the blank item alone there is
// nothing to choose, so the combo and its labels are disabled.
void PlayerWindow::LoadSchoolList(const std::vector<std::string>& listLines) {
  newSchoolCombo->clear();
  newSchoolCombo->addItem(QString());
  schoolCodes_ = {""};
  for (const auto& school : SchoolsOfList(listLines)) {
    newSchoolCombo->addItem(Q(school.name));
    schoolCodes_.push_back(school.code);
  }
  const bool enabled = newSchoolCombo->count() >= 2;
  newSchoolCombo->setEnabled(enabled);
  schoolCaption->setEnabled(enabled);
  schoolNote->setEnabled(enabled);
}

// Reads the file afresh instead of reusing the constructor's lines, so edits to the class list
// made since then are taken in.
void PlayerWindow::LoadClassTables(const std::string& school) {
  bool exists = false;
  const std::vector<std::string> lines = ReadClassList(exists);
  classTables_ = LoadClassNames(lines, exists, school);
}

void PlayerWindow::FillRegistrationClassCombo() {
  SetItems(newClassCombo, ClassComboItems(classTables_, newYearCombo->currentIndex(), true));
}

// The new list is stored before the host is told, so a host that looks at BirthdayPlayers in its
// callback finds the current one.
void PlayerWindow::BuildBirthdayList() {
  BirthdayPlayers = registry_.BuildBirthdayList();
  if (host_.birthdaysChanged) host_.birthdaysChanged();
}

// CheckRunning is the opposite of chooser mode and is later handed to AddRunningPlayer. Disabling
// the tabs keeps the window on tab 0, to which EnableRegistration has just returned it; OkClicked
// refuses to pick a player on tab 1.
void PlayerWindow::SetChooserMode(bool chooser) {
  chooser_ = chooser;
  CheckRunning = !chooser;
  EnableRegistration(!chooser);
  registrationTabs->setEnabled(!chooser);
}

// This only greys the text and switches the buttons. Whether the panel takes input is settled by
// TabChanged from the host's settings.
void PlayerWindow::EnableRegistration(bool enabled) {
  QPalette pal = registrationPanel->palette();
  pal.setColor(QPalette::WindowText, enabled ? palette().color(QPalette::Active, QPalette::WindowText)
                                             : palette().color(QPalette::Disabled, QPalette::WindowText));
  registrationPanel->setPalette(pal);
  registrationTabs->setPalette(pal);
  registerButton->setEnabled(enabled);
  deleteButton->setVisible(enabled);
  leaveButton->setVisible(enabled);
  playerList->setEnabled(true);
  {
    // With signals blocked the tab handler does not run, so previousTab_ and TabChanged are dealt
    // with by hand below. That also resets the page when tab 0 was already current, a case in
    // which the bar would send no signal.
    QSignalBlocker block(registrationTabs);
    registrationTabs->setCurrentIndex(0);
  }
  previousTab_ = 0;
  TabChanged(0);
}

void PlayerWindow::showEvent(QShowEvent* event) {
  // The window object may be shown again after a result; without this reset, HandleKey would go on
  // swallowing typed text.
  resultSet_ = false;
  const QString fontName = host_.fontName ? Q(host_.fontName()) : QString();
  if (!fontName.isEmpty()) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{yearFilterCombo, classFilterCombo, readingRowFilterCombo, playerList,
                                         passwordCaption, passwordEdit, btOK, btCancel, leaveButton}) {
      QFont f = w->font();
      f.setFamily(fontName);
      w->setFont(f);
    }
    // The caption under the list takes the width of its text in that font.
    passwordCaption->adjustSize();
  }
  passwordEdit->clear();
  passwordEdit->setEchoMode(QLineEdit::Password);
  showPasswordCheck->setChecked(false);
  ClearRegistrationFields();
  // The year comes first, because the class items are built from it and SetItems resets the class
  // index. The clamp guards against a saved index beyond a shorter class list: saved 7 with 5
  // items gives 4. Each combo needs at least one item, since clamp requires its lower bound not to
  // exceed the upper.
  yearFilterCombo->setCurrentIndex(std::clamp(SavedFilter[0], 0, yearFilterCombo->count() - 1));
  SetItems(classFilterCombo, ClassComboItems(classTables_, yearFilterCombo->currentIndex(), false));
  classFilterCombo->setCurrentIndex(std::clamp(SavedFilter[1], 0, classFilterCombo->count() - 1));
  readingRowFilterCombo->setCurrentIndex(std::clamp(SavedFilter[2], 0, readingRowFilterCombo->count() - 1));
  RebuildPlayerList(false);
  const bool required = host_.settings && host_.settings().passwordRequired;
  newPasswordCaption->setText(required ? QStringLiteral("●パスワード") : QStringLiteral("○パスワード"));
  QFont f = newPasswordCaption->font();
  f.setBold(required);
  newPasswordCaption->setFont(f);
  // Limits the just-registered result to players registered during this showing.
  ClearUser(LastRegistered);
  QDialog::showEvent(event);
  yearFilterCombo->setFocus();
}

void PlayerWindow::closeEvent(QCloseEvent* event) {
  CheckRunning = false;
  QDialog::closeEvent(event);
}

// QDialog's accept and reject end here too, so closing by another route also sets resultSet_. In
// chooser mode CheckRunning is cleared; otherwise it keeps its value.
void PlayerWindow::done(int result) {
  resultSet_ = true;
  CheckRunning = chooser_ ? false : CheckRunning;
  QDialog::done(result);
}

// Returns an empty string when no row is selected. The current row alone is not enough, because Qt
// can keep a current item that is not selected. Field 5 of the stored line is the player code.
std::string PlayerWindow::SelectedCode() const {
  int row = playerList->currentRow();
  if (row < 0 || row >= static_cast<int>(UserLines.size()) || !playerList->currentItem() ||
      !playerList->currentItem()->isSelected())
    return {};
  return GetUserField(UserLines[row], 5);
}

// From a filter, the selected row is remembered by its text and selected again if it is still
// listed. If the filter hides it, SelectedText survives, so widening the filter later selects the
// same player again. Otherwise the host's current player is looked for; with no such callback the
// text is empty and matches no row.
void PlayerWindow::RebuildPlayerList(bool fromFilter) {
  if (fromFilter) {
    if (playerList->currentItem() && playerList->currentItem()->isSelected())
      SelectedText = S(playerList->currentItem()->text());
  } else {
    SelectedText = host_.currentPlayer ? ListText(host_.currentPlayer()) : std::string();
  }
  playerList->clear();
  std::vector<std::string> lines = registry_.AllLines();
  // Whole lines are compared, so the order follows the leading fields of the stored line as text.
  std::sort(lines.begin(), lines.end());
  const int year = yearFilterCombo->currentIndex();
  const int cls = classFilterCombo->currentIndex();
  const int row = readingRowFilterCombo->currentIndex();
  UserLines.clear();
  for (const auto& line : lines) {
    User u;
    UserFromLine(line, u);
    // An index of 0 lets every player through. Year 3 with class 0 and reading row 0 keeps all
    // classes of year 3.
    if (year > 0 && u.Year != year) continue;
    if (cls > 0 && u.ClassNumber != cls) continue;
    if (row > 0 && u.ReadingRow != row) continue;
    // The line and its row must be added together: SelectedCode uses the row number as the index
    // into UserLines.
    UserLines.push_back(line);
    playerList->addItem(Q(ListText(u)));
  }
  bool selected = false;
  for (int i = 0; i < playerList->count(); ++i) {
    if (S(playerList->item(i)->text()) == SelectedText) {
      playerList->setCurrentRow(i);
      selected = true;
      break;
    }
  }
  // Clearing the current row stops OK from acting on a player the list no longer shows, and the
  // page is emptied with it.
  if (!selected) {
    playerList->setCurrentRow(-1);
    ClearRegistrationFields();
  }
}

// Each refusal returns with the window still open. Enter in the list or password box, F4 and a
// double-click lead here as well as the button.
void PlayerWindow::OkClicked() {
  if (registrationTabs->currentIndex() == 1) {
    ShowNotice(
        "［登録情報の変更］が押下されているときは，プレイヤーの選択はできません。\r\n\r\n※プレイヤーを選択するときは，［プレイヤーの選択］を押下して下さい。");
    return;
  }
  const std::string code = SelectedCode();
  if (code.empty()) {
    ShowNotice(
        "プレイヤーをクリックして選択して下さい。\r\n\r\n※初めてぺるもらを実行するときは，［新しいプレイヤーの登録］の\r\n各項目を入力して，［登録］ボタンをクリックして下さい。");
    return;
  }
  User user;
  user.PlayerCode = code;
  // FindUser gets only the code, and the stored password is then read from the same record. A
  // player without a password passes only with an empty box. A code that is not found gets the
  // same message as a wrong password.
  if (registry_.FindUser(user) < 0 || S(passwordEdit->text()) != user.PassWord) {
    ShowNotice("プレイヤーパスワードがまちがっています。");
    passwordEdit->clear();
    passwordEdit->setFocus();
    return;
  }
  PickedUser = user;
  // A chooser stops at PickedUser. Otherwise the previous player is taken off the running list
  // first, unless the same player was picked again, and ChosenUser and the filters are stored only
  // once the new player is on it.
  if (!chooser_) {
    // The main window's player changes: the running-player list follows.
    if (code != ChosenUser.PlayerCode && !ChosenUser.PlayerCode.empty() &&
        !registry_.RemoveRunningPlayer(ChosenUser.PlayerCode, kLeaveFailed))
      return;
    if (!registry_.AddRunningPlayer(code, CheckRunning, ChosenUser.PlayerCode)) return;
    SavedFilter = {yearFilterCombo->currentIndex(), classFilterCombo->currentIndex(),
                   readingRowFilterCombo->currentIndex()};
    ChosenUser = user;
  }
  // LastRegistered is blank until a registration succeeds, so the test for a non-empty name keeps
  // a blank record from matching.
  const bool justRegistered = user.Name == LastRegistered.Name && user.PassWord == LastRegistered.PassWord &&
                              !LastRegistered.Name.empty();
  done(justRegistered ? ChosenJustRegistered : Chosen);
}

// Does nothing without a chosen player or in chooser mode. An empty selection is accepted, but a
// selected player other than the running one is refused, so the user cannot believe that one is
// leaving.
void PlayerWindow::LeaveClicked() {
  if (ChosenUser.Name.empty() || chooser_) return;
  const std::string code = SelectedCode();
  if (!code.empty() && code != ChosenUser.PlayerCode) {
    ShowNotice("現在実行中のプレイヤーを選択して下さい。");
    return;
  }
  if (!AskYesNo("退出します。いいですか。")) return;
  // ChosenUser and the filters are reset only after the removal succeeds; on failure the player
  // remains chosen and the window stays open.
  if (!registry_.RemoveRunningPlayer(ChosenUser.PlayerCode, kLeaveFailed)) return;
  SavedFilter = {0, 0, 0};
  ChosenUser = BlankPlayer();
  done(Left);
}

void PlayerWindow::ClearRegistrationFields() {
  newNameEdit->clear();
  newBirthdayEdit->clear();
  newPasswordEdit->clear();
  newSchoolCombo->setCurrentIndex(0);
  newYearCombo->setCurrentIndex(0);
  // Must follow the reset of the year, whose index selects the classes to list.
  FillRegistrationClassCombo();
  newPrefectureCombo->setCurrentIndex(0);
  // The combo is editable, so typed text such as "150" has to go as well as the index.
  newPrefectureCombo->setEditText(QString());
  newReadingRowCombo->setCurrentIndex(0);
}

// For tab 1 the title, button text and fields are left alone, because FillChangePage has set them
// before this runs; clearing here would wipe the loaded player. Without a settings callback the
// defaults of RegistrationSettings apply.
void PlayerWindow::TabChanged(int index) {
  const RegistrationSettings s = host_.settings ? host_.settings() : RegistrationSettings{};
  if (index == 1) {
    registrationPanel->setEnabled(!s.changeForbidden);
    // Outside teacher edit mode the list is locked, so the row cannot move away from the player
    // whose password was checked.
    playerList->setEnabled(host_.teacherEditMode && host_.teacherEditMode());
  } else {
    registrationTitle->setText(QStringLiteral("新しいプレイヤーの登録"));
    instructionsFirstLine->setText(QStringLiteral("初めてぺるもらを実行するときは，下の項目を入力して，"));
    instructionsSecondLine->setText(
        QStringLiteral("［登録］ボタンをクリックして下さい。○印は省略できます。"));
    registerButton->setText(QStringLiteral("登 録"));
    ClearRegistrationFields();
    registrationPanel->setEnabled(!s.newRegistrationForbidden);
    playerList->setEnabled(true);
  }
  SetRegistrationHints();
}

// Decides whether the change tab may open and, if so, fills it. A false result makes the tab
// handler go back to tab 0. Teacher edit mode needs the player to exist but not the password.
bool PlayerWindow::TabChangingToChange() {
  const std::string code = SelectedCode();
  if (code.empty()) {
    ShowNotice("プレイヤーを選択して下さい。");
    return false;
  }
  User user;
  user.PlayerCode = code;
  if (registry_.FindUser(user) < 0) {
    ShowNotice("選択したプレイヤーのデータが見つかりません。");
    return false;
  }
  const bool teacher = host_.teacherEditMode && host_.teacherEditMode();
  if (S(passwordEdit->text()) != user.PassWord && !teacher) {
    ShowNotice(
        "プレイヤーパスワードがまちがっています。\r\n\r\n※プレイヤー一覧の下の［パスワード］に，\r\n正しいパスワードを入力して下さい。");
    passwordEdit->setFocus();
    return false;
  }
  FillChangePage(user);
  return true;
}

// The order matters: the school decides the class tables, the tables and the year decide the class
// items, and only then can the class index be set. The clamps bring stored numbers outside the
// lists back to a valid item.
void PlayerWindow::FillChangePage(const User& user) {
  const RegistrationSettings s = host_.settings ? host_.settings() : RegistrationSettings{};
  registrationTitle->setText(QStringLiteral("登録情報の変更"));
  instructionsFirstLine->setText(QStringLiteral("変更する項目を入力して，［変更］ボタンを"));
  instructionsSecondLine->setText(QStringLiteral("クリックして下さい。○印は省略できます。"));
  registerButton->setText(QStringLiteral("変 更"));
  registrationPanel->setEnabled(!s.changeForbidden);
  newNameEdit->setText(Q(user.Name));
  newReadingRowCombo->setCurrentIndex(std::clamp(user.ReadingRow, 0, newReadingRowCombo->count() - 1));
  // findText gives -1 for a school no longer listed. The blank item is then shown and the tables
  // are loaded for an empty name.
  int school = newSchoolCombo->findText(Q(user.SchName));
  newSchoolCombo->setCurrentIndex(std::max(0, school));
  LoadClassTables(school > 0 ? user.SchName : std::string());
  newYearCombo->setCurrentIndex(std::clamp(user.Year, 0, newYearCombo->count() - 1));
  FillRegistrationClassCombo();
  newClassCombo->setCurrentIndex(std::clamp(user.ClassNumber, 0, newClassCombo->count() - 1));
  newBirthdayEdit->setText(Q(user.Birth));
  newPasswordEdit->setText(Q(user.PassWord));
  // A number beyond the list is shown as text: 150 sets the index to -1 and the text to "150",
  // which PageInput reads back as index -1 with that text. The text is set second because changing
  // the index replaces it.
  if (user.Prefecture >= 0 && user.Prefecture < newPrefectureCombo->count()) {
    newPrefectureCombo->setCurrentIndex(user.Prefecture);
  } else {
    newPrefectureCombo->setCurrentIndex(-1);
    newPrefectureCombo->setEditText(QString::number(user.Prefecture));
  }
  newNameEdit->setModified(false);
  newBirthdayEdit->setModified(false);
  newPasswordEdit->setModified(false);
}

RegistrationInput PlayerWindow::PageInput() const {
  RegistrationInput in;
  in.name = S(newNameEdit->text());
  in.readingRow = newReadingRowCombo->currentIndex();
  in.year = newYearCombo->currentIndex();
  in.classNumber = newClassCombo->currentIndex();
  const QString prefectureText = newPrefectureCombo->currentText();
  const int prefectureItem = newPrefectureCombo->findText(prefectureText);
  // The visible text decides, not the combo's index, since typing need not move the index. A
  // listed name gives its item number even when typed, empty text gives 0, and anything else, such
  // as "150", gives -1 and leaves prefectureText to carry the value.
  in.prefectureIndex =
      prefectureItem >= 0 && !prefectureText.isEmpty() ? prefectureItem : (prefectureText.isEmpty() ? 0 : -1);
  in.prefectureText = S(prefectureText);
  in.birth = S(newBirthdayEdit->text());
  in.password = S(newPasswordEdit->text());
  return in;
}

RegistrationRules PlayerWindow::Rules() const {
  RegistrationRules rules;
  const RegistrationSettings s = host_.settings ? host_.settings() : RegistrationSettings{};
  rules.passwordRequired = s.passwordRequired;
  rules.computerPlayers = s.computerPlayers;
  // The names are read from the registry when the check asks for them, not when the rules are
  // built. The function holds this window's pointer and must not be kept beyond its life. Field 3
  // is the name.
  rules.registeredNames = [this] {
    std::vector<std::string> names;
    for (const auto& line : registry_.AllLines()) names.push_back(GetUserField(line, 3));
    return names;
  };
  return rules;
}

// Takes the user to the field the check refused. There is no default branch, so a new
// RegistrationField value needs its own case here to receive the focus.
void PlayerWindow::FocusField(RegistrationField field) {
  switch (field) {
    case RegistrationField::Name:
      newNameEdit->setFocus();
      break;
    case RegistrationField::ReadingRow:
      newReadingRowCombo->setFocus();
      break;
    case RegistrationField::Year:
      newYearCombo->setFocus();
      break;
    case RegistrationField::ClassNumber:
      newClassCombo->setFocus();
      break;
    case RegistrationField::Prefecture:
      newPrefectureCombo->setFocus();
      break;
    case RegistrationField::Birth:
      newBirthdayEdit->setFocus();
      break;
    case RegistrationField::PassWord:
      newPasswordEdit->setFocus();
      break;
    case RegistrationField::None:
      break;
  }
}

void PlayerWindow::RegisterClicked() {
  if (registrationTabs->currentIndex() == 0)
    RegisterNew();
  else
    ChangeRegistration();
}

void PlayerWindow::RegisterNew() {
  const RegistrationInput before = PageInput();
  // An untouched page is ignored without a question. One filled or chosen field is enough to go on
  // to the confirmation.
  if (before.name.empty() && before.readingRow == 0 && newSchoolCombo->currentIndex() <= 0 &&
      before.year == 0 && before.classNumber == 0 && before.prefectureText.empty() && before.birth.empty() &&
      before.password.empty())
    return;
  if (!AskYesNo("新しいプレイヤーを登録します。いいですか。")) return;
  // The page is read again after the birthday has been rewritten, so the check and the record use
  // the same text that the user now sees. A refusal leaves that rewritten text in the box.
  newBirthdayEdit->setText(Q(NormalizeEraDate(S(newBirthdayEdit->text()))));
  const RegistrationInput in = PageInput();
  const int school = newSchoolCombo->currentIndex();
  // The bounds test guards the parallel code list; the blank school gives an empty code and an
  // empty name.
  const std::string schoolCode =
      school > 0 && school < static_cast<int>(schoolCodes_.size()) ? schoolCodes_[school] : "";
  const std::string schoolName = school > 0 ? S(newSchoolCombo->currentText()) : "";
  NewRegistration added = RegisterNewPlayer(registry_, in, Rules(), schoolName, schoolCode);
  if (added.refusedField != RegistrationField::None) {
    FocusField(added.refusedField);
    return;
  }
  if (added.line < 0) {
    ShowNotice("プレイヤーを登録できませんでした。");
    return;
  }
  const User& user = added.user;
  RebuildPlayerList(false);
  // The rebuild has selected the host's current player, so the new one is selected over it. If the
  // filters hide the new player, no row matches and the rebuild's selection stands.
  for (int i = 0; i < playerList->count(); ++i)
    if (S(playerList->item(i)->text()) == ListText(user)) playerList->setCurrentRow(i);
  BuildBirthdayList();
  ShowCompleted("プレイヤーを登録しました。");
  // Lets OkClicked report ChosenJustRegistered. The password box is not filled in, so a new player
  // with a password still has to enter it before OK.
  LastRegistered = user;
  btOK->setFocus();
}

// Compares the page with the stored record and collects the differing fields in mask, which tells
// WriteUser what to write. The check runs without the Add bit that a new registration uses.
void PlayerWindow::ChangeRegistration() {
  newBirthdayEdit->setText(Q(NormalizeEraDate(S(newBirthdayEdit->text()))));
  const RegistrationInput in = PageInput();
  using namespace UserFieldMask;
  RegistrationField bad = CheckRegistrationPage(
      in, Year | ClassNumber | ReadingRow | Name | PassWord | Prefecture | Birth, Rules());
  if (bad != RegistrationField::None) {
    FocusField(bad);
    return;
  }
  const int row = playerList->currentRow();
  const std::string code = SelectedCode();
  if (code.empty()) return;
  User user;
  user.PlayerCode = code;
  if (registry_.FindUser(user) < 0) return;
  // Kept because user is overwritten below, while the host needs the name as it was before the
  // change.
  const User stored = user;
  std::uint32_t mask = 0;
  if (in.name != user.Name) {
    user.OldName = user.Name;
    user.Name = in.name;
    mask |= Name | OldName;
  }
  if (in.readingRow != user.ReadingRow) {
    user.ReadingRow = in.readingRow;
    mask |= ReadingRow;
  }
  const int school = newSchoolCombo->currentIndex();
  const std::string schoolName = school > 0 ? S(newSchoolCombo->currentText()) : "";
  if (schoolName != user.SchName) {
    user.SchCode = school > 0 && school < static_cast<int>(schoolCodes_.size()) ? schoolCodes_[school] : "";
    user.SchName = schoolName;
    mask |= SchCode | SchName;
  }
  if (in.year != user.Year) {
    user.Year = in.year;
    mask |= Year;
  }
  if (in.classNumber != user.ClassNumber) {
    user.ClassNumber = in.classNumber;
    mask |= ClassNumber;
  }
  // A typed number has index -1 and cannot be compared with the stored number here, so it is taken
  // as a change and AddressNumber supplies the value.
  if (in.prefectureIndex < 0 || in.prefectureIndex != user.Prefecture) {
    user.Prefecture = AddressNumber(in);
    mask |= Prefecture;
  }
  if (NormalizeDate(in.birth) != user.Birth) {
    user.Birth = in.birth;
    mask |= Birth;
  }
  if (in.password != user.PassWord) {
    user.OldPassWord = user.PassWord;
    user.PassWord = in.password;
    mask |= PassWord | OldPassWord;
  }
  if (mask == 0) return;
  // Both tests are needed, since either change alone is allowed. The refusal comes before the
  // confirmation and the write, so the stored record is untouched.
  if ((mask & Name) && (mask & PassWord)) {
    ShowNotice(
        "名前とパスワードを同時に変更することはできません。\r\n\r\nどちらかを一つずつ変更して下さい。");
    return;
  }
  if (!AskYesNo(
          "登録情報を変更します。いいですか。\r\n\r\n※ここで操作が確定します。キャンセルはできません。"))
    return;
  if (registry_.WriteUser(code, user, mask) < 0) {
    ShowNotice("登録情報を変更できませんでした。");
    return;
  }
  // Runs only after the write has succeeded, so the host does not rename a player whose record
  // kept the old name.
  if ((mask & Name) && host_.renamePlayer) host_.renamePlayer(stored.Name, user.Name);
  if (mask & (Name | ReadingRow | Year | Prefecture | Birth)) BuildBirthdayList();
  std::string newText = ListText(user);
  if (mask & (Name | ReadingRow | Year | ClassNumber)) {
    const int fy = yearFilterCombo->currentIndex(), fk = classFilterCombo->currentIndex(),
              fr = readingRowFilterCombo->currentIndex();
    // The row stays only if the changed player still passes every filter. With the year filter at
    // 3, a move to year 4 makes fy == user.Year false and the row is removed.
    const bool stays = (fy == 0 || fy == user.Year) && (fk == 0 || fk == user.ClassNumber) &&
                       (fr == 0 || fr == user.ReadingRow);
    if (stays) {
      playerList->item(row)->setText(Q(newText));
      // Text and line change together so that both still describe the same row. The row keeps its
      // place; sorting waits for the next rebuild.
      UserLines[row] = UserToLine(user);
    } else {
      // takeItem hands the item to the caller, so it must be deleted here. The same index is
      // erased from UserLines, or every later row would yield its neighbour's code. Emptying
      // newText keeps the loop below from selecting another row.
      delete playerList->takeItem(row);
      UserLines.erase(UserLines.begin() + row);
      newText.clear();
    }
  }
  // The selection is dropped and then found again by text. A change that does not touch the row,
  // such as a new password, finds it by its unchanged text.
  playerList->setCurrentRow(-1);
  for (int i = 0; i < playerList->count() && !newText.empty(); ++i)
    if (S(playerList->item(i)->text()) == newText) playerList->setCurrentRow(i);
  ShowCompleted("登録情報を変更しました。");
  btOK->setFocus();
}

void PlayerWindow::MoveFocusRing() {
  // Class filter, reading filter, list (or the password box), password box,
  // school-year filter.
  focusRing_ = (focusRing_ + 1) % 5;
  switch (focusRing_) {
    case 0:
      yearFilterCombo->setFocus();
      break;
    case 1:
      classFilterCombo->setFocus();
      break;
    case 2:
      readingRowFilterCombo->setFocus();
      break;
    case 3:
      if (playerList->isEnabled()) {
        playerList->setFocus();
      } else {
        passwordEdit->setFocus();
        // The password box is the next stop anyway. Marking it as reached makes the next Alt go to
        // the year filter instead of staying here.
        focusRing_ = 4;
      }
      break;
    case 4:
      passwordEdit->setFocus();
      break;
  }
}

// Returns true when the key is used up, in which case eventFilter keeps it from the focused
// control. False lets the control handle it.
bool PlayerWindow::HandleKey(QKeyEvent* e) {
  const int key = e->key();
  // Tested before the switch, so that Shift+F4 goes to the host and is not taken for OK, nor
  // Shift+F5 for leaving.
  if ((e->modifiers() & Qt::ShiftModifier) && key >= Qt::Key_F1 && key <= Qt::Key_F6) {
    if (host_.mainKeyDown) host_.mainKeyDown(e);
    return true;
  }
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter confirms only from the list or the password box. In the registration fields it goes
      // on to the control, so it does not pick a player by accident.
      if (focusWidget() == playerList || focusWidget() == passwordEdit) {
        OkClicked();
        return true;
      }
      return false;
    case Qt::Key_Alt:
      MoveFocusRing();
      return true;
    case Qt::Key_Escape:
      done(Cancelled);
      return true;
    case Qt::Key_F1:
      if (host_.showHelp)
        host_.showHelp();
      else
        ShowHelpContext(programFolder_, HelpContextId({.activeWindow = "TForm4"}), host_.serverFlag);
      return true;
    case Qt::Key_F3:
      if (host_.mainKeyDown) host_.mainKeyDown(e);
      // The mode is read after the host has handled the key, so a switch made there counts at
      // once. Without teacher edit mode the window returns to tab 0, which unlocks the list and
      // clears the page.
      if (host_.teacherEditMode && host_.teacherEditMode())
        playerList->setEnabled(true);
      else
        registrationTabs->setCurrentIndex(0);
      return true;
    case Qt::Key_F4:
      OkClicked();
      return true;
    case Qt::Key_F5:
      LeaveClicked();
      return true;
    default:
      break;
  }
  // Typing after the window has set its result is swallowed.
  if (resultSet_ && !e->text().isEmpty()) return true;
  return false;
}

// Sees the keys of the child controls before they do, so the window's shortcuts work wherever the
// focus is. Key releases are passed to the host but not consumed.
bool PlayerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    if (HandleKey(static_cast<QKeyEvent*>(event))) return true;
  } else if (event->type() == QEvent::KeyRelease) {
    if (host_.mainKeyUp) host_.mainKeyUp(static_cast<QKeyEvent*>(event));
  } else if (event->type() == QEvent::Wheel && watched == playerList->viewport()) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    // One notch is 120 units and moves the bar two steps. A delta of 240 is two notches, so a bar
    // at 10 goes to 6. Returning true stops the list from scrolling a second time.
    const int notches = wheel->angleDelta().y() / 120;
    QScrollBar* bar = playerList->verticalScrollBar();
    bar->setValue(std::max(0, bar->value() - notches * 2));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pm
