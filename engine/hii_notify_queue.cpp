// HII Database notifications for forms packages only queue the change; the
// graphical event loop applies the queue between two passes of input, so
// the page, control and variable tables never change under a dialog or a
// driver's callback.
#include <algorithm>

#include "engine/dynamic_merge.h"
#include "engine/dynamic_pages.h"
#include "engine/forms_rebuild.h"
#include "engine/grow_buffer.h"
#include "engine/parse_tables.h"

constinit bool HiiChangePendingFlag = false;

namespace {

struct HiiNotifyNode {
  EFI_HII_HANDLE Handle;
  EFI_HII_DATABASE_NOTIFY_TYPE Type;
  UINT8* Package;  // owned copy of the forms package, or NULL
  UINTN Exported;
};

// Oldest first.
[[clang::no_destroy]] constinit GrowBuffer HiiNotifyQueue{16 * sizeof(HiiNotifyNode), 16 * sizeof(HiiNotifyNode)};

std::span<HiiNotifyNode> Nodes() {
  return {reinterpret_cast<HiiNotifyNode*>(HiiNotifyQueue.Data()), HiiNotifyQueue.Used() / sizeof(HiiNotifyNode)};
}

bool IsKnown(EFI_HII_HANDLE handle) {
  for (UINTN i = 0; i + 1 < Rebuild.EntryCount; ++i) {
    if (Rebuild.Entries[i].Handle == handle) return true;
  }
  return false;
}

// Keeps the nodes for which `keep` holds, in order; the others' package
// copies are freed.
template <typename Keep>
void KeepNodes(Keep keep) {
  std::span<HiiNotifyNode> nodes = Nodes();
  UINTN kept = 0;
  for (UINTN i = 0; i < nodes.size(); ++i) {
    if (keep(i)) {
      nodes[kept++] = nodes[i];
    } else {
      FreePoolBlock(nodes[i].Package);
    }
  }
  IgnoreStatus(HiiNotifyQueue.SetUsed(kept * sizeof(HiiNotifyNode)));
}

bool NewerOfSameKind(UINTN i) {
  std::span<HiiNotifyNode> nodes = Nodes();
  for (UINTN j = i + 1; j < nodes.size(); ++j) {
    if (nodes[j].Handle == nodes[i].Handle && nodes[j].Type == nodes[i].Type) return true;
  }
  return false;
}

// A removal of a package list that an older, unapplied notification added
// cancels both.
bool AddedThenRemoved(EFI_HII_HANDLE handle) {
  bool added = false;
  for (const HiiNotifyNode& node : Nodes()) {
    if (node.Handle != handle) continue;
    if (node.Type == EFI_HII_DATABASE_NOTIFY_NEW_PACK) added = true;
    if (node.Type == EFI_HII_DATABASE_NOTIFY_REMOVE_PACK && added) return true;
  }
  return false;
}

void ProcessHiiNotifyQueue() {
  KeepNodes([](UINTN i) {
    const HiiNotifyNode& node = Nodes()[i];
    if (node.Type != EFI_HII_DATABASE_NOTIFY_NEW_PACK && NewerOfSameKind(i)) return false;
    if (AddedThenRemoved(node.Handle)) return false;
    // Removals and additions to lists that were never parsed change nothing.
    return node.Type == EFI_HII_DATABASE_NOTIFY_NEW_PACK || IsKnown(node.Handle);
  });
}

// A pending removal ends before any change but an addition to the same
// list, which may take over the removed pages' slots.
void FinishRemovalBefore(const HiiNotifyNode& node) {
  if (!RemovalPendingFlag || LastRemovedHandle == nullptr) return;
  if (node.Type == EFI_HII_DATABASE_NOTIFY_ADD_PACK && node.Handle == LastRemovedHandle) return;
  IgnoreStatus(FinishDynamicPageUpdate());
}

void Apply(HiiNotifyNode& node) {
  FinishRemovalBefore(node);
  PoolPtr<UINT8> package(std::exchange(node.Package, nullptr));
  switch (node.Type) {
    case EFI_HII_DATABASE_NOTIFY_REMOVE_PACK:
      IgnoreStatus(RemoveDynamicPackageList(node.Handle));
      break;
    case EFI_HII_DATABASE_NOTIFY_ADD_PACK:
      // The list's own forms package was replaced: its old pages go first.
      IgnoreStatus(RemoveDynamicPackageList(node.Handle));
      IgnoreStatus(AddDynamicPackageList(node.Handle, std::move(package), node.Exported));
      IgnoreStatus(FinishDynamicPageUpdate());
      break;
    default:
      IgnoreStatus(AddDynamicPackageList(node.Handle, std::move(package), node.Exported));
      break;
  }
}

}  // namespace

EFI_STATUS EFIAPI OnHiiPackageNotify(UINT8, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*, EFI_HII_HANDLE handle,
                                     EFI_HII_DATABASE_NOTIFY_TYPE type) {
  HiiNotifyNode node{handle, type, nullptr, 0};
  if (type != EFI_HII_DATABASE_NOTIFY_REMOVE_PACK) node.Package = FindFormSets(handle, &node.Exported).Release();
  if (!HiiNotifyQueue.Append(&node, sizeof(node))) {
    FreePoolBlock(node.Package);
    return EFI_OUT_OF_RESOURCES;
  }
  HiiChangePendingFlag = true;
  return EFI_SUCCESS;
}

void ProcessHiiPackageChanges() {
  if (!HiiChangePendingFlag) return;
  ProcessHiiNotifyQueue();
  // A change may queue more; those wait for the next pass.
  const UINTN count = Nodes().size();
  for (UINTN i = 0; i < count; ++i) Apply(Nodes()[i]);
  KeepNodes([count](UINTN i) { return i >= count; });
  HiiChangePendingFlag = !Nodes().empty();
}

void DropHiiPackageChanges() {
  KeepNodes([](UINTN) { return false; });
  HiiNotifyQueue.Reset();
  HiiChangePendingFlag = false;
}
