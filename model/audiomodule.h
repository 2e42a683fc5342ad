// The common shape of every module parameter object: one 16-bit value and one changed flag per
// parameter, each parameter mirrored into a word of the channel's block of the parameter image,
// and (for most modules) a band set with the summed response curve the graph draws.
//
// Each module class lists its parameters once, as a table of (name, image word[, flag slot]);
// ZB_MODULE_PARAMS turns that table into the Set/Get/SetChanged/IsChanged family, so a class
// header shows only its table and whatever is irregular about it.
#pragma once

#include <iterator>
#include <span>
#include <vector>

#include "model/datadefine.h"
#include "model/eq.h"
#include "model/filter.h"
#include "model/viewtable.h"
#include "platform/core/collections.h"
#include "platform/core/geometry.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

class CArchive;

// A parameter: its word inside the channel's image block and the slot of its changed flag.
struct ModuleParam {
  short word;
  short flag;
};

// Where one band set's records lie in a channel block, and the frequencies its bands start at.
struct BandSetShape {
  CurveRouteKind kind;  // band-set kind, also the route kind of its curve
  int filterCount;      // bands, then the high-pass and low-pass filters with a crossover
  BOOL crossover;
  int firstBandWord;
  int bandStride;  // 5, or 10 where each band's parameters sit between the band records
  int crossoverWord;
  std::span<const double> defaults;  // Hz; bands past the end keep the last one

  int BandCount() const { return filterCount - (crossover ? 2 : 0); }
};

// What a module looks like to the image, the box, the scan and the preset file: the one
// description its image block, its EQ layouts and its default bands are read from.
struct ModuleShape {
  int firstModule;      // module number of channel 0
  int channels;         // module objects (and box modules), one per channel
  int base;             // image word where channel 0's block starts
  int wordsPerChannel;  // block stride between channels, and the words of each box module
  const ModuleParam* params;
  int paramCount;
  const BYTE* recordOrder = nullptr;  // preset-record order of the parameters; null = member order
  unsigned lowByteMask = 0;           // parameters the box takes as a byte: sent with a zero high byte
  const BandSetShape* sets;
  int setCount;
  const WordRange* ranges;  // what the box takes in each parameter, member order
  // The box holds only the band records of set 0 for the later channels, and one crossover: the
  // first channel's.
  BOOL laterChannelsBandsOnly = FALSE;
};

// Where band set `set` of a module channel lies in the image: what the filters write through and
// what the module loads and stores through.
EQImageLayout BandSetLayout(const ModuleShape& shape, int set, int channel);

// One write the changed-parameter scan asks for.
struct ScanWrite {
  enum Kind { kNothing, kWord, kSystemBlock };
  Kind kind = kNothing;
  int a = 0;       // module number (kWord)
  int b = 0;       // parameter number (kWord) or system item (kSystemBlock)
  WORD value = 0;  // kWord
};

// The band set of one channel with its summed curve, as the response graph draws it.
class CModuleCurve {
 public:
  CModuleCurve();

  void SetPlotRect(const CRect& rect);
  void UpdateCurve();
  int CalcZeroLine();

  CEQ m_EQ;
  EQCurvePoint m_ptCurve[g_FreqCount];
  int m_nPlotHeight = 0;
  int m_nPlotWidth = 0;
  int m_nZeroLine = 0;
};

// The shared implementation of the module pattern; each module class derives from it (through
// CAudioEQModule when it has one band set) and adds its named accessors and its irregular words.
class CAudioModule : public CObject {
 public:
  static constexpr int kMaxParams = 17;

  explicit CAudioModule(const ModuleShape& shape);
  ~CAudioModule() override = default;
  CAudioModule(const CAudioModule&) = delete;
  CAudioModule& operator=(const CAudioModule&) = delete;

  void SetChannel(short channel) { m_nChannel = channel; }
  short GetChannel() const { return m_nChannel; }
  int GetModuleNumber() const { return m_shape.firstModule + m_nChannel; }
  int GetBlock() const { return m_shape.base + m_shape.wordsPerChannel * m_nChannel; }
  const ModuleShape& GetShape() const { return m_shape; }

