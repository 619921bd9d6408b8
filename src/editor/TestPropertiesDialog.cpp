/*
 * Turns the comma-separated fields of a test's property line into form controls and back again.
 * DecodeFields spreads the field texts over the controls; afterwards a change of a connected
 * control runs its encoder, which rewrites one field and ends in BuildPropertyLine, where all
 * fields are joined into the hidden line that OK validates. While filling_ is set the connected
 * encoders stay silent, so filling many controls does not overwrite fields halfway. SetTestVersion
 * has to run before DecodeFields, because version 0 gives field 6 another meaning. Settings and
 * actions from outside come through host_.
 */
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

// The order is part of the stored format: the list index goes into field 5 through
// EncodeOrderField and comes back as f5.count. Inserting or moving an entry would change what
// stored tests mean.
const char* const kCountItems[] = {"Ａ(少なめ)以上", "Ｂ(ふつう)以上", "Ｃ(多め)以上", "全問のみ",
                                   "Ａ(少なめ)のみ", "Ｂ(ふつう)のみ", "Ｃ(多め)のみ"};
// Field 7 stores the index plus one, because 0 there means no marks. The third style (index 2) is
// stored as "3".
const char* const kMarkStyles[] = {"1.　2.　3.",  "ｱ.　ｲ.　ｳ.",  "A.　B.　C.",  "a.　b.　c.",
                                   "(1) (2) (3)", "(ｱ) (ｲ) (ｳ)", "(A) (B) (C)", "(a) (b) (c)"};
// Entries 0 to 3 switch a format off and entries 4 to 6 switch one on, which is why two captions
// occur twice. The index is also the bit number tested when field 10 is decoded.
const char* const kFormatBoxes[] = {"タイピング", "並べ替え", "選択問題",  "ヒント",
                                    "タイピング", "並べ替え", "小文字表示"};

// The literals are taken as UTF-8, so the source has to be compiled with UTF-8 string literals or
// the Japanese captions come out garbled.
QString U(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// host_ is moved into place before FormCreate runs, since building the form already reads the
// picture area width, the school years and the order caption from it.
TestPropertiesDialog::TestPropertiesDialog(ParaDialogHost host, QWidget* parent)
    : QDialog(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("TFormEditorPara"));
  FormCreate();
}

// The order matters. BuildButtonsAndFields refers to spin boxes made by the earlier steps,
// ConnectEncoders needs every sender to exist, and SetHints finds its widgets by their registered
// names. SetTestVersion comes last because it rebuilds the property line, which reads all the
// field edits.
void TestPropertiesDialog::FormCreate() {
  setWindowTitle(U("テストプロパティの設定"));
  setFixedSize(744, 606);
  BuildPlaceAndRights();
  BuildQuestionDisplay();
  BuildTargetAndOrder();
  BuildAnswerGroups();
  BuildJudgingAndFormat();
  BuildButtonsAndFields();
  ConnectEncoders();
  SetHints();
  cobFuriganaDisplay->setCurrentIndex(0);
  cobChoiceMarks->setCurrentIndex(0);
  SetTestVersion(2);
}

// --- building the form: every control is registered under its object name ----------

QWidget* TestPropertiesDialog::Register(QWidget* w, const char* name) {
  // The object name doubles as the key in controls_, through which SetHints, Control and
  // SetControl find the widget. The map does not own it; the Qt parent does. A name registered
  // twice would leave the later widget in the map. The result is a plain QWidget, so callers cast
  // it back to the type they passed in.
  w->setObjectName(U(name));
  controls_.insert(U(name), w);
  return w;
}

// Group boxes are not registered, so Control cannot find them by name.
QGroupBox* TestPropertiesDialog::AddGroup(const char* title, QRect r) {
  auto* g = new QGroupBox(U(title), this);
  g->setGeometry(r);
  return g;
}

QLabel* TestPropertiesDialog::AddLabel(QWidget* in, const char* name, const char* text, QRect r) {
  auto* l = new QLabel(U(text), in);
  Register(l, name);
  l->setGeometry(r);
  return l;
}

QRadioButton* TestPropertiesDialog::AddRadio(QWidget* in, const char* name, const char* text, QRect r) {
  auto* b = new QRadioButton(U(text), in);
  Register(b, name);
  b->setGeometry(r);
  return b;
}

QCheckBox* TestPropertiesDialog::AddCheck(QWidget* in, const char* name, const char* text, QRect r) {
  auto* b = new QCheckBox(U(text), in);
  Register(b, name);
  b->setGeometry(r);
  return b;
}

// Filling a non-editable combo box selects its first entry, so a list with items starts at index
// 0, while one created with an empty list stays at -1 until items are added.
QComboBox* TestPropertiesDialog::AddCombo(QWidget* in, const char* name,
                                          std::initializer_list<const char*> items, QRect r) {
  auto* c = new QComboBox(in);
  Register(c, name);
  for (const char* i : items) c->addItem(U(i));
  c->setGeometry(r);
  return c;
}

// The range is also a filter: QSpinBox clamps whatever setValue gets later, so an out-of-range
// number from a decoded field ends at the nearest limit.
QSpinBox* TestPropertiesDialog::AddSpin(QWidget* in, const char* name, int low, int high, QRect r) {
  auto* s = new QSpinBox(in);
  Register(s, name);
  s->setRange(low, high);
  s->setGeometry(r);
  return s;
}

// These invisible edits are the storage behind the form. The encoders write their field text here
// and FieldText reads it back when the property line is built.
QLineEdit* TestPropertiesDialog::AddHiddenField(const char* name) {
  auto* e = new QLineEdit(this);
  Register(e, name);
  e->hide();
  return e;
}

// The left column: where the test is stored and who may edit it.
void TestPropertiesDialog::BuildPlaceAndRights() {
  QGroupBox* gPlace = AddGroup("テストの保存場所", {8, 4, 360, 76});
  AddLabel(gPlace, "lbDir", "保存フォルダ", {8, 22, 80, 22});
  edDir = static_cast<QLineEdit*>(Register(new QLineEdit(gPlace), "edDir"));
  edDir->setGeometry(92, 22, 260, 22);
  AddLabel(gPlace, "lbFN", "テスト名", {8, 48, 80, 22});
  edFN = static_cast<QLineEdit*>(Register(new QLineEdit(gPlace), "edFN"));
  edFN->setGeometry(92, 48, 260, 22);
  // Folder and name are for display here. They are filled by SetPlace and take no part in the
  // property line.
  for (QLineEdit* e : {edDir, edFN}) {
    e->setReadOnly(true);
    e->setEnabled(false);
  }

  QGroupBox* gRight = AddGroup("", {8, 82, 360, 74});
  AddLabel(gRight, "lb1", "編集権限", {8, 8, 70, 22});
  // The rights controls have their own panel so that Prepare can disable them together. It also
  // makes the three radio buttons one exclusive group, since Qt groups radio buttons by parent.
  pnEditRights = Register(new QWidget(gRight), "pn1");
  pnEditRights->setGeometry(80, 4, 272, 64);
  rbTeacherEdits = AddRadio(pnEditRights, "rb1_1", "先生", {4, 4, 70, 22});
  rbAnyoneEdits = AddRadio(pnEditRights, "rb1_0", "生徒", {80, 4, 70, 22});
  // A hidden third choice of the group. Prepare checks it when ParaCreatorClass is 2, which leaves
  // both visible buttons unchecked without breaking the exclusive group.
  rbOtherCreator = AddRadio(pnEditRights, "rb1_2", "", {160, 4, 20, 22});
  rbOtherCreator->hide();
  cbCurrentPlayerOnly =
      static_cast<QCheckBox*>(AddCheck(pnEditRights, "cb1", "現在のプレイヤーに限定する", {4, 34, 260, 22}));
}

