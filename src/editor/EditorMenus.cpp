/*
 * Builds the editor's popups and menu bar from static tables, for the test editor as well as for a
 * reference page. Each table entry becomes a QAction that passes its own name to one run callback
 * and is registered in the EditorMenuSet under that name, so commands and state are reached by
 * name. The popups have to exist before the menu bar, because the bar's menus reuse their actions
 * and open some of them as submenus. ItemShortcut reads the same tables and gives the key of an
 * item for either kind of page.
 */
#include "editor/EditorMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "editor/EditorText.h"

namespace pm {

namespace {

// Flags of an item.
enum : unsigned {
  // The values are single bits, so that an entry can combine them, as kCheckable | kChecked |
  // kRefDisabled does for mmStatusBar.
  kCheckable = 1,
  // Has an effect only together with kCheckable or kRadio, since Qt ignores the check mark of an
  // action that is not checkable.
  kChecked = 2,
  kRefDisabled = 4,     // present but disabled on a reference page
  kEditorOnly = 8,      // not on a reference page at all
  kRefNoShortcut = 16,  // no shortcut on a reference page
  // Makes the item checkable too, so it needs no kCheckable beside it. Neighbouring radio items
  // exclude each other, as Popup groups them.
  kRadio = 32,
};

// One row of a menu table. The two ref fields replace caption and shortcut on a reference page; a
// null pointer there means no replacement, while an empty shortcut means no key.
struct MenuItemDef {
  const char* name;
  const char* caption;
  const char* shortcut;  // the toolkit's portable text
  unsigned flags = 0;
  const char* refCaption = nullptr;
  const char* refShortcut = nullptr;
};

// A separator in a table.
constexpr MenuItemDef kSep{"-", "", ""};

// On a reference page most of these entries are greyed out and lose their keys. mmClose stays
// usable and only changes its caption, and mmRefer swaps Ctrl+L for Ctrl+Q.
const MenuItemDef kFileMenu[] = {
    {"mmNew", "新規作成 (&N)", "Ctrl+N", kRefDisabled},
    {"mmOpen", "開く (&O)", "Ctrl+O", kRefDisabled},
    {"mmReOpen", "開き直す (&R)", "", kRefDisabled},
    {"mmSave", "上書き保存 (&S)", "Ctrl+S", kRefDisabled},
    {"mmSaveAs", "名前を付けて保存 (&A)", "Ctrl+Shift+S", kRefDisabled},
    kSep,
    {"mmTukuOpen", "作りかけテストを開く (&K)", "Ctrl+K", kRefDisabled},
    {"mmReTukuOpen", "開き直す (&E)", "", kRefDisabled},
    {"mmTukuSave", "作りかけテストとして保存 (&G)", "Ctrl+Shift+K", kRefDisabled},
    kSep,
    {"mmRefer", "ちょい置きとして開く (&L)", "Ctrl+L", kRefDisabled, nullptr, "Ctrl+Q"},
    {"mmReRefer", "開き直す (&B)", "", kRefDisabled},
    {"mmReferSave", "ちょい置きを保存する(&H)", "Ctrl+Shift+L", kRefNoShortcut},
    kSep,
    {"mmIni", "環境設定 (&I)", "F2", kRefDisabled},
    {"mmFolderSeiri", "素材ファイルの整理 (&M)", "F9", kRefDisabled},
    kSep,
    {"mmClose", "編集モードの終了(&X)", "F4", 0, "このページを閉じる(&X)"},
};

// Finding, jumping and replacing keep their keys on a reference page; the conversion and mark
// deletion commands are disabled there.
const MenuItemDef kSearchMenu[] = {
    {"mmFind", "検索 (&F)", "Ctrl+F"},
    {"mmFindPrev", "上へ検索 (&U)", "F5"},
    {"mmFindNext", "下へ検索 (&D)", "F6"},
    kSep,
    {"mmJumpNum", "問題番号へ移動 (&J)", "Ctrl+J"},
    {"mmJumpFirst", "先頭問題へ移動 (&P)", "F7"},
    {"mmJumpLast", "最終問題へ移動 (&N)", "F8"},
    kSep,
    {"mmReplace", "置換 (&R)", "Ctrl+R"},
    kSep,
    {"mmRepZenToHan", "全角→半角変換 (&H)", "Ctrl+H", kRefDisabled},
    {"mmRepHanToZen", "半角→全角変換 (&Z)", "Ctrl+Shift+H", kRefDisabled},
    {"mmRepHanZenSettei", "全角・半角変換の設定 (&T)", "", kRefDisabled},
    kSep,
    {"mmFuncDelete", "機能文字を削除 (&X)", "Alt+Del", kRefDisabled},
    {"mmSetFuncDelete", "機能文字削除の設定 (&Y)", "", kRefDisabled},
    kSep,
    {"mmTestFind", "他のテストを検索 (&G)", "Ctrl+Shift+F", kRefDisabled},
    {"mmWebKensaku", "ウェブ検索 (&E)", ""},
};

// The page-moving items and mmCheckSet are left out of a reference page altogether. The separators
// around them remain in the menu, where Qt by default draws neighbouring ones as one.
const MenuItemDef kViewMenu[] = {
    {"mmNumbering", "問題番号 (&N)", "", kCheckable | kChecked},
    {"mmOrikaesi", "右端で折り返す (&W)", "", kCheckable | kChecked},
    {"mmFont", "フォント (&F)", ""},
    {"mmStatusBar", "ステータスバー (&S)", "", kCheckable | kChecked | kRefDisabled},
    kSep,
    {"miToLeft", "ページを左へ移動 (&L)", "", kEditorOnly},
    {"miToRight", "ページを右へ移動 (&R)", "", kEditorOnly},
    {"miClose", "ページを閉じる (&X)", "", kEditorOnly},
    kSep,
    {"mmPara", "テストプロパティの設定 (&P)", "F10", kRefDisabled},
    kSep,
    {"mmCheckSet", "機能文字の設定 (&Q)", "", kEditorOnly},
};

const MenuItemDef kHelpMenu[] = {
    {"Help1", "目次 (&C)", "F1"},
    {"Web1", "ぺるもらランド （&I)", "Ctrl+I"},
    kSep,
    {"About1", "バージョン情報 (&V)", "Shift+F4"},
};

// pmDelete, Home1, End1, Enter1 and BS1 name their key in the caption only. Their shortcut is
// empty, so no key is registered for them.
const MenuItemDef kEditPopup[] = {
    {"pmUndo", "元に戻す (&Z)", "Ctrl+Z"},
    {"pmRedo", "先に戻す (&Y)", "Ctrl+Shift+Z"},
    kSep,
    {"pmCut", "切り取り (&X)", "Ctrl+X"},
    {"pmCopy", "コピー (&C)", "Ctrl+C"},
    {"pmPaste", "貼り付け (&V)", "Ctrl+V"},
    {"pmCalcPaste", "計算貼り付け (&W)", "Ctrl+W"},
    {"pmDelete", "削除 Del (&D)", ""},
    kSep,
    {"pmSelectAll", "すべて選択 (&A)", "Ctrl+A"},
    kSep,
    {"Home1", "行頭 Home", ""},
    {"End1", "行末 End", ""},
    {"Enter1", "改行 Enter", ""},
    {"BS1", "ﾊﾞｯｸｽﾍﾟｰｽ BS", ""},
};

// FillFuncMenu addresses entries of this table by position, separators included: 2, 4, 11, 12 and
// 14. Those five items get their submenus in BuildEditorMenus.
const MenuItemDef kFuncPopup[] = {
    {"pmKaitou", "解答 (&A)", "Alt+A"},
    {"pmBekkai", "別解 (&B)", "Alt+B"},
    {"pmCheckSub", "表示・設定 (&Q)", ""},
    kSep,
    {"pmTeikei", "定型文 (&T)", "Alt+T"},
    {"pmCAL", "計算 (&C)", "Alt+C"},
    {"pmRND", "乱数 (&D)", "Alt+D"},
    {"pmPIC", "問題画像 (&G)", "Alt+G"},
    {"pmSND", "問題音声 (&O)", "Alt+O"},
    {"pmRET", "改行 (&R)", "Alt+R"},
    kSep,
    {"pmFuri", "ふりがな (&F)", "Alt+F"},
    {"pmSpeMoji", "特殊文字 (&M)", "Alt+M"},
    kSep,
    {"pmKakomi", "囲み記号 (&K)", "Alt+K"},
    {"pmUetuki", "上付文字 (&U)", "Alt+U"},
    {"pmSitatuki", "下付文字 (&S)", "Alt+S"},
    kSep,
    {"pmHittou", "必答 (&I)", "Alt+I"},
    {"pmJunfudou", "順不同 (&J)", "Alt+J"},
    {"pmJisuu", "ヒント (&H)", "Alt+H"},
    {"pmNarabe", "並べ替え (&N)", "Alt+N"},
    {"pmTyping", "タイピング (&P)", "Alt+P"},
    kSep,
    {"tbpReAssist", "入力アシストで再設定 (&E)", "Alt+Return"},
};

// The table holds two separate radio groups, the two highlight items and the three assist items,
// because the checkable items between them end the first run. StoreOptions reads several of these
// items by name to form the player's option bits.
const MenuItemDef kCheckPopup[] = {
    // Hidden when the arrow button pops the menu up (the button itself
    // switches the highlight there).
    {"mmCheck", "機能文字を強調表示する       F11", "", kRadio},
    {"mmDontCheck", "機能文字を強調表示しない     F11", "", kRadio},
    {"tbpCheckKaitou", "強調表示 - 解答カッコ", "", kCheckable | kChecked},
    {"tbpCheckKinou", "強調表示 - 機能文字", "", kCheckable | kChecked},
    {"tbpCheckFusei", "強調表示 - 誤使用", "", kCheckable | kChecked},
    kSep,
    {"tbpAssistNoUse", "入力アシスト - 表示しない", "", kRadio},
    {"tbpAssistAlways", "入力アシスト - いつも表示する", "", kRadio},
    {"tbpAssistParaOnly", "入力アシスト - 引数指定のみ表示する", "", kRadio},
    kSep,
    {"tbpKigouHankaku", "解答カッコ - 指定全角文字を半角にする", "", kCheckable},
    {"tbpKigouBunkatu", "解答カッコ - 指定記号の位置で分割する", "", kCheckable},
    {"tbpCaretIn", "囲み系 - キャレット・イン", "", kCheckable},
    kSep,
    {"tbpCheckSetting", "機能文字の設定 (&S)", ""},
};

// The separator and the settings item must stay last: CopyMenuTreeForMode cuts two entries off the
// end when the test may not be edited.
const MenuItemDef kFixedPhrasePopup[] = {
    kSep,
    {"tbpTeikeiSettei", "定型文の設定(&T)", ""},
};

// Only the first two entries exclude each other; the two checkable ones after them switch
// independently.
const MenuItemDef kFuriganaPopup[] = {
    {"pmFuriHira", "ひらがな (&V)", "Alt+V", kRadio},
    {"pmFuriKata", "カタカナ (&W)", "Alt+W", kRadio},
    {"pmFuriAutoAdd", "ふりがなアシストで入力した語句は，ふりがなファイルに登録する", "", kCheckable},
    {"pmFuriAddClear", "ふりがなファイルに登録した語句は，本文ふりがなを空白にする", "", kCheckable},
    kSep,
    {"pmFuriAdd", "選択範囲をふりがなファイルに登録する (&F)", ""},
    {"pmFuriFileOpen", "ふりがなファイルを表示(&T)", ""},
};

// All seven form one radio group, as no separator interrupts them.
const MenuItemDef kSpecialCharPopup[] = {
    {"tbpKaisetu", "解説マーク", "", kRadio}, {"tbpAnki", "暗記マーク", "", kRadio},
    {"tbpMojiPic", "画像文字", "", kRadio},   {"tbpMojiretu", "文字列", "", kRadio},
    {"tbpGenzai", "現在", "", kRadio},        {"tbpNenrei", "年齢", "", kRadio},
    {"tbpBirth", "誕生日", "", kRadio},
};

// The separator ends the radio group, so the settings item stays a plain command.
const MenuItemDef kEnclosurePopup[] = {
    {"tbpKakomiKinou", "{...} 機能カッコ (&X)", "Alt+X", kRadio},
    {"tbpKakomiKeisan", "(...) 計算カッコ (&Y)", "Alt+Y", kRadio},
    {"tbpKakomiBig", "{B}...{/B} 大文字固定 (&Z)", "Alt+Z", kRadio},
    {"tbpKakomiWeb", "{WEB}...{/WEB} ウェブ連動 (&E)", "Alt+E", kRadio},
    kSep,
    {"tbpKakomiSettei", "囲み記号の設定 (&T)", ""},
};

const MenuItemDef kPageMenu[] = {
    {"miNumbering", "問題番号 (&N)", "", kCheckable},
    {"miOrikaesi", "右端で折り返す (&W)", "", kCheckable},
    {"miFont", "フォント (&F)", ""},
    {"pmToLeft", "ページを左へ移動 (&L)", ""},
    {"pmToRight", "ページを右へ移動 (&R)", ""},
    {"pmClose", "ページを閉じる (&X)", "Ctrl+M"},
};

// Holds references to the caller's set and callback, so it may live only as long as the
// BuildEditorMenus call that creates it.
struct Builder {
  QWidget* owner;
  bool refPage;
  EditorMenuSet& set;
  const std::function<void(const QString&)>& run;

