// Where the PPPoE and PPP machines put the frames they send. The firmware's
// sink queues them on the managed network; tests record them.
#pragma once

#include "platform/bytes.h"

class FrameSink {
 public:
  // Returns false when the frame could not be queued.
  virtual bool Send(ByteSpan frame) = 0;

 protected:
  ~FrameSink() = default;
};
