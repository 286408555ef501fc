#pragma once
// The ads tests' world: the real local ad server (windhop-adserver, started
// on a free port of 127.0.0.1 for each test, answering from a folder the
// test writes), a game run with its stores in a temporary folder, a clock the
// test sets, and the device's answers (links opened, apps installed) recorded.
#include "game/flow/flow_rig.h"

#include "ads/placement/AdServerSettings.h"
#include "ads/placement/AdsHandler.h"
#include "ads/promo/pm_interstitial.h"
#include "ads/video/ChannelAds.h"
#include "ads/video/RewardedVideoButton.h"
#include "ads/video/VideoPopup.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/WebRequests.h"

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cstdint>
#include <set>

extern char** environ;

namespace wh::test {

/// windhop-adserver as a child process; stopped when this goes.
class AdServerProcess {
 public:
  explicit AdServerProcess(const std::filesystem::path& root) : record_(root / "requests.log") {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string rootArg = root.string(), recordArg = record_.string();
    const char* argv[] = {WINDHOP_ADSERVER, "--root", rootArg.c_str(), "--port", "0", "--record", recordArg.c_str(),
                          nullptr};
    if (posix_spawn(&pid_, WINDHOP_ADSERVER, &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    // The first line says where it listens: "listening on http://127.0.0.1:PORT".
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    char c = 0;
    while (pid_ > 0 && poll(&p, 1, 10000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    close(out[0]);
    if (const auto at = line.find("http://"); at != std::string::npos) url_ = line.substr(at);
  }
  ~AdServerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  AdServerProcess(const AdServerProcess&) = delete;
  AdServerProcess& operator=(const AdServerProcess&) = delete;

  const std::string& url() const { return url_; }
  /// Every request so far, "GET /script.php?query" as it arrived (still encoded).
  std::vector<std::string> requests() const {
    std::vector<std::string> lines;
    std::ifstream in(record_);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  /// Those whose target contains `fragment`.
  std::vector<std::string> requests(const std::string& fragment) const {
    std::vector<std::string> out;
    for (auto& l : requests())
      if (l.find(fragment) != std::string::npos) out.push_back(l);
    return out;
  }

 private:
  std::filesystem::path record_;
  pid_t pid_ = -1;
  std::string url_;
};

/// A port on 127.0.0.1 that accepts connections and never answers.
class SilentServer {
 public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), len) == 0 && listen(fd_, 16) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      url_ = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
  }
  ~SilentServer() { close(fd_); }
  const std::string& url() const { return url_; }

 private:
  int fd_ = -1;
  std::string url_;
};

class AdsTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    serverRoot_ = root_ / "adserver";
    std::filesystem::create_directories(serverRoot_);
    setClock(FileTime::fromUnixSeconds(1'800'000'000));  // 2027-01-15 08:00 UTC
    resetRun();
    LinkOpener::setHandler([this](const std::string& url) { opened.push_back(url); });
    InstalledApps::setQuery([this](const std::string& id) { return installed.count(id) > 0; });
  }
  void TearDown() override {
    WebRequests::cancelAll();
    server_.reset();
    LinkOpener::setHandler({});
    InstalledApps::setQuery({});
    ChannelAds::setPlayer({});
    AdServerSettings::setForRun({});
    resetRun();
    FlowTest::TearDown();
  }

  /// The run's class-wide ad state back to a launch's.
  static void resetRun() {
    pm_interstitial::GBundleId.clear();
    pm_interstitial::showadcompany = 0;
    pm_interstitial::addcomarray.clear();
    pm_interstitial::adcounter = 0;
    pm_interstitial::houseadslink.clear();
    pm_interstitial::houseadslinkbanner.clear();
    AdsHandler::Priority_Ad = 1;
    RewardedVideoButton::CLAIMED = 0;
    VideoPopup::_once = false;
  }

  /// Writes one answer or picture file of the server's folder.
  void serve(const std::string& name, const std::string& content) {
    std::ofstream(serverRoot_ / name, std::ios::binary) << content;
  }
  /// Starts the real server on a free port and makes it the game's ad server;
  /// with `agreed` the player has agreed to the privacy policy, which every
  /// request to it waits for.
  AdServerProcess& startServer(bool agreed = true) {
    server_ = std::make_unique<AdServerProcess>(serverRoot_);
    EXPECT_FALSE(server_->url().empty()) << "windhop-adserver did not say where it listens";
    AdServerSettings::setForRun(server_->url());
    AdServerSettings::setConsent(agreed);
    return *server_;
  }
  AdServerProcess& server() { return *server_; }

  void setClock(std::int64_t fileTime) {
    clockNow_ = fileTime;
    FileTime::setSource([this] { return clockNow_; });
  }
  void advanceClock(std::int64_t seconds) { clockNow_ += seconds * FileTime::kTicksPerSecond; }

  /// An offer answer; `extra` goes inside "banner".
  static std::string offer(const std::string& packed, const std::string& image, const std::string& link,
                           const std::string& extra = "") {
    return "<?xml version=\"1.0\"?><root><banner><packed>" + packed + "</packed><image>" + image +
           "</image><spotid>spot 7&amp;x</spotid><adid>ad/42</adid><link>" + link + "</link>" + extra +
           "</banner></root>";
  }
  /// A small real PNG (2 × 2, red) for the server to hand out.
  static std::string smallPng();
  /// A PNG header that claims `w` × `h` pixels (nothing after it).
  static std::string pngClaiming(std::uint32_t w, std::uint32_t h);

  std::vector<std::string> opened;
  std::set<std::string> installed;

 private:
  std::filesystem::path serverRoot_;
  std::unique_ptr<AdServerProcess> server_;
  std::int64_t clockNow_ = 0;
};

}  // namespace wh::test