// The question's font size and layout, the picture width and the furigana.
void TestPropertiesDialog::BuildQuestionDisplay() {
  QGroupBox* gFont = AddGroup("問題表示部のﾌｫﾝﾄｻｲｽﾞと書式", {8, 158, 360, 84});
  // Empty-sized hidden labels like this one exist for their registered name, so that lookups and
  // hints by that name still find a widget.
  AddLabel(gFont, "lb3a", "問題表示部の", {8, 18, 0, 0})->hide();
  AddLabel(gFont, "lb3b", "ﾌｫﾝﾄｻｲｽﾞと書式", {8, 18, 0, 0})->hide();
  rbStandardFontSize = AddRadio(gFont, "rb3_0", "標準", {8, 22, 70, 22});
  rbOwnFontSize = AddRadio(gFont, "rb3_1", "任意設定", {84, 22, 90, 22});
  udFontSize = AddSpin(gFont, "ud3", 10, 99, {176, 22, 60, 22});
  AddLabel(gFont, "lb3_2", "書式", {8, 52, 40, 22});
  cobQuestionLayout = AddCombo(gFont, "cob3_2", {"自動", "文章表示", "数式表示"}, {50, 52, 110, 22});
  cbNoCalculation =
      static_cast<QCheckBox*>(AddCheck(gFont, "cb3_1", "計算機能を使わない", {170, 52, 180, 22}));

  QGroupBox* gPic = AddGroup("画像の最大横幅とふりがな", {8, 244, 360, 136});
  AddLabel(gPic, "lb4a", "画像の最大横幅", {8, 22, 100, 22});
  rbStandardPictureWidth = AddRadio(gPic, "rb4_0", "標準", {110, 22, 60, 22});
  rbOwnPictureWidth = AddRadio(gPic, "rb4_1", "任意設定", {172, 22, 90, 22});
  // The upper limit comes from the host but never falls below 100, so the range stays valid. With
  // a pictureAreaWidth of 0 the box is fixed at 100; with 640 it runs from 100 to 640.
  udPictureWidth = AddSpin(gPic, "ud4", 100, std::max(100, host_.pictureAreaWidth), {264, 22, 70, 22});
  AddLabel(gPic, "lb4b", "ふりがなの表示", {8, 50, 100, 22});
  cobFuriganaDisplay =
      AddCombo(gPic, "cob4_2", {"標準", "上下とも表示する", "上のみ表示する", "下のみ表示する", "表示しない"},
               {110, 50, 150, 22});
  cbPicLockAsTestMode = static_cast<QCheckBox*>(
      AddCheck(gPic, "cb4_3", "PicLock表示をテストモードと同じにする", {8, 78, 340, 22}));
  AddLabel(gPic, "lb4_3", "ファイル", {8, 106, 60, 22});
  edFuriganaFile = static_cast<QLineEdit*>(Register(new QLineEdit(gPic), "edFuriFN"));
  edFuriganaFile->setGeometry(70, 106, 210, 22);
  btFuriganaFile = static_cast<QPushButton*>(Register(new QPushButton(U("参照"), gPic), "bt4_3"));
  btFuriganaFile->setGeometry(286, 105, 64, 24);
}

// Who may take the test, how many questions and in which order.
void TestPropertiesDialog::BuildTargetAndOrder() {
  QGroupBox* gTarget = AddGroup("対象学年", {8, 382, 360, 84});
  AddLabel(gTarget, "lb5", "", {0, 0, 0, 0})->hide();
  rbAnyYear = AddRadio(gTarget, "rb5_0", "なし", {8, 22, 60, 22});
  rbSchoolYear = AddRadio(gTarget, "rb5_1", "学年", {70, 22, 60, 22});
  cobSchoolYear = AddCombo(gTarget, "cob5_1", {}, {132, 22, 120, 22});
  for (const std::string& year : host_.schoolYears) cobSchoolYear->addItem(QString::fromStdString(year));
  // With no school years from the host the index stays -1 and the current text is empty.
  if (cobSchoolYear->count() > 0) cobSchoolYear->setCurrentIndex(0);
  rbOnePlayer = AddRadio(gTarget, "rb5_2", "個人", {8, 52, 60, 22});
  edTargetPlayer = static_cast<QLineEdit*>(Register(new QLineEdit(gTarget), "ed5_2"));
  edTargetPlayer->setGeometry(70, 52, 200, 22);
  btTargetPlayer = static_cast<QPushButton*>(Register(new QPushButton(U("参照"), gTarget), "bt5_2"));
  btTargetPlayer->setGeometry(278, 51, 64, 24);

  QGroupBox* gOrder = AddGroup("出題数と出題順序", {8, 468, 360, 84});
  AddLabel(gOrder, "lb6", "", {0, 0, 0, 0})->hide();
  AddLabel(gOrder, "lb6_0", "出題数", {8, 22, 60, 22});
  cobQuestionCount = AddCombo(gOrder, "cob6_0", {}, {70, 22, 160, 22});
  for (const char* item : kCountItems) cobQuestionCount->addItem(U(item));
  AddLabel(gOrder, "lb6_1", "出題順序", {8, 52, 60, 22});
  cobQuestionOrder = AddCombo(gOrder, "cob6_1",
                              {"選択可能", "「ランダム」に固定（選択不可）", "「内容順」に固定（選択不可）"},
                              {70, 52, 240, 22});
}

