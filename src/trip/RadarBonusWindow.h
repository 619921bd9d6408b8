#pragma once
// "レーダー拡張測定の追加": the two kinds offered with the items one
// measurement costs, the counts held and to add, the premium items that
// add free measurements, the items held, and OK (checked) or Cancel. The
// rules are RadarExchange's; the window shows them and reads its controls.
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <array>
#include <functional>

#include "trip/RadarExchange.h"

namespace pm {

class RadarBonusWindow : public QDialog {
 public:
  struct Host {
    std::function<QImage(int kind)> itemPicture;  // imlFruit's picture of an item kind
    std::function<void()> showHelp;
    std::function<void(QKeyEvent*)> mainKeyUp;
    std::function<std::array<int, 4>()> measurements;  // the trip's Measurements (the hidden bbRadar)
  };
  RadarBonusWindow(Host host, QWidget* parent = nullptr);

  // ShowRadarItemExchange: the offer, the items held, the points-limit flag
  // and the radars.
  void ShowRadarItemExchange(const RadarExchange& offer, const std::array<FruitData, 17>& fruits,
                             bool pointsLimit, int radars);
  // The offer as the controls hold it now.
  RadarExchange Offer() const;
  void cbF4Click(int box);
  void btOKClick();
  // The hidden bbRadar: the radar check with the four measurements held.
  void bbRadarClick();
  // One demonstration frame of slot 0 or 1 (Timer1, Timer2).
  void DemoTick(int slot);

  std::array<QLabel*, 2> lbName{}, lbR{}, imR{};
  std::array<std::array<QLabel*, 3>, 2> imF{}, lbF{};
  std::array<QSpinBox*, 2> udR{};
  std::array<QLabel*, 6> imF3{}, lbF3{};
  std::array<QLabel*, 8> imF3p{}, lbF3p{}, imF4{}, lbF4{};
  std::array<QCheckBox*, 8> cbF4{};
  QLabel* lbGod;
  QLabel* lbRadar;
  QPushButton* bbRadar;
  QPushButton* btOK;
  QPushButton* btCancel;
  std::array<QTimer*, 2> Timer{};
  std::array<int, 2> demoTick{}, demoCycle{35, 35};

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QImage ItemPicture(int kind) const;
  void SyncSpins();
  Host host_;
  RadarExchange offer_;
  std::array<FruitData, 17> fruits_{};
  bool pointsLimit_ = false;
  bool syncing_ = false;
};

}  // namespace pm
