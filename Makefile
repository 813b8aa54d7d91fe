# make run   - build optimised and start the game (ARGS="--headless --frames 60" to pass options)
# make test  - build with sanitizers and run every test
# make test-release - build the tests optimised without sanitizers and run the binary as one process,
#              in order and shuffled (SHUFFLE_SEEDS="1 2 3" picks the seeds; 0 draws one)
# make bench - build optimised and run the benchmarks
# make balance - build optimised and play seeded fights of every map and tier (ARGS="--tiers 1 --seeds 3")
# make fuzz  - build the fuzz targets with clang + libFuzzer and run each for FUZZ_SECONDS
#              (FUZZ_TARGETS="json config_file" picks some, FUZZ_JOBS runs that many at once)
JOBS ?= $(shell nproc)
ARGS ?=
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
FUZZ_TARGETS ?=
SHUFFLE_SEEDS ?= 0

.PHONY: run test test-release bench balance fuzz deps build-release build-test build-reltest build-fuzz clean

deps:
	@bash tools/install-deps

build-release: deps
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVORAN_TESTS=OFF >/dev/null
	@cmake --build build/release -j $(JOBS)

run: build-release
	./build/release/zelvoran $(ARGS)

build-test: deps
	@cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DZELVORAN_SANITIZE=ON -DZELVORAN_BENCH=OFF >/dev/null
	@cmake --build build/test -j $(JOBS)

test: build-test
	@cd build/test && ctest --output-on-failure -j $(JOBS) --timeout 300

build-reltest: deps
	@cmake -S . -B build/reltest -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVORAN_BENCH=OFF >/dev/null
	@cmake --build build/reltest -j $(JOBS) --target zelvoran_tests

test-release: build-reltest
	@bash tools/run-tests-one-process build/reltest/zelvoran_tests $(SHUFFLE_SEEDS)

build-fuzz:
	@bash tools/install-deps --fuzz
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
		-DZELVORAN_FUZZ=ON -DZELVORAN_TESTS=OFF -DZELVORAN_BENCH=OFF >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target $(if $(FUZZ_TARGETS),$(addprefix fuzz_,$(FUZZ_TARGETS)),all)

fuzz: build-fuzz
	@bash tools/fuzz build/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

bench: build-release
	./build/release/zelvoran_bench $(ARGS)

balance: build-release
	./build/release/zelvoran_balance $(ARGS)

clean:
	rm -rf build
