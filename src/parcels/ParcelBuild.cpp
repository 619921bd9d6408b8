// The building of a parcel from selected files: the kind by the folder, the
// name dialog, the collection of every file the entries need (the materials
// a test names, a map's pictures), the optional conversion of bitmaps, the
// set-aside of a parcel of the same name, the writing and the undo record.
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <set>

#include "exchange/parcels/ParcelFile.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/platform/ShellFileOperation.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/text/Fields.h"
#include "foundation/text/QtText.h"
#include "markup/TestCode.h"
#include "markup/TestFile.h"
#include "materials/FolderPanes.h"
#include "materials/ManagerHelpers.h"
#include "materials/MaterialManagerWindow.h"
#include "materials/MaterialNames.h"
#include "materials/ResultListDialog.h"
#include "parcels/ClassNameInputDialog.h"
#include "parcels/MaterialMarks.h"
#include "parcels/ParcelCommands.h"

namespace pm {

namespace {

bool IsFile(const std::string& path) { return QFileInfo(Q(path)).isFile(); }

const char* const kNotPackable =
    "小包ファイルを作成できません。\r\n\r\n※小包ファイルにできるのは，次のファイルです。\r\n●テストのファイル\r\n"
    "　「テスト」フォルダの中にあるファイル\r\n　「作りかけテスト」フォルダの中にあるファイル\r\n●ちょい置きで保存したファイル\r\n　「ちょい置き」フォルダの中にあるファイル\r\n●ぺるもらで使われている画像や音声のファイル\r\n　「画像と音声」フォルダの中にあるファイル\r\n●マップファイル\r\n　「画像と音声」-「マップファイル」フォルダにあるファイル";

struct KindTexts {
  const char* none;
  const char* question;
};

KindTexts TextsOf(int kind) {
  switch (kind) {
    case kParcelMaps:
      return {
          "小包ファイルにするマップファイルを選択して下さい。",
          "選択した マップファイル を小包ファイルにします。\r\nいいですか。\r\n\r\n※作成した小包ファイルは，\r\n「小包ファイル」フォルダに保存されます。"};
    case kParcelPicturesAndSounds:
      return {
          "小包ファイルにするファイルを選択して下さい。",
          "選択した画像ファイルや音声ファイルを，\r\n小包ファイルにします。いいですか。\r\n\r\n※作成した小包ファイルは，\r\n「小包ファイル」フォルダに保存されます。"};
    case kParcelWorkTests:
      return {
          "小包ファイルにする作りかけテストを選択して下さい。",
          "選択した 作りかけテスト を小包ファイルにします。\r\nいいですか。\r\n\r\n※作成した小包ファイルは，\r\n「小包ファイル」フォルダに保存されます。"};
    case kParcelScratchPages:
      return {
          "小包ファイルにするちょい置きを選択して下さい。",
          "選択した ちょい置き を小包ファイルにします。\r\nいいですか。\r\n\r\n※作成した小包ファイルは，\r\n「小包ファイル」フォルダに保存されます。"};
    default:
      return {
          "小包ファイルにするテストを選択して下さい。",
          "選択したテストを小包ファイルにします。\r\nいいですか。\r\n\r\n※作成した小包ファイルは，\r\n「小包ファイル」フォルダに保存されます。"};
  }
}

// A count of the property line: -1 when it is no number.
std::int32_t CountOf(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return ok ? n : -1;
}

// The text a test's materials are searched in: without its first line,
// without "{* ... *}" spans, every line cut at "//", and without lines that
// are blank then.
std::string MaterialSearchText(const std::string& text) {
  std::string body = text.substr(
      std::min(text.size(), text.find('\n') == std::string::npos ? text.size() : text.find('\n') + 1));
  for (;;) {
    const auto open = body.find("{*");
    if (open == std::string::npos) break;
    const auto close = body.find("*}", open + 2);
    if (close == std::string::npos) break;
    body.erase(open, close + 2 - open);
  }
  std::string out;
  for (const QString& line : Q(body).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
    QString cut = line;
    const qsizetype slashes = cut.indexOf(QStringLiteral("//"));
    if (slashes >= 0) cut.truncate(slashes);
    if (cut.trimmed().isEmpty()) continue;
    out += cut.toStdString() + "\r\n";
  }
  return out;
}

// Removes the first occurrence of needle (letter case ignored); false when
// there is none.
bool RemoveFirst(std::string& text, const std::string& needle) {
  QString t = Q(text);
  const qsizetype at = t.indexOf(Q(needle), 0, Qt::CaseInsensitive);
  if (at < 0 || needle.empty()) return false;
  t.remove(at, Q(needle).size());
  text = t.toStdString();
  return true;
}

// The store list of one build: every path once, letter case ignored.
class StoreList {
 public:
  bool Has(const std::string& rel) const { return keys_.count(Q(rel).toLower().toStdString()) > 0; }
  void Add(const std::string& rel) {
    keys_.insert(Q(rel).toLower().toStdString());
    files_.push_back(rel);
  }
  void Replace(const std::string& from, const std::string& to) {
    for (std::string& f : files_)
      if (SameNameText(f, from)) f = to;
    keys_.erase(Q(from).toLower().toStdString());
    keys_.insert(Q(to).toLower().toStdString());
  }
  std::vector<std::string>& Files() { return files_; }

