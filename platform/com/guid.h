// GUIDs name interfaces (IID) and creatable classes (CLSID).
#pragma once

#include <cstdint>

// Plain 128-bit value compared by content; IID and CLSID alias this one type, so the compiler
// cannot catch a mix-up.
struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];

  friend constexpr bool operator==(const GUID& a, const GUID& b) {
    // IUnknown and IDispatch differ in Data1 alone, so they part here.
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.Data4[i] != b.Data4[i]) return false;
    return true;
  }
};

using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
