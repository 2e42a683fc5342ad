// The box's side of the protocol without any I/O: it parses requests, keeps the box's memory, applies
// writes and recalls and produces the answers, framed for the link they came over. Transports (pty,
// TCP, HID) are thin wrappers that feed it bytes and deliver what it returns when it is due.
//
// Typical use in a test:
//   boxsim::BoxEngine box;                          // default state, every link answering
//   box.SetWord(3, 17, 120);                        // seed module 3, parameter 17
//   boxsim::LinkPolicy usb;                         // which short answers, latency, silence
//   usb.writeAnswer = boxsim::kAckCC;
//   box.SetPolicy(boxsim::Link::kHid, usb);
//   box.AddFault(boxsim::Link::kTcp, boxsim::Fault::Split({5}).For(boxsim::RequestKind::kReadModule));
//   auto out = box.Feed(boxsim::Link::kTcp, boxsim::StatusRequest(), now);  // answer chunks with due times
//   box.Log();                                      // every request seen, with its time
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include "tests/boxsim/wire.h"

namespace boxsim {

enum class Link { kSerial, kTcp, kHid };
inline constexpr int kLinkCount = 3;
const char* LinkName(Link link);

inline constexpr int kModuleCount = 26;  // modules 0..25
inline constexpr int kModeCount = 16;    // stored modes per list
inline constexpr int kNameBytes = 20;
inline constexpr int kStatusBytes = 11;
inline constexpr int kHiddenFirstModule = 22;  // hidden sets hold modules 22..24
inline constexpr int kHiddenModules = 3;

// Words the box keeps for a module (music channel 1 is only its 75 band words).
int ModuleWords(int module);
// Word offsets of the 25-word pieces that USB HID reads ask for.
std::vector<int> PieceOffsets(int module);

using Block = std::vector<std::int16_t>;
using ModuleSet = std::array<Block, kModuleCount>;
using Name = std::array<std::uint8_t, kNameBytes>;

// A 20-byte name field: the bytes as given (GBK for Chinese text), padded with spaces, cut at 20.
Name NameField(std::string_view bytes);

struct BoxState {
  ModuleSet blocks;                                   // the live parameter memory
  std::array<std::array<Name, kModeCount>, 2> names;  // [0] first list, [1] hidden list
  std::map<int, std::uint16_t> items;                 // system items 1-4, 20, 21, 33, 34 (and any seeded)
  std::array<std::uint8_t, 4> password{};             // item 5
  std::array<std::uint8_t, kStatusBytes> status{};    // byte 10 is the key-shift position
  std::array<ModuleSet, kModeCount> storedSets;       // recalled by B7 1E 02
  std::array<std::array<Block, kHiddenModules>, kModeCount> storedHiddenSets;  // by B7 1E 22
  bool linked = false;

  // Zero blocks of the right sizes, names "模式01".."模式16" and "隐藏01".."隐藏16" in GBK, password
  // "0000", key shift 7, items 1-4, 21, 33, 34 zero and item 20 three; stored sets equal to the live one.
  static BoxState Defaults();
};

enum class RequestKind {
  kInvalid,  // bytes that are not a whole, correctly summed request: never answered
  kUnknown,  // a correct frame the box has no meaning for: not answered
  kLinkRequest,
  kUnlink,
  kParamWrite,
  kSystemWrite,
  kBlockWrite,
  kRecallMode,
  kRecallHiddenMode,
  kEqReset,
  kReadModule,  // whole block on serial/TCP, a piece over USB HID
  kReadStatus,
  kReadName,
  kReadHiddenName,
  kReadItem,
};
const char* RequestKindName(RequestKind kind);

struct Request {
  RequestKind kind = RequestKind::kInvalid;
  Bytes bytes;  // the whole packet
  std::uint8_t cmd = 0, a = 0, b = 0;
  std::uint16_t value = 0;  // 9-byte form
  Bytes data;               // long form
};

// Parses one packet (exactly one frame's bytes).
Request ParseRequest(std::span<const std::uint8_t> packet);

struct LoggedRequest {
  Link link;
  RequestKind kind;
  Bytes bytes;
  std::uint64_t micros;  // time it was taken, as the caller of Feed gave it
};

// One write of a serial/TCP transport or one input report over USB HID, to go out at `dueMicros`.
struct Delivery {
  Bytes bytes;
  std::uint64_t dueMicros = 0;
};

enum class FaultKind {
  kDrop,         // the answer is lost
  kDuplicate,    // the answer's bytes come twice in a row, in one delivery
  kAnswerTwice,  // the whole answer is delivered again `gapMicros` later
  kSplit,        // the answer goes out in chunks of `chunks` sizes (the rest last), `gapMicros` apart
  kJoin,         // the answer is held back and goes out in front of the next answer, in one delivery
  kNoise,        // `bytes` are put in front of the answer
  kUnsolicited,  // `bytes` go out as a delivery of their own before the answer
  kReplace,      // `bytes` go out instead of the answer (a wrong short answer, a damaged frame)
  kDelay,        // the answer goes out `gapMicros` later than the link's latency says
  kLoseRequest,  // the request is lost on the line: logged as kInvalid, neither applied nor answered
};

struct Fault {
  FaultKind kind = FaultKind::kDrop;
  // Empty: every answered request. Runs under the engine's lock, so it must not call the engine.
  std::function<bool(const Request&)> match;
  int count = 1;  // answers it applies to; -1 for all
  int skip = 0;   // matching answers let through first
  int every = 1;  // applies to every `every`-th matching answer only (after `skip`)
  int seen = 0;   // matching answers counted for `every`
  std::vector<std::size_t> chunks;
  std::uint64_t gapMicros = 0;
  Bytes bytes;

