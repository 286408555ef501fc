#pragma once
// The cloud saved-game space of the player: three requests whose answers
// arrive later, on the main thread, from `pump()` (CloudSavePump calls it
// after every engine frame). Answers are never delivered from inside the
// request call.
//
// The run's service is chosen by `configure`: a folder (a directory that a
// sync tool or a network share carries between machines) or none, in which
// case requests are never answered. Default: none.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wh {

struct CloudFetchResult {
  /// False when the service could not be asked; then `games` says nothing.
  bool succeeded = false;
  std::string error;
  std::vector<std::string> games;  ///< names of the saved games
};

struct CloudLoadResult {
  bool succeeded = false;
  std::string error;
  std::string name;
  std::vector<std::uint8_t> data;
};

struct CloudSaveResult {
  bool succeeded = false;
  std::string error;
};

class CloudSaveService {
 public:
  using FetchAnswer = std::function<void(const CloudFetchResult&)>;
  using LoadAnswer = std::function<void(const CloudLoadResult&)>;
  using SaveAnswer = std::function<void(const CloudSaveResult&)>;

  virtual ~CloudSaveService() = default;
  /// Lists the saved games.
  virtual void fetchSavedGames(FetchAnswer answer) = 0;
  /// Loads one listed saved game's data.
  virtual void loadSavedGame(const std::string& name, LoadAnswer answer) = 0;
  /// Stores `data` under `name`, replacing what was there.
  virtual void saveGame(const std::string& name, std::vector<std::uint8_t> data, SaveAnswer answer) = 0;
  /// Gives the bytes to store from those the service holds now (null: none).
  /// Sets `unreadable` to the reason when the present bytes cannot be merged
  /// with; the service then keeps them aside rather than overwrite them.
  using Merge =
      std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>* present, std::string& unreadable)>;
  /// Stores under `name` what `merge` makes of the data held there at this
  /// moment, with no other upload between that read and the write: an upload
  /// from another device is merged with, never replaced.
  virtual void mergeGame(const std::string& name, Merge merge, SaveAnswer answer) = 0;
  /// Delivers the answers that are ready. Answers to requests made by an
  /// answer wait for the next pump.
  void pump();
  /// Answers waiting for the next pump.
  std::size_t pendingAnswers() const { return ready_.size(); }

  /// The run's service ("no service" until configured).
  static CloudSaveService& current();
  static void setCurrent(std::unique_ptr<CloudSaveService> service);
  /// Folder-backed service in `folder`, or no service when `folder` is empty.
  static void configure(const std::filesystem::path& folder);

 protected:
  void deliverLater(std::function<void()> answer) { ready_.push_back(std::move(answer)); }

 private:
  std::vector<std::function<void()>> ready_;
};

}  // namespace wh
