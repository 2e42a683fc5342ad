/*
 * Simulates a box that takes framed requests over serial, TCP and HID links, applies them to one
 * shared state (word blocks per module, mode names, items, password, status, stored mode sets),
 * and returns answers with the time each is due. Bytes enter through BoxEngine::Feed, which passes
 * them to that link's BoxSession. A session reassembles and resynchronises a stream in FeedStream,
 * or takes each HID report whole in FeedReport, and sends every whole frame to BoxEngine::Handle.
 * Handle runs under the engine mutex: it logs the request, applies it through ApplyLocked and
 * AnswerRead, then shapes the answer by the link's policy and faults. Tests read the log or wait
 * on it through a condition variable.
 */
#include "tests/boxsim/boxengine.h"

#include <algorithm>
#include <cstdio>

namespace boxsim {

namespace {

// Words per module, indexed by module number; live blocks, stored sets, bounds checks and HID
// piece offsets all take their sizes from this table.
constexpr std::array<int, kModuleCount> kModuleWords = {95, 75, 31, 115, 115, 49, 49, 46, 71, 71, 71, 71, 71,
                                                        71, 71, 71, 71,  71,  71, 71, 32, 43, 26, 26, 26, 11};
// Words per HID read piece: PieceOffsets steps by it, and AnswerRead returns at most this many
// words per piece.
constexpr std::size_t kPieceWords = 25;

int Index(Link link) { return static_cast<int>(link); }

bool ValidModule(int module) { return module >= 0 && module < kModuleCount; }

// HID answers carry kHidAnswerKind in their kind byte; serial and TCP share kStreamAnswerKind.
std::uint8_t AnswerKind(Link link) { return link == Link::kHid ? kHidAnswerKind : kStreamAnswerKind; }

}  // namespace

// The final return covers a value outside the enum, such as an integer cast to Link.
const char* LinkName(Link link) {
  switch (link) {
    case Link::kSerial:
      return "serial";
    case Link::kTcp:
      return "tcp";
    case Link::kHid:
      return "hid";
  }
  return "?";
}

// Out-of-range modules report 0 words rather than failing.
int ModuleWords(int module) { return ValidModule(module) ? kModuleWords[module] : 0; }

// Word offsets where HID reads start their pieces, empty for a bad module; e.g. module 2 with 31
// words gives {0, 25}, and module 3 with 115 gives {0, 25, 50, 75, 100}.
std::vector<int> PieceOffsets(int module) {
  std::vector<int> offsets;
  if (!ValidModule(module)) return offsets;
  // Music channel 1 is read like channel 0: a fourth piece at 75 that holds no word of the box.
  const int words = module == 1 ? kModuleWords[0] : kModuleWords[module];
  for (int w = 0; w < words; w += static_cast<int>(kPieceWords)) offsets.push_back(w);
  return offsets;
}

// Copies at most the name size and pads the rest with spaces (0x20), so a short input like "ab"
// becomes "ab" followed by spaces and a long one is cut.
Name NameField(std::string_view bytes) {
  Name n;
  n.fill(0x20);
  std::copy_n(bytes.begin(), std::min(bytes.size(), n.size()), n.begin());
  return n;
}

// Zeroed blocks, numbered names in both lists, a fixed item map, password "0000" and 7 in the last
// status byte; each stored set starts as a copy of the zeroed blocks.
BoxState BoxState::Defaults() {
  BoxState s;
  for (int m = 0; m < kModuleCount; ++m) s.blocks[m].assign(kModuleWords[m], 0);
  const char* prefixes[2] = {"\xC4\xA3\xCA\xBD", "\xD2\xFE\xB2\xD8"};  // GBK for 模式 and 隐藏
  for (int list = 0; list < 2; ++list) {
    for (int i = 0; i < kModeCount; ++i) {
      char text[16];
      // Each name is the list prefix plus a two-digit number counted from 1, so index 0 ends in
      // "01"; 4 prefix bytes, 2 digits and the terminator fit in 16.
      std::snprintf(text, sizeof text, "%s%02d", prefixes[list], i + 1);
      s.names[list][i] = NameField(text);
    }
  }
  s.items = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {20, 3}, {21, 0}, {33, 0}, {34, 0}};
  s.password = {'0', '0', '0', '0'};
  // SetKeyShift writes the same last status byte.
  s.status[kStatusBytes - 1] = 7;
  for (auto& set : s.storedSets) set = s.blocks;
  for (auto& hidden : s.storedHiddenSets)
    for (int k = 0; k < kHiddenModules; ++k) hidden[k] = s.blocks[kHiddenFirstModule + k];
  return s;
}

