// The board's USB tablet: report descriptors of a tablet, a mouse, a
// keyboard and broken ones parsed; reports decoded; and the pointer service
// over fake USB I/O interfaces, from finding the tablet to ending its
// transfer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "board/pointer.h"
#include "board/usb_tablet_report.h"
#include "tests/firmware/firmware_test.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Three buttons and five bits of padding, X and Y of 16 bits in 0..32767,
// a relative wheel of 8 bits: a report of 6 bytes.
const Bytes kTablet = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01,                    // desktop page, mouse, application
    0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x15, 0x00, 0x25,  // buttons 1-3 in 0..1
    0x01, 0x75, 0x01, 0x95, 0x03, 0x81, 0x02,              // 3 x 1 bit, variable
    0x75, 0x05, 0x95, 0x01, 0x81, 0x01,                    // 5 bits constant
    0x05, 0x01, 0x09, 0x30, 0x09, 0x31,                    // X, Y
    0x16, 0x00, 0x00, 0x26, 0xFF, 0x7F,                    // 0..32767
    0x75, 0x10, 0x95, 0x02, 0x81, 0x02,                    // 2 x 16 bits, absolute
    0x09, 0x38, 0x15, 0x81, 0x25, 0x7F,                    // wheel in -127..127
    0x75, 0x08, 0x95, 0x01, 0x81, 0x06,                    // 8 bits, relative
    0xC0,
};

// A boot mouse: the same buttons, X, Y and wheel, all relative.
const Bytes kMouse = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19,
                      0x01, 0x29, 0x03, 0x15, 0x00, 0x25, 0x01, 0x95, 0x03, 0x75, 0x01, 0x81, 0x02,
                      0x95, 0x01, 0x75, 0x05, 0x81, 0x03, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x09,
                      0x38, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x03, 0x81, 0x06, 0xC0, 0xC0};

// A keyboard: modifiers, a reserved byte and six key codes.
const Bytes kKeyboard = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, 0x25,
                         0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01, 0x75, 0x08, 0x81, 0x01, 0x95, 0x06,
                         0x75, 0x08, 0x15, 0x00, 0x25, 0x65, 0x05, 0x07, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00, 0xC0};

Bytes WithReportId(uint8_t id) {
  Bytes bytes = {0x85, id};
  bytes.insert(bytes.end(), kTablet.begin(), kTablet.end());
  return bytes;
}

Bytes Joined(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

TEST(TabletDescriptorTest, FindsTheTabletsFieldsAndTheirRanges) {
  const auto layout = tablet::ParseTabletDescriptor(kTablet);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->report_id, 0);
  EXPECT_EQ(layout->left.bit_offset, 0U);
  EXPECT_EQ(layout->right.bit_offset, 1U);
  EXPECT_EQ(layout->x.bit_offset, 8U);
  EXPECT_EQ(layout->x.bit_size, 16U);
  EXPECT_EQ(layout->y.bit_offset, 24U);
  EXPECT_EQ(layout->x.logical_max, 0x7FFF);
  EXPECT_EQ(layout->wheel.bit_offset, 40U);
  EXPECT_EQ(layout->wheel.logical_min, -127);
  // An id byte leads each report and is not counted in the offsets.
  const auto withId = tablet::ParseTabletDescriptor(WithReportId(3));
  ASSERT_TRUE(withId);
  EXPECT_EQ(withId->report_id, 3);
  EXPECT_EQ(withId->y.bit_offset, 24U);
}

TEST(TabletDescriptorTest, RefusesWhatIsNoTabletAndWhatIsBroken) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes tooManyPushes;
  for (int i = 0; i < 5; ++i) tooManyPushes.push_back(0xA4);
  const Case cases[] = {
      {"a mouse that moves by counts", kMouse},
      {"a keyboard", kKeyboard},
      {"nothing", {}},
      {"a collection left open", Bytes(kTablet.begin(), kTablet.end() - 1)},
      {"an item cut short", Bytes(kTablet.begin(), kTablet.begin() + 37)},
      {"an end without a collection", Joined(kTablet, {0xC0})},
      {"a long item cut short", Joined(kTablet, {0xFE, 0x20, 0x00, 0x01})},
      {"pushes beyond the stack", Joined(tooManyPushes, kTablet)},
      {"a pop without a push", Joined({0xB4}, kTablet)},
      {"a field of 64 bits", Joined({0x75, 0x40, 0x95, 0x01, 0x81, 0x02}, kTablet)},
      {"more than a packet of input", Joined({0x75, 0x08, 0x95, 0x40, 0x81, 0x01}, kTablet)},
      {"a report id of 0", Joined({0x85, 0x00}, kTablet)},
      {"input before the first report id", Joined({0x75, 0x08, 0x95, 0x01, 0x81, 0x01}, WithReportId(1))},
      {"a descriptor beyond any device's", Joined(Bytes(1100, 0xB0), kTablet)},
  };
  for (const Case& c : cases) EXPECT_FALSE(tablet::ParseTabletDescriptor(c.bytes)) << c.what;
  // Long items and unknown globals are passed over.
  EXPECT_TRUE(tablet::ParseTabletDescriptor(Joined({0xFE, 0x01, 0x00, 0x00, 0x44, 0x07}, kTablet)));
}

