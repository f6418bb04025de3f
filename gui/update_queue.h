// Deferred work: layer watchers mark their nodes, and the pass runs each
// marked node once, after input and timers.
#pragma once

#include <cstdint>

class CUpdateNode {
 public:
  virtual void AddRef() = 0;
  virtual void Release() = 0;
  virtual void Reserved2() {}
  virtual void Reserved3() {}
  virtual void OnDeferredUpdate() = 0;

  uint8_t pending = 0;
  CUpdateNode* next = nullptr;  // link in the queue's list

 protected:
  ~CUpdateNode() = default;
};

struct CUpdateQueue {
  uint8_t pending = 0;
  CUpdateNode* head = nullptr;
};

CUpdateQueue& GetUpdateQueue();
void AddUpdateNode(CUpdateQueue& queue, CUpdateNode* node);
void RemoveUpdateNode(CUpdateQueue& queue, CUpdateNode* node);
void MarkUpdatePending(CUpdateNode* node);
void ProcessUpdateQueue(CUpdateQueue& queue);