  // Gives null for a separator and for an entry that the page does not have, so a caller that uses
  // the result must check it.
  QAction* Item(QMenu* menu, const MenuItemDef& def, QActionGroup* group = nullptr) {
    if (QString::fromUtf8(def.name) == QStringLiteral("-")) {
      menu->addSeparator();
      return nullptr;
    }
    if (refPage && (def.flags & kEditorOnly)) return nullptr;
    const QString name = QString::fromUtf8(def.name);
    auto* a = new QAction(QString::fromUtf8(refPage && def.refCaption ? def.refCaption : def.caption), owner);
    a->setObjectName(name);
    // The key comes from ItemShortcut and not from the entry's own shortcut field. An entry
    // outside the tables listed there shows no key unless it is added there by hand.
    const QKeySequence key = ItemShortcut(name, refPage);
    if (!key.isEmpty()) {
      a->setShortcut(key);
      // Shown in the menu, served by the form's key filter.
      a->setShortcutContext(Qt::WidgetShortcut);
    }
    // This must come before the check mark is set, which an action that is not yet checkable would
    // ignore.
    if (def.flags & (kCheckable | kRadio)) a->setCheckable(true);
    if (def.flags & kChecked) a->setChecked(true);
    if (group && (def.flags & kRadio)) group->addAction(a);
    if (refPage && (def.flags & kRefDisabled)) a->setEnabled(false);
    // The callback is copied into the connection, because the builder and its reference are gone
    // by the time a user chooses the item.
    QObject::connect(a, &QAction::triggered, owner, [run = run, name] { run(name); });
    menu->addAction(a);
    set.actions.insert(name, a);
    return a;
  }

