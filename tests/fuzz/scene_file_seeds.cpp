// Copies the small scene and aircraft files of the content and of the tests
// into a folder, as the scene-file fuzzer's starting corpus.
#include <filesystem>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  namespace fs = std::filesystem;
  constexpr std::uintmax_t kLargest = 64 * 1024;  // the fuzzer's longest input
  std::stringstream dirs(WINDHOP_SEED_DIRS);
  int n = 0;
  for (std::string dir; std::getline(dirs, dir, '|');)
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file() && e.path().extension() == ".json" && e.file_size() <= kLargest)
        fs::copy_file(e.path(), fs::path(argv[1]) / ("seed" + std::to_string(n++) + ".json"),
                      fs::copy_options::overwrite_existing);
  return n > 0 ? 0 : 1;
}
