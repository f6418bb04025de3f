// Evaluates the conditions of a control over arbitrary IFR: the first byte
// places the control's own opcode, the rest is the condition bytes. The walk
// must end, never read outside the bytes, and give back all it took.
#include <cstdlib>
#include <vector>

#include "engine/control_conditions.h"
#include "engine/expression_stack.h"
#include "engine/forms_sources.h"
#include "tests/firmware/fake_firmware.h"

namespace {

constinit const std::vector<UINT8>* Bytes = nullptr;

ByteSpan BytesFrom(const UINT8* opcode) {
  if (opcode < Bytes->data() || opcode >= Bytes->data() + Bytes->size()) return {};
  return ByteSpan(opcode, static_cast<UINTN>(Bytes->data() + Bytes->size() - opcode));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
  if (size < 2) return 0;
  FakeFirmware fake;
  const UINTN blocksBefore = fake.Pool().LiveBlocks();
  // The exact size, so that a read past the bytes is caught.
  const std::vector<UINT8> ifr(data + 1, data + size);
  Bytes = &ifr;
  Forms = {};
  Forms.packageBytesFrom = BytesFrom;
  ControlRecord control{};
  control.HiiHandle = 0x1000;
  control.Condition = AddressOf(ifr.data());
  control.Opcode = AddressOf(ifr.data() + data[0] % ifr.size());
  const ConditionResult result = EvaluateControlCondition(control);
  if (static_cast<UINT8>(result) > static_cast<UINT8>(ConditionResult::NoSubmit)) std::abort();
  if (EvaluateOptionSuppressIf(control, ifr.data()) > 1) std::abort();
  ReleaseExpressionStacks();
  Forms = {};
  Bytes = nullptr;
  if (fake.Pool().LiveBlocks() != blocksBefore) std::abort();
  return 0;
}
