#pragma once
// A duplex connection that carries one text message per line, for talking to a
// host process (a launcher or store client): over the process's standard
// streams, or a TCP connection to the loopback address.
//
// A reader thread collects whole lines; the main thread takes them with
// `poll` and writes with `send`. A line longer than the cap is dropped whole
// (up to its newline) and counted, so a peer cannot make the game buffer
// without bound; carriage returns before a newline are removed.
#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace wh {

class LineLink {
 public:
  static constexpr std::size_t kDefaultMaxLine = 64 * 1024;  ///< bytes, without the newline

  /// Reads lines from `readFd` and writes to `writeFd` (the same descriptor
  /// for a socket). With `owns` the descriptors are closed with the link.
  LineLink(int readFd, int writeFd, bool owns, std::size_t maxLine = kDefaultMaxLine);
  ~LineLink();
  LineLink(const LineLink&) = delete;
  LineLink& operator=(const LineLink&) = delete;

  /// Standard input and output.
  static std::unique_ptr<LineLink> stdio();
  /// A TCP connection to 127.0.0.1:`port`; null, with the reason in `error`,
  /// when it cannot be made.
  static std::unique_ptr<LineLink> connectLoopback(int port, std::string& error);

  /// Writes `line` and a newline (newlines inside `line` become spaces, so one
  /// call is one message). False once the peer has gone.
  bool send(std::string_view line);
  /// Moves the lines received so far into `out` (appended, oldest first).
  void poll(std::vector<std::string>& out);
  /// Lines dropped for their length since the last call.
  std::size_t takeOversized();
  /// The peer closed its side, or reading failed; lines already received can still be polled.
  bool closed() const { return closed_.load(); }

 private:
  void readLoop();

  int readFd_, writeFd_;
  bool owns_;
  std::size_t maxLine_;
  int wakePipe_[2] = {-1, -1};  ///< written on destruction so the reader stops waiting
  std::mutex mutex_;
  std::deque<std::string> lines_;
  std::size_t oversized_ = 0;
  std::atomic<bool> closed_{false};
  std::atomic<bool> writeFailed_{false};
  std::thread reader_;
};

}  // namespace wh
