// The checks that stop an edit or a save, with the message that the check's
// own form set gives.
#include "engine/control_conditions.h"
#include "engine/engine.h"
#include "engine/forms_sources.h"
#include "engine/ifr_walk.h"
#include "platform/board/post_manager.h"

namespace {

using enum IfrOpcode;

constexpr EFI_STRING_ID kInconsistencyTitle = 0x004C;
constexpr EFI_STRING_ID kSubmitErrorTitle = 0x004D;
constexpr UINT8 kOkBox = 1;

// The check opcode of a check record: its condition, or the first check of
// that kind within the condition's scope.
const UINT8* CheckOpcodeOf(const ControlRecord& control, IfrOpcode kind) {
  ByteSpan bytes = PackageBytesFrom(ConditionOf(control));
  auto whole = LengthWithScope(bytes);
  if (!whole) return nullptr;
  ByteSpan scope = bytes.first(*whole);
  for (UINTN at = 0; at < scope.size();) {
    auto op = FrontOpcode(scope.subspan(at));
    if (!op) return nullptr;
    if (KindOf(*op) == kind) return op->data();
    at += op->size();
  }
  return nullptr;
}

bool ShowCheckMessage(const ControlRecord& control, IfrOpcode kind, EFI_STRING_ID title) {
  auto* post = LocateProtocolInterface<POST_MANAGER_PROTOCOL>(POST_MANAGER_PROTOCOL_GUID);
  if (post == nullptr) return false;
  const UINT8* check = CheckOpcodeOf(control, kind);
  auto op = check ? FrontOpcode(PackageBytesFrom(check)) : std::nullopt;
  const EFI_STRING_ID error = op ? ReadAt<UINT16>(*op, offsetof(IfrCheck, Error)).value_or(0) : 0;
  PoolPtr<CHAR16> heading = ReadString(EngineHiiHandle, title);
  PoolPtr<CHAR16> text = ReadString(HandleOf(control.HiiHandle), error);
  UINT8 choice = 0;
  IgnoreStatus(post->ShowPostMessageBox(heading ? heading.Get() : u"", text ? text.Get() : u"", kOkBox, &choice));
  return true;
}

// The first control of the page of `type` whose check gives `result`.
const ControlRecord* HoldingCheck(UINT32 pageIndex, ControlType type, ConditionResult result) {
  ControlRecord* control = nullptr;
  for (UINT32 i = 0; !EFI_ERROR(FindPageControl(pageIndex, i, &control)); ++i) {
    if (TypeOf(*control) == type && EvaluateControlCondition(*control) == result) return control;
  }
  return nullptr;
}

}  // namespace

bool CheckInconsistentIf(UINT32 pageIndex) {
  const ControlRecord* c = HoldingCheck(pageIndex, ControlType::InconsistentCheck, ConditionResult::Inconsistent);
  return c != nullptr && ShowCheckMessage(*c, InconsistentIf, kInconsistencyTitle);
}

bool CheckNoSubmitIf() {
  PageRecord* page = nullptr;
  for (UINT32 i = 0; !EFI_ERROR(FindPage(i, &page)); ++i) {
    if (page->HiiHandle == 0) continue;
    const ControlRecord* c = HoldingCheck(i, ControlType::NoSubmitCheck, ConditionResult::NoSubmit);
    if (c != nullptr) return ShowCheckMessage(*c, NoSubmitIf, kSubmitErrorTitle);
  }
  return false;
}
