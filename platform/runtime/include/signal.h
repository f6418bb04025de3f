// There are no signals in firmware; the header exists for library code that
// masks signals around its work, for which masking nothing is right.
#pragma once

typedef int sig_atomic_t;
typedef unsigned long sigset_t;

static inline int sigprocmask(int how, const sigset_t* set, sigset_t* old) {
  (void)how;
  (void)set;
  if (old) *old = 0;
  return 0;
}
