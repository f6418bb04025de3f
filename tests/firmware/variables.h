// The variable store, with the size and attribute rules of real firmware.
// Variables keep their creation order, which is the order that
// GetNextVariableName walks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/uefi/system_table.h"
#include "tests/firmware/fault_log.h"

class FakeVariables {
 public:
  static constexpr UINT32 kDefaultAttributes =
      EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

  struct Variable {
    std::u16string name;
    EFI_GUID guid;
    UINT32 attributes;
    std::vector<UINT8> data;
  };

  explicit FakeVariables(FaultLog& faults);
  ~FakeVariables();
  FakeVariables(const FakeVariables&) = delete;
  FakeVariables& operator=(const FakeVariables&) = delete;

  void Install(EFI_RUNTIME_SERVICES& services);

  // Test side: set and read the store directly, without counting writes.
  void Put(std::u16string_view name, const EFI_GUID& guid, std::vector<UINT8> data,
           UINT32 attributes = kDefaultAttributes);
  const Variable* Find(std::u16string_view name, const EFI_GUID& guid) const;
  std::optional<std::vector<UINT8>> Data(std::u16string_view name, const EFI_GUID& guid) const;
  const std::vector<Variable>& All() const { return variables_; }

  // Makes the n-th SetVariable from now fail with EFI_DEVICE_ERROR (1 is the next one).
  void FailVariableWrite(UINTN n) { fail_countdown_ = n; }
  // SetVariable calls that changed the store.
  UINTN Writes() const { return writes_; }
  // After a reset request nothing reaches the store any more on real hardware.
  void SetResetPending() { reset_pending_ = true; }

  EFI_STATUS GetVariable(const CHAR16* name, const EFI_GUID* guid, UINT32* attributes, UINTN* dataSize, void* data);
  EFI_STATUS GetNextVariableName(UINTN* nameSize, CHAR16* name, EFI_GUID* guid);
  EFI_STATUS SetVariable(const CHAR16* name, const EFI_GUID* guid, UINT32 attributes, UINTN dataSize, const void* data);

 private:
  std::vector<Variable>::iterator Locate(std::u16string_view name, const EFI_GUID& guid);
  bool TakeWriteFailure();

  FaultLog& faults_;
  std::vector<Variable> variables_;
  UINTN fail_countdown_ = 0;
  UINTN writes_ = 0;
  bool reset_pending_ = false;
};
