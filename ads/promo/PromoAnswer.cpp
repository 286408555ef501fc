/*
 * Turns the ad server's XML into a PromoAnswer, builds the query strings sent to it, and decides
 * which addresses may be opened or downloaded. Nothing is kept between calls: PromoQuery::current
 * gathers the ids afresh, and the caller puts the server address and script in front of the query
 * it builds. parse copies addresses without judging them, so a caller has to run the matching
 * address check before it uses a link or picture.
 */
#include "ads/promo/PromoAnswer.h"

#include "ads/placement/AdServerSettings.h"
#include "ads/promo/pm_interstitial.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/WebRequests.h"

#include <pugixml.hpp>

#include <charconv>

namespace wh {

namespace {
// The whole string has to be one decimal int: "12" passes, while "", "12a", " 12" and a number too
// large for int fail.
bool toInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}
std::string tail(const std::string& spotid, const std::string& adid, bool withAdid, const PromoQuery& q) {
  std::string s = "&spotid=" + WebRequests::escape(spotid);
  if (withAdid) s += "&adid=" + WebRequests::escape(adid);
  s += "&bid=" + WebRequests::escape(q.bundleId);
  if (!q.deviceId.empty()) s += "&deviceid=" + WebRequests::escape(q.deviceId);
  return s;
}
}  // namespace

// Clears `out` first, so nothing of an earlier answer survives. After a failure `out` may be
// partly filled and is not to be used.
std::string PromoAnswer::parse(const std::string& xml, PromoAnswer& out) {
  out = {};
  pugi::xml_document doc;
  if (pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size()); !r)
    return std::string("not XML (") + r.description() + " at byte " + std::to_string(r.offset) + ")";
  pugi::xml_node banner = doc.select_node("//banner").node();
  if (!banner) return "no \"banner\" element";
  // A missing child gives an empty string, since pugixml's null nodes can be read without a check.
  auto text = [&](const char* name) { return std::string(banner.child(name).text().get()); };
  out.packed = text("packed");
  out.image = text("image");
  out.spotid = text("spotid");
  out.adid = text("adid");
  out.link = text("link");
  out.showadcompany = text("showadcompany");
  // A bad time-out does not fail the answer: "", "soon" and "-5" all become 0.
  if (!toInt(text("showtimeout"), out.showtimeout) || out.showtimeout < 0) out.showtimeout = 0;
  // Absent and malformed differ here: without the element hasAdcounter stays false and the caller
  // decides, but "x" or "-1" fails the whole answer.
  if (banner.child("adcounter")) {
    if (!toInt(text("adcounter"), out.adcounter) || out.adcounter < 0)
      return "\"adcounter\" is not a whole number: \"" + text("adcounter") + "\"";
    out.hasAdcounter = true;
  }
  for (int i = 0; i < 3; ++i) out.networkIds[i] = text(("networkid" + std::to_string(i + 1)).c_str());
  return {};
}

std::string PromoQuery::load(int n) const {
  std::string s = "?load=" + std::to_string(n) + "&bid=" + WebRequests::escape(bundleId);
  if (!deviceId.empty()) s += "&deviceid=" + WebRequests::escape(deviceId);
  return s;
}

std::string PromoQuery::installCheck(const std::string& spotid, const std::string& adid, bool withAdid) const {
  return "?installcheck=1" + tail(spotid, adid, withAdid, *this);
}

std::string PromoQuery::impression(const std::string& spotid, const std::string& adid, bool withAdid) const {
  return "?impressieok=1" + tail(spotid, adid, withAdid, *this);
}

std::string PromoQuery::click(const std::string& spotid, const std::string& adid, bool withAdid) const {
  return "?clicked=1" + tail(spotid, adid, withAdid, *this);
}

PromoQuery PromoQuery::current() {
  PromoQuery q;
  q.bundleId = pm_interstitial::GBundleId;
  if (AdServerSettings::consent()) q.deviceId = DeviceId::get();
  return q;
}

bool allowedLink(const std::string& url, std::string* why) {
  UrlParts p;
  if (!parseUrl(url, p)) {
    if (why) *why = "not an address";
    return false;
  }
  // Only https needs a host here; a store link passes on its scheme alone.
  if ((p.scheme == "https" && !p.host.empty()) || p.scheme == "market") return true;
  if (why) *why = "only https and store (market:) links are opened, not " + p.scheme + ":";
  return false;
}

bool allowedPictureAddress(const std::string& url, std::string* why) {
  UrlParts p;
  if (!parseUrl(url, p) || p.host.empty()) {
    if (why) *why = "not a web address";
    return false;
  }
  if (p.scheme == "https" || (p.scheme == "http" && isLoopbackHost(p.host))) return true;
  if (why) *why = "pictures come only over https (http only from 127.0.0.1), not " + p.scheme + ":";
  return false;
}

}  // namespace wh
