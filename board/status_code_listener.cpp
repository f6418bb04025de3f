#include "board/status_code_listener.h"

#include "platform/hardware.h"
#include "platform/owned.h"

namespace {

constexpr EFI_STATUS_CODE_TYPE kTypeMask = 0x000000FF;
constexpr EFI_STATUS_CODE_TYPE kSeverityMask = 0xFF000000;

class LineWriter {
 public:
  explicit LineWriter(std::span<char, kStatusLineCapacity> buffer) : buffer_(buffer) {}

  void Text(const char *text) {
    while (*text != '\0') Put(*text++);
  }
  void Hex32(UINT32 value) {
    Text("0x");
    for (int shift = 28; shift >= 0; shift -= 4) Put("0123456789abcdef"[(value >> shift) & 0xF]);
  }
  std::span<const char> Line() const { return buffer_.first(used_); }

 private:
  void Put(char c) {
    if (used_ < buffer_.size()) buffer_[used_++] = c;
  }

  std::span<char, kStatusLineCapacity> buffer_;
  UINTN used_ = 0;
};

EFI_STATUS EFIAPI OnStatusCode(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value, UINT32, const EFI_GUID *,
                               const EFI_STATUS_CODE_DATA *) {
  char buffer[kStatusLineCapacity];
  for (char c : FormatStatusLine(type, value, buffer)) IoWrite8(kDebugPort, static_cast<UINT8>(c));
  return EFI_SUCCESS;
}

// The base firmware's router takes the codes of its own core but offers
// drivers no reporting protocol; without one, the boot manager's codes
// would be lost. Ours prints them as the listener does.
constinit EFI_STATUS_CODE_PROTOCOL ReportingService = {OnStatusCode};

void OfferReportingWhenMissing() {
  if (LocateProtocolInterface<EFI_STATUS_CODE_PROTOCOL>(EFI_STATUS_CODE_RUNTIME_PROTOCOL_GUID) != nullptr) return;
  EFI_HANDLE handle = nullptr;
  IgnoreStatus(BootServices().InstallProtocolInterface(&handle, &EFI_STATUS_CODE_RUNTIME_PROTOCOL_GUID,
                                                       EFI_NATIVE_INTERFACE, &ReportingService));
}

bool TryRegister(void *) {
  auto *router = LocateProtocolInterface<EFI_RSC_HANDLER_PROTOCOL>(EFI_RSC_HANDLER_PROTOCOL_GUID);
  if (router == nullptr) return false;
  // At high level the router calls the listener directly, so codes reported
  // at any priority are printed in order.
  IgnoreStatus(router->Register(OnStatusCode, TPL_HIGH_LEVEL));
  OfferReportingWhenMissing();
  return true;
}

}  // namespace

std::span<const char> FormatStatusLine(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value,
                                       std::span<char, kStatusLineCapacity> buffer) {
  LineWriter line(buffer);
  switch (type & kTypeMask) {
    case EFI_PROGRESS_CODE:
      line.Text("status progress ");
      line.Hex32(value);
      break;
    case EFI_ERROR_CODE:
      line.Text("status error ");
      line.Hex32(value);
      line.Text(" severity ");
      line.Hex32(type & kSeverityMask);
      break;
    default:
      return {};
  }
  line.Text("\n");
  return line.Line();
}

EFI_STATUS InstallStatusCodeListener(ProtocolWatch &watch) {
  return StartProtocolWatch(watch, EFI_RSC_HANDLER_PROTOCOL_GUID, TryRegister, nullptr);
}
