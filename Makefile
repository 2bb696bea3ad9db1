# The two everyday commands: `make run` and `make test` (plus `make bench`); `make check`
# runs the tree checks CI runs besides the builds and tests.
# The optimised tree is what `make run` starts and what players get: optimised, with line tables
# so that a crash report names file and line (see RelWithDebInfo in CMakeLists.txt). Its tests
# run as the sanitizer tree's do.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
DEBUG_DIR := build/debug
VALGRIND_DIR := build/valgrind
FUZZ_DIR := build/fuzz
# Seconds of `make fuzz` per target; FUZZ_TARGETS picks some by name (default: all).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
# Minutes of `make soak` in each tree, and the longest a frame of the game screen may take in it
# (milliseconds of the frame's own time); 0 reports the slowest frames without failing on them, as
# CI does, whose machines' speed is not ours.
SOAK_MINUTES ?= 60
SOAK_FRAME_LIMIT_MS ?= 100
# The sanitizer tree is unoptimised and checks every access: its frames only list.
SOAK_DEBUG_FRAME_LIMIT_MS ?= 0

.PHONY: run test test-release test-debug test-shuffled test-fuzz bench valgrind deps release-config release \
	debug fuzzers fuzz soak soak-release soak-debug check format format-check include-check content-check tracked-check clean

deps:
	@scripts/install-deps

release-config: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLIENT_TESTS=ON -DCLIENT_BENCH=ON >/dev/null

release: release-config
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

debug: deps
	@cmake -S . -B $(DEBUG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCLIENT_SANITIZE=ON >/dev/null
	@cmake --build $(DEBUG_DIR) -j $(JOBS)

# Only what a player runs: the client and the local test world's peer, not the tests.
run: release-config
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target client peer
	@scripts/run-client $(RELEASE_DIR)

# Every test in both trees, then the fuzz targets' replays; a failing tree does not keep the
# others from running.
test: release debug fuzzers
	@status=0; for tree in $(RELEASE_DIR) $(DEBUG_DIR) $(FUZZ_DIR); do \
		ctest --test-dir $$tree --output-on-failure -j $(JOBS) || status=1; \
	done; exit $$status

# One tree's tests each, for CI's timed steps.

test-release: release
	@ctest --test-dir $(RELEASE_DIR) --output-on-failure -j $(JOBS)

test-debug: debug
	@ctest --test-dir $(DEBUG_DIR) --output-on-failure -j $(JOBS)

# Each test program of the optimised tree whole, as one process, in three shuffled orders: a test
# that leans on state another left, or leaves state behind, fails here though CTest's one process
# per test hides it. SHUFFLE_SEEDS names the orders.
SHUFFLE_SEEDS ?= 31 88885 7
test-shuffled: release
	@scripts/run-shuffled-tests $(RELEASE_DIR) $(JOBS) $(SHUFFLE_SEEDS)

test-fuzz: fuzzers
	@ctest --test-dir $(FUZZ_DIR) --output-on-failure -j $(JOBS)

# The fuzz targets build with clang in a tree of their own; the client itself stays with g++.
# A unity build halves the time that building them adds to every test run.
fuzzers: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCLIENT_TESTS=OFF -DCLIENT_FUZZ=ON \
		-DCMAKE_UNITY_BUILD=ON >/dev/null
	@cmake --build $(FUZZ_DIR) --target fuzzers -j $(JOBS)

fuzz: fuzzers
	@scripts/run-fuzzers $(FUZZ_DIR) fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The play-through's road in a loop against the peer's full world for SOAK_MINUTES, in the
# optimised tree and then the sanitizer tree; not part of `make test`. CI runs three minutes of
# soak-release with SOAK_FRAME_LIMIT_MS=0. A failing tree does not keep the other from running.
soak:
	@status=0; $(MAKE) --no-print-directory soak-release || status=1; \
		$(MAKE) --no-print-directory soak-debug || status=1; exit $$status

soak-release: release-config
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target soak_play_gl
	@SOAK_FRAME_LIMIT_MS=$(SOAK_FRAME_LIMIT_MS) scripts/run-soak $(RELEASE_DIR) $(SOAK_MINUTES)

soak-debug: deps
	@cmake -S . -B $(DEBUG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCLIENT_SANITIZE=ON >/dev/null
	@cmake --build $(DEBUG_DIR) -j $(JOBS) --target soak_play_gl
	@SOAK_FRAME_LIMIT_MS=$(SOAK_DEBUG_FRAME_LIMIT_MS) scripts/run-soak $(DEBUG_DIR) $(SOAK_MINUTES)

# The programs that open GL contexts under memcheck, without sanitizers (the two cannot share a
# process). Any error fails; tests/support/valgrind.supp names the library internals it skips.
valgrind: deps
	@cmake -S . -B $(VALGRIND_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCLIENT_SANITIZE=OFF >/dev/null
	@cmake --build $(VALGRIND_DIR) -j $(JOBS)
	@status=0; for program in $(VALGRIND_DIR)/tests/test_*_gl; do \
		echo "memcheck: $$program"; \
		LP_NUM_THREADS=2 valgrind -q --keep-debuginfo=yes --error-exitcode=9 --leak-check=full --errors-for-leak-kinds=definite \
			--show-leak-kinds=definite --num-callers=40 --suppressions=tests/support/valgrind.supp \
			$$program --gtest_brief=1 || status=1; \
	done; exit $$status

bench: deps
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCLIENT_TESTS=OFF -DCLIENT_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@scripts/run-benchmarks build/bench

check: format-check include-check content-check tracked-check

format-check: deps
	@scripts/check-format

format: deps
	@scripts/check-format --fix

# Includes that could reach past their layer: a `..` or a path from the root (README "Layers"),
# after the check's own test holds it to every spelling.
include-check:
	@tests/scripts/check_includes_test.py
	@scripts/check-includes

content-check: deps
	@scripts/check-content

# No tracked file is one that .gitignore leaves to the player or the machine.
tracked-check:
	@scripts/check-tracked

clean:
	rm -rf build
