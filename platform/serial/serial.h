// CSerial: one serial port on a tty device. A listener thread owned by the port drains the device
// into the port's receive queue and reports line events through OnEvent on that thread.
// Operations return 0 on success and a system error code (platform/core/lasterror.h) otherwise.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/lasterror.h"
#include "platform/core/types.h"

struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;

class CSerial {
 public:
  enum EBaudrate {
    EBaudUnknown = -1,
    EBaud1200 = 1200,
    EBaud2400 = 2400,
    EBaud4800 = 4800,
    EBaud9600 = 9600,
    EBaud19200 = 19200,
    EBaud38400 = 38400,
    EBaud57600 = 57600,
    EBaud115200 = 115200,
    EBaud230400 = 230400,
    EBaud460800 = 460800,
    EBaud921600 = 921600,
  };
  enum EDataBits { EData5 = 5, EData6 = 6, EData7 = 7, EData8 = 8 };
  enum EParity { EParNone = 0, EParOdd = 1, EParEven = 2, EParMark = 3, EParSpace = 4 };
  enum EStopBits { EStop1 = 0, EStop1_5 = 1, EStop2 = 2 };
  enum EHandshake { EHandshakeOff, EHandshakeHardware, EHandshakeSoftware };

  // Event bits, with the values of the original platform's comm events (all nine: 0x1FF).
  enum EEvent : WORD {
    EEventNone = 0x0000,
    EEventRecv = 0x0001,   // bytes received
    EEventRcvEv = 0x0002,  // the event character received
    EEventSend = 0x0004,   // transmit queue empty
    EEventCTS = 0x0008,
    EEventDSR = 0x0010,
    EEventRLSD = 0x0020,  // carrier detect
    EEventBreak = 0x0040,
    EEventError = 0x0080,  // line error or the device went away
    EEventRing = 0x0100,
    EEventAll = 0x01FF,
  };

  // The error value reported with an event is 0, or a system error code: ERROR_DEVICE_NOT_CONNECTED
  // once when the device goes away (the listener then stops watching it), ERROR_NOT_ENOUGH_MEMORY
  // when the receive queue overflowed and bytes were dropped.

  CSerial();
  virtual ~CSerial();
  CSerial(const CSerial&) = delete;
  CSerial& operator=(const CSerial&) = delete;

  // Opens "\\.\ttyUSB0", "ttyUSB0" or "/dev/ttyUSB0" alike, for 8N1 at 9600 baud with no
  // handshaking until Setup, and holds it for this port alone until Close: a port another
  // program holds is refused with ERROR_SHARING_VIOLATION. inQueue is the receive queue size in
  // bytes (0: 64 KiB). An open port stays open: opening again returns ERROR_ALREADY_INITIALIZED.
  virtual LONG Open(LPCTSTR device, DWORD inQueue = 0, DWORD outQueue = 0, bool overlapped = true);
  // Stops the listener (waiting for it, while handling sent messages) and closes the device.
  // Harmless when nothing is open.
  virtual LONG Close();
  bool IsOpen() const;

  // The settings are virtual so that a test's port can refuse one, as a driver may refuse a speed
  // its chip does not offer.
  virtual LONG Setup(EBaudrate baud = EBaud9600, EDataBits data = EData8, EParity parity = EParNone,
                     EStopBits stop = EStop1);
  virtual LONG SetupHandshaking(EHandshake handshake);
  // Events to report through OnEvent. The default after Open is receive, break and error.
  virtual LONG SetMask(DWORD mask);

  // Writes all bytes or gives up after `timeout` ms (INFINITE: no limit) with ERROR_TIMEOUT;
  // `written` receives what went out. `overlapped` must be null.
  LONG Write(const void* data, std::size_t size, DWORD* written = nullptr, LPOVERLAPPED overlapped = nullptr,
             DWORD timeout = INFINITE);
  // Returns at once with what is queued (up to `size`); with nothing queued waits up to `timeout`
  // ms for the first bytes. `read` receives the count, 0 when nothing came.
  LONG Read(void* buffer, std::size_t size, DWORD* read = nullptr, LPOVERLAPPED overlapped = nullptr,
            DWORD timeout = INFINITE);
  // Discards every byte received and not yet read. What was written still goes out: a write
  // followed at once by a purge must not be lost on its way to the line.
  LONG Purge();
  // Bytes received and not yet read.
  std::size_t InQueue() const;

  // Why the last Open failed, in the system's words ("Permission denied"); a refusal by a node
  // its group may use goes on to name the group and the remedy (join it, log in again), and a
  // port held by another program says so, naming it where its lock tells ("held by another
  // program (picocom, pid 1234)"). Empty after an Open that succeeded.
  std::string GetOpenError() const;
  // The device path actually opened ("/dev/ttyUSB0"), empty when closed.
  std::string DevicePath() const;
  // Maps a port name as the program builds it to a device path; empty for names that are not
  // plain device names.
  static std::string DevicePathFor(LPCTSTR name);

 protected:
  // Runs on the listener thread for each event in the mask. It must not wait for the UI thread.
  virtual void OnEvent(EEvent event, WORD error);

 private:
  void Listen();
  void StopListener();
  void Deliver(EEvent event, WORD error);
  void Wake(char why);
  void PollModemLines();

  mutable std::mutex mutex_;
  std::condition_variable received_;
  int fd_ = -1;
  int wake_[2] = {-1, -1};  // the listener's wake-up pipe
  std::thread listener_;
  std::string path_;
  std::string open_error_;
  DWORD mask_ = 0;
  std::size_t queue_limit_ = 0;
  std::deque<BYTE> rx_;
  // Bytes arriving while a receive event is still unanswered by a Read give no further event; a
  // Read that leaves bytes queued asks the listener for another one.
  bool rx_event_pending_ = false;
  bool device_gone_ = false;
  bool listener_done_ = false;
  unsigned epoch_ = 0;  // grows with each Close, so a listener left behind by one knows to go
  std::condition_variable listener_stopped_;
  int modem_lines_ = -1;  // last modem status seen; -1 when the device has none
};
