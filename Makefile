# Every target that builds first installs what is missing (scripts/install-deps.sh).
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

clean:
	@rm -rf $(BUILD)

# The main job on Korvane's own sample material: draws the samples once, then runs the tools.
SAMPLES = $(BUILD)/samples
DEMO = $(BUILD)/demo
CLI = $(BUILD)/cli/korvane-cli

.PHONY: demo
demo: build
	@[ -f $(SAMPLES)/.complete ] || { $(BUILD)/tools/samples/korvane-samples $(SAMPLES) && touch $(SAMPLES)/.complete; }
	@mkdir -p $(DEMO)
	@: demo steps follow
