# The two commands a newcomer types: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test build deps configure profile-build format format-check bench club-bench start-bench install package clean

deps:
	bash scripts/install-deps.sh

# The search is built with a profile of its own bench, as chess engines do: korvel-engine built with
# instrumentation in $(BUILD)/search-training, one bench run, then the search built with the profile. It
# is trained again when the search's sources change. PGO=0 builds without it.
PGO ?= 1
PROFILE_DIR = $(abspath $(BUILD))/search-profile
SEARCH_SOURCES = $(wildcard src/engine/* src/rules/* tools/engine/*)
ifeq ($(PGO),1)
PROFILE_FLAGS = -DKORVEL_SEARCH_PROFILE=use -DKORVEL_SEARCH_PROFILE_DIR=$(PROFILE_DIR)
PROFILE_STAMP = $(PROFILE_DIR)/trained
else
PROFILE_FLAGS = -DKORVEL_SEARCH_PROFILE=
endif

configure: deps $(PROFILE_STAMP)
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) $(PROFILE_FLAGS)

$(PROFILE_DIR)/trained: $(SEARCH_SOURCES) | deps
	rm -rf $(PROFILE_DIR)
	cmake -S . -B $(BUILD)/search-training -G Ninja -DKORVEL_CORE_ONLY=ON $(CMAKE_FLAGS) \
	  -DKORVEL_SEARCH_PROFILE=generate -DKORVEL_SEARCH_PROFILE_DIR=$(PROFILE_DIR)
	cmake --build $(BUILD)/search-training -j $(JOBS) --target korvel-engine
	$(BUILD)/search-training/bin/korvel-engine bench >/dev/null
	touch $@

# The profile-guided build of everything (what `make build` does unless PGO=0).
profile-build:
	$(MAKE) build PGO=1

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	bash scripts/run.sh $(BUILD)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# `make install PREFIX=...` installs the game, its tools and the club server (/usr/local by default; the
# game then keeps the player's files in ~/.local/share/Korvel).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# `make package`: the Debian packages korvel and korvel-club in $(PACKAGE_BUILD)/packages. They are built
# for any x86-64 machine (`make build` builds the search for this one), in a build folder of their own beside
# $(BUILD), so that ccache gives it the objects the two share.
PACKAGE_BUILD ?= $(BUILD)-package
PACKAGE_TARGETS = korvel korvel-engine korvel-peer korvel-club korvel_bundles korvel_icons korvel_installed_files \
  korvel_man_pages
package: deps $(PROFILE_STAMP)
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja $(CMAKE_FLAGS) $(PROFILE_FLAGS) -DKORVEL_ARCH=portable
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target $(PACKAGE_TARGETS)
	cd $(PACKAGE_BUILD) && cpack

bench: build
	$(BUILD)/bin/korvel-engine bench

club-bench: build
	$(BUILD)/bin/korvel-club-bench

# Launch to the first window beside Debian's checkers game (when it is installed), and the idle screens'
# share of a core.
START_REFERENCE ?= $(wildcard /usr/games/kcheckers)
start-bench: build
	$(BUILD)/bin/korvel-start-bench $(BUILD)/dist/Korvel/korvel $(START_REFERENCE)

SOURCES = find src tests tools server -name '*.cpp' -o -name '*.h' 2>/dev/null

format:
	$(SOURCES) | xargs clang-format -i

format-check:
	$(SOURCES) | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD)
