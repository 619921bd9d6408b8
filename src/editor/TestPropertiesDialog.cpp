#include "editor/TestPropertiesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "editor/PropertyFields.h"
#include "foundation/services/FileNameRules.h"
#include "markup/TestFile.h"

namespace pm {

namespace {

const char* const kCountItems[] = {"Ａ(少なめ)以上", "Ｂ(ふつう)以上", "Ｃ(多め)以上", "全問のみ",
                                   "Ａ(少なめ)のみ", "Ｂ(ふつう)のみ", "Ｃ(多め)のみ"};
const char* const kMarkStyles[] = {"1.　2.　3.",  "ｱ.　ｲ.　ｳ.",  "A.　B.　C.",  "a.　b.　c.",
                                   "(1) (2) (3)", "(ｱ) (ｲ) (ｳ)", "(A) (B) (C)", "(a) (b) (c)"};
const char* const kFormatBoxes[] = {"タイピング", "並べ替え", "選択問題",  "ヒント",
                                    "タイピング", "並べ替え", "小文字表示"};

QString U(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TestPropertiesDialog::TestPropertiesDialog(ParaDialogHost host, QWidget* parent)
    : QDialog(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("TFormEditorPara"));
  FormCreate();
}

void TestPropertiesDialog::FormCreate() {
  setWindowTitle(U("テストプロパティの設定"));
  setFixedSize(744, 606);
  auto reg = [this](QWidget* w, const char* name) {
    w->setObjectName(U(name));
    controls_.insert(U(name), w);
    return w;
  };
  auto group = [&](const char* title, QRect r) {
    auto* g = new QGroupBox(U(title), this);
    g->setGeometry(r);
    return g;
  };
  auto label = [&](QWidget* in, const char* name, const char* text, QRect r) {
    auto* l = new QLabel(U(text), in);
    reg(l, name);
    l->setGeometry(r);
    return l;
  };
  auto radio = [&](QWidget* in, const char* name, const char* text, QRect r) {
    auto* b = new QRadioButton(U(text), in);
    reg(b, name);
    b->setGeometry(r);
    return b;
  };
  auto check = [&](QWidget* in, const char* name, const char* text, QRect r) {
    auto* b = new QCheckBox(U(text), in);
    reg(b, name);
    b->setGeometry(r);
    return b;
  };
  auto combo = [&](QWidget* in, const char* name, std::initializer_list<const char*> items, QRect r) {
    auto* c = new QComboBox(in);
    reg(c, name);
    for (const char* i : items) c->addItem(U(i));
    c->setGeometry(r);
    return c;
  };
  auto spin = [&](QWidget* in, const char* name, int low, int high, QRect r) {
    auto* s = new QSpinBox(in);
    reg(s, name);
    s->setRange(low, high);
    s->setGeometry(r);
    return s;
  };
  auto hidden = [&](const char* name) {
    auto* e = new QLineEdit(this);
    reg(e, name);
    e->hide();
    return e;
  };

  // Left column.
  QGroupBox* gPlace = group("テストの保存場所", {8, 4, 360, 76});
  label(gPlace, "lbDir", "保存フォルダ", {8, 22, 80, 22});
  edDir = static_cast<QLineEdit*>(reg(new QLineEdit(gPlace), "edDir"));
  edDir->setGeometry(92, 22, 260, 22);
  label(gPlace, "lbFN", "テスト名", {8, 48, 80, 22});
  edFN = static_cast<QLineEdit*>(reg(new QLineEdit(gPlace), "edFN"));
  edFN->setGeometry(92, 48, 260, 22);
  for (QLineEdit* e : {edDir, edFN}) {
    e->setReadOnly(true);
    e->setEnabled(false);
  }

  QGroupBox* gRight = group("", {8, 82, 360, 74});
  label(gRight, "lb1", "編集権限", {8, 8, 70, 22});
  pn1 = reg(new QWidget(gRight), "pn1");
  pn1->setGeometry(80, 4, 272, 64);
  rb1_1 = radio(pn1, "rb1_1", "先生", {4, 4, 70, 22});
  rb1_0 = radio(pn1, "rb1_0", "生徒", {80, 4, 70, 22});
  rb1_2 = radio(pn1, "rb1_2", "", {160, 4, 20, 22});
  rb1_2->hide();
  cb1 = static_cast<QCheckBox*>(check(pn1, "cb1", "現在のプレイヤーに限定する", {4, 34, 260, 22}));

  QGroupBox* gFont = group("問題表示部のﾌｫﾝﾄｻｲｽﾞと書式", {8, 158, 360, 84});
  label(gFont, "lb3a", "問題表示部の", {8, 18, 0, 0})->hide();
  label(gFont, "lb3b", "ﾌｫﾝﾄｻｲｽﾞと書式", {8, 18, 0, 0})->hide();
  rb3_0 = radio(gFont, "rb3_0", "標準", {8, 22, 70, 22});
  rb3_1 = radio(gFont, "rb3_1", "任意設定", {84, 22, 90, 22});
  ud3 = spin(gFont, "ud3", 10, 99, {176, 22, 60, 22});
  label(gFont, "lb3_2", "書式", {8, 52, 40, 22});
  cob3_2 = combo(gFont, "cob3_2", {"自動", "文章表示", "数式表示"}, {50, 52, 110, 22});
  cb3_1 = static_cast<QCheckBox*>(check(gFont, "cb3_1", "計算機能を使わない", {170, 52, 180, 22}));

  QGroupBox* gPic = group("画像の最大横幅とふりがな", {8, 244, 360, 136});
  label(gPic, "lb4a", "画像の最大横幅", {8, 22, 100, 22});
  rb4_0 = radio(gPic, "rb4_0", "標準", {110, 22, 60, 22});
  rb4_1 = radio(gPic, "rb4_1", "任意設定", {172, 22, 90, 22});
  ud4 = spin(gPic, "ud4", 100, std::max(100, host_.pictureAreaWidth), {264, 22, 70, 22});
  label(gPic, "lb4b", "ふりがなの表示", {8, 50, 100, 22});
  cob4_2 =
      combo(gPic, "cob4_2", {"標準", "上下とも表示する", "上のみ表示する", "下のみ表示する", "表示しない"},
            {110, 50, 150, 22});
  cb4_3 = static_cast<QCheckBox*>(
      check(gPic, "cb4_3", "PicLock表示をテストモードと同じにする", {8, 78, 340, 22}));
  label(gPic, "lb4_3", "ファイル", {8, 106, 60, 22});
  edFuriFN = static_cast<QLineEdit*>(reg(new QLineEdit(gPic), "edFuriFN"));
  edFuriFN->setGeometry(70, 106, 210, 22);
  bt4_3 = static_cast<QPushButton*>(reg(new QPushButton(U("参照"), gPic), "bt4_3"));
  bt4_3->setGeometry(286, 105, 64, 24);

  QGroupBox* gTarget = group("対象学年", {8, 382, 360, 84});
  label(gTarget, "lb5", "", {0, 0, 0, 0})->hide();
  rb5_0 = radio(gTarget, "rb5_0", "なし", {8, 22, 60, 22});
  rb5_1 = radio(gTarget, "rb5_1", "学年", {70, 22, 60, 22});
  cob5_1 = combo(gTarget, "cob5_1", {}, {132, 22, 120, 22});
  for (const std::string& year : host_.schoolYears) cob5_1->addItem(QString::fromStdString(year));
  if (cob5_1->count() > 0) cob5_1->setCurrentIndex(0);
  rb5_2 = radio(gTarget, "rb5_2", "個人", {8, 52, 60, 22});
  ed5_2 = static_cast<QLineEdit*>(reg(new QLineEdit(gTarget), "ed5_2"));
  ed5_2->setGeometry(70, 52, 200, 22);
  bt5_2 = static_cast<QPushButton*>(reg(new QPushButton(U("参照"), gTarget), "bt5_2"));
  bt5_2->setGeometry(278, 51, 64, 24);

  QGroupBox* gOrder = group("出題数と出題順序", {8, 468, 360, 84});
  label(gOrder, "lb6", "", {0, 0, 0, 0})->hide();
  label(gOrder, "lb6_0", "出題数", {8, 22, 60, 22});
  cob6_0 = combo(gOrder, "cob6_0", {}, {70, 22, 160, 22});
  for (const char* item : kCountItems) cob6_0->addItem(U(item));
  label(gOrder, "lb6_1", "出題順序", {8, 52, 60, 22});
  cob6_1 =
      combo(gOrder, "cob6_1", {"選択可能", "「ランダム」に固定（選択不可）", "「内容順」に固定（選択不可）"},
            {70, 52, 240, 22});

  // Right column.
  QGroupBox* gWrong = group("誤回答時の動作", {376, 4, 360, 52});
  label(gWrong, "lb7b", "", {0, 0, 0, 0})->hide();
  cob6_2 = combo(gWrong, "cob6_2", {"まちがってもテスト継続", "まちがったらテスト終了"}, {8, 22, 170, 22});
  cob6_3 = combo(gWrong, "cob6_3", {"アイテム継続", "アイテム消去"}, {186, 22, 120, 22});

  QGroupBox* gFrame = group("解答枠の設定", {376, 58, 360, 84});
  label(gFrame, "lb7", "", {0, 0, 0, 0})->hide();
  cob7 = combo(gFrame, "cob7",
               {"すべての解答[　]を解答枠にする", "m～n番目の解答[　]を解答枠にする",
                "m～n番目の解答[　]のうち，1つだけを解答枠にする"},
               {8, 22, 340, 22});
  pn7 = reg(new QWidget(gFrame), "pn7");
  pn7->setGeometry(8, 50, 340, 28);
  label(pn7, "lb7_2", "m=", {0, 2, 24, 22});
  ud7_2 = spin(pn7, "ud7_2", 1, 99, {26, 2, 60, 22});
  label(pn7, "lb7_3", "n=", {100, 2, 24, 22});
  ud7_3 = spin(pn7, "ud7_3", 1, 99, {126, 2, 60, 22});

  pn7A = reg(new QWidget(gFrame), "pn7A");
  pn7A->setGeometry(8, 22, 340, 56);
  pn7A->setAutoFillBackground(true);
  label(pn7A, "lb7A", "問題数", {0, 4, 60, 22});
  ud7A = spin(pn7A, "ud7A", 0, 999, {64, 4, 80, 22});
  pn7A->hide();

  QGroupBox* gMarks = group("選択肢や語群の記号", {376, 144, 360, 52});
  label(gMarks, "lb8", "", {0, 0, 0, 0})->hide();
  rb8_0 = radio(gMarks, "rb8_0", "なし", {8, 22, 60, 22});
  rb8_1 = radio(gMarks, "rb8_1", "記号指定", {70, 22, 90, 22});
  cob8 = combo(gMarks, "cob8", {}, {164, 22, 150, 22});
  for (const char* item : kMarkStyles) cob8->addItem(U(item));

  QGroupBox* gAnswer = group("回答らんの文字サイズと変換モード", {376, 198, 360, 84});
  label(gAnswer, "lb9", "", {0, 0, 0, 0})->hide();
  rb9_0 = radio(gAnswer, "rb9_0", "標準", {8, 22, 60, 22});
  rb9_1 = radio(gAnswer, "rb9_1", "任意設定", {70, 22, 90, 22});
  ud9 = spin(gAnswer, "ud9", 10, 99, {164, 22, 60, 22});
  label(gAnswer, "lb9_2", "変換モード", {8, 52, 80, 22});
  cob9_2 = combo(gAnswer, "cob9_2", {"自動", "日本語", "無変換"}, {90, 52, 100, 22});

  QGroupBox* gJudge = group("回答の判定方法", {376, 284, 360, 84});
  label(gJudge, "lb10", "", {0, 0, 0, 0})->hide();
  label(gJudge, "lb10_0", "判定しない文字", {8, 22, 120, 22});
  cob10_0 = combo(gJudge, "cob10_0", {"有効", "無効"}, {140, 22, 90, 22});
  label(gJudge, "lb10_1", "大文字小文字の区別", {8, 52, 130, 22});
  cob10_1 = combo(gJudge, "cob10_1", {"しない", "する"}, {140, 52, 90, 22});

  QGroupBox* gFormat = group("出題形式の変更", {376, 370, 360, 182});
  label(gFormat, "lb11", "", {0, 0, 0, 0})->hide();
  label(gFormat, "lb11a", "無効にする機能", {8, 20, 160, 20});
  label(gFormat, "lb11b", "有効にする機能", {184, 20, 160, 20});
  const QRect boxes[7] = {{8, 42, 160, 22},   {8, 66, 160, 22},   {8, 90, 160, 22},  {8, 114, 160, 22},
                          {184, 42, 160, 22}, {184, 66, 160, 22}, {200, 90, 150, 22}};
  for (int i = 0; i < 7; ++i) {
    const std::string name = "cb11_" + std::to_string(i);
    cb11[i] = static_cast<QCheckBox*>(check(gFormat, name.c_str(), kFormatBoxes[i], boxes[i]));
  }
  label(gFormat, "lb7_4", "ヒント=", {184, 118, 56, 22});
  ud7_4 = spin(gFormat, "ud7_4", -2, 99, {240, 116, 60, 24});

  cobTestVersion = combo(this, "cobTestVersion", {"1問=5行"}, {0, 0, 0, 0});
  for (int v = 1; v <= 9; ++v) cobTestVersion->addItem(QStringLiteral("1問=1行(Ver%1)").arg(v));
  cobTestVersion->hide();

  btShowSozaiInfo =
      static_cast<QPushButton*>(reg(new QPushButton(U("テスト素材確認"), this), "btShowSozaiInfo"));
  btShowSozaiInfo->setGeometry(8, 564, 140, 32);
  btOK = static_cast<QPushButton*>(reg(new QPushButton(U("OK"), this), "btOK"));
  btOK->setGeometry(516, 564, 104, 32);
  btCancel = static_cast<QPushButton*>(reg(new QPushButton(U("ｷｬﾝｾﾙ"), this), "btCancel"));
  btCancel->setGeometry(628, 564, 104, 32);
  btFN = static_cast<QPushButton*>(reg(new QPushButton(this), "btFN"));
  btFN->hide();
  edPara = hidden("edPara");
  edPara->setReadOnly(true);
  edPara->setGeometry(156, 534, 580, 22);
  ed1 = hidden("ed1");
  ed2 = hidden("ed2");
  ed3 = hidden("ed3");
  ed4 = hidden("ed4");
  ed5 = hidden("ed5");
  ed6 = hidden("ed6");
  ed7_1 = hidden("ed7_1");
  ed7A_1 = hidden("ed7A_1");
  ed8 = hidden("ed8");
  ed9 = hidden("ed9");
  ed10 = hidden("ed10");
  // The edit boxes of the spin boxes answer to their own names too.
  for (const auto& [edit, updown] :
       {std::pair{"ed3_1", ud3}, std::pair{"ed4_1", ud4}, std::pair{"ed7_2", ud7_2},
        std::pair{"ed7_3", ud7_3}, std::pair{"ed7_4", ud7_4}, std::pair{"ed9_1", ud9},
        std::pair{"ed7A_2", ud7A}})
    controls_.insert(U(edit), updown);

  // The encoders run at every change of one of their controls.
  auto on = [this](auto* sender, auto signal, void (TestPropertiesDialog::*encoder)()) {
    connect(sender, signal, this, [this, encoder] {
      if (!filling_) (this->*encoder)();
    });
  };
  on(cb1, &QCheckBox::toggled, &TestPropertiesDialog::cb1Click);
  for (QRadioButton* b : {rb1_0, rb1_1}) on(b, &QRadioButton::toggled, &TestPropertiesDialog::rb1_1Click);
  for (QRadioButton* b : {rb3_0, rb3_1}) on(b, &QRadioButton::toggled, &TestPropertiesDialog::rb3_1Click);
  on(cob3_2, &QComboBox::currentIndexChanged, &TestPropertiesDialog::rb3_1Click);
  on(cb3_1, &QCheckBox::toggled, &TestPropertiesDialog::rb3_1Click);
  on(ud3, &QSpinBox::valueChanged, &TestPropertiesDialog::rb3_1Click);
  for (QRadioButton* b : {rb4_0, rb4_1}) on(b, &QRadioButton::toggled, &TestPropertiesDialog::rb4_1Click);
  on(cob4_2, &QComboBox::currentIndexChanged, &TestPropertiesDialog::rb4_1Click);
  on(cb4_3, &QCheckBox::toggled, &TestPropertiesDialog::rb4_1Click);
  on(ud4, &QSpinBox::valueChanged, &TestPropertiesDialog::rb4_1Click);
  for (QRadioButton* b : {rb5_0, rb5_1, rb5_2})
    on(b, &QRadioButton::toggled, &TestPropertiesDialog::rb5_1Click);
  on(cob5_1, &QComboBox::currentIndexChanged, &TestPropertiesDialog::rb5_1Click);
  on(ed5_2, &QLineEdit::textChanged, &TestPropertiesDialog::rb5_1Click);
  for (QComboBox* c : {cob6_0, cob6_1, cob6_2, cob6_3})
    on(c, &QComboBox::currentIndexChanged, &TestPropertiesDialog::cob6_0Change);
  on(cob7, &QComboBox::currentIndexChanged, &TestPropertiesDialog::cob7Change);
  for (QSpinBox* s : {ud7_2, ud7_3, ud7_4}) on(s, &QSpinBox::valueChanged, &TestPropertiesDialog::cob7Change);
  on(ud7A, &QSpinBox::valueChanged, &TestPropertiesDialog::ud7AClick);
  for (QRadioButton* b : {rb8_0, rb8_1}) on(b, &QRadioButton::toggled, &TestPropertiesDialog::rb8_1Click);
  on(cob8, &QComboBox::currentIndexChanged, &TestPropertiesDialog::rb8_1Click);
  for (QRadioButton* b : {rb9_0, rb9_1}) on(b, &QRadioButton::toggled, &TestPropertiesDialog::rb9_1Click);
  on(cob9_2, &QComboBox::currentIndexChanged, &TestPropertiesDialog::rb9_1Click);
  on(ud9, &QSpinBox::valueChanged, &TestPropertiesDialog::rb9_1Click);
  for (QComboBox* c : {cob10_0, cob10_1})
    on(c, &QComboBox::currentIndexChanged, &TestPropertiesDialog::cob10_0Change);
  for (int i = 0; i < 7; ++i)
    on(cb11[i], &QCheckBox::toggled,
       i == 5 ? &TestPropertiesDialog::cb11_5Click : &TestPropertiesDialog::cb11_0Click);
  on(edFuriFN, &QLineEdit::textEdited, &TestPropertiesDialog::edFuriFNChange);
  connect(edFuriFN, &QLineEdit::textChanged, this, [this] { BuildPropertyLine(); });
  connect(bt4_3, &QPushButton::clicked, this, [this] { bt4_3Click(); });
  connect(bt5_2, &QPushButton::clicked, this, [this] { bt5_2Click(); });
  connect(btShowSozaiInfo, &QPushButton::clicked, this, [this] { host_.showMaterialInfo(); });
  connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
  connect(btCancel, &QPushButton::clicked, this, [this] {
    decided_ = true;
    reject();
  });

  SetHints();
  cob4_2->setCurrentIndex(0);
  cob8->setCurrentIndex(0);
  SetTestVersion(2);
}

void TestPropertiesDialog::SetHints() {
  auto hint = [this](const char* name, const QString& text) {
    if (QWidget* w = controls_.value(U(name))) {
      w->setStatusTip(text);
      w->setToolTip(text);
    }
  };
  auto h = [&](std::initializer_list<const char*> names, const char* text) {
    for (const char* n : names) hint(n, U(text));
  };
  h({"edDir"}, "テストが保存されているフォルダです。");
  h({"edFN"}, "テストの名前です。テストのファイル名と同じです。");
  h({"lb1"},
    "テストを編集することができる人を指定します。 ※これを決めることができるのは，先生用編集モードで操作している人だけです。");
  h({"rb1_1"}, "先生用編集モードのときだけ，テストを編集できるようにします。");
  h({"rb1_0"}, "誰でも自由に，テストを編集できるようにします。");
  h({"cb1"}, "現在ぺるもらを実行中のプレイヤーだけが，テストを編集できるようにします。");
  h({"lb3_2"}, "問題を表示するときの書式です。");
  h({"cob3_2"},
    "「文章表示」…上段揃え・自動改行あり。　「数式表示」…中段揃え・自動改行なし。  「自動」…テスト本文に全角文字や半角英字が含まれるときは「文章表示」，半角数字と計算記号だけなら「数式表示」。");
  h({"cb3_1"},
    "計算記号「+ - * # / ^ @」 （半角文字）の計算機能を無効にします。 ※計算記号の全角文字が，環境設定の強制半角文字に指定されていても無視されます。（全角で表示されます。）");
  h({"lb3a", "lb3b"}, "問題を表示するときの文字サイズと書式です。");
  h({"rb3_1", "ud3"},
    "問題を表示するときの文字サイズを指定します。長い文章問題では，小さめの値にして下さい。　【設定できる範囲】10 ～ 99");
  h({"lb4a"}, "画像を表示するときの横幅の最大値です。");
  h({"lb4b"}, "テストのふりがなの表示方法と，使用するふりがなファイルです。");
  h({"rb4_1", "ud4"},
    "画像を表示するときの横幅の最大値を指定します。 ※機能文字で指定することもできます。 【設定できる範囲】100 ～ 999");
  h({"edFuriFN", "lb4_3"},
    "テストで使用するふりがなファイルを指定します。直接入力するか，［参照］ボタンで選択して下さい。空白のときは，ふりがなの読み込みや登録はできません。");
  h({"cb4_3"},
    "PicLock機能での画像表示を，テストモードのときと同じ大きさに統一します。 ※テストモードでは，確認・確練モードでの表示より少し小さめに表示されます。");
  h({"lb5"},
    "プレイヤーが選択できるテストの対象学年（指定した学年だけがテストを実施することができるようになります）と，テストの終了方法です。");
  h({"rb5_0"}, "学年に関係なく，すべてのプレイヤーが，テストを実施できるようにします。");
  h({"rb5_1", "cob5_1"}, "指定した学年のプレイヤーだけが，テストを実施できるようにします。");
  h({"rb5_2", "ed5_2", "bt5_2"},
    "指定したプレイヤーだけが，テストを実施できるようにします。プレイヤー名は，直接入力するか，右の［参照］ボタンで選択して下さい。");
  h({"lb6"}, "プレイヤーが選択できる出題数メニューと出題順序です。");
  for (const char* n : {"cob6_1", "lb6_1"})
    hint(n, U("「") + QString::fromStdString(host_.orderBoxCaption) +
                U("」をプレイヤーが選択できるようにするかしないかを指定します。"));
  h({"lb7"}, "１つの問題の中で，どの解答［　］を解答枠にするかを指定します。");
  h({"cob7", "ud7_2", "ud7_3"},
    "どの解答［　］を問題にするかを指定します。たとえば，”[A] [B] [C]”という本文で，「2～3番目の解答［　］を問題にする」を指定すると，”A [　] [　]”という問題になります。１つだけのときはランダムに決まります。");
  h({"ud7A"}, "テストに入っている問題数を入力します。");
  h({"lb8"}, "選択問題の選択肢や並べ替え問題の語群につける記号です。");
  h({"rb8_0"},
    "選択問題の選択肢や並べ替え問題の語群に記号をつけません。回答方法は，語句を入力する記述式になります。");
  h({"rb8_1"},
    "選択問題の選択肢や並べ替え問題の語群に記号をつけます。回答方法は，記号を入力する選択方式になります。");
  h({"cob8"}, "選択問題の選択肢や並べ替え問題の語群につける記号の一覧です。");
  h({"lb9"}, "回答らんの文字サイズと回答らんの変換モードです。");
  h({"rb9_0"}, "回答らんの文字サイズを，上項「問題表示部のフォントサイズ」と同じ大きさにします。");
  h({"rb9_1", "ud9"},
    "回答らんの文字サイズを指定します。解答が長い問題では，小さめの値にして下さい。　【設定できる範囲】10 ～ 99");
  h({"cob9_2", "lb9_2"},
    "回答らんの入力変換モードを指定します。「日本語」…日本語変換モード， 「無変換」…変換なし， 「自動」…解答に全角文字が含まれるときは「日本語」に，半角文字だけなら「無変換」に自動で切り替わります。");
  h({"lb10"}, "回答の正解・不正解を判定する方法です。");
  h({"cob10_0", "lb10_0"},
    "環境設定で設定している「判定しない文字」を考慮するかしないかを指定します。　「有効」 … 「判定しない文字」を考慮して，回答と解答を比較します。　「無効」 … 回答と解答が完全に同じときだけ正解になります。");
  h({"cob10_1", "lb10_1"}, "英字を判定するとき，大文字と小文字の区別をするかしないかを指定します。");
  h({"lb7b"}, "テストモードで，まちがって回答したときのテストとアイテムの動作を指定します。");
  h({"cob6_2"},
    "テストモードで，まちがってもそのままテストを継続するか，まちがったら即終了するかを指定します。");
  h({"cob6_3"},
    "テストモードで，画面両側に出現しているアイテムを，まちがってもそのまま維持するか，まちがったらクリアするかを指定します。");
  h({"lb11"},
    "テスト本文を変更することなく，本文中に記述されている出題形式をすべて無効にしたり，出題形式の記述がなくても有効にしたりできます。 ※有効にする場合は，すべての解答カッコが対象となります。");
  const char* ignored[] = {"{タイピング}", "{並べ替え}", nullptr, "{ヒント}"};
  for (int i : {0, 1, 3})
    hint(("cb11_" + std::to_string(i)).c_str(),
         U("テスト本文中に記述されている”") + U(ignored[i]) +
             U("”を無視して出題します。 ※テスト本文の記述は，何も変わりません。"));
  h({"cb11_2"},
    "テスト本文中に記述されている選択問題を無視して出題します。 ※テスト本文の記述は，何も変わりません。");
  h({"cb11_4"},
    "すべての問題を，”{タイピング}”の記述がなくても，タイピング問題として出題します。 ※テスト本文の記述は，何も変わりません。");
  h({"cb11_5"},
    "すべての問題を，”{並べ替え}”の記述がなくても，並べ替え問題として出題します。 ※テスト本文の記述は，何も変わりません。");
  h({"cb11_6"},
    "並べ替え問題の語群を，小文字表示（英字の大文字を小文字に変換）にします。 ※機能文字の囲み記号「大文字固定」で，大文字のままにしておくことができます。");
  h({"ud7_4", "lb7_4"},
    "すべての問題を，”{ヒント}”の記述がなくても，ヒント問題として出題します。 ※テスト本文の記述は，何も変わりません。 ※ヒント問題：解答を指定した文字数分だけ表示。-1のときは文字の並びをランダムにする。");
  h({"btShowSozaiInfo"},
    "テストで使われている素材ファイル（画像，音声，ふりがな）を確認することができます。 ※「素材ファイルの整理」の「テスト素材確認」ページと同等の機能です。");
  h({"btOK"}, "設定を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>");
  h({"btCancel"}, "操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");
}

QWidget* TestPropertiesDialog::Control(const QString& name) const { return controls_.value(name); }

bool TestPropertiesDialog::SetControl(const QString& name, const QString& value) {
  QWidget* w = Control(name);
  if (!w) return false;
  if (auto* b = qobject_cast<QRadioButton*>(w)) {
    b->setChecked(value.toInt() != 0);
  } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
    if (c->isEnabled()) c->setChecked(value.toInt() != 0);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    c->setCurrentIndex(value.toInt());
  } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
    s->setValue(value.trimmed().toInt());
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(value);
    emit e->textEdited(value);
  } else {
    return false;
  }
  return true;
}

