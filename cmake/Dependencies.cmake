# Every library comes from Debian's packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Bullet in double precision: btScalar is double, BT_USE_DOUBLE_PRECISION comes with the flags.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet-float64)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(pugixml REQUIRED)
find_package(fmt REQUIRED)
find_package(CURL REQUIRED)
find_package(CLI11 CONFIG QUIET)

if(WINDHOP_CLIENT)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
  find_package(OpenGL REQUIRED)
endif()

if(WINDHOP_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(WINDHOP_BENCH)
  find_package(benchmark REQUIRED)
endif()
