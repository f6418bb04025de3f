// The interface of a layer's child layout. A layer holds at most one
// (CLayer::SetLayout takes a reference) and calls it when children come and
// go and when it lays out again. The order array says in which order the
// children are drawn and placed once ApplyOrder relinks them; it only
// borrows the layers, and drops each one as it leaves the layer.
#pragma once

#include <cstdint>
#include <span>

#include "platform/owned.h"

class CLayer;

// Entries past the count are null, with one spare entry behind the last.
class LayerOrderArray {
 public:
  static constexpr uint32_t kGrowth = 200;

  LayerOrderArray();
  // False when the entry cannot be stored (no memory, or the 16-bit count is full).
  bool Append(CLayer* layer);
  // Drops every entry of `layer`; the later entries move up.
  void Drop(const CLayer* layer);
  std::span<CLayer* const> Entries() const { return {entries_.Get(), count_}; }
  uint16_t Count() const { return count_; }
  uint32_t Capacity() const { return capacity_; }
  // The index of `layer` among the first `limit` entries, or -1.
  int32_t IndexOf(const CLayer* layer, uint32_t limit) const;
  void Swap(uint32_t a, uint32_t b);

 private:
  PoolPtr<CLayer*> entries_;
  uint16_t count_ = 0;
  uint32_t capacity_ = 0;
};

class CChildLayout {
 public:
  CChildLayout() = default;
  CChildLayout(const CChildLayout&) = delete;
  CChildLayout& operator=(const CChildLayout&) = delete;

  virtual void Layout(CLayer* layer) = 0;
  // Places the children again after `child` changed; layouts in which a
  // child moves only those behind it need not start from the first.
  virtual void LayoutFrom(CLayer* layer, CLayer* child) { Layout(layer); }
  virtual void OnChildAdded(CLayer* layer, CLayer* child);
  // `child` may already be gone: it serves as a key only.
  virtual void OnChildRemoved(CLayer* layer, CLayer* child);
  virtual void SetParam3(int32_t value) {}
  virtual void SetParam4(int32_t value) {}
  virtual void SetParam5(int32_t value) {}
  virtual void SetParam6(int32_t value) {}
  virtual void SetParam7(int32_t value) {}
  virtual void SetParam8(int32_t value) {}
  virtual void SetParam9(int32_t value) {}
  void AddRef() { ++references_; }
  void Release();
  virtual void AddItem(CLayer* child);
  // Relinks the layer's children in the order of the array, then lays out.
  virtual void ApplyOrder(CLayer* layer);

  const LayerOrderArray& Order() const { return order_; }
  LayerOrderArray& MutableOrder() { return order_; }

 protected:
  virtual ~CChildLayout() = default;
  LayerOrderArray order_;

 private:
  int32_t references_ = 1;
};
