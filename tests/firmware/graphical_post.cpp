#include "tests/firmware/graphical_post.h"

namespace {

FakeGraphicalPost* current = nullptr;

std::u16string Text(const CHAR16* text) { return text == nullptr ? std::u16string() : std::u16string(text); }

EFI_STATUS Note(std::string member, const CHAR16* text, std::vector<UINT64> numbers, const void* pointer) {
  current->calls.push_back({std::move(member), Text(text), std::move(numbers), pointer});
  return current->answer;
}

constexpr GRAPHICAL_POST_PROTOCOL kRecorder = {
    .ShowMessageBox = [](const CHAR16* title, const CHAR16*, UINT8 type,
                         UINT8* choice) { return Note("ShowMessageBox", title, {type}, choice); },
    .InitProgressBar =
        [](UINT64 x, UINT64 y, UINT64 width, UINT64 height, UINT64 steps) {
          return Note("InitProgressBar", nullptr, {x, y, width, height, steps}, nullptr);
        },
    .AdvanceProgressBar = [] { return Note("AdvanceProgressBar", nullptr, {}, nullptr); },
    .QueryStatus = [] { return Note("QueryStatus", nullptr, {}, nullptr); },
    .ShowInfoBox = [](const CHAR16* title, const CHAR16*, UINT64 timeout,
                      EFI_EVENT* timer) { return Note("ShowInfoBox", title, {timeout}, timer); },
    .ShowMenu = [](EFI_HII_HANDLE, UINT16 title, UINT16 legend, PostMenuItem* items, UINT16 count,
                   UINT16*) { return Note("ShowMenu", nullptr, {title, legend, count}, items); },
    .ShowMessageBoxWithKeys =
        [](const CHAR16* title, const CHAR16*, const CHAR16*, UINT32 style, UINT8 type, const UINT16*, UINT32 options,
           const MessageBoxHotkey* keys, UINT32 keyCount, UINT8*,
           MessageBoxHotkey*) { return Note("ShowMessageBoxWithKeys", title, {style, type, options, keyCount}, keys); },
    .ShowProgressMessageBox =
        [](UINT32 operation, const CHAR16* title, const CHAR16*, const CHAR16*, UINT64 percent, void** handle,
           MessageBoxHotkey*) { return Note("ShowProgressMessageBox", title, {operation, percent}, handle); },
    .ShowTextEntryBox = [](EFI_HII_HANDLE, UINT16 title, TextEntryItem* items, UINT16 count,
                           TextEntryValidator) { return Note("ShowTextEntryBox", nullptr, {title, count}, items); },
    .ReadMaskedString = [](CHAR16*, UINTN maximum, UINTN column, UINTN row,
                           UINTN) { return Note("ReadMaskedString", nullptr, {maximum, column, row}, nullptr); },
    .DrawPasswordBox = [](EFI_STRING_ID title, UINTN width, UINTN*,
                          UINTN*) { return Note("DrawPasswordBox", nullptr, {title, width}, nullptr); },
    .ShowPasswordMessage =
        [](UINTN width, EFI_STRING_ID message, UINTN column, UINTN row, BOOLEAN wait) {
          return Note("ShowPasswordMessage", nullptr, {width, message, column, row, wait}, nullptr);
        },
    .Initialize =
        [](EFI_HANDLE, EFI_SYSTEM_TABLE*) {
          current->calls.push_back({"Initialize", {}, {}, nullptr});
          return EFI_SUCCESS;
        },
    .Reserved13 = [] { return Note("Reserved13", nullptr, {}, nullptr); },
    .SetSharedData =
        [](UINTN id, BOOLEAN, void* address, void*) {
          current->calls.push_back({"SetSharedData", {}, {id}, address});
          return EFI_SUCCESS;
        },
    .CheckPassword = [](UINTN mode, UINTN*, UINTN) -> UINT8 {
      current->calls.push_back({"CheckPassword", {}, {mode}, nullptr});
      return 0;
    },
};

}  // namespace

FakeGraphicalPost::FakeGraphicalPost(FakeProtocols& protocols) : protocols_(protocols), protocol_(kRecorder) {
  current = this;
  static_cast<void>(protocols_.InstallProtocolInterface(&handle_, &GRAPHICAL_POST_PROTOCOL_GUID, &protocol_));
}

FakeGraphicalPost::~FakeGraphicalPost() {
  static_cast<void>(protocols_.UninstallProtocolInterface(handle_, &GRAPHICAL_POST_PROTOCOL_GUID, &protocol_));
  current = nullptr;
}

std::vector<GraphicalPostCall> FakeGraphicalPost::Forwarded() const {
  std::vector<GraphicalPostCall> forwarded;
  for (const GraphicalPostCall& call : calls) {
    if (call.member != "SetSharedData" && call.member != "Initialize") forwarded.push_back(call);
  }
  return forwarded;
}
