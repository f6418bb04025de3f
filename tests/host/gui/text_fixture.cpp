/*
 * Loads one font file per suite and, for each test, builds a typeface from those bytes and
 * installs it as the sole entry of the global TypefaceTable. The bytes outlive the individual
 * tests, while the typeface and the table entry are rebuilt each time. Two helpers read the fake
 * screen back, one pixel at a time or as an image file.
 */
#include "tests/host/gui/text_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "gui/text/typeface_table.h"

std::vector<uint8_t>* TextTest::font_data_ = nullptr;

void TextTest::SetUpTestSuite() {
  std::ifstream file(NORV_TEST_FONT, std::ios::binary);
  // A file that cannot be opened yields an empty vector here, which SetUp turns into a failed
  // assertion.
  font_data_ = new std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

void TextTest::TearDownTestSuite() {
  delete font_data_;
  font_data_ = nullptr;
}

void TextTest::SetUp() {
  RuntimeTest::SetUp();
  ASSERT_FALSE(font_data_->empty()) << "font not installed";
  face_ = gfx::Typeface::FromMemory(*font_data_);
  ASSERT_NE(face_, nullptr);
  TypefaceTable = {};
  TypefaceTable.entries[0].typeface = face_.get();
  TypefaceTable.count = 1;
}

void TextTest::TearDown() {
  RuntimeTest::TearDown();
  // The table holds a bare pointer into face_, so it is emptied before face_ is reset.
  TypefaceTable = {};
  ReleaseEmbeddedTypeface();
  face_.reset();
}

uint32_t TextTest::ScreenPixel(int32_t x, int32_t y) {
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL p = fake.GraphicsOutput().Pixel(static_cast<UINT32>(x), static_cast<UINT32>(y));
  return 0xFF000000U | (static_cast<uint32_t>(p.Red) << 16) | (static_cast<uint32_t>(p.Green) << 8) | p.Blue;
}

void TextTest::DumpScreen(const std::string& name) {
  const char* dir = std::getenv("NORV_SCENE_DIR");
  if (dir == nullptr) return;
  FakeGraphicsOutput& screen = fake.GraphicsOutput();
  std::ofstream out(std::string(dir) + "/" + name + ".pam", std::ios::binary);
  out << "P7\nWIDTH " << screen.Width() << "\nHEIGHT " << screen.Height()
      << "\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n";
  for (UINT32 y = 0; y < screen.Height(); ++y) {
    for (UINT32 x = 0; x < screen.Width(); ++x) {
      const EFI_GRAPHICS_OUTPUT_BLT_PIXEL p = screen.Pixel(x, y);
      out.put(static_cast<char>(p.Red)).put(static_cast<char>(p.Green)).put(static_cast<char>(p.Blue));
    }
  }
}
