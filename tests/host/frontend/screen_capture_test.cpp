// The screen capture: the BMP file of a frame, its name, and F12 through
// the function keys to a USB drive chosen on the drive page.
#include "frontend/screen_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "frontend/page_display.h"
#include "frontend/usb_files.h"
#include "gui/application.h"
#include "gui/compositor.h"
#include "gui/layer.h"
#include "platform/uefi/device_path.h"
#include "tests/host/frontend/front_pages_fixture.h"
#include "tests/host/frontend/memory_volume.h"

namespace {

// The first tests check the BMP builder and the file name on their own; the rest press F12 over a
// drawn page with volumes held in memory. F12 copies the compositor's frame and opens a drive
// page, activating a drive writes the copy there, and a later pass of the event loop removes the
// page. ScreenCapture holds the copy and the page's root in between, so the tests watch those two
// fields and Pages.current. Every volume must be without open files at the end.
constexpr uint32_t kDriveListItem = 0xA011;
constexpr UINT16 kF12 = 0x16, kEsc = 0x17;
constexpr WidgetNotifyCode kUnhandledKey{100};
constexpr WidgetNotifyCode kEscape{13};

// Copies the bytes because the header's fields lie at offsets such as 2 and 10, which are not
// aligned for a 32-bit read. The caller keeps the offset at least four bytes before the end.
UINT32 Le32(const std::vector<UINT8>& bytes, UINTN at) {
  UINT32 value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof(value));
  return value;
}

using ScreenBmp = FirmwareTest;

TEST_F(ScreenBmp, HoldsTheHeaderAndTheRowsFromTheBottomUp) {
  // Two rows of two pixels: the top row 1, 2 and the bottom row 3, 4.
  const std::vector<UINT8> frame{1, 1, 1, 0xA1, 2, 2, 2, 0xA2, 3, 3, 3, 0xA3, 4, 4, 4, 0xA4};
  UINTN size = 0;
  PoolPtr<uint8_t> file = BuildScreenBmp(frame, 2, 2, &size);
  ASSERT_TRUE(file);
  ASSERT_EQ(size, 54u + 16u);
  const std::vector<UINT8> bytes(file.Get(), file.Get() + size);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  // 70 is the whole file, 54 the start of the pixels and 40 the size of the second header. The
  // word at 26 joins two 16-bit fields, one plane and 32 bits a pixel. The height at 22 is
  // positive, which in a BMP means that the bottom row comes first.
  const struct {
    UINTN offset;
    UINT32 value;
  } fields[] = {{2, 70}, {6, 0}, {10, 54}, {14, 40}, {18, 2}, {22, 2}, {26, 0x00200001}, {30, 0}, {34, 16}, {38, 0}};
  for (const auto& f : fields) EXPECT_EQ(Le32(bytes, f.offset), f.value) << f.offset;
  // The rows change places while the pixels within a row keep their order and their fourth byte.
  EXPECT_EQ(std::vector<UINT8>(bytes.begin() + 54, bytes.end()),
            (std::vector<UINT8>{3, 3, 3, 0xA3, 4, 4, 4, 0xA4, 1, 1, 1, 0xA1, 2, 2, 2, 0xA2}));

  const std::vector<UINT8> screen(UINTN{1024} * 768 * 4, 0);
  ASSERT_TRUE(BuildScreenBmp(screen, 1024, 768, &size));
  // 1024 * 768 * 4 is 3145728, and the headers add 54.
  EXPECT_EQ(size, 3145782u);
  EXPECT_FALSE(BuildScreenBmp(frame, 2, 3, &size));  // a frame shorter than its size
}

TEST_F(ScreenBmp, TheFileIsNamedByTheVolumeAndTheClock) {
  EFI_TIME time{};
  time.Year = 2019;
  time.Month = 3;
  time.Day = 8;
  time.Hour = 14;
  time.Minute = 25;
  time.Second = 1;
  CHAR16 name[100] = {};
  // The year gives its last two digits and each other part is padded to two, so names of one
  // century sort by time.
  FormatCaptureFileName(name, u"fs1:\\", time);
  EXPECT_EQ(std::u16string(name), u"fs1:\\190308142501.BMP");
}

