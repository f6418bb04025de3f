// The HII configuration router: ExtractConfig and RouteConfig take a
// configuration string of one or more "GUID=...&NAME=...&PATH=..." parts
// and hand each part to the configuration access of the driver whose
// handle's device path is the part's PATH; answers are joined with "&".
// Strict where real firmware is: NULL arguments are refused, a part that no
// driver owns is EFI_NOT_FOUND with the progress at that part. The whole
// store request (a NULL request), export and the block conversions are
// not modelled and answer EFI_UNSUPPORTED.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/hii_config.h"
#include "tests/firmware/pool.h"
#include "tests/firmware/protocols.h"

class FakeConfigRouting {
 public:
  FakeConfigRouting(FakeProtocols& protocols, FakePool& pool);
  ~FakeConfigRouting();
  FakeConfigRouting(const FakeConfigRouting&) = delete;
  FakeConfigRouting& operator=(const FakeConfigRouting&) = delete;

  EFI_HII_CONFIG_ROUTING_PROTOCOL* Protocol() { return &protocol_; }

  EFI_STATUS ExtractConfig(const CHAR16* request, CHAR16** progress, CHAR16** results);
  EFI_STATUS RouteConfig(const CHAR16* configuration, CHAR16** progress);

 private:
  // The configuration access whose handle's device path the part names.
  EFI_HII_CONFIG_ACCESS_PROTOCOL* Owner(std::u16string_view part) const;

  FakeProtocols& protocols_;
  FakePool& pool_;
  EFI_HII_CONFIG_ROUTING_PROTOCOL protocol_{};
  EFI_HANDLE handle_ = nullptr;
};
