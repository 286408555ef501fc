// Writes node names with tags of every kind into a folder, as the tag-reader
// fuzzer's starting corpus: name, NUL, key or prefix, NUL, suffix.
#include <fstream>
#include <string>

using namespace std::string_literals;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string seeds[] = {
      "wingleft_surface_id:aileronl_wash:0.5_\0_id:\0_"s,
      "wingleft_surface_id:aileronl_wash:0.5_\0wash"s,
      "prop_drive_rpm:2700_Torque:-1.5E3_\0torque"s,
      "gear_wheel_steer:true_brake:enabled_\0brake"s,
      "Engine_power:.5e-2_power:7_\0power"s,
      "x_a:1e39_\0a"s,
      "_atstart:1_\0atstart"s,
  };
  int n = 0;
  for (const std::string& seed : seeds)
    std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(n++), std::ios::binary) << seed;
  return 0;
}
