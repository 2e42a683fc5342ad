// boxsim: a simulated box for running the editor by hand on this machine.
//   boxsim --tcp PORT    network module on 127.0.0.1:PORT (0 picks a free port)
//   boxsim --pty         serial line on a new pseudo-terminal
// Both may be given. Options: --latency MS (answer delay), --quiet (no request trace), --demo (start
// with what a new box holds instead of an all-zero memory).
// The first lines printed name the endpoints ("tcp 127.0.0.1:PORT", "pty /dev/pts/N").
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "tests/boxsim/boxengine.h"
#include "tests/boxsim/demo/demostate.h"
#include "tests/boxsim/streambox.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

int Usage() {
  std::fprintf(stderr, "usage: boxsim [--tcp PORT] [--pty] [--latency MS] [--quiet] [--demo]\n");
  return 2;
}

bool ParseNumber(const char* text, long max, long* out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < 0 || v > max) return false;
  *out = v;
  return true;
}

void Trace(const boxsim::LoggedRequest& e) {
  std::printf("%10.3f %-6s %-16s", static_cast<double>(e.micros) / 1e6, boxsim::LinkName(e.link),
              boxsim::RequestKindName(e.kind));
  for (std::uint8_t b : e.bytes) std::printf(" %02X", b);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  bool pty = false, quiet = false, demo = false;
  long tcpPort = -1, latencyMs = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--pty") {
      pty = true;
    } else if (arg == "--quiet") {
      quiet = true;
    } else if (arg == "--demo") {
      demo = true;
    } else if (arg == "--tcp" && i + 1 < argc) {
      if (!ParseNumber(argv[++i], 65535, &tcpPort)) return Usage();
    } else if (arg == "--latency" && i + 1 < argc) {
      if (!ParseNumber(argv[++i], 60'000, &latencyMs)) return Usage();
    } else {
      return Usage();
    }
  }
  if (!pty && tcpPort < 0) return Usage();

  boxsim::BoxEngine box(demo ? boxsim::DemoState() : boxsim::BoxState::Defaults());
  for (boxsim::Link link : {boxsim::Link::kSerial, boxsim::Link::kTcp, boxsim::Link::kHid}) {
    boxsim::LinkPolicy policy;
    policy.latencyMicros = static_cast<std::uint64_t>(latencyMs) * 1000;
    box.SetPolicy(link, policy);
  }

  std::unique_ptr<boxsim::TcpBox> network;
  std::unique_ptr<boxsim::PtyBox> serial;
  if (tcpPort >= 0) {
    network = std::make_unique<boxsim::TcpBox>(box, static_cast<std::uint16_t>(tcpPort));
    if (!network->ok()) {
      std::fprintf(stderr, "boxsim: %s\n", network->error().c_str());
      return 1;
    }
    std::printf("tcp 127.0.0.1:%u\n", network->Port());
  }
  if (pty) {
    serial = std::make_unique<boxsim::PtyBox>(box);
    if (!serial->ok()) {
      std::fprintf(stderr, "boxsim: %s\n", serial->error().c_str());
      return 1;
    }
    std::printf("pty %s\n", serial->Path().c_str());
  }
  std::fflush(stdout);

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::size_t shown = 0;
  while (!g_stop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (quiet) continue;
    const auto log = box.Log();
    for (; shown < log.size(); ++shown) Trace(log[shown]);
    std::fflush(stdout);
  }
  return 0;
}
