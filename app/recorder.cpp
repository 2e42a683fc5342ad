/*
 * Drives a wave-in device through a ring of sixteen buffers; calls go Open, Start, Stop, Close.
 * Open allocates the locked header and data blocks and opens the device. Start queues every buffer
 * and starts a high-priority worker. The device's callback WaveInProc only queues each finished
 * header and signals an event; the worker takes the headers oldest first, runs the sample callback
 * and hands each one back to the device. m_doneLock guards that queue and m_bClosing, so no buffer
 * goes back out once Close has begun.
 */
#include "app/recorder.h"

#include "platform/core/kernelobject.h"
#include "platform/core/trace.h"
#include "platform/thread/sync.h"
#include "platform/thread/thread.h"

namespace {

constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT;

// A locked global block, or null with no handle when the memory is not there.
void* AllocLocked(std::size_t bytes, HGLOBAL* handle) {
  *handle = GlobalAlloc(kBlockFlags, bytes);
  if (!*handle) return nullptr;
  return GlobalLock(*handle);
}

// Does nothing for a null handle, so it can run over a ring that is only partly allocated;
// clearing the handle makes a second call do nothing too.
void FreeLocked(HGLOBAL* handle) {
  if (!*handle) return;
  GlobalUnlock(*handle);
  GlobalFree(*handle);
  *handle = nullptr;
}

}  // namespace

// 32 bits per frame for 16-bit stereo: 8192 frames give 32768 bytes per buffer.
CRecorder::CRecorder(int framesPerBuffer) : m_nBufferSize(framesPerBuffer * 32 / 8) {}

CRecorder::~CRecorder() {
  if (m_bRecording) Stop();
  if (m_bOpen) Close();
  m_pCallback = nullptr;
  m_pContext = nullptr;
}

void CRecorder::SetCallback(void* context, RecorderSampleCallback callback) {
  m_pContext = context;
  m_pCallback = callback;
}

void CRecorder::Open(DWORD_PTR callback, DWORD flags, UINT deviceId) {
  if (m_bOpen) {
    TRACE("Device Already Opened. Please Stop Recorder before attempting to Open\n");
    return;
  }
  for (int i = 0; i < kBufferCount; ++i) {
    m_pHeader[i] = static_cast<WAVEHDR*>(AllocLocked(sizeof(WAVEHDR), &m_hHeader[i]));
    m_pBuffer[i] = static_cast<char*>(AllocLocked(m_nBufferSize, &m_hBuffer[i]));
    // A failure part way frees every pair made so far; the later slots are still null and
    // FreeLocked skips them.
    if (!m_pHeader[i] || !m_pBuffer[i]) {
      FreeBuffers();
      return;
    }
    WAVEHDR* h = m_pHeader[i];
    h->lpData = m_pBuffer[i];
    h->dwBufferLength = m_nBufferSize;
    h->dwBytesRecorded = 0;
    // WaveInProc reads the recorder back from here, because the device is opened with an instance
    // value of 0.
    h->dwUser = reinterpret_cast<DWORD_PTR>(this);
    h->dwFlags = 0;
    h->dwLoops = 1;
  }
  m_Format.wFormatTag = WAVE_FORMAT_PCM;
  m_Format.nChannels = m_nChannels;
  m_Format.wBitsPerSample = m_nBitsPerSample;
  m_Format.nSamplesPerSec = m_nSamplesPerSec;
  m_Format.nBlockAlign = m_nChannels * m_nBitsPerSample / 8;
  m_Format.nAvgBytesPerSec = m_Format.nBlockAlign * m_nSamplesPerSec;
  m_Format.cbSize = 0;

  DWORD_PTR proc = callback ? callback : reinterpret_cast<DWORD_PTR>(&WaveInProc);
  if (waveInOpen(&m_hWaveIn, deviceId, &m_Format, proc, 0, flags) != MMSYSERR_NOERROR) {
    m_hWaveIn = nullptr;
    FreeBuffers();
    return;
  }
  // Auto-reset, so one wait takes one signal; the worker therefore drains the whole queue each
  // time it wakes.
  m_hEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  m_doneHead = m_doneCount = 0;
  m_bClosing = false;
  m_bOpen = 1;
}

void CRecorder::Start() {
  if (!m_bOpen) {
    TRACE("Device not Opened. Please open device before attempting to Start\n");
    return;
  }
  if (m_bRecording) return;
  {
    std::lock_guard<std::mutex> lock(m_doneLock);
    m_doneHead = m_doneCount = 0;  // a stop may have left finished buffers behind
  }
  for (WAVEHDR* h : m_pHeader) {
    if (h->dwFlags & WHDR_INQUEUE) continue;  // still held by the device since the last stop
    if (waveInPrepareHeader(m_hWaveIn, h, kWaveHdrSize32) != MMSYSERR_NOERROR) return;
    if (waveInAddBuffer(m_hWaveIn, h, kWaveHdrSize32) != MMSYSERR_NOERROR) return;
  }
  // Set before the worker starts, since the worker's loop ends as soon as it reads 0.
  m_bRecording = 1;
  // Created suspended so that m_bAutoDelete can be cleared first; the thread object then outlives
  // the thread, and EndWorker can wait on its handle and delete it.
  m_pThread = AfxBeginThread(RecordThreadProc, this, THREAD_PRIORITY_HIGHEST, 0, CREATE_SUSPENDED);
  if (!m_pThread) {
    m_bRecording = 0;
    return;
  }
  m_pThread->m_bAutoDelete = FALSE;
  m_pThread->ResumeThread();
  waveInStart(m_hWaveIn);
}

