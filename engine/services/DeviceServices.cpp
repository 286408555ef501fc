#include "engine/services/DeviceServices.h"

#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"

#include <random>

namespace wh {

namespace {
std::function<void(const std::string&)>& opener() {
  static std::function<void(const std::string&)> f;
  return f;
}
std::function<bool(const std::string&)>& installedQuery() {
  static std::function<bool(const std::string&)> f;
  return f;
}
}  // namespace

void LinkOpener::open(const std::string& url) {
  if (opener()) return opener()(url);
  Log::info("opening " + url);
}

void LinkOpener::setHandler(std::function<void(const std::string&)> handler) { opener() = std::move(handler); }

bool InstalledApps::isInstalled(const std::string& packageId) {
  return installedQuery() ? installedQuery()(packageId) : false;
}

void InstalledApps::setQuery(std::function<bool(const std::string&)> query) { installedQuery() = std::move(query); }

std::string DeviceId::get() {
  KeyValueStore& store = KeyValueStore::shared();
  std::string id = store.getString(kKey);
  if (id.size() == 32) return id;
  std::random_device rd;
  static constexpr char kHex[] = "0123456789abcdef";
  id.clear();
  for (int i = 0; i < 32; ++i) id.push_back(kHex[rd() & 15]);
  store.setString(kKey, id);
  store.flush();
  return id;
}

}  // namespace wh
