# The two set-up commands of the README: `make run` and `make test`.
JOBS     ?= $(shell nproc)
BUILD    ?= build
SANBUILD ?= build-san
GENERATOR = $(shell command -v ninja >/dev/null 2>&1 && echo -G Ninja)
LAUNCHER  = $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

.PHONY: run test deps configure build build-run build-san test-main test-san fuzz deb clean

# Builds only what the demo runs (CMake target velodat_programs); `make test` builds the rest.
run: build-run
	scripts/run-demo.sh $(BUILD)

test: test-main test-san

deps:
	scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) $(GENERATOR) $(LAUNCHER) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

build-run: configure
	cmake --build $(BUILD) -j $(JOBS) --target velodat_programs

# Second build with clang: AddressSanitizer, UndefinedBehaviorSanitizer and the libFuzzer targets.
build-san: deps
	CC=clang CXX=clang++ cmake -S . -B $(SANBUILD) $(GENERATOR) $(LAUNCHER) \
	  -DCMAKE_BUILD_TYPE=Debug -DVELODAT_SANITIZE=ON -DVELODAT_FUZZ=ON -DVELODAT_BENCH=OFF
	cmake --build $(SANBUILD) -j $(JOBS)

test-main: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-san: build-san
	cd $(SANBUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The longer fuzz campaign, not part of `make test`: every fuzz target for FUZZ_SECONDS (default
# 60) on FUZZ_JOBS processes (default all cores), its corpus kept in tests/fuzz/corpus/<target>.
fuzz: build-san
	scripts/fuzz.sh $(SANBUILD)

# The Debian package velodat_<version>_amd64.deb in out/, checked by lintian.
deb: deps
	scripts/install-deps.sh --package
	JOBS=$(JOBS) packaging/build-deb.sh build-deb out

clean:
	rm -rf $(BUILD) $(SANBUILD) build-deb
