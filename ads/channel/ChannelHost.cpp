/*
 * Carries commands to the channel's host and its replies back, as lines of JSON. call() numbers
 * each command and keeps its callback in pending_; afterFrame() polls the link and handle() sorts
 * each line to the pending callback, the settings or the notification event. reportedClosed_ is
 * shared by the sending and polling paths, so the loss of the host is logged once.
 */
#include "ads/channel/ChannelHost.h"

#include "ads/channel/ClientIde.h"
#include "engine/core/FieldCodec.h"
#include "engine/services/LineLink.h"

#include <nlohmann/json.hpp>

namespace wh {

namespace {
// Holds the link between configure() and the next constructor, which moves it out. A later
// ChannelHost therefore has no link unless configure() is called again.
std::unique_ptr<LineLink>& configured() {
  static std::unique_ptr<LineLink> link;
  return link;
}
}  // namespace

void ChannelHost::configure(std::unique_ptr<LineLink> link) { configured() = std::move(link); }

ChannelHost::ChannelHost(Engine&) : link_(std::move(configured())) {
  if (!link_) {
    Log::info("Channel: no host; running as the Pc platform");
    return;
  }
  // The handshake: the game is ready, and asks for the channel's settings.
  call(ClientIde::Ready);
  // No callback is passed, because the settings come back as a "callChannel" line that carries no
  // call id.
  call(ClientIde::ChannelInfo);
}

ChannelHost::~ChannelHost() = default;

// The flag also covers a send that failed before the link itself reports that it is closed.
bool ChannelHost::live() const { return link_ && !link_->closed() && !reportedClosed_; }

void ChannelHost::call(std::string_view command, std::string_view param, bool test, Answer answer) {
  if (!link_) {
    Log::info("Channel: no host; " + std::string(command) + " not sent");
    return;
  }
  // Ids start at 1 and are not reused: the constructor's Ready takes 1 and ChannelInfo takes 2. An
  // empty param and a false test flag are left out of the message.
  const std::uint64_t id = ++nextId_;
  nlohmann::json m = {{"call", command}, {"id", id}};
  if (!param.empty()) m["param"] = param;
  if (test) m["test"] = true;
  // Stored before the send, and only when there is a callback, so replies to other commands find
  // no entry and are ignored.
  if (answer) pending_.emplace(id, std::move(answer));
  if (!link_->send(m.dump()) && !reportedClosed_) {
    reportedClosed_ = true;
    Log::warning("Channel: the host has gone; channel commands are dropped from now on");
  }
}

void ChannelHost::callMsg(std::uint64_t id, const std::string& info) {
  Log::info("接收成功");
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  // Moved out and erased before it runs, so the callback can issue new calls that change pending_,
  // and a repeated reply with the same id finds nothing.
  Answer a = std::move(it->second);
  pending_.erase(it);
  // A success with empty info uses up the entry without running the callback; callFail runs it
  // either way.
  if (!info.empty()) a(true, info);
}

void ChannelHost::callFail(std::uint64_t id, const std::string& info) {
  Log::info("err：" + clipForMessage(info));
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  Answer a = std::move(it->second);
  pending_.erase(it);
  a(false, info);
}

void ChannelHost::callChannel(std::string_view json) {
  // Reading into a copy keeps the settings intact and the listeners quiet when the text is
  // refused. Since the copy starts from the current settings, a message with only "mail" changes
  // only the address.
  ChannelObj next = settings_;
  if (!next.read(json)) return;
  settings_ = next;
  OnChannel(settings_);
}

void ChannelHost::refuse(std::string_view key, const std::string& why) {
  refusals_.write(LogLevel::Warning, key, "Channel: refused a host message: " + why);
}

void ChannelHost::handle(const std::string& line) {
  // With exceptions turned off, malformed text yields a discarded value that the next line tests
  // for.
  const nlohmann::json m = nlohmann::json::parse(line, nullptr, false);
  if (m.is_discarded() || !m.is_object()) return refuse("not an object", "not a JSON object: " + clipForMessage(line));
  auto kind = m.find("answer");
  if (kind == m.end() || !kind->is_string()) return refuse("no kind", "no \"answer\" naming its kind");
  const std::string k = kind->get<std::string>();
  auto text = [&](const char* key) {
    auto it = m.find(key);
    return it != m.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  if (k == "callMsg" || k == "callFail") {
    auto id = m.find("id");
    // Negative, fractional and quoted ids are refused here, before the conversion to an unsigned
    // 64-bit value.
    if (id == m.end() || !id->is_number_unsigned()) return refuse("no id", k + " without the \"id\" of the call it answers");
    if (k == "callMsg")
      callMsg(id->get<std::uint64_t>(), text("info"));
    else
      callFail(id->get<std::uint64_t>(), text("info"));
  } else if (k == "callChannel") {
    auto s = m.find("settings");
    // Missing settings become empty text, which read() accepts, so OnChannel still fires with the
    // settings unchanged.
    callChannel(s == m.end() ? std::string() : s->dump());
  } else if (k == "notification") {
    auto data = m.find("data");
    if (data == m.end() || !data->is_object()) return refuse("bad notification", "a notification without a \"data\" object");
    // Collected in full before the event fires, so a single field that is not text drops the whole
    // notification.
    Notification n;
    for (auto& [key, value] : data->items()) {
      if (!value.is_string()) return refuse("bad notification", "notification field \"" + clipForMessage(key) + "\" is not text");
      n.emplace(key, value.get<std::string>());
    }
    OnNotification(n);
  } else {
    refuse("unknown kind", "unknown kind \"" + clipForMessage(k) + "\"");
  }
}

void ChannelHost::afterFrame() {
  if (!link_) return;
  inbox_.clear();
  link_->poll(inbox_);
  if (std::size_t n = link_->takeOversized())
    refuse("oversized", std::to_string(n) + " line(s) longer than " + std::to_string(LineLink::kDefaultMaxLine) + " bytes");
  // Lines already received are handled before the closure is reported. A callback run here may
  // itself hit a failed send and set the flag, which is why it is tested again below.
  for (const std::string& line : inbox_) handle(line);
  if (link_->closed() && !reportedClosed_) {
    reportedClosed_ = true;
    Log::warning("Channel: the host closed the connection; channel commands are dropped from now on");
  }
}

}  // namespace wh
