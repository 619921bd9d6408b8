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

const char* const kLeaveFailed = "退出できません。";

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
  if (w > 0)
    label->resize(w, 18);
  else
    label->adjustSize();
  return label;
}

void SetItems(QComboBox* box, const std::vector<std::string>& items) {
  box->clear();
  for (const auto& item : items) box->addItem(Q(item));
  box->setCurrentIndex(0);
}

}  // namespace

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
  registry_.OnDuplicateName = [this] { edNewName->setFocus(); };

  // The class-name list is read once for the school list and the default tables.
  bool listExists = false;
  const std::vector<std::string> listLines = ReadClassList(listExists);
  LoadSchoolList(listLines);
  FillYearCombos();
  classTables_ = LoadClassNames(listLines, listExists, {});
  SetItems(cobSelectKumi, ClassComboItems(classTables_, 0, false));
  SetHints();
  ClearUser(ChosenUser);
  BuildBirthdayList();
  if (host_.serverFlag) registry_.DeleteRunningPlayers();
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  lboxPlayer->viewport()->installEventFilter(this);
  EnableRegistration(true);
}

PlayerWindow::~PlayerWindow() {
  if (host_.serverFlag)
    registry_.DeleteRunningPlayers();
  else if (!ChosenUser.PlayerCode.empty())
    registry_.RemoveRunningPlayer(ChosenUser.PlayerCode);
}

std::string PlayerWindow::ListText(const User& user) {
  return MakeClassLabel(user.Gakunen, user.Kumi) + " " + user.Name;
}

