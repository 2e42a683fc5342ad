// Answers waiting for their time, shared by the transports.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "tests/boxsim/boxengine.h"

namespace boxsim {

class Outbox {
 public:
  void Add(std::vector<Delivery> deliveries);
  void Add(Bytes bytes, std::uint64_t dueMicros);
  // Deliveries due at `nowMicros`, in due order; deliveries due at the same time keep their order.
  std::vector<Bytes> TakeDue(std::uint64_t nowMicros);
  std::optional<std::uint64_t> NextDue() const;
  bool empty() const { return queue_.empty(); }
  void clear() { queue_.clear(); }

 private:
  std::multimap<std::uint64_t, Bytes> queue_;
};

// Now, on the clock the program's timers run on (a virtual clock in window tests).
std::uint64_t NowMicros();

}  // namespace boxsim
