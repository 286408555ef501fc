#include "engine/services/WebRequests.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace wh {

namespace {

struct Transfer {
  std::string url;
  WebLimits limits;
  WebRequests::Answer answer;
  WebAnswer result;
  bool overCap = false;
  CURL* handle = nullptr;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->result.body.size() + n > t->limits.maxBytes) {
    t->overCap = true;
    return 0;  // curl ends the transfer with a write error
  }
  t->result.body.insert(t->result.body.end(), data, data + n);
  return n;
}

// One worker thread drives every transfer through one curl multi handle; the
// main thread only queues requests and collects finished answers.
class Worker {
 public:
  Worker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { run(); });
  }
  ~Worker() {
    stop_ = true;
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
  }

  void add(std::unique_ptr<Transfer> t) {
    {
      std::lock_guard lock(mutex_);
      queued_.push_back(std::move(t));
      ++pending_;
    }
    curl_multi_wakeup(multi_);
  }

  std::vector<std::unique_ptr<Transfer>> takeFinished() {
    std::lock_guard lock(mutex_);
    std::vector<std::unique_ptr<Transfer>> out;
    out.swap(finished_);
    pending_ -= out.size();
    return out;
  }

  std::size_t pending() {
    std::lock_guard lock(mutex_);
    return pending_;
  }

  void cancelAll() {
    cancel_ = true;
    curl_multi_wakeup(multi_);
    std::unique_lock lock(mutex_);
    cancelled_.wait(lock, [this] { return !cancel_; });
    finished_.clear();
    pending_ = 0;
  }

 private:
  void run() {
    std::vector<std::unique_ptr<Transfer>> running;
    while (!stop_) {
      {
        std::lock_guard lock(mutex_);
        while (!queued_.empty()) {
          running.push_back(std::move(queued_.front()));
          queued_.pop_front();
          begin(*running.back());
        }
      }
      if (cancel_) {
        for (auto& t : running) end(*t);
        running.clear();
        std::lock_guard lock(mutex_);
        queued_.clear();
        cancel_ = false;
        cancelled_.notify_all();
        continue;
      }
      int still = 0;
      curl_multi_perform(multi_, &still);
      while (CURLMsg* msg = curl_multi_info_read(multi_, &still)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(running.begin(), running.end(),
                               [&](const auto& t) { return t->handle == msg->easy_handle; });
        if (it == running.end()) continue;
        complete(**it, msg->data.result);
        end(**it);
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(*it));
        running.erase(it);
      }
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    for (auto& t : running) end(*t);
  }

  void begin(Transfer& t) {
    t.handle = curl_easy_init();
    curl_easy_setopt(t.handle, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(t.handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(t.handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.handle, CURLOPT_TIMEOUT_MS, t.limits.timeoutMs);
    curl_easy_setopt(t.handle, CURLOPT_CONNECTTIMEOUT_MS, t.limits.timeoutMs);
    curl_easy_setopt(t.handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limits.maxBytes));
    curl_easy_setopt(t.handle, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(t.handle, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.handle, CURLOPT_USERAGENT, "windhop");
    curl_multi_add_handle(multi_, t.handle);
  }

  void end(Transfer& t) {
    curl_multi_remove_handle(multi_, t.handle);
    curl_easy_cleanup(t.handle);
    t.handle = nullptr;
  }

  static void complete(Transfer& t, CURLcode code) {
    curl_easy_getinfo(t.handle, CURLINFO_RESPONSE_CODE, &t.result.status);
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
      t.result.error = fmt::format("{}: the answer is larger than {} bytes", t.url, t.limits.maxBytes);
      t.result.body.clear();
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      t.result.error = fmt::format("{}: no answer within {} ms", t.url, t.limits.timeoutMs);
    } else if (code != CURLE_OK) {
      t.result.error = fmt::format("{}: {}", t.url, curl_easy_strerror(code));
    } else if (t.result.status < 200 || t.result.status >= 300) {
      t.result.error = fmt::format("{}: HTTP status {}", t.url, t.result.status);
    } else {
      t.result.succeeded = true;
    }
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> cancel_{false};
  std::mutex mutex_;
  std::condition_variable cancelled_;
  std::deque<std::unique_ptr<Transfer>> queued_;
  std::vector<std::unique_ptr<Transfer>> finished_;
  std::size_t pending_ = 0;
};

Worker& worker() {
  static Worker w;
  return w;
}

}  // namespace

void WebRequests::get(std::string url, Answer answer, WebLimits limits) {
  auto t = std::make_unique<Transfer>();
  t->url = std::move(url);
  t->limits = limits;
  t->answer = std::move(answer);
  worker().add(std::move(t));
}

void WebRequests::pump() {
  for (auto& t : worker().takeFinished())
    if (t->answer) t->answer(t->result);
}

std::size_t WebRequests::pending() { return worker().pending(); }

void WebRequests::cancelAll() { worker().cancelAll(); }

std::string WebRequests::escape(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

bool parseUrl(std::string_view url, UrlParts& out) {
  out = {};
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  for (char c : url.substr(0, colon))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  for (char c : url.substr(0, colon)) out.scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return true;
  rest.remove_prefix(2);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  if (!rest.empty() && rest.front() == '[') {
    const auto close = rest.find(']');
    if (close == std::string_view::npos) return false;
    rest = rest.substr(1, close - 1);
  } else {
    rest = rest.substr(0, rest.find(':'));
  }
  for (char c : rest) out.host.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return true;
}

bool isLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "::1") return true;
  if (host.substr(0, 4) != "127.") return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') ++dots;
    else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return dots == 3;
}

}  // namespace wh
