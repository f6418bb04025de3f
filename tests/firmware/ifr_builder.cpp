/*
 * Turns chained calls into the byte stream of an IFR forms package. The ifr functions build
 * expressions as free-standing byte strings; the IfrBuilder methods lay out an opcode's operands
 * and pass them to Emit, directly or through Question or Condition, which appends to one growing
 * buffer. Emit also counts the scopes it opens and End() counts them down, so calls must come in
 * the order the opcodes are to be stored. FormsPackage() puts the package header in front of a
 * copy of the buffer and leaves the builder usable.
 */
#include "tests/firmware/ifr_builder.h"

#include <cassert>
#include <cstring>

namespace ifr {

namespace {

// The two must be different vectors, because insert may not read from the vector it grows.
void Append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

// The second header byte holds the length in its low 7 bits and the scope flag in the top one. The
// length counts the header too: 4 operand bytes give 6, or 0x86 with a scope.
UINT8 HeaderLength(UINTN operands, bool scope) {
  const UINTN length = sizeof(IfrOpHeader) + operands;
  assert(length <= kIfrLengthMask && "an IFR opcode is at most 127 bytes");
  return static_cast<UINT8>(length | (scope ? kIfrScopeBit : 0));
}

}  // namespace

// Low byte first, whatever the host's order: 0x1234 becomes 34 12. Le32 and Le64 build on this,
// low half first.
ifr::Bytes Le16(UINT16 v) { return {static_cast<UINT8>(v), static_cast<UINT8>(v >> 8)}; }
ifr::Bytes Le32(UINT32 v) {
  ifr::Bytes b = Le16(static_cast<UINT16>(v));
  Append(b, Le16(static_cast<UINT16>(v >> 16)));
  return b;
}
ifr::Bytes Le64(UINT64 v) {
  ifr::Bytes b = Le32(static_cast<UINT32>(v));
  Append(b, Le32(static_cast<UINT32>(v >> 32)));
  return b;
}
// Copies the GUID as it lies in memory, so its integer fields keep the host's byte order.
ifr::Bytes GuidBytes(const EFI_GUID& g) {
  ifr::Bytes b(sizeof(EFI_GUID));
  std::memcpy(b.data(), &g, sizeof(g));
  return b;
}

// The scope bit stays clear here; Emit sets it afterwards for opcodes that open a scope.
Expr Op(IfrOpcode opcode, const ifr::Bytes& operands) {
  Expr e{{static_cast<UINT8>(opcode), HeaderLength(operands.size(), false)}};
  Append(e.bytes, operands);
  return e;
}

// A braced value such as {v} makes a vector holding that one byte, not a vector of that length.
// The same form is used for single-byte operands throughout.
Expr Uint8(UINT8 v) { return Op(IfrOpcode::Uint8, {v}); }
Expr Uint16(UINT16 v) { return Op(IfrOpcode::Uint16, Le16(v)); }
Expr Uint32(UINT32 v) { return Op(IfrOpcode::Uint32, Le32(v)); }
Expr Uint64(UINT64 v) { return Op(IfrOpcode::Uint64, Le64(v)); }
Expr True() { return Op(IfrOpcode::True); }
Expr False() { return Op(IfrOpcode::False); }
Expr QuestionRef(EFI_QUESTION_ID id) { return Op(IfrOpcode::QuestionRef1, Le16(id)); }
Expr StringRef(EFI_STRING_ID id) { return Op(IfrOpcode::StringRef1, Le16(id)); }
Expr This() { return Op(IfrOpcode::This); }
Expr RuleRef(UINT8 ruleId) { return Op(IfrOpcode::RuleRef, {ruleId}); }

Expr EqIdVal(EFI_QUESTION_ID id, UINT16 value) {
  ifr::Bytes operands = Le16(id);
  Append(operands, Le16(value));
  return Op(IfrOpcode::EqIdVal, operands);
}

Expr EqIdId(EFI_QUESTION_ID a, EFI_QUESTION_ID b) {
  ifr::Bytes operands = Le16(a);
  Append(operands, Le16(b));
  return Op(IfrOpcode::EqIdId, operands);
}

// The count goes before the values, 2 bytes each. Three values make 2 + 2 + 2 + 6 = 12 bytes; 60
// values are the most that fit in the 127 bytes of an opcode.
Expr EqIdValList(EFI_QUESTION_ID id, std::initializer_list<UINT16> values) {
  ifr::Bytes operands = Le16(id);
  Append(operands, Le16(static_cast<UINT16>(values.size())));
  for (UINT16 v : values) Append(operands, Le16(v));
  return Op(IfrOpcode::EqIdValList, operands);
}

Expr Sequence(std::initializer_list<Expr> parts) {
  Expr e;
  for (const Expr& p : parts) Append(e.bytes, p.bytes);
  return e;
}

// The operand expression comes first and the operator last, so an evaluator with a stack finds its
// input already pushed. `operands` are the operator's own bytes, not expressions.
Expr Unary(IfrOpcode opcode, const Expr& operand, const ifr::Bytes& operands) {
  return Sequence({operand, Op(opcode, operands)});
}
Expr Binary(IfrOpcode opcode, const Expr& left, const Expr& right, const ifr::Bytes& operands) {
  return Sequence({left, right, Op(opcode, operands)});
}
Expr Ternary(IfrOpcode opcode, const Expr& a, const Expr& b, const Expr& c, const ifr::Bytes& operands) {
  return Sequence({a, b, c, Op(opcode, operands)});
}
Expr Not(const Expr& e) { return Unary(IfrOpcode::Not, e); }
// And(EqIdVal(3, 1), True()) is 6 + 2 + 2 = 10 bytes, with the And opcode last.
Expr And(const Expr& a, const Expr& b) { return Binary(IfrOpcode::And, a, b); }
Expr Or(const Expr& a, const Expr& b) { return Binary(IfrOpcode::Or, a, b); }
Expr Eq(const Expr& a, const Expr& b) { return Binary(IfrOpcode::Equal, a, b); }

}  // namespace ifr

