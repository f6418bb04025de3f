#include "engine/control_callbacks.h"

#include <algorithm>

#include "engine/callback_state.h"
#include "engine/dynamic_pages.h"
#include "engine/engine.h"
#include "engine/forms_session.h"
#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/ifr_options.h"
#include "engine/ifr_walk.h"
#include "engine/private_values.h"
#include "engine/setup_actions.h"
#include "engine/strings.h"
#include "platform/uefi/hii_database.h"

namespace {

using enum IfrOpcode;

constexpr UINT64 kEngineMessageHandle = ~UINT64{0};

// The copies taken before a value is committed; they may hold a password,
// so they are wiped before they are freed.
struct SavedCopy {
  PoolPtr<UINT8> bytes;
  UINTN size = 0;

  void Wipe() {
    if (bytes) __builtin_memset(bytes.Get(), 0, size);
    bytes.Reset();
    size = 0;
  }
  EFI_STATUS Take(const void* from, UINTN length, UINTN capacity) {
    Wipe();
    bytes = AllocateZeroed<UINT8>(capacity == 0 ? 1 : capacity);
    if (!bytes) return EFI_OUT_OF_RESOURCES;
    __builtin_memcpy(bytes.Get(), from, std::min(length, capacity));
    size = capacity;
    return EFI_SUCCESS;
  }
};

[[clang::no_destroy]] constinit SavedCopy SavedOldValue{};
[[clang::no_destroy]] constinit SavedCopy SavedOldString{};

std::optional<EFI_BROWSER_ACTION> ActionOfKind(UINTN kind) {
  switch (kind) {
    case kBrowserActionChanged:
      return EFI_BROWSER_ACTION_CHANGING;
    case kCallbackRetrieve:
    case kCallbackFormOpen:
    case kCallbackFormClose:
    case kCallbackDefaultStandard:
    case kCallbackDefaultManufacturing:
      return kind;
    default:
      return std::nullopt;
  }
}

bool IsInteractive(const ControlRecord* control) {
  return control != nullptr && (control->Flags & kControlInteractive) != 0;
}

IfrOpcode OpcodeKindOf(const ControlRecord& control) {
  auto op = OpcodeAt(OpcodeOf(control));
  return op ? KindOf(*op) : End;
}

bool IsText(IfrOpcode kind) { return kind == Password || kind == String; }

// The value that the driver sees: at least an EFI_IFR_TYPE_VALUE, and the
// whole buffer for an ordered list that is longer.
struct CallbackValue {
  PoolPtr<UINT8> bytes;
  UINTN offset = 0;
  UINTN width = 0;
  UINT8 type = static_cast<UINT8>(CallbackValueType::Undefined);
  EFI_STRING_ID createdString = 0;  // the text of a typed value, blanked afterwards

