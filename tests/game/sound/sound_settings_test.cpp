// The stored sound settings: first launch, the sliders and mute buttons of
// each channel, and their state across a scene change and a relaunch.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Slider.h"
#include "game/SaveTestSupport.h"
#include "game/sound/MuteButton.h"
#include "game/sound/SetSound.h"
#include "game/sound/SoundChannel.h"
#include "game/sound/VolumeSlider.h"

namespace wh::test {
namespace {

// Sound settings live in the shared KeyValueStore, and these tests check them at three points: the
// value in the store, its effect on the audio sources, and the row committed to the database file.
// Controls write to the store, and components in the scene carry the values on to the sources. A
// new engine over the same store acts as a scene change. Slider values reach the file when the
// drag ends, a mute tap at once.
class SoundSettingsTest : public SaveTest {
 protected:
  void TearDown() override {
    engine_.reset();
    SaveTest::TearDown();
  }
  // Destroys the old scene before building the next, so two engines never share the store. Stored
  // values carry over, but pointers into the previous scene do not.
  Engine& fresh() {
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    return *engine_;
  }
  // Needs an engine from fresh() first.
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->frame(1.0f / 60.0f);
  }
  static KeyValueStore& kv() { return KeyValueStore::shared(); }
  /// The value another process would read from the file now: only what was committed.
  std::optional<double> committed(const char* key) const {
    sqlite3* db = nullptr;
    std::optional<double> value;
    const std::string file = (dataDir_ / KeyValueStore::kFileName).string();
    // A second connection sees just what has been committed. Read-only mode does not create a
    // missing file, so that case ends as an empty result.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &s, nullptr) == SQLITE_OK) {
        // Bound parameters count from 1. SQLITE_STATIC makes no copy, which is fine as key
        // outlives the statement.
        sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_double(s, 0);
      }
      // Also runs when the prepare failed, since finalizing a null statement does nothing. It has
      // to come before the close, which refuses while a statement is open.
      sqlite3_finalize(s);
    }
    // A failed open can still hand back a handle, so the close is outside the if.
    sqlite3_close(db);
    return value;
  }
  std::unique_ptr<Engine> engine_;
};

TEST_F(SoundSettingsTest, FirstLaunchWritesHalfVolumesAndSlidersReachTheSourcesWithinAFrame) {
  Engine& e = fresh();
  auto* effects = e.createNode("Sound")->addComponent<AudioSource>();
  auto* music = e.createNode("Music")->addComponent<AudioSource>();
  auto* set = e.createNode("Settings")->addComponent<SetSound>();
  set->Sound = effects;
  set->Music = music;
  frames();
  // The -1 default tells a missing key from a stored value.
  EXPECT_EQ(kv().getFloat("Sound", -1), 0.5f);
  EXPECT_EQ(kv().getFloat("Music", -1), 0.5f);
  EXPECT_EQ(kv().getInt("FirstStart"), 1);
  EXPECT_EQ(effects->volume, 0.5f);
  EXPECT_EQ(music->volume, 0.5f);

  // Changes the setting without touching the source; the SetSound in the scene has to carry it
  // over in the next frame.
  SoundSettings::setVolume(SoundChannel::Music, 0.2f);
  frames();
  EXPECT_EQ(music->volume, 0.2f);
  EXPECT_EQ(effects->volume, 0.5f);

  // A later launch keeps the player's volumes.
  relaunch();
  Engine& again = fresh();
  // No sources are assigned this time. What matters is that SetSound does not write 0.5 over the
  // stored 0.2.
  again.createNode("Settings")->addComponent<SetSound>();
  frames();
  EXPECT_EQ(kv().getFloat("Music", -1), 0.2f);
}

// A settings screen of one channel: the source, its slider and its mute button.
struct ChannelScreen {
  // For music effectsNode stays null, so the mute button also has to work without an effects node.
  // The pointers belong to the engine passed in and die with it.
  ChannelScreen(Engine& e, SoundChannel c) {
    const bool fx = c == SoundChannel::Sound;
    source = e.createNode(fx ? "Sound" : "Music")->addComponent<AudioSource>();
    if (fx) effectsNode = e.createNode("Effects");
    Node* sliderNode = e.createNode(fx ? "Sound slider" : "Music slider");
    slider = sliderNode->addComponent<Slider>();
    volume = sliderNode->addComponent<VolumeSlider>();
    volume->_audioSource = source;
    Node* buttonNode = e.createNode(fx ? "Sound mute" : "Music mute");
    buttonNode->setActive(false);  // enabled once its fields are set, as from a scene file
    muteImage = buttonNode->createChild("Muted");
    muteImage->setActive(false);
    mute = buttonNode->addComponent<MuteButton>();
    mute->_muteImage = muteImage;
    mute->_audioSouce = source;
    mute->_audioSouceObject = effectsNode;
    buttonNode->setActive(true);
  }
  AudioSource* source = nullptr;
  Node* effectsNode = nullptr;
  Slider* slider = nullptr;
  VolumeSlider* volume = nullptr;
  MuteButton* mute = nullptr;
  Node* muteImage = nullptr;
};

