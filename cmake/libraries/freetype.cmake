# FreeType with the TrueType driver, the SFNT tables and the smooth
# rasteriser: the modules that the typefaces of the graphics kit need.
set(ft_dir ${NORV_DEPS_DIR}/freetype)
set(ft_config_dir ${CMAKE_CURRENT_LIST_DIR}/freetype)
add_library(norv_freetype STATIC
    ${ft_dir}/src/base/ftsystem.c ${ft_dir}/src/base/ftinit.c ${ft_dir}/src/base/ftdebug.c
    ${ft_dir}/src/base/ftbase.c ${ft_dir}/src/base/ftbitmap.c ${ft_dir}/src/base/ftglyph.c
    ${ft_dir}/src/base/ftmm.c
    ${ft_dir}/src/truetype/truetype.c ${ft_dir}/src/sfnt/sfnt.c ${ft_dir}/src/smooth/smooth.c)
target_include_directories(norv_freetype SYSTEM PUBLIC ${ft_config_dir} ${ft_dir}/include)
target_compile_definitions(norv_freetype
    PUBLIC "FT_CONFIG_MODULES_H=<norv_ftmodule.h>" "FT_CONFIG_OPTIONS_H=<norv_ftoption.h>"
    PRIVATE FT2_BUILD_LIBRARY)
target_compile_options(norv_freetype PRIVATE -w)
