// The dialogs on the fake's screen, through the real event loop: the
// driver's own strings in the nine languages, the real widget classes, a
// script of keys, pointer reports and calls that the loop plays one step a
// pass, and PNG pictures of the screen for a person to look at (with
// NORV_SNAPSHOTS naming a folder).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/item_tree.h"
#include "gfx/typeface.h"
#include "tests/firmware/hii_config_routing.h"
#include "tests/firmware/hii_font.h"
#include "tests/host/gui/runtime_fixture.h"

// One step a pass: a call, or a pointer report. Steps run inside the modal
// loop of whatever dialog is up, as a key handler would.
class ScriptedInput final : public CPointerDevice {
 public:
  EFI_STATUS GetPointerState(PointerStateRecord* state) override;
  void Then(std::function<void()> call) { steps_.push_back({std::move(call), {}, false}); }
  void Pointer(int32_t x, int32_t y, bool left) {
    steps_.push_back({nullptr, PointerStateRecord{x, y, static_cast<uint8_t>(left ? 1 : 0), 0, 0, 0, 0}, true});
  }
  bool Done() const { return steps_.empty(); }
  void Clear() { steps_.clear(); }

 private:
  struct Step {
    std::function<void()> call;
    PointerStateRecord pointer;
    bool is_pointer;
  };
  std::deque<Step> steps_;
  int idle_passes_ = 0;
};

class DialogsTest : public RuntimeTest {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Keys for the script.
  void Key(UINT16 scan, CHAR16 character = 0);
  void Enter() { Key(0, u'\r'); }
  void Escape() { Key(0x17); }
  // A click in the middle of the node's widget.
  void Click(const ItemNode& node);
  // Runs passes until the script is played (outside any dialog).
  void Play();

  // The node of a tree by row id, or null.
  static ItemNode* Row(ItemNode* root, uint32_t row);
  // The text the widget of a label or button shows, from its string.
  std::u16string TextOf(const ItemNode& node);
  uint32_t ScreenPixel(int32_t x, int32_t y);
  void Snapshot(const std::string& name);

  ItemNode page_{};  // the page the dialogs return to
  ScriptedInput input;

 private:
  static std::vector<uint8_t>* font_data_;
  std::unique_ptr<gfx::Typeface> face_;
  FakeHiiFont font_{fake.Protocols(), fake.Pool()};
  FakeConfigRouting routing_{fake.Protocols(), fake.Pool()};
  std::vector<uint8_t> strings_;
};

// Screen position of a layer.
void LayerOrigin(const CLayer* layer, int32_t& x, int32_t& y);
