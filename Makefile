# The two commands of the README: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR ?= $(or $(LANCAFE_WERROR),OFF)
TYPE ?= RelWithDebInfo

DEBUG_BUILD ?= build-debug

.PHONY: deps configure build play test bench debug debug-test clean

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

clean:
	rm -rf $(BUILD) $(DEBUG_BUILD)
