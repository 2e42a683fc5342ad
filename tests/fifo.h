// A FIFO (named pipe) that nobody writes to, as a user may leave one where the program expects
// files. Opening it for reading waits until a writer comes, so the program must never wait for it;
// a test whose program still did would hang, so a writer comes once (opens and closes at once)
// when a reader opened it, and the reader then sees an empty stream instead of waiting for ever.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

namespace zorbel::test {

class FifoWithoutWriter {
 public:
  explicit FifoWithoutWriter(const std::filesystem::path& path) : m_path(path) {
    m_ok = ::mkfifo(path.c_str(), 0644) == 0;
    if (m_ok)
      m_writer = std::thread([this] {
        const int fd = ::open(m_path.c_str(), O_WRONLY);  // returns once a reader opened
        if (fd >= 0) ::close(fd);
      });
  }
  ~FifoWithoutWriter() {
    if (!m_ok) return;
    // The writer may still wait for its first reader.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
    m_writer.join();
    if (fd >= 0) ::close(fd);
    ::unlink(m_path.c_str());
  }
  FifoWithoutWriter(const FifoWithoutWriter&) = delete;
  FifoWithoutWriter& operator=(const FifoWithoutWriter&) = delete;
  bool ok() const { return m_ok; }

 private:
  std::filesystem::path m_path;
  bool m_ok = false;
  std::thread m_writer;
};

}  // namespace zorbel::test
