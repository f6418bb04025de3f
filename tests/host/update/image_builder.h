// Builds firmware volumes, files and sections as the composer lays them out,
// for tests of the image walk. Sizes are the real ones unless a test
// overwrites them to make a broken image.
#pragma once

#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/uefi/base.h"

using Bytes = std::vector<UINT8>;

template <typename T>
void PutAt(Bytes& bytes, UINTN offset, const T& value) {
  if (bytes.size() < offset + sizeof value) bytes.resize(offset + sizeof value);
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

inline Bytes Concat(std::initializer_list<Bytes> parts, UINTN alignment) {
  Bytes out;
  for (const Bytes& part : parts) {
    out.resize((out.size() + alignment - 1) / alignment * alignment, 0);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

inline Bytes Section(UINT8 type, const Bytes& content) {
  Bytes section = {0, 0, 0, type};
  section.insert(section.end(), content.begin(), content.end());
  const UINT32 size = static_cast<UINT32>(section.size());
  section[0] = size & 0xFF;
  section[1] = (size >> 8) & 0xFF;
  section[2] = (size >> 16) & 0xFF;
  return section;
}

// The same section with the 0xFFFFFF marker and the size in the extension.
inline Bytes ExtendedSection(UINT8 type, const Bytes& content) {
  Bytes section = {0xFF, 0xFF, 0xFF, type, 0, 0, 0, 0};
  section.insert(section.end(), content.begin(), content.end());
  PutAt(section, 4, static_cast<UINT32>(section.size()));
  return section;
}

inline Bytes CompressionContent(UINT8 compression, UINT32 uncompressed, const Bytes& data) {
  Bytes content(5, 0);
  PutAt(content, 0, uncompressed);
  content[4] = compression;
  content.insert(content.end(), data.begin(), data.end());
  return content;
}

inline Bytes GuidedContent(const EFI_GUID& guid, const Bytes& data) {
  Bytes content(20, 0);
  PutAt(content, 0, guid);
  PutAt(content, 16, static_cast<UINT16>(4 + 20));
  content.insert(content.end(), data.begin(), data.end());
  return content;
}

inline Bytes File(const EFI_GUID& name, UINT8 type, const Bytes& sections) {
  Bytes file(24, 0);
  PutAt(file, 0, name);
  file[18] = type;
  file[23] = 0xF8;
  file.insert(file.end(), sections.begin(), sections.end());
  const UINT32 size = static_cast<UINT32>(file.size());
  file[20] = size & 0xFF;
  file[21] = (size >> 8) & 0xFF;
  file[22] = (size >> 16) & 0xFF;
  return file;
}

// A volume of the files and free space up to `length` (rounded up to fit).
inline Bytes Volume(std::initializer_list<Bytes> files, UINTN length = 0) {
  Bytes volume(72, 0);
  for (const Bytes& file : files) {
    volume.resize((volume.size() + 7) / 8 * 8, 0);
    volume.insert(volume.end(), file.begin(), file.end());
  }
  if (volume.size() < length) volume.resize(length, 0xFF);
  PutAt(volume, 32, static_cast<UINT64>(volume.size()));
  PutAt(volume, 40, UINT32{0x4856465F});
  PutAt(volume, 48, UINT16{72});
  return volume;
}