// Short labels for kinds, used when showing the log.
const char* RequestKindName(RequestKind kind) {
  switch (kind) {
    case RequestKind::kInvalid:
      return "invalid";
    case RequestKind::kUnknown:
      return "unknown";
    case RequestKind::kLinkRequest:
      return "link";
    case RequestKind::kUnlink:
      return "unlink";
    case RequestKind::kParamWrite:
      return "param-write";
    case RequestKind::kSystemWrite:
      return "system-write";
    case RequestKind::kBlockWrite:
      return "block-write";
    case RequestKind::kRecallMode:
      return "recall";
    case RequestKind::kRecallHiddenMode:
      return "recall-hidden";
    case RequestKind::kEqReset:
      return "eq-reset";
    case RequestKind::kReadModule:
      return "read-module";
    case RequestKind::kReadStatus:
      return "read-status";
    case RequestKind::kReadName:
      return "read-name";
    case RequestKind::kReadHiddenName:
      return "read-hidden-name";
    case RequestKind::kReadItem:
      return "read-item";
  }
  return "?";
}

// Frame layout as read here: [0] start, [1] kind, [2] length, [3] cmd, [4] a, [5] b, then data,
// then one final byte; a whole frame is length + 3 bytes. A frame that fails FrameIsValid or is
// not a request returns with only `bytes` filled.
Request ParseRequest(std::span<const std::uint8_t> packet) {
  Request r;
  r.bytes.assign(packet.begin(), packet.end());
  if (!FrameIsValid(packet) || packet[1] != kRequestKind) return r;
  r.cmd = packet[3];
  r.a = packet[4];
  r.b = packet[5];
  const std::size_t len = packet[2];
  // A length of 6 makes a nine-byte frame whose two data bytes form `value`, low byte first; bytes
  // 0x11, 0x00 give 0x0011.
  const bool nineByte = len == 6;
  if (nineByte) r.value = static_cast<std::uint16_t>(packet[6] | (packet[7] << 8));
  // Data runs from byte 6 up to but not including the final byte.
  if (len > 4) r.data.assign(packet.begin() + 6, packet.end() - 1);
  r.kind = RequestKind::kUnknown;

  // A kind is assigned only when the frame's length fits its sub-kind; otherwise the request stays
  // kUnknown. It is still logged, but it gets no answer.
  if (r.cmd == kCmdWrite) {
    if (r.a < kModuleCount) {
      if (nineByte) r.kind = RequestKind::kParamWrite;
    } else if (r.a == kEqResetAddr) {
      if (nineByte) r.kind = RequestKind::kEqReset;
    } else if (r.a == kSystemAddr) {
      switch (r.b) {
        case 0x30:
          if (nineByte && r.value == 0x0011) r.kind = RequestKind::kLinkRequest;
          if (nineByte && r.value == 0x00AA) r.kind = RequestKind::kUnlink;
          break;
        case 0x03:
        case 0x04:
          if (nineByte) r.kind = RequestKind::kSystemWrite;
          break;
        case 0x01:
        case 0x21:
          // Mode save data: index byte, one more byte, then the name bytes, which ApplyLocked
          // copies from data[2].
          if (!nineByte && r.data.size() == 2 + kNameBytes) r.kind = RequestKind::kSystemWrite;
          break;
        case 0x05:
          if (!nineByte && r.data.size() == 4) r.kind = RequestKind::kSystemWrite;
          break;
        case 0x0F:
          // Block write data: module byte, start word, then two bytes per word, low byte first.
          if (!nineByte && r.data.size() >= 2 && r.data[0] < kModuleCount) r.kind = RequestKind::kBlockWrite;
          break;
        case 0x02:
          if (nineByte) r.kind = RequestKind::kRecallMode;
          break;
        case 0x22:
          if (nineByte) r.kind = RequestKind::kRecallHiddenMode;
          break;
        default:
          break;
      }
    }
  } else if (r.cmd == kCmdRead && r.a == kSystemAddr) {
    // A seven-byte frame carries no data; `b` names the item to read.
    if (len == 4) {
      r.kind = RequestKind::kReadItem;
    } else if (nineByte && r.b == 0x10) {
      // Any value other than kStatusBlock is a module read: the low byte is the module and the
      // high byte is the start word.
      r.kind = r.value == kStatusBlock ? RequestKind::kReadStatus : RequestKind::kReadModule;
    } else if (nineByte && r.b == 0x00) {
      r.kind = RequestKind::kReadName;
    } else if (nineByte && r.b == 0x20) {
      r.kind = RequestKind::kReadHiddenName;
    }
  }
  return r;
}

