/*
 * Counts the materials a test text refers to and lists them by kind, with found and missing files
 * marked. The constructor builds the widgets at fixed positions, and FormShow then fills the
 * labels and packs each kind into one comma text in InfoTexts. ShowList unpacks one of those texts
 * into the list and remembers its folder in ListFolder, which btOpenClick needs to turn the
 * selected row back into a path. Furigana, pictures and sounds are numbered 0, 1 and 2 throughout,
 * so the button handlers, InfoTexts and the caption tables must keep the same order.
 */
#include "materials/MaterialInfoWindow.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "editor/RecentFiles.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/FileLocks.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/TestTextFindings.h"
#include "foundation/text/Fields.h"
#include "foundation/text/QtText.h"
#include "markup/ResolvePath.h"
#include "materials/MaterialNames.h"
#include "materials/TestMaterialCount.h"
#include "testrun/FileTime.h"
#include "testrun/RunPictures.h"

namespace pm {

namespace {

// Labels are placed by hand without a layout, so whoever changes a text or font later has to call
// adjustSize again or the text is cut off.
QLabel* Label(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  l->move(x, y);
  l->adjustSize();
  return l;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QRect& r) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  // Push buttons in a QDialog are auto-default, so Enter pressed in the list would otherwise click
  // one of them.
  b->setAutoDefault(false);
  b->setGeometry(r);
  return b;
}

constexpr const char* kPrefix = "テストの参照 ～ ";

}  // namespace