void TestPropertiesDialog::SetField(QLineEdit* field, const std::string& text) {
  field->setText(QString::fromStdString(text));
  BuildPropertyLine();
}

std::string TestPropertiesDialog::FieldText(int field) const {
  QLineEdit* const fields[] = {nullptr, ed2, ed3, ed4, ed5, ed6, TestVersion() == 0 ? ed7A_1 : ed7_1,
                               ed8,     ed9, ed10};
  if (field >= 1 && field <= 9) return fields[field]->text().toStdString();
  if (field == 10) return ParaFormatChanges;
  return {};
}

QString TestPropertiesDialog::FuriganaText() const { return edFuriFN->text(); }
QString TestPropertiesDialog::PreviewLine() const { return edPara->text(); }

void TestPropertiesDialog::BuildPropertyLine() {
  QString line = QString::fromStdString(ParaField0);
  for (int f = 1; f <= 10; ++f) line += QLatin1Char(',') + QString::fromStdString(FieldText(f));
  if (!edFuriFN->text().isEmpty()) {
    QString name = edFuriFN->text();
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    line += QStringLiteral(",\"") + name + QLatin1Char('"');
  }
  line += QLatin1Char(':') + QString::fromStdString(ParaAllCount) + QLatin1Char(',') +
          QString::fromStdString(ParaAnswerableCount) + QLatin1Char(',') +
          QStringLiteral("%1").arg(ParaStatus, 4, 16, QLatin1Char('0')).toUpper();
  edPara->setText(line);
}

