// The main window: a frameless 1200 x 607 window with its own title strip that owns every page,
// the page bar, the tool strip, the volume panel and the response graph. It also drives the link:
// connecting, the read-back, the stop-and-wait pacing of packets, the sequences the pages ask for
// and the teardown.
//
// The class is spread over three sources: zorbeldlg.cpp (window, layout, pages, shutdown),
// zorbeldlglink.cpp (connecting, pacing, disconnecting) and zorbeldlgseq.cpp (sequences and the
// response graph's notices).
#pragma once

#include <cstdint>
#include <memory>

#include "app/mainlayout.h"
#include "app/otherdlg.h"
#include "app/recorder.h"
#include "app/switchchdlg.h"
#include "app/writeallmark.h"
#include "controls/drawcurve.h"
#include "controls/statictrans.h"
#include "controls/xpbutton.h"
#include "link/linkapp.h"
#include "model/viewtable.h"
#include "pages/pagedlg.h"
#include "pages/pagehost.h"
#include "pages/settings/volumedlg.h"
#include "platform/devices/devicenotify.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/dialog.h"
#include "resources/zorbeldlg.h"

class CAudioData;
struct LinkPort;
class CClientSocket;
class CCommand;
class CConnectInfoDlg;
class CSendData;
class CUpdateDataDlg;
class CUSBHid;

enum class PaceResult;

class CZorbelDlg : public CDialog, public CLinkHost, public CPageHost {
 public:
  enum { IDD = IDD_ZORBEL_DIALOG };

  // Timers of the main window.
  // Each link's pacing timer is in its entry of the transport table (link/linkport.h).
  static constexpr UINT_PTR kTimerStartSearch = 14;
  static constexpr UINT_PTR kTimerCreatePages = 15;
  static constexpr UINT kPacingMs = 1;
  static constexpr UINT kStartSearchMs = 1000;
  static constexpr UINT kCreatePagesMs = 200;
  // System menu command of the about box.
  static constexpr UINT kAboutCommand = 16;
  // Colours of the window and of the link labels.
  static constexpr COLORREF kBackColor = 0x4E3D23;
  static constexpr COLORREF kOnlineColor = 0x00FF00;
  static constexpr COLORREF kOfflineColor = 0x8080FF;
  // Frames per wave-in buffer of the spectrum.
  static constexpr int kRecorderFrames = 0x4000;

  explicit CZorbelDlg(CWnd* pParent = nullptr);
  ~CZorbelDlg() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- Window and pages (zorbeldlg.cpp) -------------------------------------------------------
  void LayoutPages();
  void CreatePages();
  void SetTexts();
  BOOL PagesCreated() const { return !m_bPagesPending; }
  // Everything that must stop before the windows go, on every way the window closes. Runs once.
  void Shutdown();
  void CloseLinkDevices();

  // ---- Lost display (zorbeldlgdisplaylost.cpp) ------------------------------------------------
  // The display went (the program is about to end): finishes what is being written to the box
  // without any window, then closes the link's devices.
  static void CloseLinkForLostDisplay(void* self);
  // Writes what is queued and the edits not yet sent over the link alone, each packet by the
  // link's own time-outs, until one goes unanswered; the log says what did not reach the box.
  void FinishForLostDisplay();

