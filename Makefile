# Entry points: `make run` builds the program and starts it, `make test` runs the
# whole suite. Each target first installs the Debian packages it needs and no more
# (scripts/install-deps with its set): `run` what building and playing need, `test`
# adds the suite's X tools, and `package`, `fuzz` and `bench` add their own.
# `make test-stress` runs the end-to-end test and the sanitizer suite under a CPU
# load the script makes (tests/stress.sh). `make deps` installs every set.
# `make bench` measures the game against its floors and a bare Qt window
# (docs/performance.md).

BUILD      ?= build
BUILD_SAN  ?= build-sanitize
BUILD_PKG  ?= build-package
BUILD_FUZZ ?= build-fuzz
BUILD_BENCH ?= build-bench
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps deps-run deps-test deps-wayland deps-a11y deps-orca deps-package deps-fuzz \
	deps-bench deps-debian13 build program run test test-wayland test-a11y test-orca test-sanitize \
	test-stress test-debian13 test-package fuzz package bench screenshot clean

all: build

deps:
	sh scripts/install-deps all

deps-run deps-test deps-wayland deps-a11y deps-orca deps-package deps-fuzz deps-bench deps-debian13:
	sh scripts/install-deps $(@:deps-%=%)

$(BUILD)/CMakeCache.txt: | deps-run
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)

# The game alone: what `make run` needs.
program: deps-run $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target project1

# The game and the test programs.
build: deps-test $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: program
	cd data && ../$(BUILD)/src/project1

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The window on a headless Weston through Qt's Wayland platform: each pause of
# the turn flow, seen in the compositor's screenshots, shows what the game drew.
test-wayland: build deps-wayland
	cmake --build $(BUILD) -j $(JOBS) --target pause_shots
	sh tests/wayland/check.sh $(BUILD)

# What a screen reader gets: the board read through the accessibility bus, and
# a game played by keys against the computer while Orca speaks, in Slovak and
# in the C locale. What Orca said is left in $(BUILD)/orca-transcript.txt
# (orca-transcript-C.txt in C).
test-a11y: program deps-a11y
	sh tests/a11y/check.sh $(BUILD)

test-orca: program deps-orca
	sh tests/a11y/orca-check.sh $(BUILD)
	ORCA_CHECK_LOCALE=C sh tests/a11y/orca-check.sh $(BUILD)

# Retakes packaging/screenshot.png from the real program (a game in progress).
screenshot: program deps-test
	sh scripts/screenshot.sh $(BUILD)/src/project1 packaging/screenshot.png

$(BUILD_SAN)/CMakeCache.txt: | deps-test
	cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DPROJECT1_SANITIZE=ON

test-sanitize: deps-test $(BUILD_SAN)/CMakeCache.txt
	cmake --build $(BUILD_SAN) -j $(JOBS)
	cd $(BUILD_SAN) && ctest --output-on-failure -j $(JOBS)

# The end-to-end test and the sanitizer suite STRESS_RUNS times each under a
# load of STRESS_LOAD busy processes; prints the passes per suite.
STRESS_RUNS ?= 10
STRESS_LOAD ?= 18
test-stress: build deps-test $(BUILD_SAN)/CMakeCache.txt
	cmake --build $(BUILD_SAN) -j $(JOBS)
	RUNS=$(STRESS_RUNS) LOAD=$(STRESS_LOAD) BUILD=$(BUILD) BUILD_SAN=$(BUILD_SAN) JOBS=$(JOBS) \
	    sh tests/stress.sh

# The Debian package built, checked by Debian's validators, installed, started
# the way the menu does it and removed (tests/package/check-package.sh).
test-package:
	sh tests/package/check-package.sh

# The suite, the Orca check and the Wayland check on Debian 13 (Qt 6.8, Orca
# 48), from a machine of any release: in a minimal Debian 13 root made with
# debootstrap from this machine's Debian mirror and kept in ~/.cache/project1,
# on a fresh clone of the commit checked out here (tests/debian13/check.sh).
# Needs root.
test-debian13: deps-debian13
	sh tests/debian13/check.sh test test-orca test-wayland

# The Debian package: a Release build for /usr with Debian's hardening flags.
# Configured afresh each time so the flags and the prefix never go stale.
BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package: deps-package
	cmake -S . -B $(BUILD_PKG) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	    -DPROJECT1_TESTS=OFF -DPROJECT1_SANITIZE=OFF \
	    -DCMAKE_CXX_FLAGS="$$($(BUILDFLAGS) CPPFLAGS) $$($(BUILDFLAGS) CXXFLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$($(BUILDFLAGS) LDFLAGS)"
	cmake --build $(BUILD_PKG) -j $(JOBS)
	cd $(BUILD_PKG) && cpack -G DEB

$(BUILD_FUZZ)/CMakeCache.txt: | deps-fuzz
	cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	    -DPROJECT1_FUZZ=ON -DPROJECT1_TESTS=OFF

# Fuzzes the saved-game reader and the conversions for FUZZ_SECONDS with inputs
# up to just above the 64 KiB cap on saved games; fails on a crash, a leak, a
# sanitizer report, a broken promise or an input that takes over 10 s. Findings
# go to $(BUILD_FUZZ)/artifacts, new inputs to $(BUILD_FUZZ)/corpus. Paths are
# absolute: the target works in a temporary folder of its own.
fuzz: deps-fuzz $(BUILD_FUZZ)/CMakeCache.txt
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_savefile fuzz_picture
	mkdir -p $(BUILD_FUZZ)/corpus $(BUILD_FUZZ)/corpus-picture $(BUILD_FUZZ)/artifacts
	$(call fuzz_run,fuzz_savefile,65600,corpus)
	$(call fuzz_run,fuzz_picture,8192,corpus-picture)

# One bounded run: target, longest input, corpus folder (grown in the build
# folder, seeded from fuzz/).
fuzz_run = QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	$(BUILD_FUZZ)/fuzz/$(1) -max_total_time=$(FUZZ_SECONDS) -max_len=$(2) -timeout=10 \
	-rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=$(abspath $(BUILD_FUZZ))/artifacts/ \
	$(abspath $(BUILD_FUZZ))/$(3) $(abspath fuzz/$(3))

# Release at -O2, as the game ships; the benchmarks print a table of ratios
# (min and median of repetitions interleaved at random), the script the
# start-up, memory, X damage and idle figures (and fails on a wake-up of the
# game's own code while idle), then where the instructions to the first frame go.
BENCH_REPETITIONS ?= 15
$(BUILD_BENCH)/CMakeCache.txt: | deps-bench
	cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DPROJECT1_BENCH=ON -DPROJECT1_TESTS=OFF

bench: deps-bench $(BUILD_BENCH)/CMakeCache.txt
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	$(BUILD_BENCH)/bench/bench_board --benchmark_repetitions=$(BENCH_REPETITIONS) \
		--benchmark_enable_random_interleaving=true --benchmark_min_time=0.1 \
		--benchmark_color=false
	bench/startup.sh $(BUILD_BENCH)
	bench/startup_costs.sh $(BUILD_BENCH)

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_PKG) $(BUILD_FUZZ) $(BUILD_BENCH)
