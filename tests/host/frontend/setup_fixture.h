// A whole setup session on the fake's screen: the board's setup data and
// main form set, the driver's strings and font, and the session's start as
// the Delete key gives it, played through the real event loop with the
// dialogs' script of keys. The test reads the tree and the variables.
#pragma once

#include <string>
#include <vector>

#include "board/forms/main_form_ids.h"
#include "engine/ifr_records.h"
#include "tests/host/frontend/dialog_fixture.h"

class SetupSessionTest : public DialogsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // "Setup" as a save leaves it: zeros, with the legacy-boot bytes that the
  // board's save hook writes for its automatic choice.
  static std::vector<UINT8> SavedSetup();
  // Installs the forms over "Setup" with these bytes, and opens setup.
  void Start(const std::vector<UINT8>& setup);
  // The same before the first save: no store holds "Setup".
  void StartWithoutSetup();
  // Lets the session run for a while of the test clock: animations end and
  // the page ticks come.
  void Wait(int milliseconds);
  std::vector<UINT8> StoredSetup();
  // A byte of "Setup" as the session's cache holds it.
  UINT8 CachedSetup(UINT16 offset);
  // The value cell of a question on the form page shown, or null.
  ItemNode* ValueOf(EFI_QUESTION_ID question);
  // The row that holds the question's prompt and value, or null.
  ItemNode* RowOf(EFI_QUESTION_ID question);
  // The text that the page's combo box or edit box shows.
  std::u16string ShownText(ItemNode& value);

  EFI_HII_HANDLE forms = nullptr;

 private:
  EFI_HANDLE post_manager_ = nullptr;
};