// The right column: a wrong answer, the answer frames, the choice marks and the
// answer box.
void TestPropertiesDialog::BuildAnswerGroups() {
  QGroupBox* gWrong = AddGroup("誤回答時の動作", {376, 4, 360, 52});
  AddLabel(gWrong, "lb7b", "", {0, 0, 0, 0})->hide();
  cobTestOnWrong =
      AddCombo(gWrong, "cob6_2", {"まちがってもテスト継続", "まちがったらテスト終了"}, {8, 22, 170, 22});
  cobItemsOnWrong = AddCombo(gWrong, "cob6_3", {"アイテム継続", "アイテム消去"}, {186, 22, 120, 22});

  QGroupBox* gFrame = AddGroup("解答枠の設定", {376, 58, 360, 84});
  AddLabel(gFrame, "lb7", "", {0, 0, 0, 0})->hide();
  cobAnswerFrames = AddCombo(gFrame, "cob7",
                             {"すべての解答[　]を解答枠にする", "m～n番目の解答[　]を解答枠にする",
                              "m～n番目の解答[　]のうち，1つだけを解答枠にする"},
                             {8, 22, 340, 22});
  // m and n sit on their own panel so that both can be shown or hidden in one step; they matter
  // when the frame choice is not the first entry.
  pnFrameRange = Register(new QWidget(gFrame), "pn7");
  pnFrameRange->setGeometry(8, 50, 340, 28);
  AddLabel(pnFrameRange, "lb7_2", "m=", {0, 2, 24, 22});
  udFrameFrom = AddSpin(pnFrameRange, "ud7_2", 1, 99, {26, 2, 60, 22});
  AddLabel(pnFrameRange, "lb7_3", "n=", {100, 2, 24, 22});
  udFrameTo = AddSpin(pnFrameRange, "ud7_3", 1, 99, {126, 2, 60, 22});

  // This panel lies over the place of the frame choice and fills its own background.
  // ShowQuestionCountPanel shows one or the other, depending on whether the test version is 0.
  pnQuestionCount = Register(new QWidget(gFrame), "pn7A");
  pnQuestionCount->setGeometry(8, 22, 340, 56);
  pnQuestionCount->setAutoFillBackground(true);
  AddLabel(pnQuestionCount, "lb7A", "問題数", {0, 4, 60, 22});
  udQuestionCount = AddSpin(pnQuestionCount, "ud7A", 0, 999, {64, 4, 80, 22});
  pnQuestionCount->hide();

  QGroupBox* gMarks = AddGroup("選択肢や語群の記号", {376, 144, 360, 52});
  AddLabel(gMarks, "lb8", "", {0, 0, 0, 0})->hide();
  rbNoChoiceMarks = AddRadio(gMarks, "rb8_0", "なし", {8, 22, 60, 22});
  rbChoiceMarks = AddRadio(gMarks, "rb8_1", "記号指定", {70, 22, 90, 22});
  cobChoiceMarks = AddCombo(gMarks, "cob8", {}, {164, 22, 150, 22});
  for (const char* item : kMarkStyles) cobChoiceMarks->addItem(U(item));

  QGroupBox* gAnswer = AddGroup("回答らんの文字サイズと変換モード", {376, 198, 360, 84});
  AddLabel(gAnswer, "lb9", "", {0, 0, 0, 0})->hide();
  rbStandardAnswerSize = AddRadio(gAnswer, "rb9_0", "標準", {8, 22, 60, 22});
  rbOwnAnswerSize = AddRadio(gAnswer, "rb9_1", "任意設定", {70, 22, 90, 22});
  udAnswerSize = AddSpin(gAnswer, "ud9", 10, 99, {164, 22, 60, 22});
  AddLabel(gAnswer, "lb9_2", "変換モード", {8, 52, 80, 22});
  cobAnswerConversion = AddCombo(gAnswer, "cob9_2", {"自動", "日本語", "無変換"}, {90, 52, 100, 22});
}

// How answers are judged and which question formats are changed.
void TestPropertiesDialog::BuildJudgingAndFormat() {
  QGroupBox* gJudge = AddGroup("回答の判定方法", {376, 284, 360, 84});
  AddLabel(gJudge, "lb10", "", {0, 0, 0, 0})->hide();
  AddLabel(gJudge, "lb10_0", "判定しない文字", {8, 22, 120, 22});
  cobIgnoredChars = AddCombo(gJudge, "cob10_0", {"有効", "無効"}, {140, 22, 90, 22});
  AddLabel(gJudge, "lb10_1", "大文字小文字の区別", {8, 52, 130, 22});
  cobMatchCase = AddCombo(gJudge, "cob10_1", {"しない", "する"}, {140, 52, 90, 22});

  QGroupBox* gFormat = AddGroup("出題形式の変更", {376, 370, 360, 182});
  AddLabel(gFormat, "lb11", "", {0, 0, 0, 0})->hide();
  AddLabel(gFormat, "lb11a", "無効にする機能", {8, 20, 160, 20});
  AddLabel(gFormat, "lb11b", "有効にする機能", {184, 20, 160, 20});
  // The last box is indented under the sixth because it depends on it: SortingFormatToggled
  // enables it while the sixth is checked.
  const QRect boxes[7] = {{8, 42, 160, 22},   {8, 66, 160, 22},   {8, 90, 160, 22},  {8, 114, 160, 22},
                          {184, 42, 160, 22}, {184, 66, 160, 22}, {200, 90, 150, 22}};
  for (int i = 0; i < 7; ++i) {
    // The names run from cb11_0 to cb11_6. The local string may go after each round because U
    // copies the text.
    const std::string name = "cb11_" + std::to_string(i);
    cbFormatChanges[i] = static_cast<QCheckBox*>(AddCheck(gFormat, name.c_str(), kFormatBoxes[i], boxes[i]));
  }
  AddLabel(gFormat, "lb7_4", "ヒント=", {184, 118, 56, 22});
  // The hint spin box stands among the format boxes, but its value is stored in field 6 together
  // with the answer frames.
  udHintLetters = AddSpin(gFormat, "ud7_4", -2, 99, {240, 116, 60, 24});
}

// The version list, the buttons and the hidden field texts.
void TestPropertiesDialog::BuildButtonsAndFields() {
  // The list index is the version itself: entry 0 is the five-line form and entries 1 to 9 are
  // Ver1 to Ver9. TestVersion relies on this and returns the index unchanged.
  cobTestVersion = AddCombo(this, "cobTestVersion", {"1問=5行"}, {0, 0, 0, 0});
  for (int v = 1; v <= 9; ++v) cobTestVersion->addItem(QStringLiteral("1問=1行(Ver%1)").arg(v));
  cobTestVersion->hide();

  btMaterialInfo =
      static_cast<QPushButton*>(Register(new QPushButton(U("テスト素材確認"), this), "btShowSozaiInfo"));
  btMaterialInfo->setGeometry(8, 564, 140, 32);
  btOK = static_cast<QPushButton*>(Register(new QPushButton(U("OK"), this), "btOK"));
  btOK->setGeometry(516, 564, 104, 32);
  btCancel = static_cast<QPushButton*>(Register(new QPushButton(U("ｷｬﾝｾﾙ"), this), "btCancel"));
  btCancel->setGeometry(628, 564, 104, 32);
  btFN = static_cast<QPushButton*>(Register(new QPushButton(this), "btFN"));
  btFN->hide();
  // Holds the finished property line. It is output of BuildPropertyLine and input of btOKClick,
  // which validates this text and not the controls.
  edPropertyLine = AddHiddenField("edPara");
  edPropertyLine->setReadOnly(true);
  edPropertyLine->setGeometry(156, 534, 580, 22);
  edVersionField = AddHiddenField("ed1");
  edEditorField = AddHiddenField("ed2");
  edQuestionFontField = AddHiddenField("ed3");
  edPictureField = AddHiddenField("ed4");
  edTargetField = AddHiddenField("ed5");
  edCountOrderField = AddHiddenField("ed6");
  edAnswerFrameField = AddHiddenField("ed7_1");
  edQuestionCountField = AddHiddenField("ed7A_1");
  edChoiceMarkField = AddHiddenField("ed8");
  edAnswerBoxField = AddHiddenField("ed9");
  edJudgingField = AddHiddenField("ed10");
  // The edit boxes of the spin boxes answer to their own names too.
  for (const auto& [edit, updown] :
       {std::pair{"ed3_1", udFontSize}, std::pair{"ed4_1", udPictureWidth}, std::pair{"ed7_2", udFrameFrom},
        std::pair{"ed7_3", udFrameTo}, std::pair{"ed7_4", udHintLetters}, std::pair{"ed9_1", udAnswerSize},
        std::pair{"ed7A_2", udQuestionCount}})
    controls_.insert(U(edit), updown);
}

