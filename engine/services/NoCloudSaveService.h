#pragma once
// "No service": requests are dropped and never answered, so the game runs on
// the device copy alone. Holds nothing, however many requests it gets.
#include "engine/services/CloudSaveService.h"

namespace wh {

class NoCloudSaveService final : public CloudSaveService {
 public:
  void fetchSavedGames(FetchAnswer) override {}
  void loadSavedGame(const std::string&, LoadAnswer) override {}
  void saveGame(const std::string&, std::vector<std::uint8_t>, SaveAnswer) override {}
  void mergeGame(const std::string&, Merge, SaveAnswer) override {}
};

}  // namespace wh
