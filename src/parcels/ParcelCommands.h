#pragma once
// The parcel commands of the material manager "素材ファイルの整理": the import
// of a parcel into the data folders ("小包ファイルを取り込む") and the staging
// area they share with the building. They work through the window's own
// engines (file and folder operations with numbering, the undo record, the
// name correction and the result list), so an import can be undone in one
// step like every other operation of the window.
//
// AttachParcelCommands connects the window's parcel buttons; the object lives
// as long as the window.
#include <QObject>
#include <functional>
#include <string>
#include <vector>

namespace pm {

class MaterialManagerWindow;
class PaneList;

class ParcelCommands : public QObject {
 public:
  explicit ParcelCommands(MaterialManagerWindow& form);

  // "小包ファイルを取り込む": the parcel focused in the active file list.
  void btTestImportClick();
  // Imports one parcel; the full path of the first file imported of the
  // entries (or, for map and picture parcels, of the first group), empty
  // when none was copied.
  std::string ImportParcel(const std::string& parcelPath);
  // Throws away the staging folders below "小包ファイル" (into the system
  // trash; a folder that is a link goes as the link). The undo record is
  // left as it is.
  void ClearParcelStaging();

  // "小包ファイルを作成する": a new parcel from the files selected in a pane
  // or on the test check page.
  void btTestExportClick();

  // Answers the name dialog in drivers and tests: false for Cancel. Unset:
  // ClassNameInputDialog is shown.
  std::function<bool(std::string& name, std::string& password, bool& convert)> ClzNameHook;
  // Whether the teacher edit mode is on (the class letter of new codes).
  std::function<bool()> TeacherEditMode;
  // The upload command, offered after a build.
  std::function<void()> UploadCommand;

  MaterialManagerWindow& Form() { return form_; }

 private:
  class Build;  // one run of btTestExportClick (ParcelBuild.cpp)
  // One import group: copies sources to targets after checking that every
  // target lies inside dataFolder; 0 or the failing state.
  bool TargetsInside(const std::vector<std::string>& targets, const std::string& dataFolder) const;
  int ImportMaps(const std::string& stagedMaps, std::vector<std::string>& report, std::string& first,
                 std::vector<std::string>& numbered);
  int ImportPicturesAndSounds(const std::string& stagedPics, std::vector<std::string>& report,
                              std::string& first, std::vector<std::string>& numbered);
  int ImportMaterials(const std::string& parcelFolder, std::vector<std::string>& numbered);
  int ImportEntries(const std::string& parcelFolder, std::vector<std::string>& report,
                    std::string& entriesFirst, std::vector<std::string>& numbered);
  void ReportImport(const std::string& parcelPath, const std::vector<std::string>& report,
                    const std::string& note, const std::vector<std::string>& numbered);
  void Guide(int step);
  bool AskParcelName(std::string& name, std::string& password, bool& convert);

  MaterialManagerWindow& form_;
};

// Makes the parcel commands of the window and connects its buttons.
ParcelCommands* AttachParcelCommands(MaterialManagerWindow& form);
// The commands attached to the window (null when none are).
ParcelCommands* ParcelCommandsOf(MaterialManagerWindow& form);

}  // namespace pm