// The encoders run at every change of one of their controls.
void TestPropertiesDialog::ConnectEncoders() {
  // Links a signal to an encoder and drops the signal's arguments, since the encoders read the
  // controls themselves. The filling_ test is made when the signal arrives, so a programmatic fill
  // is silent while a change by the user or by SetControl is encoded at once.
  auto on = [this](auto* sender, auto signal, void (TestPropertiesDialog::*encoder)()) {
    connect(sender, signal, this, [this, encoder] {
      if (!filling_) (this->*encoder)();
    });
  };
  on(cbCurrentPlayerOnly, &QCheckBox::toggled, &TestPropertiesDialog::EncodeEditorPlayer);
  // Switching between the two buttons fires toggled for both, so the encoder runs twice. This does
  // no harm, as it derives its result from the current state alone. The same holds for the radio
  // pairs below. rbOtherCreator is not connected, so checking it does not itself touch field 0.
  for (QRadioButton* b : {rbAnyoneEdits, rbTeacherEdits})
    on(b, &QRadioButton::toggled, &TestPropertiesDialog::EncodeEditRights);
  for (QRadioButton* b : {rbStandardFontSize, rbOwnFontSize})
    on(b, &QRadioButton::toggled, &TestPropertiesDialog::EncodeQuestionFont);
  on(cobQuestionLayout, &QComboBox::currentIndexChanged, &TestPropertiesDialog::EncodeQuestionFont);
  on(cbNoCalculation, &QCheckBox::toggled, &TestPropertiesDialog::EncodeQuestionFont);
  on(udFontSize, &QSpinBox::valueChanged, &TestPropertiesDialog::EncodeQuestionFont);
  for (QRadioButton* b : {rbStandardPictureWidth, rbOwnPictureWidth})
    on(b, &QRadioButton::toggled, &TestPropertiesDialog::EncodePictureAndFurigana);
  on(cobFuriganaDisplay, &QComboBox::currentIndexChanged, &TestPropertiesDialog::EncodePictureAndFurigana);
  on(cbPicLockAsTestMode, &QCheckBox::toggled, &TestPropertiesDialog::EncodePictureAndFurigana);
  on(udPictureWidth, &QSpinBox::valueChanged, &TestPropertiesDialog::EncodePictureAndFurigana);
  for (QRadioButton* b : {rbAnyYear, rbSchoolYear, rbOnePlayer})
    on(b, &QRadioButton::toggled, &TestPropertiesDialog::EncodeTarget);
  on(cobSchoolYear, &QComboBox::currentIndexChanged, &TestPropertiesDialog::EncodeTarget);
  on(edTargetPlayer, &QLineEdit::textChanged, &TestPropertiesDialog::EncodeTarget);
  for (QComboBox* c : {cobQuestionCount, cobQuestionOrder, cobTestOnWrong, cobItemsOnWrong})
    on(c, &QComboBox::currentIndexChanged, &TestPropertiesDialog::EncodeCountAndOrder);
  on(cobAnswerFrames, &QComboBox::currentIndexChanged, &TestPropertiesDialog::EncodeAnswerFrames);
  // udHintLetters belongs here because the hint count is the last part of the answer frame field.
  for (QSpinBox* s : {udFrameFrom, udFrameTo, udHintLetters})
    on(s, &QSpinBox::valueChanged, &TestPropertiesDialog::EncodeAnswerFrames);
  on(udQuestionCount, &QSpinBox::valueChanged, &TestPropertiesDialog::EncodeQuestionCount);
  for (QRadioButton* b : {rbNoChoiceMarks, rbChoiceMarks})
    on(b, &QRadioButton::toggled, &TestPropertiesDialog::EncodeChoiceMarks);
  on(cobChoiceMarks, &QComboBox::currentIndexChanged, &TestPropertiesDialog::EncodeChoiceMarks);
  for (QRadioButton* b : {rbStandardAnswerSize, rbOwnAnswerSize})
    on(b, &QRadioButton::toggled, &TestPropertiesDialog::EncodeAnswerBox);
  on(cobAnswerConversion, &QComboBox::currentIndexChanged, &TestPropertiesDialog::EncodeAnswerBox);
  on(udAnswerSize, &QSpinBox::valueChanged, &TestPropertiesDialog::EncodeAnswerBox);
  for (QComboBox* c : {cobIgnoredChars, cobMatchCase})
    on(c, &QComboBox::currentIndexChanged, &TestPropertiesDialog::EncodeJudging);
  // Box 5 takes a detour through SortingFormatToggled, which first brings box 6 into line and then
  // encodes all seven.
  for (int i = 0; i < 7; ++i)
    on(cbFormatChanges[i], &QCheckBox::toggled,
       i == 5 ? &TestPropertiesDialog::SortingFormatToggled : &TestPropertiesDialog::EncodeFormatChangeField);
  // Qt emits textEdited for typing but not for setText, so a name loaded by DecodeFields or chosen
  // from the list is not passed through CleanFileNameEdit.
  on(edFuriganaFile, &QLineEdit::textEdited, &TestPropertiesDialog::FuriganaFileEdited);
  // This connection bypasses filling_, so the line is also rebuilt in the middle of a fill. That
  // interim line is replaced when Reset or DecodeFields ends with its own rebuild.
  connect(edFuriganaFile, &QLineEdit::textChanged, this, [this] { BuildPropertyLine(); });
  connect(btFuriganaFile, &QPushButton::clicked, this, [this] { ChooseFuriganaFile(); });
  connect(btTargetPlayer, &QPushButton::clicked, this, [this] { ChooseTargetPlayer(); });
  connect(btMaterialInfo, &QPushButton::clicked, this, [this] { host_.showMaterialInfo(); });
  connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
  // decided_ is set before the dialog closes, so that keys arriving during the close are swallowed
  // by keyPressEvent.
  connect(btCancel, &QPushButton::clicked, this, [this] {
    decided_ = true;
    reject();
  });
}

