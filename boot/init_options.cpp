// InitBootOptions: the walk over NVRAM that fills the option model.
#include "boot/bootflow.h"
#include "boot/bootoptions.h"
#include "boot/order_lists.h"
#include "engine/engine.h"
#include "engine/variables.h"

namespace {

// Name sizes in bytes, terminator included, that can name an option.
constexpr UINTN kBootNameSize = sizeof(u"BOOTXXXX");
constexpr UINTN kDriverNameSize = sizeof(u"DRIVERXXXX");
constexpr UINTN kKeyNameSize = sizeof(u"KEYXXXX");
constexpr UINTN kInitialNameBufferSize = 80;
constexpr UINTN kBootPrefixLength = 4;
constexpr UINTN kDriverPrefixLength = 6;
constexpr UINT32 kBootOrderCacheIndex = 7;

enum class OptionKind : UINT8 { None, Boot, Driver, Key };

// The collation protocol's matcher wants writable patterns.
struct NamePatterns {
  CHAR16 Boot[sizeof(u"boot[0-9a-f][0-9a-f][0-9a-f][0-9a-f]") / sizeof(CHAR16)];
  CHAR16 Driver[sizeof(u"Driver[0-9a-f][0-9a-f][0-9a-f][0-9a-f]") / sizeof(CHAR16)];
  CHAR16 Key[sizeof(u"Key[0-9a-f][0-9a-f][0-9a-f][0-9a-f]") / sizeof(CHAR16)];
};

template <UINTN N>
void CopyPattern(CHAR16 (&out)[N], const CHAR16 (&in)[N]) {
  for (UINTN i = 0; i < N; ++i) out[i] = in[i];
}

NamePatterns MakePatterns() {
  NamePatterns patterns;
  CopyPattern(patterns.Boot, u"boot[0-9a-f][0-9a-f][0-9a-f][0-9a-f]");
  CopyPattern(patterns.Driver, u"Driver[0-9a-f][0-9a-f][0-9a-f][0-9a-f]");
  CopyPattern(patterns.Key, u"Key[0-9a-f][0-9a-f][0-9a-f][0-9a-f]");
  return patterns;
}

struct NameMatcher {
  EFI_UNICODE_COLLATION_PROTOCOL* collation;
  NamePatterns patterns;

