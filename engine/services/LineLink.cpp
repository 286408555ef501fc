#include "engine/services/LineLink.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace wh {

LineLink::LineLink(int readFd, int writeFd, bool owns, std::size_t maxLine)
    : readFd_(readFd), writeFd_(writeFd), owns_(owns), maxLine_(maxLine) {
  if (::pipe(wakePipe_) != 0) wakePipe_[0] = wakePipe_[1] = -1;
  reader_ = std::thread([this] { readLoop(); });
}

LineLink::~LineLink() {
  if (wakePipe_[1] >= 0) {
    const char stop = 1;
    [[maybe_unused]] auto n = ::write(wakePipe_[1], &stop, 1);
  }
  if (reader_.joinable()) reader_.join();
  for (int fd : wakePipe_)
    if (fd >= 0) ::close(fd);
  if (owns_) {
    ::close(readFd_);
    if (writeFd_ != readFd_) ::close(writeFd_);
  }
}

std::unique_ptr<LineLink> LineLink::stdio() { return std::make_unique<LineLink>(0, 1, false); }

std::unique_ptr<LineLink> LineLink::connectLoopback(int port, std::string& error) {
  if (port <= 0 || port > 65535) {
    error = "port " + std::to_string(port) + " is not 1 to 65535";
    return nullptr;
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    error = "127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<LineLink>(fd, fd, true);
}

bool LineLink::send(std::string_view line) {
  if (writeFailed_.load()) return false;
  std::string out(line);
  for (char& c : out)
    if (c == '\n' || c == '\r') c = ' ';
  out += '\n';
  std::size_t done = 0;
  while (done < out.size()) {
    // MSG_NOSIGNAL keeps a gone peer from killing the game with SIGPIPE; on a
    // pipe (standard output) send fails with ENOTSOCK and write is used.
    ssize_t n = ::send(writeFd_, out.data() + done, out.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == ENOTSOCK) n = ::write(writeFd_, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      writeFailed_ = true;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void LineLink::poll(std::vector<std::string>& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  while (!lines_.empty()) {
    out.push_back(std::move(lines_.front()));
    lines_.pop_front();
  }
}

std::size_t LineLink::takeOversized() {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::size_t n = oversized_;
  oversized_ = 0;
  return n;
}

void LineLink::readLoop() {
  std::string line;
  bool dropping = false;  // inside a line past the cap: skip to its newline
  char buf[4096];
  for (;;) {
    pollfd fds[2] = {{readFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    const int ready = ::poll(fds, wakePipe_[0] >= 0 ? 2 : 1, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (wakePipe_[0] >= 0 && (fds[1].revents & POLLIN)) return;  // the link is going away
    if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    const ssize_t n = ::read(readFd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      const char c = buf[i];
      if (c == '\n') {
        if (!dropping) {
          if (!line.empty() && line.back() == '\r') line.pop_back();
          std::lock_guard<std::mutex> lock(mutex_);
          lines_.push_back(std::move(line));
        }
        line.clear();
        dropping = false;
      } else if (!dropping) {
        if (line.size() >= maxLine_) {
          dropping = true;
          line.clear();
          std::lock_guard<std::mutex> lock(mutex_);
          ++oversized_;
        } else {
          line += c;
        }
      }
    }
  }
  closed_ = true;
}

}  // namespace wh
