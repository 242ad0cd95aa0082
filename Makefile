# The two commands of the README: `make play` and `make test`.
BUILD      ?= build
TEST_BUILD ?= build-test
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME  ?= 60
GAME       ?= game
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local
DESTDIR    ?=
DEB_BUILD  ?= build-deb
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: play test fuzz bench deps test-deps install-packages build build-test build-fuzz clean \
        install uninstall deb deb-deps

# Installs what a fresh machine lacks (Debian packages): the build tools
# and libraries (nlohmann-json, libsodium, libarchive, zlib), and for the tests also clang's
# libFuzzer, the mailer the league's tests exchange files with, the network peers the
# end-to-end tests play against, and what the install tests check the
# manual pages and the Debian package with.
deps:
	@missing=""; \
	command -v cmake >/dev/null 2>&1 || missing="$$missing cmake"; \
	command -v ninja >/dev/null 2>&1 || missing="$$missing ninja-build"; \
	command -v g++ >/dev/null 2>&1 || missing="$$missing g++"; \
	command -v pkg-config >/dev/null 2>&1 || missing="$$missing pkg-config"; \
	[ -f /usr/include/nlohmann/json.hpp ] || missing="$$missing nlohmann-json3-dev"; \
	[ -f /usr/include/sodium.h ] || missing="$$missing libsodium-dev"; \
	[ -f /usr/include/archive.h ] || missing="$$missing libarchive-dev"; \
	[ -f /usr/include/zlib.h ] || missing="$$missing zlib1g-dev"; \
	$(MAKE) --no-print-directory install-packages PACKAGES="$$missing"

test-deps: deps
	@missing=""; \
	[ -f /usr/include/gtest/gtest.h ] || missing="$$missing libgtest-dev"; \
	[ -f /usr/include/gmock/gmock.h ] || missing="$$missing libgmock-dev"; \
	command -v clang++ >/dev/null 2>&1 || missing="$$missing clang"; \
	ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || \
	  missing="$$missing libclang-rt-dev"; \
	command -v telnet >/dev/null 2>&1 || missing="$$missing telnet"; \
	command -v socat >/dev/null 2>&1 || missing="$$missing socat"; \
	command -v binkd >/dev/null 2>&1 || missing="$$missing binkd"; \
	command -v groff >/dev/null 2>&1 || missing="$$missing groff-base"; \
	command -v dpkg-shlibdeps >/dev/null 2>&1 || missing="$$missing dpkg-dev"; \
	command -v lintian >/dev/null 2>&1 || missing="$$missing lintian"; \
	command -v tidy >/dev/null 2>&1 || missing="$$missing tidy"; \
	command -v chromium >/dev/null 2>&1 || missing="$$missing chromium"; \
	$(MAKE) --no-print-directory install-packages PACKAGES="$$missing"

install-packages:
	@if [ -n "$(strip $(PACKAGES))" ]; then \
	  echo "Installing: $(strip $(PACKAGES))"; \
	  $(SUDO) apt-get install -y $(PACKAGES) || { $(SUDO) apt-get update && $(SUDO) apt-get install -y $(PACKAGES); }; \
	fi

build: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREALM_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

build-test: test-deps
	@[ -f $(TEST_BUILD)/build.ninja ] || cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DREALM_SANITIZE=ON -DREALM_WERROR=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)

# The fuzz targets, built with clang's libFuzzer and the sanitizers.
build-fuzz: test-deps
	@[ -f $(FUZZ_BUILD)/build.ninja ] || CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREALM_FUZZ=ON -DREALM_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# The programs (stripped) in $(PREFIX)/games, the help files in
# $(PREFIX)/share/realmholds/help, the examples in
# $(PREFIX)/share/realmholds/examples (naming the programs in
# $(PREFIX)/games), the manual pages in $(PREFIX)/share/man/man6 and the
# licence, README and NEWS in $(PREFIX)/share/doc/realmholds with the guide's
# pages, QUIRKS and POLICY in its docs/, all below $(DESTDIR) when it is set.
# The new-game program is built for the prefix, so it finds the help files
# there.
# CMake's manifest names the files without DESTDIR; the list kept for
# `make uninstall` names them where they are.
INSTALLED := $(BUILD)/installed-files.txt
install: build
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(abspath $(DESTDIR))" cmake --install $(BUILD) --strip
	sed 's|^|$(abspath $(DESTDIR))|' $(BUILD)/install_manifest.txt >$(INSTALLED)

# Removes exactly what the last `make install` from $(BUILD) installed,
# wherever it went, and the realmholds directories that leaves empty.
uninstall:
	packaging/uninstall.sh $(INSTALLED)

# What making the Debian package needs beyond the build tools: dpkg-dev
# (dpkg-buildflags, dpkg-shlibdeps, dpkg-parsechangelog) and strip.
deb-deps: deps
	@missing=""; \
	command -v dpkg-shlibdeps >/dev/null 2>&1 || missing="$$missing dpkg-dev"; \
	command -v strip >/dev/null 2>&1 || missing="$$missing binutils"; \
	$(MAKE) --no-print-directory install-packages PACKAGES="$$missing"

# The Debian package, built for /usr with Debian's build and hardening
# flags in a build directory of its own; the .deb is left there.
deb: deb-deps
	@[ -f $(DEB_BUILD)/build.ninja ] || { \
	  eval "$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)" && \
	  CXXFLAGS="$$CXXFLAGS $$CPPFLAGS" cmake -S . -B $(DEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=None \
	    -DCMAKE_INSTALL_PREFIX=/usr -DREALM_TESTS=OFF -DREALM_BENCH=OFF; }
	cmake --build $(DEB_BUILD) -j $(JOBS)
	packaging/build-deb.sh $(DEB_BUILD) $(DEB_BUILD)

# A demo game in $(GAME)/ is made once; later runs continue it.
play: build
	@if [ ! -f $(GAME)/NATIONS.RLM ]; then \
	  $(BUILD)/realmholds-newgame $(GAME) && echo "New game made in $(GAME)/"; \
	fi
	cd $(GAME) && $(abspath $(BUILD))/realmholds /L

test: build-test build-fuzz
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300
	FUZZ_SEED=1 fuzz/run.sh $(FUZZ_BUILD) 3

# Every benchmark program of bench/, one line per figure, from the optimised
# build; the first that fails stops the run.
bench: build
	@for program in $(BUILD)/bench/*_bench; do $$program || exit 1; done

# Every fuzz target for FUZZ_TIME seconds each.
fuzz: build-fuzz
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_TIME)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD) $(DEB_BUILD)
