#include "gui/files/stream_file.h"

#include <cstring>
#include <new>

#include "gui/files/embedded_font.h"

namespace {

constexpr char kScheme[] = "file://";
constexpr size_t kSchemeLength = sizeof(kScheme) - 1;
constexpr size_t kSchemeLetters = 4;
constexpr size_t kVolumeDigit = 2;  // in "fsN:\"
constexpr size_t kSearchableVolumes = 10;
constexpr std::u16string_view kFirstVolume = u"fs0:\\";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool HasFileScheme(const char* name) {
  for (size_t i = 0; i < kSchemeLength; ++i) {
    if (name[i] == '\0') return false;
    const char c = i < kSchemeLetters ? Lower(name[i]) : name[i];
    if (c != kScheme[i]) return false;
  }
  return true;
}

// The name as UTF-16 behind `prefix`, in a block sized to both.
PoolPtr<CHAR16> Widen(std::u16string_view prefix, const char* text, size_t& length) {
  const size_t text_length = std::strlen(text);
  length = prefix.size() + text_length;
  PoolPtr<CHAR16> wide = AllocateZeroed<CHAR16>(length + 1);
  if (!wide) return wide;
  for (size_t i = 0; i < prefix.size(); ++i) wide.Get()[i] = prefix[i];
  for (size_t i = 0; i < text_length; ++i) wide.Get()[prefix.size() + i] = static_cast<uint8_t>(text[i]);
  return wide;
}

StreamFilePtr FromVolumeFile(OpenVolumeFile file, uint16_t mode) {
  const auto size = VolumeFileSize(file.Get());
  if (!size || *size > UINT32_MAX) return nullptr;
  return StreamFilePtr(new (std::nothrow) StreamFile(std::move(file), static_cast<uint32_t>(*size), mode));
}

StreamFilePtr TryVolume(const FileSystemList& list, CHAR16* buffer, size_t length, size_t volume, uint16_t mode) {
  if (volume >= kSearchableVolumes) return nullptr;
  buffer[kVolumeDigit] = static_cast<CHAR16>(u'0' + volume);
  OpenVolumeFile file = OpenVolumePath(list, {buffer, length}, mode & (kStreamRead | kStreamWrite));
  return file ? FromVolumeFile(std::move(file), mode) : nullptr;
}

StreamFilePtr SearchVolumes(const char* rest, uint16_t mode) {
  const FileSystemList list = ListFileSystems();
  size_t length = 0;
  PoolPtr<CHAR16> buffer = Widen(kFirstVolume, rest, length);
  if (!buffer) return nullptr;
  if (list.own) {
    if (StreamFilePtr found = TryVolume(list, buffer.Get(), length, *list.own, mode)) return found;
  }
  size_t explicit_length = 0;
  PoolPtr<CHAR16> explicit_name = Widen(u"", rest, explicit_length);
  if (explicit_name && ParseVolumePath({explicit_name.Get(), explicit_length})) {
    OpenVolumeFile file =
        OpenVolumePath(list, {explicit_name.Get(), explicit_length}, mode & (kStreamRead | kStreamWrite));
    if (file) return FromVolumeFile(std::move(file), mode);
    // An explicit path found nowhere is tried on every other volume.
    buffer = std::move(explicit_name);
    length = explicit_length;
  }
  for (size_t i = 0; i < list.handles.Handles().size(); ++i) {
    if (list.own && i == *list.own) continue;
    if (StreamFilePtr found = TryVolume(list, buffer.Get(), length, i, mode)) return found;
  }
  return nullptr;
}

}  // namespace

StreamFile::StreamFile(std::span<const uint8_t> data, uint16_t mode)
    : data_(data.data()), mode_(mode), size_(static_cast<uint32_t>(data.size())), kind_(StreamKind::kMemory) {}

StreamFile::StreamFile(OpenVolumeFile file, uint32_t size, uint16_t mode)
    : mode_(mode), size_(size), kind_(StreamKind::kLibrary), file_(std::move(file)) {}

size_t StreamFile::Read(void* buffer, size_t n) {
  if (n > size_ || position_ > size_ - n) return 0;
  if (kind_ == StreamKind::kMemory) {
    if (n != 0) std::memcpy(buffer, data_ + position_, n);
  } else {
    UINTN read = n;
    EFI_FILE_PROTOCOL* file = file_.Get();
    if (EFI_ERROR(file->Read(file, &read, buffer)) || read != n) {
      IgnoreStatus(file->SetPosition(file, position_));
      return 0;
    }
  }
  position_ += static_cast<uint32_t>(n);
  return n;
}

EFI_STATUS StreamFile::Seek(int64_t offset, SeekOrigin origin) {
  int64_t target = 0;
  switch (origin) {
    case SeekOrigin::kStart:
      target = offset;
      break;
    case SeekOrigin::kCurrent:
      target = static_cast<int64_t>(position_) + offset;
      break;
    case SeekOrigin::kEnd:
      target = size_;
      break;
    default:
      return EFI_INVALID_PARAMETER;
  }
  if (target < 0 || target > static_cast<int64_t>(size_)) return EFI_INVALID_PARAMETER;
  if (kind_ == StreamKind::kLibrary) {
    EFI_FILE_PROTOCOL* file = file_.Get();
    const EFI_STATUS status = file->SetPosition(file, static_cast<UINT64>(target));
    if (EFI_ERROR(status)) return status;
  }
  position_ = static_cast<uint32_t>(target);
  return EFI_SUCCESS;
}

StreamFilePtr OpenFileByUrl(const char* name, uint16_t mode) {
  if (name == nullptr) return nullptr;
  if (!HasFileScheme(name)) {
    if (std::strcmp(name, kEmbeddedFontName) != 0) return nullptr;
    const std::span<const uint8_t> font = EmbeddedFontData();
    if (font.empty()) return nullptr;
    return StreamFilePtr(new (std::nothrow) StreamFile(font, mode));
  }
  return SearchVolumes(name + kSchemeLength, mode);
}

StreamFilePtr OpenStreamFile(const char* name, uint16_t) { return OpenFileByUrl(name, kStreamRead); }

std::optional<std::unique_ptr<uint8_t[]>> ReadWholeStream(StreamFile& file, uint32_t limit) {
  const uint32_t size = file.Size();
  if (size == 0 || size > limit || file.Seek(0, SeekOrigin::kStart) != EFI_SUCCESS) return std::nullopt;
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
  if (bytes == nullptr || file.Read(bytes.get(), size) != size) return std::nullopt;
  return bytes;
}