void TestPropertiesDialog::SetTestVersion(int version) {
  filling_ = true;
  cobTestVersion->setCurrentIndex(std::clamp(version, 0, 9));
  filling_ = false;
  ShowQuestionCountPanel(version == 0);
  const QString digit = QString::number(std::clamp(version, 0, 9));
  if (!ParaField0.empty()) ParaField0[0] = digit.toStdString()[0];
  ed1->setText(digit);
  BuildPropertyLine();
}

int TestPropertiesDialog::TestVersion() const { return cobTestVersion->currentIndex(); }

void TestPropertiesDialog::ShowQuestionCountPanel(bool shown) {
  pn7A->setVisible(shown);
  cob7->setVisible(!shown);
  pn7->setVisible(!shown && cob7->currentIndex() != 0);
}

void TestPropertiesDialog::SetPlace(const std::string& folder, const std::string& name) {
  edDir->setText(QString::fromStdString(folder));
  edFN->setText(QString::fromStdString(name));
}

// --- the encoders ------------------------------------------------------------------

void TestPropertiesDialog::cb1Click() {
  const bool player = host_.currentPlayerCode() != std::string(20, '0');
  SetField(ed2, cb1->isChecked() && player ? host_.currentPlayerName() : "0");
}

void TestPropertiesDialog::rb1_1Click() {
  ParaField0 = ParaClassCodes[rb1_1->isChecked() ? 1 : 0];
  BuildPropertyLine();
}

