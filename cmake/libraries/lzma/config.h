/* liblzma's build configuration for the firmware: the LZMA-alone decoder,
   no threads, no assembly. */
#define HAVE_STDBOOL_H 1
#define HAVE_STDINT_H 1
#define HAVE_DECODER_LZMA1 1
#define SIZEOF_SIZE_T 8
#define TUKLIB_SYMBOL_PREFIX lzma_
#define ASSUME_RAM 128