  template <std::size_t N>
  QMenu* Popup(const QString& name, const QString& title, const MenuItemDef (&items)[N]) {
    auto* menu = new QMenu(title, owner);
    menu->setObjectName(name);
    // Each run of radio items is a group of its own.
    QActionGroup* group = nullptr;
    // A radio item opens a group if none is open, and any other entry, a separator included,
    // closes it. In kCheckPopup this gives one group of two and one of three.
    for (const MenuItemDef& def : items) {
      if (!(def.flags & kRadio)) {
        group = nullptr;
      } else if (!group) {
        group = new QActionGroup(menu);
        // At most one item of the group is checked, and the checked one can be switched off again,
        // so a group with nothing checked is a valid state.
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
      }
      Item(menu, def, group);
    }
    set.menus.insert(name, menu);
    return menu;
  }

  // A submenu item whose menu is another popup.
  void Sub(QMenu* into, const QString& name, const QString& caption, QMenu* sub) {
    // addMenu returns the submenu's own action, of which there is one per menu. Caption and name
    // set here therefore show wherever else that submenu is placed.
    QAction* a = into->addMenu(sub);
    a->setText(caption);
    a->setObjectName(name);
    set.actions.insert(name, a);
  }

  QMenu* Bookmarks(const QString& name, const QString& title, const char* prefix, bool withReturn,
                   const char* returnCaption) {
    auto* menu = new QMenu(title, owner);
    menu->setObjectName(name);
    // The slots run from 1 to 3, with 0 in front when there is a return position. The prefix
    // smSioriJ with a return gives smSioriJ0 to smSioriJ3; smSioriS without one starts at
    // smSioriS1.
    for (int n = withReturn ? 0 : 1; n <= 3; ++n) {
      const QString item = QString::fromUtf8(prefix) + QString::number(n);
      const QString caption = n == 0 ? QString::fromUtf8(returnCaption) : QStringLiteral("しおり &%1").arg(n);
      auto* a = new QAction(caption, owner);
      a->setObjectName(item);
      a->setData(n);
      // Only the items that set a bookmark can carry a check mark; those that jump or delete are
      // plain commands.
      if (QString::fromUtf8(prefix) == QStringLiteral("smSioriS")) a->setCheckable(true);
      QObject::connect(a, &QAction::triggered, owner, [run = run, item] { run(item); });
      menu->addAction(a);
      set.actions.insert(item, a);
    }
    set.menus.insert(name, menu);
    return menu;
  }
};

}  // namespace

QKeySequence ItemShortcut(const QString& name, bool refPage) {
  // Built once at the first call and then shared by both kinds of page, which is why each name
  // holds a pair of keys.
  static const auto table = [] {
    QHash<QString, std::pair<QString, QString>> t;  // name -> (editor, reference page)
    auto add = [&](const auto& items) {
      for (const MenuItemDef& s : items) {
        if (QString::fromUtf8(s.name) == QStringLiteral("-")) continue;
        // The order of these three steps decides. A disabled entry first loses its key, a
        // refShortcut then gives it another, and an editor-only entry ends without one in any
        // case. So mmNew has none on a reference page, while mmRefer has Ctrl+Q.
        QString ref = (s.flags & (kRefDisabled | kRefNoShortcut)) ? QString() : QString::fromUtf8(s.shortcut);
        if (s.refShortcut) ref = QString::fromUtf8(s.refShortcut);
        if (s.flags & kEditorOnly) ref.clear();
        t.insert(QString::fromUtf8(s.name), {QString::fromUtf8(s.shortcut), ref});
      }
    };
    add(kFileMenu);
    add(kSearchMenu);
    add(kViewMenu);
    add(kHelpMenu);
    add(kEditPopup);
    add(kFuncPopup);
    add(kCheckPopup);
    add(kFuriganaPopup);
    add(kEnclosurePopup);
    add(kPageMenu);
    // This item is created directly in BuildEditorMenus and stands in no table, so its key has to
    // be entered here. It is the same on both pages.
    t.insert(QStringLiteral("pmSozaiOpen"), {QStringLiteral("Ctrl+Return"), QStringLiteral("Ctrl+Return")});
    return t;
  }();
  const auto it = table.find(name);
  // An unknown name gives an empty sequence, which Item takes as no shortcut. The fixed phrase and
  // special character tables are not listed above, as their entries have no keys.
  if (it == table.end()) return {};
  return QKeySequence::fromString(refPage ? it->second : it->first, QKeySequence::PortableText);
}

void BuildEditorMenus(QWidget* owner, QMenuBar* bar, bool refPage, EditorMenuSet& set,
                      const std::function<void(const QString&)>& run) {
  Builder b{owner, refPage, set, run};

  // The popups first: the menu bar's menus hold them.
  QMenu* checkPopup = b.Popup(QStringLiteral("tbpCheck"), QStringLiteral("表示・設定 (&Q)"), kCheckPopup);
  QMenu* fixedPhrasePopup =
      b.Popup(QStringLiteral("tbpTeikei"), QStringLiteral("定型文 (&T)"), kFixedPhrasePopup);
  QMenu* furiganaPopup = b.Popup(QStringLiteral("tbpFuri"), QStringLiteral("ふりがな (&F)"), kFuriganaPopup);
  QMenu* specialCharPopup =
      b.Popup(QStringLiteral("tbpSpeMoji"), QStringLiteral("特殊文字 (&M)"), kSpecialCharPopup);
  QMenu* enclosurePopup =
      b.Popup(QStringLiteral("tbpKakomi"), QStringLiteral("囲み記号 (&K)"), kEnclosurePopup);
  QMenu* funcPopup = b.Popup(QStringLiteral("tbpFunc"), QStringLiteral("機能文字 (&M)"), kFuncPopup);
  // The items with a menu of variants open it as their submenu.
  for (const auto& [item, popup] :
       {std::pair{"pmCheckSub", checkPopup}, std::pair{"pmTeikei", fixedPhrasePopup},
        std::pair{"pmFuri", furiganaPopup}, std::pair{"pmSpeMoji", specialCharPopup},
        std::pair{"pmKakomi", enclosurePopup}})
    if (QAction* a = set.actions.value(QString::fromUtf8(item))) a->setMenu(popup);
  // Shown with their shortcut text after a tab, served by the Alt dispatcher.
  for (QAction* a : funcPopup->actions())
    if (!a->shortcut().isEmpty()) a->setText(a->text() + QLatin1Char('\t') + ShortCutText(a->shortcut()));
  // Runs after the shortcut texts were appended, since this suffix has to follow the key. In the
  // other order it would end up in front of the tab.
  for (const char* name : {"pmTeikei", "pmFuri", "pmSpeMoji", "pmKakomi"})
    if (QAction* a = set.actions.value(QString::fromUtf8(name)))
      a->setText(a->text() + QStringLiteral("/Shift+"));

  // Created empty and registered by name; BuildToolsMenu puts the tools in later.
  QMenu* tbpTools = new QMenu(QStringLiteral("外部ツール"), owner);
  tbpTools->setObjectName(QStringLiteral("tbpTools"));
  set.menus.insert(QStringLiteral("tbpTools"), tbpTools);
  // The three popups for the re-open lists also start empty. They must be registered before the
  // file menu is built, which looks them up by name.
  for (const char* name : {"tbpReOpen", "tbpReTukuOpen", "tbpReRefer"}) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(QString::fromUtf8(name));
    set.menus.insert(QString::fromUtf8(name), menu);
  }