void TestPropertiesDialog::rb3_1Click() {
  ud3->setVisible(rb3_1->isChecked());
  const int v = cob3_2->currentIndex() + (cb3_1->isChecked() ? 3 : 0);
  SetField(ed3, EncodeSizeAndLetter(rb3_1->isChecked(), ud3->value(), 2, v));
}

void TestPropertiesDialog::rb4_1Click() {
  ud4->setVisible(rb4_1->isChecked());
  const int v = cob4_2->currentIndex() + (cb4_3->isChecked() ? 5 : 0);
  SetField(ed4, EncodeSizeAndLetter(rb4_1->isChecked(), ud4->value(), 3, v));
}

void TestPropertiesDialog::rb5_1Click() {
  cob5_1->setVisible(rb5_1->isChecked());
  ed5_2->setVisible(rb5_2->isChecked());
  bt5_2->setVisible(rb5_2->isChecked());
  std::string value = "0";
  if (rb5_1->isChecked()) value = cob5_1->currentText().toStdString();
  if (rb5_2->isChecked()) value = ed5_2->text().toStdString();
  SetField(ed5, value);
}

void TestPropertiesDialog::cob6_0Change() {
  SetField(ed6, EncodeOrderField(cob6_0->currentIndex(), cob6_1->currentIndex(), cob6_2->currentIndex(),
                                 cob6_3->currentIndex()));
}