// Gives the same text to the status bar and the tooltip, looked up by registered name. A name
// without a widget is skipped silently, so a renamed control loses its hint without any error.
// Hints that quote current settings are set in Prepare instead, because those numbers are
// formatted there at each preparation.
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
  // This hint is assembled because it quotes the caption of the order box as the host supplies it.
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
  // The gap at index 2 keeps the array aligned with the box numbers. Box 2 has no keyword to
  // quote, so the loop leaves it out and it gets its own text below.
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

// Gives null for an unknown name, so callers test the result.
QWidget* TestPropertiesDialog::Control(const QString& name) const { return controls_.value(name); }

// Sets a control by name as if the user had done it: filling_ is left alone, so the connected
// encoders run and the property line follows. Returns false for an unknown name and for widgets
// without a value, such as labels, panels and push buttons. Text that is not a number counts as 0.
bool TestPropertiesDialog::SetControl(const QString& name, const QString& value) {
  QWidget* w = Control(name);
  if (!w) return false;
  if (auto* b = qobject_cast<QRadioButton*>(w)) {
    // Qt does not uncheck the checked button of an exclusive group, so 0 for that button changes
    // nothing. To move the choice, set another button of the group to 1.
    b->setChecked(value.toInt() != 0);
  } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
    // A disabled box is left as it is, yet the call still returns true. This applies to cb11_6
    // while cb11_5 is clear, and to cb1 while Prepare has the rights panel disabled.
    if (c->isEnabled()) c->setChecked(value.toInt() != 0);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    c->setCurrentIndex(value.toInt());
  } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
    s->setValue(value.trimmed().toInt());
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(value);
    // setText does not emit textEdited, so it is emitted by hand; otherwise FuriganaFileEdited
    // would not run for a file name set this way.
    emit e->textEdited(value);
  } else {
    return false;
  }
  return true;
}

// The common last step of the encoders that own a field edit. Rebuilding here keeps the property
// line in step with the field just written.
void TestPropertiesDialog::SetField(QLineEdit* field, const std::string& text) {
  field->setText(QString::fromStdString(text));
  BuildPropertyLine();
}

// Maps a field number of the property line to its text. Field 0 is not served here, since
// BuildPropertyLine takes it from ParaField0. Slot 6 depends on the version: the question count
// for version 0, the answer frames for the others.
std::string TestPropertiesDialog::FieldText(int field) const {
  QLineEdit* const fields[] = {nullptr,
                               edEditorField,
                               edQuestionFontField,
                               edPictureField,
                               edTargetField,
                               edCountOrderField,
                               TestVersion() == 0 ? edQuestionCountField : edAnswerFrameField,
                               edChoiceMarkField,
                               edAnswerBoxField,
                               edJudgingField};
  // The bounds keep the null entry at index 0 from being used. Field 10 has no edit of its own and
  // lives in ParaFormatChanges; any other number gives an empty text.
  if (field >= 1 && field <= 9) return fields[field]->text().toStdString();
  if (field == 10) return ParaFormatChanges;
  return {};
}

QString TestPropertiesDialog::FuriganaText() const { return edFuriganaFile->text(); }
QString TestPropertiesDialog::PreviewLine() const { return edPropertyLine->text(); }

// Joins field 0 and fields 1 to 10 with commas, adds the furigana file in quotes if there is one,
// then a colon and the counts with the status. With ten zero fields, no file, counts 20 and 18 and
// status 26, field 0 is followed by ",0,0,0,0,0,0,0,0,0,0:20,18,001A".
void TestPropertiesDialog::BuildPropertyLine() {
  QString line = QString::fromStdString(ParaField0);
  for (int f = 1; f <= 10; ++f) line += QLatin1Char(',') + QString::fromStdString(FieldText(f));
  if (!edFuriganaFile->text().isEmpty()) {
    QString name = edFuriganaFile->text();
    // Quotes inside the name are doubled so that the quoted part can be read back: a"b becomes
    // "a""b".
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    line += QStringLiteral(",\"") + name + QLatin1Char('"');
  }
  // The status is written in upper-case hexadecimal, padded with zeros to four digits. Four is a
  // minimum width, so a larger value gets more digits and is not cut.
  line += QLatin1Char(':') + QString::fromStdString(ParaAllCount) + QLatin1Char(',') +
          QString::fromStdString(ParaAnswerableCount) + QLatin1Char(',') +
          QStringLiteral("%1").arg(ParaStatus, 4, 16, QLatin1Char('0')).toUpper();
  edPropertyLine->setText(line);
}

// The version list is set before the line is rebuilt, because FieldText asks it which edit
// supplies field 6. filling_ is cleared and not restored at the end, so calling this in the middle
// of a fill would wake the encoders too early.
void TestPropertiesDialog::SetTestVersion(int version) {
  filling_ = true;
  cobTestVersion->setCurrentIndex(std::clamp(version, 0, 9));
  filling_ = false;
  ShowQuestionCountPanel(version == 0);
  const QString digit = QString::number(std::clamp(version, 0, 9));
  // The version is the first character of field 0. The clamp to 0 to 9 keeps it a single digit, so
  // the rest of the field stays in place; an empty field 0 is left empty.
  if (!ParaField0.empty()) ParaField0[0] = digit.toStdString()[0];
  edVersionField->setText(digit);
  BuildPropertyLine();
}

int TestPropertiesDialog::TestVersion() const { return cobTestVersion->currentIndex(); }

// Swaps the two uses of field 6 on the form. The m and n panel needs both conditions: the frame
// choice is on show and its entry is not the first.
void TestPropertiesDialog::ShowQuestionCountPanel(bool shown) {
  pnQuestionCount->setVisible(shown);
  cobAnswerFrames->setVisible(!shown);
  pnFrameRange->setVisible(!shown && cobAnswerFrames->currentIndex() != 0);
}

void TestPropertiesDialog::SetPlace(const std::string& folder, const std::string& name) {
  edDir->setText(QString::fromStdString(folder));
  edFN->setText(QString::fromStdString(name));
}

// --- the encoders ------------------------------------------------------------------

void TestPropertiesDialog::EncodeEditorPlayer() {
  // A player code of twenty zeros counts as no particular player. Field 1 then becomes "0" even
  // with the box checked; otherwise the checked box stores the current player's name.
  const bool player = host_.currentPlayerCode() != std::string(20, '0');
  SetField(edEditorField, cbCurrentPlayerOnly->isChecked() && player ? host_.currentPlayerName() : "0");
}

void TestPropertiesDialog::EncodeEditRights() {
  // ParaClassCodes supplies the whole text of field 0, entry 1 for teacher and entry 0 for anyone,
  // so nothing of the previous field 0 is kept.
  ParaField0 = ParaClassCodes[rbTeacherEdits->isChecked() ? 1 : 0];
  BuildPropertyLine();
}

