// The hints of the editor's items: the command's name, " … " and what it
// does, then for a command with a shortcut "　【ｷｰﾎﾞｰﾄﾞ】" and its keys.
#include <QAction>
#include <QMenu>

#include "editor/EditorMenus.h"
#include "editor/EditorText.h"

namespace pm {

namespace {

// One fixed hint. The pointers refer to string literals, so rows need no clean-up, and the texts
// are decoded as UTF-8 when they are applied.
struct HintSpec {
  // Key of the action in EditorMenuSet::actions, and also the name under which ItemShortcut is
  // asked for the keys. It has to match exactly, since a name that is not found is passed over
  // silently.
  const char* name;
  // What stands before the first " … " also becomes the tooltip, so the separator needs its two
  // ordinary spaces. A text without it, such as that of "tbpReAssist", becomes the tooltip as a
  // whole.
  const char* text;
  // When false the text is used unchanged. Some of those rows, such as "mmCheck" with <F11>, spell
  // their keys out, and these stay as written whatever ItemShortcut returns.
  bool withKeys;  // ShortCutKeyText of the item's shortcut follows
};

// "【ｷｰﾎﾞｰﾄﾞ】" ends these texts where keys follow.
const HintSpec kHints[] = {
    {"mmNew", "新規作成 … 新しいテストを作成します。 【ｷｰﾎﾞｰﾄﾞ】", true},
    {"mmOpen", "開く … 「テスト」フォルダにあるテストを読み込みます。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"mmSave",
     "上書き保存 … 編集中のテストを「テスト」フォルダに保存します。テスト名を入力するとき，拡張子 \".txt\" は不要です。　【ｷｰﾎﾞｰﾄﾞ】",
     true},
    {"mmSaveAs",
     "名前を付けて保存 … 編集中のテストを，別のテストとして「テスト」フォルダに保存します。拡張子 \".txt\" は不要です。 ※\"00\"で始まるフォルダ名やテスト名をつけることはできません。　【ｷｰﾎﾞｰﾄﾞ】",
     true},
    {"mmTukuOpen",
     "作りかけテストを開く … 「作りかけテスト」フォルダに保存されているテストを開きます。　【ｷｰﾎﾞｰﾄﾞ】",
     true},
    {"mmTukuSave",
     "作りかけテストとして保存 … 編集中のテストを「作りかけテスト」フォルダに保存します。テストモードで実施できなくなります。 ※\"00\"で始まるフォルダ名やテスト名をつけることはできません。　【ｷｰﾎﾞｰﾄﾞ】",
     true},
    {"mmRefer",
     "ちょい置きとして開く … 参考にするために，ちょっと置いておきたいテストやテキストを，ちょい置きページで表示します。ふつうのテキストファイルも開くことができます。 ※テストモードとは何の関係もありません。　【ｷｰﾎﾞｰﾄﾞ】",
     true},
    {"mmReferSave",
     "ちょい置きを保存する … ちょい置きページに表示されている内容を，ふつうのテキストとして，「ちょい置き」フォルダに保存します。 ※テストモードとは何の関係もありません。　【ｷｰﾎﾞｰﾄﾞ】",
     true},
    {"mmIni", "環境設定 … ぺるもら全体についての動作を設定します。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"mmFolderSeiri",
     "素材ファイルの整理 … フォルダやファイルの操作，使われていないファイルの処理，テストの書き出し，テストコードの重複チェック，テストのアップロードやダウンロード，などを行います。　【ｷｰﾎﾞｰﾄﾞ】",
     true},
    {"mmClose",
     "編集モードの終了 … 編集モードを終了して，メインモードに戻ります。このとき，メインモードは必ず確認モードになります。 ※編集画面右上の［×］ボタンでも，編集モードを終了します。　【ｷｰﾎﾞｰﾄﾞ】",
     true},
    {"mmPara",
     "テストプロパティの設定 … 編集中のテストのテストプロパティ（テストの動作情報）を設定します。環境設定の同じ項目より優先されます。　【ｷｰﾎﾞｰﾄﾞ】",
     true},
    {"mmNumbering",
     "問題番号 … 編集画面の左側に問題番号を表示します。 ※表示しないようにすると，全体の動作が少し軽くなります。",
     false},
    {"mmOrikaesi", "右端で折り返す … 編集中の本文を，右端で折り返して表示します。", false},
    {"mmStatusBar",
     "ステータスバー … 画面最下部にステータスバーを表示します。 ※表示しないようにすると，全体の動作が少し軽くなります。",
     false},
    {"mmFont", "フォント … 本文を表示するときのフォントを随時変更できます。環境設定には反映されません。",
     false},
    {"pmPaste",
     "貼り付け … 貼り付ける内容がテストやテキストの場合はその本文を，画像ファイルの場合は機能文字｛PIC｝として，音声ファイルの場合は｛SND｝として貼り付けます。 ※一度に貼り付けられるデータは１つだけです。",
     false},
    {"pmCalcPaste", "計算貼り付け … 数式をコピーした場合に，その数式の計算結果を貼り付けます。", false},
    {"pmSozaiOpen",
     "素材ファイル表示 … キャレット位置に記述されている画像・音声ファイルやふりがなを表示します。画像・音声ファイルが素材フォルダにないときは，素材フォルダに追加することもできます。　【ｷｰﾎﾞｰﾄﾞ】",
     true},
    {"mmSetSiori",
     "しおりの設定 … 現在のキャレット位置を記憶します。”しおりに移動”で，しおりに移動できます。　【ｷｰﾎﾞｰﾄﾞ】<Shift>+<Alt>+<番号>",
     false},
    {"mmJumpSiori", "しおりに移動 … 選択した番号のしおりに移動します。　【ｷｰﾎﾞｰﾄﾞ】<Alt>+<番号>", false},
    {"mmDelSiori", "しおりの消去 … 選択した番号のしおりを消去します。", false},
    {"smSioriJ0", "移動前に戻る … しおりに移動する前のキャレット位置に戻ります。", false},
    {"mmFind", "検索 … 指定した文字列を検索します。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"mmFindPrev",
     "上へ検索 … 【範囲選択あり】範囲選択している文字列を前方に検索します。【範囲選択なし】前回検索した文字列を検索します。【<Shift>同時押し】先頭問題へ移動します。　【ｷｰﾎﾞｰﾄﾞ】",
     true},
    {"mmFindNext",
     "下へ検索 … 【範囲選択あり】範囲選択している文字列を後方に検索します。【範囲選択なし】前回検索した文字列を検索します。【<Shift>同時押し】最終問題へ移動します。　【ｷｰﾎﾞｰﾄﾞ】",
     true},
    {"mmReplace",
     "置換 … 【範囲選択あり】範囲選択されている文字列を検索して，別の文字列に置換します。【範囲選択なし】検索する文字列を指定して，別の文字列に置換します。　【ｷｰﾎﾞｰﾄﾞ】",
     true},
    {"mmRepZenToHan",
     "全角→半角変換 … 全角文字を半角文字に変換します。【範囲選択あり】範択範囲だけを変換します。【範囲選択なし】本文すべてを変換します。 ※あらかじめ，「全角・半角変換の設定」をしておいて下さい。",
     false},
    {"mmRepHanToZen",
     "半角→全角変換 … 半角文字を全角文字に変換します。【範囲選択あり】範択範囲だけを変換します。【範囲選択なし】本文すべてを変換します。 ※あらかじめ，「全角・半角変換の設定」をしておいて下さい。",
     false},
    {"mmRepHanZenSettei", "全角・半角変換の設定 … 変換する条件を指定します。", false},
    {"mmTestFind",
     "別のテストを検索 … すでに保存されているテストを対象として，指定した文字列を検索します。 ※検索する文字列は，本文の範囲選択で指定することもできます。　【ｷｰﾎﾞｰﾄﾞ】",
     true},
    {"tbpReAssist",
     "入力アシストを表示して，キャレット位置に記述されている機能文字を再設定します。　【ﾏｳｽ】機能文字が記述されている場所をダブルクリック。　【ｷｰﾎﾞｰﾄﾞ】",
     true},
    {"mmCheck",
     "機能文字の強調表示 … 機能文字に色をつけて強調表示します。編集動作が重くなるときは，確認するときだけONにして下さい。　【ｷｰﾎﾞｰﾄﾞ】<F11>",
     false},
    {"mmCheckSet",
     "機能文字の設定 … 強調表示する機能文字の指定，入力アシストの表示，機能文字入力時の動作，などを設定します。　【ｷｰﾎﾞｰﾄﾞ】<Shift>+<F11>",
     false},
    {"mmTools",
     "外部ツール … 外部ツールを起動します。キャレット位置に素材ファイルの記述があるときは，そのファイルを外部ツールで開きます。 ※外部ツール登録：［環境設定］-［編集モード］ページ　【ｷｰﾎﾞｰﾄﾞ】<Ctrl>+<T>",
     false},
    // Our own hints, in the same form.
    {"mmJumpNum", "問題番号へ移動 … 指定した番号の問題へ移動します。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"mmJumpFirst", "先頭問題へ移動 … 最初の問題へ移動します。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"mmJumpLast", "最終問題へ移動 … 最後の問題へ移動します。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"mmSetFuncDelete", "機能文字消去の設定 … ［機能文字を削除 (X)］を実行したときの条件を指定します。",
     false},
    {"pmUndo", "元に戻す … 直前の編集操作を取り消します。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmRedo", "先に戻す … 取り消した編集操作をやり直します。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmCut", "切り取り … 範囲選択した文字列を切り取ります。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmCopy", "コピー … 範囲選択した文字列をコピーします。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmDelete", "削除 … 範囲選択した文字列か，キャレットの後ろの１文字を削除します。", false},
    {"pmSelectAll", "すべて選択 … 本文をすべて範囲選択します。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"Home1", "行頭 … キャレット位置から行頭までを範囲選択します。", false},
    {"End1", "行末 … キャレット位置から行末までを範囲選択します。", false},
    {"Enter1", "改行 … キャレット位置で改行します。", false},
    {"BS1", "バックスペース … キャレットの前の１文字を削除します。", false},
    {"Help1", "目次 … ヘルプの目次を表示します。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"Web1", "ぺるもらランド … ぺるもらのホームページを開きます。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"About1", "バージョン情報 … ぺるもらのバージョンを表示します。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmKaitou", "解答 … 範囲選択した文字列を解答カッコ[ ]で囲みます。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmBekkai", "別解 … 解答カッコの中に別解の区切り ; を入れます。[正解;別解]　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmCAL", "計算 … 計算の機能文字 {CAL} を入れます。{CAL,式}　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmRND", "乱数 … 乱数の機能文字を入れます。{RND,最小値,最大値}　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmPIC", "問題画像 … 問題の画像を表示する機能文字を入れます。{PIC,ファイル名}　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmSND", "問題音声 … 問題の音声を再生する機能文字を入れます。{SND,ファイル名}　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmRET", "改行 … 問題文の中で改行する機能文字を入れます。{RET}　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmTeikei", "定型文 … よく使う文字列を入れます。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmFuri", "ふりがな … 範囲選択した文字列にふりがなをつけます。{漢字,かんじ}　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmSpeMoji",
     "特殊文字 … 解説マーク，画像文字，文字列，現在，年齢，誕生日の機能文字を入れます。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmKakomi", "囲み記号 … 範囲選択した文字列を囲み記号で囲みます。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmUetuki", "上付文字 … 範囲選択した文字列を上付文字にします。^{文字}　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmSitatuki", "下付文字 … 範囲選択した文字列を下付文字にします。_{文字}　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmHittou", "必答 … 解答カッコの中に必答の機能文字を入れます。{必答}　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmJunfudou", "順不同 … 解答カッコの中に順不同の機能文字を入れます。{順不同}　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmJisuu", "ヒント … 解答カッコの中にヒントの機能文字を入れます。{ヒント}　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmNarabe", "並べ替え … 解答カッコの中に並べ替えの機能文字を入れます。{並べ替え}　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmTyping", "タイピング … タイピング問題の機能文字を入れます。{タイピング}　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"tbpCheckKaitou", "強調表示 - 解答カッコ … 解答カッコに色をつけて強調表示します。", false},
    {"tbpCheckKinou", "強調表示 - 機能文字 … 解答カッコ以外の機能文字に色をつけて強調表示します。", false},
    {"tbpCheckFusei", "強調表示 - 誤使用 … 誤った使い方をしている機能文字に色をつけて強調表示します。",
     false},
    {"tbpAssistAlways",
     "入力アシスト - いつも表示する … 機能文字を入れるとき，いつも入力アシストを表示します。", false},
    {"tbpAssistParaOnly",
     "入力アシスト - 引数指定のみ表示する … 引数のある機能文字を入れるときだけ，入力アシストを表示します。",
     false},
    {"tbpKigouHankaku",
     "解答カッコ - 指定全角文字を半角にする … 解答カッコで囲むとき，指定した全角文字を半角にします。", false},
    {"tbpKigouBunkatu",
     "解答カッコ - 指定記号の位置で分割する … 解答カッコで囲むとき，指定した記号の位置で分割します。", false},
    {"tbpCaretIn", "囲み系 - キャレット・イン … 囲んだあと，キャレットを囲み記号の中に置きます。", false},
    {"tbpTeikeiSettei", "定型文の設定 … 定型文を登録したり，変更したりします。", false},
    {"tbpKakomiSettei", "囲み記号の設定 … 囲み記号を登録したり，変更したりします。", false},
    {"tbpKakomiKinou", "{...} 機能カッコ … 範囲選択した文字列を { } で囲みます。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"tbpKakomiKeisan", "(...) 計算カッコ … 範囲選択した文字列を ( ) で囲みます。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"tbpKakomiBig", "{B}...{/B} 大文字固定 … 範囲選択した文字列を {B} {/B} で囲みます。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"tbpKakomiWeb",
     "{WEB}...{/WEB} ウェブ連動 … 範囲選択した文字列を {WEB} {/WEB} で囲みます。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"tbpKaisetu", "解説マーク … 解説の始まりを示す機能文字を入れます。{解説}", false},
    {"tbpAnki", "暗記マーク … 暗記の始まりを示す機能文字を入れます。{暗記}", false},
    {"tbpMojiPic", "画像文字 … 文字として表示する画像の機能文字を入れます。{ファイル名}", false},
    {"tbpMojiretu", "文字列 … 文字列の機能文字を入れます。{文字列,種類}", false},
    {"tbpGenzai", "現在 … 現在の日付や時刻を表示する機能文字を入れます。{現在,書式}", false},
    {"tbpNenrei", "年齢 … 年齢を計算する機能文字を入れます。{年齢,生年月日}", false},
    {"tbpBirth", "誕生日 … 誕生日を表示する機能文字を入れます。{誕生日,書式}", false},
    {"pmFuriHira", "ふりがな - ひらがな … ふりがなをひらがなでつけます。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmFuriKata", "ふりがな - カタカナ … ふりがなをカタカナでつけます。　【ｷｰﾎﾞｰﾄﾞ】", true},
    {"pmFuriAutoAdd",
     "ふりがなファイルに登録 … ふりがなアシストで入力した語句とふりがなを，ふりがなファイルに登録します。",
     false},
    {"pmFuriAddClear",
     "本文ふりがなを空白にする … ふりがなファイルに登録した語句は，本文のふりがなを空白にします。", false},
    {"pmFuriAdd",
     "選択範囲をふりがなファイルに登録 … 範囲選択した \"本文，ふりがな\" を，ふりがなファイルに登録します。",
     false},
    {"pmFuriFileOpen", "ふりがなファイルを表示 … テストのふりがなファイルを表示します。", false},
};

}  // namespace

// Sets status tips in three steps, and the order matters: first the table, then the hints composed
// from other items, then the replacement for a reference page. The tooltips come last because they
// are cut out of the finished status tips. The actions and menus must already be in the set with
// their captions, since some hints quote them. Calling it again overwrites the earlier hints, so
// it can be repeated after a shortcut or caption has changed.
void ApplyEditorHints(EditorMenuSet& set, bool refPage) {
  // Reads a caption from the action itself, so that a hint quoting it follows the text the user
  // sees in the menu.
  auto captionOf = [&](const char* name) {
    QAction* a = set.actions.value(QString::fromUtf8(name));
    // Text after a tab is the shortcut column of a menu item and is dropped; a text without a tab
    // is kept whole. A missing action gives an empty string, which would leave empty brackets in
    // the hint that quotes it.
    return a ? RemoveAmpersands(a->text().section(QLatin1Char('\t'), 0, 0)).trimmed() : QString();
  };
  // QHash and QMap lookups return a null pointer for an unknown name, and such a hint is skipped.
  // One table can therefore serve sets that lack some of the items.
  auto put = [&](const QString& name, const QString& hint) {
    if (QAction* a = set.actions.value(name)) a->setStatusTip(hint);
  };
  // Rows are applied from top to bottom, so if a name occurred twice the later row would win.
  for (const HintSpec& h : kHints) {
    const QString name = QString::fromUtf8(h.name);
    QString text = QString::fromUtf8(h.text);
    // The keys are joined on without a space, because the text already ends in its keyboard label.
    // They are looked up now, not stored in the table, so the hint shows the shortcut in force at
    // the time of the call.
    if (h.withKeys) text += ShortCutKeyText(ItemShortcut(name, false));
    put(name, text);
  }
  // The re-open items name the keys of their open command with <Shift>.
  put(QStringLiteral("mmReOpen"),
      QStringLiteral("開き直す … 最近開いたテストを開きます。　【ｷｰﾎﾞｰﾄﾞ】<Shift>+") +
          ShortCutKeyText(ItemShortcut(QStringLiteral("mmOpen"), false)));
  // The keys come from "mmTukuOpen", not from the re-open item. If ShortCutKeyText gave <F5>, the
  // hint would end in <Shift>+<F5>.
  put(QStringLiteral("mmReTukuOpen"),
      QStringLiteral("開き直す … 最近開いた作りかけテストを開きます。　【ｷｰﾎﾞｰﾄﾞ】<Shift>+") +
          ShortCutKeyText(ItemShortcut(QStringLiteral("mmTukuOpen"), false)));
  // Built the same way from the keys of "mmRefer". These three stay out of the table because
  // withKeys can look up only the row's own name.
  put(QStringLiteral("mmReRefer"),
      QStringLiteral(
          "開き直す … 最近ちょい置きとして開いたテストやテキストを，ちょい置きページで表示します。 ※テストモードとは何の関係もありません。　【ｷｰﾎﾞｰﾄﾞ】<Shift>+") +
          ShortCutKeyText(ItemShortcut(QStringLiteral("mmRefer"), false)));
  // The menu is tested before its title is read, because the lookup gives null when the set has no
  // "mmSearch". The literal caption then takes its place, and both pass through RemoveAmpersands.
  const QString searchCaption = RemoveAmpersands(set.menus.value(QStringLiteral("mmSearch"))
                                                     ? set.menus.value(QStringLiteral("mmSearch"))->title()
                                                     : QStringLiteral("検索(&S)"));
  // Quotes the place of the settings item as ［menu］-［item］, taking both captions from the set
  // rather than from fixed text. Renaming either one therefore changes this hint on the next call.
  // It has to be built here, as a table row can hold neither caption.
  const QString deleteHint =
      QStringLiteral("機能文字を消去 … 機能文字を消去します。 ※消去する条件は，編集メニュー［") +
      searchCaption + QStringLiteral("］-［") + captionOf("mmSetFuncDelete") +
      QStringLiteral("］に従います。") + QStringLiteral("　【ｷｰﾎﾞｰﾄﾞ】") +
      ShortCutKeyText(ItemShortcut(QStringLiteral("mmFuncDelete"), false));
  // Two actions carry the same command, so they share one text.
  put(QStringLiteral("mmFuncDelete"), deleteHint);
  // This item also shows the keys of "mmFuncDelete", since the shortcut was looked up under that
  // name when the text was built.
  put(QStringLiteral("pmDelFunc"), deleteHint);
  // No keys are named here. The page name is trimmed so that it sits directly between its
  // brackets, as 「問題表示」.
  put(QStringLiteral("mmWebKensaku"),
      QStringLiteral(
          "ウェブ検索 … 範囲選択した語句を，指定したURLと組み合わせてブラウザを開きます。（※URLの指定は，環境設定の「") +
          QStringLiteral(" 問題表示 ").trimmed() + QStringLiteral("」ページで行うことができます。）"));
  // Must follow the loop over the table, which has already given "mmClose" the hint for leaving
  // edit mode. This text has no " … ", so the whole of it, with the key, also becomes the tooltip.
  if (refPage) put(QStringLiteral("mmClose"), QStringLiteral("フォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>"));
  // Every item's tooltip is the name part of its hint.
  for (QAction* a : set.actions)
    if (!a->statusTip().isEmpty()) a->setToolTip(a->statusTip().section(QStringLiteral(" … "), 0, 0));
}

}  // namespace pm
