// The user EQ limits (module 21): the gain step, a music and a mic three-band user EQ, and the
// highest gain and deepest cut allowed for each of their six bands.
#pragma once

#include "model/audiomodule.h"

// clang-format off
#define ZB_LIMIT_PARAMS(P)   \
  P(GainStep, 0)             \
  P(MusicBassMaxGain, 31)    \
  P(MusicBassMaxCut, 32)     \
  P(MusicMidMaxGain, 33)     \
  P(MusicMidMaxCut, 34)      \
  P(MusicTrebleMaxGain, 35)  \
  P(MusicTrebleMaxCut, 36)   \
  P(MicBassMaxGain, 37)      \
  P(MicBassMaxCut, 38)       \
  P(MicMidMaxGain, 39)       \
  P(MicMidMaxCut, 40)        \
  P(MicTrebleMaxGain, 41)    \
  P(MicTrebleMaxCut, 42)
// clang-format on

class CAudioSoundEnhanceData : public CAudioModule {
  DECLARE_SERIAL(CAudioSoundEnhanceData)

 public:
  ZB_MODULE_PARAMS(ZB_LIMIT_PARAMS)
  static const ModuleShape kShape;
  static constexpr int kRows = 6;  // music bass, mid, treble, then mic bass, mid, treble

  CAudioSoundEnhanceData();
  // The record carries the six limit rows (with their current words) and both band sets, but
  // not the gain step.
  void Serialize(CArchive& ar) override;
  int GetRecordWordCount() const override { return 3 * kRows; }
  WordRange GetRecordWordRange(int i) const override;

  // The gains a row's band may take: from its deepest cut to its highest gain, each limit first
  // brought into its own range, so that a stored limit past its range (a box or file may hold
  // one) never lets a gain past every range through. The first form takes the two stored words.
  static WordRange GainBounds(int maxGain, int maxCut);
  WordRange GetGainBounds(int row) const;

  // The row's middle word: kept only so that the preset record can carry it.
  short GetCurrentWord(int row) const { return m_nCurrent[row]; }

  CEQ& GetMusicEQ() { return m_MusicCurve.m_EQ; }
  CFilter* GetMusicFilter(int i) const { return static_cast<CFilter*>(m_MusicCurve.m_EQ.GetAt(i)); }
  int GetMusicFilterCount() const { return static_cast<int>(m_MusicCurve.m_EQ.GetSize()); }

  int CalcMicZeroLine() { return m_MicCurve.CalcZeroLine(); }
  CEQ& GetMicEQ() { return m_MicCurve.m_EQ; }
  CFilter* GetMicFilter(int i) const { return static_cast<CFilter*>(m_MicCurve.m_EQ.GetAt(i)); }
  int GetMicFilterCount() const { return static_cast<int>(m_MicCurve.m_EQ.GetSize()); }

 private:
  short m_nCurrent[kRows];
  CModuleCurve m_MusicCurve;
  CModuleCurve m_MicCurve;
};
