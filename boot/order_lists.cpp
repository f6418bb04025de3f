// Rewriting the options of the order and language questions.
#include "boot/order_lists.h"

#include <span>

#include "boot/bootoptions.h"
#include "boot/legacy_order.h"
#include "engine/engine.h"
#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/ifr_conditions.h"
#include "engine/ifr_copies.h"
#include "engine/ifr_walk.h"
#include "engine/memory.h"
#include "engine/strings.h"
#include "engine/variables.h"

namespace {

constexpr EFI_STRING_ID kDisabledStringId = 6;
// Option flags: the value is a UINT16; the default one is marked.
constexpr UINT8 kOptionFlags = 0x01;
constexpr UINT8 kDefaultOptionFlags = 0x11;
constexpr UINTN kOptionStringOffset = 2;
constexpr UINTN kOptionFlagsOffset = 4;
constexpr UINTN kOptionValueOffset = 6;
constexpr UINTN kSmallestTemplate = kOptionValueOffset + sizeof(UINT16);
constexpr UINT8 kEndLength = 2;
constexpr UINTN kLegacyEntriesOffset = 6;

// The string ids of one order list, one per option index, kept across
// builds for the package of the last control built.
struct StringIdList {
  PoolPtr<EFI_STRING_ID> Ids;
  UINTN Count = 0;
  EFI_HII_HANDLE Handle = nullptr;
};

// The copy of each kind's control last rewritten; rewriting another
// control of the kind gives the older copy up.
enum class ListKind : UINT8 { Boot, Driver, Legacy, Language, Count };

struct OrderListState {
  StringIdList BootIds;
  StringIdList DriverIds;
  UINT8* Copies[static_cast<UINTN>(ListKind::Count)] = {};
};
[[clang::no_destroy]] constinit OrderListState Lists;

bool GrowTo(StringIdList& list, UINTN count) {
  if (list.Count >= count) return true;
  PoolPtr<EFI_STRING_ID> grown = AllocateZeroed<EFI_STRING_ID>(count);
  if (!grown) return false;
  for (UINTN i = 0; i < count; ++i) grown.Get()[i] = i < list.Count ? list.Ids.Get()[i] : kNoStringId;
  list.Ids = std::move(grown);
  list.Count = count;
  return true;
}

bool SameText(const CHAR16* a, const CHAR16* b) {
  for (;; ++a, ++b) {
    if (*a != *b) return false;
    if (*a == 0) return true;
  }
}

EFI_STRING_ID OptionStringId(StringIdList& list, UINTN count, EFI_HII_HANDLE handle, UINTN index, const CHAR16* name) {
  if (name == nullptr) name = u"";
  if (handle != list.Handle || index >= count || !GrowTo(list, count)) return NewStringAllLanguages(handle, name);
  EFI_STRING_ID& stored = list.Ids.Get()[index];
  if (Changes.ValueEditedFlag != 0 || stored == kNoStringId) {
    stored = NewStringAllLanguages(handle, name);
    return stored;
  }
  PoolPtr<CHAR16> current(GetHiiString(handle, stored, nullptr));
  if (!current || !SameText(current.Get(), name)) {
    const EFI_STRING_ID id = SetStringAllLanguages(handle, stored, name);
    if (id != kNoStringId && id != 0) stored = id;
  }
  return stored;
}

// The first option of the control in its forms package: the form of every
// option written.
std::optional<ByteSpan> OptionTemplate(const ControlRecord& control) {
  const ByteSpan bytes = PackageBytesFrom(OpcodeOf(control));
  const std::optional<ByteSpan> own = FrontOpcode(bytes);
  if (!own) return std::nullopt;
  for (ByteSpan rest = bytes.subspan(own->size());;) {
    const std::optional<ByteSpan> op = FrontOpcode(rest);
    if (!op || KindOf(*op) == IfrOpcode::End) return std::nullopt;
    if (KindOf(*op) == IfrOpcode::OneOfOption) {
      if (op->size() < kSmallestTemplate || op->size() > kCloneOptionRoom) return std::nullopt;
      return op;
    }
    rest = rest.subspan(op->size());
  }
}

// Writes options from the template behind the control's copied opcode.
class OptionWriter {
 public:
  OptionWriter(UINT8* opcode, ByteSpan form) : at_(opcode + (opcode[1] & ~kIfrScopeBit)), form_(form) {}
  void Put(EFI_STRING_ID string, UINT16 value, bool isDefault) {
    __builtin_memcpy(at_, form_.data(), form_.size());
    __builtin_memcpy(at_ + kOptionStringOffset, &string, sizeof string);
    at_[kOptionFlagsOffset] = isDefault ? kDefaultOptionFlags : kOptionFlags;
    __builtin_memcpy(at_ + kOptionValueOffset, &value, sizeof value);
    at_ += form_.size();
  }
  void End() {
    at_[0] = static_cast<UINT8>(IfrOpcode::End);
    at_[1] = static_cast<UINT8>((form_[1] & kIfrScopeBit) | kEndLength);
  }

