// An audio input that is not there: every open fails as with no capture device.
#pragma once

#include <string>

#include "platform/audio/audiosource.h"

namespace apptest {

class NoInput : public zorbel::AudioCaptureSource {
 public:
  bool Open(const zorbel::AudioFormat&, Sink, std::string* error) override {
    *error = "no audio input device";
    return false;
  }
  void Start() override {}
  void Stop() override {}
  void Close() override {}
};

}  // namespace apptest