void PlayerWindow::BuildControls() {
  // The chooser side.
  MakeLabel(this, "Label5", QStringLiteral("学年"), 16, 12);
  cobSelectGakunen = Make<KeyComboBox>(this, "cobSelectGakunen");
  cobSelectGakunen->setGeometry(16, 30, 96, 24);
  MakeLabel(this, "Label6", QStringLiteral("組"), 118, 12);
  cobSelectKumi = Make<KeyComboBox>(this, "cobSelectKumi");
  cobSelectKumi->setGeometry(118, 30, 96, 24);
  MakeLabel(this, "Label8", QStringLiteral("読み"), 220, 12);
  cobSelectYomi = Make<KeyComboBox>(this, "cobSelectYomi");
  cobSelectYomi->setGeometry(220, 30, 80, 24);
  for (const char* r : ReadingRowNames) cobSelectYomi->addItem(QString::fromUtf8(r));

  MakeLabel(this, "Label1", QStringLiteral("プレイヤー一覧"), 16, 60);
  lboxPlayer = Make<QListWidget>(this, "lboxPlayer");
  lboxPlayer->setGeometry(16, 78, 284, 392);

  passwordCaption = MakeLabel(this, "Label9", QStringLiteral("パスワード"), 16, 480);
  edPassWord = Make<QLineEdit>(this, "edPassWord");
  edPassWord->setGeometry(16, 498, 200, 24);
  edPassWord->setMaxLength(12);
  edPassWord->setEchoMode(QLineEdit::Password);
  cbPWChar = Make<QCheckBox>(this, "cbPWChar");
  cbPWChar->setText(QStringLiteral("表示"));
  cbPWChar->setGeometry(224, 498, 76, 24);

  btOK = Make<QPushButton>(this, "btOK");
  btOK->setText(QStringLiteral("OK"));
  btOK->setGeometry(16, 540, 90, 30);
  btCancel = Make<QPushButton>(this, "btCancel");
  btCancel->setText(QStringLiteral("ｷｬﾝｾﾙ"));
  btCancel->setGeometry(112, 540, 90, 30);
  btPlayerExit = Make<QPushButton>(this, "btPlayerExit");
  btPlayerExit->setText(QStringLiteral("退出"));
  btPlayerExit->setGeometry(208, 540, 92, 30);
  btPlayerDelete = Make<QPushButton>(this, "btPlayerDelete");
  btPlayerDelete->setText(QStringLiteral("プレイヤーの削除"));
  btPlayerDelete->setGeometry(16, 580, 150, 28);

  // The registration page.
  tcTouroku = Make<QTabBar>(this, "tcTouroku");
  tcTouroku->addTab(QStringLiteral(" プレイヤーの選択 "));
  tcTouroku->addTab(QStringLiteral(" 登録情報の変更 "));
  tcTouroku->setShape(QTabBar::RoundedNorth);
  tcTouroku->setGeometry(316, 8, 412, 28);
  pnTouroku = Make<QWidget>(this, "pnTouroku");
  pnTouroku->setGeometry(316, 36, 412, 576);
  pnTouroku->setAutoFillBackground(true);

  QWidget* p = pnTouroku;
  lbTouroku1 = MakeLabel(p, "lbTouroku1", QStringLiteral("新しいプレイヤーの登録"), 12, 8, 380);
  QFont title = lbTouroku1->font();
  title.setBold(true);
  title.setPointSize(title.pointSize() + 2);
  lbTouroku1->setFont(title);
  lbTouroku1->resize(380, 24);
  lbTouroku2 = MakeLabel(p, "lbTouroku2", {}, 12, 36, 390);
  lbTouroku3 = MakeLabel(p, "lbTouroku3", {}, 12, 54, 390);

  MakeLabel(p, "Label7", QStringLiteral("●名前＆読み"), 12, 84);
  edNewName = Make<QLineEdit>(p, "edNewName");
  edNewName->setGeometry(12, 102, 200, 24);
  LimitSjisBytes(edNewName, 20);
  cobNewYomi = Make<KeyComboBox>(p, "cobNewYomi");
  cobNewYomi->setGeometry(220, 102, 80, 24);
  MakeLabel(p, "lbPlayerName", QStringLiteral("名前…左の枠に，半角で20文字（全角で10文字）以内で入力。"), 12,
            128, 396);
  MakeLabel(p, "Label10", QStringLiteral("読み…右の枠で，名前の最初の50音行を選択。"), 12, 146, 396);

  lbCapPW = MakeLabel(p, "lbCapPW", QStringLiteral("○パスワード"), 12, 174, 120);
  edNewPassWord = Make<QLineEdit>(p, "edNewPassWord");
  edNewPassWord->setGeometry(12, 192, 200, 24);
  edNewPassWord->setMaxLength(12);
  cbNewPWChar = Make<QCheckBox>(p, "cbNewPWChar");
  cbNewPWChar->setText(QStringLiteral("表示"));
  cbNewPWChar->setGeometry(220, 192, 70, 24);
  MakeLabel(p, "lbPassWord", QStringLiteral("半角で12文字以内。（全角不可）"), 12, 218, 300);

  MakeLabel(p, "Label1", QStringLiteral("●学年"), 12, 246);
  cobNewGakunen = Make<KeyComboBox>(p, "cobNewGakunen");
  cobNewGakunen->setGeometry(12, 264, 110, 24);
  MakeLabel(p, "Label2", QStringLiteral("学年を選択。"), 130, 268);

  MakeLabel(p, "Label14", QStringLiteral("●組"), 12, 294);
  cobNewKumi = Make<KeyComboBox>(p, "cobNewKumi");
  cobNewKumi->setGeometry(12, 312, 180, 24);
  MakeLabel(p, "Label15", QStringLiteral("クラスを選択。"), 200, 316);

  Label3 = MakeLabel(p, "Label3", QStringLiteral("○学校名"), 12, 342);
  cobNewSchName = Make<KeyComboBox>(p, "cobNewSchName");
  cobNewSchName->setGeometry(12, 360, 180, 24);
  Label4 = MakeLabel(p, "Label4", QStringLiteral("学校名を選択。"), 200, 364);

  MakeLabel(p, "Label11", QStringLiteral("●住所"), 12, 390);
  cobNewKen = Make<KeyComboBox>(p, "cobNewKen");
  cobNewKen->setEditable(true);
  cobNewKen->setInsertPolicy(QComboBox::NoInsert);
  cobNewKen->setGeometry(12, 408, 130, 24);
  cobNewKen->addItem(QString());
  for (const char* pref : PrefectureNames) cobNewKen->addItem(QString::fromUtf8(pref));
  MakeLabel(p, "Label12", QStringLiteral("都道府県を選択。"), 150, 412);

  MakeLabel(p, "lbNewBirth", QStringLiteral("○誕生日"), 12, 438);
  edNewBirth = Make<QLineEdit>(p, "edNewBirth");
  edNewBirth->setGeometry(12, 456, 130, 24);
  edNewBirth->setMaxLength(10);
  MakeLabel(p, "Label18", QStringLiteral("年月日を\"xxxx/yy/zz\" で入力。"), 150, 452, 250);
  MakeLabel(p, "Label19", QStringLiteral("例）\"2010/5/10\", \"H22/10/5\""), 150, 470, 250);

  RichEditMargin1 = Make<RichEditMargin>(p, "RichEditMargin1");
  RichEditMargin1->setGeometry(12, 492, 388, 44);
  RichEditMargin1->setPlainText(QStringLiteral(
      "インターネット上でも公開されるので，実名ではなく，\nニックネームのような名前を登録して下さい。"));
  QPalette yellow = RichEditMargin1->palette();
  yellow.setColor(QPalette::Base, QColor(255, 255, 192));
  RichEditMargin1->setPalette(yellow);

  bbTouroku = Make<QPushButton>(p, "bbTouroku");
  bbTouroku->setText(QStringLiteral("登 録"));
  bbTouroku->setGeometry(290, 540, 110, 30);
  QPalette red = bbTouroku->palette();
  red.setColor(QPalette::ButtonText, QColor(170, 0, 0));
  bbTouroku->setPalette(red);

  auto rebuild = [this] { RebuildPlayerList(true); };
  connect(cobSelectGakunen, &QComboBox::activated, this, [this](int year) {
    SetItems(cobSelectKumi, ClassComboItems(classTables_, year, false));
    RebuildPlayerList(true);
  });
  connect(cobSelectKumi, &QComboBox::activated, this, rebuild);
  connect(cobSelectYomi, &QComboBox::activated, this, rebuild);
  connect(lboxPlayer, &QListWidget::itemClicked, this, [this] {
    edPassWord->clear();
    if (tcTouroku->currentIndex() == 1 && host_.teacherEditMode && host_.teacherEditMode()) {
      User user;
      user.PlayerCode = SelectedCode();
      if (registry_.FindUser(user) >= 0) FillChangePage(user);
    }
  });
  connect(lboxPlayer, &QListWidget::itemDoubleClicked, this, [this] { OkClicked(); });
  connect(cbPWChar, &QCheckBox::toggled, this,
          [this](bool on) { edPassWord->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
  connect(cbNewPWChar, &QCheckBox::toggled, this,
          [this](bool on) { edNewPassWord->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
  // Passwords are masked until the pupil asks to see them.
  cbNewPWChar->setChecked(false);
  edNewPassWord->setEchoMode(QLineEdit::Password);
  connect(btOK, &QPushButton::clicked, this, &PlayerWindow::OkClicked);
  connect(btCancel, &QPushButton::clicked, this, [this] { done(Cancelled); });
  connect(btPlayerExit, &QPushButton::clicked, this, &PlayerWindow::LeaveClicked);
  connect(bbTouroku, &QPushButton::clicked, this, &PlayerWindow::RegisterClicked);
  connect(tcTouroku, &QTabBar::currentChanged, this, [this](int index) {
    if (index == 1 && previousTab_ == 0 && !TabChangingToChange()) {
      QSignalBlocker block(tcTouroku);
      tcTouroku->setCurrentIndex(0);
      return;
    }
    previousTab_ = index;
    TabChanged(index);
  });
  connect(cobNewSchName, &QComboBox::activated, this, [this](int index) {
    LoadClassTables(index > 0 ? S(cobNewSchName->itemText(index)) : std::string());
    if (cobNewGakunen->currentIndex() > 0) FillRegistrationClassCombo();
  });
  connect(cobNewGakunen, &QComboBox::activated, this, [this] { FillRegistrationClassCombo(); });
}

void PlayerWindow::SetHints() {
  auto hint = [](QWidget* w, const char* text) {
    w->setToolTip(QString::fromUtf8(text));
    w->setStatusTip(QString::fromUtf8(text));
  };
  hint(cobSelectGakunen,
       "学年絞り込み … ［プレイヤー一覧］に表示する学年を絞り込みます。　【ｷｰﾎﾞｰﾄﾞ】●開閉<→><←>");
  hint(cobSelectKumi,
       "学年絞り込み … ［プレイヤー一覧］に表示する学年の組を絞り込みます。　【ｷｰﾎﾞｰﾄﾞ】●開閉<→><←>");
  hint(
      cobSelectYomi,
      "読み絞り込み … ここで選択した50音行のプレイヤーだけを，［プレイヤー一覧］に表示することができます。　【ｷｰﾎﾞｰﾄﾞ】●開閉<→><←>");
  hint(
      lboxPlayer,
      "プレイヤー一覧 … 登録されているプレイヤーの一覧です。プレイヤー名をクリックして選択して下さい。　【ﾏｳｽ】ダブルクリックで確定　【ｷｰﾎﾞｰﾄﾞ】確定<Enter>");
  hint(
      edPassWord,
      "プレイヤーパスワード … 「新しいプレイヤーの登録」で登録したパスワードを入力して下さい。（登録していないときは，何も入力しないで下さい。）");
  hint(cbPWChar, "入力したパスワードの文字を表示する／しないを切り替えます。");
  hint(btPlayerExit, "退出 … 現在実行中のプレイヤーを未選択にします。　【ｷｰﾎﾞｰﾄﾞ】<F5>");
  hint(
      btPlayerDelete,
      "プレイヤーの削除 … ［プレイヤー一覧］で選択されているプレイヤーを削除します。 ※先生用編集モード時のみ有効。");
  hint(
      btOK,
      "OK … プレイヤーを確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, プレイヤー選択（パスワード入力）後に<Enter>");
  hint(btCancel, "ｷｬﾝｾﾙ … 操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");
  SetRegistrationHints();
}

void PlayerWindow::SetRegistrationHints() {
  const bool change = tcTouroku->currentIndex() == 1;
  const std::string P = change ? "登録情報の変更｜" : "新しいプレイヤーの登録｜";
  const std::string M = change ? "" : "プレイヤーの";
  auto hint = [](QWidget* w, const std::string& text) {
    w->setToolTip(Q(text));
    w->setStatusTip(Q(text));
  };
  hint(
      edNewName,
      P + "名前 … 新しく登録する" + M +
          "名前を入力して下さい。本名ではなく，ぺるもらだけで使う名前を入力して下さい。　※\" \"（スペース） と \",\"（コンマ） は使えません。");
  hint(
      cobNewYomi,
      P + "名前の読み … 新しく登録する" + M +
          "名前の先頭1文字目の50音行を選択して下さい。濁音は清音として下さい。　※例：「ぺるも太郎」→「ぺ」→「へ」→「は行」，「ゴン太郎」→「ゴ」→「コ」→「か行」");
  hint(cobNewSchName, P + "学校名 … 新しく登録する" + M +
                          "学校名を選択して下さい。選択項目がないときは，空白のままで構いません。");
  hint(cobNewGakunen, P + "学年 … 新しく登録する" + M + "学年を選択して下さい。");
  hint(cobNewKumi, P + "組 … 新しく登録する" + M + "クラスを選択して下さい。");
  hint(cobNewKen,
       P + "住所 … 新しく登録する" + M +
           "住所を選択して下さい。該当する項目がない場合は，100 ～ 199 の範囲で適当な数字を入力して下さい。");
  hint(
      edNewBirth,
      P + "誕生日 … 新しく登録する" + M +
          "誕生日を xxxx/yy/zz の形式で入力して下さい。　※例：平成20年10月5日なら，「2008/10/05」，「H20/10/5」など。");
  hint(
      edNewPassWord,
      P + "プレイヤーパスワード … 他の人が自分のデータを使えないようにするときは，ここにパスワードを登録して下さい。");
  QString caption = bbTouroku->text();
  caption.remove(u' ');
  hint(bbTouroku, P + S(caption) + " … ここをクリックすると，" +
                      (change ? "登録情報の変更" : "新しいプレイヤーの登録") + "が確定します。");
  hint(
      tcTouroku,
      change
          ? "登録情報の変更 … ［プレイヤー一覧］で選択されているプレイヤーの情報を変更します。右の「登録情報の変更」の各項目を入力して，［変更］をクリックして下さい。"
          : "プレイヤーの選択 … プレイヤー一覧でプレイヤーを選択します。新しいプレイヤーを登録するときは，右の「新しいプレイヤーの登録」の各項目を入力して，［登録］をクリックして下さい。");
}

void PlayerWindow::FillYearCombos() {
  cobSelectGakunen->clear();
  cobNewGakunen->clear();
  for (int y = 0; y < kYearCount; ++y) {
    cobSelectGakunen->addItem(QString::fromUtf8(YearNames[y]));
    cobNewGakunen->addItem(y == 0 ? QString() : QString::fromUtf8(YearNames[y]));
  }
  cobNewYomi->clear();
  for (std::size_t r = 0; r < ReadingRowNames.size(); ++r)
    cobNewYomi->addItem(r == 0 ? QString() : QString::fromUtf8(ReadingRowNames[r]));
  cobSelectGakunen->setCurrentIndex(0);
  cobNewGakunen->setCurrentIndex(0);
  cobNewYomi->setCurrentIndex(0);
}

std::vector<std::string> PlayerWindow::ReadClassList(bool& exists) const {
  exists = QFileInfo::exists(Q(classListPath_));
  return exists ? SplitFileLines(ReadCryptFile(classListPath_)) : std::vector<std::string>{};
}

void PlayerWindow::LoadSchoolList(const std::vector<std::string>& listLines) {
  cobNewSchName->clear();
  cobNewSchName->addItem(QString());
  schoolCodes_ = {""};
  for (const auto& school : SchoolsOfList(listLines)) {
    cobNewSchName->addItem(Q(school.name));
    schoolCodes_.push_back(school.code);
  }
  const bool enabled = cobNewSchName->count() >= 2;
  cobNewSchName->setEnabled(enabled);
  Label3->setEnabled(enabled);
  Label4->setEnabled(enabled);
}

void PlayerWindow::LoadClassTables(const std::string& school) {
  bool exists = false;
  const std::vector<std::string> lines = ReadClassList(exists);
  classTables_ = LoadClassNames(lines, exists, school);
}

void PlayerWindow::FillRegistrationClassCombo() {
  SetItems(cobNewKumi, ClassComboItems(classTables_, cobNewGakunen->currentIndex(), true));
}

void PlayerWindow::BuildBirthdayList() {
  BirthdayPlayers = registry_.BuildBirthdayList();
  if (host_.birthdaysChanged) host_.birthdaysChanged();
}

void PlayerWindow::SetChooserMode(bool chooser) {
  chooser_ = chooser;
  CheckRunning = !chooser;
  EnableRegistration(!chooser);
  tcTouroku->setEnabled(!chooser);
}

void PlayerWindow::EnableRegistration(bool enabled) {
  QPalette pal = pnTouroku->palette();
  pal.setColor(QPalette::WindowText, enabled ? palette().color(QPalette::Active, QPalette::WindowText)
                                             : palette().color(QPalette::Disabled, QPalette::WindowText));
  pnTouroku->setPalette(pal);
  tcTouroku->setPalette(pal);
  bbTouroku->setEnabled(enabled);
  btPlayerDelete->setVisible(enabled);
  btPlayerExit->setVisible(enabled);
  lboxPlayer->setEnabled(true);
  {
    QSignalBlocker block(tcTouroku);
    tcTouroku->setCurrentIndex(0);
  }
  previousTab_ = 0;
  TabChanged(0);
}

void PlayerWindow::showEvent(QShowEvent* event) {
  resultSet_ = false;
  const QString fontName = host_.fontName ? Q(host_.fontName()) : QString();
  if (!fontName.isEmpty()) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{cobSelectGakunen, cobSelectKumi, cobSelectYomi, lboxPlayer,
                                         passwordCaption, edPassWord, btOK, btCancel, btPlayerExit}) {
      QFont f = w->font();
      f.setFamily(fontName);
      w->setFont(f);
    }
    // The caption under the list takes the width of its text in that font.
    passwordCaption->adjustSize();
  }
  edPassWord->clear();
  edPassWord->setEchoMode(QLineEdit::Password);
  cbPWChar->setChecked(false);
  ClearRegistrationFields();
  cobSelectGakunen->setCurrentIndex(std::clamp(SavedFilter[0], 0, cobSelectGakunen->count() - 1));
  SetItems(cobSelectKumi, ClassComboItems(classTables_, cobSelectGakunen->currentIndex(), false));
  cobSelectKumi->setCurrentIndex(std::clamp(SavedFilter[1], 0, cobSelectKumi->count() - 1));
  cobSelectYomi->setCurrentIndex(std::clamp(SavedFilter[2], 0, cobSelectYomi->count() - 1));
  RebuildPlayerList(false);
  const bool required = host_.settings && host_.settings().passwordRequired;
  lbCapPW->setText(required ? QStringLiteral("●パスワード") : QStringLiteral("○パスワード"));
  QFont f = lbCapPW->font();
  f.setBold(required);
  lbCapPW->setFont(f);
  ClearUser(LastRegistered);
  QDialog::showEvent(event);
  cobSelectGakunen->setFocus();
}

void PlayerWindow::closeEvent(QCloseEvent* event) {
  CheckRunning = false;
  QDialog::closeEvent(event);
}

void PlayerWindow::done(int result) {
  resultSet_ = true;
  CheckRunning = chooser_ ? false : CheckRunning;
  QDialog::done(result);
}

std::string PlayerWindow::SelectedCode() const {
  int row = lboxPlayer->currentRow();
  if (row < 0 || row >= static_cast<int>(UserLines.size()) || !lboxPlayer->currentItem() ||
      !lboxPlayer->currentItem()->isSelected())
    return {};
  return GetUserField(UserLines[row], 5);
}

void PlayerWindow::RebuildPlayerList(bool fromFilter) {
  if (fromFilter) {
    if (lboxPlayer->currentItem() && lboxPlayer->currentItem()->isSelected())
      SelectedText = S(lboxPlayer->currentItem()->text());
  } else {
    SelectedText = host_.currentPlayer ? ListText(host_.currentPlayer()) : std::string();
  }
  lboxPlayer->clear();
  std::vector<std::string> lines = registry_.AllLines();
  std::sort(lines.begin(), lines.end());
  const int year = cobSelectGakunen->currentIndex();
  const int cls = cobSelectKumi->currentIndex();
  const int row = cobSelectYomi->currentIndex();
  UserLines.clear();
  for (const auto& line : lines) {
    User u;
    UserFromLine(line, u);
    if (year > 0 && u.Gakunen != year) continue;
    if (cls > 0 && u.Kumi != cls) continue;
    if (row > 0 && u.Yomi != row) continue;
    UserLines.push_back(line);
    lboxPlayer->addItem(Q(ListText(u)));
  }
  bool selected = false;
  for (int i = 0; i < lboxPlayer->count(); ++i) {
    if (S(lboxPlayer->item(i)->text()) == SelectedText) {
      lboxPlayer->setCurrentRow(i);
      selected = true;
      break;
    }
  }
  if (!selected) {
    lboxPlayer->setCurrentRow(-1);
    ClearRegistrationFields();
  }
}

void PlayerWindow::OkClicked() {
  if (tcTouroku->currentIndex() == 1) {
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
  if (registry_.FindUser(user) < 0 || S(edPassWord->text()) != user.PassWord) {
    ShowNotice("プレイヤーパスワードがまちがっています。");
    edPassWord->clear();
    edPassWord->setFocus();
    return;
  }
  PickedUser = user;
  if (!chooser_) {
    // The main window's player changes: the running-player list follows.
    if (code != ChosenUser.PlayerCode && !ChosenUser.PlayerCode.empty() &&
        !registry_.RemoveRunningPlayer(ChosenUser.PlayerCode, kLeaveFailed))
      return;
    if (!registry_.AddRunningPlayer(code, CheckRunning, ChosenUser.PlayerCode)) return;
    SavedFilter = {cobSelectGakunen->currentIndex(), cobSelectKumi->currentIndex(),
                   cobSelectYomi->currentIndex()};
    ChosenUser = user;
  }
  const bool justRegistered = user.Name == LastRegistered.Name && user.PassWord == LastRegistered.PassWord &&
                              !LastRegistered.Name.empty();
  done(justRegistered ? ChosenJustRegistered : Chosen);
}

void PlayerWindow::LeaveClicked() {
  if (ChosenUser.Name.empty() || chooser_) return;
  const std::string code = SelectedCode();
  if (!code.empty() && code != ChosenUser.PlayerCode) {
    ShowNotice("現在実行中のプレイヤーを選択して下さい。");
    return;
  }
  if (!AskYesNo("退出します。いいですか。")) return;
  if (!registry_.RemoveRunningPlayer(ChosenUser.PlayerCode, kLeaveFailed)) return;
  SavedFilter = {0, 0, 0};
  ChosenUser = BlankPlayer();
  done(Left);
}

void PlayerWindow::ClearRegistrationFields() {
  edNewName->clear();
  edNewBirth->clear();
  edNewPassWord->clear();
  cobNewSchName->setCurrentIndex(0);
  cobNewGakunen->setCurrentIndex(0);
  FillRegistrationClassCombo();
  cobNewKen->setCurrentIndex(0);
  cobNewKen->setEditText(QString());
  cobNewYomi->setCurrentIndex(0);
}

void PlayerWindow::TabChanged(int index) {
  const RegistrationSettings s = host_.settings ? host_.settings() : RegistrationSettings{};
  if (index == 1) {
    pnTouroku->setEnabled(!s.changeForbidden);
    lboxPlayer->setEnabled(host_.teacherEditMode && host_.teacherEditMode());
  } else {
    lbTouroku1->setText(QStringLiteral("新しいプレイヤーの登録"));
    lbTouroku2->setText(QStringLiteral("初めてぺるもらを実行するときは，下の項目を入力して，"));
    lbTouroku3->setText(QStringLiteral("［登録］ボタンをクリックして下さい。○印は省略できます。"));
    bbTouroku->setText(QStringLiteral("登 録"));
    ClearRegistrationFields();
    pnTouroku->setEnabled(!s.newRegistrationForbidden);
    lboxPlayer->setEnabled(true);
  }
  SetRegistrationHints();
}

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
  if (S(edPassWord->text()) != user.PassWord && !teacher) {
    ShowNotice(
        "プレイヤーパスワードがまちがっています。\r\n\r\n※プレイヤー一覧の下の［パスワード］に，\r\n正しいパスワードを入力して下さい。");
    edPassWord->setFocus();
    return false;
  }
  FillChangePage(user);
  return true;
}

void PlayerWindow::FillChangePage(const User& user) {
  const RegistrationSettings s = host_.settings ? host_.settings() : RegistrationSettings{};
  lbTouroku1->setText(QStringLiteral("登録情報の変更"));
  lbTouroku2->setText(QStringLiteral("変更する項目を入力して，［変更］ボタンを"));
  lbTouroku3->setText(QStringLiteral("クリックして下さい。○印は省略できます。"));
  bbTouroku->setText(QStringLiteral("変 更"));
  pnTouroku->setEnabled(!s.changeForbidden);
  edNewName->setText(Q(user.Name));
  cobNewYomi->setCurrentIndex(std::clamp(user.Yomi, 0, cobNewYomi->count() - 1));
  int school = cobNewSchName->findText(Q(user.SchName));
  cobNewSchName->setCurrentIndex(std::max(0, school));
  LoadClassTables(school > 0 ? user.SchName : std::string());
  cobNewGakunen->setCurrentIndex(std::clamp(user.Gakunen, 0, cobNewGakunen->count() - 1));
  FillRegistrationClassCombo();
  cobNewKumi->setCurrentIndex(std::clamp(user.Kumi, 0, cobNewKumi->count() - 1));
  edNewBirth->setText(Q(user.Birth));
  edNewPassWord->setText(Q(user.PassWord));
  if (user.Ken >= 0 && user.Ken < cobNewKen->count()) {
    cobNewKen->setCurrentIndex(user.Ken);
  } else {
    cobNewKen->setCurrentIndex(-1);
    cobNewKen->setEditText(QString::number(user.Ken));
  }
  edNewName->setModified(false);
  edNewBirth->setModified(false);
  edNewPassWord->setModified(false);
}

RegistrationInput PlayerWindow::PageInput() const {
  RegistrationInput in;
  in.name = S(edNewName->text());
  in.yomi = cobNewYomi->currentIndex();
  in.gakunen = cobNewGakunen->currentIndex();
  in.kumi = cobNewKumi->currentIndex();
  const QString kenText = cobNewKen->currentText();
  const int kenItem = cobNewKen->findText(kenText);
  in.kenIndex = kenItem >= 0 && !kenText.isEmpty() ? kenItem : (kenText.isEmpty() ? 0 : -1);
  in.kenText = S(kenText);
  in.birth = S(edNewBirth->text());
  in.password = S(edNewPassWord->text());
  return in;
}

RegistrationRules PlayerWindow::Rules() const {
  RegistrationRules rules;
  const RegistrationSettings s = host_.settings ? host_.settings() : RegistrationSettings{};
  rules.passwordRequired = s.passwordRequired;
  rules.computerPlayers = s.computerPlayers;
  rules.registeredNames = [this] {
    std::vector<std::string> names;
    for (const auto& line : registry_.AllLines()) names.push_back(GetUserField(line, 3));
    return names;
  };
  return rules;
}

void PlayerWindow::FocusField(RegistrationField field) {
  switch (field) {
    case RegistrationField::Name:
      edNewName->setFocus();
      break;
    case RegistrationField::Yomi:
      cobNewYomi->setFocus();
      break;
    case RegistrationField::Gakunen:
      cobNewGakunen->setFocus();
      break;
    case RegistrationField::Kumi:
      cobNewKumi->setFocus();
      break;
    case RegistrationField::Ken:
      cobNewKen->setFocus();
      break;
    case RegistrationField::Birth:
      edNewBirth->setFocus();
      break;
    case RegistrationField::PassWord:
      edNewPassWord->setFocus();
      break;
    case RegistrationField::None:
      break;
  }
}

void PlayerWindow::RegisterClicked() {
  if (tcTouroku->currentIndex() == 0)
    RegisterNew();
  else
    ChangeRegistration();
}

void PlayerWindow::RegisterNew() {
  const RegistrationInput before = PageInput();
  if (before.name.empty() && before.yomi == 0 && cobNewSchName->currentIndex() <= 0 && before.gakunen == 0 &&
      before.kumi == 0 && before.kenText.empty() && before.birth.empty() && before.password.empty())
    return;
  if (!AskYesNo("新しいプレイヤーを登録します。いいですか。")) return;
  edNewBirth->setText(Q(NormalizeEraDate(S(edNewBirth->text()))));
  const RegistrationInput in = PageInput();
  const int school = cobNewSchName->currentIndex();
  const std::string schoolCode =
      school > 0 && school < static_cast<int>(schoolCodes_.size()) ? schoolCodes_[school] : "";
  const std::string schoolName = school > 0 ? S(cobNewSchName->currentText()) : "";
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
  for (int i = 0; i < lboxPlayer->count(); ++i)
    if (S(lboxPlayer->item(i)->text()) == ListText(user)) lboxPlayer->setCurrentRow(i);
  BuildBirthdayList();
  ShowCompleted("プレイヤーを登録しました。");
  LastRegistered = user;
  btOK->setFocus();
}

void PlayerWindow::ChangeRegistration() {
  edNewBirth->setText(Q(NormalizeEraDate(S(edNewBirth->text()))));
  const RegistrationInput in = PageInput();
  using namespace UserFieldMask;
  RegistrationField bad =
      CheckRegistrationPage(in, Gakunen | Kumi | Yomi | Name | PassWord | Ken | Birth, Rules());
  if (bad != RegistrationField::None) {
    FocusField(bad);
    return;
  }
  const int row = lboxPlayer->currentRow();
  const std::string code = SelectedCode();
  if (code.empty()) return;
  User user;
  user.PlayerCode = code;
  if (registry_.FindUser(user) < 0) return;
  const User stored = user;
  std::uint32_t mask = 0;
  if (in.name != user.Name) {
    user.OldName = user.Name;
    user.Name = in.name;
    mask |= Name | OldName;
  }
  if (in.yomi != user.Yomi) {
    user.Yomi = in.yomi;
    mask |= Yomi;
  }
  const int school = cobNewSchName->currentIndex();
  const std::string schoolName = school > 0 ? S(cobNewSchName->currentText()) : "";
  if (schoolName != user.SchName) {
    user.SchCode = school > 0 && school < static_cast<int>(schoolCodes_.size()) ? schoolCodes_[school] : "";
    user.SchName = schoolName;
    mask |= SchCode | SchName;
  }
  if (in.gakunen != user.Gakunen) {
    user.Gakunen = in.gakunen;
    mask |= Gakunen;
  }
  if (in.kumi != user.Kumi) {
    user.Kumi = in.kumi;
    mask |= Kumi;
  }
  if (in.kenIndex < 0 || in.kenIndex != user.Ken) {
    user.Ken = AddressNumber(in);
    mask |= Ken;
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
  if ((mask & Name) && host_.renamePlayer) host_.renamePlayer(stored.Name, user.Name);
  if (mask & (Name | Yomi | Gakunen | Ken | Birth)) BuildBirthdayList();
  std::string newText = ListText(user);
  if (mask & (Name | Yomi | Gakunen | Kumi)) {
    const int fy = cobSelectGakunen->currentIndex(), fk = cobSelectKumi->currentIndex(),
              fr = cobSelectYomi->currentIndex();
    const bool stays =
        (fy == 0 || fy == user.Gakunen) && (fk == 0 || fk == user.Kumi) && (fr == 0 || fr == user.Yomi);
    if (stays) {
      lboxPlayer->item(row)->setText(Q(newText));
      UserLines[row] = UserToLine(user);
    } else {
      delete lboxPlayer->takeItem(row);
      UserLines.erase(UserLines.begin() + row);
      newText.clear();
    }
  }
  lboxPlayer->setCurrentRow(-1);
  for (int i = 0; i < lboxPlayer->count() && !newText.empty(); ++i)
    if (S(lboxPlayer->item(i)->text()) == newText) lboxPlayer->setCurrentRow(i);
  ShowCompleted("登録情報を変更しました。");
  btOK->setFocus();
}

void PlayerWindow::MoveFocusRing() {
  // Class filter, reading filter, list (or the password box), password box,
  // school-year filter.
  focusRing_ = (focusRing_ + 1) % 5;
  switch (focusRing_) {
    case 0:
      cobSelectGakunen->setFocus();
      break;
    case 1:
      cobSelectKumi->setFocus();
      break;
    case 2:
      cobSelectYomi->setFocus();
      break;
    case 3:
      if (lboxPlayer->isEnabled()) {
        lboxPlayer->setFocus();
      } else {
        edPassWord->setFocus();
        focusRing_ = 4;
      }
      break;
    case 4:
      edPassWord->setFocus();
      break;
  }
}

bool PlayerWindow::HandleKey(QKeyEvent* e) {
  const int key = e->key();
  if ((e->modifiers() & Qt::ShiftModifier) && key >= Qt::Key_F1 && key <= Qt::Key_F6) {
    if (host_.mainKeyDown) host_.mainKeyDown(e);
    return true;
  }
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (focusWidget() == lboxPlayer || focusWidget() == edPassWord) {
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
      if (host_.teacherEditMode && host_.teacherEditMode())
        lboxPlayer->setEnabled(true);
      else
        tcTouroku->setCurrentIndex(0);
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

bool PlayerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    if (HandleKey(static_cast<QKeyEvent*>(event))) return true;
  } else if (event->type() == QEvent::KeyRelease) {
    if (host_.mainKeyUp) host_.mainKeyUp(static_cast<QKeyEvent*>(event));
  } else if (event->type() == QEvent::Wheel && watched == lboxPlayer->viewport()) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    const int notches = wheel->angleDelta().y() / 120;
    QScrollBar* bar = lboxPlayer->verticalScrollBar();
    bar->setValue(std::max(0, bar->value() - notches * 2));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pm