// ---------------------------------------------------------------------------------------------------
// Sessions

BoxSession::BoxSession(BoxEngine& engine, Link link) : engine_(engine), link_(link) {}

// Drops any partial input and any answer bytes held back by a join fault.
void BoxSession::Reset() {
  pending_.clear();
  held_.clear();
}

// Only HID gets report handling; serial and TCP share the stream path.
std::vector<Delivery> BoxSession::Feed(std::span<const std::uint8_t> bytes, std::uint64_t nowMicros) {
  return link_ == Link::kHid ? FeedReport(bytes, nowMicros) : FeedStream(bytes, nowMicros);
}

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Start of the first whole, correctly summed request at or after `from`, or npos.
std::size_t FindWholePacket(const Bytes& buf, std::size_t from) {
  // Stops two short of the end because the length byte at j + 2 must be present.
  for (std::size_t j = from; j + 2 < buf.size(); ++j) {
    if (buf[j] != kStart || buf[j + 1] != kRequestKind) continue;
    const std::size_t total = static_cast<std::size_t>(buf[j + 2]) + 3;
    if (j + total <= buf.size() && FrameIsValid(std::span(buf).subspan(j, total))) return j;
  }
  return kNone;
}

}  // namespace

// Appends to pending_ and walks it. Bytes before a start byte followed by the request kind become
// junk. A length under 4 or a failed check drops only the start byte, so the scan resumes at the
// next byte. An incomplete frame waits unless a whole one follows it. Junk is logged as one
// invalid entry before each handled frame, so log order follows byte order.
std::vector<Delivery> BoxSession::FeedStream(std::span<const std::uint8_t> bytes, std::uint64_t now) {
  std::vector<Delivery> out;
  Bytes junk;
  // The editor writes a request in one go; a fragment that stayed incomplete that long is dead.
  if (!pending_.empty() && now - lastFeedMicros_ > partialTimeoutMicros_) {
    junk.swap(pending_);
  }
  // Set even when the feed is empty, so a poll with no bytes still keeps a fragment alive.
  lastFeedMicros_ = now;
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());

  const auto flushJunk = [&] {
    if (!junk.empty()) engine_.LogInvalid(link_, std::move(junk), now);
    junk.clear();
  };
  std::size_t pos = 0;
  const std::size_t n = pending_.size();
  while (pos < n) {
    std::size_t i = pos;
    while (i < n && !(pending_[i] == kStart && (i + 1 == n || pending_[i + 1] == kRequestKind))) ++i;
    junk.insert(junk.end(), pending_.begin() + pos, pending_.begin() + i);
    pos = i;
    // Fewer than three bytes means the length byte has not arrived; the bytes stay in pending_.
    if (n - pos < 3) break;
    const std::size_t len = pending_[pos + 2];
    const std::size_t total = len + 3;
    // A request needs at least cmd, a, b and the final byte, so a length below 4 cannot start one.
    if (len < 4) {
      junk.push_back(pending_[pos++]);
      continue;
    }
    if (n - pos < total) {
      // A truncated request must not swallow a whole one that follows it.
      const std::size_t j = FindWholePacket(pending_, pos + 1);
      // No whole frame lies beyond, so the fragment is kept to wait for its remaining bytes.
      if (j == kNone) break;
      junk.insert(junk.end(), pending_.begin() + pos, pending_.begin() + j);
      pos = j;
      continue;
    }
    const std::span<const std::uint8_t> packet(pending_.data() + pos, total);
    if (!FrameIsValid(packet)) {
      junk.push_back(pending_[pos++]);
      continue;
    }
    // Junk is flushed first so its invalid entry precedes this request in the log.
    flushJunk();
    auto answers = engine_.Handle(link_, packet, now, held_);
    out.insert(out.end(), std::make_move_iterator(answers.begin()), std::make_move_iterator(answers.end()));
    pos += total;
  }
  // What remains is an unfinished frame or fewer than three bytes from a possible start.
  pending_.erase(pending_.begin(), pending_.begin() + pos);
  flushJunk();
  return out;
}

