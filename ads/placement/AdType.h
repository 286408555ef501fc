#pragma once
// The ad sources of the rotation, as AdsHandler's source code − 1.
namespace wh {

enum class AdType {
  NetworkA = 0,      ///< code 1: an interstitial network (none on the desktop)
  VideoNetwork = 1,  ///< code 2: a video network (none on the desktop)
  InHouse = 2,       ///< code 3: the publisher's in-house interstitial
  NetworkB = 3,      ///< code 4: a second interstitial network (none on the desktop)
  PageAd = 4,        ///< code 5: the publisher's in-house page ad
  None = 5,          ///< code 6: nothing
};

}  // namespace wh
