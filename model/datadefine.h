// Value tables and encodings: the box stores indexes and step counts; these tables give them meaning.
// Also the graph geometry conversions, the default band frequencies, compiled-in settings and the
// program-wide text tables.
#pragma once

#include "platform/core/cstring.h"

// Frequency grid: 1/36 octave from 19.7 Hz to 20.2 kHz. Also the number of points of every curve.
constexpr int g_FreqCount = 361;
extern const float g_FreqTable[g_FreqCount];

constexpr int kQCount = 101;
constexpr int kSlopeCount = 29;
extern const float g_QTable[kQCount];
extern const float g_SlopeTable[kSlopeCount];

constexpr int kMaxFreqIndex = g_FreqCount - 1;
constexpr int kMaxGainIndex = 180;
constexpr int kFlatGainIndex = 120;
constexpr int kMaxQIndex = kQCount - 1;
constexpr int kMaxSlopeIndex = kSlopeCount - 1;

extern const float g_AttackTable[20];
extern const float g_ReleaseTable[8];
extern const float g_RatioTable[41];
extern const float g_ReverbTimeTable[81];

// The values a word may hold for the box to take it; preset and hidden mode files hold nothing else.
struct WordRange {
  short lo;
  short hi;
  constexpr bool Holds(int v) const { return v >= lo && v <= hi; }
  constexpr short Clamp(int v) const { return static_cast<short>(v < lo ? lo : (v > hi ? hi : v)); }
};
// Words whose meaning the program does not know: any value is taken as it stands.
inline constexpr WordRange kAnyWord = {-32768, 32767};
inline constexpr WordRange kSwitchRange = {0, 1};
inline constexpr WordRange kFreqIndexRange = {0, kMaxFreqIndex};
inline constexpr WordRange kGainIndexRange = {0, kMaxGainIndex};
inline constexpr WordRange kQIndexRange = {0, kMaxQIndex};
inline constexpr WordRange kSlopeIndexRange = {0, kMaxSlopeIndex};
// An index into one of the tables above.
#define ZB_TABLE_RANGE(table) \
  WordRange { 0, static_cast<short>(sizeof(table) / sizeof((table)[0]) - 1) }
inline constexpr WordRange kAttackRange = ZB_TABLE_RANGE(g_AttackTable);
inline constexpr WordRange kReleaseRange = ZB_TABLE_RANGE(g_ReleaseTable);
inline constexpr WordRange kRatioRange = ZB_TABLE_RANGE(g_RatioTable);
inline constexpr WordRange kReverbTimeRange = ZB_TABLE_RANGE(g_ReverbTimeTable);
#undef ZB_TABLE_RANGE

// Default band frequencies in Hz, one table per band-set kind.
extern const double g_MusicEQFreq[15];
extern const double g_DynamicEQFreq[3];
extern const double g_MicEQFreq[20];
extern const double g_EchoEQFreq[7];
extern const double g_ReverbEQFreq[7];
extern const double g_MainOutEQFreq[10];
extern const double g_AroundEQFreq[10];
extern const double g_CenEQFreq[10];
extern const double g_SubEQFreq[10];
extern const double g_RecordScoreEQFreq[3];
extern const double g_HideEQFreq[5];

// The default frequency table of a band-set kind (route kind) and its length; null for other kinds.
// Read from the module descriptions (model/moduletable.cpp).
const double* GetDefaultEQFreqTable(int kind, int* count);

constexpr int kSpectrumBarCount = 117;
extern const double g_SpectrumFreqTable[kSpectrumBarCount];

// Characters the restricted-input edit accepts (91 and a terminating zero).
extern const char g_ValidChars[92];

// Compiled-in settings.
extern int g_TcpPort;
extern int g_UsbVendorId;
extern int g_UsbProductId;

extern CString g_DeviceIP;
constexpr int kUITextGroups = 15;
constexpr int kUITextItems = 51;
extern CString g_UIText[kUITextGroups][kUITextItems];
extern CString g_UITextChinese[kUITextGroups][kUITextItems];
extern CString g_UITextEnglish[kUITextGroups][kUITextItems];

// dB of a gain index: index × 0.2 − 24 (index 120 = 0 dB).
inline double GainIndexToDB(int index) { return index * 0.2 - 24.0; }

// Indexes that may come from the box or a file are clamped before they touch a table.
inline int ClampFreqIndex(int i) { return i < 0 ? 0 : (i > kMaxFreqIndex ? kMaxFreqIndex : i); }
inline int ClampQIndex(int i) { return i < 0 ? 0 : (i > kMaxQIndex ? kMaxQIndex : i); }
inline int ClampSlopeIndex(int i) { return i < 0 ? 0 : (i > kMaxSlopeIndex ? kMaxSlopeIndex : i); }
inline double GridFreq(int index) { return g_FreqTable[ClampFreqIndex(index)]; }

// Nearest grid index of a frequency; a value midway between two entries goes to the upper one.
int FreqToIndex(double hz);

// Plot geometry: +12 dB at y = 0 down to -24 dB at y = height; 20 Hz .. 20 kHz over three decades.
// Inline: every curve point of every drag step goes through it.
inline float GainToY(double db, int height) { return static_cast<float>((height / 36.0) * (12.0 - db)); }
float FreqToX(double hz, int width);
// FreqToX of grid frequency `index` (0..360), from one table of logarithms shared by every curve.
float GridX(int index, int width);
double YToGain(int y, int height);
int XToFreq(int x, int width);