// The size box is shown while the own size is chosen. Layout and calculation switch share one
// number: the layout gives 0 to 2 and the switch adds 3. Layout 1 with calculation off gives 4,
// which DecodeFields splits again as 4 % 3 = 1 and 4 / 3 = 1.
void TestPropertiesDialog::EncodeQuestionFont() {
  udFontSize->setVisible(rbOwnFontSize->isChecked());
  const int v = cobQuestionLayout->currentIndex() + (cbNoCalculation->isChecked() ? 3 : 0);
  SetField(edQuestionFontField, EncodeSizeAndLetter(rbOwnFontSize->isChecked(), udFontSize->value(), 2, v));
}

// Works like the question font, but with five furigana modes, so the PicLock switch adds 5. Mode 3
// with the switch on gives 8. The 5 has to match the number of entries in cobFuriganaDisplay and
// the divisor in DecodeFields.
void TestPropertiesDialog::EncodePictureAndFurigana() {
  udPictureWidth->setVisible(rbOwnPictureWidth->isChecked());
  const int v = cobFuriganaDisplay->currentIndex() + (cbPicLockAsTestMode->isChecked() ? 5 : 0);
  SetField(edPictureField,
           EncodeSizeAndLetter(rbOwnPictureWidth->isChecked(), udPictureWidth->value(), 3, v));
}

// Field 4 is "0" for no restriction, the text of the year or the name of one player. An empty
// player name gives an empty field, which DecodeFields reads as no restriction.
void TestPropertiesDialog::EncodeTarget() {
  cobSchoolYear->setVisible(rbSchoolYear->isChecked());
  edTargetPlayer->setVisible(rbOnePlayer->isChecked());
  btTargetPlayer->setVisible(rbOnePlayer->isChecked());
  std::string value = "0";
  if (rbSchoolYear->isChecked()) value = cobSchoolYear->currentText().toStdString();
  if (rbOnePlayer->isChecked()) value = edTargetPlayer->text().toStdString();
  SetField(edTargetField, value);
}

// Field 5 packs four list positions, so the order of the entries in these four lists must not
// change.
void TestPropertiesDialog::EncodeCountAndOrder() {
  SetField(edCountOrderField,
           EncodeOrderField(cobQuestionCount->currentIndex(), cobQuestionOrder->currentIndex(),
                            cobTestOnWrong->currentIndex(), cobItemsOnWrong->currentIndex()));
}

void TestPropertiesDialog::EncodeAnswerFrames() {
  // isVisible is false as long as the dialog itself is not on screen, even if the frame choice was
  // not hidden. Code that fills the form beforehand therefore sets this panel's visibility itself.
  pnFrameRange->setVisible(cobAnswerFrames->isVisible() && cobAnswerFrames->currentIndex() != 0);
  // The numbers are passed as the text in the spin boxes, trimmed, and not as their values.
  SetField(edAnswerFrameField,
           EncodeFrameField(cobAnswerFrames->currentIndex(), udFrameFrom->text().trimmed().toStdString(),
                            udFrameTo->text().trimmed().toStdString(),
                            udHintLetters->text().trimmed().toStdString()));
}

void TestPropertiesDialog::EncodeQuestionCount() {
  // Writes the version 0 form of field 6. For other versions the edit is still updated, but
  // FieldText does not read it.
  SetField(edQuestionCountField, std::to_string(udQuestionCount->value()));
}

void TestPropertiesDialog::EncodeChoiceMarks() {
  cobChoiceMarks->setVisible(rbChoiceMarks->isChecked());
  // The index is raised by one to keep 0 free for no marks; DecodeFields takes the one off again.
  SetField(edChoiceMarkField,
           rbChoiceMarks->isChecked() ? std::to_string(cobChoiceMarks->currentIndex() + 1) : "0");
}

void TestPropertiesDialog::EncodeAnswerBox() {
  udAnswerSize->setVisible(rbOwnAnswerSize->isChecked());
  // The conversion mode, 0 to 2, goes in alone here with no switch added to it, so it is decoded
  // without a division.
  SetField(edAnswerBoxField, EncodeSizeAndLetter(rbOwnAnswerSize->isChecked(), udAnswerSize->value(), 2,
                                                 cobAnswerConversion->currentIndex()));
}

// Two yes or no choices in one digit: the ignored characters count 1 and the case distinction
// counts 2. Both second entries together give "3".
void TestPropertiesDialog::EncodeJudging() {
  SetField(edJudgingField,
           std::to_string(cobIgnoredChars->currentIndex() + 2 * cobMatchCase->currentIndex()));
}

// Lower-case display makes sense with sorting alone, so clearing box 5 also clears and disables
// box 6.
void TestPropertiesDialog::SortingFormatToggled() {
  cbFormatChanges[6]->setEnabled(cbFormatChanges[5]->isChecked());
  if (!cbFormatChanges[5]->isChecked()) {
    const bool was = filling_;
    // Unchecking box 6 would run its encoder through the toggled signal. The guard holds that
    // back, and the call at the end encodes both changes at once. The former value is restored so
    // that an enclosing fill stays guarded.
    filling_ = true;
    cbFormatChanges[6]->setChecked(false);
    filling_ = was;
  }
  EncodeFormatChangeField();
}

// All seven boxes are read afresh each time, so the result does not depend on which of them
// changed.
void TestPropertiesDialog::EncodeFormatChangeField() {
  bool boxes[7];
  for (int i = 0; i < 7; ++i) boxes[i] = cbFormatChanges[i]->isChecked();
  ParaFormatChanges = EncodeFormatChanges(boxes);
  BuildPropertyLine();
}

void TestPropertiesDialog::FuriganaFileEdited() {
  // CleanFileNameEdit works on the edit itself, so the line is rebuilt after it, from the text it
  // leaves.
  CleanFileNameEdit(*edFuriganaFile);
  BuildPropertyLine();
}

void TestPropertiesDialog::ChooseFuriganaFile() {
  const std::string chosen = host_.chooseFuriganaFile();
  // An empty answer leaves the present file name as it is.
  if (chosen.empty()) return;
  edFuriganaFile->setText(QString::fromStdString(FuriganaFileName(chosen)));
  BuildPropertyLine();
}

void TestPropertiesDialog::ChooseTargetPlayer() {
  const std::string name = host_.choosePlayer();
  // No encoder call is needed: a changed text emits textChanged, which runs EncodeTarget and so
  // updates field 4.
  if (!name.empty()) edTargetPlayer->setText(QString::fromStdString(name));
}

// --- filling -------------------------------------------------------------------------