// A report counts as a request if it has at least 7 bytes, starts with the start and request kind
// bytes, and its length fits; it is cut at length + 3, so trailing padding never reaches Handle.
// Any other report is logged as invalid.
std::vector<Delivery> BoxSession::FeedReport(std::span<const std::uint8_t> report, std::uint64_t now) {
  std::vector<Delivery> answers;
  if (report.size() >= 7 && report[0] == kStart && report[1] == kRequestKind &&
      static_cast<std::size_t>(report[2]) + 3 <= report.size()) {
    answers = engine_.Handle(link_, report.first(static_cast<std::size_t>(report[2]) + 3), now, held_);
  } else {
    std::size_t used = report.size();
    while (used > 0 && report[used - 1] == 0) --used;
    engine_.LogInvalid(link_, Bytes(report.begin(), report.begin() + used), now);
  }
  // One input report carries at most 64 bytes; a longer (joined) delivery takes several.
  std::vector<Delivery> reports;
  for (Delivery& d : answers) {
    // With 64-byte reports, a 150-byte delivery goes out as 64, 64 and 22 bytes, all due at the
    // same time.
    for (std::size_t at = 0; at < d.bytes.size(); at += kHidReportBytes) {
      const std::size_t end = std::min(d.bytes.size(), at + kHidReportBytes);
      reports.push_back({Bytes(d.bytes.begin() + at, d.bytes.begin() + end), d.dueMicros});
    }
  }
  return reports;
}

// ---------------------------------------------------------------------------------------------------
// Engine

BoxEngine::BoxEngine() : BoxEngine(BoxState::Defaults()) {}

namespace {

// Every block at its module's size, so that seeded states never index past a block.
void Normalise(BoxState& s) {
  for (int m = 0; m < kModuleCount; ++m) {
    s.blocks[m].resize(kModuleWords[m]);
    for (auto& set : s.storedSets) set[m].resize(kModuleWords[m]);
  }
  for (auto& hidden : s.storedHiddenSets)
    for (int k = 0; k < kHiddenModules; ++k) hidden[k].resize(kModuleWords[kHiddenFirstModule + k]);
}

}  // namespace

// One session per link, indexed by the link value; each holds a reference back to this engine,
// which owns it.
BoxEngine::BoxEngine(BoxState state) : state_(std::move(state)) {
  Normalise(state_);
  for (int i = 0; i < kLinkCount; ++i)
    sessions_[i] = std::make_unique<BoxSession>(*this, static_cast<Link>(i));
}

BoxState BoxEngine::State() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void BoxEngine::SetState(BoxState state) {
  std::lock_guard lock(mutex_);
  state_ = std::move(state);
  Normalise(state_);
}

// Out-of-range module or offset reads as 0.
std::int16_t BoxEngine::Word(int module, int offset) const {
  std::lock_guard lock(mutex_);
  if (!ValidModule(module) || offset < 0 || offset >= kModuleWords[module]) return 0;
  return state_.blocks[module][offset];
}

void BoxEngine::SetWord(int module, int offset, std::int16_t value) {
  std::lock_guard lock(mutex_);
  if (!ValidModule(module) || offset < 0 || offset >= kModuleWords[module]) return;
  state_.blocks[module][offset] = value;
}

Block BoxEngine::GetBlock(int module) const {
  std::lock_guard lock(mutex_);
  return ValidModule(module) ? state_.blocks[module] : Block{};
}

void BoxEngine::SetBlock(int module, Block words) {
  std::lock_guard lock(mutex_);
  if (!ValidModule(module)) return;
  // A short block is padded with zeros and a long one is cut, as Normalise does.
  words.resize(kModuleWords[module]);
  state_.blocks[module] = std::move(words);
}

// Out-of-range list or index gives an all-space name.
Name BoxEngine::GetName(int list, int index) const {
  std::lock_guard lock(mutex_);
  if (list < 0 || list > 1 || index < 0 || index >= kModeCount) return NameField("");
  return state_.names[list][index];
}

