#pragma once
// "テスト素材確認": the material check of the test being edited, opened from
// the editor's property dialog. It counts the live text of the test page
// (comments included) with the furigana file typed in the dialog, and shows
// one kind's entries, each found or missing, in its list.
#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "editor/files/ViewerHandOver.h"
#include "settings/DataPaths.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace pm {

// What the dialog checks: the editor's state when it is shown.
struct MaterialCheckSource {
  std::string pageText;      // the body on the test page
  int testVersion = 2;       // the page's test version
  std::string furiganaName;  // the property dialog's furigana field
  std::string testFile;      // the edited test (empty: a new one)
};

class MaterialInfoWindow : public QDialog {
 public:
  explicit MaterialInfoWindow(DataPaths paths, QWidget* parent = nullptr);

  QLabel *testNameLabel = nullptr, *createdLabel = nullptr, *writtenLabel = nullptr,
         *questionCountLabel = nullptr, *charCountLabel = nullptr, *furiganaLabel = nullptr,
         *picturesLabel = nullptr, *soundsLabel = nullptr, *detailsCaption = nullptr, *detailsLabel = nullptr;
  QPushButton *furiganaButton = nullptr, *picturesButton = nullptr, *soundsButton = nullptr,
              *btOpen = nullptr, *btCancel = nullptr;
  QListWidget* entryList = nullptr;

  // The three material info texts (furigana, pictures, sounds) and the
  // folder of the listed entries, relative to the program folder.
  std::array<std::string, 3> InfoTexts;
  std::string ListFolder;

  // Runs the check of the source (what showing the dialog does).
  void FormShow(const MaterialCheckSource& source);
  // Shows list 0-2 when its text is not empty.
  void ShowList(int index);
  void btOpenClick();

  // How files are shown: OpenViewer (the editor's viewers) when set, else
  // OpenWithViewerTool with Viewers; drivers and tests replace them.
  std::function<bool(const std::string& displayName, const std::string& file, bool toolsAllowed,
                     const std::string& caption)>
      OpenViewer;
  ViewerToolContext Viewers;
  std::function<void()> showHelp;
  std::function<void(QKeyEvent*)> mainKeyUp;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  DataPaths paths_;
};

}  // namespace pm
