#pragma once
// "小包ファイルのダウンロード": the web service's folders of published parcels,
// the parcels of the chosen folder with their descriptions, the search by
// parcel code, the introduction page, and the download of the chosen parcel
// into "小包ファイル\ダウンロード", where it is marked as downloaded.
//
// The material manager opens it with the import switch off; test selection
// opens it with the switch on, so that only test parcels are taken and the
// window closes with OK after the download for the import that follows.
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "exchange/WebServiceExchange.h"
#include "foundation/net/WebServiceConfig.h"
#include "foundation/progress/ProgressWindow.h"
#include "foundation/services/WebPages.h"
#include "parcels/download/ParcelCatalogue.h"

class QKeyEvent;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;
class QLineEdit;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace pm {

// What the window needs of the main window and the material manager.
struct DownloadHost {
  // The service ("ホームページ" as homePage, the access values).
  std::function<WebServiceConfig()> service;
  // "ＭＡＣ" of "ぺるもら情報": the installation's key.
  std::function<std::string()> macKey;
  std::function<bool()> teacherEditMode;
  // "小包ファイル/ダウンロード" below the program folder ("/" form).
  std::string downloadFolder;
  std::function<void(const WebPageRequest&)> openWebPage;
  std::function<void()> showHelp;
  std::function<void(QKeyEvent*)> mainKeyUp;
  // The material manager's ShowInFolderPanes (kind 12 after a download).
  std::function<void(int kind, const std::string& path)> showInFolderPanes;
  // The windows the placement follows (either may be null).
  std::function<QWidget*()> mainWindow;
  std::function<QWidget*()> materialManager;
};

class DownloadWindow : public QDialog {
  Q_OBJECT
 public:
  enum class RequestKind { None = 0, FolderList = 1, FileInfo = 2, Download = 3 };

  explicit DownloadWindow(DownloadHost host, QWidget* parent = nullptr);
  ~DownloadWindow() override;

  // Set by the opener before showing.
  bool ImportAfterwards = false;
  // Read by the openers after the window closed.
  bool Downloaded = false;
  std::string TargetPath;
  std::string CompletionText;

  void bbGetListClick();
  void folderTreeChange();
  void btCodeSearchClick();
  void bbShowInfoClick();
  void bbShowWebInfoClick();
  void btOKClick();

  // What a reply of the folder list or of the file information does, also
  // for drivers that have the reply data at hand (program text).
  void ShowFolderListReply(const std::string& data) { HandleFolderList(data); }
  void ShowFileInfoReply(const std::string& data) { HandleFileInfo(data); }

  // The catalogue shown (tree nodes in display order, listed files).
  const ParcelCatalogue& Catalogue() const { return catalogue_; }
  // The parcel codes of the rows of parcelList, in row order.
  const std::vector<std::string>& RowCodes() const { return rowCodes_; }
  // The absolute index of the selected folder node (-1 for none).
  int SelectedNode() const;
  void SelectNode(int index);
  RequestKind Kind() const { return kind_; }
  WebServiceExchange& Exchange() { return exchange_; }
  ProgressWindow* ProgressBox() const { return progress_.data(); }

  QTreeWidget* folderTree = nullptr;
  QLabel *folderTreeCaption = nullptr, *hiddenLabel = nullptr, *parcelListCaption = nullptr,
         *codeSearchCaption = nullptr;
  QLineEdit* edCodeSearch = nullptr;
  QPushButton* btCodeSearch = nullptr;
  QToolButton* bbGetList = nullptr;
  QListWidget* parcelList = nullptr;
  QPushButton* bbShowWebInfo = nullptr;
  QPushButton* bbShowInfo = nullptr;       // hidden: clicked by code
  QCheckBox* cbAutoDescription = nullptr;  // hidden, checked
  QLabel* lbInfo = nullptr;
  QPlainTextEdit* descriptionMemo = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btClose = nullptr;
  QSplitter *treeListSplitter = nullptr, *listDescriptionSplitter = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void LayOutControls();
  void SetToolTips();
  void ConnectControls();
  void BuildFolderTree(const std::string& list);
  void FillTreeWidget();
  void StartRequest(RequestKind kind, const std::string& path, WireFields fields);
  void StopRequest();
  void OpenProgress(const QString& title, bool toMemo, bool byteCount);
  void Ended();
  void HandleFolderList(const std::string& data);
  void HandleFileInfo(const std::string& data);
  void HandleDownload(const std::string& bytes);
  // Writes and marks the parcel; false after its message.
  bool SaveDownloadedParcel(const std::string& bytes);
  std::string ChosenCode() const;
  std::string ChosenName() const;
  void PlaceWindow();

  DownloadHost host_;
  WebServiceExchange exchange_;
  QPointer<ProgressWindow> progress_;
  RequestKind kind_ = RequestKind::None;
  ParcelCatalogue catalogue_;
  std::vector<std::string> rowCodes_;
  std::vector<QTreeWidgetItem*> items_;  // tree items in display order
  int lastNode_ = -1;
};

// The folder pictures of the tree: 0 a closed folder, 2 an opened one (1 is
// a parcel, used by the list).
QImage DownloadTreeImage(int index);
// The picture of bbGetList: a globe with a fetching arrow.
QImage DownloadGlyph();

}  // namespace pm
