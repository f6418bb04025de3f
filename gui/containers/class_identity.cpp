/*
 * Defines the identity cells and finds the closest vertical list by walking up the layer tree and
 * comparing each owner's class.
 */
#include "gui/containers/class_identity.h"

#include "gui/layer.h"
#include "gui/widgets/widget.h"

// Lookups pass the address of a cell, so each class needs exactly one definition.
constinit const ClassIdentityCell kVerticalListClass{"CVerticalListContainer"};
constinit const ClassIdentityCell kTreeNodeClass{"CTreeNodeContainer"};
constinit const ClassIdentityCell kPageContainerClass{"CPageContainer"};
constinit const ClassIdentityCell kHorizontalListClass{"CHorizontalListContainer"};

CWidget* FindEnclosingVerticalList(CWidget* widget) {
  if (widget == nullptr || widget->GetLayer() == nullptr) return nullptr;
  // Starts at the parent, so a list never finds itself.
  for (CLayer* up = widget->GetLayer()->GetParent(); up != nullptr; up = up->GetParent()) {
    CObject* owner = up->GetOwner();
    // Only widgets carry the cell, so the cast follows from the test.
    if (owner != nullptr && owner->IsClass(&kVerticalListClass)) return static_cast<CWidget*>(owner);
  }
  return nullptr;
}
