#include "frontend/widget_gallery.h"

#include <array>

#include "boot/post_keys.h"
#include "frontend/item_tree.h"
#include "frontend/widget_gallery_pages.h"
#include "gui/application.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"
#include "gui/widgets/controls/pointer_overlay.h"
#include "platform/debug_port.h"

namespace {

struct GalleryPage {
  const char* name;  // for the debug port
  const char16_t* title;
  void (*build)(CLayer* page);
};

constexpr std::array<GalleryPage, 4> kPages = {{
    {"buttons", u"Buttons, labels, switches, progress, spinner and clock", gallery::AddButtonsPage},
    {"pickers", u"Date and time pickers, dial gauges", gallery::AddPickersPage},
    {"entry", u"Edit boxes, list box and combo boxes", gallery::AddEntryPage},
    {"containers", u"Flow container, reorderable lists and slide container", gallery::AddContainersPage},
}};

constexpr char16_t kKeyLegend[] =
    u"Page Down / Page Up: next or previous page (not inside a container)     Arrows, Tab: move the focus     "
    u"Space: input panel";

// The gallery: one page of widgets at a time, built when it is shown and
// dropped with everything on it when the next one comes. Each page starts
// with the focus on the gallery itself, the oldest focus target, so that
// the page keys reach it; the arrows then walk the page's widgets, and the
// keys those leave reach it too, as it is their nearest owner (inside a
// container the container takes them).
class CGallery final : public CWidget {
 public:
  explicit CGallery(CLayer* parent) : CWidget(parent) {}

  bool OnKey(uint32_t action) override { return Handle(static_cast<ControlActionCode>(action)); }
  void OnMessage(uint32_t code) override;
  void ShowGalleryPage(size_t index);

 private:
  bool Handle(ControlActionCode action);
  void MoveFocus(FocusSearch direction);

  CLayer* page_ = nullptr;  // owned by the content layer
  size_t index_ = 0;
};

void CGallery::OnMessage(uint32_t code) {
  switch (static_cast<WidgetMessage>(code)) {
    case WidgetMessage::kPageDown:
      static_cast<void>(Handle(ControlActionCode::PageDown));
      return;
    case WidgetMessage::kPageUp:
      static_cast<void>(Handle(ControlActionCode::PageUp));
      return;
    case WidgetMessage::kDown:
    case WidgetMessage::kRight:
    case WidgetMessage::kTab:
      return MoveFocus(FocusSearch::kNext);
    case WidgetMessage::kUp:
    case WidgetMessage::kLeft:
      return MoveFocus(FocusSearch::kPrevious);
    default:
      return CWidget::OnMessage(code);
  }
}

bool CGallery::Handle(ControlActionCode action) {
  switch (action) {
    case ControlActionCode::PageDown:
      ShowGalleryPage((index_ + 1) % kPages.size());
      return true;
    case ControlActionCode::PageUp:
      ShowGalleryPage((index_ + kPages.size() - 1) % kPages.size());
      return true;
    case ControlActionCode::Down:
    case ControlActionCode::Right:
    case ControlActionCode::NextField:
      MoveFocus(FocusSearch::kNext);
      return true;
    case ControlActionCode::Up:
    case ControlActionCode::Left:
      MoveFocus(FocusSearch::kPrevious);
      return true;
    case ControlActionCode::Space:
      // The board's input panel, as the front end switches it; boards
      // without one leave the key unanswered.
      if (EFI_ERROR(TogglePointer())) return false;
      DebugPortLine(GetPointerOverlay().toggled_on != 0 ? "setup: widget gallery input panel on"
                                                        : "setup: widget gallery input panel off");
      return true;
    default:
      return false;
  }
}

void CGallery::MoveFocus(FocusSearch direction) {
  CLayer* target = nullptr;
  FindFocusTarget(static_cast<int32_t>(direction), &target);
  if (target == nullptr) return;
  const LayerRef hold(target);
  BroadcastSetFocus(GetApplication(), target);
  DebugPortLine("setup: widget gallery focus moved");
}

void CGallery::ShowGalleryPage(size_t index) {
  CLayer* content = GetContentLayer();
  if (page_ != nullptr) content->RemoveChild(page_);
  index_ = index;
  page_ = new CLayer(content);
  page_->SetWidth(content->GetWidth());
  page_->SetHeight(content->GetHeight());
  gallery::Caption(page_, 24, 16, kPages[index].title);
  gallery::Caption(page_, 24, content->GetHeight() - 32, kKeyLegend);
  BroadcastSetFocus(GetApplication(), GetLayer());
  kPages[index].build(page_);
  DebugPortWrite("setup: widget gallery page ");
  DebugPortLine(kPages[index].name);
}

}  // namespace

EFI_STATUS ShowWidgetGallery() {
  if (DesktopLayer == nullptr) return EFI_NOT_READY;
  auto* view = new CGallery(DesktopLayer);
  view->Release();  // its layer keeps it
  CLayer* own = view->GetLayer();
  own->SetWidth(DesktopLayer->GetWidth());
  own->SetHeight(DesktopLayer->GetHeight());
  own->SetBackgroundColor(gallery::kGround);
  gallery::Focusable(view);
  view->ShowGalleryPage(0);
  DebugPortLine("setup: widget gallery");
  return EFI_SUCCESS;
}
