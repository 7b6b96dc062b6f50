# Finds the system libraries. scripts/bootstrap installs all of them on Debian 12.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)

# The protected credential store uses libsecret where it is available; cross builds
# and machines without it fall back to a user-only file.
pkg_check_modules(LIBSECRET IMPORTED_TARGET libsecret-1)

if(NOT CARROM_PHYSICS_ONLY)
  find_package(SDL2 REQUIRED)
  find_package(SDL2_ttf REQUIRED)
  find_package(SDL2_image REQUIRED)
  find_package(SDL2_mixer REQUIRED)
  # The ciphers of the online messages (MD5, AES, RSA-OAEP, Base64) and the account store
  # (password hashing and tokens, the two database engines).
  find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
  find_package(SQLite3 REQUIRED)
  # The game's HTTP client (the account backend, downloads).
  find_package(CURL REQUIRED)
  pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
  # The state that several game-server processes share, on Redis.
  pkg_check_modules(HIREDIS REQUIRED IMPORTED_TARGET hiredis)
  # The Socket.IO transport of both ends: Asio and Beast, header-only (Boost::headers).
  find_package(Boost 1.74 REQUIRED)
endif()

if(CARROM_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(CARROM_BUILD_BENCH AND NOT CARROM_SANITIZE)
  find_package(benchmark REQUIRED)
endif()
