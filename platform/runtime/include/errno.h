// The few error numbers that library code names; nothing sets errno.
#pragma once

#define EDOM 33
#define ERANGE 34
#define EINVAL 22
#define ENOMEM 12

#ifdef __cplusplus
extern "C" int errno;
#else
extern int errno;
#endif
