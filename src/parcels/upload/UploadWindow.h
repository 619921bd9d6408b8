#pragma once
// "小包ファイルのアップロード": a parcel made here published on the web
// service. Step 1 names the uploading player and its password, step 2 the
// parcel's introduction, step 3 each entry's three-level category and
// description; an entry may replace a published test once the service has
// confirmed the replacement, which is written into the parcel before it is
// sent.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exchange/WebServiceExchange.h"
#include "foundation/net/WebServiceConfig.h"
#include "foundation/progress/ProgressWindow.h"
#include "parcels/upload/UploadTexts.h"
#include "players/User.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace pm {

// What the window needs of the main window and its neighbours.
struct UploadHost {
  // The service ("ホームページ" as homePage) and the settings "メールアドレス"
  // and "参加コード", the installation's contest code and MAC address.
  std::function<WebServiceConfig()> service;
  std::function<std::string()> mailSetting;
  std::function<std::string()> participationCode;
  std::function<std::string()> installContestCode;
  std::function<std::string()> macAddress;
  // The main window's contest state (0 ready, 1 error, 2 not taking part)
  // and its current player.
  std::function<int()> contestState;
  std::function<User()> currentUser;
  // CheckContestAvailable with the participation requirement, no messages.
  std::function<bool()> contestReachable;
  // Fetches the category list "room2/upload_bunrui.txt" of the site into the
  // file given, as the site has it (CP932 text); false when it cannot.
  std::function<bool(const std::string& file)> fetchCategoryList;
  // The settings folder (ending in "/") where the list is kept while it is
  // read; without one the built-in list is used.
  std::string settingsFolder;
  // The player window for choosing only; nothing on Cancel.
  std::function<std::optional<User>()> choosePlayer;
  // The contest's mode-2 check of a player: true when registered.
  std::function<bool(const User&)> playerRegistered;
  std::string programFolder;  // the packed tests' paths are relative to it
  std::function<void(int event, int step)> guideStep;
  std::function<void()> showHelp;
  std::function<void(QKeyEvent*)> mainKeyUp;
  // The windows the placement follows (either may be null).
  std::function<QWidget*()> mainWindow;
  std::function<QWidget*()> materialManager;
};

// One entry's values.
struct UploadInfo {
  int MainCategoryIndex = 0;
  std::string MainCategoryText;
  int MidCategoryIndex = 0;
  std::string MidCategoryText;
  int SubCategoryIndex = 0;
  std::string SubCategoryText;
  std::string Description;
  bool Replace = false;
  std::string ReplaceParcelCode;
  int ReplaceFileNumber = 1;
  std::string ReplaceConfirmation;
};

class UploadWindow : public QDialog {
  Q_OBJECT
 public:
  enum class RequestKind { None = 0, ReplacementCheck = 4, Upload = 5 };

  explicit UploadWindow(UploadHost host, QWidget* parent = nullptr);
  ~UploadWindow() override;

  // Set by the upload command before showing.
  std::string ParcelPath;
  std::vector<std::string> RawLines;
  int Kind = 1;
  bool PasswordRequired = false;
  User Player;
  bool PlayerFlag = false;

  void FormShow();
  void LoadUploadCategories();
  void mainCategoryComboChange();
  void middleCategoryComboChange();
  void lboxTestClick();
  void StoreUploadInfo(int index, bool categories, bool replacement, bool description);
  void ShowUploadInfo(int index);
  void cbReplaceClick();
  void btSamePackClick();
  void cbCommentAllClick();
  void cbCategoryAllClick();
  void btPlayerClick();
  void btReplaceCheckClick();
  void btOKClick();
  void DrawUploadReadiness();
  // Reads the parcel in pieces of 256 bytes, letting the window's events run
  // after each; its size, or -1 when it cannot be read whole.
  std::int64_t LoadParcelBytes(const std::string& path);

  const std::vector<UploadInfo>& Infos() const { return infos_; }
  const UploadCategories& Categories() const { return categories_; }
  RequestKind Request() const { return kind_; }
  WebServiceExchange& Exchange() { return exchange_; }
  ProgressWindow* ProgressBox() const { return progress_.data(); }

  QTabWidget* pcUp = nullptr;
  QWidget *parcelPage = nullptr, *entriesPage = nullptr;
  QLineEdit *edFN = nullptr, *edTestDir = nullptr, *edPlayer = nullptr, *edPW = nullptr,
            *edReplaceCode = nullptr;
  QLabel *lbClzSize = nullptr, *lbIsPW = nullptr, *imUpOK = nullptr, *lbInfoInput = nullptr,
         *mainCategoryCaption = nullptr, *middleCategoryCaption = nullptr, *subCategoryCaption = nullptr,
         *lbReplaceCode = nullptr, *lbReplaceIndex = nullptr, *lbReplaceOK = nullptr,
         *entriesCaption = nullptr;
  QPlainTextEdit *entryDescriptionMemo = nullptr, *parcelDescriptionMemo = nullptr;
  QPushButton *btPlayer = nullptr, *btReplaceCheck = nullptr, *btSamePack = nullptr, *btOK = nullptr,
              *btClose = nullptr;
  QListWidget* lboxTest = nullptr;
  QComboBox *mainCategoryCombo = nullptr, *middleCategoryCombo = nullptr, *subCategoryCombo = nullptr;
  QCheckBox *cbReplace = nullptr, *cbCategoryAll = nullptr, *cbCommentAll = nullptr;
  // The yellow frames of step 1 (the player) and step 3 (the shown entry).
  QFrame *playerFrame = nullptr, *entryFrame = nullptr;
  QSpinBox* udReplaceIndex = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildParcelPage();
  void BuildEntriesPage();
  void BuildButtons();
  void SetToolTips();
  void ConnectControls();
  void StartRequest(RequestKind kind, const std::string& path,
                    std::function<std::optional<std::string>()> body);
  void StopRequest();
  void Ended();
  void SetReplaceOK(bool ok);
  std::optional<std::string> UploadBody();
  void HandleUploadReply(const std::string& data);

  UploadHost host_;
  WebServiceExchange exchange_;
  QPointer<ProgressWindow> progress_;
  RequestKind kind_ = RequestKind::None;
  UploadCategories categories_;
  bool categoriesFetched_ = false;
  std::vector<UploadInfo> infos_;
  int shown_ = -1;
  std::string parcelBytes_;
  bool categoryAll_ = false, commentAll_ = false;
};

}  // namespace pm
