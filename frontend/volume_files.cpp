// Opening, reading and writing files of the volume list by fsN:\ paths.
#include "engine/memory.h"
#include "frontend/usb_files.h"
#include "platform/owned.h"

namespace {

// Opens the root directory of volume N, or NULL.
EFI_FILE_PROTOCOL* OpenRoot(EFI_HANDLE handle) {
  auto* fs = HandleProtocolOn<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(handle, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID);
  EFI_FILE_PROTOCOL* root = nullptr;
  if (fs == nullptr || EFI_ERROR(fs->OpenVolume(fs, &root))) return nullptr;
  return root;
}

const CHAR16* FindCharacter(const CHAR16* text, CHAR16 character) {
  for (; *text != 0; ++text) {
    if (*text == character) return text;
  }
  return nullptr;
}

// The file information in a pool block, grown once to the size the file
// system asks for.
PoolPtr<UINT8> ReadFileInfo(EFI_FILE_PROTOCOL* file, UINTN infoSize) {
  PoolPtr<UINT8> info(static_cast<UINT8*>(AllocatePoolBlock(infoSize)));
  if (!info) return info;
  UINTN size = infoSize;
  EFI_STATUS status = file->GetInfo(file, &EFI_FILE_INFO_GUID, &size, info.Get());
  if (status == EFI_BUFFER_TOO_SMALL) {
    info.Reset(static_cast<UINT8*>(AllocatePoolBlock(size)));
    if (!info) return info;
    status = file->GetInfo(file, &EFI_FILE_INFO_GUID, &size, info.Get());
  }
  if (EFI_ERROR(status) || size < sizeof(EFI_FILE_INFO_HEADER)) info.Reset();
  return info;
}

}  // namespace

UINT64 ParseVolumeNumber(const CHAR16* path) {
  constexpr UINTN kPrefixCapacity = 32;
  CHAR16 prefix[kPrefixCapacity] = {};
  UINTN length = 0;
  while (path[length] != 0 && path[length] != u':' && length + 1 < kPrefixCapacity) {
    prefix[length] = path[length];
    ++length;
  }
  TrimCharacter(prefix, u'f');
  TrimCharacter(prefix, u's');
  const CHAR16* digit = prefix;
  while (*digit == u' ') ++digit;
  UINT64 number = 0;
  for (; *digit >= u'0' && *digit <= u'9'; ++digit) {
    if (__builtin_mul_overflow(number, 10u, &number) || __builtin_add_overflow(number, *digit - u'0', &number)) {
      return ~UINT64{0};
    }
  }
  return number;
}

void TrimCharacter(CHAR16* text, CHAR16 character) {
  UINTN start = 0;
  while (text[start] == character) ++start;
  UINTN end = StringLength(text);
  while (end > start && text[end - 1] == character) --end;
  for (UINTN i = start; i < end; ++i) text[i - start] = text[i];
  text[end - start] = 0;
}

EFI_FILE_PROTOCOL* OpenVolumeFile(const VolumeList& list, const CHAR16* path, UINT64 mode) {
  if (list.VolumeCount == 0 || path == nullptr) return nullptr;
  const UINT64 volume = ParseVolumeNumber(path);
  if (volume >= list.VolumeCount) return nullptr;
  const CHAR16* name = FindCharacter(path, u'\\');
  if (name == nullptr) return nullptr;
  EFI_FILE_PROTOCOL* root = OpenRoot(list.Handles[volume]);
  if (root == nullptr) return nullptr;
  EFI_FILE_PROTOCOL* file = nullptr;
  const EFI_STATUS status = root->Open(root, &file, name, mode, 0);
  IgnoreStatus(root->Close(root));
  if (EFI_ERROR(status)) return nullptr;
  if (mode == EFI_FILE_MODE_READ) IgnoreStatus(file->SetPosition(file, 0));
  return file;
}

UINTN ReadWholeFile(EFI_FILE_PROTOCOL* file, void** buffer, UINTN* size, UINTN infoSize) {
  if (size == nullptr) return 0;
  *size = 0;
  if (file == nullptr || buffer == nullptr || EFI_ERROR(file->SetPosition(file, 0))) return 0;
  PoolPtr<UINT8> info = ReadFileInfo(file, infoSize == 0 ? kDefaultFileInfoSize : infoSize);
  if (!info) return 0;
  EFI_FILE_INFO_HEADER header;
  __builtin_memcpy(&header, info.Get(), sizeof header);
  // An empty file is no content worth a block; the callers take 0 as failure.
  if (header.FileSize == 0 || header.FileSize > ~UINTN{0}) return 0;
  PoolPtr<UINT8> data(static_cast<UINT8*>(AllocatePoolBlock(header.FileSize)));
  if (!data) return 0;
  UINTN read = header.FileSize;
  if (EFI_ERROR(file->Read(file, &read, data.Get())) || read > header.FileSize) return 0;
  *buffer = data.Release();
  *size = read;
  return read;
}

UINTN WriteFileBuffer(EFI_FILE_PROTOCOL* file, const void* buffer, UINTN* written, UINTN size) {
  if (buffer == nullptr || written == nullptr) return static_cast<UINTN>(EFI_INVALID_PARAMETER);
  *written = 0;
  if (file == nullptr || EFI_ERROR(file->SetPosition(file, 0))) return 0;
  UINTN count = size;
  const EFI_STATUS status = file->Write(file, &count, buffer);
  if (EFI_ERROR(status)) return 0;
  *written = count;
  // A short write left part of the file old: that is no success.
  return count == size ? count : 0;
}
