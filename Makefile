# The two commands: `make run` and `make test`. Both install what is missing, then build.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build run test bench clean format deb install-deb gallery

all: build

deps:
	@sh scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/kosmiq game

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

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

# mapcheck's sweep held against the literal sweep on 12,000 generated maps (make test takes a few thousand).
.PHONY: mapcheck-differential
mapcheck-differential: build
	./$(BUILD)/bench/mapcheck_differential
