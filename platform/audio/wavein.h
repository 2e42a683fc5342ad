// Wave-in: 16-bit PCM capture from the default input device into buffers the caller queues. Each
// buffer comes back full, in queue order, through the callback function given at open, which runs
// on the capture thread. The default device is SDL audio capture; tests install a source of their
// own (audiosource.h) that feeds the same path.
#pragma once

#include "platform/core/types.h"

typedef UINT MMRESULT;
ZORBEL_DECLARE_HANDLE(HWAVEIN);
typedef HWAVEIN* LPHWAVEIN;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT WAVERR_BADFORMAT = 32;
constexpr MMRESULT WAVERR_STILLPLAYING = 33;
constexpr MMRESULT WAVERR_UNPREPARED = 34;

constexpr UINT WAVE_MAPPER = static_cast<UINT>(-1);
constexpr WORD WAVE_FORMAT_PCM = 1;

// waveInOpen flags.
constexpr DWORD CALLBACK_NULL = 0x00000;
constexpr DWORD CALLBACK_FUNCTION = 0x30000;
constexpr DWORD WAVE_FORMAT_QUERY = 0x0001;

// Callback messages.
constexpr UINT MM_WIM_OPEN = 0x3BE;
constexpr UINT MM_WIM_CLOSE = 0x3BF;
constexpr UINT MM_WIM_DATA = 0x3C0;
constexpr UINT WIM_OPEN = MM_WIM_OPEN;
constexpr UINT WIM_CLOSE = MM_WIM_CLOSE;
constexpr UINT WIM_DATA = MM_WIM_DATA;

// Header flags.
constexpr DWORD WHDR_DONE = 0x01;
constexpr DWORD WHDR_PREPARED = 0x02;
constexpr DWORD WHDR_BEGINLOOP = 0x04;
constexpr DWORD WHDR_ENDLOOP = 0x08;
constexpr DWORD WHDR_INQUEUE = 0x10;

struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
typedef WAVEFORMATEX* LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;

struct WAVEHDR {
  LPSTR lpData;
  DWORD dwBufferLength;
  DWORD dwBytesRecorded;
  DWORD_PTR dwUser;
  DWORD dwFlags;
  DWORD dwLoops;
  WAVEHDR* lpNext;
  DWORD_PTR reserved;
};
typedef WAVEHDR* LPWAVEHDR;

// The header size the program's original platform counted (32-bit pointers); accepted as well as
// sizeof(WAVEHDR).
constexpr UINT kWaveHdrSize32 = 32;

// The callback function: (device, message, instance, parameter 1, parameter 2). For WIM_DATA
// parameter 1 is the returned WAVEHDR*.
typedef void (*LPWAVEINPROC)(HWAVEIN, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR);

// Device WAVE_MAPPER or 0: the default input device. Only 16-bit PCM, one or two channels.
// No input device: MMSYSERR_BADDEVICEID (no audio system at all: MMSYSERR_NODRIVER); the reason
// is in zorbel::LastAudioError().
MMRESULT waveInOpen(LPHWAVEIN device, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback,
                    DWORD_PTR instance, DWORD flags);
MMRESULT waveInPrepareHeader(HWAVEIN device, LPWAVEHDR header, UINT headerSize);
MMRESULT waveInUnprepareHeader(HWAVEIN device, LPWAVEHDR header, UINT headerSize);
MMRESULT waveInAddBuffer(HWAVEIN device, LPWAVEHDR header, UINT headerSize);
MMRESULT waveInStart(HWAVEIN device);
// Stops capture; a partly filled buffer comes back with what it holds, the rest stay queued.
MMRESULT waveInStop(HWAVEIN device);
// Stops capture and returns every queued buffer.
MMRESULT waveInReset(HWAVEIN device);
// WAVERR_STILLPLAYING while buffers are queued: reset first. No callback runs after it returns.
MMRESULT waveInClose(HWAVEIN device);

namespace zorbel {
// Why the last waveInOpen failed, in words (empty after a success).
const char* LastAudioError();
}  // namespace zorbel