TEST_F(SoundSettingsTest, EachSliderAndMuteButtonWritesItsOwnChannelsKeysAndCommitsThem) {
  const struct {
    SoundChannel channel;
    const char *volumeKey, *muteKey, *otherVolume, *otherMute;
  } cases[] = {
      {SoundChannel::Sound, "Sound", "SoundBool", "Music", "MusicBool"},
      {SoundChannel::Music, "Music", "MusicBool", "Sound", "SoundBool"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volumeKey);
    // Emptying the store first lets the hasKey checks below catch a write to the other channel's
    // keys.
    kv().deleteAll();
    kv().setFloat(c.volumeKey, 0.4f);
    // Puts 0.4 on disk, so the check during the drag reads an old value and not a missing row.
    kv().flush();
    Engine& e = fresh();
    ChannelScreen screen(e, c.channel);
    frames();
    EXPECT_EQ(screen.slider->value, 0.4f);  // its own channel's value, not the music one
    EXPECT_EQ(screen.source->volume, 0.4f);

    e.input().setMouseButton(0, true);  // dragging
    // Goes through setValue so that the change is announced as in a real drag.
    screen.slider->setValue(0.8f);
    frames();
    EXPECT_EQ(screen.source->volume, 0.8f);
    EXPECT_EQ(kv().getFloat(c.volumeKey), 0.8f);
    EXPECT_FALSE(kv().hasKey(c.otherVolume));
    EXPECT_NE(committed(c.volumeKey), 0.8f);  // not yet on disk while the drag goes on
    e.input().setMouseButton(0, false);  // let go: committed
    frames();
    // The float 0.8 widened to double is about 0.80000001, hence the tolerance. A missing row
    // turns into -1 and fails the check instead of throwing.
    EXPECT_NEAR(committed(c.volumeKey).value_or(-1), 0.8, 1e-6);

    // No frame follows: the source, the image, the effects node and the file must all be up to
    // date when OnClick returns.
    screen.mute->OnClick();
    EXPECT_TRUE(screen.mute->_clicked);
    EXPECT_TRUE(screen.muteImage->activeSelf());
    EXPECT_TRUE(screen.source->mute);
    if (screen.effectsNode) {
      EXPECT_FALSE(screen.effectsNode->activeSelf());
    }
    EXPECT_EQ(kv().getInt(c.muteKey), 1);
    EXPECT_FALSE(kv().hasKey(c.otherMute));

    // What a crash now would leave on disk.
    EXPECT_EQ(committed(c.muteKey), 1.0);
    // An empty result, so not even a 0 was written for the other channel.
    EXPECT_FALSE(committed(c.otherMute));
  }
}

TEST_F(SoundSettingsTest, MutedMusicStaysMutedAcrossAScene) {
  {
    Engine& e = fresh();
    // The block ends this screen's life before fresh() destroys the nodes it points to.
    ChannelScreen screen(e, SoundChannel::Music);
    frames();
    EXPECT_FALSE(screen.mute->_clicked);
    screen.mute->OnClick();  // unmuted: the first tap mutes
    EXPECT_TRUE(screen.source->mute);
  }
  Engine& e = fresh();
  ChannelScreen screen(e, SoundChannel::Music);
  // The new source starts without any mute of its own; the state comes from the stored key.
  frames();
  EXPECT_TRUE(screen.mute->_clicked);
  EXPECT_TRUE(screen.muteImage->activeSelf());
  EXPECT_TRUE(screen.source->mute);
  screen.mute->OnClick();
  EXPECT_FALSE(screen.source->mute);
  EXPECT_FALSE(screen.muteImage->activeSelf());
  // Unmuting stores 0 and does not delete the key, which the -1 default would reveal.
  EXPECT_EQ(kv().getInt("MusicBool", -1), 0);
}

TEST_F(SoundSettingsTest, LoadersApplyTheStoredStateAndLeaveUnnamedNodesAlone) {
  // Music is left unset and no SetSound is in this scene, so the half-volume defaults of a first
  // launch are not written.
  kv().setFloat("Sound", 0.3f);
  kv().setInt("SoundBool", 1);
  Engine& e = fresh();
  auto* effects = e.createNode("Sound")->addComponent<AudioSource>();
  // Starts at full volume.
  effects->volume = 1;
  Node* effectsNode = e.createNode("Effects");
  auto* load = e.createNode("Mute load")->addComponent<MuteLoad>();
  load->_audioSouce = effects;
  load->_audioSouceObject = effectsNode;
  auto* init = e.createNode("Engine")->addComponent<AudioSource>();
  init->node()->addComponent<AudioInitializer>();
  Node* plane = e.createNode("Plane");
  auto* prop = plane->createChild("Prop")->addComponent<AudioSource>();
  prop->volume = 0.5f;
  plane->addComponent<SetSoundAirPlane>();
  // Its name matches neither channel, so VolumeLoad must keep the 0.7 set here.
  Node* stray = e.createNode("Stray slider");
  auto* straySlider = stray->addComponent<Slider>();
  straySlider->value = 0.7f;
  stray->addComponent<VolumeLoad>();
  auto* musicSlider = e.createNode("Music slider")->addComponent<Slider>();
  musicSlider->node()->addComponent<VolumeLoad>();
  frames();
  EXPECT_FALSE(effectsNode->activeSelf());
  EXPECT_TRUE(init->mute);
  EXPECT_FLOAT_EQ(init->volume, 0.3f);
  EXPECT_FLOAT_EQ(prop->volume, 0.15f);  // designed 0.5 × effects 0.3
  EXPECT_EQ(straySlider->value, 0.7f);
  EXPECT_EQ(musicSlider->value, 1.0f);  // never set: full
}

}  // namespace
}  // namespace wh::test