  static Fault Of(FaultKind k) {
    Fault f;
    f.kind = k;
    return f;
  }
  static Fault Drop() { return Of(FaultKind::kDrop); }
  static Fault Duplicate() { return Of(FaultKind::kDuplicate); }
  static Fault AnswerTwice(std::uint64_t gapMicros) {
    Fault f = Of(FaultKind::kAnswerTwice);
    f.gapMicros = gapMicros;
    return f;
  }
  static Fault Split(std::vector<std::size_t> chunks, std::uint64_t gapMicros = 0) {
    Fault f = Of(FaultKind::kSplit);
    f.chunks = std::move(chunks);
    f.gapMicros = gapMicros;
    return f;
  }
  static Fault Join() { return Of(FaultKind::kJoin); }
  static Fault Noise(Bytes prefix) {
    Fault f = Of(FaultKind::kNoise);
    f.bytes = std::move(prefix);
    return f;
  }
  static Fault Unsolicited(Bytes report) {
    Fault f = Of(FaultKind::kUnsolicited);
    f.bytes = std::move(report);
    return f;
  }
  static Fault Replace(Bytes answer) {
    Fault f = Of(FaultKind::kReplace);
    f.bytes = std::move(answer);
    return f;
  }
  static Fault LoseRequest() { return Of(FaultKind::kLoseRequest); }
  static Fault Delay(std::uint64_t micros) {
    Fault f = Of(FaultKind::kDelay);
    f.gapMicros = micros;
    return f;
  }
  Fault For(RequestKind k) && {
    match = [k](const Request& r) { return r.kind == k; };
    return std::move(*this);
  }
  // Block writes (whole or a piece) of `module`.
  Fault ForBlockWriteOf(int module) && {
    match = [module](const Request& r) {
      return r.kind == RequestKind::kBlockWrite && !r.data.empty() && r.data[0] == module;
    };
    return std::move(*this);
  }
  Fault Times(int n) && {
    count = n;
    return std::move(*this);
  }
  Fault Always() && {
    count = -1;
    return std::move(*this);
  }
  Fault After(int n) && {
    skip = n;
    return std::move(*this);
  }
  // Every n-th matching answer: Drop().Every(3).Always() loses answers 3, 6, 9...
  Fault Every(int n) && {
    every = n;
    return std::move(*this);
  }
};

struct LinkPolicy {
  Bytes linkAnswer = kAckCC;    // to the link request
  Bytes writeAnswer = kAckBB;   // to writes, recalls and EQ resets
  Bytes unlinkAnswer = kAckBB;  // to the unlink request
  std::uint64_t latencyMicros = 0;
  bool silent = false;  // never answers anything (requests are still logged and applied)
  // Takes in no request at all (none is logged, applied or answered), as a box that stopped; the
  // answers it sent before are still delivered when due.
  bool deaf = false;
  // Each answer comes latencyMicros late, give or take up to jitterMicros (uniformly), never
  // before the answer before it.
  std::uint64_t jitterMicros = 0;
  // Answers never overtake one another, also where a fault delays one (jitter keeps the order
  // anyway), as behind a relay that delays the box's traffic in order.
  bool keepOrder = false;
  // About one request in loseOneIn arrives damaged: logged as kInvalid, neither applied nor
  // answered, as on a noisy line (0: none).
  int loseOneIn = 0;
  // Seeds the jitter and the losses, so that a run can be repeated.
  std::uint32_t seed = 1;
};

class BoxEngine;

// One byte stream (a pty, one TCP connection) or one HID device: its partial request bytes and any
// answer held back to be joined with the next.
class BoxSession {
 public:
  BoxSession(BoxEngine& engine, Link link);

