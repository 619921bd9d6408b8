#pragma once
// The progress window of long work: web requests, downloads, uploads and the
// packing of parcel files. It is shown without modality while the work goes
// on; a 50 ms timer cycles the bar and shows the byte count of the caller's
// TCP client. With a target control the window stays hidden and writes the
// title and a growing row of stars into that control instead. The user cannot
// close it: only its caller ends it, by deleting it.
//
// The LZSS codec drives the bar directly through MakeTgsProgress: the bar's
// maximum is the number of bytes to process, its position and lbPos the bytes
// done so far.
#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <functional>

#include "foundation/compress/TgsLZSSCompress.h"

class QLabel;
class QProgressBar;
class QTimer;

namespace pm {

class TcpClient;

class ProgressWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ProgressWindow(QWidget* owner = nullptr);

  // Set by the caller before StartProgressBar; none of them belongs to the
  // window (the clients are the calling window's).
  QString Title;
  QWidget* TargetControl = nullptr;
  int StarCycle = 0;  // 0 means 10
  int TickCount = 0;
  const TcpClient* ReceiveClient = nullptr;  // looked at first
  const TcpClient* SendClient = nullptr;
  std::int64_t ReceiveTotal = 0;
  std::int64_t SendTotal = 0;

  QLabel* lbTitle = nullptr;
  QProgressBar* progressBar = nullptr;
  QLabel* lbPos = nullptr;
  QTimer* tickTimer = nullptr;

  // Shows the window (or starts writing into TargetControl) and, with
  // showBar, runs the timer. Pending events run once, so the window paints
  // before the caller's work goes on.
  void StartProgressBar(bool showBar);
  // One timer tick.
  void Tick();

  // The codec's direct use: shown without the timer, moved by the codec.
  void ShowForCodec();
  void SetCodecProgress(std::int64_t done, std::int64_t total);
  // The codec reports far more often than a screen can show (once per match
  // token while expanding): a report is shown at once when a run starts or
  // ends, otherwise when a screen frame (16 ms) has passed since the last
  // one shown; FlushCodecProgress shows a report still held back (the
  // caller's, once the codec is done).
  void PaceCodecProgress(std::int64_t done, std::int64_t total);
  void FlushCodecProgress();
  // Milliseconds of a steady clock for the pacing (none: the window's own).
  std::function<std::int64_t()> CodecClock;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::int64_t CodecNow() const;
  bool FormCloseQuery() const;
  void CentreOnScreen();
  QElapsedTimer codecTimer_;
  std::int64_t codecDone_ = -1;
  std::int64_t codecTotal_ = -1;
  std::int64_t codecAskedAt_ = 0;  // bytes done when the clock was last asked
  std::int64_t codecShownAt_ = 0;  // clock of the last report shown
  bool codecHeld_ = false;         // a report not shown yet
};

// The progress function the parcel code hands to the LZSS codec: it moves the
// window's bar and lbPos and lets pending events run, paced to the screen
// (PaceCodecProgress).
TgsProgress MakeTgsProgress(ProgressWindow& window);

// Writes text into a control of any kind that shows text (labels, line and
// text edits, buttons).
void SetControlText(QWidget* control, const QString& text);

}  // namespace pm
