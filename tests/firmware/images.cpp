/*
 * Plays the image services of UEFI from scripts instead of real executables. A test registers an
 * entry function under a device path or under the contents of a buffer; LoadImage finds the
 * script, records the attempt and publishes a loaded image protocol on a new handle, and
 * StartImage calls the entry. Install() connects the boot services table to the object, which must
 * stay alive while that table is used.
 */
#include "tests/firmware/images.h"

#include <algorithm>

#include "tests/firmware/device_path_walk.h"

namespace {

// Boot services carry no object pointer, so the thunks use the FakeImages built last.
FakeImages* current = nullptr;

constexpr UINT32 kLoadedImageRevision = 0x1000;

EFI_STATUS EFIAPI LoadImageThunk(BOOLEAN bootPolicy, EFI_HANDLE parent, EFI_DEVICE_PATH_PROTOCOL* path, void* source,
                                 UINTN size, EFI_HANDLE* image) {
  return current->LoadImage(bootPolicy != FALSE, parent, path, source, size, image);
}
EFI_STATUS EFIAPI StartImageThunk(EFI_HANDLE image, UINTN* exitDataSize, CHAR16** exitData) {
  return current->StartImage(image, exitDataSize, exitData);
}
EFI_STATUS EFIAPI UnloadImageThunk(EFI_HANDLE image) { return current->UnloadImage(image); }

}  // namespace

FakeImages::FakeImages(FakeProtocols& protocols, EFI_SYSTEM_TABLE& system) : protocols_(protocols), system_(system) {
  current = this;
}

FakeImages::~FakeImages() { current = nullptr; }

void FakeImages::Install(EFI_BOOT_SERVICES& services) {
  services.LoadImage = LoadImageThunk;
  services.StartImage = StartImageThunk;
  services.UnloadImage = UnloadImageThunk;
}

void FakeImages::AddImage(std::vector<UINT8> devicePath, Entry entry) {
  scripts_.push_back({std::move(devicePath), false, std::move(entry)});
}

void FakeImages::AddRefusedImage(std::vector<UINT8> devicePath, EFI_STATUS status) {
  // The status becomes the script's loadStatus, which LoadImage returns.
  scripts_.push_back({std::move(devicePath), false, [](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return EFI_SUCCESS; }, status});
}

void FakeImages::AddImageBuffer(std::vector<UINT8> contents, Entry entry) {
  scripts_.push_back({std::move(contents), true, std::move(entry)});
}

// The whole key must match byte for byte. The first match wins, so a later script with the same
// key and kind is not reached.
const FakeImages::Script* FakeImages::FindScript(ByteSpan key, bool byBuffer) const {
  for (const Script& script : scripts_) {
    if (script.byBuffer == byBuffer && std::ranges::equal(script.key, key)) return &script;
  }
  return nullptr;
}

FakeImages::Loaded* FakeImages::FindLoaded(EFI_HANDLE image) {
  for (auto& loaded : loaded_) {
    if (loaded->handle == image && image != nullptr) return loaded.get();
  }
  return nullptr;
}

// The protocol structure lives inside the Loaded entry, so it is uninstalled before the entry is
// freed. `image` dangles afterwards.
void FakeImages::Forget(Loaded* image) {
  IgnoreStatus(protocols_.UninstallProtocolInterface(image->handle, &EFI_LOADED_IMAGE_PROTOCOL_GUID, &image->protocol));
  std::erase_if(loaded_, [image](const auto& owned) { return owned.get() == image; });
}

EFI_STATUS FakeImages::LoadImage(bool bootPolicy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL* path,
                                 const void* source, UINTN sourceSize, EFI_HANDLE* image) {
  // The parent must itself be a loaded image, shown by the protocol on its handle.
  if (image == nullptr || protocols_.Interface(parent, EFI_LOADED_IMAGE_PROTOCOL_GUID) == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  std::vector<UINT8> pathBytes;
  if (auto bytes = DevicePathBytes(path)) pathBytes.assign(bytes->begin(), bytes->end());
  // A source buffer takes precedence; the path is then only recorded.
  const Script* script = source != nullptr ? FindScript(ByteSpan(static_cast<const UINT8*>(source), sourceSize), true)
                                           : FindScript(pathBytes, false);
  const EFI_STATUS status =
      script == nullptr ? (source != nullptr ? EFI_LOAD_ERROR : EFI_NOT_FOUND) : script->loadStatus;
  // Recorded before the early return, so attempts without a script are listed too.
  loads_.push_back({bootPolicy, pathBytes, status});
  if (script == nullptr) return status;
  // Held by pointer, so the installed protocol keeps its address when the list grows.
  auto& loaded = loaded_.emplace_back(std::make_unique<Loaded>());
  loaded->path = std::move(pathBytes);
  // An index stays valid when scripts_ reallocates; a pointer would not.
  loaded->script = static_cast<UINTN>(script - scripts_.data());
  loaded->protocol.Revision = kLoadedImageRevision;
  loaded->protocol.ParentHandle = parent;
  loaded->protocol.SystemTable = &system_;
  // Points into the entry's own copy of the path, so it is set after the move above.
  loaded->protocol.FilePath =
      loaded->path.empty() ? nullptr : reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(loaded->path.data());
  loaded->protocol.ImageCodeType = EfiLoaderCode;
  loaded->protocol.ImageDataType = EfiLoaderData;
  IgnoreStatus(
      protocols_.InstallProtocolInterface(&loaded->handle, &EFI_LOADED_IMAGE_PROTOCOL_GUID, &loaded->protocol));
  *image = loaded->handle;
  return status;
}

EFI_STATUS FakeImages::StartImage(EFI_HANDLE image, UINTN* exitDataSize, CHAR16** exitData) {
  Loaded* loaded = FindLoaded(image);
  if (loaded == nullptr) return EFI_INVALID_PARAMETER;
  ++starts_;
  if (exitDataSize != nullptr) *exitDataSize = 0;
  if (exitData != nullptr) *exitData = nullptr;
  // Copy: the entry may script or load further images, which moves the lists.
  const Entry entry = scripts_[loaded->script].entry;
  const EFI_STATUS status = entry(image, &system_);
  // Looked up again because the entry may have unloaded its own image, leaving `loaded` dangling.
  if (Loaded* still = FindLoaded(image)) Forget(still);
  return status;
}

EFI_STATUS FakeImages::UnloadImage(EFI_HANDLE image) {
  Loaded* loaded = FindLoaded(image);
  if (loaded == nullptr) return EFI_INVALID_PARAMETER;
  Forget(loaded);
  return EFI_SUCCESS;
}
