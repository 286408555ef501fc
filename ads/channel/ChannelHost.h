#pragma once
// The bridge to the distribution channel's host: a launcher or store client
// that supplies the channel's ads, privacy dialog, quit dialog and account
// log-out, and taps on local notifications. The game sends named commands
// (ClientIde) and the host answers, one JSON object per line over a LineLink
// (docs/channel-protocol.md).
//
// With no host the game runs as the "Pc" platform: every command is a logged
// no-op and no answer ever comes. Host messages are outside input: a line that
// is not a JSON object, is too long, or is of an unknown kind is refused with a
// log line and changes nothing.
#include "ads/channel/ChannelObj.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wh {

class LineLink;

class ChannelHost final : public EngineSystem {
 public:
  using Answer = std::function<void(bool ok, const std::string& info)>;
  using Notification = std::map<std::string, std::string>;

  explicit ChannelHost(Engine&);
  ~ChannelHost() override;

  /// The link the next ChannelHost takes (the command line's --channel-host);
  /// null for none.
  static void configure(std::unique_ptr<LineLink> link);

  /// A host was named for this run (it may have gone since).
  bool connected() const { return link_ != nullptr; }
  /// A host is there to answer: named, and still connected.
  bool live() const;
  const ChannelObj& settings() const { return settings_; }

  /// Sends `command` with its parameter and test flag. `answer` runs on the
  /// main thread when the host answers with callMsg (true) or callFail (false).
  void call(std::string_view command, std::string_view param = {}, bool test = false, Answer answer = {});

  /// The host's answers, by the names it sends them under.
  void callMsg(std::uint64_t id, const std::string& info);
  void callFail(std::uint64_t id, const std::string& info);
  void callChannel(std::string_view json);

  Event<const ChannelObj&> OnChannel;            ///< the channel's settings arrived
  Event<const Notification&> OnNotification;     ///< a notification was tapped

  void afterFrame() override;

 private:
  void handle(const std::string& line);
  void refuse(std::string_view key, const std::string& why);

  std::unique_ptr<LineLink> link_;
  ChannelObj settings_;
  std::unordered_map<std::uint64_t, Answer> pending_;
  std::uint64_t nextId_ = 0;
  std::vector<std::string> inbox_;
  bool reportedClosed_ = false;
  RepeatLimiter refusals_;
};

}  // namespace wh
