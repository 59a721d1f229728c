# What keeps the shipped program's resident memory small: in a Release
# build the relative relocations are packed (DT_RELR, read by glibc from
# 2.36), so that the loader reads a table of a few KB instead of 24 bytes
# for each pointer the program holds (750 KB for the program, all of it
# resident). mold 1.x writes the packed table without the glibc version that
# marks it, which the loader then refuses, so a Release build links with the
# GNU linker, which also groups start-up and cold code apart from the rest;
# day-to-day builds keep mold.
include(CheckLinkerFlag)
set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=bfd)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" PAVO_BFD_PACKS_RELOCS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(PAVO_BFD_PACKS_RELOCS)
  add_link_options($<$<CONFIG:Release>:-fuse-ld=bfd> $<$<CONFIG:Release>:-Wl,-z,pack-relative-relocs>)
endif()
