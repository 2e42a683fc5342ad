// The parameter document: owner of every module object and builder of every command packet.
#pragma once

#include "link/senddata.h"
#include "platform/core/types.h"

// Command bytes and the system module's address byte.
enum : BYTE {
  kCmdWrite = 0xB7,
  kCmdRead = 0xB0,
  kAddrSystem = 0x1E,
  kAddrEQReset = 0x1A,
  kSubBlockWrite = 0x0F,
  kSubReadModule = 0x10,
  kSubLink = 0x30,
};

class CAudioData {
 public:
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
  // Older callers pass a first argument that plays no part.
  CSendData* BuildReadSystemPacket(int, int item) { return BuildReadSystemPacket(item); }
  CSendData* BuildReadHideSystemPacket(int item);
  CSendData* BuildEQResetPacket(int eqNumber);

  // Start words of the 25-word pieces of a module (0..25); 0 for any other module.
  static int GetModulePartStarts(int module, int* starts, int maxStarts);

  static constexpr int kMaxLongData = 251;
  static constexpr int kPieceWords = 25;

 private:
  BYTE CalcShortChecksum() const;
  BYTE CalcLongChecksum(int n) const;
  BYTE CalcCommandChecksum() const;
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
