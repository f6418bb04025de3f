// Names of status values for the "%r" conversion. A status's class is its
// top three bits; within a class the names stand in code order.
#include <array>
#include <span>

#include "engine/format.h"

namespace {

constexpr UINT64 kClassShift = 61;
constexpr UINT64 kCodeMask = (UINT64{1} << kClassShift) - 1;

// Class bits: bit 2 error, bit 1 database, bit 0 interrupt.
enum class StatusClass : UINT8 {
  Warning = 0b000,
  InterruptWarning = 0b001,
  Error = 0b100,
  InterruptError = 0b101,
  DatabaseError = 0b110,
};

struct StatusNameRow {
  StatusClass statusClass;
  UINT64 firstCode;
  std::span<const char* const> names;
};

constexpr const char* kWarnings[] = {"EFI_SUCCESS", "EFI_WARN_UNKNOWN_GLYPH", "EFI_WARN_DELETE_FAILURE",
                                     "EFI_WARN_WRITE_FAILURE", "EFI_WARN_BUFFER_TOO_SMALL"};
constexpr const char* kInterruptWarnings[] = {"EFI_WARN_INTERRUPT_SOURCE_PENDING",
                                              "EFI_WARN_INTERRUPT_SOURCE_QUIESCED"};
constexpr const char* kInterruptErrors[] = {"EFI_INTERRUPT_PENDING", "EFI_REQUEST_UNLOAD_IMAGE",
                                            "EFI_NOT_AVAILABLE_YET"};
constexpr const char* kDatabaseErrors[] = {"EFI_DBE_EOF", "EFI_DBE_BOF"};
constexpr const char* kErrors[] = {
    "EFI_LOAD_ERROR",           "EFI_INVALID_PARAMETER",  "EFI_UNSUPPORTED",
    "EFI_BAD_BUFFER_SIZE",      "EFI_BUFFER_TOO_SMALL",   "EFI_NOT_READY",
    "EFI_DEVICE_ERROR",         "EFI_WRITE_PROTECTED",    "EFI_OUT_OF_RESOURCES",
    "EFI_VOLUME_CORRUPTED",     "EFI_VOLUME_FULL",        "EFI_NO_MEDIA",
    "EFI_MEDIA_CHANGED",        "EFI_NOT_FOUND",          "EFI_ACCESS_DENIED",
    "EFI_NO_RESPONSE",          "EFI_NO_MAPPING",         "EFI_TIMEOUT",
    "EFI_NOT_STARTED",          "EFI_ALREADY_STARTED",    "EFI_ABORTED",
    "EFI_ICMP_ERROR",           "EFI_TFTP_ERROR",         "EFI_PROTOCOL_ERROR",
    "EFI_INCOMPATIBLE_VERSION", "EFI_SECURITY_VIOLATION", "EFI_CRC_ERROR",
    "EFI_END_OF_MEDIA",         "EFI_UNDEFINED_29",       "EFI_UNDEFINED_30",
};

constexpr StatusNameRow kStatusNames[] = {
    {.statusClass = StatusClass::Warning, .firstCode = 0, .names = kWarnings},
    {.statusClass = StatusClass::InterruptWarning, .firstCode = 0, .names = kInterruptWarnings},
    {.statusClass = StatusClass::Error, .firstCode = 1, .names = kErrors},
    {.statusClass = StatusClass::InterruptError, .firstCode = 0, .names = kInterruptErrors},
    {.statusClass = StatusClass::DatabaseError, .firstCode = 1, .names = kDatabaseErrors},
};

}  // namespace

const char* GetStatusName(UINT64 status) {
  const auto statusClass = static_cast<StatusClass>(status >> kClassShift);
  const UINT64 code = status & kCodeMask;
  for (const StatusNameRow& row : kStatusNames) {
    if (row.statusClass != statusClass || code < row.firstCode) continue;
    const UINT64 index = code - row.firstCode;
    return index < row.names.size() ? row.names[index] : nullptr;
  }
  return nullptr;
}
