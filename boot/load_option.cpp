#include "boot/load_option.h"

namespace {

constexpr UINTN kNodeHeaderSize = sizeof(EFI_DEVICE_PATH_PROTOCOL);

struct NodeHeader {
  UINT8 Type;
  UINT8 SubType;
  UINT16 Length;
};

std::optional<NodeHeader> ReadNodeHeader(ByteReader& reader) {
  auto type = reader.Read<UINT8>();
  auto subType = reader.Read<UINT8>();
  auto length = reader.Read<UINT16>();
  if (!type || !subType || !length) return std::nullopt;
  return NodeHeader{*type, *subType, *length};
}

bool IsEndOfEntirePath(const NodeHeader& node) {
  return node.Type == END_DEVICE_PATH_TYPE && node.SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE;
}

// The description's byte length with its terminator, when it has one.
std::optional<UINTN> MeasureDescription(ByteReader reader) {
  for (UINTN length = 0;;) {
    auto character = reader.Read<CHAR16>();
    if (!character) return std::nullopt;
    length += sizeof(CHAR16);
    if (*character == 0) return length;
  }
}

bool IsSequenceOfPaths(ByteSpan list) {
  if (list.empty()) return false;
  while (!list.empty()) {
    auto length = MeasureDevicePath(list);
    if (!length) return false;
    list = list.subspan(*length);
  }
  return true;
}

}  // namespace

std::optional<UINTN> MeasureDevicePath(ByteSpan bytes) {
  ByteReader reader(bytes);
  for (;;) {
    const UINTN start = reader.Offset();
    auto node = ReadNodeHeader(reader);
    if (!node || node->Length < kNodeHeaderSize) return std::nullopt;
    if (!reader.Seek(start) || !reader.Skip(node->Length)) return std::nullopt;
    if (IsEndOfEntirePath(*node)) return reader.Offset();
  }
}

std::optional<ByteSpan> FirstDevicePathNode(ByteSpan path) {
  ByteReader reader(path);
  auto node = ReadNodeHeader(reader);
  if (!node || node->Length < kNodeHeaderSize || node->Length > path.size()) return std::nullopt;
  return path.first(node->Length);
}

std::optional<ByteSpan> LastDevicePathNode(ByteSpan path) {
  auto length = MeasureDevicePath(path);
  if (!length) return std::nullopt;
  std::optional<ByteSpan> last;
  for (ByteSpan rest = path.first(*length);;) {
    auto node = FirstDevicePathNode(rest);
    if (!node) return std::nullopt;
    if ((*node)[0] == END_DEVICE_PATH_TYPE && (*node)[1] == END_ENTIRE_DEVICE_PATH_SUBTYPE) return last;
    last = node;
    rest = rest.subspan(node->size());
  }
}

bool IsLegacyBootPath(ByteSpan path) {
  auto node = FirstDevicePathNode(path);
  return node && ((*node)[0] & kDevicePathTypeMask) == BBS_DEVICE_PATH && (*node)[1] == BBS_BBS_DP;
}

std::optional<LoadOptionView> ParseLoadOption(ByteSpan bytes) {
  ByteReader reader(bytes);
  auto attributes = reader.Read<UINT32>();
  auto pathListLength = reader.Read<UINT16>();
  if (!attributes || !pathListLength) return std::nullopt;
  auto descriptionLength = MeasureDescription(reader);
  if (!descriptionLength) return std::nullopt;
  auto description = reader.Take(*descriptionLength);
  auto pathList = reader.Take(*pathListLength);
  if (!description || !pathList || !IsSequenceOfPaths(*pathList)) return std::nullopt;
  return LoadOptionView{*attributes, *description, *pathList, reader.Rest()};
}

std::optional<UINT16> ParseHexNumber4(const CHAR16* digits) {
  UINT16 number = 0;
  for (int i = 0; i < 4; ++i) {
    const CHAR16 c = digits[i];
    UINT16 value = 0;
    if (c >= u'0' && c <= u'9') {
      value = static_cast<UINT16>(c - u'0');
    } else if (c >= u'a' && c <= u'f') {
      value = static_cast<UINT16>(c - u'a' + 10);
    } else if (c >= u'A' && c <= u'F') {
      value = static_cast<UINT16>(c - u'A' + 10);
    } else {
      return std::nullopt;
    }
    number = static_cast<UINT16>(number << 4 | value);
  }
  return number;
}
