/*
 * Runs the four fuzz targets. The stream and HID decoders queue the program's read-back on a fresh
 * CCommand, pop as many heads as byte 0 asks, set the global wait flags, then feed the rest and
 * check the shared parameter image after each step. The file targets load into a laid-out
 * document. Each run starts from ResetLinkGlobals, so no run depends on an earlier one, while
 * Builders() keeps one document only for building requests.
 */
#include "fuzz/targets.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "link/command.h"
#include "link/linkstate.h"
#include "link/usbhid.h"
#include "model/audiodata.h"
#include "model/paramimage.h"
#include "model/recordbuffer.h"
#include "platform/core/geometry.h"
#include "platform/io/archive.h"
#include "tests/link/linkglobals.h"

namespace zorbel::fuzz {
namespace {

// Marks queue entries that read names or system items rather than a module block.
constexpr int kSystemRead = -1;
constexpr int kVolumesLastWord = 1610;

// The document whose builders make the requests; its staging buffers are shared, never its state.
CAudioData& Builders() {
  static CAudioData doc;
  return doc;
}

// Bits 0 to 3 set one wait each, so 0x05 sets the unlink and hidden mode recall waits; higher bits
// are left to the caller.
void SetWaits(std::uint8_t flags) {
  g_UnlinkWait = (flags & 1) != 0;
  g_RecallModeWait = (flags & 2) != 0;
  g_RecallHideModeWait = (flags & 4) != 0;
  g_WriteAllWait = (flags & 8) != 0;
}

// Queues the read-back in the program's order; returns the module each request reads, or
// kSystemRead for names and items.
std::vector<int> QueueReadBack(CCommand& cmd, bool hid) {
  CAudioData& doc = Builders();
  std::vector<int> modules;
  for (int m = 0; m < kBlockModuleCount; ++m) {
    if (!hid) {
      cmd.AddCommand(doc.BuildReadModulePacket(m));
      modules.push_back(m);
      continue;
    }
    int starts[8];
    const int pieces = std::min(CAudioData::GetModulePartStarts(m, starts, 8), 8);
    for (int i = 0; i < pieces; ++i) {
      cmd.AddCommand(doc.BuildReadModulePartPacket(m, starts[i]));
      modules.push_back(m);
    }
  }
  for (int i = 0; i < kModeNameCount; ++i) cmd.AddCommand(doc.BuildReadModeNamePacket(i));
  for (int item : {1, 2, 3, 4, 20, 21, 5}) cmd.AddCommand(doc.BuildReadSystemPacket(item));
  for (int i = 0; i < kModeNameCount; ++i) cmd.AddCommand(doc.BuildReadHideModeNamePacket(i));
  for (int item : {33, 34}) cmd.AddCommand(doc.BuildReadHideSystemPacket(item));
  // Pads the list to one entry per queued request: two name lists plus seven system items and two
  // hidden system items.
  modules.resize(modules.size() + 2 * kModeNameCount + 9, kSystemRead);
  return modules;
}

// The module whose block holds image word `word`, or -1.
int ModuleOfWord(int word) {
  // Blocks are half-open, from base up to base + words.
  for (int m = 0; m < kBlockModuleCount; ++m) {
    ModuleBlock block;
    GetModuleBlock(m, block);
    if (word >= block.base && word < block.base + block.words) return m;
  }
  return -1;
}

std::vector<BYTE> Store(CAudioData& doc, bool hidden) {
  CRecordBuffer file;
  {
    CArchive ar(&file, CArchive::store);
    hidden ? doc.SerializeHide(ar) : doc.Serialize(ar);
    ar.Close();
  }
  return file.GetBytes();
}

bool LoadFile(const std::uint8_t* data, std::size_t size, bool hidden) {
  linktest::ResetLinkGlobals();
  CAudioData doc;
  const CRect plot(35, 10, 635, 350);
  doc.SetPlotRect(plot);
  // A snapshot of the untouched document: the bytes a refused file must leave behind.
  const std::vector<BYTE> before = Store(doc, hidden);
  try {
    CRecordBuffer file(std::vector<BYTE>(data, data + size));
    CArchive ar(&file, CArchive::load);
    hidden ? doc.SerializeHide(ar) : doc.Serialize(ar);
  } catch (CArchiveException* e) {
    // Exceptions are thrown as pointers and freed with Delete.
    e->Delete();
    return Store(doc, hidden) == before;
  }
  doc.SetPlotRect(plot);  // the curves of what was loaded, laid out as the graph does
  // What loaded is what the box takes: saved again, nothing is brought into range.
  Store(doc, hidden);
  // A loaded file must also leave no section out of range.
  return doc.GetOutOfRangeSections().IsEmpty();
}

}  // namespace

bool StreamDecoder(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return true;
  linktest::ResetLinkGlobals();
  CCommand cmd;
  const std::vector<int> modules = QueueReadBack(cmd, false);
  const int total = static_cast<int>(modules.size());
  // Drops the requests already answered; 0x0B selects TCP and skips five. The modulo keeps the
  // count below the queue's length.
  for (int i = (data[0] >> 1) % total; i > 0; --i) cmd.PopHead();
  SetWaits(data[1]);
  const bool writeInFlight = (data[1] & 0x30) != 0;
  // Bits 4 and 5 replace the whole queue by one write, with 0x10 a short packet and otherwise the
  // unlink request, so no read is pending and no module counts as asked for.
  if (writeInFlight) {
    cmd.ClearQueue();
    cmd.AddCommand((data[1] & 0x10) ? Builders().BuildShortPacket(0xB7, 3, 17, 120)
                                    : Builders().BuildUnlinkRequestPacket());
  }
  const ReplySource source = (data[0] & 1) ? ReplySource::kTcp : ReplySource::kSerial;
  // Byte 2 gives 1 to 256 bytes per read.
  const std::size_t chunk = static_cast<std::size_t>(data[2]) + 1;
  LinkNotices notices;
  for (std::size_t at = 3; at < size; at += chunk) {
    const std::vector<short> before(g_ParamImage, g_ParamImage + kParamImageWords);
    const std::size_t n = std::min(chunk, size - at);
    cmd.TakeReadBytes(data + at, static_cast<int>(n), source, notices);
    notices.count = 0;
    if (cmd.m_nReplyLen < 0 || cmd.m_nReplyLen > CCommand::kReplyBytes) return false;
    // Only blocks of reads that have left the queue may have been filled.
    const int left = writeInFlight ? 0 : total - cmd.GetQueueCount();
    for (int w = 0; w < kWordModeNames; ++w) {
      if (g_ParamImage[w] == before[static_cast<std::size_t>(w)]) continue;
      const int module = ModuleOfWord(w);
      if (module < 0 || std::find(modules.begin(), modules.begin() + left, module) == modules.begin() + left)
        return false;
    }
  }
  return true;
}

bool HidDecoder(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return true;
  linktest::ResetLinkGlobals();
  CCommand cmd;
  const int total = static_cast<int>(QueueReadBack(cmd, true).size());
  for (int i = data[0] % total; i > 0; --i) cmd.PopHead();
  SetWaits(data[1]);
  LinkNotices notices;
  for (std::size_t at = 2; at < size;) {
    switch (data[at++] % 4) {
      case 0: {
        BYTE report[kHidReportBytes] = {};
        // Byte 0 of the report stays zero, and a short tail is zero-filled.
        const std::size_t n = std::min<std::size_t>(kHidPayloadBytes, size - at);
        std::memcpy(report + 1, data + at, n);
        at += n;
        cmd.TakeHidReport(report, kHidReportBytes, notices);
        notices.count = 0;
        break;
      }
      case 1:
        cmd.PopHead();
        break;
      default:
        // at has already passed the op byte, so data[at - 1] is that byte again: 2 resets the link
        // and 3 clears the queue.
        if (data[at - 1] % 4 == 2)
          cmd.ResetLink();
        else
          cmd.ClearQueue();
        // Either way the reassembly area must be blank before the read-back is queued again.
        if (std::any_of(std::begin(cmd.m_byHidBlock), std::end(cmd.m_byHidBlock),
                        [](BYTE b) { return b != CCommand::kBlank; }))
          return false;
        QueueReadBack(cmd, true);
        break;
    }
    // Checked after every operation, not only after reports.
    if (g_ParamImage[kVolumesLastWord] != 0) return false;
  }
  return true;
}

bool PresetFile(const std::uint8_t* data, std::size_t size) { return LoadFile(data, size, false); }
bool HiddenModeFile(const std::uint8_t* data, std::size_t size) { return LoadFile(data, size, true); }

}  // namespace zorbel::fuzz
