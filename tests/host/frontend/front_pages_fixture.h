// The pages outside the setup frame over the real runtime and the boot
// model: a screen bound to the compositor, the fake's boot options, the
// driver's strings, and a plain widget for every class, so that what is
// checked is the pages' own logic and what the widgets report to it.
#pragma once

#include <string>
#include <vector>

#include "frontend/item_tree.h"
#include "tests/host/boot/boot_fixture.h"

class FrontPagesTest : public BootTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One pass of the session loop.
  void Pass();
  // Options Boot0001.. with "Entry n" names, the numbers in `inactive` off,
  // and a recorder of the images that start.
  void PutBootOptions(UINTN count, const std::vector<UINTN>& inactive = {});
  // What a widget reports to its item: the item's descriptor with a code.
  static void Report(const ItemNode& node, WidgetNotifyCode code, WidgetCallbackArgument argument = std::nullopt);
  // An activation that lends a u16 order, as the reorderable containers do.
  static void ReportOrder(const ItemNode& node, const std::vector<UINT16>& order);

  CLayer* root = nullptr;
  std::vector<UINTN> started;
};

std::vector<UINT8> OptionPath(UINTN n);
