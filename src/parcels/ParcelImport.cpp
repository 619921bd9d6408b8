// The import of a parcel: the password and the confirmation, the staging
// area cleared and filled, then the staged files copied group by group into
// the data folders with numbering, same-code tests set aside into the junk
// yard, the material names corrected, and the undo record of the import.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>

#include "exchange/parcels/ParcelFile.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/platform/ShellFileOperation.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "foundation/text/QtText.h"
#include "materials/FolderPanes.h"
#include "materials/ManagerHelpers.h"
#include "materials/MaterialManagerWindow.h"
#include "materials/MaterialNames.h"
#include "materials/ResultListDialog.h"
#include "parcels/ParcelCommands.h"

namespace pm {

namespace {

bool IsFolder(const std::string& path) {
  const QFileInfo info(Q(path));
  return info.isDir() && !info.isSymLink();
}

// The part of a path below a folder ("a/b.jpg"); the folder is a prefix of
// the path as the listing built it.
std::string Below(const std::string& folder, const std::string& path) {
  return path.substr(std::min(path.size(), folder.size() + 1));
}

std::string Stem(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The first line of a file as it stands (the property line of a test is
// plain text in both test forms).
std::string FirstLine(const std::string& path) {
  const std::string text = ReadTextFile(path);
  return text.substr(0, text.find_first_of("\r\n"));
}

// The status bits of a property line: the third number after ":", read as
// hexadecimal; 0 when there is none.
std::uint32_t StatusBitsOf(const std::string& line) {
  const auto colon = line.find(':');
  if (colon == std::string::npos) return 0;
  const QStringList fields = Q(line.substr(colon + 1)).split(u',');
  if (fields.size() < 3) return 0;
  bool ok = false;
  const uint bits = fields[2].trimmed().toUInt(&ok, 16);
  return ok ? bits : 0;
}

std::string Key(const std::string& line) { return Q(line).left(40).toStdString(); }

// A map's number: the map and its picture folder take the same free name.
// A tail "_NNN" above 0 is replaced, as for every numbered name.
std::string FreeMapStem(const std::string& stem, const std::string& mapFolder, const std::string& picFolder,
                        const std::vector<std::string>& taken) {
  auto free = [&](const std::string& s) {
    for (const std::string& t : taken)
      if (SameNameText(t, s)) return false;
    return !Exists(mapFolder + "/" + s + ".map") && !Exists(picFolder + "/" + s);
  };
  if (free(stem)) return stem;
  std::string base = stem;
  const QString q = Q(stem);
  if (q.size() > 4 && q[q.size() - 4] == u'_') {
    bool ok = false;
    const int n = q.right(3).toInt(&ok);
    if (ok && n > 0 && q.right(3).size() == 3) base = q.left(q.size() - 4).toStdString();
  }
  for (int n = 1; n <= 999; ++n) {
    const std::string candidate = base + QStringLiteral("_%1").arg(n, 3, 10, QChar(u'0')).toStdString();
    if (free(candidate)) return candidate;
  }
  return {};
}

// The import's failure states and the text each adds to the failure box.
enum ImportState {
  kImportDone = 0,
  kImportMaps = 1,
  kImportAside = 2,
  kImportPictures = 3,
  kImportMaterials = 4,
  kImportTests = 5,
  kImportWorkTests = 6,
  kImportScratch = 7,
};

std::string StateText(int state) {
  switch (state) {
    case kImportPictures:
      return "「画像と音声」のファイルを取り込めませんでした。";
    case kImportMaterials:
      return "「テスト素材」のファイルを取り込めませんでした。";
    case kImportTests:
      return "「テスト」のファイルを取り込めませんでした。";
    case kImportWorkTests:
      return "「作りかけテスト」のファイルを取り込めませんでした。";
    case kImportScratch:
      return "「ちょい置き」のファイルを取り込めませんでした。";
    default:
      return {};
  }
}

}  // namespace

ParcelCommands::ParcelCommands(MaterialManagerWindow& form) : QObject(&form), form_(form) {
  setObjectName(QStringLiteral("ParcelCommands"));
}

ParcelCommands* AttachParcelCommands(MaterialManagerWindow& form) {
  if (ParcelCommands* existing = ParcelCommandsOf(form)) return existing;
  auto* commands = new ParcelCommands(form);
  QObject::connect(form.btTestImport, &QPushButton::clicked, commands,
                   [commands] { commands->btTestImportClick(); });
  QObject::connect(form.btTestExport, &QPushButton::clicked, commands,
                   [commands] { commands->btTestExportClick(); });
  return commands;
}

ParcelCommands* ParcelCommandsOf(MaterialManagerWindow& form) {
  for (QObject* child : form.children())
    if (auto* commands = dynamic_cast<ParcelCommands*>(child)) return commands;
  return nullptr;
}

void ParcelCommands::Guide(int step) {
  if (form_.Host().welcomeGuideStep) form_.Host().welcomeGuideStep(0x40000, step);
}

bool ParcelCommands::TargetsInside(const std::vector<std::string>& targets,
                                   const std::string& dataFolder) const {
  // A link in the data folders must not lead a parcel's file elsewhere.
  for (const std::string& t : targets)
    if (!IsPathInFolder(NoSlash(dataFolder), t, false)) return false;
  return true;
}

// --- the command ----------------------------------------------------------------------

void ParcelCommands::btTestImportClick() {
  PaneList* list = nullptr;
  std::string base;
  if (!form_.GetActiveFileList(list, base)) {
    Notice("ファイルを選択して下さい。");
    return;
  }
  if (!form_.CheckFileSelection(list, true, true, false, "ファイルを選択して下さい。")) return;
  const std::string name = list->ItemText(list->FocusedRow());
  const std::string path = base + name;
  if (!QFileInfo(Q(path)).isFile()) {
    Notice(name + "\r\n" +
           "小包ファイルが見つかりません。\r\n指定した小包ファイルの名前が正しいかどうか確認して下さい。");
    return;
  }
  const std::string beforeSemicolon = path.substr(0, path.find(';'));
  if (QFileInfo(Q(beforeSemicolon)).suffix().compare(QStringLiteral("clz"), Qt::CaseInsensitive) != 0) {
    Notice("小包ファイル（*.clz）を選択して下さい。");
    return;
  }
  ImportParcel(path);
  // From a pane the focus goes to the other pane; the test check page keeps
  // its own list.
  if (list != form_.fileListA && list != form_.fileListB) {
    if (auto* files = dynamic_cast<PaneFileList*>(list)) files->Refresh();
    list->setFocus();
    return;
  }
  PaneList* other = list == form_.fileListA ? static_cast<PaneList*>(form_.fileListB) : form_.fileListA;
  other->setFocus();
  form_.EnterControl(other);
}

void ParcelCommands::ClearParcelStaging() {
  const std::string parcelFolder = NoSlash(form_.Host().paths.ParcelFolder);
  // The staging is no operation of the user's: the undo record stays as it was.
  const int kind = form_.UndoKind;
  const std::string from = form_.UndoFolderFrom, to = form_.UndoFolderTo;
  for (const std::string& sub : ParcelStagingSubfolders()) {
    const std::string folder = parcelFolder + "/" + sub;
    const QFileInfo info(Q(folder));
    if (info.isSymLink()) {
      // Removed as the link: what it points to is not ours.
      QFile::remove(Q(folder));
    } else if (info.exists()) {
      form_.DoFolderOperation(folder, {}, 3, FOF_ALLOWUNDO | FOF_NOCONFIRMATION, true, false, false, nullptr);
    }
  }
  form_.UndoKind = kind;
  form_.UndoFolderFrom = from;
  form_.UndoFolderTo = to;
}

// --- the import ------------------------------------------------------------------------

int ParcelCommands::ImportMaps(const std::string& stagedMaps, std::vector<std::string>& report,
                               std::string& first, std::vector<std::string>& numbered) {
  const DataPaths& p = form_.Host().paths;
  const std::string stagedPics = FolderPart(stagedMaps);
  const std::string mapFolder = NoSlash(p.MapFilesFolder), picFolder = NoSlash(p.MapPicturesFolder);
  std::vector<std::string> sources, targets, stems;
  ListFilesRecursive(stagedMaps, "map", sources, false);
  if (sources.empty()) return kImportDone;
  std::vector<std::string> taken;
  for (const std::string& s : sources) {
    const std::string stem = FreeMapStem(Stem(FileNamePart(s)), mapFolder, picFolder, taken);
    if (stem.empty()) return kImportMaps;
    taken.push_back(stem);
    stems.push_back(stem);
    targets.push_back(mapFolder + "/" + stem + ".map");
  }
  std::vector<std::string> pictureTargets;
  for (const std::string& stem : stems) pictureTargets.push_back(picFolder + "/" + stem);
  if (!TargetsInside(targets, p.PicturesSoundsFolder) ||
      !TargetsInside(pictureTargets, p.PicturesSoundsFolder))
    return kImportMaps;
  const std::vector<std::string> copiedFrom = sources;
  if (form_.DoFileOperation(sources, targets, 2, FOF_ALLOWUNDO | FOF_NOCONFIRMMKDIR, false, false, false,
                            nullptr) != 0)
    return kImportMaps;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    form_.UndoSources.push_back(sources[i]);
    form_.UndoTargets.push_back(targets[i]);
    if (!SameNameText(Stem(FileNamePart(copiedFrom[i])), stems[i]))
      numbered.push_back(ProgramRelativePath(p, targets[i]));
  }
  for (std::size_t i = 0; i < sources.size(); ++i) {
    std::string staged = stagedPics + "/マップ画像/" + Stem(FileNamePart(sources[i]));
    if (!IsFolder(staged)) continue;
    if (!SameNameText(FileNamePart(staged), stems[i])) {
      const std::string renamed = stagedPics + "/マップ画像/" + stems[i];
      if (form_.DoFolderOperation(staged, renamed, 4, 0, true, false, false, nullptr) != 0)
        return kImportAside;
      staged = renamed;
    }
    std::vector<std::string> files;
    ListFilesRecursive(staged, {}, files, true);
    if (form_.DoFolderOperation(staged, pictureTargets[i], 2, FOF_NOCONFIRMATION, true, false, false,
                                nullptr) != 0)
      return kImportAside;
    // The copied pictures belong to the import, so its undo takes them back.
    for (const std::string& f : files) {
      form_.UndoSources.push_back(f);
      form_.UndoTargets.push_back(pictureTargets[i] + "/" + Below(staged, f));
    }
  }
  for (const std::string& t : targets) report.push_back(ScreenPath(ProgramRelativePath(p, t)));
  for (const std::string& t : pictureTargets)
    report.push_back("「" + ScreenPath(ProgramRelativePath(p, t)) + "」フォルダの旅行地画像ファイル");
  first = targets.front();
  return kImportDone;
}

std::string ParcelCommands::ImportParcel(const std::string& parcelPath) {
  MaterialManagerWindow& f = form_;
  const DataPaths& p = f.Host().paths;
  // The password (left empty for a parcel without one), then the consent.
  std::string password;
  if (!f.InputNewName("小包ファイルを取り込む", "小包パスワードを入力して下さい。", password, false,
                      "※パスワード不要のときは，空白のまま[OK]して下さい。", true))
    return {};
  if (!AskYesNo(
          "小包ファイルの中に入っているファイルを，適切なフォルダに取り込みます。\r\nいいですか。\r\n\r\n※テストについては，取り込み先フォルダに，名前もテストコードも同じテストが\r\nすでに存在する場合は，ナンバリング保存ではなく，上書き保存します。")) {
    Guide(2);
    return {};
  }
  // The parcel is unpacked into emptied staging folders.
  const std::string parcelFolder = NoSlash(p.ParcelFolder);
  if (QFileInfo(Q(parcelFolder)).isDir())
    ClearParcelStaging();
  else
    QDir().mkpath(Q(parcelFolder));
  ParcelPlace place;
  place.ProgramFolder = NoSlash(p.ProgramFolder);
  place.Owner = &f;
  std::string note;
  if (!ExtractParcelFile(parcelPath, password, place, note)) {
    Notice("小包ファイルの取り込みに失敗しました。");
    return {};
  }
  std::vector<std::string> raw;
  bool passwordRequired = false;
  std::int32_t flags = 0;
  ListParcelContents(1, parcelPath, raw, passwordRequired, flags);
  const int kind = (flags >> 4) & 0x0F;
  // The groups are copied in turn, each into its data folder, all into one
  // undo record; the first failing group ends the import.
  f.UndoSources.clear();
  f.UndoTargets.clear();
  f.ParcelSources.clear();
  f.ParcelTargets.clear();
  f.CorrectedTests.clear();
  int state = kImportDone;
  std::string first, entriesFirst;
  std::vector<std::string> report, numbered;
  const std::string stagedPics = parcelFolder + "/画像と音声";
  const std::string stagedMaps = stagedPics + "/マップファイル";
  if (kind == kParcelMaps && IsFolder(stagedMaps))
    state = ImportMaps(stagedMaps, report, first, numbered);
  else if (IsFolder(stagedPics))
    state = ImportPicturesAndSounds(stagedPics, report, first, numbered);
  if (state == kImportDone) state = ImportMaterials(parcelFolder, numbered);
  if (state == kImportDone) state = ImportEntries(parcelFolder, report, entriesFirst, numbered);
  if (!entriesFirst.empty()) first = entriesFirst;
  if (state != kImportDone) {
    f.DisarmUndo();
    const std::string added = StateText(state);
    Notice("小包ファイルの取り込みに失敗しました。" + (added.empty() ? std::string() : "\r\n\r\n" + added));
    Guide(2);
    return {};
  }
  // The import is undone in one step, like every operation of the window.
  f.UndoKind = 6;
  f.UndoFile = parcelPath;
  f.btUndo->setEnabled(true);
  f.UndoPage = f.pageTabs->currentWidget();
  if (!first.empty()) f.ShowInFolderPanes(6, first);
  ReportImport(parcelPath, report, note, numbered);
  Guide(6);
  return first;
}

// Group 1 of a parcel that is no maps parcel: its pictures and sounds.
int ParcelCommands::ImportPicturesAndSounds(const std::string& stagedPics, std::vector<std::string>& report,
                                            std::string& first, std::vector<std::string>& numbered) {
  MaterialManagerWindow& f = form_;
  const DataPaths& p = f.Host().paths;
  const std::string picturesFolder = NoSlash(p.PicturesSoundsFolder);
  std::vector<std::string> sources, targets;
  ListFilesRecursive(stagedPics, "bmp,jpg,wav,mp3,map", sources, true);
  for (const std::string& s : sources) targets.push_back(picturesFolder + "/" + Below(stagedPics, s));
  if (sources.empty()) return kImportDone;
  if (!TargetsInside(targets, picturesFolder) ||
      f.DoFileOperation(sources, targets, 2, FOF_ALLOWUNDO | FOF_NOCONFIRMMKDIR, false, true, false,
                        &numbered) != 0)
    return kImportPictures;
  f.UndoSources.insert(f.UndoSources.end(), sources.begin(), sources.end());
  f.UndoTargets.insert(f.UndoTargets.end(), targets.begin(), targets.end());
  for (const std::string& t : targets) report.push_back(ScreenPath(ProgramRelativePath(p, t)));
  first = targets.front();
  return kImportDone;
}

// Group 2: the test materials. A material that takes a numbered name is
// named so in the staged tests before they are copied.
int ParcelCommands::ImportMaterials(const std::string& parcelFolder, std::vector<std::string>& numbered) {
  MaterialManagerWindow& f = form_;
  const DataPaths& p = f.Host().paths;
  const std::string stagedMaterials = parcelFolder + "/テスト素材";
  if (!IsFolder(stagedMaterials)) return kImportDone;
  const bool correction = f.ConfirmAutoCorrection(6);
  const std::string materials = NoSlash(p.MaterialsFolder);
  std::vector<std::string> sources, targets;
  ListFilesRecursive(stagedMaterials, f.Host().pictureExtensions + "," + f.Host().soundExtensions + ",fri",
                     sources, true);
  for (const std::string& s : sources) targets.push_back(materials + "/" + Below(stagedMaterials, s));
  const std::vector<std::string> wanted = targets;
  if (sources.empty()) return kImportDone;
  if (!TargetsInside(targets, materials) ||
      f.DoFileOperation(sources, targets, 6, FOF_ALLOWUNDO | FOF_NOCONFIRMMKDIR, false, true, false,
                        &numbered) != 0)
    return kImportMaterials;
  if (correction) {
    std::vector<std::string> olds, news, tests;
    for (std::size_t i = 0; i < targets.size(); ++i)
      if (targets[i] != wanted[i]) olds.push_back(sources[i]), news.push_back(targets[i]);
    if (!olds.empty()) {
      for (const char* sub : {"テスト", "作りかけテスト", "ちょい置き"})
        ListFilesRecursive(parcelFolder + "/" + sub, "txt", tests, true);
      f.SourceInParcelFolder = true;
      f.TargetInParcelFolder = false;
      for (const std::string& test : tests)
        if (PushLockedFile(test)) {
          f.CorrectTestFileMaterialNames(test, olds, news, false);
          PopLockedFile(test);
        }
    }
  }
  f.UndoSources = sources;
  f.UndoTargets = targets;
  return kImportDone;
}

// Group 3: the entries, from the first staging folder that holds any. A
// test that replaces one of the same name and code sets the old one aside
// in the junk yard first, and keeps its status bits.
int ParcelCommands::ImportEntries(const std::string& parcelFolder, std::vector<std::string>& report,
                                  std::string& entriesFirst, std::vector<std::string>& numbered) {
  MaterialManagerWindow& f = form_;
  const DataPaths& p = f.Host().paths;
  struct EntryGroup {
    const char* staging;
    std::string folder;
    int failure;
    bool tests;
  };
  const EntryGroup groups[] = {{"テスト", p.TestsFolder, kImportTests, true},
                               {"作りかけテスト", p.WorkInProgressFolder, kImportWorkTests, true},
                               {"ちょい置き", p.ScratchFolder, kImportScratch, false}};
  for (const EntryGroup& g : groups) {
    const std::string staged = parcelFolder + "/" + g.staging;
    if (!IsFolder(staged)) continue;
    const std::string folder = NoSlash(g.folder);
    std::vector<std::string> sources, targets;
    ListFilesRecursive(staged, "txt", sources, true);
    for (const std::string& s : sources) targets.push_back(folder + "/" + Below(staged, s));
    if (sources.empty()) break;
    if (!TargetsInside(targets, folder)) {
      return g.failure;
    }
    f.SaveViewState();
    if (g.tests) {
      const std::string junk = NoSlash(p.JunkFolder);
      for (std::size_t i = 0; i < targets.size(); ++i) {
        if (!QFileInfo(Q(targets[i])).isFile()) continue;
        const std::string stagedLine = FirstLine(sources[i]), oldLine = FirstLine(targets[i]);
        if (const std::uint32_t bits = StatusBitsOf(oldLine))
          MaterialManagerWindow::SetTestStatusBits(sources[i], bits);
        if (Key(stagedLine) != Key(oldLine)) continue;
        // Two set-aside tests of one name in different folders keep apart.
        std::string aside = junk + "/" + FileNamePart(targets[i]);
        for (int n = 1; n <= 999 &&
                        [&] {
                          for (const std::string& t : f.ParcelTargets)
                            if (SameNameText(t, aside)) return true;
                          return false;
                        }();
             ++n)
          aside = junk + "/" + Stem(FileNamePart(targets[i])) +
                  QStringLiteral("_%1.txt").arg(n, 3, 10, QChar(u'0')).toStdString();
        f.ParcelSources.push_back(targets[i]);
        f.ParcelTargets.push_back(aside);
      }
      if (!f.ParcelSources.empty()) {
        if (!TargetsInside(f.ParcelTargets, junk) ||
            f.DoFileOperation(f.ParcelSources, f.ParcelTargets, 9, FOF_NOCONFIRMATION, true, false, false,
                              nullptr) != 0) {
          f.ParcelSources.clear();
          f.ParcelTargets.clear();
          return kImportAside;
        }
      }
    }
    if (f.DoFileOperation(sources, targets, 6, FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_NOCONFIRMMKDIR, true,
                          true, false, &numbered) != 0) {
      return g.failure;
    }
    f.UndoSources.insert(f.UndoSources.end(), sources.begin(), sources.end());
    f.UndoTargets.insert(f.UndoTargets.end(), targets.begin(), targets.end());
    for (const std::string& t : targets) report.push_back(ScreenPath(ProgramRelativePath(p, t)));
    entriesFirst = targets.front();
    break;
  }
  return kImportDone;
}

void ParcelCommands::ReportImport(const std::string& parcelPath, const std::vector<std::string>& report,
                                  const std::string& note, const std::vector<std::string>& numbered) {
  const std::string caption = "小包ファイルの取り込み";
  auto show = [this, &caption](const std::string& label, const std::vector<std::string>& lines) {
    if (form_.ShowResultHook) {
      form_.ShowResultHook(caption, label, lines);
      return;
    }
    ResultListDialog res(&form_);
    res.ShowLines(caption, label, lines);
    res.exec();
  };
  std::string text = "小包ファイルを取り込みました。\r\n\r\n【小包ファイル】 " + FileNamePart(parcelPath) +
                     "\r\n\r\n【取り込んだファイル】 \r\n";
  for (const std::string& line : report) text += line + "\r\n";
  if (!note.empty()) text += "\r\n" + note + "\r\n";
  std::vector<std::string> lines;
  for (const QString& l : Q(text).split(QStringLiteral("\r\n"))) lines.push_back(l.toStdString());
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  show("取り込んだファイル", lines);
  if (numbered.empty()) return;
  if (ShowMessage(MsgKind::Information,
                  "※" + std::to_string(numbered.size()) +
                      "個のファイルをナンバリングしました。\r\n\r\nナンバリングしたファイルを表示しますか。",
                  MsgButtons::YesNo, Beep::Information) != MsgResult::Yes)
    return;
  std::vector<std::string> shown;
  for (const std::string& n : numbered) shown.push_back(ScreenPath(n));
  show("ナンバリングして取り込んだファイル", shown);
}

}  // namespace pm
