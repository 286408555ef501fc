// Push registration against the real local ad server: sent only after
// consent, every value encoded, the token never in the log.
#include "ads/AdsTestSupport.h"

#include <chrono>
#include <thread>

#include "ads/channel/NativeGCMListener.h"
#include "ads/placement/AdServerSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/services/WebRequests.h"

namespace wh::test {
namespace {

class PushTest : public AdsTest {
 protected:
  /// The registration requests the server saw, waiting up to two seconds for `n`.
  std::vector<std::string> registrations(std::size_t n) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::vector<std::string> seen;
    while ((seen = server().requests("/androidpush.php")).size() < n && std::chrono::steady_clock::now() < until) {
      WebRequests::pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return seen;
  }
};

TEST_F(PushTest, ARegistrationGoesToTheServerOnlyAfterConsentEncodedAndNeverLogged) {
  startServer();
  Node* n = engine().createNode("Push");
  auto* push = n->addComponent<NativeGCMListener>();
  push->bundleId = "com.example.wind hop&x";
  push->_debug = true;
  const std::string token = "tok en&deviceid=evil";
  LogCapture log;

  AdServerSettings::setConsent(false);
  push->OnDeviceRegistered(token);
  EXPECT_TRUE(registrations(1).empty());

  AdServerSettings::setConsent(true);
  push->OnDeviceRegistered(token);
  const auto sent = registrations(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find("savedevicecode=tok%20en%26deviceid%3Devil&bid=com.example.wind%20hop%26x&deviceid="),
            std::string::npos)
      << sent[0];
  for (const LogLine& l : log.lines()) EXPECT_EQ(l.text.find("tok en"), std::string::npos) << l.text;
  EXPECT_TRUE(log.contains("Push: device registered with the server"));
}

}  // namespace
}  // namespace wh::test