class ScreenCaptureTest : public FrontPagesTest {
 protected:
  void SetUp() override {
    FrontPagesTest::SetUp();
    EFI_TIME time{};
    time.Year = 2026;
    time.Month = 12;
    time.Day = 29;
    time.Hour = 8;
    time.Minute = 30;
    time.Second = 5;
    fake.Runtime().SetClock(time);
    page = BuildTableTree(kPageRows, {}, nullptr);
    ShowPage(page, nullptr);
    // Something to see: a band across the page.
    AddColourLayer(page->widget->GetLayer(), 0, 100, 400, 50, 0xFF1CECFE);
    // Draws the page once, so that the compositor has a frame to capture.
    Pass();
  }
  void TearDown() override {
    // The capture and the volume list go first, since both may still use the volumes. The open
    // files are counted after that, so one that was left open shows up here.
    ReleaseScreenCapture();
    IgnoreStatus(FreeVolumeList());
    DetachItemWidgets(page);
    ReleaseItemTree(page);
    FreePoolBlock(page);
    for (const auto& volume : volumes) EXPECT_EQ(volume->OpenCount(), 0u);
    FrontPagesTest::TearDown();
  }
  static void AddColourLayer(CLayer* parent, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    auto* layer = new CLayer(parent);
    layer->SetX(x);
    layer->SetY(y);
    layer->SetWidth(w);
    layer->SetHeight(h);
    layer->SetBackgroundColor(colour);
  }
  MemoryVolume& AddVolume(bool usb) {
    // The volume is held by pointer because its protocol is installed by address, which must not
    // change when the list grows. The path's bytes also stay in place, as moving a vector keeps
    // its buffer.
    volumes.push_back(std::make_unique<MemoryVolume>());
    const std::vector<UINT8> bus = usb ? Node(MESSAGING_DEVICE_PATH, MSG_USB_DP, {0, 0})
                                       : Node(MESSAGING_DEVICE_PATH, MSG_SATA_DP, {0, 0, 0, 0, 0, 0});
    paths.push_back(PathOf({Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, {0, 1}), bus}));
    EFI_HANDLE handle = nullptr;
    EXPECT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID,
                                                        volumes.back()->Protocol()),
              EFI_SUCCESS);
    EXPECT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &EFI_DEVICE_PATH_PROTOCOL_GUID, paths.back().data()),
              EFI_SUCCESS);
    return *volumes.back();
  }
  // A key that no widget took reaches the function keys.
  void Press(UINT16 scan) {
    GetApplication().last_key = {};
    GetApplication().last_key.KeyData.Key.ScanCode = scan;
    // Esc has a notification of its own; other keys are reported as unhandled, with the scan code
    // read from last_key.
    Report(*Pages.current, scan == kEsc ? kEscape : kUnhandledKey);
  }
  // Returns a copy, since the compositor draws the next pages into its frame.
  std::vector<UINT8> FrameNow() {
    const gfx::Bitmap& frame = *GetCompositor().frame;
    std::vector<UINT8> bytes;
    for (int32_t y = 0; y < frame.Height(); ++y) {
      const auto row = frame.Row(y);
      const auto* p = reinterpret_cast<const UINT8*>(row.data());
      bytes.insert(bytes.end(), p, p + row.size_bytes());
    }
    return bytes;
  }

  static constexpr ItemTableRow kPageRows[] = {{nullptr, 0, 0, WidgetType::kPageContainer, 0, 1, 0x900}};
  ItemNode* page = nullptr;
  std::vector<std::unique_ptr<MemoryVolume>> volumes;
  std::vector<std::vector<UINT8>> paths;
};

TEST_F(ScreenCaptureTest, WithoutAUsbDriveNothingIsKeptAndThePageStays) {
  AddVolume(false);
  Press(kF12);
  EXPECT_EQ(Pages.current, page);
  // The frame is copied for a choice of drive, so with no USB drive present nothing of it may
  // remain.
  EXPECT_EQ(ScreenCapture.frame, nullptr);
  EXPECT_EQ(ScreenCapture.root, nullptr);
  EXPECT_EQ(ScreenCapture.no_drive_box_open, 0);
}

