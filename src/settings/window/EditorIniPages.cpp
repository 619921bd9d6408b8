// The seven pages of the settings window: every item with its label, inputs,
// input kinds and item groups, placed row by row.
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

#include "foundation/controls/SmallControls.h"
#include "settings/window/SamplePictures.h"
#include "settings/window/SettingsWindow.h"
#include "settings/window/SettingsWindowText.h"

namespace pm {

// Places the controls of one page from the left to the right, row by row.
class EditorIniPageBuilder {
 public:
  // The builder is a cursor over one page. A call that makes a control puts it at x_ and y_ and
  // moves x_ past it, and nothing moves down until Row or Top is called. The page owns the
  // controls as their parent, so they outlive the builder.
  EditorIniPageBuilder(SettingsWindow& form, QWidget* page) : f_(form), page_(page) {}

  // The height is the distance from the previous row to the new one, so it must cover what stands
  // in the previous row. From the starting y of 8, Row(22) leads to 30.
  EditorIniPageBuilder& Row(int height = 26) {
    x_ = kLeft;
    y_ += height;
    return *this;
  }
  // Sets an absolute x in the current row, to line up inputs behind captions of different widths.
  // It belongs after Row, which puts x_ back to the left edge, and it does not check for overlap
  // with what is already there.
  EditorIniPageBuilder& At(int x) {
    x_ = x;
    return *this;
  }
  EditorIniPageBuilder& Top(int y) {
    y_ = y;
    x_ = kLeft;
    return *this;
  }
  int y() const { return y_; }

  QLabel* Label(const QString& caption, int group, const char* name = nullptr) {
    auto* l = new QLabel(caption, page_);
    // Labels without a name are numbered by the builder. Each page has its own builder, so Label_1
    // occurs on several pages, and a label that must be found by name needs one of its own.
    l->setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("Label_%1").arg(++labels_));
    // Labels and check boxes carry the item group. Edit, Radio and Combo set none, so their group
    // has to be taken from elsewhere, such as the label beside them.
    l->setProperty("itemGroup", group);
    // The width follows the font: a caption 60 pixels wide gives a label of 64, and the next
    // control starts 68 further right.
    const int w = QFontMetrics(l->font()).horizontalAdvance(caption) + 4;
    // The offsets centre the kinds of control on one line. An edit of height 22 at y, a check box
    // of 20 at y + 1 and a button of 24 at y - 1 share the centre y + 11; the label of 18 at y + 3
    // is one pixel lower.
    l->setGeometry(x_, y_ + 3, w, 18);
    x_ += w + 4;
    return l;
  }
  // Like Label, but returns the builder so that a Row can follow in the same chain.
  EditorIniPageBuilder& Caption(const QString& caption, int group) {
    Label(caption, group);
    return *this;
  }
  QLineEdit* Edit(const char* name, InputKind kind, int width) {
    auto* e = new QLineEdit(page_);
    e->setObjectName(QString::fromUtf8(name));
    e->setGeometry(x_, y_, width, 22);
    x_ += width + 6;
    // Comes after setObjectName, because the name is the key under which the kind is stored.
    Register(e, kind);
    // These kinds take plain characters, so the input method is switched off. Callers do the same
    // by hand for Text inputs such as the mail address.
    if (kind == InputKind::Number || kind == InputKind::Colour || kind == InputKind::Date)
      e->setAttribute(Qt::WA_InputMethodEnabled, false);
    return e;
  }
  QCheckBox* Check(const char* name, const QString& caption, int group) {
    auto* c = new QCheckBox(caption, page_);
    c->setObjectName(QString::fromUtf8(name));
    c->setProperty("itemGroup", group);
    // The extra 26 pixels leave room for the box, so a check box with an empty caption is still 26
    // wide and can be clicked.
    const int w = QFontMetrics(c->font()).horizontalAdvance(caption) + 26;
    c->setGeometry(x_, y_ + 1, w, 20);
    x_ += w + 6;
    Register(c, InputKind::Text);
    return c;
  }
  QRadioButton* Radio(const char* name, const QString& caption) {
    // Qt makes radio buttons with the same parent exclude each other. The ones of a page therefore
    // form one group, and a second question with radio buttons on that page would need a parent or
    // button group of its own.
    auto* r = new QRadioButton(caption, page_);
    r->setObjectName(QString::fromUtf8(name));
    const int w = QFontMetrics(r->font()).horizontalAdvance(caption) + 26;
    r->setGeometry(x_, y_ + 1, w, 20);
    x_ += w + 6;
    Register(r, InputKind::Text);
    return r;
  }
  QComboBox* Combo(const char* name, const QStringList& items, int width, bool editable = false) {
    auto* c = new KeyComboBox(page_);
    c->setObjectName(QString::fromUtf8(name));
    c->addItems(items);
    c->setEditable(editable);
    c->setGeometry(x_, y_, width, 22);
    x_ += width + 6;
    Register(c, InputKind::Text);
    return c;
  }
  QPushButton* Button(const char* name, const QString& caption, int width) {
    // Buttons hold no setting, so they are not registered and do not appear in inputs_ or kinds_.
    auto* b = new QPushButton(caption, page_);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(x_, y_ - 1, width, 24);
    x_ += width + 6;
    return b;
  }
  // Numbers with a label before and a unit after.
  QLineEdit* Number(const QString& caption, const char* name, const QString& unit, int group,
                    int width = 56) {
    // An empty caption or unit makes no label, so the edit follows directly on the control before
    // it. In this way ed4_42 stands right behind the "～" that is the unit of ed4_41.
    if (!caption.isEmpty()) Label(caption, group);
    QLineEdit* e = Edit(name, InputKind::Number, width);
    if (!unit.isEmpty()) Label(unit, 0);
    return e;
  }
  // Names must be unique across the pages: a second input of the same name would overwrite the
  // kind of the first, while inputs_ would list both. inputs_ keeps the order of creation.
  void Register(QWidget* w, InputKind kind) {
    f_.kinds_[w->objectName().toStdString()] = kind;
    f_.inputs_.push_back(w);
  }

