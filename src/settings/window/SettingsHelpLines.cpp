// The help line of every input of the settings window, set at creation: the
// lines of the settings from their descriptions, then the lines of the other
// controls. A few lines quote the captions of other controls and are
// composed from them, so that a quoted caption always matches its control.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QString>
#include <utility>
#include <vector>

#include "players/ClassNames.h"
#include "settings/SettingDescriptions.h"
#include "settings/window/SettingsWindow.h"
#include "settings/window/SettingsWindowText.h"

namespace pm {

namespace {

// The sentence shared by every colour input.
const QString kColour = QStringLiteral(
    " 空白にすると初期化できます。 ※R値（赤），G値（緑），B値（青）を，それぞれ 00 ～ FF の2桁の16進数で順に記述したRGB値で指定します。");

using Lines = std::vector<std::pair<const char*, QString>>;

bool IsColourInput(FormControlKind kind) {
  return kind == FormControlKind::BackColour || kind == FormControlKind::TextColour ||
         kind == FormControlKind::AnswerBoxColour || kind == FormControlKind::BannerColour;
}

// A family of like lines: the same text with X taking each value in turn.
void Family(Lines& lines, std::initializer_list<const char*> names, const char* head,
            std::initializer_list<const char*> values, const char* tail) {
  auto value = values.begin();
  for (const char* name : names) lines.push_back({name, S(head) + S(*value++) + S(tail)});
}

// The lines of the controls that show no key of their own: buttons, pages,
// the reset boxes and the three radio buttons of the picture baseline (one
// description in the table). The lines of the settings are their
// descriptions' (settings/SettingDescriptions.cpp).
Lines LinesWithoutSetting() {
  Lines l;
  // " 問題表示 "
  Family(l, {"rb1_1", "rb1_2", "rb1_3"}, "画像の", {"上端", "縦中央", "下端"},
         "が文章とそろうように，画像文字を表示します。");
  // " メインキャラ "
  l.push_back(
      {"sb4",
       S("機能せりふを入力します。 ※機能せりふ … メインモードで，対応する内容に置換されて表示される文字列。")});
  // " 休み時間 "
  l.push_back(
      {"cbP",
       S("現在行われているリーグ戦を終了して，新しくリーグ戦を始めます。シーズン終了日を指定して，ここを押して下さい。 ［OK］でこのフォームを閉じると実行されます。")});
  const std::pair<const char*, const char*> resets[] = {{"アイテム雑談室", "休み時間ポイントやアイテム"},
                                                        {"ボーナスゲーム", "リーグ戦の順位表"},
                                                        {"世界一周★宝探し", "現在のデータ"},
                                                        {"みんなの成績", "トーナメント戦のゲーム対決の記録"},
                                                        {"みんなの成績", "リーグ戦のゲーム対決の記録"},
                                                        {"みんなの成績", "世界一周★宝探しの記録"}};
  const char* const resetBoxes[] = {"cbDeleteFru",    "cbDeleteLg",     "cbDeleteTre",
                                    "cbDeleteTmKako", "cbDeleteLgKako", "cbDeleteTreKako"};
  for (int i = 0; i < 6; ++i)
    l.push_back(
        {resetBoxes[i],
         S("［") + S(resets[i].first) + S("］で表示される") + S(resets[i].second) +
             S("を初期化します。全国大会とは関係ありません。 ※［OK］でこのフォームを閉じるときに実行されます。")});
  l.push_back({"edSelGame", S("リーグ戦で対決するゲームです。クリックすると，ゲームの一覧が表示されます。")});
  // " 編集モード "
  Family(
      l, {"bt6_Add", "bt6_Edit", "bb6_Up", "bb6_Down", "bt6_Del"},
      "外部ツール（ぺるもらではないアプリケーション。編集モードでのみ使用）",
      {"を追加します。", "の項目を編集します。",
       "の項目の順序を，上に移動します。 ※左の一覧のドラッグ＆ドロップでも，順序を入れかえることができます。",
       "の項目の順序を，下に移動します。 ※左の一覧のドラッグ＆ドロップでも，順序を入れかえることもできます。",
       "の項目を削除します。 ※アプリケーションそのものを削除するわけではありません。"},
      "");
  // Window-wide.
  l.push_back({"PageControl1", S("入力枠をクリックすると，右上に見本画像が表示されます。")});
  l.push_back(
      {"TabSheet2",
       S("入力枠をクリックすると，右上に見本画像が表示されます。　※全国大会に参加している場合，うすい色の項目名の設定は無視されます。（設定を変更することはできます。）")});
  for (const char* name : {"TabSheet4", "TabSheet7"})
    l.push_back(
        {name,
         S("※全国大会に参加している場合，うすい色の項目名の設定は無視されます。（設定を変更することはできます。）")});
  l.push_back(
      {"bbSelectIni",
       S("保存した環境設定ファイルを読み込んだり，現在の設定状態に名前を付けて保存します。環境設定フォームを［OK］ボタンで閉じると，環境設定ファイルの変更が確定します。")});
  l.push_back(
      {"bbLoadNowIni",
       S("もっとも最近に確定した標準の環境設定を読み込みます。 ※環境設定フォームを［OK］ボタンで閉じると，変更が確定します。")});
  l.push_back(
      {"btSansyou",
       S("現在選択されている入力枠（キャレットがある入力枠）に参照入力できます。 ※入力枠のダブルクリックでも参照入力ができます。")});
  l.push_back(
      {"spbSansyou",
       S("現在選択されている入力枠（キャレットがある入力枠）が数値を入力するものであれば，その数値をマウス入力できます。")});
  l.push_back(
      {"btOK",
       S("変更を確定して，環境設定フォームを閉じます。 ※キャンセルできない変更（メッセージが出ます）を除いて，すべての設定の変更が，この［OK］で確定します。それまでは確定しません。　【ｷｰﾎﾞｰﾄﾞ】<F4>")});
  l.push_back(
      {"btCancel",
       S("変更を破棄して，環境設定フォームを閉じます。 ※ｷｬﾝｾﾙできない変更（メッセージが出ます）を除いて，すべての設定の変更が破棄されて，環境設定フォームを開く前の状態に戻ります。　【ｷｰﾎﾞｰﾄﾞ】<Esc>")});
  return l;
}

QString CaptionOf(const SettingsWindow& form, const char* name) {
  QWidget* w = form.Control(name);
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
  return {};
}

}  // namespace

void SetSettingsHelpLines(SettingsWindow& form) {
  for (const SettingDescription& d : SettingDescriptions()) {
    if (!d.help) continue;
    QString line = S(d.help);
    if (IsColourInput(d.kind)) line += kColour;
    if (QWidget* w = form.Control(d.control)) {
      w->setToolTip(line);
      w->setStatusTip(line);
    }
  }
  for (const auto& [name, line] : LinesWithoutSetting()) {
    if (QWidget* w = form.Control(name)) {
      w->setToolTip(line);
      w->setStatusTip(line);
    }
  }
  // The lines that quote other controls' captions.
  const Lines composed = {
      {"btGakunen",
       S("組名リストを作成・編集します。 ※組名リストを作成すると，選択した学年に合わせて組が表示されます。作成しない場合，各学年とも組名が \"") +
           S(ClassDefaults[1]) + S("\"～\"") + S(ClassDefaults[9]) + S("\" になります。")},
      {"btMousikomi",
       S("ぺるもらランド（ぺるもら用のウェブサイト）に接続して，全国大会の新しい参加コードを取得します。 ※実行後，参加コード通知メールが届きますので，その内容を「") +
           CaptionOf(form, "lbSanka") + S("」に入力して下さい。")},
      {"edZenCode",
       S("全国大会に参加するための参加コードを入力します。 ※参加コード … 全国大会（ぺるもらウェブサイト）にアクセスするための認証コード。［") +
           CaptionOf(form, "btMousikomi") + S("］で取得できます。")},
      {"cb5_7", CaptionOf(form, "lb6_5") + S("を有効にします。")},
      {"cb5_8", CaptionOf(form, "lb6_6") + S("を有効にします。")},
      {"cb5_9", CaptionOf(form, "lb6_7") + S("を有効にします。")},
  };
  for (const auto& [name, line] : composed) {
    if (QWidget* w = form.Control(name)) {
      w->setToolTip(line);
      w->setStatusTip(line);
    }
  }
  // The phrase-mark items of the menu behind sb4, shown on the menu.
  const Lines phraseMarks = {
      {"pm0", S("{日付} … 現在の日付に置換されます。")},
      {"pm1", S("{曜日} … 現在の曜日に置換されます。")},
      {"pm2", S("{時刻} … 現在の時刻に置換されます。")},
      {"pm3",
       S("{プレイヤー名} … 起動時は誕生日のプレイヤーの名前に，テストをしているときはプレイヤーの名前に置換されます。")},
      {"pm4",
       S("{年齢} … 起動時は誕生日のプレイヤーの年齢に，テストをしているときはプレイヤーの年齢に置換されます。")},
      {"pm5",
       S("{正解率} … テストの正解率に置換されます。 ※テストモード以外では無効です（何も表示されません）。")},
  };
  if (form.PopupMenu1) {
    form.PopupMenu1->setToolTipsVisible(true);
    for (const auto& [name, line] : phraseMarks) {
      if (auto* item = form.PopupMenu1->findChild<QAction*>(S(name))) {
        item->setToolTip(line);
        item->setStatusTip(line);
      }
    }
  }
}

}  // namespace pm
