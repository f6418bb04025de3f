#include "tests/host/textui/text_screen_fixture.h"

#include "engine/engine.h"
#include "engine/post_status.h"
#include "engine/strings.h"
#include "engine/upcalls.h"
#include "textui/bgrt.h"
#include "textui/graphics.h"
#include "textui/post_messages.h"
#include "textui/screen.h"

namespace {

RecordingConsole& Owner(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self) {
  return *reinterpret_cast<RecordingConsole::Bound*>(self)->owner;
}

EFI_STATUS EFIAPI RecordOutput(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, const CHAR16* text) {
  RecordingConsole& owner = Owner(self);
  owner.calls.push_back({.kind = ConsoleCall::Output, .text = text, .column = 0, .row = 0, .attribute = 0});
  return owner.real->OutputString(owner.real, text);
}
EFI_STATUS EFIAPI RecordCursor(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, UINTN column, UINTN row) {
  RecordingConsole& owner = Owner(self);
  owner.calls.push_back({.kind = ConsoleCall::Cursor, .text = {}, .column = column, .row = row, .attribute = 0});
  return owner.real->SetCursorPosition(owner.real, column, row);
}
EFI_STATUS EFIAPI RecordAttribute(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, UINTN attribute) {
  RecordingConsole& owner = Owner(self);
  owner.calls.push_back({.kind = ConsoleCall::Attribute, .text = {}, .column = 0, .row = 0, .attribute = attribute});
  return owner.real->SetAttribute(owner.real, attribute);
}
EFI_STATUS EFIAPI ForwardReset(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, BOOLEAN verify) {
  return Owner(self).real->Reset(Owner(self).real, verify);
}
EFI_STATUS EFIAPI ForwardQuery(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, UINTN mode, UINTN* columns, UINTN* rows) {
  return Owner(self).real->QueryMode(Owner(self).real, mode, columns, rows);
}
EFI_STATUS EFIAPI ForwardSetMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, UINTN mode) {
  return Owner(self).real->SetMode(Owner(self).real, mode);
}
EFI_STATUS EFIAPI ForwardClear(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self) {
  return Owner(self).real->ClearScreen(Owner(self).real);
}
EFI_STATUS EFIAPI ForwardCursorShown(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, BOOLEAN visible) {
  return Owner(self).real->EnableCursor(Owner(self).real, visible);
}

constexpr bool IsIdeograph(CHAR16 c) { return c >= 0x4E00 && c <= 0x9FFF; }

EFI_STATUS EFIAPI GetGlyph(const EFI_HII_FONT_PROTOCOL*, CHAR16 character, const EFI_FONT_DISPLAY_INFO*,
                           EFI_IMAGE_OUTPUT** blt, UINTN*) {
  void* block = nullptr;
  if (EFI_ERROR(LibraryServices.BootServices->AllocatePool(EfiBootServicesData, sizeof(EFI_IMAGE_OUTPUT), &block))) {
    return EFI_OUT_OF_RESOURCES;
  }
  auto* image = static_cast<EFI_IMAGE_OUTPUT*>(block);
  *image = {};
  image->Width = IsIdeograph(character) ? 16 : 8;
  image->Height = 19;
  *blt = image;
  return EFI_SUCCESS;
}

std::u16string TrimRight(std::u16string text) {
  while (!text.empty() && text.back() == u' ') text.pop_back();
  return text;
}

}  // namespace

RecordingConsole::RecordingConsole(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* realConsole) : real(realConsole) {
  bound_.protocol = *real;
  bound_.protocol.Reset = ForwardReset;
  bound_.protocol.OutputString = RecordOutput;
  bound_.protocol.QueryMode = ForwardQuery;
  bound_.protocol.SetMode = ForwardSetMode;
  bound_.protocol.SetAttribute = RecordAttribute;
  bound_.protocol.ClearScreen = ForwardClear;
  bound_.protocol.SetCursorPosition = RecordCursor;
  bound_.protocol.EnableCursor = ForwardCursorShown;
  bound_.owner = this;
}

std::vector<std::u16string> RecordingConsole::Outputs() const {
  std::vector<std::u16string> texts;
  for (const ConsoleCall& call : calls) {
    if (call.kind == ConsoleCall::Output) texts.push_back(call.text);
  }
  return texts;
}

TextScreenTest::TextScreenTest() {
  EngineServices = LibraryServices;
  HiiProtocols = {};
  Screen = {};
  DirtyRowRange = {.First = kNoDirtyRow, .Last = kNoDirtyRow};
  ScreenColumns = kWideScreenColumns;
  ScreenRows = kWideScreenRows;
  PostMessageArea = {.LeftColumn = 0,
                     .TopRow = 0,
                     .BottomRow = kWideScreenRows,
                     .RightLimit = kWideScreenColumns,
                     .CursorRow = 0,
                     .CursorColumn = 0,
                     .Ready = false};
  PostAttribute = 0;
  SetQuietBoot(false);
  GraphicsOutput = nullptr;
  ConsoleControl = nullptr;
  LogoTracking = {};
  LogoAreaOverride = {};
  ScaledLogoMode = 1;
  CurrentPostStatus = PostStatus::None;
  font_.GetGlyph = GetGlyph;
  for (auto [guid, interface] : {std::pair<const EFI_GUID*, void*>{&EFI_HII_FONT_PROTOCOL_GUID, &font_},
                                 {&EFI_HII_CONFIG_ROUTING_PROTOCOL_GUID, &routing_}}) {
    EFI_HANDLE handle = nullptr;
    EXPECT_EQ(fake.BootServices()->InstallProtocolInterface(&handle, guid, EFI_NATIVE_INTERFACE, interface),
              EFI_SUCCESS);
  }
  // The fake console starts at 80 x 25; the screens start at the wide layout.
  EXPECT_EQ(fake.TextOutput().SetMode(2), EFI_SUCCESS);
  EXPECT_EQ(AllocScreenBuffers(), EFI_SUCCESS);
}

void TextScreenTest::TearDown() {
  ReleaseScreenBuffers();
  ReleaseGlyphWidthCache();
  ReleaseBgrtTable();
  fake.SystemTable()->ConOut = fake.TextOutput().Protocol();
  FirmwareTest::TearDown();
}

void TextScreenTest::GiveGraphicsOutputADevicePath() {
  EFI_HANDLE handle = fake.GraphicsOutput().Handle();
  ASSERT_EQ(fake.BootServices()->InstallProtocolInterface(&handle, &EFI_DEVICE_PATH_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                          &display_path_),
            EFI_SUCCESS);
}

RecordingConsole& TextScreenTest::Record() {
  recorder_ = std::make_unique<RecordingConsole>(fake.TextOutput().Protocol());
  fake.SystemTable()->ConOut = recorder_->Protocol();
  return *recorder_;
}

std::u16string TextScreenTest::ConsoleRow(UINTN row) { return TrimRight(fake.TextOutput().Row(row)); }

std::u16string TextScreenTest::BufferRow(UINT32 row) {
  return TrimRight(std::u16string(&Screen.Current->Characters[row * ScreenColumns], ScreenColumns));
}