 private:
  std::set<std::string> keys_;
  std::vector<std::string> files_;
};

}  // namespace

bool ParcelCommands::AskParcelName(std::string& name, std::string& password, bool& convert) {
  if (ClzNameHook) return ClzNameHook(name, password, convert);
  ClassNameInputDialog dialog(&form_);
  dialog.Name = name;
  dialog.Password = password;
  dialog.Convert = convert;
  if (form_.Host().dialogShown) dialog.DialogShown = form_.Host().dialogShown;
  if (form_.Host().mainKeyUp) dialog.MainKeyUp = form_.Host().mainKeyUp;
  if (dialog.exec() != ClassNameInputDialog::kModalOk) return false;
  name = dialog.Name;
  password = dialog.Password;
  convert = dialog.Convert;
  return true;
}

void ParcelCommands::btTestExportClick() {
  MaterialManagerWindow& f = form_;
  const DataPaths& p = f.Host().paths;
  auto guide = [&f](int step) {
    if (f.Host().welcomeGuideStep) f.Host().welcomeGuideStep(0x80000, step);
  };
  // 1. - 2.
  PaneList* list = nullptr;
  std::string base;
  if (!f.GetActiveFileList(list, base)) {
    Notice("ファイルを選択して下さい。");
    return;
  }
  if (!f.CheckFileSelection(list, false, false, true, "小包ファイルにするテストを選択して下さい。")) return;
  if (list != f.fileListA && list != f.fileListB && list != f.checkTestList) return;
  const bool fromCheckPage = list == f.checkTestList;
  const std::string folder = NoSlash(base);
  // 3.
  int kind = 0;
  if (IsPathInFolder(p.TestsFolder, folder + "/", true))
    kind = kParcelTests;
  else if (SameNameText(folder, NoSlash(p.MapFilesFolder)))
    kind = kParcelMaps;
  else if (IsPathInFolder(NoSlash(p.PicturesSoundsFolder), folder + "/", true))
    kind = kParcelPicturesAndSounds;
  else if (IsPathInFolder(p.WorkInProgressFolder, folder + "/", true))
    kind = kParcelWorkTests;
  else if (IsPathInFolder(p.ScratchFolder, folder + "/", true))
    kind = kParcelScratchPages;
  if (kind == 0) {
    Notice(kNotPackable);
    return;
  }
  // 4.
  const KindTexts texts = TextsOf(kind);
  if (!f.CheckFileSelection(list, false, false, true, texts.none)) return;
  if (!AskYesNo(texts.question)) return;
  // 5.
  const std::string parcelFolder = NoSlash(p.ParcelFolder);
  if (QFileInfo(Q(parcelFolder)).isDir())
    ClearParcelStaging();
  else
    QDir().mkpath(Q(parcelFolder));
  std::vector<std::string> selected;
  for (int row : list->SelectedRows()) selected.push_back(base + list->ItemText(row));
  if (selected.empty()) return;
  // 6. - 8.
  std::string name = QFileInfo(Q(FileNamePart(selected.front()))).completeBaseName().toStdString();
  std::string password;
  bool convert = true;
  std::string parcelPath;
  bool overwrite = false;
  for (;;) {
    if (!AskParcelName(name, password, convert)) return;
    std::string stem = name;
    if (const auto dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
    parcelPath = parcelFolder + "/" + stem + ".clz";
    if (!QFileInfo(Q(parcelPath)).exists()) break;
    const MsgResult answer = ShowMessage(
        MsgKind::Confirmation,
        "入力した小包ファイル名はすでに存在します。\r\n別の小包ファイル名を指定しますか。\r\n\r\n※［いいえ］を選択すると，上書きします。",
        MsgButtons::YesNoCancel, Beep::Information);
    if (answer == MsgResult::Cancel) return;
    if (answer == MsgResult::No) {
      overwrite = true;
      break;
    }
  }
  if (kind == kParcelMaps || kind == kParcelPicturesAndSounds) convert = false;

  // Collecting.
  ParcelCollection collection;
  collection.Kind = kind;
  StoreList store;
  std::vector<std::string> missing;
  std::set<std::string> convertedHere;  // bitmaps (lower case) made JPEG in this build
  const std::string programFolder = NoSlash(p.ProgramFolder);
  auto rel = [&p](const std::string& full) { return ShownPath(ProgramRelativePath(p, full)); };
  auto full = [&programFolder](const std::string& relative) {
    return programFolder + "/" + FileSystemPath(relative);
  };
  auto newCode = [this](const char* prefix) {
    const bool teacher = TeacherEditMode && TeacherEditMode();
    return std::string(prefix) + Q(MakeTestCode(3, teacher)).left(35).toStdString();
  };

  for (const std::string& file : selected) {
    const std::string relative = rel(file);
    if (kind == kParcelTests || kind == kParcelWorkTests || kind == kParcelScratchPages) {
      const bool test = kind != kParcelScratchPages;
      // 9.
      std::string text = test ? ReadCryptFile(file) : ReadTextFile(file);
      const int headerClass = test && CryptHeaderValid ? CryptCreatorClass : -1;
      // A test kept as plain text begins with its code but has no test-form
      // sums: it is read (and written back) as the plain text it is.
      const bool plainTest = test && !CryptHeaderValid && GetCryptHeaderVersion(ReadRawBytes(file)) >= 0;
      if (plainTest) text = ReadRawFile(file);
      int version = f.Editor().TestVersion();
      if (test && !text.empty() && text[0] >= '0' && text[0] <= '9') version = text[0] - '0';
      const std::string firstLine = text.substr(0, text.find_first_of("\r\n"));
      const int creatorClass = test ? GetTestCreatorClass(firstLine) : 0;
      // 10.
      if (!CheckNoDoubleZeroFolder(relative)) {
        Notice(
            "名前が \"00\" で始まるフォルダやテストを，\r\n小包ファイルにすることはできません。\r\n\r\n※選択したテストから次のテストを除いて，再度実行して下さい。\r\n" +
            ScreenPath(relative));
        return;
      }
      if (test && (creatorClass == 2 || headerClass == 2)) {
        Notice(
            "ぺるもらランドで作成されたテストを\r\n小包ファイルにすることはできません。\r\n\r\n※選択したテストから次のテストを除いて，再度実行して下さい。\r\n" +
            ScreenPath(relative));
        return;
      }
      // 11. - 13.
      ParcelEntry entry;
      entry.Path = relative;
      std::string search = text;
      std::string furigana;
      if (test) {
        entry.Code = Q(text).left(kParcelCodeLength).toStdString();
        const auto colon = firstLine.find(':');
        const std::string property = firstLine.substr(0, colon);
        if (colon != std::string::npos) {
          const QStringList counts = Q(firstLine.substr(colon + 1)).split(u',');
          entry.Questions = CountOf(counts.value(0));
          entry.Answerable = counts.size() > 1 ? CountOf(counts[1]) : -1;
          bool ok = false;
          const uint status = counts.value(2).trimmed().toUInt(&ok, 16);
          entry.TestStatus = ok ? static_cast<std::int32_t>(status) : 0;
        } else {
          entry.Questions = entry.Answerable = -1;
        }
        // Field 11 of the property part, from its start (the quoted name may hold commas).
        std::size_t at = 0;
        int field = 0;
        while (field < 11 && at != std::string::npos) {
          at = property.find(',', at);
          if (at != std::string::npos) ++at, ++field;
        }
        if (field == 11 && at != std::string::npos) furigana = ExtractQuotedName(property.substr(at));
        search = MaterialSearchText(text);
      } else {
        entry.Code = ScratchPageEntryCode();
      }
      if (!store.Has(relative)) store.Add(relative);
      // 14.
      const std::string tag = "「" + FileNamePart(relative.empty() ? file : FileSystemPath(relative)) + "」";
      if (!furigana.empty()) {
        const std::string furi = "テスト素材\\ふりがな\\" + furigana;
        if (IsClimbingMaterialName(furigana)) {
          missing.push_back(furi + tag);
        } else if (!store.Has(furi)) {
          if (IsFile(full(furi))) {
            store.Add(furi);
            entry.FuriganaFiles = 1;
          } else {
            missing.push_back(furi + tag);
          }
        }
      }
      // 15.
      std::vector<std::string> bitmapNames;  // in the order met, for the kept copy
      for (const char* ext : {".jpg", ".bmp", ".mp3", ".wav"}) {
        const bool picture = std::string(ext) == ".jpg" || std::string(ext) == ".bmp";
        for (;;) {
          std::size_t pos = search.find(ext);
          if (pos == std::string::npos) break;
          const std::string material = GetMarkArgumentAt(version, search, pos);
          if (material.empty()) break;
          const std::string path =
              std::string(picture ? "テスト素材\\画像\\" : "テスト素材\\音声\\") + material;
          if (IsClimbingMaterialName(material)) {
            missing.push_back(path + tag);
          } else {
            if (std::string(ext) == ".bmp") bitmapNames.push_back(material);
            const bool converted = convertedHere.count(Q(path).toLower().toStdString()) > 0;
            if (!converted && !store.Has(path)) {
              if (IsFile(full(path))) {
                store.Add(path);
                (picture ? entry.PictureFiles : entry.SoundFiles)++;
              } else {
                missing.push_back(path + tag);
              }
            }
          }
          // The search ends where the name no longer changes the text.
          if (!RemoveFirst(search, material)) break;
        }
      }
      // 16.
      if (convert) {
        std::string kept = text;
        bool rewritten = false;
        for (const std::string& bitmap : bitmapNames) {
          const std::string path = "テスト素材\\画像\\" + bitmap;
          const std::string key = Q(path).toLower().toStdString();
          if (!convertedHere.count(key)) {
            if (!store.Has(path)) continue;  // missing or named elsewhere
            QString jpg = Q(full(path));
            jpg = jpg.left(jpg.lastIndexOf(u'.')) + QStringLiteral(".jpg");
            // An existing picture of that name is never overwritten: the
            // bitmap is packed as it is.
            if (QFileInfo::exists(jpg) || !ConvertBitmapToJpeg(full(path), jpg.toStdString())) continue;
            convertedHere.insert(key);
            QString jpgRel = Q(path);
            jpgRel = jpgRel.left(jpgRel.lastIndexOf(u'.')) + QStringLiteral(".jpg");
            store.Replace(path, jpgRel.toStdString());
          }
          QString t = Q(kept);
          const qsizetype at = t.indexOf(Q(bitmap), 0, Qt::CaseInsensitive);
          if (at < 0) continue;
          QString jpgName = Q(bitmap);
          jpgName = jpgName.left(jpgName.lastIndexOf(u'.')) + QStringLiteral(".jpg");
          t.replace(at, Q(bitmap).size(), jpgName);
          kept = t.toStdString();
          rewritten = true;
        }
        if (rewritten) {
          if (plainTest)
            WriteRawFile(file, kept);
          else if (test)
            WriteCryptFile(file, kept, CryptForm::Test, headerClass >= 0 ? headerClass : creatorClass);
          else
            WriteTextFile(file, kept);
        }
      }
      collection.Entries.push_back(entry);
    } else if (kind == kParcelMaps) {
      // 17. - 19.
      ParcelEntry entry;
      entry.Path = relative;
      entry.Code = newCode("02200");
      if (!store.Has(relative)) store.Add(relative);
      if (QFileInfo(Q(file)).suffix().compare(QStringLiteral("map"), Qt::CaseInsensitive) == 0) {
        const std::string pictures =
            "画像と音声\\マップ画像\\" + QFileInfo(Q(file)).completeBaseName().toStdString();
        std::string mapPicture = pictures + "\\map.bmp";
        if (!IsFile(full(mapPicture))) mapPicture = pictures + "\\map.jpg";
        if (IsFile(full(mapPicture))) {
          if (!store.Has(mapPicture)) store.Add(mapPicture);
          entry.Questions = 1;
        } else {
          missing.push_back(pictures + "\\map.bmp or \\map.jpg");
        }
        const QStringList lines =
            Q(ReadTextFile(file)).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::KeepEmptyParts);
        const std::string tag = "「" + FileNamePart(file) + "」";
        for (int i = 1; i < lines.size(); ++i) {
          if (lines[i].isEmpty() && i == lines.size() - 1) break;
          const std::vector<std::string> fields = SplitCommaText(lines[i].toStdString());
          const std::size_t index = i <= 62 ? 3 : 0;
          if (fields.size() <= index || fields[index].empty()) continue;
          const std::string picture = fields[index];
          const std::string path = pictures + "\\" + picture;
          if (IsClimbingMaterialName(picture)) {
            missing.push_back(path + tag);
            continue;
          }
          if (store.Has(path)) continue;
          if (!IsFile(full(path))) {
            missing.push_back(path + tag);
            continue;
          }
          store.Add(path);
          const QString suffix = QFileInfo(Q(picture)).suffix().toLower();
          if (suffix == QStringLiteral("jpg") || suffix == QStringLiteral("bmp"))
            ++entry.PictureFiles;
          else if (suffix == QStringLiteral("mp3") || suffix == QStringLiteral("wav"))
            ++entry.SoundFiles;
        }
      }
      collection.Entries.push_back(entry);
    } else {
      // 20.
      if (store.Has(relative)) continue;
      if (!IsFile(file)) {
        missing.push_back(relative);
        continue;
      }
      store.Add(relative);
      ParcelEntry entry;
      entry.Path = relative;
      entry.Code = newCode("03200");
      collection.Entries.push_back(entry);
    }
  }

  // The paths listed are kept as the parcel writes them; they show with "/".
  auto showRes = [this](const std::string& label, const std::vector<std::string>& kept) {
    std::vector<std::string> lines;
    for (const std::string& line : kept) lines.push_back(ScreenPath(line));
    if (form_.ShowResultHook) {
      form_.ShowResultHook("小包ファイルの作成", label, lines);
      return;
    }
    ResultListDialog res(&form_);
    res.ShowLines("小包ファイルの作成", label, lines);
    res.exec();
  };
  auto afterwards = [&](bool success) {
    // 26.
    if (fromCheckPage) f.SetPage(f.operationsPage);
    const bool usedA = fromCheckPage ? f.LinkedPane != 2 : list == f.fileListA;
    PaneList* other = usedA ? static_cast<PaneList*>(f.fileListB) : f.fileListA;
    other->setFocus();
    f.EnterControl(other);
    guide(success && !fromCheckPage ? 6 : 5);
  };
  // 21.
  if (!missing.empty()) {
    const std::string pageCaption =
        f.pageTabs->tabText(f.pageTabs->indexOf(f.testCheckPage)).trimmed().toStdString();
    const std::string text =
        kind == kParcelMaps || kind == kParcelPicturesAndSounds
            ? "存在しないファイルがあるため，小包ファイルを作成できません。\r\n\r\n存在しないファイルを表示しますか。"
            : "存在しない素材ファイルが記述されているため，小包ファイルを作成できません。\r\n\r\n存在しない素材ファイルを表示しますか。\r\n\r\n※記述されている素材ファイルについては，［" +
                  pageCaption + "］ページで確認することができます。";
    if (ShowMessage(MsgKind::Warning, text, MsgButtons::YesNo, Beep::Information) == MsgResult::Yes)
      showRes("存在しないファイル", missing);
    afterwards(false);
    return;
  }
  // 22.
  f.SaveViewState();
  f.UndoSources.clear();
  f.UndoTargets.clear();
  f.ParcelSources.clear();
  f.ParcelTargets.clear();
  if (overwrite) {
    f.ParcelSources = {parcelPath};
    f.ParcelTargets = {NoSlash(p.JunkFolder) + "/" + FileNamePart(parcelPath)};
    std::vector<std::string> sources = f.ParcelSources, targets = f.ParcelTargets;
    if (f.DoFileOperation(sources, targets, 9, FOF_NOCONFIRMATION, true, false, false, nullptr) != 0) {
      f.ParcelSources.clear();
      f.ParcelTargets.clear();
      afterwards(false);
      return;
    }
    f.UndoSources = f.ParcelSources;
    f.UndoTargets = f.ParcelTargets;
  }
  // 23.
  collection.Files = store.Files();
  ParcelPlace place;
  place.ProgramFolder = programFolder;
  place.Owner = &f;
  const bool written = WriteParcelFile(parcelPath, password, collection, place);
  std::string reportText;
  for (const std::string& line : collection.Report) reportText += ScreenPath(line) + "\r\n";
  bool upload = false;
  if (written) {
    // 24.
    f.UndoKind = 7;
    f.UndoFile = parcelPath;
    f.btUndo->setEnabled(true);
    f.UndoPage = f.pageTabs->currentWidget();
    f.ShowInFolderPanes(7, parcelPath);
    upload = ShowMessage(MsgKind::Information,
                         "小包ファイルを作成しました。\r\n\r\n【小包ファイル名】\r\n" +
                             FileNamePart(parcelPath) + "\r\n\r\n【小包ファイルにしたファイル】\r\n" +
                             reportText + "\r\n作成した小包ファイルをアップロードしますか。",
                         MsgButtons::YesNo, Beep::None) == MsgResult::Yes;
  } else if (!collection.Report.empty() || !collection.Files.empty()) {
    // 25.
    f.DisarmUndo();
    const std::string text =
        "小包ファイルにできなかったファイルがあります。\r\n\r\n【小包ファイル名】\r\n" +
        FileNamePart(parcelPath) + "\r\n\r\n【小包ファイルにしたファイル】\r\n" + reportText +
        "\r\n【見つからなかったファイル数】 0\r\n【小包ファイルの作成に失敗したファイル数】 " +
        std::to_string(collection.Files.size()) +
        "\r\n\r\n小包ファイルにできなかったファイルを表示しますか。";
    if (ShowMessage(MsgKind::Warning, text, MsgButtons::YesNo, Beep::Information) == MsgResult::Yes) {
      std::vector<std::string> lines{"【見つからなかったファイル】", "",
                                     "【小包ファイルの作成に失敗したファイル】"};
      lines.insert(lines.end(), collection.Files.begin(), collection.Files.end());
      showRes("小包ファイルにできなかったファイル", lines);
    }
  } else {
    f.DisarmUndo();
  }
  afterwards(written);
  if (upload && UploadCommand) UploadCommand();
}

}  // namespace pm