  // ---- Link (zorbeldlglink.cpp) ----------------------------------------------------------------
  void StartConnect();
  void ConnectVia(int code) override;
  // CPageHost
  BOOL IsLinked() const override;
  BOOL IsSendQueueEmpty() const override;
  void ConnectWithNewAddress() override;
  LRESULT SendToMain(UINT message, WPARAM wParam, LPARAM lParam) override;
  CPageToolStrip* GetToolStrip() override;
  void ReadAllFromDevice();
  // Why what the box has not confirmed stopped, as the log and the message say it: the link went
  // (a write or read failed, the device or connection went), the box stopped answering (the pacing
  // gave up), or the program was ended first.
  enum class StopCause { kLinkWent, kNoAnswer, kEnded };
  // Why the work left stopped, for a pacing that stopped (kLinkWent for one that went on).
  static StopCause StopCauseOf(PaceResult result);
  // Drops the link of `port`: its pacing stopped, its state dropped, its device closed. TRUE unless
  // a serial port was not open.
  BOOL Disconnect(const LinkPort& port, StopCause cause = StopCause::kLinkWent);
  BOOL DisconnectTcp();
  BOOL DisconnectUsb();
  // Queues a packet built for the box. Refused (and deleted) while no link is up, and a packet
  // that does not fit the USB HID report while that link is in use. TRUE when queued.
  BOOL QueueCommand(CSendData* data);

  // ---- Sequences (zorbeldlgseq.cpp) ------------------------------------------------------------
  void QueueDeviceModeRecall(int mode);
  void QueueHiddenModeRecall(int mode);

  // ---- Keyboard and access levels (zorbeldlg_keys.cpp) ---------------------------------------
  // The window of view page `page` (0 .. kViewPages - 1), of the class its row of the page table
  // makes (app/mainwindowpages.cpp); PageAs names that class.
  CPageDlg& Page(int page) const { return *m_pages[page]; }
  template <class P>
  P& PageAs(int page) const {
    return dynamic_cast<P&>(Page(page));
  }

 private:
  // The pages, by page, as the page table makes them; they go after the bars.
  std::unique_ptr<CPageDlg> m_pages[kViewPages];

 public:
  // The parts the bars and tests reach.
  CVolumeDlg m_volumePanel;
  CSwitchChDlg m_pageBar;
  COtherDlg m_toolStrip;
  CDrawCurve m_graph;
  // The graph as the spectrum callback reaches it.
  CDrawCurve* m_pGraph = &m_graph;

  // Audio-input capture for the spectrum behind the graph.
  CRecorder m_recorder;

  CConnectInfoDlg* m_pConnectInfoDlg = nullptr;
  CUpdateDataDlg* m_pUpdateDlg = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Enter and Escape never close the main window.
  void OnOK() override {}
  void OnCancel() override {}

  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HCURSOR OnQueryDragIcon();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  // A request from outside to end the program (a signal): closes as the close button does.
  afx_msg LRESULT OnEndRequest(WPARAM wParam, LPARAM lParam);
  afx_msg void OnMinimizeButton();
  afx_msg void OnMaximizeButton();
  afx_msg void OnCloseButton();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  // A move of the pointer with the button down on the title strip.
  void FollowTitleDrag();
  // A title-strip drag: the window to where the pointer is at `screen`, less where it was grabbed.
  void MoveWithPointer(CPoint screen);
  static CPoint MessagePoint();