TEST(TabletDescriptorTest, ReportsAreDecodedWithTheirSignsAndChecked) {
  const auto layout = tablet::ParseTabletDescriptor(kTablet);
  ASSERT_TRUE(layout);
  const auto sample = tablet::DecodeTabletReport(*layout, Bytes{0x03, 0xFF, 0x7F, 0x01, 0x00, 0xFF});
  ASSERT_TRUE(sample);
  EXPECT_EQ(sample->x, 0x7FFF);
  EXPECT_EQ(sample->y, 1);
  EXPECT_TRUE(sample->left);
  EXPECT_TRUE(sample->right);
  EXPECT_EQ(sample->wheel, -1);
  // A report without the wheel's byte is too short.
  EXPECT_FALSE(tablet::DecodeTabletReport(*layout, Bytes{0x00, 0x00, 0x00, 0x00, 0x00}));
  const auto withId = tablet::ParseTabletDescriptor(WithReportId(2));
  ASSERT_TRUE(withId);
  EXPECT_TRUE(tablet::DecodeTabletReport(*withId, Bytes{0x02, 0x01, 0x00, 0x10, 0x00, 0x10, 0x01}));
  EXPECT_FALSE(tablet::DecodeTabletReport(*withId, Bytes{0x05, 0x01, 0x00, 0x10, 0x00, 0x10, 0x01}));
  EXPECT_FALSE(tablet::DecodeTabletReport(*withId, Bytes{}));
}

// A configuration with one interface of `interfaceClass`, its HID
// descriptor announcing `reportLength` bytes, and one interrupt-IN endpoint.
Bytes Configuration(uint8_t number, uint8_t interfaceClass, uint16_t reportLength) {
  Bytes bytes = {9, 2, 0, 0, 1, 1, 0, 0xA0, 50};
  const Bytes interface = {9, 4, number, 0, 1, interfaceClass, 0, 0, 0};
  const Bytes hid = {
      9, 0x21, 0x11, 0x01, 0, 1, 0x22, static_cast<uint8_t>(reportLength), static_cast<uint8_t>(reportLength >> 8)};
  const Bytes endpoint = {7, 5, 0x81, 3, 8, 0, 10};
  bytes = Joined(Joined(Joined(bytes, interface), hid), endpoint);
  bytes[2] = static_cast<uint8_t>(bytes.size());
  return bytes;
}

TEST(TabletDescriptorTest, TheReportLengthComesFromTheInterfacesHidDescriptor) {
  const Bytes config = Configuration(1, 3, 63);
  EXPECT_EQ(tablet::ReportDescriptorLength(config, 1), 63);
  EXPECT_FALSE(tablet::ReportDescriptorLength(config, 0));
  // A descriptor of length 0 would never end the walk; one cut short lies.
  Bytes zero = config;
  zero[9] = 0;
  EXPECT_FALSE(tablet::ReportDescriptorLength(zero, 1));
  EXPECT_FALSE(tablet::ReportDescriptorLength(Bytes(config.begin(), config.begin() + 22), 1));
}

// One USB interface as the bus driver presents it.
struct FakeUsbInterface {
  static FakeUsbInterface& Of(EFI_USB_IO_PROTOCOL* io) { return *reinterpret_cast<FakeUsbInterface*>(io); }

