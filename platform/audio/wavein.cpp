/*
 * Emulates the wave-in capture API over an AudioCaptureSource. waveInOpen builds a Device and
 * opens the installed source, or a new default-device source, with a sink that calls
 * Device::Accept. It then registers the device under a counter-made handle. Callers prepare and
 * queue WAVEHDRs; Accept copies frames into the front buffer on the source's thread, and each
 * buffer it fills is marked done and handed back through the callback. Stop, Reset and Close clear
 * started, stop the source and return buffers under the delivery lock so callbacks keep queue
 * order.
 */
#include "platform/audio/wavein.h"

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audiosource.h"
#include "platform/core/trace.h"

namespace {

// Open-flag bits that select the callback kind; only CALLBACK_NULL and CALLBACK_FUNCTION pass.
constexpr DWORD kCallbackTypeMask = 0x70000;

struct Device {
  HWAVEIN handle = nullptr;
  LPWAVEINPROC callback = nullptr;
  DWORD_PTR instance = 0;
  // Bytes per frame, from nBlockAlign: 4 for 16-bit stereo.
  std::size_t block_align = 4;
  zorbel::AudioCaptureSource* source = nullptr;
  std::unique_ptr<zorbel::AudioCaptureSource> owned_source;
  // Held while buffers are handed back, so that callbacks come in queue order whichever thread
  // returns them. Recursive: a callback may queue the next buffer at once.
  std::recursive_mutex delivery;
  // Guards queue, started and the queued headers' flags. It is taken inside delivery and released
  // before callbacks run.
  std::mutex state;
  std::deque<WAVEHDR*> queue;
  bool started = false;

  void Notify(UINT message, DWORD_PTR p1) {
    if (callback) callback(handle, message, instance, p1, 0);
  }
  void GiveBack(const std::vector<WAVEHDR*>& done) {
    for (WAVEHDR* h : done) Notify(WIM_DATA, reinterpret_cast<DWORD_PTR>(h));
  }
  // Runs on the source's thread.
  std::size_t Accept(const std::int16_t* frames, std::size_t count);
};

std::mutex g_devicesMutex;
std::map<HWAVEIN, std::shared_ptr<Device>> g_devices;
// Installed sources some open device is using; a second open on the same source is refused.
// Default-device sources are never listed here.
std::set<zorbel::AudioCaptureSource*> g_sourcesInUse;
ULONG_PTR g_nextHandle = 0x1000;

// Per thread, so a failure message belongs to the thread whose waveInOpen failed.
thread_local std::string t_lastError;

// Returns a shared_ptr so a device erased by waveInClose on another thread stays alive through the
// call that found it.
std::shared_ptr<Device> Lookup(HWAVEIN h) {
  std::lock_guard<std::mutex> lock(g_devicesMutex);
  auto it = g_devices.find(h);
  return it == g_devices.end() ? nullptr : it->second;
}

bool HeaderSizeOk(UINT size) { return size == kWaveHdrSize32 || size == sizeof(WAVEHDR); }

void MarkDone(WAVEHDR* h) {
  h->dwFlags &= ~WHDR_INQUEUE;
  h->dwFlags |= WHDR_DONE;
}

std::size_t Device::Accept(const std::int16_t* frames, std::size_t count) {
  std::lock_guard<std::recursive_mutex> order(delivery);
  std::vector<WAVEHDR*> done;
  std::size_t used = 0;
  {
    std::lock_guard<std::mutex> lock(state);
    // Before waveInStart, or after Stop or Reset cleared started, no frames are taken and the
    // source is told 0.
    if (!started) return 0;
    const auto* bytes = reinterpret_cast<const BYTE*>(frames);
    const std::size_t total = count * block_align;
    while (!queue.empty()) {
      WAVEHDR* h = queue.front();
      // Room is rounded down to whole frames: a 10-byte buffer with 4-byte frames takes 8 bytes
      // and then counts as full.
      std::size_t room = h->dwBufferLength - h->dwBytesRecorded;
      room -= room % block_align;
      std::size_t n = std::min(room, total - used);
      if (n) {
        std::memcpy(h->lpData + h->dwBytesRecorded, bytes + used, n);
        h->dwBytesRecorded += static_cast<DWORD>(n);
        used += n;
      }
      // A whole frame still fits, so the input ran out first and this buffer stays at the front
      // for the next call.
      if (room - n >= block_align) break;  // this buffer still has room: all frames taken
      queue.pop_front();
      MarkDone(h);
      done.push_back(h);
      // All input is placed, so buffers behind this one are left untouched.
      if (used == total) break;
    }
  }
  // Callbacks run outside state but inside delivery: a callback may call waveInAddBuffer, and a
  // concurrent Stop cannot interleave its own returns.
  GiveBack(done);
  // Fewer frames than count when the queue ran out; a non-real-time generated source retries the
  // rest.
  return used / block_align;
}

}  // namespace