  // Link messages (zorbeldlglink.cpp).
  afx_msg LRESULT OnDeviceOnline(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDeviceDisconnect(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRequestDisconnect(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStartConnect(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSerialEvent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnShowStoppedWork(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData);

  // Sequence and graph messages (zorbeldlgseq.cpp).
  afx_msg LRESULT OnCurveFilterMoved(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCurveFilterQChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRecallDeviceMode(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDeviceModeRecalled(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRecallHiddenMode(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHiddenModeRecalled(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnUploadAllParams(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnUploadAllDone(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnAnswersDoubted(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnUploadHiddenParams(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDeviceKeyShift(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnShowUpdateWait(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHideProgress(WPARAM wParam, LPARAM lParam);

  // Keyboard and access levels (zorbeldlg_keys.cpp).
  afx_msg void OnKillFocusCodeEdit();
  afx_msg LRESULT OnCheckAccessCode(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnShowCodeEntry(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnShowHideButton(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDeviceNoticesFailed(WPARAM wParam, LPARAM lParam);
  afx_msg void OnHideButton();
  // volume 0 music, 1 microphone, 2 effect; step +1 or -1.
  void StepVolume(int volume, int step);
  BOOL m_bCodeCheckPending = FALSE;
  // The level of the last second or third code: what the hide button opens the hidden pages at.
  int m_nHiddenPagesLevel = 0;

  // Title strip.
  CXPButton m_btnHide;
  CStaticTrans m_lblCode;
  CEdit m_editCode;
  CStaticTrans m_lblTitle;
  CStaticTrans m_lblLink;
  CXPButton m_btnClose;
  CXPButton m_btnMinimize;
  CXPButton m_btnMaximize;

  CAudioData* m_pAudioData = nullptr;
  CCommand* m_pCommand = nullptr;
  CClientSocket* m_pClientSocket = nullptr;
  CUSBHid* m_pUSBHid = nullptr;

 private:
  // Moves every child to its place for the current client size.
  void ApplyLayout();
  void CreatePage(CPageDlg& page, UINT id, BOOL show);
  void ShowLinkStatus(BOOL online);
  // Enables the main window unless a panel-lock dialog holds it.
  void EnableUnlessLocked();
  void ShowConnectPopup(int autoHideMs);
  void RefreshVolumePanel();
  void SelectMusicPage();
  // Every module from the image the box's answers filled; the single-channel output pages then
  // show the loaded output group.
  void LoadDocumentFromImage();

  // One pacing tick of the link whose timer fired.
  void PacingTick(const LinkPort& link);
  void PumpQueue(const LinkPort& link);
  // An idle link's pacing sleeps until its next status read is due; anything queued or any
  // parameter changed meanwhile wakes it, and the ticks it slept through count as idle ticks.
  void SleepUntilStatusRead(const LinkPort& link);
  void WakePacing();
  static void WakePacingOf(void* dlg);
  // Queues the read of a module: whole over serial and TCP, its pieces over USB HID.
  void QueueModuleRead(int module, BOOL pieces);
  void QueueModuleWrite(int module, BOOL pieces);
  // Drops whatever the link left: queue, reply state, wait flags.
  void ClearLinkState();
  // Every page that lists the box's mode names or hidden mode names shows them as they now stand.
  void ShowModeNames();
  // What a write-all, mode recall or mode save stopped by `cause` had done, in the texts of
  // `texts`; empty when none was under way.
  CString StoppedWork(const CString (&texts)[kUITextGroups][kUITextItems], StopCause cause);
  // The edits queued that the box has not confirmed: those not sent and those sent without an
  // answer yet, with their pages, in the texts of `texts`; empty when none.
  CString UnsentEdits(const CString (&texts)[kUITextGroups][kUITextItems]);
  // What the queue holds that the box has not confirmed, as an ending or a lost link leaves it:
  // StoppedWork, then UnsentEdits. Empty when the box has it all.
  CString NotConfirmed(const CString (&texts)[kUITextGroups][kUITextItems], StopCause cause);
  // As the program ends: NotConfirmed in the log after `said`, when there is any; else a
  // write-all the box confirmed to its last module, some perhaps for another's answer
  // (TellWriteAllDoubted).
  void TellNotConfirmedAtEnd(const char* said, StopCause cause);
  // A write-all's mark (app/writeallmark.h) follows the modules the box surely holds, goes once it
  // surely holds them all and stays when the link goes first; called as the pacing and the
  // windowless ending move on.
  void FollowWriteAll();
  // The mark of a write-all an earlier run did not finish: said in the log, and by a message once
  // the start went on.
  void TellUnfinishedWriteAll();
  // A write-all the box confirmed, though not surely each of m_nWriteAllDoubt's modules: said in
  // the log and by a message, and its mark stays for the next start.
  void TellWriteAllDoubted();
  // The write-all ended, its last read answered: the mark goes, or stays where a module is in doubt.
  void EndWriteAllMark();
  // Block writes the link could not settle (`blocks`, a module mask): a write-all still
  // going leaves them out of what the box confirmed and says them as it ends, one ended says them
  // now; the hidden pages' write is said as the edits it carries.
  void TakeDoubt(std::uint32_t blocks);
  // Moves every marked edit into the queue, so the queue says all that is left to write.
  void QueueUnsentEdits();
  // Before a close or an end request looks for what is left to write: a value still being typed
  // in a field is taken, as any focus change takes it.
  void TakeTypedValue();
  // Before an unlink or a recall, which would leave them unsent for good: the value still being
  // typed is taken and every edit only marked is queued, so they reach the box first.
  void SendEditsFirst();
  // The first step of every ending once the typed value is in: the reads nobody will see are
  // dropped and every edit still only marked joins the queue, which then holds all that is left
  // to write.
  void QueueOnlyWhatIsLeftToWrite();
  // For the log, what the queue still has to write ("3 edits of Music, MIC 1; 14 modules of a
  // write-all"); empty when nothing.
  CString LeftToWrite();
  // What every disconnect does: the link's timer stopped, its state dropped, "offline" shown.
  void DropLink(UINT_PTR timer, StopCause cause);
  // The window closes once the link has nothing left to write; it says so meanwhile. `who` names
  // the request in the log.
  void BeginFinishing(const CString& who);
  // Closes the window for a close or an end request that waited, once the link has nothing left
  // to write.
  void EndWhenWritten();
  // Passes a band notice of the response graph to the page that owns the route (0 moved, 1 Q).
  void DispatchCurveNotice(int notice, WPARAM wParam, LPARAM lParam);
  // Before the user's next press, key or wheel step anywhere but on the graph, the graph's notices
  // still owed reach their page.
  void DeliverGraphNoticesBefore(const MSG& msg);
  // Tells the user to connect the box and returns TRUE while no link is up.
  BOOL RefuseUnlinked();
  void RefreshHiddenEQPages();
  // Keeps the main window disabled behind the panel-lock dialog until the code is entered.
  void ShowUnlockDialog();

  HICON m_hIcon = nullptr;
  MainLayout m_layout;
  CRect m_rcTitle;
  CPoint m_ptGrab;
  // Where the strip was pressed, on the screen.
  CPoint m_ptPressed;
  enum class TitleDrag { None, Pressed, Moving };
  TitleDrag m_titleDrag = TitleDrag::None;
  BOOL m_bButtonDown = FALSE;
  BOOL m_bPagesPending = FALSE;
  BOOL m_bSearchStarted = FALSE;
  BOOL m_bShutDown = FALSE;
  BOOL m_bTimeOutShown = FALSE;
  // A changed box address waits for the unlink to end before the search uses it.
  BOOL m_bSearchAfterUnlink = FALSE;
  BOOL m_bInPacing = FALSE;
  // A close or an end request waits for the link to have nothing left to write; the close that
  // ends it is on its way.
  BOOL m_bFinishing = FALSE;
  BOOL m_bEndPosted = FALSE;
  // Who ended the program without a finishing ("close", "signal 15"), for the log's last word.
  CString m_strEndBy;
  // The message a link's drop, or a write-all an earlier run did not finish, left to show
  // (WM_SHOW_STOPPED_WORK).
  CString m_strStoppedWork;
  CWriteAllMark m_writeAllMark;
  // Modules (bit m) of a write-all whose confirmation an answer owed by no write put in doubt.
  unsigned m_nWriteAllDoubt = 0;
  // Modules (bit m) last written by the hidden pages' write, not by a write-all.
  std::uint32_t m_nHiddenWrites = 0;
  // A status read was queued: the next empty-queue tick scans for edits before another goes.
  BOOL m_bScanOwed = FALSE;
  // The link whose pacing sleeps (null: none).
  const LinkPort* m_pPacingAsleep = nullptr;
  HDEVNOTIFY m_hDeviceNotify = nullptr;

  DECLARE_MESSAGE_MAP()
};