  QMenu* tbpEdit = b.Popup(QStringLiteral("tbpEdit"), QStringLiteral("編集(&E)"), kEditPopup);
  tbpEdit->addSeparator();
  b.Item(tbpEdit, {"pmSozaiOpen", "素材ファイル表示 (&E)", "Ctrl+Return", 0, "素材ファイル確認 (&E)"});
  tbpEdit->addSeparator();  // the 15th to 17th items are left out of the main menu's copy
  b.Sub(tbpEdit, QStringLiteral("pmFunc"), QStringLiteral("機能文字 (&M)"), funcPopup);
  b.Item(tbpEdit, {"pmDelFunc", "機能文字を削除 (&N)", "", 0, "機能文字を消去 (&N)"});
  tbpEdit->addSeparator();
  // Without a return slot the numbering starts at 1, so the empty return caption is not used.
  QMenu* setMenu = b.Bookmarks(QStringLiteral("mmSetSioriMenu"), QStringLiteral("しおりを設定 (&S)"),
                               "smSioriS", false, "");
  QMenu* jumpMenu = b.Bookmarks(QStringLiteral("mmJumpSioriMenu"), QStringLiteral("しおりに移動 (&T)"),
                                "smSioriJ", true, "移動前に戻る(&0)");
  QMenu* delMenu = b.Bookmarks(QStringLiteral("mmDelSioriMenu"), QStringLiteral("しおりを消去 (&U)"),
                               "smSioriD", true, "移動前 (&0)");
  b.Sub(tbpEdit, QStringLiteral("mmSetSiori"), QStringLiteral("しおりを設定 (&S)"), setMenu);
  b.Sub(tbpEdit, QStringLiteral("mmJumpSiori"), QStringLiteral("しおりに移動 (&T)"), jumpMenu);
  b.Sub(tbpEdit, QStringLiteral("mmDelSiori"), QStringLiteral("しおりを消去 (&U)"), delMenu);
  // The gutter's popup: the jump and delete items of the same slots.
  auto* bookmarkMenu = new QMenu(owner);
  bookmarkMenu->setObjectName(QStringLiteral("pmSiori2"));
  // The same two menu objects already hang in the edit popup, so a change to a bookmark item shows
  // in both places.
  bookmarkMenu->addMenu(jumpMenu);
  bookmarkMenu->addMenu(delMenu);
  set.menus.insert(QStringLiteral("pmSiori2"), bookmarkMenu);