  // Access by parameter number (member order), used by the generated accessors.
  void SetParam(int p, short value);
  short GetParam(int p) const { return m_nParam[p]; }
  void SetParamChanged(int p, BOOL changed) { SetChangeFlag(m_bChanged[m_shape.params[p].flag], changed); }
  BOOL IsParamChanged(int p) const { return m_bChanged[m_shape.params[p].flag]; }

  virtual void SetAllChanged(BOOL value);
  virtual void LoadFromImage(const short* image);
  virtual void StoreToImage(short* image);
  // Finds the first raised flag in scan order, clears it and says what to send.
  // Returns FALSE when no flag of this object is raised.
  virtual BOOL TakeChanged(ScanWrite& out);
  // The preset record: parameters in record order, then the band sets.
  void Serialize(CArchive& ar) override;
  // Words the preset record holds before its band sets.
  virtual int GetRecordWordCount() const { return m_shape.paramCount; }
  // What the box takes in record word i.
  virtual WordRange GetRecordWordRange(int i) const;
  // Reads one record of this module from `in`: TRUE when every word and every filter holds what
  // the box takes. With `out`, also writes the record there with every word brought into range.
  BOOL CheckRecord(CArchive& in, CArchive* out);

  int GetBandSetCount() const { return m_nSets; }
  CModuleCurve& GetBandSet(int set) { return *m_pSets[set]; }
  // Makes the filters of band set `set` as the shape describes them, once.
  void BuildBandSet(int set, int channel);

 protected:
  // Derived classes hand over the band sets they embed, in shape order.
  void AttachBandSet(CModuleCurve* curve) { m_pSets[m_nSets++] = curve; }
  void SerializeParams(CArchive& ar);
  void SerializeBandSets(CArchive& ar);
  void LoadParams(const short* image);
  void StoreParams(short* image) const;
  // The band sets' records, bands and crossovers, through BandSetLayout.
  void LoadBandSets(const short* image);
  void StoreBandSets(short* image);
  // The channel whose block holds this channel's crossover.
  int CrossoverChannel() const;
  // Scan walk over the block in word order: plain parameters, then band and crossover words
  // where they lie. bandsOnly skips everything but the band records.
  BOOL TakeInWordOrder(ScanWrite& out, BOOL bandsOnly, int bandParamBase);
  // Clears and reports band flag k (type, frequency, gain, Q, slope) of a band.
  BOOL TakeBandFlag(int set, int band, int k);
  BOOL TakeWord(ScanWrite& out, int param, WORD value) const;

  const ModuleShape& m_shape;
  short m_nParam[kMaxParams] = {};
  BOOL m_bChanged[kMaxParams] = {};
  short m_nChannel = 0;

 private:
  struct WordSlot {
    enum Kind : BYTE { kNone, kParam, kBand, kCrossover };
    Kind kind = kNone;
    BYTE a = 0, b = 0, c = 0;  // parameter; or set, band, k; or set, crossover word
  };
  std::vector<WordSlot> m_wordMap;
  CModuleCurve* m_pSets[2] = {};
  int m_nSets = 0;
};

// A module with one band set and one curve.
class CAudioEQModule : public CAudioModule {
 public:
  explicit CAudioEQModule(const ModuleShape& shape) : CAudioModule(shape) { AttachBandSet(&m_Curve); }

  void SetPlotRect(CRect rect) { m_Curve.SetPlotRect(rect); }
  void UpdateCurve() { m_Curve.UpdateCurve(); }
  int CalcZeroLine() { return m_Curve.CalcZeroLine(); }
  CEQ& GetEQ() { return m_Curve.m_EQ; }
  const CEQ& GetEQ() const { return m_Curve.m_EQ; }
  CFilter* GetFilter(int i) const;
  int GetFilterCount() const;
  CFilter* GetHighPassFilter() const { return GetFilter(GetHighPassIndex()); }
  CFilter* GetLowPassFilter() const { return GetFilter(GetLowPassIndex()); }
  int GetHighPassIndex() const { return GetFilterCount() - 2; }
  int GetLowPassIndex() const { return GetFilterCount() - 1; }
  const EQCurvePoint* GetCurvePoints() const { return m_Curve.m_ptCurve; }

