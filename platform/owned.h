// Owners of firmware resources: pool blocks, events, a raised task priority
// and handle buffers. Each is move-only and gives its resource back when it
// goes out of scope; a raw pointer elsewhere only borrows.
#pragma once

#include <span>
#include <utility>

#include "platform/services.h"

// Frees pool memory; a NULL pointer is left alone.
inline void FreePoolBlock(void* block) {
  if (block != nullptr) IgnoreStatus(BootServices().FreePool(block));
}

// Allocates boot-services pool, or NULL when the pool is exhausted.
inline void* AllocatePoolBlock(UINTN size) {
  void* block = nullptr;
  if (EFI_ERROR(BootServices().AllocatePool(EfiBootServicesData, size, &block))) return nullptr;
  return block;
}

// Owns one pool block handed out by the firmware or allocated here.
template <typename T>
class PoolPtr {
 public:
  constexpr PoolPtr() = default;
  constexpr explicit PoolPtr(T* block) : block_(block) {}
  PoolPtr(PoolPtr&& other) noexcept : block_(other.Release()) {}
  PoolPtr& operator=(PoolPtr&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  PoolPtr(const PoolPtr&) = delete;
  PoolPtr& operator=(const PoolPtr&) = delete;
  ~PoolPtr() { Reset(); }

  T* Get() const { return block_; }
  T* operator->() const { return block_; }
  T& operator*() const { return *block_; }
  explicit operator bool() const { return block_ != nullptr; }

  // For out-parameters of firmware calls that allocate: frees the old block.
  T** OutParam() {
    Reset();
    return &block_;
  }
  T* Release() { return std::exchange(block_, nullptr); }
  void Reset(T* block = nullptr) { FreePoolBlock(std::exchange(block_, block)); }

 private:
  T* block_ = nullptr;
};

// Allocates a zero-filled pool block for `count` values of T.
template <typename T>
PoolPtr<T> AllocateZeroed(UINTN count = 1) {
  const UINTN size = count * sizeof(T);
  if (count != 0 && size / count != sizeof(T)) return PoolPtr<T>();
  auto* block = static_cast<T*>(AllocatePoolBlock(size));
  if (block != nullptr) __builtin_memset(block, 0, size);
  return PoolPtr<T>(block);
}

// Owns a firmware event and closes it.
class ScopedEvent {
 public:
  ScopedEvent() = default;
  explicit ScopedEvent(EFI_EVENT event) : event_(event) {}
  ScopedEvent(ScopedEvent&& other) noexcept : event_(other.Release()) {}
  ScopedEvent& operator=(ScopedEvent&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ScopedEvent(const ScopedEvent&) = delete;
  ScopedEvent& operator=(const ScopedEvent&) = delete;
  ~ScopedEvent() { Reset(); }

  EFI_EVENT Get() const { return event_; }
  EFI_EVENT* OutParam() {
    Reset();
    return &event_;
  }
  EFI_EVENT Release() { return std::exchange(event_, nullptr); }
  void Reset(EFI_EVENT event = nullptr) {
    if (EFI_EVENT old = std::exchange(event_, event)) IgnoreStatus(BootServices().CloseEvent(old));
  }

 private:
  EFI_EVENT event_ = nullptr;
};

// Raises the task priority for the life of the object.
class ScopedTpl {
 public:
  explicit ScopedTpl(EFI_TPL level) : previous_(BootServices().RaiseTPL(level)) {}
  ScopedTpl(const ScopedTpl&) = delete;
  ScopedTpl& operator=(const ScopedTpl&) = delete;
  ~ScopedTpl() { BootServices().RestoreTPL(previous_); }

 private:
  EFI_TPL previous_;
};

// The handles that LocateHandleBuffer found, freed together.
class HandleBuffer {
 public:
  HandleBuffer() = default;
  static HandleBuffer Locate(const EFI_GUID& protocol) {
    HandleBuffer found;
    if (EFI_ERROR(BootServices().LocateHandleBuffer(ByProtocol, &protocol, nullptr, &found.count_,
                                                    found.handles_.OutParam()))) {
      found.count_ = 0;
    }
    return found;
  }
  static HandleBuffer LocateNotified(void* registration) {
    HandleBuffer found;
    if (EFI_ERROR(BootServices().LocateHandleBuffer(ByRegisterNotify, nullptr, registration, &found.count_,
                                                    found.handles_.OutParam()))) {
      found.count_ = 0;
    }
    return found;
  }

  std::span<EFI_HANDLE> Handles() const { return {handles_.Get(), handles_ ? count_ : 0}; }
  bool Empty() const { return Handles().empty(); }

 private:
  PoolPtr<EFI_HANDLE> handles_;
  UINTN count_ = 0;
};

// Looks up a protocol on a handle, typed by its interface.
template <typename Interface>
Interface* HandleProtocolOn(EFI_HANDLE handle, const EFI_GUID& protocol) {
  void* interface = nullptr;
  if (EFI_ERROR(BootServices().HandleProtocol(handle, &protocol, &interface))) return nullptr;
  return static_cast<Interface*>(interface);
}

// Finds the first instance of a protocol in the system.
template <typename Interface>
Interface* LocateProtocolInterface(const EFI_GUID& protocol) {
  void* interface = nullptr;
  if (EFI_ERROR(BootServices().LocateProtocol(&protocol, nullptr, &interface))) return nullptr;
  return static_cast<Interface*>(interface);
}
