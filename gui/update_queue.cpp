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
    for (CUpdateNode* node = queue.head; node != nullptr; node = node->next) {
      if (node->pending == 0) continue;
      node->pending = 0;
      node->OnDeferredUpdate();
    }
  }
}
