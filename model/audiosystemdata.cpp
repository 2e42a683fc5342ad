#include "model/audiosystemdata.h"

#include "model/boxsettings.h"
#include "model/datadefine.h"
#include "model/paramimage.h"

IMPLEMENT_SERIAL(CAudioSystemData, CObject, 1)

namespace {
// Words of the system region.
constexpr int kSaveModeWord = 1790;
constexpr int kCurrentModeWord = 1791;
constexpr int kLRIndependentWord = 1792;
constexpr int kPanelLockWord = 1793;
constexpr int kMusicSourceMaxWord = 1799;
constexpr int kModeRecallHiddenWord = 1800;
constexpr int kSaveHideModeWord = 1961;
constexpr int kCurrentHideModeWord = 1962;
// Items of module 30 that the scan writes.
constexpr int kSaveModeItem = 1;
constexpr int kLRIndependentItem = 3;
constexpr int kPanelLockItem = 4;
constexpr int kPasswordItem = 5;
constexpr int kSaveHideModeItem = 33;
}  // namespace

CAudioSystemData::CAudioSystemData() = default;

void CAudioSystemData::SetCurrentMode(short value) {
  m_nCurrentMode = value;
  g_ParamImage[kCurrentModeWord] = value;
  SetChangeFlag(m_bChanged[kCurrentMode], TRUE);
}

void CAudioSystemData::SetSaveMode(short value) {
  m_nSaveMode = value;
  g_ParamImage[kSaveModeWord] = value;
  SetChangeFlag(m_bChanged[kSaveMode], TRUE);
}

void CAudioSystemData::SetLRIndependent(short value) {
  m_nLRIndependent = value;
  // The high byte belongs to the box's answer; keep it.
  const WORD old = static_cast<WORD>(g_ParamImage[kLRIndependentWord]);
  g_ParamImage[kLRIndependentWord] = static_cast<short>((old & 0xFF00) | (static_cast<WORD>(value) & 0x00FF));
  SetChangeFlag(m_bChanged[kLRIndependent], TRUE);
}

void CAudioSystemData::SetPanelLock(short value) {
  m_nPanelLock = value;
  g_ParamImage[kPanelLockWord] = value;
  SetChangeFlag(m_bChanged[kPanelLock], TRUE);
}

void CAudioSystemData::SetPanelPassword(short value) {
  m_nPanelPassword = value;
  SetChangeFlag(m_bChanged[kPanelPassword], TRUE);
}

void CAudioSystemData::SetSaveHideMode(short value) {
  m_nSaveHideMode = value;
  g_ParamImage[kSaveHideModeWord] = value;
  SetChangeFlag(m_bChanged[kSaveHideMode], TRUE);
}

void CAudioSystemData::SetCurrentHideMode(short value) {
  m_nCurrentHideMode = value;
  g_ParamImage[kCurrentHideModeWord] = value;
  SetChangeFlag(m_bChanged[kCurrentHideMode], TRUE);
}

void CAudioSystemData::SetAllChanged(BOOL value) {
  for (BOOL& f : m_bChanged) f = value;
  if (value) NoteChangeMark();
}

void CAudioSystemData::LoadFromImage(const short* image) {
  m_nCurrentMode = image[kCurrentModeWord];
  m_nSaveMode = image[kSaveModeWord];
  g_CurModeIndex = image[kCurrentModeWord];
  m_nLRIndependent = static_cast<short>(static_cast<WORD>(image[kLRIndependentWord]) & 0xFF);
  g_LRIndependent = m_nLRIndependent;
  m_nPanelLock = image[kPanelLockWord];
  g_MusicSourceMax = image[kMusicSourceMaxWord];
  g_ModeRecallHidden = image[kModeRecallHiddenWord];
  m_nCurrentHideMode = image[kCurrentHideModeWord];
  m_nSaveHideMode = image[kSaveHideModeWord];
  g_CurHiddenModeIndex = image[kCurrentHideModeWord];
}

BOOL CAudioSystemData::TakeChanged(ScanWrite& out) {
  const int module = kModule + m_nChannel;
  struct Step {
    Setting setting;
    ScanWrite::Kind kind;
    int item;
  };
  // The current mode is recalled by the main window's own command: its flag is only cleared.
  // The current hidden mode's flag is never looked at.
  static constexpr Step kSteps[] = {
      {kCurrentMode, ScanWrite::kNothing, 0},
      {kSaveMode, ScanWrite::kSystemBlock, kSaveModeItem},
      {kLRIndependent, ScanWrite::kWord, kLRIndependentItem},
      {kPanelLock, ScanWrite::kWord, kPanelLockItem},
      {kPanelPassword, ScanWrite::kSystemBlock, kPasswordItem},
      {kSaveHideMode, ScanWrite::kSystemBlock, kSaveHideModeItem},
  };
  for (const Step& step : kSteps) {
    if (!m_bChanged[step.setting]) continue;
    m_bChanged[step.setting] = FALSE;
    out.kind = step.kind;
    out.a = module;
    out.b = step.item;
    out.value = static_cast<WORD>(step.setting == kLRIndependent ? m_nLRIndependent : m_nPanelLock);
    return TRUE;
  }
  return FALSE;
}

void CAudioSystemData::Serialize(CArchive& ar) { CObject::Serialize(ar); }