using ifr::Le16;

namespace {

// The Append above is local to namespace ifr and is not found from here: ifr::Bytes is an alias of
// std::vector, so its arguments do not lead the lookup there.
void Append(ifr::Bytes& to, const ifr::Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

ifr::Bytes Join(std::initializer_list<ifr::Bytes> parts) {
  ifr::Bytes b;
  for (const ifr::Bytes& p : parts) Append(b, p);
  return b;
}

// `size` is a code, not a byte count: 0, 1, 2 and 3 stand for 1, 2, 4 and 8 bytes. The mask lets
// callers pass a whole flags byte, whose other bits do not change the width. Higher bytes of a
// value that does not fit are dropped.
ifr::Bytes Sized(UINT64 v, UINT8 size) {
  switch (size & kNumericSizeMask) {
    case 0:
      return {static_cast<UINT8>(v)};
    case 1:
      return Le16(static_cast<UINT16>(v));
    case 2:
      return ifr::Le32(static_cast<UINT32>(v));
    default:
      return ifr::Le64(v);
  }
}

// Gives the width code that Sized expects; types not named here are written as one byte.
UINT8 ValueTypeSize(IfrValueType type) {
  switch (type) {
    case IfrValueType::Uint16:
      return 1;
    case IfrValueType::Uint32:
      return 2;
    case IfrValueType::Uint64:
      return 3;
    default:
      return 0;
  }
}

ifr::Bytes AsciiName(const char* name) {
  ifr::Bytes b(name, name + std::strlen(name));
  b.push_back(0);
  return b;
}

}  // namespace

// The one place that opens a scope in the count, so the scope bit and open_ stay in step. Bytes
// added by Raw or inside an expression are not counted.
IfrBuilder& IfrBuilder::Emit(IfrOpcode opcode, const ifr::Bytes& operands, bool scope) {
  ifr::Bytes op = ifr::Op(opcode, operands).bytes;
  if (scope) {
    op[1] |= kIfrScopeBit;
    ++open_;
  }
  Append(bytes_, op);
  return *this;
}

// The shared question header is 11 bytes: five 16-bit fields and the flags. `rest` follows
// directly, so a Ref with its 2-byte form id is 2 + 11 + 2 = 15 bytes long.
IfrBuilder& IfrBuilder::Question(IfrOpcode opcode, const QuestionSpec& q, const ifr::Bytes& rest, bool scope) {
  ifr::Bytes header =
      Join({Le16(q.prompt), Le16(q.help), Le16(q.questionId), Le16(q.varStoreId), Le16(q.varOffset), {q.flags}});
  return Emit(opcode, Join({header, rest}), scope);
}

// The expression goes inside the scope, right after the opcode, and the scope stays open for what
// follows. SuppressIf(EqIdVal(3, 1)) adds 2 + 6 bytes and leaves one more End() to write.
IfrBuilder& IfrBuilder::Condition(IfrOpcode opcode, const ifr::Bytes& operands, const ifr::Expr& e) {
  Emit(opcode, operands, true);
  Append(bytes_, e.bytes);
  return *this;
}

IfrBuilder& IfrBuilder::FormSet(const EFI_GUID& guid, EFI_STRING_ID title, EFI_STRING_ID help,
                                const EFI_GUID& classGuid) {
  // The 1 is the number of class GUIDs that follow.
  return Emit(IfrOpcode::FormSet, Join({ifr::GuidBytes(guid), Le16(title), Le16(help), {1}, ifr::GuidBytes(classGuid)}),
              true);
}

IfrBuilder& IfrBuilder::Form(EFI_FORM_ID id, EFI_STRING_ID title) {
  return Emit(IfrOpcode::Form, Join({Le16(id), Le16(title)}), true);
}

IfrBuilder& IfrBuilder::Subtitle(EFI_STRING_ID prompt, EFI_STRING_ID help) {
  return Emit(IfrOpcode::Subtitle, Join({Le16(prompt), Le16(help), {0}}), false);
}

IfrBuilder& IfrBuilder::Text(EFI_STRING_ID prompt, EFI_STRING_ID help, EFI_STRING_ID textTwo) {
  return Emit(IfrOpcode::Text, Join({Le16(prompt), Le16(help), Le16(textTwo)}), false);
}

IfrBuilder& IfrBuilder::Ref(const QuestionSpec& q, EFI_FORM_ID formId) {
  return Question(IfrOpcode::Ref, q, Le16(formId), false);
}

IfrBuilder& IfrBuilder::VarStore(const EFI_GUID& guid, EFI_VARSTORE_ID id, UINT16 size, const char* name) {
  return Emit(IfrOpcode::VarStore, Join({ifr::GuidBytes(guid), Le16(id), Le16(size), AsciiName(name)}), false);
}

IfrBuilder& IfrBuilder::VarStoreEfi(const EFI_GUID& guid, EFI_VARSTORE_ID id, UINT32 attributes, UINT16 size,
                                    const char* name) {
  // The id comes before the GUID here, while VarStore has the GUID first.
  return Emit(IfrOpcode::VarStoreEfi,
              Join({Le16(id), ifr::GuidBytes(guid), ifr::Le32(attributes), Le16(size), AsciiName(name)}), false);
}

IfrBuilder& IfrBuilder::OneOf(const QuestionSpec& q, UINT8 size) {
  // Minimum, maximum and step are present but zero; their width must follow the size code, or a
  // reader would misplace the options behind them.
  return Question(IfrOpcode::OneOf, q, Join({{size}, Sized(0, size), Sized(0, size), Sized(0, size)}));
}

IfrBuilder& IfrBuilder::Numeric(const QuestionSpec& q, UINT64 min, UINT64 max, UINT64 step, UINT8 size) {
  return Question(IfrOpcode::Numeric, q, Join({{size}, Sized(min, size), Sized(max, size), Sized(step, size)}));
}

IfrBuilder& IfrBuilder::CheckBox(const QuestionSpec& q, UINT8 checkBoxFlags) {
  return Question(IfrOpcode::CheckBox, q, {checkBoxFlags});
}

IfrBuilder& IfrBuilder::String(const QuestionSpec& q, UINT8 minSize, UINT8 maxSize) {
  return Question(IfrOpcode::String, q, {minSize, maxSize, 0});
}

IfrBuilder& IfrBuilder::Password(const QuestionSpec& q, UINT16 minSize, UINT16 maxSize) {
  return Question(IfrOpcode::Password, q, Join({Le16(minSize), Le16(maxSize)}));
}

IfrBuilder& IfrBuilder::OrderedList(const QuestionSpec& q, UINT8 maxContainers) {
  return Question(IfrOpcode::OrderedList, q, {maxContainers, 0});
}

IfrBuilder& IfrBuilder::Date(const QuestionSpec& q, UINT8 flags) { return Question(IfrOpcode::Date, q, {flags}); }
IfrBuilder& IfrBuilder::Time(const QuestionSpec& q, UINT8 flags) { return Question(IfrOpcode::Time, q, {flags}); }

IfrBuilder& IfrBuilder::Option(EFI_STRING_ID text, UINT64 value, IfrValueType type, UINT8 flags) {
  // The value's width comes from its type: Option(11, 0) is 2 + 2 + 1 + 1 + 1 = 7 bytes, and with
  // a Uint32 type 10.
  return Emit(IfrOpcode::OneOfOption,
              Join({Le16(text), {flags, static_cast<UINT8>(type)}, Sized(value, ValueTypeSize(type))}), false);
}

IfrBuilder& IfrBuilder::Default(EFI_DEFAULT_ID id, UINT64 value, IfrValueType type) {
  return Emit(IfrOpcode::Default, Join({Le16(id), {static_cast<UINT8>(type)}, Sized(value, ValueTypeSize(type))}),
              false);
}

IfrBuilder& IfrBuilder::SuppressIf(const ifr::Expr& e) { return Condition(IfrOpcode::SuppressIf, {}, e); }
IfrBuilder& IfrBuilder::GrayOutIf(const ifr::Expr& e) { return Condition(IfrOpcode::GrayOutIf, {}, e); }
IfrBuilder& IfrBuilder::DisableIf(const ifr::Expr& e) { return Condition(IfrOpcode::DisableIf, {}, e); }
IfrBuilder& IfrBuilder::NoSubmitIf(EFI_STRING_ID error, const ifr::Expr& e) {
  return Condition(IfrOpcode::NoSubmitIf, Le16(error), e);
}
IfrBuilder& IfrBuilder::InconsistentIf(EFI_STRING_ID error, const ifr::Expr& e) {
  return Condition(IfrOpcode::InconsistentIf, Le16(error), e);
}

// End() takes back the scope that Condition opened, so open_ is unchanged: Value(Uint8(5)) writes
// 2 + 3 + 2 = 7 bytes.
IfrBuilder& IfrBuilder::Value(const ifr::Expr& e) { return Condition(IfrOpcode::Value, {}, e).End(); }
IfrBuilder& IfrBuilder::Rule(UINT8 ruleId, const ifr::Expr& e) { return Condition(IfrOpcode::Rule, {ruleId}, e).End(); }

// Lowers the count before writing END, which opens no scope itself.
IfrBuilder& IfrBuilder::End() {
  assert(open_ != 0 && "End() without an open scope");
  --open_;
  return Emit(IfrOpcode::End, {}, false);
}

IfrBuilder& IfrBuilder::VarStoreNameValue(const EFI_GUID& guid, EFI_VARSTORE_ID id) {
  return Emit(IfrOpcode::VarStoreNameValue, Join({Le16(id), ifr::GuidBytes(guid)}), false);
}

// The zero is the string id of the action's configuration string, meaning none.
IfrBuilder& IfrBuilder::Action(const QuestionSpec& q) { return Question(IfrOpcode::Action, q, Le16(0), false); }
IfrBuilder& IfrBuilder::Refresh(UINT8 interval) { return Emit(IfrOpcode::Refresh, {interval}, false); }

IfrBuilder& IfrBuilder::ClassGuid(UINT8 kind, UINT16 value) {
  // The parser reads the kind byte only; any GUID serves.
  constexpr EFI_GUID kExtension = {0x5D1C2A8E, 0x3B47, 0x4F19, {0x9A, 0x60, 0x1E, 0x7C, 0x44, 0xB2, 0x08, 0xD3}};
  return Emit(IfrOpcode::Guid, Join({ifr::GuidBytes(kExtension), {kind}, Le16(value)}), false);
}

IfrBuilder& IfrBuilder::Opcode(IfrOpcode opcode, const ifr::Bytes& operands, bool scope) {
  return Emit(opcode, operands, scope);
}

// Adds bytes unchecked, for malformed input; scope bits and END opcodes in them leave OpenScopes()
// as it was.
IfrBuilder& IfrBuilder::Raw(const ifr::Bytes& bytes) {
  Append(bytes_, bytes);
  return *this;
}

// The header holds a 24-bit length, low byte first, then the type. The length includes the header:
// 296 bytes of IFR give 300, stored as 2C 01 00. Open scopes are not checked, so a test can build
// an unbalanced package.
ifr::Bytes IfrBuilder::FormsPackage() const {
  const UINTN length = sizeof(EFI_HII_PACKAGE_HEADER) + bytes_.size();
  ifr::Bytes package = {static_cast<UINT8>(length), static_cast<UINT8>(length >> 8), static_cast<UINT8>(length >> 16),
                        EFI_HII_PACKAGE_FORMS};
  Append(package, bytes_);
  return package;
}
