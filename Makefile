# Thin front end over CMake. `make demo` and `make test` are all a newcomer needs.
JOBS  ?= $(shell nproc)
BUILD ?= build
SAN   ?= build-sanitize

.PHONY: deps configure build demo test test-normal test-sanitize bench clean

deps:
	@./scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

demo: build
	@$(BUILD)/tools/orvcore_demo

test-normal: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	@cmake -S . -B $(SAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_SANITIZE=ON >/dev/null
	@cmake --build $(SAN) -j $(JOBS)
	@cd $(SAN) && ctest --output-on-failure -j $(JOBS)

# Both builds must pass: the plain one, then the one with AddressSanitizer and UBSan.
test: test-normal test-sanitize

bench:
	@./scripts/install-bench-deps
	@$(MAKE) --no-print-directory build
	@python3 bench/ratios.py $(BUILD)/bench
	@python3 bench/compare_imagemagick.py $(BUILD)/bench

clean:
	rm -rf $(BUILD) $(SAN)
