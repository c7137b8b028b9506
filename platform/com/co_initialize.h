// Apartment initialisation and object creation.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/unknown.h"

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

// Keeps a per-thread count; S_OK for the first call on a thread, S_FALSE after.
HRESULT CoInitialize(void* reserved = nullptr);
void CoUninitialize();

// Creates one of the platform's classes: the XML DOM document and the HTML
// document. CO_E_NOTINITIALIZED on a thread that has not initialised COM,
// REGDB_E_CLASSNOTREG for any other class, CLASS_E_NOAGGREGATION with an outer
// object.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);

namespace korrin::platform {
// Whether the calling thread has initialised COM (for tests).
bool IsComInitialized();
}  // namespace korrin::platform