void BoxEngine::SetName(int list, int index, std::string_view bytes) {
  std::lock_guard lock(mutex_);
  if (list < 0 || list > 1 || index < 0 || index >= kModeCount) return;
  state_.names[list][index] = NameField(bytes);
}

std::uint16_t BoxEngine::Item(int item) const {
  std::lock_guard lock(mutex_);
  auto it = state_.items.find(item);
  return it == state_.items.end() ? 0 : it->second;
}

void BoxEngine::SetItem(int item, std::uint16_t value) {
  std::lock_guard lock(mutex_);
  state_.items[item] = value;
}

void BoxEngine::RemoveItem(int item) {
  std::lock_guard lock(mutex_);
  state_.items.erase(item);
}

void BoxEngine::SetPassword(std::string_view fourBytes) {
  std::lock_guard lock(mutex_);
  // Fewer than four bytes leave the remaining places as spaces.
  state_.password.fill(0x20);
  std::copy_n(fourBytes.begin(), std::min<std::size_t>(fourBytes.size(), 4), state_.password.begin());
}

void BoxEngine::SetStatus(std::array<std::uint8_t, kStatusBytes> status) {
  std::lock_guard lock(mutex_);
  state_.status = status;
}

void BoxEngine::SetKeyShift(std::uint8_t position) {
  std::lock_guard lock(mutex_);
  state_.status[kStatusBytes - 1] = position;
}

void BoxEngine::SetStoredSet(int mode, ModuleSet set) {
  std::lock_guard lock(mutex_);
  if (mode < 0 || mode >= kModeCount) return;
  for (int m = 0; m < kModuleCount; ++m) set[m].resize(kModuleWords[m]);
  state_.storedSets[mode] = std::move(set);
}

void BoxEngine::SetStoredHiddenSet(int mode, std::array<Block, kHiddenModules> set) {
  std::lock_guard lock(mutex_);
  if (mode < 0 || mode >= kModeCount) return;
  for (int k = 0; k < kHiddenModules; ++k) set[k].resize(kModuleWords[kHiddenFirstModule + k]);
  state_.storedHiddenSets[mode] = std::move(set);
}

bool BoxEngine::Linked() const {
  std::lock_guard lock(mutex_);
  return state_.linked;
}

LinkPolicy BoxEngine::Policy(Link link) const {
  std::lock_guard lock(mutex_);
  return policies_[Index(link)];
}

void BoxEngine::SetPolicy(Link link, LinkPolicy policy) {
  std::lock_guard lock(mutex_);
  // Reseeding makes this link's loss and jitter draws repeat for the same seed.
  random_[Index(link)].seed(policy.seed);
  // A box that turns slow or fast still answers in order: answers on their way stay ahead of the
  // ones after the turn (where the new policy keeps order).
  policies_[Index(link)] = std::move(policy);
}

void BoxEngine::AddFault(Link link, Fault fault) {
  std::lock_guard lock(mutex_);
  faults_[Index(link)].push_back(std::move(fault));
}

void BoxEngine::ClearFaults(Link link) {
  std::lock_guard lock(mutex_);
  faults_[Index(link)].clear();
}

std::vector<LoggedRequest> BoxEngine::Log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

std::vector<LoggedRequest> BoxEngine::LogOf(RequestKind kind) const {
  std::lock_guard lock(mutex_);
  std::vector<LoggedRequest> out;
  for (const auto& e : log_)
    if (e.kind == kind) out.push_back(e);
  return out;
}

void BoxEngine::ClearLog() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

// Counts every non-invalid entry in the log, including entries logged before the call, so call
// ClearLog first to count only new ones; false on timeout.
bool BoxEngine::WaitForRequests(std::size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return logged_.wait_for(lock, timeout, [&] {
    return static_cast<std::size_t>(std::count_if(log_.begin(), log_.end(), [](const LoggedRequest& e) {
             return e.kind != RequestKind::kInvalid;
           })) >= n;
  });
}

bool BoxEngine::WaitFor(const std::function<bool(const std::vector<LoggedRequest>&)>& done,
                        std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The predicate sees the log under the engine mutex; it is checked at once and on each notify.
  return logged_.wait_for(lock, timeout, [&] { return done(log_); });
}

std::vector<Delivery> BoxEngine::Feed(Link link, std::span<const std::uint8_t> bytes,
                                      std::uint64_t nowMicros) {
  return sessions_[Index(link)]->Feed(bytes, nowMicros);
}

