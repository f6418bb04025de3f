// The node of the retained display tree. A layer holds the tree links, the
// geometry and the drawing properties, an optional backing store, and relays
// input, focus, timers and messages to its owner object. A parent holds the
// only reference of each child, so removing a child destroys it unless a
// caller holds a LayerRef; a layer that dies takes its subtree and the owner
// objects with it, and is first forgotten by every service that knew it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "gfx/bitmap.h"
#include "gfx/geometry.h"
#include "gui/backing_store.h"
#include "gui/object.h"
#include "platform/uefi/base.h"

enum class Alignment : int32_t { kStart = 0, kCentre = 1, kEnd = 2, kFree = 3 };

class CChildLayout;
class CUpdateNode;

// What a layer tells its watchers; a watcher wakes when its mask shares a
// bit with the code, so the last two also wake some of the first four.
enum class LayerChange : uint64_t {
  kX = 1,
  kY = 2,
  kWidth = 4,
  kHeight = 8,
  kDirty = 16,
  kRaised = 17,
  kRelayout = 18,
};

struct LayerEffect {
  CUpdateNode* watcher = nullptr;  // counted
  uint64_t mask = 0;
};

class CLayer {
 public:
  explicit CLayer(CLayer* parent = nullptr);
  CLayer(const CLayer&) = delete;
  CLayer& operator=(const CLayer&) = delete;

  void AddRef() { ++references_; }
  void Release();

  int32_t GetScreenX() const { return screen_x_; }
  int32_t GetScreenY() const { return screen_y_; }
  int32_t GetEffectiveAlpha() const;
  CLayer* GetParent() const { return parent_; }
  CObject* GetOwner() const { return owner_; }
  void SetOwner(CObject* owner);

  CLayer* AddChild(CLayer* child);
  void RemoveChild(CLayer* child);
  void RaiseChild(CLayer* child);
  void LowerChild(CLayer* child);
  void BringToFront();
  void SendToBack();
  CLayer* GetFirstChild() const { return first_child_; }
  CLayer* GetLastChild() const { return last_child_; }
  CLayer* GetNextSibling() const { return next_; }
  CLayer* GetPrevSibling() const { return prev_; }

  // Repaint requests: Invalidate repaints the store at the next render;
  // InvalidateArea recomposes the layer's area at the next flush.
  void InvalidateArea();
  void Invalidate();
  void MarkDirty();
  bool IsDirty() const { return dirty_; }

  void Render();
  // Draws the subtree into `canvas` inside `clip` (screen coordinates). With
  // a `cover` from FindOpaqueCover, what is drawn before it is left out.
  void Compose(gfx::Canvas& canvas, const gfx::Rect& clip, int32_t parent_alpha, const CLayer* cover = nullptr);
  // The last layer of the subtree in composing order whose store fills
  // `area` with opaque pixels, at full alpha and unturned: nothing drawn
  // before it shows there. Null when no layer does.
  const CLayer* FindOpaqueCover(const gfx::IRect& area, int32_t parent_alpha) const;
  void ReleaseBackingStores();
  bool ReleaseIfOffScreen();
  LayerBackingStore* GetBackingStore() const { return store_.get(); }

  gfx::Rect GetBounds() const;
  // The screen area of the layer and of every visible layer below it, grown
  // and turned as GetDirtyBounds grows and turns.
  gfx::Rect GetSubtreeBounds() const;
  bool ContainsPoint(int32_t x, int32_t y) const;
  CLayer* HitTest(int32_t x, int32_t y, bool pointer_only);
  CLayer* FindById(int32_t id);
  // True while the layer hangs below `root` (or is it).
  bool IsInTree(const CLayer* root) const;

  void FitToChildren();
  // A child moved or changed size; a relayout places the children again
  // from that child on.
  void OnChildGeometryChanged(CLayer* child, bool relayout);
  // Tells the layout of a child that the caller has just added.
  void NotifyChildAdded(CLayer* child);
  CChildLayout* GetLayout() const { return layout_; }
  // Takes a reference and lays out once; replaces an earlier layout.
  CChildLayout* SetLayout(CChildLayout* layout);
  void Relayout();
  // The children listed in `order` come first, in that order, behind
  // `leading` when it is given; any child not listed follows in its earlier
  // order. Layers that are not children are passed over.
  void RelinkChildren(std::span<CLayer* const> order, CLayer* leading = nullptr);

  // Watchers, woken through the update queue when the layer changes.
  bool AddEffect(CUpdateNode* watcher, uint64_t mask);
  void RemoveEffect(CUpdateNode* watcher);
  void NotifyEffects(LayerChange code);

