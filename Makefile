# The two commands: `make run` and `make test`. Both install what is missing, then build.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build run test bench clean format deb install-deb gallery

all: build

deps:
	@sh scripts/install-deps

# Options for the build folder's configuration; make test adds -DKOSMIQ_WERROR=ON (a warning fails the
# tests' build, and so CI), which the folder then keeps: a build for use in a fresh folder only shows them.
CMAKE_OPTIONS ?=

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_OPTIONS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/kosmiq game

test: CMAKE_OPTIONS += -DKOSMIQ_WERROR=ON
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory sanitize

bench: build
	./$(BUILD)/bench/kosmiq_bench

clean:
	rm -rf $(BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# The Debian package, build/kosmiq_<version>_<arch>.deb, and its installation with apt.
deb: build
	cd $(BUILD) && cpack -G DEB

install-deb: deb
	$(if $(filter 0,$(shell id -u)),,sudo) apt-get install -y "$$(ls -t $(CURDIR)/$(BUILD)/kosmiq_*.deb | head -n 1)"

# The contact sheet of the 19 shapes: build/gallery.png, copied to docs/gallery.png.
gallery: build
	cmake --build $(BUILD) --target gallery

# The instructions of whole programs (callgrind), beside the floor: the README's table of start-up costs.
.PHONY: bench-instructions
bench-instructions: build
	sh bench/instructions.sh $(BUILD)

# mapcheck's sweep held against the literal sweep on 12,000 generated maps (make test takes a few thousand).
.PHONY: mapcheck-differential
mapcheck-differential: build
	./$(BUILD)/bench/mapcheck_differential

# The homeworld search against the master program's fairest circle on the 19 shapes: the README's table.
.PHONY: homeworlds-fairness
homeworlds-fairness: build
	./$(BUILD)/bench/homeworlds_fairness

.PHONY: sanitize tsan fuzz clean-checked

# The sanitizer pass (part of `make test`): the whole suite once more, built by clang with
# AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of its own. Any report fails the
# test that caused it; leaks of the system's graphics libraries are suppressed by tests/lsan.supp.
# SDL draws with its software renderer here: the GL drivers it would load and unload again leave leak
# reports that no longer name their library, so they could not be told apart from ours.
ASAN_BUILD ?= build-asan
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0

sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DKOSMIQ_SANITIZE=ON -DKOSMIQ_BENCH=OFF -DKOSMIQ_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# ThreadSanitizer over the tests of the threads: generate --until-stable --jobs in process and through the
# program (built the same way), maps made side by side, and the homeworld search on several threads.
# Clang, a build folder of its own; any report fails the run. Not part of `make test`.
TSAN_BUILD ?= build-tsan
TSAN_TESTS = StableSearch.*:GenerateJobs.*:MapsSideBySide.*:HomeworldsSearch.TheSameRequest*

tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DKOSMIQ_TSAN=ON -DKOSMIQ_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target test_batch
	TSAN_OPTIONS=halt_on_error=1:exitcode=66 ./$(TSAN_BUILD)/tests/test_batch --gtest_filter='$(TSAN_TESTS)'

# The fuzz targets of fuzz/ (libFuzzer, clang), each run for FUZZ_SECONDS on its seed corpus; one line
# per target with its runs and OK or FAILED. A crash or a failed check fails `make fuzz`.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = planet_file text_table keyscript mapcheck sweep editor image map_args

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DKOSMIQ_FUZZ=ON -DKOSMIQ_TESTS=OFF -DKOSMIQ_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	sh fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean: clean-checked
clean-checked:
	rm -rf $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