namespace {
// Counts `request` against `f`; true when the fault applies to it.
bool Applies(Fault& f, const Request& request) {
  // A used-up count (0) or a non-matching request leaves the fault's counters untouched. A
  // negative count never reaches 0, so such a fault never runs out. With skip 1 and every 2, the
  // first match is skipped, the second is not, and the third applies.
  if (f.count == 0 || (f.match && !f.match(request))) return false;
  if (f.skip > 0) {
    --f.skip;
    return false;
  }
  if (f.every > 1 && ++f.seen % f.every != 0) return false;
  if (f.count > 0) --f.count;
  return true;
}
}  // namespace

// Stops at the first selected fault that applies, so later faults of that kind do not count this
// request.
bool BoxEngine::TakeFault(Link link, const Request& request, const std::function<bool(const Fault&)>& of) {
  for (Fault& f : faults_[Index(link)])
    if (of(f) && Applies(f, request)) return true;
  return false;
}

void BoxEngine::LogInvalid(Link link, Bytes bytes, std::uint64_t now) {
  std::lock_guard lock(mutex_);
  log_.push_back({link, RequestKind::kInvalid, std::move(bytes), now});
  // Waiters wake here too, though WaitForRequests does not count invalid entries.
  logged_.notify_all();
}

std::vector<Delivery> BoxEngine::Handle(Link link, std::span<const std::uint8_t> packet, std::uint64_t now,
                                        Bytes& held) {
  std::lock_guard lock(mutex_);
  // A deaf link does not log the request, change state or answer.
  if (policies_[Index(link)].deaf) return {};
  std::mt19937& draws = random_[Index(link)];
  // Draws are taken only when loseOneIn is set; with 4, about one request in four is logged as
  // invalid and not applied.
  if (const int lose = policies_[Index(link)].loseOneIn; lose > 0 && draws() % lose == 0) {
    log_.push_back({link, RequestKind::kInvalid, Bytes(packet.begin(), packet.end()), now});
    logged_.notify_all();
    return {};
  }
  const Request request = ParseRequest(packet);
  if (TakeFault(link, request, [](const Fault& f) { return f.kind == FaultKind::kLoseRequest; })) {
    log_.push_back({link, RequestKind::kInvalid, request.bytes, now});
    logged_.notify_all();
    return {};
  }
  // The request is applied before faults and silence are decided, so state changes even when no
  // answer goes out.
  log_.push_back({link, request.kind, request.bytes, now});
  logged_.notify_all();
  Bytes answer = ApplyLocked(link, request);
  const LinkPolicy& policy = policies_[Index(link)];
  if (answer.empty() || policy.silent) return {};

  bool drop = false, duplicate = false, join = false, twice = false;
  std::uint64_t twiceGap = 0, splitGap = 0, delay = 0;
  std::vector<std::size_t> chunks;
  Bytes noise;
  std::vector<Bytes> unsolicited;
  // Each other fault that applies counts once per request, and all kinds combine: delays add,
  // noise concatenates, and the last applying kReplace wins.
  for (Fault& f : faults_[Index(link)]) {
    if (f.kind == FaultKind::kLoseRequest || !Applies(f, request)) continue;
    switch (f.kind) {
      case FaultKind::kDrop:
        drop = true;
        break;
      case FaultKind::kLoseRequest:
        break;
      case FaultKind::kDuplicate:
        duplicate = true;
        break;
      case FaultKind::kAnswerTwice:
        twice = true;
        twiceGap = f.gapMicros;
        break;
      case FaultKind::kSplit:
        chunks = f.chunks;
        splitGap = f.gapMicros;
        break;
      case FaultKind::kJoin:
        join = true;
        break;
      case FaultKind::kNoise:
        noise.insert(noise.end(), f.bytes.begin(), f.bytes.end());
        break;
      case FaultKind::kUnsolicited:
        unsolicited.push_back(f.bytes);
        break;
      case FaultKind::kReplace:
        answer = f.bytes;
        break;
      case FaultKind::kDelay:
        delay += f.gapMicros;
        break;
    }
  }
  // A kReplace with empty bytes drops the answer too.
  if (drop || answer.empty()) return {};

  std::uint64_t due = now + policy.latencyMicros + delay;
  if (policy.jitterMicros > 0) {
    const std::uint64_t spread = 2 * policy.jitterMicros + 1;
    // Moves due by up to jitter either way, never below 0: with due 1000 and jitter 300, spread is
    // 601 and the result lands in 700 to 1300.
    due = due + draws() % spread - std::min(policy.jitterMicros, due);
  }
  // Jitter never lets an answer overtake an earlier one on this link; lastDue_ is updated even
  // when neither applies.
  if (policy.jitterMicros > 0 || policy.keepOrder) due = std::max(due, lastDue_[Index(link)]);
  lastDue_[Index(link)] = due;
  std::vector<Delivery> out;
  // Unsolicited frames go out first, at the answer's due time.
  for (Bytes& u : unsolicited) out.push_back({std::move(u), due});

  Bytes body = noise;
  body.insert(body.end(), answer.begin(), answer.end());
  if (duplicate) {
    body.insert(body.end(), noise.begin(), noise.end());
    body.insert(body.end(), answer.begin(), answer.end());
  }
  // A joined answer waits in the session's held bytes and goes out ahead of the next answer that
  // is not joined; only unsolicited frames leave now.
  if (join) {
    held.insert(held.end(), body.begin(), body.end());
    return out;
  }
  body.insert(body.begin(), held.begin(), held.end());
  held.clear();

  const std::size_t firstAnswer = out.size();
  std::size_t at = 0;
  std::uint64_t when = due;
  // Chunks are cut in order, each one splitGap later, and zero sizes are skipped; the rest goes as
  // one last piece. A 12-byte body with chunks {3, 4} and gap 100 goes out as 3 bytes at due, 4 at
  // due + 100 and 5 at due + 200.
  for (std::size_t size : chunks) {
    if (at >= body.size()) break;
    if (size == 0) continue;
    const std::size_t end = std::min(body.size(), at + size);
    out.push_back({Bytes(body.begin() + at, body.begin() + end), when});
    at = end;
    when += splitGap;
  }
  if (at < body.size()) out.push_back({Bytes(body.begin() + at, body.end()), when});
  // Repeats only the answer pieces, not the unsolicited frames, each twiceGap later.
  if (twice) {
    const std::size_t last = out.size();
    for (std::size_t k = firstAnswer; k < last; ++k)
      out.push_back({out[k].bytes, out[k].dueMicros + twiceGap});
  }
  return out;
}

