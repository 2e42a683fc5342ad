// Wave-in capture for the spectrum: 16-bit stereo 44.1 kHz into a ring of sixteen buffers. Every
// filled buffer goes to the sample callback on a worker thread and back to the device.
#pragma once

#include <atomic>
#include <mutex>

#include "platform/audio/globalmem.h"
#include "platform/audio/wavein.h"
#include "platform/core/types.h"

class CWinThread;

// Gets the callback context and a filled buffer on the worker thread.
typedef int (*RecorderSampleCallback)(void* context, WAVEHDR* header);

class CRecorder {
 public:
  static constexpr int kBufferCount = 16;

  explicit CRecorder(int framesPerBuffer);
  virtual ~CRecorder();
  CRecorder(const CRecorder&) = delete;
  CRecorder& operator=(const CRecorder&) = delete;

  void SetCallback(void* context, RecorderSampleCallback callback);
  // `callback` 0 takes WaveInProc. An open recorder ignores the call.
  void Open(DWORD_PTR callback, DWORD flags, UINT deviceId);
  void Start();
  void Stop();
  // Gives the device's buffers back and ends the worker before any memory is freed.
  void Close();
  BOOL IsOpen() const { return m_bOpen; }
  BOOL IsRecording() const { return m_bRecording.load(); }

  // Runs the sample callback on a filled buffer, then hands the buffer back to the device.
  void ProcessBuffer(WAVEHDR* header);

 private:
  friend void WaveInProc(HWAVEIN, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR);
  friend UINT RecordThreadProc(LPVOID param);

  void BufferDone(WAVEHDR* header);
  WAVEHDR* TakeDone();
  void EndWorker();
  void FreeBuffers();

  HANDLE m_hEvent = nullptr;
  void* m_pContext = nullptr;
  RecorderSampleCallback m_pCallback = nullptr;
  CWinThread* m_pThread = nullptr;

  HGLOBAL m_hHeader[kBufferCount] = {};
  WAVEHDR* m_pHeader[kBufferCount] = {};
  HGLOBAL m_hBuffer[kBufferCount] = {};
  char* m_pBuffer[kBufferCount] = {};

  short m_nBitsPerSample = 16;
  short m_nChannels = 2;
  int m_nSamplesPerSec = 44100;
  WAVEFORMATEX m_Format = {};
  HWAVEIN m_hWaveIn = nullptr;

  std::atomic<int> m_bRecording{0};
  int m_bOpen = 0;
  int m_nBufferSize;

  // Buffers the device has handed back and the worker has not taken yet, oldest first. Several
  // can finish before the worker wakes; each one must be seen and go back to the device.
  std::mutex m_doneLock;
  WAVEHDR* m_done[kBufferCount] = {};
  int m_doneHead = 0;
  int m_doneCount = 0;
  // Set while closing: a finished buffer is no longer handed back to the device.
  bool m_bClosing = false;
};

void WaveInProc(HWAVEIN device, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);
UINT RecordThreadProc(LPVOID param);
