#include "gui/update_queue.h"

namespace {

[[clang::no_destroy]] constinit CUpdateQueue Queue;

}  // namespace

CUpdateQueue& GetUpdateQueue() { return Queue; }

void AddUpdateNode(CUpdateQueue& queue, CUpdateNode* node) {
  node->next = queue.head;
  queue.head = node;
}

void RemoveUpdateNode(CUpdateQueue& queue, CUpdateNode* node) {
  for (CUpdateNode** link = &queue.head; *link != nullptr; link = &(*link)->next) {
    if (*link == node) {
      *link = node->next;
      node->next = nullptr;
      return;
    }
  }
}

void MarkUpdatePending(CUpdateNode* node) {
  node->pending = 1;
  Queue.pending = 1;
}

void ProcessUpdateQueue(CUpdateQueue& queue) {
  while (queue.pending != 0) {
    queue.pending = 0;
    // A node is held while it runs: its work may destroy the layer that
    // owns it, and its link is read only afterwards.
    for (CUpdateNode* node = queue.head; node != nullptr;) {
      if (node->pending == 0) {
        node = node->next;
        continue;
      }
      node->pending = 0;
      node->AddRef();
      node->OnDeferredUpdate();
      CUpdateNode* next = node->next;
      node->Release();
      node = next;
    }
  }
}
