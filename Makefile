# The two commands of the README: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR ?= $(or $(LANCAFE_WERROR),OFF)
TYPE ?= RelWithDebInfo

DEBUG_BUILD ?= build-debug
FUZZ_BUILD ?= build-fuzz
FUZZERS := fuzz_scene_loader fuzz_input_script fuzz_replay fuzz_save
# Seconds each fuzzer runs in `make fuzz-run` (CI: 20).
FUZZ_SECONDS ?= 20
WEB_BUILD ?= build-web
# emscripten's JavaScript optimiser needs acorn, which Debian keeps here.
WEB_ENV = NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))

.PHONY: deps configure build play test bench debug debug-test fuzz fuzz-run clean web web-test

deps:
	@./tools/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) -DLANCAFE_WERROR=$(WERROR) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/lancafe

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# Asserts on, AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
debug: deps
	@cmake -S . -B $(DEBUG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANCAFE_SANITIZE=ON -DLANCAFE_BENCH=OFF \
		-DLANCAFE_WERROR=$(WERROR) > /dev/null
	@cmake --build $(DEBUG_BUILD) -j $(JOBS)

debug-test: debug
	cd $(DEBUG_BUILD) && ctest --output-on-failure -j $(JOBS)

# The libFuzzer programs, built with clang into build-fuzz/ (see fuzz/README.md).
# Warnings stop the gcc builds; clang's own extra ones do not stop this one.
fuzz:
	@./tools/deps.sh fuzz
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANCAFE_FUZZ=ON \
		-DLANCAFE_TESTS=OFF -DLANCAFE_BENCH=OFF -DLANCAFE_WERROR=OFF > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZERS)

# Each fuzzer for FUZZ_SECONDS from its seeds; a finding fails the target.
fuzz-run: fuzz
	@./fuzz/run-all $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The browser build: $(WEB_BUILD)/site is the page for any static web server.
web:
	@JOBS=$(JOBS) ./tools/deps-web.sh $(WEB_BUILD)
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD)/game -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DLANCAFE_TESTS=OFF -DLANCAFE_BENCH=OFF -DLANCAFE_WERROR=$(WERROR) \
		-DLANCAFE_WEB_DEPS=$(abspath $(WEB_BUILD))/deps/prefix -DLANCAFE_WEB_SITE=$(abspath $(WEB_BUILD))/site > /dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD)/game -j $(JOBS)

# The page in headless Chromium, against a desktop recording.
web-test: web build
	@$(WEB_ENV) node web/test/web-test.mjs --web $(WEB_BUILD) --desktop $(BUILD)/lancafe

clean:
	rm -rf $(BUILD) $(DEBUG_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
