// The box's system settings (module 30, item-addressed): current and save mode of both mode
// lists, left/right independence, the panel lock and its password. The mode names live only
// in the parameter image.
#pragma once

#include "model/audiomodule.h"
#include "model/protocol.h"
#include "platform/core/types.h"

// Settings in changed-flag order, which is also the order the scan looks at them.
#define ZB_SYSTEM_SETTINGS(P) \
  P(CurrentMode) P(SaveMode) P(LRIndependent) P(PanelLock) P(PanelPassword) P(SaveHideMode) P(CurrentHideMode)

class CAudioSystemData : public CObject {
  DECLARE_SERIAL(CAudioSystemData)

 public:
  enum Setting : int {
#define ZB_SYSTEM_ENUM(Name) k##Name,
    ZB_SYSTEM_SETTINGS(ZB_SYSTEM_ENUM)
#undef ZB_SYSTEM_ENUM
        kSettingCount
  };
  static constexpr int kModule = kSystemBlock;

  CAudioSystemData();

  void SetCurrentMode(short value);
  void SetSaveMode(short value);
  void SetLRIndependent(short value);  // low byte of its word only
  void SetPanelLock(short value);
  void SetPanelPassword(short value);  // no image word: the page has written the characters
  void SetSaveHideMode(short value);
  void SetCurrentHideMode(short value);

#define ZB_SYSTEM_ACCESSORS(Name)                                                        \
  short Get##Name() const { return m_n##Name; }                                          \
  void Set##Name##Changed(BOOL changed) { SetChangeFlag(m_bChanged[k##Name], changed); } \
  BOOL Is##Name##Changed() const { return m_bChanged[k##Name]; }
  ZB_SYSTEM_SETTINGS(ZB_SYSTEM_ACCESSORS)
#undef ZB_SYSTEM_ACCESSORS

  void SetAllChanged(BOOL value);
  void LoadFromImage(const short* image);
  BOOL TakeChanged(ScanWrite& out);
  void Serialize(CArchive& ar) override;  // the settings are not part of a preset file

 private:
  short m_nChannel = 0;
  short m_nLRIndependent = 1;
  short m_nPanelPassword = 0;
  short m_nCurrentMode = 0;
  short m_nSaveMode = 0;
  short m_nPanelLock = 0;
  short m_nCurrentHideMode = 0;
  short m_nSaveHideMode = 0;
  BOOL m_bChanged[kSettingCount] = {};
};
