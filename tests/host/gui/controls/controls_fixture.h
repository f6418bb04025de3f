// Controls on the fake's screen: widgets made under the root, rendered by a
// real pass of the loop, and read back as straight ARGB colours. With
// NORV_SNAPSHOTS naming a folder, Snapshot() also leaves a PNG of an area
// there for a person to look at; the tests never depend on it.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gfx/typeface.h"
#include "gui/animation.h"
#include "gui/layer.h"
#include "gui/widgets/style_properties.h"
#include "tests/host/gui/runtime_fixture.h"

class ScriptedPointer final : public CPointerDevice {
 public:
  EFI_STATUS GetPointerState(PointerStateRecord* state) override;
  std::deque<PointerStateRecord> script;
};

class ControlsTest : public RuntimeTest {
 protected:
  // Texts are drawn in a font of the system's, read once for the suite.
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  template <typename T>
  static T* Make(CLayer* under, int32_t x, int32_t y, int32_t w, int32_t h) {
    auto* widget = new T(under);
    widget->Release();  // the creator's reference
    Place(widget->GetLayer(), x, y, w, h);
    return widget;
  }
  static void Place(CLayer* layer, int32_t x, int32_t y, int32_t w, int32_t h);

  // Renders and flushes, after advancing the clock by `ms`.
  void Frame(int64_t ms = 0);
  // The screen pixel as 0xAARRGGBB (the Blt's reserved byte is not alpha,
  // so opaque black and nothing look the same).
  uint32_t ScreenPixel(int32_t x, int32_t y);
  // One pointer report, read by the next pass.
  void Report(int32_t x, int32_t y, bool left = false);
  void Snapshot(const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h);

  ScriptedPointer pointer;
  static std::vector<uint8_t>* font_data_;
  std::unique_ptr<gfx::Typeface> face_;
};

// Style property nodes whose values live in exactly-sized heap blocks, so
// that a read past a node's size is a sanitizer report.
class StyleList {
 public:
  StyleList& Add(StylePropertyId id, std::vector<uint8_t> bytes);
  StyleList& Add(uint32_t id, std::vector<uint8_t> bytes) { return Add(static_cast<StylePropertyId>(id), bytes); }
  StyleList& Add32(uint32_t id, uint32_t value);
  StyleList& Add32(StylePropertyId id, uint32_t value) { return Add32(static_cast<uint32_t>(id), value); }
  StyleList& AddPointer(uint32_t id, const void* pointer);
  const StylePropertyList* Head() const { return nodes_.empty() ? nullptr : nodes_.front().get(); }

 private:
  std::vector<std::unique_ptr<uint8_t[]>> values_;
  std::vector<std::unique_ptr<StylePropertyList>> nodes_;
};
