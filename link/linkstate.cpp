#include "link/linkstate.h"

std::atomic<int> g_Transport{kTransportUsb};
std::atomic<int> g_Connected{0};
std::atomic<BOOL> g_LinkAnswered{FALSE};
std::atomic<int> g_LinkStage{0};
std::atomic<BYTE> g_ResendCount{0};

std::atomic<BOOL> g_UnlinkWait{FALSE};
std::atomic<BOOL> g_RecallModeWait{FALSE};
std::atomic<BOOL> g_RecallHideModeWait{FALSE};
std::atomic<BOOL> g_WriteAllWait{FALSE};

int g_ModeNameRecvIndex = 0;
int g_HideModeNameRecvIndex = 0;
