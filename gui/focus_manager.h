// The key listener: the ordered focus targets that widgets register, the
// one that holds the focus, and key delivery to it with bubbling to its
// ancestors. Targets borrow their layers; a dying layer leaves the sequence.
#pragma once

#include <cstdint>

#include "gui/listeners.h"

// The layer of the widget that last took the focus; containers and the
// front end store layers here too. A dying layer clears it.
extern constinit CLayer* LastFocusedLayer;

struct FocusTargetNode {
  bool enabled;
  CLayer* layer;
  FocusTargetNode* newer;
  FocusTargetNode* older;
};

enum class FocusSearch : int32_t {
  kPrevious = 1,
  kNext = 2,
  kOldest = 3,
  kNewest = 4,
  kNewestEnabled = 5,
  kOldestEnabled = 6,
  kCurrent = 7,
};

class CFocusManager final : public CKeyListener {
 public:
  bool OnKey(uint32_t action) override;
  void AddTarget(CLayer* layer, bool enabled) override;
  void FocusFirst() override;
  void MoveTargets(CLayer* const* layers, int32_t count) override;
  void InsertTargets(CLayer* anchor, CLayer* const* layers, int32_t count) override;
  void RemoveTargets(CLayer* anchor, CLayer* const* layers, int32_t count) override;
  void ClearTargets() override;
  void GetFocusOrFirst() override;
  void SetFocus(CLayer* layer) override;
  void KillFocus(CLayer* layer) override;
  bool FindTarget(int32_t kind, CLayer** out) override;

  CLayer* FocusedLayer() const { return current != nullptr ? current->layer : nullptr; }
  // Drops the layer's targets without any focus event: it is dying.
  void Forget(const CLayer* layer);
  void DiscardAll();

  FocusTargetNode* newest = nullptr;
  FocusTargetNode* oldest = nullptr;
  FocusTargetNode* current = nullptr;
  int32_t count = 0;
  int32_t listener_slot = -1;

 private:
  FocusTargetNode* Find(const CLayer* layer) const;
  void Unlink(FocusTargetNode* node);
  void LinkAfter(FocusTargetNode* anchor, FocusTargetNode* node);
};
