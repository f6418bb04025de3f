/*
 * Feeds a scripted sequence of calls and pointer reports to the event loop and sets up, then takes
 * down, the screen, typeface, strings and dialog pages it runs against. The loop asks the scripted
 * pointer device for its state, and that request takes one step off the queue, so a step runs
 * inside whatever dialog is up. Steps may queue further steps or open another dialog. Tests
 * therefore queue their input before the call that shows a box, because that call returns only
 * after the box is answered.
 */
#include "tests/host/frontend/dialog_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/engine.h"
#include "engine/strings.h"
#include "frontend/confirm_box.h"
#include "frontend/dialogs/date_time_dialog.h"
#include "frontend/dialogs/dialog_pages.h"
#include "frontend/dialogs/modal_dialog.h"
#include "frontend/dialogs/password_dialog.h"
#include "frontend/page_display.h"
#include "gui/animation.h"
#include "gui/layer.h"
#include "gui/text/typeface_table.h"
#include "platform/owned.h"
#include "textui/control_actions.h"

// Held for a whole suite, so the font file is read once while a new typeface is made from the
// bytes for each test.
std::vector<uint8_t>* DialogsTest::font_data_ = nullptr;

namespace {

constexpr EFI_GUID kGlobalVariableGuid = {0x8BE4DF61, 0x93CA, 0x11D2, {0xAA, 0x0D, 0x00, 0xE0, 0x98, 0x03, 0x2B, 0x8C}};
constexpr UINT32 kDesignMode = 3;  // 1024 x 768
// Passes without a step before a waiting dialog counts as stuck.
constexpr int kIdleLimit = 50;

// A file that cannot be opened yields an empty vector; SetUp asserts on that for both the font and
// the strings.
std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace

EFI_STATUS ScriptedInput::GetPointerState(PointerStateRecord* state) {
  if (steps_.empty()) {
    // With an empty script, 50 idle passes are tolerated and a later one fails the test if a
    // dialog is running. Setting modal_done ends that dialog, so a forgotten answer becomes a
    // reported failure and not an endless loop. Passes outside a dialog count too; the next step
    // resets the count.
    if (ModalOnePassFlag == 0 && ++idle_passes_ > kIdleLimit && IsModalDialogRunning()) {
      ADD_FAILURE() << "a dialog waits with nothing left in the script";
      GetApplication().modal_done = 1;
      idle_passes_ = 0;
    }
    return EFI_NOT_READY;
  }
  idle_passes_ = 0;
  // The step leaves the queue before it is called. Its call may open a dialog whose own loop comes
  // back here, and a step still at the front would then be played again.
  Step step = std::move(steps_.front());
  steps_.pop_front();
  if (step.is_pointer) {
    *state = step.pointer;
    return EFI_SUCCESS;
  }
  // A call reports EFI_NOT_READY, so the loop gets no pointer report in that pass.
  step.call();
  return EFI_NOT_READY;
}

void DialogsTest::SetUpTestSuite() { font_data_ = new std::vector<uint8_t>(ReadFile(NORV_TEST_FONT)); }

void DialogsTest::TearDownTestSuite() {
  delete font_data_;
  font_data_ = nullptr;
}

void DialogsTest::SetUp() {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = fake.GraphicsOutput().Protocol();
  ASSERT_EQ(gop->SetMode(gop, kDesignMode), EFI_SUCCESS);
  RuntimeTest::SetUp();
  ASSERT_FALSE(font_data_->empty()) << "font not installed";
  face_ = gfx::Typeface::FromMemory(*font_data_);
  ASSERT_NE(face_, nullptr);
  TypefaceTable = {};
  TypefaceTable.entries[0].typeface = face_.get();
  TypefaceTable.count = 1;

  EngineServices = LibraryServices;
  fake.Variables().Put(u"PlatformLang", kGlobalVariableGuid, {'e', 'n', '-', 'U', 'S', 0});
  strings_ = ReadFile(NORV_STRINGS_HII);
  ASSERT_FALSE(strings_.empty());
  ASSERT_EQ(fake.HiiDatabase().NewPackageList(reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(strings_.data()),
                                              fake.ImageHandle(), &EngineHiiHandle),
            EFI_SUCCESS);
  ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
  InitLanguageList();

  DesktopLayer = root;
  GetApplication().pointer_device = &input;
  // Dialogs return to this empty page, and tests compare Pages.current with it afterwards.
  Pages.return_page = &page_;
  BuildConfirmBoxPage();
  StartSessionDialogs();
}

void DialogsTest::TearDown() {
  // Steps left by a failed test may capture locals of a body that has already ended, so they go
  // before anything else is taken down.
  input.Clear();
  EndSessionDialogs();
  ReleaseConfirmBoxPage();
  Pages = {};
  Session = {};
  GetApplication().pointer_device = nullptr;
  DesktopLayer = nullptr;
  ReleaseAnimationManager();
  ReleaseLanguageList();
  ForgetStringLanguage();
  ReleaseGlyphWidthCache();
  // A size of zero deletes the variable that SetUp put there.
  IgnoreStatus(
      fake.RuntimeServices()->SetVariable(const_cast<CHAR16*>(u"PlatformLang"), &kGlobalVariableGuid, 0, 0, nullptr));
  (void)GetPlatformLanguage(true);
  EngineHiiHandle = nullptr;
  HiiProtocols = {};
  EngineServices = {};
  RuntimeTest::TearDown();
  // The table holds a raw pointer to the typeface, so it is emptied before face_ destroys the
  // object.
  TypefaceTable = {};
  ReleaseEmbeddedTypeface();
  face_.reset();
}

void DialogsTest::Key(UINT16 scan, CHAR16 character) {
  input.Then([this, scan, character] { fake.TextInput().PushKey(scan, character); });
  input.Then([] {});  // the key is read in the next pass
}

// A layer's position is relative to its parent, so the offsets add up to the root: 20 inside a
// parent at 100 gives 120.
void LayerOrigin(const CLayer* layer, int32_t& x, int32_t& y) {
  x = 0;
  y = 0;
  for (; layer != nullptr; layer = layer->GetParent()) {
    x += layer->GetX();
    y += layer->GetY();
  }
}

// The position is worked out now, not when the reports are played, so the node must already have
// its layer. The click takes three passes: hover, press and release.
void DialogsTest::Click(const ItemNode& node) {
  const CLayer* layer = LayerOf(node);
  ASSERT_NE(layer, nullptr);
  int32_t x = 0, y = 0;
  LayerOrigin(layer, x, y);
  x += layer->GetWidth() / 2;
  y += layer->GetHeight() / 2;
  input.Pointer(x, y, false);
  input.Pointer(x, y, true);
  input.Pointer(x, y, false);
}

// The limit of 1000 passes stops a script that keeps adding steps; the check then reports it.
void DialogsTest::Play() {
  for (int i = 0; i < 1000 && !input.Done(); ++i) Pass();
  EXPECT_TRUE(input.Done());
}

// Searches depth first, a node before its children, and returns the first match.
ItemNode* DialogsTest::Row(ItemNode* root, uint32_t row) {
  if (root == nullptr) return nullptr;
  if (root->row_id == row) return root;
  for (ItemNode* child = root->first_child; child != nullptr; child = child->next) {
    if (ItemNode* found = Row(child, row)) return found;
  }
  return nullptr;
}

// "(none)" marks a node without string data, while a string that cannot be fetched gives an empty
// text.
std::u16string DialogsTest::TextOf(const ItemNode& node) {
  if (!HasDescriptor(node) || node.descriptor->Static() == nullptr) return u"(none)";
  PoolPtr<CHAR16> text(GetHiiString(EngineHiiHandle, node.descriptor->Static()->string_id, u"en-US"));
  return text ? std::u16string(text.Get()) : u"";
}

// Opaque ARGB: red 0x12, green 0x34 and blue 0x56 give 0xFF123456.
uint32_t DialogsTest::ScreenPixel(int32_t x, int32_t y) {
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL p = fake.GraphicsOutput().Pixel(static_cast<UINT32>(x), static_cast<UINT32>(y));
  return 0xFF000000U | (uint32_t{p.Red} << 16) | (uint32_t{p.Green} << 8) | p.Blue;
}

void DialogsTest::Snapshot(const std::string& name) {
  const char* folder = std::getenv("NORV_SNAPSHOTS");
  if (folder == nullptr) return;
  const UINT32 w = fake.GraphicsOutput().Width(), h = fake.GraphicsOutput().Height();
  const std::string base = std::string(folder) + "/" + name;
  FILE* file = std::fopen((base + ".ppm").c_str(), "wb");
  if (file == nullptr) return;
  std::fprintf(file, "P6\n%u %u\n255\n", w, h);
  for (UINT32 y = 0; y < h; ++y) {
    for (UINT32 x = 0; x < w; ++x) {
      const EFI_GRAPHICS_OUTPUT_BLT_PIXEL p = fake.GraphicsOutput().Pixel(x, y);
      const unsigned char rgb[] = {p.Red, p.Green, p.Blue};
      std::fwrite(rgb, 1, sizeof(rgb), file);
    }
  }
  std::fclose(file);
  // The PPM is removed only when the conversion succeeds.
  const std::string command = std::string(NORV_CONVERT) + " " + base + ".ppm " + base + ".png && rm " + base + ".ppm";
  static_cast<void>(std::system(command.c_str()));
}
