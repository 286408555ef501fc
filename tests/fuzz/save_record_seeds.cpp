// Writes a few valid save record tables into a folder, as the fuzzer's
// starting corpus, whole and without their checksum.
#include <fstream>
#include <string>

#include "game/save/SaveRecordCodec.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  using namespace wh;
  std::vector<DataTable> tables(3);
  tables[1]["gold"] = {DataType::Int, 133'500'000'000'000'000, SaveRecordCodec::intValue(1234)};
  tables[2] = tables[1];
  tables[2]["plane_unlocked2"] = {DataType::Int, 1, SaveRecordCodec::intValue(1)};
  tables[2]["mission50star2"] = {DataType::Int, 2, SaveRecordCodec::intValue(1)};
  tables[2]["name"] = {DataType::String, 3, SaveRecordCodec::stringValue("pilot")};
  tables[2]["blob"] = {DataType::Object, 4, {1, 2, 3}};
  tables[2]["volume"] = {DataType::Float, 5, SaveRecordCodec::floatValue(0.5f)};
  for (std::size_t i = 0; i < tables.size(); ++i) {
    auto bytes = SaveRecordCodec::encode(tables[i]);
    const std::string name = std::string(argv[1]) + "/seed" + std::to_string(i);
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Without its checksum: the target appends one and reaches the record checks.
    std::ofstream(name + "-body", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() - 4));
  }
  return 0;
}
