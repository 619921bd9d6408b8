#include "guide/GuideTable.h"

#include <algorithm>

namespace pm {
namespace {

GuideTextPiece T(std::string text) { return {GuideTextPiece::Kind::Text, std::move(text)}; }
GuideTextPiece C(std::string control) { return {GuideTextPiece::Kind::Caption, std::move(control)}; }
GuideTextPiece NextNo() { return {GuideTextPiece::Kind::NextMarkerNumber, {}}; }

using P = GuidePlace;

// The tail of the password texts.
const char* const kTail =
    "※”7305”は，先生用編集パスワードの見本用初期値です。\r\n　先生用編集パスワードは，ぺるもらを管理するための\r\n"
    "　重要なパスワードなので，教室でぺるもらを使用するときは，\r\n"
    "　変更して下さい。個人で使用するときは，空白にしても構いません。\r\n"
    "　編集パスワードは，環境設定で変更することができます。\r\n\r\n※［パスワード保持］を選択すると，\r\n"
    "　以後，編集パスワードの入力を省略できます。";
// The password texts of tasks 8 and 10 (P1), 9, 17, 18 and 19 (P2), 14 (P3)
// and 15 (P4).
std::string P1() { return std::string("”7305”を入力すると，先生用編集モードになります。\r\n\r\n") + kTail; }
std::string P2() {
  return std::string("編集パスワードに”7305”を入力して下さい。\r\n\r\n先生用編集モードにします。\r\n\r\n") +
         kTail;
}
std::string P3() {
  return std::string("編集パスワードに”7305”を入力して下さい。\r\n\r\n※先生用編集モードにします。\r\n\r\n") +
         kTail;
}
std::string P4() {
  return std::string(
             "編集パスワードに”7305”を入力して下さい。\r\n\r\n"
             "※全国大会の登録は，先生用編集モードにした後，環境設定で行います。\r\n\r\n") +
         kTail;
}
// The tail of the mode texts.
const char* const kModes =
    "\r\n\r\n※メインモードのボタン状態\r\n確認モード …［確認］ON，［練習］OFF\r\n"
    "練習モード …［確認］OFF，［練習］ON\r\n確練モード …［確認］ON，［練習］ON\r\n"
    "テストモード …［確認］OFF，［練習］OFF";

// The password step: one marker below the right end of the box.
GuideMark PasswordMark(int task, int step, std::string text) {
  return {task, step, "TFormPW", "edPW", 3, P::BelowRightEnd, 4, 0, {T(std::move(text))}};
}

std::vector<GuideMark> BuildMarks() {
  std::vector<GuideMark> m;
  auto add = [&m](GuideMark mark) { m.push_back(std::move(mark)); };

  // Task 2: register a new player.
  add({2, 1, "TForm1", "btPlayer", 2, P::Above, 5, 0, {T("［プレイヤー選択］ボタンをクリックして下さい。")}});
  add({2,
       2,
       "TForm4",
       "tcTouroku",
       2,
       P::Above,
       2,
       0,
       {T("「新しいプレイヤーの登録」の各項目を入力して下さい。\r\n\r\n「学年」で”一般”を選んだ場合は，「組」は適当に選んで下さい。")}});
  add({2,
       2,
       "TForm4",
       "bbTouroku",
       1,
       P::LeftOf,
       5,
       0,
       {T("［登録］ボタンをクリックして下さい。\r\n\r\nこれで，新しいプレイヤーの登録は完了です。")}});
  add({2,
       2,
       "TForm4",
       "btOK",
       2,
       P::Above,
       5,
       0,
       {T("［OK］ボタンをクリックして下さい。\r\n\r\nこれで，プレイヤーの選択は完了です。")}});

  // Task 3: choose a test.
  add({3,
       1,
       "TForm1",
       "btMondaiSentaku",
       2,
       P::Above,
       8,
       0,
       {T("［テスト選択］ボタンをクリックして下さい。")}});
  add({3,
       2,
       "TForm2",
       "ftvTestFolder",
       2,
       P::Above,
       5,
       0,
       {T("「フォルダ一覧」に表示されているフォルダを選択して下さい。\r\n\r\n右の「テスト一覧」にテストが表示されるまで，選択を続けて下さい。")}});
  add({3,
       2,
       "TForm2",
       "flb1",
       2,
       P::SameRowAsPrevious,
       5,
       0,
       {T("「テスト一覧」に表示されているテストを選択して下さい。")}});
  add({3,
       2,
       "TForm2",
       "btOK",
       2,
       P::Above,
       8,
       0,
       {T("［OK］ボタンをクリックして下さい。\r\n\r\nこれで，テストの選択は完了です。")}});

  // Task 4: start a test in test mode (the same four markers at every step).
  add({4, 0, "TForm1", "btPlayer", 2, P::Above, 5, 0, {T("プレイヤーを選択して下さい。")}});
  add({4, 0, "TForm1", "btMondaiSentaku", 2, P::Above, 8, 0, {T("テストを選択して下さい。")}});
  add({4,
       0,
       "TForm1",
       "bbKakunin|bbRensyuu",
       2,
       P::Above,
       5,
       0,
       {T("［確認］ボタンと［練習］ボタンをクリックして，\r\n両方ともOFF（黒色文字）にすると，テストモードになります。\r\n\r\n※ぺるもら起動直後は，テストモード（両方ともOFF）になっています。"),
        T(kModes)}});
  add({4,
       0,
       "TForm1",
       "memoAns",
       2,
       P::Above,
       5,
       -80,
       {T(" <Enter> キーで，テストがスタートします。\r\n\r\nテスト中の操作については，スタート画面の説明をご覧下さい。")}});

  // Tasks 5, 6 and 7: the check, practice and check-practice modes.
  const char* const choose[] = {"テストを選択しないと，確認モードにはできません。",
                                "テストを選択しないと，練習モードにはできません。",
                                "テストを選択していないときは，確練モードにはできません。"};
  const char* const pair[] = {
      "［確認］ボタンをクリックして ON（青色文字） に，\r\n［練習］ボタンをクリックして OFF（黒色文字） にすると，\r\n確認モードになります。",
      "［確認］ボタンをクリックして OFF（黒色文字） に，\r\n［練習］ボタンをクリックして ON（青色文字） にすると，\r\n練習モードになります。",
      "［確認］ボタンをクリックして ON（青色文字） に，\r\n［練習］ボタンをクリックして ON（青色文字） にすると，\r\n確練モードになります。"};
  for (int i = 0; i < 3; ++i) {
    const int task = 5 + i;
    add({task,
         1,
         "TForm1",
         "btMondaiSentaku",
         2,
         P::Above,
         8,
         0,
         {T("テストを選択して下さい。\r\n\r\n"), T(choose[i])}});
    add({task, 2, "TForm1", "bbKakunin|bbRensyuu", 2, P::Above, 5, 0, {T(pair[i]), T(kModes)}});
  }
  const char* const answerBox6 =
      "●［回答らん］\r\n\r\n　ここに回答（あなたの答え）を入力します。\r\n\r\n　<Enter>キーで入力完了となり，正解判定をします。";
  const char* const range6 =
      "●［問題範囲］\r\n\r\n　出題する問題番号の範囲を指定します。\r\n\r\n　インデックスバーの右クリックでも，同じことができます。";
  const char* const gauge5 =
      "●［インデックスバー］\r\n\r\n　クリックした位置の問題を表示します。\r\n\r\n　右クリックで，問題範囲を指定することもできます。";
  add({5,
       3,
       "TForm1",
       "bbPrev|bbNext",
       2,
       P::Above,
       5,
       0,
       {T("●［問題移動］ボタン\r\n\r\n　表示する問題を前後に移動します。")}});
  add({5,
       3,
       "TForm1",
       "pnKakunin",
       2,
       P::Above,
       5,
       0,
       {T("●［問題範囲］\r\n\r\n　表示する問題番号の範囲を指定します。\r\n\r\n　インデックスバーの右クリックでも，同じことができます。")}});
  add({5, 3, "TForm1", "MyGauge1", 2, P::Above, 5, 0, {T(gauge5)}});
  add({5,
       3,
       "TForm1",
       "memoAns",
       2,
       P::Above,
       5,
       -80,
       {T("●［回答らん］\r\n\r\n　ここに回答（あなたの答え）を入力します。\r\n\r\n　確認モードでは，回答する必要はありませんが，\r\n　回答したときは，とりあえず正解判定をします。")}});
  add({6, 3, "TForm1", "memoAns", 2, P::Above, 5, 0, {T(answerBox6)}});
  add({6,
       3,
       "TForm1",
       "btRensyuuKotae",
       2,
       P::Above,
       5,
       0,
       {T("●［解答］ボタン\r\n\r\n　解答を表示します。\r\n\r\n※まちがった問題とみなされ，再出題されます。")}});
  add({6,
       3,
       "TForm1",
       "bbNext",
       2,
       P::Above,
       5,
       20,
       {T("●［問題移動］ボタン\r\n\r\n　次の問題に進みます。\r\n\r\n※まちがった問題とみなされますが，再出題はされません。")}});
  add({6, 3, "TForm1", "pnKakunin", 2, P::Above, 5, 0, {T(range6)}});
  add({6,
       3,
       "TForm1",
       "MyGauge1",
       2,
       P::Above,
       5,
       0,
       {T("●［インデックスバー］\r\n\r\n　正解した問題数を表示します。\r\n\r\n　右クリックで，問題範囲を指定することもできます。")}});
  add({7, 3, "TForm1", "memoAns", 2, P::Above, 5, 0, {T(answerBox6)}});
  add({7,
       3,
       "TForm1",
       "btRensyuuKotae",
       2,
       P::Above,
       5,
       0,
       {T("●［解答］ボタン（［次へ］ボタン）\r\n\r\n　解答表示と次の問題の表示を，交互にくり返します。\r\n\r\n※まちがった問題とみなされ，再出題されます。")}});
  add({7,
       3,
       "TForm1",
       "bbNext",
       2,
       P::Above,
       5,
       20,
       {T("●［問題移動］ボタン\r\n\r\n　表示する問題を前後に移動します。\r\n\r\n※まちがった問題とみなされますが，再出題はされません。")}});
  add({7, 3, "TForm1", "pnKakunin", 2, P::Above, 5, 25, {T(range6)}});
  add({7, 3, "TForm1", "MyGauge1", 2, P::Above, 5, 0, {T(gauge5)}});

  // Task 8: make a test.
  add({8,
       1,
       "TForm1",
       "btEditor",
       2,
       P::Above,
       5,
       0,
       {T("［編集］ボタンをクリックして下さい。\r\n\r\nテストの作成・編集は，編集モードで行います。")}});
  add(PasswordMark(8, 2, P1()));
  add({8,
       3,
       "TFormEditor",
       "tbtNew",
       0,
       P::ToolBarBelow,
       5,
       0,
       {T("［新規作成］ボタンをクリックして下さい。\r\n\r\n現在の内容（テスト名，本文，テストプロパティなど）がクリアされます。")}});
  add({8,
       3,
       "TFormEditor",
       "MyRichEdit2",
       2,
       P::TextArea,
       145,
       0,
       {T("キャレット（点滅している縦棒）の位置に本文を入力して下さい。\r\n\r\n（例）「日曜日はSundayです。」と入力して，手順 "),
        NextNo(), T(" の説明を読んで下さい。\r\n\r\n"),
        T("※１行（<Enter>キーで改行するまで）が１問になります。")}});
  add({8,
       3,
       "TFormEditor",
       "tbtKaitou",
       0,
       P::ToolBarBelow,
       5,
       0,
       {T("解答にしたい部分を，半角”[ ]”で囲みます。\r\n\r\n（例）「日曜日はSundayです。」の”Sunday”の部分を\r\n　範囲選択して，解答ボタン[A]をクリックすると，\r\n　「日曜日は[Sunday]です。」となります。\r\n\r\n※解答になる部分は，半角の”[ ]”で囲みます。\r\n　半角”[ ]”は，直接キーボードで入力してもOKです。")}});
  add({8,
       3,
       "TFormEditor",
       "tbtSaveAs",
       0,
       P::ToolBarBelow,
       5,
       0,
       {T("［名前を付けて保存］ボタンをクリックして，\r\nテスト名を入力して下さい。拡張子\".txt\"は不要です。\r\n\r\nこれで，テストの作成は完了です。")}});
  add({8,
       3,
       "TFormEditor",
       "pnToolBar",
       1,
       P::ToolBarRightEnd,
       0,
       0,
       {T("［×］ボタンをクリックすると，編集モードを終了します。\r\n\r\n※編集モードからメインモードに戻った直後は，必ず確認モードになります。\r\n\r\n　メインモード右下の［確認］や［練習］ボタンで実行モードを変更できます。")}});

  // The editor's material manager button, the manager's page " ファイルやフォルダの操作 ".
  auto managerButton = [&add](int task) {
    add({task,
         3,
         "TFormEditor",
         "tbtFolderSeiri",
         0,
         P::ToolBarBelow,
         5,
         0,
         {T("［素材ファイルの整理］ボタンをクリックして下さい。")}});
    add({task,
         4,
         "TFormFolderSeiri",
         "ts5",
         2,
         P::OnTab,
         4,
         0,
         {T("［"), C("ts5"), T("］ページを選択して下さい。")}});
  };

  // Task 9: merge several tests into one.
  add({9,
       1,
       "TForm1",
       "btEditor",
       2,
       P::Above,
       5,
       0,
       {T("［編集］ボタンをクリックして下さい。\r\n\r\n複数のテストを１つにまとめる機能は，\r\n先生用編集モードの［素材ファイルの整理］で行います。")}});
  add(PasswordMark(9, 2, P2()));
  managerButton(9);
  add({9,
       5,
       "TFormFolderSeiri",
       "mdlb1",
       2,
       P::Above,
       5,
       0,
       {T("「"), C("rb5_1"), T("」または「"), C("rb5_3"),
        T("」で，１つにまとめたいテストのあるフォルダを選択して下さい。\r\n\r\n"),
        T("複数のフォルダを指定することはできません。")}});
  add({9,
       5,
       "TFormFolderSeiri",
       "mflb1",
       2,
       P::Above,
       5,
       0,
       {T("「"), C("rb5_2"), T("」（または「"), C("rb5_4"), T("」）で，\r\n"),
        T("１つにまとめたいテストを選択して下さい。\r\n\r\n"),
        T("※<Ctrl>キーを押したまま，マウスでファイルを選択すると，\r\n"),
        T("　複数のファイルを選択することができます。")}});
  add({9,
       5,
       "TFormFolderSeiri",
       "btKakidasi",
       1,
       P::LeftOf,
       5,
       0,
       {T("［"), C("btKakidasi"), T("］ボタンをクリックして下さい。\r\n\r\n"),
        T("現在編集している本文に，選択したテストの本文が追加されます。\r\n\r\n"),
        T("あとは，［閉じる］ボタンで編集画面に戻って，\r\n\r\n"),
        T("通常のテスト作成と同じように編集して下さい。")}});

  // Task 10: about edit mode.
  add({10,
       1,
       "TForm1",
       "btEditor",
       2,
       P::Above,
       5,
       0,
       {T("［編集］ボタンをクリックして下さい。\r\n\r\n編集モードでは，テストの作成・編集や，環境設定を行うことができます。")}});
  add(PasswordMark(10, 2, P1()));
  add({10,
       3,
       "TFormEditor",
       "tbtNew|tbtOpen",
       0,
       P::ToolBarBelow,
       5,
       0,
       {T("●［新規作成］ボタン\r\n　新しいテストの作成を開始します。\r\n\r\n●［開く］ボタン\r\n　保存されているテストを開きます。")}});
  add({10,
       3,
       "TFormEditor",
       "tbtSave|tbtSaveAs",
       0,
       P::ToolBarBelow,
       5,
       0,
       {T("●［上書き保存］ボタン\r\n　編集中のテストを上書き保存します。\r\n\r\n●［名前を付けて保存］ボタン\r\n　新しいテストとして保存します。")}});
  add({10,
       3,
       "TFormEditor",
       "tbtINI|tbtFolderSeiri",
       0,
       P::ToolBarBelow,
       5,
       0,
       {T("●［環境設定］ボタン\r\n　環境設定を行います。\r\n\r\n●［素材ファイルの整理］ボタン\r\n　ファイルのコピーや移動などの操作を行います。\r\n　小包ファイルのダウンロードやアップロードもここで行います。")}});
  add({10,
       3,
       "TFormEditor",
       "tbtPara",
       0,
       P::ToolBarBelow,
       5,
       0,
       {T("●［テストプロパティの設定］ボタン\r\n\r\n　編集中のテストのテストプロパティを設定します。\r\n\r\n"
          "　テストプロパティは，"
          "編集中のテストについて，\r\n　出題方法や回答方法などを設定します。\r\n\r\n　環境設定と同じ項目は，環境設定より優先されます。")}});
  add({10,
       3,
       "TFormEditor",
       "tbtRET|tbtKaitou",
       0,
       P::ToolBarBelow,
       5,
       0,
       {T("●［RET］ボタン（［改行］ボタン）\r\n　メインモードで表示するとき，記述位置で改行します。\r\n\r\n●［A］ボタン（［解答］ボタン）\r\n　テストの解答にする部分を範囲選択して，このボタンを\r\n　クリックすると，解答カッコで囲むことができます。")}});
  add({10,
       3,
       "TFormEditor",
       "pnToolBar",
       1,
       P::ToolBarRightEnd,
       0,
       0,
       {T("●［×］ボタン（［閉じる］ボタン）\r\n\r\n　編集モードを終了して，メインモードに戻ります。\r\n\r\n※編集モードから戻った直後は，必ず確認モードになります。")}});

  // Tasks 11 and 12: the tournament and the league.
  for (int task : {11, 12}) {
    add({task, 1, "TForm1", "btPlayer", 2, P::Above, 5, 0, {T("プレイヤーを選択して下さい。")}});
    add({task,
         1,
         "TForm1",
         "btKojinKiroku",
         2,
         P::Above,
         5,
         0,
         {T("［個人成績］ボタンをクリックして下さい。")}});
    add({task,
         2,
         "TForm1",
         "bbYasumijikan",
         2,
         P::Above,
         5,
         0,
         {T("［休み時間］ボタンをクリックして下さい。")}});
    add({task,
         3,
         "TForm1",
         "tsLg",
         2,
         P::OnTab,
         4,
         0,
         {T("［ボーナスゲーム］ボタンをクリックして下さい。")}});
    if (task == 11) {
      add({11,
           4,
           "TForm1",
           "edTmSankaPoint",
           2,
           P::Above,
           5,
           0,
           {T("［出場ポイント］を入力して下さい。\r\n\r\n出場ポイントが多いほど，入賞（１位～３位）したときの\r\n獲得ボーナスが多くなります。")}});
      add({11,
           4,
           "TForm1",
           "bbTmSanka",
           2,
           P::Above,
           5,
           0,
           {T("［開始する］ボタンをクリックして下さい。\r\n\r\nこれで，トーナメント戦が開始されるので，\r\nあとは，ゲームを選択して実施していきます。")}});
      add({11,
           4,
           "TForm1",
           "bbTmGame",
           2,
           P::Above,
           5,
           0,
           {T("［ゲーム対決］ボタンをクリックして下さい。")}});
    } else {
      add({12,
           4,
           "TForm1",
           "bbLgGame",
           2,
           P::Above,
           5,
           0,
           {T("［ゲーム対決］ボタンをクリックして下さい。\r\n\r\n※リーグ戦を行うときに，特別な指定は必要ありません。\r\n　いつでもゲームを実施することができます。")}});
    }
    add({task, 5, "TFormGame", "bbPK", 2, P::Above, 15, 0, {T("ゲームを選択すると，ゲームが始まります。")}});
  }

  // Task 13: rest-time mode.
  add({13,
       1,
       "TForm1",
       "btPlayer",
       2,
       P::Above,
       5,
       0,
       {T("プレイヤーを選択して下さい。\r\n\r\nプレイヤーを選択しないと，休み時間モードにすることはできません。")}});
  add({13, 1, "TForm1", "btKojinKiroku", 2, P::Above, 5, 0, {T("［個人成績］ボタンをクリックして下さい。")}});
  add({13,
       2,
       "TForm1",
       "bbYasumijikan",
       2,
       P::Above,
       5,
       0,
       {T("［休み時間］ボタンをクリックして下さい。\r\n\r\nこれで，休み時間モードになります。\r\n\r\n※休み時間モードでは，ボーナスゲームもできますが，「世界一周★宝探し」で，\r\n　宝物をできるだけ多く発見することが，休み時間モードの最終目標です。")}});
  add({13,
       3,
       "TForm1",
       "tsFruit",
       2,
       P::OnTab,
       4,
       0,
       {T("●［アイテム談話室］ボタン\r\n\r\n　獲得したアイテムや休み時間ポイントを確認します。")}});
  add({13,
       3,
       "TForm1",
       "tsLg",
       2,
       P::OnTab,
       4,
       0,
       {T("●［ボーナスゲーム］ボタン\r\n\r\n　ゲーム対決を行って，休み時間ポイントを増やすことができます。\r\n\r\n　ボーナスゲームには，トーナメント戦とリーグ戦の２種類があり，\r\n　それぞれ別個に参加することができます。")}});
  add({13,
       3,
       "TForm1",
       "tsMap",
       2,
       P::OnTab,
       4,
       0,
       {T("●［世界一周★宝探し］ボタン\r\n\r\n　宝探しゲームを行います。\r\n\r\n　ここで，できるだけ多くの宝物を発見することが，\r\n"
          "　休み時間モードの最終目標です。")}});
  add({13,
       3,
       "TForm1",
       "tsWinner",
       2,
       P::OnTab,
       4,
       0,
       {T("●［みんなの成績］ボタン\r\n\r\n　休み時間モードの成績を表示します。")}});
  add({13,
       3,
       "TForm1",
       "tsNews",
       2,
       P::OnTab,
       4,
       0,
       {T("●［ニュース］ボタン\r\n\r\n　テストモードや休み時間モードでのプレイヤーの成績について，\r\n　主な最新のできごとを表示します。")}});
  add({13,
       3,
       "TForm1",
       "bbYasumijikan",
       2,
       P::Above,
       5,
       0,
       {T("●［勉強時間］ボタン\r\n\r\n　テスト成績の表示に戻ります。")}});
  add({13,
       3,
       "TForm1",
       "btKojinKirokuClose",
       2,
       P::Above,
       5,
       0,
       {T("●［閉じる］ボタン\r\n\r\n　メインモードに戻ります。")}});

  // Task 14: about the settings.
  add({14,
       1,
       "TForm1",
       "btEditor",
       2,
       P::Above,
       5,
       0,
       {T("［編集］ボタンをクリックして下さい。\r\n\r\n※環境設定は，先生用編集モードで行います。")}});
  add(PasswordMark(14, 2, P3()));
  add({14,
       3,
       "TFormEditor",
       "tbtINI",
       0,
       P::ToolBarBelow,
       5,
       0,
       {T("［環境設定］ボタンをクリックして下さい。")}});
  add({14,
       4,
       "TFormEditorIni",
       "bbSelectIni|bbLoadNowIni",
       2,
       P::Above,
       5,
       0,
       {T("●［環境設定ファイル］ボタン\r\n　環境設定ファイルを読み込んだり保存します。\r\n\r\n●［標準の設定に戻す］ボタン\r\n　標準の環境設定に戻します。")}});
  add({14,
       4,
       "TFormEditorIni",
       "btOK",
       2,
       P::Above,
       5,
       0,
       {T("●［OK］ボタン\r\n　環境設定を確定します。\r\n\r\n　この環境設定フォームのすべての変更が確定します。\r\n　ここをクリックしない限り，変更は確定しません。\r\n\r\n　［ｷｬﾝｾﾙ］した場合も，すべての変更は確定しません。\r\n\r\n"
          "　※いくつかのキャンセルできない変更もあります。\r\n　その場合は，メッセージが表示されます。")}});
  add({14,
       4,
       "TFormEditorIni",
       "btSansyou",
       2,
       P::Above,
       5,
       0,
       {T("●参照ボタン\r\n　いろいろな入力を補助するためのボタンです。\r\n　ファイル名，色，日付などを入力するとき便利です。\r\n\r\n●増減ボタン\r\n　数値の入力を補助するためのボタンです。")}});

  // Task 15: get and register the participation code.
  add({15, 1, "TForm1", "btEditor", 2, P::Above, 5, 0, {T("［編集］ボタンをクリックして下さい。")}});
  add(PasswordMark(15, 2, P4()));
  add({15,
       3,
       "TFormEditor",
       "tbtINI",
       0,
       P::ToolBarBelow,
       5,
       0,
       {T("［環境設定］ボタンをクリックして下さい。")}});
  add({15, 4, "TFormEditorIni", "TabSheet6", 2, P::OnTab, 4, 0, {T("［その他］ページを選択して下さい。")}});
  add({15,
       5,
       "TFormEditorIni",
       "cbZenkoku",
       2,
       P::Above,
       5,
       0,
       {T("［"), C("cbZenkoku"), T("］を選択して下さい。\r\n\r\n"),
        T("参加する／しないは，いつでも切り替えることができます。\r\n\r\n"),
        T("●参加しない場合（このチェック枠が未選択） … \r\n"),
        T("　全国大会とのデータのやりとりは行われません。\r\n"),
        T("　そのため，全国大会への記録送信，ファイルのアップロード，\r\n"),
        T("　テストの評価，などができなくなります。\r\n\r\n"),
        T("●参加する場合（このチェック枠を選択） … \r\n"),
        T("　全国大会とのデータのやりとりが再開します。\r\n"),
        T("　全国大会からデータが送信されて，成績や\r\n"), T("　環境設定などに反映されます。")}});
  add({15,
       5,
       "TFormEditorIni",
       "edMail",
       0,
       P::Below,
       4,
       0,
       {T("［"), C("lbMail"), T("］を入力して下さい。")}});
  add({15,
       5,
       "TFormEditorIni",
       "btMousikomi",
       2,
       P::Above,
       5,
       0,
       {T("［"), C("btMousikomi"), T("］ボタンをクリックして下さい。\r\n\r\n"),
        T("ぺるもらランド（ぺるもらウェブサイト）から，参加コード通知メールが送信されます。")}});
  add({15,
       5,
       "TFormEditorIni",
       "edZenCode",
       0,
       P::Below,
       4,
       0,
       {T("［"), C("lbSanka"), T("］に参加コードを入力して下さい。\r\n\r\n"),
        T("　参加コードは，参加コード通知メールに記載されています。")}});
  add({15,
       5,
       "TFormEditorIni",
       "btOK",
       2,
       P::Above,
       5,
       0,
       {T("［OK］ボタンをクリックして下さい。\r\n\r\nこれで，ぺるもらを全国大会に登録する作業は完了です。")}});

  // Task 16: register the player for the contest.
  add({16, 1, "TForm1", "btPlayer", 2, P::Above, 8, 0, {T("プレイヤーを選択して下さい。")}});
  add({16, 1, "TForm1", "bbtZenkoku", 2, P::Above, 8, 0, {T("「全国大会」ボタンをクリックして下さい。")}});
  add({16,
       2,
       "TFormZenkoku",
       "btCode",
       0,
       P::Below,
       4,
       0,
       {T("［"), C("btCode"), T("］ボタンをクリックして下さい。\r\n\r\n"),
        T("※プレイヤーの情報（名前，学年，パスワードなど）を\r\n"),
        T("　全国大会に登録したり，登録されている情報を更新します。")}});
  add({16,
       3,
       "TFormHenkouZenkokuInfo",
       "rb1",
       2,
       P::Above,
       4,
       0,
       {T("［"), C("rb1"), T("］を選択して下さい。\r\n\r\n"),
        T("プレイヤーの情報（名前，学年，パスワードなど）を全国大会に登録します。\r\n\r\n"),
        T("※全国大会の参加コードをまだ登録していないときは，選択できません。\r\n"),
        T("プレイヤーの登録は，参加コードを取得・登録した後に実行して下さい。")}});
  add({16,
       3,
       "TFormHenkouZenkokuInfo",
       "btOK",
       1,
       P::LeftOf,
       5,
       0,
       {T("［OK］ボタンをクリックして下さい。\r\n\r\nこれで，プレイヤーを全国大会に登録する作業は完了です。")}});

  // Task 17: download a file.
  add({17,
       1,
       "TForm1",
       "btEditor",
       2,
       P::Above,
       5,
       0,
       {T("［編集］ボタンをクリックして下さい。\r\n\r\n※ダウンロードは，先生用編集モードの［素材ファイルの整理］で行います。")}});
  add(PasswordMark(17, 2, P2()));
  managerButton(17);
  add({17,
       5,
       "TFormFolderSeiri",
       "btDownload",
       1,
       P::LeftOf,
       5,
       0,
       {T("［小包ファイルをダウンロード］ボタンをクリックして下さい。\r\n\r\n※ダウンロードやアップロードには，小包ファイルが使われます。")}});
  add({17,
       6,
       "TFormDownload",
       "bbGetList",
       0,
       P::Below,
       4,
       0,
       {T("［最新情報を取得］ボタンをクリックして下さい。\r\n\r\nぺるもらランド（ぺるもらのウェブサイト）から情報が取得されて，\r\n\r\n"
          "小包ファイルのある「フォルダ一覧」が表示されます。")}});
  add({17,
       6,
       "TFormDownload",
       "TreeView1",
       0,
       P::Below,
       4,
       0,
       {T("「フォルダ一覧」に表示されているフォルダを選択して下さい。\r\n\r\n「小包ファイル一覧」にファイルが表示されるまで，\r\nフォルダを選択し続けて下さい。")}});
  add({17,
       6,
       "TFormDownload",
       "ListBox1",
       0,
       P::Below,
       4,
       0,
       {T("「小包ファイル一覧」で，小包ファイルを選択して下さい。\r\n\r\n※下の枠に，小包ファイルの説明が表示されます。")}});
  add({17,
       6,
       "TFormDownload",
       "btOK",
       2,
       P::Above,
       5,
       0,
       {T("［ダウンロード］ボタンをクリックして下さい。\r\n\r\n小包ファイルのダウンロードが開始されます。")}});
  add({17,
       6,
       "TFormDownload",
       "btClose",
       0,
       P::Below,
       4,
       0,
       {T("［閉じる］ボタンをクリックして，このフォームを閉じて下さい。\r\n\r\n※これで，小包ファイルのダウンロード作業は終わりです。\r\n"
          "　この後は，小包ファイルを取り込む作業になります。")}});
  add({17,
       7,
       "TFormFolderSeiri",
       "mflb1",
       2,
       P::Above,
       5,
       0,
       {T("※ここからは，小包ファイルを取り込む作業になります。\r\n\r\n「"), C("rb5_2"), T("」か「"),
        C("rb5_4"), T("」で，\r\n"), T("ダウンロードした小包ファイルを選択して下さい。\r\n\r\n"),
        T("ダウンロードした直後は，すでに選択された状態になっています。\r\n\r\n"),
        T("※小包ファイルは，「小包ファイル」フォルダに保存されています。")}});
  add({17,
       7,
       "TFormFolderSeiri",
       "btTestImport",
       1,
       P::LeftOf,
       5,
       0,
       {T("［小包ファイルを取り込む］ボタンをクリックして下さい。")}});
  const char* const parcelPassword =
      "小包ファイルのパスワードを入力して下さい。\r\n\r\nパスワード不要の場合は，入力する必要はありません。";
  add({17, 8, "TFormInputStr", "Edit1", 3, P::RightOf, 5, 0, {T(parcelPassword)}});
  add({17,
       8,
       "TFormInputStr",
       "btOK",
       1,
       P::LeftOf,
       5,
       0,
       {T("［OK］ボタンをクリックして下さい。\r\n\r\nここからあとは，［はい］や［OK］をクリックして下さい。\r\nダウンロードした小包ファイルが，適切なフォルダに取り込まれます。\r\n\r\nこれで，ダウンロード作業は完了です。")}});

  // Task 18: download a test.
  add({18,
       1,
       "TForm1",
       "btMondaiSentaku",
       2,
       P::Above,
       8,
       0,
       {T("［テスト選択］ボタンをクリックして下さい。")}});
  add({18, 2, "TForm2", "bbTestDL", 2, P::Above, 5, 0, {T("「ダウンロード」ボタンをクリックして下さい。")}});
  add(PasswordMark(18, 3, P2()));
  add({18,
       4,
       "TFormDownload",
       "bbGetList",
       0,
       P::Below,
       4,
       0,
       {T("［最新情報を取得］ボタンをクリックして下さい。")}});
  add({18,
       4,
       "TFormDownload",
       "TreeView1",
       0,
       P::Below,
       4,
       0,
       {T("フォルダを選択して下さい。\r\n\r\n「小包ファイル一覧」にファイルが表示されるまで，\r\nフォルダを選択し続けて下さい。")}});
  add({18,
       4,
       "TFormDownload",
       "ListBox1",
       0,
       P::Below,
       4,
       0,
       {T("「小包ファイル一覧」で，小包ファイルを選択して下さい。\r\n\r\n※選択された小包ファイルの情報が，下の枠に表示されます。")}});
  add({18,
       4,
       "TFormDownload",
       "btOK",
       2,
       P::Above,
       5,
       0,
       {T("［ダウンロード］ボタンをクリックして下さい。")}});
  add({18, 5, "TFormInputStr", "Edit1", 3, P::RightOf, 5, 0, {T(parcelPassword)}});
  add({18,
       5,
       "TFormInputStr",
       "btOK",
       1,
       P::LeftOf,
       5,
       0,
       {T("［OK］ボタンをクリックして下さい。\r\n\r\nここからあとは，［はい］や［OK］をクリックして下さい。\r\nダウンロードした小包ファイルが，適切なフォルダに取り込まれます。\r\n\r\nこれで，テストのダウンロード作業は完了です。")}});
  add({18,
       6,
       "TForm2",
       "btOK",
       2,
       P::Above,
       5,
       0,
       {T("［OK］または［ｷｬﾝｾﾙ］ボタンをクリックして下さい。\r\n\r\n［OK］のときは，ダウンロードしたテストを選択して，このフォームを閉じます。\r\n\r\n［ｷｬﾝｾﾙ］のときは，テストを選択しないで，このフォームを閉じます。")}});

  // Task 19: upload a test.
  add({19,
       1,
       "TForm1",
       "btEditor",
       2,
       P::Above,
       5,
       0,
       {T("［編集］ボタンをクリックして下さい。\r\n\r\n作ったテストのアップロードは，編先生用集モードの［素材ファイルの整理］で行います。")}});
  add(PasswordMark(19, 2, P2()));
  managerButton(19);
  add({19,
       5,
       "TFormFolderSeiri",
       "mdlb1",
       2,
       P::Above,
       5,
       0,
       {T("「"), C("rb5_1"), T("」か「"), C("rb5_3"), T("」で，「テスト」フォルダを選択して下さい。\r\n\r\n"),
        T("※ダウンロードやアップロードするときには小包ファイルを使うので，\r\n"),
        T("　最初に，アップロードするテストを小包ファイルにする作業を行います。")}});
  add({19,
       5,
       "TFormFolderSeiri",
       "mflb1",
       2,
       P::Above,
       5,
       0,
       {T("「"), C("rb5_2"), T("」か「"), C("rb5_4"), T("」で，\r\n"),
        T("アップロードするテストを選択して下さい。\r\n\r\n"),
        T("<Ctrl>キーを押したまま，マウスでテストを選択すると，複数のテストを\r\n"),
        T("選択することができます。")}});
  add({19,
       5,
       "TFormFolderSeiri",
       "btTestExport",
       1,
       P::LeftOf,
       5,
       0,
       {T("［小包ファイルを作成する］ボタンをクリックして，\r\n必要な情報を入力して下さい。\r\n\r\nこれで，小包ファイルを作る作業は終わりです。\r\n\r\n※この後は，小包ファイルをアップロードする作業になります。")}});
  add({19,
       6,
       "TFormFolderSeiri",
       "mflb1",
       2,
       P::Above,
       5,
       0,
       {T("※ここからは，小包ファイルをアップロードする作業になります。\r\n\r\n「"), C("rb5_2"), T("」か「"),
        C("rb5_4"), T("」で，\r\n"), T("作成した小包ファイルを選択して下さい。\r\n\r\n"),
        T("作成した直後は，すでに選択された状態になっています。\r\n\r\n"),
        T("※作成した小包ファイルは，「小包ファイル」フォルダに保存されています。")}});
  add({19,
       6,
       "TFormFolderSeiri",
       "btUpload",
       1,
       P::LeftOf,
       5,
       0,
       {T("［小包ファイルをアップロード］ボタンをクリックして下さい。")}});
  add({19,
       7,
       "TFormUpload",
       "Panel5",
       2,
       P::Above,
       5,
       0,
       {T("「プレイヤー名」と「パスワード」を入力して下さい。\r\n\r\n※［プレイヤー選択］ボタンで選択することもできます。")}});
  add({19,
       7,
       "TFormUpload",
       "Memo2",
       2,
       P::Above,
       5,
       0,
       {T("「小包ファイルに紹介文をつける」を入力して下さい。\r\n\r\nジャンル，特徴，コメントなど，何でも構いません。\r\n小包ファイルの中にどういう物が入っているかが\r\nわかるような文章を入力して下さい。")}});
  add({19,
       8,
       "TFormUpload",
       "lboxTest",
       2,
       P::Above,
       5,
       0,
       {T("「■ 入っているファイル」で，説明をつけるテストを選択して下さい。")}});
  add({19,
       8,
       "TFormUpload",
       "Panel1",
       2,
       P::Above,
       5,
       0,
       {T("「■ ～につける説明」の各項目を入力して下さい。")}});
  add({19,
       8,
       "TFormUpload",
       "btOK",
       1,
       P::LeftOf,
       5,
       0,
       {T("［アップロード］ボタンをクリックして下さい。\r\n\r\nこれで，アップロード作業は完了です。")}});
  add({19,
       8,
       "TFormUpload",
       "btClose",
       3,
       P::RightOf,
       5,
       0,
       {T("［閉じる］ボタンをクリックして，このフォームを閉じて下さい。")}});
  return m;
}

std::vector<GuideHopRow> BuildHops() {
  std::vector<GuideHopRow> h = {
      {1, 0, "TForm1", {"bbBeginner"}},
      {2, 1, "TForm1", {"btPlayer"}},
      {2,
       2,
       "TForm4",
       {"edNewName", "cobNewYomi", "bbTouroku", "cobNewGakunen", "cobNewKumi", "cobNewKen", "cobNewSchName",
        "edNewBirth", "edNewPassWord", "btOK"}},
      {3, 1, "TForm1", {"btMondaiSentaku"}},
      {3, 2, "TForm2", {"ftvTestFolder", "flb1", "btOK"}},
      {4, 0, "TForm1", {"btPlayer", "btMondaiSentaku", "bbKakunin", "bbRensyuu"}},
      {8, 1, "TForm1", {"btEditor"}},
      {8, 3, "TFormEditor", {"tbtNew", "tbtSaveAs"}},
      {9, 1, "TForm1", {"btEditor"}},
      {9, 3, "TFormEditor", {"tbtFolderSeiri"}},
      {9, 5, "TFormFolderSeiri", {"mdlb1", "mflb1", "btKakidasi"}},
      {10, 1, "TForm1", {"btEditor"}},
      {10,
       3,
       "TFormEditor",
       {"tbtINI", "tbtFolderSeiri", "tbtNew", "tbtOpen", "tbtSave", "tbtSaveAs", "tbtPara", "tbtRET",
        "tbtKaitou"}},
      {11, 1, "TForm1", {"btPlayer", "btKojinKiroku"}},
      {11, 2, "TForm1", {"bbYasumijikan"}},
      {11, 4, "TForm1", {"edTmSankaPoint", "bbTmSanka", "bbTmGame"}},
      {12, 1, "TForm1", {"btPlayer", "btKojinKiroku"}},
      {12, 2, "TForm1", {"bbYasumijikan"}},
      {12, 4, "TForm1", {"bbLgGame"}},
      {13, 1, "TForm1", {"btPlayer", "btKojinKiroku"}},
      {13, 2, "TForm1", {"bbYasumijikan"}},
      {14, 1, "TForm1", {"btEditor"}},
      {14, 3, "TFormEditor", {"tbtINI"}},
      {14, 4, "TFormEditorIni", {"btSansyou", "spbSansyou", "bbSelectIni", "bbLoadNowIni", "btOK"}},
      {15, 1, "TForm1", {"btEditor"}},
      {15, 3, "TFormEditor", {"tbtINI"}},
      {15, 5, "TFormEditorIni", {"cbZenkoku", "edMail", "btMousikomi", "edZenCode", "btOK"}},
      {16, 1, "TForm1", {"btPlayer", "bbtZenkoku"}},
      {16, 2, "TFormZenkoku", {"btCode"}},
      {16, 3, "TFormHenkouZenkokuInfo", {"rb1", "btOK"}},
      {17, 1, "TForm1", {"btEditor"}},
      {17, 3, "TFormEditor", {"tbtFolderSeiri"}},
      {17, 5, "TFormFolderSeiri", {"btDownload"}},
      {17, 6, "TFormDownload", {"bbGetList", "TreeView1", "ListBox1", "btOK", "btClose"}},
      {17, 7, "TFormFolderSeiri", {"mflb1", "mflb2", "btTestImport"}},
      {17, 8, "TFormInputStr", {"Edit1", "btOK"}},
      {18, 1, "TForm1", {"btMondaiSentaku"}},
      {18, 2, "TForm2", {"bbTestDL"}},
      {18, 4, "TFormDownload", {"bbGetList", "TreeView1", "ListBox1", "btOK"}},
      {18, 5, "TFormInputStr", {"Edit1", "btOK"}},
      {19, 1, "TForm1", {"btEditor"}},
      {19, 3, "TFormEditor", {"tbtFolderSeiri"}},
      {19, 5, "TFormFolderSeiri", {"mdlb1", "mflb1", "mdlb2", "mflb2", "btTestExport"}},
      {19, 6, "TFormFolderSeiri", {"mflb1", "mflb2", "btUpload"}},
      {19, 7, "TFormUpload", {"Panel5", "Memo2"}},
      {19, 8, "TFormUpload", {"btOK", "btClose", "lboxTest", "Panel1"}},
  };
  // The password step always makes its box hop.
  for (int task : {8, 9, 10, 14, 15, 17, 19}) h.push_back({task, 2, "TFormPW", {"edPW"}});
  h.push_back({18, 3, "TFormPW", {"edPW"}});
  // The explanation step of the mode tasks: the gauge, the navigation, the
  // answer box and the range (check-practice also its answer button).
  for (int task : {5, 6, 7}) {
    h.push_back({task, 1, "TForm1", {"btMondaiSentaku"}});
    h.push_back({task, 2, "TForm1", {"bbKakunin", "bbRensyuu"}});
    std::vector<std::string> explain = {"MyGauge1", "bbPrev",         "bbNext",
                                        "memoAns",  "udKakuninStart", "udKakuninEnd"};
    if (task == 7) explain.push_back("btRensyuuKotae");
    h.push_back({task, 3, "TForm1", explain});
  }
  return h;
}

}  // namespace

const std::vector<GuideMark>& GuideMarkTable() {
  static const std::vector<GuideMark> marks = BuildMarks();
  return marks;
}

const std::vector<GuideHopRow>& GuideHopTable() {
  static const std::vector<GuideHopRow> hops = BuildHops();
  return hops;
}

const std::vector<GuideTaskEntry>& GuideTaskList() {
  static const std::vector<GuideTaskEntry> list = {
      {"新しいプレイヤーを登録する", 2, 4},
      {"テストを選択する", 3, 4},
      {"テストをスタートする (テストモード)", 4, 4},
      {"テストを作る (編集モード)", 8, 7},
      {"複数のテストを１つのテストにする", 9, 7},
      {"ボーナスゲームをする (トーナメント戦)", 11, 8},
      {"ボーナスゲームをする (リーグ戦)", 12, 6},
      {"全国大会の参加コードを取得・登録する", 15, 9},
      {"プレイヤーを全国大会に登録する", 16, 5},
      {"テストをダウンロードする", 18, 10},
      {"ファイルをダウンロードする", 17, 14},
      {"作ったテストをアップロードする", 19, 15},
      {"確認モードについて", 5, 6},
      {"練習モードについて", 6, 7},
      {"確練モードについて", 7, 7},
      {"編集モードについて", 10, 8},
      {"休み時間モードについて", 13, 10},
      {"環境設定について", 14, 6},
  };
  return list;
}

std::vector<const GuideMark*> GuideMarksOf(int task, int step) {
  std::vector<const GuideMark*> out;
  if (step < 1) return out;
  for (const GuideMark& m : GuideMarkTable())
    if (m.task == task && (m.step == step || m.step == 0)) out.push_back(&m);
  return out;
}

const GuideHopRow* GuideHopsOf(int task, int step) {
  if (step < 1) return nullptr;
  for (const GuideHopRow& h : GuideHopTable())
    if (h.task == task && (h.step == step || h.step == 0)) return &h;
  return nullptr;
}

int GuideMarkerTotal(int task) {
  for (const GuideTaskEntry& e : GuideTaskList())
    if (e.task == task) return e.markerTotal;
  return 0;
}

std::optional<int> GuideFixedFirstNumber(int task, int step) {
  if (task == 4) return 1;
  if (task == 13 && step == 3) return 4;
  return std::nullopt;
}

std::string ComposeGuideText(const GuideMark& mark, int nextNumber, const GuideCaptionLookup& caption) {
  std::string text;
  for (const GuideTextPiece& piece : mark.text) {
    switch (piece.kind) {
      case GuideTextPiece::Kind::Text:
        text += piece.value;
        break;
      case GuideTextPiece::Kind::Caption: {
        std::optional<std::string> shown = caption ? caption(mark.window, piece.value) : std::nullopt;
        text += shown ? *shown : piece.value;
        break;
      }
      case GuideTextPiece::Kind::NextMarkerNumber:
        text += std::to_string(nextNumber);
        break;
    }
  }
  return text;
}

}  // namespace pm
