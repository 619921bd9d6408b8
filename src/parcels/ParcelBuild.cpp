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

}  // namespace

// The store list of one build: every path once, letter case ignored.
class ParcelStoreList {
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

// One build of a parcel: from the files selected in a pane or on the test
// check page to the written parcel, its report and the undo record.
class ParcelCommands::Build {
 public:
  explicit Build(ParcelCommands& commands)
      : commands_(commands),
        f_(commands.form_),
        p_(f_.Host().paths),
        programFolder_(NoSlash(p_.ProgramFolder)) {}

  void Run();

 private:
  bool TakeSelection();
  bool FindKind();
  bool ConfirmKind();
  bool PrepareParcelFolder();
  bool AskParcelPath();
  bool CollectEntries();
  bool CollectTest(const std::string& file, const std::string& relative);
  void CollectFurigana(const std::string& furigana, const std::string& tag, ParcelEntry& entry);
  std::vector<std::string> CollectMaterials(std::string search, int version, const std::string& tag,
                                            ParcelEntry& entry);
  void CollectMap(const std::string& file, const std::string& relative);
  void CollectFile(const std::string& file, const std::string& relative);
  void OfferMissingFiles();
  bool SetAsideOldParcel();
  bool WriteParcel(bool& upload);
  void ShowFileList(const std::string& label, const std::vector<std::string>& kept);
  void ReturnToPanes(bool success);
  void Guide(int step);

  std::string RelativePath(const std::string& full) const { return ShownPath(ProgramRelativePath(p_, full)); }
  std::string FullPath(const std::string& relative) const {
    return programFolder_ + "/" + FileSystemPath(relative);
  }
  std::string NewCode(const char* prefix) const {
    const bool teacher = commands_.TeacherEditMode && commands_.TeacherEditMode();
    return std::string(prefix) + Q(MakeTestCode(3, teacher)).left(35).toStdString();
  }

