// Images that tests script: a device path or a memory buffer names an entry
// function, LoadImage gives it an image handle with a loaded-image
// protocol, StartImage runs it. Started images are applications here: they
// are unloaded when their entry returns, as real firmware does.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/loaded_image.h"
#include "tests/firmware/protocols.h"

class FakeImages {
 public:
  using Entry = std::function<EFI_STATUS(EFI_HANDLE image, EFI_SYSTEM_TABLE* system)>;
  struct LoadCall {
    bool bootPolicy;
    std::vector<UINT8> path;
    EFI_STATUS status;
  };

  FakeImages(FakeProtocols& protocols, EFI_SYSTEM_TABLE& system);
  ~FakeImages();
  FakeImages(const FakeImages&) = delete;
  FakeImages& operator=(const FakeImages&) = delete;

  void Install(EFI_BOOT_SERVICES& services);

  // LoadImage of exactly this device path (end node included) loads `entry`.
  void AddImage(std::vector<UINT8> devicePath, Entry entry);
  // LoadImage of this path answers `status` yet hands out a loaded image, as
  // firmware does for an image that loaded but may not run.
  void AddRefusedImage(std::vector<UINT8> devicePath, EFI_STATUS status);
  // LoadImage from a buffer with exactly these bytes loads `entry`.
  void AddImageBuffer(std::vector<UINT8> contents, Entry entry);
  const std::vector<LoadCall>& Loads() const { return loads_; }
  // Images loaded and neither started nor unloaded.
  UINTN LoadedImages() const { return loaded_.size(); }
  UINTN Starts() const { return starts_; }

  EFI_STATUS LoadImage(bool bootPolicy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL* path, const void* source,
                       UINTN sourceSize, EFI_HANDLE* image);
  EFI_STATUS StartImage(EFI_HANDLE image, UINTN* exitDataSize, CHAR16** exitData);
  EFI_STATUS UnloadImage(EFI_HANDLE image);

 private:
  struct Script {
    std::vector<UINT8> key;
    bool byBuffer;
    Entry entry;
    EFI_STATUS loadStatus = EFI_SUCCESS;
  };
  struct Loaded {
    EFI_HANDLE handle = nullptr;
    EFI_LOADED_IMAGE_PROTOCOL protocol{};
    std::vector<UINT8> path;
    UINTN script = 0;
  };

  const Script* FindScript(ByteSpan key, bool byBuffer) const;
  Loaded* FindLoaded(EFI_HANDLE image);
  void Forget(Loaded* image);

  FakeProtocols& protocols_;
  EFI_SYSTEM_TABLE& system_;
  std::vector<Script> scripts_;
  std::vector<std::unique_ptr<Loaded>> loaded_;
  std::vector<LoadCall> loads_;
  UINTN starts_ = 0;
};
