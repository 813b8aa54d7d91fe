# make run   - build optimised and start the game (ARGS="--headless --frames 60" to pass options)
# make test  - build with sanitizers and run every test
# make bench - build optimised and run the benchmarks
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test bench deps build-release build-test clean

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

bench: build-release
	./build/release/zelvoran_bench $(ARGS)

clean:
	rm -rf build