void TestPropertiesDialog::cob7Change() {
  pn7->setVisible(cob7->isVisible() && cob7->currentIndex() != 0);
  SetField(ed7_1,
           EncodeFrameField(cob7->currentIndex(), ud7_2->text().trimmed().toStdString(),
                            ud7_3->text().trimmed().toStdString(), ud7_4->text().trimmed().toStdString()));
}

void TestPropertiesDialog::ud7AClick() { SetField(ed7A_1, std::to_string(ud7A->value())); }

void TestPropertiesDialog::rb8_1Click() {
  cob8->setVisible(rb8_1->isChecked());
  SetField(ed8, rb8_1->isChecked() ? std::to_string(cob8->currentIndex() + 1) : "0");
}

void TestPropertiesDialog::rb9_1Click() {
  ud9->setVisible(rb9_1->isChecked());
  SetField(ed9, EncodeSizeAndLetter(rb9_1->isChecked(), ud9->value(), 2, cob9_2->currentIndex()));
}

void TestPropertiesDialog::cob10_0Change() {
  SetField(ed10, std::to_string(cob10_0->currentIndex() + 2 * cob10_1->currentIndex()));
}

void TestPropertiesDialog::cb11_5Click() {
  cb11[6]->setEnabled(cb11[5]->isChecked());
  if (!cb11[5]->isChecked()) {
    const bool was = filling_;
    filling_ = true;
    cb11[6]->setChecked(false);
    filling_ = was;
  }
  cb11_0Click();
}

