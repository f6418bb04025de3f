// The counted base of the watchers that layers keep in their effect lists.
// A watcher joins the update queue when it is made and leaves it when its
// last reference goes; the layer whose list holds it owns that reference.
#pragma once

#include <cstdint>

#include "gui/update_queue.h"

class CLayerWatcher : public CUpdateNode {
 public:
  CLayerWatcher() { AddUpdateNode(GetUpdateQueue(), this); }
  CLayerWatcher(const CLayerWatcher&) = delete;
  CLayerWatcher& operator=(const CLayerWatcher&) = delete;

  void AddRef() override { ++references_; }
  void Release() override {
    if (--references_ == 0) delete this;
  }

 protected:
  virtual ~CLayerWatcher() { RemoveUpdateNode(GetUpdateQueue(), this); }

 private:
  int32_t references_ = 1;
};