namespace zorbel {
const char* LastAudioError() { return t_lastError.c_str(); }
}  // namespace zorbel

MMRESULT waveInOpen(LPHWAVEIN out, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback,
                    DWORD_PTR instance, DWORD flags) {
  t_lastError.clear();
  if (!format) return MMSYSERR_INVALPARAM;
  if (deviceId != WAVE_MAPPER && deviceId != 0) {
    t_lastError = "no such input device";
    return MMSYSERR_BADDEVICEID;
  }
  const DWORD kind = flags & kCallbackTypeMask;
  if (kind != CALLBACK_NULL && kind != CALLBACK_FUNCTION) return MMSYSERR_INVALFLAG;
  if (kind == CALLBACK_FUNCTION && !callback) return MMSYSERR_INVALPARAM;
  // nBlockAlign must equal channels * 2 because Accept uses it as the frame size.
  if (format->wFormatTag != WAVE_FORMAT_PCM || format->wBitsPerSample != 16 || format->nChannels < 1 ||
      format->nChannels > 2 || format->nSamplesPerSec < 1000 || format->nSamplesPerSec > 192000 ||
      format->nBlockAlign != format->nChannels * 2) {
    t_lastError = "only 16-bit PCM with one or two channels can be captured";
    return WAVERR_BADFORMAT;
  }
  // A query only checks the format; no device is made and out is not written.
  if (flags & WAVE_FORMAT_QUERY) return MMSYSERR_NOERROR;
  if (!out) return MMSYSERR_INVALPARAM;
  *out = nullptr;

  auto dev = std::make_shared<Device>();
  dev->callback = kind == CALLBACK_FUNCTION ? reinterpret_cast<LPWAVEINPROC>(callback) : nullptr;
  dev->instance = instance;
  dev->block_align = format->nBlockAlign;
  zorbel::AudioCaptureSource* installed = zorbel::InstalledAudioCaptureSource();
  {
    std::lock_guard<std::mutex> lock(g_devicesMutex);
    // Check and claim share one lock so two concurrent opens cannot both take the installed
    // source.
    if (installed && g_sourcesInUse.count(installed)) {
      t_lastError = "the input device is in use";
      return MMSYSERR_ALLOCATED;
    }
    if (installed) g_sourcesInUse.insert(installed);
  }
  if (installed) {
    dev->source = installed;
  } else {
    dev->owned_source = zorbel::MakeDeviceCaptureSource();
    dev->source = dev->owned_source.get();
  }
  // The sink keeps a raw pointer; waveInClose holds the shared_ptr until the source's Close has
  // returned, after which the sink is not called.
  Device* raw = dev.get();
  std::string error;
  zorbel::AudioFormat af{static_cast<int>(format->nSamplesPerSec), format->nChannels};
  if (!dev->source->Open(
          af, [raw](const std::int16_t* f, std::size_t n) { return raw->Accept(f, n); }, &error)) {
    std::lock_guard<std::mutex> lock(g_devicesMutex);
    // Releases the claim so a later open can use the source; for the default device installed is
    // null, which was never listed.
    g_sourcesInUse.erase(installed);
    t_lastError = error.empty() ? "no audio input device" : error;
    TRACE("waveInOpen: %s\n", t_lastError.c_str());
    // An error text starting "no audio system" maps to MMSYSERR_NODRIVER; any other open failure
    // is a bad device id.
    return error.rfind("no audio system", 0) == 0 ? MMSYSERR_NODRIVER : MMSYSERR_BADDEVICEID;
  }
  {
    std::lock_guard<std::mutex> lock(g_devicesMutex);
    // Registered only after Open succeeds, so a failed open leaves no entry; handles count up from
    // 0x1000.
    dev->handle = reinterpret_cast<HWAVEIN>(g_nextHandle++);
    g_devices[dev->handle] = dev;
  }
  *out = dev->handle;
  dev->Notify(WIM_OPEN, 0);
  return MMSYSERR_NOERROR;
}

