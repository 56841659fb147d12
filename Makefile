# Thin front end over CMake. `make demo` and `make test` are all a newcomer needs.
JOBS    ?= $(shell nproc)
BUILD   ?= build
SAN     ?= build-sanitize
FUZZ    ?= build-fuzz
RELEASE ?= build-release
WIN32_BUILD ?= build-win32

# Every build that `make test` (the CI) configures treats warnings as errors. Elsewhere the
# option is left as the build folder has it (off in a new one), so that a newer compiler's new
# warning never stops `make demo`.
test test-%: WERROR := -DORV_WERROR=ON

.PHONY: deps configure build demo test test-normal test-mingw-syntax test-release test-sanitize \
  test-fuzz win32 test-win32 bench clean fuzz-build fuzz-campaign stress-long

deps:
	@./scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The demo host's checks, then the gallery: shipped traces replayed into pictures and a page.
demo: build
	@$(BUILD)/tools/orvcore_demo
	@python3 tools/gallery/gallery.py $(BUILD)/tools/trace/orvreplay $(BUILD)/gallery

test-normal: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every library source through the 32-bit Windows compiler, syntax only (cmake/MingwSyntaxCheck.cmake).
test-mingw-syntax: configure
	@cmake --build $(BUILD) -j $(JOBS) --target orv_mingw_syntax

# The build a packager makes: -O3, no debug information, assertions off.
test-release: deps
	@cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release $(WERROR) >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)
	@cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	@cmake -S . -B $(SAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_SANITIZE=ON $(WERROR) >/dev/null
	@cmake --build $(SAN) -j $(JOBS)
	@cd $(SAN) && ctest --output-on-failure -j $(JOBS)

# The fuzz targets (clang, libFuzzer with the sanitizers), each for a bounded time.
fuzz-build: deps
	@cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DORV_FUZZ=ON -DORV_BUILD_TESTS=OFF -DORV_BUILD_BENCH=OFF \
	  -DORV_BUILD_TOOLS=OFF $(WERROR) >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target orv_fuzzers

test-fuzz: fuzz-build
	@cd $(FUZZ) && ctest --output-on-failure -L fuzz -j $(JOBS)

# The 32-bit Windows DLL, $(WIN32_BUILD)/orvcore.dll: mingw-w64 for i686 (cmake/mingw-w64-i686.cmake)
# and the third-party libraries built for it from Debian's sources into
# $(WIN32_BUILD)/thirdparty/prefix (scripts/build-win32-deps; once, then only after a change).
win32:
	@./scripts/install-deps
	@./scripts/install-win32-deps
	@JOBS=$(JOBS) ./scripts/build-win32-deps $(WIN32_BUILD)/thirdparty
	@cmake -S . -B $(WIN32_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-i686.cmake \
	  -DORV_WIN32_PREFIX=$(CURDIR)/$(WIN32_BUILD)/thirdparty/prefix -DORV_BUILD_BENCH=OFF \
	  -DORV_LINUX_BUILD=$(CURDIR)/$(BUILD) $(WERROR) >/dev/null
	@cmake --build $(WIN32_BUILD) -j $(JOBS)

# The Windows build's tests under Wine, and the conformance host's output compared with the
# Linux build's (which it builds first).
test-win32: build win32
	@cd $(WIN32_BUILD) && ctest --output-on-failure -j $(JOBS)

# A long run of the random host in the sanitizer build: STRESS_CALLS calls from STRESS_SEED
# (a new seed each run by default). A failure prints the seed and a call list to replay.
STRESS_CALLS ?= 3000000
STRESS_SEED  ?= $(shell date +%s)
stress-long: deps
	@cmake -S . -B $(SAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_SANITIZE=ON >/dev/null
	@cmake --build $(SAN) -j $(JOBS) --target orvcore_stress
	@ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  $(SAN)/tests/stress/orvcore_stress --library $(SAN)/liborvcore.so --header include/orvcore.h \
	  --files tests/fuzz/corpus --files tests/data/regressions --seed $(STRESS_SEED) --calls $(STRESS_CALLS)

# A long campaign over every fuzz target, its corpus minimised into tests/fuzz/corpus/.
FUZZ_SECONDS  ?= 3600
FUZZ_PARALLEL ?= 4
fuzz-campaign: fuzz-build
	@./scripts/fuzz-campaign $(FUZZ) $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

# Every build must pass: the plain one, the Windows syntax check, the Release build, the one
# with AddressSanitizer and UBSan, the fuzzers, the Windows DLL under Wine.
test: test-normal test-mingw-syntax test-release test-sanitize test-fuzz test-win32

bench:
	@./scripts/install-bench-deps
	@$(MAKE) --no-print-directory build
	@python3 bench/ratios.py $(BUILD)/bench
	@python3 bench/compare_imagemagick.py $(BUILD)/bench
	@if [ -x $(BUILD)/bench/orvcore_paint_compare_bench ]; then \
	  ORV_BENCH_PROGRAM=orvcore_paint_compare_bench python3 bench/ratios.py $(BUILD)/bench; fi

clean:
	rm -rf $(BUILD) $(SAN) $(FUZZ) $(RELEASE) $(WIN32_BUILD)
