// The guide's marks of tasks 2 to 10: registering a player, choosing and
// starting a test, the modes, making and merging tests, edit mode.
#include "guide/GuideMarkText.h"

namespace pm::guidemarks {

// A table of data, one entry a marker, in task order.
std::vector<GuideMark> TestMarks() {
  // Each entry fills GuideMark by position: task, step, window, target, kind, place, gap, dx,
  // text. A field added in the middle of that struct would shift the values here. The order of
  // rows within a step also matters, because markers are taken in table order and some rows refer
  // to the one before or after them.
  std::vector<GuideMark> m;
  auto add = [&m](GuideMark mark) { m.push_back(std::move(mark)); };

  // Task 2: register a new player.
  add({2, 1, "TForm1", "btPlayer", 2, P::Above, 5, 0, {T("［プレイヤー選択］ボタンをクリックして下さい。")}});
  // With the two rows after it, this makes three markers for step 2; together with the one of step
  // 1 they give the total of 4 that GuideTaskList states for task 2. Adding or removing a row
  // means changing that total too.
  add({2,
       2,
       "TForm4",
       "tcTouroku",
       2,
       P::Above,
       2,
       0,
       {T("「新しいプレイヤーの登録」の各項目を入力して下さい。\r\n\r\n「学年」で”一般”を選んだ場合は，「組」は適当に選んで下さい。")}});
  // Kind and place have to agree: LeftOf puts the marker left of the button, so kind 1 turns the
  // badge's point to the right.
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
  // Must stay behind the ftvTestFolder row, since SameRowAsPrevious takes the height of an earlier
  // marker in the same window. The gap of 5 counts only when no such marker is placed, and the
  // marker then sits above its own control.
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
  // Step 0 matches any step from 1 up, so these rows are not repeated for each step.
  add({4, 0, "TForm1", "btMondaiSentaku", 2, P::Above, 8, 0, {T("テストを選択して下さい。")}});
  // Two names joined by "|" give one marker, centred over the rectangle that encloses both
  // buttons. If just one of them is found, the marker goes by that one alone.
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
  // The dx of -80 moves the marker 80 pixels left of the centre of the control.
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
  // Both arrays are indexed by task - 5, so their texts must stay in the order of tasks 5, 6 and
  // 7.
  const char* const pair[] = {
      "［確認］ボタンをクリックして ON（青色文字） に，\r\n［練習］ボタンをクリックして OFF（黒色文字） にすると，\r\n確認モードになります。",
      "［確認］ボタンをクリックして OFF（黒色文字） に，\r\n［練習］ボタンをクリックして ON（青色文字） にすると，\r\n練習モードになります。",
      "［確認］ボタンをクリックして ON（青色文字） に，\r\n［練習］ボタンをクリックして ON（青色文字） にすると，\r\n確練モードになります。"};
  // Adds the rows of steps 1 and 2 for the three modes. For i = 1 the task is 6, which gets
  // choose[1] in step 1 and pair[1] in step 2. The step 3 rows follow below, because they differ
  // from task to task.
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
  // This text and range6 serve tasks 6 and 7, while gauge5 serves tasks 5 and 7. An edit to one of
  // them therefore changes the guide of two tasks.
  const char* const answerBox6 =
      "●［回答らん］\r\n\r\n　ここに回答（あなたの答え）を入力します。\r\n\r\n　<Enter>キーで入力完了となり，正解判定をします。";
  const char* const range6 =
      "●［問題範囲］\r\n\r\n　出題する問題番号の範囲を指定します。\r\n\r\n　インデックスバーの右クリックでも，同じことができます。";
  const char* const gauge5 =
      "●［インデックスバー］\r\n\r\n　クリックした位置の問題を表示します。\r\n\r\n　右クリックで，問題範囲を指定することもできます。";
  // Step 3 of task 5 has four markers; with one each from steps 1 and 2 the loop above brings it
  // to the listed total of 6. Tasks 6 and 7 have five markers here, hence 7.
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
  // Unlike task 5, which points at the pair of move buttons, this row targets bbNext alone, and
  // its dx moves the marker 20 pixels to the right of centre.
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
  // PasswordMark yields a single marker, which counts as one in the task's total. Tasks 8 and 10
  // pass P1(), task 9 passes P2().
  add(PasswordMark(8, 2, P1()));
  // ToolBarBelow measures from the lower edge of the whole tool bar, so markers of different
  // buttons line up. Kind 0 fits it, as the badge then points up at the bar.
  add({8,
       3,
       "TFormEditor",
       "tbtNew",
       0,
       P::ToolBarBelow,
       5,
       0,
       {T("［新規作成］ボタンをクリックして下さい。\r\n\r\n現在の内容（テスト名，本文，テストプロパティなど）がクリアされます。")}});
  // For TextArea the gap is added to the tool bar's height and counted from the top of the window,
  // not from the control: with a bar 40 pixels high the marker lands at 185. NextNo() prints the
  // number of the marker that follows, so the tbtKaitou row, which explains the example begun
  // here, has to stay directly behind this one.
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
  // Placed by the tool bar's right end alone; ToolBarRightEnd uses neither gap nor dx. The target
  // must still be found, or the marker is not placed at all.
  add({8,
       3,
       "TFormEditor",
       "pnToolBar",
       1,
       P::ToolBarRightEnd,
       0,
       0,
       {T("［×］ボタンをクリックすると，編集モードを終了します。\r\n\r\n※編集モードからメインモードに戻った直後は，必ず確認モードになります。\r\n\r\n　メインモード右下の［確認］や［練習］ボタンで実行モードを変更できます。")}});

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
  // Takes the vector itself instead of going through add, because it appends its own rows for task
  // 9.
  AddManagerButtonMarks(m, 9);
  // The C() pieces are captions read when the marker is placed, so the text follows what the
  // buttons show at that time. They are looked up in this row's own window, TFormFolderSeiri; a
  // name from another window would appear as a bare object name.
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
  // The button is both the target and the source of a caption, so its name appears twice and both
  // places must change together.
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
  // For a pair under the tool bar the marker starts at the left edge of the joined rectangle, that
  // is, at the left one of the two buttons.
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
  // The adjacent literals are joined by the compiler into a single text piece, unlike the
  // comma-separated T() pieces of other rows.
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

  return m;
}

}  // namespace pm::guidemarks
