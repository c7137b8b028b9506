// IUnknown and IDispatch: the root of every platform interface.
//
// Every interface declares its own IID as `kIID` and its base interface as
// `Base`, so that ComPtr::As and the generic QueryInterface of ComObject can
// walk the chain.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

struct IUnknown {
  static constexpr IID kIID{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  using Base = void;

  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};

// Automation is not used by the plug-ins; IDispatch only marks objects that
// collections hand out and that callers query for their real interface.
struct IDispatch : IUnknown {
  static constexpr IID kIID{0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  using Base = IUnknown;
};