 private:
  UINT8* at_;
  ByteSpan form_;
};

// The control's copy with room for `options`, kept as the kind's copy;
// NULL when it cannot be made.
UINT8* CopyControl(ListKind kind, ControlRecord& control, UINTN options) {
  UINT8* opcode = CloneControlIfr(options, control);
  if (opcode == nullptr) return nullptr;
  UINT8* block = control.Condition != 0 ? reinterpret_cast<UINT8*>(control.Condition) : opcode;
  UINT8*& kept = Lists.Copies[static_cast<UINTN>(kind)];
  FreeIfrCopy(kept);
  kept = block;
  return opcode;
}

void PutDisabled(OptionWriter& writer, EFI_HII_HANDLE handle, UINT16 marker) {
  PoolPtr<CHAR16> text(GetHiiString(kEngineHiiHandleAlias, kDisabledStringId, nullptr));
  writer.Put(NewStringAllLanguages(handle, text ? text.Get() : u"Disabled"), marker, false);
}

void BuildOptionOrder(ListKind kind, ControlRecord& control, UINT16 defaultIndex) {
  const bool driver = kind == ListKind::Driver;
  const OptionArray& options = driver ? BootOptions.Driver : BootOptions.Boot;
  const std::optional<ByteSpan> form = OptionTemplate(control);
  if (!form) return;
  const EFI_STRING_ID help = GetHelpStringId(OpcodeOf(control));
  UINT8* opcode = CopyControl(kind, control, options.Count() + 1);
  if (opcode == nullptr) return;
  const EFI_HII_HANDLE handle = HandleOf(control.HiiHandle);
  (driver ? Lists.DriverIds : Lists.BootIds).Handle = handle;
  OptionWriter writer(opcode, *form);
  for (UINTN i = 0; i < options.Count(); ++i) {
    const BootOptionRecord& option = options.Records()[i];
    if (kHideHiddenOptionsSwitch && option.IsHidden()) continue;
    const EFI_STRING_ID id = driver ? GetDriverOptionStringId(handle, i) : GetBootOptionStringId(handle, i);
    writer.Put(id, option.OptionNumber, i == defaultIndex);
  }
  PutDisabled(writer, handle, driver ? BootOptions.DriverDisabledMarker : BootOptions.BootDisabledMarker);
  writer.End();
  control.HelpStringId = help;
}

bool IsQuestion(IfrOpcode kind) {
  using enum IfrOpcode;
  return kind == OneOf || kind == CheckBox || kind == Numeric || kind == Password || kind == Ref || kind == Date ||
         kind == Time || kind == String || kind == OrderedList;
}

// The prompt and help move into the driver's own package with the options.
void MovePromptAndHelp(ControlRecord& control, UINT8* opcode) {
  const EFI_HII_HANDLE from = HandleOf(control.HiiHandle);
  EFI_STRING_ID prompt;
  __builtin_memcpy(&prompt, opcode + kIfrPromptOffset, sizeof prompt);
  PoolPtr<CHAR16> promptText(GetHiiString(from, prompt, nullptr));
  PoolPtr<CHAR16> helpText(GetHiiString(from, control.HelpStringId, nullptr));
  const EFI_STRING_ID newPrompt = NewStringAllLanguages(EngineHiiHandle, promptText ? promptText.Get() : u"");
  const EFI_STRING_ID newHelp = NewStringAllLanguages(EngineHiiHandle, helpText ? helpText.Get() : u"");
  if (!IsQuestion(static_cast<IfrOpcode>(opcode[0]))) return;
  __builtin_memcpy(opcode + kIfrPromptOffset, &newPrompt, sizeof newPrompt);
  control.HelpStringId = newHelp;
  control.HiiHandle = reinterpret_cast<UINT64>(EngineHiiHandle);
}

}  // namespace

