// The board's graphical POST as a recorder: every member notes its name
// and the arguments that identify the call, and answers with one status.
// Only one may exist at a time.
#pragma once

#include <string>
#include <vector>

#include "platform/board/graphical_post.h"
#include "tests/firmware/protocols.h"

struct GraphicalPostCall {
  std::string member;
  std::u16string text;            // the title, when the member takes one
  std::vector<UINT64> numbers;    // the integer arguments in order
  const void* pointer = nullptr;  // the member's out or array argument
};

class FakeGraphicalPost {
 public:
  explicit FakeGraphicalPost(FakeProtocols& protocols);
  ~FakeGraphicalPost();
  FakeGraphicalPost(const FakeGraphicalPost&) = delete;
  FakeGraphicalPost& operator=(const FakeGraphicalPost&) = delete;

  std::vector<GraphicalPostCall> calls;
  // What every drawing member answers; the hand-over always succeeds.
  EFI_STATUS answer = EFI_SUCCESS;
  // The calls other than the hand-over of the shared data.
  std::vector<GraphicalPostCall> Forwarded() const;

 private:
  FakeProtocols& protocols_;
  EFI_HANDLE handle_ = nullptr;
  GRAPHICAL_POST_PROTOCOL protocol_{};
};