  void BroadcastMessage(uint32_t code);
  void DeliverMessage(uint32_t code);
  void PostMessageUp(uint32_t code);
  CLayer* FindNextFocusable(CLayer* start);
  CLayer* FindPrevFocusable(CLayer* start);
  CLayer* GetFocusProxy() const { return focus_proxy_; }
  void SetFocusProxy(CLayer* proxy) { focus_proxy_ = proxy; }
  void UpdateSelection();

  // Relays to the owner; events the owner does not take bubble to the parent.
  bool OnKey(uint32_t action);
  void OnFocusIn();
  void OnFocusOut();
  void OnTimer(int32_t id);
  void OnPointerDown(int32_t x, int32_t y, int32_t buttons, CLayer* hit);
  void OnPointerUp(int32_t x, int32_t y, int32_t buttons, CLayer* hit);
  void OnClick(int32_t x, int32_t y, int32_t buttons, CLayer* hit);
  void OnPointerUpOutside(int32_t x, int32_t y, int32_t buttons, CLayer* hit);
  void OnPointerActivate(int32_t x, int32_t y, int32_t buttons, CLayer* hit);
  void OnPointerDrag(int32_t x, int32_t y, int32_t buttons, CLayer* hit);
  void OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit);
  void OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit);

  // Properties.
  int32_t GetId() const { return id_; }
  void SetId(int32_t id) { id_ = id; }
  int32_t GetX() const { return x_; }
  int32_t GetY() const { return y_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  void SetX(int32_t x);
  void SetY(int32_t y);
  void SetWidth(int32_t width);
  void SetHeight(int32_t height);
  uint8_t GetAlpha() const { return alpha_; }
  void SetAlpha(uint8_t alpha);
  uint32_t GetBackgroundColor() const { return background_; }
  void SetBackgroundColor(uint32_t color);
  uint32_t GetForegroundColor() const { return foreground_; }
  void SetForegroundColor(uint32_t color);
  bool GetVisible() const { return visible_; }
  void SetVisible(bool visible);
  CLayer* GetAnchor() const { return anchor_; }
  void SetAnchor(CLayer* anchor);
  Alignment GetHorizontalAlignment() const { return horizontal_alignment_; }
  Alignment GetVerticalAlignment() const { return vertical_alignment_; }
  void SetHorizontalAlignment(Alignment alignment);
  void SetVerticalAlignment(Alignment alignment);
  // Shows image `id` of the image package `pack`, or with id 0 the image
  // file named by `pack`; an unreadable source shows the placeholder.
  void SetImageById(const EFI_GUID* pack, uint16_t id);
  void SetImagePath(const char* path);
  // Raw 32-bit pixels of the layer's current size, cached under `key`.
  void SetImageFromMemory(const void* pixels, size_t byte_count, const EFI_GUID& key);
  const gfx::Bitmap* GetImage() const { return image_; }
  int32_t GetImageWidth() const { return image_width_; }
  int32_t GetImageHeight() const { return image_height_; }
  // Turning, scaling and the effects of composition.
  int32_t GetRotation() const { return rotation_; }
  void SetRotation(int32_t degrees);
  void SetRotationPivot(int32_t x, int32_t y);
  void SetOutset(bool enabled, int32_t size);
  float GetScale() const { return scale_; }
  void SetScale(float scale);
  void SetColorMatrix(const std::array<float, 20>& matrix) { color_matrix_ = matrix; }
  bool GetFlattenChildren() const { return flatten_children_; }
  void SetFlattenChildren(bool flatten);
  void InvalidateFlattenedImage() { flattened_valid_ = false; }
  // The screen area that a change of the layer touches: its bounds, grown by
  // the outset and joined with the turned extent.
  gfx::Rect GetDirtyBounds() const;
  // Moves the layer back inside its nearest clipping ancestor (or the root);
  // the left and top edges win when it is larger.
  void KeepInsideClipArea();
  CLayer* FindClippingAncestor();
  // True when this layer or a visible layer below it blurs what lies behind.
  bool HasBlurBehind() const;
  // The store's pixels for a caller that draws them itself.
  gfx::Bitmap* LockPixels();
  bool GetImageVisible() const { return image_visible_; }
  // The image is drawn, stretched over the layer, only while this is set.
  void SetImageVisible(bool visible);

  // Plain flags and values: stored, with no effect at the time of setting.
  bool focusable = false;
  bool forward_keys = false;
  bool clip_children = false;
  bool enabled = false;
  bool accepts_pointer = false;
  bool needs_repaint = false;
  bool opaque = false;
  bool exclude_from_layout = false;
  bool keep_contents = false;
  bool auto_size = false;
  bool auto_width = false;
  bool auto_height = false;
  bool tracks_selection = false;
  int32_t text_blur_style = 0;  // read by text elements: a gfx::BlurStyle
  bool keep_inside = false;
  bool use_color_matrix = false;
  bool blur_behind = false;  // the frame behind the layer is blurred first
  // Which passes a widget's frame paints: outline, border, fill.
  bool draw_outline = false;
  bool draw_border = false;
  bool draw_fill = false;
  bool selected = false;
  int32_t horizontal_margin = 0;
  int32_t vertical_margin = 0;
  int32_t auto_size_padding_a = 0;
  int32_t auto_size_padding_b = 0;
  CLayer* selected_layer = nullptr;

 private:
  ~CLayer();
  void DestroyLayer();
  void Unlink(CLayer* child);
  void LinkLast(CLayer* child);
  void LinkFirst(CLayer* child);
  void SetParent(CLayer* parent);
  void PropagateScreenX();
  void PropagateScreenY();
  void ApplyAlignment();
  void PaintStore();
  bool CoversOpaquely(const gfx::IRect& area) const;
  void ComposeStore(gfx::Canvas& canvas, const gfx::Rect& clip, int32_t alpha);
  void AddSubtreeDirtyRect();
  gfx::Rect OutsetBounds() const;
  // `r` joined with its turn about the pivot, when the layer is turned.
  gfx::Rect TurnedExtent(gfx::Rect r) const;
  void RunLayout(CLayer* from);
  void ShowImage(const gfx::Bitmap* image);
  void InvalidateFlattenedAncestors();
  void FlattenToImage();
  void ComposeFlattened(gfx::Canvas& canvas, const gfx::Rect& clip, int32_t alpha);
  void PaintImage(gfx::Canvas& canvas) const;
  void ReleaseEffects();

  CLayer* parent_ = nullptr;
  CLayer* first_child_ = nullptr;
  CLayer* last_child_ = nullptr;
  CLayer* next_ = nullptr;
  CLayer* prev_ = nullptr;
  bool dirty_ = true;
  CObject* owner_ = nullptr;
  std::unique_ptr<LayerBackingStore> store_;
  int32_t screen_x_ = 0;
  int32_t screen_y_ = 0;
  CLayer* focus_proxy_ = nullptr;
  int32_t id_ = 0;
  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint8_t alpha_ = 255;
  uint32_t background_ = 0;
  uint32_t foreground_ = 0;
  Alignment horizontal_alignment_ = Alignment::kFree;
  Alignment vertical_alignment_ = Alignment::kFree;
  bool visible_ = true;
  bool image_visible_ = false;
  const gfx::Bitmap* image_ = nullptr;  // the caches' own
  int32_t image_width_ = 0;
  int32_t image_height_ = 0;
  int32_t rotation_ = 0;
  int32_t pivot_x_ = 0;
  int32_t pivot_y_ = 0;
  bool outset_enabled_ = false;
  int32_t outset_size_ = 0;
  float scale_ = 1.0F;
  std::array<float, 20> color_matrix_{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
  bool flatten_children_ = false;
  bool flattened_valid_ = false;
  std::optional<gfx::Bitmap> flattened_;
  CLayer* anchor_ = nullptr;
  CChildLayout* layout_ = nullptr;  // counted
  bool laying_out_ = false;
  bool relinked_ = false;  // only inside RelinkChildren
  std::unique_ptr<LayerEffect[]> effects_;
  int32_t effect_count_ = 0;
  int32_t effect_capacity_ = 0;
  int32_t references_ = 1;
};

// A counted hold on a layer for the length of a dispatch: a handler may
// remove the layer from the tree, and it dies only when the hold ends.
class LayerRef {
 public:
  explicit LayerRef(CLayer* layer) : layer_(layer) {
    if (layer_ != nullptr) layer_->AddRef();
  }
  ~LayerRef() {
    if (layer_ != nullptr) layer_->Release();
  }
  LayerRef(const LayerRef&) = delete;
  LayerRef& operator=(const LayerRef&) = delete;
  CLayer* get() const { return layer_; }

 private:
  CLayer* layer_;
};

// Blurs the pixels of `area` in place with a window of 2 x radius + 1.
void BoxBlurArea(gfx::Bitmap& bitmap, const gfx::IRect& area, int32_t radius);

// Called by a dying layer: every service drops its pointers to it.
void ForgetDyingLayer(CLayer* layer);
