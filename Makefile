# Entry points: `make run` starts the game, `make test` runs the whole suite.
# Both install the Debian packages they need first. `make bench` measures the
# game against its floors and a bare Qt window (docs/performance.md).

BUILD      ?= build
BUILD_SAN  ?= build-sanitize
BUILD_BENCH ?= build-bench
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build run test test-sanitize bench clean

all: build

deps:
	sh scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd data && ../$(BUILD)/src/project1

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(BUILD_SAN)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DPROJECT1_SANITIZE=ON

test-sanitize: deps $(BUILD_SAN)/CMakeCache.txt
	cmake --build $(BUILD_SAN) -j $(JOBS)
	cd $(BUILD_SAN) && ctest --output-on-failure -j $(JOBS)

# Release at -O2, as the game ships; the benchmarks print a table of ratios,
# the script start-up, memory and idle figures (and fails on idle wake-ups).
$(BUILD_BENCH)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DPROJECT1_BENCH=ON -DPROJECT1_TESTS=OFF

bench: deps $(BUILD_BENCH)/CMakeCache.txt
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	$(BUILD_BENCH)/bench/bench_board --benchmark_repetitions=5 \
		--benchmark_display_aggregates_only=true --benchmark_color=false
	bench/startup.sh $(BUILD_BENCH)

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_BENCH)
