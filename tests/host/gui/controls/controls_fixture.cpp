/*
 * Runs control tests on the fake screen with a real font. The suite reads the font file once, and
 * each test builds a typeface from those bytes and puts it in the global table as the only entry.
 * A test then queues input, runs a frame and reads pixels back. StyleList builds the linked
 * property nodes that widgets are styled from.
 */
#include "tests/host/gui/controls/controls_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "gui/text/typeface_table.h"

std::vector<uint8_t>* ControlsTest::font_data_ = nullptr;

void ControlsTest::SetUpTestSuite() {
  // A font file that cannot be opened leaves the vector empty, and SetUp turns that into a clear
  // failure.
  std::ifstream file(NORV_TEST_FONT, std::ios::binary);
  font_data_ = new std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

void ControlsTest::TearDownTestSuite() {
  delete font_data_;
  font_data_ = nullptr;
}

EFI_STATUS ScriptedPointer::GetPointerState(PointerStateRecord* state) {
  if (script.empty()) return EFI_NOT_READY;
  *state = script.front();
  script.pop_front();
  return EFI_SUCCESS;
}

void ControlsTest::SetUp() {
  RuntimeTest::SetUp();
  ASSERT_FALSE(font_data_->empty()) << "font not installed";
  face_ = gfx::Typeface::FromMemory(*font_data_);
  ASSERT_NE(face_, nullptr);
  TypefaceTable = {};
  TypefaceTable.entries[0].typeface = face_.get();
  TypefaceTable.count = 1;
  GetApplication().pointer_device = &pointer;
}

// The table only borrows the typeface, so it is emptied before the typeface is freed. The device
// is a fixture member, so the application lets go of it first.
void ControlsTest::TearDown() {
  GetApplication().pointer_device = nullptr;
  ReleaseAnimationManager();
  RuntimeTest::TearDown();
  TypefaceTable = {};
  ReleaseEmbeddedTypeface();
  face_.reset();
}

void ControlsTest::Place(CLayer* layer, int32_t x, int32_t y, int32_t w, int32_t h) {
  layer->SetX(x);
  layer->SetY(y);
  layer->SetWidth(w);
  layer->SetHeight(h);
}

void ControlsTest::Frame(int64_t ms) {
  fake.AdvanceClock(ms);
  Pass();
}

void ControlsTest::Report(int32_t x, int32_t y, bool left) {
  pointer.script.push_back(PointerStateRecord{x, y, static_cast<uint8_t>(left ? 1 : 0), 0, 0, 0, 0});
  Frame(10);
}

uint32_t ControlsTest::ScreenPixel(int32_t x, int32_t y) {
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL p = fake.GraphicsOutput().Pixel(static_cast<UINT32>(x), static_cast<UINT32>(y));
  // Red 0x2B, green 0x2C and blue 0x2D give 0xFF2B2C2D.
  return 0xFF000000U | (uint32_t{p.Red} << 16) | (uint32_t{p.Green} << 8) | p.Blue;
}

void ControlsTest::Snapshot(const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h) {
  const char* folder = std::getenv("NORV_SNAPSHOTS");
  if (folder == nullptr) return;
  const std::string base = std::string(folder) + "/" + name;
  FILE* file = std::fopen((base + ".ppm").c_str(), "wb");
  if (file == nullptr) return;
  std::fprintf(file, "P6\n%d %d\n255\n", w, h);
  for (int32_t row = y; row < y + h; ++row) {
    for (int32_t column = x; column < x + w; ++column) {
      const EFI_GRAPHICS_OUTPUT_BLT_PIXEL p =
          fake.GraphicsOutput().Pixel(static_cast<UINT32>(column), static_cast<UINT32>(row));
      const unsigned char rgb[] = {p.Red, p.Green, p.Blue};
      std::fwrite(rgb, 1, sizeof(rgb), file);
    }
  }
  std::fclose(file);
  // The PPM is removed only when the conversion succeeds. The result is dropped, so a missing
  // converter does not fail a test.
  const std::string command = std::string(NORV_CONVERT) + " " + base + ".ppm " + base + ".png && rm " + base + ".ppm";
  static_cast<void>(std::system(command.c_str()));
}

StyleList& StyleList::Add(StylePropertyId id, std::vector<uint8_t> bytes) {
  values_.push_back(std::make_unique<uint8_t[]>(bytes.size()));
  if (!bytes.empty()) std::memcpy(values_.back().get(), bytes.data(), bytes.size());
  nodes_.push_back(std::make_unique<StylePropertyList>(StylePropertyList{
      static_cast<uint32_t>(id), static_cast<uint16_t>(bytes.size()), nullptr, values_.back().get()}));
  // Nodes and values are held through pointers, so their addresses stay put when the vectors grow
  // and this link remains valid. The list keeps the order of the Add calls.
  if (nodes_.size() > 1) nodes_[nodes_.size() - 2]->next = nodes_.back().get();
  return *this;
}

StyleList& StyleList::Add32(uint32_t id, uint32_t value) {
  // The lowest byte goes first, so 0xFF1CECFE is stored as FE EC 1C FF.
  return Add(id, {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                  static_cast<uint8_t>(value >> 24)});
}

StyleList& StyleList::AddPointer(uint32_t id, const void* pointer) {
  std::vector<uint8_t> bytes(sizeof(pointer));
  // The value is the address itself and not what it points to.
  std::memcpy(bytes.data(), &pointer, sizeof(pointer));
  return Add(id, bytes);
}
