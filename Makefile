# make run   : install what is missing, build, start the event manager on the build tree's program folder
# make test  : the same set-up, then every test, headless
# make bench : the benchmarks (not part of make test)
# make package : the Debian package (with lintian)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc)

.PHONY: deps configure build run notifier test bench package clean format

deps:
	@bash scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD)/build.ninja ]; then \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo; fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/bin/zelto

notifier: build
	./$(BUILD)/bin/pirko

test: build
	@if [ ! -f $(ASAN_BUILD)/build.ninja ]; then \
	  cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELTO_SANITIZE=ON -DZELTO_MODEL_ONLY=ON; fi
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	@if command -v clang++ >/dev/null; then \
	  if [ ! -f $(FUZZ_BUILD)/build.ninja ]; then \
	    CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DZELTO_MODEL_ONLY=ON -DZELTO_FUZZ=ON; fi; \
	  cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS); fi
	bash scripts/run-tests $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

bench: configure
	cmake -S . -B $(BUILD) -DZELTO_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)
	bash scripts/run-bench $(BUILD)

package: deps
	bash scripts/make-deb

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
