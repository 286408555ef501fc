#pragma once
// The channel host's side of the line protocol for the tests: it listens on a
// free port of 127.0.0.1 and accepts the game's connection, a real TCP link.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/LineLink.h"

namespace wh::test {

/// The host's end: listens on a free loopback port, accepts the game's connection.
class LoopbackHost {
 public:
  LoopbackHost() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 1);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~LoopbackHost() { ::close(listener_); }

  /// The game's side of the link (connected), once the host accepted it.
  std::unique_ptr<LineLink> connectGame() {
    std::string error;
    auto game = LineLink::connectLoopback(port_, error);
    EXPECT_TRUE(game) << error;
    fd_ = ::accept(listener_, nullptr, nullptr);
    host_ = std::make_unique<LineLink>(fd_, fd_, true);
    return game;
  }

  /// The next `n` commands the game sent, waiting for them up to two seconds.
  std::vector<nlohmann::json> commands(std::size_t n, Engine& engine) {
    std::vector<nlohmann::json> out;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (received_.size() < n && std::chrono::steady_clock::now() < until) {
      std::vector<std::string> lines;
      host_->poll(lines);
      for (auto& l : lines) received_.push_back(nlohmann::json::parse(l));
      if (received_.size() < n) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    engine.frame(0.0f);
    const std::size_t take = std::min(n, received_.size());
    out.assign(received_.begin(), received_.begin() + static_cast<long>(take));
    received_.erase(received_.begin(), received_.begin() + static_cast<long>(take));
    return out;
  }
  /// Whatever the game sent in the last 50 ms.
  std::vector<nlohmann::json> drain() {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<std::string> lines;
    host_->poll(lines);
    std::vector<nlohmann::json> out(received_.begin(), received_.end());
    received_.clear();
    for (auto& l : lines) out.push_back(nlohmann::json::parse(l));
    return out;
  }
  void send(const std::string& line) { ASSERT_TRUE(host_->send(line)); }
  void sendRaw(const std::string& bytes) {
    // The raw bytes, newlines included, as a misbehaving host would write them.
    ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void close() { host_.reset(); }

 private:
  int listener_ = -1;
  int port_ = 0;
  int fd_ = -1;
  std::unique_ptr<LineLink> host_;
  std::vector<nlohmann::json> received_;
};

}  // namespace wh::test
