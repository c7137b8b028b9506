// ComObject<Interfaces...>: the reference counting and QueryInterface shared by
// every object the platform creates. Each live object is counted, so tests can
// prove that a call released everything it took.
#pragma once

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/com/unknown.h"

namespace korrin::platform {

// Number of platform COM objects alive in the process right now.
std::size_t LiveComObjects();

namespace detail {
void CountObjectCreated();
void CountObjectDestroyed();

template <class I>
bool InterfaceChainHas(REFIID iid) {
  if (iid == I::kIID) return true;
  if constexpr (!std::is_void_v<typename I::Base>) return InterfaceChainHas<typename I::Base>(iid);
  return false;
}
}  // namespace detail

template <class... Interfaces>
class ComObject : public Interfaces... {
 public:
  ComObject() { detail::CountObjectCreated(); }
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == IUnknown::kIID) {
      *object = static_cast<IUnknown*>(static_cast<First*>(this));
    } else {
      ((*object == nullptr && detail::InterfaceChainHas<Interfaces>(iid)
            ? (*object = static_cast<Interfaces*>(this), true)
            : false),
       ...);
    }
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ~ComObject() override { detail::CountObjectDestroyed(); }

 private:
  template <class F, class...>
  struct FirstOf {
    using type = F;
  };
  using First = typename FirstOf<Interfaces...>::type;

  std::atomic<ULONG> references_{1};
};

// Creates an object with its first reference owned by the returned pointer.
template <class T, class... Args>
T* NewComObject(Args&&... args) {
  return new T(std::forward<Args>(args)...);
}

}  // namespace korrin::platform
