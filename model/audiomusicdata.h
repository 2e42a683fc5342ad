// The music input: channel 0 (module 0) carries every non-EQ music word and the one music
// crossover of the box; channel 1 (module 1) carries only its own EQ bands on the box.
#pragma once

#include "model/audiomodule.h"

// Member order (the preset record's order), image word, changed-flag slot (image-word order).
// clang-format off
#define ZB_MUSIC_PARAMS(P)      \
  P(In1Volume, 0, 0)            \
  P(In2Volume, 1, 1)            \
  P(OptiVolume, 2, 2)           \
  P(BluetoothVolume, 93, 14)    \
  P(USBVolume, 94, 15)          \
  P(KeyControl, 3, 3)           \
  P(MusicLink, 8, 4)            \
  P(EQBypass, 9, 5)             \
  P(ManualMode, 85, 6)          \
  P(OutputGroup, 86, 7)         \
  P(Word87, 87, 8)              \
  P(InputSelect, 88, 9)         \
  P(MainOutLink, 89, 10)        \
  P(AroundLink, 90, 11)         \
  P(MusicToMainHPType, 91, 12)  \
  P(MusicToMainHPFreq, 92, 13)
// clang-format on

class CAudioMusicData : public CAudioEQModule {
  DECLARE_SERIAL(CAudioMusicData)

 public:
  ZB_MODULE_PARAMS(ZB_MUSIC_PARAMS)
  static const ModuleShape kShape;

  CAudioMusicData();
  void LoadFromImage(const short* image) override;
  void StoreToImage(short* image) override;
  BOOL TakeChanged(ScanWrite& out) override;
  // Copies the band set only (bands and crossover); no image write, no flag.
  void CopyFrom(const CAudioMusicData* other);
  // Copies the crossover only, the same way.
  void CopyCrossoverFrom(const CAudioMusicData* other);
};

class CAudioMusicRoute : public CAudioChannelRoute<CAudioMusicData> {};