EFI_STRING_ID GetBootOptionStringId(EFI_HII_HANDLE handle, UINTN index) {
  const std::span<BootOptionRecord> options = BootOptions.Boot.Records();
  const CHAR16* name = index < options.size() ? GetBootOptionName(options[index]) : nullptr;
  return OptionStringId(Lists.BootIds, options.size(), handle, index, name);
}

EFI_STRING_ID GetDriverOptionStringId(EFI_HII_HANDLE handle, UINTN index) {
  const std::span<BootOptionRecord> options = BootOptions.Driver.Records();
  const CHAR16* name = index < options.size() ? options[index].Description.Get() : nullptr;
  return OptionStringId(Lists.DriverIds, options.size(), handle, index, name);
}

void BuildBootOrderOptions(ControlRecord& control, UINT16 defaultIndex) {
  BuildOptionOrder(ListKind::Boot, control, defaultIndex);
}

void BuildDriverOrderOptions(ControlRecord& control, UINT16 defaultIndex) {
  BuildOptionOrder(ListKind::Driver, control, defaultIndex);
}

void BuildLegacyOrderOptions(ControlRecord& control, UINT16 defaultIndex) {
  const BootOptionRecord* group = CurrentGroupOption();
  if (group == nullptr || !group->LegacyDevices) return;
  const std::optional<ByteSpan> form = OptionTemplate(control);
  if (!form) return;
  const EFI_STRING_ID help = GetHelpStringId(OpcodeOf(control));
  UINT8* opcode = CopyControl(ListKind::Legacy, control, group->LegacyDeviceCount + 1u);
  if (opcode == nullptr) return;
  if (opcode[0] == static_cast<UINT8>(IfrOpcode::OneOf)) {
    // The question then addresses the group's entries in "LegacyDevOrder".
    UINT16 offset;
    __builtin_memcpy(&offset, opcode + kIfrVarStoreInfoOffset, sizeof offset);
    offset = static_cast<UINT16>(offset + group->LegacyGroupOffset + kLegacyEntriesOffset);
    __builtin_memcpy(opcode + kIfrVarStoreInfoOffset, &offset, sizeof offset);
  }
  const EFI_HII_HANDLE handle = HandleOf(control.HiiHandle);
  OptionWriter writer(opcode, *form);
  for (UINT16 i = 0; i < group->LegacyDeviceCount; ++i) {
    const LegacyDeviceEntry& device = group->LegacyDevices.Get()[i];
    writer.Put(NewStringAllLanguages(handle, device.Name), device.BbsIndex, i == defaultIndex);
  }
  PutDisabled(writer, handle, BootOptions.BootDisabledMarker);
  writer.End();
  control.HelpStringId = help;
}

void BuildLanguageControlOptions(ControlRecord& control) {
  const std::optional<ByteSpan> form = OptionTemplate(control);
  if (!form || Languages.Records == nullptr) return;
  UINT8* opcode = CopyControl(ListKind::Language, control, Languages.Count);
  if (opcode == nullptr) return;
  OptionWriter writer(opcode, *form);
  for (UINTN i = 0; i < Languages.Count; ++i) {
    LanguageRecord& language = Languages.Records[i];
    const EFI_STRING_ID id = SetStringAllLanguages(EngineHiiHandle, language.NameId, language.Name);
    if (id != kNoStringId && id != 0) language.NameId = id;
    writer.Put(language.NameId, static_cast<UINT16>(i), false);
  }
  writer.End();
  MovePromptAndHelp(control, opcode);
}

void ReleaseOrderLists() {
  for (UINT8*& copy : Lists.Copies) {
    FreeIfrCopy(copy);
    copy = nullptr;
  }
  Lists.BootIds = {};
  Lists.DriverIds = {};
}

const UINT8* FindControlConditionTarget(const ControlRecord& control, UINT32* variableIndex) {
  UINT32 index = FindConditionVariable(control);
  const UINT8* special = nullptr;
  const UINT8* found = FindConditionOpcode(control, &index, &special);
  if (variableIndex != nullptr) *variableIndex = index;
  return found;
}
