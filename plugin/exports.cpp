// The exported functions of a plug-in. They are thin: each checks its
// arguments, reports a missing one, and passes the work on to the site
// adapter of this deliverable (deliverable.h, from the site's folder).
#include "plugin/exports.h"

#include <cstring>
#include <string>

#include "deliverable.h"
#include "platform/com/co_initialize.h"
#include "platform/system/message_box.h"
#include "plugin/export_boundary.h"
#include "plugin/this_module.h"
#include "results/lot_url.h"

using korrin::platform::ModuleContextGuard;
using korrin::plugin::AtExportBoundary;

extern "C" {

__attribute__((visibility("default"))) void GetAuctionName(char* buffer, std::uint32_t* length) {
  AtExportBoundary(0, [&] {
    if (!buffer) {
      AfxMessageBox("char buffer == NULL!", MB_ICONERROR);
      return 0;
    }
    // A capacity below 1 leaves no room even for the terminating zero.
    if (!length || *length == 0) return 0;
    const std::string_view name = korrin::deliverable::kDisplayName;
    const std::uint32_t capacity = *length;
    const auto copied = name.size() < capacity ? static_cast<std::uint32_t>(name.size()) : capacity - 1;
    std::memcpy(buffer, name.data(), copied);
    buffer[copied] = '\0';
    *length = copied;
    return 0;
  });
}

__attribute__((visibility("default"))) std::uint32_t GetAuctionResults(IXMLDOMNode* criteria, IXMLDOMNode* results,
                                                                       std::uint32_t first, std::uint32_t count) {
  ModuleContextGuard context(ThisModule());
  return AtExportBoundary<std::uint32_t>(0, [&]() -> std::uint32_t {
    CoInitialize(nullptr);
    if (!criteria) {
      AfxMessageBox("Attributes Node == NULL!", MB_ICONERROR);
      return 0;
    }
    if (!results) {
      AfxMessageBox("Results Node == NULL!", MB_ICONERROR);
      return 0;
    }
    korrin::deliverable::SearchAdapter site;
    return site.RunSearch(criteria, results, first, count);
  });
}

__attribute__((visibility("default"))) bool GetLotURL(IXMLDOMNode* product, char* buffer, std::uint32_t* length) {
  return AtExportBoundary(false, [&] {
    if (!product) {
      AfxMessageBox("Product Node == NULL!", MB_ICONERROR);
      return false;
    }
    if (!buffer) {
      AfxMessageBox("char buffer == NULL!", MB_ICONERROR);
      return false;
    }
    if (!length) return false;
    std::string address;
    if (!BuildLotURL(product, korrin::deliverable::kLotUrl, &address)) {
      *length = 0;
      return false;
    }
    // The address is never truncated: too small a buffer gets an empty string.
    if (address.size() >= *length) {
      if (*length > 0) buffer[0] = '\0';
      *length = 0;
      return false;
    }
    std::memcpy(buffer, address.c_str(), address.size() + 1);
    *length = static_cast<std::uint32_t>(address.size() + 1);
    return true;
  });
}

}  // extern "C"
