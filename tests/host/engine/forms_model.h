// A small model of the forms engine's tables for evaluator and accessor
// tests: one package of IFR, pages of controls, cached variable bytes and a
// string table, bound into Forms for the life of the fixture. Pool memory
// comes from a counting stand-in for boot services, so every test also
// shows that the evaluator gives back what it takes.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/forms/ifr_builder.h"
#include "engine/forms_sources.h"
#include "platform/uefi/system_table.h"

inline constexpr UINT64 kModelHandle = 0x5000;

struct ModelPage {
  PageRecord record{};
  std::vector<ControlRecord> controls;
};

class FormsModelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Takes the IFR that the controls point into; call before AddControl.
  void UseIfr(const IfrBuilder& ifr);
  const UINT8* At(UINTN offset) const { return ifr_.data() + offset; }
  UINT32 AddPage(UINT64 handle = kModelHandle, UINT16 formSetRow = 0, UINT16 parent = 0);
  ControlRecord& AddControl(UINT32 page, ControlType type, EFI_QUESTION_ID id, const UINT8* opcode,
                            UINT32 variable = 0);
  void SetVariable(UINT32 index, std::vector<UINT8> bytes) { variables_[index] = std::move(bytes); }
  void SetString(EFI_STRING_ID id, std::u16string text) { strings_[id] = std::move(text); }
  std::u16string StringOf(EFI_STRING_ID id) const;

  std::vector<ModelPage> pages_;
  std::vector<EFI_GUID> formSetRows_;
  std::vector<VariableRecord> variableRecords_;
  std::map<UINT32, std::vector<UINT8>> variables_;
  std::map<EFI_STRING_ID, std::u16string> strings_;
  std::map<UINT32, std::u16string> devicePaths_;
  std::vector<std::pair<EFI_GUID, std::vector<UINT8>>> specialRows_;
  std::vector<UINT8> ifr_;
  bool withCollation_ = true;
  EFI_STRING_ID nextString_ = 0x100;
  UINTN liveBlocks_ = 0;

 private:
  EFI_BOOT_SERVICES bootServices_{};
  static FormsModelTest* current_;
  friend struct ModelSources;
};
