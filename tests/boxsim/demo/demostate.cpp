/*
 * Builds the demonstration state from the box's defaults and the editor's own defaults. It sets
 * the editor's volume settings and stores the editor's model into a full parameter image. It then
 * cuts each module's words out of that image at the module's base. Every stored set and hidden set
 * gets a copy of the result.
 */
#include "tests/boxsim/demo/demostate.h"

#include <vector>

#include "model/audiodata.h"
#include "model/paramimage.h"

namespace boxsim {

namespace {

// Room above the working volumes, as a box leaves its installer: the sliders run 0..84.
constexpr short kMaxVolume = 72;
// With 48 under 72, the demo test's checks hold: working volumes above zero and under the maximum,
// and start volumes no higher than it.
constexpr short kVolume = 48;

}  // namespace

BoxState DemoState() {
  BoxState s = BoxState::Defaults();
  CAudioData defaults;
  CAudioVolSettingData& volumes = defaults.m_VolSettingData;
  volumes.SetMaxMicVolume(kMaxVolume);
  volumes.SetMaxMusicVolume(kMaxVolume);
  volumes.SetMaxEffectVolume(kMaxVolume);
  volumes.SetMicVolume(kVolume);
  volumes.SetMusicVolume(kVolume);
  volumes.SetEffectVolume(kVolume);
  volumes.SetInitMicVolume(kVolume);
  volumes.SetInitMusicVolume(kVolume);
  volumes.SetInitEffectVolume(kVolume);

  std::vector<short> image(kParamImageWords, 0);
  defaults.StoreToImage(image.data());
  for (int m = 0; m < kModuleCount; ++m) {
    ModuleBlock block;
    // A module that GetModuleBlock refuses keeps the words BoxState::Defaults gave it.
    if (!GetModuleBlock(m, block)) continue;
    s.blocks[m].assign(image.begin() + block.base, image.begin() + block.base + block.words);
  }
  for (auto& set : s.storedSets) set = s.blocks;
  for (auto& hidden : s.storedHiddenSets)
    for (int k = 0; k < kHiddenModules; ++k) hidden[k] = s.blocks[kHiddenFirstModule + k];
  return s;
}

}  // namespace boxsim
