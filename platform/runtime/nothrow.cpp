// The tag object of the nothrow forms of new. The headers of the C++
// library declare it as exported from that library, which the firmware does
// not link: callers reach it through an import pointer, so the runtime
// defines the object and the pointer both.
#define _LIBCPP_BUILDING_LIBRARY
#include <new>

namespace std {
const nothrow_t nothrow{};
}  // namespace std

extern const std::nothrow_t* const NothrowImport __asm__("__imp__ZSt7nothrow");
constinit const std::nothrow_t* const NothrowImport = &std::nothrow;