  static constexpr int kLeft = 10;

 private:
  SettingsWindow& f_;
  QWidget* page_;
  int x_ = kLeft;
  int y_ = 8;
  int labels_ = 0;
};

namespace {
QLabel* SampleLabel(QWidget* page, const char* name) {
  auto* l = new QLabel(page);
  l->setObjectName(S(name));
  // The frame is one pixel thick, so two extra pixels leave the full sample size inside. The right
  // edge comes to 745 - 8 - 14 + 2 = 725, whatever the sample's width.
  l->setGeometry(745 - 8 - kSampleWidth - 14, 6, kSampleWidth + 2, kSampleHeight + 2);
  l->setFrameShape(QFrame::Box);
  return l;
}
}  // namespace

// Creates the controls once and keeps pointers to those that other methods use directly. The order
// of creation is also the order in which the Tab key visits them, so moving a line changes more
// than the place on the page.
void SettingsWindow::BuildPages() {
  using K = InputKind;
  // The sheet is passed by reference so that the member itself is set, and addTab then takes
  // ownership of it. The tabs follow the order of the calls, not the digits in the names:
  // TabSheet1 has index 5.
  auto addPage = [&](QWidget*& sheet, const char* name, const char* caption) {
    sheet = new QWidget;
    sheet->setObjectName(S(name));
    PageControl1->addTab(sheet, S(caption));
  };
  addPage(TabSheet2, "TabSheet2", " メイン画面 ");
  addPage(TabSheet3, "TabSheet3", " 問題表示 ");
  addPage(TabSheet4, "TabSheet4", " テスト判定 ");
  addPage(TabSheet5, "TabSheet5", " メインキャラ ");
  addPage(TabSheet7, "TabSheet7", " 休み時間 ");
  addPage(TabSheet1, "TabSheet1", " 編集モード ");
  addPage(TabSheet6, "TabSheet6", " その他 ");

  // --- メイン画面
  {
    im1 = SampleLabel(TabSheet2, "im1");
    EditorIniPageBuilder b(*this, TabSheet2);
    b.Caption(S("１.メインフォント名"), 0).At(30).Row(22);
    b.At(30).Edit("ed1_3", K::Font, 220);
    b.Row(32).Caption(S("２.ストップウォッチフォント名"), 0).Row(22);
    b.At(30).Edit("ed1_4", K::Font, 220);
    b.Row(32).Label(S("３.回答らん背景色"), 0);
    b.Edit("ed1_6", K::Colour, 80);
    b.Row(32).Label(S("４.上位記録の表示"), 0);
    b.Combo("cob1_5", {S("記録ごと"), S("プレイヤーごと")}, 150);
    // The following rows use the full width and must start below the sample. The left column has
    // reached y 148 here, so the next row is at 182, or lower if kSampleHeight + 6 is more than
    // 148.
    b.Top(std::max(b.y(), kSampleHeight + 6)).Row(34);
    b.Label(S("５.テストモードの出題数："), 6);
    b.Number(S("出題数Ａ(少なめ)"), "ed1_1", {}, 6);
    b.Number(S("出題数Ｂ(標準)"), "ed1_2", {}, 6);
    b.Number(S("出題数Ｃ(多め)"), "ed1_12", {}, 6);
    b.Row(36).Label(S("６.テスト終了後に表示する画像のファイル名 (または，文字列と文字色)："), 0);
    // Each line holds the caption, the name of the picture input and the name of its colour input.
    // The three belong together, since the loop takes the names from here and does not compute
    // them.
    const char* banners[3][3] = {{"通常終了", "ed2_20", "ed2_21"},
                                 {"自己記録更新", "ed2_22", "ed2_23"},
                                 {"新記録達成", "ed2_24", "ed2_25"}};
    for (auto& row : banners) {
      b.Row(28).At(30).Label(S(row[0]), 0);
      b.At(140).Edit(row[1], K::Picture, 360);
      b.Label(S("文字色"), 0);
      b.Edit(row[2], K::Colour, 80);
    }
    b.Row(38).Label(S("７.世界一周★宝探し おしゃべり設定："), 2);
    b.Row(28).At(30).Label(S("参照可能フォルダ"), 2);
    b.At(170).Edit("ed1_30", K::TalkFolder, 400);
    b.Row(28).At(30).Label(S("標準ファイル：メイン"), 2);
    b.At(170).Edit("ed1_31", K::TalkFile, 400);
    b.Check("cb1_31", S("固定"), 2);
    b.Row(28).At(140).Label(S("vu"), 2);
    b.At(170).Edit("ed1_32", K::TalkFile, 400);
    b.Check("cb1_32", S("固定"), 2);
  }

  // --- 問題表示
  {
    im2 = SampleLabel(TabSheet3, "im2");
    EditorIniPageBuilder b(*this, TabSheet3);
    b.Caption(S("１.文章問題のフォント名・フォントサイズ"), 0).Row(22);
    b.At(30).Edit("ed2_3", K::Font, 200);
    b.Edit("ed2_4", K::Number, 50);
    b.Row(30).Caption(S("２.数式問題のフォント名・フォントサイズ"), 0).Row(22);
    b.At(30).Edit("ed2_1", K::Font, 200);
    b.Edit("ed2_2", K::Number, 50);
    b.Row(30).Label(S("３.背景色"), 0);
    b.Edit("ed1_8", K::Colour, 80);
    b.Row(30).Label(S("４.文字色： 通常"), 0);
    b.Edit("ed1_20", K::Colour, 80);
    b.Row(26).At(30).Label(S("解答・問題枠"), 0);
    b.Edit("ed1_19", K::Colour, 80);
    b.Label(S("解説・暗記"), 0);
    b.Edit("ed1_18", K::Colour, 80);
    // As on the main page, the sample may reach lower than the left column, which ends at y 168
    // here. The next row then starts at 200 or below the sample.
    b.Top(std::max(b.y(), kSampleHeight + 6)).Row(32);
    b.Label(S("５.行間(％)"), 0);
    b.Edit("ed1_17", K::Number, 50);
    b.Label(S("画像の最大横幅"), 0);
    b.Edit("ed2_5", K::Number, 50);
    b.Row(30).Label(S("６.マーク： {解説}"), 0);
    b.Edit("ed1_13", K::Text, 120);
    b.Label(S("{暗記}"), 0);
    b.Edit("ed1_14", K::Text, 120);
    b.Row(30).Label(S("７.上付・下付文字の縮小率(％)"), 0);
    b.Edit("ed1_15", K::Number, 50);
    b.Row(30).Label(S("８.ふりがな："), 0);
    b.Label(S("縮小率(％)"), 0);
    b.Edit("ed1_16", K::Number, 50);
    b.Check("cb2_15", S("上表示"), 0);
    b.Check("cb2_16", S("下表示"), 0);
    b.Check("cb1_18", S("後続本文と重ならないようにする"), 0);
    b.Row(30).Label(S("９.画像文字のベースライン："), 0);
    b.Radio("rb1_1", S("上揃え"));
    b.Radio("rb1_2", S("中揃え"));
    b.Radio("rb1_3", S("下揃え"));
    b.Row(30).Label(S("10.強制半角文字"), 0);
    b.At(160).Edit("ed2_9", K::Text, 540);
    b.Row(30).Label(S("11.行頭禁止文字"), 0);
    b.At(160).Edit("ed2_10", K::Text, 540);
    b.Row(30).Label(S("12.行末禁止文字"), 0);
    b.At(160).Edit("ed2_11", K::Text, 540);
    b.Row(30).Label(S("13.ウェブ連動語句で開くURL"), 0);
    // Without a caption of its own, the box is explained by the label before it. The same pattern
    // is used for other items where a switch stands beside an input.
    b.Check("cb2_13", QString(), 0);
    b.Edit("ed2_12", K::Text, 430);
    b.Row(30);
    QLabel* hidden = b.Label(S("14.「1問=5行」の記述形式で作成されたテストのフォントサイズ"), 0);
    QLineEdit* ed2_6 = b.Edit("ed2_6", K::Number, 50);
    // The pair is hidden one by one because a child that was not hidden explicitly appears
    // together with its page. The input stays registered, so it is still in inputs_ and kinds_.
    hidden->hide();
    ed2_6->hide();
  }

  // --- テスト判定
  {
    EditorIniPageBuilder b(*this, TabSheet4);
    b.Caption(S("１.判定しない文字"), 6).Row(22);
    // The builder has no multi-line input, so the memos are placed by hand at the builder's y.
    // They must also be named and registered by hand, and the next Row has to clear their height:
    // 70 for this memo of 60.
    auto* memo1 = new QPlainTextEdit(TabSheet4);
    memo1->setObjectName(QStringLiteral("memo3_1"));
    memo1->setGeometry(30, b.y(), 680, 60);
    memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    b.Register(memo1, K::Text);
    b.Row(70).Caption(S("２.省略語句や判定しない語句"), 6).Row(22);
    auto* memo2 = new QTextEdit(TabSheet4);
    memo2->setObjectName(QStringLiteral("memo3_2"));
    // Pasted text loses its formatting, and without wrapping a line on the screen is a line of the
    // text.
    memo2->setAcceptRichText(false);
    memo2->setLineWrapMode(QTextEdit::NoWrap);
    memo2->setGeometry(30, b.y(), 680, 200);
    // The memo opens no menu itself but reports the request as a signal, so a menu appears only if
    // something handles that signal.
    memo2->setContextMenuPolicy(Qt::CustomContextMenu);
    b.Register(memo2, K::Text);
    // The memo is 200 high, so 212 leaves a gap of 12 below it.
    b.Row(212).Label(S("３.テスト記録の保存件数： テスト１つあたり"), 2);
    b.Edit("ed6_5", K::Number, 60);
    b.Label(S("プレイヤー１人あたり"), 2);
    b.Edit("ed6_3", K::Number, 60);
    b.Row(32).Label(S("４.みんなの成績：表示制限："), 2);
    b.Edit("edJuni", K::Number, 50);
    b.Label(S("位まで表示"), 2, "lbJuni");
    b.Check("cbJuni", S("テスト"), 2);
    b.Check("cbJuni1", S("休み時間"), 2);
    b.Label(S("１ページ表示件数"), 2);
    b.Edit("ed6_10", K::Number, 50);
    b.Row(32).Label(S("５.次のモードのとき，正解音を再生する："), 0);
    // The first element names std::pair so that the type of the list can be deduced; the others
    // then need only braces. The endings A to D stand for the same modes here and in the next
    // loop.
    for (auto [n, c] :
         {std::pair{"cb3_5A", "確認"}, {"cb3_5B", "確練"}, {"cb3_5C", "練習"}, {"cb3_5D", "テスト"}})
      b.Check(n, S(c), 0);
    b.Row(28).At(160).Label(S("まちがい音を再生する："), 0);
    for (auto [n, c] :
         {std::pair{"cb3_6A", "確認"}, {"cb3_6B", "確練"}, {"cb3_6C", "練習"}, {"cb3_6D", "テスト"}})
      b.Check(n, S(c), 0);
    b.Row(32).Label(S("６."), 0);
    b.Check("cb3_7", S("何巡目の出題であるかを表示する"), 0);
    b.Row(30).Label(S("７."), 0);
    b.Check("cb3_4", S("確練モードで，全問回答後に正解率メッセージを表示する"), 0);
  }

  // --- メインキャラ
  {
    EditorIniPageBuilder b(*this, TabSheet5);
    b.Label(S("１.表示："), 2);
    b.Check("cb4_1", S("メインキャラ"), 2);
    b.Check("cb4_2", S("メインキャラのせりふ"), 2);
    b.Row(34).Label(S("２.メインキャラの画像ファイル"), 3);
    b.Edit("ed4", K::Picture, 420);
    b.Row(34).Label(S("３.メインキャラのせりふ"), 2);
    sb4 = b.Button("sb4", S("機能せりふ(&M)"), 130);
    // The rows follow the order of display, not of the names: f and g are ed4_8 and ed4_9, while h
    // and i are ed4_6 and ed4_7. A name can therefore not be derived from its row.
    const char* lines[][2] = {
        {"a.オープニング", "ed4_1"}, {"b.テストスタート", "ed4_2"}, {"c.テスト正解", "ed4_3"},
        {"d.テスト不正解", "ed4_4"}, {"e.テスト終了", "ed4_5"},     {"f.自己記録更新", "ed4_8"},
        {"g.新記録達成", "ed4_9"},   {"h.確認モード", "ed4_6"},     {"i.練習モード", "ed4_7"}};
    for (auto& l : lines) {
      b.Row(30).At(30).Label(S(l[0]), 2);
      b.At(170).Edit(l[1], K::CommaList, 540);
    }
    b.Row(38).Label(S("４.新記録の背景文字"), 2);
    b.Check("cb4_10", QString(), 2);
    // At puts the input at 170 wherever the label and the box ended, in line with the inputs
    // above.
    b.At(170).Edit("ed4_10", K::CommaList, 540);
    b.Row(34).Label(S("５.誕生日メッセージ"), 2);
    b.Check("cb4_13", QString(), 2);
    b.At(170).Edit("ed4_13", K::CommaList, 540);
  }

  // --- 休み時間
  {
    EditorIniPageBuilder b(*this, TabSheet7);
    b.Label(S("１.実行できるゲーム："), 2);
    b.Check("cb4_6", S("ルーレット"), 2);
    b.Number(S("成功時ボーナス"), "ed4_60", S("pt"), 6);
    b.Number(S("出現確率(％)"), "ed4_61", {}, 6, 40);
    b.Row(26).At(150);
    b.Check("cb4_5", S("ゲーム対決"), 2);
    edSelGame = b.Edit("edSelGame", K::Text, 90);
    // The text is not typed but stands for the choice in the game list. It starts as "すべて", which
    // agrees with the list below, where the games start checked.
    edSelGame->setReadOnly(true);
    edSelGame->setText(S("すべて"));
    b.Number(S("１日に"), "ed4_29", S("回まで"), 6, 40);
    b.Check("cb4_4", S("世界一周★宝探し"), 2);
    b.Row(28).Label(S("２.アイテムの画像ファイル"), 3);
    b.Edit("ed4_11", K::Picture, 420);
    b.Row(28).Label(S("３.自動プレイヤー名"), 2);
    b.Edit("ed4_16", K::CommaList, 540);
    b.Row(28).Label(S("４.ゲーム対決に必要なポイント："), 6, "lb4_2");
    b.Number(S("ミニトーナメント"), "ed4_44", S("pt"), 6);
    b.Number(S("リーグ戦"), "ed4_15", S("pt"), 6);
    b.Row(28).Label(S("５.リーグ戦："), 6);
    b.Label(S("ボーナス： １位"), 6);
    b.Number({}, "ed4_23", {}, 6);
    b.Number(S("２位"), "ed4_24", {}, 6);
    b.Number(S("３位"), "ed4_25", S("pt"), 6);
    b.Row(26).At(110).Label(S("特別賞"), 6);
    b.Number({}, "ed4_22", S("pt"), 6);
    b.Label(S("→ 条件："), 6);
    b.Number({}, "ed4_20", S("試合以上，勝率"), 6, 40);
    b.Edit("ed4_21", K::Text, 40);
    b.Label(S("以上"), 6);
    b.Row(26).At(110).Label(S("シーズン終了日："), 6);
    b.Edit("edP_1", K::Date, 90);
    b.Check("cbLimitP", S("自動更新"), 6);
    b.Number({}, "edP_2", S("日ごと"), 6, 40);
    b.Check("cbP", S("新しく始める"), 2);
    b.Row(28).Label(S("６.世界一周："), 6);
    b.Label(S("マップファイル"), 3);
    b.Edit("edMapFile", K::MapFile, 300);
    b.Row(26).At(110).Label(S("必要ポイント： 次の国に行く"), 6);
    b.Number({}, "ed4_26", S("pt"), 6);
    b.Number(S("宝を発掘する"), "ed4_27", S("pt"), 6);
    b.Row(26).At(110).Label(S("発掘チャンス： 発掘トライ回数"), 6);
    b.Number({}, "ed4_46", {}, 6, 40);
    b.Number(S("移動性磁気嵐の個数"), "ed4_41", S("～"), 6, 40);
    b.Number({}, "ed4_42", {}, 6, 40);
    b.Row(26).At(110).Label(S("ボーナス： 発掘成功"), 6);
    b.Number({}, "ed4_28", S("pt"), 6);
    b.Number(S("ストーリーでの出現確率(％)"), "ed4_43", {}, 6, 40);
    b.Row(26).At(110).Label(S("レーダー拡張条件："), 6);
    b.Label(S("時短"), 6);
    // Edit returns the input and not the builder, so a starting text can be set in the same
    // statement. The four radar inputs begin with the same list.
    b.Edit("ed4_50", K::CommaList, 130)->setText(S("1,100,2,100,3,100"));
    b.Label(S("３軸"), 6);
    b.Edit("ed4_51", K::CommaList, 130)->setText(S("1,100,2,100,3,100"));
    b.Row(26).At(250).Label(S("距離"), 6);
    b.Edit("ed4_52", K::CommaList, 130)->setText(S("1,100,2,100,3,100"));
    b.Label(S("広範囲"), 6);
    b.Edit("ed4_53", K::CommaList, 130)->setText(S("1,100,2,100,3,100"));
    b.Row(28).Label(S("７.みんなの記録："), 2);
    b.Number(S("保存件数"), "ed4_19", {}, 2);
    b.Number(S("１ページ表示件数"), "ed4_17", {}, 2);
    b.Number(S("順位表の規定数調節"), "ed4_30", {}, 2);
    b.Row(28).Label(S("８.特別イベントの説明文"), 0);
    b.Check("cb4_8", QString(), 2);
    b.Edit("ed4_40", K::ReturnText, 480);
    b.Row(28).Label(S("９.データ消去："), 2);
    b.Check("cbDeleteFru", S("休み時間ポイント(アイテム談話室)"), 2);
    b.Check("cbDeleteLg", S("リーグ戦(順位表)"), 2);
    b.Check("cbDeleteTre", S("世界一周★宝探し(現在のデータ)"), 2);
    b.Row(24).At(120);
    b.Check("cbDeleteTmKako", S("ミニトーナメント(みんなの記録)"), 2);
    b.Check("cbDeleteLgKako", S("リーグ戦(みんなの記録)"), 2);
    b.Check("cbDeleteTreKako", S("世界一周★宝探し(みんなの記録)"), 2);

    // The game list lies just right of its edit, hidden until entered.
    pnSelGame = new QWidget(TabSheet7);
    pnSelGame->setObjectName(QStringLiteral("pnSelGame"));
    pnSelGame->setAutoFillBackground(true);
    clbSelGame = new QListWidget(pnSelGame);
    clbSelGame->setObjectName(QStringLiteral("clbSelGame"));
    for (const std::string& name : LeagueGameNames()) {
      // Passing the list as parent already inserts the item and gives the list ownership, so no
      // addItem follows.
      auto* item = new QListWidgetItem(QString::fromStdString(name), clbSelGame);
      // The flags are given in full, which leaves out editing and dragging; an entry can be ticked
      // and selected.
      item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      item->setCheckState(Qt::Checked);
    }
    clbSelGame->setGeometry(0, 0, 120, 9 * 19 + 6);
    // right() is the last pixel inside the edit, so + 3 leaves two free pixels. The edit must have
    // its final place before this line. The height of 9 * 19 + 6 = 177 is the same as that of the
    // list inside.
    pnSelGame->setGeometry(edSelGame->geometry().right() + 3, edSelGame->y(), 120, 9 * 19 + 6);
    pnSelGame->hide();
    // The list is registered like the page's other inputs, although its parent is the panel and
    // not the page.
    b.Register(clbSelGame, K::Text);
  }

  // --- 編集モード
  {
    EditorIniPageBuilder b(*this, TabSheet1);
    b.Label(S("１.編集パスワード："), 2);
    b.Label(S("先生用"), 2);
    QLineEdit* pw1 = b.Edit("edSenseiPW", K::Text, 120);
    b.Label(S("生徒用"), 2);
    QLineEdit* pw2 = b.Edit("ed5_10", K::Text, 120);
    b.Label(S("(半角文字のみ)"), 0);
    for (QLineEdit* pw : {pw1, pw2}) {
      // Passwords on a screen pupils see stay hidden except while typed.
      pw->setEchoMode(QLineEdit::PasswordEchoOnEdit);
      // Without an input method the keyboard gives the half-width characters that the label asks
      // for; pasted text is not restricted by this.
      pw->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    b.Row(32).Label(S("２.表示： フォント名とフォントサイズ"), 0);
    b.Edit("ed5_3", K::Font, 200);
    b.Edit("ed5_2", K::Number, 40);
    b.Label(S("背景色"), 0);
    b.Edit("ed5_4", K::Colour, 80);
    b.Row(28).At(30).Label(S("本文"), 0);
    b.Edit("ed5_11_1", K::Colour, 80);
    b.Label(S("機能文字：解答"), 0);
    b.Edit("ed5_11_2", K::Colour, 80);
    b.Label(S("解答以外"), 0);
    b.Edit("ed5_11_3", K::Colour, 80);
    b.Label(S("誤使用"), 0);
    b.Edit("ed5_11_4", K::Colour, 80);
    b.Row(32).Label(S("３.編集：ファイル履歴表示数"), 0);
    b.Edit("ed5_5", K::Number, 40);
    b.Label(S("アンドゥ最大回数"), 0);
    b.Edit("ed5_12", K::Number, 40);
    b.Check("cb5_2", S("「テスト」⇔「作りかけ」保存のときは移動する"), 2);
    b.Row(32).Label(S("４.外部ツール"), 2);
    b.Label(S("（編集モードで使用するためのアプリケーション）"), 0);
    b.Row(24);
    // The list ends at x 590 and its buttons stand to the right at 600, in rows of 28. The last
    // button starts 84 below the list's top and ends within its height of 110. Row(40) then leads
    // to 124, which leaves a gap of 14 under the list.
    lbox6_5 = new QListWidget(TabSheet1);
    lbox6_5->setObjectName(QStringLiteral("lbox6_5"));
    lbox6_5->setGeometry(30, b.y(), 560, 110);
    lbox6_5->setDragDropMode(QAbstractItemView::NoDragDrop);  // the window drags its entries itself
    lbox6_5->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    b.Register(lbox6_5, K::Text);
    b.At(600).Button("bt6_Add", S("追加"), 60);
    b.Row(28).At(600).Button("bt6_Edit", S("編集"), 60);
    b.Row(28).At(600).Button("bb6_Up", S("▲"), 28);
    b.Button("bb6_Down", S("▼"), 28);
    b.Row(28).At(600).Button("bt6_Del", S("削除"), 60);
    b.Row(40).Label(S("５.テキストファイル表示用ツール"), 2, "lb6_5");
    b.Check("cb5_7", QString(), 2);
    b.At(260).Edit("ed5_7", K::Program, 450);
    b.Row(30).Label(S("６.画像ファイル表示用ツール"), 2, "lb6_6");
    b.Check("cb5_8", QString(), 2);
    b.At(260).Edit("ed5_8", K::Program, 450);
    b.Row(30).Label(S("７.音声ファイル表示用ツール"), 2, "lb6_7");
    b.Check("cb5_9", QString(), 2);
    b.At(260).Edit("ed5_9", K::Program, 450);
    b.Row(30).Label(S("８.生徒用編集モードで作成したテストの保存フォルダ"), 2);
    b.Edit("ed5_14", K::StudentFolder, 300);
    b.Row(30).Label(S("９."), 2);
    b.Check("cb7_7", S("生徒用編集モードでのテスト保存時に，[新しいフォルダの作成]ﾎﾞﾀﾝを使用可能にする"), 2);
    b.Row(30);
    // Made and registered like a visible box, then hidden, so it remains among the inputs without
    // being offered to the user.
    QCheckBox* cb5_1 = b.Check("cb5_1", S("ぺるもら起動時に先生用編集モードにする"), 2);
    cb5_1->hide();
  }

  // --- その他
  {
    EditorIniPageBuilder b(*this, TabSheet6);
    b.Label(S("２.組名リスト"), 2);
    // Label measures this short text once. A longer text set later gets no more room by itself,
    // and the button stands directly behind it.
    lbGakunen = b.Label(S("未作成"), 0, "lbGakunen");
    btGakunen = b.Button("btGakunen", S("新規作成"), 90);
    b.Row(32).Label(S("３.表示する："), 2);
    b.Check("cbDispCM", S("広告"), 3);
    b.Check("cb7_5", S("操作案内(起動時)"), 2);
    b.Check("cb7_6", S("操作案内(新しいプレイヤーの登録時)"), 2);
    b.Row(28).Label(S("４."), 2);
    b.Check("cb7_3", S("「新しいプレイヤーの登録」を禁止する"), 2);
    b.Check("cb1_12", S("「登録情報の変更」を禁止する"), 2);
    b.Row(28).Label(S("５."), 2);
    b.Check("cb7_8", S("「新しいプレイヤーの登録」で，パスワードの登録を必須にする"), 2);
    b.Row(28).Label(S("６."), 2);
    b.Check("cb7_4", S("プレイヤーが行った操作を保存する"), 2);
    b.Row(28).Label(S("７."), 2);
    b.Check("cb6_5", S("クライアント側のコンピュータでもプリント印刷できるようにする"), 2);
    b.Row(32).Label(S("８.ＢＧＭ： 再生方法"), 2);
    b.Combo("cob1_8",
            {S("ＢＧＭなし"), S("１回だけ再生（テスト実行で停止）"), S("１回だけ再生（テスト実行中も再生）"),
             S("リピート再生（テスト実行中は一時停止）"), S("リピート再生（テスト実行中も再生）")},
            300);
    b.Row(28).At(30).Label(S("標準フォルダ"), 2);
    b.Edit("ed1_9", K::Folder, 400);
    b.Row(28).At(30).Label(S("先生用編集パスワードを必要とする："), 2);
    b.Check("cb1_13", S("BGMフォルダの変更"), 2);
    b.Check("cb1_14", S("ドライブ選択"), 2);
    b.Row(32).Label(S("９.ウェブページの表示方法"), 2);
    // The last argument makes this box editable, so its text need not be one of the four entries,
    // unlike the music box above.
    b.Combo("cob6_9",
            {S("ブラウザを使用しない （ウェブサイトを表示しない）"), S("通常のブラウザを使用する"),
             S("全国大会の表示のみ，組込ブラウザを使用する"), S("ぺるもら組込ブラウザを使用する")},
            340, true);
    b.Row(32).Label(S("10.「ぺるもらランド」トップページのURL"), 2);
    // The kind is Text, for which Edit leaves the input method on, so it is switched off here for
    // the address.
    b.Edit("edHomePage", K::Text, 400)->setAttribute(Qt::WA_InputMethodEnabled, false);
    b.Row(32);
    // The number is a label of its own because the check box holds the rest of the caption.
    // ContestEntryRequest joins the two in its notice, as "11." and "全国大会に参加する".
    contestItemNumberLabel = b.Label(S("11."), 2, "Label92");
    contestTakingPartBox = b.Check("cbZenkoku", S("全国大会に参加する"), 2);
    b.Check("cb6_6", S("テスト"), 2);
    b.Check("cb6_11", S("アイテム"), 2);
    b.Check("cb6_7", S("リーグ戦ゲーム対決"), 2);
    b.Check("cb6_8", S("世界一周★宝探し"), 2);
    b.Row(32).Label(S("12.メールアドレス"), 2, "lbMail");
    b.Edit("edMail", K::Text, 300)->setAttribute(Qt::WA_InputMethodEnabled, false);
    b.Row(28).At(30);
    // No Tag is set here; ContestEntryRequest reads a missing one as 0.
    contestEntryButton = b.Button("btMousikomi", S("全国大会の参加コードを取得"), 220);
    b.Label(S("→"), 0);
    b.Label(S("参加コード"), 2, "lbSanka");
    // This input can hold the code with its "-" separators, which btOKClick strips before passing
    // it on.
    b.Edit("edZenCode", K::Text, 200)->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Kept for the file, never shown: the file extensions and a contest page.
    b.Row(32);
    QLabel* ext = b.Label(S("５.画像と音声のファイル拡張子： 画像"), 0);
    QLineEdit* ed6_4 = b.Edit("ed6_4", K::Text, 100);
    ed6_4->setReadOnly(true);
    QLabel* snd = b.Label(S("音声"), 0);
    QLineEdit* ed1_7 = b.Edit("ed1_7", K::Text, 100);
    // The element type is spelled out because labels and edits are different pointer types, from
    // which no common type would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{ext, ed6_4, snd, ed1_7}) w->hide();
  }
}

}  // namespace pm
