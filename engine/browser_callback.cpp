// BrowserCallback: the driver whose callback the engine is running reads or
// changes the engine's cached copy of one of its varstores.
#include <algorithm>

#include "engine/callback_state.h"
#include "engine/config_text.h"
#include "engine/form_browser.h"
#include "engine/hii_varstore.h"
#include "engine/memory.h"
#include "engine/setup_actions.h"
#include "engine/setup_data.h"
#include "engine/variables.h"

namespace {

constexpr ConfigView kOffsetKey = u"OFFSET=";

bool SameName(const CHAR16* a, const CHAR16* b, UINTN limit) {
  for (UINTN i = 0; i < limit; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == 0) return true;
  }
  return false;
}

// The buffer store of that GUID and name; the running callback's own
// package list wins over the others.
EFI_STATUS FindVarStore(const EFI_GUID* guid, const CHAR16* name, UINT32* index) {
  if (guid == nullptr) {
    *index = Callbacks.CurrentCallbackVariableIndex;
    return EFI_SUCCESS;
  }
  if (VariableCount() == 0 || name == nullptr) return EFI_NOT_FOUND;
  std::optional<UINT32> last;
  for (UINT32 i = 0; i < VariableCount(); ++i) {
    const VariableRecord* r = VariableRecordAt(i);
    if (r->Guid != *guid || (r->StoreFlags & (kVariableUefi | kVariableNameValue)) != 0) continue;
    if (!SameName(r->Name, name, kVariableNameChars)) continue;
    if (r->HiiHandle == Callbacks.CurrentCallbackHandle) {
      *index = i;
      return EFI_SUCCESS;
    }
    last = i;
  }
  if (!last) return EFI_NOT_FOUND;
  *index = *last;
  return EFI_SUCCESS;
}

EFI_STATUS Retrieve(ByteSpan value, UINTN* size, CHAR16* results) {
  ConfigText answer;
  answer.Append(kOffsetKey).AppendNumber(0).Append(kConfigWidthKey).AppendNumber(value.size());
  answer.Append(kConfigValueKey).AppendValueDigits(value);
  if (!answer.Ok()) return EFI_OUT_OF_RESOURCES;
  const UINTN needed = answer.SizeInBytes();
  const UINTN room = *size;
  *size = needed;
  if (room < needed) return EFI_BUFFER_TOO_SMALL;
  __builtin_memcpy(results, answer.Text(), needed);
  return EFI_SUCCESS;
}

struct Block {
  UINTN offset;
  UINTN width;
  ConfigView value;
};

std::optional<UINTN> NumberOf(ConfigView text) {
  UINT64 number = 0;
  UINTN bytes = sizeof(number);
  UINTN digits = 0;
  if (CountHexDigits(text) == 0 || CountHexDigits(text) > 2 * sizeof(number)) return std::nullopt;
  if (EFI_ERROR(HexStringToBuffer(reinterpret_cast<UINT8*>(&number), &bytes, text, &digits))) return std::nullopt;
  return static_cast<UINTN>(number);
}

// The next OFFSET/WIDTH/VALUE block from `rest` on; nothing when none
// follows or one is malformed.
std::optional<Block> NextBlock(ConfigView& rest) {
  const UINTN at = rest.find(kOffsetKey);
  if (at == ConfigView::npos) return std::nullopt;
  rest.remove_prefix(at);
  const ConfigView block = rest;
  auto offsetText = ConfigElement(block, kOffsetKey);
  auto widthText = ConfigElement(block, kConfigWidthKey);
  auto valueText = ConfigElement(block, kConfigValueKey);
  rest.remove_prefix(kOffsetKey.size());
  if (!offsetText || !widthText || !valueText) return std::nullopt;
  auto off = NumberOf(*offsetText);
  auto width = NumberOf(*widthText);
  if (!off || !width) return std::nullopt;
  return Block{*off, *width, *valueText};
}

// Each block is applied at its own offset; a block that does not lie
// within the variable refuses the whole request before anything changes.
EFI_STATUS Apply(UINT32 index, UINTN cachedSize, ConfigView text) {
  for (int pass = 0; pass < 2; ++pass) {
    ConfigView rest = text;
    UINTN blocks = 0;
    while (auto block = NextBlock(rest)) {
      ++blocks;
      if (block->width == 0 || block->offset > cachedSize || cachedSize - block->offset < block->width) {
        return EFI_INVALID_PARAMETER;
      }
      if (pass == 0) continue;
      PoolPtr<UINT8> bytes = AllocateZeroed<UINT8>(block->width);
      if (!bytes) return EFI_OUT_OF_RESOURCES;
      UINTN size = block->width;
      UINTN digits = 0;
      if (EFI_STATUS s = HexStringToBuffer(bytes.Get(), &size, block->value, &digits); EFI_ERROR(s)) return s;
      if (EFI_STATUS s = SetVariableBytes(index, block->offset, block->width, bytes.Get()); EFI_ERROR(s)) return s;
    }
    if (blocks == 0) return EFI_INVALID_PARAMETER;
  }
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS EFIAPI BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL*, UINTN* resultsDataSize, CHAR16* resultsData,
                                  BOOLEAN retrieveData, const EFI_GUID* variableGuid, const CHAR16* variableName) {
  if (Callbacks.InCallbackFlag == 0 && SetupActions.DefaultsLoadingFlag == 0) return EFI_UNSUPPORTED;
  if (resultsDataSize == nullptr || (*resultsDataSize != 0 && resultsData == nullptr)) return EFI_INVALID_PARAMETER;
  UINT32 index = 0;
  if (EFI_STATUS status = FindVarStore(variableGuid, variableName, &index); EFI_ERROR(status)) return status;
  const VariableRecord* record = VariableRecordAt(index);
  if (record == nullptr) return EFI_SUCCESS;
  if ((record->StoreFlags & kVariableUefi) != 0) return EFI_INVALID_PARAMETER;
  if (IsNameValueStore(*record)) return EFI_UNSUPPORTED;
  UINTN size = 0;
  PoolPtr<UINT8> copy(GetCachedVariableCopy(index, &size));
  if (!copy) return EFI_SUCCESS;
  if (retrieveData) return Retrieve(ByteSpan(copy.Get(), size), resultsDataSize, resultsData);
  if (resultsData == nullptr) return EFI_INVALID_PARAMETER;
  return Apply(index, size, ConfigView(resultsData, StringLength(resultsData)));
}
