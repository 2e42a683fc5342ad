// Dialog templates and control ids of the input and effect pages: music, microphone A and B,
// effect host with its echo and reverb pages, recording output.
#pragma once

#include "platform/core/types.h"
#include "resources/bandcolumnids.h"
#include "resources/outputpages.h"

inline constexpr UINT IDD_MUSIC = 129;
inline constexpr UINT IDD_MIC_A = 131;
inline constexpr UINT IDD_MIC_B = 132;
inline constexpr UINT IDD_EFFECT = 133;
inline constexpr UINT IDD_ECHO = 142;
inline constexpr UINT IDD_REVERB = 143;
inline constexpr UINT IDD_RECORD_SCORE = 151;

// The crossover block every input page carries: two slope lists with their captions and two
// frequency rows (caption, value label, slider).
struct CrossoverIds {
  UINT hpTypeCaption = 0, lpTypeCaption = 0;
  UINT hpCombo = 0, lpCombo = 0;
  UINT hpNotify = 0, lpNotify = 0;
  SliderRowIds hpFreq, lpFreq;
};

namespace zorbel::resources {

// ---- Music input page

struct MusicIds {
  BandColumnIds bands = BandColumnIds::FromBase(1100, 8, true);
  CrossoverIds crossover{1216, 1218, 1217, 1219, 1231, 1232, {1223}, {1226}};
  UINT sourceCaption = 1203, sourceCombo = 1204, sourceNotify = 1229;
  // IN1, IN2, OPTI, Bluetooth, USB: caption, edit, spin.
  UINT volumeCaption[5] = {1210, 1213, 1207, 1239, 1240};
  UINT volumeEdit[5] = {1211, 1214, 1208, 1241, 1242};
  UINT volumeSpin[5] = {1212, 1215, 1209, 1243, 1244};
  SliderRowIds keyShift{1220};
};
inline constexpr MusicIds kMusicIds{};

// ---- Microphone pages

// Right-hand rows of a microphone page in parameter order: input level, feedback, gate
// threshold, attack, release, limiter threshold, attack, release, ratio.
struct MicIds {
  UINT dialog = 0;
  BandColumnIds bands;
  CrossoverIds crossover;
  SliderRowIds rows[9];
  UINT limiterHeading = 0, limiterSeparator = 0, gateHeading = 0, gateSeparator = 0;
};

constexpr MicIds MakeMicIds(bool micB) {
  MicIds ids;
  if (!micB) {
    ids.dialog = IDD_MIC_A;
    ids.bands = BandColumnIds::FromBase(1700, 8, true);
    ids.crossover = {1823, 1824, 1844, 1845, 1842, 1843, {1825}, {1828}};
    const UINT rows[9] = {1803, 1806, 1833, 1836, 1839, 1811, 1814, 1817, 1820};
    for (int i = 0; i < 9; ++i) ids.rows[i].caption = rows[i];
    ids.limiterHeading = 1809;
    ids.limiterSeparator = 1810;
    ids.gateHeading = 1831;
    ids.gateSeparator = 1832;
  } else {
    ids.dialog = IDD_MIC_B;
    ids.bands = BandColumnIds::FromBase(2000, 8, true);
    ids.bands.scroller = 2143;  // base + 100 is the input-level caption on this page
    ids.crossover = {2120, 2122, 2146, 2147, 2141, 2142, {2124}, {2127}};
    const UINT rows[9] = {2100, 2103, 2132, 2135, 2138, 2108, 2111, 2114, 2117};
    for (int i = 0; i < 9; ++i) ids.rows[i].caption = rows[i];
    ids.limiterHeading = 2106;
    ids.limiterSeparator = 2107;
    ids.gateHeading = 2130;
    ids.gateSeparator = 2131;
  }
  return ids;
}
inline constexpr MicIds kMicAIds = MakeMicIds(false);
inline constexpr MicIds kMicBIds = MakeMicIds(true);

// ---- Effect page and its echo and reverb pages

inline constexpr UINT IDC_EFFECT_ECHO_A = 2300;
inline constexpr UINT IDC_EFFECT_ECHO_B = 2301;
inline constexpr UINT IDC_EFFECT_REVERB = 2302;

// Echo and reverb pages: the level rows with their polarity buttons, the delay-type rows, the
// crossover with its heading and hidden line.
struct EffectIds {
  UINT dialog = 0;
  BandColumnIds bands;
  CrossoverIds crossover;
  SliderRowIds level[2];  // effect, direct sound
  UINT polarity[2] = {};
  SliderRowIds rows[5];  // pre-delay, delay, repeat, right pre-delay, right delay (reverb: 2)
  int rowCount = 0;
  UINT heading = 0, hiddenLine = 0;
  UINT picture[2] = {};
};

constexpr EffectIds MakeEchoIds() {
  EffectIds ids;
  ids.dialog = IDD_ECHO;
  ids.bands = BandColumnIds::FromBase(2303, 7, false);
  ids.crossover = {2400, 2402, 2401, 2403, 2427, 2428, {2404}, {2407}};
  ids.level[0].caption = 2392;
  ids.level[1].caption = 2395;
  ids.polarity[0] = 2425;
  ids.polarity[1] = 2426;
  const UINT rows[5] = {2410, 2413, 2416, 2419, 2422};
  for (int i = 0; i < 5; ++i) ids.rows[i].caption = rows[i];
  ids.rowCount = 5;
  ids.heading = 2398;
  ids.hiddenLine = 2399;
  return ids;
}

constexpr EffectIds MakeReverbIds() {
  EffectIds ids;
  ids.dialog = IDD_REVERB;
  BandColumnIds& b = ids.bands;
  b.columns = 7;
  b.captionType = 2600;
  b.captionGain = 2601;
  b.captionFreq = 2602;
  b.captionQ = 2603;
  b.number = 2604;
  b.gainEdit = 2611;
  b.gainSpin = 2618;
  b.gainSlider = 2625;
  for (UINT t = 0; t < 4; ++t) b.type[t] = 2632 + 7 * t;
  b.freqEdit = 2660;
  b.freqSpin = 2667;
  b.qEdit = 2674;
  b.qSpin = 2681;
  ids.crossover = {2696, 2697, 2714, 2715, 2712, 2713, {2698}, {2701}};
  ids.level[0].caption = 2688;
  ids.level[1].caption = 2691;
  ids.polarity[0] = 2710;
  ids.polarity[1] = 2711;
  ids.rows[0].caption = 2704;  // pre-delay
  ids.rows[1].caption = 2707;  // reverb time
  ids.rowCount = 2;
  ids.heading = 2694;
  ids.hiddenLine = 2695;
  ids.picture[0] = 2716;
  ids.picture[1] = 2717;
  return ids;
}
inline constexpr EffectIds kEchoIds = MakeEchoIds();
inline constexpr EffectIds kReverbIds = MakeReverbIds();

// ---- Recording output page

struct RecordScoreIds {
  BandColumnIds bands = BandColumnIds::FromBase(4100, 3, false).WithQSpinShown();
  CrossoverIds crossover{4165, 4166, 4167, 4168, 4177, 4178, {4169}, {4172}};
  // Music, microphone, echo A, echo B, reverb.
  SliderRowIds level[5] = {{4142}, {4145}, {4148}, {4151}, {4154}};
  UINT polarity[5] = {4157, 4158, 4159, 4160, 4161};
  UINT mute[2] = {4175, 4176};
  UINT crossoverCaption = 4163;
};
inline constexpr RecordScoreIds kRecordScoreIds{};

// Registers the seven templates; calling it again does no harm.
void RegisterInputPages();

}  // namespace zorbel::resources
