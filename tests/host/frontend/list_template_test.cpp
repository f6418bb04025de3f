// Which controls of a form page get a question row: a control whose
// condition compares a special variable with the template mark is a list
// template, handed on for expansion, and asking about any control must not
// write through a missing out-pointer.
#include <gtest/gtest.h>

#include "engine/ifr_conditions.h"
#include "frontend/engine_items.h"
#include "tests/host/engine/forms_model.h"

namespace {

using namespace ifr;

class ListTemplateTest : public FormsModelTest {};

TEST_F(ListTemplateTest, OnlyATemplateOfASpecialVariableIsHandedOn) {
  const EFI_GUID special = {0x51515151, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  variableRecords_.resize(6);
  variableRecords_[5].Guid = special;
  specialRows_.push_back({special, std::vector<UINT8>(104)});
  IfrBuilder ifr;
  ifr.Numeric({.questionId = 7}, 0, 9, 1).End();
  const UINTN entry = ifr.Here();
  ifr.SuppressIf(EqIdVal(7, 3));
  const UINTN entry_opcode = ifr.Here();
  ifr.Action({.questionId = 20}).End();
  const UINTN list = ifr.Here();
  ifr.SuppressIf(EqIdValList(7, {kListTemplateValue, 2}));
  const UINTN list_opcode = ifr.Here();
  ifr.Action({.questionId = 21}).End();
  UseIfr(ifr);
  const UINT32 page = AddPage();
  AddControl(page, ControlType::Numeric, 7, At(0), 5);
  ControlRecord by_entry = AddControl(page, ControlType::Action, 20, At(entry_opcode));
  by_entry.Condition = AddressOf(At(entry));
  ControlRecord by_list = AddControl(page, ControlType::Action, 21, At(list_opcode));
  by_list.Condition = AddressOf(At(list));

  const UINT8* row = nullptr;
  EXPECT_FALSE(IsListTemplate(by_entry));  // an entry of the list, not its template
  EXPECT_TRUE(IsListTemplate(by_list));
  EXPECT_TRUE(IsListTemplate(by_list, &row));
  EXPECT_EQ(row, specialRows_[0].second.data());
  EXPECT_FALSE(IsRowlessControl(by_list));

  ControlRecord check = by_entry;
  check.Type = static_cast<UINT16>(ControlType::NoSubmitCheck);
  EXPECT_TRUE(IsRowlessControl(check));
  check.Type = static_cast<UINT16>(ControlType::Action);
  check.Opcode = 0;
  EXPECT_TRUE(IsRowlessControl(check));
}

}  // namespace
