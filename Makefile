# The project's commands. Each installs the Debian packages that it lacks, and builds below build/.

TOOLS := g++ cmake ninja-build libgtest-dev libgmock-dev pkgconf binutils
CLANG := clang libclang-rt-14-dev
LIBRARY := runtime pattern siblings model generic replication
SOURCES = $(shell find $(LIBRARY) examples tests $(wildcard bench fuzz) -name '*.h' -o -name '*.cpp')
CTEST := ctest --output-on-failure --no-tests=error --parallel $(shell nproc)

# $(call build,<preset>,<packages>[,<target>])
define build
	@scripts/need-packages $(2)
	@cmake --preset $(1) --log-level=WARNING >/dev/null
	@cmake --build build/$(1) $(if $(3),--target $(3))
endef

.PHONY: test demo sanitize threads fuzz bench tidy format format-check clean

test:
	$(call build,release,$(TOOLS))
	$(CTEST) --test-dir build/release

demo:
	$(call build,release,$(TOOLS),chassis)
	build/release/examples/chassis

sanitize:
	$(call build,sanitize,$(TOOLS) $(CLANG))
	$(CTEST) --test-dir build/sanitize

threads:
	$(call build,threads,$(TOOLS) $(CLANG),threads_test)
	@if scripts/thread-sanitizer-runs; then build/threads/tests/threads_test; \
	else echo "Skipped: ThreadSanitizer cannot start on this kernel."; fi

# BENCH_FLAGS are those of Google Benchmark. Each case shows its best repetition.
BENCH_FLAGS ?= --benchmark_min_time=0.1 --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
bench:
	$(call build,bench,$(TOOLS) libbenchmark-dev)
	build/bench/bench/pmbus_bench $(BENCH_FLAGS)

tidy:
	@scripts/need-packages $(TOOLS) $(CLANG) clang-tidy
	@cmake --preset sanitize --log-level=WARNING >/dev/null
	find $(LIBRARY) examples -name '*.cpp' | xargs -P $(shell nproc) -n 1 clang-tidy --quiet -p build/sanitize

FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= $(shell nproc)
fuzz:
	$(call build,fuzz,$(TOOLS) $(CLANG))
	fuzz/run $(FUZZ_SECONDS) $(FUZZ_JOBS)

format:
	@scripts/need-packages clang-format
	@clang-format -i $(SOURCES)

format-check:
	@scripts/need-packages clang-format
	@clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf build