  ParcelCommands& commands_;
  MaterialManagerWindow& f_;
  const DataPaths& p_;
  const std::string programFolder_;
  PaneList* list_ = nullptr;
  std::string base_;  // the folder of the selected files, with its slash
  bool fromCheckPage_ = false;
  int kind_ = 0;
  std::string parcelFolder_;
  std::vector<std::string> selected_;
  std::string parcelPath_;
  std::string password_;
  bool convert_ = true;
  bool overwrite_ = false;  // a parcel of that name is set aside first
  ParcelCollection collection_;
  ParcelStoreList store_;
  std::vector<std::string> missing_;
  std::set<std::string> convertedHere_;  // bitmaps (lower case) made JPEG in this build
};

void ParcelCommands::btTestExportClick() { Build(*this).Run(); }

void ParcelCommands::Build::Run() {
  if (!TakeSelection() || !FindKind() || !ConfirmKind() || !PrepareParcelFolder() || !AskParcelPath()) return;
  if (!CollectEntries()) return;
  if (!missing_.empty()) {
    OfferMissingFiles();
    ReturnToPanes(false);
    return;
  }
  if (!SetAsideOldParcel()) {
    ReturnToPanes(false);
    return;
  }
  bool upload = false;
  ReturnToPanes(WriteParcel(upload));
  if (upload && commands_.UploadCommand) commands_.UploadCommand();
}

void ParcelCommands::Build::Guide(int step) {
  if (f_.Host().welcomeGuideStep) f_.Host().welcomeGuideStep(0x80000, step);
}

// The files selected in a pane or on the test check page.
bool ParcelCommands::Build::TakeSelection() {
  if (!f_.GetActiveFileList(list_, base_)) {
    Notice("ファイルを選択して下さい。");
    return false;
  }
  if (!f_.CheckFileSelection(list_, false, false, true, "小包ファイルにするテストを選択して下さい。"))
    return false;
  if (list_ != f_.fileListA && list_ != f_.fileListB && list_ != f_.checkTestList) return false;
  fromCheckPage_ = list_ == f_.checkTestList;
  return true;
}

// The kind of parcel follows from the folder the files lie in.
bool ParcelCommands::Build::FindKind() {
  const std::string folder = NoSlash(base_);
  if (IsPathInFolder(p_.TestsFolder, folder + "/", true))
    kind_ = kParcelTests;
  else if (SameNameText(folder, NoSlash(p_.MapFilesFolder)))
    kind_ = kParcelMaps;
  else if (IsPathInFolder(NoSlash(p_.PicturesSoundsFolder), folder + "/", true))
    kind_ = kParcelPicturesAndSounds;
  else if (IsPathInFolder(p_.WorkInProgressFolder, folder + "/", true))
    kind_ = kParcelWorkTests;
  else if (IsPathInFolder(p_.ScratchFolder, folder + "/", true))
    kind_ = kParcelScratchPages;
  if (kind_ == 0) {
    Notice(kNotPackable);
    return false;
  }
  return true;
}

bool ParcelCommands::Build::ConfirmKind() {
  const KindTexts texts = TextsOf(kind_);
  if (!f_.CheckFileSelection(list_, false, false, true, texts.none)) return false;
  return AskYesNo(texts.question);
}

// The parcel folder is made, or its staging folders are cleared; the
// selection is taken as full paths.
bool ParcelCommands::Build::PrepareParcelFolder() {
  parcelFolder_ = NoSlash(p_.ParcelFolder);
  if (QFileInfo(Q(parcelFolder_)).isDir())
    commands_.ClearParcelStaging();
  else
    QDir().mkpath(Q(parcelFolder_));
  for (int row : list_->SelectedRows()) selected_.push_back(base_ + list_->ItemText(row));
  return !selected_.empty();
}

// The name, password and conversion from the name dialog; a name that is
// taken is asked again, or the old parcel is overwritten.
bool ParcelCommands::Build::AskParcelPath() {
  std::string name = QFileInfo(Q(FileNamePart(selected_.front()))).completeBaseName().toStdString();
  for (;;) {
    if (!commands_.AskParcelName(name, password_, convert_)) return false;
    std::string stem = name;
    if (const auto dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
    parcelPath_ = parcelFolder_ + "/" + stem + ".clz";
    if (!QFileInfo(Q(parcelPath_)).exists()) break;
    const MsgResult answer = ShowMessage(
        MsgKind::Confirmation,
        "入力した小包ファイル名はすでに存在します。\r\n別の小包ファイル名を指定しますか。\r\n\r\n※［いいえ］を選択すると，上書きします。",
        MsgButtons::YesNoCancel, Beep::Information);
    if (answer == MsgResult::Cancel) return false;
    if (answer == MsgResult::No) {
      overwrite_ = true;
      break;
    }
  }
  if (kind_ == kParcelMaps || kind_ == kParcelPicturesAndSounds) convert_ = false;
  return true;
}

// Every selected file with what it needs; false when a test may not be
// packed (after its message).
bool ParcelCommands::Build::CollectEntries() {
  collection_.Kind = kind_;
  for (const std::string& file : selected_) {
    const std::string relative = RelativePath(file);
    if (kind_ == kParcelTests || kind_ == kParcelWorkTests || kind_ == kParcelScratchPages) {
      if (!CollectTest(file, relative)) return false;
    } else if (kind_ == kParcelMaps) {
      CollectMap(file, relative);
    } else {
      CollectFile(file, relative);
    }
  }
  return true;
}

// A test (or a scratch page): its property line, its furigana file, the
// pictures and sounds it names, and its bitmaps made JPEG when asked.
bool ParcelCommands::Build::CollectTest(const std::string& file, const std::string& relative) {
  const bool test = kind_ != kParcelScratchPages;
  std::string text = test ? ReadCryptFile(file) : ReadTextFile(file);
  const int headerClass = test && CryptHeaderValid ? CryptCreatorClass : -1;
  // A test kept as plain text begins with its code but has no test-form
  // sums: it is read (and written back) as the plain text it is.
  const bool plainTest = test && !CryptHeaderValid && GetCryptHeaderVersion(ReadRawBytes(file)) >= 0;
  if (plainTest) text = ReadRawFile(file);
  int version = f_.Editor().TestVersion();
  if (test && !text.empty() && text[0] >= '0' && text[0] <= '9') version = text[0] - '0';
  const std::string firstLine = text.substr(0, text.find_first_of("\r\n"));
  const int creatorClass = test ? GetTestCreatorClass(firstLine) : 0;
  // Tests that may not travel: a folder or name beginning with "00", and
  // tests made on the web site.
  if (!CheckNoDoubleZeroFolder(relative)) {
    Notice(
        "名前が \"00\" で始まるフォルダやテストを，\r\n小包ファイルにすることはできません。\r\n\r\n※選択したテストから次のテストを除いて，再度実行して下さい。\r\n" +
        ScreenPath(relative));
    return false;
  }
  if (test && (creatorClass == 2 || headerClass == 2)) {
    Notice(
        "ぺるもらランドで作成されたテストを\r\n小包ファイルにすることはできません。\r\n\r\n※選択したテストから次のテストを除いて，再度実行して下さい。\r\n" +
        ScreenPath(relative));
    return false;
  }
  // The entry: code, question counts and status from the property line.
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
  if (!store_.Has(relative)) store_.Add(relative);
  const std::string tag = "「" + FileNamePart(relative.empty() ? file : FileSystemPath(relative)) + "」";
  if (!furigana.empty()) CollectFurigana(furigana, tag, entry);
  const std::vector<std::string> bitmapNames = CollectMaterials(search, version, tag, entry);
  if (convert_) {
    // The test is rewritten to name the JPEG copies of its bitmaps.
    std::string kept = text;
    bool rewritten = false;
    for (const std::string& bitmap : bitmapNames) {
      const std::string path = "テスト素材\\画像\\" + bitmap;
      const std::string key = Q(path).toLower().toStdString();
      if (!convertedHere_.count(key)) {
        if (!store_.Has(path)) continue;  // missing or named elsewhere
        QString jpg = Q(FullPath(path));
        jpg = jpg.left(jpg.lastIndexOf(u'.')) + QStringLiteral(".jpg");
        // An existing picture of that name is never overwritten: the
        // bitmap is packed as it is.
        if (QFileInfo::exists(jpg) || !ConvertBitmapToJpeg(FullPath(path), jpg.toStdString())) continue;
        convertedHere_.insert(key);
        QString jpgRel = Q(path);
        jpgRel = jpgRel.left(jpgRel.lastIndexOf(u'.')) + QStringLiteral(".jpg");
        store_.Replace(path, jpgRel.toStdString());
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
  collection_.Entries.push_back(entry);
  return true;
}

// The furigana file a test names.
void ParcelCommands::Build::CollectFurigana(const std::string& furigana, const std::string& tag,
                                            ParcelEntry& entry) {
  const std::string furiganaPath = "テスト素材\\ふりがな\\" + furigana;
  if (IsClimbingMaterialName(furigana)) {
    missing_.push_back(furiganaPath + tag);
  } else if (!store_.Has(furiganaPath)) {
    if (IsFile(FullPath(furiganaPath))) {
      store_.Add(furiganaPath);
      entry.FuriganaFiles = 1;
    } else {
      missing_.push_back(furiganaPath + tag);
    }
  }
}

// The pictures and sounds a test names; the names of its bitmaps in the
// order met, for the rewritten copy.
std::vector<std::string> ParcelCommands::Build::CollectMaterials(std::string search, int version,
                                                                 const std::string& tag, ParcelEntry& entry) {
  std::vector<std::string> bitmapNames;
  for (const char* ext : {".jpg", ".bmp", ".mp3", ".wav"}) {
    const bool picture = std::string(ext) == ".jpg" || std::string(ext) == ".bmp";
    for (;;) {
      std::size_t pos = search.find(ext);
      if (pos == std::string::npos) break;
      const std::string material = GetMarkArgumentAt(version, search, pos);
      if (material.empty()) break;
      const std::string path = std::string(picture ? "テスト素材\\画像\\" : "テスト素材\\音声\\") + material;
      if (IsClimbingMaterialName(material)) {
        missing_.push_back(path + tag);
      } else {
        if (std::string(ext) == ".bmp") bitmapNames.push_back(material);
        const bool converted = convertedHere_.count(Q(path).toLower().toStdString()) > 0;
        if (!converted && !store_.Has(path)) {
          if (IsFile(FullPath(path))) {
            store_.Add(path);
            (picture ? entry.PictureFiles : entry.SoundFiles)++;
          } else {
            missing_.push_back(path + tag);
          }
        }
      }
      // The search ends where the name no longer changes the text.
      if (!RemoveFirst(search, material)) break;
    }
  }
  return bitmapNames;
}

// A map file with its map picture and the pictures and sounds its lines name.
void ParcelCommands::Build::CollectMap(const std::string& file, const std::string& relative) {
  ParcelEntry entry;
  entry.Path = relative;
  entry.Code = NewCode("02200");
  if (!store_.Has(relative)) store_.Add(relative);
  if (QFileInfo(Q(file)).suffix().compare(QStringLiteral("map"), Qt::CaseInsensitive) == 0) {
    const std::string pictures =
        "画像と音声\\マップ画像\\" + QFileInfo(Q(file)).completeBaseName().toStdString();
    std::string mapPicture = pictures + "\\map.bmp";
    if (!IsFile(FullPath(mapPicture))) mapPicture = pictures + "\\map.jpg";
    if (IsFile(FullPath(mapPicture))) {
      if (!store_.Has(mapPicture)) store_.Add(mapPicture);
      entry.Questions = 1;
    } else {
      missing_.push_back(pictures + "\\map.bmp or \\map.jpg");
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
        missing_.push_back(path + tag);
        continue;
      }
      if (store_.Has(path)) continue;
      if (!IsFile(FullPath(path))) {
        missing_.push_back(path + tag);
        continue;
      }
      store_.Add(path);
      const QString suffix = QFileInfo(Q(picture)).suffix().toLower();
      if (suffix == QStringLiteral("jpg") || suffix == QStringLiteral("bmp"))
        ++entry.PictureFiles;
      else if (suffix == QStringLiteral("mp3") || suffix == QStringLiteral("wav"))
        ++entry.SoundFiles;
    }
  }
  collection_.Entries.push_back(entry);
}

// A picture or sound file, packed as it is.
void ParcelCommands::Build::CollectFile(const std::string& file, const std::string& relative) {
  if (store_.Has(relative)) return;
  if (!IsFile(file)) {
    missing_.push_back(relative);
    return;
  }
  store_.Add(relative);
  ParcelEntry entry;
  entry.Path = relative;
  entry.Code = NewCode("03200");
  collection_.Entries.push_back(entry);
}

// The paths listed are kept as the parcel writes them; they show with "/".
void ParcelCommands::Build::ShowFileList(const std::string& label, const std::vector<std::string>& kept) {
  std::vector<std::string> lines;
  for (const std::string& line : kept) lines.push_back(ScreenPath(line));
  if (f_.ShowResultHook) {
    f_.ShowResultHook("小包ファイルの作成", label, lines);
    return;
  }
  ResultListDialog res(&f_);
  res.ShowLines("小包ファイルの作成", label, lines);
  res.exec();
}

// A file the entries need is missing: no parcel is made, and the missing
// files are listed when the user asks.
void ParcelCommands::Build::OfferMissingFiles() {
  const std::string pageCaption =
      f_.pageTabs->tabText(f_.pageTabs->indexOf(f_.testCheckPage)).trimmed().toStdString();
  const std::string text =
      kind_ == kParcelMaps || kind_ == kParcelPicturesAndSounds
          ? "存在しないファイルがあるため，小包ファイルを作成できません。\r\n\r\n存在しないファイルを表示しますか。"
          : "存在しない素材ファイルが記述されているため，小包ファイルを作成できません。\r\n\r\n存在しない素材ファイルを表示しますか。\r\n\r\n※記述されている素材ファイルについては，［" +
                pageCaption + "］ページで確認することができます。";
  if (ShowMessage(MsgKind::Warning, text, MsgButtons::YesNo, Beep::Information) == MsgResult::Yes)
    ShowFileList("存在しないファイル", missing_);
}

// The undo record starts empty; a parcel of the same name goes to the junk
// yard first (and is what an undo brings back). False when it could not.
bool ParcelCommands::Build::SetAsideOldParcel() {
  f_.SaveViewState();
  f_.UndoSources.clear();
  f_.UndoTargets.clear();
  f_.ParcelSources.clear();
  f_.ParcelTargets.clear();
  if (!overwrite_) return true;
  f_.ParcelSources = {parcelPath_};
  f_.ParcelTargets = {NoSlash(p_.JunkFolder) + "/" + FileNamePart(parcelPath_)};
  std::vector<std::string> sources = f_.ParcelSources, targets = f_.ParcelTargets;
  if (f_.DoFileOperation(sources, targets, 9, FOF_NOCONFIRMATION, true, false, false, nullptr) != 0) {
    f_.ParcelSources.clear();
    f_.ParcelTargets.clear();
    return false;
  }
  f_.UndoSources = f_.ParcelSources;
  f_.UndoTargets = f_.ParcelTargets;
  return true;
}

// Writes the parcel and reports it: a written parcel can be undone and
// offered for upload; a failed one lists the files it could not take.
bool ParcelCommands::Build::WriteParcel(bool& upload) {
  collection_.Files = store_.Files();
  ParcelPlace place;
  place.ProgramFolder = programFolder_;
  place.Owner = &f_;
  const bool written = WriteParcelFile(parcelPath_, password_, collection_, place);
  std::string reportText;
  for (const std::string& line : collection_.Report) reportText += ScreenPath(line) + "\r\n";
  if (written) {
    f_.UndoKind = 7;
    f_.UndoFile = parcelPath_;
    f_.btUndo->setEnabled(true);
    f_.UndoPage = f_.pageTabs->currentWidget();
    f_.ShowInFolderPanes(7, parcelPath_);
    upload = ShowMessage(MsgKind::Information,
                         "小包ファイルを作成しました。\r\n\r\n【小包ファイル名】\r\n" +
                             FileNamePart(parcelPath_) + "\r\n\r\n【小包ファイルにしたファイル】\r\n" +
                             reportText + "\r\n作成した小包ファイルをアップロードしますか。",
                         MsgButtons::YesNo, Beep::None) == MsgResult::Yes;
  } else if (!collection_.Report.empty() || !collection_.Files.empty()) {
    f_.DisarmUndo();
    const std::string text =
        "小包ファイルにできなかったファイルがあります。\r\n\r\n【小包ファイル名】\r\n" +
        FileNamePart(parcelPath_) + "\r\n\r\n【小包ファイルにしたファイル】\r\n" + reportText +
        "\r\n【見つからなかったファイル数】 0\r\n【小包ファイルの作成に失敗したファイル数】 " +
        std::to_string(collection_.Files.size()) +
        "\r\n\r\n小包ファイルにできなかったファイルを表示しますか。";
    if (ShowMessage(MsgKind::Warning, text, MsgButtons::YesNo, Beep::Information) == MsgResult::Yes) {
      std::vector<std::string> lines{"【見つからなかったファイル】", "",
                                     "【小包ファイルの作成に失敗したファイル】"};
      lines.insert(lines.end(), collection_.Files.begin(), collection_.Files.end());
      ShowFileList("小包ファイルにできなかったファイル", lines);
    }
  } else {
    f_.DisarmUndo();
  }
  return written;
}

// Back to the window: the check page when the files came from it, and the
// focus in the pane the files did not come from.
void ParcelCommands::Build::ReturnToPanes(bool success) {
  if (fromCheckPage_) f_.SetPage(f_.operationsPage);
  const bool usedA = fromCheckPage_ ? f_.LinkedPane != 2 : list_ == f_.fileListA;
  PaneList* other = usedA ? static_cast<PaneList*>(f_.fileListB) : f_.fileListA;
  other->setFocus();
  f_.EnterControl(other);
  Guide(success && !fromCheckPage_ ? 6 : 5);
}

}  // namespace pm
