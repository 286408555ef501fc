/*
 * Loads the ad content files through the real scene loader and checks that the components in them
 * came out connected. Each case pairs a file with a predicate that receives the single root node,
 * finds the components there or below it, and tests the references they need. A renamed field or a
 * lost reference in the content therefore fails here and not when an ad is shown.
 */
#include "ads/video/ResultScreenVideoButtons.h"
#include "ads/AdsTestSupport.h"

#include "ads/promo/pm_banner.h"
#include "ads/promo/pm_owninterstitial.h"
#include "engine/core/SceneFile.h"

namespace wh::test {
namespace {

class AdContentTest : public AdsTest {};

TEST_F(AdContentTest, TheAdsFilesOfTheContentLoadWithEveryReferenceInPlace) {
  struct Case {
    const char* file;
    // Looks the component up first and its fields after, so a missing component gives false and
    // not a null access.
    std::function<bool(Node&)> wired;
  } cases[] = {{"ads/Ads.json",
                [](Node& n) {
                  auto* launch = n.getComponentInChildren<pm_interstitial>(true);
                  // The bundle id is compared by value; the other conditions ask whether something
                  // is set.
                  return n.getComponent<AdsHandler>() && n.getComponent<AdsHandler>()->SA && launch &&
                         launch->instImage && launch->instcanvas && launch->BundleId == "com.pelmora.windhop";
                }},
               {"ads/MenuAds.json",
                [](Node& n) {
                  auto* banner = n.getComponentInChildren<pm_banner>(true);
                  return banner && banner->instImage;
                }},
               {"missions/MissionScreens.json",
                [](Node& n) {
                  auto* gold = n.getComponentInChildren<VideoAdRewardButton>(true);
                  return gold && gold->missionInfoScreen && n.getComponentInChildren<RestartVideoAdButton>(true);
                }},
               {"ads/FreeGold.json",
                [](Node& n) {
                  auto* gold = n.getComponent<RewardedVideoButton>();
                  return gold && gold->_button;
                }},
               {"resources/Pelmora_ownha.json",
                [](Node& n) {
                  auto* ad = n.getComponent<pm_owninterstitial>();
                  return ad && ad->instImage && ad->instcanvas;
                }},
               {"resources/pm_ownpagead.json", [](Node& n) {
                  auto* ad = n.getComponent<pm_owninterstitial>();
                  return ad && ad->instImage && ad->instcanvas;
                }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SceneFileResult r = SceneFile::load(ContentPaths::resolve(c.file), &engine());
    // A file that fails to load ends the test with the loader's message, whereas a failed
    // predicate below lets the remaining files run.
    ASSERT_TRUE(r.ok()) << r.error;
    // Guarantees that front() is valid and that the predicate sees the whole file.
    ASSERT_EQ(r.roots.size(), 1u);
    EXPECT_TRUE(c.wired(*r.roots.front()));
  }
}

}  // namespace
}  // namespace wh::test
