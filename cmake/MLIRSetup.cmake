# Finds MLIR and defines the helpers that every layer builds with.

find_package(MLIR 22.1 REQUIRED CONFIG)
list(APPEND CMAKE_MODULE_PATH ${MLIR_CMAKE_DIR} ${LLVM_CMAKE_DIR})
include(TableGen)
include(AddLLVM)
include(AddMLIR)

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Assertions stay on in every configuration: a packaged MLIR has none of its
# own, so the ones in its headers are all that catches a misuse of it.
add_compile_options(-UNDEBUG -fno-exceptions -Wall -Wextra
                    -Wno-unused-parameter $<$<BOOL:${RYL_WERROR}>:-Werror>)
if(NOT LLVM_ENABLE_RTTI)
  add_compile_options(-fno-rtti)
endif()
include_directories(SYSTEM ${LLVM_INCLUDE_DIRS} ${MLIR_INCLUDE_DIRS})

# generate_cxx(<name>.td <kind> [<mlir-tblgen flag>...])
#
# Generates <name>.h.inc and <name>.cpp.inc, in the matching folder of the
# build tree, with the -gen-<kind>-decls and -gen-<kind>-defs backends.
macro(generate_cxx source kind)
  set(LLVM_TARGET_DEFINITIONS ${source})
  cmake_path(REMOVE_EXTENSION LLVM_TARGET_DEFINITIONS OUTPUT_VARIABLE stem)
  cmake_path(GET stem PARENT_PATH folder)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${folder})
  mlir_tablegen(${stem}.h.inc -gen-${kind}-decls ${ARGN})
  mlir_tablegen(${stem}.cpp.inc -gen-${kind}-defs ${ARGN})
endmacro()

# target_public_headers(<target> <source folder> <build folder>)
#
# Makes a layer's written and generated headers visible to what links it.
function(target_public_headers target source_dir binary_dir)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${source_dir}>
    $<BUILD_INTERFACE:${binary_dir}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} PUBLIC cxx_std_17)
endfunction()
