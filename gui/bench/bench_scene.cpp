#include "gui/bench/bench_scene.h"

#include "gui/application.h"
#include "gui/bench/bench_rows.h"
#include "gui/compositor.h"
#include "gui/containers/vertical_list.h"
#include "gui/layer.h"
#include "gui/text/cursor_element.h"
#include "gui/widgets/controls/item_button.h"
#include "platform/debug_port.h"

namespace {

constexpr uint32_t kGround = 0xFF16181A;
constexpr uint32_t kItem = 0xFF45474A;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kAccent = 0xFF1CECFE;
constexpr uint32_t kDisabled = 0xFF727271;
constexpr int32_t kRowHeight = 32;
constexpr int32_t kMargin = 24;

void AddRow(CWidget* list, int32_t index, int32_t width) {
  auto* row = new CItemButton(list->GetChildLayer());
  row->Release();  // its layer keeps it
  CLayer* layer = row->GetLayer();
  layer->SetWidth(width);
  layer->SetHeight(kRowHeight);
  row->text_colors = {kWhite, kBlack, kDisabled, kWhite, kBlack};
  row->background_colors = {kItem, kAccent, kItem, kItem, kAccent};
  row->SetText(reinterpret_cast<const CHAR16*>(BenchRowText(index)));
  row->SetFocusable(true, nullptr);
  row->SetState(WidgetState::kNormal);
  row->UpdateFocusRegistration();
  row->UpdateStateColors();
}

}  // namespace

EFI_STATUS ShowBenchScene(CLayer* desktop) {
  auto* scene = new CLayer(desktop);
  scene->SetWidth(desktop->GetWidth());
  scene->SetHeight(desktop->GetHeight());
  scene->SetBackgroundColor(kGround);
  auto* list = new CVerticalListContainer(scene);
  list->Release();  // its layer keeps it
  CLayer* layer = list->GetLayer();
  layer->SetX(kMargin);
  layer->SetY(kMargin);
  layer->SetWidth(desktop->GetWidth() - 2 * kMargin);
  layer->SetHeight(desktop->GetHeight() - 2 * kMargin);
  for (int32_t i = 0; i < kBenchSceneRows; ++i) AddRow(list, i, layer->GetWidth());
  list->GetChildLayer()->Relayout();
  // The pointer's cursor, which the runtime moves with the pointer and the
  // compositor keeps on top.
  auto* cursor = new CCursorElement(desktop);
  cursor->Release();  // its layer keeps it
  GetCompositor().cursor_layer = cursor->GetLayer();
  CLayer* first = list->GetChildLayer()->GetFirstChild();
  if (first != nullptr) BroadcastSetFocus(GetApplication(), first);
  DebugPortLine("bench: scene");
  return EFI_SUCCESS;
}
