// CWidget: what the front end talks to on every control and container. It
// adds to CWidgetBase the bound value and its limits (both owned), the item
// context and callback, the state and the hover, focus and selection flags,
// per-state colours and images taken from a style property list, the key
// and focus plumbing to the application's key listeners, and an animation
// that scrolls a child into view. Class constructors build the base first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "gui/animation.h"
#include "gui/widgets/style_properties.h"
#include "gui/widgets/widget_base.h"
#include "gui/widgets/widget_value.h"
#include "platform/board/image_package.h"
#include "platform/board/key_code.h"
#include "platform/owned.h"

struct ItemDescriptor;

// The context value that says "no descriptor".
inline ItemDescriptor* NoDescriptor() { return reinterpret_cast<ItemDescriptor*>(~uintptr_t{0}); }

enum class WidgetNotifyCode : int32_t {
  kActivated = 9,
  kDismissed = 13,
  kPageTick = 23,
  kFocusEntered = 26,
  kFocusLeft = 27,
  kPointerEntered = 28,
  kPointerLeft = 29,
  kSubPageFocus = 30,
  kTextLabelClicked = 32,
};

// The one argument of a notification: empty for a plain activation.
using WidgetCallbackArgument = std::optional<int32_t>;
// A committed value that does not fit the argument (a text, a 64-bit
// number, a date or time): the reporting widget lends its bytes here for the
// length of its notification, which then carries no argument.
extern constinit std::span<const uint8_t> LentCommitValue;
using WidgetCallback = void (*)(ItemDescriptor* context, WidgetNotifyCode code, WidgetCallbackArgument argument);

enum class WidgetMessage : uint32_t {
  kRelayout = 3,
  kLeft = 0x9006,
  kRight = 0x9007,
  kUp = 0x9008,
  kDown = 0x9009,
  kRevealFocus = 0x900C,
  kTab = 0x900D,
  kCollapse = 0x900E,
  kExpand = 0x900F,
  kPageUp = 0x9010,
  kPageDown = 0x9011,
  kHome = 0x9012,
  kEnd = 0x9013,
  kChildFocusIn = 0x10001,
  kChildFocusOut = 0x10002,
  kChildHover = 0x10003,
  kChildLeave = 0x10004,
  kPopupClosed = 0x10009,
};

enum class WidgetState : int32_t { kNormal = 0, kDisabled = 1, kHidden = 2 };

// The appearance states, in the order of the colour and image tables.
enum class StateSlot : uint8_t { kNormal = 0, kFocused = 1, kDisabled = 2, kHovered = 3, kHoverFocus = 4 };
// The icons keep their own order.
enum class IconSlot : uint8_t { kNormal = 0, kFocused = 1, kHovered = 2, kHoverFocus = 3, kDisabled = 4 };
inline constexpr int kStateSlots = 5;

// An image named by a pack GUID and an id (0: the file named by the GUID).
struct PackImageRef {
  uint16_t id = 0;
  EFI_GUID pack{};
};

// The image package that holds the cursors and every widget's first pack.
inline constexpr EFI_GUID kBuiltInImagePack = IMAGE_PACKAGE_BUILT_IN_PACK_GUID;
inline constexpr uint16_t kPointerCursorImage = kImagePackArrowCursor;
inline constexpr uint16_t kHandCursorImage = kImagePackHandCursor;

inline constexpr int kLayoutValues = 8;
inline constexpr uint32_t kScrollDurationMs = 100;

enum class ScrollAxis : int32_t { kVertical = 0, kHorizontal = 1 };
enum class ScrollEdge : int32_t { kLeading = 1, kTrailing = 2 };

class CWidget : public CWidgetBase, public CAnimationClient {
 public:
  explicit CWidget(CLayer* parent);
  ~CWidget() override;

