#include "tests/host/frontend/memory_volume.h"

#include <algorithm>
#include <cstring>

namespace {

std::u16string Parent(const std::u16string& path) {
  const size_t slash = path.rfind(u'\\');
  return slash == 0 || slash == std::u16string::npos ? u"\\" : path.substr(0, slash);
}

std::u16string Join(const std::u16string& directory, std::u16string name) {
  if (!name.empty() && name[0] == u'\\') return name;
  return directory == u"\\" ? u"\\" + name : directory + u"\\" + name;
}

std::u16string Normalise(std::u16string path) {
  while (path.size() > 1 && path.back() == u'\\') path.pop_back();
  return path;
}

}  // namespace

MemoryVolume::MemoryVolume() : protocol_{{.Revision = 0x10000, .OpenVolume = OpenVolume}, this} {
  nodes_[u"\\"].directory = true;
}

void MemoryVolume::AddDirectory(const std::u16string& path) {
  for (std::u16string at = path; at != u"\\"; at = Parent(at)) nodes_[at].directory = true;
}

void MemoryVolume::AddFile(const std::u16string& path, std::vector<UINT8> contents) {
  AddDirectory(Parent(path));
  nodes_[path] = Node{.directory = false, .contents = std::move(contents)};
}

const std::vector<UINT8>* MemoryVolume::Contents(const std::u16string& path) const {
  auto found = nodes_.find(path);
  return found == nodes_.end() ? nullptr : &found->second.contents;
}

EFI_FILE_PROTOCOL* MemoryVolume::OpenPath(const std::u16string& path) {
  auto file = std::make_unique<OpenFile>();
  file->protocol = {.Revision = 0x10000,
                    .Open = Open,
                    .Close = Close,
                    .Delete = nullptr,
                    .Read = Read,
                    .Write = Write,
                    .GetPosition = nullptr,
                    .SetPosition = SetPosition,
                    .GetInfo = GetInfo,
                    .SetInfo = SetInfo,
                    .Flush = nullptr};
  file->volume = this;
  file->path = path;
  open_.push_back(std::move(file));
  return &open_.back()->protocol;
}

std::vector<UINT8> MemoryVolume::FileInfo(const std::u16string& path) const {
  const Node& node = nodes_.at(path);
  std::u16string name = path == u"\\" ? u"" : path.substr(path.rfind(u'\\') + 1);
  if (path.size() > 2 && path.ends_with(u"\\..")) name = u"..";
  if (path.ends_with(u"\\.")) name = u".";
  std::vector<UINT8> info(sizeof(EFI_FILE_INFO_HEADER) + (name.size() + 1) * 2);
  EFI_FILE_INFO_HEADER header{};
  header.Size = info.size();
  header.FileSize = node.contents.size();
  header.Attribute = node.directory ? EFI_FILE_DIRECTORY : 0;
  header.ModificationTime.Year = 2026;
  header.ModificationTime.Day = static_cast<UINT8>(name.size());
  std::memcpy(info.data(), &header, sizeof header);
  std::memcpy(info.data() + sizeof header, name.data(), name.size() * 2);
  return info;
}

std::vector<std::u16string> MemoryVolume::Children(const std::u16string& directory) const {
  // Like FAT, every directory but the root lists "." and ".." first.
  std::vector<std::u16string> children;
  if (directory != u"\\") children = {directory + u"\\.", directory + u"\\.."};
  for (const auto& [path, node] : nodes_) {
    if (path != u"\\" && Parent(path) == directory) children.push_back(path);
  }
  return children;
}

EFI_STATUS MemoryVolume::OpenVolume(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* self, EFI_FILE_PROTOCOL** root) {
  MemoryVolume* volume = reinterpret_cast<VolumeProtocol*>(self)->volume;
  *root = volume->OpenPath(u"\\");
  return EFI_SUCCESS;
}

EFI_STATUS MemoryVolume::Open(EFI_FILE_PROTOCOL* self, EFI_FILE_PROTOCOL** file, const CHAR16* name, UINT64 mode,
                              UINT64) {
  auto* open = reinterpret_cast<OpenFile*>(self);
  MemoryVolume& volume = *open->volume;
  const std::u16string path = Normalise(Join(open->path, name));
  if (!volume.nodes_.contains(path)) {
    if ((mode & EFI_FILE_MODE_CREATE) == 0) return EFI_NOT_FOUND;
    volume.AddFile(path, {});
  }
  *file = volume.OpenPath(path);
  return EFI_SUCCESS;
}

EFI_STATUS MemoryVolume::Close(EFI_FILE_PROTOCOL* self) {
  auto* open = reinterpret_cast<OpenFile*>(self);
  auto& files = open->volume->open_;
  std::erase_if(files, [open](const auto& file) { return file.get() == open; });
  return EFI_SUCCESS;
}