TEST_F(ScreenCaptureTest, F12WritesTheFrameOfTheKeyToTheChosenStick) {
  AddVolume(false);
  MemoryVolume& stick = AddVolume(true);
  const std::vector<UINT8> before = FrameNow();
  // The pixel at x 10, y 120 lies inside the band, which covers rows 100 to 149. At a width of
  // 1024 its offset is (122880 + 10) * 4 = 491560. The colour 0xFF1CECFE lies there with its blue
  // byte 0xFE first.
  const UINTN band = (UINTN{120} * fake.GraphicsOutput().Width() + 10) * 4;
  ASSERT_EQ(std::vector<UINT8>(before.begin() + band, before.begin() + band + 3),
            (std::vector<UINT8>{0xFE, 0xEC, 0x1C}));
  Press(kF12);
  ASSERT_NE(ScreenCapture.root, nullptr);
  EXPECT_EQ(Pages.current, ScreenCapture.root);
  Pass();  // the drive page is drawn over the frame
  ASSERT_NE(ScreenCapture.root->widget, nullptr);
  const CLayer* drive_page = ScreenCapture.root->widget->GetLayer();
  EXPECT_EQ(drive_page->GetWidth(), 1024);
  EXPECT_EQ(drive_page->GetHeight(), 768) << "the page covers the screen and no more";
  const uint8_t* copy = ScreenCapture.frame;
  // The same pointer afterwards shows that the first copy was kept and the drive page itself was
  // not captured.
  Press(kF12);  // again on the drive page: nothing
  EXPECT_EQ(ScreenCapture.frame, copy);

  // Entry 0 is the stick although the SATA volume was added first, so the list leaves that one
  // out.
  Report(*FindItemById(ScreenCapture.root, kDriveListItem), WidgetNotifyCode::kActivated, 0);
  const std::vector<UINT8>* file = stick.Contents(u"\\261229083005.BMP");
  ASSERT_NE(file, nullptr);
  const UINT32 width = fake.GraphicsOutput().Width(), height = fake.GraphicsOutput().Height();
  ASSERT_EQ(file->size(), 54u + UINTN{width} * height * 4);
  const UINTN row = UINTN{width} * 4;
  for (UINT32 y = 0; y < height; ++y) {
    // Screen row y is row height - 1 - y of the file. The comparison is with the frame from before
    // the key, so a trace of the drive page would fail it.
    ASSERT_EQ(std::memcmp(file->data() + 54 + (height - 1 - y) * row, before.data() + y * row, row), 0) << y;
  }
  // The page goes after the list's handler has returned, and once.
  EXPECT_NE(ScreenCapture.root, nullptr);
  Pass();
  EXPECT_EQ(ScreenCapture.root, nullptr);
  EXPECT_EQ(Pages.current, page);
  // One more pass, with the page already gone, would bring out a second removal.
  Pass();
}

TEST_F(ScreenCaptureTest, AFullStickOrEscLeavesToThePageOfTheKey) {
  MemoryVolume& stick = AddVolume(true);
  // Each write stores at most 1000 bytes, far less than the file. The failed capture must still
  // close its file and give the old page back.
  stick.WriteLimit = 1000;
  Press(kF12);
  Report(*FindItemById(ScreenCapture.root, kDriveListItem), WidgetNotifyCode::kActivated, 0);
  Pass();
  EXPECT_EQ(Pages.current, page);
  EXPECT_EQ(ScreenCapture.root, nullptr);

  // A second capture must start normally after the failed one; this time it is left by Esc.
  Press(kF12);
  ASSERT_EQ(Pages.current, ScreenCapture.root);
  Press(kEsc);
  Pass();
  EXPECT_EQ(Pages.current, page);
  EXPECT_EQ(ScreenCapture.root, nullptr);
}

}  // namespace
