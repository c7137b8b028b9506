// ComPtr<T>: holds one counted reference to a COM object and releases it on
// every way out.
#pragma once

#include <utility>

#include "platform/com/unknown.h"

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a new reference to `object`.
  explicit ComPtr(T* object) : ptr_(object) {
    if (ptr_) ptr_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.ptr_) {}
  ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  template <class U>
  ComPtr(const ComPtr<U>& other) : ComPtr(static_cast<T*>(other.Get())) {}
  ~ComPtr() { Reset(); }

  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }

  // Adopts a reference that the caller already owns (e.g. a result of a call).
  static ComPtr Attach(T* object) {
    ComPtr p;
    p.ptr_ = object;
    return p;
  }
  T* Detach() { return std::exchange(ptr_, nullptr); }

  void Reset() {
    if (T* p = std::exchange(ptr_, nullptr)) p->Release();
  }

  T* Get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  // Releases what is held and gives the address for an out parameter.
  T** ReleaseAndGetAddressOf() {
    Reset();
    return &ptr_;
  }
  void** ReleaseAndGetVoidAddressOf() { return reinterpret_cast<void**>(ReleaseAndGetAddressOf()); }

  // QueryInterface for U; empty when the object does not offer it.
  template <class U>
  HRESULT As(ComPtr<U>* result) const {
    if (!ptr_) return E_POINTER;
    return ptr_->QueryInterface(U::kIID, result->ReleaseAndGetVoidAddressOf());
  }

 private:
  T* ptr_ = nullptr;
};