void TestPropertiesDialog::Reset(int questions) {
  // The encoders are silent here, so each control and its field text have to be set as a pair.
  // Adding a control means adding both, or the form and the property line drift apart. The
  // version, field 0, the edit rights and the counts are left untouched.
  filling_ = true;
  cbCurrentPlayerOnly->setChecked(false);
  edEditorField->setText(QStringLiteral("0"));
  rbStandardFontSize->setChecked(true);
  // The size boxes take the configured sizes as a starting value for a user who switches to an own
  // size; the field stays "0" until then.
  udFontSize->setValue(host_.textFontSize);
  cobQuestionLayout->setCurrentIndex(0);
  cbNoCalculation->setChecked(false);
  edQuestionFontField->setText(QStringLiteral("0"));
  rbStandardPictureWidth->setChecked(true);
  udPictureWidth->setValue(host_.maxPictureWidth);
  cobFuriganaDisplay->setCurrentIndex(0);
  cbPicLockAsTestMode->setChecked(false);
  edPictureField->setText(QStringLiteral("0"));
  rbAnyYear->setChecked(true);
  edTargetField->setText(QStringLiteral("0"));
  // "Ａ(少なめ)以上" agrees with the "0" of field 5.
  for (QComboBox* c : {cobQuestionCount, cobQuestionOrder, cobTestOnWrong, cobItemsOnWrong})
    c->setCurrentIndex(0);
  edCountOrderField->setText(QStringLiteral("0"));
  cobAnswerFrames->setCurrentIndex(0);
  edAnswerFrameField->setText(QStringLiteral("0"));
  udFrameFrom->setValue(1);
  udFrameTo->setValue(1);
  udHintLetters->setValue(0);
  udQuestionCount->setValue(questions);
  edQuestionCountField->setText(QString::number(questions));
  rbNoChoiceMarks->setChecked(true);
  edChoiceMarkField->setText(QStringLiteral("0"));
  rbStandardAnswerSize->setChecked(true);
  udAnswerSize->setValue(host_.textFontSize);
  cobAnswerConversion->setCurrentIndex(0);
  edAnswerBoxField->setText(QStringLiteral("0"));
  cobIgnoredChars->setCurrentIndex(0);
  cobMatchCase->setCurrentIndex(0);
  edJudgingField->setText(QStringLiteral("0"));
  for (QCheckBox* c : cbFormatChanges) c->setChecked(false);
  // Set by hand because SortingFormatToggled does not run during the fill.
  cbFormatChanges[6]->setEnabled(false);
  ParaFormatChanges = "0";
  edFuriganaFile->clear();
  filling_ = false;
  // The encoders normally hide the controls that do not apply. As none ran, it is done here to
  // match the defaults chosen above.
  udFontSize->setVisible(false);
  udPictureWidth->setVisible(false);
  cobSchoolYear->setVisible(false);
  edTargetPlayer->setVisible(false);
  btTargetPlayer->setVisible(false);
  cobChoiceMarks->setVisible(false);
  udAnswerSize->setVisible(false);
  pnFrameRange->setVisible(false);
  BuildPropertyLine();
}

// Fills the controls from the split property line, with index i as field i. Field 0 is not read
// here. The version must already be set, because it decides how field 6 is understood.
void TestPropertiesDialog::DecodeFields(const std::vector<std::string>& fields) {
  // A field missing from a short list reads as empty, and spaces around a field are dropped, so
  // the code below can ask for any index.
  auto field = [&](std::size_t i) {
    return i < fields.size() ? QString::fromStdString(fields[i]).trimmed().toStdString() : std::string();
  };
  filling_ = true;
  // Field 1 keeps its text as read.
  edEditorField->setText(QString::fromStdString(field(1)));
  // The encoder of this field is left out of the run at the end, as it would replace the stored
  // name with that of the current player.
  cbCurrentPlayerOnly->setChecked(field(1) != "0");
  // The 2 has to be the same as in EncodeQuestionFont. The text size is passed along as the size
  // to fall back on.
  const SizeAndLetter f2 = DecodeSizeAndLetter(field(2), 2, host_.textFontSize);
  (f2.custom ? rbOwnFontSize : rbStandardFontSize)->setChecked(true);
  udFontSize->setValue(f2.size);
  // A negative letter counts as layout 0, and for -1 the division gives 0, so the box stays clear.
  // Letter 5 gives layout 2 with the box checked.
  cobQuestionLayout->setCurrentIndex(std::max(0, f2.letter) % 3);
  cbNoCalculation->setChecked(f2.letter / 3 != 0);
  const SizeAndLetter f3 = DecodeSizeAndLetter(field(3), 3, host_.maxPictureWidth);
  (f3.custom ? rbOwnPictureWidth : rbStandardPictureWidth)->setChecked(true);
  udPictureWidth->setValue(f3.size);
  // Letter 7 gives 7 % 5 = 2, the third display mode, and 7 / 5 = 1, so the PicLock box is
  // checked.
  cobFuriganaDisplay->setCurrentIndex(std::max(0, f3.letter) % 5);
  cbPicLockAsTestMode->setChecked(f3.letter / 5 != 0);
  const std::string target = field(4);
  // Nothing in the field says whether it holds a year or a name. A text found in the list of years
  // is a year, and any other text apart from "0" and empty is taken as a player's name.
  const int year = cobSchoolYear->findText(QString::fromStdString(target));
  if (target == "0" || target.empty()) {
    rbAnyYear->setChecked(true);
  } else if (year >= 0) {
    rbSchoolYear->setChecked(true);
    cobSchoolYear->setCurrentIndex(year);
  } else {
    rbOnePlayer->setChecked(true);
    edTargetPlayer->setText(QString::fromStdString(target));
  }
  const OrderField f5 = DecodeOrderField(field(5));
  // Each position is clamped to its list, so a number beyond the last entry selects the last one
  // and the combo box is never left without a choice.
  cobQuestionCount->setCurrentIndex(std::clamp(f5.count, 0, cobQuestionCount->count() - 1));
  cobQuestionOrder->setCurrentIndex(std::clamp(f5.order, 0, cobQuestionOrder->count() - 1));
  cobTestOnWrong->setCurrentIndex(std::clamp(f5.wrong, 0, 1));
  cobItemsOnWrong->setCurrentIndex(std::clamp(f5.items, 0, 1));
  // Field 6 keeps its text as read.
  if (TestVersion() != 0) {
    const FrameField f6 = DecodeFrameField(field(6));
    udHintLetters->setValue(f6.hint);
    udFrameFrom->setValue(f6.m);
    udFrameTo->setValue(f6.n);
    cobAnswerFrames->setCurrentIndex(f6.kind);
    // EncodeAnswerFrames is not run afterwards, so the stored text stays unchanged until the user
    // moves one of its controls.
    edAnswerFrameField->setText(QString::fromStdString(field(6)));
  } else {
    edQuestionCountField->setText(QString::fromStdString(field(6)));
    // The edit keeps the text, while the spin box shows the number: text that is no number shows 0
    // and values over 999 show 999.
    udQuestionCount->setValue(QString::fromStdString(field(6)).toInt());
  }
  const int f7 = QString::fromStdString(field(7)).toInt();
  (f7 != 0 ? rbChoiceMarks : rbNoChoiceMarks)->setChecked(true);
  // With 0 the list keeps its selection, which does not matter because EncodeChoiceMarks then
  // hides it and writes "0".
  if (f7 != 0) cobChoiceMarks->setCurrentIndex(std::clamp(f7 - 1, 0, cobChoiceMarks->count() - 1));
  const SizeAndLetter f8 = DecodeSizeAndLetter(field(8), 2, host_.textFontSize);
  (f8.custom ? rbOwnAnswerSize : rbStandardAnswerSize)->setChecked(true);
  udAnswerSize->setValue(f8.size);
  cobAnswerConversion->setCurrentIndex(std::clamp(f8.letter, 0, 2));
  const int f9 = QString::fromStdString(field(9)).toInt();
  // The reverse of EncodeJudging: 2 gives 2 % 2 = 0 and 2 / 2 = 1, so ignored characters keep the
  // first entry and the case is distinguished.
  cobIgnoredChars->setCurrentIndex(f9 % 2);
  cobMatchCase->setCurrentIndex((f9 / 2) % 2);
  const int f10 = QString::fromStdString(field(10)).toInt();
  // Each bit is one box. 33 is 1 + 32, so boxes 0 and 5 are checked.
  for (int i = 0; i < 7; ++i) cbFormatChanges[i]->setChecked(f10 & (1 << i));
  // The file name is taken as it stands, without the trimming of the other fields. A line without
  // a twelfth field clears the edit.
  edFuriganaFile->setText(QString::fromStdString(fields.size() > 11 ? fields[11] : std::string()));
  // The guard ends before the encoders are called. They write their fields anew from the controls,
  // so clamped or missing values are stored in their regular form, and they show or hide the
  // dependent controls.
  filling_ = false;
  // Every other field's encoder runs.
  EncodeQuestionFont();
  EncodePictureAndFurigana();
  EncodeTarget();
  EncodeCountAndOrder();
  // Done here because the encoder is not called for field 6, and its isVisible test would fail
  // anyway while the dialog is not yet shown.
  pnFrameRange->setVisible(TestVersion() != 0 && cobAnswerFrames->currentIndex() != 0);
  EncodeChoiceMarks();
  EncodeAnswerBox();
  EncodeJudging();
  // Enabling follows box 5 by hand, as its toggled signal was suppressed during the fill.
  cbFormatChanges[6]->setEnabled(cbFormatChanges[5]->isChecked());
  EncodeFormatChangeField();
}

