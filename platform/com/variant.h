// VARIANT: the few value kinds that cross the platform's calls (text, integer,
// boolean, the missing-argument error). A plain value: copying it copies its
// text, so there is nothing to free.
#pragma once

#include <string>

#include "platform/com/hresult.h"

enum VARENUM : unsigned short {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I4 = 3,
  VT_BSTR = 8,
  VT_ERROR = 10,
  VT_BOOL = 11,
};

struct VARIANT {
  VARENUM vt = VT_EMPTY;
  LONG lVal = 0;
  bool boolVal = false;
  HRESULT scode = S_OK;
  std::u16string bstrVal;

  static VARIANT Int(LONG value) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = value;
    return v;
  }
  static VARIANT Text(std::u16string value) {
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = std::move(value);
    return v;
  }
  static VARIANT Bool(bool value) {
    VARIANT v;
    v.vt = VT_BOOL;
    v.boolVal = value;
    return v;
  }
  // The variant that stands for an argument the caller left out.
  static VARIANT Missing() {
    VARIANT v;
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
  }
};
