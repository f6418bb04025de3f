// A status-code protocol that keeps every reported (type, value) pair.
#pragma once

#include <vector>

#include "platform/uefi/status_code.h"
#include "tests/firmware/protocols.h"

class FakeStatusCode {
 public:
  struct Report {
    EFI_STATUS_CODE_TYPE type;
    EFI_STATUS_CODE_VALUE value;
    bool operator==(const Report&) const = default;
  };

  explicit FakeStatusCode(FakeProtocols& protocols);
  ~FakeStatusCode();
  FakeStatusCode(const FakeStatusCode&) = delete;
  FakeStatusCode& operator=(const FakeStatusCode&) = delete;

  const std::vector<Report>& Reports() const { return reports_; }
  void Record(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value) { reports_.push_back({type, value}); }

 private:
  EFI_STATUS_CODE_PROTOCOL protocol_{};
  EFI_HANDLE handle_ = nullptr;
  std::vector<Report> reports_;
};