MaterialInfoWindow::MaterialInfoWindow(DataPaths paths, QWidget* parent)
    : QDialog(parent), paths_(std::move(paths)) {
  setObjectName(QStringLiteral("FormShowSozaiInfo"));
  setWindowTitle(QStringLiteral("テスト素材確認"));
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  setFixedSize(564, 295);

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnInfo"));
  panel->setGeometry(6, 6, 270, 240);
  panel->setAutoFillBackground(true);
  auto* heading = Label(panel, "lbTestInfo", QStringLiteral("●テスト情報"), 8, 8);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  // Bold text is wider than the text the label was first sized for. The same font is used again
  // for detailsCaption.
  heading->adjustSize();
  testNameLabel = Label(panel, "lbFN2", QStringLiteral("テスト名  ---"), 16, 32);
  createdLabel = Label(panel, "lbCreate", QStringLiteral("作成日時  ---"), 16, 52);
  writtenLabel = Label(panel, "lbLastWrite", QStringLiteral("更新日時  ---"), 16, 72);
  questionCountLabel = Label(panel, "lbMon", QStringLiteral("問題数  0"), 16, 96);
  charCountLabel = Label(panel, "lbMoji", QStringLiteral("総文字数  0"), 16, 116);
  furiganaLabel = Label(panel, "lbFuri", QStringLiteral("ふりがなファイル  "), 16, 148);
  picturesLabel = Label(panel, "lbPic", QStringLiteral("画像ファイル  "), 16, 178);
  soundsLabel = Label(panel, "lbSnd", QStringLiteral("音声ファイル  "), 16, 208);
  furiganaButton = Button(panel, "btFuri", QStringLiteral("確認"), QRect(200, 144, 48, 24));
  picturesButton = Button(panel, "btPic", QStringLiteral("確認"), QRect(200, 174, 48, 24));
  soundsButton = Button(panel, "btSnd", QStringLiteral("確認"), QRect(200, 204, 48, 24));
  // The buttons stay hidden until FormShow finds at least one entry of their kind.
  for (QPushButton* b : {furiganaButton, picturesButton, soundsButton}) b->hide();

  detailsCaption = Label(this, "lbShowInfo2", QStringLiteral("ファイル詳細"), 290, 12);
  detailsCaption->setFont(bold);
  detailsCaption->adjustSize();
  detailsLabel = Label(this, "lbShowInfo", {}, 290, 32);
  // Gets a fixed width because ShowList sets the folder text later without resizing the label.
  detailsLabel->resize(264, 16);
  entryList = new QListWidget(this);
  entryList->setObjectName(QStringLiteral("mflbK2"));
  entryList->setGeometry(290, 52, 266, 194);
  entryList->setSelectionMode(QAbstractItemView::SingleSelection);
  QPalette pal = entryList->palette();
  pal.setColor(QPalette::Base, QColor(255, 255, 200));  // $C8FFFF
  entryList->setPalette(pal);
  btOpen = Button(this, "btOpen", QStringLiteral("ファイルを表示"), QRect(290, 256, 130, 30));
  btCancel = Button(this, "btCancel", QStringLiteral("閉じる"), QRect(430, 256, 126, 30));

  const QString listHint = QStringLiteral(
      "テストに記述されている素材ファイルの一覧です。◇OK◇は存在するファイル，◆NG◆は見つからないファイルです。");
  entryList->setToolTip(listHint);
  panel->setToolTip(QStringLiteral(
      "編集中のテストの情報です。［確認］ﾎﾞﾀﾝをクリックすると，記述されている素材ファイルの一覧を右に表示します。"));
  btOpen->setToolTip(QStringLiteral(
      "ファイル一覧で選択したファイルを表示します。表示できるファイルは，*.bmp，*.jpg，*.wav，*.mp3，*.fri（ふりがなファイル）です。"));
  connect(furiganaButton, &QPushButton::clicked, this, [this] { ShowList(0); });
  connect(picturesButton, &QPushButton::clicked, this, [this] { ShowList(1); });
  connect(soundsButton, &QPushButton::clicked, this, [this] { ShowList(2); });
  connect(btOpen, &QPushButton::clicked, this, [this] { btOpenClick(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { reject(); });
  // OpenWithViewerTool receives this context, so code that replaces Viewers as a whole must supply
  // the materials folder again.
  Viewers.materialsFolder = paths_.MaterialsFolder;
}

// Can be called again for another source: it first empties InfoTexts, so a kind without entries
// keeps an empty text, which ShowList ignores.
void MaterialInfoWindow::FormShow(const MaterialCheckSource& source) {
  for (std::string& t : InfoTexts) t.clear();
  charCountLabel->setText(QStringLiteral("総文字数  %1").arg(PlainTextLength(source.pageText)));
  questionCountLabel->setText(QStringLiteral("問題数  %1").arg(CountQuestionLines(source.pageText)));

  TestMaterialCounts counts;
  MaterialNameTexts names;
  std::set<std::string> counted;
  // The furigana file comes from the dialog's field, not from the page text, and counts as one
  // file, found or missing. It is entered before the marks are scanned into the same counts and
  // names.
  if (!source.furiganaName.empty()) {
    const std::string path = ResolvePath(paths_.FuriganaFolder, source.furiganaName);
    const bool there = QFileInfo(Q(path)).isFile();
    (there ? counts.furiganaOK : counts.furiganaNG) = 1;
    names[0] = QuotedEntry((there ? kMaterialFound : kMaterialMissing) + FileNamePart(path));
  }
  ScanMaterialMarks(source.pageText, source.testVersion, paths_, counts, names, counted);

  // A new test, or one whose file is no longer there, shows dashes; the counts above come from the
  // page text and do not depend on the file.
  if (!source.testFile.empty() && QFileInfo(Q(source.testFile)).isFile()) {
    std::string created, written;
    FormatFileTime(source.testFile, FileTimeKind::Creation, created, true);
    FormatFileTime(source.testFile, FileTimeKind::LastWrite, written, true);
    // Drops just the last suffix: "a.b.txt" is shown as "a.b".
    testNameLabel->setText(QStringLiteral("テスト名  ") + QFileInfo(Q(source.testFile)).completeBaseName());
    createdLabel->setText(QStringLiteral("作成日時  ") + Q(created));
    writtenLabel->setText(QStringLiteral("更新日時  ") + Q(written));
  } else {
    testNameLabel->setText(QStringLiteral("テスト名  ---"));
    createdLabel->setText(QStringLiteral("作成日時  ---"));
    writtenLabel->setText(QStringLiteral("更新日時  ---"));
  }
  // The counts are copied into the table, so it has to be built after the scan. Row i belongs to
  // InfoTexts[i].
  struct Kind {
    QLabel* label;
    QPushButton* button;
    const char* caption;
    int ok, ng;
    std::string folder;
  } kinds[] = {
      {furiganaLabel, furiganaButton, "ふりがなファイル  OK=%1 (NG=%2)", counts.furiganaOK, counts.furiganaNG,
       paths_.FuriganaFolder},
      {picturesLabel, picturesButton, "画像ファイル  OK=%1 (NG=%2)", counts.picturesOK, counts.picturesNG,
       paths_.MaterialsFolder + "/画像"},
      {soundsLabel, soundsButton, "音声ファイル  OK=%1 (NG=%2)", counts.soundsOK, counts.soundsNG,
       paths_.MaterialsFolder + "/音声"},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const Kind& k = kinds[i];
    // With 3 files found and 1 missing the caption ends in "OK=3 (NG=1)".
    k.label->setText(QString::fromUtf8(k.caption).arg(k.ok).arg(k.ng));
    k.label->adjustSize();
    if (k.ok + k.ng == 0) {
      k.button->hide();
      continue;
    }
    // Field 0 is the caption, field 1 the folder, and the entries start at field 2; ShowList
    // relies on this layout. The label must already hold its new text, since the caption is read
    // back from it.
    InfoTexts[i] = QuotedEntry(k.label->text().toStdString()) + "," +
                   ShownPath(ProgramRelativePath(paths_, k.folder)) + "," + names[i];
    // Centres the 24 pixel high button on the label: a label 12 high at y = 178 puts it at 178 +
    // (12 - 24) / 2 = 172. The label's width counts too, so this follows adjustSize.
    k.button->move(k.label->x() + k.label->width() + 10, k.label->y() + (k.label->height() - 24) / 2);
    k.button->show();
  }
  for (QLabel* l : {testNameLabel, createdLabel, writtenLabel, questionCountLabel, charCountLabel})
    l->adjustSize();
  // Drops the list of an earlier check, so no row stays selectable whose folder belongs to another
  // source.
  detailsCaption->setText(QStringLiteral("素材ファイルの確認"));
  detailsCaption->adjustSize();
  detailsLabel->clear();
  entryList->clear();
  ListFolder.clear();
}

// Index 0 is furigana, 1 pictures and 2 sounds. The range is tested before the array is read, and
// a bad index or an empty text leaves the current list untouched.
void MaterialInfoWindow::ShowList(int index) {
  if (index < 0 || index > 2 || InfoTexts[static_cast<std::size_t>(index)].empty()) return;
  std::vector<std::string> items = SplitCommaText(InfoTexts[static_cast<std::size_t>(index)]);
  while (!items.empty() && items.back().empty()) items.pop_back();
  // Caption and folder must both be present before items[1] is read. The loop above has already
  // removed empty fields at the end, which would show as blank rows.
  if (items.size() < 2) return;
  ListFolder = items[1];
  detailsLabel->setText(QStringLiteral("「") + Q(ScreenPath(ListFolder)) + QStringLiteral("」フォルダ"));
  entryList->clear();
  // With a caption, a folder and two names there are four fields, and fields 2 and 3 become the
  // rows.
  for (std::size_t i = 2; i < items.size(); ++i) entryList->addItem(Q(items[i]));
  static const char* const captions[] = {"ふりがなファイルの確認", "画像ファイルの確認",
                                         "音声ファイルの確認"};
  detailsCaption->setText(QString::fromUtf8(captions[index]));
  detailsCaption->adjustSize();
}

// Opens the selected row's file, using the ListFolder that ShowList stored. Without a current row
// it does nothing.
void MaterialInfoWindow::btOpenClick() {
  QListWidgetItem* item = entryList->currentItem();
  if (!item) return;
  const QString entry = item->text();
  // Both marks are four characters long, so "◇OK◇a.jpg" gives "a.jpg". The unstripped entry is
  // kept for the viewer's caption.
  const QString name = entry.startsWith(QString::fromUtf8(kMaterialFound)) ||
                               entry.startsWith(QString::fromUtf8(kMaterialMissing))
                           ? entry.mid(4)
                           : entry;
  const std::string path = ResolvePath(paths_.ProgramFolder, ListFolder + "\\" + name.toStdString());
  std::string bytes;
  try {
    // The read does two jobs: a file that cannot be read is reported here before a viewer starts,
    // and its bytes show below whether it has a crypt header. Entries marked as missing go the
    // same way.
    bytes = ReadTextFile(path);
  } catch (const FileError& e) {
    ShowMessage(MsgKind::Error, e.what());
    return;
  }
  const std::string caption = kPrefix + entry.toStdString();
  std::string shown = path;
  if (GetCryptHeaderVersion(bytes) >= 0) {
    // For a file with a crypt header the viewer gets the path this call returns, not the original.
    // An empty result ends the opening without a further message.
    shown = ExportTestBodyToTemp(paths_.MaterialsFolder, path, kPrefix);
    if (shown.empty()) return;
  }
  if (OpenViewer)
    OpenViewer(name.toStdString(), shown, false, caption);
  else
    OpenWithViewerTool(Viewers, name.toStdString(), shown, false, caption);
}

void MaterialInfoWindow::keyPressEvent(QKeyEvent* event) {
  // Both keys go through the close button, so they take the same path as a mouse click. Returning
  // early keeps QDialog from handling Escape a second time.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F4) {
    btCancel->click();
    return;
  }
  // F1 is used up here even when no help callback is set.
  if (event->key() == Qt::Key_F1) {
    if (showHelp) showHelp();
    return;
  }
  QDialog::keyPressEvent(event);
}

void MaterialInfoWindow::keyReleaseEvent(QKeyEvent* event) {
  // The callback sees the key first, but the dialog still gets its normal handling afterwards.
  if (mainKeyUp) mainKeyUp(event);
  QDialog::keyReleaseEvent(event);
}

}  // namespace pm
