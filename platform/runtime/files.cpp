// Below the firmware tables there is no file system for C code to open:
// fonts and pictures reach the libraries from memory. fopen fails, so every
// library path that wants a file reports that it cannot have one.
#include <stdio.h>

extern "C" {

FILE* fopen(const char*, const char*) { return nullptr; }
int fclose(FILE*) { return EOF; }
size_t fread(void*, size_t, size_t, FILE*) { return 0; }
size_t fwrite(const void*, size_t, size_t, FILE*) { return 0; }
int fseek(FILE*, long, int) { return -1; }
long ftell(FILE*) { return -1; }
int fflush(FILE*) { return EOF; }
int remove(const char*) { return -1; }
int rename(const char*, const char*) { return -1; }

}  // extern "C"