  void OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  bool OnKey(uint32_t action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnMessage(uint32_t code) override;
  void OnSelectedChanged() override;
  void OnAnimationProgress(uint32_t client_id, double eased) override;

  virtual void Activate() {}
  virtual void ApplyProperties(const StylePropertyList* list);
  virtual void SetCallbackContext(ItemDescriptor* context) { context_ = context; }
  virtual ItemDescriptor* GetCallbackContext() { return context_; }
  virtual void SetValueType(WidgetValueType type) { value_type_ = type; }
  virtual void SetBindingKind(BindingKind kind) { binding_kind_ = kind; }
  virtual void SetCallback(WidgetCallback callback) { callback_ = callback; }
  WidgetCallback GetCallback() const { return callback_; }
  // Takes the buffer; the size is for the classes that show the value.
  virtual void SetValue(PoolPtr<uint8_t> value, UINTN size);
  virtual void SetState(WidgetState state);
  virtual WidgetState GetState() { return state_; }
  // Takes the record, which must be of the stored binding kind.
  virtual void SetBinding(QuestionBindingRecord* binding);
  virtual void SetFocusable(bool focusable, ItemDescriptor* descriptor);
  virtual void UpdateFocusRegistration();
  // Containers return the layer under which their children hang.
  virtual CLayer* GetChildLayer() { return nullptr; }
  virtual CHAR16 GetKeyChar();
  virtual uint16_t GetKeyScanCode();
  virtual void FindFocusTarget(int32_t kind, CLayer** out);
  virtual void MoveFocusTargets(CLayer* const* layers, int32_t count);
  virtual void InsertFocusTargets(CLayer* anchor, CLayer* const* layers, int32_t count);
  virtual void RemoveFocusTargets(CLayer* anchor, CLayer* const* layers, int32_t count);
  // Null for the extended record when the console has no key-code protocol.
  virtual KeyEventRecord* GetKeyRecord(bool extended);
  virtual void UpdateStateColors();

  // Moves `target` so that `child` lies `margin` pixels inside `view` at
  // `edge`: animated on either axis, or at once on the vertical one.
  void AnimateScrollToChild(CLayer* target, CLayer* child, CLayer* view, int32_t margin, ScrollAxis axis,
                            ScrollEdge edge);
  void ScrollToChild(CLayer* target, CLayer* child, CLayer* view, int32_t margin, ScrollEdge edge);

  const uint8_t* Value() const { return value_.Get(); }
  QuestionBindingRecord* Binding() const { return binding_; }
  WidgetValueType ValueType() const { return value_type_; }
  BindingKind GetBindingKind() const { return binding_kind_; }
  // Whether notifications and the hand cursor apply: a callback, a real
  // context and a focusable own layer.
  bool Reports();
  void Notify(WidgetNotifyCode code, WidgetCallbackArgument argument);
  // Delivers to the owner of the nearest ancestor layer that has one.
  void SendToOwnedAncestor(uint32_t code);

  int32_t hovered = 0;
  uint8_t has_focused_image = 0;
  uint8_t has_disabled_image = 0;
  uint8_t has_hovered_image = 0;
  uint8_t has_hover_focus_image = 0;
  uint8_t focused = 0;
  uint8_t selected = 0;
  uint8_t dimmed = 0;                        // written by the front end: enabled, but drawn disabled
  const StylePropertyList* style = nullptr;  // borrowed from the front end
  std::array<uint32_t, kStateSlots> text_colors{0xFF404040, 0, 0, 0, 0};
  std::array<uint32_t, kStateSlots> background_colors{};
  std::array<uint32_t, kStateSlots> border_colors{0xFFFFFFFF, 0xFFF2B700, 0, 0xFFF2B700, 0};
  std::array<uint32_t, kStateSlots> fill_colors{0x33FFFFFF, 0x33FFFFFF, 0x0CFFFFFF, 0x33FFFFFF, 0};
  uint32_t selected_text_color = 0;
  std::array<PoolPtr<uint8_t>, kStateSlots> image_files;  // no property sets the disabled one
  std::array<PackImageRef, kStateSlots> images{};
  std::array<PackImageRef, kStateSlots> icons{};
  PoolPtr<uint8_t> spare_text;
  int32_t font_size = 0;  // 0: the text element's default
  PoolPtr<uint8_t> font_file;
  int32_t text_align = 0;
  std::array<int32_t, kLayoutValues> layout_values{-1, 0, 0, 0, 0, 0, 0, 0};  // read by containers
  CAnimation scroll;
  int32_t scroll_start_x = 0;
  int32_t scroll_start_y = 0;
  int32_t scroll_end_x = 0;
  int32_t scroll_end_y = 0;
  CLayer* scroll_target = nullptr;

 private:
  void ApplyProperty(const StylePropertyList& node);
  bool ApplyLayerProperty(StylePropertyId id, uint32_t number);
  bool ApplyColourProperty(StylePropertyId id, uint32_t colour);
  bool ApplyImageProperty(StylePropertyId id, const StylePropertyList& node);
  void ShowStateImage(StateSlot slot);
  void ShowCursor(uint16_t image);

  WidgetState state_ = WidgetState::kNormal;
  ItemDescriptor* context_ = nullptr;
  WidgetValueType value_type_ = WidgetValueType::kUnsigned8;
  BindingKind binding_kind_ = BindingKind::kTextLength;
  WidgetCallback callback_ = nullptr;
  PoolPtr<uint8_t> value_;
  QuestionBindingRecord* binding_ = nullptr;  // owned, of binding_kind_
};

// The image setters; none shows an image. A non-zero id takes the data as
// the slot's pack GUID (at most 16 bytes), id 0 keeps a copy as the slot's
// file reference.
void SetNormalImage(CWidget& widget, UINTN size, const void* data, uint16_t id);
void SetHoverImageRef(CWidget& widget, UINTN size, const void* data, uint16_t id);
void SetFocusImageRef(CWidget& widget, UINTN size, const void* data, uint16_t id);
void SetHoverImage(CWidget& widget, UINTN size, const void* data, uint16_t id);
void SetFocusImage(CWidget& widget, UINTN size, const void* data, uint16_t id);
void SetFontReference(CWidget& widget, UINTN size, const void* data);
// A pool copy of the bytes, or null when there are none or no memory.
PoolPtr<uint8_t> CopyToPool(std::span<const uint8_t> bytes);
// The same, zero-padded to a GUID's size: image files are named by GUIDs
// that are read whole, however short the property that gave them.
PoolPtr<uint8_t> CopyGuidToPool(std::span<const uint8_t> bytes);
