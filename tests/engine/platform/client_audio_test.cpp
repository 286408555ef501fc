// Sound: clip decoding and the OpenAL backend following AudioSource state,
// with a real (null-output) OpenAL device and with the silent backend.
#if WINDHOP_HAS_CLIENT
#include "engine/audio/AudioSource.h"
#include "engine/platform/openal/AudioClipData.h"
#include "engine/platform/openal/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace wh;

namespace {

std::vector<std::uint8_t> wav(int format, int channels, int rate, int bits, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> b;
  auto put = [&](const void* p, std::size_t n) {
    auto* c = static_cast<const std::uint8_t*>(p);
    b.insert(b.end(), c, c + n);
  };
  auto u32 = [&](std::uint32_t v) { put(&v, 4); };
  auto u16 = [&](std::uint16_t v) { put(&v, 2); };
  put("RIFF", 4);
  u32(static_cast<std::uint32_t>(36 + data.size()));
  put("WAVE", 4);
  put("fmt ", 4);
  u32(16);
  u16(static_cast<std::uint16_t>(format));
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
  u16(static_cast<std::uint16_t>(channels * bits / 8));
  u16(static_cast<std::uint16_t>(bits));
  put("data", 4);
  u32(static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

TEST(AudioClip, DecodesTheWavSampleFormats) {
  struct Case {
    const char* what;
    int format, channels, bits;
    std::vector<std::uint8_t> data;
    std::vector<std::int16_t> expect;
  };
  float half = 0.5f, minusOne = -1.0f;
  std::vector<std::uint8_t> floats(8);
  std::memcpy(floats.data(), &half, 4);
  std::memcpy(floats.data() + 4, &minusOne, 4);
  const Case cases[] = {
      {"8-bit unsigned", 1, 1, 8, {128, 255, 0}, {0, 127 << 8, -32768}},
      {"16-bit stereo", 1, 2, 16, {0x34, 0x12, 0xff, 0xff}, {0x1234, -1}},
      {"24-bit", 1, 1, 24, {0x00, 0x00, 0x80}, {-32768}},
      {"32-bit float", 3, 1, 32, floats, {16384, -32767}},
  };
  for (const Case& c : cases) {
    AudioClipData clip;
    ASSERT_EQ(decodeAudioClip(wav(c.format, c.channels, 8000, c.bits, c.data), "t.wav", clip), "") << c.what;
    EXPECT_EQ(clip.channels, c.channels) << c.what;
    EXPECT_EQ(clip.sampleRate, 8000) << c.what;
    ASSERT_EQ(clip.samples.size(), c.expect.size()) << c.what;
    for (std::size_t i = 0; i < c.expect.size(); ++i)
      EXPECT_NEAR(clip.samples[i], c.expect[i], 1) << c.what << " #" << i;
  }
}

TEST(AudioClip, BadFilesGiveErrorsNamingTheFile) {
  AudioClipData clip;
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* fragment;
  };
  std::vector<std::uint8_t> six = wav(1, 6, 8000, 16, {0, 0});
  std::vector<std::uint8_t> adpcm = wav(2, 1, 8000, 4, {0, 0});
  std::vector<std::uint8_t> noData = wav(1, 1, 8000, 16, {});
  noData.resize(36);  // cut before the data chunk
  const Case cases[] = {
      {{'n', 'o', 'p', 'e'}, "not a RIFF/WAVE file"},
      {six, "6 channels"},
      {adpcm, "unsupported sample format"},
      {noData, "no data chunk"},
      {{'O', 'g', 'g', 'S', 0, 0}, "cannot decode the Ogg Vorbis stream"},
  };
  for (const Case& c : cases) {
    std::string err = decodeAudioClip(c.bytes, "sounds/x.wav", clip);
    EXPECT_NE(err.find("sounds/x.wav"), std::string::npos) << err;
    EXPECT_NE(err.find(c.fragment), std::string::npos) << err;
  }
  std::string err = loadAudioClip("/nonexistent/engine.wav", clip);
  EXPECT_NE(err.find("/nonexistent/engine.wav"), std::string::npos);
}

TEST(AudioClip, TheGameSoundsAreShipped) {
  const char* names[] = {"engine_piston", "engine_jet", "engine_rotor", "wind",         "stall_warning",
                         "crash",         "gear",       "coin",         "button_click", "music"};
  for (const char* n : names) {
    AudioClipData clip;
    ASSERT_EQ(loadAudioClip(std::string(WINDHOP_SOURCE_CONTENT_DIR) + "/sounds/" + n + ".wav", clip), "") << n;
    EXPECT_GT(clip.length(), 0.04f) << n;
    EXPECT_LT(clip.length(), 20.0f) << n;
  }
}

class AudioBackend : public ::testing::Test {
 protected:
  void SetUp() override { Log::setEchoToStderr(false); }
  void TearDown() override {
    Log::setEchoToStderr(true);
    unsetenv("WINDHOP_NO_AUDIO");
    unsetenv("ALSOFT_DRIVERS");
  }
};

// Each test runs in its own process (ctest), so the environment set here
// decides how OpenAL starts.
TEST_F(AudioBackend, SilentBackendKeepsTheSourcesState) {
  setenv("WINDHOP_NO_AUDIO", "1", 1);
  Engine engine;
  AudioSystem& audio = engine.system<AudioSystem>();
  EXPECT_FALSE(audio.hasDevice());
  Node* n = engine.createNode("Coin");
  auto* src = n->addComponent<AudioSource>();
  src->clip = "sounds/coin.wav";
  src->play();
  src->playOneShot("sounds/button_click.wav");
  engine.frame(0.01f);
  float length = audio.clip("sounds/coin.wav")->length();
  EXPECT_FLOAT_EQ(src->clipLength, length);
  EXPECT_EQ(src->takeOneShots(), 0) << "the backend drains one-shots even when silent";
  EXPECT_TRUE(src->isPlaying());
  for (int i = 0; i < 60 && src->isPlaying(); ++i) engine.frame(0.02f);
  EXPECT_FALSE(src->isPlaying()) << "a non-looping clip stops after its length";
  EXPECT_EQ(audio.playingVoices(), 0);
}

// The ears are where the AudioListener is, not where a camera happens to be;
// with the listener switched off they go to the origin.
TEST_F(AudioBackend, TheListenerSitsOnTheAudioListenerNode) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  Engine engine;
  AudioSystem& audio = engine.system<AudioSystem>();
  if (!audio.hasDevice()) GTEST_SKIP() << "OpenAL Soft has no null output device here";
  Node* camera = engine.createNode("Camera");
  camera->addComponent<Camera>();
  camera->setPosition(Vec3(-5, 1, 0));
  Node* ears = engine.createNode("Ears");
  auto* listener = ears->addComponent<AudioListener>();
  ears->setPosition(Vec3(10, 2, 3));
  engine.frame(0.02f);
  EXPECT_EQ(audio.listenerPosition(), Vec3(10, 2, 3));
  ears->setPosition(Vec3(11, 2, 3));
  engine.frame(0.02f);
  EXPECT_EQ(audio.listenerPosition(), Vec3(11, 2, 3)) << "the listener follows its node";
  listener->setEnabled(false);
  engine.frame(0.02f);
  EXPECT_EQ(audio.listenerPosition(), Vec3(0, 0, 0)) << "a camera alone carries no ears";
}

// Without a sound card, ALSA and OpenAL Soft would print a page of errors while
// the device is looked for; the player sees one line saying the game runs silent.
TEST_F(AudioBackend, NoSoundCardGivesOneLineAndNothingOnStderr) {
  setenv("ALSOFT_DRIVERS", "alsa", 1);
  LogCapture log;
  ::testing::internal::CaptureStderr();
  std::string stderrText;
  bool device = false;
  {
    Engine engine;
    device = engine.system<AudioSystem>().hasDevice();
    stderrText = ::testing::internal::GetCapturedStderr();
  }
  if (device) GTEST_SKIP() << "this machine has an ALSA sound device";
  EXPECT_EQ(stderrText, "");
  std::vector<std::string> audioLines;
  for (const LogLine& l : log.lines())
    if (l.text.rfind("audio:", 0) == 0) audioLines.push_back(l.text);
  ASSERT_EQ(audioLines.size(), 1u);
  EXPECT_EQ(audioLines[0], "audio: no sound device; running silent");
  EXPECT_EQ(std::getenv("ALSOFT_LOGLEVEL"), nullptr) << "the probe leaves the environment as it found it";
}

TEST_F(AudioBackend, OpenAlVoicesFollowPlayStopLoopAndDelay) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  Engine engine;
  AudioSystem& audio = engine.system<AudioSystem>();
  if (!audio.hasDevice()) GTEST_SKIP() << "OpenAL Soft has no null output device here";
  Node* n = engine.createNode("Engine");
  auto* src = n->addComponent<AudioSource>();
  src->clip = "sounds/engine_piston.wav";
  src->loop = true;
  src->play();
  engine.frame(0.02f);
  EXPECT_EQ(audio.playingVoices(), 1);
  for (int i = 0; i < 80; ++i) engine.frame(0.02f);  // longer than the clip: the loop goes on
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(audio.playingVoices(), 1);
  src->stop();
  engine.frame(0.02f);
  EXPECT_EQ(audio.playingVoices(), 0);

  src->playDelayed(0.2f);
  engine.frame(0.05f);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(audio.playingVoices(), 0) << "nothing is heard during the delay";
  for (int i = 0; i < 10; ++i) engine.frame(0.05f);
  EXPECT_EQ(audio.playingVoices(), 1);

  src->playOneShot("sounds/coin.wav");
  engine.frame(0.01f);
  EXPECT_EQ(audio.playingVoices(), 2);
  Node::destroy(n);
  engine.frame(0.01f);
  engine.frame(0.01f);
  EXPECT_LE(audio.playingVoices(), 1) << "a destroyed source falls silent (its one-shot may ring on)";
}

}  // namespace
#endif
