// The button helpers, the sparkles that face the player and the water ripples.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/effects/Activator.h"
#include "player/effects/ActiveStateToggler.h"
#include "player/effects/ButtonHighlight.h"
#include "player/effects/ChangeTextColor.h"
#include "player/effects/StarParticles.h"
#include "player/effects/TurningAnimation.h"
#include "player/effects/water1.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wh {
namespace {

// Events are handed straight to the component, so the test covers only its states and colours and
// needs no pointer or layout.
TEST(ChangeTextColor, ThePointerColoursTextsAndPicturesOnlyWhenTheStateChanges) {
  Engine engine;
  Node* button = engine.createNode("Play");
  auto* label = button->createChild("Label")->addComponent<Text>();
  auto* icon = button->createChild("Icon")->addComponent<Image>();
  auto* c = button->addComponent<ChangeTextColor>();
  c->textArray = {label, nullptr};
  c->imageArray = {icon};
  c->NormalColor = Vec4(1, 1, 1, 1);
  c->PointEnterColor = Vec4(1, 0.8f, 0, 1);
  c->PointDownColor = Vec4(0.5f, 0.4f, 0, 1);
  // This grey is none of the three state colours, so any write to the label at start would show.
  label->color = icon->color = Vec4(0.2f, 0.2f, 0.2f, 1);
  // A frame of zero length lets the components start without moving the clock on.
  engine.frame(0.0f);
  EXPECT_EQ(label->color, Vec4(0.2f, 0.2f, 0.2f, 1)) << "nothing coloured at start";

  // The steps run in order and each begins in the state the last one left. Letting go leads to
  // Normal and not back to PointEnter, even though no Exit has arrived. Leaving while pressed also
  // ends in Normal.
  struct Step {
    PointerEventKind kind;
    TextState state;
    Vec4 colour;
  } const steps[] = {
      {PointerEventKind::Enter, TextState::PointEnter, c->PointEnterColor},
      {PointerEventKind::Down, TextState::PointDown, c->PointDownColor},
      {PointerEventKind::Up, TextState::Normal, c->NormalColor},
      {PointerEventKind::Down, TextState::PointDown, c->PointDownColor},
      {PointerEventKind::Exit, TextState::Normal, c->NormalColor},
  };
  for (const Step& s : steps) {
    PointerEvent e;
    e.kind = s.kind;
    c->onPointerEvent(e);
    EXPECT_EQ(c->currentState, s.state);
    EXPECT_EQ(label->color, s.colour);
    EXPECT_EQ(icon->color, s.colour);
  }
  // The last step left the state at Normal. Blue is not one of the component's colours, so it
  // survives only if the repeated Normal writes nothing.
  label->color = Vec4(0, 0, 1, 1);
  PointerEvent up;
  up.kind = PointerEventKind::Up;
  c->onPointerEvent(up);  // already Normal: no change, nothing written
  EXPECT_EQ(label->color, Vec4(0, 0, 1, 1));
}

// The highlight has no pointer events of its own here: switching its node on and off is what
// colours the label, with the colours taken from the button.
TEST(ButtonHighlight, TheLabelTakesThePressedColourWhileEnabledAndTheNormalOneAfter) {
  Engine engine;
  Node* entry = engine.createNode("Free flight");
  auto* button = entry->addComponent<Button>();
  button->pressedColor = Vec4(1, 0.6f, 0, 1);
  button->normalColor = Vec4(1, 1, 1, 1);
  auto* label = entry->createChild("Label")->addComponent<Text>();
  Node* highlight = entry->createChild("Highlight");
  // The node is off while the component is added and its two references are set, so its first
  // enabling already finds the label and the button.
  highlight->setActive(false);
  auto* h = highlight->addComponent<ButtonHighlight>();
  h->_text = label;
  h->_button = button;
  highlight->setActive(true);
  EXPECT_EQ(label->color, button->pressedColor);
  highlight->setActive(false);
  EXPECT_EQ(label->color, button->normalColor);
}

TEST(Activators, TheActivatorSwitchesOnAtStartAndTheTogglerFlipsAndTellsTheAdLayer) {
  Engine engine;
  Node* panel = engine.createNode("Panel");
  panel->setActive(false);
  // The opener is a separate, active node, because the panel is switched off and could not be
  // relied on to start a component of its own.
  engine.createNode("Opener")->addComponent<Activator>()->_target = panel;
  engine.frame(0.0f);
  EXPECT_TRUE(panel->activeSelf());
  auto* toggler = engine.createNode("Toggle")->addComponent<ActiveStateToggler>();
  toggler->_target = panel;
  std::vector<bool> heard;
  // Toggled is shared by all togglers, and this handler holds a reference to the local list. It
  // has to be removed before the test ends, or a later toggle would write into a list that no
  // longer exists.
  const auto id = ActiveStateToggler::Toggled.add([&](bool on) { heard.push_back(on); });
  // The panel is on at this point, so the first call switches it off and the second on again.
  // Listeners are told the new state, which gives false and then true.
  toggler->ToggleActiveState();
  toggler->ToggleActiveState();
  ActiveStateToggler::Toggled.remove(id);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST(StarParticles, FaceThePlayerAndSwitchOffWithoutOne) {
  {
    // The inner scope ends this world before the next one is made, so the second star cannot be
    // given this player.
    Engine engine;
    Node* player = engine.createNode("Plane");
    player->setTag("Player");
    player->setPosition(Vec3(30, 10, 40));
    Node* star = engine.createNode("Star");
    star->addComponent<StarParticles>();
    engine.frame(1.0f / 60.0f);
    // The star stands at the origin, so the direction to the player is simply the player's
    // position scaled to length 1. Two unit vectors at distance 0 point the same way.
    EXPECT_NEAR(distance(star->forward(), normalized(Vec3(30, 10, 40))), 0.0f, 1e-4f);
    // Moving the player to another side shows that the star turns again on a later frame and not
    // just once at the start.
    player->setPosition(Vec3(-5, 0, 0));
    engine.frame(1.0f / 60.0f);
    EXPECT_NEAR(distance(star->forward(), Vec3(-1, 0, 0)), 0.0f, 1e-4f);
  }
  // The message is expected here, so it is kept off the console while the capture still records
  // it. The switch belongs to the whole process and is therefore put back after the frame.
  Log::setEchoToStderr(false);
  LogCapture log;
  Engine engine;
  auto* s = engine.createNode("Star")->addComponent<StarParticles>();
  engine.frame(1.0f / 60.0f);
  Log::setEchoToStderr(true);
  EXPECT_FALSE(s->enabled());
  EXPECT_TRUE(log.contains("No player."));
}

TEST(Water1, RipplesDriftTowardsTheirDirectionAndTheNormalStrengthsBreathe) {
  Engine engine;
  Node* water = engine.createNode("Water surface");
  auto* surface = water->addComponent<MeshRenderer>();
  surface->material = "water";
  auto* w = water->addComponent<water1>();
  // With no random part the directions stay on one axis each, which makes the smoothed values
  // predictable.
  w->direction1random = 0.0f;  // keep the directions: (1, 0, 0) and (0, 1, 0)
  w->direction2random = 0.0f;
  const int frames = 120;
  for (int i = 0; i < frames; ++i) engine.frame(1.0f / 60.0f);
  const float t = frames / 60.0f;
  // Each frame closes the same fraction f of the gap to the direction, so after n frames 1 - (1 -
  // f)^n of it is reached. With f = 0.5, for example, two frames would give 0.75.
  const float r1 = 1.0f - std::pow(1.0f - w->direction1filter, static_cast<float>(frames));
  EXPECT_NEAR(w->direction1result.x, r1, 1e-4f);
  EXPECT_NEAR(w->direction2result.y, r1, 1e-4f);
  EXPECT_GT(w->_BumpMapOffset.x, 0.0f);
  EXPECT_NEAR(w->_BumpMapOffset.y, 0.0f, 1e-7f);
  EXPECT_GT(w->_BumpMap2Offset.y, 0.0f);
  // After 120 frames t is 2 s, so this expects cos(6) * 0.04 + 0.1, about 0.138, and the next line
  // sin(4) * 0.04 + 0.1, about 0.070. Both strengths swing between 0.06 and 0.14.
  EXPECT_NEAR(w->_NormalMultiplier, std::cos(t * 3.0f) * 0.04f + 0.1f, 1e-4f);
  EXPECT_NEAR(w->_NormalMultiplier2, std::sin(t * 2.0f) * 0.04f + 0.1f, 1e-4f);
  // What the water shader reads.
  const Vec4* bump = surface->values.vector("_BumpMapOffset");
  const Vec4* bump2 = surface->values.vector("_BumpMap2Offset");
  const Vec4* strength = surface->values.vector("_NormalMultiplier");
  // The pointers are followed below, so a missing shader value has to end the test here.
  ASSERT_TRUE(bump && bump2 && strength);
  EXPECT_EQ(Vec2(*bump), w->_BumpMapOffset);
  EXPECT_EQ(Vec2(*bump2), w->_BumpMap2Offset);
  // The two strengths share one shader value, the first in x and the second in y.
  EXPECT_EQ(Vec2(*strength), Vec2(w->_NormalMultiplier, w->_NormalMultiplier2));

  Engine bare;  // no renderer: left alone
  auto* idle = bare.createNode("Nothing")->addComponent<water1>();
  bare.frame(1.0f / 60.0f);
  // A working surface never goes below 0.06, so 0 shows that the component did not update at all.
  EXPECT_EQ(idle->_NormalMultiplier, 0.0f);
}

TEST(TurningAnimation, RollsThePhoneBothWaysThenPitchesItAndStartsAgainOnRealTime) {
  Engine engine;
  Node* phone = engine.createNode("Phone");
  // Game time stands still at this scale, so the phone can only move if the animation counts real
  // time.
  engine.time().timeScale = 0.0f;  // shown over the paused game
  phone->addComponent<TurningAnimation>();
  // The marks are the ends of the turns. The first two take 0.7 s each and the next four 1 s each,
  // which makes a round of 5.4 s. The last mark, at 5.4 + 0.7 = 6.1 s, is the first pose again and
  // proves the restart.
  struct Mark {
    float seconds;  // since enabled
    Vec3 euler;     // local, degrees
  } const marks[] = {{0.7f, {0, 0, 20}}, {1.4f, {0, 0, -20}}, {2.4f, {0, 0, 0}}, {3.4f, {45, 0, 0}},
                     {4.4f, {-45, 0, 0}}, {5.4f, {0, 0, 0}}, {6.1f, {0, 0, 20}}};
  float t = 0.0f;
  for (const Mark& m : marks) {
    SCOPED_TRACE(m.seconds);
    // The small margin absorbs the rounding in the summed frame times. Without it t could end a
    // hair below the mark and one frame too many would run.
    while (t < m.seconds - 1e-4f) {
      engine.frame(1.0f / 60.0f);
      t += 1.0f / 60.0f;
    }
    // Each turn starts on the frame after the last one ended: a frame or so of drift per turn.
    EXPECT_LT(angleBetween(phone->localRotation(), euler(m.euler)), 2.5f);
  }
}

}  // namespace
}  // namespace wh