  EFI_IFR_TYPE_VALUE* Typed() { return reinterpret_cast<EFI_IFR_TYPE_VALUE*>(bytes.Get()); }
};

EFI_STATUS AllocateValue(CallbackValue& v, UINTN width) {
  v.bytes = AllocateZeroed<UINT8>(std::max(width + sizeof(CHAR16), sizeof(EFI_IFR_TYPE_VALUE)));
  return v.bytes ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

// Reads the question's new value and puts its old one back into the cache.
EFI_STATUS ReadNewValue(const ControlRecord& control, IfrOpcode kind, CallbackValue& v) {
  v.offset = GetQuestionVarOffset(OpcodeOf(control));
  v.width = GetQuestionValueWidth(control);
  if (EFI_STATUS status = AllocateValue(v, v.width); EFI_ERROR(status)) return status;
  if (kind == Password && SavedOldString.bytes) {
    __builtin_memcpy(v.bytes.Get(), SavedOldString.bytes.Get(), std::min(v.width, SavedOldString.size));
  } else if (EFI_STATUS status = ReadControlBytes(control, v.offset, v.width, v.bytes.Get()); EFI_ERROR(status)) {
    return status;
  }
  if (!SavedOldValue.bytes) return EFI_SUCCESS;
  return WriteControlBytes(control, v.offset, std::min(v.width, SavedOldValue.size), SavedOldValue.bytes.Get());
}

// The value type by opcode; false for an opcode that has no callback value.
bool SetValueType(const ControlRecord& control, IfrOpcode kind, CallbackValue& v) {
  auto op = OpcodeAt(OpcodeOf(control));
  switch (kind) {
    case OneOf:
    case Numeric:
      v.type = ReadAt<UINT8>(*op, kIfrQuestionEnd).value_or(0) & kNumericSizeMask;
      return true;
    case CheckBox:
      v.type = static_cast<UINT8>(CallbackValueType::Boolean);
      return true;
    case Action: {
      v.type = static_cast<UINT8>(CallbackValueType::Other);
      const UINT16 config = ReadAt<UINT16>(*op, offsetof(IfrAction, QuestionConfig)).value_or(0);
      __builtin_memcpy(v.bytes.Get(), &config, sizeof(config));
      return true;
    }
    case Ref:
      v.type = static_cast<UINT8>(CallbackValueType::Ref);
      return true;
    case Date:
      v.type = static_cast<UINT8>(CallbackValueType::Date);
      return true;
    case Time:
      v.type = static_cast<UINT8>(CallbackValueType::Time);
      return true;
    case OrderedList:
      v.type = static_cast<UINT8>(CallbackValueType::Buffer);
      return true;
    default:
      return false;
  }
}

// A typed text goes to the driver as a new string in every language.
EFI_STATUS SetTextValue(const ControlRecord& control, CallbackValue& v) {
  v.type = static_cast<UINT8>(CallbackValueType::String);
  auto* text = reinterpret_cast<CHAR16*>(v.bytes.Get());
  const EFI_STRING_ID id = NewStringAllLanguages(HandleOf(control.HiiHandle), text);
  __builtin_memset(v.bytes.Get(), 0, v.width);
  if (id == 0 || id == kNoStringId) return EFI_OUT_OF_RESOURCES;
  v.createdString = id;
  v.Typed()->string = id;
  return EFI_SUCCESS;
}

EFI_STATUS PrepareValue(const ControlRecord& control, IfrOpcode kind, UINTN callbackKind, CallbackValue& v) {
  if (callbackKind == kCallbackFormOpen) return AllocateValue(v, 0);
  if (kind == Action || kind == Ref) {
    if (EFI_STATUS status = AllocateValue(v, 0); EFI_ERROR(status)) return status;
  } else if (EFI_STATUS status = ReadNewValue(control, kind, v); EFI_ERROR(status)) {
    return status;
  }
  if (IsText(kind)) return SetTextValue(control, v);
  // An opcode without a callback value is not passed to the driver.
  return SetValueType(control, kind, v) ? EFI_SUCCESS : EFI_ABORTED;
}

// What the driver answered goes into the cache: the text of the string id
// now in the value, or the value bytes.
EFI_STATUS StoreAnswer(const ControlRecord& control, IfrOpcode kind, CallbackValue& v) {
  if (!IsText(kind)) return WriteControlBytes(control, v.offset, v.width, v.bytes.Get());
  if (v.width == 0) return EFI_OUT_OF_RESOURCES;
  PoolPtr<UINT8> text = AllocateZeroed<UINT8>(v.width);
  if (!text) return EFI_OUT_OF_RESOURCES;
  PoolPtr<CHAR16> answer(GetHiiString(HandleOf(control.HiiHandle), v.Typed()->string, nullptr));
  if (answer) {
    const UINTN length = StringLength(answer.Get()) * sizeof(CHAR16);
    __builtin_memcpy(text.Get(), answer.Get(), std::min(length, v.width));
    __builtin_memset(answer.Get(), 0, length);
  }
  EFI_STATUS status = WriteControlBytes(control, v.offset, v.width, text.Get());
  __builtin_memset(text.Get(), 0, v.width);
  return status;
}

bool WantsChanged(IfrOpcode kind) {
  switch (kind) {
    case OneOf:
    case CheckBox:
    case Numeric:
    case Password:
    case Action:
    case Date:
    case Time:
    case String:
    case OrderedList:
      return true;
    default:
      return false;
  }
}

EFI_STATUS AskDriver(const ControlRecord& control, EFI_QUESTION_ID id, EFI_BROWSER_ACTION action, CallbackValue& v) {
  ScopedCallbackContext context(HandleOf(control.HiiHandle), control.VariableIndex);
  return CallConfigAccess(HandleOf(control.HiiHandle), id, v.type, v.Typed(), action);
}

EFI_STATUS RunCallback(const ControlRecord& control, EFI_QUESTION_ID id, IfrOpcode kind, EFI_BROWSER_ACTION action,
                       CallbackValue& v) {
  Callbacks.CallbackDiscardFlag = 0;
  EFI_STATUS status = AskDriver(control, id, action, v);
  if (TypeOf(control) == ControlType::Link) return status;
  const bool answered = !EFI_ERROR(status) || status == EFI_NOT_FOUND;
  const bool holdsValue = kind != Action && kind != Ref && action != EFI_BROWSER_ACTION_FORM_OPEN;
  if (answered && holdsValue && Callbacks.CallbackDiscardFlag == 0) {
    if (EFI_STATUS stored = StoreAnswer(control, kind, v); EFI_ERROR(stored)) status = stored;
  }
  Callbacks.CallbackDiscardFlag = 0;
  if (action == EFI_BROWSER_ACTION_CHANGING && status == EFI_SUCCESS && WantsChanged(kind)) {
    IgnoreStatus(AskDriver(control, id, EFI_BROWSER_ACTION_CHANGED, v));
  }
  return status;
}

}  // namespace

EFI_STATUS CallConfigAccess(EFI_HII_HANDLE handle, EFI_QUESTION_ID questionId, UINT8 type, EFI_IFR_TYPE_VALUE* value,
                            EFI_BROWSER_ACTION action) {
  // Only the database is needed here; a missing font protocol is no reason
  // to leave a driver unasked.
  IgnoreStatus(LocateHiiProtocols());
  if (HiiProtocols.Database == nullptr) return EFI_NOT_READY;
  EFI_HII_DATABASE_PROTOCOL& database = *HiiProtocols.Database;
  EFI_HANDLE driver = nullptr;
  if (EFI_STATUS status = database.GetPackageListHandle(&database, handle, &driver); EFI_ERROR(status)) return status;
  auto* access = HandleProtocolOn<EFI_HII_CONFIG_ACCESS_PROTOCOL>(driver, EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID);
  if (access == nullptr || access->Callback == nullptr) return EFI_UNSUPPORTED;
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
  EFI_STATUS status;
  {
    ScopedCallbackFlag inCallback;
    const UINT8 wasActive = Callbacks.BrowserCallbackActive;
    Callbacks.BrowserCallbackActive = 1;
    Callbacks.CurrentCallbackAction = action;
    status = access->Callback(access, action, questionId, type, value, &request);
    Callbacks.CurrentCallbackAction = 0;
    Callbacks.BrowserCallbackActive = wasActive;
  }
  if (EFI_ERROR(status)) return status;
  // Without pages there is no update to finish; the driver's answer stands.
  IgnoreStatus(FinishDynamicPageUpdate());
  if (request != EFI_BROWSER_ACTION_REQUEST_NONE) return ApplyBrowserActionRequest(request);
  return EFI_SUCCESS;
}

EFI_STATUS InvokeControlCallback(const ControlRecord& control, EFI_QUESTION_ID questionId, const void*, UINTN kind) {
  auto action = ActionOfKind(kind);
  if (!action) return EFI_UNSUPPORTED;
  if (control.HiiHandle == kEngineMessageHandle) return EFI_SUCCESS;
  const IfrOpcode opcode = OpcodeKindOf(control);
  CallbackValue v;
  EFI_STATUS status = PrepareValue(control, opcode, kind, v);
  if (!EFI_ERROR(status)) status = RunCallback(control, questionId, opcode, *action, v);
  if (status == EFI_ABORTED && v.type == static_cast<UINT8>(CallbackValueType::Undefined)) status = EFI_SUCCESS;
  // A typed password must not stay behind in the package list.
  if (v.createdString != 0 && opcode == Password) ClearStringAllLanguages(HandleOf(control.HiiHandle), v.createdString);
  if (v.bytes) __builtin_memset(v.bytes.Get(), 0, std::max(v.width + sizeof(CHAR16), sizeof(EFI_IFR_TYPE_VALUE)));
  SavedOldValue.Wipe();
  SavedOldString.Wipe();
  return status;
}

EFI_STATUS InvokeStringCallback(const ControlRecord& control, EFI_QUESTION_ID questionId) {
  EFI_IFR_TYPE_VALUE value{};
  value.string = GetPromptStringId(OpcodeOf(control));
  ScopedCallbackContext context(HandleOf(control.HiiHandle), control.VariableIndex);
  return CallConfigAccess(HandleOf(control.HiiHandle), questionId, static_cast<UINT8>(CallbackValueType::Other), &value,
                          EFI_BROWSER_ACTION_CHANGING);
}

void SaveControlOldValue(const ControlRecord* control) {
  SavedOldValue.Wipe();
  if (!IsInteractive(control)) return;
  const UINTN width = GetQuestionValueWidth(*control);
  PoolPtr<UINT8> bytes = AllocateZeroed<UINT8>(width == 0 ? 1 : width);
  if (!bytes) return;
  if (!EFI_ERROR(ReadControlBytes(*control, GetQuestionVarOffset(OpcodeOf(*control)), width, bytes.Get()))) {
    IgnoreStatus(SavedOldValue.Take(bytes.Get(), width, width));
  }
  __builtin_memset(bytes.Get(), 0, width);
}

void SaveControlOldString(const ControlRecord* control, const CHAR16* text) {
  SavedOldString.Wipe();
  if (!IsInteractive(control) || text == nullptr) return;
  // Only what the text holds is copied; the rest of the width stays zero.
  const UINTN width = GetQuestionWidth(OpcodeOf(*control));
  IgnoreStatus(SavedOldString.Take(text, StringLength(text) * sizeof(CHAR16), width));
}

void InvokeAllFormOpenCallbacks(EFI_BROWSER_ACTION kind) {
  Callbacks.BrowserCallbackActive = 1;
  PageRecord* page = nullptr;
  for (UINT32 p = 0; !EFI_ERROR(FindPage(p, &page)); ++p) {
    if (page->HiiHandle == 0 || page->ControlCount == 0) continue;
    ControlRecord* control = nullptr;
    for (UINT32 i = 0; !EFI_ERROR(FindPageControl(p, i, &control)); ++i) {
      if (!IsInteractive(control)) continue;
      SavedOldValue.Wipe();
      IgnoreStatus(InvokeControlCallback(*control, control->QuestionId, nullptr, kind));
    }
  }
  Callbacks.BrowserCallbackActive = 0;
}
