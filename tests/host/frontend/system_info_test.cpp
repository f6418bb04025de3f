// The board information texts: readings from the board's protocols turned
// into the dashboard's and the hardware monitor's lines, with the warning
// colour at the edges of the safe ranges; the memory slot lines; the
// tuning choice and the overclocking settings that follow it.
#include "frontend/system_info.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "build_settings.h"
#include "frontend/page_display.h"
#include "platform/board/board_data.h"
#include "platform/board/board_voltage.h"
#include "platform/board/dimm_info.h"
#include "platform/board/firmware_version.h"
#include "platform/board/hardware_monitor.h"
#include "platform/board/processor_name.h"
#include "platform/owned.h"
#include "tests/host/frontend/board_fixture.h"

namespace {

// An expected text that warns is this prefix followed by the plain text, so the comparisons cover
// colour and value together.
const std::u16string kWarn = u"\x1b[;42;m";

// The sensor, name and voltage callbacks take no test object, so what they report is kept in
// globals that a test sets before it asks.
std::map<MonitorSensor, INT32> Readings;
std::string ProcessorBrand;
UINT64 DramMillivolts = 0;

EFI_STATUS EFIAPI ReadSensor(MonitorSensor sensor, INT32* value) {
  const auto found = Readings.find(sensor);
  // A sensor that the test left out counts as missing, which is not the same as a reading of 0.
  if (found == Readings.end()) return EFI_NOT_FOUND;
  *value = found->second;
  return EFI_SUCCESS;
}

ProcessorNameRecord NameRecord{};
EFI_STATUS EFIAPI GetName(PROCESSOR_NAME_PROTOCOL*, UINTN, ProcessorNameRecord** record) {
  // The pointer is taken anew on every call, because assigning another brand may move the string's
  // buffer.
  NameRecord.Name = ProcessorBrand.c_str();
  *record = &NameRecord;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetDramVoltage(UINT64* mv) {
  *mv = DramMillivolts;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetDimm(UINT8 slot, DimmRecord* record) {
  if (slot != 0) return EFI_NOT_FOUND;
  *record = {};
  std::u16string name = u"Norv DDR4";
  // The copy writes nine characters and no terminator; the zeros from clearing the record follow
  // them.
  std::copy(name.begin(), name.end(), record->PartName);
  record->SizeMb = 16384;
  record->SpeedMhz = 3200;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetVersionRecord(UINT32 record, void** data, UINTN* size) {
  static char version[] = "1.02.0003.2026";  // without a terminator in the record
  if (record != kFirmwareVersionTextRecord) return EFI_NOT_FOUND;
  *data = version;
  *size = sizeof(version) - 1;
  return EFI_SUCCESS;
}

class SystemInfoTest : public BoardFixture {
 protected:
  void SetUp() override {
    Readings = {};
    ProcessorBrand = "Norv Processor";
    // The sizes cover the highest bytes that the tests touch: 447 in "Setup", 0x16 in "Tavo" and
    // 13 in the overclocking store. A test that uses a later byte has to stay within them or
    // enlarge the store.
    PutCache(u"Setup", std::vector<UINT8>(449, 0));
    PutCache(u"Tavo", std::vector<UINT8>(0x22, 0));
    PutCache(u"VARSTORE_OCMR_SETTINGS_NAME", std::vector<UINT8>(16, 0));
    InstallSetupServices();
    Install(HARDWARE_MONITOR_PROTOCOL_GUID, &monitor_);
    Install(BOARD_DATA_PROTOCOL_GUID, &data);
    Install(BOARD_DRAM_VOLTAGE_PROTOCOL_GUID, &dram_);
  }
  void TearDown() override {
    // Session is global, and the tuning test raises its reset_required, which would otherwise
    // carry over into the next test.
    Session = {};
    BoardFixture::TearDown();
  }
  // Every call starts from a null text and owns what comes back: the string is copied out before
  // PoolPtr frees the block. A null text becomes "(none)", so it cannot be taken for an empty one.
  std::u16string Item(INT32 item, UINT64* raw = nullptr) {
    CHAR16* text = nullptr;
    EXPECT_EQ(FormatSystemInfoItem(item, &text, raw), EFI_SUCCESS);
    PoolPtr<CHAR16> owned(text);
    return text == nullptr ? u"(none)" : std::u16string(text);
  }

  // Tests may change these readings before they ask for an item. The second value is in tenths, so
  // 1000 shows as 100.0 MHz, and the ratio is in thousandths, so 42000 stands for 42.
  BOARD_DATA_PROTOCOL data{4200, 1000, 42000, 3200, 16384};

 private:
  // All three entries share one reader that goes by the sensor alone, so these tests do not tell
  // which entry a reading came through.
  HARDWARE_MONITOR_PROTOCOL monitor_{ReadSensor, ReadSensor, ReadSensor};
  BOARD_VOLTAGE_PROTOCOL dram_{GetDramVoltage};
};

TEST_F(SystemInfoTest, RatiosShowTheirFractionWithoutTrailingZeros) {
  // 36050 leaves 50 thousandths, which is .050: the zero after the point has to stay and only the
  // last one goes. For 36000 the point goes as well.
  const std::pair<UINT32, std::u16string> cases[] = {
      {36000, u"36x"}, {36250, u"36.25x"}, {36500, u"36.5x"}, {36050, u"36.05x"}, {36375, u"36.375x"},
  };
  for (const auto& [ratio, text] : cases) {
    data.ProcessorRatioThousandths = ratio;
    EXPECT_EQ(Item(4), text) << ratio;
  }
}

TEST_F(SystemInfoTest, ReadingsWarnAtTheEdgesOfTheirRanges) {
  struct Case {
    INT32 item;
    MonitorSensor sensor;
    INT32 reading;
    std::u16string text;
  };
  // Voltages are in millivolts and temperatures in tenths of a degree, so 849 shows as 84 and 850
  // is the first to warn. The three rails' warning values lie one millivolt outside ten percent of
  // nominal; for 3.3 V the lower edge is 2970, and 2969 warns.
  const Case cases[] = {
      {5, MonitorSensor::kProcessorCoreVoltage, 1630, u"1.630 V"},
      {5, MonitorSensor::kProcessorCoreVoltage, 1631, kWarn + u"1.631 V"},
      {6, MonitorSensor::kProcessorTemperature, 849, u"84\u00B0C"},
      {6, MonitorSensor::kProcessorTemperature, 850, kWarn + u"85\u00B0C"},
      {7, MonitorSensor::kBoardTemperature, 599, u"59\u00B0C"},
      {7, MonitorSensor::kBoardTemperature, 600, kWarn + u"60\u00B0C"},
      {13, MonitorSensor::kRail3v3, 2969, kWarn + u"2.969 V"},
      {13, MonitorSensor::kRail3v3, 3312, u"3.312 V"},
      {14, MonitorSensor::kRail5v, 5501, kWarn + u"5.501 V"},
      {15, MonitorSensor::kRail12v, 12096, u"12.096 V"},
      {15, MonitorSensor::kRail12v, 10799, kWarn + u"10.799 V"},
  };
  for (const Case& c : cases) {
    Readings = {{c.sensor, c.reading}};
    EXPECT_EQ(Item(c.item), c.text) << c.item << " at " << c.reading;
  }
}

TEST_F(SystemInfoTest, FanSpeedsWarnAtOrBelowTheirLowLimit) {
  struct Case {
    INT32 reading;
    UINT8 limitSetting;
    std::u16string text;
  };
  // With setting 1 the limit is 200 RPM, and the limit itself already warns. With setting 0 a
  // reading of 100 does not warn. A fan that reads 0 shows N/A in another colour, not the warning,
  // although it is below the limit.
  const Case cases[] = {
      {200, 1, kWarn + u"200 RPM"},
      {201, 1, u"201 RPM"},
      {100, 0, u"100 RPM"},
      {0, 1, u"\x1b[;37;mN/A"},
  };
  for (const Case& c : cases) {
    Readings = {{MonitorSensor::kCpuFan, c.reading}, {MonitorSensor::kChassisFan, 900}};
    Cache(u"Tavo")[4] = c.limitSetting;
    Cache(u"Tavo")[0x16] = 9;  // 1000 RPM for the chassis fan
    // The odd start value shows that the raw reading is written in every case, also when it is 0
    // and the text is N/A.
    UINT64 raw = 12345;
    EXPECT_EQ(Item(16, &raw), c.text) << c.reading;
    EXPECT_EQ(raw, static_cast<UINT64>(c.reading));
    EXPECT_EQ(Item(17), kWarn + u"900 RPM");
  }
}

TEST_F(SystemInfoTest, ClocksMemoryAndModelLine) {
  DramMillivolts = 1350;
  FIRMWARE_VERSION_PROTOCOL version{1, 20, nullptr, GetVersionRecord};
  Install(FIRMWARE_VERSION_PROTOCOL_GUID, &version);
  EXPECT_EQ(Item(0), std::u16string(kBoardModel) + u"    BIOS Ver. 1.02.0003.2026");
  EXPECT_EQ(Item(2), u"4200 MHz");
  EXPECT_EQ(Item(3), u"100.0 MHz");
  EXPECT_EQ(Item(8), u"16384 MB (DDR4 3200MHz)");
  EXPECT_EQ(Item(9), u"3200 MHz");
  EXPECT_EQ(Item(10), u"1.350 V");
  EXPECT_EQ(Item(11), u"0.000 V");
  EXPECT_EQ(Item(12), u"16384 MB");
  // Item 18 succeeds without giving a text.
  EXPECT_EQ(Item(18), u"(none)");
}

TEST_F(SystemInfoTest, ValuesTruncateTenthsAndReadZeroWithoutASource) {
  // Truncation goes toward zero: -425 tenths become -42, where rounding down would give -43, and
  // 339 become 33, not 34. The item numbers differ from those of FormatSystemInfoItem, where the
  // processor's temperature is 6 and not 4.
  Readings = {{MonitorSensor::kProcessorTemperature, -425}, {MonitorSensor::kBoardTemperature, 339}};
  UINT64 value = 99;
  EXPECT_EQ(GetSystemInfoValue(4, &value), EFI_SUCCESS);
  // The value is unsigned, so a temperature below zero has to be cast back to a signed type before
  // it is compared.
  EXPECT_EQ(static_cast<INT64>(value), -42);
  EXPECT_EQ(GetSystemInfoValue(5, &value), EFI_SUCCESS);
  EXPECT_EQ(value, 33u);
  EXPECT_EQ(GetSystemInfoValue(14, &value), EFI_SUCCESS);  // no fan reading
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(GetSystemInfoValue(6, &value), EFI_SUCCESS);  // no such reading
  EXPECT_EQ(value, 0u);
}

TEST_F(SystemInfoTest, ALongProcessorNameBreaksAtItsLastBlankThatFits) {
  EXPECT_EQ(Item(1), u" ");  // no name protocol
  PROCESSOR_NAME_PROTOCOL names{GetName};
  Install(PROCESSOR_NAME_PROTOCOL_GUID, &names);
  // The name has 44 characters. A break at its last blank would leave 40 on the first line, which
  // is too long, so the blank before "4.2" becomes the line break and 36 remain.
  ProcessorBrand = "Norv Reference Processor Eight Cores 4.2 GHz";
  EXPECT_EQ(Item(1), u"Norv Reference Processor Eight Cores\n4.2 GHz");
  ProcessorBrand = "Norv Reference Processor Eight Cores";  // 36 characters
  EXPECT_EQ(Item(1), u"Norv Reference Processor Eight Cores");
}

TEST_F(SystemInfoTest, TextsStayWhenTheCachesAreMissing) {
  CHAR16* text = nullptr;
  ASSERT_EQ(FormatSystemInfoItem(2, &text, nullptr), EFI_SUCCESS);
  CHAR16* const first = text;
  ASSERT_NE(first, nullptr);
  RemoveCache(u"Tavo");
  // Item 99 is unknown and would clear the text if the caches were there. The unchanged pointer
  // shows that a missing cache leaves the caller's text alone, whatever the item.
  ASSERT_EQ(FormatSystemInfoItem(99, &text, nullptr), EFI_SUCCESS);
  EXPECT_EQ(text, first);
  // A store that was never written is there, with an empty cache.
  PutCache(u"Tavo", {});
  PutCache(u"Setup", {});
  ASSERT_EQ(FormatSystemInfoItem(99, &text, nullptr), EFI_SUCCESS);
  EXPECT_EQ(text, nullptr);  // an unknown item frees the old text
}

TEST_F(SystemInfoTest, DimmLinesAreBuiltOnce) {
  DIMM_INFO_PROTOCOL dimms{GetDimm};
  Install(DIMM_INFO_PROTOCOL_GUID, &dimms);
  CHAR16* first = nullptr;
  CHAR16* second = nullptr;
  FormatDimmLine(0, &first);
  // GetDimm knows slot 0 only, so the second line shows how an empty slot reads.
  FormatDimmLine(1, &second);
  PoolPtr<CHAR16> a(first), b(second);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(std::u16string(first), u"\x1b[;37;mDIMM_A1: \x1b[;45;mNorv DDR4 16384MB 3200MHz");
  EXPECT_EQ(std::u16string(second), u"\x1b[;37;mDIMM_B1: \x1b[;45;mN/A");
  // The call gets a copy of the pointer that is already set, and has to leave it as it is. The
  // block still belongs to the owner above, which frees it once.
  CHAR16* kept = first;
  FormatDimmLine(0, &kept);
  EXPECT_EQ(kept, first);
}

TEST_F(SystemInfoTest, TheTuningChoiceSetsTheOverclockingSettings) {
  std::vector<UINT8>& setup = Cache(u"Setup");
  std::vector<UINT8>& oc = Cache(u"VARSTORE_OCMR_SETTINGS_NAME");
  // The stored choice is set directly, so writing 1 next is no change, while 2 is one and asks for
  // a reset.
  setup[446] = 1;
  WriteSetupChoiceByte(1);
  EXPECT_EQ(Session.reset_required, 0);  // the stored choice: nothing to do
  WriteSetupChoiceByte(2);
  EXPECT_EQ(Session.reset_required, 1);
  EXPECT_EQ(oc[13], 0);
  EXPECT_EQ(oc[8], 1);
  WriteSetupChoiceByte(0);
  EXPECT_EQ(oc[13], 1);
  EXPECT_EQ(oc[8], 0);
  // Both start values differ from the expected ones, so the checks show that the call fills them
  // in.
  UINT8 current = 9, count = 0;
  ReadSetupChoiceByte(&current, &count);
  EXPECT_EQ(current, 0);
  EXPECT_EQ(count, 4);
  // A change of the settings themselves makes the choice customised.
  CheckOcSettingsChanged();
  EXPECT_EQ(setup[446], 0);
  // Choice 0 wrote 1 to byte 13 and 0 to byte 8, and choice 2 wrote the reverse. With both at 1
  // the settings no longer match the stored choice 0, so it becomes 3, the last of the four.
  oc[8] = 1;
  CheckOcSettingsChanged();
  EXPECT_EQ(setup[446], 3);
  EXPECT_EQ(IsSetupByte447Clear(), 1);
  setup[447] = 1;
  EXPECT_EQ(IsSetupByte447Clear(), 0);
}

}  // namespace