// Runs under the engine mutex held by Handle. Writes return the policy's set answer; reads build
// theirs from state.
Bytes BoxEngine::ApplyLocked(Link link, const Request& r) {
  BoxState& s = state_;
  const LinkPolicy& policy = policies_[Index(link)];
  switch (r.kind) {
    case RequestKind::kInvalid:
    case RequestKind::kUnknown:
      return {};
    case RequestKind::kLinkRequest:
      s.linked = true;
      return policy.linkAnswer;
    case RequestKind::kUnlink:
      s.linked = false;
      return policy.unlinkAnswer;
    case RequestKind::kParamWrite:
      // A word index past the module's size is ignored, but the write is still acknowledged.
      if (r.b < kModuleWords[r.a]) s.blocks[r.a][r.b] = static_cast<std::int16_t>(r.value);
      return policy.writeAnswer;
    case RequestKind::kSystemWrite:
      switch (r.b) {
        case 0x03:
        case 0x04:
          s.items[r.b] = r.value;
          break;
        case 0x05:
          // ParseRequest only gives this kind with exactly four data bytes.
          std::copy_n(r.data.begin(), 4, s.password.begin());
          break;
        case 0x01:
        case 0x21: {
          // Saving a mode: the index, its name, and the live settings stored under it.
          const bool hidden = r.b == 0x21;
          // The index byte is recorded even when out of range; the name and settings are stored
          // only for a valid mode.
          const int index = r.data[0];
          s.items[hidden ? 33 : 1] = static_cast<std::uint16_t>(index);
          if (index < kModeCount) {
            std::copy_n(r.data.begin() + 2, kNameBytes, s.names[hidden ? 1 : 0][index].begin());
            if (hidden) {
              for (int k = 0; k < kHiddenModules; ++k)
                s.storedHiddenSets[index][k] = s.blocks[kHiddenFirstModule + k];
            } else {
              s.storedSets[index] = s.blocks;
            }
          }
          break;
        }
        default:
          break;
      }
      return policy.writeAnswer;
    case RequestKind::kBlockWrite: {
      // ParseRequest guarantees at least two data bytes and a valid module here.
      const int module = r.data[0];
      const std::size_t start = r.data[1];
      Block& block = s.blocks[module];
      // Words past the end of the block (the zero padding of last pieces) are not stored.
      for (std::size_t k = 0; 2 + 2 * k + 1 < r.data.size() && start + k < block.size(); ++k)
        block[start + k] = static_cast<std::int16_t>(r.data[2 + 2 * k] | (r.data[3 + 2 * k] << 8));
      return policy.writeAnswer;
    }
    case RequestKind::kRecallMode:
      if (r.value < kModeCount) {
        // Replaces every live block with the stored set; an out-of-range mode changes nothing but
        // is acknowledged.
        s.blocks = s.storedSets[r.value];
        s.items[2] = r.value;
      }
      return policy.writeAnswer;
    case RequestKind::kRecallHiddenMode:
      if (r.value < kModeCount) {
        for (int k = 0; k < kHiddenModules; ++k)
          s.blocks[kHiddenFirstModule + k] = s.storedHiddenSets[r.value][k];
        s.items[34] = r.value;
      }
      return policy.writeAnswer;
    // Acknowledged without changing state.
    case RequestKind::kEqReset:
      return policy.writeAnswer;
    case RequestKind::kReadModule:
    case RequestKind::kReadStatus:
    case RequestKind::kReadName:
    case RequestKind::kReadHiddenName:
    case RequestKind::kReadItem:
      return AnswerRead(link, r);
  }
  return {};
}

