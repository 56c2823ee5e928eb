# Front door: `make` builds, `make test` builds both configurations and runs every test,
# `make demo` runs both programs on the bundled examples.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
WERROR ?= OFF
RELEASE_DIR := build/release
ASAN_DIR := build/asan

.PHONY: all build test demo deps clean

all: build

deps:
	@bash scripts/install-deps.sh

$(RELEASE_DIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOV_WERROR=$(WERROR)

$(ASAN_DIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQOV_SANITIZE=ON -DQOV_BENCH=OFF -DQOV_WERROR=$(WERROR)

build: $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)

test: $(RELEASE_DIR)/build.ninja $(ASAN_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ctest --test-dir $(RELEASE_DIR) -j $(JOBS) --output-on-failure
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(ASAN_DIR) -j $(JOBS) --output-on-failure

demo: build
	@bash scripts/demo.sh $(RELEASE_DIR)

clean:
	rm -rf build
