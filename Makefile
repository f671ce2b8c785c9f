# Every target that builds first installs what is missing (scripts/install-deps.sh).
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
MAKEFLAGS += --no-print-directory

.PHONY: all deps configure build test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

# Everything but the benchmarks: both programs, the tools and every test.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@# Dialog benchmarks need Qt, but never a screen.
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && QT_QPA_PLATFORM=offscreen "$$b" || exit 1; done

# Starts the launcher on the desktop.
.PHONY: run
run: configure
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then echo "make run: no display to show the launcher on (try: xvfb-run make run)" >&2; exit 1; fi
	@cmake --build $(BUILD) -j $(JOBS) --target korvane
	@$(BUILD)/ui/korvane

clean:
	@rm -rf $(BUILD)

# A Debian package of both programs, built in its own folder and checked with lintian. Its
# tools are installed here only: building and testing never need them.
PACKAGE_BUILD ?= build-package
PACKAGE_TOOLS = lintian help2man dpkg-dev

.PHONY: package
package: deps
	@bash scripts/install-deps.sh $(PACKAGE_TOOLS)
	@cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_PACKAGE=ON \
		-DKORVANE_BUILD_TESTS=OFF -DKORVANE_BUILD_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	@rm -f $(PACKAGE_BUILD)/korvane_*.deb
	@cd $(PACKAGE_BUILD) && cpack -G DEB >/dev/null
	@lintian --fail-on error $(PACKAGE_BUILD)/korvane_*.deb
	@echo "Package: $$(ls $(abspath $(PACKAGE_BUILD))/korvane_*.deb) (install it with: sudo apt install ./$(PACKAGE_BUILD)/$$(cd $(PACKAGE_BUILD) && ls korvane_*.deb))"

# The main job on Korvane's own sample material: draws the samples once, then runs the tools.
SAMPLES = $(BUILD)/samples
DEMO = $(BUILD)/demo
CLI = $(BUILD)/cli/korvane-cli

.PHONY: demo
# Builds only the two programs it runs, so the first storyboards appear before any test is compiled.
demo: configure
	@cmake --build $(BUILD) -j $(JOBS) --target korvane-cli korvane-samples
	@# Drawn again whenever the sample generator has changed since the last drawing.
	@[ $(SAMPLES)/.complete -nt $(BUILD)/tools/samples/korvane-samples ] || \
		{ rm -rf $(SAMPLES) && $(BUILD)/tools/samples/korvane-samples $(SAMPLES) && touch $(SAMPLES)/.complete; }
	@mkdir -p $(DEMO)
	@$(CLI) single $(SAMPLES)/single/Spearman/SW/Spearman0000.bmp \
		--foreground $(SAMPLES)/single/SpearmanShield/SW/Shield0000.bmp -o $(DEMO)/Spearman.bmp
	@echo "Single-unit storyboard (spearman with shield): $(abspath $(DEMO))/Spearman.bmp"
	@$(CLI) multi --formation "2 lines of 3" \
		--figure 1:$(SAMPLES)/figures/Spearman.pcx --figure 2:$(SAMPLES)/figures/BannerBearer.pcx \
		--figure 3:$(SAMPLES)/figures/Spearman.pcx --figure 4:$(SAMPLES)/figures/Archer.pcx,delay=2 \
		--figure 5:$(SAMPLES)/figures/Archer.pcx --figure 6:$(SAMPLES)/figures/Archer.pcx,delay=4 \
		-o $(DEMO)/Formation.bmp
	@echo "Multi-figure storyboard (2 lines of 3): $(abspath $(DEMO))/Formation.bmp"
	@rm -rf $(DEMO)/legion $(DEMO)/cossacks $(DEMO)/conquest
	@cp -R $(SAMPLES)/legion $(SAMPLES)/cossacks $(SAMPLES)/conquest $(DEMO)/
	@echo "Legion Gold sheets converted beside themselves:"
	@$(CLI) legion $(DEMO)/legion
	@echo "Cossacks frames cut at their marker into a frame folder:"
	@$(CLI) cossacks $(DEMO)/cossacks/Pikeman/SW/Pikeman0000.bmp
	@echo "American Conquest frame set with masks (infantry):"
	@$(CLI) conquest $(DEMO)/conquest/Musketeer --kind infantry
	@echo "One row of the spearman as an animated GIF:"
	@$(CLI) animate $(DEMO)/Spearman.bmp --orientation SW --scale 2 -o $(DEMO)/Spearman-SW.gif
	@echo "The spearman as a unit folder the game loads (Spearman.INI and one FLC per action):"
	@rm -rf $(DEMO)/Units/Spearman
	@$(CLI) unit Spearman $(DEMO)/Units --action DEFAULT=$(DEMO)/Spearman.bmp --action RUN=$(DEMO)/Spearman.bmp
	@echo "What the game reads from the header of its DEFAULT animation (the direction mask at byte 0x70):"
	@$(CLI) info $(DEMO)/Units/Spearman/SpearmanDefault.flc | grep '^unit '
	@: demo steps follow

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZE_BUILD ?= build-sanitize
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:allocator_may_return_null=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp

.PHONY: sanitize
sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# libFuzzer harnesses, built with clang in their own folder. `make fuzz FUZZ_TIME=1200` runs
# each harness for that many seconds; `make fuzz-replay` runs every saved input once.
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME ?= 300
FUZZ_HARNESSES = BmpDecoderFuzzer PcxDecoderFuzzer LoadPathFuzzer GifDecoderFuzzer TgaDecoderFuzzer \
	IcoDecoderFuzzer WbmpDecoderFuzzer PngDecoderFuzzer FlcDecoderFuzzer
# 16 MiB: the image core's block cap in fuzzing builds, so no allocation beyond it goes unnoticed.
FUZZ_FLAGS = -rss_limit_mb=2560 -timeout=10 -malloc_limit_mb=16

.PHONY: fuzz-build fuzz-seeds fuzz fuzz-replay
fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON \
		-DKORVANE_BUILD_UI=OFF -DKORVANE_BUILD_TESTS=OFF -DKORVANE_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz-harnesses

# Starting inputs, generated afresh (valid files of every layout plus the test fixtures).
FUZZ_SEEDS = $(FUZZ_BUILD)/seeds
fuzz-seeds: fuzz-build
	@rm -rf $(FUZZ_SEEDS)
	@$(FUZZ_BUILD)/fuzz/korvane-fuzz-seeds $(FUZZ_SEEDS) tests/fixtures

fuzz: fuzz-seeds
	@for h in $(FUZZ_HARNESSES); do \
		mkdir -p fuzz/corpus/$$h; \
		echo "== $$h for $(FUZZ_TIME) s"; \
		$(FUZZ_BUILD)/fuzz/$$h fuzz/corpus/$$h $(FUZZ_SEEDS)/$$h $(FUZZ_FLAGS) \
			-max_total_time=$(FUZZ_TIME) -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ || exit 1; \
	done

fuzz-replay: fuzz-seeds
	@for h in $(FUZZ_HARNESSES); do \
		files=$$(find fuzz/corpus/$$h $(FUZZ_SEEDS)/$$h -type f 2>/dev/null); \
		[ -z "$$files" ] && continue; \
		echo "== replaying $$(echo "$$files" | wc -l) inputs through $$h"; \
		$(FUZZ_BUILD)/fuzz/$$h $(FUZZ_FLAGS) -runs=1 $$files >$(FUZZ_BUILD)/$$h.replay.log 2>&1 \
			|| { tail -40 $(FUZZ_BUILD)/$$h.replay.log; exit 1; }; \
	done

# Windows, cross-compiled with mingw-w64: libpng and Qt from Debian's source packages (built
# once, under $(WINDOWS_BUILD)), then both programs; the tests run under Wine. `windows-cli`
# and `windows-cli-test` leave Qt and the desktop program out (what CI builds).
WINDOWS_BUILD ?= build-windows
WINDOWS_KORVANE = $(WINDOWS_BUILD)/korvane
WINDOWS_PREFIXES = $(abspath $(WINDOWS_BUILD))/deps;$(abspath $(WINDOWS_BUILD))/qt
WINDOWS_CMAKE = cmake -S . -B $(WINDOWS_KORVANE) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake -DKORVANE_WINDOWS_PREFIXES="$(WINDOWS_PREFIXES)" \
	-DKORVANE_BUILD_BENCH=OFF $(CMAKE_FLAGS)

.PHONY: windows-cli windows windows-cli-test windows-test windows-installer
# The libraries are built once (the Qt build is long and keeps to JOBS like everything else);
# the tests run under Wine in a prefix of the build folder, windows offscreen (cmake/wine-run.sh.in).
windows-cli:
	@JOBS=$(JOBS) bash scripts/windows/build-libraries.sh $(WINDOWS_BUILD)
	@$(WINDOWS_CMAKE) -DKORVANE_BUILD_UI=OFF >/dev/null
	@cmake --build $(WINDOWS_KORVANE) -j $(JOBS)

windows:
	@JOBS=$(JOBS) bash scripts/windows/build-libraries.sh $(WINDOWS_BUILD) qt
	@$(WINDOWS_CMAKE) -DKORVANE_BUILD_UI=ON >/dev/null
	@cmake --build $(WINDOWS_KORVANE) -j $(JOBS)
	@echo "Windows programs: $(abspath $(WINDOWS_KORVANE))/cli/korvane-cli.exe, $(abspath $(WINDOWS_KORVANE))/ui/korvane.exe"

windows-cli-test: windows-cli
	@cd $(WINDOWS_KORVANE) && ctest --output-on-failure -j $(JOBS)

windows-test: windows
	@cd $(WINDOWS_KORVANE) && ctest --output-on-failure -j $(JOBS)

windows-installer: windows
	@cmake --build $(WINDOWS_KORVANE) --target windows-installer
	@echo "Installer: $$(ls $(abspath $(WINDOWS_KORVANE))/Korvane-*-setup.exe)"
