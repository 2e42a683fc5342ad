/*
 * Keeps answers in a multimap keyed by due time, so the earliest is always first and answers with
 * equal times keep the order they were added in.
 */
#include "tests/boxsim/outbox.h"

#include "platform/core/clock.h"

namespace boxsim {

void Outbox::Add(std::vector<Delivery> deliveries) {
  for (Delivery& d : deliveries) Add(std::move(d.bytes), d.dueMicros);
}

void Outbox::Add(Bytes bytes, std::uint64_t dueMicros) { queue_.emplace(dueMicros, std::move(bytes)); }

std::vector<Bytes> Outbox::TakeDue(std::uint64_t nowMicros) {
  std::vector<Bytes> due;
  // upper_bound includes answers due exactly now: with entries at 100, 200 and 200, TakeDue(200)
  // takes all three and TakeDue(150) takes one.
  auto end = queue_.upper_bound(nowMicros);
  for (auto it = queue_.begin(); it != end; ++it) due.push_back(std::move(it->second));
  queue_.erase(queue_.begin(), end);
  return due;
}

std::optional<std::uint64_t> Outbox::NextDue() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.begin()->first;
}

std::uint64_t NowMicros() { return zorbel::Clock().NowMicros(); }

}  // namespace boxsim
