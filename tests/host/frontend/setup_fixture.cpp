/*
 * Builds a complete setup session from the board's real setup data and forms on the fake firmware,
 * and takes it down again so that the next test starts clear. SetUp loads the setup data and binds
 * the engine's tables to it; Start or StartWithoutSetup then installs the forms and opens the
 * session, which a test has to do before it looks up questions. The readers look at the shown
 * page's item tree, the session's variable cache and the fake's variable store, which are three
 * separate states. Much of the session lives in globals, so TearDown releases them one after
 * another before the base fixture goes.
 */
#include "tests/host/frontend/setup_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "board/forms/forms_install.h"
#include "board/forms/std_defaults.h"
#include "boot/board_hooks.h"
#include "engine/engine.h"
#include "engine/expression_stack.h"
#include "engine/forms_rebuild.h"
#include "engine/forms_sources.h"
#include "engine/refresh_events.h"
#include "engine/setup_data.h"
#include "engine/upcalls.h"
#include "engine/variables.h"
#include "frontend/advanced_frame.h"
#include "frontend/change_log.h"
#include "frontend/change_review.h"
#include "frontend/dashboard.h"
#include "frontend/fan_tuning.h"
#include "frontend/favourites.h"
#include "frontend/form_pages.h"
#include "frontend/page_display.h"
#include "frontend/session.h"
#include "frontend/system_info.h"
#include "frontend/tree_map.h"
#include "gui/text/text_element.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/edit_box.h"
#include "tests/firmware/fv_section_builder.h"

