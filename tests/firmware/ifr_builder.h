// A small readable builder of IFR forms packages for tests and for the
// reference board's own forms:
//
//   IfrBuilder ifr;
//   ifr.FormSet(kGuid, kTitle).Form(1, kFormTitle)
//      .SuppressIf(ifr::EqIdVal(3, 1))
//        .OneOf({.prompt = 10, .questionId = 4, .varOffset = 0}).Option(11, 0).Option(12, 1).End()
//      .End()
//   .End().End();
//   std::vector<UINT8> package = ifr.FormsPackage();
//
// Every opcode gets its real length; an opcode that opens a scope carries
// the scope bit and is closed by End(). Expressions are built as values
// (ifr::Expr) and written in postfix order, as IFR stores them.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/ifr_opcodes.h"

namespace ifr {

using Bytes = std::vector<UINT8>;

// An expression: the bytes of its opcodes in evaluation order.
struct Expr {
  Bytes bytes;
};

// One opcode without scope, from its operand bytes.
Expr Op(IfrOpcode opcode, const Bytes& operands = {});
Bytes Le16(UINT16 v);
Bytes Le32(UINT32 v);
Bytes Le64(UINT64 v);
Bytes GuidBytes(const EFI_GUID& g);

Expr Uint8(UINT8 v);
Expr Uint16(UINT16 v);
Expr Uint32(UINT32 v);
Expr Uint64(UINT64 v);
Expr True();
Expr False();
Expr QuestionRef(EFI_QUESTION_ID id);
Expr StringRef(EFI_STRING_ID id);
Expr EqIdVal(EFI_QUESTION_ID id, UINT16 value);
Expr EqIdId(EFI_QUESTION_ID a, EFI_QUESTION_ID b);
Expr EqIdValList(EFI_QUESTION_ID id, std::initializer_list<UINT16> values);
Expr RuleRef(UINT8 ruleId);
Expr This();

// Operators take their operands in IFR order: the left one is pushed first.
Expr Unary(IfrOpcode opcode, const Expr& operand, const Bytes& operands = {});
Expr Binary(IfrOpcode opcode, const Expr& left, const Expr& right, const Bytes& operands = {});
Expr Ternary(IfrOpcode opcode, const Expr& a, const Expr& b, const Expr& c, const Bytes& operands = {});
Expr Not(const Expr& e);
Expr And(const Expr& a, const Expr& b);
Expr Or(const Expr& a, const Expr& b);
Expr Eq(const Expr& a, const Expr& b);
// Several expressions side by side, as a malformed condition would hold them.
Expr Sequence(std::initializer_list<Expr> parts);

}  // namespace ifr

// The fields that every question opcode shares.
struct QuestionSpec {
  EFI_STRING_ID prompt = 0;
  EFI_STRING_ID help = 0;
  EFI_QUESTION_ID questionId = 0;
  EFI_VARSTORE_ID varStoreId = 0;
  UINT16 varOffset = 0;
  UINT8 flags = 0;
};

class IfrBuilder {
 public:
  IfrBuilder& FormSet(const EFI_GUID& guid, EFI_STRING_ID title, EFI_STRING_ID help = 0,
                      const EFI_GUID& classGuid = EFI_HII_PLATFORM_SETUP_FORMSET_GUID);
  IfrBuilder& Form(EFI_FORM_ID id, EFI_STRING_ID title);
  IfrBuilder& Subtitle(EFI_STRING_ID prompt, EFI_STRING_ID help = 0);
  IfrBuilder& Text(EFI_STRING_ID prompt, EFI_STRING_ID help = 0, EFI_STRING_ID textTwo = 0);
  IfrBuilder& Ref(const QuestionSpec& q, EFI_FORM_ID formId);
  IfrBuilder& VarStore(const EFI_GUID& guid, EFI_VARSTORE_ID id, UINT16 size, const char* name);
  IfrBuilder& VarStoreEfi(const EFI_GUID& guid, EFI_VARSTORE_ID id, UINT32 attributes, UINT16 size, const char* name);

  // Questions that open a scope; close them with End().
  IfrBuilder& OneOf(const QuestionSpec& q, UINT8 size = 0);
  IfrBuilder& Numeric(const QuestionSpec& q, UINT64 min, UINT64 max, UINT64 step, UINT8 size = 0);
  IfrBuilder& CheckBox(const QuestionSpec& q, UINT8 checkBoxFlags = 0);
  IfrBuilder& String(const QuestionSpec& q, UINT8 minSize, UINT8 maxSize);
  IfrBuilder& Password(const QuestionSpec& q, UINT16 minSize, UINT16 maxSize);
  IfrBuilder& OrderedList(const QuestionSpec& q, UINT8 maxContainers);
  // `flags` of a date or time: its storage in bits 4-5.
  IfrBuilder& Date(const QuestionSpec& q, UINT8 flags = 0);
  IfrBuilder& Time(const QuestionSpec& q, UINT8 flags = 0);

  IfrBuilder& Option(EFI_STRING_ID text, UINT64 value, IfrValueType type = IfrValueType::Uint8, UINT8 flags = 0);
  IfrBuilder& Default(EFI_DEFAULT_ID id, UINT64 value, IfrValueType type = IfrValueType::Uint8);

  // Conditions open a scope: their expression, then the statements they
  // govern, then End().
  IfrBuilder& SuppressIf(const ifr::Expr& e);
  IfrBuilder& GrayOutIf(const ifr::Expr& e);
  IfrBuilder& DisableIf(const ifr::Expr& e);
  IfrBuilder& NoSubmitIf(EFI_STRING_ID error, const ifr::Expr& e);
  IfrBuilder& InconsistentIf(EFI_STRING_ID error, const ifr::Expr& e);
  // VALUE and RULE hold an expression and close themselves.
  IfrBuilder& Value(const ifr::Expr& e);
  IfrBuilder& Rule(UINT8 ruleId, const ifr::Expr& e);

  IfrBuilder& VarStoreNameValue(const EFI_GUID& guid, EFI_VARSTORE_ID id);
  IfrBuilder& Action(const QuestionSpec& q);
  IfrBuilder& Refresh(UINT8 interval);
  // A GUID opcode of the form-set class (kind 3) or subclass (kind 4).
  IfrBuilder& ClassGuid(UINT8 kind, UINT16 value);

  IfrBuilder& End();
  // Any opcode from its operands, with its real length.
  IfrBuilder& Opcode(IfrOpcode opcode, const ifr::Bytes& operands = {}, bool scope = false);
  IfrBuilder& Raw(const ifr::Bytes& bytes);

  // Where the next opcode will start, to find it again in the built bytes.
  UINTN Here() const { return bytes_.size(); }
  const ifr::Bytes& Bytes() const { return bytes_; }
  // The IFR behind a forms package header.
  ifr::Bytes FormsPackage() const;
  // How many scopes are still open; 0 once every End() is written.
  UINTN OpenScopes() const { return open_; }

 private:
  IfrBuilder& Emit(IfrOpcode opcode, const ifr::Bytes& operands, bool scope);
  IfrBuilder& Question(IfrOpcode opcode, const QuestionSpec& q, const ifr::Bytes& rest, bool scope = true);
  IfrBuilder& Condition(IfrOpcode opcode, const ifr::Bytes& operands, const ifr::Expr& e);

  ifr::Bytes bytes_;
  UINTN open_ = 0;
};