// Adapts the built form to one use: title, hints quoting the current settings, edit rights and the
// counts for the end of the line. It does not touch fields 1 to 10, which are the work of Reset
// and DecodeFields.
void TestPropertiesDialog::Prepare(bool newTest, int all, int answerable, unsigned status) {
  ParaIsNewTest = newTest;
  setWindowTitle(newTest ? U("テストプロパティの設定　（テストの新規作成）")
                         : U("テストプロパティの設定　（変更）"));
  const QString standardFontHint = U("文字サイズを，環境設定で設定している大きさにします。") +
                                   U("　【環境設定での設定値】 数式問題=%1，文章問題=%2")
                                       .arg(host_.formulaFontSize)
                                       .arg(host_.textFontSize);
  rbStandardFontSize->setStatusTip(standardFontHint);
  rbStandardFontSize->setToolTip(standardFontHint);
  // These names leave out the standard entry of the combo box, so mode 0 here is entry 1 there.
  // The mode is clamped to 0 to 3 before it is used as an index.
  const char* modes[] = {"「上下とも表示する」", "「上のみ表示する」", "「下のみ表示する」",
                         "「表示しない」"};
  const QString furiganaDisplayHint =
      U("ふりがなの表示方法です。「標準」を指定したときは，環境設定での設定で表示します。　【環境設定での設定】 ") +
      U(modes[std::clamp(host_.furiganaMode, 0, 3)]);
  cobFuriganaDisplay->setStatusTip(furiganaDisplayHint);
  cobFuriganaDisplay->setToolTip(furiganaDisplayHint);
  const QString standardWidthHint =
      U("画像を表示するときの横幅の最大値を，環境設定で設定している最大横幅にします。") +
      U("　【環境設定での設定値】 %1　 ※機能文字で指定することもできます。").arg(host_.maxPictureWidth);
  rbStandardPictureWidth->setStatusTip(standardWidthHint);
  rbStandardPictureWidth->setToolTip(standardWidthHint);
  const QString questionCountHint =
      U("テストモードの出題数で，プレイヤーが選択できる項目を設定します。　【環境設定での設定値】 Ａ=%1，Ｂ=%2，Ｃ=%3")
          .arg(host_.questionCountA)
          .arg(host_.questionCountB)
          .arg(host_.questionCountC);
  for (const char* n : {"cob6_0", "lb6_0"})
    if (QWidget* w = Control(U(n))) {
      w->setStatusTip(questionCountHint);
      w->setToolTip(questionCountHint);
    }
  // Outside the teacher's edit mode the rights are shown but cannot be changed.
  pnEditRights->setEnabled(host_.teacherEditMode());
  // Without the guard, checking a button would run EncodeEditRights and replace field 0 with a
  // code from ParaClassCodes. It only has to display ParaCreatorClass here.
  filling_ = true;
  (ParaCreatorClass == 1   ? rbTeacherEdits
   : ParaCreatorClass == 2 ? rbOtherCreator
                           : rbAnyoneEdits)
      ->setChecked(true);
  filling_ = false;
  ParaAllCount = std::to_string(all);
  ParaAnswerableCount = std::to_string(answerable);
  ParaStatus = status;
  decided_ = false;
  // Comes after the counts and the status, which form the part behind the colon.
  BuildPropertyLine();
}

// Serves both the button and F4. The text checked is the part of the property line that
// PropertyTextOf gives. Any result other than 0 keeps the dialog open with decided_ still false,
// so the user can correct the entries and try again.
void TestPropertiesDialog::btOKClick() {
  std::string details;
  const std::string property = PropertyTextOf(edPropertyLine->text().toStdString());
  if (ValidateTestProperties(TestVersion(), property, "テストプロパティに誤りがあります。", true) != 0)
    return;
  decided_ = true;
  accept();
}

void TestPropertiesDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The same dialog can be shown again, and without this reset it would go on swallowing keys
  // after the previous OK or Cancel.
  decided_ = false;
}

void TestPropertiesDialog::keyPressEvent(QKeyEvent* e) {
  // Once OK or Cancel is decided, further keys are swallowed.
  if (decided_) return;
  // QDialog would also reject on Escape, but without setting decided_, so the key is handled here
  // in the same way as the Cancel button.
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
  // Keys without a meaning of their own here keep the usual dialog behaviour.
  QDialog::keyPressEvent(e);
}

void TestPropertiesDialog::keyReleaseEvent(QKeyEvent* e) { QDialog::keyReleaseEvent(e); }

}  // namespace pm
