// The parameter document: its module objects, image load and store, plot layout, changed flags,
// the changed-parameter scan and the preset and hidden mode files.
#include "model/audiodata.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "model/datadefine.h"
#include "model/recordbuffer.h"
#include "platform/io/archive.h"
#include "platform/io/file.h"

IMPLEMENT_SERIAL(CAudioData, CObject, 1)

CAudioData::CAudioData() {
  // This order fixes each module's index in m_pModules, which SetModuleChanged, FileSet,
  // kSectionNames and the file layouts all rely on; for example index 7 is the reverb and index 21
  // the sound-enhance data, named "user EQ limits".
  CAudioModule* const modules[] = {m_MusicRoute.GetChannelData(0),
                                   m_MusicRoute.GetChannelData(1),
                                   &m_DynamicEQData,
                                   m_MICRoute.GetChannelData(0),
                                   m_MICRoute.GetChannelData(1),
                                   m_EchoRoute.GetChannelData(0),
                                   m_EchoRoute.GetChannelData(1),
                                   &m_ReverbData,
                                   m_MainOutRoute.GetChannelData(0),
                                   m_MainOutRoute.GetChannelData(1),
                                   m_MainOutRoute.GetChannelData(2),
                                   m_MainOutRoute.GetChannelData(3),
                                   m_AroundRoute.GetChannelData(0),
                                   m_AroundRoute.GetChannelData(1),
                                   m_AroundRoute.GetChannelData(2),
                                   m_AroundRoute.GetChannelData(3),
                                   m_CenRoute.GetChannelData(0),
                                   m_CenRoute.GetChannelData(1),
                                   m_SubRoute.GetChannelData(0),
                                   m_SubRoute.GetChannelData(1),
                                   &m_RecordScoreData,
                                   &m_SoundEnhanceData,
                                   &m_HideMusicData,
                                   m_HideMICRoute.GetChannelData(0),
                                   m_HideMICRoute.GetChannelData(1),
                                   &m_VolSettingData};
  // The 26 entries must match kModuleObjects, so a module added here without changing that count
  // fails to compile.
  static_assert(sizeof modules / sizeof modules[0] == kModuleObjects);
  std::memcpy(m_pModules, modules, sizeof modules);
}

CAudioData::~CAudioData() = default;

CAudioMusicData* CAudioData::GetMusicData(int i) { return m_MusicRoute.GetChannelData(i); }
CAudioMICData* CAudioData::GetMICData(int i) { return m_MICRoute.GetChannelData(i); }
CAudioEchoData* CAudioData::GetEchoData(int i) { return m_EchoRoute.GetChannelData(i); }
CAudioMainOutData* CAudioData::GetMainOutData(int i) { return m_MainOutRoute.GetChannelData(i); }
CAudioAroundData* CAudioData::GetAroundData(int i) { return m_AroundRoute.GetChannelData(i); }
CAudioCenData* CAudioData::GetCenData(int i) { return m_CenRoute.GetChannelData(i); }
CAudioSubData* CAudioData::GetSubData(int i) { return m_SubRoute.GetChannelData(i); }
CAudioHideMICData* CAudioData::GetHideMICData(int i) { return m_HideMICRoute.GetChannelData(i); }

// Every module reads its own part of the shared image, and m_SystemData, which is not in
// m_pModules, is loaded after them; StoreToImage writes back only the module objects.
void CAudioData::LoadFromImage(const short* image) {
  for (CAudioModule* m : m_pModules) m->LoadFromImage(image);
  m_SystemData.LoadFromImage(image);
}

void CAudioData::StoreToImage(short* image) {
  for (CAudioModule* m : m_pModules) m->StoreToImage(image);
}

// Only the three hidden EQ objects are reloaded; every other module keeps its values.
void CAudioData::LoadHideFromImage(const short* image) {
  m_HideMusicData.LoadFromImage(image);
  m_HideMICRoute.GetChannelData(0)->LoadFromImage(image);
  m_HideMICRoute.GetChannelData(1)->LoadFromImage(image);
}

// The plot size is kept, and the rectangle is handed to every band set of every module.
void CAudioData::SetPlotRect(const CRect& rect) {
  m_nPlotHeight = rect.Height();
  m_nPlotWidth = rect.Width();
  for (CAudioModule* m : m_pModules)
    for (int s = 0; s < m->GetBandSetCount(); ++s) m->GetBandSet(s).SetPlotRect(rect);
}

void CAudioData::SetAllChanged(BOOL value) {
  for (CAudioModule* m : m_pModules) m->SetAllChanged(value);
  m_SystemData.SetAllChanged(value);
}

// An index outside 0..kModuleObjects-1 is ignored, and m_SystemData cannot be reached through this
// call.
void CAudioData::SetModuleChanged(int module, BOOL value) {
  if (module >= 0 && module < kModuleObjects) m_pModules[module]->SetAllChanged(value);
}

// Each call yields at most one write packet: the first module in m_pModules order that gives up a
// change, or else m_SystemData, so a caller calls again until it gets null.
CSendData* CAudioData::ScanChangedParameter() {
  const std::uint64_t marks = ChangeMarks();
  // m_nMarksFoundClean holds the marks from the last scan that found nothing, so an unchanged mark
  // set skips the whole walk.
  if (marks == m_nMarksFoundClean) return nullptr;  // nothing turned on since a scan found nothing
  ScanWrite write;
  BOOL found = FALSE;
  for (CAudioModule* m : m_pModules)
    if ((found = m->TakeChanged(write))) break;
  if (!found && !m_SystemData.TakeChanged(write)) {
    // Remembering these marks lets the next call with the same marks return at once.
    m_nMarksFoundClean = marks;
    return nullptr;
  }
  // A word write narrows `a` and `b` to bytes, a system block write uses only `b`, and any other
  // kind produces no packet.
  switch (write.kind) {
    case ScanWrite::kWord:
      return BuildShortPacket(kCmdWrite, static_cast<BYTE>(write.a), static_cast<BYTE>(write.b), write.value);
    case ScanWrite::kSystemBlock:
      return BuildSystemBlockPacket(kCmdWrite, write.b);
    default:
      return nullptr;
  }
}

