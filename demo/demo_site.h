#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "demo/catalogue.h"
#include "demo/demo_clock.h"
#include "demo/page_response.h"

namespace korrin::demo {

struct RequestTarget;

// The host name under which the demo site answers for itself (the clock).
inline constexpr std::string_view kDemoSiteHost = "korrin-demo-site";

// Every site's pages plus the demo's own clock, routed by the request's host
// and path. Safe to call from several threads at once.
class DemoSite {
 public:
  DemoSite(std::uint32_t seed, long long startMinutes);

  PageResponse Respond(std::string_view method, std::string_view target, std::string_view hostHeader);

  const Catalogue& CatalogueOf(SiteKind site) const;
  DemoClock& Clock() { return clock_; }
  const DemoClock& Clock() const { return clock_; }

 private:
  PageResponse RespondForItself(std::string_view method, const RequestTarget& target);

  std::array<std::unique_ptr<Catalogue>, 4> catalogues_;
  DemoClock clock_;
};

}  // namespace korrin::demo