void CRecorder::Stop() {
  if (!m_bOpen || !m_bRecording) return;
  // If the device will not stop, recording stays on and the worker keeps running; Close still ends
  // the worker.
  if (waveInStop(m_hWaveIn) != MMSYSERR_NOERROR) return;
  m_bRecording = 0;
  EndWorker();
}

void CRecorder::Close() {
  if (m_bRecording) Stop();
  EndWorker();  // also when a failed stop left it running
  if (m_bOpen) {
    {
      std::lock_guard<std::mutex> lock(m_doneLock);
      m_bClosing = true;
    }
    // Every buffer comes back from the device; none goes out again.
    waveInReset(m_hWaveIn);
    m_bRecording = 0;
    // Unprepared only after the reset has returned every buffer.
    for (WAVEHDR* h : m_pHeader) waveInUnprepareHeader(m_hWaveIn, h, kWaveHdrSize32);
    waveInClose(m_hWaveIn);
    m_hWaveIn = nullptr;
  }
  if (m_hEvent) {
    CloseHandle(m_hEvent);
    m_hEvent = nullptr;
  }
  FreeBuffers();
  m_bOpen = 0;
  m_bRecording = 0;
}

void CRecorder::EndWorker() {
  if (!m_pThread) return;
  m_bRecording = 0;
  // Clearing the flag and then setting the event wakes a worker blocked in its wait, so it sees
  // the flag and returns.
  SetEvent(m_hEvent);
  WaitForSingleObject(m_pThread->m_hThread, INFINITE);
  delete m_pThread;
  m_pThread = nullptr;
}

void CRecorder::FreeBuffers() {
  for (int i = 0; i < kBufferCount; ++i) {
    FreeLocked(&m_hHeader[i]);
    FreeLocked(&m_hBuffer[i]);
    m_pHeader[i] = nullptr;
    m_pBuffer[i] = nullptr;
  }
}

void CRecorder::ProcessBuffer(WAVEHDR* header) {
  // The callback runs outside the lock, so BufferDone is not held up while the samples are being
  // worked on.
  if (m_pCallback) m_pCallback(m_pContext, header);
  std::lock_guard<std::mutex> lock(m_doneLock);
  if (m_bClosing) return;
  waveInUnprepareHeader(m_hWaveIn, header, kWaveHdrSize32);
  waveInPrepareHeader(m_hWaveIn, header, kWaveHdrSize32);
  waveInAddBuffer(m_hWaveIn, header, kWaveHdrSize32);
}

void CRecorder::BufferDone(WAVEHDR* header) {
  {
    std::lock_guard<std::mutex> lock(m_doneLock);
    // The ring has one slot per buffer, and a header that finds it full is not queued. New entries
    // go in at head plus count: head 14 with 3 queued puts the next one in slot 1.
    if (m_doneCount < kBufferCount) {
      m_done[(m_doneHead + m_doneCount) % kBufferCount] = header;
      ++m_doneCount;
    }
  }
  SetEvent(m_hEvent);
}

WAVEHDR* CRecorder::TakeDone() {
  std::lock_guard<std::mutex> lock(m_doneLock);
  if (!m_doneCount) return nullptr;
  WAVEHDR* h = m_done[m_doneHead];
  m_doneHead = (m_doneHead + 1) % kBufferCount;
  --m_doneCount;
  return h;
}

void WaveInProc(HWAVEIN, UINT message, DWORD_PTR, DWORD_PTR param1, DWORD_PTR) {
  // Open and close messages pass through with nothing done.
  if (message != MM_WIM_DATA) return;
  auto* header = reinterpret_cast<WAVEHDR*>(param1);
  auto* recorder = reinterpret_cast<CRecorder*>(header->dwUser);
  recorder->BufferDone(header);
}

UINT RecordThreadProc(LPVOID param) {
  auto* recorder = static_cast<CRecorder*>(param);
  while (recorder->m_bRecording) {
    WaitForSingleObject(recorder->m_hEvent, INFINITE);
    // Takes every queued header on each wake, since several can finish behind one signal, and
    // stops early once recording ends.
    while (recorder->m_bRecording) {
      WAVEHDR* h = recorder->TakeDone();
      if (!h) break;
      recorder->ProcessBuffer(h);
    }
  }
  return 0;
}
