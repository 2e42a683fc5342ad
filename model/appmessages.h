// Private window messages between the pages, the response graph, the bars and the main window.
// The answer decoders' messages to the main window are in link/linkstate.h.
#pragma once

// Response graph -> main window -> the page of the route: wParam band, lParam route channel number.
#define WM_CURVE_FILTER_MOVED 0x590
#define WM_CURVE_FILTER_Q_CHANGED 0x591
// Pages -> main window: lParam mode 1..16.
#define WM_RECALL_DEVICE_MODE 0x595
#define WM_RECALL_HIDDEN_MODE 0x598
// Pages -> main window after a preset or hidden mode file was loaded into the document.
#define WM_UPLOAD_ALL_PARAMS 0x596
#define WM_UPLOAD_HIDDEN_PARAMS 0x599
// Main window: show the updating pop-up for lParam ms; hide the connecting pop-up.
#define WM_SHOW_UPDATE_WAIT 0x597
#define WM_HIDE_PROGRESS 0x5A7
// Tool strip -> page bar: wParam 1 mic B, 0 mic A.
#define WM_SELECT_MIC_PAGE 0x59A
#define WM_SHOW_CODE_ENTRY 0x59B
#define WM_SHOW_AUX_BUTTON 0x59C
// Page bar or a page -> main window: empty the queue and search for the box.
#define WM_START_CONNECT 0x59E
#define WM_SHOW_HIDE_BUTTON 0x5A3
#define WM_SHOW_HIDDEN_PAGES 0x5A4
// Page bar, or a search started while linked -> main window: queue the unlink request.
#define WM_REQUEST_DISCONNECT 0x5A5
