#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/ui/PictureLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace wh;

TEST(PictureLoader, DecodesFilesAndDownloadedBytesToRgba) {
  std::string err;
  PictureRef a = PictureLoader::fromFile(ContentPaths::resolve("ui/star.png"), &err);
  ASSERT_TRUE(a) << err;
  EXPECT_EQ(a->width, 128);
  EXPECT_EQ(a->height, 128);
  EXPECT_EQ(a->pixels.size(), 128u * 128u * 4u);
  std::ifstream in(ContentPaths::resolve("ui/knob.png"), std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  PictureRef b = PictureLoader::fromBytes(bytes, "http://ads.example/banner.png", &err);
  ASSERT_TRUE(b) << err;
  EXPECT_EQ(b->width, 64);
  EXPECT_NE(a->id, b->id);
  // The knob's centre is opaque, its corner transparent.
  EXPECT_EQ(b->pixels[(32 * 64 + 32) * 4 + 3], 255);
  EXPECT_EQ(b->pixels[3], 0);
}

TEST(PictureLoader, BadInputFailsWithTheSourceNamed) {
  std::string err;
  const std::vector<std::uint8_t> junk = {'<', 'h', 't', 'm', 'l', '>', 0, 1, 2, 3};
  EXPECT_FALSE(PictureLoader::fromBytes(junk, "http://ads.example/broken.png", &err));
  EXPECT_NE(err.find("http://ads.example/broken.png"), std::string::npos) << err;
  EXPECT_FALSE(PictureLoader::fromBytes(nullptr, 0, "empty answer", &err));
  EXPECT_NE(err.find("empty answer"), std::string::npos);
  EXPECT_FALSE(PictureLoader::fromFile("/no/such/picture.png", &err));
  EXPECT_NE(err.find("/no/such/picture.png"), std::string::npos);
  EXPECT_FALSE(PictureLoader::fromPixels(2, 2, std::vector<std::uint8_t>(3), "short"));

  Log::setEchoToStderr(false);
  LogCapture logs;
  EXPECT_FALSE(PictureLoader::content("ui/missing.png"));
  EXPECT_FALSE(PictureLoader::content("ui/missing.png"));
  Log::setEchoToStderr(true);
  EXPECT_EQ(logs.texts(LogLevel::Error).size(), 1u);  // one line per path, not one per draw
  EXPECT_TRUE(logs.contains("ui/missing.png"));
}
