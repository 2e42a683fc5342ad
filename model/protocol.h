// The box's wire format, shared by the packet builders and the link's decoders: every byte value
// and position that requests and answers have in common, on all three links.
//
// Requests and data answers: F5 C0 L command address|block sub|item ... checksum (L + 3 bytes).
// Short answers: EE and a code. Over USB HID a data answer has kind C0 and module blocks travel in
// pieces of 25 words; over serial and TCP the kind byte is the box's own and blocks come whole.
#pragma once

#include "platform/core/types.h"

// Frame bytes.
constexpr BYTE kFrameStart = 0xF5;
constexpr BYTE kFrameKind = 0xC0;
constexpr int kFrameHeader = 6;    // bytes before the data
constexpr int kFrameOverhead = 7;  // the header and the checksum

// The checksum byte of a packet or answer of `length` bytes: the low byte of 0xF5 and every byte
// from the command up to the one before the checksum.
inline BYTE FrameChecksum(const BYTE* packet, int length) {
  unsigned sum = kFrameStart;
  for (int i = 3; i < length - 1; ++i) sum += packet[i];
  return static_cast<BYTE>(sum);
}

// Short answers: kShortLead and one of the codes.
constexpr BYTE kShortLead = 0xEE;
enum : BYTE {
  kAnswerReset = 0xAA,    // forget what was received, keep the packet in flight
  kAnswerAck = 0xBB,      // acknowledgement; consent to an outstanding unlink request
  kAnswerLinkAck = 0xCC,  // acknowledgement of the link request (and of any packet)
  kAnswerWait = 0xDD,     // over USB HID: the box is busy, ask again later
};

// Command bytes, the system module's address byte and its sub-commands.
enum : BYTE {
  kCmdWrite = 0xB7,
  kCmdRead = 0xB0,
  kAddrSystem = 0x1E,
  kAddrEQReset = 0x1A,
  kSubBlockWrite = 0x0F,
  kSubReadModule = 0x10,
  kSubLink = 0x30,
};
// The value of the link request that ends the link.
constexpr BYTE kUnlinkValue = 0xAA;

// The box's block modules. A module with channels takes one number per channel from its first;
// where each lies in the image is its description's business (model/moduletable.cpp).
enum BlockModule : int {
  kModuleMusic = 0,  // channel 1: module 1, its bands only
  kModuleDynamicEQ = 2,
  kModuleMic = 3,
  kModuleEcho = 5,
  kModuleReverb = 7,
  kModuleMainOut = 8,
  kModuleAround = 12,
  kModuleCen = 16,
  kModuleSub = 18,
  kModuleRecordScore = 20,
  kModuleUserLimits = 21,
  kModuleHideMusic = 22,  // the hidden EQs: music, then mic A and B
  kModuleHideMic = 23,
  kModuleHideMicB = 24,
  kModuleVolumes = 25,
};
// Modules 0..25 are blocks of the image; 26..29 are unused.
constexpr int kBlockModuleCount = kModuleVolumes + 1;

// The system module: its address byte, and its number in answers.
constexpr int kSystemBlock = kAddrSystem;
constexpr int kStatusBlock = 48;  // read as B0 1E 10 30: the status
// Items of the system module.
enum SystemItem : int {
  kNameItem = 0,  // B0 1E 00 slot: a mode name
  kSaveModeItem = 1,
  kCurrentModeItem = 2,
  kLRIndependentItem = 3,
  kPanelLockItem = 4,
  kPasswordItem = 5,
  kMusicSourceMaxItem = 20,
  kModeRecallHiddenItem = 21,
  kHideNameItem = 32,  // B0 1E 20 slot: a hidden mode name
  kSaveHideModeItem = 33,
  kCurrentHideModeItem = 34,
};
// Its answer ends the read-back.
constexpr int kItemLastOfReadBack = kCurrentHideModeItem;