  // The page popup with its moving and closing commands exists in the editor only, so on a
  // reference page the set has no pmEdit menu.
  if (!refPage) {
    QMenu* pmEdit = b.Popup(QStringLiteral("pmEdit"), QString(), kPageMenu);
    Q_UNUSED(pmEdit);
  }

  // The menu bar.
  auto top = [&](const char* name, const char* title) {
    QMenu* m = bar->addMenu(QString::fromUtf8(title));
    m->setObjectName(QString::fromUtf8(name));
    set.menus.insert(QString::fromUtf8(name), m);
    return m;
  };
  QMenu* file = top("mmFile", "ファイル(&F)");
  for (const MenuItemDef& s : kFileMenu) b.Item(file, s);
  // The re-open items first open the popups themselves. mmFileClick later puts a menu of copies in
  // place of a history popup it finds there.
  for (const auto& [item, popup] :
       {std::pair{"mmReOpen", "tbpReOpen"}, std::pair{"mmReTukuOpen", "tbpReTukuOpen"},
        std::pair{"mmReRefer", "tbpReRefer"}})
    if (QAction* a = set.actions.value(QString::fromUtf8(item)))
      a->setMenu(set.menus.value(QString::fromUtf8(popup)));
  QMenu* edit = top("mmEdit", "編集(&E)");
  {
    // The popup's items without the separator before the mark submenu, the
    // submenu and the mark deletion.
    const QList<QAction*> items = tbpEdit->actions();
    for (int i = 0; i < items.size(); ++i)
      if (i < 14 || i > 16) edit->addAction(items[i]);
  }
  QMenu* search = top("mmSearch", "検索(&S)");
  for (const MenuItemDef& s : kSearchMenu) b.Item(search, s);
  QMenu* view = top("Show1", "表示(&V)");
  auto* checkGroup = new QActionGroup(view);
  for (const MenuItemDef& s : kViewMenu) b.Item(view, s, checkGroup);
  QMenu* func = top("mmFunc", "機能文字(&M)");
  // The menu shows the popup's own actions, so check marks, captions and enabled states agree
  // without copying. Their parent is the owner and not this menu, so replacing its entries through
  // CopyMenuTree detaches them without deleting them.
  func->addActions(funcPopup->actions());
  QMenu* tools = top("mmTools", "外部ツール(&T)");
  tools->addActions(tbpTools->actions());
  QMenu* help = top("mmHelp", "ヘルプ(&H)");
  // The help entries carry no reference flags, so they and their keys are the same on both kinds
  // of page. LoadBrowserMenuIcon asks for Web1 by name to give it its picture.
  for (const MenuItemDef& s : kHelpMenu) b.Item(help, s);
}

}  // namespace pm