  static EFI_STATUS EFIAPI Control(EFI_USB_IO_PROTOCOL* self, EFI_USB_DEVICE_REQUEST* request, EFI_USB_DATA_DIRECTION,
                                   UINT32, void* data, UINTN length, UINT32* usbStatus) {
    FakeUsbInterface& d = Of(self);
    d.requests.push_back(*request);
    *usbStatus = 0;
    const Bytes* source = nullptr;
    if (request->Request == 0x06 && request->Value == 0x0200) source = &d.configuration;
    if (request->Request == 0x06 && request->Value == 0x2200) source = &d.report_descriptor;
    if (source == nullptr) return EFI_SUCCESS;
    std::copy_n(source->begin(), std::min<size_t>(length, source->size()), static_cast<uint8_t*>(data));
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI Async(EFI_USB_IO_PROTOCOL* self, UINT8 endpoint, BOOLEAN isNew, UINTN interval, UINTN length,
                                 EFI_ASYNC_USB_TRANSFER_CALLBACK callback, void* context) {
    FakeUsbInterface& d = Of(self);
    if (isNew == 0) {
      if (d.callback == nullptr || endpoint != d.endpoint) return EFI_INVALID_PARAMETER;
      d.callback = nullptr;
      return EFI_SUCCESS;
    }
    if (d.callback != nullptr || callback == nullptr || interval == 0 || length == 0) return EFI_INVALID_PARAMETER;
    d.callback = callback;
    d.context = context;
    d.endpoint = endpoint;
    d.packet = length;
    ++d.transfers_started;
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI Config(EFI_USB_IO_PROTOCOL* self, EFI_USB_CONFIG_DESCRIPTOR* out) {
    const Bytes& bytes = Of(self).configuration;
    std::copy_n(bytes.begin(), sizeof(*out), reinterpret_cast<uint8_t*>(out));
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI Interface(EFI_USB_IO_PROTOCOL* self, EFI_USB_INTERFACE_DESCRIPTOR* out) {
    std::copy_n(Of(self).configuration.begin() + 9, sizeof(*out), reinterpret_cast<uint8_t*>(out));
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI Endpoint(EFI_USB_IO_PROTOCOL* self, UINT8 index, EFI_USB_ENDPOINT_DESCRIPTOR* out) {
    if (index != 0) return EFI_NOT_FOUND;
    std::copy_n(Of(self).configuration.begin() + 27, sizeof(*out), reinterpret_cast<uint8_t*>(out));
    return EFI_SUCCESS;
  }

  FakeUsbInterface(uint8_t interfaceClass, Bytes report)
      : configuration(Configuration(0, interfaceClass, static_cast<uint16_t>(report.size()))),
        report_descriptor(std::move(report)) {
    io.UsbControlTransfer = Control;
    io.UsbAsyncInterruptTransfer = Async;
    io.UsbGetConfigDescriptor = Config;
    io.UsbGetInterfaceDescriptor = Interface;
    io.UsbGetEndpointDescriptor = Endpoint;
  }

  // Delivers a packet as the host controller does, at its priority.
  void Send(const Bytes& report, UINT32 status = 0) {
    ASSERT_NE(callback, nullptr);
    Bytes copy = report;
    const EFI_TPL old = BootServices().RaiseTPL(TPL_NOTIFY);
    IgnoreStatus(callback(copy.data(), copy.size(), context, status));
    BootServices().RestoreTPL(old);
  }

  EFI_USB_IO_PROTOCOL io{};
  Bytes configuration;
  Bytes report_descriptor;
  std::vector<EFI_USB_DEVICE_REQUEST> requests;
  EFI_ASYNC_USB_TRANSFER_CALLBACK callback = nullptr;
  void* context = nullptr;
  UINT8 endpoint = 0;
  UINTN packet = 0;
  int transfers_started = 0;
};

constexpr UINT32 kLeft = static_cast<UINT32>(PointerButtonCode::kLeftHeld);
constexpr UINT32 kRight = static_cast<UINT32>(PointerButtonCode::kRightHeld);
constexpr UINT32 kWheelUp = static_cast<UINT32>(PointerButtonCode::kWheelUp);
constexpr UINT32 kWheelDown = static_cast<UINT32>(PointerButtonCode::kWheelDown);

struct Reading {
  INT32 x;
  INT32 y;
  UINT32 code;
  bool operator==(const Reading&) const = default;
};

class UsbTabletPointerTest : public FirmwareTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(InstallPointer(service), EFI_SUCCESS);
    pointer = &service.protocol;
    ASSERT_EQ(pointer->SetArea(pointer, 0, 0, 1024, 768), EFI_SUCCESS);
  }

  void TearDown() override {
    // The session's teardown: no transfer may outlive it.
    ASSERT_EQ(pointer->Stop(pointer), EFI_SUCCESS);
    FirmwareTest::TearDown();
  }

  // A device plugged in; it lives as long as the test's firmware.
  FakeUsbInterface& Device(uint8_t interfaceClass, const Bytes& report) {
    return devices.emplace_back(interfaceClass, report);
  }

  EFI_HANDLE Plug(FakeUsbInterface& device) {
    EFI_HANDLE handle = nullptr;
    EXPECT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &EFI_USB_IO_PROTOCOL_GUID, &device.io), EFI_SUCCESS);
    return handle;
  }

