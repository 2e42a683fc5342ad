/*
 * Edits the EQ filters of every route channel through their setters and checks that the words
 * those setters write into g_ParamImage are the same words the owning module writes with
 * StoreToImage. It then loads those words into a second document and compares the band and
 * crossover fields filter by filter. The two documents keep the edit side and the load side apart,
 * so a field that loads back correctly cannot have come from the edited objects.
 */
#include "model/moduletable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "model/audiodata.h"
#include "model/viewtable.h"

namespace {

// Indexes 0 to 4 are the band fields and 5 and 6 are the crossover fields, which is how the
// comparison loop picks its range of k.
short Field(const CFilter& f, int k) {
  const short fields[] = {f.GetType(),       f.GetFreqIndex(),     f.GetGainIndex(),         f.GetQIndex(),
                          f.GetSlopeIndex(), f.GetCrossoverType(), f.GetCrossoverFreqIndex()};
  return fields[k];
}

// Every route channel: the words its filters write as the graph edits them are the words its
// module stores, and the module loads the same bands and crossover back from them.
TEST(ModuleTable, FilterWritesAreTheWordsTheModuleStoresAndLoads) {
  CAudioData edited, loaded;
  // Any word that still holds this value after the edits was not written, so the comparison skips
  // it.
  constexpr short kUntouched = -7;
  for (const ViewRoute& r : g_ViewRoutes)
    for (int ch = 0; ch < r.channels; ++ch) {
      SCOPED_TRACE(testing::Message() << "route kind " << r.kind << " channel " << ch);
      CAudioModule* module = r.Module(edited, ch);
      const CEQ& eq = module->GetBandSet(r.set).m_EQ;
      // The music channels share the box's one crossover, channel 0's.
      const bool ownCrossover = ch == 0 || !module->GetShape().laterChannelsBandsOnly;
      // The fill is redone for every channel, so only this channel's writes show up in written.
      std::fill(std::begin(g_ParamImage), std::end(g_ParamImage), kUntouched);
      short value = 1;
      for (int i = 0; i < eq.GetSize(); ++i) {
        CFilter* f = eq.GetFilter(i);
        if (f->IsEQBand()) {
          f->SetType(kFilterHighShelf);
          f->SetFreqIndex(value++);
          f->SetGainIndex(value++);
          f->SetQIndex(value++);
          // The slope is wrapped by kSlopeCount so it stays a valid slope index while value keeps
          // every other field distinct.
          f->SetSlopeIndex(static_cast<short>(value++ % kSlopeCount));
        } else if (ownCrossover) {
          f->SetCrossoverType(static_cast<short>(value++ % kCrossoverTypeCount));
          f->SetCrossoverFreqIndex(value++);
        }
      }
      const std::vector<short> written(std::begin(g_ParamImage), std::end(g_ParamImage));
      // Prefilling with the same marker means a word that StoreToImage leaves alone still compares
      // equal to an unwritten word.
      std::vector<short> stored(kParamImageWords, kUntouched);
      module->StoreToImage(stored.data());
      for (int w = 0; w < kParamImageWords; ++w) {
        if (written[w] == kUntouched) continue;
        EXPECT_EQ(stored[w], written[w]) << "word " << w;
      }

      CAudioModule* reader = r.Module(loaded, ch);
      // Loading from the words the setters wrote, not from stored, checks that the setter writes
      // alone are enough to rebuild the EQ.
      reader->LoadFromImage(written.data());
      const CEQ& back = reader->GetBandSet(r.set).m_EQ;
      ASSERT_EQ(back.GetSize(), eq.GetSize());
      for (int i = 0; i < eq.GetSize(); ++i) {
        const bool band = eq.GetFilter(i)->IsEQBand();
        // Filters whose crossover was not edited are skipped here, just as they were skipped when
        // the fields were set.
        if (!band && !ownCrossover) continue;
        for (int k = band ? 0 : 5; k < (band ? 5 : 7); ++k)
          EXPECT_EQ(Field(*back.GetFilter(i), k), Field(*eq.GetFilter(i), k))
              << "filter " << i << " field " << k;
      }
    }
}

}  // namespace
