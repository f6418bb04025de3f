#include "engine/private_values.h"

#include "engine/grow_buffer.h"
#include "engine/memory.h"
#include "engine/variables.h"
#include "platform/owned.h"

namespace {

struct PrivateValue {
  UINT64 handle;
  EFI_QUESTION_ID questionId;
  UINTN size;
  UINT8* bytes;
};

[[clang::no_destroy]] constinit GrowBuffer Values{8 * sizeof(PrivateValue), 8 * sizeof(PrivateValue)};

std::span<PrivateValue> All() {
  return {reinterpret_cast<PrivateValue*>(Values.Data()), Values.Used() / sizeof(PrivateValue)};
}

PrivateValue* Find(const ControlRecord& control) {
  for (PrivateValue& v : All()) {
    if (v.handle == control.HiiHandle && v.questionId == control.QuestionId) return &v;
  }
  return nullptr;
}

}  // namespace

EFI_STATUS ReadPrivateValue(const ControlRecord& control, UINTN offset, UINTN width, void* out) {
  auto* bytes = static_cast<UINT8*>(out);
  const PrivateValue* v = Find(control);
  for (UINTN i = 0; i < width; ++i) {
    bytes[i] = (v != nullptr && offset + i < v->size) ? v->bytes[offset + i] : 0;
  }
  return EFI_SUCCESS;
}

EFI_STATUS WritePrivateValue(const ControlRecord& control, UINTN offset, UINTN width, const void* bytes) {
  if (offset + width < offset) return EFI_INVALID_PARAMETER;
  PrivateValue* v = Find(control);
  if (v == nullptr) {
    const PrivateValue fresh{control.HiiHandle, control.QuestionId, 0, nullptr};
    if (!Values.Append(&fresh, sizeof(fresh))) return EFI_OUT_OF_RESOURCES;
    v = &All().back();
  }
  if (v->size < offset + width) {
    void* grown = ReallocateBuffer(v->bytes, v->size, offset + width);
    if (grown == nullptr) return EFI_OUT_OF_RESOURCES;
    v->bytes = static_cast<UINT8*>(grown);
    v->size = offset + width;
  }
  __builtin_memcpy(v->bytes + offset, bytes, width);
  return EFI_SUCCESS;
}

void ReleasePrivateValues() {
  for (PrivateValue& v : All()) {
    // A password without storage may have been kept here.
    if (v.bytes != nullptr) __builtin_memset(v.bytes, 0, v.size);
    FreePoolBlock(v.bytes);
  }
  Values.Reset();
}

EFI_STATUS ReadControlBytes(const ControlRecord& control, UINTN offset, UINTN width, void* out) {
  if (control.VariableIndex == kNoStorageVariable) return ReadPrivateValue(control, offset, width, out);
  return GetVariableBytes(control.VariableIndex, offset, width, out, false);
}

EFI_STATUS WriteControlBytes(const ControlRecord& control, UINTN offset, UINTN width, const void* bytes) {
  if (control.VariableIndex == kNoStorageVariable) return WritePrivateValue(control, offset, width, bytes);
  return SetVariableBytes(control.VariableIndex, offset, width, bytes);
}
