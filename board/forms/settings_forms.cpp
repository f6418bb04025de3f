// The tabs of settings kept in "Setup": tuning, advanced with its processor
// form, and the monitor.
#include <initializer_list>

#include "board/forms/form_helpers.h"
#include "board/forms/main_forms.h"

namespace main_forms {

namespace {

using enum BoardStringId;

constexpr UINT8 kTuningPresets = 4;
// The last preset is what a change of the tuning settings leaves behind.
constexpr BoardStringId kTuningNames[kTuningPresets] = {TuningNormal, TuningQuiet, TuningPerformance, TuningCustom};

enum VoltageMode : UINT8 { kVoltageAuto, kVoltageManual, kVoltageOffset };

constexpr UINT64 kCpuRatioMaximum = 60;
constexpr UINT64 kVoltageOffsetMaximum = 300;  // mV
constexpr UINT64 kVoltageOffsetStep = 5;
constexpr UINT64 kCasLatencyMinimum = 10;
constexpr UINT64 kCasLatencyMaximum = 24;
constexpr UINT64 kCasLatencyDefault = 16;
constexpr UINT64 kDramVoltageMinimum = 1200;  // mV
constexpr UINT64 kDramVoltageMaximum = 1500;
constexpr UINT64 kDramVoltageDefault = 1200;
constexpr UINT8 kDefaultId = 0;
// Every number here is unsigned: the display bits say so.
constexpr UINT8 kByte = kNumericSize8 | kNumericUnsignedDecimal;
constexpr UINT8 kWord = kNumericSize16 | kNumericUnsignedDecimal;
constexpr UINT8 kDeviceTypes = 3;

QuestionSpec InSetup(BoardStringId prompt, QuestionId id, SetupOffset offset, BoardStringId help = {}) {
  return {.prompt = S(prompt), .help = S(help), .questionId = id, .varStoreId = kSetupStore, .varOffset = offset};
}

// A one-of of consecutive values from 0, the first the default.
IfrBuilder& Choice(IfrBuilder& ifr, const QuestionSpec& q, std::initializer_list<BoardStringId> names) {
  ifr.OneOf(q);
  UINT64 value = 0;
  for (BoardStringId name : names) {
    ifr.Option(S(name), value, IfrValueType::Uint8, value == 0 ? kOptionStandardDefault : 0);
    ++value;
  }
  return ifr.End();
}

IfrBuilder& Switch(IfrBuilder& ifr, const QuestionSpec& q, bool on) {
  return ifr.CheckBox(q, on ? kCheckBoxDefaultOn : 0).End();
}

}  // namespace

void AddTuningForm(IfrBuilder& ifr) {
  ifr.Form(kTuningForm, S(TuningTitle));
  ifr.OneOf(InSetup(SystemTuning, kSystemTuningQuestion, kTuningOffset, TuningHelp));
  for (UINT8 i = 0; i < kTuningPresets; ++i) {
    ifr.Option(S(kTuningNames[i]), i, IfrValueType::Uint8, i == 0 ? kOptionStandardDefault : 0);
  }
  ifr.End();
  ifr.Numeric(InSetup(CpuRatio, kCpuRatioQuestion, kCpuRatioOffset, CpuRatioHelp), 0, kCpuRatioMaximum, 1, kByte).End();
  Choice(ifr, InSetup(CpuVoltageMode, kCpuVoltageModeQuestion, kVoltageModeOffset), {Auto, Manual, OffsetMode});
  // The offset means something only in offset mode.
  ifr.GrayOutIf(ifr::Not(ifr::EqIdVal(kCpuVoltageModeQuestion, kVoltageOffset)))
      .Numeric(InSetup(CpuVoltageOffset, kCpuVoltageOffsetQuestion, kVoltageOffsetOffset, VoltageOffsetHelp), 0,
               kVoltageOffsetMaximum, kVoltageOffsetStep, kWord)
      .End()
      .End();
  Choice(ifr, InSetup(MemoryFrequency, kMemoryFrequencyQuestion, kMemoryFrequencyOffset),
         {Auto, Frequency2400, Frequency3200});
  Switch(ifr, InSetup(MemoryProfile, kMemoryProfileQuestion, kMemoryProfileOffset), false);
  ifr.Numeric(InSetup(CasLatency, kCasLatencyQuestion, kCasLatencyOffset), kCasLatencyMinimum, kCasLatencyMaximum, 1,
              kByte)
      .Default(kDefaultId, kCasLatencyDefault)
      .End();
  ifr.Numeric(InSetup(DramVoltage, kDramVoltageQuestion, kDramVoltageOffset, DramVoltageHelp), kDramVoltageMinimum,
              kDramVoltageMaximum, kVoltageOffsetStep, kWord)
      .Default(kDefaultId, kDramVoltageDefault, IfrValueType::Uint16)
      .End();
  ifr.End();
}

void AddAdvancedForms(IfrBuilder& ifr) {
  ifr.Form(kAdvancedForm, S(AdvancedTitle));
  ifr.Ref({.prompt = S(CpuTitle)}, kCpuForm);
  Choice(ifr, InSetup(SataMode, kSataModeQuestion, kSataModeOffset), {Ahci, Raid});
  Switch(ifr, InSetup(NetworkStack, kNetworkStackQuestion, kNetworkStackOffset), false);
  // Without the network stack there is nothing to boot from the network.
  ifr.SuppressIf(ifr::EqIdVal(kNetworkStackQuestion, 0));
  Switch(ifr, InSetup(PxeBoot, kPxeBootQuestion, kPxeBootOffset), false);
  ifr.End();
  Switch(ifr, InSetup(Above4G, kAbove4GQuestion, kAbove4GOffset), true);
  // Resizable BAR maps device memory above 4 GB; refuse a save that asks for
  // it without the decoding.
  ifr.CheckBox(InSetup(ResizableBar, kResizableBarQuestion, kResizableBarOffset))
      .NoSubmitIf(S(ResizableBarError),
                  ifr::And(ifr::EqIdVal(kResizableBarQuestion, 1), ifr::EqIdVal(kAbove4GQuestion, 0)))
      .End()
      .End();
  ifr.OrderedList(InSetup(DeviceOrder, kDeviceOrderQuestion, kDeviceOrderOffset), kDeviceTypes);
  ifr.Option(S(UsbDevices), 1).Option(S(HardDisks), 2).Option(S(NetworkDevices), 3).End();
  ifr.End();

  ifr.Form(kCpuForm, S(CpuTitle));
  Switch(ifr, InSetup(Virtualization, kVirtualizationQuestion, kVirtualizationOffset), true);
  ifr.End();
}

void AddMonitorForm(IfrBuilder& ifr) {
  ifr.Form(kMonitorForm, S(MonitorTitle));
  Choice(ifr, InSetup(FanProfile, kFanProfileQuestion, kFanProfileOffset), {FanStandard, FanSilent, FanFull});
  ifr.End();
}

}  // namespace main_forms
