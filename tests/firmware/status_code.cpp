#include "tests/firmware/status_code.h"

namespace {

FakeStatusCode* current = nullptr;

EFI_STATUS EFIAPI ReportThunk(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value, UINT32, const EFI_GUID*,
                              const EFI_STATUS_CODE_DATA*) {
  current->Record(type, value);
  return EFI_SUCCESS;
}

}  // namespace

FakeStatusCode::FakeStatusCode(FakeProtocols& protocols) {
  current = this;
  protocol_.ReportStatusCode = ReportThunk;
  IgnoreStatus(protocols.InstallProtocolInterface(&handle_, &EFI_STATUS_CODE_RUNTIME_PROTOCOL_GUID, &protocol_));
}

FakeStatusCode::~FakeStatusCode() { current = nullptr; }