  OptionKind Classify(CHAR16* name, UINTN nameSize) {
    if (nameSize == kBootNameSize || nameSize == kDriverNameSize) {
      if (collation->MetaiMatch(collation, name, patterns.Boot)) return OptionKind::Boot;
      if (collation->MetaiMatch(collation, name, patterns.Driver)) return OptionKind::Driver;
    } else if (nameSize == kKeyNameSize && collation->MetaiMatch(collation, name, patterns.Key)) {
      return OptionKind::Key;
    }
    return OptionKind::None;
  }
};

UINTN NameSize(const CHAR16* name) { return (StringLength(name) + 1) * sizeof(CHAR16); }

PoolPtr<UINT8> CopyBytes(ByteSpan bytes) {
  PoolPtr<UINT8> copy(static_cast<UINT8*>(EngineAllocatePool(bytes.size())));
  if (copy) __builtin_memcpy(copy.Get(), bytes.data(), bytes.size());
  return copy;
}

// The description, with the drive's size behind it for a boot option.
PoolPtr<CHAR16> CopyDescription(ByteSpan description, ByteSpan path, bool boot) {
  PoolPtr<CHAR16> text(reinterpret_cast<CHAR16*>(CopyBytes(description).Release()));
  if (!text || !boot) return text;
  PoolPtr<CHAR16> suffix(GetDevicePathSizeSuffix(path));
  if (!suffix) return text;
  UINTN length = StringLength(text.Get());
  while (length > 0 && text.Get()[length - 1] == u' ') --length;
  const UINTN suffixLength = StringLength(suffix.Get());
  PoolPtr<CHAR16> joined(static_cast<CHAR16*>(EngineAllocatePool((length + suffixLength + 1) * sizeof(CHAR16))));
  if (!joined) return text;
  __builtin_memcpy(joined.Get(), text.Get(), length * sizeof(CHAR16));
  __builtin_memcpy(joined.Get() + length, suffix.Get(), (suffixLength + 1) * sizeof(CHAR16));
  return joined;
}

void FillRecord(BootOptionRecord& record, UINT16 number, const LoadOptionView& option, bool boot) {
  record.OptionNumber = number;
  record.Attributes = option.Attributes;
  record.FilePathList = CopyBytes(option.FilePathList);
  record.FilePathListLength = record.FilePathList ? option.FilePathList.size() : 0;
  record.Description = CopyDescription(option.Description, record.Path(), boot);
  if (!option.OptionalData.empty()) {
    record.OptionalData = CopyBytes(option.OptionalData);
    record.OptionalDataSize = record.OptionalData ? option.OptionalData.size() : 0;
  }
}

// Reads one option variable into the model. A missing or malformed variable
// is skipped; only an array that cannot grow is an error.
EFI_STATUS AddOption(const CHAR16* name, bool boot) {
  auto number = ParseHexNumber4(name + (boot ? kBootPrefixLength : kDriverPrefixLength));
  if (!number) return EFI_SUCCESS;
  UINTN size = 0;
  PoolPtr<UINT8> bytes(static_cast<UINT8*>(GetVariableAlloc(name, EFI_GLOBAL_VARIABLE, nullptr, &size)));
  if (!bytes) return EFI_SUCCESS;
  auto option = ParseLoadOption(ByteSpan(bytes.Get(), size));
  if (!option) return EFI_SUCCESS;
  BootOptionRecord* record = (boot ? BootOptions.Boot : BootOptions.Driver).Append();
  if (record == nullptr) return EFI_OUT_OF_RESOURCES;
  FillRecord(*record, *number, *option, boot);
  return EFI_SUCCESS;
}

EFI_STATUS AddNamedVariable(NameMatcher& matcher, CHAR16* name) {
  switch (matcher.Classify(name, NameSize(name))) {
    case OptionKind::Boot:
      return AddOption(name, true);
    case OptionKind::Driver:
      return AddOption(name, false);
    case OptionKind::Key:
      AddBootHotKey(name);
      return EFI_SUCCESS;
    case OptionKind::None:
      return EFI_SUCCESS;
  }
  return EFI_SUCCESS;
}

// Every variable name in turn. Errors other than a short buffer end the walk.
EFI_STATUS WalkAllVariables(NameMatcher& matcher) {
  UINTN capacity = kInitialNameBufferSize;
  PoolPtr<CHAR16> name(static_cast<CHAR16*>(EngineAllocateZeroPool(capacity)));
  if (!name) return EFI_OUT_OF_RESOURCES;
  // GetNextVariableName finds its place from the last name and its GUID.
  EFI_GUID vendor{};
  for (;;) {
    UINTN size = capacity;
    EFI_STATUS status = EngineServices.RuntimeServices->GetNextVariableName(&size, name.Get(), &vendor);
    if (status == EFI_BUFFER_TOO_SMALL) {
      void* grown = ReallocateBuffer(name.Get(), capacity, size);
      if (grown == nullptr) return EFI_OUT_OF_RESOURCES;
      name.Release();  // the old block went back with the reallocation
      name.Reset(static_cast<CHAR16*>(grown));
      capacity = size;
      continue;
    }
    if (EFI_ERROR(status)) return EFI_SUCCESS;
    status = AddNamedVariable(matcher, name.Get());
    if (EFI_ERROR(status)) return status;
  }
}

// The first "BootOrder" entry alone, for the single-option boot flow.
EFI_STATUS AddFirstOrderedOption() {
  UINTN size = 0;
  PoolPtr<UINT8> order(GetVariableCopy(kBootOrderCacheIndex, u"BootOrder", &EFI_GLOBAL_VARIABLE, nullptr, &size));
  if (!order) order.Reset(static_cast<UINT8*>(GetVariableAlloc(u"BootOrder", EFI_GLOBAL_VARIABLE, nullptr, &size)));
  auto first = ReadAt<UINT16>(ByteSpan(order.Get(), order ? size : 0), 0);
  if (!first) return EFI_SUCCESS;
  const OptionVariableName name = FormatOptionVariableName(false, *first);
  return AddOption(name.Text, true);
}

bool ReadsSingleOptionFlow() {
  UINTN size = 0;
  PoolPtr<UINT8> flow(static_cast<UINT8*>(GetVariableAlloc(u"BootFlow", kBootFlowVariableGuid, nullptr, &size)));
  // A shorter value reads as 0, the normal flow.
  auto code = ReadAt<UINT32>(ByteSpan(flow.Get(), flow ? size : 0), 0);
  return code && *code == kBootFlowSingleOption;
}

UINT16 LowestFreeMarker(const OptionArray& options) {
  UINT16 marker = 0xFFFF;
  for (bool lowered = true; lowered;) {
    lowered = false;
    for (const BootOptionRecord& record : options.Records()) {
      if (record.OptionNumber == marker) {
        --marker;
        lowered = true;
      }
    }
  }
  return marker;
}

}  // namespace

OptionVariableName FormatOptionVariableName(bool driver, UINT16 number) {
  constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  OptionVariableName name{};
  const char16_t* prefix = driver ? u"Driver" : u"Boot";
  UINTN i = 0;
  for (; prefix[i] != 0; ++i) name.Text[i] = prefix[i];
  for (int shift = 12; shift >= 0; shift -= 4) name.Text[i++] = kDigits[(number >> shift) & 0xF];
  return name;
}

namespace {

EFI_STATUS LoadBootOptionModel(bool singleOption) {
  BootOptions.Boot.Clear();
  BootOptions.Driver.Clear();
  ForgetPendingOptionDeletions();
  BootOptions.BootDisabledMarker = 0xFFFF;
  BootOptions.DriverDisabledMarker = 0xFFFF;
  NameMatcher matcher{nullptr, MakePatterns()};
  const EFI_STATUS located = LocateUnicodeCollation(&matcher.collation);
  if (EFI_ERROR(located)) return located;
  ClearBootHotKeys();
  BootOptions.SingleOptionOnly = singleOption;
  const EFI_STATUS status = singleOption ? AddFirstOrderedOption() : WalkAllVariables(matcher);
  BootOptions.BootDisabledMarker = LowestFreeMarker(BootOptions.Boot);
  BootOptions.DriverDisabledMarker = LowestFreeMarker(BootOptions.Driver);
  // A failed shrink keeps the larger arrays, which serve as well.
  static_cast<void>(BootOptions.Boot.ShrinkToFit());
  static_cast<void>(BootOptions.Driver.ShrinkToFit());
  if (!singleOption) {
    RebuildBootOrder();
    RebuildDriverOrder();
  }
  return status;
}

}  // namespace

EFI_STATUS InitBootOptions() { return LoadBootOptionModel(ReadsSingleOptionFlow()); }
EFI_STATUS InitAllBootOptions() { return LoadBootOptionModel(false); }
