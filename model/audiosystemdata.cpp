/*
 * Holds the system settings: the current and saved mode, left/right independence, the panel lock
 * and password and the hidden modes. Most setters store the value, mirror it into its fixed word
 * of g_ParamImage and raise its changed flag. LoadFromImage reads those words back and sets
 * several globals from them. TakeChanged reports one raised flag per call in a fixed order, so a
 * caller repeats it until FALSE. Serialize writes only the CObject part.
 */
#include "model/audiosystemdata.h"

#include "model/boxsettings.h"
#include "model/datadefine.h"
#include "model/paramimage.h"
#include "model/protocol.h"

IMPLEMENT_SERIAL(CAudioSystemData, CObject, 1)

CAudioSystemData::CAudioSystemData() = default;

void CAudioSystemData::SetCurrentMode(short value) {
  m_nCurrentMode = value;
  g_ParamImage[kWordCurrentMode] = value;
  SetChangeFlag(m_bChanged[kCurrentMode], TRUE);
}

void CAudioSystemData::SetSaveMode(short value) {
  m_nSaveMode = value;
  g_ParamImage[kWordSaveMode] = value;
  SetChangeFlag(m_bChanged[kSaveMode], TRUE);
}

void CAudioSystemData::SetLRIndependent(short value) {
  m_nLRIndependent = value;
  // The high byte belongs to the box's answer; keep it.
  const WORD old = static_cast<WORD>(g_ParamImage[kWordLRIndependent]);
  // Only the low byte is the setting: an old word of 0x0300 with value 1 becomes 0x0301.
  g_ParamImage[kWordLRIndependent] = static_cast<short>((old & 0xFF00) | (static_cast<WORD>(value) & 0x00FF));
  SetChangeFlag(m_bChanged[kLRIndependent], TRUE);
}

void CAudioSystemData::SetPanelLock(short value) {
  m_nPanelLock = value;
  g_ParamImage[kWordPanelLock] = value;
  SetChangeFlag(m_bChanged[kPanelLock], TRUE);
}

// Unlike the other setters, nothing is written to g_ParamImage here.
void CAudioSystemData::SetPanelPassword(short value) {
  m_nPanelPassword = value;
  SetChangeFlag(m_bChanged[kPanelPassword], TRUE);
}

void CAudioSystemData::SetSaveHideMode(short value) {
  m_nSaveHideMode = value;
  g_ParamImage[kWordHideSaveMode] = value;
  SetChangeFlag(m_bChanged[kSaveHideMode], TRUE);
}

void CAudioSystemData::SetCurrentHideMode(short value) {
  m_nCurrentHideMode = value;
  g_ParamImage[kWordHideCurrentMode] = value;
  SetChangeFlag(m_bChanged[kCurrentHideMode], TRUE);
}

void CAudioSystemData::SetAllChanged(BOOL value) {
  for (BOOL& f : m_bChanged) f = value;
  // Raising every flag also calls NoteChangeMark; clearing them does not.
  if (value) NoteChangeMark();
}

// The panel password is not read back from the image.
void CAudioSystemData::LoadFromImage(const short* image) {
  m_nCurrentMode = image[kWordCurrentMode];
  m_nSaveMode = image[kWordSaveMode];
  g_CurModeIndex = image[kWordCurrentMode];
  // Keeps only the low byte, the part SetLRIndependent writes.
  m_nLRIndependent = static_cast<short>(static_cast<WORD>(image[kWordLRIndependent]) & 0xFF);
  g_LRIndependent = m_nLRIndependent;
  m_nPanelLock = image[kWordPanelLock];
  g_MusicSourceMax = image[kWordMusicSourceMax];
  g_ModeRecallHidden = image[kWordModeRecallHidden];
  m_nCurrentHideMode = image[kWordHideCurrentMode];
  m_nSaveHideMode = image[kWordHideSaveMode];
  g_CurHiddenModeIndex = image[kWordHideCurrentMode];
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
    // The flag is cleared before returning, so the next call reaches the next raised step; save
    // mode, earlier in kSteps, is reported before the panel lock.
    if (!m_bChanged[step.setting]) continue;
    m_bChanged[step.setting] = FALSE;
    out.kind = step.kind;
    out.a = module;
    out.b = step.item;
    // Every step fills value, but only the LR step gets m_nLRIndependent; every other step carries
    // m_nPanelLock.
    out.value = static_cast<WORD>(step.setting == kLRIndependent ? m_nLRIndependent : m_nPanelLock);
    return TRUE;
  }
  // Also FALSE when only the current hidden mode's flag is raised, since no step checks it.
  return FALSE;
}

void CAudioSystemData::Serialize(CArchive& ar) { CObject::Serialize(ar); }
