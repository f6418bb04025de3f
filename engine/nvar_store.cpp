#include "engine/nvar_store.h"

#include <algorithm>

namespace {

constexpr UINTN kGuidSize = sizeof(EFI_GUID);
constexpr UINTN kSizeOffset = 4;
constexpr UINTN kLinkOffset = 6;
constexpr UINTN kAttributesOffset = 9;

struct NvarHeader {
  UINT16 size;
  UINT32 link;
  UINT8 attributes;
};

std::optional<NvarHeader> HeaderAt(UINTN at, const NvarStoreDescriptor& store) {
  if (at >= store.End || store.End - at < kNvarHeaderSize) return std::nullopt;
  const ByteSpan bytes = store.Area.subspan(at, kNvarHeaderSize);
  if (!std::equal(std::begin(kNvarSignature), std::end(kNvarSignature), bytes.begin())) return std::nullopt;
  const UINT32 link = bytes[kLinkOffset] | (bytes[kLinkOffset + 1] << 8) | (bytes[kLinkOffset + 2] << 16);
  return NvarHeader{ReadAt<UINT16>(bytes, kSizeOffset).value_or(0), link, bytes[kAttributesOffset]};
}

// The header of a record already known to be usable.
NvarHeader UsableHeader(UINTN at, const NvarStoreDescriptor& store) {
  return HeaderAt(at, store).value_or(NvarHeader{});
}

// The size of the extended header at the end of the record, 0 without one.
std::optional<UINTN> ExtendedSize(ByteSpan record, UINT8 attributes) {
  if ((attributes & kNvarExtendedHeader) == 0) return 0;
  const UINT16 e = ReadAt<UINT16>(record, record.size() - sizeof(UINT16)).value_or(0);
  // The extended attributes byte and the size itself, inside the record.
  if (e < 1 + sizeof(UINT16) || e > record.size() - kNvarHeaderSize) return std::nullopt;
  return e;
}

bool ChecksumHolds(ByteSpan record, UINT8 attributes, UINTN extended) {
  if (extended == 0) return true;
  const UINT8 extendedAttributes = record[record.size() - extended];
  if ((extendedAttributes & kNvarChecksum) == 0 || (attributes & kNvarValid) == 0) return true;
  UINT8 sum = static_cast<UINT8>(attributes + record[kSizeOffset] + record[kSizeOffset + 1]);
  for (UINT8 b : record.subspan(kNvarHeaderSize)) sum = static_cast<UINT8>(sum + b);
  return sum == 0;
}

ByteSpan RecordBytes(UINTN at, const NvarHeader& h, const NvarStoreDescriptor& store) {
  return store.Area.subspan(at, h.size);
}

// Where the name begins, or nothing for a data-only record.
std::optional<UINTN> NameOffset(UINT8 attributes) {
  if ((attributes & kNvarDataOnly) != 0) return std::nullopt;
  return kNvarHeaderSize + ((attributes & kNvarGuidInRecord) != 0 ? kGuidSize : 1);
}

// The length of the NUL-terminated name in bytes, within `limit`.
std::optional<UINTN> NameLength(ByteSpan record, UINTN from, UINTN limit, bool ascii) {
  const UINTN unit = ascii ? 1 : sizeof(CHAR16);
  for (UINTN at = from; at + unit <= limit; at += unit) {
    if (record[at] == 0 && (ascii || record[at + 1] == 0)) return at + unit - from;
  }
  return std::nullopt;
}

struct NvarLayout {
  UINTN dataOffset;
  UINTN dataSize;
};

// The data of a usable record; nothing when its name does not end before
// the extended header or its GUID index lies outside the GUID table.
std::optional<NvarLayout> LayoutOf(UINTN at, const NvarStoreDescriptor& store) {
  const auto h = HeaderAt(at, store);
  if (!h) return std::nullopt;
  const ByteSpan record = RecordBytes(at, *h, store);
  const auto extended = ExtendedSize(record, h->attributes);
  if (!extended) return std::nullopt;
  const UINTN limit = record.size() - *extended;
  const auto name = NameOffset(h->attributes);
  if (!name) return NvarLayout{kNvarHeaderSize, limit - kNvarHeaderSize};
  if (*name > limit) return std::nullopt;
  if ((h->attributes & kNvarGuidInRecord) == 0 && kGuidSize * (record[kNvarHeaderSize] + 1UL) > store.Area.size()) {
    return std::nullopt;
  }
  const auto length = NameLength(record, *name, limit, (h->attributes & kNvarAsciiName) != 0);
  if (!length) return std::nullopt;
  return NvarLayout{*name + *length, limit - *name - *length};
}

bool IsListed(UINTN at, const NvarStoreDescriptor& store) {
  const NvarHeader h = UsableHeader(at, store);
  return (h.attributes & kNvarValid) != 0 && (h.attributes & kNvarDataOnly) == 0;
}

std::optional<EFI_GUID> GuidOf(UINTN at, ByteSpan record, UINT8 attributes, const NvarStoreDescriptor& store) {
  if ((attributes & kNvarGuidInRecord) != 0) return ReadAt<EFI_GUID>(record, kNvarHeaderSize);
  const UINTN back = kGuidSize * (record[kNvarHeaderSize] + 1UL);
  if (back > store.Area.size()) return std::nullopt;
  return ReadAt<EFI_GUID>(store.Area, store.Area.size() - back);
}

}  // namespace

