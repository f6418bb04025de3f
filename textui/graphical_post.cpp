#include "textui/graphical_post.h"

#include "textui/boot_upcalls.h"

constinit GRAPHICAL_POST_PROTOCOL* GraphicalPost = nullptr;

GRAPHICAL_POST_PROTOCOL* GraphicalPostToForwardTo() {
  if (EFI_ERROR(ShareDataWithGraphicalPost())) return nullptr;
  return GraphicalPost;
}
