# Front door: `make` builds, `make test` builds both configurations and runs every test,
# `make demo` runs both programs on the bundled examples.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
WERROR ?= OFF
RELEASE_DIR := build/release
ASAN_DIR := build/asan
DEMO_ENV := $(RELEASE_DIR)/demo-env
FIXTURES_BIN := $(RELEASE_DIR)/tests/fixtures_gen

.PHONY: all build test demo demo-env deps clean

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

# The environment files of the demo article, written by the tests' fixture generator: the
# constructors and notations of its environment "tiny" under the article's name, and the
# dictionary, argument counts and formats of the article's vocabulary description.
demo-env: build
	@rm -rf $(DEMO_ENV) && mkdir -p $(DEMO_ENV)
	@$(FIXTURES_BIN)/qov_fixture tiny $(DEMO_ENV)
	@cd $(DEMO_ENV) && for f in tiny.*; do mv "$$f" "demo_membership.$${f#tiny.}"; done
	@$(FIXTURES_BIN)/qov_write_fixtures examples/verifier/demo_membership.voc \
		$(DEMO_ENV)/demo_membership

demo: demo-env
	@bash scripts/demo.sh $(RELEASE_DIR) $(DEMO_ENV)

clean:
	rm -rf build
