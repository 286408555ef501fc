#pragma once
// The ad server's side of the cross-promotion: the queries the pm_
// components send and the XML answer they read.
//
// Answer: the first element "banner"; its children "packed" (package id of
// the promoted app, "zero" for no offer), "image" (picture address),
// "spotid", "adid" (echoed in impressions and clicks), "link" (opened on a
// tap), "showtimeout" (minutes), "showadcompany" (comma-separated source
// codes of the rotation), "adcounter" (one rotation ad every this many
// requests) and the outside networks' app ids "networkid1" … "networkid3".
//
// Every query value is percent-encoded. The device id goes only with the
// player's consent; without it the parameter is left out.
#include <string>
#include <vector>

namespace wh {

struct PromoAnswer {
  std::string packed, image, spotid, adid, link;
  int showtimeout = 0;        ///< minutes
  std::string showadcompany;  ///< as sent: "3,5"
  bool hasAdcounter = false;
  int adcounter = 0;
  std::string networkIds[3];  ///< kept for the networks' set-up, never logged

  /// Reads an answer; empty on success, else why not (the caller names the address).
  static std::string parse(const std::string& xml, PromoAnswer& out);
};

/// The four requests, each a query string beginning with "?".
struct PromoQuery {
  std::string bundleId;
  std::string deviceId;  ///< empty: none sent

  std::string load(int n) const;
  std::string installCheck(const std::string& spotid, const std::string& adid, bool withAdid) const;
  std::string impression(const std::string& spotid, const std::string& adid, bool withAdid) const;
  std::string click(const std::string& spotid, const std::string& adid, bool withAdid) const;
  /// The run's: the class-wide bundle id and, with consent, the device id.
  static PromoQuery current();
};

/// What may be opened on a tap: https addresses and store pages
/// ("market:"); `why` says why not.
bool allowedLink(const std::string& url, std::string* why);
/// Where a picture may come from: https, or http from a loopback host.
bool allowedPictureAddress(const std::string& url, std::string* why);

}  // namespace wh