void TestPropertiesDialog::cb11_0Click() {
  bool boxes[7];
  for (int i = 0; i < 7; ++i) boxes[i] = cb11[i]->isChecked();
  ParaFormatChanges = EncodeFormatChanges(boxes);
  BuildPropertyLine();
}

void TestPropertiesDialog::edFuriFNChange() {
  CleanFileNameEdit(*edFuriFN);
  BuildPropertyLine();
}

void TestPropertiesDialog::bt4_3Click() {
  const std::string chosen = host_.chooseFuriganaFile();
  if (chosen.empty()) return;
  edFuriFN->setText(QString::fromStdString(FuriganaFileName(chosen)));
  BuildPropertyLine();
}

void TestPropertiesDialog::bt5_2Click() {
  const std::string name = host_.choosePlayer();
  if (!name.empty()) ed5_2->setText(QString::fromStdString(name));
}

// --- filling -------------------------------------------------------------------------

void TestPropertiesDialog::Reset(int questions) {
  filling_ = true;
  cb1->setChecked(false);
  ed2->setText(QStringLiteral("0"));
  rb3_0->setChecked(true);
  ud3->setValue(host_.textFontSize);
  cob3_2->setCurrentIndex(0);
  cb3_1->setChecked(false);
  ed3->setText(QStringLiteral("0"));
  rb4_0->setChecked(true);
  ud4->setValue(host_.maxPictureWidth);
  cob4_2->setCurrentIndex(0);
  cb4_3->setChecked(false);
  ed4->setText(QStringLiteral("0"));
  rb5_0->setChecked(true);
  ed5->setText(QStringLiteral("0"));
  // "Ａ(少なめ)以上" agrees with the "0" of field 5.
  for (QComboBox* c : {cob6_0, cob6_1, cob6_2, cob6_3}) c->setCurrentIndex(0);
  ed6->setText(QStringLiteral("0"));
  cob7->setCurrentIndex(0);
  ed7_1->setText(QStringLiteral("0"));
  ud7_2->setValue(1);
  ud7_3->setValue(1);
  ud7_4->setValue(0);
  ud7A->setValue(questions);
  ed7A_1->setText(QString::number(questions));
  rb8_0->setChecked(true);
  ed8->setText(QStringLiteral("0"));
  rb9_0->setChecked(true);
  ud9->setValue(host_.textFontSize);
  cob9_2->setCurrentIndex(0);
  ed9->setText(QStringLiteral("0"));
  cob10_0->setCurrentIndex(0);
  cob10_1->setCurrentIndex(0);
  ed10->setText(QStringLiteral("0"));
  for (QCheckBox* c : cb11) c->setChecked(false);
  cb11[6]->setEnabled(false);
  ParaFormatChanges = "0";
  edFuriFN->clear();
  filling_ = false;
  ud3->setVisible(false);
  ud4->setVisible(false);
  cob5_1->setVisible(false);
  ed5_2->setVisible(false);
  bt5_2->setVisible(false);
  cob8->setVisible(false);
  ud9->setVisible(false);
  pn7->setVisible(false);
  BuildPropertyLine();
}