// ---- Preset and hidden mode files -------------------------------------------------------------

namespace {
// The name of each module object's section, in the order of m_pModules.
constexpr const char* kSectionNames[] = {"music input left",
                                         "music input right",
                                         "dynamic EQ",
                                         "MIC 1",
                                         "MIC 2",
                                         "echo A",
                                         "echo B",
                                         "reverb",
                                         "main output left (Sing)",
                                         "main output left (Disco)",
                                         "main output right (Sing)",
                                         "main output right (Disco)",
                                         "surround left (Sing)",
                                         "surround left (Disco)",
                                         "surround right (Sing)",
                                         "surround right (Disco)",
                                         "centre (Sing)",
                                         "centre (Disco)",
                                         "subwoofer (Sing)",
                                         "subwoofer (Disco)",
                                         "recording output",
                                         "user EQ limits",
                                         "hidden music EQ",
                                         "hidden MIC 1 EQ",
                                         "hidden MIC 2 EQ",
                                         "volumes"};
}  // namespace

// On store, records are first serialised into a memory buffer and then read back through
// CheckRecord, which writes each one, brought into range, to the real archive. On load, all
// expectedBytes are read and checked before any object changes, and only then loaded. In both
// cases, m_strOutOfRange names each section whose record failed the check.
void CAudioData::SerializeSet(CArchive& ar, const int* set, int count, int expectedBytes) {
  static_assert(sizeof kSectionNames / sizeof kSectionNames[0] == kModuleObjects);
  m_strOutOfRange.Empty();
  // Checks each record in `in`; with `out`, writes it there brought into range.
  auto check = [&](CArchive& in, CArchive* out) {
    for (int i = 0; i < count; ++i) {
      if (m_pModules[set[i]]->CheckRecord(in, out)) continue;
      // When the reverb and volumes records both fail, for example, the result is "reverb,
      // volumes".
      if (!m_strOutOfRange.IsEmpty()) m_strOutOfRange += ", ";
      m_strOutOfRange += kSectionNames[set[i]];
    }
  };
  if (ar.IsStoring()) {
    CRecordBuffer records;
    CArchive store(&records, CArchive::store);
    for (int i = 0; i < count; ++i) m_pModules[set[i]]->Serialize(store);
    store.Close();
    CRecordBuffer stored(records.GetBytes());
    CArchive load(&stored, CArchive::load);
    // On store, out-of-range records are still written, in range, and no exception is thrown; only
    // m_strOutOfRange reports them.
    check(load, &ar);
    return;
  }
  // Take the whole file first: a short or malformed file must leave every object as it was.
  std::vector<BYTE> bytes(static_cast<size_t>(expectedBytes));
  // A file shorter than expectedBytes throws endOfFile before any module has been touched. Bytes
  // past that length are not read.
  if (ar.Read(bytes.data(), static_cast<UINT>(expectedBytes)) != static_cast<UINT>(expectedBytes))
    AfxThrowArchiveException(CArchiveException::endOfFile, ar.GetFile()->GetFilePath());
  {
    CRecordBuffer checkBuffer(bytes);
    CArchive in(&checkBuffer, CArchive::load);
    check(in, nullptr);
  }
  // A single failing section rejects the whole file; the section names stay in m_strOutOfRange for
  // the caller.
  if (!m_strOutOfRange.IsEmpty())
    AfxThrowArchiveException(CArchiveException::genericException, ar.GetFile()->GetFilePath());
  // The checked bytes are moved into a second buffer, and that buffer, not the archive, feeds the
  // real loads.
  CRecordBuffer buffer(std::move(bytes));
  CArchive checked(&buffer, CArchive::load);
  for (int i = 0; i < count; ++i) m_pModules[set[i]]->Serialize(checked);
}

// Fills `set` with module indices in m_pModules order and returns how many were written; `set`
// must hold kModuleObjects entries. With hidden TRUE it gets the three hidden EQs (22, 23, 24);
// with FALSE it gets the other 23, ending with volumes (25).
int CAudioData::FileSet(BOOL hidden, int* set) const {
  int n = 0;
  for (int i = 0; i < kModuleObjects; ++i) {
    const CAudioModule* m = m_pModules[i];
    const BOOL isHidden = m == &m_HideMusicData || m == m_HideMICRoute.GetChannelData(0) ||
                          m == m_HideMICRoute.GetChannelData(1);
    if (isHidden == hidden) set[n++] = i;
  }
  return n;
}

void CAudioData::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  // Every module but the hidden EQs, volumes last.
  int set[kModuleObjects];
  // FileSet fills `set` while the arguments are evaluated, so the array is complete before
  // SerializeSet's body runs.
  SerializeSet(ar, set, FileSet(FALSE, set), kPresetFileBytes);
  // The box has one music crossover, channel 0's. A file whose channel 1 copy differs (edits that
  // reached only one copy) gives both channels channel 0's, so the pages show what the box gets.
  if (ar.IsLoading()) GetMusicData(1)->CopyCrossoverFrom(GetMusicData(0));
}

void CAudioData::SerializeHide(CArchive& ar) {
  int set[kModuleObjects];
  // The hidden mode file holds only the three hidden EQ objects and must be exactly kHideFileBytes
  // long to load.
  SerializeSet(ar, set, FileSet(TRUE, set), kHideFileBytes);
}