  // The handle of another driver, for its open records.
  EFI_HANDLE Driver() {
    static constexpr EFI_GUID kDriverProtocol = {
        0x5E1A6C2B, 0x93D4, 0x4F07, {0xA1, 0x2C, 0x6B, 0x8E, 0x30, 0x4D, 0x77, 0x19}};
    EFI_HANDLE handle = nullptr;
    EXPECT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &kDriverProtocol, &service), EFI_SUCCESS);
    return handle;
  }

  Reading Read(PLATFORM_POINTER_PROTOCOL* through = nullptr) {
    PLATFORM_POINTER_PROTOCOL* p = through != nullptr ? through : pointer;
    Reading r{-1, -1, 0xFFFF};
    INT32 third = 0;
    EXPECT_EQ(p->Refresh(p), EFI_SUCCESS);
    EXPECT_EQ(p->GetPosition(p, &r.x, &r.y, &third), EFI_SUCCESS);
    EXPECT_EQ(p->GetButtons(p, &r.code), EFI_SUCCESS);
    return r;
  }

  std::deque<FakeUsbInterface> devices;
  PointerService service{};
  PLATFORM_POINTER_PROTOCOL* pointer = nullptr;
};

TEST_F(UsbTabletPointerTest, TheTabletIsFoundBesideAHeldKeyboardAndFollowed) {
  FakeUsbInterface& keyboard = Device(3, kKeyboard);
  FakeUsbInterface& tablet = Device(3, kTablet);
  const EFI_HANDLE keyboardHandle = Plug(keyboard);
  // The keyboard's own driver holds its interface.
  const EFI_HANDLE agent = Driver();
  void* held = nullptr;
  ASSERT_EQ(fake.Protocols().OpenProtocol(keyboardHandle, &EFI_USB_IO_PROTOCOL_GUID, &held, agent, keyboardHandle,
                                          EFI_OPEN_PROTOCOL_BY_DRIVER),
            EFI_SUCCESS);
  // Before the tablet appears the pointer stays in the middle.
  EXPECT_EQ(Read(), (Reading{512, 384, 0}));
  const EFI_HANDLE tabletHandle = Plug(tablet);
  EXPECT_EQ(Read(), (Reading{512, 384, 0}));
  ASSERT_NE(tablet.callback, nullptr);
  EXPECT_EQ(tablet.endpoint, 0x81);
  EXPECT_TRUE(keyboard.requests.empty());
  // Reports only on change.
  EXPECT_TRUE(std::ranges::any_of(tablet.requests, [](const auto& r) { return r.Request == 0x0A && r.Value == 0; }));
  // The interface is the board's now: no other driver can take it.
  EXPECT_EQ(fake.Protocols().OpenProtocol(tabletHandle, &EFI_USB_IO_PROTOCOL_GUID, &held, agent, tabletHandle,
                                          EFI_OPEN_PROTOCOL_BY_DRIVER),
            EFI_ACCESS_DENIED);

  tablet.Send({0x00, 0xFF, 0x7F, 0x00, 0x00, 0x00});
  EXPECT_EQ(Read(), (Reading{1023, 0, 0}));
  tablet.Send({0x01, 0x00, 0x40, 0x00, 0x20, 0x00});
  EXPECT_EQ(Read(), (Reading{511, 191, kLeft}));
  // Two reports between refreshes: the newest counts.
  tablet.Send({0x01, 0x00, 0x00, 0x00, 0x00, 0x00});
  tablet.Send({0x02, 0x00, 0x00, 0xFF, 0x7F, 0x00});
  EXPECT_EQ(Read(), (Reading{0, 767, kRight}));
  // No report: the state stays.
  EXPECT_EQ(Read(), (Reading{0, 767, kRight}));
  // A report too short for the layout is dropped.
  tablet.Send({0x00, 0x00});
  EXPECT_EQ(Read(), (Reading{0, 767, kRight}));
  // A click that is over before the refresh is held for one refresh.
  tablet.Send({0x01, 0x00, 0x00, 0x00, 0x00, 0x00});
  tablet.Send({0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  EXPECT_EQ(Read(), (Reading{0, 0, kLeft}));
  EXPECT_EQ(Read(), (Reading{0, 0, 0}));
}

TEST_F(UsbTabletPointerTest, EachWheelStepIsReportedOnceWithTheButtonsBetween) {
  FakeUsbInterface& tablet = Device(3, kTablet);
  Plug(tablet);
  Read();
  ASSERT_NE(tablet.callback, nullptr);
  // Two steps towards the user in one report, one away from the user later.
  tablet.Send({0x00, 0x00, 0x40, 0x00, 0x40, 0xFE});
  const Reading down{511, 383, kWheelDown};
  const Reading still{511, 383, 0};
  EXPECT_EQ(Read(), down);
  EXPECT_EQ(Read(), still);
  EXPECT_EQ(Read(), down);
  EXPECT_EQ(Read(), still);
  EXPECT_EQ(Read(), still);
  tablet.Send({0x01, 0x00, 0x40, 0x00, 0x40, 0x01});
  EXPECT_EQ(Read(), (Reading{511, 383, kWheelUp}));
  EXPECT_EQ(Read(), (Reading{511, 383, kLeft}));
  // A spun wheel is kept to a few steps, not scrolled for ever.
  for (int i = 0; i < 20; ++i) tablet.Send({0x00, 0x00, 0x40, 0x00, 0x40, 0x7F});
  int steps = 0;
  for (int i = 0; i < 100; ++i) steps += Read().code == kWheelUp ? 1 : 0;
  EXPECT_EQ(steps, 8);
}

TEST_F(UsbTabletPointerTest, OtherDevicesAreAskedOnceAndAFailedTransferIsStartedAgain) {
  FakeUsbInterface& mouse = Device(3, kMouse);
  FakeUsbInterface& storage = Device(8, kTablet);
  Plug(mouse);
  Plug(storage);
  for (int i = 0; i < 5; ++i) Read();
  EXPECT_EQ(mouse.requests.size(), 2U);  // the configuration and the report descriptor
  EXPECT_TRUE(storage.requests.empty());
  EXPECT_EQ(mouse.callback, nullptr);

  FakeUsbInterface& tablet = Device(3, kTablet);
  Plug(tablet);
  Read();
  tablet.Send({0x01, 0x00, 0x00, 0x00, 0x00, 0x00});
  EXPECT_EQ(Read(), (Reading{0, 0, kLeft}));
  // The controller gives up on the transfer: the button is let go, and the
  // next refresh starts reading again.
  tablet.Send({}, 1);
  EXPECT_EQ(Read(), (Reading{0, 0, 0}));
  EXPECT_EQ(tablet.callback, nullptr);
  Read();
  EXPECT_EQ(tablet.transfers_started, 2);
  ASSERT_NE(tablet.callback, nullptr);
}

TEST_F(UsbTabletPointerTest, StopEndsTheTransferAndACopyOfTheInterfaceReadsTheSameState) {
  FakeUsbInterface& tablet = Device(3, kTablet);
  const EFI_HANDLE handle = Plug(tablet);
  Read();
  tablet.Send({0x01, 0xFF, 0x7F, 0xFF, 0x7F, 0x00});
  // Setup hands other drivers a copy of the interface, larger than nothing
  // of the service behind it.
  PLATFORM_POINTER_PROTOCOL copy = service.protocol;
  EXPECT_EQ(Read(&copy), (Reading{1023, 767, kLeft}));

  ASSERT_EQ(pointer->Stop(pointer), EFI_SUCCESS);
  EXPECT_EQ(tablet.callback, nullptr);
  // The interface is free again for another driver.
  void* interface = nullptr;
  const EFI_HANDLE agent = Driver();
  ASSERT_EQ(fake.Protocols().OpenProtocol(handle, &EFI_USB_IO_PROTOCOL_GUID, &interface, agent, handle,
                                          EFI_OPEN_PROTOCOL_BY_DRIVER),
            EFI_SUCCESS);
  ASSERT_EQ(fake.Protocols().CloseProtocol(handle, &EFI_USB_IO_PROTOCOL_GUID, agent, handle), EFI_SUCCESS);
  // The next session reads it again.
  EXPECT_EQ(Read(), (Reading{1023, 767, 0}));
  EXPECT_NE(tablet.callback, nullptr);
}

}  // namespace