void TestPropertiesDialog::DecodeFields(const std::vector<std::string>& fields) {
  auto field = [&](std::size_t i) {
    return i < fields.size() ? QString::fromStdString(fields[i]).trimmed().toStdString() : std::string();
  };
  filling_ = true;
  // Field 1 keeps its text as read.
  ed2->setText(QString::fromStdString(field(1)));
  cb1->setChecked(field(1) != "0");
  const SizeAndLetter f2 = DecodeSizeAndLetter(field(2), 2, host_.textFontSize);
  (f2.custom ? rb3_1 : rb3_0)->setChecked(true);
  ud3->setValue(f2.size);
  cob3_2->setCurrentIndex(std::max(0, f2.letter) % 3);
  cb3_1->setChecked(f2.letter / 3 != 0);
  const SizeAndLetter f3 = DecodeSizeAndLetter(field(3), 3, host_.maxPictureWidth);
  (f3.custom ? rb4_1 : rb4_0)->setChecked(true);
  ud4->setValue(f3.size);
  cob4_2->setCurrentIndex(std::max(0, f3.letter) % 5);
  cb4_3->setChecked(f3.letter / 5 != 0);
  const std::string target = field(4);
  const int year = cob5_1->findText(QString::fromStdString(target));
  if (target == "0" || target.empty()) {
    rb5_0->setChecked(true);
  } else if (year >= 0) {
    rb5_1->setChecked(true);
    cob5_1->setCurrentIndex(year);
  } else {
    rb5_2->setChecked(true);
    ed5_2->setText(QString::fromStdString(target));
  }
  const OrderField f5 = DecodeOrderField(field(5));
  cob6_0->setCurrentIndex(std::clamp(f5.count, 0, cob6_0->count() - 1));
  cob6_1->setCurrentIndex(std::clamp(f5.order, 0, cob6_1->count() - 1));
  cob6_2->setCurrentIndex(std::clamp(f5.wrong, 0, 1));
  cob6_3->setCurrentIndex(std::clamp(f5.items, 0, 1));
  // Field 6 keeps its text as read.
  if (TestVersion() != 0) {
    const FrameField f6 = DecodeFrameField(field(6));
    ud7_4->setValue(f6.hint);
    ud7_2->setValue(f6.m);
    ud7_3->setValue(f6.n);
    cob7->setCurrentIndex(f6.kind);
    ed7_1->setText(QString::fromStdString(field(6)));
  } else {
    ed7A_1->setText(QString::fromStdString(field(6)));
    ud7A->setValue(QString::fromStdString(field(6)).toInt());
  }
  const int f7 = QString::fromStdString(field(7)).toInt();
  (f7 != 0 ? rb8_1 : rb8_0)->setChecked(true);
  if (f7 != 0) cob8->setCurrentIndex(std::clamp(f7 - 1, 0, cob8->count() - 1));
  const SizeAndLetter f8 = DecodeSizeAndLetter(field(8), 2, host_.textFontSize);
  (f8.custom ? rb9_1 : rb9_0)->setChecked(true);
  ud9->setValue(f8.size);
  cob9_2->setCurrentIndex(std::clamp(f8.letter, 0, 2));
  const int f9 = QString::fromStdString(field(9)).toInt();
  cob10_0->setCurrentIndex(f9 % 2);
  cob10_1->setCurrentIndex((f9 / 2) % 2);
  const int f10 = QString::fromStdString(field(10)).toInt();
  for (int i = 0; i < 7; ++i) cb11[i]->setChecked(f10 & (1 << i));
  edFuriFN->setText(QString::fromStdString(fields.size() > 11 ? fields[11] : std::string()));
  filling_ = false;
  // Every other field's encoder runs.
  rb3_1Click();
  rb4_1Click();
  rb5_1Click();
  cob6_0Change();
  pn7->setVisible(TestVersion() != 0 && cob7->currentIndex() != 0);
  rb8_1Click();
  rb9_1Click();
  cob10_0Change();
  cb11[6]->setEnabled(cb11[5]->isChecked());
  cb11_0Click();
}