namespace {

constexpr UINT32 kExtendedSignatureLeaf = 0x80000001;

std::vector<UINT8> BoardSetupData() {
  // A file that cannot be opened gives an empty vector, because the stream iterator is then at its
  // end from the start.
  std::ifstream file(NORV_SETUP_DATA_BLOB, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// Searches depth first, a node before its children, and returns the first match. The kind is part
// of the match because a question's row and its value cell are separate nodes.
ItemNode* FindNode(ItemNode* node, EFI_QUESTION_ID question, uint32_t kind) {
  if (node == nullptr) return nullptr;
  if (HasDescriptor(*node) && node->descriptor->origin == ItemOrigin::kEngine && node->descriptor->kind == kind &&
      node->descriptor->Control() != nullptr && node->descriptor->Control()->QuestionId == question) {
    return node;
  }
  for (ItemNode* child = node->first_child; child != nullptr; child = child->next) {
    if (ItemNode* found = FindNode(child, question, kind)) return found;
  }
  return nullptr;
}

}  // namespace

std::vector<UINT8> SetupSessionTest::SavedSetup() {
  constexpr UINTN kCsmStateOffset = 432, kCsmPolicyOffset = 437;
  constexpr UINT8 kCsmEnabled = 1;
  constexpr UINT8 kAutomaticPolicy[] = {0, 5, 5, 2, 5};
  std::vector<UINT8> setup(main_forms::kSetupSize, 0);
  setup[kCsmStateOffset] = kCsmEnabled;
  // The five bytes land at offsets 437 to 441, so offset 438 holds 5 and offset 440 holds 2.
  std::copy(std::begin(kAutomaticPolicy), std::end(kAutomaticPolicy), setup.begin() + kCsmPolicyOffset);
  return setup;
}

void SetupSessionTest::SetUp() {
  DialogsTest::SetUp();
  // The section has to be in the volume before the blob is loaded from it, and the tables can be
  // bound only to a loaded blob.
  PutFreeformSection(fake.Volume(), FakeFirmware::kDriverFile, kSetupDataSectionGuid, BoardSetupData());
  ASSERT_EQ(LoadSetupDataBlob(fake.ImageHandle()), EFI_SUCCESS);
  BindSetupDataTables();
  BindVariableSources();
  BindFormsSources();
  // The engine tells a refused save through the post manager, whose boxes
  // the session serves.
  ASSERT_EQ(
      fake.Protocols().InstallProtocolInterface(&post_manager_, &POST_MANAGER_PROTOCOL_GUID, &PostManagerServices()),
      EFI_SUCCESS);
}

void SetupSessionTest::Start(const std::vector<UINT8>& setup) {
  // The variable is stored before the shared start, so the forms and the session's cache find
  // these bytes when they come up.
  fake.Variables().Put(u"Setup", main_forms::kSetupGuid, setup);
  StartWithoutSetup();
}

void SetupSessionTest::StartWithoutSetup() {
  // The SATA readout asks the processor's family.
  fake.Hardware().SetCpuid(kExtendedSignatureLeaf, 0, {});
  ASSERT_EQ(WriteStdDefaults(*fake.RuntimeServices()), EFI_SUCCESS);
  auto* hii = LocateProtocolInterface<EFI_HII_DATABASE_PROTOCOL>(EFI_HII_DATABASE_PROTOCOL_GUID);
  ASSERT_NE(hii, nullptr);
  ASSERT_EQ(InstallMainForms(*hii, *LibraryServices.BootServices, &forms), EFI_SUCCESS);
  // The size is filled in from the fake screen here, before the session starts.
  GraphicalSession.width = fake.GraphicsOutput().Width();
  GraphicalSession.height = fake.GraphicsOutput().Height();
  ASSERT_EQ(StartGraphicalSession(), EFI_SUCCESS);
  Pass();
}

void SetupSessionTest::TearDown() {
  // Keys and checks that a test left unplayed are dropped first, before the pages they refer to
  // are released.
  input.Clear();
  IgnoreStatus(
      fake.Protocols().UninstallProtocolInterface(post_manager_, &POST_MANAGER_PROTOCOL_GUID, &PostManagerServices()));
  ReleaseChangeReviewPage();
  ReleaseChangeLog();  // a refused save keeps it for the next review
  ReleaseTreeMapPage();
  ReleaseFanTuningPage();
  ReleaseDashboard();
  ReleaseAdvancedFrame();
  ReleaseFavourites();
  // This has to be read before GraphicalSession is cleared below. A test whose session did not
  // start skips the engine's cleanup.
  if (GraphicalSession.initialised != 0) {
    IgnoreStatus(CleanupEngineResources(EFI_SUCCESS));
    EndCsmPolicyHook();
    ReleaseEntrySnapshot();
  }
  GraphicalSession = {};
  FreeSataPortLines();
  IgnoreStatus(FreePoolAndClear(&SetupEntryLanguage.Buffer));
  SetupEntryLanguage.Size = 0;
  // The caches may have been sized by either count, so the larger one is used to free them. It is
  // taken before CacheEntries is zeroed and the setup data is reset.
  const UINT32 entries = std::max(VariableCount(), Rebuild.CacheEntries);
  FreeCacheArray(&VariableCache, entries);
  FreeCacheArray(&StandardDefaultsCache, entries);
  FreeCacheArray(&ManufacturingDefaultsCache, entries);
  FreeVariableSnapshot();
  Rebuild.CacheEntries = 0;
  ReleaseExpressionStacks();
  IgnoreStatus(ResetToStaticSetupData());
  ReleaseRefreshEventTable();
  // Blob points just past the GUID that heads the section, while the pool block begins at the
  // GUID. The free therefore steps back 16 bytes, and it must come before StaticSetup is cleared.
  FreePoolBlock(StaticSetup.Blob - sizeof(EFI_GUID));  // the section as it was read
  SetupData = {};
  StaticSetup = {};
  Forms = {};
  DialogsTest::TearDown();
}

void SetupSessionTest::Wait(int milliseconds) {
  constexpr int kStep = 10;
  // The clock moves in whole steps of 10 ms with one pass of the loop after each, so Wait(25) runs
  // three passes and advances 30 ms.
  for (int t = 0; t < milliseconds; t += kStep) {
    fake.AdvanceClock(kStep);
    Pass();
  }
}

std::vector<UINT8> SetupSessionTest::StoredSetup() {
  // A missing variable comes back as an empty vector, the same as one stored without data.
  return fake.Variables().Data(u"Setup", main_forms::kSetupGuid).value_or(std::vector<UINT8>{});
}

UINT8 SetupSessionTest::CachedSetup(UINT16 offset) {
  // When the read fails, the expectation reports it and the caller gets 0xEE rather than an
  // undefined byte.
  UINT8 byte = 0xEE;
  EXPECT_EQ(GetVariableBytes(IndexOf(VariableIndex::Setup), offset, 1, &byte, false), EFI_SUCCESS);
  return byte;
}

ItemNode* SetupSessionTest::ValueOf(EFI_QUESTION_ID question) {
  // Only the form shown now is searched, so a question on another form gives null until its page
  // is opened.
  return FindNode(FormPages.current, question, ItemKind::kRowValue);
}

ItemNode* SetupSessionTest::RowOf(EFI_QUESTION_ID question) {
  return FindNode(FormPages.current, question, ItemKind::kQuestionRow);
}

std::u16string SetupSessionTest::ShownText(ItemNode& value) {
  // A widget of another type, or one without a text, gives an empty string.
  const CHAR16* text = nullptr;
  if (value.widget_type == WidgetType::kComboBox) {
    text = static_cast<CComboBox*>(value.widget)->Label()->Text();
  } else if (value.widget_type == WidgetType::kEditBox) {
    text = static_cast<CEditBox*>(value.widget)->Text()->Text();
  }
  return text != nullptr ? std::u16string(text) : u"";
}
