// Writes seed inputs for the fuzz targets into <folder>/<target>/: the simulated box's answer to
// every request of the read-back on each link, and files the model saved.
//   fuzz_seeds <folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/command.h"
#include "model/audiodata.h"
#include "model/recordbuffer.h"
#include "platform/io/archive.h"
#include "tests/boxsim/boxengine.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Creates the folder on each call; the temporary stream truncates any old file and closes,
// flushing, at the end of the statement.
void Write(const fs::path& folder, const std::string& name, const Bytes& bytes) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The read-back's requests in the program's order.
std::vector<Bytes> ReadBack(CAudioData& doc, bool hid) {
  // The builders return heap packets owned here, copied and deleted below. The order must stay
  // QueueReadBack's in targets.cpp, since seed i tells the decoder to pop i heads so that request
  // i is next.
  std::vector<CSendData*> records;
  for (int m = 0; m < kBlockModuleCount; ++m) {
    if (!hid) {
      records.push_back(doc.BuildReadModulePacket(m));
      continue;
    }
    int starts[8];
    const int pieces = CAudioData::GetModulePartStarts(m, starts, 8);
    // At most eight part starts, as in targets.cpp.
    for (int i = 0; i < pieces && i < 8; ++i) records.push_back(doc.BuildReadModulePartPacket(m, starts[i]));
  }
  for (int i = 0; i < kModeNameCount; ++i) records.push_back(doc.BuildReadModeNamePacket(i));
  for (int item : {1, 2, 3, 4, 20, 21, 5}) records.push_back(doc.BuildReadSystemPacket(item));
  for (int i = 0; i < kModeNameCount; ++i) records.push_back(doc.BuildReadHideModeNamePacket(i));
  for (int item : {33, 34}) records.push_back(doc.BuildReadHideSystemPacket(item));
  std::vector<Bytes> out;
  for (CSendData* r : records) {
    out.emplace_back(r->GetBytes(), r->GetBytes() + r->GetLength());
    delete r;
  }
  return out;
}

Bytes Stored(CAudioData& doc, bool hidden) {
  CRecordBuffer file;
  {
    CArchive ar(&file, CArchive::store);
    hidden ? doc.SerializeHide(ar) : doc.Serialize(ar);
    ar.Close();
  }
  return file.GetBytes();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  boxsim::BoxEngine box;
  for (int m = 0; m < boxsim::kModuleCount; ++m) {
    boxsim::Block words(static_cast<std::size_t>(boxsim::ModuleWords(m)));
    // Distinct words in 0..180 per module, so answers carry data; module 2 word 5 holds (62 + 5) %
    // 181 = 67.
    for (std::size_t k = 0; k < words.size(); ++k) words[k] = static_cast<std::int16_t>((m * 31 + k) % 181);
    box.SetBlock(m, words);
  }
  CAudioData doc;
  for (boxsim::Link link : {boxsim::Link::kSerial, boxsim::Link::kTcp, boxsim::Link::kHid}) {
    const bool hid = link == boxsim::Link::kHid;
    const std::vector<Bytes> requests = ReadBack(doc, hid);
    for (std::size_t i = 0; i < requests.size(); ++i) {
      // A fresh session per request, so each seed holds only that request's answer.
      boxsim::BoxSession session(box, link);
      Bytes seed;
      if (hid) {
        // Byte 0 skips i requests and byte 1 sets no waits. Each delivery follows op byte 0, an
        // input report, and is padded to a multiple of 64 so the next op byte lines up: 10 bytes
        // get 54 zeros, 64 get none.
        seed = {static_cast<std::uint8_t>(i), 0};
        for (const boxsim::Delivery& d : session.Feed(requests[i], 0)) {
          seed.push_back(0);  // an input report
          seed.insert(seed.end(), d.bytes.begin(), d.bytes.end());
          seed.resize(seed.size() + (64 - d.bytes.size() % 64) % 64, 0);
        }
      } else {
        // Bit 0 selects TCP and the rest skips i requests; byte 1 sets no waits and no write in
        // flight; byte 2 of 255 reads 256 bytes at a time.
        seed = {static_cast<std::uint8_t>(i << 1 | (link == boxsim::Link::kTcp)), 0, 255};
        for (const boxsim::Delivery& d : session.Feed(requests[i], 0))
          seed.insert(seed.end(), d.bytes.begin(), d.bytes.end());
      }
      Write(root / (hid ? "hid_decoder" : "stream_decoder"),
            std::string(boxsim::LinkName(link)) + "-" + std::to_string(i), seed);
    }
  }
  Write(root / "preset_file", "default", Stored(doc, false));
  Write(root / "hidden_mode_file", "default", Stored(doc, true));
  // Changes five filters so the edited files differ from the defaults; band 4 gets gain index 120,
  // Q index 80 and type 0.
  for (int b = 0; b < 5; ++b) {
    CFilter* f = doc.GetMICData(0)->GetFilter(b);
    f->SetGainIndex(static_cast<short>(30 * b));
    f->SetQIndex(static_cast<short>(20 * b));
    f->UpdateGain();
    doc.m_HideMusicData.GetFilter(b)->SetType(static_cast<short>(b % 4));
  }
  Write(root / "preset_file", "edited", Stored(doc, false));
  Write(root / "hidden_mode_file", "edited", Stored(doc, true));
  return 0;
}
