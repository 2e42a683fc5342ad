// The parameter document: owner of every module object and builder of every command packet.
#pragma once

#include "link/senddata.h"
#include "model/audiodynamiceqdata.h"
#include "model/audioechodata.h"
#include "model/audiohideeqdata.h"
#include "model/audiomicdata.h"
#include "model/audiomusicdata.h"
#include "model/audiooutputdata.h"
#include "model/audiorecordscoredata.h"
#include "model/audiosoundenhancedata.h"
#include "model/audiosystemdata.h"
#include "model/audiovolsettingdata.h"
#include "model/protocol.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

class CAudioData : public CObject {
  DECLARE_SERIAL(CAudioData)

 public:
  static constexpr int kPresetFileBytes = 18568;
  static constexpr int kHideFileBytes = 1026;

  CAudioData();
  ~CAudioData() override;

  // Channel objects of the collections (i from 0).
  CAudioMusicData* GetMusicData(int i);
  CAudioMICData* GetMICData(int i);
  CAudioEchoData* GetEchoData(int i);
  CAudioMainOutData* GetMainOutData(int i);
  CAudioAroundData* GetAroundData(int i);
  CAudioCenData* GetCenData(int i);
  CAudioSubData* GetSubData(int i);
  CAudioHideMICData* GetHideMICData(int i);

  // Whole-document moves between the modules and an array in the layout of the image.
  void LoadFromImage(const short* image);
  void StoreToImage(short* image);
  void LoadHideFromImage(const short* image);
  // Lays every curve out over the response graph's plot.
  void SetPlotRect(const CRect& rect);

  void SetAllChanged(BOOL value);
  // Raises or clears every changed flag of module 0..25 only.
  void SetModuleChanged(int module, BOOL value);
  // The next changed parameter as one write packet, its flag cleared; null when none is raised
  // (or when the flag raised first sends nothing).
  CSendData* ScanChangedParameter();

  // Preset file (every module but the hidden EQs and the system) and hidden mode file. A file
  // holds only values the box takes. Loading takes the whole file or nothing: a short file or one
  // with a value the box cannot take throws CArchiveException* and leaves the document as it was.
  // Storing writes a value the box cannot take (as the box itself may have sent it) brought into
  // range, so that every stored file loads.
  void Serialize(CArchive& ar) override;
  virtual void SerializeHide(CArchive& ar);
  // The sections of the file the last of the two found values outside what the box takes, in
  // file order and joined by ", ": a load refused the file for them, a store brought them into
  // range. Empty when there were none.
  const CString& GetOutOfRangeSections() const { return m_strOutOfRange; }

  int m_nPlotHeight = 0;
  int m_nPlotWidth = 0;
  CAudioMusicRoute m_MusicRoute;
  CAudioDynamicEQData m_DynamicEQData;
  CAudioMICRoute m_MICRoute;
  CAudioEchoRoute m_EchoRoute;
  CAudioReverbData m_ReverbData;
  CAudioMainOutRoute m_MainOutRoute;
  CAudioAroundRoute m_AroundRoute;
  CAudioCenRoute m_CenRoute;
  CAudioSubRoute m_SubRoute;
  CAudioHideMusicData m_HideMusicData;
  CAudioHideMICRoute m_HideMICRoute;
  CAudioRecordScoreData m_RecordScoreData;
  CAudioSoundEnhanceData m_SoundEnhanceData;
  CAudioVolSettingData m_VolSettingData;
  CAudioSystemData m_SystemData;

  // ---- Command packets. Each builder returns a new record that owns exactly the packet's bytes,
  // or null (nothing allocated) when it cannot build the packet.
  CSendData* BuildShortPacket(BYTE command, BYTE a, BYTE b, WORD value);
  CSendData* BuildShortPacketBytes(BYTE command, BYTE a, BYTE b, BYTE low, BYTE high);
  CSendData* BuildCommandPacket(BYTE command, BYTE a, BYTE b);
  CSendData* BuildLongPacket(BYTE command, BYTE a, BYTE b, const BYTE* data, int n);
  CSendData* BuildBlockPacket(BYTE command, BYTE module, BYTE startWord, const BYTE* data, int n);
  CSendData* BuildModuleBlockPacket(BYTE command, int module, int startWord);
  CSendData* BuildModulePartPacket(BYTE command, int module, int startWord);
  CSendData* BuildSystemBlockPacket(BYTE command, int item);
  CSendData* BuildLinkRequestPacket();
  CSendData* BuildUnlinkRequestPacket();
  CSendData* BuildReadModulePacket(int module);
  CSendData* BuildReadModulePartPacket(int module, int startWord);
  CSendData* BuildReadModeNamePacket(int index);
  CSendData* BuildReadHideModeNamePacket(int index);
  CSendData* BuildReadSystemPacket(int item);
  CSendData* BuildReadHideSystemPacket(int item);
  CSendData* BuildEQResetPacket(int eqNumber);

  // Start words of the 25-word pieces of a module (0..25); 0 for any other module.
  static int GetModulePartStarts(int module, int* starts, int maxStarts);

  static constexpr int kMaxLongData = 251;
  static constexpr int kPieceWords = 25;

 private:
  // Every module object with a block, in image-load and scan order (the system object apart).
  static constexpr int kModuleObjects = kBlockModuleCount;
  CAudioModule* m_pModules[kModuleObjects] = {};
  // ChangeMarks() when ScanChangedParameter last found nothing to send.
  std::uint64_t m_nMarksFoundClean = ~std::uint64_t{0};
  // The places in m_pModules of the hidden mode file's (or the preset file's) modules, in file
  // order; returns the count.
  int FileSet(BOOL hidden, int* set) const;
  // Module objects by their place in m_pModules, in file order.
  void SerializeSet(CArchive& ar, const int* set, int count, int expectedBytes);
  CString m_strOutOfRange;

  BYTE CalcShortChecksum() const;
  BYTE CalcLongChecksum(int n) const;
  BYTE CalcCommandChecksum() const;
  // A record of its own holding a copy of the `length` bytes of a built packet.
  CSendData* FinishPacket(const BYTE* bytes, int length);
  CSendData* FinishShortPacket();
  CSendData* FinishLongPacket(int n);
  CSendData* FinishCommandPacket();
  int StageModuleWords(int module);

  // Staging buffers of the builders; nothing else reads them.
  BYTE m_ShortPacket[9] = {0xF5, 0xC0, 0x06};
  BYTE m_LongPacket[407] = {};
  BYTE m_CmdPacket[7] = {0xF5, 0xC0, 0x04};
  BYTE m_BlockData[400] = {};
  int m_nPacketLen = 0;
  BYTE* m_pPacket = nullptr;
  CSendData* m_pSendData = nullptr;
};
