#pragma once
// The cross-promotion components as a scene would carry them: a node with the
// component, a full-screen canvas and the picture widget, filled in before
// the node wakes.
#include "AdsTestSupport.h"

#include "ads/promo/pm_banner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace wh::test {

template <typename T>
T* makePromo(Engine& engine, const std::string& bundleId = "com.pelmora.windhop") {
  Node* n = engine.createNode("Promo");
  n->setActive(false);
  Node* canvas = n->createChild("Canvas");
  canvas->addComponent<RectTransform>();
  canvas->addComponent<Canvas>();
  Node* picture = canvas->createChild("Picture");
  picture->addComponent<RectTransform>();
  auto* image = picture->addComponent<Image>();
  auto* promo = n->addComponent<T>();
  promo->instImage = image;
  if constexpr (requires { promo->instcanvas; }) promo->instcanvas = canvas;
  if constexpr (requires { promo->BundleId; }) promo->BundleId = bundleId;
  pm_interstitial::GBundleId = bundleId;
  n->setActive(true);
  return promo;
}

}  // namespace wh::test