// Answers are built with DataFrame, using the kind byte of the link the request came on.
Bytes BoxEngine::AnswerRead(Link link, const Request& r) {
  const BoxState& s = state_;
  const std::uint8_t kind = AnswerKind(link);
  switch (r.kind) {
    case RequestKind::kReadStatus:
      return DataFrame(kind, kStatusBlock, 0, s.status);
    case RequestKind::kReadName:
    case RequestKind::kReadHiddenName: {
      // An out-of-range mode index gets no answer.
      if (r.value >= kModeCount) return {};
      const bool hidden = r.kind == RequestKind::kReadHiddenName;
      return DataFrame(kind, kSystemAddr, hidden ? 0x20 : 0x00, s.names[hidden ? 1 : 0][r.value]);
    }
    case RequestKind::kReadItem: {
      // Item 5 reads the password, not the item map.
      if (r.b == 5) return DataFrame(kind, kSystemAddr, 5, s.password);
      auto it = s.items.find(r.b);
      if (it == s.items.end()) return {};
      // Item values go out as two bytes, low byte first.
      const std::uint8_t data[2] = {static_cast<std::uint8_t>(it->second & 0xFF),
                                    static_cast<std::uint8_t>(it->second >> 8)};
      return DataFrame(kind, kSystemAddr, r.b, data);
    }
    case RequestKind::kReadModule: {
      // Value 0x1903 reads module 3 starting at word 25.
      const int module = r.value & 0xFF;
      const int start = r.value >> 8;
      if (!ValidModule(module)) return {};
      const Block& block = s.blocks[module];
      if (link != Link::kHid) {
        // Serial and TCP answer only whole-module reads starting at word 0.
        if (start != 0) return {};
        return DataFrame(kind, static_cast<std::uint8_t>(module), 0, WordBytes(block));
      }
      // Over USB HID the request names a 25-word piece; the word offset comes back in the item byte.
      const auto offsets = PieceOffsets(module);
      // A start inside the block is accepted at any word; a start past its end only at a listed
      // piece offset, such as 75 for module 1.
      if (start >= static_cast<int>(block.size()) &&
          std::find(offsets.begin(), offsets.end(), start) == offsets.end())
        return {};
      Block piece;
      for (std::size_t k = start; k < block.size() && piece.size() < kPieceWords; ++k)
        piece.push_back(block[k]);
      if (piece.empty()) piece.push_back(0);  // a piece past the box's words still carries one word
      return DataFrame(kind, static_cast<std::uint8_t>(module), static_cast<std::uint8_t>(start),
                       WordBytes(piece));
    }
    default:
      return {};
  }
}

}  // namespace boxsim