 protected:
  CModuleCurve m_Curve;
};

// Per-parameter accessors from a module's table. Rows are P(Name, word) or P(Name, word, flag).
#define ZB_PARAM_ENUM(Name, ...) k##Name,
#define ZB_PARAM_ACCESSORS(Name, ...)                                          \
  void Set##Name(short value) { SetParam(k##Name, value); }                    \
  short Get##Name() const { return GetParam(k##Name); }                        \
  void Set##Name##Changed(BOOL changed) { SetParamChanged(k##Name, changed); } \
  BOOL Is##Name##Changed() const { return IsParamChanged(k##Name); }
// The five-source mix words 0..9 the output modules and the recording output share.
// clang-format off
#define ZB_MIX_PARAMS(P)  \
  P(MusicLevel, 0)        \
  P(MusicPolarity, 1)     \
  P(MicLevel, 2)          \
  P(MicPolarity, 3)       \
  P(EchoALevel, 4)        \
  P(EchoAPolarity, 5)     \
  P(EchoBLevel, 6)        \
  P(EchoBPolarity, 7)     \
  P(ReverbLevel, 8)       \
  P(ReverbPolarity, 9)
// clang-format on
// What the box takes in those words, in the same order: five levels each with its polarity.
inline constexpr WordRange kMixLevelRange = {0, 200};
#define ZB_MIX_RANGES                                                                                       \
  kMixLevelRange, kSwitchRange, kMixLevelRange, kSwitchRange, kMixLevelRange, kSwitchRange, kMixLevelRange, \
      kSwitchRange, kMixLevelRange, kSwitchRange
// The box takes the mix's reverb level and polarity as bytes.
template <class Module>
inline constexpr unsigned kMixByteParams = (1u << Module::kReverbLevel) | (1u << Module::kReverbPolarity);
#define ZB_MODULE_PARAMS(TABLE)                          \
  enum Param : int { TABLE(ZB_PARAM_ENUM) kParamCount }; \
  TABLE(ZB_PARAM_ACCESSORS)                              \
  static const ModuleParam kParams[kParamCount];

// Table rows for the .cpp: the flag slot is the member position unless the row gives one.
#define ZB_PARAM_ROW_2(Name, word) {word, k##Name},
#define ZB_PARAM_ROW_3(Name, word, flag) {word, flag},
#define ZB_PARAM_ROW_PICK(_1, _2, _3, ROW, ...) ROW
#define ZB_PARAM_ROW(...) ZB_PARAM_ROW_PICK(__VA_ARGS__, ZB_PARAM_ROW_3, ZB_PARAM_ROW_2, )(__VA_ARGS__)

// A channel collection: owns the module objects of one class in channel order.
template <class T>
class CAudioChannelRoute : public CObArray {
 public:
  CAudioChannelRoute() { CreateChannels(); }
  ~CAudioChannelRoute() override { DeleteAll(); }
  CAudioChannelRoute(const CAudioChannelRoute&) = delete;
  CAudioChannelRoute& operator=(const CAudioChannelRoute&) = delete;

  T* GetChannelData(int i) const { return static_cast<T*>(GetAt(i)); }

 protected:
  void CreateChannels() {
    for (int i = 0; i < T::kShape.channels; ++i) {
      T* data = new T;
      Add(data);
      data->BuildBandSet(0, i);
      data->SetChannel(static_cast<short>(i));
    }
  }
  void DeleteAll() {
    for (INT_PTR i = 0; i < GetSize(); ++i) delete GetAt(i);
    RemoveAll();
  }
};