MMRESULT waveInPrepareHeader(HWAVEIN h, LPWAVEHDR header, UINT size) {
  auto dev = Lookup(h);
  if (!dev) return MMSYSERR_INVALHANDLE;
  if (!header || !HeaderSizeOk(size) || !header->lpData) return MMSYSERR_INVALPARAM;
  std::lock_guard<std::mutex> lock(dev->state);
  // A buffer still in the queue cannot be re-prepared.
  if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  header->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveInUnprepareHeader(HWAVEIN h, LPWAVEHDR header, UINT size) {
  auto dev = Lookup(h);
  if (!dev) return MMSYSERR_INVALHANDLE;
  if (!header || !HeaderSizeOk(size)) return MMSYSERR_INVALPARAM;
  std::lock_guard<std::mutex> lock(dev->state);
  if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  header->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveInAddBuffer(HWAVEIN h, LPWAVEHDR header, UINT size) {
  auto dev = Lookup(h);
  if (!dev) return MMSYSERR_INVALHANDLE;
  if (!header || !HeaderSizeOk(size)) return MMSYSERR_INVALPARAM;
  std::lock_guard<std::mutex> lock(dev->state);
  if (!(header->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
  if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  // Clears DONE and zeroes the byte count so a reused buffer fills from its start.
  header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  header->dwBytesRecorded = 0;
  header->lpNext = nullptr;
  dev->queue.push_back(header);
  return MMSYSERR_NOERROR;
}

MMRESULT waveInStart(HWAVEIN h) {
  auto dev = Lookup(h);
  if (!dev) return MMSYSERR_INVALHANDLE;
  {
    std::lock_guard<std::mutex> lock(dev->state);
    // A repeated Start is a no-op; started is set before the source starts so its first frames are
    // accepted.
    if (dev->started) return MMSYSERR_NOERROR;
    dev->started = true;
  }
  dev->source->Start();
  return MMSYSERR_NOERROR;
}

MMRESULT waveInStop(HWAVEIN h) {
  auto dev = Lookup(h);
  if (!dev) return MMSYSERR_INVALHANDLE;
  {
    std::lock_guard<std::mutex> lock(dev->state);
    dev->started = false;
  }
  // started was cleared first, so Accept refuses frames that arrive while the source stops.
  dev->source->Stop();  // no frames arrive after this
  std::lock_guard<std::recursive_mutex> order(dev->delivery);
  std::vector<WAVEHDR*> done;
  {
    std::lock_guard<std::mutex> lock(dev->state);
    // Only the front buffer can be partly filled; an empty front buffer stays queued.
    if (!dev->queue.empty() && dev->queue.front()->dwBytesRecorded > 0) {
      done.push_back(dev->queue.front());
      dev->queue.pop_front();
      MarkDone(done.back());
    }
  }
  dev->GiveBack(done);
  return MMSYSERR_NOERROR;
}

MMRESULT waveInReset(HWAVEIN h) {
  auto dev = Lookup(h);
  if (!dev) return MMSYSERR_INVALHANDLE;
  {
    std::lock_guard<std::mutex> lock(dev->state);
    dev->started = false;
  }
  dev->source->Stop();
  std::lock_guard<std::recursive_mutex> order(dev->delivery);
  std::vector<WAVEHDR*> done;
  {
    std::lock_guard<std::mutex> lock(dev->state);
    // Every queued buffer comes back, filled or not, in queue order.
    done.assign(dev->queue.begin(), dev->queue.end());
    dev->queue.clear();
    for (WAVEHDR* w : done) MarkDone(w);
  }
  dev->GiveBack(done);
  return MMSYSERR_NOERROR;
}

MMRESULT waveInClose(HWAVEIN h) {
  std::shared_ptr<Device> dev;
  {
    std::lock_guard<std::mutex> lock(g_devicesMutex);
    auto it = g_devices.find(h);
    if (it == g_devices.end()) return MMSYSERR_INVALHANDLE;
    {
      std::lock_guard<std::mutex> state(it->second->state);
      // Refused while buffers are queued; the device stays registered and open.
      if (!it->second->queue.empty()) return WAVERR_STILLPLAYING;
      it->second->started = false;
    }
    dev = it->second;
    g_devices.erase(it);
    // Frees the installed source for a later waveInOpen.
    if (!dev->owned_source) g_sourcesInUse.erase(dev->source);
  }
  dev->source->Stop();
  dev->source->Close();
  // WIM_CLOSE is the last callback, sent after the source is closed.
  dev->Notify(WIM_CLOSE, 0);
  return MMSYSERR_NOERROR;
}