bool IsNvarRecordUsable(UINTN at, const NvarStoreDescriptor& store) {
  const auto h = HeaderAt(at, store);
  if (!h || h->attributes == kNvarErased) return false;
  if (h->size <= kNvarHeaderSize || h->size == kNvarErasedSize || h->size > store.End - at) return false;
  if (h->link != kNvarLastLink && (h->link < h->size || h->link >= store.End - at)) return false;
  const ByteSpan record = RecordBytes(at, *h, store);
  const auto extended = ExtendedSize(record, h->attributes);
  return extended && ChecksumHolds(record, h->attributes, *extended);
}

void InitNvarStore(NvarStoreDescriptor& store, UINTN firstRecordOffset, UINT8 flag) {
  const UINTN size = store.Area.size();
  store.GuidTableEnd = size >= kGuidSize ? size - kGuidSize : 0;
  store.End = size;
  store.FirstRecord = std::min(firstRecordOffset, size);
  store.Flag = flag;
  store.Offset = 0;
  const auto first = FirstNvarRecord(store);
  if (first) {
    store.FirstRecord = *first;
  } else if (!IsNvarRecordUsable(store.FirstRecord, store)) {
    store.End = 0;
  }
}

namespace {

// The first listed record from `at` on: usable records that are not
// listed are stepped over, and so are damaged ones while their size can be
// trusted to lead to the next record.
std::optional<UINTN> ScanNvarRecords(UINTN at, const NvarStoreDescriptor& store) {
  while (at < store.End) {
    if (IsNvarRecordUsable(at, store)) {
      if (IsListed(at, store)) return at;
      at += UsableHeader(at, store).size;
      continue;
    }
    const auto size = ReadAt<UINT16>(store.Area.first(store.End), at + kSizeOffset);
    if (!size || *size == kNvarErasedSize || *size <= kNvarHeaderSize || *size > store.End - at) return std::nullopt;
    at += *size;
  }
  return std::nullopt;
}

}  // namespace

// A damaged first record hides nothing behind it: the scan starts there.
std::optional<UINTN> FirstNvarRecord(const NvarStoreDescriptor& store) {
  return ScanNvarRecords(store.FirstRecord, store);
}

std::optional<UINTN> NextNvarRecord(UINTN at, const NvarStoreDescriptor& store) {
  if (!IsNvarRecordUsable(at, store)) return std::nullopt;
  return ScanNvarRecords(at + UsableHeader(at, store).size, store);
}

std::optional<UINTN> MatchNvarRecord(UINTN at, std::u16string_view name, const EFI_GUID& guid,
                                     const NvarStoreDescriptor& store) {
  if (!IsNvarRecordUsable(at, store)) return std::nullopt;
  const NvarHeader h = UsableHeader(at, store);
  const auto layout = LayoutOf(at, store);
  const auto nameAt = NameOffset(h.attributes);
  if (!layout || !nameAt) return std::nullopt;
  const ByteSpan record = RecordBytes(at, h, store);
  const bool ascii = (h.attributes & kNvarAsciiName) != 0;
  const UINTN unit = ascii ? 1 : sizeof(CHAR16);
  const UINTN length = layout->dataOffset - *nameAt;
  if (length / unit != name.size() + 1) return std::nullopt;
  for (UINTN i = 0; i < name.size(); ++i) {
    const UINTN p = *nameAt + i * unit;
    const CHAR16 c = ascii ? record[p] : static_cast<CHAR16>(record[p] | (record[p + 1] << 8));
    if (c != name[i]) return std::nullopt;
  }
  const auto recordGuid = GuidOf(at, record, h.attributes, store);
  if (!recordGuid || !(*recordGuid == guid)) return std::nullopt;
  return length;
}

std::optional<NvarMatch> FindNvarRecord(std::u16string_view name, const EFI_GUID& guid,
                                        const NvarStoreDescriptor& store) {
  for (auto at = FirstNvarRecord(store); at; at = NextNvarRecord(*at, store)) {
    if (auto length = MatchNvarRecord(*at, name, guid, store)) return NvarMatch{*at, *length};
  }
  return std::nullopt;
}

std::optional<ByteSpan> GetNvarData(UINTN at, const NvarStoreDescriptor& store) {
  if (!IsNvarRecordUsable(at, store)) return std::nullopt;
  // Links only point forward (a link is at least its record's size), so the
  // chain ends.
  for (NvarHeader h = UsableHeader(at, store); h.link != kNvarLastLink; h = UsableHeader(at, store)) {
    if (!IsNvarRecordUsable(at + h.link, store)) break;
    at += h.link;
  }
  const auto layout = LayoutOf(at, store);
  if (!layout) return std::nullopt;
  return store.Area.subspan(at + layout->dataOffset, layout->dataSize);
}

EFI_STATUS FindNvarVariable(const CHAR16* name, const EFI_GUID* guid, UINTN* size, void* buffer,
                            const NvarStoreDescriptor& store) {
  if (name == nullptr || guid == nullptr || size == nullptr || (buffer == nullptr && *size != 0)) {
    return EFI_INVALID_PARAMETER;
  }
  UINTN length = 0;
  while (name[length] != 0) ++length;
  const auto match = FindNvarRecord(std::u16string_view(name, length), *guid, store);
  if (!match) return EFI_NOT_FOUND;
  const auto data = GetNvarData(match->Record, store);
  if (!data) return EFI_NOT_FOUND;
  if (*size < data->size()) {
    *size = data->size();
    return EFI_BUFFER_TOO_SMALL;
  }
  *size = data->size();
  if (!data->empty()) __builtin_memcpy(buffer, data->data(), data->size());
  return EFI_SUCCESS;
}
