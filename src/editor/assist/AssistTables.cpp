/*
 * Holds the fixed tables behind the two input assists and turns the arguments typed there into the
 * text of a mark or a calculation call. The table makers copy the constant rows and help texts
 * into AssistEntry lists, one entry per kind. The kind number is the index that ties rows, help
 * and entries together, so the arrays have to keep the same order. An entry's Format drives the
 * rest: its first comma item is the name and the others are the argument letters, from which the
 * builders make the text and the sample functions the pieces to draw. The builders also store the
 * trimmed arguments in the entry they are given, so its Values change with each call that has
 * arguments to take.
 */
#include "editor/assist/AssistTables.h"

#include "foundation/text/Fields.h"

namespace pm {

namespace {

// The help text of each mark kind (13 and 14: the parts around the mark set in the settings).
const char* const kFuncHelp[27] = {
    // 0 乱数
    "A～B の範囲で，増分 C の乱数を生成します。\r\n"
    "\r\n"
    " A … 乱数範囲の最初の値。\r\n"
    " B … 乱数範囲の最後の値。\r\n"
    " C … 乱数を生成するときの増分値。\r\n"
    " A,B,C は整数または小数。\r\n"
    "\r\n"
    "【入力例とメインモードでの表示】\r\n"
    "《入力》{RND,1,9,2}\r\n"
    "《表示》3\r\n"
    "　　　　※1,3,5,7,9 のいずれかの数になります。\r\n"
    "\r\n"
    "【参考】\r\n"
    " A または B が正の値の場合，どちらかに + を付けると，\r\n"
    " 生成した乱数が正のときには + が付きます。",
    // 1 計算
    "計算式の答えを表示します。\r\n"
    "\r\n"
    " A … 計算式。\r\n"
    "      ※RNDやCALの計算結果を順に \"$a\",\"$b\",\"$c\",…\r\n"
    "      として使用可能。\r\n"
    " B … 表示方法。\r\n"
    "      0=Aに合わせる，1=小数，2=分数，3=帯分数，\r\n"
    "      10=分母のみ，11=分子のみ，12=帯分数の分子，\r\n"
    "      13=帯分数の整数部，\r\n"
    "      ※10～13は特殊計算\"FRA\"と同じ。\r\n"
    "      20=絶対値，\r\n"
    "      21=符号(Aが＋なら1，－なら-1，0なら0を返す)，\r\n"
    "      22=小数切り下げ，23=小数切り上げ，24=整数部，\r\n"
    "      25=小数部，\r\n"
    "      ※20～25は特殊計算\"NUM\"と同じ。\r\n"
    "      -1=式Aをそのまま表示。\r\n"
    "\r\n"
    "【入力例とメインモードでの表示】\r\n"
    "《入力》{RND,1,9}+{RND,10,19}={CAL}\r\n"
    "《表示》7+15=22\r\n"
    "\r\n"
    "《入力》{RND,1,9}個と{RND,10,19}個で{CAL,$a+$b}個。\r\n"
    "《表示》8個と17個で25個。",
    // 2 問題画像
    "問題に画像を入れます。\r\n"
    "\r\n"
    " A … 画像ファイル名。\r\n"
    " B … 画像の最大横幅。\r\n"
    " C … 表示位置。0=左上，1=左，2=上。\r\n"
    "\r\n"
    "【入力例】\r\n"
    " {PIC,日本地図.jpg}\r\n"
    "\r\n"
    "【参考】\r\n"
    " 問題文，解説文それぞれに１つまで使用できます。",
    // 3 問題音声
    "問題に音声を入れます。\r\n"
    "\r\n"
    " A … 音声ファイル名。\r\n"
    " B … 自動再生方法。※問題表示のときは必ず再生します。\r\n"
    "      (※一の位:解答表示で再生，十の位:リピート再生)\r\n"
    "       0=解答表示で再生しない。１回だけ再生する。\r\n"
    "       1=解答表示でも再生する。１回だけ再生する。\r\n"
    "      10=解答表示で再生しない。リピート再生する。\r\n"
    "      11=解答表示でも再生する。リピート再生する。\r\n"
    " C … 音声プレ－ヤーで再生。0=しない，1=する。\r\n"
    "\r\n"
    "【入力例】\r\n"
    " {SND,Hello.mp3}\r\n"
    "\r\n"
    "【参考】\r\n"
    " ・１つの問題文に１つだけ使用できます。\r\n"
    " ・解説文には使用できません。",
    // 4 順不同
    "以下 A 個の解答[　]を順不同にします。\r\n"
    "(※解答[　]の中で使用します。)\r\n"
    "\r\n"
    " A … 順不同にする解答[　]の個数。\r\n"
    "\r\n"
    "【入力例】\r\n"
    " 日本の国旗の色は[{順不同,2}赤]と[白]です。\r\n"
    " ※\"赤 白\"，\"白 赤\"のどちらの回答でも正解。",
    // 5 ヒント
    "解答のヒントを表示します。\r\n"
    "(※解答[　]の中で使用します。)\r\n"
    "\r\n"
    " A … ヒントの表示方法。\r\n"
    "      1以上 = 先頭からA個の文字を表示する。\r\n"
    "      -1    = 文字の並びをランダムにする。\r\n"
    "      -2    = 文字を●にして表示する。\r\n"
    "\r\n"
    "【入力例とメインモードでの表示】\r\n"
    "《入力》[{ヒント,2}Sunday]\r\n"
    "《表示》[Su   ]\r\n"
    "\r\n"
    "《入力》[{ヒント,-1}Sunday]\r\n"
    "《表示》[nausyd]\r\n"
    "\r\n"
    "《入力》[{ヒント,-2}Sunday]\r\n"
    "《表示》[●●●●●●]",
    // 6 並べ替え
    "以下 A 個の解答[　]を並べ替え問題にします。\r\n"
    "(※解答[　]の中で使用します。)\r\n"
    "\r\n"
    " A … 並べ替えにする解答[　]の個数。\r\n"
    "      A ≦ 0 のときは，小文字表示になります。\r\n"
    "      A = 0 のときは，以降のすべての解答[　]を\r\n"
    "      小文字表示で並べ替え問題にします。\r\n"
    " B … 不足させる解答[　]の個数。\r\n"
    "\r\n"
    "【入力例とメインモードでの表示】\r\n"
    "《入力》物語の順序は[{並べ替え}起]→[承]→[転]→[結]\r\n"
    "《表示》物語の順序は[　]→[　]→[　]→[　]\r\n"
    "　　　　語群(承/転/結/起)\r\n"
    "\r\n"
    "【参考】\r\n"
    " 小文字表示でも，機能文字の囲み記号「大文字固定」で，\r\n"
    " 大文字のままで表示できます。例：{B}T{/B}akeshi\r\n"
    " ",
    // 7 誕生日
    "世界一周★宝探しの「おしゃべり」で，誕生日が近づくと表示されます。\r\n"
    "\r\n"
    " A … 生年月日。\r\n"
    "      \"xxxx/yy/zz\" の形で指定。例：平成15年4月5日なら，\r\n"
    "      2003/04/05, H15/04/05, 平成15/4/5, 平15/4/5など。\r\n"
    " B … 誕生日の B 日前になったら表示。\r\n"
    " C … 誕生日当日にだけ表示するメッセージ。\r\n"
    "      \"%age\" は，年齢に置換されます。\r\n"
    "      \"%seiza\" は，生年月日の星座に置換されます。\r\n"
    "      \"%eto\" は，生年月日の干支に置換されます。\r\n"
    "      \"%n\" は，そこでメッセージを改行します。\r\n"
    "\r\n"
    "【入力例とメインモードでの表示】\r\n"
    "《入力》{誕生日,2008/3/12,,%age歳おめでとう！}は○○さんの誕生日です。\r\n"
    "《表示》【通常】\r\n"
    "        3/12は○○さんの誕生日です。\r\n"
    "        【誕生日当日】\r\n"
    "        3/12は○○さんの誕生日です。\r\n"
    "　　　　14歳おめでとう！",
    // 8 画像文字
    "画像を文字として表示します。\r\n"
    "\r\n"
    " A … 画像ファイル名。\r\n"
    " B … 画像サイズ。B=0 のときは文字と同じサイズに\r\n"
    "      なります。\r\n"
    "\r\n"
    "【入力例】\r\n"
    " {ベンゼン環.jpg,25}",
    // 9 改行
    "挿入位置で，文章を改行して表示します。\r\n"
    "\r\n"
    "【入力例とメインモードでの表示】\r\n"
    "《入力》次の計算をしなさい。{RET}1+2=[3]\r\n"
    "《表示》次の計算をしなさい。\r\n"
    "　　　　1+2=[ ]",
    // 10 別解
    "別の解答があるときは， ; (セミコロン)で区切ります。\r\n"
    "(※解答[　]の中で使用します。)\r\n"
    "\r\n"
    "【入力例】\r\n"
    " 光合成には[光;日光;太陽光]が必要です。\r\n"
    " ※\"光\"，\"日光\"，\"太陽光\"のどの回答でも正解。",
    // 11 必答
    "[　] で囲まれた語句を必答キーワード（必ず答えて\r\n"
    "ほしい語句）にします。\r\n"
    "(※解答[　]の中で使用します。)\r\n"
    "\r\n"
    "【入力例】\r\n"
    " 光合成には[{必答}日[光]]が必要です。\r\n"
    " ※\"光\"でも\"日光\"でも\"光回線\"でも，\r\n"
    " 　とにかく回答に\"光\"が入っていれば正解。",
    // 12 タイピング
    "テスト本文そのものを解答にします。\r\n"
    "タイピング問題を作るときに使用します。\r\n"
    "\r\n"
    "【入力例】\r\n"
    " {タイピング}",
    // 13 解説マーク: the text before the mark
    "解説マークを表示します。\r\n"
    "\r\n"
    "【入力例とメインモードでの表示】\r\n"
    "《入力》{解説}593年，聖徳太子が摂政になる。\r\n"
    "《表示》",
    // 14 暗記マーク: the text before the mark
    "暗記マークを表示します。\r\n"
    "\r\n"
    "【入力例とメインモードでの表示】\r\n"
    "《入力》{暗記}聖徳太子はコックさん(593)\r\n"
    "《表示》",
    // 15 解答カッコ
    "[ ] で囲んだ語句は解答になります。\r\n"
    "選択問題の選択肢，必答キーワードでも使用します。\r\n"
    "\r\n"
    "【入力例１：通常の使用例】\r\n"
    " [593]年，聖徳太子が摂政となる。\r\n"
    "\r\n"
    "【入力例２：選択問題での使用例】\r\n"
    " [375,[593],645]年，聖徳太子が摂政となる。\r\n"
    " ※選択肢を[ ]で囲み，さらに解答を[ ]で囲みます。\r\n"
    "\r\n"
    "【入力例３：必答問題での使用例】\r\n"
    " 光合成には[{必答}日[光]]が必要です。\r\n"
    " ※必答キーワード(必ず答えてほしい語句)を[ ]で\r\n"
    " 　囲みます。\r\n"
    "\r\n"
    "【参考】\r\n"
    " 選択範囲を[ ]で囲むとき，スペースで分割して囲んだり，\r\n"
    " 全角の\"；\"や\"，\"を半角にしたりできます。\r\n"
    " ※入力アシストの囲み系オプションで変更できます。",
    // 16 下付文字
    "_{ } で囲んだ語句は下付文字になります。\r\n"
    "\r\n"
    "【入力例】\r\n"
    " H_{2}O\r\n"
    "\r\n"
    "【参考】\r\n"
    " _ の後から行末までのすべての文字を下付に\r\n"
    "　するときは，{ } を省略できます。",
    // 17 上付文字
    "^{ } で囲んだ語句は上付文字になります。\r\n"
    "※上付文字は，計算記号の累乗としても使用します。\r\n"
    "\r\n"
    "【入力例】\r\n"
    " 1cm^{3}あたりの質量を密度という。\r\n"
    "\r\n"
    "【参考】\r\n"
    " ^ の後から行末までのすべての文字を上付に\r\n"
    "　するときは，{ } を省略できます。",
    // 18 機能カッコ
    "表示されないカッコです。\r\n"
    "機能文字や計算式で使用します。\r\n"
    "計算式では，ふつうのカッコと同じようにはたらきます。\r\n"
    "\r\n"
    "【入力例】\r\n"
    " {2+3}/5",
    // 19 計算カッコ
    "ふつうのカッコです。\r\n"
    "計算では，計算順序を変えるときに使用します。\r\n"
    "\r\n"
    "【入力例】\r\n"
    " (2+3)/5",
    // 20 大文字固定
    "並べ替え問題の小文字表示で，大文字のままにしておきたい\r\n"
    "英字があるときに使用します。\r\n"
    "(※並べ替え問題の解答[　]の中で使用します。)\r\n"
    "\r\n"
    "【入力例とメインモードでの表示】\r\n"
    "《入力》[{並べ替え}{B}K{/B}enji] [has] [a] [bike].\r\n"
    "《表示》語群(has/bike/Kenji/a)\r\n"
    " ※大文字固定をしないときは，\"Kenji\" が \"kenji\" と\r\n"
    " 表示されます。",
    // 21 文字列
    "文字列を繰り返したり，ランダムな１文字を生成したりします。\r\n"
    "\r\n"
    " A … 繰り返す文字列。\r\n"
    "      \"{ }\"で囲むと，その中から１文字だけが\r\n"
    "      ランダムに選択されます。\r\n"
    "      \"a..e\" のように文字の範囲を指定すると，\r\n"
    "      その範囲でランダムに１文字を生成します。\r\n"
    " B … 繰り返す回数。数式での指定もOKです。\r\n"
    "\r\n"
    "【入力例とメインモードでの表示】\r\n"
    "《入力》{文字列,abcde,2}\r\n"
    "《表示》abcdeabcde  ※\"abcde\"を2回繰り返します。\r\n"
    "\r\n"
    "《入力》{文字列,{abcde}}\r\n"
    "《表示》d  ※Aを{ }で囲むと，{ }の中から１文字だけが\r\n"
    "             ランダムに選択さばれます。\r\n"
    "\r\n"
    "《入力》{文字列,a..e}\r\n"
    "《表示》d  ※\"a..e\" の範囲で１文字を生成します。\r\n"
    "\r\n"
    "《入力》{文字列,a..ef..h}\r\n"
    "《表示》dg  ※文字範囲はいくつでも指定できます。\r\n"
    "\r\n"
    "《入力》{文字列,{a..ef..h}}\r\n"
    "《表示》g  ※Aを{ }で囲むと，{ }の中から１文字だけが\r\n"
    "             ランダムに選択されます。\r\n"
    "\r\n"
    "《入力》{文字列,亜..御}\r\n"
    "《表示》伊  ※文字範囲は，ひらがなや漢字で指定する\r\n"
    "　　　　　　　こともできます。",
    // 22 現在
    "現在の日付や時刻を表示します。\r\n"
    "\r\n"
    " A … 日付や時刻の表示方法を含む下記の文字列。\r\n"
    "      yyyy  西暦4桁  《表示結果例》2022\r\n"
    "      yy    西暦2桁  《表示結果例》22\r\n"
    "      g     元号1文字  《表示結果例》令4\r\n"
    "      gg    元号2文字  《表示結果例》令和4\r\n"
    "      m     月     《表示結果例》5\r\n"
    "      mm    月2桁  《表示結果例》05\r\n"
    "      d     日     《表示結果例》3\r\n"
    "      dd    日2桁　《表示結果例》03\r\n"
    "      h     24時間     《表示結果例》18\r\n"
    "      hh    24時間2桁  《表示結果例》18\r\n"
    "      i     12時間     《表示結果例》6\r\n"
    "      ii    12時間2桁  《表示結果例》06\r\n"
    "      j     12時間漢字     《表示結果例》午前6\r\n"
    "      jj    12時間2桁漢字  《表示結果例》午前06\r\n"
    "      n     分     《表示結果例》8\r\n"
    "      nn    分2桁  《表示結果例》08\r\n"
    "      s     秒     《表示結果例》6\r\n"
    "      ss    秒2桁  《表示結果例》06\r\n"
    "      a     (現在時刻に応じて) am または pm\r\n"
    "      A     (現在時刻に応じて) AM または PM\r\n"
    "      e     曜日英語  《表示結果例》Tue\r\n"
    "      E     曜日英語  《表示結果例》TUE\r\n"
    "      k     曜日漢字  《表示結果例》火\r\n"
    "      z     星座漢字  《表示結果例》牡牛 (ふりがな付き)\r\n"
    "      zz    星座かな  《表示結果例》おうし\r\n"
    "      zzz   星座英語  《表示結果例》Taurus\r\n"
    "      t     干支漢字  《表示結果例》申 (ふりがな付き)\r\n"
    "      tt    干支かな  《表示結果例》さる\r\n"
    "\r\n"
    "【入力例とメインモードでの表示】\r\n"
    "《入力》{現在,z年m月d日(k) hh:nn:ss}\r\n"
    "《表示》平成28年3月9日(水) 18:20:36",
    // 23 年齢
    "年齢を表示します。\r\n"
    "\r\n"
    " A … 生年月日。\r\n"
    "      \"xxxx/yy/zz\" の形で指定。例：平成15年4月5日なら，\r\n"
    "      2003/04/05, H15/04/05, 平成15/4/5, 平15/4/5など。\r\n"
    " B … 年齢を求める日付。\r\n"
    "      ※日付以外にも，次の語句を指定できます。\r\n"
    "      \"星座\"…生年月日の星座を漢字で表示\r\n"
    "      \"せいざ\"…生年月日の星座をひらがなで表示\r\n"
    "      \"zodiac\"…生年月日の星座を英語で表示\r\n"
    "      \"干支\"…生年月日の干支(えと)を漢字で表示\r\n"
    "      \"えと\"…生年月日の干支(えと)をひらがなで表示\r\n"
    "\r\n"
    "【入力例とメインモードでの表示】\r\n"
    "《入力》{年齢,2005/3/6,2030/5/20}\r\n"
    "《表示》25\r\n"
    "\r\n"
    "《入力》{年齢,2005/3/6,{現在}}\r\n"
    "《表示》11",
    // 24 囲み記号
    "追加で登録した囲み記号です。",
    // 25 定型文
    "追加で登録した定型文(ワンクリックで\r\n"
    "入力できる文字列)です。",
    // 26 ウェブ連動
    "メインモードで語句をクリックすると，\r\n"
    "ブラウザを開いて，その語句を表示します。\r\n"
    "\r\n"
    "【入力例とメインモードでの表示】\r\n"
    "《入力》{WEB}ＡＳＥＡＮ{/WEB}\r\n"
    "《表示》ＡＳＥＡＮ\r\n"
    " ※実際には下線 \"……\" がつきます。",
};
// FuncHelpText puts the player's mark between the text of kind 13 and this one. The first part
// stops right after "《表示》" and this one starts without a line break, so a mark "★" gives
// "《表示》★593年，…" on one line.
const char* const kFuncHelpAfterMark13 =
    "593年，聖徳太子が摂政になる。\r\n"
    "\r\n"
    "【参考】\r\n"
    " ・表示の際は，直前で改行されます。\r\n"
    " ・解説マークは[環境設定]-[問題表示]ページで\r\n"
    " 　設定できます。";
// The same join for kind 14: the first part ends at "《表示》", the memorise mark follows, then this
// text.
const char* const kFuncHelpAfterMark14 =
    "聖徳太子はコックさん(593)\r\n"
    "\r\n"
    "【参考】\r\n"
    " ・表示の際は，直前で改行されます。\r\n"
    " ・暗記マークは[環境設定]-[問題表示]ページで\r\n"
    " 　設定できます。";
// Indexed by the same kind as kSpecialRows. The size is written out, so a new kind needs a larger
// number here as well as its text; an entry left without a text would be a null pointer, from
// which MakeSpecialCalcTable must not make a string.
const char* const kSpecialHelp[14] = {
    // 0 FRA
    "分数 A から，B で指定した部分を取り出します。\r\n"
    "※B=0 のときは，Aが負でもマイナス符号はつきません。\r\n"
    "\r\n"
    " A … 処理する分数。\r\n"
    " B … 処理方法。\r\n"
    "      0=Aの分母。\r\n"
    "      1=Aの分子。\r\n"
    "      2=Aを帯分数にしたときの分子。\r\n"
    "      3=Aを帯分数にしたときの整数部。\r\n"
    "\r\n"
    "【記述例】\r\n"
    "《記述》FRA(13/3,0)\r\n"
    "《CALでの計算結果》3\r\n"
    "\r\n"
    "《記述》FRA(13/3,1)\r\n"
    "《CALでの計算結果》13\r\n"
    "\r\n"
    "《記述》FRA(13/3,2)\r\n"
    "《CALでの計算結果》1",
    // 1 NUM
    "数 A を B で指定したものにします。\r\n"
    "\r\n"
    " A … 処理する数。\r\n"
    " B … 処理方法。\r\n"
    "      0=Aの絶対値。\r\n"
    "      1=Aの符号。\r\n"
    "        処理結果は，Aが正なら1，負なら-1，0なら0を返す。\r\n"
    "      2=A以下で最大の整数。\r\n"
    "      3=A以上で最小の整数。\r\n"
    "      4=Aを小数点以下で切り捨てた整数。\r\n"
    "      5=小数点以下だけの小数。\r\n"
    "\r\n"
    "【記述例】\r\n"
    "《記述》NUM(-67.8,0)\r\n"
    "《CALでの計算結果》67.8\r\n"
    "\r\n"
    "《記述》NUM(-67.8,1)\r\n"
    "《CALでの計算結果》-1",
    // 2 ROU
    "数 A を B の位で丸めます。\r\n"
    "\r\n"
    " A … 処理する数。\r\n"
    " B … 丸める位。10のB乗として指定します。\r\n"
    " C … 丸めかた。\r\n"
    "      0=四捨五入，1=切り捨て，2=切り上げ。\r\n"
    "\r\n"
    "【記述例】\r\n"
    "《記述》ROU(67.89,-2,0)\r\n"
    "《CALでの計算結果》67.9　※10の-2乗(=0.01)の位で四捨五入。\r\n"
    "\r\n"
    "《記述》ROU(567.8,2,1)\r\n"
    "《CALでの計算結果》0　※10の2乗(=100)の位で切り捨て。",
    // 3 RAN
    "A ～ B の範囲で，増分 C の乱数を生成します。\r\n"
    "\r\n"
    " A～B … 生成範囲。\r\n"
    " C … 増分。\r\n"
    "\r\n"
    "【記述例】\r\n"
    "《記述》RAN(20,100,1)\r\n"
    "《CALでの計算結果》73 など\r\n"
    "\r\n"
    "《記述》RAN(1/10,2,3/10)\r\n"
    "《CALでの計算結果》7/10 など",
    // 4 PRI
    "A ～ B の範囲で，C 番目の素数を求めます。\r\n"
    "\r\n"
    " A～B … 求める範囲。\r\n"
    " C … 何番目か。\r\n"
    "      正=最小から, 負=最大から, 0=素数の個数。\r\n"
    "\r\n"
    "【記述例】\r\n"
    "《記述》PRI(10,30,3)\r\n"
    "《CALでの計算結果》17　※10～30の範囲で小さい方から3番目の素数。\r\n"
    "\r\n"
    "《記述》PRI(10,30,30)\r\n"
    "《CALでの計算結果》29　※素数は30個もないので，結局，最大の素数。\r\n"
    "\r\n"
    "《記述》PRI(10,30,-3)\r\n"
    "《CALでの計算結果》19　※10～30の範囲で大きい方から3番目の素数。",
    // 5 MIN
    "複数個の数の中から最小値を求めます。\r\n"
    "\r\n"
    " A … コンマで区切られた複数個の数字。\r\n"
    "\r\n"
    "【記述例】\r\n"
    "《記述》MIN(5,12,10,3,8)\r\n"
    "《CALでの計算結果》3",
    // 6 MAX
    "複数個の数の中から最大値を求めます。\r\n"
    "\r\n"
    " A … コンマで区切られた複数個の数。\r\n"
    "\r\n"
    "【記述例】\r\n"
    "《記述》MAX(5,12,10,3,8)\r\n"
    "《CALでの計算結果》12",
    // 7 LCM
    "複数個の数の最小公倍数を求めます。\r\n"
    "\r\n"
    " A … コンマで区切られた複数個の数。\r\n"
    "\r\n"
    "【記述例】\r\n"
    "《記述》LCM(6,8,12)\r\n"
    "《CALでの計算結果》24",
    // 8 GCD
    "複数個の数の最大公約数を求めます。\r\n"
    "\r\n"
    " A … コンマで区切られた複数個の数。\r\n"
    "\r\n"
    "【記述例】\r\n"
    "《記述》GCD(12,18,24)\r\n"
    "《CALでの計算結果》6",
    // 9 #D
    "整数どうしのわり算の商を求めます。\r\n"
    "\r\n"
    "【記述例とメインモードでの表示】\r\n"
    "《記述》11#D2\r\n"
    "《表示》11 div 2\r\n"
    "《CALでの計算結果》5　※整数どうしのわり算の商。",
    // 10 #M
    "整数どうしの割り算の余りを求めます。\r\n"
    "\r\n"
    "【記述例とメインモードでの表示】\r\n"
    "《記述》11#M2\r\n"
    "《表示》11 mod 2\r\n"
    "《CALでの計算結果》1　※整数どうしのわり算の余り。",
    // 11 #I
    "商の整数部分を求めます。\r\n"
    "\r\n"
    "【記述例とメインモードでの表示】\r\n"
    "《記述》11#I2.8\r\n"
    "《表示》11÷2.8\r\n"
    "《CALでの計算結果》3　※商(3.928571…)の整数部分。",
    // 12 #J
    "商の小数部分を求めます。\r\n"
    "\r\n"
    "【記述例とメインモードでの表示】\r\n"
    "《記述》11#J2.8\r\n"
    "《表示》11÷2.8\r\n"
    "《CALでの計算結果》0.92857142857143　※商(3.928571…)の小数部分。",
    // 13 #K
    "商を整数部まで計算したときの余りを求めます。\r\n"
    "\r\n"
    "【記述例とメインモードでの表示】\r\n"
    "《記述》11#K2.8\r\n"
    "《表示》11÷2.8\r\n"
    "《CALでの計算結果》2.6　※11÷2.8=3 余り2.6",
};

// One row per mark kind, found by its position in kFuncRows. The special cases by number in the
// functions below (2, 3, 8, 13, 14 and the range 21 to 23) depend on that position, so inserting a
// row in the middle means changing them and the order of kFuncHelp too.
struct FuncRow {
  // Each comma announces one argument: "RND,A,B,C" has three. A format without a comma is only the
  // sample to draw, such as "[ ]" with a blank inside; the text to insert then comes from `bare`.
  const char* format;
  const char* caption;  // ends in four blanks
  // Defaults for A, B and C as shown to the user. Some are descriptions and not values, such as
  // "直前の式", and BuildFuncMark does not write them into a mark: an argument left empty stays empty
  // there.
  const char* defaults[3];
  // Several kinds share one command, for instance "tbtSpeMojiSet", so a command name does not
  // identify a kind.
  const char* command;  // the command whose hint gives the keys
  // Unlike the sample in `format` it has no blank between the brackets: "{ }" is drawn, "{}" is
  // returned.
  const char* bare;     // returned by a kind without arguments
};

// Default B of the picture is the picture width of the settings (filled in
// by MakeFuncTable).
const FuncRow kFuncRows[kFuncKinds] = {
    {"RND,A,B,C", "乱数 {RND}    ", {"", "", "1"}, "tbtRND", ""},
    {"CAL,A,B", "計算 {CAL}    ", {"直前の式", "0", ""}, "tbtCAL", ""},
    {"PIC,A,B,C", "問題画像 {PIC}    ", {"", "", "0"}, "tbtPIC", ""},
    {"SND,A,B,C", "問題音声 {SND}    ", {"", "1", "0"}, "tbtSND", ""},
    {"順不同,A", "順不同 {順不同}    ", {"以降のすべての解答[　]", "", ""}, "tbtJunfudou", ""},
    {"ヒント,A", "ヒント {ヒント}    ", {"1", "", ""}, "tbtJisuu", ""},
    {"並べ替え,A,B", "並べ替え {並べ替え}    ", {"以降のすべての解答[　]", "0", ""}, "tbtNarabe", ""},
    {"誕生日,A,B,C", "誕生日 {誕生日}    ", {"", "14", "メッセージなし。"}, "tbtSpeMojiSet", ""},
    {",A,B", "画像文字 {\"画像ファイル名\"}    ", {"", "0", ""}, "tbtSpeMojiSet", ""},
    {"{RET}", "改行 {RET}    ", {"", "", ""}, "tbtRET", "{RET}"},
    {";", "別解 ;    ", {"", "", ""}, "tbtBekkai", ";"},
    {"{必答}", "必答 {必答}    ", {"", "", ""}, "tbtHittou", "{必答}"},
    {"{タイピング}", "タイピング {タイピング}    ", {"", "", ""}, "tbtTyping", "{タイピング}"},
    {"{解説}", "解説マーク {解説マーク}    ", {"", "", ""}, "tbtSpeMojiSet", "{解説}"},
    {"{暗記}", "暗記マーク {暗記マーク}    ", {"", "", ""}, "tbtSpeMojiSet", "{暗記}"},
    {"[ ]", "解答カッコ [ ]    ", {"", "", ""}, "tbtKaitou", "[]"},
    {"_{ }", "下付文字 _{ }    ", {"", "", ""}, "tbtSitatuki", "_{}"},
    {"^{ }", "上付文字 ^{ }    ", {"", "", ""}, "tbtUetuki", "^{}"},
    {"{ }", "機能カッコ { }    ", {"", "", ""}, "tbpKakomiKinou", "{}"},
    {"( )", "計算カッコ ( )    ", {"", "", ""}, "tbpKakomiKeisan", "()"},
    {"{B} {/B}", "大文字固定 {B} {/B}    ", {"", "", ""}, "tbpKakomiBig", "{B}{/B}"},
    {"文字列,A,B", "文字列 {文字列}    ", {"", "1", ""}, "tbtSpeMojiSet", ""},
    {"現在,A", "現在 {現在}    ", {"yyyy/mm/dd", "", ""}, "tbtSpeMojiSet", ""},
    {"年齢,A,B", "年齢 {年齢}    ", {"", "現在の日付", ""}, "tbtSpeMojiSet", ""},
    {"囲み記号", "囲み記号    ", {"", "", ""}, "tbtKakomiSet", "囲み記号"},
    {"定型文", "定型文    ", {"", "", ""}, "tbtTeikeiSet", "定型文"},
    {"{WEB} {/WEB}", "ウェブ連動 {WEB} {/WEB}    ", {"", "", ""}, "tbpKakomiWeb", "{WEB}{/WEB}"},
};

// One row per special calculation, again found by position: 0 to 4 are calls with separate
// arguments, 5 to 8 take one list, 9 to 13 are operators written without parentheses.
// BuildSpecialCall relies on these ranges.
struct SpecialRow {
  const char* button;
  // The first item has to be the exact name to write, since BuildSpecialCall and BareSpecialCall
  // take it from here and not from `button`.
  const char* format;
  const char* title;
  // B is the one argument with a default in this table, and only NUM has one ("0"); an empty text
  // means there is none.
  const char* defaultB;
};

const SpecialRow kSpecialRows[kSpecialCalcKinds] = {
    {"FRA", "FRA,A,B", "分数 FRA", ""},     {"NUM", "NUM,A,B", "数 NUM", "0"},
    {"ROU", "ROU,A,B,C", "丸め ROU", ""},   {"RAN", "RAN,A,B,C", "乱数 RAN", ""},
    {"PRI", "PRI,A,B,C", "素数 PRI", ""},   {"MIN", "MIN,A", "最小値 MIN", ""},
    {"MAX", "MAX,A", "最大値 MAX", ""},     {"LCM", "LCM,A", "最小公倍数 LCM", ""},
    {"GCD", "GCD,A", "最大公約数 GCD", ""}, {"#D", "#D", "整数除算(div) #D", ""},
    {"#M", "#M", "剰余(mod) #M", ""},       {"#I", "#I", "商の整数部 #I", ""},
    {"#J", "#J", "商の小数部 #J", ""},      {"#K", "#K", "整数商の余り #K", ""},
};

// Counts the commas plus one, so "CAL,A,B" gives 3 and a text without a comma, even an empty one,
// gives 1. Callers subtract the name to get the number of arguments. Going byte by byte is fine
// with the Japanese names because no byte of a multibyte UTF-8 character equals ','.
int ItemCount(const std::string& format) {
  int n = 1;
  for (char c : format)
    if (c == ',') ++n;
  return n;
}

// The bounds check that has to come before an index into kFuncRows or kFuncHelp with a kind from
// outside.
bool ValidFuncKind(int kind) { return kind >= 0 && kind < kFuncKinds; }

}  // namespace

// Keeps the heading itself and everything after it: "乱数 【ｷｰﾎﾞｰﾄﾞ】F5" becomes "【ｷｰﾎﾞｰﾄﾞ】F5".
std::string KeyPartOfHint(const std::string& hint) {
  const std::string keys = "【ｷｰﾎﾞｰﾄﾞ】";
  const std::size_t at = hint.find(keys);
  // A hint without the heading is returned whole, and so an empty hint stays empty.
  return at == std::string::npos ? hint : hint.substr(at);
}

// The pointer is to a string literal, so it stays valid for the whole run. A kind out of range
// gives an empty text and not null.
const char* FuncKindCommand(int kind) { return ValidFuncKind(kind) ? kFuncRows[kind].command : ""; }

// These ranges have to match the rows of kFuncRows whose format contains a comma. BuildFuncMark
// and FuncSamplePieces decide by ArgCount instead, which is counted from the format, so a changed
// format needs a change here too.
bool FuncKindHasArguments(int kind) { return (kind >= 0 && kind <= 8) || (kind >= 21 && kind <= 23); }

// An empty result has two causes: a kind out of range, or a kind that takes arguments, whose row
// has an empty `bare`.
std::string FuncBareText(int kind) { return ValidFuncKind(kind) ? kFuncRows[kind].bare : std::string(); }

// The picture, the sound and the picture used as a character; in each of them argument A is the
// file name.
bool FuncKindTakesFileName(int kind) { return kind == 2 || kind == 3 || kind == 8; }

// Puts the help together at each call because kinds 13 and 14 contain the marks from the settings;
// these are arguments, so a changed mark shows only in a text made afterwards.
std::string FuncHelpText(int kind, const std::string& explanationMark, const std::string& memoriseMark) {
  if (!ValidFuncKind(kind)) return {};
  if (kind == 13) return kFuncHelp[13] + explanationMark + kFuncHelpAfterMark13;
  if (kind == 14) return kFuncHelp[14] + memoriseMark + kFuncHelpAfterMark14;
  return kFuncHelp[kind];
}

// Builds the whole list anew from the constant rows and the sources. The entries hold copies of
// the hints, marks and picture width, so a table made earlier does not follow later changes of the
// settings.
std::vector<AssistEntry> MakeFuncTable(const FuncTableSources& sources) {
  std::vector<AssistEntry> table(kFuncKinds);
  for (int k = 0; k < kFuncKinds; ++k) {
    const FuncRow& row = kFuncRows[k];
    AssistEntry& f = table[k];
    f.Format = row.format;
    // The name is the first item and does not count: ",A,B" has three items and two arguments,
    // "{RET}" has one item and none.
    f.ArgCount = ItemCount(f.Format) - 1;
    // Without a hint source the title is just the caption.
    const std::string hint = sources.commandHint ? sources.commandHint(row.command) : std::string();
    // The blanks at the end of the caption separate it from the key text appended here.
    f.Title = std::string(row.caption) + KeyPartOfHint(hint);
    for (int i = 0; i < 3; ++i) f.Defaults[i] = row.defaults[i];
    f.Help = FuncHelpText(k, sources.explanationMark, sources.memoriseMark);
  }
  // Has to come after the loop, which fills this same slot with the row's empty default for B of
  // the picture.
  table[2].Defaults[1] = std::to_string(sources.maxPictureWidth);
  return table;
}

// Splits a format into the name at index 0 and the letters of A, B and C at 1 to 3, so an
// argument's number is also its index. The name is empty for the picture character, whose format
// starts with a comma.
std::array<std::string, 4> FormatParts(const std::string& format) {
  std::array<std::string, 4> parts;
  for (int i = 0; i < 4; ++i) parts[i] = GetDelimitedItem(",", format, i);
  return parts;
}

// Makes the text of a mark from the typed arguments and keeps them, trimmed, in the entry. `entry`
// has to be the table's entry of `kind`: the name comes from the entry, the text of a kind without
// arguments from the number. ArgCount is checked only for zero, so a text in `c` is written even
// for a kind with two arguments; callers pass empty texts for those it lacks.
std::string BuildFuncMark(AssistEntry& entry, int kind, const std::string& a, const std::string& b,
                          const std::string& c) {
  // Returns before Values is touched, so a kind without arguments leaves the entry as it was.
  if (entry.ArgCount == 0) return FuncBareText(kind);
  entry.Values = {TrimBlanks(a), TrimBlanks(b), TrimBlanks(c)};
  const std::string& A = entry.Values[0];
  const std::string& B = entry.Values[1];
  const std::string& C = entry.Values[2];
  std::string s1, s2, s3;
  // The last filled argument decides how many commas are written, so empty ones before it keep
  // their place and empty ones after it vanish. With A "1" and B "9" the result is "{RND,1,9}";
  // with A "2008/3/12", B empty and C "x" it is "{誕生日,2008/3/12,,x}"; with nothing filled,
  // "{CAL}".
  if (!C.empty()) {
    s1 = s2 = s3 = ",";
  } else if (!B.empty()) {
    s1 = s2 = ",";
  } else if (!A.empty()) {
    s1 = ",";
  }
  // For an empty name the first comma s1 is left out, or the mark would start with one: "a.jpg"
  // and "25" give "{a.jpg,25}".
  const std::string name = FormatParts(entry.Format)[0];
  // The picture character has no name: its file name comes first.
  if (name.empty()) return "{" + A + s2 + B + s3 + C + "}";
  return "{" + name + s1 + A + s2 + B + s3 + C + "}";
}

// Needs no sources: the titles carry no key text and the help is fixed. The position in the list
// is the kind that BuildSpecialCall expects.
std::vector<AssistEntry> MakeSpecialCalcTable() {
  std::vector<AssistEntry> table(kSpecialCalcKinds);
  for (int k = 0; k < kSpecialCalcKinds; ++k) {
    const SpecialRow& row = kSpecialRows[k];
    AssistEntry& f = table[k];
    f.Button = row.button;
    f.Format = row.format;
    f.ArgCount = ItemCount(f.Format) - 1;
    f.Title = row.title;
    f.Help = kSpecialHelp[k];
    // Index 1 is argument B; the defaults of A and C are not set here.
    f.Defaults[1] = row.defaultB;
  }
  return table;
}

// Makes a call such as "ROU(67.89,-2,0)" and keeps the trimmed arguments in the entry. As in
// BuildFuncMark, entry and kind have to belong together: the entry gives the name, the number
// decides the shape.
std::string BuildSpecialCall(AssistEntry& entry, int kind, const std::string& a, const std::string& b,
                             const std::string& c, bool braces) {
  // MIN, MAX, LCM and GCD take any number of values, typed together with their commas in A:
  // "5,12,10,3,8" gives "MIN(5,12,10,3,8)".
  const bool list = kind >= 5 && kind <= 8;
  // For the list kinds b and c are dropped, so a text left over from another kind gets neither
  // into the call nor into Values.
  entry.Values = {TrimBlanks(a), list ? std::string() : TrimBlanks(b), list ? std::string() : TrimBlanks(c)};
  const std::string& A = entry.Values[0];
  const std::string& B = entry.Values[1];
  const std::string& C = entry.Values[2];
  std::string s1, s2;
  // One comma fewer than in BuildFuncMark, because "(" already separates the name from A. B alone
  // gives "FRA(13/3,0)"; C with an empty B keeps the gap, as in "ROU(5,,1)".
  if (!C.empty()) {
    s1 = s2 = ",";
  } else if (!B.empty()) {
    s1 = ",";
  }
  const std::string name = FormatParts(entry.Format)[0];
  std::string call;
  if (kind <= 4)
    call = name + "(" + A + s1 + B + s2 + C + ")";
  else if (list)
    call = name + "(" + A + ")";
  else
    return name;
  // The braces are put only around calls with parentheses; the operators such as "#D" have already
  // returned as the bare name, whatever `braces` says.
  return braces ? "{" + call + "}" : call;
}

// The call without its arguments, taken from the format alone; the entry's Values are neither read
// nor changed.
std::string BareSpecialCall(const AssistEntry& entry, int kind) {
  const std::string name = FormatParts(entry.Format)[0];
  return IsSpecialFunction(kind) ? name + "()" : name;
}

// Cuts the sample into pieces for DrawAssistSample, with argument `n`, counted from 1, underlined.
// Any n outside 1 to ArgCount underlines nothing. For "RND,A,B,C" and n = 2 the pieces are "{RND"
// "," "A" "," "B" "," "C" "}", with only "B" marked.
std::vector<SamplePiece> FuncSamplePieces(const AssistEntry& entry, int n) {
  const std::array<std::string, 4> parts = FormatParts(entry.Format);
  // The whole format is one piece here, since without a comma its first item is all of it, braces
  // included.
  if (entry.ArgCount == 0) return {{parts[0], false}};
  std::vector<SamplePiece> pieces{{"{" + parts[0], false}};
  // The limit of 3 keeps the index inside the four parts, whatever ArgCount says.
  for (int i = 1; i <= entry.ArgCount && i <= 3; ++i) {
    // Looks at the part before the argument: for the picture character the empty name drops the
    // first comma, which gives "{A,B}" as BuildFuncMark writes it. The comma is a piece of its own
    // so that the underline covers just the letter.
    if (!parts[i - 1].empty()) pieces.push_back({",", false});
    pieces.push_back({parts[i], i == n});
  }
  pieces.push_back({"}", false});
  return pieces;
}

// The counterpart for calculations, with `n` counted the same way: "ROU,A,B,C" becomes "ROU(" "A"
// "," "B" "," "C" ")". An operator without arguments is a single piece, never underlined.
std::vector<SamplePiece> SpecialSamplePieces(const AssistEntry& entry, int n) {
  const std::array<std::string, 4> parts = FormatParts(entry.Format);
  if (entry.ArgCount == 0) return {{parts[0], false}};
  std::vector<SamplePiece> pieces{{parts[0] + "(", false}};
  for (int i = 1; i <= entry.ArgCount && i <= 3; ++i) {
    // Before the first argument the opening parenthesis does the separating, so commas start with
    // the second.
    if (i > 1 && !parts[i - 1].empty()) pieces.push_back({",", false});
    pieces.push_back({parts[i], i == n});
  }
  pieces.push_back({")", false});
  return pieces;
}

}  // namespace pm