EFI_STATUS MemoryVolume::Read(EFI_FILE_PROTOCOL* self, UINTN* size, void* buffer) {
  auto* open = reinterpret_cast<OpenFile*>(self);
  const auto& nodes = open->volume->nodes_;
  const std::u16string path =
      open->path.ends_with(u"\\.") || open->path.ends_with(u"\\..") ? Parent(open->path) : open->path;
  const Node& node = nodes.at(path);
  if (!node.directory) {
    const UINTN count =
        std::min<UINTN>(*size, node.contents.size() - std::min<UINTN>(open->position, node.contents.size()));
    std::memcpy(buffer, node.contents.data() + open->position, count);
    open->position += count;
    *size = count;
    return EFI_SUCCESS;
  }
  const std::vector<std::u16string> children = open->volume->Children(path);
  if (open->position >= children.size()) {
    *size = 0;
    return EFI_SUCCESS;
  }
  const std::u16string& child = children[open->position];
  std::vector<UINT8> info = child.ends_with(u"\\.") || child.ends_with(u"\\..") ? open->volume->FileInfo(path)
                                                                                : open->volume->FileInfo(child);
  if (child.ends_with(u"\\.") || child.ends_with(u"\\..")) {
    // The dot entries carry their own names.
    const std::u16string dots = child.substr(child.rfind(u'\\') + 1);
    info.resize(sizeof(EFI_FILE_INFO_HEADER) + (dots.size() + 1) * 2);
    UINT64 infoSize = info.size();
    std::memcpy(info.data(), &infoSize, sizeof infoSize);
    std::memset(info.data() + sizeof(EFI_FILE_INFO_HEADER), 0, info.size() - sizeof(EFI_FILE_INFO_HEADER));
    std::memcpy(info.data() + sizeof(EFI_FILE_INFO_HEADER), dots.data(), dots.size() * 2);
  }
  if (*size < info.size()) {
    *size = info.size();
    return EFI_BUFFER_TOO_SMALL;
  }
  std::memcpy(buffer, info.data(), info.size());
  *size = info.size();
  ++open->position;
  return EFI_SUCCESS;
}

EFI_STATUS MemoryVolume::Write(EFI_FILE_PROTOCOL* self, UINTN* size, const void* buffer) {
  auto* open = reinterpret_cast<OpenFile*>(self);
  MemoryVolume& volume = *open->volume;
  if (EFI_ERROR(volume.WriteStatus)) {
    *size = 0;
    return volume.WriteStatus;
  }
  const UINTN count = std::min(*size, volume.WriteLimit.value_or(*size));
  auto& contents = volume.nodes_.at(open->path).contents;
  if (contents.size() < open->position + count) contents.resize(open->position + count);
  std::memcpy(contents.data() + open->position, buffer, count);
  open->position += count;
  *size = count;
  return EFI_SUCCESS;
}

EFI_STATUS MemoryVolume::SetPosition(EFI_FILE_PROTOCOL* self, UINT64 position) {
  reinterpret_cast<OpenFile*>(self)->position = position;
  return EFI_SUCCESS;
}

EFI_STATUS MemoryVolume::SetInfo(EFI_FILE_PROTOCOL* self, const EFI_GUID* type, UINTN size, const void* buffer) {
  auto* open = reinterpret_cast<OpenFile*>(self);
  auto node = open->volume->nodes_.find(open->path);
  if (*type != EFI_FILE_INFO_GUID || size < sizeof(EFI_FILE_INFO_HEADER) || node == open->volume->nodes_.end()) {
    return EFI_UNSUPPORTED;
  }
  EFI_FILE_INFO_HEADER header{};
  std::memcpy(&header, buffer, sizeof header);
  node->second.contents.resize(header.FileSize);
  return EFI_SUCCESS;
}

EFI_STATUS MemoryVolume::GetInfo(EFI_FILE_PROTOCOL* self, const EFI_GUID* type, UINTN* size, void* buffer) {
  auto* open = reinterpret_cast<OpenFile*>(self);
  MemoryVolume& volume = *open->volume;
  std::vector<UINT8> info;
  if (*type == EFI_FILE_SYSTEM_INFO_GUID) {
    if (volume.InfoFails) return EFI_DEVICE_ERROR;
    info.resize(sizeof(EFI_FILE_SYSTEM_INFO_HEADER) + 2);
    EFI_FILE_SYSTEM_INFO_HEADER header{};
    header.Size = info.size();
    header.VolumeSize = volume.VolumeSize;
    std::memcpy(info.data(), &header, sizeof header);
  } else if (*type == EFI_FILE_INFO_GUID) {
    info = volume.FileInfo(open->path);
  } else {
    return EFI_UNSUPPORTED;
  }
  if (*size < info.size()) {
    *size = info.size();
    return EFI_BUFFER_TOO_SMALL;
  }
  std::memcpy(buffer, info.data(), info.size());
  *size = info.size();
  return EFI_SUCCESS;
}