  // Takes request bytes (over USB HID: one output report without its id byte) and returns what the
  // box sends back. Over USB HID every delivery is one input report of at most 64 bytes.
  std::vector<Delivery> Feed(std::span<const std::uint8_t> bytes, std::uint64_t nowMicros);
  // Forgets partial bytes and held answers (connection closed).
  void Reset();

  Link link() const { return link_; }
  // Partial request bytes older than this are dropped when new bytes arrive.
  void SetPartialTimeout(std::uint64_t micros) { partialTimeoutMicros_ = micros; }

 private:
  std::vector<Delivery> FeedStream(std::span<const std::uint8_t> bytes, std::uint64_t now);
  std::vector<Delivery> FeedReport(std::span<const std::uint8_t> report, std::uint64_t now);

  BoxEngine& engine_;
  Link link_;
  Bytes pending_;
  std::uint64_t lastFeedMicros_ = 0;
  std::uint64_t partialTimeoutMicros_ = 100'000;
  Bytes held_;
};

class BoxEngine {
 public:
  BoxEngine();
  explicit BoxEngine(BoxState state);
  BoxEngine(const BoxEngine&) = delete;
  BoxEngine& operator=(const BoxEngine&) = delete;

  // State (all calls are thread-safe; transports run on their own threads).
  BoxState State() const;
  void SetState(BoxState state);
  std::int16_t Word(int module, int offset) const;
  void SetWord(int module, int offset, std::int16_t value);
  Block GetBlock(int module) const;
  void SetBlock(int module, Block words);  // resized to the module's words
  Name GetName(int list, int index) const;
  void SetName(int list, int index, std::string_view bytes);
  std::uint16_t Item(int item) const;  // 0 when the box has no such item
  void SetItem(int item, std::uint16_t value);
  void RemoveItem(int item);
  void SetPassword(std::string_view fourBytes);
  void SetStatus(std::array<std::uint8_t, kStatusBytes> status);
  void SetKeyShift(std::uint8_t position);
  void SetStoredSet(int mode, ModuleSet set);
  void SetStoredHiddenSet(int mode, std::array<Block, kHiddenModules> set);
  bool Linked() const;

  // Policies and faults, per link.
  LinkPolicy Policy(Link link) const;
  void SetPolicy(Link link, LinkPolicy policy);
  void AddFault(Link link, Fault fault);
  void ClearFaults(Link link);

  // Request log.
  std::vector<LoggedRequest> Log() const;
  std::vector<LoggedRequest> LogOf(RequestKind kind) const;
  void ClearLog();
  // Waits (real time) until the log holds at least `n` entries that are not kInvalid.
  bool WaitForRequests(std::size_t n, std::chrono::milliseconds timeout) const;
  // Waits (real time) until `done` holds for the log.
  bool WaitFor(const std::function<bool(const std::vector<LoggedRequest>&)>& done,
               std::chrono::milliseconds timeout) const;

  // Convenience: a default session per link, for driving the engine directly.
  std::vector<Delivery> Feed(Link link, std::span<const std::uint8_t> bytes, std::uint64_t nowMicros);

 private:
  friend class BoxSession;
  std::vector<Delivery> Handle(Link link, std::span<const std::uint8_t> packet, std::uint64_t now,
                               Bytes& held);
  void LogInvalid(Link link, Bytes bytes, std::uint64_t now);
  Bytes ApplyLocked(Link link, const Request& request);
  Bytes AnswerRead(Link link, const Request& request);
  // Counts `request` against the first fault `of` picks that applies to it now; true when one did.
  bool TakeFault(Link link, const Request& request, const std::function<bool(const Fault&)>& of);

  mutable std::mutex mutex_;
  mutable std::condition_variable logged_;
  BoxState state_;
  std::array<LinkPolicy, kLinkCount> policies_;
  // Per link: the jitter's and the losses' draws, and when the last answer is due.
  std::array<std::mt19937, kLinkCount> random_;
  std::array<std::uint64_t, kLinkCount> lastDue_{};
  std::array<std::vector<Fault>, kLinkCount> faults_;
  std::vector<LoggedRequest> log_;
  std::array<std::unique_ptr<BoxSession>, kLinkCount> sessions_;
};

}  // namespace boxsim
