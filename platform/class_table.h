#pragma once

#include "platform/com/unknown.h"

namespace korrin::platform {

// Makes a new object of a class; its one reference is returned in *object.
using CreateInstanceFn = HRESULT (*)(REFIID iid, void** object);

struct CreatableClass {
  CLSID clsid;
  const char* name;  // used in fault names: "CoCreateInstance:<name>"
  CreateInstanceFn create;
};

const CreatableClass* FindCreatableClass(REFCLSID clsid);

}  // namespace korrin::platform