void TestPropertiesDialog::Prepare(bool newTest, int all, int answerable, unsigned status) {
  ParaIsNewTest = newTest;
  setWindowTitle(newTest ? U("テストプロパティの設定　（テストの新規作成）")
                         : U("テストプロパティの設定　（変更）"));
  const QString rb30 = U("文字サイズを，環境設定で設定している大きさにします。") +
                       U("　【環境設定での設定値】 数式問題=%1，文章問題=%2")
                           .arg(host_.formulaFontSize)
                           .arg(host_.textFontSize);
  rb3_0->setStatusTip(rb30);
  rb3_0->setToolTip(rb30);
  const char* modes[] = {"「上下とも表示する」", "「上のみ表示する」", "「下のみ表示する」",
                         "「表示しない」"};
  const QString cob42 =
      U("ふりがなの表示方法です。「標準」を指定したときは，環境設定での設定で表示します。　【環境設定での設定】 ") +
      U(modes[std::clamp(host_.furiganaMode, 0, 3)]);
  cob4_2->setStatusTip(cob42);
  cob4_2->setToolTip(cob42);
  const QString rb40 =
      U("画像を表示するときの横幅の最大値を，環境設定で設定している最大横幅にします。") +
      U("　【環境設定での設定値】 %1　 ※機能文字で指定することもできます。").arg(host_.maxPictureWidth);
  rb4_0->setStatusTip(rb40);
  rb4_0->setToolTip(rb40);
  const QString cob60 =
      U("テストモードの出題数で，プレイヤーが選択できる項目を設定します。　【環境設定での設定値】 Ａ=%1，Ｂ=%2，Ｃ=%3")
          .arg(host_.questionCountA)
          .arg(host_.questionCountB)
          .arg(host_.questionCountC);
  for (const char* n : {"cob6_0", "lb6_0"})
    if (QWidget* w = Control(U(n))) {
      w->setStatusTip(cob60);
      w->setToolTip(cob60);
    }
  pn1->setEnabled(host_.teacherEditMode());
  filling_ = true;
  (ParaCreatorClass == 1 ? rb1_1 : ParaCreatorClass == 2 ? rb1_2 : rb1_0)->setChecked(true);
  filling_ = false;
  ParaAllCount = std::to_string(all);
  ParaAnswerableCount = std::to_string(answerable);
  ParaStatus = status;
  decided_ = false;
  BuildPropertyLine();
}

void TestPropertiesDialog::btOKClick() {
  std::string details;
  const std::string property = PropertyTextOf(edPara->text().toStdString());
  if (ValidateTestProperties(TestVersion(), property, "テストプロパティに誤りがあります。", true) != 0)
    return;
  decided_ = true;
  accept();
}

void TestPropertiesDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  decided_ = false;
}

void TestPropertiesDialog::keyPressEvent(QKeyEvent* e) {
  // Once OK or Cancel is decided, further keys are swallowed.
  if (decided_) return;
  if (e->key() == Qt::Key_Escape) {
    decided_ = true;
    reject();
    return;
  }
  if (e->key() == Qt::Key_F1) {
    host_.showHelp();
    return;
  }
  if (e->key() == Qt::Key_F4) {
    btOKClick();
    return;
  }
  QDialog::keyPressEvent(e);
}

void TestPropertiesDialog::keyReleaseEvent(QKeyEvent* e) { QDialog::keyReleaseEvent(e); }

}  // namespace pm
