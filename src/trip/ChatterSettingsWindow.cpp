/*
 * Shows and edits the settings of two chatter sources, the main character and the mascot.
 * FillTalkSettings loads the chatter's values into the edits, the user changes them, btOKClick
 * checks the ranges, and ApplyTalkSettings copies them back. The window itself does not change the
 * chatter: it only ends with an OK or cancel result, so the apply step belongs after an OK. Nine
 * TalkNumber members pair an edit with its up-down and share one stepping and clamping rule.
 * Folders, teacher mode and help come through the Host callbacks, which are tested before use and
 * may be left empty.
 */
#include "trip/ChatterSettingsWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/controls/FileDialogs.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"

namespace pm {
namespace {

// Range(1, 200) gives "（範囲：1～200）". Chaining arg is fine here because a number put in for %1
// cannot contain another place marker.
QString Range(int min, int max) { return QStringLiteral("（範囲：%1～%2）").arg(min).arg(max); }

// The standard file as the hint names it: relative to the program folder
// (the one holding the tests folder), with "/" as every path on screen.
std::string ProgramRelative(const std::string& testsFolder, const std::string& path) {
  // Trailing slashes go first, otherwise the search below would find the slash at the end and cut
  // off nothing but that.
  std::string folder = testsFolder;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  // "C:/app/tests/" is by now "C:/app/tests", so the last slash leaves "C:/app" as the base.
  const std::size_t slash = folder.rfind('/');
  // With no parent folder to be relative to, which includes an empty testsFolder, the path is
  // shown as it came.
  if (slash == std::string::npos) return path;
  return RelativeToFolder(folder.substr(0, slash), path, '/');
}

QString FileHint(bool fixed, const std::string& standard) {
  return QStringLiteral("おしゃべりの内容となるファイルを指定します") +
         (fixed ? QStringLiteral("(※固定中)") : QString()) +
         QStringLiteral(
             "。　【\"テスト選択\"と入力したとき】現在選択されているテスト　【空白のとき】標準ファイル \"") +
         QString::fromStdString(standard) + QStringLiteral("\"");
}

}  // namespace

// On failure value keeps what the caller put there, and Position and the textEdited handler both
// build on that. " 12 " reads as 12, while "" and "1.5" fail.
bool TalkNumber::Number(int& value) const {
  bool ok = false;
  const int v = ed->text().trimmed().toInt(&ok);
  if (ok) value = v;
  return ok;
}

// Starts from the last good number, so an emptied edit still has a position. For a range of 100 to
// 600, the text "750" gives 600, and "abc" gives the stored number, clamped.
int TalkNumber::Position() const {
  int v = position;
  Number(v);
  return std::clamp(v, min, max);
}

// Clamps before writing, so a stored setting outside the range appears as the nearest limit.
void TalkNumber::SetPosition(int value) {
  position = std::clamp(value, min, max);
  ed->setText(QString::number(position));
}

ChatterSettingsWindow::ChatterSettingsWindow(Host host, QWidget* parent)
    : KeyPreviewDialog(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("TFormTalkSettei"));
  setWindowTitle(QStringLiteral("世界一周　おしゃべり設定"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  auto* main = new QGroupBox(QStringLiteral("メインキャラ"), this);
  auto* mg = new QGridLayout(main);
  cbHyouji = new QCheckBox(QStringLiteral("おしゃべりを表示する"), main);
  cbHyouji->setObjectName(QStringLiteral("cbHyouji"));
  cbHyouji->setToolTip(
      QStringLiteral("メインキャラのおしゃべり（地図上を下から上に流れるセリフ）を表示します。"));
  mg->addWidget(cbHyouji, 0, 0, 1, 6);
  mg->addWidget(new QLabel(QStringLiteral("ファイル"), main), 1, 0);
  edFN = new QLineEdit(main);
  edFN->setObjectName(QStringLiteral("edFN"));
  edFN->setMinimumWidth(300);
  mg->addWidget(edFN, 1, 1, 1, 4);
  btOpen = new QPushButton(QStringLiteral("参照"), main);
  btOpen->setObjectName(QStringLiteral("btOpen"));
  // Buttons in a dialog are auto-default unless told otherwise, and Enter in an edit could then
  // open the file dialog.
  btOpen->setAutoDefault(false);
  btOpen->setToolTip(QStringLiteral("ファイルを参照します。"));
  mg->addWidget(btOpen, 1, 5);

  const QString loadHint = QStringLiteral("ファイルから読み込む行数を指定します。");
  const QString loadTail = QStringLiteral("　読み込んだ行がすべて表示されると，再読込されます。");
  const QString sizeHint = QStringLiteral("おしゃべり表示枠の文字サイズを指定します。");
  const QString widthHint = QStringLiteral("おしゃべり表示枠の最大幅を指定します。");
  // Puts a label in column col and the edit with its up-down in col + 1. It reads n.ed and n.ud,
  // so MakeNumber has to run for that number first.
  auto place = [](QGridLayout* g, QWidget* box, const QString& label, TalkNumber& n, int row, int col) {
    g->addWidget(new QLabel(label, box), row, col);
    auto* cell = new QHBoxLayout;
    cell->setSpacing(0);
    cell->addWidget(n.ed);
    cell->addWidget(n.ud);
    // The stretch takes up the spare width of the cell, which keeps the up-down directly beside
    // its edit.
    cell->addStretch(1);
    g->addLayout(cell, row, col + 1);
  };
  MakeNumber(Load, main, "edLoad", "udLoad", 1, 200, loadHint + Range(1, 200) + loadTail);
  MakeNumber(FS, main, "edFS", "udFS", 1, 30, sizeHint + Range(1, 30));
  MakeNumber(W, main, "edW", "udW", 100, 600, widthHint + Range(100, 600));
  MakeNumber(D, main, "edD", "udD", 1, 30,
             QStringLiteral("おしゃべり表示枠の動く速さを指定します。") + Range(1, 30));
  place(mg, main, QStringLiteral("読み込み行数"), Load, 2, 0);
  place(mg, main, QStringLiteral("文字サイズ"), FS, 2, 2);
  place(mg, main, QStringLiteral("最大幅"), W, 3, 0);
  place(mg, main, QStringLiteral("速さ"), D, 3, 2);
  cbAnsColor = new QCheckBox(QStringLiteral("解答色で表示"), main);
  cbAnsColor->setObjectName(QStringLiteral("cbAnsColor"));
  cbAnsColor->setToolTip(
      QStringLiteral("ファイル本文に解答が記述されているとき，解答部分を解答色で表示します。"));
  cbMondai = new QCheckBox(QStringLiteral("解答枠で表示"), main);
  cbMondai->setObjectName(QStringLiteral("cbMondai"));
  cbMondai->setToolTip(
      QStringLiteral("ファイル本文に解答が記述されているとき，解答部分を解答枠にして表示します。"));
  mg->addWidget(cbAnsColor, 2, 4, 1, 2);
  mg->addWidget(cbMondai, 3, 4, 1, 2);

  auto* vu = new QGroupBox(QStringLiteral("vu"), this);
  auto* vg = new QGridLayout(vu);
  vg->addWidget(new QLabel(QStringLiteral("ファイル"), vu), 0, 0);
  edFNR = new QLineEdit(vu);
  edFNR->setObjectName(QStringLiteral("edFNR"));
  vg->addWidget(edFNR, 0, 1, 1, 4);
  btOpenR = new QPushButton(QStringLiteral("参照"), vu);
  btOpenR->setObjectName(QStringLiteral("btOpenR"));
  btOpenR->setAutoDefault(false);
  btOpenR->setToolTip(QStringLiteral("ファイルを参照します。"));
  vg->addWidget(btOpenR, 0, 5);
  MakeNumber(LoadR, vu, "edLoadR", "udLoadR", 1, 200, loadHint + Range(1, 200) + loadTail);
  MakeNumber(FSR, vu, "edFSR", "udFSR", 1, 30, sizeHint + Range(1, 30));
  MakeNumber(WR, vu, "edWR", "udWR", 100, 600, widthHint + Range(100, 600));
  MakeNumber(T, vu, "edT", "udT", 1, 30,
             QStringLiteral("vuのおしゃべりを表示する時間を指定します。") + Range(1, 30));
  MakeNumber(J, vu, "edJ", "udJ", 0, 100,
             QStringLiteral(
                 "vuのおしゃべり（vuをクリックしたときに表示されるセリフ）が表示される頻度を指定します。") +
                 Range(0, 100) + QStringLiteral(" 0 のときは，vuをクリックしたときだけ表示。"));
  place(vg, vu, QStringLiteral("読み込み行数"), LoadR, 1, 0);
  place(vg, vu, QStringLiteral("文字サイズ"), FSR, 1, 2);
  place(vg, vu, QStringLiteral("最大幅"), WR, 2, 0);
  place(vg, vu, QStringLiteral("表示時間(秒)"), T, 2, 2);
  place(vg, vu, QStringLiteral("表示頻度"), J, 3, 0);
  cbAnsColorR = new QCheckBox(QStringLiteral("解答色で表示"), vu);
  cbAnsColorR->setObjectName(QStringLiteral("cbAnsColorR"));
  cbAnsColorR->setToolTip(cbAnsColor->toolTip());
  vg->addWidget(cbAnsColorR, 1, 4, 1, 2);

  lbNote = new QLabel(QStringLiteral("(※ちなみに，このフォームは，文字サイズ=12，幅=500 です。)"), this);
  lbNote->setObjectName(QStringLiteral("lbNote"));
  // btOK and btCancel get their buttons from this call, so nothing may use them earlier.
  auto* row = OkCancelRow(btOK, btCancel);
  btOK->setToolTip(QStringLiteral("設定を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>"));
  btCancel->setToolTip(QStringLiteral("操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(main);
  layout->addWidget(vu);
  layout->addWidget(lbNote);
  layout->addLayout(row);
  // The window keeps to the size its layout asks for and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  MyOpenDialog1 = new OpenFileDialog(this);
  MyOpenDialog1->setObjectName(QStringLiteral("MyOpenDialog1"));
  MyOpenDialog1->DefaultExt = "txt";
  MyOpenDialog1->Title = "おしゃべりファイルの参照";
  MyOpenDialog1->Filter = "テストファイル (*.txt)|*.txt";
  // Runs when the dialog shows, so the teacher mode is asked for afresh instead of being fixed at
  // construction. Without a callback the stricter pupil rules apply.
  MyOpenDialog1->OnShow = [this](FileDialog& d) {
    // Pupils may choose a file but not rearrange the folders.
    const bool teacher = host_.teacherEditMode && host_.teacherEditMode();
    d.DirChangeBox = teacher;
    d.DirCreateBtn = teacher;
    d.DirUpBtn = teacher;
    d.DirEditPath = teacher;
    d.ListChangeFN = teacher;
    d.ListMenu = false;
  };
  MyOpenDialog1->OnClose = [this](FileDialog&) {
    if (host_.checkOpenTestExists) host_.checkOpenTestExists();
  };

  connect(btOpen, &QPushButton::clicked, this, [this] { btOpenClick(false); });
  connect(btOpenR, &QPushButton::clicked, this, [this] { btOpenClick(true); });
  connect(btOK, &QPushButton::clicked, this, &ChatterSettingsWindow::btOKClick);
  connect(btCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  PreviewKeysOfChildren();
}

// Builds the edit and up-down of one number and wires them together. The handlers keep a pointer
// to n, so n must stay at its address while the window lives, as the member fields do.
void ChatterSettingsWindow::MakeNumber(TalkNumber& n, QWidget* parent, const char* edit, const char* upDown,
                                       int min, int max, const QString& hint) {
  n.min = min;
  n.max = max;
  n.position = min;
  n.ed = new QLineEdit(QString::number(min), parent);
  n.ed->setObjectName(QString::fromUtf8(edit));
  n.ed->setAttribute(Qt::WA_InputMethodEnabled, false);
  n.ed->setFixedWidth(48);
  n.ed->setToolTip(hint);
  n.ud = new SpinButton(parent);
  n.ud->setObjectName(QString::fromUtf8(upDown));
  n.ud->setToolTip(hint);
  n.ud->TargetEdit = n.ed;
  SetSpinButtonGlyphs(*n.ud, true);
  // A slim up-down the height of its edit.
  const int half = std::max(n.ed->sizeHint().height() / 2, 10);
  // Two buttons of half the edit's height stack up to the edit: a height hint of 24 gives 12 each,
  // and 10 is the least.
  for (QToolButton* b : n.ud->findChildren<QToolButton*>()) {
    b->setFixedSize(17, half);
    b->setIconSize(QSize(9, half - 4));
  }
  TalkNumber* p = &n;
  // Position reads the edit first, so a step starts from what was typed, and SetPosition stops it
  // at the limits: at 200 of 1 to 200, Up leaves 200.
  auto step = [p](int by) {
    p->SetPosition(p->Position() + by);
    p->ed->setCursorPosition(p->ed->text().size());
  };
  connect(n.ud, &SpinButton::Up, this, [step] { step(1); });
  connect(n.ud, &SpinButton::Down, this, [step] { step(-1); });
  // textEdited fires for typing but not for setText, so SetPosition does not come back through
  // here. A typed number is stored even if out of range, since Position clamps it when read.
  connect(n.ed, &QLineEdit::textEdited, this, [p] { p->Number(p->position); });
}

std::vector<TalkNumber*> ChatterSettingsWindow::CheckOrder() {
  return {&FS, &W, &Load, &D, &LoadR, &FSR, &WR, &T, &J};
}

// Checks the typed texts themselves, not Position, which would silently clamp a wrong entry. It
// stops at the first bad edit, so one message appears at a time.
void ChatterSettingsWindow::btOKClick() {
  for (TalkNumber* n : CheckOrder()) {
    int v = 0;
    // A text that is no number gets the same message as a number out of range.
    if (n->Number(v) && v >= n->min && v <= n->max) continue;
    n->ed->setFocus();
    ShowNotice(std::to_string(n->min) + "～" + std::to_string(n->max) + " の範囲を指定して下さい。");
    return;
  }
  done(kModalOk);
}

void ChatterSettingsWindow::btOpenClick(bool mascot) {
  // Without a host the places are empty, and the edit then receives whatever RelativeToFolder
  // makes of an empty base folder.
  const ChatterPlaces places = host_.places ? host_.places() : ChatterPlaces{};
  if (QString::fromStdString(MyOpenDialog1->InitialDir)
          .compare(QString::fromStdString(places.chatterFolder), Qt::CaseInsensitive) != 0)
    MyOpenDialog1->InitialDir = places.chatterFolder;
  // Clears the name left from an earlier use, as both browse buttons share this one dialog.
  MyOpenDialog1->FileName.clear();
  if (!MyOpenDialog1->Execute()) return;
  const QString relative =
      QString::fromStdString(RelativeToFolder(places.testsFolder, MyOpenDialog1->FileName, '\\'));
  (mascot ? edFNR : edFN)->setText(relative);
}

// The hints are rebuilt here and not in the constructor, so they follow the host's current files
// and fixed marks each time this runs.
void ChatterSettingsWindow::FormShow() {
  // Centred on the screen.
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  const ChatterPlaces places = host_.places ? host_.places() : ChatterPlaces{};
  edFN->setToolTip(FileHint(places.fixedMain, ProgramRelative(places.testsFolder, places.standardMain)));
  edFNR->setToolTip(FileHint(places.fixedRuma, ProgramRelative(places.testsFolder, places.standardRuma)));
}

// F4 goes through the same range checks as the OK button, so it can leave the window open. F1
// counts as handled even when no help callback is set.
bool ChatterSettingsWindow::FormKey(QKeyEvent* event, QObject* /*target*/) {
  switch (event->key()) {
    case Qt::Key_Escape:
      done(kModalCancel);
      return true;
    case Qt::Key_F1:
      if (host_.showHelp) host_.showHelp();
      return true;
    case Qt::Key_F4:
      btOKClick();
      return true;
    default:
      return false;
  }
}

void FillTalkSettings(ChatterSettingsWindow& form, const ChatterBalloons& chatter) {
  const std::string caption = chatter.PathContext().testChoiceCaption;
  // The file decides which of three texts appears: blank for no file, the caption for the test
  // choice, otherwise the text the user last entered and not the resolved path.
  auto fileEdit = [&](QLineEdit* edit, const std::string& file, const std::string& kept) {
    if (file.empty())
      edit->setText(QString());
    else if (file == caption)
      edit->setText(QString::fromStdString(file));
    else
      edit->setText(QString::fromStdString(kept));
  };
  const MainTalk& m = chatter.Main;
  form.cbHyouji->setChecked(m.Show);
  fileEdit(form.edFN, m.FileName, chatter.MainEditText);
  form.Load.SetPosition(m.LinesToLoad);
  form.FS.SetPosition(m.Balloon.FontSize);
  form.W.SetPosition(m.Balloon.Width);
  // The chatter keeps the speed as a negative step: a Step of -5 shows as 5. ApplyTalkSettings
  // turns the sign back.
  form.D.SetPosition(-m.Step);
  form.cbAnsColor->setChecked(m.Balloon.Flag);
  const MascotTalk& r = chatter.Ruma;
  form.J.SetPosition(r.Frequency);
  fileEdit(form.edFNR, r.FileName, chatter.RumaEditText);
  form.LoadR.SetPosition(r.LinesToLoad);
  // The first balloon stands for all of them, because ApplyTalkSettings writes the same size,
  // width and flag to each.
  form.FSR.SetPosition(r.Balloons[0].FontSize);
  form.WR.SetPosition(r.Balloons[0].Width);
  form.T.SetPosition(r.ShowSeconds);
  form.cbAnsColorR->setChecked(r.Balloons[0].Flag);
}

// After an OK the numbers have passed the range checks, so Position returns them as typed. The
// const form still allows setText, since its members are pointers to the edits.
void ApplyTalkSettings(const ChatterSettingsWindow& form, ChatterBalloons& chatter) {
  MainTalk& m = chatter.Main;
  m.Balloon.Flag = form.cbAnsColor->isChecked();
  m.Show = form.cbHyouji->isChecked();
  m.AnswerFrames = form.cbMondai->isChecked();
  // Trimmed in the edit itself before it is read, so the window, the kept text and the resolved
  // path all start from the same string.
  form.edFN->setText(form.edFN->text().trimmed());
  chatter.MainEditText = form.edFN->text().toStdString();
  m.FileName = chatter.ResolveChatterFilePath(ChatterEdit::Main, chatter.MainEditText);
  m.LinesToLoad = form.Load.Position();
  m.Balloon.FontSize = form.FS.Position();
  m.Balloon.Width = form.W.Position();
  // The height follows the width at half its size, 500 giving 250, so it has to be set after the
  // width.
  m.Balloon.Height = m.Balloon.Width / 2;
  m.Step = -form.D.Position();
  MascotTalk& r = chatter.Ruma;
  form.edFNR->setText(form.edFNR->text().trimmed());
  chatter.RumaEditText = form.edFNR->text().toStdString();
  r.FileName = chatter.ResolveChatterFilePath(ChatterEdit::Ruma, chatter.RumaEditText);
  r.LinesToLoad = form.LoadR.Position();
  r.ShowSeconds = form.T.Position();
  r.Frequency = form.J.Position();
  for (BalloonPicture& b : r.Balloons) {
    b.FontSize = form.FSR.Position();
    b.Width = form.WR.Position();
    b.Height = b.Width / 2;
    b.Flag = form.cbAnsColorR->isChecked();
  }
}

}  // namespace pm
